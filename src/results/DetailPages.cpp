#include "results/DetailPages.h"

void RecordDetailPages(TEditor& ed) {
    const TUklad& u = ed.Uklad;
    if (u.Prady.size() != u.Galezie.size() || u.Oczka.empty()) return;
    if (!ed.ReportEquations && !ed.ReportBalance && !ed.AcMode) return;
    // The analysis has just solved this circuit: solving it again gives the same numbers.
    const TCircuitDetails d = ComputeDetails(u, ed.AcMode);
    if (ed.ReportEquations) RecordEquationPages(ed, d);
    if (ed.ReportBalance) RecordBalancePages(ed, d);
    if (ed.AcMode) RecordPhasorPage(ed);
}
