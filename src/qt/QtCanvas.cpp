#include "qt/QtCanvas.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPolygon>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/Bitmap.h"
#include "qt/QtBitmap.h"

namespace {

QColor ToQColor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Source is the pen or brush colour, destination the pixel already there. pmNop also ends in the
// default, so callers must turn it away before asking for a mode.
QPainter::CompositionMode ModeOf(TPenMode m) {
    switch (m) {
        case pmNot:
            return QPainter::RasterOp_NotDestination;
        case pmNotCopy:
            return QPainter::RasterOp_NotSource;
        case pmMergePenNot:
            return QPainter::RasterOp_SourceOrNotDestination;
        case pmMaskPenNot:
            return QPainter::RasterOp_SourceAndNotDestination;
        case pmMergeNotPen:
            return QPainter::RasterOp_NotSourceOrDestination;
        case pmMaskNotPen:
            return QPainter::RasterOp_NotSourceAndDestination;
        case pmMerge:
            return QPainter::RasterOp_SourceOrDestination;
        // Not (pen or destination) is the same as both inverted and then ANDed; pmNotMask below
        // turns into an OR the same way.
        case pmNotMerge:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case pmMask:
            return QPainter::RasterOp_SourceAndDestination;
        case pmNotMask:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case pmXor:
            return QPainter::RasterOp_SourceXorDestination;
        case pmNotXor:
            return QPainter::RasterOp_NotSourceXorDestination;
        default:
            return QPainter::CompositionMode_SourceOver;  // copy, black, white
    }
}

// Any style not listed, bsClear among them, fills nothing.
Qt::BrushStyle BrushOf(TBrushStyle s) {
    switch (s) {
        case bsSolid:
            return Qt::SolidPattern;
        case bsHorizontal:
            return Qt::HorPattern;
        case bsVertical:
            return Qt::VerPattern;
        case bsFDiagonal:
            return Qt::FDiagPattern;
        case bsBDiagonal:
            return Qt::BDiagPattern;
        case bsCross:
            return Qt::CrossPattern;
        case bsDiagCross:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

// Styles without a case, such as psInsideFrame, draw as a solid line.
Qt::PenStyle PenStyleOf(TPenStyle s) {
    switch (s) {
        case psDash:
            return Qt::DashLine;
        case psDot:
            return Qt::DotLine;
        case psDashDot:
            return Qt::DashDotLine;
        case psDashDotDot:
            return Qt::DashDotDotLine;
        case psClear:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

// Qt's rasteriser works in 26.6 fixed point: keep coordinates well inside its range (and every
// difference of two of them inside int).
constexpr int32_t Limit = 1 << 24;
// Out-of-range values are moved to the limit, not refused: 20,000,000 becomes 16,777,216.
int32_t Lim(int32_t v) {
    return std::clamp(v, -Limit, Limit);
}

// Both corners in order, as GDI takes a box given by any two opposite corners.
void Normalise(int32_t& l, int32_t& t, int32_t& r, int32_t& b) {
    // Clamping can collapse a box that lies wholly beyond the limit to zero size, so callers check
    // for an empty box after this call, not before.
    l = Lim(l);
    t = Lim(t);
    r = Lim(r);
    b = Lim(b);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
}

// The size goes into the seed, so a 2x8 and a 4x4 bitmap with the same pixel sequence start from
// different values. Every pixel is read, so the cost grows with the picture.
uint64_t HashPixels(const TBitmap& b) {
    uint64_t h = 1469598103934665603ull ^ (uint64_t(uint32_t(b.Width)) << 32 | uint32_t(b.Height));
    for (uint32_t p : b.Pixels) h = (h ^ p) * 1099511628211ull;
    return h;
}

}  // namespace

namespace {

// Canvases on the application's thread share one cache; on another thread, or without an
// application, each gets its own, so threads never work in the same one. The result is owned
// either by the shared cache or by `own`, which must live as long as the pointer is used. The
// choice is made once, so a canvas belongs to the thread that built it.
TQtFontCache* FontCacheFor(std::unique_ptr<TQtFontCache>& own) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) return &SharedFontCache();
    own = std::make_unique<TQtFontCache>();
    return own.get();
}

}  // namespace

// The image stays the caller's and must outlive the canvas. No painter is opened on it until
// something is drawn.
TQtCanvas::TQtCanvas(QImage* image, int32_t dpi) : FImage(image), FDpi(dpi) {
    FFonts = FontCacheFor(FOwnFonts);
    FFontsGeneration = FFonts->Generation();
}

// The painter is borrowed: Finish() never ends it. The antialiasing hint set here stays changed
// for the caller.
TQtCanvas::TQtCanvas(QPainter* painter, int32_t dpi) : FPainter(painter), FDpi(dpi) {
    FFonts = FontCacheFor(FOwnFonts);
    FFontsGeneration = FFonts->Generation();
    FPainter->setRenderHint(QPainter::Antialiasing, false);
}

// Font entries and laid-out texts are held by plain pointers into the cache. A new generation
// means they may be gone, so all of them are dropped before one can be followed.
void TQtCanvas::SyncFontCache() {
    if (FFonts->Generation() == FFontsGeneration) return;
    FFontsGeneration = FFonts->Generation();
    FFontValid = false;
    FRecentFonts = {};
    FLastLaid = nullptr;
    FLastLaidEntry = nullptr;
}

// Ends an own painter while the image it draws on must still exist.
TQtCanvas::~TQtCanvas() {
    Finish();
}

// Ends only a painter made by P(); a later drawing call opens a new one. With a borrowed painter
// it just forgets the recorded state, so the next call sets pen, brush and mode again.
void TQtCanvas::Finish() {
    if (FOwnPainter) {
        FOwnPainter->end();
        FOwnPainter.reset();
        FPainter = nullptr;
    }
    FPenBrushValid = false;
    // No composition mode is -1, so the next comparison is sure to differ and set the mode.
    FAppliedMode = -1;
}

// Gives null when there is nothing to draw on: no image, a null image, or a painter that isn't
// active. Drawing methods must call it first, since the helpers below use FPainter without a
// check.
QPainter* TQtCanvas::P() {
    if (!FPainter && FImage && !FImage->isNull()) {
        FOwnPainter = std::make_unique<QPainter>(FImage);
        FPainter = FOwnPainter.get();
        // Geometry lands on exact pixels; text keeps its smoothing.
        FPainter->setRenderHint(QPainter::Antialiasing, false);
        FPainter->setRenderHint(QPainter::TextAntialiasing, true);
        // A new painter starts with Qt's default pen, brush and mode, so what was recorded for an
        // earlier one no longer holds.
        FPenBrushValid = false;
        FAppliedMode = -1;
    }
    return FPainter && FPainter->isActive() ? FPainter : nullptr;
}

void TQtCanvas::ApplyMode() {
    QPainter* p = FPainter;
    int mode = ModeOf(Pen.Mode);
    // Raster operations exist on raster devices only; a PDF sheet draws them as copies.
    if (mode != QPainter::CompositionMode_SourceOver &&
        !(p->paintEngine() && p->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)))
        mode = QPainter::CompositionMode_SourceOver;
    if (mode != FAppliedMode) {
        p->setCompositionMode(static_cast<QPainter::CompositionMode>(mode));
        FAppliedMode = mode;
    }
}

// False means that nothing is to be drawn. The mode is applied before the early return because
// text and bitmaps change it while leaving the recorded pen and brush valid.
bool TQtCanvas::ApplyPenBrush(bool withBrush) {
    if (Pen.Mode == pmNop) return false;
    ApplyMode();
    if (FPenBrushValid && FAppliedPen == Pen && FAppliedBrush == Brush &&
        FAppliedWithBrush == withBrush)
        return true;
    FPainter->setPen(QtPen());
    FPainter->setBrush(QtBrush(withBrush));
    // The whole pen is compared next time, its mode included, because black and white modes change
    // the colours of both pen and brush.
    FAppliedPen = Pen;
    FAppliedBrush = Brush;
    FAppliedWithBrush = withBrush;
    FPenBrushValid = true;
    return true;
}

QPen TQtCanvas::QtPen() const {
    QColor pc = ToQColor(Pen.Color);
    if (Pen.Mode == pmBlack) pc = Qt::black;
    if (Pen.Mode == pmWhite) pc = Qt::white;
    QPen pen(PenStyleOf(Pen.Style));
    pen.setColor(pc);
    if (Pen.Width <= 1) {
        // Width 0 and 1 are the one-pixel pen.
        pen.setWidth(0);
        pen.setCapStyle(Qt::SquareCap);
    } else {
        pen.setWidth(std::min(Pen.Width, 100000));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

// The pen's mode governs the fill as well: under pmBlack or pmWhite the brush colour is replaced,
// though its pattern is kept.
QBrush TQtCanvas::QtBrush(bool withBrush) const {
    if (!withBrush || Brush.Style == bsClear) return Qt::NoBrush;
    QColor bc = ToQColor(Brush.Color);
    if (Pen.Mode == pmBlack) bc = Qt::black;
    if (Pen.Mode == pmWhite) bc = Qt::white;
    return QBrush(bc, BrushOf(Brush.Style));
}

namespace {

// Each value takes a fixed eight bytes, so neighbours can't run together: 1, 23 and 12, 3 give
// different keys.
void AddKey(std::string& key, int64_t v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

// Draws a shape by way of a cached sprite. False means nothing was drawn and the caller must draw
// directly; true means the shape is done. `draw` gets a painter and the shift that brings the
// box's corner to (0, 0), and all its pixels must fall inside `box`. The key holds no absolute
// position, so the same shape elsewhere reuses its sprite.
template <class TDraw>
bool TQtCanvas::DrawShapeSprite(char kind, const QRect& box, bool withBrush,
                                std::span<const int32_t> points,
                                std::initializer_list<int32_t> extra, const TDraw& draw) {
    // Opaque pixels only: a copy mode, a solid or no pen, a solid or no brush, and no
    // antialiasing, so that each pixel is the pen's or the brush's colour or untouched and
    // the blitted sprite is exactly what drawing would give. Patterns and dashes stay direct.
    if (!FImage || !FOwnPainter || FPainter->testRenderHint(QPainter::Antialiasing)) return false;
    if (Pen.Mode != pmCopy && Pen.Mode != pmBlack && Pen.Mode != pmWhite) return false;
    if (Pen.Style != psSolid && Pen.Style != psClear) return false;
    if (withBrush && Brush.Style != bsSolid && Brush.Style != bsClear) return false;
    const QImage::Format f = FImage->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied &&
        f != QImage::Format_RGB888)
        return false;
    // Wholly inside the image and unclipped: clipping could move the pixels of an edge.
    if (FPainter->hasClipping() || !FPainter->transform().isIdentity() ||
        FPainter->opacity() != 1.0 || !FImage->rect().contains(box) || box.width() > 512 ||
        box.height() > 512)
        return false;
    // The colours as QtPen and QtBrush give them, read off the fields: a lookup builds no pen.
    const TColor forced = Pen.Mode == pmBlack ? 0 : 0xFFFFFF;
    const bool filled = withBrush && Brush.Style != bsClear;
    // A member string is reused so that a lookup needn't allocate a new one each time.
    std::string& key = FShapeKey;
    key.assign(1, kind);
    // Keyed by the colour that results, not by the mode: a black pen in pmCopy and any pen in
    // pmBlack can share a sprite.
    AddKey(key, Pen.Mode == pmCopy ? Pen.Color : forced);
    // Widths 0 and 1 draw alike, so they share a key.
    AddKey(key, Pen.Width <= 1 ? 0 : Pen.Width);
    AddKey(key, Pen.Style);
    AddKey(key, !filled ? -1 : int64_t(Pen.Mode == pmCopy ? Brush.Color : forced));
    AddKey(key, box.width());
    AddKey(key, box.height());
    // Points (x, y pairs) from the sprite's origin.
    for (size_t k = 0; k < points.size(); ++k)
        AddKey(key, int64_t(points[k]) - (k % 2 == 0 ? box.left() : box.top()));
    // Whatever else decides the pixels but shows in neither box nor points, such as an arc's
    // angles, must come in here, or two different shapes would share one sprite.
    for (int32_t v : extra) AddKey(key, v);
    auto& shapes = FFonts->Shapes();
    auto it = shapes.find(key);
    if (it == shapes.end()) {
        // The whole table is dropped when it grows past the bound, which keeps memory limited. No
        // sprite reference is kept from one call to the next, and `it` is set anew below.
        if (shapes.size() > 4096) shapes.clear();
        QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter sp(&img);
        sp.setRenderHint(QPainter::Antialiasing, false);
        sp.setPen(QtPen());
        sp.setBrush(QtBrush(withBrush));
        // With the box at (100, 50) the shift is (-100, -50), so a point at (103, 54) lands on (3,
        // 4), the same offsets as in the key.
        draw(sp, -box.topLeft());
        sp.end();
        it = shapes.emplace(key, TQtSprite{}).first;
        it->second.Collect(img);
    }
    // A shape with neither pen nor fill leaves no spans. It still counts as drawn.
    if (!it->second.Spans.empty()) BlitSprite(it->second, box.topLeft());
    return true;
}

// True when a stroke is nothing but opaque one-pixel squares of PenColor(), so that filled
// rectangles can replace it.
bool TQtCanvas::PlainPen() const {
    return Pen.Width <= 1 && (Pen.Style == psSolid || Pen.Style == psInsideFrame) &&
           (Pen.Mode == pmCopy || Pen.Mode == pmBlack || Pen.Mode == pmWhite);
}

// Must choose the same colour as QtPen(), or lines drawn by fills and by strokes would differ.
QColor TQtCanvas::PenColor() const {
    return Pen.Mode == pmBlack   ? QColor(Qt::black)
           : Pen.Mode == pmWhite ? QColor(Qt::white)
                                 : ToQColor(Pen.Color);
}

// The right and bottom edges are exclusive, as in GDI: (0, 0, 10, 5) covers columns 0 to 9 and
// rows 0 to 4.
void TQtCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!P() || Pen.Mode == pmNop) return;
    Normalise(x1, y1, x2, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    if (PlainPen() && (Brush.Style == bsSolid || Brush.Style == bsClear)) {
        ApplyMode();  // source over: the plain pen modes draw their colour as it is
        // The usual one-pixel outline: filled spans are much cheaper than a stroked path.
        const int w = x2 - x1, h = y2 - y1;
        const QColor pc = PenColor();
        // A box two pixels wide or high is all outline and has no inside to fill.
        if (Brush.Style == bsSolid && w > 2 && h > 2)
            FPainter->fillRect(QRect(x1 + 1, y1 + 1, w - 2, h - 2),
                               Pen.Mode == pmCopy ? ToQColor(Brush.Color) : pc);
        // The four edges overlap at the corners, which is harmless because the colour is opaque
        // and the mode plain.
        FPainter->fillRect(QRect(x1, y1, w, 1), pc);
        FPainter->fillRect(QRect(x1, y2 - 1, w, 1), pc);
        FPainter->fillRect(QRect(x1, y1, 1, h), pc);
        FPainter->fillRect(QRect(x2 - 1, y1, 1, h), pc);
        return;
    }
    if (!ApplyPenBrush(true)) return;
    // Qt's outline reaches one pixel beyond the rectangle's size, a fill without a pen does not.
    // For columns 0 to 9 the outline therefore needs width 9 and the bare fill width 10.
    if (Pen.Style == psClear)
        FPainter->drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
    else
        FPainter->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

// Room for the stroke outside the geometry. Half the pen's width would reach outwards; the full
// width plus two leaves slack. A pen of width 5 gives 7.
int32_t TQtCanvas::ShapeMargin() const {
    return (Pen.Width <= 1 ? 1 : Pen.Width) + 2;
}

// Pen and brush are applied before the sprite is tried, so the direct drawing at the end can rely
// on them when DrawShapeSprite() declines.
void TQtCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!P() || !ApplyPenBrush(true)) return;
    Normalise(x1, y1, x2, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    const QRect r = Pen.Style == psClear ? QRect(x1, y1, x2 - x1, y2 - y1)
                                         : QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    const int32_t m = ShapeMargin();
    const std::array<int32_t, 2> corner{r.left(), r.top()};
    if (DrawShapeSprite('e', r.adjusted(-m, -m, m, m), true, corner, {},
                        [&r](QPainter& p, QPoint shift) { p.drawEllipse(r.translated(shift)); }))
        return;
    FPainter->drawEllipse(r);
}

// The last point is joined to the first. Areas enclosed an even number of times stay empty, so a
// five-pointed star drawn in one stroke has a hollow middle.
void TQtCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.empty() || !P() || !ApplyPenBrush(true)) return;
    QPolygon poly(static_cast<int>(points.size()));
    std::vector<int32_t>& geometry = FShapePoints;
    geometry.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        poly.setPoint(static_cast<int>(i), Lim(points[i].X), Lim(points[i].Y));
        // The key is built from the clamped points, those that are really drawn. The vector is a
        // member to save allocations.
        geometry.push_back(poly.point(static_cast<int>(i)).x());
        geometry.push_back(poly.point(static_cast<int>(i)).y());
    }
    // Wide pens have round joins, so even a sharp corner stays within this margin.
    const int32_t m = ShapeMargin();
    if (DrawShapeSprite('p', poly.boundingRect().adjusted(-m, -m, m, m), true, geometry, {},
                        [&poly](QPainter& p, QPoint shift) {
                            p.drawPolygon(poly.translated(shift), Qt::OddEvenFill);
                        }))
        return;
    FPainter->drawPolygon(poly, Qt::OddEvenFill);
}

