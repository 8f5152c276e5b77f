// The power balance page: every element's voltage, current and power, the power the sources
// deliver, the power the passive elements receive and how far the two differ.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/ElementValues.h"
#include "platform/Numbers.h"
#include "results/DetailPages.h"
#include "results/PageFlow.h"
#include "results/ReportTexts.h"

namespace {

// Right edges of the columns after the element's label.
struct TColumns {
    Extended branch = 24, u = 54, i = 84, p = 106, q = 130, s = 156;
};

TColumns Columns(bool ac) {
    TColumns c;
    if (!ac) {
        c.p = 112;
        c.s = 140;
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
    if (ac) f.Text(c.q, y, "Q [var]", tjRight, fsBold);
    f.Text(c.s, y, PageText("|S| [V·A]"), tjRight, fsBold);
    f.Rule(-1, c.s + 1, y + 3.5L);
}

// A phasor in a cell: the real part, and in AC the imaginary part on the line below.
void Cell(TPageFlow& f, Extended x, Extended y, const TComplex& z, bool ac, TColor color) {
    const TNumberFormat& fmt = f.Editor().NumberFormat;
    f.Text(x, y, FormatValue(z.re, fmt), tjRight, 0, color);
    if (ac)
        f.Text(x, y + 2.8L, (z.im < 0 ? "" : "+") + FormatValue(z.im, fmt) + "j", tjRight, 0,
               color);
}

// The sums' values start at 70 mm, or further right when a language's label reaches there.
Extended ValueColumn(bool ac) {
    Extended x = 70;
    for (TReportText label :
         {TReportText::DeliveredPower,
          ac ? TReportText::ReceivedPowerAc : TReportText::ReceivedPowerDc, TReportText::Imbalance})
        x = std::max(x, -1 + MarkupWidth(PageText(label), 3) + 2);
    return x;
}

void RecordSum(TPageFlow& f, TReportText what, const TComplex& s, bool ac) {
    const TNumberFormat& fmt = f.Editor().NumberFormat;
    const Extended y = f.Take(4);
    f.Text(-1, y, PageText(what));
    std::string value = "P = " + FormatValue(s.re, fmt) + " W";
    if (ac) value += ",   Q = " + FormatValue(s.im, fmt) + " var";
    f.Text(ValueColumn(ac), y, value, 0, fsBold);
}

}  // namespace

void RecordBalancePages(TEditor& ed, const TCircuitDetails& d) {
    TPageFlow f(ed, PageText(TReportText::BalanceHeading));
    const TUklad& u = ed.Uklad;
    const bool ac = d.Ac;
    const Extended y = f.Take(9);
    f.FittedText(-1, y, PageText(TReportText::BalanceVoltageNote), 0, clGray, 2.5L);
    std::string power = PageText(TReportText::BalancePowerNote);
    if (ac) power += " " + PageText(TReportText::ComplexRms);
    f.FittedText(-1, y + 3, power, 0, clGray, 2.5L);

    const TColumns c = Columns(ac);
    f.SetTableHead(5, [&](Extended hy) { RecordHead(f, ac, hy); });
    for (const TElementResult& r : d.Elements) {
        const Extended ry = f.Take(ac ? 6.2L : 3.5L);
        f.Text(-1, ry, std::to_string(r.Element + 1) + ". " + ElementLabel(u, r.Element));
        f.Text(c.branch, ry, std::to_string(r.Branch + 1), tjRight);
        Cell(f, c.u, ry, r.Voltage, ac, clBlue);
        Cell(f, c.i, ry, r.Current, ac, clGreen);
        // A delivering source in red: its P is negative.
        f.Text(c.p, ry, FormatValue(r.Power.re, ed.NumberFormat), tjRight, 0,
               r.Power.re < 0 ? clRed : clBlack);
        if (ac) f.Text(c.q, ry, FormatValue(r.Power.im, ed.NumberFormat), tjRight);
        f.Text(c.s, ry, FormatValue(std::hypot(r.Power.re, r.Power.im), ed.NumberFormat), tjRight);
    }
    f.SetTableHead(0, nullptr);
    const Extended end = f.Take(3);
    f.Rule(-1, c.s + 1, end);

    RecordSum(f, TReportText::DeliveredPower, d.Balance.Delivered, ac);
    RecordSum(f, ac ? TReportText::ReceivedPowerAc : TReportText::ReceivedPowerDc,
              d.Balance.Received, ac);
    const Extended ry = f.Take(4);
    f.Text(-1, ry, PageText(TReportText::Imbalance));
    f.Text(ValueColumn(ac), ry, Exponential(d.Balance.Residual, ed.NumberFormat), 0, fsBold);
}
