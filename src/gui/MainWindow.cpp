#include "gui/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "commands/ComputeCommand.h"
#include "commands/EditorCommands.h"
#include "commands/LoopListCommands.h"
#include "commands/StepsCommand.h"
#include "editor/BoardEditing.h"
#include "editor/BoardGestures.h"
#include "editor/BoardTips.h"
#include "editor/DrawCircuit.h"
#include "editor/ElementValues.h"
#include "editor/SweepRange.h"
#include "editor/Terminals.h"
#include "editor/ValueSyntax.h"
#include "gui/ElementListWindow.h"
#include "gui/ElementPager.h"
#include "gui/ListViews.h"
#include "gui/LumoDialog.h"
#include "gui/PreviewWindow.h"
#include "gui/StepsWindow.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "qt/QtBitmap.h"
#include "qt/QtCanvas.h"
#include "qt/QtIcons.h"
#include "qt/QtPrinter.h"

namespace {

std::string ToLocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The decimal separator of the user's locale, as the core's number texts use it.
char LocaleDecimalSeparator() {
    const QString dp = QLocale().decimalPoint();
    if (dp.size() == 1 && dp.front().unicode() < 128)
        return static_cast<char>(dp.front().unicode());
    return '.';
}

QToolButton* FlatButton(QWidget* parent, const QString& caption, TPictogram glyph) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setIcon(PictogramIcon(glyph));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumSize(81, 33);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return b;
}

// Pictures of the mode buttons, drawn like the board draws them.
QIcon ModeIcon(int kind) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 2);
    p.setPen(pen);
    switch (kind) {
        case 0:  // node
            p.setBrush(Qt::black);
            p.drawLine(4, 12, 20, 12);
            p.drawLine(12, 4, 12, 20);
            p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
            break;
        case 1:  // branch
            p.setBrush(Qt::black);
            p.drawLine(4, 20, 4, 6);
            p.drawLine(4, 6, 20, 6);
            p.drawEllipse(QPointF(4, 20), 2.5, 2.5);
            p.drawEllipse(QPointF(20, 6), 2.5, 2.5);
            break;
        default:  // element
            p.drawLine(1, 12, 5, 12);
            p.drawLine(19, 12, 23, 12);
            p.setBrush(Qt::white);
            p.drawRect(5, 8, 14, 8);
            break;
    }
    return QIcon(pm);
}

QToolButton* ToggleButton(QWidget* parent, const QString& caption, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setMinimumSize(33, 33);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

}  // namespace

QStringList BoardPictureCandidates() {
    QStringList dirs{QDir::currentPath()};
#ifdef AMPERNIK_DATA_DIR
    dirs << QStringLiteral(AMPERNIK_DATA_DIR);
#endif
    // A relocated installation: <prefix>/bin/ampernik next to <prefix>/share/ampernik.
    dirs << QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../share/ampernik"));
#ifdef AMPERNIK_SOURCE_DATA_DIR
    dirs << QStringLiteral(AMPERNIK_SOURCE_DATA_DIR);
#endif
    QStringList files;
    for (const QString& d : dirs) {
        const QString f = QDir(d).filePath(QStringLiteral("ampernik.dat"));
        if (!files.contains(f)) files << f;
    }
    return files;
}

TRysWidget::TRysWidget(TAmpernikF& owner, QImage& image, QWidget* parent)
    : QWidget(parent), owner_(owner), image_(image) {
    // The window scales the board with its own size (TBoardFitter), never below 630 x 441.
    setFixedSize(image_.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRysWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (size() == image_.size()) {
        p.drawImage(0, 0, image_);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), image_);
    }
    // The terminals picked in the terminals mode, over the board: a ring and its letter.
    if (!owner_.TerminalsB || !owner_.TerminalsB->isChecked()) return;
    const TEditor& ed = owner_.Editor();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc0, 0, 0), 2));
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    const double sx = static_cast<double>(width()) / kBoardWidth;
    const double sy = static_cast<double>(height()) / kBoardHeight;
    for (std::size_t k = 0; k < ed.Terminals.size(); ++k) {
        const int32_t pt = ed.Terminals[k];
        if (pt < 0 || pt >= static_cast<int32_t>(ed.Uklad.Punkty.size())) continue;
        const QPointF c((ed.Uklad.Punkty[pt].X + kGridOrigin) * sx,
                        (ed.Uklad.Punkty[pt].Y + kGridOrigin) * sy);
        p.drawEllipse(c, 9 * sx, 9 * sy);
        p.drawText(c + QPointF(10 * sx, -10 * sy),
                   k == 0 ? QStringLiteral("A") : QStringLiteral("B"));
    }
}

