#include "gui/PreviewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/Errors.h"
#include "qt/MenuKeys.h"
#include "qt/QtBitmap.h"
#include "qt/QtCanvas.h"
#include "qt/QtFonts.h"
#include "qt/QtPrinter.h"

namespace {

constexpr int kClientWidth = 484;
constexpr int kClientHeight = 433;
constexpr int kControlBandTop = 337;

// The glyphs of the two output buttons, drawn here so that no picture file is needed.
QIcon PrinterGlyph() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);  // the sheet coming out
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 6, 13, 6);  // the printer body
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 4);
    p.fillRect(11, 8, 2, 1, QColor(0, 128, 0));
    return QIcon(pm);
}

QIcon BitmapGlyph() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(1, 2, 13, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(9, 4, 3, 3);
    p.setBrush(QColor(0, 128, 0));
    const QPoint hill[] = {{2, 12}, {6, 6}, {10, 12}};
    p.drawPolygon(hill, 3);
    return QIcon(pm);
}

QToolButton* FlatButton(const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Two buttons side by side in a row of fixed width: when a caption (a translated one) does not
// fit its button, the longer caption takes room from the shorter; otherwise the designed widths
// stay.
void ShareRow(QToolButton* left, QToolButton* right) {
    const auto need = [](const QToolButton* b) {
        return b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 8;
    };
    const QRect l = left->geometry(), r = right->geometry();
    const int a = need(left), b = need(right);
    if (a <= l.width() && b <= r.width()) return;
    const int gap = r.left() - l.right() - 1;
    const int room = r.right() - l.left() + 1 - gap;
    const int wl = std::clamp(a + (room - a - b) / 2, 1, room - 1);
    left->setGeometry(l.x(), l.y(), wl, l.height());
    right->setGeometry(l.x() + wl + gap, r.y(), room - wl, r.height());
}

}  // namespace

TPreviewImage::TPreviewImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewImage::SetImage(const QImage& image) {
    shown_ = QPixmap::fromImage(image);
    setFixedSize(std::max(1, shown_.width()), std::max(1, shown_.height()));
    update();
}

void TPreviewImage::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.drawPixmap(e->rect(), shown_, e->rect());
}

TPreviewScroller::TPreviewScroller(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The thumb is tracked: the view follows while it is dragged.
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
}

void TPreviewScroller::SetContent(QWidget* content) {
    content_ = content;
    content_->setParent(viewport());
    PlaceContent();
}

void TPreviewScroller::SetRanges(int32_t rangeX, int32_t rangeY) {
    rangeX_ = std::max(0, rangeX);
    rangeY_ = std::max(0, rangeY);
    UpdateBars();
    PlaceContent();
}

void TPreviewScroller::ScrollTo(int32_t x, int32_t y) {
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    PlaceContent();
}

int32_t TPreviewScroller::PosX() const {
    return horizontalScrollBar()->value();
}
int32_t TPreviewScroller::PosY() const {
    return verticalScrollBar()->value();
}

void TPreviewScroller::UpdateBars() {
    // The visible area is worked out from the viewport's own size rather than read from the
    // viewport, because the window may not have been laid out yet (the compute command sets the
    // view before it shows the window).
    const int frame = 2 * frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int w = width() - frame;
    int h = height() - frame;
    bool needH = rangeX_ > w;
    bool needV = rangeY_ > h;
    if (needH) h -= bar;
    if (needV) w -= bar;
    if (!needH && rangeX_ > w) {
        needH = true;
        h -= bar;
    }
    if (!needV && rangeY_ > h) {
        needV = true;
        w -= bar;
    }
    QScrollBar* hb = horizontalScrollBar();
    QScrollBar* vb = verticalScrollBar();
    hb->setRange(0, needH ? rangeX_ - w : 0);
    hb->setPageStep(std::max(1, w));
    hb->setSingleStep(std::max(1, w / 20));
    vb->setRange(0, needV ? rangeY_ - h : 0);
    vb->setPageStep(std::max(1, h));
    vb->setSingleStep(std::max(1, h / 20));
}

