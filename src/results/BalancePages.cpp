// The power balance page: every element's voltage, current and power, the sources first, each
// taken in its own direction with the power it delivers, then the passive elements along their
// branches with the power they absorb; the two sums and how far they differ. In DC only P.
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/NoiseFloor.h"
#include "editor/ElementValues.h"
#include "platform/Numbers.h"
#include "results/DetailPages.h"
#include "results/PageFlow.h"
#include "results/ReportTexts.h"
#include "results/TextFit.h"

namespace {

// Right edges of the columns after the element's label; DC ends with P.
struct TColumns {
    Extended branch = 24, u = 54, i = 84, p = 106, q = 130, s = 156;
    Extended end = 156;
};

TColumns Columns(bool ac) {
    TColumns c;
    if (!ac) {
        c.p = 112;
        c.end = c.p;
    }
    return c;
}

std::string Exponential(Extended v, const TNumberFormat& fmt) {
    std::string s = FormatC(v, 2, TCForm::Scientific);
    for (char& ch : s)
        if (ch == '.') ch = fmt.DecimalSeparator;
    return s;
}

void RecordHead(TPageFlow& f, bool ac, Extended y) {
    const TColumns c = Columns(ac);
    f.Text(-1, y, "Element", 0, fsBold);  // the same word in either language
    f.Text(c.branch, y, PageText(TReportText::BranchColumn), tjRight, fsBold);
    f.Text(c.u, y, "U [V]", tjRight, fsBold);
    f.Text(c.i, y, "I [A]", tjRight, fsBold);
    f.Text(c.p, y, "P [W]", tjRight, fsBold);
    if (ac) {
        f.Text(c.q, y, "Q [var]", tjRight, fsBold);
        f.Text(c.s, y, PageText("|S| [V·A]"), tjRight, fsBold);
    }
    f.Rule(-1, c.end + 1, y + 3.5L);
}

// A value in a cell: DC the real number; AC the real part, and the imaginary part after its
// sign on the line below.
void Cell(TPageFlow& f, Extended x, Extended y, const TComplex& z, bool ac, TColor color) {
    const TNumberFormat& fmt = f.Recording().NumberFormat();
    if (!ac) {
        f.Text(x, y, FormatValue(z.re, fmt), tjRight, 0, color);
        return;
    }
    const TComplexParts p = FormatComplexParts(z, fmt);
    f.Text(x, y, p.Re, tjRight, 0, color);
    f.Text(x, y + 2.8L, p.Im, tjRight, 0, color);
}

// The sums' values start at 70 mm, or further right when a language's label reaches there.
Extended ValueColumn(bool ac) {
    Extended x = 70;
    for (TReportText label : {TReportText::DeliveredPower,
                              ac ? TReportText::ReceivedPowerAc : TReportText::ReceivedPowerDc,
                              ac ? TReportText::ImbalanceAc : TReportText::ImbalanceDc})
        x = std::max(x, -1 + MarkupWidth(PageText(label), 3) + 2);
    return x;
}

void RecordSum(TPageFlow& f, TReportText what, const TComplex& s, bool ac) {
    const TNumberFormat& fmt = f.Recording().NumberFormat();
    const Extended y = f.Take(4);
    f.Text(-1, y, PageText(what));
    std::string value = "P = " + FormatValue(s.re, fmt) + " W";
    if (ac) value += ",   Q = " + FormatValue(s.im, fmt) + " var";
    f.Text(ValueColumn(ac), y, value, 0, fsBold);
}

bool IsSource(const TUklad& u, const TElementResult& r) {
    TElement* el = u.Elementy[r.Element].get();
    return ElementAs<TZrodlo>(el) || ElementAs<TZrodloPr>(el);
}

// The rows of the sources (sources true) or of the passive elements, under their group's name.
void RecordGroup(TPageFlow& f, const TCircuitDetails& d, bool sources) {
    const TUklad& u = f.Recording().Uklad;
    const TNumberFormat& fmt = f.Recording().NumberFormat();
    const bool ac = d.Ac;
    const TColumns c = Columns(ac);
    const TResultScale scale = ResultScale(u, f.Recording().Analysis);
    bool first = true;
    for (const TElementResult& r : d.Elements) {
        if (IsSource(u, r) != sources) continue;
        // A passive element's U and I in its branch's one reference direction, that of the
        // arrow on the diagram; turning both leaves its power as it is.
        const Extended ref = sources ? 1 : ReferenceSign(Cleaned(r.Current, scale.I));
        if (first) {
            const Extended gy = f.Take(4);
            f.Text(-1, gy + 0.5L,
                   PageText(sources ? TReportText::BalanceSources : TReportText::BalancePassive), 0,
                   fsBold | fsUnderline);
            first = false;
        }
        const Extended ry = f.Take(ac ? 6.2L : 3.8L);
        // The label ends before the branch's number right of it.
        const std::string number = std::to_string(r.Element + 1) + ". ";
        const std::string branch = std::to_string(r.Branch + 1);
        const Extended room =
            (c.branch - MarkupWidth(branch, 3) - 1) - (-1 + MarkupWidth(number, 3));
        f.Text(-1, ry, number + ElementLabelWithin(u, r.Element, room));
        f.Text(c.branch, ry, branch, tjRight);
        Cell(f, c.u, ry, Oriented(r.Voltage, ref), ac, clBlue);
        Cell(f, c.i, ry, Oriented(r.Current, ref), ac, clGreen);
        // A source that absorbs power in red: its P is negative.
        f.Text(c.p, ry, FormatValue(r.Power.re, fmt), tjRight, 0,
               sources && r.Power.re < 0 ? clRed : clBlack);
        if (ac) {
            f.Text(c.q, ry, FormatValue(r.Power.im, fmt), tjRight);
            f.Text(c.s, ry, FormatValue(std::hypot(r.Power.re, r.Power.im), fmt), tjRight);
        }
    }
}

}  // namespace

void RecordBalancePages(const TReportRecording& rec, const TCircuitDetails& d) {
    TPageFlow f(rec, PageText(TReportText::BalanceHeading));
    const bool ac = d.Ac;
    (void)f.Take(2);
    f.Paragraph(-1,
                PageText(ac ? TReportText::BalanceSourceNoteAc : TReportText::BalanceSourceNoteDc),
                0, clBlack, 2.8L);
    f.Paragraph(
        -1, PageText(ac ? TReportText::BalancePassiveNoteAc : TReportText::BalancePassiveNoteDc), 0,
        clBlack, 2.8L);
    if (ac) f.Paragraph(-1, PageText(TReportText::ComplexRms), 0, clBlack, 2.8L);
    (void)f.Take(1.5L);

    const TColumns c = Columns(ac);
    f.SetTableHead(5, [&](Extended hy) { RecordHead(f, ac, hy); });
    RecordGroup(f, d, true);
    RecordGroup(f, d, false);
    f.SetTableHead(0, nullptr);
    // Below the last row's subscripts.
    const Extended end = f.Take(3) + 0.4L;
    f.Rule(-1, c.end + 1, end);

    RecordSum(f, TReportText::DeliveredPower, d.Balance.Delivered, ac);
    RecordSum(f, ac ? TReportText::ReceivedPowerAc : TReportText::ReceivedPowerDc,
              d.Balance.Received, ac);
    const Extended ry = f.Take(4);
    f.Text(-1, ry, PageText(ac ? TReportText::ImbalanceAc : TReportText::ImbalanceDc));
    f.Text(ValueColumn(ac), ry, Exponential(d.Balance.Residual, rec.NumberFormat()), 0, fsBold);
}
