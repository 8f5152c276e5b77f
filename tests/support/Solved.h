#pragma once
// The analysis of a test circuit in the mode a test names: AC at the circuit's own Pulsacja, or DC.
#include "analysis/Analysis.h"

inline TAnalysis Solved(const TUklad& u, bool ac) {
    return Analyse(u, ac ? TAnalysisMode::AC : TAnalysisMode::DC, u.Pulsacja);
}
