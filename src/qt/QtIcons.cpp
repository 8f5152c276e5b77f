/*
 * Supplies icons whose pictures are made when they are needed: pictograms drawn in the palette's
 * colours, and image files loaded on first use. Each kind is a QIconEngine that a public function
 * hands to a QIcon, which then owns it. A pictogram's pixmap request goes through a small cache to
 * the paint method, which picks the inks for the icon mode, scales the grid to the rectangle and
 * draws. The file engine forwards drawing and size requests to a QIcon it creates at the first of
 * them.
 */
#include "qt/QtIcons.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// Each pictogram is drawn on a 16 x 16 grid, lines on the half units so that they fall on whole
// pixels at 16 and 32 pixels.
constexpr qreal kGrid = 16;

struct TInks {
    QColor Ink;     // outlines
    QColor Paper;   // pages, labels
    QColor Accent;  // the part that says what the command does
    QColor Shade;   // the accent's lighter companion
};

// Reads the application palette on every call, so a palette change shows at the next drawing.
// Modes other than Disabled share one set of inks.
TInks InksFor(QIcon::Mode mode) {
    const QPalette pal = QGuiApplication::palette();
    if (mode == QIcon::Disabled) {
        // Grey throughout, from the palette's own disabled text: nothing in colour invites a
        // click.
        const QColor grey = pal.color(QPalette::Disabled, QPalette::WindowText);
        const QColor paper = pal.color(QPalette::Disabled, QPalette::Window);
        // Each channel is the midpoint of grey and paper: 0.4 and 0.8 give 0.6.
        const QColor light =
            QColor::fromRgbF((grey.redF() + paper.redF()) / 2, (grey.greenF() + paper.greenF()) / 2,
                             (grey.blueF() + paper.blueF()) / 2);
        return {grey, paper, grey, light};
    }
    const QColor accent = pal.color(QPalette::Active, QPalette::Highlight);
    return {pal.color(QPalette::Active, QPalette::WindowText),
            pal.color(QPalette::Active, QPalette::Base), accent, accent.lighter(160)};
}

