#include "results/Report.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "analysis/NoiseFloor.h"
#include "editor/DrawCircuit.h"
#include "editor/ElementValues.h"
#include "model/BoardGeometry.h"
#include "page/MarkupLiteral.h"
#include "platform/Cp1250.h"
#include "results/DetailPages.h"
#include "results/LoopArrows.h"
#include "results/SweepPage.h"
#include "results/WaveformPages.h"

namespace {

// The results page begins below the circuit drawing, which fills the top of the sheet.
constexpr Extended kHeadY = 133;
// Loop current arrows on the diagram: apart from the green branch currents and the wiring.
constexpr TColor kLoopArrowColor = 0x800080;  // purple
// The first table row.
constexpr Extended kRowY = 140;

// A diagram label starting right of this would cross the diagram's frame (at 55.55 mm).
constexpr Extended kDiagramLabelRightmost = 50;

// Under the frames of the three tables.
constexpr Extended kReferenceNoteY = 218.5L;

std::string Number(int32_t v) {
    return std::to_string(v);
}

struct TReportContext {
    TEditor& ed;
    TLumoPage& pg;
    const TUklad& u;
    bool ac;
    bool imp;         // the impedance view: ImpOn in AC
    Extended h;       // row height: an AC value takes a second line
    size_t n;         // the number of rows: entries of Prady
    Extended yJ = 0;  // where the next current-source voltage goes in the third column
    TResultScale scale{};

    // A branch's current and voltage with noise taken off, both in the branch's reference
    // direction (the current's, the arrow's); its impedance with noise taken off.
    TComplex Current(size_t b) const {
        const TComplex i = Cleaned(u.Prady[b], scale.I);
        return Oriented(i, ReferenceSign(i));
    }
    Extended Reference(size_t b) const { return ReferenceSign(Cleaned(u.Prady[b], scale.I)); }
    TComplex Voltage(size_t b) const {
        const Extended s = b < u.Prady.size() ? Reference(b) : 1;
        return Oriented(Cleaned(u.Napiecia[b], scale.U), s);
    }
    TComplex Impedance(size_t b) const { return Cleaned(u.Impedancje[b], scale.Z); }
};

void RecordFramesAndHeadings(TReportContext& c) {
    // The page's texts are Windows-1250 bytes.
    static const std::string sRozplyw = Utf8ToCp1250Lossy("ROZPŁYW PRĄDÓW");
    static const std::string sPrady = Utf8ToCp1250Lossy("PRĄDY");
    static const std::string sNapiecia = Utf8ToCp1250Lossy("NAPIĘCIA");
    TLumoPage& pg = c.pg;
    pg.SetBrushColor(clWhite);
    pg.SetBrushStyle(bsClear);
    pg.SetPenColor(clGray);
    pg.SetPenWidth(0.35L);
    pg.Rectangle(-1.5L, 138.5L, 55.55L, 179);
    pg.Rectangle(57, 138.5L, 90, 217.5L);
    pg.Rectangle(91.5L, 138.5L, 124.5L, 217.5L);
    pg.Rectangle(126, 138.5L, 161.5L, 217.5L);

    const Extended yEnd = kRowY + static_cast<Extended>(c.n) * c.h;
    const Extended ySub = c.imp ? yEnd : kHeadY;
    if (c.n != 0) pg.Line(91.5L, yEnd, 124.3L, yEnd);
    c.yJ = yEnd + 0.5L;

    pg.SetPenColor(clBlack);
    pg.SetBrushStyle(bsClear);
    pg.SetFontColor(clBlack);
    pg.SetFontStyle(fsBold | fsUnderline);
    pg.SetFontHeight(4);
    pg.SetTextJustify(0);
    pg.TextOut(-1, kHeadY, sRozplyw);
    pg.TextOut(57.5L, kHeadY, sPrady);
    if (c.imp) {
        pg.TextOut(92, kHeadY, "IMPEDANCJE");
        c.yJ = c.yJ + 5;
    }
    // In the impedance view only the current-source voltages follow this heading.
    pg.TextOut(92, ySub, sNapiecia);
    pg.TextOut(126.5L, kHeadY, "PARAMETRY");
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

void RecordCurrentArrow(TReportContext& c, size_t b, const TPkt& p0, const TPkt& p1) {
    TLumoPage& pg = c.pg;
    const Extended mx = (static_cast<Extended>(p0.X) + p1.X) / 2;
    const Extended my = (static_cast<Extended>(p0.Y) + p1.Y) / 2;
    // The arrow lies on the branch's own first segment and points in its reference direction.
    Extended theta = SegmentAngle(p0, p1);
    if (c.Reference(b) < 0) theta = theta + kPi;

    const Extended px = mx / kGridStep * kMmPerGridStep / 3;
    const Extended py = my / kGridStep * kMmPerGridStep / 3 + kRowY;
    const auto [tx, ty] = RotatePoint(px, py, px + 1.2L, py, theta);
    // Near the diagram's right frame the label goes left of the tip, clear of the currents.
    const std::string label = "I/#D/" + Number(static_cast<int32_t>(b) + 1);
    if (tx > kDiagramLabelRightmost) {
        pg.SetTextJustify(tjRight);
        pg.MarkupText(tx - 1, ty + 1, label);
        pg.SetTextJustify(0);
    } else {
        pg.MarkupText(tx + 1, ty + 1, label);
    }
    const TComplex i = c.Current(b);
    if (i.re != 0 || i.im != 0) {
        const auto [ax, ay] = RotatePoint(tx, ty, tx - 1.2L, ty - 1, theta);
        const auto [bx, by] = RotatePoint(tx, ty, tx - 1.2L, ty + 1, theta);
        pg.Line(tx, ty, ax, ay);
        pg.Line(tx, ty, bx, by);
    }
}

void RecordDiagram(TReportContext& c) {
    TLumoPage& pg = c.pg;
    const TUklad& u = c.u;
    pg.SetPenWidth(0.18L);
    pg.SetFontStyle(0);
    pg.SetBrushStyle(bsClear);
    pg.SetFontHeight(3);
    pg.SetPenColor(c.ed.DiagramColor);
    pg.SetFontColor(c.ed.DiagramColor);

    // Labels and arrows need one current per branch; otherwise only the wiring is drawn.
    const bool withCurrents = u.Prady.size() == u.Galezie.size();
    const size_t nPkt = u.Punkty.size();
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
            if (j == 1 && withCurrents) RecordCurrentArrow(c, b, p0, p1);
        }
    }
    // The loop currents the method solved for, each circulating in its loop.
    RecordLoopArrows(pg, u, kLoopArrowColor,
                     TLoopDiagramPlace{0, kRowY, static_cast<Extended>(kMmPerGridStep) / 3});
    pg.SetPenWidth(0.18L);
    pg.SetPenColor(c.ed.DiagramColor);
    pg.SetFontColor(c.ed.DiagramColor);
    pg.SetFontHeight(3);
    pg.SetFontStyle(0);
    pg.SetBrushStyle(bsClear);
    pg.SetTextJustify(0);
}

