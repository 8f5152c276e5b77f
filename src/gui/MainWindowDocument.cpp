// The main window's document handling: undo and redo, the modified flag and the caption, the
// question before unsaved changes go, saving to the circuit's own file, opening from the
// command line, by drag and drop and from the recent files, the SPICE export, "Zmień", and the
// board that grows with the window.
#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "analysis/SpiceExport.h"
#include "commands/EditorCommands.h"
#include "editor/ElementEditing.h"
#include "gui/DialogForm.h"
#include "gui/ElementPager.h"
#include "gui/LumoDialog.h"
#include "gui/MainWindow.h"
#include "platform/Numbers.h"
#include "qt/MenuKeys.h"
#include "qt/QtIcons.h"
#include "qt/QtLanguage.h"

namespace {

const QString kRecentKey = QStringLiteral("recentFiles");

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QToolButton* CommandButton(QWidget* parent, const QString& caption, TPictogram glyph,
                           const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(PictogramIcon(glyph));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumSize(81, 40);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return b;
}

bool IsCircuitFile(const QUrl& url) {
    return url.isLocalFile() && QFileInfo(url.toLocalFile())
                                        .suffix()
                                        .compare(QStringLiteral("uel"), Qt::CaseInsensitive) == 0;
}

// Keeps the board as large as the viewport allows at the board's own aspect, never smaller
// than 630 x 441 (the viewport scrolls then).
class TBoardFitter : public QObject {
public:
    TBoardFitter(QScrollArea* scroller, QWidget* board, QSize base)
        : QObject(scroller), scroller_(scroller), board_(board), base_(base) {}

    void Fit() {
        const QSize avail = scroller_->maximumViewportSize();
        const double s = std::max(1.0, std::min(avail.width() / double(base_.width()),
                                                avail.height() / double(base_.height())));
        const QSize size(static_cast<int>(std::floor(base_.width() * s)),
                         static_cast<int>(std::floor(base_.height() * s)));
        if (board_->size() != size) board_->setFixedSize(size);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == scroller_ && e->type() == QEvent::Resize) Fit();
        return false;
    }

private:
    QScrollArea* scroller_;
    QWidget* board_;
    QSize base_;
};

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in a text field: the field's own undo and redo while it
// holds typing not yet finished (Return or leaving the field), the circuit's otherwise, so
// that the circuit can be undone from the keyboard wherever the focus is.
class TFieldUndoKeys : public QObject {
public:
    using QObject::QObject;

    // Starts the field's own history anew once its typing is finished.
    void Watch(QLineEdit* field) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::editingFinished, this, [field] { ForgetTyping(*field); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* field = qobject_cast<QLineEdit*>(watched);
        const int which = field ? Which(*static_cast<QKeyEvent*>(e)) : kNone;
        if (which == kNone) return false;
        const bool own = which == kUndo ? field->isUndoAvailable() : field->isRedoAvailable();
        if (e->type() == QEvent::ShortcutOverride) {
            // Accepted, the key stays with the field; ignored, the window's shortcut takes it,
            // and a redo the field still had would only come between the circuit's steps.
            if (!own) ForgetTyping(*field);
            e->setAccepted(own);
            return true;
        }
        if (own) which == kUndo ? field->undo() : field->redo();
        return true;
    }

private:
    static void ForgetTyping(QLineEdit& field) {
        if (!field.isUndoAvailable() && !field.isRedoAvailable()) return;
        const int pos = field.cursorPosition();
        field.setText(field.text());  // setText empties the field's undo history
        field.setCursorPosition(pos);
    }

    static constexpr int kNone = -1, kUndo = 0, kRedo = 1;
    static int Which(const QKeyEvent& k) {
        const Qt::KeyboardModifiers mods =
            k.modifiers() &
            (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if (k.key() == Qt::Key_Z && mods == Qt::ControlModifier) return kUndo;
        if (k.key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) return kRedo;
        if (k.key() == Qt::Key_Y && mods == Qt::ControlModifier) return kRedo;
        return kNone;
    }
};

}  // namespace

