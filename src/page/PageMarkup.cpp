// Layout and drawing of markup text: slash-delimited escapes switch style, size and raise, and
// typeface within one line. The block is measured first, justified as a whole, then drawn
// segment by segment; the canvas font is left as it was found.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "page/LumoPage.h"
#include "page/PageData.h"

using namespace pagedata;

namespace {

enum class TMarkupState { Plain, Opened, InEscape, Closed, End };

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool IsClass(char c) {
    return c == '#' || c == '$' || c == '%' || c == '&' || c == '@';
}

// An escape changes the font as any font change does: variants of width and rotation go.
void Afresh(TFont& f) { pagedata::RebuildFontVariants(f); }

}  // namespace

void TLumoPage::DrawMarkupText(const TPgEl& el) {
    const auto& d = el.Data;
    if (d.size() < 25) return;
    const size_t L = std::min<size_t>(GetU32(d, 20), d.size() - 25);
    if (L == 0) return;
    const char* S = reinterpret_cast<const char*>(d.data()) + 25;

    int32_t x0 = 0, y0 = 0;
    kal.ToDevice(GetExt(d, 0), GetExt(d, 10), x0, y0);
    const TFont saved = canvas->Font;
    const int32_t savedHeight = saved.Height;
    const std::string& savedName = saved.Name;
    int64_t W = 0;
    int32_t H = 0;

    std::string pending;
    for (int pass = 0; pass < 2; ++pass) {
        const bool drawing = pass == 1;
        TFont& f = canvas->Font;
        f = saved;
        int64_t x = x0;
        int64_t y = y0;
        if (drawing) {
            if (FTextJustify & tjCenter) x -= W / 2;
            if (FTextJustify & tjRight) x -= W;
            if (FTextJustify & tjMiddle) y -= H / 2;
            if (FTextJustify & tjBottom) y -= H;
        }
        const int64_t line = y;
        TMarkupState state = TMarkupState::Plain;
        char cls = 0;
        pending.clear();

        auto flush = [&] {
            if (!pending.empty()) {
                if (drawing) canvas->TextOut(Saturate(x), Saturate(y), pending);
                const TSize ext = canvas->TextExtent(pending);
                if (drawing) {
                    x += ext.cx;
                } else {
                    W += ext.cx;
                    if (H == 0) H = ext.cy;
                }
            }
            pending.clear();
        };

        auto apply = [&](char c) {
            switch (cls) {
                case '&':
                    if (c == 'B' || c == 'I' || c == 'U' || c == 'S' || c == '-') Afresh(f);
                    if (c == 'B')
                        f.Style |= fsBold;
                    else if (c == 'I')
                        f.Style |= fsItalic;
                    else if (c == 'U')
                        f.Style |= fsUnderline;
                    else if (c == 'S')
                        f.Style |= fsStrikeOut;
                    else if (c == '-')
                        f.Style = 0;
                    break;
                case '#':
                    // The raise is measured on the magnitude, so that a font given by point
                    // size (negative height) goes the same way as one given by cell height.
                    if (c == 'U') {
                        Afresh(f);
                        f.Height = RoundHalfEven(f.Height * 0.8L);
                        y -= RoundHalfEven(std::abs(static_cast<Extended>(f.Height)) * 0.4L);
                    } else if (c == 'D') {
                        Afresh(f);
                        f.Height = RoundHalfEven(f.Height * 0.8L);
                        y += RoundHalfEven(std::abs(static_cast<Extended>(f.Height)) * 0.5L);
                    } else if (c == '-') {
                        Afresh(f);
                        f.Height = savedHeight;
                        y = line;
                    }
                    break;
                case '$':
                    if (c == 'S' || c == 'W' || c == 'T' || c == '-') Afresh(f);
                    if (c == 'S') {
                        f.Name = "Symbol";
                        f.Charset = 0;
                    } else if (c == 'W') {
                        f.Charset = 1;
                        f.Name = "Wingdings";
                    } else if (c == 'T') {
                        f.Charset = 0;
                        f.Name = "Times New Roman";
                    } else if (c == '-') {
                        f.Charset = 0;
                        f.Name = savedName;
                    }
                    break;
                default:
                    break;
            }
        };

        for (size_t i = 0; i < L; ++i) {
            const char ch = S[i];
            if (ch == '/') {
                state = state == TMarkupState::Plain ? TMarkupState::Opened : TMarkupState::Closed;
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
            if (state == TMarkupState::InEscape) apply(ch);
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
    canvas->Font = saved;
}
