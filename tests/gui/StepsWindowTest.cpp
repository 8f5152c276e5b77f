// "Krok po kroku" in the real window: every example walked through all seven steps with
// "Dalej" and back with "Wstecz", in Polish and in English, the board highlighting each step's
// branches and loops and getting its own selections back at the end. With
// AMPERNIK_SCREENSHOTS=DIR set, every step is also saved there, to be looked at by eye.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/LumoDialog.h"
#include "gui/MainWindow.h"
#include "gui/OutputFileChecks.h"
#include "gui/PreviewWindow.h"
#include "gui/StepsWindow.h"
#include "qt/QtLanguage.h"

namespace {

class TOpenFile : public IFileDialogs {
public:
    QString Path;
    std::optional<QString> OpenCircuit(QWidget*) override { return Path; }
    std::optional<QString> SaveCircuit(QWidget*) override { return std::nullopt; }
    std::optional<QString> SaveBitmap(QWidget*) override { return std::nullopt; }
};

struct TSeen {
    QString title, counter, text;
    std::vector<int32_t> branches;  // selected on the board
    std::vector<int32_t> loops;
    bool back = false, next = false;
};

class StepsWindowTest : public ::testing::TestWithParam<TLanguage> {
protected:
    void SetUp() override {
        if (GetParam() == TLanguage::English) {
            ASSERT_TRUE(translations.Install(
                TLanguage::English, {QStringLiteral(AMPERNIK_BINARY_DIR "/translations")}));
        }
        SetLanguage(GetParam());
        w = std::make_unique<TAmpernikF>();
        view = std::make_unique<TViewF>();
        w->SetPreviewWindow(view.get());
        w->SetErrorBox(&errors);
        w->SetFileDialogs(&files);
        view->SetErrorBox(&errors);
        view->SetModalRunner([](TViewF&) {});
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        view.reset();
        w.reset();
        translations.Remove();
        SetLanguage(TLanguage::Polish);
    }
    TEditor& ed() { return w->Editor(); }
    TSeen Look(TStepsWindow& s) {
        TSeen seen{s.TitleL->text(),
                   s.CounterL->text(),
                   s.TextT->toPlainText(),
                   ed().Lista.SelectedIndices(),
                   ed().ListaO.SelectedIndices(),
                   s.BackB->isEnabled(),
                   s.NextB->isEnabled()};
        return seen;
    }
    void Screenshot(TStepsWindow& s, const std::string& name) {
        if (const char* dir = std::getenv("AMPERNIK_SCREENSHOTS")) {
            const QString base = QString::fromLocal8Bit(dir) + "/" + QString::fromStdString(name);
            s.grab().save(base + "-steps.png");
            w->grab().save(base + "-board.png");
        }
    }

