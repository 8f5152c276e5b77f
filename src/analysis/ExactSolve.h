#pragma once
// The loop system solved again in exact rational arithmetic. Every value is taken as the
// shortest decimal that reads back to the stored number (what the user typed: 4.7 is 47/10, not
// the binary number nearest to it); in DC, and in AC at such an ω, the equations then have
// rational entries (1/(jωC) = −j/(ωC)) and a rational solution. The system is brought to integer
// rows and eliminated fraction-free (Bareiss), so the numbers stay as small as the minors they
// are; a system whose elimination would take more than kMaxExactWork is left unsolved with a
// note.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/Rational.h"
#include "model/Uklad.h"

struct TExactComplex {
    TRational Re, Im;
    friend bool operator==(const TExactComplex&, const TExactComplex&) = default;
};

// The shortest decimal text ("%.*Lg", C form) that reads back to v by the core's number parser;
// empty for a value that is not finite.
std::string ShortestDecimal(Extended v);
// That decimal as an exact rational; nothing for a value that is not finite.
std::optional<TRational> ExactDecimal(Extended v);

// Reduced fractions in C form, as the JSON output gives them: "12/71", "-3", "0",
// "-3/7+5/14j", "5/14j".
std::string FractionText(const TRational& q);
std::string FractionText(const TExactComplex& z);
// The same for a reader, spaced like the pages' decimals and with an imaginary fraction in
// brackets: "-3/7 + (5/14)j", "(5/14)j", "2 - 3j".
std::string FractionDisplay(const TExactComplex& z);
// The nearest Extended of an exact value.
TComplex ToComplex(const TExactComplex& z);

// The rows of the loop system of u (as Analyse forms it for that mode and ω, the sign table of
// its analysis a), in exact values: N rows of N + 1, the last column the right side.
using TExactMatrix = std::vector<std::vector<TExactComplex>>;
TExactMatrix ExactLoopMatrix(const TUklad& u, const TAnalysis& a);

// Fraction-free elimination of a square system (N rows of N + 1): the solution, or nothing when
// the matrix is singular. Determinant() of the same matrix (its first N columns).
std::optional<std::vector<TExactComplex>> SolveExactSystem(const TExactMatrix& A);
TExactComplex ExactDeterminant(const TExactMatrix& A);

// Hadamard's bound on the determinant of A's rows as the elimination scales them to integers,
// in bits: what its numbers may grow to.
int64_t ExactDeterminantBits(const TExactMatrix& A);

// The elimination's work, N³ times that bound, beyond which the exact solve is not tried: the
// full board with ordinary values takes about a third of it (AC: 70 unknowns, 3510 bits, a
// third of a second), and at the bound it still ends within about a second.
inline constexpr double kMaxExactWork = 4e9;

struct TExactSolution {
    bool Solved = false;
    std::string Note;              // why it was not solved (UTF-8, the language in use)
    std::vector<TExactComplex> X;  // the unknowns, in the analysis' order
    std::vector<TExactComplex> Currents, Voltages;  // one per branch, as TAnalysis has them
    TExactComplex Omega;                            // the ω solved at (0 in DC)
};

// The exact solution of the analysis a of u (Analyse of this very circuit). Never throws for a
// circuit the analysis solved: what it cannot do is said in Note.
TExactSolution SolveExact(const TUklad& u, const TAnalysis& a);