namespace {
TShiftState ShiftOf(const QMouseEvent* e, bool dbl) {
    TShiftState s;
    const Qt::MouseButtons b = e->buttons() | e->button();
    s.Left = b & Qt::LeftButton;
    s.Right = b & Qt::RightButton;
    s.Middle = b & Qt::MiddleButton;
    s.Shift = e->modifiers() & Qt::ShiftModifier;
    s.Ctrl = e->modifiers() & Qt::ControlModifier;
    s.Alt = e->modifiers() & Qt::AltModifier;
    s.Double = dbl;
    return s;
}
}  // namespace

void TRysWidget::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    owner_.RysMouse(ShiftOf(e, false), p.x(), p.y());
}

void TRysWidget::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    owner_.RysMouseMove(p.x(), p.y());
}

void TRysWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    owner_.RysMouseUp(p.x(), p.y());
}

void TRysWidget::leaveEvent(QEvent*) {
    owner_.RysMouseLeave();
}

bool TRysWidget::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = owner_.BoardToolTip(help->pos().x(), help->pos().y());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(e);
}

void TRysWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt gives the second press of a double click only as this event.
    const QPoint p = e->position().toPoint();
    owner_.RysMouse(ShiftOf(e, true), p.x(), p.y());
}

TAmpernikF::TAmpernikF(QWidget* parent)
    : QWidget(parent), defaultErrorBox_(this), guard_(&defaultErrorBox_) {
    // No application display name: Qt would append it to every window's title, and the
    // caption must read exactly as built (Caption).
    setWindowTitle(QString::fromStdString(WindowCaption({}, false)));
    ed_.NumberFormat.DecimalSeparator = LocaleDecimalSeparator();

    lumoD_ = new TLumoDialog(this);
    QFont lf(QStringLiteral("MS Sans Serif"));
    lf.setPixelSize(13);
    lf.setBold(true);
    lumoD_->SetFont(lf);

    ed_.Host = this;
    ed_.DrawSuspended = true;

    boardImage_ = QImage(ed_.BoardWidth, ed_.BoardHeight, QImage::Format_RGB888);
    boardImage_.fill(Qt::white);
    boardCanvas_ = std::make_unique<TQtCanvas>(&boardImage_);
    ed_.BoardCanvas = boardCanvas_.get();
    printer_ = std::make_unique<TQtPrinter>();
    defaultSetup_ = std::make_unique<TQtPrinterSetup>();
    setup_ = defaultSetup_.get();

    BuildControls();
    pictureProblem_ = LoadBoardPictureFrom(BoardPictureCandidates(), ed_.BoardPicture);
    SetupBoardPage(ed_.Page);
    Run([this] { StartEditor(ed_); });
    StartHistory(QString());

    adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
}