void TPreviewScroller::PlaceContent() {
    if (!content_) return;
    const QSize room = viewport()->size();
    const int x = content_->width() < room.width() ? (room.width() - content_->width()) / 2
                                                   : -horizontalScrollBar()->value();
    const int y = content_->height() < room.height() ? (room.height() - content_->height()) / 2
                                                     : -verticalScrollBar()->value();
    content_->move(x, y);
}

void TPreviewScroller::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateBars();
    PlaceContent();
}

void TPreviewScroller::scrollContentsBy(int, int) {
    PlaceContent();
}

TViewF::TViewF(QWidget* parent)
    : QDialog(parent),
      preview_(*this),
      ownPrinter_(std::make_unique<TQtPrinter>()),
      printer_(ownPrinter_.get()),
      defaultDialogs_(std::make_unique<TQtFileDialogs>()),
      dialogs_(defaultDialogs_.get()),
      defaultErrorBox_(this),
      guard_(&defaultErrorBox_) {
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Okno podglądu wyników"));
    setModal(true);
    setFont(QFont(MapFontFamily("MS Sans Serif"), 8));
    // Resizable: the viewport takes what the window gains, the controls stay at the bottom.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    QFont bold = font();
    bold.setBold(true);

    Scroller = new TPreviewScroller(this);
    Scroller->setGeometry(8, 8, 465, 329);
    VRys = new TPreviewImage(nullptr);
    Scroller->SetContent(VRys);

    SaveBMP = FlatButton(tr("Eksport w BMP"), this);
    SaveBMP->setToolTip(tr("Zapisz obraz podglądu, tak jak jest widoczny, jako plik BMP"));
    SaveBMP->setGeometry(8, 344, 81, 33);
    SaveBMP->setIcon(BitmapGlyph());
    SaveBMP->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    PrintB = FlatButton(tr("Drukuj"), this);
    PrintB->setToolTip(tr("Drukuj arkusz wyników albo wybraną stronę na kartce A4"));
    PrintB->setGeometry(8, 384, 81, 33);
    PrintB->setIcon(PrinterGlyph());
    PrintB->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button prints the view shown; its menu the whole report.
    PrintB->setPopupMode(QToolButton::MenuButtonPopup);
    auto* printMenu = new QMenu(PrintB);
    PrintAll = printMenu->addAction(tr("Drukuj wszystko"));
    PrintAll->setObjectName(QStringLiteral("PrintAll"));
    PrintB->setMenu(printMenu);
    OpenMenuFromKeyboard(PrintB);

    Label2 = new QLabel(tr("Strony"), this);
    Label2->setFont(bold);
    Label2->move(120, 342);
    Label2->adjustSize();
    PageL = new QListWidget(this);
    PageL->setGeometry(120, 360, 41, 65);
    PageL->setSelectionMode(QAbstractItemView::SingleSelection);
    PageL->setUniformItemSizes(true);
    PageL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(168, 348, 305, 76);
    Label1 = new QLabel(tr("Podgląd wyników"), this);
    Label1->setFont(bold);
    Label1->setAutoFillBackground(true);  // hides the frame line behind it, as a caption
    Label1->move(176, 342);
    Label1->adjustSize();

    Res1 = FlatButton(tr("&Układ"), this);
    Res1->setToolTip(tr("Cały arkusz w małej skali"));
    Res1->setGeometry(176, 360, 57, 25);
    Res3 = FlatButton(tr("&Parametry"), this);
    Res3->setToolTip(tr("Tabele w dużej skali"));
    Res3->setGeometry(240, 360, 57, 25);
    Res2 = FlatButton(tr("&Rozpływ prądów"), this);
    Res2->setToolTip(tr("Schemat z prądami gałęzi w dużej skali"));
    Res2->setGeometry(176, 392, 121, 25);
    ShareRow(Res1, Res3);

    ImpOn = new QCheckBox(tr("Wyświetl wart. impedancji"), this);
    ImpOn->setToolTip(tr("Trzecia kolumna: impedancje gałęzi albo ich napięcia Z·I (AC)"));
    ImpOn->setFont(bold);
    ImpOn->setGeometry(303, 356, 169, 17);
    ImpOn->setChecked(true);
    Siatka = new QCheckBox(tr("Siatka punktów"), this);
    Siatka->setToolTip(tr("Pokaż lub ukryj siatkę punktów płytki"));
    Siatka->setFont(bold);
    Siatka->setGeometry(303, 376, 110, 17);
    Siatka->setChecked(true);
    StepsOn = new QCheckBox(tr("Kroki"), this);
    StepsOn->setObjectName(QStringLiteral("StepsOn"));
    StepsOn->setToolTip(tr("Strony rozwiązania krok po kroku w raporcie"));
    StepsOn->setFont(bold);
    StepsOn->setGeometry(390, 399, 80, 17);

    ScaleBox = new QComboBox(this);
    ScaleBox->setObjectName(QStringLiteral("ScaleBox"));
    ScaleBox->setToolTip(tr("Skala podglądu"));
    ScaleBox->setGeometry(303, 397, 80, 21);
    for (auto [text, scale] :
         {std::pair{QT_TR_NOOP("Dopasuj"), 0.0}, std::pair{"50%", 0.5}, std::pair{"75%", 0.75},
          std::pair{"100%", 1.0}, std::pair{"150%", 1.5}, std::pair{"200%", 2.0}})
        ScaleBox->addItem(tr(text), scale);
    ScaleBox->setCurrentIndex(3);
    connect(ScaleBox, &QComboBox::activated, this,
            [this](int i) { SetViewScale(ScaleBox->itemData(i).toDouble()); });
    BranchHint = new QLabel(tr("Strony gałęzi (przebiegi, wykresy wskazowe, charakterystyki "
                               "w AC): zaznacz gałęzie na liście „Gałęzie” lub na płytce i "
                               "kliknij „Oblicz”."),
                            this);
    BranchHint->setObjectName(QStringLiteral("BranchHint"));
    BranchHint->setWordWrap(true);
    BranchHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BranchHint->setGeometry(484, 352, 330, 70);
    BranchHint->hide();
    for (QWidget* c :
         std::initializer_list<QWidget*>{SaveBMP, PrintB, Label2, PageL, Bevel1, Label1, Res1, Res3,
                                         Res2, ImpOn, Siatka, StepsOn, ScaleBox, BranchHint})
        bandControls_.push_back({c, c->geometry()});

    connect(Res1, &QToolButton::clicked, this, [this] { Res1Click(); });
    connect(Res2, &QToolButton::clicked, this, [this] { Res2Click(); });
    connect(Res3, &QToolButton::clicked, this, [this] { Res3Click(); });
    connect(PrintB, &QToolButton::clicked, this, [this] { PrintBClick(); });
    connect(PrintAll, &QAction::triggered, this, [this] { PrintAllClick(); });
    connect(SaveBMP, &QToolButton::clicked, this, [this] { SaveBMPClick(); });
    connect(ImpOn, &QCheckBox::clicked, this, [this] { ImpOnClick(); });
    connect(Siatka, &QCheckBox::clicked, this, [this] { SiatkaClick(); });
    connect(StepsOn, &QCheckBox::clicked, this, [this] { StepsOnClick(); });
    connect(PageL, &QListWidget::currentRowChanged, this, [this] {
        if (!syncing_) PageLClick();
    });

    FormCreate();
}

