#include "editor/DrawCircuit.h"

#include <algorithm>
#include <cmath>

#include "analysis/LoopCheck.h"
#include "analysis/LoopGraph.h"
#include "editor/EditorState.h"
#include "editor/EditorTexts.h"
#include "editor/LoopHighlight.h"
#include "editor/ValueSyntax.h"
#include "page/LumoPage.h"
#include "page/MarkupLiteral.h"
#include "page/PageMarkup.h"
#include "platform/Cp1250.h"

namespace {

// The board's texts: the page's font, and the title's style.
constexpr const char* kBoardFontName = "Courier New CE";
constexpr TFontStyles kBoardTitleStyle = fsBold | fsUnderline;

// Windows-1250: "…", the end of a name too long for the board.
const char* const kEllipsis = "\x85";
// The edge numbers' and the values' font heights (mm); the names' is 6 mm.
constexpr Extended kEdgeNumberHeight = 3.5L;
constexpr Extended kValueHeight = 4;
// The direction arrow's length and half width (mm), and how far an element's symbol reaches
// along its wire from its centre.
constexpr Extended kArrowLength = 2.2L, kArrowHalfWidth = 1.2L, kSymbolHalfLength = 6.5L;

struct Frame {
    Extended x, y, theta;
    TPointEx operator()(Extended dx, Extended dy) const {
        auto [rx, ry] = RotatePoint(x, y, x + dx, y + dy, theta);
        return {rx, ry};
    }
};

void LineP(TLumoPage& page, TPointEx a, TPointEx b) {
    page.Line(a.X, a.Y, b.X, b.Y);
}

bool IsNode(const TUklad& u, int32_t p) {
    return p >= 0 && p < static_cast<int32_t>(u.Punkty.size()) && u.Punkty[p].Wezel != 0;
}

bool Selected(const TListData& list, int32_t i) {
    return i >= 0 && i < list.Count() && list.Items[i].Selected;
}

// What the recording of the circuit pages reads: the circuit and what the board marks on it.
struct TDrawing {
    TLumoPage& Page;
    const TUklad& Uklad;
    const TListData& Lista;
    const TListData& ListaO;
    const TListData& ListaEl;
    bool PrintMode;
    const TBitmap* BoardPicture;
    bool Values;
    const TNumberFormat& Format;
};

void RecordSourceLines(TLumoPage& page, const Frame& r) {
    LineP(page, r(4, 0), r(-4, 0));
    LineP(page, r(4, 0), r(1, -2));
    LineP(page, r(4, 0), r(1, 2));
}

// Column numbers under the frame and row numbers beside it, counted from 1 as the messages name
// a node ("(kolumna 5, wiersz 3)"); on the board only.
void RecordEdgeNumbers(const TDrawing& ed) {
    if (ed.PrintMode) return;
    TLumoPage& page = ed.Page;
    page.SetFontColor(clGray);
    page.SetFontHeight(kEdgeNumberHeight);
    page.SetTextJustify(tjCenter | tjTop);
    for (int32_t i = 0; i < kGridColumns; ++i)
        page.TextOut(static_cast<Extended>(kMmPerGridStep * i), kFrameBottom + 0.6L,
                     std::to_string(i + 1));
    for (int32_t j = 0; j < kGridRows; ++j) {
        const Extended y = static_cast<Extended>(kMmPerGridStep * j);
        page.SetTextJustify(tjRight | tjMiddle);
        page.TextOut(kFrameLeft - 1, y, std::to_string(j + 1));
        page.SetTextJustify(tjLeft | tjMiddle);
        page.TextOut(kFrameRight + 1, y, std::to_string(j + 1));
    }
    page.SetFontColor(clBlack);
}

void RecordFrameAndBanner(const TDrawing& ed) {
    TLumoPage& page = ed.Page;
    page.SetPageNumber(1);
    page.SetBrushColor(clWhite);
    page.SetBrushStyle(bsClear);
    page.SetPenColor(clGray);
    page.SetPenWidth(kFramePenWidth);
    page.Rectangle(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
    page.SetTextJustify(tjLeft | tjTop);
    page.StretchBitmap(0, kTitleBandTop, 30, kTitleBandBottom, ed.BoardPicture);
    page.StretchBitmap(130, kTitleBandTop, 160, kTitleBandBottom, ed.BoardPicture);
    page.SetBrushStyle(bsClear);
    page.SetTextJustify(tjCenter | tjMiddle);
    page.SetFontColor(clBlack);
    page.SetFontStyle(kBoardTitleStyle);
    page.SetFontHeight(5);
    page.TextOut(80, -7.5L, Utf8ToCp1250Lossy(Text(TEditorText::BoardTitle)));
    page.SetFontStyle(0);
    RecordEdgeNumbers(ed);
    page.SetTextJustify(tjLeft | tjTop);
    page.SetBrushColor(clBlack);
    page.SetBrushStyle(bsSolid);
    page.SetPenColor(clBlack);
}

void RecordNodes(const TDrawing& ed) {
    for (const TPkt& p : ed.Uklad.Punkty)
        if (p.Wezel) ed.Page.Ellipse(GridToMm(p.X), GridToMm(p.Y), 0.5L);
}

void RecordBranches(const TDrawing& ed) {
    TLumoPage& page = ed.Page;
    const TUklad& u = ed.Uklad;
    const int32_t npts = static_cast<int32_t>(u.Punkty.size());
    auto valid = [npts](int32_t p) { return p >= 0 && p < npts; };
    for (int32_t i = 0; i < static_cast<int32_t>(u.Galezie.size()); ++i) {
        const TWsk& pts = u.Galezie[i].Punkty;
        if (Selected(ed.Lista, i) && !ed.PrintMode) {
            page.SetPenColor(clRed);
            page.SetPenWidth(0.6L);
        } else {
            page.SetPenColor(clBlack);
            page.SetPenWidth(0.18L);
        }
        if (pts.empty()) continue;
        const bool unfinished = pts.size() == 1 || !IsNode(u, pts.back());
        if (unfinished && !ed.PrintMode && valid(pts.front())) {
            page.SetBrushStyle(bsSolid);
            page.SetBrushColor(clYellow);
            page.SetPenColor(clRed);
            const TPkt& p = u.Punkty[pts.front()];
            page.Ellipse(GridToMm(p.X), GridToMm(p.Y), 1);
        }
        if (pts.size() >= 2) {
            if (!IsNode(u, pts.back())) page.SetPenColor(clRed);
            for (size_t s = 1; s < pts.size(); ++s) {
                if (!valid(pts[s - 1]) || !valid(pts[s])) continue;
                const TPkt& a = u.Punkty[pts[s - 1]];
                const TPkt& b = u.Punkty[pts[s]];
                page.Line(GridToMm(a.X), GridToMm(a.Y), GridToMm(b.X), GridToMm(b.Y));
            }
        }
    }
}

// A small filled arrow head on every branch's first segment, in the branch's pen: the direction
// in which its current, its voltage and the loops' signs are taken.
void RecordBranchArrows(const TDrawing& ed) {
    if (ed.PrintMode) return;
    TLumoPage& page = ed.Page;
    for (int32_t i = 0; i < static_cast<int32_t>(ed.Uklad.Galezie.size()); ++i) {
        TBranchArrow a;
        if (!BranchArrowAt(ed.Uklad, i, a)) continue;
        const TColor c = Selected(ed.Lista, i) ? clRed : clBlack;
        page.SetPenColor(c);
        page.SetPenWidth(0.18L);
        page.SetBrushColor(c);
        page.SetBrushStyle(bsSolid);
        const Frame r{a.X, a.Y, a.Theta};
        page.Polygon(
            {r(0, 0), r(-kArrowLength, -kArrowHalfWidth), r(-kArrowLength, kArrowHalfWidth)});
    }
    page.SetBrushColor(clBlack);
    page.SetPenColor(clBlack);
}

// Where a loop that is no closed path breaks: a ring in the loop's colour round the node that
// other than two of its branch ends touch.
void RecordLoopBreaks(const TDrawing& ed) {
    if (ed.PrintMode || ed.Uklad.Oczka.empty()) return;
    TLumoPage& page = ed.Page;
    const TUklad& u = ed.Uklad;
    const loopgraph::Graph g(u);
    bool any = false;
    for (int32_t l = 0; l < static_cast<int32_t>(u.Oczka.size()); ++l) {
        TLoopInfo info;
        loopgraph::CheckPath(u, g, u.Oczka[l], info);
        if (info.BreakNode < 0 || info.BreakNode >= static_cast<int32_t>(u.Punkty.size())) continue;
        const TPkt& p = u.Punkty[info.BreakNode];
        page.SetPenColor(LoopColor(l));
        page.SetPenWidth(0.5L);
        page.SetBrushStyle(bsClear);
        page.Ellipse(GridToMm(p.X), GridToMm(p.Y), 2);
        any = true;
    }
    if (!any) return;
    page.SetBrushStyle(bsSolid);
    page.SetPenColor(clBlack);
    page.SetPenWidth(0.18L);
}

// The loops selected in "Oczka" over the branches, each in its colour, so that a student sees
// which loop is which while editing (the list selects one; the step-by-step solution shows all
// of a step's loops); the output of the board (PrintMode) stays without them.
void RecordSelectedLoop(const TDrawing& ed) {
    if (ed.PrintMode || ed.ListaO.FirstSelected() < 0) return;
    TLumoPage& page = ed.Page;
    for (int32_t l : ed.ListaO.SelectedIndices())
        if (l < static_cast<int32_t>(ed.Uklad.Oczka.size())) RecordLoopHighlight(page, ed.Uklad, l);
    // What the banner left for the element labels.
    page.SetTextJustify(tjLeft | tjTop);
    page.SetFontStyle(0);
    page.SetBrushStyle(bsClear);
    page.SetPenColor(clBlack);
    page.SetPenWidth(0.18L);
}

// The box a symbol covers: 6.5 mm along its wire either way, 4 mm across (a capacitor's
// plates reach farthest), turned with the element.
TMmBox SymbolBox(const TElement& el) {
    const Extended x = BoardToMm(el.X), y = BoardToMm(el.Y);
    const Extended theta = static_cast<Extended>(el.Kat) * kPi / 180;
    const Extended c = std::fabs(std::cos(theta)), s = std::fabs(std::sin(theta));
    const Extended hx = kSymbolHalfLength * c + kSymbolReach * s;
    const Extended hy = kSymbolHalfLength * s + kSymbolReach * c;
    return {x - hx, y - hy, x + hx, y + hy};
}

void RecordElements(const TDrawing& ed) {
    TLumoPage& page = ed.Page;
    const TUklad& u = ed.Uklad;
    page.SetPageNumber(2);
    page.SetFontHeight(6);
    page.SetBrushStyle(bsClear);
    const int32_t nel = static_cast<int32_t>(u.Elementy.size());
    // The symbols' boxes, which labels keep off.
    std::vector<TMmBox> symbols;
    std::vector<int32_t> owner;
    for (const auto& g : u.Galezie)
        for (const int32_t e : g.Elementy) {
            if (e < 0 || e >= nel || !u.Elementy[e]) continue;
            symbols.push_back(SymbolBox(*u.Elementy[e]));
            owner.push_back(e);
        }
    std::vector<TMmBox> others;
    for (int32_t i = 0; i < static_cast<int32_t>(u.Galezie.size()); ++i) {
        const bool branchSel = Selected(ed.Lista, i);
        for (int32_t e : u.Galezie[i].Elementy) {
            if (e < 0 || e >= nel || !u.Elementy[e]) continue;
            const TElement& el = *u.Elementy[e];
            const bool elSel = Selected(ed.ListaEl, e);
            if ((elSel || branchSel) && !ed.PrintMode) {
                const TColor c = elSel ? clGreen : clRed;
                page.SetPenColor(c);
                page.SetPenWidth(0.6L);
                page.SetFontColor(c);
                page.SetFontStyle(fsBold);
            } else {
                page.SetPenColor(clBlack);
                page.SetPenWidth(0.18L);
                page.SetFontColor(clBlack);
                page.SetFontStyle(0);
            }
            const Extended x = BoardToMm(el.X), y = BoardToMm(el.Y);
            RecordElementSymbol(page, el.Kind(), x, y, el.Kat, el.Kierunek);
            if (el.Kind() == TElementKind::ZrodloPr)
                RecordSourcePolarity(page, x, y, el.Kat, el.Kierunek);
            others.clear();
            for (size_t k = 0; k < symbols.size(); ++k)
                if (owner[k] != e) others.push_back(symbols[k]);
            RecordElementLabel(page, el, x, y, ed.Values ? ElementValueMarkup(el, ed.Format) : "",
                               others);
        }
    }
}

}  // namespace

std::pair<Extended, Extended> RotatePoint(Extended cx, Extended cy, Extended px, Extended py,
                                          Extended theta) {
    const Extended c = std::cos(theta), s = std::sin(theta);
    return {cx + c * (px - cx) + s * (py - cy), cy - s * (px - cx) + c * (py - cy)};
}

void RecordElementSymbol(TLumoPage& page, TElementKind kind, Extended x, Extended y, double katDeg,
                         int8_t kierunek) {
    Extended theta = static_cast<Extended>(katDeg) * kPi / 180;
    switch (kind) {
        case TElementKind::Rezystor: {
            const Frame r{x, y, theta};
            page.SetBrushColor(clWhite);
            page.SetBrushStyle(bsSolid);
            page.Polygon({r(6, -2.5L), r(6, 2.5L), r(-6, 2.5L), r(-6, -2.5L)});
            break;
        }
        case TElementKind::Kondensator: {
            const Frame r{x, y, theta};
            const TColor c = page.PenColor();
            page.SetPenColor(clWhite);
            LineP(page, r(-2, 0), r(2, 0));
            // The grid cross under an element centred on a grid point would show in the gap.
            LineP(page, r(0, -0.6L), r(0, 0.6L));
            page.SetPenColor(c);
            LineP(page, r(-2, -4), r(-2, 4));
            LineP(page, r(2, -4), r(2, 4));
            break;
        }
        case TElementKind::Cewka: {
            // Turned half round past 90 degrees, so the turns always bulge to the same side.
            if (theta > kPi / 2) theta += kPi;
            const Frame r{x, y, theta};
            const Extended w = page.PenWidth();
            const TColor c = page.PenColor();
            page.SetPenColor(clWhite);
            LineP(page, r(-6 + w, 0), r(6, 0));
            // No grid stubs inside the turns.
            LineP(page, r(0, -0.6L), r(0, 0.6L));
            page.SetPenColor(c);
            for (int k = 1; k <= 3; ++k) {
                const TPointEx a = r(6 - 4 * k, -2.5L), b = r(10 - 4 * k, 2.5L);
                const TPointEx s = r(10 - 4 * k, w), e = r(6 - 4 * k, w);
                page.Arc(a.X, a.Y, b.X, b.Y, s.X, s.Y, e.X, e.Y);
            }
            break;
        }
        case TElementKind::Zrodlo:
        case TElementKind::ZrodloPr: {
            if (kierunek < 0) theta += kPi;
            const Frame r{x, y, theta};
            page.SetBrushColor(clWhite);
            page.SetBrushStyle(bsSolid);
            if (kind == TElementKind::ZrodloPr) page.Ellipse(x, y, 3);
            page.Ellipse(x, y, 2.5L);
            RecordSourceLines(page, r);
            break;
        }
    }
}

void RecordSourcePolarity(TLumoPage& page, Extended x, Extended y, double katDeg, int8_t kierunek) {
    Extended theta = static_cast<Extended>(katDeg) * kPi / 180;
    if (kierunek < 0) theta += kPi;
    const Frame r{x, y, theta};
    // Beside the ends of the circle, across the wire from the label, which goes right of and
    // below the symbol (left of it on the last column, above it on the last row).
    constexpr Extended kAlong = 5, kAcross = 3, kHeight = 3;
    constexpr Extended kLastColumn = (kGridColumns - 1) * kMmPerGridStep;
    constexpr Extended kLastRow = (kGridRows - 1) * kMmPerGridStep;
    const Extended awayX = x >= kLastColumn - kMmPerGridStep / 2.0L ? 1 : -1;
    const Extended awayY = y >= kLastRow - kMmPerGridStep / 2.0L ? 1 : -1;
    const TPointEx side = r(0, kAcross);
    const Extended across = (side.X - x) * awayX + (side.Y - y) * awayY >= 0 ? kAcross : -kAcross;
    const Extended height = page.FontHeight();
    const TJustify justify = page.TextJustify();
    page.SetBrushStyle(bsClear);
    page.SetFontHeight(kHeight);
    page.SetTextJustify(tjCenter | tjMiddle);
    const TPointEx plus = r(kAlong, across), minus = r(-kAlong, across);
    page.TextOut(plus.X, plus.Y, "+");
    page.TextOut(minus.X, minus.Y, "\x96");  // Windows-1250 en dash: a minus as wide as "+"
    page.SetTextJustify(justify);
    page.SetFontHeight(height);
}

void RecordElementLabel(TLumoPage& page, const TElement& e, Extended x, Extended y,
                        const std::string& value, std::span<const TMmBox> obstacles) {
    page.SetBrushStyle(bsClear);
    const std::string letter = std::string(ElementLetter(e.Kind())) + "/#D/";
    const Extended height = page.FontHeight();
    // Where labels may go: inside the frame's line with a little air.
    constexpr Extended kAir = kFramePenWidth / 2 + 0.25L;
    constexpr Extended kLeft = kFrameLeft + kAir, kRight = kFrameRight - kAir;
    constexpr Extended kTop = kFrameTop + kAir, kBottom = kFrameBottom - kAir;
    // A name too long for the frame is shortened, its end replaced by an ellipsis.
    std::string name = e.Nazwa;
    std::string text = letter + MarkupLiteral(name);
    TMarkupExtent ext = EstimateMarkupExtent(text, height);
    while (ext.Width > kRight - kLeft && !name.empty()) {
        name.pop_back();
        text = letter + MarkupLiteral(name) + kEllipsis;
        ext = EstimateMarkupExtent(text, height);
    }
    // The value goes under the name: the label is the block of both lines.
    constexpr Extended kLineGap = 0.2L;
    const TMarkupExtent vext =
        value.empty() ? TMarkupExtent{} : EstimateMarkupExtent(value, kValueHeight);
    const Extended width = std::max(ext.Width, vext.Width);
    const Extended valueDrop = ext.Bottom + kLineGap - vext.Top;  // from the name's y
    // Below and right of the symbol; on the last column the label goes to its left and on the
    // last row above it. Where the side chosen would cross the frame the other side is taken,
    // and where neither fits the label is moved inward until it does.
    constexpr Extended kLastColumn = (kGridColumns - 1) * kMmPerGridStep;
    constexpr Extended kLastRow = (kGridRows - 1) * kMmPerGridStep;
    // The start of a span of `size` on [lo, hi]: the preferred one, else the other, else moved.
    enum class TSide { Preferred, Other, Moved };
    struct TPlace {
        Extended at;
        TSide side;
    };
    auto place = [](Extended preferred, Extended other, Extended size, Extended lo, Extended hi) {
        if (preferred >= lo && preferred + size <= hi) return TPlace{preferred, TSide::Preferred};
        if (other >= lo && other + size <= hi) return TPlace{other, TSide::Other};
        return TPlace{std::clamp(preferred, lo, std::max(lo, hi - size)), TSide::Moved};
    };
    const Extended right = x + 4, left = x - 4 - width;
    // From half a step before the last column or row on, where the label would reach over
    // the wire along it.
    const bool leftFirst = x >= kLastColumn - kMmPerGridStep / 2.0L;
    const TPlace h = leftFirst ? place(left, right, width, kLeft, kRight)
                               : place(right, left, width, kLeft, kRight);
    const Extended span = value.empty() ? ext.Bottom - ext.Top : valueDrop + vext.Bottom - ext.Top;
    // Above: the block ends 4 mm above the element, as below it begins 4 mm under it.
    const Extended below = y + 4 + ext.Top, above = y - 4 - span;
    const bool aboveFirst = y >= kLastRow - kMmPerGridStep / 2.0L;
    const TPlace v = aboveFirst ? place(above, below, span, kTop, kBottom)
                                : place(below, above, span, kTop, kBottom);
    // Where that block would cover another element's symbol, the first of the four sides that
    // fits the frame and covers none.
    Extended hAt = h.at, vAt = v.at;
    bool onLeft = h.side == (leftFirst ? TSide::Preferred : TSide::Other);
    const auto covers = [&](Extended bx, Extended by) {
        const TMmBox b{bx, by, bx + width, by + span};
        return std::any_of(obstacles.begin(), obstacles.end(), [&](const TMmBox& o) {
            return b.Left < o.Right && o.Left < b.Right && b.Top < o.Bottom && o.Top < b.Bottom;
        });
    };
    if (covers(hAt, vAt)) {
        const Extended hs[] = {leftFirst ? left : right, leftFirst ? right : left};
        const Extended vs[] = {aboveFirst ? above : below, aboveFirst ? below : above};
        bool found = false;
        for (const Extended hx : hs) {
            for (const Extended vy : vs) {
                const bool fits =
                    hx >= kLeft && hx + width <= kRight && vy >= kTop && vy + span <= kBottom;
                if (!fits || covers(hx, vy)) continue;
                hAt = hx;
                vAt = vy;
                onLeft = hx == left;
                found = true;
                break;
            }
            if (found) break;
        }
    }
    const Extended ly = vAt - ext.Top;
    const auto line = [&](Extended ty, const std::string& markup) {
        if (onLeft) {
            // Right-aligned beside the symbol, so that its end keeps 4 mm from the element.
            page.SetTextJustify(tjRight);
            page.MarkupText(x - 4, ty, markup);
            page.SetTextJustify(tjLeft | tjTop);
        } else {
            page.MarkupText(hAt, ty, markup);
        }
    };
    line(ly, text);
    if (value.empty()) return;
    page.SetFontHeight(kValueHeight);
    line(ly + valueDrop, value);
    page.SetFontHeight(height);
}

std::string ElementValueMarkup(const TElement& e, const TNumberFormat& fmt) {
    // Micro in the symbol face, as every page writes it.
    const auto markup = [](std::string t) {
        const std::string micro = "\xC2\xB5";
        for (size_t at = t.find(micro); at != std::string::npos; at = t.find(micro, at))
            t.replace(at, micro.size(), "/$S/m/$-/");
        return t;
    };
    const TComplex v = ElementValue(e);
    const std::string unit = UnitMarkup(KindInfo(e.Kind()));
    if (v.im != 0) return "(" + markup(ComplexTextWithPrefix(v, fmt)) + ") " + unit;
    // "4.7k" is written "4.7 k" and the unit: the number apart from prefix and unit.
    std::string t = TextWithPrefix(v.re, fmt);
    size_t digits = t.size();
    while (digits > 0 && !(t[digits - 1] >= '0' && t[digits - 1] <= '9')) --digits;
    return t.substr(0, digits) + " " + markup(t.substr(digits)) + unit;
}

bool BranchArrowAt(const TUklad& u, int32_t b, TBranchArrow& arrow) {
    if (b < 0 || b >= static_cast<int32_t>(u.Galezie.size())) return false;
    const TWsk& pts = u.Galezie[b].Punkty;
    const int32_t npts = static_cast<int32_t>(u.Punkty.size());
    if (pts.size() < 2 || pts[0] < 0 || pts[0] >= npts || pts[1] < 0 || pts[1] >= npts)
        return false;
    const TPkt& p0 = u.Punkty[pts[0]];
    const TPkt& p1 = u.Punkty[pts[1]];
    const Extended x0 = GridToMm(p0.X), y0 = GridToMm(p0.Y);
    const Extended dx = GridToMm(p1.X) - x0, dy = GridToMm(p1.Y) - y0;
    const Extended len = std::hypot(dx, dy);
    if (len <= 2 * kArrowLength) return false;
    const Extended ux = dx / len, uy = dy / len;
    // Where along the segment the branch's elements sit, those on this segment.
    std::vector<Extended> taken;
    for (const int32_t e : u.Galezie[b].Elementy) {
        if (e < 0 || e >= static_cast<int32_t>(u.Elementy.size()) || !u.Elementy[e]) continue;
        const Extended ex = BoardToMm(u.Elementy[e]->X) - x0, ey = BoardToMm(u.Elementy[e]->Y) - y0;
        const Extended along = ex * ux + ey * uy, across = ex * uy - ey * ux;
        if (std::fabs(across) < 1 && along > -kSymbolHalfLength && along < len + kSymbolHalfLength)
            taken.push_back(along);
    }
    // The first place from the start node on that no symbol covers; near the start node when
    // the segment has none.
    Extended at = 2 + kArrowLength;
    for (Extended t = at; t <= len - 2; t += 0.5L) {
        const bool free = std::none_of(taken.begin(), taken.end(), [&](Extended a) {
            return t > a - kSymbolHalfLength && t - kArrowLength < a + kSymbolHalfLength;
        });
        if (free) {
            at = t;
            break;
        }
    }
    arrow.X = x0 + ux * at;
    arrow.Y = y0 + uy * at;
    // Page y grows downwards; the angle is counter-clockwise as seen.
    arrow.Theta = std::atan2(-dy, dx);
    return true;
}

void SetupBoardPage(TLumoPage& page) {
    page.SetFontStyle(0);
    page.SetFontName(kBoardFontName);
    page.SetFontHeight(10);
    page.SetFontSize(10);
    page.SetFontColor(0);
    page.SetFontPitch(fpDefault);
    page.SetFontWeight(0);
    page.SetFontCharset(0);
    page.SetTextJustify(tjLeft | tjTop);
    page.SetPenColor(0);
    page.SetPenWidth(0.18L);
    page.SetPenMode(pmCopy);
    page.SetPenStyle(psSolid);
    page.SetBrushColor(0);
    page.SetBrushStyle(bsSolid);
    page.SetPageNumber(0);
    page.ColorDisplay = cdColor;
}

std::vector<TFont> BoardTextFonts() {
    TFont title;
    title.Name = kBoardFontName;
    title.Style = kBoardTitleStyle;
    TFont plain = title;
    plain.Style = 0;
    return {title, plain};
}

void RecordBoardGrid(TLumoPage& page) {
    page.Clear();
    for (int i = 0; i < kGridColumns; ++i)
        for (int j = 0; j < kGridRows; ++j) {
            const Extended x = kMmPerGridStep * i, y = kMmPerGridStep * j;
            // A line leaves out its end pixel; the second line of each pair, drawn from that
            // end back to the centre, puts it in, so both arms show however the ends round.
            page.Line(x - 0.5L, y, x + 0.5L, y);
            page.Line(x + 0.5L, y, x, y);
            page.Line(x, y - 0.5L, x, y + 0.5L);
            page.Line(x, y + 0.5L, x, y);
        }
    for (int k = 0; k < 3; ++k) page.NewPage();
}

void RecordCircuitPages(TLumoPage& page, const TUklad& u, const TBitmap* picture,
                        const TCircuitMarks& marks) {
    static const TListData kNone;
    const TDrawing ed{page,
                      u,
                      marks.Branches ? *marks.Branches : kNone,
                      marks.Loops ? *marks.Loops : kNone,
                      marks.Elements ? *marks.Elements : kNone,
                      marks.PrintMode,
                      picture,
                      marks.Values,
                      marks.Format};
    // Pages 1 and 2 must exist even when a caller skipped the board set-up.
    if (page.PageCount() < 3) page.SetPageNumber(2);
    page.ClearPages({2, 1});
    RecordFrameAndBanner(ed);
    RecordNodes(ed);
    RecordBranches(ed);
    RecordBranchArrows(ed);
    RecordLoopBreaks(ed);
    RecordSelectedLoop(ed);
    RecordElements(ed);
}

namespace {

// What follows the cursor, over everything else and never in the board's output: the open
// branch's rubber band, and a drag's or a paste's outline where a release would put it.
void RecordGesture(TEditor& ed) {
    const TBoardGesture& g = ed.Gesture;
    if (ed.PrintMode || !g.HasCursor) return;
    TLumoPage& page = ed.Page;
    const TUklad& u = ed.Uklad;
    const int32_t np = static_cast<int32_t>(u.Punkty.size());
    const auto mm = [](int32_t pixel) { return BoardToMm(pixel - kGridOrigin); };
    page.SetPageNumber(2);
    page.SetBrushStyle(bsClear);
    page.SetPenWidth(0.18L);
    page.SetPenStyle(psDash);
    if (ed.BranchOpen && !u.Galezie.empty() && !u.Galezie.back().Punkty.empty()) {
        const int32_t last = u.Galezie.back().Punkty.back();
        if (last >= 0 && last < np) {
            page.SetPenColor(clRed);
            page.Line(GridToMm(u.Punkty[last].X), GridToMm(u.Punkty[last].Y), mm(g.CursorX),
                      mm(g.CursorY));
        }
    }
    page.SetPenColor(clGray);
    if (g.HasTarget) {
        const Extended tx = BoardToMm(g.TargetX), ty = BoardToMm(g.TargetY);
        if (g.Kind == TGestureKind::DragNode && g.Index >= 0 && g.Index < np) {
            // The node's wires to their next points, as they would run from the new place.
            for (const TGalaz& b : u.Galezie)
                for (size_t k = 0; k < b.Punkty.size(); ++k) {
                    if (b.Punkty[k] != g.Index) continue;
                    for (size_t n : {k - 1, k + 1}) {
                        if (n >= b.Punkty.size() || b.Punkty[n] < 0 || b.Punkty[n] >= np) continue;
                        const TPkt& q = u.Punkty[b.Punkty[n]];
                        page.Line(tx, ty, GridToMm(q.X), GridToMm(q.Y));
                    }
                }
            page.Ellipse(tx, ty, 1);
        } else if (g.Kind == TGestureKind::DragElement && g.Index >= 0 &&
                   g.Index < static_cast<int32_t>(u.Elementy.size()) && u.Elementy[g.Index]) {
            const TElement& el = *u.Elementy[g.Index];
            page.SetPenStyle(psSolid);
            RecordElementSymbol(page, el.Kind(), tx, ty, g.TargetKat, el.Kierunek);
        } else if (g.Kind == TGestureKind::Paste && !ed.Clip.Galezie.empty()) {
            const TUklad& c = ed.Clip;
            for (const TGalaz& b : c.Galezie)
                for (size_t k = 1; k < b.Punkty.size(); ++k) {
                    const TPkt& a = c.Punkty[b.Punkty[k - 1]];
                    const TPkt& q = c.Punkty[b.Punkty[k]];
                    page.Line(tx + GridToMm(a.X), ty + GridToMm(a.Y), tx + GridToMm(q.X),
                              ty + GridToMm(q.Y));
                }
        } else if (g.Kind == TGestureKind::Paste && !ed.Clip.Elementy.empty()) {
            const TElement& el = *ed.Clip.Elementy.front();
            page.SetPenStyle(psSolid);
            RecordElementSymbol(page, el.Kind(), tx, ty, g.TargetKat, el.Kierunek);
        }
    }
    page.SetPenStyle(psSolid);
    page.SetPenColor(clBlack);
}

}  // namespace

void DrawCircuit(TEditor& ed) {
    if (ed.DrawSuspended) return;
    // The board image; a test may attach its canvas to the board target only.
    TCanvas* canvas = ed.BoardCanvas ? ed.BoardCanvas : ed.Board.Canvas;
    if (canvas) {
        canvas->Brush.Color = clWhite;
        canvas->Brush.Style = bsSolid;
        canvas->FillRect(TRect{0, 0, ed.BoardWidth, ed.BoardHeight});
    }
    RecordCircuitPages(ed.Page, ed.Uklad, &ed.BoardPicture,
                       TCircuitMarks{&ed.Lista, &ed.ListaO, &ed.ListaEl, ed.PrintMode,
                                     ed.ShowValues, ed.NumberFormat});
    RecordGesture(ed);
    if (ed.Board.Canvas) {
        TPageRenderer board(ed.Page, ed.Board);
        for (int32_t p = 0; p <= 2; ++p) board.Render(p);
    }
    if (ed.Host) ed.Host->BoardRendered();
}
