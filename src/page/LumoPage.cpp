/*
 * Builds the display list page by page: a setter stores its attribute and records it as a command,
 * a drawing call records its operands, and both reach the current page through Append, which adds
 * a zero-filled element at its end. Attributes and drawing share one sequence, so the list keeps
 * the order of the calls. The page methods uphold two rules that Append relies on without
 * checking: there is at least one page, and FPageNumber is a valid index into FPages.
 */
#include "page/LumoPage.h"

#include <algorithm>

#include "page/PageData.h"

using namespace pagedata;

TLumoPage::TLumoPage() : FPages(1) {}

// The reference holds only until the next append to the same page, which may move the elements, so
// callers fill Data at once.
TPgEl& TLumoPage::Append(int32_t code, size_t length) {
    auto& els = FPages[static_cast<size_t>(FPageNumber)].Elements;
    els.push_back(TPgEl{code, std::vector<uint8_t>(length, 0), nullptr});
    return els.back();
}

void TLumoPage::RecordExt(int32_t code, Extended v) {
    PutExt(Append(code, 10).Data, 0, v);
}

void TLumoPage::RecordByte(int32_t code, uint8_t v) {
    Append(code, 1).Data[0] = v;
}

void TLumoPage::RecordInt(int32_t code, uint32_t v) {
    PutU32(Append(code, 4).Data, 0, v);
}

// length may exceed ten bytes per value, and the surplus stays zero; it must not be less, because
// PutExt does not check the end of Data.
void TLumoPage::RecordCoords(int32_t code, std::initializer_list<Extended> values, size_t length) {
    TPgEl& el = Append(code, length);
    size_t at = 0;
    for (Extended v : values) {
        PutExt(el.Data, at, v);
        at += 10;
    }
}

// Puts x at 0, y at 10, the byte count at 20 and the characters from 25 on; byte 24 stays zero.
// "Abc" takes 28 bytes. DrawMarkupText reads the same offsets, so both sides must change together.
void TLumoPage::RecordText(int32_t code, Extended X, Extended Y, const std::string& Text) {
    if (Text.empty()) return;
    TPgEl& el = Append(code, 25 + Text.size());
    PutExt(el.Data, 0, X);
    PutExt(el.Data, 10, Y);
    PutU32(el.Data, 20, static_cast<uint32_t>(Text.size()));
    std::memcpy(el.Data.data() + 25, Text.data(), Text.size());
}

void TLumoPage::SetFontStyle(TFontStyles v) {
    FFontStyle = v;
    RecordByte(pcFontStyle, v);
}

void TLumoPage::SetFontName(const std::string& v) {
    FFontName = v;
    TPgEl& el = Append(pcFontName, 32);
    // A length byte and at most 31 characters fill the fixed 32 bytes: a 40-character name is
    // recorded with length 31, while FFontName keeps all 40.
    const size_t n = std::min<size_t>(v.size(), 31);
    el.Data[0] = static_cast<uint8_t>(n);
    std::memcpy(el.Data.data() + 1, v.data(), n);
}

void TLumoPage::SetFontWidth(Extended v) {
    FFontWidth = v;
    RecordExt(pcFontWidth, v);
}

void TLumoPage::SetFontHeight(Extended v) {
    FFontHeight = v;
    RecordExt(pcFontHeight, v);
}

void TLumoPage::SetFontSize(Extended v) {
    FFontSize = v;
    RecordExt(pcFontSize, v);
}

void TLumoPage::SetFontColor(TColor v) {
    FFontColor = v;
    RecordInt(pcFontColor, v);
}

void TLumoPage::SetFontPitch(TFontPitch v) {
    FFontPitch = v;
    RecordByte(pcFontPitch, v);
}

void TLumoPage::SetFontWeight(int32_t v) {
    FFontWeight = v;
    RecordInt(pcFontWeight, static_cast<uint32_t>(v));
}

void TLumoPage::SetFontCharset(uint8_t v) {
    FFontCharset = v;
    RecordByte(pcFontCharset, v);
}

void TLumoPage::SetFontRotate(Extended v) {
    FFontRotate = v;
    RecordExt(pcFontRotate, v);
}

void TLumoPage::SetTextJustify(TJustify v) {
    // Each axis gets its default on its own: 0 becomes 9 (left and top), tjRight alone becomes 12
    // (right and top).
    if (!(v & (tjCenter | tjRight))) v |= tjLeft;
    if (!(v & (tjMiddle | tjBottom))) v |= tjTop;
    FTextJustify = v;
    RecordByte(pcTextJustify, v);
}

void TLumoPage::SetPenColor(TColor v) {
    FPenColor = v;
    RecordInt(pcPenColor, v);
}

void TLumoPage::SetPenWidth(Extended v) {
    FPenWidth = v;
    RecordExt(pcPenWidth, v);
}

