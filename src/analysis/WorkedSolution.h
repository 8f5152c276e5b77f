#pragma once
// The worked solution of a solved circuit, in the seven steps a student follows: how many loops
// the drawing needs, the self and mutual impedances (and what the current sources add), each
// loop's equation in symbols and in numbers, the matrix, its solution (Cramer's determinants up to
// three unknowns, Gaussian elimination up to six, the result alone beyond), the branch currents
// from the loop currents, and the checks (Kirchhoff's two laws and the power balance). The
// texts are UTF-8 in the language in use, numbers in the C form; every number is also given as
// a value, so that each output (JSON, pages, LaTeX, the window) writes it its own way. Only
// reads the analysis: nothing is solved again but the determinants and the exact fractions.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/ExactSolve.h"
#include "model/Uklad.h"

enum class TStepKind { Count, Impedances, Equations, Matrix, Solution, BranchCurrents, Checks };

// "count", "impedances", "equations", "matrix", "solution", "branch_currents", "checks".
std::string_view StepKindName(TStepKind kind);

// One statement of a step. Label says what it is ("Z_I,II", "I₅", "Δ₁", a node's name),
// Symbolic the formula in symbols and Numeric the same with numbers (either may be empty),
// Text words around them. Value is its number where it has one, Exact its reduced fraction in
// C form where the exact solve gave one. Residual is a check's relative residual (−1: none).
// Branch, Loop and Point name what the board highlights (−1: nothing).
struct TStepItem {
    std::string Label, Symbolic, Numeric, Text;
    std::optional<TComplex> Value;
    std::string Exact;
    Extended Residual = -1;
    int32_t Branch = -1, Loop = -1, Point = -1;
    // A matrix shown with the item (the system, an elimination step): rows of N + 1.
    std::vector<std::vector<TComplex>> Matrix;
};

struct TWorkedStep {
    TStepKind Kind = TStepKind::Count;
    std::string Title;
    std::vector<std::string> Notes;  // the step's words: what it does and by what rule
    std::vector<TStepItem> Items;
    std::vector<int32_t> Branches, Loops;  // the step's highlights on the board
};

struct TWorkedSolution {
    bool Ac = false;
    Extended Omega = 0;
    std::vector<std::string> Unknowns;  // "I_I", ..., "U_J1", ... (plain, as in the JSON)
    std::vector<TWorkedStep> Steps;     // the seven steps, in order
    TExactSolution Exact;               // the exact solve (Solved false with a note when not)
    // "cramer", "gauss" or "direct": how step 5 solves.
    std::string Method;
};

// Up to this many unknowns the solution is shown by Cramer's rule, up to the second by
// Gaussian elimination.
inline constexpr int32_t kCramerMax = 3;
inline constexpr int32_t kGaussMax = 6;
// A fraction is shown beside its decimal where its reduced denominator is at most this.
inline constexpr int32_t kShownDenominator = 9999;

// The worked solution of analysis a of u (Analyse of this very circuit; an analysis of another
// circuit throws std::invalid_argument as ComputeDetails does).
TWorkedSolution WorkSolution(const TUklad& u, const TAnalysis& a);

// The steps' numbers: six significant digits in the C form, a zero "0" (never "-0"), a part
// below the other's rounding dropped ("10", not "10 - 2.7e-20j").
std::string StepNumber(Extended v);
std::string StepNumber(TComplex z);
// Digits as subscripts: "I12" → "I₁₂".
std::string StepSubscript(const std::string& s);

// The symbol of element e in formulas: "R₁", "jωL₂", "1/(jωC₃)" (AC), "E₁", "J₁"; digits of its
// name as subscripts.
std::string ElementSymbol(const TUklad& u, int32_t e, bool ac);
// "I₅" for branch b (0-based).
std::string BranchCurrentSymbol(int32_t b);

// A fraction beside a value where it is short: "12/71 A ≈ 169.014 mA", or the value alone
// ("169.014 mA"); unit is "A", "V", "Ω" or empty.
std::string ValueWithFraction(const TComplex& v, const TExactComplex* exact, std::string_view unit);
// Whether the reduced denominators of z are at most kShownDenominator.
bool ShortFraction(const TExactComplex& z);

// The determinant of an N × N complex matrix (rows of at least N entries) by expansion along
// the first row; for the small systems of Cramer's rule.
TComplex SmallDeterminant(const std::vector<std::vector<TComplex>>& M, int32_t N);

// A solved linear system as the solution step shows it, for either method.
struct TShownSystem {
    std::vector<std::vector<TComplex>> Matrix;  // N rows of N + 1, the right side last
    const std::vector<std::string>* Unknowns = nullptr;
    const std::vector<TComplex>* Solution = nullptr;
    // The exact solve (its fractions of the unknowns and its note) and the exact rows (the
    // determinants' fractions), where the method has them.
    const TExactSolution* Exact = nullptr;
    const TExactMatrix* ExactMatrix = nullptr;
    // A negative factor bracketed too: "(-2) / 5" rather than "-2 / 5".
    bool BracketNegatives = false;
    // Sets what the board highlights for unknown k and gives its unit.
    std::function<std::string_view(int32_t k, TStepItem& it)> Mark;
};
// The solution step: Cramer's determinants up to kCramerMax unknowns, Gaussian elimination step
// by step up to kGaussMax, the result alone beyond; method becomes "cramer", "gauss" or "direct".
TWorkedStep SolutionStep(const TShownSystem& s, std::string& method);
