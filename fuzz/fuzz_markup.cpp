// Arbitrary bytes recorded as markup and plain text and replayed: the layout must neither crash
// nor read outside the command, whatever escapes, slashes and font changes the text holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "page/LumoPage.h"
#include "platform/Bitmap.h"

namespace {

// Draws nothing; measures like a monospaced font and checks the font it is handed.
class TNullCanvas : public TCanvas {
public:
    int64_t Ink = 0;
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override { ++Ink; }
    void Ellipse(int32_t, int32_t, int32_t, int32_t) override { ++Ink; }
    void Polygon(const std::vector<TPoint>& p) override { Ink += static_cast<int64_t>(p.size()); }
    void Arc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        ++Ink;
    }
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override { ++Ink; }
    void TextOut(int32_t x, int32_t y, const std::string& t) override {
        if (t.empty()) __builtin_trap();  // empty segments are never drawn
        Ink += x ^ y;
    }
    TSize TextExtent(const std::string& t) override {
        const int64_t h = Font.Height < 0 ? -static_cast<int64_t>(Font.Height) : Font.Height;
        return TSize{static_cast<int32_t>(static_cast<int64_t>(t.size()) * (h / 2 % 1000)),
                     static_cast<int32_t>(h % 100000)};
    }
    void StretchDraw(const TRect&, const TBitmap&) override { ++Ink; }
    void FillRect(const TRect&) override { ++Ink; }
    int32_t PixelsPerInch() const override { return 96; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    TNullCanvas canvas;
    TLumoPage page;
    page.canvas = &canvas;
    page.WorldRect = TRect{0, 0, 210, 140};
    page.MarginRect = TRect{25, 25, 175, 267};
    page.ScreenRect = page.ScreenOffset = TRect{0, 0, 631, 421};
    page.SelectOutput(0);

    // Two bytes of set-up: justification, font height, rotation and a font variant.
    page.SetTextJustify(data[0] & 0x3F);
    page.SetFontHeight(static_cast<Extended>(data[1] % 64) / 4 - 2);
    if (data[0] & 0x40) page.SetFontRotate(static_cast<Extended>(data[1]) * 3);
    if (data[0] & 0x80) page.SetFontWeight(data[1] * 4);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    page.MarkupText(10, 10, text);
    page.TextOut(20, 20, text);
    page.ColorDisplay = static_cast<TColorDisplay>(data[1] % 3);
    page.SetFontColor(static_cast<TColor>(data[1]) * 0x010203u);
    page.MarkupText(-5, 200, text);
    page.RenderPage(0);
    return 0;
}
