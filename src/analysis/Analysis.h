#pragma once
// The analysis of a circuit by the loop-current method, in DC or AC, and what it gives: the
// branch results, the voltages of the current sources and capacitors, the loop system as solved
// and the warnings. The circuit is only read; everything after the solve (the report, the
// details, the command line) reads the result.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/EqSolver.h"
#include "model/Uklad.h"

enum class TAnalysisMode { DC, AC };

// The loop equations as they were formed and solved: the sign table of OrientLoops (one row per
// loop, ±1 per listed branch), the augmented matrix A (N rows of N + 1, before the solve; the DC
// entries real, with zero imaginary parts) and the solution X: the loop currents, then the
// current sources' voltages, then in DC the capacitors' voltages, each group in element order.
struct TLoopSystem {
    TEqMatrix Sign;
    TEqMatrixC A;
    TEqSolveC X;
};

struct TAnalysis {
    TAnalysisMode Mode = TAnalysisMode::DC;
    Extended Omega = 0;  // the angular frequency solved at (rad/s); 0 in DC

    // One entry per branch, in branch order: the current along the branch (from its first point
    // towards its last), the drop across its passive elements in that direction (DC: R·I plus
    // the voltages of its capacitors; AC: Z·I), and in AC its impedance (empty in DC). DC values
    // have zero imaginary parts.
    std::vector<TComplex> BranchCurrents, BranchVoltages, BranchImpedances;
    // U_J of every current source, in element order, counted like an EMF of the source's
    // orientation ("+" at the head of its arrow).
    std::vector<TComplex> SourceVoltages;
    // U_C of every capacitor, in element order: the drop along its branch's direction (DC: its
    // unknown; AC: the phasor I·(−j/(ωC)); 0 for a capacitor on no branch).
    std::vector<TComplex> CapacitorVoltages;

    TLoopSystem Loops;

    // Warnings. DC: the sources on a branch whose values have a non-zero imaginary part, in
    // element order; DC took only their real parts.
    std::vector<int32_t> DroppedImaginaryParts;

    // False for an analysis that has not been made (a default value).
    bool Solved() const { return !Loops.X.empty(); }
};

// Solves u in the given mode; AC at omega, which DC ignores. The floating-point flags are cleared
// first. A circuit the method cannot solve is refused with ECircuitError, a Polish message that
// names the loop, source or capacitor and says what to change; a floating-point fault throws
// the platform's error with the cause in front where it is known (details: LoopEquations.h).
TAnalysis Analyse(const TUklad& u, TAnalysisMode mode, Extended omega);

// The warnings of an analysis in one message (UTF-8, in the language in use); empty when there
// are none.
std::string WarningsMessage(const TUklad& u, const TAnalysis& a);
