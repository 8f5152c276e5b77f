// The phasor diagram page: the current and voltage phasors of the selected branches from one
// origin, to scale: one scale for the currents, one for the voltages.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/NoiseFloor.h"
#include "editor/ElementValues.h"
#include "results/DetailPages.h"
#include "results/PageFlow.h"
#include "results/ReportTexts.h"

namespace {

constexpr Extended kCentreX = 80;
constexpr Extended kCentreY = 112;
constexpr Extended kRadius = 68;  // the longest phasor stays within this many mm

// The value 10 mm stand for: 1, 2 or 5 times a power of ten, so that `largest` fits kRadius.
Extended ScaleStep(Extended largest) {
    if (!(largest > 0) || !std::isfinite(largest)) return 1;
    const Extended need = largest * 10 / kRadius;
    const Extended p = std::pow(10.0L, std::floor(std::log10(need)));
    for (Extended m : {1.0L, 2.0L, 5.0L})
        if (need <= m * p * (1 + 1e-12L)) return m * p;
    return 10 * p;
}

// Where labels went: a label that would cover an earlier one (phasors that coincide, such as
// the one current of two branches in series) moves down below it.
using TLabels = std::vector<std::pair<Extended, Extended>>;

void Arrow(TLumoPage& pg, const TComplex& z, Extended mmPerUnit, TColor color,
           const std::string& label, TPageFlow& f, TLabels& labels) {
    const Extended x = kCentreX + z.re * mmPerUnit;
    const Extended y = kCentreY - z.im * mmPerUnit;
    pg.SetPenColor(color);
    pg.SetPenWidth(0.35L);
    pg.Line(kCentreX, kCentreY, x, y);
    const Extended len = std::hypot(x - kCentreX, y - kCentreY);
    if (len < 0.5L) return;  // a zero phasor has no direction and no label
    const Extended ux = (x - kCentreX) / len, uy = (y - kCentreY) / len;
    const Extended head = std::min<Extended>(2.5L, len / 2);
    for (Extended side : {-1.0L, 1.0L}) {
        // 25 degrees either side of the shaft.
        const Extended c = std::cos(0.436332313L), s = side * std::sin(0.436332313L);
        pg.Line(x, y, x - head * (ux * c - uy * s), y - head * (uy * c + ux * s));
    }
    const Extended lx = x + 3 * ux;
    const Extended ly = PhasorLabelY(labels, lx, y + 3 * uy);
    labels.emplace_back(lx, ly);
    f.Text(lx, ly, label, tjCenter | tjMiddle, fsBold, color);
}

void Axes(TPageFlow& f) {
    TLumoPage& pg = f.Page();
    pg.SetPenColor(clGray);
    pg.SetPenWidth(0.18L);
    const Extended r = kRadius + 6;
    pg.Line(kCentreX - r, kCentreY, kCentreX + r, kCentreY);
    pg.Line(kCentreX, kCentreY + r, kCentreX, kCentreY - r);
    pg.Line(kCentreX + r, kCentreY, kCentreX + r - 2, kCentreY - 1);
    pg.Line(kCentreX + r, kCentreY, kCentreX + r - 2, kCentreY + 1);
    pg.Line(kCentreX, kCentreY - r, kCentreX - 1, kCentreY - r + 2);
    pg.Line(kCentreX, kCentreY - r, kCentreX + 1, kCentreY - r + 2);
    // A tick every 10 mm: one step of either scale.
    for (int k = -6; k <= 6; ++k) {
        if (k == 0) continue;
        const Extended t = kCentreX + k * 10;
        const Extended v = kCentreY - k * 10;
        pg.Line(t, kCentreY - 0.8L, t, kCentreY + 0.8L);
        pg.Line(kCentreX - 0.8L, v, kCentreX + 0.8L, v);
    }
    f.Text(kCentreX + r, kCentreY + 1.5L, "+1", tjRight, 0, clGray);
    f.Text(kCentreX + 2, kCentreY - r, "+j", 0, 0, clGray);
}

}  // namespace

Extended PhasorLabelY(const std::vector<std::pair<Extended, Extended>>& placed, Extended x,
                      Extended y) {
    // Moved below a label only while it lies clearly within reach: y = oy + 3 can come out a
    // rounding short of 3 below oy, which must not count as covering it again (the loop would
    // never end). So every label moves this one at most once, and y only grows.
    constexpr Extended kReach = 3 - 1e-9L;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [ox, oy] : placed)
            if (std::fabs(ox - x) < 4 && std::fabs(oy - y) < kReach) {
                y = oy + 3;
                moved = true;
            }
    }
    return y;
}

void RecordPhasorPage(TEditor& ed) {
    const TUklad& u = ed.Uklad;
    std::vector<int32_t> branches;
    for (int32_t i = 0; i < ed.Lista.Count(); ++i)
        if (ed.Lista.Items[i].Selected && static_cast<std::size_t>(i) < u.Prady.size() &&
            static_cast<std::size_t>(i) < u.Napiecia.size())
            branches.push_back(i);
    if (branches.empty()) return;
    // Noise is no phasor: it would set the scale and be drawn at full length.
    const TResultScale scale = ResultScale(u);
    std::vector<TComplex> I, U;
    Extended maxI = 0, maxU = 0;
    for (int32_t b : branches) {
        I.push_back(Cleaned(u.Prady[b], scale.I));
        U.push_back(Cleaned(u.Napiecia[b], scale.U));
        maxI = std::max(maxI, CAbs(I.back()));
        maxU = std::max(maxU, CAbs(U.back()));
    }
    const Extended stepI = ScaleStep(maxI);
    const Extended stepU = ScaleStep(maxU);

    TPageFlow f(ed, PageText(TReportText::PhasorHeading));
    const TNumberFormat& fmt = ed.NumberFormat;
    const Extended y = f.Take(14);
    // The voltage scale at 80 mm, or right of a current scale that a language makes longer.
    const std::string currentScale = PageText(TReportText::CurrentScale, {FormatValue(stepI, fmt)});
    f.Text(-1, y, currentScale, 0, fsBold, clGreen);
    const Extended xU = std::max<Extended>(80, -1 + MarkupWidth(currentScale, 3) + 3);
    f.FittedText(xU, y, PageText(TReportText::VoltageScale, {FormatValue(stepU, fmt)}), fsBold,
                 clBlue);
    f.FittedText(-1, y + 4, PageText(TReportText::PhasorNote), 0, clGray, 2.5L);
    f.FittedText(-1, y + 7, PageText(TReportText::PhasorAnglesNote), 0, clGray, 2.5L);
    Axes(f);
    TLumoPage& pg = f.Page();
    TLabels labels;
    for (std::size_t k = 0; k < branches.size(); ++k) {
        const std::string nr = std::to_string(branches[k] + 1);
        Arrow(pg, U[k], 10 / stepU, clBlue, "U/#D/" + nr, f, labels);
        Arrow(pg, I[k], 10 / stepI, clGreen, "I/#D/" + nr, f, labels);
    }
}
