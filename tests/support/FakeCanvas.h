#pragma once
// A canvas that records every drawing call with its device coordinates and the font, pen and
// brush in effect, for tests of anything that draws. Text metrics are fixed:
//   cell height = Font.Height if positive, else -Font.Height * 5 / 4 (a point-size font);
//   width       = characters * (Font.Width if set, else (cell height + 1) / 2).
// So "ABCDE" at height 15 measures 40 x 15. Measuring is not recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"

struct TBitmap;

struct TFakeOp {
    std::string Kind;            // "Rectangle", "Ellipse", "Arc", "Polygon", "MoveTo", "LineTo",
                                 // "TextOut", "StretchDraw", "FillRect"
    std::vector<TPoint> Points;  // corners / points in call order (TextOut: its one point)
    std::string Text;
    TFont Font;
    TPen Pen;
    TBrush Brush;
    const TBitmap* Bitmap = nullptr;
};

class TFakeCanvas : public TCanvas {
public:
    std::vector<TFakeOp> Ops;
    int32_t Dpi = 96;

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
    int32_t PixelsPerInch() const override { return Dpi; }

    // The fixed metrics, also usable without a canvas.
    static int32_t CellHeight(const TFont& font);
    static TSize Measure(const TFont& font, const std::string& text);

    // Recorded operations of one kind, in order.
    std::vector<TFakeOp> OfKind(const std::string& kind) const;
    // The texts of all TextOut calls, in order.
    std::vector<std::string> Texts() const;
    // The first TextOut of exactly this text, or nullptr.
    const TFakeOp* FindText(const std::string& text) const;
    void ClearOps() { Ops.clear(); }

private:
    TFakeOp Make(const char* kind) const;
};