TAmpernikF::~TAmpernikF() {
    // The child widgets outlive the editor state (QWidget deletes them last): a field losing
    // the focus on its way out must not reach the document.
    for (QObject* c : findChildren<QObject*>()) c->blockSignals(true);
    // The pages refer to the board canvas; detach before it goes.
    ed_.Board.Canvas = nullptr;
    ed_.BoardCanvas = nullptr;
    ed_.Host = nullptr;
    // The child widgets would otherwise outlive the editor state they show (QWidget deletes
    // them after the members are gone), and a list view hidden then still reads its list.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

void TAmpernikF::BuildControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(10);

    BoardLabel = new QLabel(tr("Płyta montażowa"), this);
    QFont bold = BoardLabel->font();
    bold.setBold(true);
    BoardLabel->setFont(bold);
    BuildBoardView();
    grid->addWidget(BoardLabel, 0, 0);
    // What the board shows beside the names; its place on the board's title line is given
    // with the document's buttons there (BuildDocumentControls).
    ValuesBox = new QCheckBox(tr("Wartości elementów"), this);
    ValuesBox->setObjectName(QStringLiteral("ValuesBox"));
    ValuesBox->setToolTip(
        tr("Wartości elementów obok ich nazw na płytce, na jej wydruku, w "
           "pliku BMP i na schemacie raportu"));
    ValuesBox->setChecked(ed_.ShowValues);
    connect(ValuesBox, &QCheckBox::toggled, this, [this](bool on) {
        ed_.ShowValues = on;
        Run([this] { DrawCircuit(ed_); });
    });
    grid->addWidget(Scroller, 1, 0);

    QWidget* tools = BuildToolColumn(bold);
    grid->addWidget(tools, 0, 1, 3, 1);

    // The command row, attached to the bottom edge.
    QHBoxLayout* row = BuildCommandRow();
    grid->addLayout(row, 2, 0);
    ClickHintL = new QLabel(this);
    ClickHintL->setObjectName(QStringLiteral("ClickHintL"));
    ClickHintL->setWordWrap(true);
    grid->addWidget(ClickHintL, 3, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    BuildDocumentControls(grid, row, static_cast<QBoxLayout*>(tools->layout()));
    AddButtonTips();
    // Tab follows the layout as it reads, not the order the controls were made in: the board's
    // title line after its box, "Zmień" under the mode buttons, "Eksport SPICE" last in its row.
    QWidget* after = ValuesBox;
    for (QWidget* w : std::initializer_list<QWidget*>{UndoB, RedoB, ExerciseB, LanguageB, HelpB}) {
        if (!w) continue;
        QWidget::setTabOrder(after, w);
        after = w;
    }
    QWidget::setTabOrder(PAC, ChangeB);
    QWidget::setTabOrder(ListElements, SpiceB);

    EdWezB->setChecked(true);
    PDC->setChecked(true);
}

void TAmpernikF::BuildBoardView() {
    Scroller = new QScrollArea(this);
    Scroller->setObjectName(QStringLiteral("Scroller"));
    Rys = new TRysWidget(*this, boardImage_, Scroller);
    Rys->setObjectName(QStringLiteral("Rys"));
    // The rubber band and the outlines follow the cursor without a button held.
    Rys->setMouseTracking(true);
    Scroller->setWidget(Rys);
    Scroller->setWidgetResizable(false);
    Scroller->setMinimumSize(200, 150);
    // Large enough to show the whole board when the screen allows.
    const int frame = 2 * Scroller->frameWidth();
    Scroller->resize(ed_.BoardWidth + frame, ed_.BoardHeight + frame);
    Scroller->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Scroller->setMinimumSize(ed_.BoardWidth + frame, ed_.BoardHeight + frame);
}

QWidget* TAmpernikF::BuildToolColumn(const QFont& bold) {
    // The tool column, attached to the right edge.
    auto* tools = new QWidget(this);
    tools->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* tv = new QVBoxLayout(tools);
    tv->setContentsMargins(0, 0, 0, 0);
    ToolsLabel = new QLabel(tr("Edycja obwodów"), tools);
    ToolsLabel->setFont(bold);
    tv->addWidget(ToolsLabel);

    tv->addLayout(BuildModeButtons(tools));
    // The element pages come here, made on first need (Pager).

    tv->addWidget(BuildPulsationPanel(tools, bold));
    BuildSweepRangeFields(tools, tv);
    tv->addLayout(BuildLists(tools, bold), 1);
    // The column keeps one width whether the element pages are shown or not, and whether they
    // are made yet or not.
    tools->setFixedWidth(std::max(ElementPagerTabsWidth(tools), 300));
    tools_ = tools;
    toolsLayout_ = tv;
    return tools;
}

TElementPager* TAmpernikF::Pager() {
    if (pager_) return pager_;
    pager_ = new TElementPager(ed_, tools_);
    // Above "Zmień", right under the mode buttons.
    toolsLayout_->insertWidget(toolsLayout_->indexOf(ChangeB), pager_);
    // Fields wider than the tabs (a large font) widen the column rather than hide a tab.
    const int need = pager_->WidthForAllTabs();
    if (need > tools_->minimumWidth()) tools_->setFixedWidth(need);
    // Tab goes through the pages after the mode buttons, as the layout reads.
    QWidget::setTabOrder(PAC, pager_);
    ConnectPagerFields();
    // The line under the board names the element and value a click would insert.
    connect(pager_, &TElementPager::PagesEdited, this, [this] { SyncClickHint(); });
    return pager_;
}

QHBoxLayout* TAmpernikF::BuildModeButtons(QWidget* tools) {
    auto* modes = new QHBoxLayout;
    EdWezB = ToggleButton(tools, QString(), tr("Wstawianie / kasowanie węzłów"));
    EdPolB = ToggleButton(tools, QString(), tr("Określanie połączeń (gałęzi)"));
    InsElB = ToggleButton(tools, QString(), tr("Wstawianie elementów"));
    EdWezB->setIcon(ModeIcon(0));
    EdPolB->setIcon(ModeIcon(1));
    InsElB->setIcon(ModeIcon(2));
    for (auto* b : {EdWezB, EdPolB, InsElB}) b->setIconSize(QSize(24, 24));
    PDC = ToggleButton(tools, QStringLiteral("DC"), tr("Prąd stały"));
    PAC = ToggleButton(tools, QStringLiteral("AC"), tr("Prąd zmienny"));
    modes->addWidget(EdWezB);
    modes->addWidget(EdPolB);
    modes->addWidget(InsElB);
    modes->addStretch(1);
    modes->addWidget(PDC);
    modes->addWidget(PAC);
    connect(EdWezB, &QToolButton::clicked, this, [this] { ModeClick(TEditMode::Nodes); });
    connect(EdPolB, &QToolButton::clicked, this, [this] { ModeClick(TEditMode::Branches); });
    connect(InsElB, &QToolButton::clicked, this, [this] { ModeClick(TEditMode::Elements); });
    connect(PDC, &QToolButton::clicked, this, [this] { PDCClick(); });
    connect(PAC, &QToolButton::clicked, this, [this] { PACClick(); });
    return modes;
}

QWidget* TAmpernikF::BuildPulsationPanel(QWidget* tools, const QFont& bold) {
    Panel = new QWidget(tools);
    Panel->setObjectName(QStringLiteral("Panel"));
    auto* ph = new QHBoxLayout(Panel);
    ph->setContentsMargins(0, 0, 0, 0);
    auto* pl = new QLabel(tr("Pulsacja"), Panel);
    pl->setFont(bold);
    PSValue = new TSeparatorEdit(ed_.NumberFormat, Panel);
    PSValue->setObjectName(QStringLiteral("PSValue"));
    ph->addWidget(pl);
    ph->addWidget(PSValue, 1);
    // The angular frequency, not the frequency.
    ph->addWidget(new QLabel(QStringLiteral("rad/s"), Panel));
    connect(PSValue, &QLineEdit::textEdited, this,
            [this](const QString& t) { ed_.PSValueText = t.toStdString(); });
    return Panel;
}

QGridLayout* TAmpernikF::BuildLists(QWidget* tools, const QFont& bold) {
    auto* lists = new QGridLayout;
    ListaLabel = new QLabel(tr("Gałęzie"), tools);
    ListaLabel->setFont(bold);
    ListaOLabel = new QLabel(tr("Oczka"), tools);
    ListaOLabel->setFont(bold);
    Lista = new TBranchListView(ed_, tools);
    ListaO = new TLoopListView(ed_, tools);
    Lista->setObjectName(QStringLiteral("Lista"));
    ListaO->setObjectName(QStringLiteral("ListaO"));
    for (TListDataView* v :
         {static_cast<TListDataView*>(Lista), static_cast<TListDataView*>(ListaO)}) {
        v->SetCommandRunner([this](const std::function<void()>& c) { Run(c); });
        connect(v, &TListDataView::SelectionEdited, this, [this] { SyncFromEditor(); });
    }
    lists->addWidget(ListaLabel, 0, 0);
    lists->addWidget(ListaOLabel, 0, 1);
    lists->addWidget(Lista, 1, 0);
    lists->addWidget(ListaO, 1, 1);
    auto* loopButtons = new QHBoxLayout;
    AddOB = new QPushButton(tr("Dodaj"), tools);
    DelOB = new QPushButton(tr("Usuń"), tools);
    loopButtons->addWidget(AddOB);
    loopButtons->addWidget(DelOB);
    lists->addLayout(loopButtons, 2, 1);
    BuildLoopAssistant(tools, lists, loopButtons);
    lists->setRowStretch(1, 1);
    connect(AddOB, &QPushButton::clicked, this, [this] { AddOBClick(); });
    connect(DelOB, &QPushButton::clicked, this, [this] { DelOBClick(); });
    // Narrow lists: the branch list has one 30-pixel column, the loop list two (30 + 69).
    Lista->setFixedWidth(90);
    ListaO->setMinimumWidth(150);
    return lists;
}

QHBoxLayout* TAmpernikF::BuildCommandRow() {
    auto* row = new QHBoxLayout;
    New = FlatButton(this, tr("&Wyczyść"), TPictogram::NewPage);
    Load = FlatButton(this, tr("&Otwórz"), TPictogram::Open);
    Save = FlatButton(this, tr("&Zapisz"), TPictogram::Save);
    CalcB = FlatButton(this, tr("O&blicz"), TPictogram::Compute);
    StepsB = FlatButton(this, tr("Krok po kroku"), TPictogram::List);
    StepsB->setObjectName(QStringLiteral("StepsB"));
    StepsB->setToolTip(tr("Rozwiązanie krok po kroku, z podświetleniem na schemacie"));
    PrintB = FlatButton(this, tr("&Drukuj"), TPictogram::Print);
    SaveBMP = FlatButton(this, tr("Eksport w BMP"), TPictogram::ExportPicture);
    ListElements = FlatButton(this, tr("&Lista elementów"), TPictogram::List);
    // Two-line captions, as the buttons are designed.
    SaveBMP->setText(tr("Eksport\nw BMP"));
    ListElements->setText(tr("&Lista\nelementów"));
    for (auto* b : {New, Load, Save, CalcB, StepsB, PrintB, SaveBMP, ListElements}) {
        b->setMinimumHeight(40);
        row->addWidget(b);
    }
    row->addStretch(1);

    connect(New, &QToolButton::clicked, this, [this] { NewClick(); });
    connect(Load, &QToolButton::clicked, this, [this] { LoadClick(); });
    connect(Save, &QToolButton::clicked, this, [this] { SaveClick(); });
    connect(CalcB, &QToolButton::clicked, this, [this] { CalcBClick(); });
    connect(StepsB, &QToolButton::clicked, this, [this] { StepsBClick(); });
    connect(PrintB, &QToolButton::clicked, this, [this] { PrintBClick(); });
    connect(SaveBMP, &QToolButton::clicked, this, [this] { SaveBMPClick(); });
    connect(ListElements, &QToolButton::clicked, this, [this] { ListElementsClick(); });
    return row;
}

QString LoadBoardPictureFrom(const QStringList& candidates, TBitmap& picture) {
    QStringList unreadable;
    for (const QString& f : candidates) {
        if (!QFileInfo::exists(f)) continue;
        if (LoadBmp(f, picture)) return {};
        unreadable << f;
    }
    picture = TBitmap{};
    if (unreadable.isEmpty())
        return QCoreApplication::translate("TAmpernikF",
                                           "Nie znaleziono obrazu tablicy „ampernik.dat”.\n"
                                           "Program działa bez niego.");
    return QCoreApplication::translate(
               "TAmpernikF",
               "Plik „%1” nie jest poprawną bitmapą.\nProgram działa bez obrazu tablicy.")
        .arg(QDir::toNativeSeparators(unreadable.front()));
}

void TAmpernikF::LoadBoardPicture(const QStringList& candidates) {
    pictureProblem_ = LoadBoardPictureFrom(candidates, ed_.BoardPicture);
    pictureProblemShown_ = false;
    Run([this] { DrawCircuit(ed_); });
}

void TAmpernikF::ReportStartupProblems() {
    if (pictureProblem_.isEmpty() || pictureProblemShown_) return;
    pictureProblemShown_ = true;
    lumoD_->Buttons = btOK;
    lumoD_->Messages = msWarning;
    lumoD_->Signal = false;
    lumoD_->Text = pictureProblem_;
    lumoD_->Execute();
}

void TAmpernikF::SetElementListWindow(TElmF* w) {
    elmF_ = w;
    SyncFromEditor();
}

void TAmpernikF::SetFileDialogs(IFileDialogs* d) {
    dialogs_ = d ? d : &defaultDialogs_;
}
void TAmpernikF::SetErrorBox(IErrorBox* box) {
    guard_.SetErrorBox(box ? box : &defaultErrorBox_);
}

void TAmpernikF::Run(const std::function<void()>& command) {
    guard_.Run(command);
    // Whatever the command got through before an error is shown too.
    SyncFromEditor();
    AfterCommand();
}

void TAmpernikF::SyncFromEditor() {
    if (syncing_) return;
    syncing_ = true;
    EdWezB->setChecked(ed_.Mode == TEditMode::Nodes);
    EdPolB->setChecked(ed_.Mode == TEditMode::Branches);
    InsElB->setChecked(ed_.Mode == TEditMode::Elements);
    PDC->setChecked(!ed_.AcMode);
    PAC->setChecked(ed_.AcMode);
    Panel->setVisible(ed_.AcMode);
    if (pager_)
        pager_->Refresh();
    else if (ed_.Pages.Visible)
        Pager();  // made showing the editor's pages
    else
        ed_.Pages.ActivePage = ShownElementPage(ed_);  // as the pages would leave it
    Lista->Refresh();
    ListaO->Refresh();
    SyncLoopStatus();
    const QString ps = QString::fromStdString(ed_.PSValueText);
    if (PSValue->text() != ps) PSValue->setText(ps);
    SyncSweepRangeFields();
    if (elmF_) elmF_->SyncFromEditor();
    Rys->update();
    UpdateDocumentView();
    SyncClickHint();
    syncing_ = false;
}

void TAmpernikF::BuildSweepRangeFields(QWidget* parent, QBoxLayout* layout) {
    SweepPanel = new QWidget(parent);
    SweepPanel->setObjectName(QStringLiteral("SweepPanel"));
    SweepPanel->setToolTip(
        tr("Zakres pulsacji charakterystyk częstotliwościowych wybranych gałęzi (rad/s); puste "
           "pole: dwie dekady poniżej lub powyżej pulsacji"));
    auto* h = new QHBoxLayout(SweepPanel);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Zakres"), SweepPanel);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Typed like "Pulsacja": either separator key gives the user's own.
    SweepFromValue = new TSeparatorEdit(ed_.NumberFormat, SweepPanel);
    SweepFromValue->setObjectName(QStringLiteral("SweepFromValue"));
    SweepToValue = new TSeparatorEdit(ed_.NumberFormat, SweepPanel);
    SweepToValue->setObjectName(QStringLiteral("SweepToValue"));
    h->addWidget(label);
    h->addWidget(SweepFromValue, 1);
    h->addWidget(new QLabel(QStringLiteral("–"), SweepPanel));
    h->addWidget(SweepToValue, 1);
    layout->addWidget(SweepPanel);
    connect(SweepFromValue, &QLineEdit::textEdited, this,
            [this](const QString& t) { ed_.SweepFromText = t.toStdString(); });
    connect(SweepToValue, &QLineEdit::textEdited, this,
            [this](const QString& t) { ed_.SweepToText = t.toStdString(); });
    // The defaults follow the angular frequency as it is typed.
    connect(PSValue, &QLineEdit::textEdited, this, [this] { SyncSweepRangeFields(); });
}

void TAmpernikF::SyncSweepRangeFields() {
    SweepPanel->setVisible(ed_.AcMode);
    for (auto [field, text] : {std::pair{SweepFromValue, &ed_.SweepFromText},
                               std::pair{SweepToValue, &ed_.SweepToText}}) {
        const QString t = QString::fromStdString(*text);
        if (field->text() != t) field->setText(t);
    }
    Extended w = 0;
    const bool ok = TryAngularFrequency(ed_.PSValueText, w, ed_.NumberFormat) && w > 0;
    SweepFromValue->setPlaceholderText(
        ok ? QString::fromStdString(SweepDefaultFromText(w, ed_.NumberFormat)) : QString());
    SweepToValue->setPlaceholderText(
        ok ? QString::fromStdString(SweepDefaultToText(w, ed_.NumberFormat)) : QString());
}

void TAmpernikF::NewClick() {
    if (!ConfirmDiscard()) return;
    Run([this] { ClearCommand(ed_); });
    StartHistory(QString());
}

void TAmpernikF::PDCClick() {
    Run([this] { SwitchDC(ed_); });
}
void TAmpernikF::PACClick() {
    Run([this] { SwitchAC(ed_); });
}

void TAmpernikF::ModeClick(TEditMode button) {
    Run([this, button] { SetEditMode(ed_, button); });
}

void TAmpernikF::SaveClick() {
    SaveDocument();
}

void TAmpernikF::LoadClick() {
    if (!ConfirmDiscard()) return;
    std::optional<QString> path;
    Run([&] { path = dialogs_->OpenCircuit(this); });
    if (path) OpenFile(*path);
}

void TAmpernikF::CalcBClick() {
    Run([this] {
        if (!viewF_ && viewFactory_) SetPreviewWindow(viewFactory_());
        if (viewF_) Compute(ed_, viewF_->Preview(), *viewF_);
        resultsKey_ = ed_.Analysis.Solved() ? EditorStateKey(ed_) : std::string();
    });
}

void TAmpernikF::StepsBClick() {
    Run([this] {
        std::optional<TWorkedSolution> w = SolveForSteps(ed_);
        if (!w) return;
        TStepsWindow steps(this, ed_, std::move(*w));
        // Beside the main window, or where the screen has no room over its right side, but
        // never centred over the board that shows what each step speaks of.
        if (const QScreen* s = screen()) {
            // Not shown yet, it has no frame: take the main window's for its size.
            const QSize frame = steps.size() + (frameGeometry().size() - size());
            steps.move(PlaceBeside(frame, frameGeometry(), s->availableGeometry()).topLeft());
        }
        if (StepsRunner)
            StepsRunner(steps);
        else
            steps.exec();
    });
}

void TAmpernikF::PrintBClick() {
    Run([this] { PrintBoard(ed_, *this); });
}

void TAmpernikF::SaveBMPClick() {
    Run([this] { SaveBoardBitmap(ed_, *this); });
}

void TAmpernikF::ListElementsClick() {
    Run([this] {
        if (!elmF_ && elmFactory_) SetElementListWindow(elmFactory_());
        if (!elmF_) return;
        // First beside the board, not over it; later where the user left it.
        if (!elmShown_) {
            elmF_->PlaceBesideWindow(*this);
            elmShown_ = true;
        }
        elmF_->show();
        elmF_->raise();
    });
}

namespace {

// Moves the element list beside the results preview as the preview opens, once the preview
// has taken its place, so that the list, which stays on top, never covers the report.
class TBesidePreview : public QObject {
public:
    TBesidePreview(QObject* owner, std::function<TElmF*()> list)
        : QObject(owner), list_(std::move(list)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            auto* preview = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [this, preview] {
                    TElmF* list = list_();
                    if (list && list->isVisible() && preview->isVisible())
                        list->PlaceBesideWindow(*preview);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<TElmF*()> list_;
};

}  // namespace

void TAmpernikF::SetPreviewWindow(TViewF* w) {
    viewF_ = w;
    if (w) w->installEventFilter(new TBesidePreview(w, [this] { return elmF_; }));
}

void TAmpernikF::AddOBClick() {
    Run([this] { AddLoop(ed_); });
}

void TAmpernikF::DelOBClick() {
    Run([this] { DeleteLoop(ed_); });
}

void TAmpernikF::BuildLoopAssistant(QWidget* tools, QGridLayout* lists, QHBoxLayout* loopButtons) {
    SuggestOB = new QPushButton(tr("Wyznacz oczka"), tools);
    SuggestOB->setObjectName(QStringLiteral("SuggestOB"));
    SuggestOB->setToolTip(
        tr("Zastępuje listę oczek pełnym zbiorem oczek niezależnych: oczkami rysunku albo oczkami "
           "drzewa rozpinającego"));
    loopButtons->addWidget(SuggestOB);
    // Three buttons need the width of both lists.
    lists->removeItem(loopButtons);
    lists->addLayout(loopButtons, 2, 0, 1, 2);
    connect(SuggestOB, &QPushButton::clicked, this, [this] { SuggestOBClick(); });
    LoopStatusL = new QLabel(tools);
    LoopStatusL->setObjectName(QStringLiteral("LoopStatusL"));
    LoopStatusL->setWordWrap(true);
    lists->addWidget(LoopStatusL, 3, 0, 1, 2);
    TerminalsB = new QPushButton(tr("Zaciski"), tools);
    TerminalsB->setObjectName(QStringLiteral("TerminalsB"));
    TerminalsB->setCheckable(true);
    TerminalsB->setToolTip(
        tr("Kliknij dwa węzły na płycie: program poda między nimi schemat zastępczy Thevenina i "
           "Nortona"));
    lists->addWidget(TerminalsB, 4, 0, 1, 1);
    connect(TerminalsB, &QPushButton::clicked, this, [this] { TerminalsBClick(); });
    TerminalsL = new QLabel(tools);
    TerminalsL->setObjectName(QStringLiteral("TerminalsL"));
    TerminalsL->setWordWrap(true);
    TerminalsL->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TerminalsL->setVisible(false);
    // Room for the three lines of a result: the lists above give way while it shows.
    TerminalsL->setMinimumHeight(3 * TerminalsL->fontMetrics().lineSpacing() + 4);
    TerminalsL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lists->addWidget(TerminalsL, 5, 0, 1, 2);
}

void TAmpernikF::TerminalsBClick() {
    ed_.Terminals.clear();
    TerminalsL->setVisible(TerminalsB->isChecked());
    TerminalsL->setText(CoreTextToQString(TerminalsPrompt()));
    SyncClickHint();
    Rys->update();
}

void TAmpernikF::SyncLoopStatus() {
    const TLoopListStatus& s = ListaO->Status();
    LoopStatusL->setText(QString::fromStdString(s.Line));
    LoopStatusL->setStyleSheet(s.Ok ? QString() : QStringLiteral("color: #c00000;"));
}

void TAmpernikF::SuggestOBClick() {
    Run([this] { PutSuggestedLoops(ed_); });
}

bool TAmpernikF::Question(const std::string& text) {
    lumoD_->Buttons = btYes | btNo;
    lumoD_->Messages = msQuestion;
    lumoD_->Signal = false;
    lumoD_->Text = CoreTextToQString(text);
    return lumoD_->Execute();
}

QString TAmpernikF::BoardToolTip(int x, int y) const {
    if (resultsKey_.empty() || !Rys || Rys->width() <= 0 || Rys->height() <= 0 ||
        EditorStateKey(ed_) != resultsKey_)
        return {};
    // The widget may show the board scaled; the tip is for the board image's pixel.
    const int bx = x * ed_.BoardWidth / Rys->width(), by = y * ed_.BoardHeight / Rys->height();
    return QString::fromStdString(BoardResultTip(ed_, bx, by));
}

void TAmpernikF::RysMouse(const TShiftState& shift, int x, int y) {
    if (TerminalsB && TerminalsB->isChecked()) {
        // The board is only read: nothing is edited while the terminals are picked.
        std::string text;
        Run([&] { text = TerminalsPress(ed_, x, y, Rys->width(), Rys->height()); });
        TerminalsL->setText(CoreTextToQString(text));
        Rys->update();
        return;
    }
    Run([&] { BoardMouseDown(ed_, shift, x, y, Rys->width(), Rys->height()); });
}

void TAmpernikF::RysMouseMove(int x, int y) {
    // Only the picture changes: no command, no history, no lists to bring in step.
    guard_.Run([&] { BoardMouseMove(ed_, x, y, Rys->width(), Rys->height()); });
}

void TAmpernikF::RysMouseUp(int x, int y) {
    if (ed_.Gesture.Kind != TGestureKind::DragNode && ed_.Gesture.Kind != TGestureKind::DragElement)
        return;
    Run([&] { BoardMouseUp(ed_, x, y, Rys->width(), Rys->height()); });
}

void TAmpernikF::RysMouseLeave() {
    guard_.Run([this] { BoardMouseLeave(ed_); });
}

void TAmpernikF::DeleteClick() {
    Run([this] { DeleteSelection(ed_); });
}

void TAmpernikF::CopyClick() {
    Run([this] { CopySelection(ed_); });
}

void TAmpernikF::PasteClick() {
    Run([this] { BeginPaste(ed_); });
}

void TAmpernikF::EscapeClick() {
    Run([this] { CancelGesture(ed_); });
}

void TAmpernikF::Warning(const std::string& text) {
    lumoD_->Buttons = btOK;
    lumoD_->Messages = msWarning;
    lumoD_->Signal = true;
    lumoD_->Text = CoreTextToQString(text);
    lumoD_->Execute();
}

void TAmpernikF::BoardRendered() {
    boardCanvas_->Finish();
    if (Rys) Rys->update();
}

TPrinter* TAmpernikF::SetupPrinter() {
    return setup_->Setup(*printer_, this) ? printer_.get() : nullptr;
}

void TAmpernikF::SetPrinterSetup(IPrinterSetup* s) {
    setup_ = s ? s : defaultSetup_.get();
}

std::optional<std::string> TAmpernikF::ChooseBitmapFile() {
    const std::optional<QString> p = dialogs_->SaveBitmap(this);
    if (!p) return std::nullopt;
    return ToLocalPath(*p);
}

void TAmpernikF::WriteBitmap(const std::string& path) {
    boardCanvas_->Finish();
    const QString p = QFile::decodeName(QByteArray::fromStdString(path));
    if (!SaveBmp(p, boardImage_))
        throw EInOutError(tr("Nie można zapisać pliku %1").arg(p).toStdString());
}

void TAmpernikF::closeEvent(QCloseEvent* e) {
    if (!ConfirmDiscard()) {
        e->ignore();
        return;
    }
    // No item stays selected, and the picture goes with the window.
    ed_.Lista.ClearSelection();
    ed_.ListaEl.ClearSelection();
    if (elmF_) elmF_->SyncFromEditor();
    ed_.BoardPicture = TBitmap{};
    e->accept();
    emit Closed();
}
