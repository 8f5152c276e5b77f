/*
 * Records drawing calls instead of painting them, so tests can check what was drawn and in what
 * order. A drawing method takes a record from Make, adds its coordinates and any text or bitmap,
 * and appends it to Ops, which OfKind, Texts and FindText then search. Measuring text records
 * nothing.
 */
#include "support/FakeCanvas.h"

// Stamps the record with the Font, Pen and Brush set at the time of the call.
TFakeOp TFakeCanvas::Make(const char* kind) const {
    TFakeOp op;
    op.Kind = kind;
    op.Font = Font;
    op.Pen = Pen;
    op.Brush = Brush;
    return op;
}

void TFakeCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TFakeOp op = Make("Rectangle");
    op.Points = {{x1, y1}, {x2, y2}};
    Ops.push_back(std::move(op));
}

void TFakeCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TFakeOp op = Make("Ellipse");
    op.Points = {{x1, y1}, {x2, y2}};
    Ops.push_back(std::move(op));
}

void TFakeCanvas::Polygon(const std::vector<TPoint>& points) {
    TFakeOp op = Make("Polygon");
    op.Points = points;
    Ops.push_back(std::move(op));
}

void TFakeCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                      int32_t x4, int32_t y4) {
    TFakeOp op = Make("Arc");
    op.Points = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    Ops.push_back(std::move(op));
}

void TFakeCanvas::MoveTo(int32_t x, int32_t y) {
    TFakeOp op = Make("MoveTo");
    op.Points = {{x, y}};
    Ops.push_back(std::move(op));
}

void TFakeCanvas::LineTo(int32_t x, int32_t y) {
    TFakeOp op = Make("LineTo");
    op.Points = {{x, y}};
    Ops.push_back(std::move(op));
}

void TFakeCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    TFakeOp op = Make("TextOut");
    op.Points = {{x, y}};
    op.Text = text;
    Ops.push_back(std::move(op));
}

// A negative height is scaled by 5/4, so -16 gives 20. The 64-bit arithmetic keeps the product
// from overflowing, and the remainder bounds the result.
int32_t TFakeCanvas::CellHeight(const TFont& font) {
    return font.Height >= 0 ? font.Height
                            : static_cast<int32_t>(-int64_t(font.Height) * 5 / 4 % 1000000);
}

TSize TFakeCanvas::Measure(const TFont& font, const std::string& text) {
    const int32_t h = CellHeight(font);
    // Without a font width, a character takes half the cell height, rounded up: at height 20,
    // "abc" measures 30 by 20. Bytes are counted, not characters.
    const int32_t cw = font.Width != 0 ? font.Width : (h + 1) / 2;
    return TSize{static_cast<int32_t>(int64_t(text.size()) * cw % 1000000000), h};
}

TSize TFakeCanvas::TextExtent(const std::string& text) {
    return Measure(Font, text);
}

void TFakeCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    TFakeOp op = Make("StretchDraw");
    op.Points = {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}};
    // Only the address is kept, so the bitmap must outlive the record.
    op.Bitmap = &bitmap;
    Ops.push_back(std::move(op));
}

void TFakeCanvas::FillRect(const TRect& rect) {
    TFakeOp op = Make("FillRect");
    op.Points = {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}};
    Ops.push_back(std::move(op));
}

std::vector<TFakeOp> TFakeCanvas::OfKind(const std::string& kind) const {
    std::vector<TFakeOp> r;
    for (const auto& op : Ops)
        if (op.Kind == kind) r.push_back(op);
    return r;
}

std::vector<std::string> TFakeCanvas::Texts() const {
    std::vector<std::string> r;
    for (const auto& op : Ops)
        if (op.Kind == "TextOut") r.push_back(op.Text);
    return r;
}

const TFakeOp* TFakeCanvas::FindText(const std::string& text) const {
    // The first match wins; the pointer refers into Ops and lasts only while that record stays in
    // place.
    for (const auto& op : Ops)
        if (op.Kind == "TextOut" && op.Text == text) return &op;
    return nullptr;
}
