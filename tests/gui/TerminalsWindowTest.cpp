// The board's terminals mode in the real window: "Zaciski" checked, two nodes clicked on the
// board give the Thévenin/Norton equivalent between them, and the circuit is not edited. With
// AMPERNIK_SCREENSHOTS=DIR set, the window is also saved there.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "gui/MainWindow.h"
#include "gui/OutputFileChecks.h"
#include "model/BoardGeometry.h"

namespace {

class TOpenFile : public IFileDialogs {
public:
    QString Path;
    std::optional<QString> OpenCircuit(QWidget*) override { return Path; }
    std::optional<QString> SaveCircuit(QWidget*) override { return std::nullopt; }
    std::optional<QString> SaveBitmap(QWidget*) override { return std::nullopt; }
};

class TerminalsWindow : public ::testing::Test {
protected:
    TAmpernikF w;
    TOpenFile files;
    TRecordedErrors errors;

    void SetUp() override {
        w.SetErrorBox(&errors);
        w.SetFileDialogs(&files);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The board at its own size, so that a press lands on the board position it names.
        ASSERT_EQ(w.Rys->size(), QSize(kBoardWidth, kBoardHeight));
        files.Path = QStringLiteral(AMPERNIK_SOURCE_DIR "/examples/mostek.uel");
        QTest::mouseClick(w.Load, Qt::LeftButton);
        ASSERT_EQ(w.Editor().Uklad.Galezie.size(), 5u);
    }
    // A press on the board at a stored position (board units from the grid's origin).
    void Click(int x, int y) {
        QTest::mouseClick(w.Rys, Qt::LeftButton, {}, QPoint(x + kGridOrigin, y + kGridOrigin));
    }
    QString Shown() const { return w.TerminalsL->text(); }
    void Screenshot(const char* name) {
        if (const char* dir = std::getenv("AMPERNIK_SCREENSHOTS"))
            w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
};

TEST_F(TerminalsWindow, TwoNodesGiveTheEquivalentBetweenThem) {
    EXPECT_FALSE(w.TerminalsL->isVisibleTo(&w));
    QTest::mouseClick(w.TerminalsB, Qt::LeftButton);
    ASSERT_TRUE(w.TerminalsB->isChecked());
    EXPECT_TRUE(w.TerminalsL->isVisibleTo(&w));
    EXPECT_EQ(Shown(), QStringLiteral("Zaciski: kliknij węzeł A, potem węzeł B."));
    // The line under the board says what a click does now: it picks a node, it inserts nothing.
    EXPECT_EQ(w.ClickHintL->text(), QStringLiteral("Zaciski: kliknij węzeł A, potem węzeł B."));

    // Node 2 at (96, 192), then node 4 at (240, 336): the bridge's diagonal, as
    // `ampernik-cli thevenin mostek.uel --between 2,4` gives it.
    Click(96, 192);
    EXPECT_EQ(Shown(), QStringLiteral("Zaciski: A = węzeł 2; kliknij węzeł B."));
    Click(240 + 10, 336 - 10);  // within half a grid step
    Screenshot("terminals-mostek");
    EXPECT_TRUE(Shown().startsWith(QStringLiteral("A = węzeł 2, B = węzeł 4:")))
        << Shown().toStdString();
    EXPECT_TRUE(Shown().contains(QStringLiteral("E_th = 2.11268 V"))) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Z_th = 19.8592 Ω")));
    EXPECT_TRUE(Shown().contains(QStringLiteral("I_N = 106.383m A")));
    EXPECT_TRUE(Shown().contains(QStringLiteral("P_max = 56.188")));

    // A bend is no node; the same node twice is refused with its message; nothing was edited.
    Click(96, 48);
    EXPECT_EQ(Shown(),
              QStringLiteral("Tu nie ma węzła: kliknij punkt, w którym kończy się gałąź."));
    Click(240, 48);
    Click(240, 48);
    EXPECT_EQ(Shown(), QStringLiteral("Oba zaciski to węzeł 1: wybierz dwa różne węzły."));
    EXPECT_EQ(w.Editor().Uklad.Galezie.size(), 5u);
    EXPECT_EQ(w.Editor().Uklad.Punkty.size(), 8u);
    EXPECT_FALSE(w.IsModified());
    EXPECT_TRUE(errors.Texts.empty());

    // Unchecked, the label goes and the picked terminals are forgotten.
    QTest::mouseClick(w.TerminalsB, Qt::LeftButton);
    EXPECT_FALSE(w.TerminalsL->isVisibleTo(&w));
    EXPECT_TRUE(w.Editor().Terminals.empty());
    EXPECT_TRUE(w.ClickHintL->text().startsWith(QString::fromUtf8("Klik na punkcie siatki")))
        << w.ClickHintL->text().toStdString();
}

// In AC the angular frequency is the one typed in "Pulsacja"; a text that is no number is the
// message shown, and nothing else happens.
TEST_F(TerminalsWindow, AcTakesTheTypedAngularFrequency) {
    QTest::mouseClick(w.PAC, Qt::LeftButton);
    ASSERT_TRUE(w.Editor().AcMode);
    w.PSValue->selectAll();
    QTest::keyClicks(w.PSValue, QStringLiteral("abc"));
    QTest::mouseClick(w.TerminalsB, Qt::LeftButton);
    Click(96, 192);
    Click(240, 336);
    EXPECT_FALSE(Shown().contains(QStringLiteral("E_th"))) << Shown().toStdString();
    EXPECT_FALSE(Shown().isEmpty());
    w.PSValue->selectAll();
    QTest::keyClicks(w.PSValue, QStringLiteral("314"));
    Click(96, 192);
    Click(240, 336);
    // Resistors only: the same equivalent at any angular frequency, now as phasors.
    EXPECT_TRUE(Shown().contains(QStringLiteral("E_th = 2.11268 V"))) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Z_th = 19.8592 Ω")));
    EXPECT_TRUE(errors.Texts.empty());
}

}  // namespace
