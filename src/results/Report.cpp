#include "results/Report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "analysis/LoopEquations.h"
#include "analysis/NoiseFloor.h"
#include "editor/DrawCircuit.h"
#include "editor/ElementValues.h"
#include "model/BoardGeometry.h"
#include "page/MarkupLiteral.h"
#include "page/PageMarkup.h"
#include "results/DetailPages.h"
#include "results/LabelSpace.h"
#include "results/LoopArrows.h"
#include "results/MethodPages.h"
#include "results/PageBand.h"
#include "results/PageFlow.h"
#include "results/ReportTexts.h"
#include "results/SweepPage.h"
#include "results/TextFit.h"
#include "results/WaveformPages.h"

namespace {

// The results page begins below the circuit drawing, which fills the top of the sheet.
constexpr Extended kHeadY = 133;
// Loop current arrows on the diagram: apart from the green branch currents and the wiring.
constexpr TColor kLoopArrowColor = 0x800080;  // purple
// The first table row.
constexpr Extended kRowY = 140;

// The diagram's frame; its labels keep inside it, clear of its line.
constexpr Extended kDiagramLeft = -1.5L, kDiagramTop = 138.5L, kDiagramRight = 55.55L,
                   kDiagramBottom = 179;
constexpr Extended kDiagramAir = 0.4L;
// A diagram label starting right of this would cross the diagram's frame.
constexpr Extended kDiagramLabelRightmost = 50;

// The frames of the three tables: the currents, the third column, the parameters.
constexpr Extended kFramesTop = 138.5L;
constexpr Extended kFramesBottom = 217.5L;
struct TColumnFrame {
    Extended left, right;
};
constexpr TColumnFrame kCurrentsFrame{57, 90}, kThirdFrame{91.5L, 124.5L},
    kParametersFrame{126, 161.5L}, kDiagramFrame{kDiagramLeft, kDiagramRight};
// Under the frames of the three tables.
constexpr Extended kReferenceNoteY = 218.5L;

// Tables longer than the results page go on on pages of their own after it, each opened by the
// title band: the column heads at the top marked as continued, the frames below them down to
// where the report pages end (as the waveform pages), the note under them.
constexpr int32_t kResultsPage = 3;
constexpr Extended kNextHeadY = 0;
constexpr Extended kNextHeadHeight = 3.5L;
constexpr Extended kNextFramesTop = 5.5L;
constexpr Extended kNextRowY = 7;
constexpr Extended kNextFramesBottom = 211.5L;
constexpr Extended kNextNoteY = 212.5L;

// How far a table row reaches below its top: a line of 3 mm text with a subscript in its label,
// or the second line of an AC value.
constexpr Extended kLineInk = 3.6L;
Extended RowInk(Extended step) {
    return std::max(step, kLineInk);
}
// From the next row's top to the line under the branch rows: that much below the last row's
// subscripts in DC (3.6 mm down a 3 mm step), at its second line's foot in AC.
constexpr Extended kSubAir = 0.8L;

// Where a table row lies: on the results page (sheet 0) or the k-th page continuing it.
struct TRowPlace {
    int32_t sheet = 0;
    Extended y = 0;
};

// Rows of one column laid down the results page, then down the pages that continue it.
class TColumnFlow {
public:
    explicit TColumnFlow(Extended y) : y_(y) {}
    // The place of a row that the next one follows `step` mm below and that reaches `ink` mm
    // down; a row that would cross the frame's bottom opens the next page.
    TRowPlace Take(Extended step, Extended ink) {
        const Extended bottom = sheet_ == 0 ? kFramesBottom : kNextFramesBottom;
        const Extended top = sheet_ == 0 ? kRowY : kNextRowY;
        if (y_ + ink > bottom && y_ > top) {
            ++sheet_;
            y_ = kNextRowY;
        }
        const TRowPlace at{sheet_, y_};
        y_ = y_ + step;
        return at;
    }
    int32_t Sheet() const { return sheet_; }

private:
    int32_t sheet_ = 0;
    Extended y_;
};

std::string Number(int32_t v) {
    return std::to_string(v);
}

// The colours of the diagram and of the three tables' values.
constexpr TColor kDiagramColor = clGreen;
constexpr TColor kCurrentColor = clGreen;
constexpr TColor kVoltageColor = clBlue;
constexpr TColor kImpedanceColor = clRed;

struct TReportContext {
    const TReportRecording& rec;
    TLumoPage& pg;
    const TUklad& u;
    const TAnalysis& a;
    bool ac;
    bool imp;    // the impedance view: ImpOn in AC
    Extended h;  // row height: an AC value takes a second line
    size_t n;    // the number of rows: the branch currents
    TResultScale scale{};

    // The elements the parameter column lists, in branch order, and where every row goes.
    std::vector<int32_t> listed{};
    std::vector<TRowPlace> currents{}, third{}, sources{}, parameters{};
    // The line under the branch rows of the third column (and in the impedance view "NAPIĘCIA"
    // under it), which opens the current-source voltages: only where there are some.
    bool withSub = false;
    bool withSourceNote = false;  // a current source's U_J is listed
    TRowPlace sub{};
    size_t nextSource = 0;
    int32_t sheets = 0;  // the pages after the results page
    int32_t sheet = 0;   // the page recorded on

