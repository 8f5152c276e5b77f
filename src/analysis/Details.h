#pragma once
// How the results came about and that they close: the loop system as the analyses build and
// solve it, the voltage, current and power of every element, the node potentials and the power
// balance. Values are the complex phasors the analysis works with (effective values when the
// sources are entered as effective values); DC gives real numbers with zero imaginary parts.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "model/Uklad.h"

// One symbol of a coefficient: element Element taken Count times (−1 for a minus sign).
struct TTerm {
    int32_t Element = 0;
    int32_t Count = 0;
};

// The loop equations: one row per loop (Σ_j Z_ij·I_j − Σ ±U_J + Σ ±U_C = Σ ±E), then one per
// current source (Σ ±I_l = J), then in DC one per capacitor (Σ ±I_l = 0: its branch carries no
// current). Unknowns: the loop currents in loop order, then the current-source voltages, then in
// DC the capacitor voltages (each the drop along its branch), each group in element order.
struct TLoopEquations {
    int32_t Loops = 0;                          // n: the first n unknowns are loop currents
    std::vector<std::string> Unknowns;          // "I_I", ..., "U_J1", ..., "U_C1" (UTF-8)
    std::vector<int32_t> SourceElements;        // the element of each unknown after the loops
    std::vector<std::vector<TComplex>> Matrix;  // N rows of N
    std::vector<TComplex> Rhs, Solution;
    // The same equations in symbols. Terms[i][j] for a loop row and a loop column: the
    // resistors (DC) or resistors, inductors and capacitors (AC) of the branches the two loops
    // share, each with its signed count; elsewhere one term whose Count is the ±1 of the
    // matrix and whose Element is the current source or capacitor. RhsTerms[i]: the voltage
    // sources of loop i with their signs, or the current source of row i (none for a
    // capacitor's row, whose right side is 0).
    std::vector<std::vector<std::vector<TTerm>>> Terms;
    std::vector<std::vector<TTerm>> RhsTerms;
};

// Element e on branch Branch, Power = Voltage·conj(Current) in both kinds. A resistor, inductor
// or capacitor: Voltage is the potential drop across it in the branch's direction (from its first
// point towards its last), Current the branch current in that direction, Power the power it
// receives. A source: Voltage is its own voltage in its own direction, the potential at its
// arrow's head less that at its tail (E, or the current source's U_J: "+" at the head), Current
// the current through it in that direction (J for a current source), Power the power it delivers
// (negative where the circuit drives power into it).
struct TElementResult {
    int32_t Element = 0;
    int32_t Branch = 0;
    TComplex Voltage{0, 0};
    TComplex Current{0, 0};
    TComplex Power{0, 0};
};

// A node (an end point of a branch, index into Punkty) and its potential; the lowest-numbered
// node of each connected part of the circuit is at 0 V.
struct TNodePotential {
    int32_t Point = 0;
    TComplex Potential{0, 0};
};

// Delivered: the sum of the sources' powers; Received: the sum over resistors, inductors and
// capacitors (in DC a capacitor's current, and so its power, is zero); Residual:
// |Delivered − Received| / Σ |S| over every element (0 when nothing carries power).
struct TPowerBalance {
    TComplex Delivered{0, 0};
    TComplex Received{0, 0};
    Extended Residual = 0;
};

struct TCircuitDetails {
    bool Ac = false;
    TLoopEquations Equations;
    std::vector<TElementResult> Elements;  // in element order; an element on no branch is left out
    std::vector<TNodePotential> Nodes;     // ascending point index
    TPowerBalance Balance;
};

// Everything above, derived from the analysis a of u (Analyse of this very circuit): its loop
// system, branch currents and angular frequency. An analysis whose loop system does not fit u
// throws std::invalid_argument.
TCircuitDetails ComputeDetails(const TUklad& u, const TAnalysis& a);