TViewF::~TViewF() {
    // The page set may still point at the preview image's canvas only while rendering, and
    // ShowPreviewPage always hands it back; nothing else refers to the canvas.
    canvas_.reset();
}

void TViewF::FormCreate() {
    SaveBMP->setText(tr("Eksport\nw BMP"));
    // VRys starts at its design size until the first view is chosen.
    ResizeImage(preview_.ImageWidth(), preview_.ImageHeight());
    SyncFromPreview();
}

void TViewF::SetPrinterSetup(IPrinterSetup* s) {
    setup_ = s ? s : &defaultSetup_;
}
void TViewF::SetFileDialogs(IFileDialogs* d) {
    dialogs_ = d ? d : defaultDialogs_.get();
}
void TViewF::SetErrorBox(IErrorBox* box) {
    guard_.SetErrorBox(box ? box : &defaultErrorBox_);
}

void TViewF::ShowPreviewModal() {
    // A new report: its list grows to every view once its first view has been painted.
    wholeList_ = false;
    SyncFromPreview();
    if (modalRunner_) {
        // The runner stands in for a user, who acts after the first paint.
        ShowWholePageList();
        modalRunner_(*this);
        return;
    }
    exec();
}

void TViewF::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (placed_) {
        move(*placed_);
        return;
    }
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void TViewF::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) placed_ = pos();
}