    // Records on `to` from now; true when that is another page than before, whose drawing
    // state the caller then sets again (each page is replayed on its own).
    bool Go(int32_t to) {
        if (to == sheet) return false;
        pg.SetPageNumber(kResultsPage + to);
        sheet = to;
        return true;
    }

    // A branch's current and voltage with noise taken off, both in the branch's reference
    // direction (the current's, the arrow's); its impedance with noise taken off.
    TComplex Current(size_t b) const {
        const TComplex i = Cleaned(a.BranchCurrents[b], scale.I);
        return Oriented(i, ReferenceSign(i));
    }
    Extended Reference(size_t b) const {
        return ReferenceSign(Cleaned(a.BranchCurrents[b], scale.I));
    }
    TComplex Voltage(size_t b) const {
        const Extended s = b < a.BranchCurrents.size() ? Reference(b) : 1;
        return Oriented(Cleaned(a.BranchVoltages[b], scale.U), s);
    }
    TComplex Impedance(size_t b) const { return Cleaned(a.BranchImpedances[b], scale.Z); }
    // U_J of current source e, U_C of capacitor e: 0 when the analysis has none for it.
    TComplex SourceVoltage(int32_t e) const {
        return Entry(a.SourceVoltages, CurrentSourceIndex(u, e));
    }
    TComplex CapacitorVoltage(int32_t e) const {
        return Entry(a.CapacitorVoltages, CapacitorIndex(u, e));
    }
    static TComplex Entry(const std::vector<TComplex>& v, int32_t k) {
        return static_cast<size_t>(k) < v.size() ? v[static_cast<size_t>(k)] : TComplex{0, 0};
    }
};

// The head of a column, half a millimetre inside its frame, `height` mm high in the font style
// in use; one that a language makes wider than the frame is set smaller, to stay inside it.
void Heading(TLumoPage& pg, const TColumnFrame& f, Extended y, const std::string& text,
             Extended height) {
    const Extended x = f.left + 0.5L;
    const Extended fitted = FittedHeight(text, height, f.right - 0.5L - x);
    if (fitted != pg.FontHeight()) pg.SetFontHeight(fitted);
    pg.TextOut(x, y, text);
    if (fitted != height) pg.SetFontHeight(height);
}

std::string Continued(TReportText head) {
    return PageText(TReportText::Continued, {PageText(head)});
}

// Whether a branch holds a current source, or in DC a capacitor, whose voltage the third
// column lists.
bool HasSourceOrCapacitor(const TUklad& u, bool capacitors) {
    for (const TGalaz& g : u.Galezie)
        for (const int32_t e : g.Elementy) {
            if (e < 0 || static_cast<size_t>(e) >= u.Elementy.size()) continue;
            TElement* el = u.Elementy[e].get();
            if (ElementAs<TZrodloPr>(el) || (capacitors && ElementAs<TKondensator>(el)))
                return true;
        }
    return false;
}

// Lays every row of the three columns down the results page and the pages after it.
void PlanRows(TReportContext& c) {
    const TUklad& u = c.u;
    TColumnFlow currents(kRowY), third(kRowY), parameters(kRowY);
    for (size_t i = 0; i < c.n; ++i) c.currents.push_back(currents.Take(c.h, RowInk(c.h)));
    for (size_t i = 0; i < c.n; ++i) c.third.push_back(third.Take(c.h, RowInk(c.h)));
    c.withSub = c.n != 0 && HasSourceOrCapacitor(u, !c.ac);
    c.withSourceNote = c.n != 0 && HasSourceOrCapacitor(u, false);
    // The line under the branch rows, clear of the last row's subscripts; in the impedance view
    // "NAPIĘCIA" under it, kept with the first voltage below it.
    if (c.withSub) {
        (void)third.Take(kSubAir, kSubAir);
        c.sub = c.imp ? third.Take(5.5L, 5 + RowInk(c.h)) : third.Take(0.5L, 0.5L);
    }
    if (c.ac) c.parameters.push_back(parameters.Take(3, kLineInk));
    // Elements in branch order; one on no branch is not listed.
    for (const TGalaz& g : u.Galezie)
        for (const int32_t e : g.Elementy) {
            if (e < 0 || static_cast<size_t>(e) >= u.Elementy.size() || !u.Elementy[e]) continue;
            c.listed.push_back(e);
            TElement* el = u.Elementy[e].get();
            const Extended step = KindInfo(el->Kind()).HasDirection ? c.h : 3;
            c.parameters.push_back(parameters.Take(step, RowInk(step)));
            // Under the branch voltages: the current sources' voltages and in DC the
            // capacitors'.
            const bool voltage = ElementAs<TZrodloPr>(el) || (!c.ac && ElementAs<TKondensator>(el));
            if (voltage && c.n != 0) c.sources.push_back(third.Take(c.h, RowInk(c.h)));
        }
    c.sheets = std::max({currents.Sheet(), third.Sheet(), parameters.Sheet()});
}

bool OnSheet(const std::vector<TRowPlace>& rows, int32_t sheet) {
    return std::any_of(rows.begin(), rows.end(),
                       [sheet](const TRowPlace& r) { return r.sheet == sheet; });
}

void RecordColumnFrame(TLumoPage& pg, const TColumnFrame& f, Extended top, Extended bottom) {
    pg.Rectangle(f.left, top, f.right, bottom);
}

// Black, bold and underlined, 4 mm: the style of the sheet's column headings.
void SetHeadingStyle(TLumoPage& pg) {
    pg.SetPenColor(clBlack);
    pg.SetBrushStyle(bsClear);
    pg.SetFontColor(clBlack);
    pg.SetFontStyle(fsBold | fsUnderline);
    pg.SetFontHeight(4);
    pg.SetTextJustify(0);
}

// The line under the third column's branch rows, and in the impedance view the heading of
// the current-source voltages, wherever they fell.
void RecordThirdColumnEnd(TReportContext& c, bool headingToo) {
    TLumoPage& pg = c.pg;
    if (!c.withSub) return;
    pg.Line(91.5L, c.sub.y, 124.3L, c.sub.y);
    if (!headingToo) return;
    SetHeadingStyle(pg);
    Heading(pg, kThirdFrame, c.sub.y, PageText(TReportText::Voltages), 4);
}

void RecordFramesAndHeadings(TReportContext& c) {
    TLumoPage& pg = c.pg;
    pg.SetBrushColor(clWhite);
    pg.SetBrushStyle(bsClear);
    pg.SetPenColor(clGray);
    pg.SetPenWidth(0.35L);
    pg.Rectangle(kDiagramLeft, kDiagramTop, kDiagramRight, kDiagramBottom);
    RecordColumnFrame(pg, kCurrentsFrame, kFramesTop, kFramesBottom);
    RecordColumnFrame(pg, kThirdFrame, kFramesTop, kFramesBottom);
    RecordColumnFrame(pg, kParametersFrame, kFramesTop, kFramesBottom);

    const bool subHere = c.withSub && c.sub.sheet == 0;
    if (subHere) pg.Line(91.5L, c.sub.y, 124.3L, c.sub.y);

    SetHeadingStyle(pg);
    Heading(pg, kDiagramFrame, kHeadY, PageText(TReportText::CurrentFlow), 4);
    Heading(pg, kCurrentsFrame, kHeadY, PageText(TReportText::Currents), 4);
    if (c.imp) Heading(pg, kThirdFrame, kHeadY, PageText(TReportText::Impedances), 4);
    // The branch voltages are Z·I, the drops on the branches' passive elements, and say so; in
    // the impedance view "NAPIĘCIA" heads only the current-source voltages under the impedances.
    if (!c.imp)
        Heading(pg, kThirdFrame, kHeadY, PageText(TReportText::BranchVoltages), 4);
    else if (subHere)
        Heading(pg, kThirdFrame, c.sub.y, PageText(TReportText::Voltages), 4);
    Heading(pg, kParametersFrame, kHeadY, PageText(TReportText::Parameters), 4);
}

void RecordReferenceNoteAt(TLumoPage& pg, Extended y, bool ac);

// Opens the pages that continue the tables, after the results page: the title band, and for
// each column with rows there its frame and its head marked as continued.
void RecordNextPages(TReportContext& c) {
    TLumoPage& pg = c.pg;
    for (int32_t k = 1; k <= c.sheets; ++k) {
        c.Go(k - 1);
        RecordPageBand(c.rec);
        c.sheet = k;
        const bool currents = OnSheet(c.currents, k);
        const bool values = OnSheet(c.third, k);
        const bool sub = c.withSub && c.sub.sheet == k;
        const bool sources = OnSheet(c.sources, k);
        const bool third = values || sub || sources;
        const bool parameters = OnSheet(c.parameters, k);
        pg.SetBrushColor(clWhite);
        pg.SetBrushStyle(bsClear);
        pg.SetPenColor(clGray);
        pg.SetPenWidth(0.35L);
        if (currents) RecordColumnFrame(pg, kCurrentsFrame, kNextFramesTop, kNextFramesBottom);
        if (third) RecordColumnFrame(pg, kThirdFrame, kNextFramesTop, kNextFramesBottom);
        if (parameters) RecordColumnFrame(pg, kParametersFrame, kNextFramesTop, kNextFramesBottom);
        if (sub) RecordThirdColumnEnd(c, c.imp);
        pg.SetPenColor(clBlack);
        pg.SetBrushStyle(bsClear);
        pg.SetFontColor(clBlack);
        pg.SetFontStyle(fsBold | fsUnderline);
        // A little smaller than on the results page: "IMPEDANCJE (cd.)" fits its column.
        pg.SetFontHeight(kNextHeadHeight);
        pg.SetTextJustify(0);
        const Extended h = kNextHeadHeight;
        if (currents) Heading(pg, kCurrentsFrame, kNextHeadY, Continued(TReportText::Currents), h);
        // The head of what the third column goes on with here; "NAPIĘCIA" opening the
        // current-source voltages on this page is a heading of its own.
        if (values)
            Heading(pg, kThirdFrame, kNextHeadY,
                    Continued(c.imp ? TReportText::Impedances : TReportText::BranchVoltages), h);
        else if (sources && !(sub && c.imp))
            Heading(pg, kThirdFrame, kNextHeadY, Continued(TReportText::Voltages), h);
        if (parameters)
            Heading(pg, kParametersFrame, kNextHeadY, Continued(TReportText::Parameters), h);
        if (currents || values || sources) RecordReferenceNoteAt(pg, kNextNoteY, c.ac);
    }
}

// Board units to the diagram: whole grid steps of 16 mm, the picture reduced to a third.
Extended DiagramX(int32_t x) {
    const int32_t steps = x / kGridStep;
    return static_cast<Extended>(steps) * kMmPerGridStep / 3;
}
Extended DiagramY(int32_t y) {
    const int32_t steps = y / kGridStep;
    return static_cast<Extended>(steps) * kMmPerGridStep / 3 + kRowY;
}

// The direction of a segment in radians, counter-clockwise as seen on the page, from its
// earlier point to its later one.
Extended SegmentAngle(const TPkt& p0, const TPkt& p1) {
    return std::atan2(-(static_cast<Extended>(p1.Y) - p0.Y), static_cast<Extended>(p1.X) - p0.X);
}

// A branch current's arrow on the diagram: its tip and the direction it points in.
struct TCurrentMark {
    size_t branch = 0;
    Extended tx = 0, ty = 0, theta = 0;
    size_t head = TLabelSpace::kNone;  // its head's box in the diagram's label space
};

TCurrentMark CurrentMark(const TReportContext& c, size_t b, const TPkt& p0, const TPkt& p1) {
    const Extended mx = (static_cast<Extended>(p0.X) + p1.X) / 2;
    const Extended my = (static_cast<Extended>(p0.Y) + p1.Y) / 2;
    // The arrow lies on the branch's own first segment and points in its reference direction.
    Extended theta = SegmentAngle(p0, p1);
    if (c.Reference(b) < 0) theta = theta + kPi;

    const Extended px = mx / kGridStep * kMmPerGridStep / 3;
    const Extended py = my / kGridStep * kMmPerGridStep / 3 + kRowY;
    const auto [tx, ty] = RotatePoint(px, py, px + 1.2L, py, theta);
    return {b, tx, ty, theta};
}

// The arrow head, where the current is not zero; no label may cover it. A capacitor's branch
// in DC carries no current, but its voltage is taken along the arrow.
void RecordCurrentHead(TReportContext& c, TCurrentMark& m, TLabelSpace& space) {
    const TComplex i = c.Current(m.branch);
    const bool open = !c.ac && BranchHoldsCapacitor(c.u, static_cast<int32_t>(m.branch));
    if (i.re == 0 && i.im == 0 && !open) return;
    const auto [ax, ay] = RotatePoint(m.tx, m.ty, m.tx - 1.2L, m.ty - 1, m.theta);
    const auto [bx, by] = RotatePoint(m.tx, m.ty, m.tx - 1.2L, m.ty + 1, m.theta);
    c.pg.Line(m.tx, m.ty, ax, ay);
    c.pg.Line(m.tx, m.ty, bx, by);
    m.head = space.Block(TBox{std::min({m.tx, ax, bx}), std::min({m.ty, ay, by}),
                              std::max({m.tx, ax, bx}), std::max({m.ty, ay, by})}
                             .Grown(0.2L),
                         true);
}

using TWires = std::vector<std::array<Extended, 4>>;

// The current's name: below and right of the tip; near the diagram's right frame left of it,
// clear of the currents, and near its bottom above it, so that the label stays inside the
// frame. Where that would cover another label, a loop's arrow or an arrow head, the nearest
// free place around the tip, off the wiring where it can be, tied to the tip by a line when it
// lies farther off; where the frame has no free place left, the usual one.
void RecordCurrentLabel(TReportContext& c, const TCurrentMark& m, TLabelSpace& space,
                        const TWires& wires) {
    TLumoPage& pg = c.pg;
    const Extended tx = m.tx, ty = m.ty;
    const std::string label = "I/#D/" + Number(static_cast<int32_t>(m.branch) + 1);
    const Extended height = pg.FontHeight();
    const TMarkupExtent ext = EstimateMarkupExtent(label, height);
    const bool fitsRight = tx + 1 + ext.Width <= kDiagramRight - kDiagramAir;
    const bool fitsLeft = tx - 1 - ext.Width >= kDiagramLeft + kDiagramAir;
    const bool left = (tx > kDiagramLabelRightmost || !fitsRight) && fitsLeft;
    Extended ly = ty + 1;
    if (ly + ext.Bottom > kDiagramBottom - kDiagramAir) ly = ty - 1 - ext.Bottom;
    ly = std::max(ly, kDiagramTop + kDiagramAir - ext.Top);
    const Extended lx = left ? tx - 1 : std::min(tx + 1, kDiagramRight - kDiagramAir - ext.Width);
    const TBox usual = MarkupBox(lx, ly, label, height, left ? tjRight : 0);
    if (space.Free(usual)) {
        pg.SetTextJustify(left ? tjRight : 0);
        pg.MarkupText(lx, ly, label);
        pg.SetTextJustify(0);
        space.Block(usual.Grown(0.3L));
        return;
    }
    constexpr Extended kGaps[] = {0.3L, 0.8L, 1.5L, 2.5L, 4, 6, 9, 13, 18, 25};
    constexpr Extended kTied = 2.5L;  // a label farther from its tip is tied to it
    const auto tie = [&](const TBox& box, std::array<Extended, 4>& line) {
        const Extended nx = std::clamp(tx, box.Left, box.Right);
        const Extended ny = std::clamp(ty, box.Top, box.Bottom);
        const Extended d = std::hypot(nx - tx, ny - ty);
        line = {tx + (nx - tx) * 0.5L / d, ty + (ny - ty) * 0.5L / d, nx - (nx - tx) * 0.2L / d,
                ny - (ny - ty) * 0.2L / d};
    };
    // A tying line over another text only where nothing else is left: it still leaves both
    // texts readable.
    bool tiesCrossText = false;
    const auto cost = [&](const TBox& box, Extended gap) -> Extended {
        std::array<Extended, 4> line{};
        if (gap > kTied && !tiesCrossText) {
            tie(box, line);
            if (!space.LineFree(line[0], line[1], line[2], line[3], m.head))
                return std::numeric_limits<Extended>::infinity();
        }
        Extended crossed = 0;
        for (const auto& w : wires)
            if (SegmentCrossesBox(w[0], w[1], w[2], w[3], box)) crossed = crossed + 2;
        return crossed;
    };
    TLabelSpot spot =
        NearestFreeBox(space, tx, ty, usual.Width(), usual.Height(), -kPi / 4, kGaps, 1, cost);
    if (!spot.Found) {
        tiesCrossText = true;
        spot =
            NearestFreeBox(space, tx, ty, usual.Width(), usual.Height(), -kPi / 4, kGaps, 1, cost);
    }
    if (!spot.Found) {
        pg.SetTextJustify(left ? tjRight : 0);
        pg.MarkupText(lx, ly, label);
        pg.SetTextJustify(0);
        return;
    }
    const TBox shape = MarkupBox(0, 0, label, height, 0);
    pg.SetTextJustify(0);
    pg.MarkupText(spot.Box.Left - shape.Left, spot.Box.Top - shape.Top, label);
    space.Block(spot.Box.Grown(0.3L));
    if (spot.Gap > kTied) {
        std::array<Extended, 4> line{};
        tie(spot.Box, line);
        pg.Line(line[0], line[1], line[2], line[3]);
        space.BlockLine(line[0], line[1], line[2], line[3]);
    }
}

void RecordDiagram(TReportContext& c) {
    TLumoPage& pg = c.pg;
    const TUklad& u = c.u;
    pg.SetPenWidth(0.18L);
    pg.SetFontStyle(0);
    pg.SetBrushStyle(bsClear);
    pg.SetFontHeight(3);
    pg.SetPenColor(kDiagramColor);
    pg.SetFontColor(kDiagramColor);

    // Labels and arrows need one current per branch; otherwise only the wiring is drawn.
    const bool withCurrents = c.a.BranchCurrents.size() == u.Galezie.size();
    const size_t nPkt = u.Punkty.size();
    TWires wires;
    std::vector<TCurrentMark> marks;
    for (size_t b = 0; b < u.Galezie.size(); ++b) {
        const TWsk& pts = u.Galezie[b].Punkty;
        if (pts.size() < 2) continue;
        for (size_t j = 1; j < pts.size(); ++j) {
            const int32_t i0 = pts[j - 1];
            const int32_t i1 = pts[j];
            if (i0 < 0 || i1 < 0 || static_cast<size_t>(i0) >= nPkt ||
                static_cast<size_t>(i1) >= nPkt)
                continue;
            const TPkt& p0 = u.Punkty[i0];
            const TPkt& p1 = u.Punkty[i1];
            pg.Line(DiagramX(p0.X), DiagramY(p0.Y), DiagramX(p1.X), DiagramY(p1.Y));
            wires.push_back({DiagramX(p0.X), DiagramY(p0.Y), DiagramX(p1.X), DiagramY(p1.Y)});
            if (j == 1 && withCurrents) marks.push_back(CurrentMark(c, b, p0, p1));
        }
    }
    // Labels keep inside the frame, clear of its line, and off one another.
    TLabelSpace space({kDiagramLeft + kDiagramAir, kDiagramTop + kDiagramAir,
                       kDiagramRight - kDiagramAir, kDiagramBottom - kDiagramAir});
    for (TCurrentMark& m : marks) RecordCurrentHead(c, m, space);
    // The loop currents the method solved for, each circulating in its loop.
    RecordLoopArrows(pg, u, kLoopArrowColor,
                     TLoopDiagramPlace{0, kRowY, static_cast<Extended>(kMmPerGridStep) / 3},
                     &space);
    pg.SetPenWidth(0.18L);
    pg.SetPenColor(kDiagramColor);
    pg.SetFontColor(kDiagramColor);
    pg.SetFontHeight(3);
    pg.SetFontStyle(0);
    pg.SetBrushStyle(bsClear);
    pg.SetTextJustify(0);
    for (const TCurrentMark& m : marks) RecordCurrentLabel(c, m, space, wires);
}

// A value row: in DC the real number and its unit; in AC the real part on the row and, on the
// line 2.5 mm below it, the imaginary part after its sign with the unit, so that the two lines
// read as one sum ("10.000", "+ 5.000j V"). The blanks after the real part are as wide as "j"
// and a one-glyph unit, so that the digits of both lines end under each other.
// The first line of a value as RecordValue sets it, right-justified at its x.
std::string ValueLine(const TReportContext& c, const TComplex& v, const std::string& unit) {
    const TNumberFormat& fmt = c.rec.NumberFormat();
    if (!c.ac) return FormatValue(v.re, fmt) + " " + unit;
    return FormatComplexParts(v, fmt).Re + "   ";
}

void RecordValue(TReportContext& c, Extended x, Extended y, const TComplex& v,
                 const std::string& unit) {
    if (c.ac)
        c.pg.MarkupText(x, y + 2.5L, FormatComplexParts(v, c.rec.NumberFormat()).Im + " " + unit);
    c.pg.MarkupText(x, y, ValueLine(c, v, unit));
}

// A row's label, head + name + tail in markup, from x to before the value line that ends at
// valueX: a name too long for the room is shortened, its end an ellipsis, as on the diagram.
std::string RowLabel(const std::string& head, const std::string& name, const std::string& tail,
                     Extended x, Extended valueX, const std::string& valueLine) {
    constexpr Extended kHeight = 3, kGap = 0.75L;
    const Extended room = valueX - MarkupWidth(valueLine, kHeight) - kGap - x;
    std::string shown = name;
    std::string label = head + MarkupLiteral(shown) + tail;
    while (!shown.empty() && MarkupWidth(label, kHeight) > room) {
        shown.pop_back();
        label = head;
        label += MarkupLiteral(shown);
        label += "\x85";  // Windows-1250 ellipsis
        label += tail;
    }
    return label;
}

// The drawing state of a table column's rows, set again on every further page it reaches.
void TableRowState(TLumoPage& pg, TColor color) {
    pg.SetBrushStyle(bsClear);
    pg.SetFontStyle(fsBold);
    pg.SetFontHeight(3);
    pg.SetFontColor(color);
}

void RecordCurrents(TReportContext& c) {
    TLumoPage& pg = c.pg;
    c.Go(0);
    pg.SetFontStyle(fsBold);
    pg.SetFontColor(kCurrentColor);
    for (size_t i = 0; i < c.n; ++i) {
        const TComplex I = c.Current(i);
        if (c.Go(c.currents[i].sheet)) TableRowState(pg, kCurrentColor);
        const Extended y = c.currents[i].y;
        pg.SetTextJustify(0);
        pg.MarkupText(57.5L, y, "I/#D/" + Number(static_cast<int32_t>(i) + 1) + "/#-/ =");
        pg.SetTextJustify(tjRight);
        // In the direction of the diagram's arrow.
        RecordValue(c, 89.5L, y, I, "A");
    }
}

void RecordThirdColumn(TReportContext& c) {
    TLumoPage& pg = c.pg;
    const TColor color = c.imp ? kImpedanceColor : kVoltageColor;
    c.Go(0);
    pg.SetFontColor(color);
    // The analysis gives every branch a current, a voltage and in AC an impedance; rows the
    // third column has no value for are left out rather than read past its end.
    const size_t rows =
        std::min(c.n, c.imp ? c.a.BranchImpedances.size() : c.a.BranchVoltages.size());
    for (size_t i = 0; i < rows; ++i) {
        if (c.Go(c.third[i].sheet)) TableRowState(pg, color);
        const Extended y = c.third[i].y;
        pg.SetTextJustify(0);
        pg.MarkupText(92, y,
                      std::string(c.imp ? "Z" : "U") + "/#D/" +
                          Number(static_cast<int32_t>(i) + 1) + "/#-/ =");
        pg.SetTextJustify(tjRight);
        if (c.imp) {
            RecordValue(c, 124, y, c.Impedance(i), "/$S/W");
        } else {
            // In the same reference direction as the branch's current.
            RecordValue(c, 124, y, c.Voltage(i), "V");
        }
    }
}

// A solved voltage under the branch voltages, named as the equations and the balance name it:
// U_J of a current source ("+" at the head of its arrow), or in DC U_C of a capacitor (along its
// branch).
void RecordUnknownVoltage(TReportContext& c, const char* letter, const std::string& name,
                          const TComplex& v) {
    TLumoPage& pg = c.pg;
    const TRowPlace at = c.sources[c.nextSource++];
    if (c.Go(at.sheet)) TableRowState(pg, kVoltageColor);
    pg.SetTextJustify(0);
    pg.SetFontColor(kVoltageColor);
    pg.MarkupText(
        92, at.y,
        RowLabel(std::string("U/#D/") + letter, name, "/#-/ =", 92, 124, ValueLine(c, v, "V")));
    pg.SetTextJustify(tjRight);
    RecordValue(c, 124, at.y, v, "V");
    pg.SetFontColor(clBlack);
}

void RecordSourceVoltage(TReportContext& c, const TZrodloPr& j, int32_t e) {
    RecordUnknownVoltage(c, "J", j.Nazwa, Cleaned(c.SourceVoltage(e), c.scale.U));
}

void RecordCapacitorVoltage(TReportContext& c, const TKondensator& cap, int32_t e) {
    RecordUnknownVoltage(c, "C", cap.Nazwa,
                         TComplex{Cleaned(c.CapacitorVoltage(e).re, c.scale.U), 0});
}

void RecordParameters(TReportContext& c) {
    TLumoPage& pg = c.pg;
    const TUklad& u = c.u;
    c.Go(0);
    pg.SetTextJustify(tjRight);
    pg.SetFontColor(clBlack);
    pg.SetFontHeight(3);
    pg.SetBrushStyle(bsClear);
    size_t row = 0;
    if (c.ac) {
        const Extended y = c.parameters[row++].y;
        pg.SetTextJustify(0);
        pg.MarkupText(126.5L, y, "/$S/w/$-/ =");
        pg.SetTextJustify(tjRight);
        // The angular frequency, as typed.
        pg.MarkupText(160, y, FormatValue(u.Pulsacja, c.rec.NumberFormat()) + " rad//s");
    }
    for (const int32_t e : c.listed) {
        TElement* el = u.Elementy[e].get();
        const TRowPlace at = c.parameters[row++];
        if (c.Go(at.sheet)) TableRowState(pg, clBlack);
        const Extended yP = at.y;
        const TElementKindInfo& kind = KindInfo(el->Kind());
        const std::string unit = UnitMarkup(kind);
        const TComplex v = ElementValue(*el);
        const TNumberFormat& fmt = c.rec.NumberFormat();
        const std::string value =
            kind.HasDirection ? ValueLine(c, v, unit) : FormatValue(v.re, fmt) + " " + unit;
        pg.SetTextJustify(0);
        pg.MarkupText(126.5L, yP,
                      RowLabel(std::string(ElementLetter(el->Kind())) + "/#D/", el->Nazwa,
                               " /#-/=", 126.5L, 160, value));
        pg.SetTextJustify(tjRight);
        if (kind.HasDirection) {
            // A source's value is complex: in AC its imaginary part takes a second line.
            RecordValue(c, 160, yP, v, unit);
            if (const TZrodloPr* j = ElementAs<TZrodloPr>(el); j && c.n != 0)
                RecordSourceVoltage(c, *j, e);
        } else {
            pg.MarkupText(160, yP, value);
            if (const TKondensator* cap = ElementAs<TKondensator>(el); cap && !c.ac && c.n != 0)
                RecordCapacitorVoltage(c, *cap, e);
        }
    }
}

// Says in which direction the tables' currents and voltages are taken, under the frames from
// the currents' to the sheet's right edge.
void RecordReferenceNoteAt(TLumoPage& pg, Extended y, bool ac) {
    const std::string note =
        PageText(ac ? TReportText::ReferenceNote : TReportText::ReferenceNoteDc);
    pg.SetTextJustify(0);
    pg.SetFontStyle(0);
    pg.SetFontColor(clBlack);
    pg.SetFontHeight(FittedHeight(note, 2.5L, kParametersFrame.right - kCurrentsFrame.left));
    pg.MarkupText(kCurrentsFrame.left, y, note);
}

void RecordReferenceNote(TReportContext& c) {
    if (c.n == 0) return;
    c.Go(0);
    RecordReferenceNoteAt(c.pg, kReferenceNoteY, c.ac);
    if (!c.withSourceNote) return;
    // The polarity of the current sources' voltages, drawn as + and – beside them.
    const std::string note = PageText(TReportText::SourceVoltageNote);
    c.pg.SetFontHeight(
        FittedHeight(note, 2.5L, kParametersFrame.right - 0.5L - kCurrentsFrame.left));
    c.pg.MarkupText(kCurrentsFrame.left, kReferenceNoteY + 3.5L, note);
}

// Under the note, once on the DC sheet: how DC takes capacitors and inductors, and which source
// values lost their imaginary parts.
void RecordDcNotes(TReportContext& c) {
    if (c.ac) return;
    c.Go(0);
    TLumoPage& pg = c.pg;
    const Extended width = kParametersFrame.right - kCurrentsFrame.left;
    pg.SetTextJustify(0);
    pg.SetFontStyle(0);
    pg.SetFontColor(clBlack);
    std::vector<std::string> lines{PageText(TReportText::DcRule)};
    std::string cut;
    for (int32_t e : c.a.DroppedImaginaryParts)
        cut += (cut.empty() ? "" : ", ") + ElementLabel(c.u, e);
    if (!cut.empty()) lines.push_back(PageText(TReportText::DcImaginaryPartsDropped, {cut}));
    Extended y = kReferenceNoteY + (c.withSourceNote ? 7 : 3);
    for (const std::string& line : lines) {
        pg.SetFontHeight(FittedHeight(line, 2.5L, width));
        pg.MarkupText(kCurrentsFrame.left, y, line);
        y = y + 3;
    }
}

}  // namespace