// A phasor row: the real part on the row, the imaginary part on the line 2.5 mm below it.
// `re` is the text of the real part with its trailing blank.
void RecordValue(TReportContext& c, Extended x, Extended y, std::string re, const char* dcUnit,
                 const std::string& imLine) {
    if (c.ac) {
        c.pg.MarkupText(x, y + 2.5L, imLine);
        re += " ";
    } else {
        re += dcUnit;
    }
    c.pg.MarkupText(x, y, re);
}

void RecordCurrents(TReportContext& c) {
    TLumoPage& pg = c.pg;
    pg.SetFontStyle(fsBold);
    pg.SetFontColor(c.ed.CurrentColor);
    for (size_t i = 0; i < c.n; ++i) {
        const TComplex I = c.Current(i);
        const Extended y = kRowY + static_cast<Extended>(i) * c.h;
        pg.SetTextJustify(0);
        pg.MarkupText(57.5L, y, "I/#D/" + Number(static_cast<int32_t>(i) + 1) + "/#-/ =");
        pg.SetTextJustify(tjRight);
        // In the direction of the diagram's arrow.
        RecordValue(c, 89.5L, y, FormatValue(I.re, c.ed.NumberFormat) + " ", "A",
                    c.ac ? FormatValue(I.im, c.ed.NumberFormat) + "j A" : std::string());
    }
}

void RecordThirdColumn(TReportContext& c) {
    TLumoPage& pg = c.pg;
    const TUklad& u = c.u;
    pg.SetFontColor(c.imp ? c.ed.ImpedanceColor : c.ed.VoltageColor);
    // The solvers give every result array one entry per branch; rows the third column has no
    // value for are left out rather than read past its end.
    const size_t rows = std::min(c.n, c.imp ? u.Impedancje.size() : u.Napiecia.size());
    for (size_t i = 0; i < rows; ++i) {
        const Extended y = kRowY + static_cast<Extended>(i) * c.h;
        pg.SetTextJustify(0);
        pg.MarkupText(92, y,
                      std::string(c.imp ? "Z" : "U") + "/#D/" +
                          Number(static_cast<int32_t>(i) + 1) + "/#-/ =");
        pg.SetTextJustify(tjRight);
        if (c.imp) {
            const TComplex Z = c.Impedance(i);
            RecordValue(c, 124, y, FormatValue(Z.re, c.ed.NumberFormat) + " ", "V",
                        FormatValue(Z.im, c.ed.NumberFormat) + "j /$S/W");
        } else {
            // In the same reference direction as the branch's current.
            const TComplex U = c.Voltage(i);
            RecordValue(c, 124, y, FormatValue(U.re, c.ed.NumberFormat) + " ", "V",
                        c.ac ? FormatValue(U.im, c.ed.NumberFormat) + "j V" : std::string());
        }
    }
}

