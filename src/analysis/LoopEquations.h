#pragma once
// The loop equations of the DC and AC analyses (analysis/Analysis.h): one unknown current per
// loop of Oczka, plus one unknown voltage per current source (in element order) and, in DC, one
// per capacitor (in element order, after the current sources).
//
// DC: an inductor is a short; a capacitor is an open branch: its branch carries no current and
// its voltage is an unknown like a current source's, as if a current source of 0 A stood in its
// place. A branch voltage is the drop across the branch's passive elements in its direction: R·I
// plus the voltages of its capacitors. Source values enter with their real parts
// (DcDroppedImaginaryParts). A circuit the method cannot solve is refused with ECircuitError, a
// Polish message that names the loop, source or capacitor and says what to change (a shorted
// source, sources fixing one current twice, capacitors in series or cutting a part of the circuit
// off, a current source driving a capacitor, dependent loops, a result without trust); a
// floating-point fault throws the platform's error with the cause in front where it is known.
//
// AC, at ω (no 2π applied): a capacitor's drop is the phasor I·(−j/(ωC)). An ω that is not a
// normal positive number is refused (CheckPulsacja); otherwise errors as in DC ("Pojemność C2
// wynosi 0: dzielenie przez zero (Floating point division by zero)").
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/EqSolver.h"
#include "model/Uklad.h"

// The DC loop equations as formed and solved: the sign table of OrientLoops, the augmented
// matrix A (N rows of N + 1, before the solve), and the solution X (loop currents, then
// current-source voltages, then capacitor voltages). The circuit is only read.
struct TLoopSystemDC {
    TEqMatrix Sign;
    TEqMatrix A;
    TEqSolve X;
};
TLoopSystemDC SolveLoopSystemDC(const TUklad& u);

// The branch currents of a solved DC system: Σ of the loop currents with their signs, except
// where the current sources' and capacitors' rows fix a branch current on their own (a
// capacitor's branch: exactly 0; one in series with a current source: its value).
std::vector<Extended> BranchCurrentsDC(const TUklad& u, const TLoopSystemDC& s);

// What one AC solve gives: one entry per branch, and the voltage of every current source in
// element order.
struct TAcSolution {
    std::vector<TComplex> Impedances, Currents, Voltages;
    std::vector<TComplex> SourceVoltages;
};

// The AC loop equations of one circuit, formed once for any number of angular frequencies:
// the sources' entries do not depend on ω, and each impedance entry keeps the list of branches
// (with the product of the loops' signs) that AddLoopPair adds into it, in its order. The AC
// analysis solves through this, so a sweep at some ω gives what Analyse gives there, to the
// last bit. The circuit must outlive the object and stay unchanged.
class TAcEquations {
public:
    // Refuses the circuit as the AC analysis does (CheckCircuitForAnalysis).
    explicit TAcEquations(const TUklad& u);
    // The steady state at ω, with the AC analysis' refusals and faults; the circuit is not
    // changed. `r` keeps its room from one call to the next; after a throw it holds nothing
    // to be read.
    void Solve(Extended w, TAcSolution& r);
    // After a Solve: the sign table, the augmented matrix and the unknowns it solved for.
    const TEqMatrixE& Signs() const { return sign_; }
    const TEqMatrixC& Matrix() const { return A_; }
    const TEqSolveC& Unknowns() const { return X_; }
    // After a Solve that solved: the factors of Matrix(), for other right-hand sides.
    const TLuKeptC& Factors() const { return kept_; }
    // After a Solve at ω that solved: dX/dω, how the unknowns change with ω there (the
    // impedances' slopes through the kept factors, unrefined); false where it could not be
    // formed or solved.
    bool Slope(Extended w, TEqSolveC& dx);

private:
    struct Entry {
        int32_t Row, Col;
        std::size_t First, Last;  // its terms
    };
    const TUklad& u_;
    int32_t n_ = 0;
    TEqMatrixE sign_;
    TEqMatrixC A_;  // the sources' entries; the impedance entries are rewritten at every ω
    std::vector<Entry> entries_;
    std::vector<int32_t> termBranch_;
    std::vector<Extended> termSign_;
    int sourceFaults_ = 0;  // floating-point faults (kFpu* bits) of the sources' entries
    TEqSolveC X_;
    TLuKeptC kept_;
    std::vector<Extended> slopeZ_;  // Slope's room
    std::vector<TEqSolveC> slopeRhs_;
};

