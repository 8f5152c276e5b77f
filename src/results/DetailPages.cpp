#include "results/DetailPages.h"

#include <algorithm>
#include <cmath>

#include "analysis/NoiseFloor.h"
#include "analysis/WorkedSolution.h"
#include "results/StepPages.h"

TCircuitDetails PrintedDetails(TCircuitDetails d, const TUklad& u, const TAnalysis& a) {
    const TResultScale s = ResultScale(u, a);
    TLoopEquations& q = d.Equations;
    const int32_t n = q.Loops;
    const int32_t N = static_cast<int32_t>(q.Unknowns.size());
    // Loop rows sum impedances and voltages; a current-source row holds ±1 and its current.
    for (int32_t i = 0; i < N && i < static_cast<int32_t>(q.Matrix.size()); ++i) {
        for (int32_t j = 0; j < static_cast<int32_t>(q.Matrix[i].size()); ++j)
            if (i < n && j < n) q.Matrix[i][j] = Cleaned(q.Matrix[i][j], s.Z);
        if (i < static_cast<int32_t>(q.Rhs.size())) q.Rhs[i] = Cleaned(q.Rhs[i], i < n ? s.U : s.I);
    }
    for (int32_t j = 0; j < static_cast<int32_t>(q.Solution.size()); ++j)
        q.Solution[j] = Cleaned(q.Solution[j], j < n ? s.I : s.U);
    // Powers against the largest power of an element.
    Extended power = 0;
    for (const TElementResult& r : d.Elements)
        if (std::isfinite(CAbs(r.Power))) power = std::max(power, CAbs(r.Power));
    for (TElementResult& r : d.Elements) {
        r.Voltage = Cleaned(r.Voltage, s.U);
        r.Current = Cleaned(r.Current, s.I);
        r.Power = Cleaned(r.Power, power);
    }
    for (TNodePotential& p : d.Nodes) p.Potential = Cleaned(p.Potential, s.U);
    d.Balance.Delivered = Cleaned(d.Balance.Delivered, power);
    d.Balance.Received = Cleaned(d.Balance.Received, power);
    return d;
}

void RecordDetailPages(const TReportRecording& rec) {
    const TUklad& u = rec.Uklad;
    const TAnalysis& a = rec.Analysis;
    if (!a.Solved() || a.BranchCurrents.size() != u.Galezie.size() || u.Oczka.empty()) return;
    if (!rec.Options.Equations && !rec.Options.Balance && !rec.Options.Steps && !rec.Ac()) return;
    const TCircuitDetails d = PrintedDetails(ComputeDetails(u, a), u, a);
    if (rec.Options.Equations) RecordEquationPages(rec, d);
    if (rec.Options.Balance) RecordBalancePages(rec, d);
    if (rec.Options.Steps) RecordStepPages(rec, WorkSolution(u, a));
    if (rec.Ac()) RecordPhasorPage(rec);
}
