#pragma once
// Reads the recorded commands of a page back, each drawing with the drawing state (colours,
// font, justification) that the replay would have at that point.
#include <cstdint>
#include <string>
#include <vector>

#include "page/LumoPage.h"
#include "page/PageData.h"

struct TRecorded {
    int32_t Code = 0;
    Extended X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // the point of a text is (X1, Y1)
    std::string Text;
    const TBitmap* Bitmap = nullptr;
    TColor FontColor = 0;
    TColor PenColor = 0;
    Extended PenWidth = 0;
    Extended FontHeight = 0;
    TFontStyles FontStyle = 0;
    TJustify Justify = 0;
    TBrushStyle BrushStyle = bsSolid;
};

inline std::vector<TRecorded> Drawings(const TPgF& page) {
    using namespace pagedata;
    std::vector<TRecorded> out;
    TRecorded state;
    for (const TPgEl& el : page.Elements) {
        const auto& d = el.Data;
        switch (el.Code) {
            case pcFontColor:
                state.FontColor = GetU32(d, 0);
                break;
            case pcPenColor:
                state.PenColor = GetU32(d, 0);
                break;
            case pcPenWidth:
                state.PenWidth = GetExt(d, 0);
                break;
            case pcFontHeight:
                state.FontHeight = GetExt(d, 0);
                break;
            case pcFontStyle:
                state.FontStyle = d[0];
                break;
            case pcTextJustify:
                state.Justify = d[0];
                break;
            case pcBrushStyle:
                state.BrushStyle = static_cast<TBrushStyle>(d[0]);
                break;
            case pcRectangle:
            case pcLine:
            case pcStretchBitmap: {
                TRecorded r = state;
                r.Code = el.Code;
                r.X1 = GetExt(d, 0);
                r.Y1 = GetExt(d, 10);
                r.X2 = GetExt(d, 20);
                r.Y2 = GetExt(d, 30);
                r.Bitmap = el.Bitmap;
                out.push_back(r);
                break;
            }
            case pcEllipse: {  // centre (X1, Y1), radius X2
                TRecorded r = state;
                r.Code = el.Code;
                r.X1 = GetExt(d, 0);
                r.Y1 = GetExt(d, 10);
                r.X2 = GetExt(d, 20);
                out.push_back(r);
                break;
            }
            case pcTextOut:
            case pcMarkupText: {
                TRecorded r = state;
                r.Code = el.Code;
                r.X1 = GetExt(d, 0);
                r.Y1 = GetExt(d, 10);
                const uint32_t n = GetU32(d, 20);
                r.Text.assign(reinterpret_cast<const char*>(d.data()) + 25, n);
                out.push_back(r);
                break;
            }
            default:
                break;
        }
    }
    return out;
}

inline std::vector<TRecorded> OfCode(const std::vector<TRecorded>& all, int32_t code) {
    std::vector<TRecorded> r;
    for (const auto& d : all)
        if (d.Code == code) r.push_back(d);
    return r;
}

// Texts (plain or markup) equal to `text`.
inline std::vector<TRecorded> TextsEqual(const std::vector<TRecorded>& all,
                                         const std::string& text) {
    std::vector<TRecorded> r;
    for (const auto& d : all)
        if ((d.Code == pcTextOut || d.Code == pcMarkupText) && d.Text == text) r.push_back(d);
    return r;
}

// The one text equal to `text`, or a default record with Code 0.
inline TRecorded TextAt(const std::vector<TRecorded>& all, const std::string& text) {
    const auto r = TextsEqual(all, text);
    return r.size() == 1 ? r[0] : TRecorded{};
}