void TViewF::Run(const std::function<void()>& command) {
    guard_.Run(command);
    SyncFromPreview();
}

void TViewF::Res1Click() {
    Run([this] { preview_.ShowCircuitView(); });
}
void TViewF::Res2Click() {
    Run([this] { preview_.ShowCurrentsView(); });
}
void TViewF::Res3Click() {
    Run([this] { preview_.ShowParametersView(); });
}

void TViewF::PageLClick() {
    const int row = PageL->currentRow();
    Run([this, row] { preview_.SelectView(row); });
}

void TViewF::ImpOnClick() {
    const bool on = ImpOn->isChecked();
    Run([this, on] { preview_.ShowImpedances(on); });
}

void TViewF::StepsOnClick() {
    const bool on = StepsOn->isChecked();
    Run([this, on] { preview_.ShowSteps(on); });
}

void TViewF::SiatkaClick() {
    const bool on = Siatka->isChecked();
    Run([this, on] { preview_.ShowGrid(on); });
}

void TViewF::PrintBClick() {
    Run([this] {
        if (const TReport* report = preview_.Report())
            PrintPreview(*report, preview_.State().View, *this);
    });
}

void TViewF::PrintAllClick() {
    Run([this] {
        if (TReport* report = preview_.Report()) PrintWholeReport(*report, *this);
    });
}

void TViewF::SaveBMPClick() {
    Run([this] { SavePreviewBitmap(*this); });
}

void TViewF::SyncFromPreview() {
    syncing_ = true;
    std::vector<std::string> captions;
    // Asking for the whole list records the report's rest: through the error handler.
    guard_.Run([&] { captions = preview_.PageCaptions(wholeList_); });
    bool same = PageL->count() == static_cast<int>(captions.size());
    for (int i = 0; same && i < PageL->count(); ++i)
        same = PageL->item(i)->text() == QString::fromStdString(captions[i]);
    if (!same) {
        PageL->clear();
        for (const std::string& caption : captions) {
            auto* item = new QListWidgetItem(QString::fromStdString(caption), PageL);
            item->setSizeHint(QSize(0, 13));
        }
    }
    const TPreviewState& state = preview_.State();
    const int sel = state.View < PageL->count() ? state.View : -1;
    if (PageL->currentRow() != sel) PageL->setCurrentRow(sel);
    if (sel >= 0 && !PageL->item(sel)->isSelected()) PageL->item(sel)->setSelected(true);
    if (sel < 0) PageL->clearSelection();
    ImpOn->setChecked(state.Impedances);
    Siatka->setChecked(state.Grid);
    StepsOn->setChecked(state.Steps);
    ShowScaleInBox();
    PrintAll->setEnabled(preview_.Report() != nullptr);
    BranchHint->setVisible(preview_.Report() && preview_.Report()->Options().Branches.empty());
    syncing_ = false;
}