void TLumoPage::SetPenMode(TPenMode v) {
    FPenMode = v;
    RecordByte(pcPenMode, v);
}

void TLumoPage::SetPenStyle(TPenStyle v) {
    FPenStyle = v;
    RecordByte(pcPenStyle, v);
}

void TLumoPage::SetBrushColor(TColor v) {
    FBrushColor = v;
    RecordInt(pcBrushColor, v);
}

void TLumoPage::SetBrushStyle(TBrushStyle v) {
    FBrushStyle = v;
    RecordByte(pcBrushStyle, v);
}

void TLumoPage::SetPageNumber(int32_t v) {
    // A negative page cannot exist; keeping the current page keeps every append in range.
    if (v < 0) return;
    // With 2 pages, v = 5 gives 6 pages, and pages 2 to 5 start empty.
    if (v >= PageCount()) FPages.resize(static_cast<size_t>(v) + 1);
    FPageNumber = v;
}

void TLumoPage::Clear() {
    // The stored attributes keep their values, but the commands that recorded them go with the old
    // pages.
    FPages.assign(1, TPgF{});
    FPageNumber = 0;
}

void TLumoPage::NewPage() {
    SetPageNumber(FPageNumber + 1);
}

void TLumoPage::DeleteLastPage() {
    const int32_t k = PageCount();
    if (k > 1) {
        FPages.pop_back();
        // With 3 pages and the last one current, k is 3 and FPageNumber drops from 2 to 1; an
        // earlier current page stays.
        if (FPageNumber >= k - 1) FPageNumber = k - 2;
    } else {
        FPages[0].Elements.clear();
        FPageNumber = 0;
    }
}

void TLumoPage::ClearPages(const std::vector<uint8_t>& PageList) {
    // A cleared page keeps its place, so the other page numbers do not shift; numbers past the end
    // are skipped.
    for (uint8_t p : PageList)
        if (p < FPages.size()) FPages[p].Elements.clear();
}

std::vector<TPgF> TLumoPage::TakePagesFrom(int32_t first) {
    first = std::max(first, 1);
    std::vector<TPgF> taken;
    if (first >= PageCount()) return taken;
    taken.assign(std::make_move_iterator(FPages.begin() + first),
                 std::make_move_iterator(FPages.end()));
    // Drops the emptied shells left by the move. With 5 pages and first = 2, pages 2 to 4 are
    // returned, and a current page 4 becomes 1.
    FPages.resize(static_cast<size_t>(first));
    FPageNumber = std::min(FPageNumber, first - 1);
    return taken;
}

int32_t TLumoPage::PageCount() const {
    return static_cast<int32_t>(FPages.size());
}

void TLumoPage::Rectangle(Extended X1, Extended Y1, Extended X2, Extended Y2) {
    RecordCoords(pcRectangle, {X1, Y1, X2, Y2}, 40);
}

void TLumoPage::TextOut(Extended X, Extended Y, const std::string& Text) {
    RecordText(pcTextOut, X, Y, Text);
}

void TLumoPage::MarkupText(Extended X, Extended Y, const std::string& Text) {
    RecordText(pcMarkupText, X, Y, Text);
}

void TLumoPage::Line(Extended X1, Extended Y1, Extended X2, Extended Y2) {
    RecordCoords(pcLine, {X1, Y1, X2, Y2}, 40);
}

void TLumoPage::StretchBitmap(Extended X1, Extended Y1, Extended X2, Extended Y2,
                              const TBitmap* Bitmap) {
    RecordCoords(pcStretchBitmap, {X1, Y1, X2, Y2}, 44);
    // back() is the command just recorded, so nothing may be appended between the two statements.
    FPages[static_cast<size_t>(FPageNumber)].Elements.back().Bitmap = Bitmap;
}

void TLumoPage::Ellipse(Extended X, Extended Y, Extended R) {
    RecordCoords(pcEllipse, {X, Y, R}, 30);
}

void TLumoPage::Arc(Extended X1, Extended Y1, Extended X2, Extended Y2, Extended X3, Extended Y3,
                    Extended X4, Extended Y4) {
    RecordCoords(pcArc, {X1, Y1, X2, Y2, X3, Y3, X4, Y4}, 80);
}

void TLumoPage::Polygon(const TPointExArray& Points) {
    // The count takes offsets 0 to 3, byte 4 stays zero and each point takes 20 bytes: 3 points
    // need 65. An empty array still records a command, with count 0.
    TPgEl& el = Append(pcPolygon, 5 + 20 * Points.size());
    PutU32(el.Data, 0, static_cast<uint32_t>(Points.size()));
    size_t at = 5;
    for (const TPointEx& p : Points) {
        PutExt(el.Data, at, p.X);
        PutExt(el.Data, at + 10, p.Y);
        at += 20;
    }
}