// The width is in grid units, as the painter is already scaled: 1 covers two pixels in a 32-pixel
// icon.
QPen Outline(const QColor& c, qreal width = 1) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A page with its top right corner folded: NewPage and Spice.
void DrawPage(QPainter& p, const TInks& k) {
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(12.5, 4.5);
    page.lineTo(12.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(Outline(k.Ink));
    p.setBrush(k.Paper);
    p.drawPath(page);
    p.setBrush(Qt::NoBrush);
    // The fold ends on the page's cut corner at (9.5, 1.5) and (12.5, 4.5), so the two shapes must
    // be changed together.
    p.drawPolyline(QPolygonF({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
}

// The curved arrow of Undo, pointing left; Redo draws it mirrored.
void DrawTurnArrow(QPainter& p, const TInks& k) {
    QPainterPath curve;
    curve.moveTo(13, 13);
    curve.cubicTo(13.5, 8, 11, 5.5, 6, 5.5);
    p.setPen(Outline(k.Accent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    // The filled head reaches x 6.5 and so covers the end of the shaft at (6, 5.5), leaving no
    // gap.
    p.setPen(Outline(k.Accent, 1));
    p.setBrush(k.Accent);
    p.drawPolygon(QPolygonF({{1.5, 5.5}, {6.5, 1.5}, {6.5, 9.5}}));
}

// Expects a painter already scaled to the grid. Each case sets its own pen and brush, as none are
// reset in between, and the painter is left changed, so the caller has to save and restore it.
void Draw(QPainter& p, TPictogram which, const TInks& k) {
    switch (which) {
        case TPictogram::NewPage:
            DrawPage(p, k);
            break;
        case TPictogram::Open: {
            p.setPen(Outline(k.Ink));
            p.setBrush(k.Shade);
            p.drawPolygon(
                QPolygonF({{1.5, 13.5}, {1.5, 2.5}, {5.5, 2.5}, {7, 4}, {12.5, 4}, {12.5, 7.5}}));
            // Drawn second so that the front covers the lower part of the back; both start at the
            // corner (1.5, 13.5).
            p.setBrush(k.Accent);
            p.drawPolygon(QPolygonF({{1.5, 13.5}, {4, 7.5}, {15, 7.5}, {12.5, 13.5}}));
            break;
        }
        case TPictogram::Save:
            p.setPen(Outline(k.Ink));
            p.setBrush(k.Accent);
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1, 1);
            p.setBrush(k.Paper);
            p.drawRect(QRectF(5, 2.5, 6, 3.5));
            p.drawRect(QRectF(4.5, 8.5, 7, 5));
            break;
        case TPictogram::Compute:
            p.setPen(Outline(k.Ink));
            p.setBrush(k.Accent);
            p.drawPolygon(QPolygonF({{4.5, 2.5}, {13.5, 8}, {4.5, 13.5}}));
            break;
        case TPictogram::Print:
            p.setPen(Outline(k.Ink));
            p.setBrush(k.Paper);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.setBrush(k.Shade);
            p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
            // The lower sheet follows the body, so it lies over the body's bottom edge at y 12.5.
            p.setBrush(k.Paper);
            p.drawRect(QRectF(4.5, 10.5, 7, 4));
            p.setPen(Qt::NoPen);
            p.setBrush(k.Accent);
            p.drawEllipse(QPointF(12.5, 8.5), 1, 1);
            break;
        case TPictogram::ExportPicture:
            p.setPen(Outline(k.Ink));
            p.setBrush(k.Paper);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(k.Accent);
            p.drawPolygon(QPolygonF({{2.5, 12.5}, {6.5, 6.5}, {9, 10}, {10.5, 8.5}, {13.5, 12.5}}));
            p.drawEllipse(QPointF(11, 5.5), 1.5, 1.5);
            break;
        case TPictogram::List:
            // The rows are 4.5 units apart, with each bullet centred on y: the first spans 2 to 5.
            for (qreal y : {3.5, 8.0, 12.5}) {
                p.setPen(Qt::NoPen);
                p.setBrush(k.Accent);
                p.drawRect(QRectF(1.5, y - 1.5, 3, 3));
                p.setPen(Outline(k.Ink, 1.5));
                p.drawLine(QPointF(7, y), QPointF(14.5, y));
            }
            break;
        case TPictogram::Undo:
            DrawTurnArrow(p, k);
            break;
        case TPictogram::Redo:
            // Together these map x to 16 - x, so the arrow's tip at 1.5 lands at 14.5. With the
            // scale first, the shift would go the other way and move the arrow off the grid.
            p.translate(kGrid, 0);
            p.scale(-1, 1);
            DrawTurnArrow(p, k);
            break;
        case TPictogram::Spice: {
            DrawPage(p, k);
            QPainterPath wave;
            wave.moveTo(5, 9.5);
            wave.cubicTo(6, 5, 7, 5, 8, 9.5);
            // The control points (7, 5) and (9, 14) lie opposite each other about (8, 9.5), so the
            // halves join without a kink.
            wave.cubicTo(9, 14, 10, 14, 11, 9.5);
            p.setPen(Outline(k.Accent, 1.25));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
            break;
        }
    }
}

// Draws one pictogram at any size. Direct painting draws anew each time; only pixmaps are cached.
class TPictogramEngine : public QIconEngine {
public:
    explicit TPictogramEngine(TPictogram which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        (void)state;
        // Held as a qreal so that centring keeps halves: a 20 x 17 rectangle gives side 17 and a
        // shift of 1.5 to the right.
        const qreal side = std::min(rect.width(), rect.height());
        if (side <= 0) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        painter->scale(side / kGrid, side / kGrid);
        Draw(*painter, which_, InksFor(mode));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.isEmpty()) return {};
        // A button repaints its icon often; the picture changes only with the palette.
        const Key key{size.width(), size.height(), mode, state,
                      QGuiApplication::palette().cacheKey()};
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        QPixmap pm(size);
        // A new pixmap's contents are undefined, so it must be cleared before anything is drawn on
        // it.
        pm.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is copied into the cache.
            QPainter p(&pm);
            paint(&p, QRect(QPoint(), size), mode, state);
        }
        // Clearing before the insert bounds the cache at 17 pixmaps and also discards those of
        // earlier palettes.
        if (cache_.size() > 16) cache_.clear();
        cache_.emplace(key, pm);
        return pm;
    }

    QIconEngine* clone() const override { return new TPictogramEngine(which_); }

    QString key() const override { return QStringLiteral("TPictogramEngine"); }

private:
    using Key = std::tuple<int, int, int, int, qint64>;
    TPictogram which_;
    std::map<Key, QPixmap> cache_;
};

// Puts off reading an image file until a picture or a size is asked for, so creating the icon
// costs little.
class TFileOnDemandEngine : public QIconEngine {
public:
    explicit TFileOnDemandEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // Size 32 x 32 at scale 2 becomes 16 x 16 at pixel ratio 2, again 32 x 32 device pixels,
        // so the scale is not applied twice.
        return Loaded().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Loaded().availableSizes(mode, state);
    }
    // Until the icon is loaded, the file's existence alone decides, so this question does not
    // trigger loading.
    bool isNull() override { return icon_ ? icon_->isNull() : !QFileInfo::exists(path_); }
    QIconEngine* clone() const override {
        auto* e = new TFileOnDemandEngine(path_);
        // A loaded icon is passed on so that the clone need not load it again; an empty one leaves
        // the clone to load on demand.
        e->icon_ = icon_;
        return e;
    }
    QString key() const override { return QStringLiteral("TFileOnDemandEngine"); }

private:
    // The optional separates "not tried yet" from "loaded but null", so a file that failed to load
    // is not tried again by this engine.
    const QIcon& Loaded() {
        if (!icon_) icon_ = QIcon(path_);
        return *icon_;
    }

    QString path_;
    std::optional<QIcon> icon_;
};

}  // namespace

// The path is only stored here; the file is looked for when the icon is first used.
QIcon FileIconOnDemand(const QString& path) {
    return QIcon(new TFileOnDemandEngine(path));
}

QIcon PictogramIcon(TPictogram which) {
    return QIcon(new TPictogramEngine(which));
}