void TViewF::ShowWholePageListLater() {
    if (wholeListPosted_ || wholeList_) return;
    wholeListPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        wholeListPosted_ = false;
        ShowWholePageList();
    });
}

void TViewF::ShowWholePageList() {
    wholeList_ = true;
    SyncFromPreview();
}

void TViewF::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    ShowWholePageListLater();
    // The band under the viewport, where the controls sit, in the button-face colour.
    QPainter p(this);
    const int top = kControlBandTop + height() - kClientHeight;
    p.fillRect(0, top, width(), height() - top, palette().color(QPalette::Button));
}

void TViewF::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (!Scroller) return;
    const int dx = width() - kClientWidth, dy = height() - kClientHeight;
    Scroller->setGeometry(8, 8, 465 + dx, 329 + dy);
    for (const auto& [c, r] : bandControls_) c->setGeometry(r.translated(0, dy));
    ApplyViewScale();
}

void TViewF::SetViewScale(double scale) {
    preview_.State().Zoom = scale;
    ShowScaleInBox();
    ApplyViewScale();
}

void TViewF::ShowScaleInBox() {
    const double zoom = preview_.State().Zoom;
    int i = ScaleBox->findData(zoom);
    if (i < 0) {
        // A view's own scale ("&Układ"'s): an entry of its own, in order.
        i = 1;
        while (i < ScaleBox->count() && ScaleBox->itemData(i).toDouble() < zoom) ++i;
        ScaleBox->insertItem(i, QStringLiteral("%1%").arg(std::lround(zoom * 100)), zoom);
    }
    if (ScaleBox->currentIndex() != i) ScaleBox->setCurrentIndex(i);
}

void TViewF::ApplyViewScale() {
    // Before the first report the image keeps its design size.
    if (!preview_.Report()) return;
    double s = preview_.State().Zoom;
    if (s <= 0) {
        // The whole page in the viewport.
        const QSize room = Scroller->maximumViewportSize();
        s = std::min(room.width() / (kPreviewBaseWidth / double(kPreviewLargeDivisor)),
                     room.height() / (kPreviewBaseHeight / double(kPreviewLargeDivisor)));
        if (!(s > 0)) return;
    }
    // Only a change the image would show: a pixel of the sheet's width.
    const double now = static_cast<double>(preview_.Scale());
    if (std::fabs(s - now) * kPreviewBaseWidth / kPreviewLargeDivisor < 0.5) return;
    guard_.Run([&] { preview_.Rescale(s, Scroller->PosX(), Scroller->PosY()); });
}

void TViewF::ResizeImage(int32_t width, int32_t height) {
    canvas_.reset();
    image_ = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB888);
    image_.fill(Qt::white);
    canvas_ = std::make_unique<TQtCanvas>(&image_);
    VRys->SetImage(image_);
}

TCanvas* TViewF::ImageCanvas() {
    return canvas_.get();
}

void TViewF::SetScroll(int32_t rangeX, int32_t rangeY, int32_t posX, int32_t posY) {
    Scroller->SetRanges(rangeX, rangeY);
    Scroller->ScrollTo(posX, posY);
}

void TViewF::ImageRendered() {
    if (canvas_) canvas_->Finish();
    VRys->SetImage(image_);
    Scroller->SetRanges(Scroller->RangeX(), Scroller->RangeY());
}

TPrinter* TViewF::SetupPrinter() {
    if (!setup_->Setup(*printer_, this)) return nullptr;
    return printer_;
}

std::optional<std::string> TViewF::ChooseBitmapFile() {
    const std::optional<QString> p = dialogs_->SaveBitmap(this);
    if (!p) return std::nullopt;
    return QFile::encodeName(*p).toStdString();
}

void TViewF::WriteBitmap(const std::string& path) {
    if (canvas_) canvas_->Finish();
    const QString p = QFile::decodeName(QByteArray::fromStdString(path));
    if (!SaveBmp(p, image_))
        throw EInOutError(tr("Nie można zapisać pliku %1").arg(p).toStdString());
}
