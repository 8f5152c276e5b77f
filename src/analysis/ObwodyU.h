#pragma once
// DC and AC analyses of the circuit by the loop-current method: one unknown current per loop of
// Oczka, plus one unknown voltage per current source (in element order).
#include <cstdint>

#include "analysis/EqSolver.h"
#include "model/Uklad.h"

// Direct-current state: writes the real parts of Prady and Napiecia (resized to the number of
// branches) and of every current source's Napiecie. Capacitors and inductors are shorts.
// Throws ECircuitError (nothing changed) for loops it cannot use, the platform's floating-point
// errors otherwise; what was written before a floating-point error stays written.
void SolveDC(TUklad& u);

// Sinusoidal steady state at ω = u.Pulsacja (no 2π applied): writes Impedancje, Prady,
// Napiecia and every current source's Napiecie. Does nothing at all when Pulsacja is 0.
// Errors as SolveDC (a capacitor of 0 F: division by zero while Impedancje is recomputed).
void SolveAC(TUklad& u);

// Refuses loops the analyses cannot use: an empty loop, an entry naming no existing branch, a
// listed branch without points; also a branch naming no existing element, and circuits beyond
// the bounds below. Throws ECircuitError with a Polish message naming the loop (or branch) by its
// 1-based number.
void CheckCircuitForAnalysis(const TUklad& u);

// Largest number of unknowns (loops plus current sources) and of loop entries in all loops
// together that the analyses accept.
inline constexpr int64_t kMaxUnknowns = 2000;
inline constexpr int64_t kMaxLoopEntries = 20000;

// Fills the sign table (one row per loop, as long as the loop, zero on entry) with the
// orientation (+1.0 / -1.0) of every listed branch along the loop's direction of travel, which
// follows the first listed branch. Expects a circuit accepted by CheckCircuitForAnalysis.
void OrientLoops(const TUklad& u, TEqMatrix& sign);

// Number of current sources before element e in Elementy: the position of source e among them.
int32_t CurrentSourceIndex(const TUklad& u, int32_t e);

// Number of current sources in Elementy.
int32_t CurrentSourceCount(const TUklad& u);

// Sum of the resistances on branch b, in list order from 0.
Extended BranchResistance(const TUklad& u, int32_t b);

// Adds to A (N = n + m rows of N + 1) the contributions of the branches loops i and j share:
// for i = j first the sources on them, then the resistors (DC) or the branch impedance
// Impedancje (AC), each with the product of the two loops' signs. n is the number of loops.
void AddLoopPair(const TUklad& u, const TEqMatrix& sign, int32_t n, TEqMatrix& A, int32_t i,
                 int32_t j);
void AddLoopPair(const TUklad& u, const TEqMatrixE& sign, int32_t n, TEqMatrixC& A, int32_t i,
                 int32_t j);