void TAmpernikF::BuildDocumentControls(QGridLayout* grid, QBoxLayout* row, QBoxLayout* tools) {
    // Undo and redo as small buttons at the board's title, where the command row has no room.
    UndoB = new QToolButton(this);
    RedoB = new QToolButton(this);
    UndoB->setIcon(PictogramIcon(TPictogram::Undo));
    RedoB->setIcon(PictogramIcon(TPictogram::Redo));
    UndoB->setText(tr("Cofnij"));
    RedoB->setText(tr("Ponów"));
    UndoB->setToolTip(tr("Cofnij (Ctrl+Z)"));
    RedoB->setToolTip(tr("Ponów (Ctrl+Shift+Z, Ctrl+Y)"));
    for (QToolButton* b : {UndoB, RedoB}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
    }
    SpiceB = CommandButton(this, tr("Eksport\nSPICE"), TPictogram::Spice,
                           tr("Lista połączeń dla ngspice"));
    UndoB->setObjectName(QStringLiteral("UndoB"));
    RedoB->setObjectName(QStringLiteral("RedoB"));
    SpiceB->setObjectName(QStringLiteral("SpiceB"));
    grid->removeWidget(BoardLabel);
    auto* title = new QHBoxLayout;
    title->addWidget(BoardLabel);
    title->addStretch(1);
    title->addWidget(ValuesBox);
    title->addSpacing(12);
    title->addWidget(UndoB);
    title->addWidget(RedoB);
    BuildExerciseMenu(title);
    BuildLanguageMenu(title);
    BuildHelpControls(title);
    grid->addLayout(title, 0, 0);
    row->insertWidget(row->count() - 1, SpiceB);  // before the closing stretch
    // Eight buttons fill the row: none is squeezed below its text.
    for (int i = 0; i < row->count(); ++i)
        if (QWidget* b = row->itemAt(i)->widget())
            b->setMinimumWidth(std::max(b->minimumWidth(), b->sizeHint().width()));
    connect(UndoB, &QToolButton::clicked, this, [this] { UndoClick(); });
    connect(RedoB, &QToolButton::clicked, this, [this] { RedoClick(); });
    connect(SpiceB, &QToolButton::clicked, this, [this] { SpiceClick(); });

    // "Zapisz jako…" beside "Zapisz"; the recent files beside "Otwórz".
    auto* saveMenu = new QMenu(Save);
    QAction* saveAs = saveMenu->addAction(tr("Zapisz jako…"));
    saveAs->setObjectName(QStringLiteral("SaveAsAction"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The action's own key, shown in the menu, works through the button the menu belongs to:
    // the window binds no second shortcut to it, which would make the key ambiguous.
    connect(saveAs, &QAction::triggered, this, [this] { SaveDocumentAs(); });
    Save->setMenu(saveMenu);
    Save->setPopupMode(QToolButton::MenuButtonPopup);
    RecentMenu = new QMenu(Load);
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    Load->setMenu(RecentMenu);
    Load->setPopupMode(QToolButton::MenuButtonPopup);
    OpenMenuFromKeyboard(Load);
    OpenMenuFromKeyboard(Save);

    ChangeB = new QPushButton(tr("Zmień"), this);
    ChangeB->setObjectName(QStringLiteral("ChangeB"));
    ChangeB->setToolTip(tr("Nazwa i wartość ze strony trafiają do zaznaczonego elementu"));
    // Under the mode buttons, where the element pages go when they are made.
    tools->insertWidget(tools->indexOf(ToolsLabel) + 2, ChangeB);
    connect(ChangeB, &QPushButton::clicked, this, [this] { ChangeClick(); });

    const struct {
        QKeySequence key;
        std::function<void()> run;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { UndoClick(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { RedoClick(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { RedoClick(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveDocument(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_O), [this] { LoadClick(); }},
        {QKeySequence(Qt::Key_F9), [this] { CalcBClick(); }},
        {QKeySequence(Qt::Key_Delete), [this] { DeleteClick(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyClick(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteClick(); }},
        {QKeySequence(Qt::Key_Escape), [this] { EscapeClick(); }},
    };
    for (const auto& k : keys) {
        auto* s = new QShortcut(k.key, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, k.run);
    }
    auto* fieldKeys = new TFieldUndoKeys(this);
    for (QLineEdit* f : {PSValue, SweepFromValue, SweepToValue}) fieldKeys->Watch(f);
    fieldKeys_ = fieldKeys;

    // The angular frequency is part of the document: a finished edit is one undo step.
    connect(PSValue, &QLineEdit::textEdited, this, [this] { UpdateDocumentView(); });
    connect(PSValue, &QLineEdit::editingFinished, this, [this] { AfterCommand(); });

    auto* fitter = new TBoardFitter(Scroller, Rys, boardImage_.size());
    Scroller->installEventFilter(fitter);
    Scroller->setAlignment(Qt::AlignCenter);

    setAcceptDrops(true);
    RefreshRecentMenu();
}

void TAmpernikF::ConnectPagerFields() {
    auto* fieldKeys = static_cast<TFieldUndoKeys*>(fieldKeys_);
    for (int p = 0; p < kPagerPageCount; ++p)
        for (QLineEdit* f :
             {pager_->NameField(p), static_cast<QLineEdit*>(pager_->ValueField(p))}) {
            connect(f, &QLineEdit::returnPressed, this, [this] {
                if (ElementToChange(ed_) >= 0) ChangeClick();
            });
            fieldKeys->Watch(f);
        }
}

void TAmpernikF::SetSettings(QSettings* s) {
    settings_ = s;
    RefreshRecentMenu();
    RefreshLanguageMenu();
}

QSettings& TAmpernikF::Settings() {
    if (settings_) return *settings_;
    if (!defaultSettings_) defaultSettings_ = std::make_unique<QSettings>();
    return *defaultSettings_;
}

void TAmpernikF::BuildLanguageMenu(QBoxLayout* title) {
    LanguageB = new QToolButton(this);
    LanguageB->setObjectName(QStringLiteral("LanguageB"));
    LanguageB->setText(tr("Język"));
    LanguageB->setToolTip(tr("Język programu (od następnego uruchomienia)"));
    LanguageB->setAutoRaise(true);
    LanguageB->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(LanguageB);
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    auto* group = new QActionGroup(menu);
    // Each language under its own name, so that a user who cannot read the present one still
    // finds theirs.
    for (auto [language, name] :
         {std::pair{TLanguage::Polish, "Polski"}, std::pair{TLanguage::English, "English"}}) {
        QAction* a = menu->addAction(QString::fromUtf8(name));
        a->setCheckable(true);
        a->setData(static_cast<int>(language));
        group->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, chosen = language] { ChooseLanguageClick(chosen); });
    }
    LanguageB->setMenu(menu);
    title->addWidget(LanguageB);
    RefreshLanguageMenu();
}

void TAmpernikF::RefreshLanguageMenu() {
    if (!LanguageB) return;
    const TLanguage kept = StoredLanguage(Settings()).value_or(CurrentLanguage());
    for (QAction* a : LanguageB->menu()->actions())
        a->setChecked(a->data().toInt() == static_cast<int>(kept));
}

void TAmpernikF::ChooseLanguageClick(TLanguage language) {
    const TLanguage before = StoredLanguage(Settings()).value_or(CurrentLanguage());
    StoreLanguage(Settings(), language);
    RefreshLanguageMenu();
    if (language == before) return;
    lumoD_->Buttons = btOK;
    lumoD_->Messages = msInfo;
    lumoD_->Signal = false;
    lumoD_->Text = language == CurrentLanguage()
                       ? tr("Program zostanie w obecnym języku.")
                       : tr("Język zmieni się przy następnym\nuruchomieniu programu.");
    lumoD_->Execute();
}

QStringList TAmpernikF::RecentFiles() const {
    return const_cast<TAmpernikF*>(this)->Settings().value(kRecentKey).toStringList();
}

void TAmpernikF::AddRecentFile(const QString& path) {
    std::vector<std::string> list;
    for (const QString& f : RecentFiles()) list.push_back(f.toStdString());
    PushRecentFile(list, QFileInfo(path).absoluteFilePath().toStdString());
    QStringList out;
    for (const std::string& f : list) out << QString::fromStdString(f);
    StoreRecentFiles(out);
}

void TAmpernikF::ForgetRecentFile(const QString& path) {
    QStringList list = RecentFiles();
    if (list.removeAll(QFileInfo(path).absoluteFilePath()) > 0) StoreRecentFiles(list);
}

void TAmpernikF::StoreRecentFiles(const QStringList& files) {
    QSettings& s = Settings();
    s.setValue(kRecentKey, files);
    s.sync();
    RefreshRecentMenu();
}

void TAmpernikF::RefreshRecentMenu() {
    if (!RecentMenu) return;
    RecentMenu->clear();
    const QStringList files = RecentFiles();
    if (files.isEmpty()) {
        RecentMenu->addAction(tr("Brak ostatnio otwieranych plików"))->setEnabled(false);
        return;
    }
    int n = 0;
    for (const QString& f : files) {
        QAction* a = RecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(++n).arg(QFileInfo(f).fileName().replace('&', "&&")));
        a->setToolTip(f);
        a->setData(f);
        connect(a, &QAction::triggered, this, [this, f] {
            if (ConfirmDiscard()) OpenFile(f);
        });
    }
}

QString TAmpernikF::Caption() const {
    const QString name =
        doc_.Path.empty() ? QString() : QFileInfo(QString::fromStdString(doc_.Path)).fileName();
    return QString::fromStdString(WindowCaption(name.toStdString(), IsModified()));
}

void TAmpernikF::UpdateDocumentView() {
    if (!UndoB) return;
    TQtFileDialogs::SetCircuitPath(QString::fromStdString(doc_.Path));
    const QString c = Caption();
    if (windowTitle() != c) setWindowTitle(c);
    UndoB->setEnabled(undo_.CanUndo() || undo_.Pending(ed_));
    RedoB->setEnabled(undo_.CanRedo());
    ChangeB->setVisible(ed_.Pages.Visible);
    ChangeB->setEnabled(ElementToChange(ed_) >= 0);
}

void TAmpernikF::AfterCommand() {
    undo_.Record(ed_);
    UpdateDocumentView();
}

void TAmpernikF::StartHistory(const QString& path) {
    undo_.Reset(ed_);
    doc_.Path = path.toStdString();
    doc_.MarkClean(ed_);
    if (!path.isEmpty()) AddRecentFile(path);
    UpdateDocumentView();
}

void TAmpernikF::UndoClick() {
    Run([this] { undo_.Undo(ed_); });
}

void TAmpernikF::RedoClick() {
    Run([this] { undo_.Redo(ed_); });
}

bool TAmpernikF::SaveTo(const QString& path) {
    bool ok = false;
    Run([&] {
        SaveCommand(ed_, LocalPath(path));
        ok = true;
    });
    if (!ok) return false;
    doc_.Path = path.toStdString();
    doc_.MarkClean(ed_);
    AddRecentFile(path);
    UpdateDocumentView();
    return true;
}

bool TAmpernikF::SaveDocument() {
    if (doc_.Path.empty()) return SaveDocumentAs();
    return SaveTo(QString::fromStdString(doc_.Path));
}

bool TAmpernikF::SaveDocumentAs() {
    std::optional<QString> path;
    Run([&] { path = dialogs_->SaveCircuit(this); });
    return path && SaveTo(*path);
}

bool TAmpernikF::OpenFile(const QString& path) {
    bool ok = false;
    Run([&] {
        OpenCommand(ed_, LocalPath(path));
        ok = true;
    });
    // A file that is gone or cannot be read as a circuit has no place among the recent ones.
    if (ok)
        StartHistory(path);
    else
        ForgetRecentFile(path);
    return ok;
}

void TAmpernikF::OpenArguments(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QLatin1Char('-'))) continue;
        OpenFile(arguments[i]);
        return;
    }
}

bool TAmpernikF::ConfirmDiscard() {
    if (!IsModified()) return true;
    lumoD_->Buttons = btYes | btNo | btCancel;
    lumoD_->Messages = msQuestion;
    lumoD_->Signal = false;
    lumoD_->Text = QString::fromUtf8(Text(TEditorText::SaveChangesQuestion));
    lumoD_->Execute();
    const uint8_t answer = lumoD_->Answer;
    lumoD_->Buttons = btOK;
    if (answer == kAnswerYes) return SaveDocument();
    return answer == kAnswerNo;
}

void TAmpernikF::SpiceClick() {
    Run([this] {
        TSpiceOptions o;
        o.Ac = ed_.AcMode;
        if (o.Ac) o.Omega = StrToFloat(ed_.PSValueText, ed_.NumberFormat);
        o.Title = SpiceTitle(doc_.Path);
        // Refused before the dialog: a circuit without branches has nothing to export.
        const std::string netlist = SpiceNetlist(ed_.Uklad, o);
        const std::optional<QString> path = dialogs_->SaveSpice(this);
        if (!path) return;
        SaveSpiceNetlist(netlist, LocalPath(*path));
    });
}

void TAmpernikF::ChangeClick() {
    Run([this] { ChangeElementCommand(ed_); });
}

void TAmpernikF::dragEnterEvent(QDragEnterEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.size() == 1 && IsCircuitFile(urls.front())) e->acceptProposedAction();
}

void TAmpernikF::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.size() != 1 || !IsCircuitFile(urls.front())) return;
    e->acceptProposedAction();
    if (ConfirmDiscard()) OpenFile(urls.front().toLocalFile());
}
