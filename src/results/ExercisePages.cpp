#include "results/ExercisePages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/ExerciseTexts.h"
#include "analysis/LoopNames.h"
#include "editor/DrawCircuit.h"
#include "model/BoardGeometry.h"
#include "platform/Cp1250.h"
#include "results/LabelSpace.h"
#include "results/TextFit.h"

namespace {

constexpr Extended kTitleHeight = 6;
constexpr Extended kTextHeight = 4;
constexpr Extended kLineStep = 6;
constexpr Extended kTextWidth = 150;
// How far a label keeps from its element's wire: past the widest symbol (a capacitor's plates).
constexpr Extended kLabelGap = kSymbolReach + 1;
constexpr Extended kLabelLine = kExerciseLabelHeight * 1.3L;

Extended X(int32_t board) {
    return BoardToMm(board);
}
Extended Y(int32_t board) {
    return BoardToMm(board) + kExerciseDiagramTop;
}

// A number as a person writes it: up to four decimals, no trailing zeros.
std::string Number(Extended v, const TNumberFormat& fmt) {
    if (std::fabs(v) < 5e-13L) v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4Lf", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    std::replace(s.begin(), s.end(), '.', fmt.DecimalSeparator);
    return s;
}

// "30", "j20", "30 + j20", "-0,1 - j0,2": the hyphen as every minus, as the report's other
// pages write numbers.
std::string ComplexNumber(TComplex z, const TNumberFormat& fmt) {
    std::string re = Number(z.re, fmt);
    const std::string im = Number(std::fabs(z.im), fmt);
    if (im == "0") return re;
    if (re == "0") return (z.im < 0 ? "-j" : "j") + im;
    return re + (z.im < 0 ? " - j" : " + j") + im;
}

std::string Utf8Page(std::string_view text) {
    return Utf8ToCp1250Lossy(text);
}

// Lines of at most `width` mm of the given text, broken at blanks.
std::vector<std::string> Wrap(const std::string& text, Extended height, Extended width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        std::string longer = line;
        if (!longer.empty()) longer += ' ';
        longer += word;
        if (!line.empty() && MarkupWidth(longer, height) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

Extended RecordParagraph(TLumoPage& pg, Extended y, const std::string& utf8) {
    pg.SetFontHeight(kTextHeight);
    for (const std::string& line : Wrap(Utf8Page(utf8), kTextHeight, kTextWidth)) {
        pg.MarkupText(0, y, line);
        y += kLineStep;
    }
    return y;
}

// A label of lines, each laid out so that its ink's top left corner is at the box's: the box of
// the whole block when recorded at (left, top).
struct TBlock {
    std::vector<std::string> lines;
    Extended width = 0, height = 0;
};

TBlock Block(std::vector<std::string> lines) {
    TBlock b;
    b.lines = std::move(lines);
    for (const std::string& l : b.lines) {
        const TBox box = MarkupBox(0, 0, l, kExerciseLabelHeight, 0);
        b.width = std::max(b.width, box.Width());
    }
    const TBox last = MarkupBox(0, 0, b.lines.back(), kExerciseLabelHeight, 0);
    b.height = kLabelLine * static_cast<Extended>(b.lines.size() - 1) + last.Height();
    return b;
}

void RecordBlock(TLumoPage& pg, const TBlock& b, Extended left, Extended top) {
    for (size_t i = 0; i < b.lines.size(); ++i) {
        const TBox shape = MarkupBox(0, 0, b.lines[i], kExerciseLabelHeight, 0);
        const Extended w = shape.Width();
        // Each line centred in the block.
        pg.MarkupText(left + (b.width - w) / 2 - shape.Left,
                      top + kLabelLine * static_cast<Extended>(i) - shape.Top, b.lines[i]);
    }
}

// The box of a block beside (x, y) on the given side, `gap` away.
TBox BesideBox(const TBlock& b, Extended x, Extended y, TLabelSide side, Extended gap) {
    switch (side) {
        case TLabelSide::Above:
            return {x - b.width / 2, y - gap - b.height, x + b.width / 2, y - gap};
        case TLabelSide::Below:
            return {x - b.width / 2, y + gap, x + b.width / 2, y + gap + b.height};
        case TLabelSide::Left:
            return {x - gap - b.width, y - b.height / 2, x - gap, y + b.height / 2};
        case TLabelSide::Right:
            break;
    }
    return {x + gap, y - b.height / 2, x + gap + b.width, y + b.height / 2};
}

// The other sides in the order they are tried after the preferred one.
std::vector<TLabelSide> SidesFrom(TLabelSide first, bool horizontalWire) {
    std::vector<TLabelSide> s = {first};
    if (horizontalWire)
        s.push_back(first == TLabelSide::Above ? TLabelSide::Below : TLabelSide::Above);
    else
        s.push_back(first == TLabelSide::Left ? TLabelSide::Right : TLabelSide::Left);
    return s;
}

// The box a symbol covers, as drawn by RecordElementSymbol.
TBox SymbolBox(const TElement& e) {
    const bool horizontal = e.Kat == 0 || e.Kat == 180;
    const Extended along = 6.2L, across = kSymbolReach + 0.2L;
    const Extended x = X(e.X), y = Y(e.Y);
    return horizontal ? TBox{x - along, y - across, x + along, y + across}
                      : TBox{x - across, y - along, x + across, y + along};
}

struct TArrowSpot {
    Extended x = 0, y = 0;
    Extended dx = 0, dy = 0;  // unit direction of the branch there
};

// The middle of the longest stretch of the branch free of its elements' symbols and of its
// corners.
TArrowSpot ArrowSpot(const TUklad& u, const TGalaz& g) {
    TArrowSpot best;
    Extended bestLength = -1;
    for (size_t s = 1; s < g.Punkty.size(); ++s) {
        const TPkt& a = u.Punkty[g.Punkty[s - 1]];
        const TPkt& b = u.Punkty[g.Punkty[s]];
        const Extended ax = X(a.X), ay = Y(a.Y), bx = X(b.X), by = Y(b.Y);
        const Extended len = std::hypot(bx - ax, by - ay);
        const Extended dx = (bx - ax) / len, dy = (by - ay) / len;
        // Covered stretches along this segment, from a.
        std::vector<std::pair<Extended, Extended>> cover = {{-1, 3}, {len - 3, len + 1}};
        for (int32_t e : g.Elementy) {
            const TElement& el = *u.Elementy[e];
            const Extended ex = X(el.X) - ax, ey = Y(el.Y) - ay;
            const Extended t = ex * dx + ey * dy, off = std::fabs(ex * dy - ey * dx);
            if (off < 0.5L && t > -7 && t < len + 7) cover.push_back({t - 7.5L, t + 7.5L});
        }
        std::sort(cover.begin(), cover.end());
        Extended reach = 0;
        for (const auto& [from, to] : cover) {
            if (from > reach && from - reach > bestLength) {
                bestLength = from - reach;
                const Extended mid = (reach + from) / 2;
                best = {ax + dx * mid, ay + dy * mid, dx, dy};
            }
            reach = std::max(reach, to);
        }
    }
    return best;
}

void RecordArrowHead(TLumoPage& pg, const TArrowSpot& a) {
    constexpr Extended kLength = 3.2L, kHalf = 1.3L;
    const Extended tipX = a.x + a.dx * kLength / 2, tipY = a.y + a.dy * kLength / 2;
    const Extended baseX = a.x - a.dx * kLength / 2, baseY = a.y - a.dy * kLength / 2;
    pg.SetBrushColor(clBlack);
    pg.SetBrushStyle(bsSolid);
    pg.Polygon({{tipX, tipY},
                {baseX - a.dy * kHalf, baseY + a.dx * kHalf},
                {baseX + a.dy * kHalf, baseY - a.dx * kHalf}});
    pg.SetBrushStyle(bsClear);
}

}  // namespace

std::string ExerciseValueMarkup(const TElement& e, Extended omega, const TNumberFormat& fmt) {
    const TComplex v = ElementValue(e);
    switch (e.Kind()) {
        case TElementKind::Rezystor:
            return Number(v.re, fmt) + " /$S/W/$-/";
        case TElementKind::Cewka:
            return v.re < 1 ? Number(v.re * 1000, fmt) + " mH" : Number(v.re, fmt) + " H";
        case TElementKind::Kondensator:
            return Number(v.re * 1e6L, fmt) + " \xB5" + "F";
        case TElementKind::Zrodlo:
            return ComplexNumber(v, fmt) + " V";
        case TElementKind::ZrodloPr:
            break;
    }
    (void)omega;
    return v.im != 0 && v.re != 0 ? "(" + ComplexNumber(v, fmt) + ") A"
                                  : ComplexNumber(v, fmt) + " A";
}

void RecordExercisePage(TLumoPage& pg, int32_t page, const TExercise& ex, int32_t number,
                        const TNumberFormat& fmt) {
    const TUklad& u = ex.Uklad;
    const bool ac = ex.Mode == TAnalysisMode::AC;
    pg.SetPageNumber(page);
    pg.SetFontName("Arial CE");
    pg.SetFontStyle(0);
    pg.SetFontColor(clBlack);
    pg.SetPenColor(clBlack);
    pg.SetPenWidth(0.25L);
    pg.SetBrushStyle(bsClear);
    pg.SetTextJustify(tjLeft | tjTop);

    pg.SetFontHeight(kTitleHeight);
    pg.SetFontStyle(fsBold);
    pg.MarkupText(0, 0, Utf8Page(Text(TExerciseText::ExerciseTitle, {std::to_string(number)})));
    pg.SetFontStyle(0);
    Extended y = 12;
    y = RecordParagraph(pg, y,
                        std::string(Text(ac ? TExerciseText::TaskAc : TExerciseText::TaskDc)));
    bool sources = false;
    for (const auto& e : u.Elementy) sources |= e->Kind() == TElementKind::ZrodloPr;
    if (sources) y = RecordParagraph(pg, y, std::string(Text(TExerciseText::TaskCurrentSources)));
    y = RecordParagraph(pg, y, std::string(Text(TExerciseText::TaskDirections)));
    if (ac) {
        pg.SetFontHeight(kTextHeight);
        pg.MarkupText(0, y, Text(TExerciseText::TaskOmega, {Number(u.Pulsacja, fmt)}));
    }

    // The wiring and the nodes.
    pg.SetPenWidth(0.3L);
    for (const TGalaz& g : u.Galezie)
        for (size_t s = 1; s < g.Punkty.size(); ++s) {
            const TPkt& a = u.Punkty[g.Punkty[s - 1]];
            const TPkt& b = u.Punkty[g.Punkty[s]];
            pg.Line(X(a.X), Y(a.Y), X(b.X), Y(b.Y));
        }
    pg.SetBrushColor(clBlack);
    pg.SetBrushStyle(bsSolid);
    for (const TGalaz& g : u.Galezie)
        for (int32_t p : {g.Punkty.front(), g.Punkty.back()})
            pg.Ellipse(X(u.Punkty[p].X), Y(u.Punkty[p].Y), 0.9L);
    pg.SetBrushStyle(bsClear);

    // The symbols, then their labels off the symbols and off one another.
    TLabelSpace space({-kBoardMargin + 2, kExerciseDiagramTop - 20, kSheetWidth - kBoardMargin - 2,
                       kExerciseDiagramTop + 7 * kMmPerGridStep + 25});
    pg.SetPenWidth(0.25L);
    for (const auto& e : u.Elementy) {
        RecordElementSymbol(pg, e->Kind(), X(e->X), Y(e->Y), e->Kat, e->Kierunek);
        space.Block(SymbolBox(*e));
    }
    pg.SetFontHeight(kExerciseLabelHeight);
    pg.SetBrushStyle(bsClear);
    pg.SetTextJustify(0);
    for (size_t i = 0; i < u.Elementy.size(); ++i) {
        const TElement& e = *u.Elementy[i];
        const std::string letter = std::string(ElementLetter(e.Kind())) + "/#D/" + e.Nazwa;
        const TBlock b = Block({letter, ExerciseValueMarkup(e, u.Pulsacja, fmt)});
        const bool horizontal = e.Kat == 0 || e.Kat == 180;
        TBox box = BesideBox(b, X(e.X), Y(e.Y), ex.LabelSides[i], kLabelGap);
        for (TLabelSide side : SidesFrom(ex.LabelSides[i], horizontal)) {
            const TBox at = BesideBox(b, X(e.X), Y(e.Y), side, kLabelGap);
            if (space.Free(at)) {
                box = at;
                break;
            }
        }
        RecordBlock(pg, b, box.Left, box.Top);
        space.Block(box.Grown(0.5L));
    }
    // Each branch's arrow on a free stretch of it, its current's name beside it.
    for (size_t bi = 0; bi < u.Galezie.size(); ++bi) {
        const TArrowSpot a = ArrowSpot(u, u.Galezie[bi]);
        RecordArrowHead(pg, a);
        const TBlock b = Block({"I/#D/" + std::to_string(bi + 1)});
        const bool horizontal = std::fabs(a.dx) > 0.5L;
        const std::vector<TLabelSide> sides =
            horizontal ? std::vector<TLabelSide>{TLabelSide::Above, TLabelSide::Below}
                       : std::vector<TLabelSide>{TLabelSide::Left, TLabelSide::Right};
        TBox box = BesideBox(b, a.x, a.y, sides[0], 1.8L);
        bool found = false;
        for (Extended gap : {1.8L, 3.5L, 6.0L}) {
            for (TLabelSide side : sides) {
                const TBox at = BesideBox(b, a.x, a.y, side, gap);
                if (space.Free(at)) {
                    box = at;
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
        pg.SetFontColor(clBlack);
        RecordBlock(pg, b, box.Left, box.Top);
        space.Block(box.Grown(0.5L));
    }
}

void RecordKeyPage(TLumoPage& pg, int32_t page, const TExercise& ex, int32_t number,
                   const TNumberFormat& fmt) {
    pg.SetPageNumber(page);
    pg.SetFontName("Arial CE");
    pg.SetFontColor(clBlack);
    pg.SetBrushStyle(bsClear);
    pg.SetTextJustify(tjLeft | tjTop);
    pg.SetFontHeight(kTitleHeight);
    pg.SetFontStyle(fsBold);
    pg.MarkupText(0, 0, Utf8Page(Text(TExerciseText::KeyTitle, {std::to_string(number)})));
    Extended y = 14;
    auto table = [&](TExerciseText title, auto name, size_t count, auto value) {
        pg.SetFontHeight(kTextHeight + 0.5L);
        pg.SetFontStyle(fsBold);
        pg.MarkupText(0, y, Utf8Page(Text(title)));
        pg.SetFontStyle(0);
        pg.SetFontHeight(kTextHeight);
        y += kLineStep + 1;
        for (size_t i = 0; i < count; ++i) {
            const TComplex v = value(i);
            pg.MarkupText(6, y, name(i) + "/#-/ = " + ComplexNumber(v, fmt) + " A");
            y += kLineStep;
        }
        y += 4;
    };
    table(
        TExerciseText::KeyBranchCurrents, [](size_t b) { return "I/#D/" + std::to_string(b + 1); },
        ex.BranchRe.size(), [&](size_t b) { return ex.BranchCurrent(b); });
    table(
        TExerciseText::KeyLoopCurrents,
        [](size_t l) { return LoopCurrentName(static_cast<int32_t>(l)); }, ex.LoopRe.size(),
        [&](size_t l) { return ex.LoopCurrent(l); });
}