std::vector<int32_t> TReportRecording::ShownBranches() const {
    std::vector<int32_t> shown;
    for (const int32_t b : Options.Branches)
        if (b >= 0 && static_cast<size_t>(b) < Uklad.Galezie.size()) shown.push_back(b);
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    return shown;
}

namespace {

// The program's language set to the report's while it records, and put back afterwards.
class TLanguageScope {
public:
    explicit TLanguageScope(TLanguage language) : before_(CurrentLanguage()) {
        SetLanguage(language);
    }
    TLanguageScope(const TLanguageScope&) = delete;
    TLanguageScope& operator=(const TLanguageScope&) = delete;
    ~TLanguageScope() { SetLanguage(before_); }

private:
    TLanguage before_;
};

}  // namespace

TReport::TReport(const TUklad& u, const TAnalysis& a, TReportOptions options)
    : u_(CopyUklad(u)), a_(a), o_(std::move(options)) {
    const TLanguageScope language(o_.Language);
    // The page set as the board's: its style, the grid of points on page 0, the circuit as the
    // board prints it on pages 1 and 2, the results sheets from page 3.
    SetupBoardPage(pages_);
    RecordBoardGrid(pages_);
    TCircuitMarks marks;
    marks.Values = o_.ElementValues;
    marks.Format = o_.NumberFormat;
    RecordCircuitPages(pages_, u_, o_.Picture, marks);
    RecordSheets();
}

