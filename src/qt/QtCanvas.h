#pragma once
// TCanvas on a QPainter, with the GDI conventions the pictures rely on: boxes without their
// right and bottom edge, lines without their end point, GDI arcs, text placed by the top-left
// corner of its cell with an opaque background while the brush is solid, font height as cell
// height. Either paints on a QImage (its own painter, begun on first use) or on a painter that
// the caller owns (a widget, a printer sheet).
#include <QImage>
#include <QPainter>
#include <array>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "qt/QtFonts.h"

class TQtCanvas : public TCanvas {
public:
    // Paints on the image; the painter is begun lazily and ended by Finish or destruction.
    explicit TQtCanvas(QImage* image, int32_t dpi = 96);
    // Paints with the caller's painter, which must stay active while the canvas is used.
    TQtCanvas(QPainter* painter, int32_t dpi);
    ~TQtCanvas() override;
    TQtCanvas(const TQtCanvas&) = delete;
    TQtCanvas& operator=(const TQtCanvas&) = delete;

    // Ends the own painter so the image can be shown or saved; the next drawing begins again.
    void Finish();
    QImage* Image() const { return FImage; }

    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Polygon(const std::vector<TPoint>& points) override;
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;
    void StretchDraw(const TRect& rect, const TBitmap& bitmap) override;
    void FillRect(const TRect& rect) override;
    int32_t PixelsPerInch() const override { return FDpi; }

private:
    QPainter* P();
    TQtFontEntry& CurrentFont();
    // Applies the pen and brush; false when the pen mode draws nothing.
    bool ApplyPenBrush(bool withBrush);
    void ApplyMode();
    // A one-pixel solid pen drawing its own colour: the cases drawn as filled spans.
    bool PlainPen() const;
    QColor PenColor() const;
    QPen QtPen() const;
    QBrush QtBrush(bool withBrush) const;
    void MakeSprite(TQtLaidText& t, qreal baseline, QRgb colour);
    void BlitSprite(const TQtSprite& t, QPoint at);
    // Room around a shape's geometry for the pen.
    int32_t ShapeMargin() const;
    // A shape inside `box` on the image drawn from the shared cache of drawn shapes: `draw`
    // paints it on a painter set up like this canvas's, shifted by the given offset, when the
    // sprite is made. The key is the pen, the brush, the box's size, `points` (x, y pairs)
    // from the box's corner and `extra`. False, with nothing drawn, when the shape's pixels
    // could differ from drawing it (patterns, raster operations, clipping, other devices).
    template <class TDraw>
    bool DrawShapeSprite(char kind, const QRect& box, bool withBrush,
                         std::span<const int32_t> points, std::initializer_list<int32_t> extra,
                         const TDraw& draw);
    TQtLaidText& Laid(TQtFontEntry& e, const std::string& text, bool shaped);
    // Forgets the pointers into the font cache when the cache has dropped anything since.
    void SyncFontCache();

    QImage* FImage = nullptr;
    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter = nullptr;
    int32_t FDpi = 96;
    TPoint FPos;

    // The shared cache on the application's thread, an own one elsewhere.
    std::unique_ptr<TQtFontCache> FOwnFonts;
    TQtFontCache* FFonts = nullptr;
    uint64_t FFontsGeneration = 0;
    TQtFontEntry* FFontEntry = nullptr;
    TFont FFontKey;  // the attributes FFontEntry was built for
    bool FFontValid = false;
    std::array<std::pair<TFont, TQtFontEntry*>, 8> FRecentFonts{};
    size_t FRecentNext = 0;
    TQtLaidText* FLastLaid = nullptr;
    const TQtFontEntry* FLastLaidEntry = nullptr;
    std::string FLastLaidText;

    TPen FAppliedPen;
    TBrush FAppliedBrush;
    bool FPenBrushValid = false;
    bool FAppliedWithBrush = false;
    int FAppliedMode = -1;

    // The last shape looked up: its key and a polygon's points, their storage kept.
    std::string FShapeKey;
    std::vector<int32_t> FShapePoints;

    const TBitmap* FLastBitmap = nullptr;
    uint64_t FLastBitmapHash = 0;
    QImage FLastImage;
};
