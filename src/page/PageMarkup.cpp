// Markup text: parsed into segments and escape commands, then laid out on the canvas. The
// block is measured first, justified as a whole, then drawn segment by segment; the canvas
// font is left as it was found.
#include "page/PageMarkup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "page/PageData.h"
#include "page/PageRenderer.h"

using namespace pagedata;

namespace {

enum class TMarkupState { Plain, Opened, InEscape, Closed, End };

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool IsClass(char c) {
    return c == '#' || c == '$' || c == '%' || c == '&' || c == '@';
}

std::optional<TMarkupCommand> CommandOf(char cls, char c) {
    using enum TMarkupCommand;
    switch (cls) {
        case '&':
            if (c == 'B') return Bold;
            if (c == 'I') return Italic;
            if (c == 'U') return Underline;
            if (c == 'S') return StrikeOut;
            if (c == '-') return PlainStyle;
            break;
        case '#':
            if (c == 'U') return Superscript;
            if (c == 'D') return Subscript;
            if (c == '-') return BaseLine;
            break;
        case '$':
            if (c == 'S') return Symbol;
            if (c == 'W') return Wingdings;
            if (c == 'T') return Times;
            if (c == '-') return BaseFace;
            break;
        default:
            break;
    }
    return std::nullopt;
}

// The font and line position while a markup text is laid out.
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

std::vector<TMarkupItem> ParseMarkup(std::string_view text) {
    std::vector<TMarkupItem> items;
    ParseMarkup(text, items);
    return items;
}

void ParseMarkup(std::string_view S, std::vector<TMarkupItem>& items) {
    items.clear();
    const size_t L = S.size();
    TMarkupState state = TMarkupState::Plain;
    char cls = 0;
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) items.push_back(TMarkupItem{true, pending, {}});
        pending.clear();
    };
    for (size_t i = 0; i < L; ++i) {
        const char ch = S[i];
        if (ch == '/') {
            state = state == TMarkupState::Plain ? TMarkupState::Opened : TMarkupState::Closed;
            // A double slash before a class character opens the next escape at once; before
            // anything else it stands for one slash.
            if (i + 1 < L && S[i + 1] == '/') {
                const char t = i + 2 < L ? S[i + 2] : S[i + 1];
                if (IsClass(t))
                    state = TMarkupState::Plain;
                else
                    pending += '/';
            }
        }
        if (state == TMarkupState::Opened) flush();
        if (IsClass(ch) && (state == TMarkupState::Opened || state == TMarkupState::InEscape)) {
            state = TMarkupState::InEscape;
            cls = ch;
        }
        if (state == TMarkupState::InEscape) {
            if (const auto c = CommandOf(cls, ch)) items.push_back(TMarkupItem{false, {}, *c});
        }
        if ((state == TMarkupState::Plain || state == TMarkupState::Closed) && ch != '/') {
            pending += ch;
            state = TMarkupState::Plain;
        }
        if (i + 1 == L) {
            state = TMarkupState::End;
            flush();
        }
    }
}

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