void TReport::RecordSheets() {
    TLumoPage& pg = pages_;
    const TReportRecording rec{pg, u_, a_, o_, kal_};
    const bool ac = rec.Ac();
    TReportContext c{
        rec, pg, u_, a_, ac, ac && o_.Impedances, ac ? 5.5L : 3.0L, a_.BranchCurrents.size()};
    c.scale = ResultScale(u_, a_);

    pg.SetPageNumber(kResultsPage);
    PlanRows(c);
    RecordFramesAndHeadings(c);
    RecordNextPages(c);
    c.Go(0);
    RecordDiagram(c);
    RecordCurrents(c);
    RecordThirdColumn(c);
    RecordParameters(c);
    RecordReferenceNote(c);
    RecordDcNotes(c);
    // The pages after these follow the last page of the tables.
    c.Go(c.sheets);
    pending_ = true;
}

bool TReport::Complete() {
    if (!pending_) return false;
    pending_ = false;
    const TLanguageScope language(o_.Language);
    TLumoPage& pg = pages_;
    const TReportRecording rec{pg, u_, a_, o_, kal_};
    pg.SetPageNumber(pg.PageCount() - 1);
    const bool ac = rec.Ac();
    if (ac) RecordWaveformPages(rec);
    // Pages after the results page, in this order; each appends after the last.
    RecordDetailPages(rec);
    RecordMethodPages(rec);
    // The frequency characteristics come after every other page of the report.
    if (ac && o_.Sweep && !o_.Branches.empty()) {
        TSweepOptions sweep = *o_.Sweep;
        sweep.Branches = o_.Branches;
        sweep.Computed = u_.Pulsacja;
        sweep_ = RunSweep(u_, sweep, o_.SweepControl);
        RecordSweepPages(rec, sweep_);
    }
    return true;
}

int32_t TReport::ReadyViewCount() const {
    return std::max(pages_.PageCount() - kResultsPage, 0);
}

int32_t TReport::ViewCount() {
    Complete();
    return ReadyViewCount();
}

std::vector<int32_t> TReport::ViewPages(int32_t view, bool grid) const {
    if (view < 0 || view >= ReadyViewCount()) return {};
    if (view > 0) return {kResultsPage + view};
    if (grid) return {0, 1, 2, kResultsPage};
    return {1, 2, kResultsPage};
}

std::string TReport::ViewCaption(int32_t view) {
    return "#" + Number(view + 1);
}
