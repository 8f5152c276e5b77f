// The main window's help: F1 and the help button open the guide at the current mode's page,
// and the line under the board says what a click will do.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <utility>

#include "editor/ClickHints.h"
#include "editor/Terminals.h"
#include "gui/HelpWindow.h"
#include "gui/MainWindow.h"

void TAmpernikF::BuildHelpControls(QBoxLayout* title) {
    HelpB = new QToolButton(this);
    HelpB->setObjectName(QStringLiteral("HelpB"));
    HelpB->setText(tr("Pomoc"));
    HelpB->setToolTip(tr("Krótki przewodnik po programie, na stronie bieżącego trybu (F1)"));
    HelpB->setAutoRaise(true);
    title->addWidget(HelpB);
    connect(HelpB, &QToolButton::clicked, this, [this] { HelpClick(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { HelpClick(); });
}

void TAmpernikF::AddButtonTips() {
    const std::pair<QAbstractButton*, QString> tips[] = {
        {New, tr("Wyczyść płytkę: nowy, pusty układ")},
        {Load, tr("Otwórz układ z pliku .uel (Ctrl+O); strzałka obok: ostatnie pliki")},
        {Save, tr("Zapisz układ do jego pliku (Ctrl+S); strzałka obok: „Zapisz jako…”")},
        {CalcB, tr("Rozwiąż układ metodą oczkową i pokaż wyniki (F9)")},
        {PrintB, tr("Drukuj schemat z płytki")},
        {SaveBMP, tr("Zapisz płytkę jako obraz BMP")},
        {ListElements, tr("Lista wszystkich elementów z ich wartościami")},
        {AddOB, tr("Dodaj oczko z gałęzi zaznaczonych na płytce lub na liście „Gałęzie”")},
        {DelOB, tr("Usuń oczko zaznaczone na liście „Oczka”")},
    };
    for (const auto& [button, tip] : tips)
        if (button && button->toolTip().isEmpty()) button->setToolTip(tip);
}

void TAmpernikF::HelpClick() {
    if (!helpW_) helpW_ = new THelpWindow(CurrentLanguage(), this);
    THelpPage page = THelpPage::Start;
    if (ed_.Mode == TEditMode::Nodes) page = THelpPage::Nodes;
    if (ed_.Mode == TEditMode::Branches) page = THelpPage::Branches;
    if (ed_.Mode == TEditMode::Elements) page = THelpPage::Elements;
    helpW_->ShowPage(page);
}

void TAmpernikF::SyncClickHint() {
    if (!ClickHintL) return;
    // While the terminals are picked a click picks a node, whatever the editing mode.
    const bool terminals = TerminalsB && TerminalsB->isChecked();
    ClickHintL->setText(QString::fromStdString(terminals ? TerminalsPrompt() : ClickHint(ed_)));
}