void RecordSourceVoltage(TReportContext& c, const TZrodloPr& j) {
    TLumoPage& pg = c.pg;
    pg.SetTextJustify(0);
    pg.SetFontColor(c.ed.VoltageColor);
    pg.MarkupText(92, c.yJ, "U/#D/X/#D/" + MarkupLiteral(j.Nazwa) + "/#-/ =");
    pg.SetTextJustify(tjRight);
    const TComplex v = Cleaned(j.Napiecie, c.scale.U);
    RecordValue(c, 124, c.yJ, FormatValue(v.re, c.ed.NumberFormat) + " ", "V",
                FormatValue(v.im, c.ed.NumberFormat) + "j V");
    pg.SetFontColor(clBlack);
    c.yJ = c.yJ + c.h;
}

void RecordParameters(TReportContext& c) {
    TLumoPage& pg = c.pg;
    const TUklad& u = c.u;
    pg.SetTextJustify(tjRight);
    pg.SetFontColor(clBlack);
    pg.SetFontHeight(3);
    pg.SetBrushStyle(bsClear);
    Extended yP = kRowY;
    if (c.ac) {
        pg.SetTextJustify(0);
        pg.MarkupText(126.5L, kRowY, "/$S/w/$-/ =");
        pg.SetTextJustify(tjRight);
        // The angular frequency, as typed.
        pg.MarkupText(160, kRowY, FormatValue(u.Pulsacja, c.ed.NumberFormat) + " rad//s");
        yP = 143;
    }
    // Elements in branch order; one on no branch is not listed.
    for (const TGalaz& g : u.Galezie) {
        for (const int32_t e : g.Elementy) {
            if (e < 0 || static_cast<size_t>(e) >= u.Elementy.size() || !u.Elementy[e]) continue;
            TElement* el = u.Elementy[e].get();
            const std::string label = std::string(ElementLetter(el->Kind())) + "/#D/" +
                                      MarkupLiteral(el->Nazwa) + " /#-/=";
            pg.SetTextJustify(0);
            pg.MarkupText(126.5L, yP, label);
            pg.SetTextJustify(tjRight);
            const TElementKindInfo& kind = KindInfo(el->Kind());
            const std::string unit = UnitMarkup(kind);
            const TComplex v = ElementValue(*el);
            const TNumberFormat& fmt = c.ed.NumberFormat;
            Extended step = 3;
            if (kind.HasDirection) {
                // A source's value is complex: in AC its imaginary part takes a second line.
                RecordValue(c, 160, yP, FormatValue(v.re, fmt) + " ", unit.c_str(),
                            FormatValue(v.im, fmt) + "j " + unit);
                if (const TZrodloPr* j = ElementAs<TZrodloPr>(el); j && c.n != 0)
                    RecordSourceVoltage(c, *j);
                step = c.h;
            } else {
                pg.MarkupText(160, yP, FormatValue(v.re, fmt) + " " + unit);
            }
            yP = yP + step;
        }
    }
}

// Says in which direction the tables' currents and voltages are taken.
void RecordReferenceNote(TReportContext& c) {
    static const std::string sNote =
        Utf8ToCp1250Lossy("I i U gałęzi w kierunku jej strzałki na schemacie; U = Z·I.");
    if (c.n == 0) return;
    TLumoPage& pg = c.pg;
    pg.SetTextJustify(0);
    pg.SetFontStyle(0);
    pg.SetFontColor(clBlack);
    pg.SetFontHeight(2.5L);
    pg.TextOut(57, kReferenceNoteY, sNote);
}

}  // namespace

void BuildReport(TEditor& ed) {
    if (ed.DrawSuspended) return;
    TLumoPage& pg = ed.Page;
    const bool ac = ed.AcMode;
    TReportContext c{ed, pg, ed.Uklad, ac, ac && ed.ImpOn, ac ? 5.5L : 3.0L, ed.Uklad.Prady.size()};
    c.scale = ResultScale(ed.Uklad);

    if (pg.PageCount() > 3) pg.ClearPages({3});
    pg.SetPageNumber(3);
    RecordFramesAndHeadings(c);
    RecordDiagram(c);
    RecordCurrents(c);
    RecordThirdColumn(c);
    RecordParameters(c);
    RecordReferenceNote(c);

    while (pg.PageCount() - 1 >= 4) pg.DeleteLastPage();
    if (ac && ed.Lista.SelectedCount() > 0) RecordWaveformPages(ed);
    // Pages after the results page, in this order; each appends after the last.
    RecordDetailPages(ed);
    // The frequency characteristics come after every other page of the report.
    if (ac) RecordSweepPages(ed);

    ed.PageL.Clear();
    for (int32_t k = 1; k <= pg.PageCount() - 3; ++k) ed.PageL.Add("#" + Number(k));
    if (ed.PageL.Count() > 0) {
        ed.PageL.Items[0].Selected = true;
        ed.PageL.ItemFocused = 0;
    }
}