// The box bounds the full ellipse; the arc runs counter-clockwise from the ray through (x3, y3) to
// the ray through (x4, y4). Neither point need lie on the ellipse. The brush plays no part.
void TQtCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    int32_t x4, int32_t y4) {
    if (!P() || Pen.Style == psClear || !ApplyPenBrush(false)) return;
    Normalise(x1, y1, x2, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
    // Qt measures the ellipse's parameter angle, GDI gives rays from the centre.
    auto angle = [&](int32_t px, int32_t py) {
        // Scaling each axis by the other radius undoes the ellipse's flattening, and cy - py turns
        // the downward y axis up. In the box (0, 0, 20, 10) the corner (20, 0) gives atan2(50,
        // 50), 45 degrees, where the plain ray has about 27.
        return std::atan2((cy - py) * rx, (px - cx) * ry) * 180.0 / std::numbers::pi;
    };
    const double a1 = angle(x3, y3);
    // From 90 degrees to 0 the difference is -90, which the loop turns into 270.
    double span = angle(x4, y4) - a1;
    while (span <= 0) span += 360;  // counter-clockwise; equal rays give the whole ellipse
    const QRect r(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    // Qt takes sixteenths of a degree: 90 degrees is 1440.
    const int start = static_cast<int>(std::lround(a1 * 16));
    const int length = static_cast<int>(std::lround(span * 16));
    const int32_t m = ShapeMargin();
    const std::array<int32_t, 2> corner{r.left(), r.top()};
    if (DrawShapeSprite(
            'a', r.adjusted(-m, -m, m, m), false, corner, {start, length},
            [&](QPainter& p, QPoint shift) { p.drawArc(r.translated(shift), start, length); }))
        return;
    FPainter->drawArc(r, start, length);
}

// Draws nothing; it only sets where the next LineTo() starts.
void TQtCanvas::MoveTo(int32_t x, int32_t y) {
    FPos = TPoint{Lim(x), Lim(y)};
}

// Leaves out the end pixel of a thin line, as GDI does, so joined segments don't paint their
// common point twice, which would show under XOR. Wide lines are drawn right to the end point with
// round caps.
void TQtCanvas::LineTo(int32_t x, int32_t y) {
    const TPoint from = FPos;
    x = Lim(x);
    y = Lim(y);
    // The position moves even when nothing gets drawn, so a clear pen or a missing painter doesn't
    // upset the lines that follow.
    FPos = TPoint{x, y};
    if (from == FPos || Pen.Style == psClear || Pen.Mode == pmNop || !P()) return;
    if (Pen.Width > 1) {
        if (ApplyPenBrush(false)) FPainter->drawLine(from.X, from.Y, x, y);
        return;
    }
    const int64_t dx = int64_t(x) - from.X, dy = int64_t(y) - from.Y;
    if (dx == 0 || dy == 0) {  // most lines: without the end pixel, a one-pixel-wide box
        if (PlainPen()) {
            ApplyMode();
            // From (4, 5) to (10, 5) the box covers columns 4 to 9; the other way round it starts
            // at x + 1 and covers 5 to 10. Both hold six pixels and skip the end.
            const QRect span =
                dy == 0 ? (dx > 0 ? QRect(from.X, y, int(dx), 1) : QRect(x + 1, y, int(-dx), 1))
                        : (dy > 0 ? QRect(x, from.Y, 1, int(dy)) : QRect(x, y + 1, 1, int(-dy)));
            FPainter->fillRect(span, PenColor());
        } else if (ApplyPenBrush(false)) {
            // Qt draws both ends, so the end is pulled back one pixel towards the start.
            FPainter->drawLine(from.X, from.Y, x - (dx > 0) + (dx < 0), y - (dy > 0) + (dy < 0));
        }
        return;
    }
    if (!ApplyPenBrush(false)) return;
    // A one-pixel line has one pixel per step along its major axis; clipping away the end
    // point's column (or row) leaves out exactly the end point, in either direction.
    const bool major_x = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Far beyond any clamped coordinate, yet small enough that the rectangle's size and its
    // shifted copy still fit in an int.
    constexpr int32_t Far = 1 << 29;
    QRect keep;
    // For (0, 0) to (5, 2) the kept columns end at 4, so only the pixel at (5, 2) is lost.
    if (major_x)
        keep = dx > 0 ? QRect(QPoint(-Far, -Far), QPoint(x - 1, Far))
                      : QRect(QPoint(x + 1, -Far), QPoint(Far, Far));
    else
        keep = dy > 0 ? QRect(QPoint(-Far, -Far), QPoint(Far, y - 1))
                      : QRect(QPoint(-Far, y + 1), QPoint(Far, Far));
    const int32_t m = ShapeMargin();
    const QRect box = QRect(QPoint(std::min(from.X, x), std::min(from.Y, y)),
                            QPoint(std::max(from.X, x), std::max(from.Y, y)))
                          .adjusted(-m, -m, m, m);
    // Both ends go into the key in drawing order: the reversed line omits a different pixel and
    // needs its own sprite.
    const std::array<int32_t, 4> ends{from.X, from.Y, x, y};
    if (DrawShapeSprite('l', box, false, ends, {}, [&](QPainter& p, QPoint shift) {
            p.setClipRect(keep.translated(shift));
            p.drawLine(QPoint(from.X, from.Y) + shift, QPoint(x, y) + shift);
        }))
        return;
    // A clip already set must survive, so it is narrowed within save and restore, which also keep
    // pen and mode as recorded. Without one, switching clipping off again suffices; left on, it
    // would keep later shapes from using sprites.
    const bool hadClip = FPainter->hasClipping();
    if (hadClip) {
        FPainter->save();
        FPainter->setClipRect(keep, Qt::IntersectClip);
    } else {
        FPainter->setClipRect(keep);
    }
    FPainter->drawLine(from.X, from.Y, x, y);
    if (hadClip)
        FPainter->restore();
    else
        FPainter->setClipping(false);
}

// Finds the cache entry for Font. Colour and rotation are taken out of the key because TextOut()
// applies them itself, so one entry serves all colours and angles.
TQtFontEntry& TQtCanvas::CurrentFont() {
    TFont key = Font;
    key.Color = 0;
    key.Charset = Font.Charset == 2 ? 2 : 0;  // only the symbol set changes the glyphs
    key.Escapement = 0;
    SyncFontCache();
    if (FFontValid && key == FFontKey) return *FFontEntry;
    // Markup switches between a few fonts all the time: look in the recent ones first.
    for (auto& r : FRecentFonts)
        if (r.second && r.first == key) {
            // FFontValid needn't be set here: recent entries are cleared together with it and
            // added only where it becomes true.
            FFontEntry = r.second;
            FFontKey = key;
            return *FFontEntry;
        }
    FFontEntry = &FFonts->Get(key);
    SyncFontCache();  // when Get emptied the cache, the recent ones are gone
    FRecentFonts[FRecentNext] = {key, FFontEntry};
    // The slots are reused in turn, the oldest addition first.
    FRecentNext = (FRecentNext + 1) % FRecentFonts.size();
    FFontKey = key;
    FFontValid = true;
    return *FFontEntry;
}

namespace {

// Premultiplied source over an opaque destination, two channels at a time, as Qt's own blending
// does.
QRgb Over(QRgb s, QRgb d) {
    const uint ia = 255 - qAlpha(s);
    if (ia == 0) return s;
    // Red and blue each have a 16-bit lane, and 255 * 255 + 128 = 65153 doesn't spill into the
    // next. Adding the high byte back and shifting divides by 255 with rounding: 200 * 128 gives
    // 100.
    uint rb = (d & 0xFF00FF) * ia + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    // Alpha and green are left in their high bytes, where the result needs them, so the last shift
    // is dropped.
    uint ag = ((d >> 8) & 0xFF00FF) * ia + 0x800080;
    ag = (ag + ((ag >> 8) & 0xFF00FF)) & 0xFF00FF00;
    // Premultiplied channels never exceed their alpha, so source plus scaled destination stays
    // within 255 and no carry crosses channels.
    return s + (rb | ag);
}

}  // namespace

// Draws a sprite with its origin at `at`, as source over. Needs FImage and an active painter,
// already set to source over for the first branch; the direct path ignores the painter's mode.
// Pixels are written by hand only when no clip, transform or opacity would have changed them.
void TQtCanvas::BlitSprite(const TQtSprite& t, QPoint at) {
    const QImage::Format f = FImage->format();
    const QRect box = t.Box.translated(at);
    const bool rgb888 = f == QImage::Format_RGB888;
    if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied && !rgb888) ||
        FPainter->hasClipping() || !FPainter->transform().isIdentity() ||
        FPainter->opacity() != 1.0) {
        QImage img(t.Box.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        for (const auto& sp : t.Spans)
            std::copy_n(
                t.Pixels.data() + sp.First, sp.N,
                reinterpret_cast<QRgb*>(img.scanLine(sp.Y - t.Box.top())) + (sp.X - t.Box.left()));
        FPainter->drawImage(box.topLeft(), img);
        return;
    }
    // By hand and over the inked pixels only: the painter's general image path costs several
    // times more for the many small labels.
    const QRect image = FImage->rect();
    if (!image.intersects(box)) return;
    // bits() could detach a shared image, and then these writes and the painter would go to
    // different buffers.
    uchar* bits = const_cast<uchar*>(FImage->constBits());  // the buffer the painter draws into
    const qsizetype bpl = FImage->bytesPerLine();
    for (const auto& sp : t.Spans) {
        const int yy = at.y() + sp.Y;
        if (yy < 0 || yy >= image.height()) continue;
        int x0 = at.x() + sp.X, n = sp.N;
        const QRgb* src = t.Pixels.data() + sp.First;
        // With x0 = -3 and n = 10, the source moves on three pixels, seven remain and drawing
        // starts at column 0.
        if (x0 < 0) {
            src -= x0;
            n += x0;
            x0 = 0;
        }
        n = std::min(n, image.width() - x0);
        if (n <= 0) continue;
        // The number of pixels cut off on the left, needed to find the same place in the
        // three-byte copy.
        const size_t skip = static_cast<size_t>(src - (t.Pixels.data() + sp.First));
        if (rgb888) {
            // The window images: red, green, blue bytes, always opaque.
            uchar* dst = bits + yy * bpl + qsizetype(x0) * 3;
            if (sp.Opaque) {
                std::memcpy(dst, t.Rgb.data() + 3 * (sp.First + skip), size_t(n) * 3);
                continue;
            }
            for (int i = 0; i < n; ++i, dst += 3) {
                // Shapes and the cores of glyphs are opaque: over anything, they are themselves.
                const QRgb d =
                    qAlpha(src[i]) == 255 ? src[i] : Over(src[i], qRgb(dst[0], dst[1], dst[2]));
                dst[0] = static_cast<uchar>(qRed(d));
                dst[1] = static_cast<uchar>(qGreen(d));
                dst[2] = static_cast<uchar>(qBlue(d));
            }
            continue;
        }
        auto* dst = reinterpret_cast<QRgb*>(bits + yy * bpl) + x0;
        if (sp.Opaque) {
            std::copy_n(src, n, dst);
            continue;
        }
        // In RGB32 the destination's alpha is 255, and Over() keeps it there: source alpha 100
        // plus the remaining 155.
        for (int i = 0; i < n; ++i) dst[i] = qAlpha(src[i]) == 255 ? src[i] : Over(src[i], dst[i]);
    }
}

// Renders the laid-out text once in one colour. Each text holds a single sprite, so a new colour
// replaces the old one.
void TQtCanvas::MakeSprite(TQtLaidText& t, qreal baseline, QRgb colour) {
    QRectF bounds;
    for (const QGlyphRun& run : t.Runs) bounds |= run.boundingRect();
    // Rounded outwards with a pixel to spare on each side for smoothed edges. The box may begin
    // left of or above the text's origin, which SpriteOffset records.
    const QRect box = bounds.translated(0, baseline).toAlignedRect().adjusted(-1, -1, 1, 1);
    t.SpriteMade = true;
    t.SpriteColor = colour;
    t.Sprite = TQtSprite{};
    t.SpriteOffset = box.topLeft();
    if (box.isEmpty() || box.width() > 4096 || box.height() > 4096) return;
    QImage img(box.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter sp(&img);
    // The sprite takes the canvas painter's hints so that its text is smoothed like text drawn
    // directly.
    sp.setRenderHints(FPainter->renderHints());
    sp.setPen(QColor::fromRgb(colour));
    for (const QGlyphRun& run : t.Runs)
        sp.drawGlyphRun(QPointF(-box.left(), baseline - box.top()), run);
    sp.end();
    t.Sprite.Collect(img);
}

// A shaped layout also serves for measuring, but one made only for measuring can't be drawn, so it
// is laid out again when `shaped` is asked. The reference is into the cache and must not be kept.
TQtLaidText& TQtCanvas::Laid(TQtFontEntry& e, const std::string& text, bool shaped) {
    SyncFontCache();
    // Markup measures a segment, draws it and measures it again: remember the last one.
    if (FLastLaid && FLastLaidEntry == &e && FLastLaidText == text &&
        (FLastLaid->Shaped || !shaped))
        return *FLastLaid;
    TQtLaidText& t = e.Lay(text, e.Coding, shaped);
    FLastLaid = &t;
    FLastLaidEntry = &e;
    FLastLaidText = text;
    return t;
}

// (x, y) is the top left corner of the text cell, not the baseline.
void TQtCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    if (text.empty() || !P()) return;
    x = Lim(x);
    y = Lim(y);
    TQtFontEntry& e = CurrentFont();
    TQtLaidText& t = Laid(e, text, true);
    // Text takes no raster operation.
    if (FAppliedMode != QPainter::CompositionMode_SourceOver) {
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        FAppliedMode = QPainter::CompositionMode_SourceOver;
    }
    // Escapement counts tenths of a degree, so 3600 is a full turn and draws as upright text.
    const bool rotated = Font.Escapement % 3600 != 0;
    if (rotated) {
        // Saved after the mode was set, so the restore at the end leaves FAppliedMode true.
        FPainter->save();
        FPainter->translate(x, y);
        // GDI turns counter-clockwise, Qt clockwise, hence the sign: 900 becomes -90 degrees. The
        // origin was moved to the text first, so it turns about its own corner.
        FPainter->rotate(-Font.Escapement / 10.0);
        x = 0;
        y = 0;
    }
    if (Brush.Style == bsSolid)
        FPainter->fillRect(QRect(x, y, t.Width, e.CellHeight), ToQColor(Brush.Color));
    // The shift that brings the layout's own baseline down to the font's ascent within the cell.
    const qreal baseline = e.Ascent - t.Baseline;
    if (rotated || !FImage) {
        // Sheets and widgets get real glyphs (vector text in a PDF), in the pen's colour; the
        // sprites below carry their colour, so the many image labels leave the pen alone.
        FPainter->setPen(ToQColor(Font.Color));
        FPenBrushValid = false;
        for (const QGlyphRun& run : t.Runs) FPainter->drawGlyphRun(QPointF(x, y + baseline), run);
    } else {
        // On an image the same label comes back at every replay: blit its glyphs drawn once.
        TQtLaidText& lt = t;
        const QRgb colour = ToQColor(Font.Color).rgb();
        if (!lt.SpriteMade || lt.SpriteColor != colour) MakeSprite(lt, baseline, colour);
        if (!lt.Sprite.Spans.empty()) BlitSprite(lt.Sprite, QPoint(x, y) + lt.SpriteOffset);
    }
    if (rotated) FPainter->restore();
}

// Needs no painter, so text can be measured before anything is drawn. Empty text has no width but
// keeps the line height.
TSize TQtCanvas::TextExtent(const std::string& text) {
    TQtFontEntry& e = CurrentFont();
    if (text.empty()) return TSize{0, e.CellHeight};
    return TSize{Laid(e, text, false).Width, e.CellHeight};
}

void TQtCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    if (bitmap.Empty() || !P()) return;
    // The address alone doesn't identify the picture: its pixels may change in place, or another
    // bitmap may come to lie there. The hash spares the conversion, not the reading of the pixels.
    const uint64_t h = HashPixels(bitmap);
    if (FLastBitmap != &bitmap || FLastBitmapHash != h || FLastImage.isNull()) {
        FLastImage = BitmapToQImage(bitmap);
        FLastBitmap = &bitmap;
        FLastBitmapHash = h;
    }
    if (FAppliedMode != QPainter::CompositionMode_SourceOver) {
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        FAppliedMode = QPainter::CompositionMode_SourceOver;
    }
    int32_t l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    // Reversed corners mirror the picture, as a stretch with negative extent does.
    const bool mx = r < l, my = b < t;
    // Puts the corners in order, which is why the mirroring had to be read from them beforehand.
    Normalise(l, t, r, b);
    if (r == l || b == t) return;
    FPainter->drawImage(QRect(l, t, r - l, b - t),
                        (mx || my) ? FLastImage.mirrored(mx, my) : FLastImage);
}

// Fills without an outline and whatever the pen's mode; right and bottom are exclusive. The brush
// is handed straight to fillRect, so the painter's own brush and its record stay valid.
void TQtCanvas::FillRect(const TRect& rect) {
    if (!P() || Brush.Style == bsClear) return;
    int32_t l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    Normalise(l, t, r, b);
    if (FAppliedMode != QPainter::CompositionMode_SourceOver) {
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        FAppliedMode = QPainter::CompositionMode_SourceOver;
    }
    FPainter->fillRect(QRect(l, t, r - l, b - t),
                       QBrush(ToQColor(Brush.Color), BrushOf(Brush.Style)));
}