    TTranslations translations;
    std::unique_ptr<TAmpernikF> w;
    std::unique_ptr<TViewF> view;
    TOpenFile files;
    TRecordedErrors errors;
};

TEST_P(StepsWindowTest, EveryExampleThroughEveryStep) {
    const bool english = GetParam() == TLanguage::English;
    EXPECT_EQ(w->StepsB->text(),
              english ? QStringLiteral("Step by step") : QStringLiteral("Krok po kroku"));
    for (const char* name : {"dzielnik_dc", "mostek", "rlc_ac"}) {
        SCOPED_TRACE(name);
        files.Path = QStringLiteral(AMPERNIK_SOURCE_DIR "/examples/") + name + ".uel";
        QTest::mouseClick(w->Load, Qt::LeftButton);
        ASSERT_FALSE(ed().Uklad.Oczka.empty());
        // A branch the user had selected comes back after the walk.
        ed().Lista.ClearSelection();
        ed().Lista.Items[0].Selected = true;
        std::vector<TSeen> forth, back;
        std::vector<int32_t> focused, expectFocused;
        std::vector<TWorkedStep> steps;
        w->StepsRunner = [&](TStepsWindow& s) {
            s.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
            for (const TWorkedStep& st : s.Steps().Solution().Steps) steps.push_back(st);
            for (int k = 0;; ++k) {
                forth.push_back(Look(s));
                Screenshot(s, std::string(name) + "-" + (english ? "en" : "pl") + "-" +
                                  std::to_string(k + 1));
                if (!s.NextB->isEnabled()) break;
                QTest::mouseClick(s.NextB, Qt::LeftButton);
            }
            // Back at the branch currents, a current's link shows its branch alone.
            QTest::mouseClick(s.BackB, Qt::LeftButton);
            back.push_back(Look(s));
            const TWorkedStep& currents = s.Steps().Step();
            emit s.TextT->anchorClicked(QUrl(QStringLiteral("item:1")));
            focused = ed().Lista.SelectedIndices();
            expectFocused = {currents.Items[1].Branch};
            while (s.BackB->isEnabled()) {
                QTest::mouseClick(s.BackB, Qt::LeftButton);
                back.push_back(Look(s));
            }
            QTest::mouseClick(s.CloseB, Qt::LeftButton);
        };
        QTest::mouseClick(w->StepsB, Qt::LeftButton);
        EXPECT_TRUE(errors.Texts.isEmpty()) << errors.Texts.join("; ").toStdString();
        ASSERT_EQ(steps.size(), 7u);
        ASSERT_EQ(forth.size(), 7u);
        ASSERT_EQ(back.size(), 6u);
        for (std::size_t k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(forth[k].title, QString::fromStdString(steps[k].Title));
            EXPECT_EQ(forth[k].counter,
                      (english ? QStringLiteral("Step %1 of 7") : QStringLiteral("Krok %1 z 7"))
                          .arg(k + 1));
            EXPECT_EQ(forth[k].branches, steps[k].Branches);
            EXPECT_EQ(forth[k].loops, steps[k].Loops);
            EXPECT_EQ(forth[k].back, k > 0);
            EXPECT_EQ(forth[k].next, k < 6);
            // Each equation and check names its loop, source or node, as the pages do.
            if (steps[k].Kind == TStepKind::Equations || steps[k].Kind == TStepKind::Checks)
                for (const TStepItem& it : steps[k].Items)
                    if (!it.Label.empty() && !it.Symbolic.empty()) {
                        EXPECT_TRUE(forth[k].text.contains(QString::fromStdString(it.Label + ": ")))
                            << it.Label << "\n"
                            << forth[k].text.toStdString();
                    }
            // "Wstecz" shows the same steps again.
            if (k < 6) {
                EXPECT_EQ(back[5 - k].title, forth[k].title);
            }
        }
        EXPECT_EQ(forth[0].title, english ? QStringLiteral("1. The number of loops")
                                          : QStringLiteral("1. Liczba oczek"));
        EXPECT_EQ(focused, expectFocused);
        // The branch currents' step lights every branch.
        EXPECT_EQ(forth[5].branches.size(), ed().Uklad.Galezie.size());
        EXPECT_EQ(ed().Lista.SelectedIndices(), std::vector<int32_t>{0});
        EXPECT_EQ(ed().ListaO.FirstSelected(), -1);
    }
}

TEST_P(StepsWindowTest, EveryExampleThroughEveryNodalStep) {
    const bool english = GetParam() == TLanguage::English;
    for (const char* name : {"dzielnik_dc", "mostek", "rlc_ac"}) {
        SCOPED_TRACE(name);
        files.Path = QStringLiteral(AMPERNIK_SOURCE_DIR "/examples/") + name + ".uel";
        QTest::mouseClick(w->Load, Qt::LeftButton);
        ed().Lista.ClearSelection();
        std::vector<TSeen> forth;
        std::vector<TWorkedStep> steps;
        QString methods, afterSwitch, backTitle;
        std::vector<int32_t> focused, expectFocused;
        w->StepsRunner = [&](TStepsWindow& s) {
            s.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
            methods = s.MethodC->itemText(0) + "|" + s.MethodC->itemText(1);
            // Half way along the loop path, the choice of the method starts again at step 1.
            QTest::mouseClick(s.NextB, Qt::LeftButton);
            QTest::mouseClick(s.NextB, Qt::LeftButton);
            s.MethodC->setCurrentIndex(1);
            afterSwitch = s.CounterL->text();
            for (const TWorkedStep& st : s.Steps().Solution().Steps) steps.push_back(st);
            for (int k = 0;; ++k) {
                forth.push_back(Look(s));
                Screenshot(s, std::string(name) + "-nodes-" + (english ? "en" : "pl") + "-" +
                                  std::to_string(k + 1));
                // At the node equations, a node's link lights the branches that meet there.
                if (s.Steps().Step().Kind == TStepKind::Equations) {
                    const TStepItem& node = s.Steps().Step().Items[0];
                    emit s.TextT->anchorClicked(QUrl(QStringLiteral("item:0")));
                    focused = ed().Lista.SelectedIndices();
                    expectFocused.clear();
                    for (int32_t b = 0; b < static_cast<int32_t>(ed().Uklad.Galezie.size()); ++b) {
                        const TWsk& pts = ed().Uklad.Galezie[b].Punkty;
                        if (pts.front() == node.Point || pts.back() == node.Point)
                            expectFocused.push_back(b);
                    }
                }
                if (!s.NextB->isEnabled()) break;
                QTest::mouseClick(s.NextB, Qt::LeftButton);
            }
            s.MethodC->setCurrentIndex(0);
            backTitle = s.TitleL->text();
            QTest::mouseClick(s.CloseB, Qt::LeftButton);
        };
        QTest::mouseClick(w->StepsB, Qt::LeftButton);
        EXPECT_TRUE(errors.Texts.isEmpty()) << errors.Texts.join("; ").toStdString();
        EXPECT_EQ(methods, english ? QStringLiteral("Loop method|Node-voltage method")
                                   : QStringLiteral("Metoda oczkowa|Metoda potencjałów węzłowych"));
        EXPECT_EQ(afterSwitch,
                  english ? QStringLiteral("Step 1 of 7") : QStringLiteral("Krok 1 z 7"));
        ASSERT_EQ(steps.size(), 7u);
        ASSERT_EQ(forth.size(), 7u);
        for (std::size_t k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(forth[k].title, QString::fromStdString(steps[k].Title));
            EXPECT_EQ(forth[k].branches, steps[k].Branches);
            EXPECT_EQ(forth[k].loops, steps[k].Loops);
        }
        EXPECT_EQ(forth[0].title, english ? QStringLiteral("1. The number of unknowns")
                                          : QStringLiteral("1. Liczba niewiadomych"));
        ASSERT_FALSE(expectFocused.empty());
        EXPECT_EQ(focused, expectFocused);
        // The branch currents' step lights every branch, and the checks close.
        EXPECT_EQ(forth[5].branches.size(), ed().Uklad.Galezie.size());
        for (const TStepItem& it : steps[6].Items) {
            EXPECT_GE(it.Residual, 0) << it.Label;
            EXPECT_LE(it.Residual, 1e-12) << it.Label;
        }
        EXPECT_EQ(backTitle, english ? QStringLiteral("1. The number of loops")
                                     : QStringLiteral("1. Liczba oczek"));
        EXPECT_TRUE(ed().Lista.SelectedIndices().empty());
    }
}

// The window opens beside the main window, or over its right side where the screen has no room
// for it, never over the board whose highlights it explains.
TEST_P(StepsWindowTest, OpensBesideTheBoard) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    w->resize(500, 400);
    w->move(screen.topLeft());
    files.Path = QStringLiteral(AMPERNIK_SOURCE_DIR "/examples/mostek.uel");
    QTest::mouseClick(w->Load, Qt::LeftButton);
    bool ran = false;
    w->StepsRunner = [&](TStepsWindow& s) {
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        ran = true;
        const QPoint boardCentre = w->Rys->mapToGlobal(w->Rys->rect().center());
        EXPECT_FALSE(s.frameGeometry().contains(boardCentre))
            << "steps at " << s.frameGeometry().x() << "," << s.frameGeometry().y()
            << ", board centre at " << boardCentre.x() << "," << boardCentre.y();
        EXPECT_TRUE(screen.contains(s.frameGeometry()))
            << s.frameGeometry().x() << "," << s.frameGeometry().y() << " "
            << s.frameGeometry().width() << "x" << s.frameGeometry().height() << " on "
            << screen.width() << "x" << screen.height();
    };
    QTest::mouseClick(w->StepsB, Qt::LeftButton);
    EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(Languages, StepsWindowTest,
                         ::testing::Values(TLanguage::Polish, TLanguage::English),
                         [](const auto& info) {
                             return info.param == TLanguage::English ? "English" : "Polish";
                         });

}  // namespace
