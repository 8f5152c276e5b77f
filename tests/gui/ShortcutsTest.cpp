// Every key the windows show or bind does what it names: each shortcut of every menu of the
// main window triggers its action, and every key of the window's own reaches its command, none
// of them ambiguous.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "gui/DialogForm.h"
#include "gui/ElementPager.h"
#include "gui/ListViews.h"
#include "gui/LumoDialog.h"
#include "gui/MainWindow.h"
#include "gui/PreviewWindow.h"
#include "qt/CommandGuard.h"

namespace {

class NoFiles : public IFileDialogs {
public:
    int Asked = 0;
    std::optional<QString> OpenCircuit(QWidget*) override { return Ask(); }
    std::optional<QString> SaveCircuit(QWidget*) override { return Ask(); }
    std::optional<QString> SaveBitmap(QWidget*) override { return Ask(); }

private:
    std::optional<QString> Ask() {
        ++Asked;
        return std::nullopt;
    }
};

class Errors : public IErrorBox {
public:
    QStringList Texts;
    void ShowError(const QString& text) override { Texts << text; }
};

class Shortcuts : public ::testing::Test {
protected:
    TAmpernikF w;
    NoFiles files;
    Errors errors;

    void SetUp() override {
        w.SetFileDialogs(&files);
        w.SetErrorBox(&errors);
        w.LumoD()->Beep = [] {};
        w.LumoD()->RunModal = [](TDialogForm& f) {
            (f.B_OK->isVisibleTo(&f) ? f.B_OK : f.B_Nie)->click();
        };
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST_F(Shortcuts, EveryMenuShortcutTriggersItsAction) {
    int tried = 0;
    for (QMenu* menu : w.findChildren<QMenu*>()) {
        for (QAction* a : menu->actions()) {
            if (a->shortcut().isEmpty()) continue;
            QSignalSpy triggered(a, &QAction::triggered);
            QTest::keySequence(&w, a->shortcut());
            EXPECT_EQ(triggered.count(), 1)
                << a->text().toStdString() << " " << a->shortcut().toString().toStdString();
            ++tried;
        }
    }
    EXPECT_GE(tried, 1);            // "Zapisz jako…" (Ctrl+Shift+S) at least
    EXPECT_EQ(files.Asked, tried);  // each one reached its dialog
}

TEST_F(Shortcuts, EveryWindowKeyReachesItsCommandUnambiguously) {
    const QList<QShortcut*> keys = w.findChildren<QShortcut*>();
    ASSERT_GE(keys.size(), 10);
    QList<QKeySequence> seen;
    for (QAction* a : w.actions()) seen << a->shortcut();
    for (QShortcut* s : keys) {
        EXPECT_FALSE(seen.contains(s->key())) << s->key().toString().toStdString() << " twice";
        seen << s->key();
        QSignalSpy activated(s, &QShortcut::activated);
        QSignalSpy ambiguous(s, &QShortcut::activatedAmbiguously);
        QTest::keySequence(&w, s->key());
        EXPECT_EQ(activated.count(), 1) << s->key().toString().toStdString();
        EXPECT_EQ(ambiguous.count(), 0) << s->key().toString().toStdString();
    }
}

}  // namespace

// Tab goes through the window as it reads: the board's title line, the tool column from the
// mode buttons down, then the command row left to right.
TEST(TabOrder, FollowsTheLayoutAsItReads) {
    TAmpernikF w;
    w.show();
    QTest::mouseClick(w.InsElB, Qt::LeftButton);  // the element pages, made on first need
    QTest::mouseClick(w.PAC, Qt::LeftButton);     // "Pulsacja" and the range shown
    auto* pager = w.findChild<TElementPager*>();
    ASSERT_NE(pager, nullptr);
    const std::pair<const char*, QWidget*> reading[] = {
        {"board", w.Scroller},
        {"Wartości elementów", w.ValuesBox},
        {"Cofnij", w.UndoB},
        {"Ponów", w.RedoB},
        {"Ćwiczenia", w.ExerciseB},
        {"Język", w.LanguageB},
        {"Pomoc", w.HelpB},
        {"node mode", w.EdWezB},
        {"AC", w.PAC},
        {"element pages", pager},
        {"Zmień", w.ChangeB},
        {"Pulsacja", w.PSValue},
        {"Gałęzie", w.Lista},
        {"Oczka", w.ListaO},
        {"Dodaj", w.AddOB},
        {"Zaciski", w.TerminalsB},
        {"Wyczyść", w.New},
        {"Oblicz", w.CalcB},
        {"Lista elementów", w.ListElements},
        {"Eksport SPICE", w.SpiceB},
    };
    // Each control's place in the window's focus chain.
    std::vector<QWidget*> chain;
    for (QWidget* c = w.nextInFocusChain(); c != &w && chain.size() < 1000;
         c = c->nextInFocusChain())
        chain.push_back(c);
    auto place = [&](QWidget* c) {
        return std::find(chain.begin(), chain.end(), c) - chain.begin();
    };
    for (std::size_t i = 1; i < std::size(reading); ++i) {
        ASSERT_NE(reading[i].second, nullptr) << reading[i].first;
        EXPECT_LT(place(reading[i - 1].second), place(reading[i].second))
            << reading[i - 1].first << " before " << reading[i].first;
    }
}

// The menus beside "Otwórz" (the recent files) and "Zapisz" ("Zapisz jako…"), and beside the
// preview's "Drukuj" ("Drukuj wszystko"), open from the keyboard too: Alt+Down or Down on the
// focused button, as a drop-down list opens.
TEST(SplitButtons, ArrowKeysOpenTheirMenus) {
    TAmpernikF w;
    TViewF view;
    w.show();
    view.show();
    QMenu* shown = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = menu;
            menu->close();
        }
    });
    poll.start(10);
    for (QToolButton* b : {w.Load, w.Save, view.PrintB}) {
        for (const Qt::KeyboardModifiers mods :
             {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::NoModifier)}) {
            shown = nullptr;
            QTest::keyClick(b, Qt::Key_Down, mods);
            EXPECT_EQ(shown, b->menu()) << b->text().toStdString() << " " << int(mods);
        }
        // Other keys stay the button's: Ctrl+Down opens nothing.
        shown = nullptr;
        QTest::keyClick(b, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(shown, nullptr) << b->text().toStdString();
    }
}
