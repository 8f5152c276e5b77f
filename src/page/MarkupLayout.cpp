// Markup text laid out on the canvas: the block is measured first, justified as a whole, then
// drawn segment by segment; the canvas font is left as it was found. Kept apart from the parser
// so that the parser does not depend on the renderer.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "page/PageData.h"
#include "page/PageMarkup.h"
#include "page/PageRenderer.h"

using namespace pagedata;

namespace {

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

struct TMarkupPen {
    TFont& Font;
    int64_t& Y;
    int64_t Line;  // the justified start line
    int32_t SavedHeight;
    const std::string& SavedName;

    void Apply(TMarkupCommand c) {
        using enum TMarkupCommand;
        // An escape changes the font as any font change does: variants of width and rotation go.
        RebuildFontVariants(Font);
        switch (c) {
            case Bold:
                Font.Style |= fsBold;
                break;
            case Italic:
                Font.Style |= fsItalic;
                break;
            case Underline:
                Font.Style |= fsUnderline;
                break;
            case StrikeOut:
                Font.Style |= fsStrikeOut;
                break;
            case PlainStyle:
                Font.Style = 0;
                break;
            // The raise is measured on the magnitude, so that a font given by point size
            // (negative height) goes the same way as one given by cell height.
            case Superscript:
                Font.Height = RoundHalfEven(Font.Height * 0.8L);
                Y -= RoundHalfEven(std::abs(static_cast<Extended>(Font.Height)) * 0.4L);
                break;
            case Subscript:
                Font.Height = RoundHalfEven(Font.Height * 0.8L);
                Y += RoundHalfEven(std::abs(static_cast<Extended>(Font.Height)) * 0.5L);
                break;
            case BaseLine:
                Font.Height = SavedHeight;
                Y = Line;
                break;
            case Symbol:
                Font.Name = "Symbol";
                Font.Charset = 0;
                break;
            case Wingdings:
                Font.Charset = 1;
                Font.Name = "Wingdings";
                break;
            case Times:
                Font.Charset = 0;
                Font.Name = "Times New Roman";
                break;
            case BaseFace:
                Font.Charset = 0;
                Font.Name = SavedName;
                break;
        }
    }
};

}  // namespace

void TPageRenderer::DrawMarkupText(const TPgEl& el) {
    const auto& d = el.Data;
    if (d.size() < 25) return;
    const size_t L = std::min<size_t>(GetU32(d, 20), d.size() - 25);
    if (L == 0) return;
    std::vector<TMarkupItem>& items = FMarkup;
    ParseMarkup(std::string_view(reinterpret_cast<const char*>(d.data()) + 25, L), items);

    int32_t x0 = 0, y0 = 0;
    FKal.ToDevice(GetExt(d, 0), GetExt(d, 10), x0, y0);
    const TFont saved = FCanvas->Font;

    // Measuring: the width of all segments, each in its own font, and the first height.
    int64_t W = 0;
    int32_t H = 0;
    {
        int64_t y = y0;
        FCanvas->Font = saved;
        TMarkupPen pen{FCanvas->Font, y, y0, saved.Height, saved.Name};
        for (const TMarkupItem& it : items) {
            if (!it.IsText) {
                pen.Apply(it.Command);
                continue;
            }
            const TSize ext = FCanvas->TextExtent(it.Text);
            W += ext.cx;
            if (H == 0) H = ext.cy;
        }
    }

    // Drawing: the block justified as a whole, then segment by segment along the line.
    int64_t x = x0;
    int64_t y = y0;
    if (FJustify & tjCenter) x -= W / 2;
    if (FJustify & tjRight) x -= W;
    if (FJustify & tjMiddle) y -= H / 2;
    if (FJustify & tjBottom) y -= H;
    FCanvas->Font = saved;
    TMarkupPen pen{FCanvas->Font, y, y, saved.Height, saved.Name};
    for (const TMarkupItem& it : items) {
        if (!it.IsText) {
            pen.Apply(it.Command);
            continue;
        }
        FCanvas->TextOut(Saturate(x), Saturate(y), it.Text);
        x += FCanvas->TextExtent(it.Text).cx;
    }
    FCanvas->Font = saved;
}