// Refuses an angular frequency that is not a normal positive number (ECircuitError).
void CheckPulsacja(Extended w);

// Impedance of branch b at ω: Σ R + j·Σ ωL − j·Σ 1/(ωC), in the order of its elements; a
// capacitor whose ωC is 0 or whose reactance overflows is refused, naming it.
TComplex BranchImpedanceAC(const TUklad& u, int32_t b, Extended w);

// The element's name for messages, in UTF-8: letter and name ("R1", "J2").
std::string ElementName(const TUklad& u, int32_t e);

// Refuses a circuit without loops and loops the analyses cannot use: an empty loop, an entry naming
// no existing branch, a listed branch without points; also a branch naming no existing element, an
// element whose value is not a finite number, and circuits beyond the bounds below. Throws
// ECircuitError with a Polish message naming the loop (or branch) by its 1-based number.
void CheckCircuitForAnalysis(const TUklad& u);

// Largest number of unknowns (loops plus current sources) and of loop entries in all loops
// together that the analyses accept.
inline constexpr int64_t kMaxUnknowns = 400;
inline constexpr int64_t kMaxLoopEntries = 4000;

// Fills the sign table (one row per loop, as long as the loop, zero on entry) with the
// orientation (+1.0 / -1.0) of every listed branch along the loop's direction of travel, which
// follows the first listed branch. Expects a circuit accepted by CheckCircuitForAnalysis.
void OrientLoops(const TUklad& u, TEqMatrix& sign);

// Number of current sources before element e in Elementy: the position of source e among them.
int32_t CurrentSourceIndex(const TUklad& u, int32_t e);

// Number of current sources in Elementy.
int32_t CurrentSourceCount(const TUklad& u);

// Number of capacitors before element e in Elementy, and in all of Elementy: capacitor e's
// unknown in DC is number n + CurrentSourceCount + CapacitorIndex.
int32_t CapacitorIndex(const TUklad& u, int32_t e);
int32_t CapacitorCount(const TUklad& u);

// True when branch b holds a capacitor: in DC it carries no current.
bool BranchHoldsCapacitor(const TUklad& u, int32_t b);

// The sources on a branch whose value has a non-zero imaginary part, in element order: DC
// keeps only the real part of their values.
std::vector<int32_t> DcDroppedImaginaryParts(const TUklad& u);

// The text that says so for source e, and for the sources `cut` (such a list) in one message
// (empty when there are none); UTF-8, in the language in use.
std::string DcDroppedImaginaryPartText(const TUklad& u, int32_t e);
std::string DcDroppedImaginaryPartsMessage(const TUklad& u, const std::vector<int32_t>& cut);

// Sum of the resistances on branch b, in list order from 0.
Extended BranchResistance(const TUklad& u, int32_t b);

// Adds to A (N = n + m rows of N + 1) the contributions of the branches loops i and j share:
// for i = j first the sources on them, then the resistors (DC) or the branch impedance
// impedance Z[g] (AC), each with the product of the two loops' signs. n is the number of loops.
// In DC (N = n + m + c) a capacitor enters for i = j with its voltage U_C, the drop along its
// branch: +sign in loop i's column of U_C (a drop in the loop's direction) and +sign in U_C's
// row at column i, whose right side stays 0: the branch current along the branch is zero.
void AddLoopPair(const TUklad& u, const TEqMatrix& sign, int32_t n, TEqMatrix& A, int32_t i,
                 int32_t j);
void AddLoopPair(const TUklad& u, const std::vector<TComplex>& Z, const TEqMatrixE& sign, int32_t n,
                 TEqMatrixC& A, int32_t i, int32_t j);
