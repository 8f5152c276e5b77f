// The exact solve: values taken as typed, fractions in C form, and on random circuits (current
// sources and capacitors included, DC and AC) a rational solution that obeys Kirchhoff's laws
// exactly and agrees with a plain Gauss-Jordan solve of its own rows and with the analysis.
#include "analysis/ExactSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/LoopEquations.h"
#include "bench/FullMeshCircuit.h"
#include "platform/Errors.h"
#include "platform/Texts.h"
#include "support/CircuitBuilder.h"
#include "support/RandomGrid.h"
#include "support/Solved.h"

namespace {

TEST(ExactSolveTest, ValuesAreTheShortestDecimalsThatReadBack) {
    const struct {
        Extended v;
        const char* decimal;
        const char* fraction;
    } cases[] = {{4.7L, "4.7", "47/10"},
                 {0.1L, "0.1", "1/10"},
                 {-2.5e-6L, "-2.5e-06", "-1/400000"},
                 {1e20L, "1e+20", "100000000000000000000"},
                 {0, "0", "0"},
                 {314.159L, "314.159", "314159/1000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestDecimal(c.v), c.decimal);
        EXPECT_EQ(FractionText(*ExactDecimal(c.v)), c.fraction);
    }
    // A double's nearest long double still reads back as the double's digits were not typed:
    // the shortest decimal of the stored number is what counts.
    EXPECT_EQ(std::strtold(ShortestDecimal(0.1).c_str(), nullptr), static_cast<Extended>(0.1));
    EXPECT_FALSE(ExactDecimal(INFINITY).has_value());
}

TEST(ExactSolveTest, FractionsInCForm) {
    // The imaginary fraction bracketed, so that "377/865j" is never read as 377/(865j).
    const std::pair<TExactComplex, const char*> cases[] = {
        {{TRational(-3, 7), TRational(5, 14)}, "-3/7 + (5/14)j"},
        {{TRational(57, 1730), TRational(-377, 865)}, "57/1730 - (377/865)j"},
        {{TRational(12, 71), 0}, "12/71"},
        {{0, TRational(-5, 14)}, "-(5/14)j"},
        {{0, TRational(5, 7)}, "(5/7)j"},
        {{TRational(6, 3), TRational(-1)}, "2 - 1j"},
        {{0, TRational(3)}, "3j"},
    };
    for (const auto& [z, text] : cases) EXPECT_EQ(FractionDisplay(z), text);
    // The JSON output keeps the compact C form.
    EXPECT_EQ(FractionText(TExactComplex{TRational(-3, 7), TRational(5, 14)}), "-3/7+5/14j");
    EXPECT_EQ(FractionText(TExactComplex{TRational(12, 71), 0}), "12/71");
    EXPECT_EQ(FractionText(TExactComplex{0, TRational(-5, 14)}), "-5/14j");
    EXPECT_EQ(FractionText(TExactComplex{TRational(6, 3), TRational(-1)}), "2-1j");
    const TComplex z = ToComplex({TRational(12, 71), TRational(-1, 3)});
    EXPECT_EQ(z.re, 12.0L / 71);
    EXPECT_EQ(z.im, -1.0L / 3);
}

// 1.2 V across 4.7 Ω and 2.4 Ω: 12/71 A, where the binary values would give no short fraction.
TEST(ExactSolveTest, OneLoopGivesTheFractionByHand) {
    CircuitBuilder b;
    const int32_t a = b.Node(0, 0), c = b.Node(96, 0);
    const int32_t g0 = b.Branch({a, c});
    const int32_t g1 = b.Branch({c, b.Bend(96, 96), b.Bend(0, 96), a});
    b.Source(g0, {1.2L, 0}, "1");
    b.Resistor(g0, 4.7L, "1");
    b.Resistor(g1, 2.4L, "2");
    b.Loop({g0, g1});
    const TUklad u = b.Take();
    const TExactSolution s = SolveExact(u, Solved(u, false));
    ASSERT_TRUE(s.Solved) << s.Note;
    EXPECT_EQ(FractionText(s.X[0]), "12/71");
    EXPECT_EQ(FractionText(s.Currents[0]), "12/71");
    EXPECT_EQ(FractionText(s.Currents[1]), "12/71");
    EXPECT_EQ(FractionText(s.Voltages[1]), "144/355");  // 2.4 · 12/71
}

// An independent solve of the same rows: Gauss-Jordan in plain rationals.
std::vector<TExactComplex> GaussJordan(TExactMatrix A) {
    const std::size_t N = A.size();
    auto mul = [](const TExactComplex& a, const TExactComplex& b) {
        return TExactComplex{a.Re * b.Re - a.Im * b.Im, a.Re * b.Im + a.Im * b.Re};
    };
    auto inv = [](const TExactComplex& a) {
        const TRational d = a.Re * a.Re + a.Im * a.Im;
        return TExactComplex{a.Re / d, -a.Im / d};
    };
    for (std::size_t k = 0; k < N; ++k) {
        std::size_t p = k;
        while (Sign(A[p][k].Re) == 0 && Sign(A[p][k].Im) == 0) ++p;
        std::swap(A[p], A[k]);
        const TExactComplex f = inv(A[k][k]);
        for (auto& z : A[k]) z = mul(z, f);
        for (std::size_t i = 0; i < N; ++i) {
            if (i == k) continue;
            const TExactComplex g = A[i][k];
            for (std::size_t j = 0; j <= N; ++j) {
                const TExactComplex t = mul(g, A[k][j]);
                A[i][j].Re -= t.Re;
                A[i][j].Im -= t.Im;
            }
        }
    }
    std::vector<TExactComplex> x;
    for (auto& row : A) x.push_back(row[N]);
    return x;
}

TRational Value(Extended v) {
    return *ExactDecimal(v);
}

TEST(ExactSolveTest, RandomCircuitsSolveExactlyAndObeyKirchhoffsLaws) {
    std::mt19937_64 rng(20270102);
    int solved = 0;
    for (int trial = 0; trial < 60; ++trial) {
        RandomCircuit rc = RandomGrid(rng, 1 + trial % 3, 1 + trial % 4, trial % 2 == 1);
        const TUklad& u = rc.u;
        TAnalysis a;
        try {
            a = Solved(u, rc.ac);
        } catch (const ECircuitError&) {
            continue;  // a current source cut off, say: the analysis refuses it, so no exact solve
        }
        ++solved;
        SCOPED_TRACE(trial);
        const TExactSolution s = SolveExact(u, a);
        ASSERT_TRUE(s.Solved) << s.Note;
        // The rows are the analysis' rows, up to the rounding of its entries.
        const TExactMatrix A = ExactLoopMatrix(u, a);
        const int32_t N = a.Loops.A.RowCount();
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j <= N; ++j) {
                const TComplex z = ToComplex(A[i][j]), f = a.Loops.A[i][j];
                EXPECT_NEAR(static_cast<double>(z.re), static_cast<double>(f.re),
                            1e-15 * (1 + std::fabs(static_cast<double>(f.re))));
                EXPECT_NEAR(static_cast<double>(z.im), static_cast<double>(f.im),
                            1e-15 * (1 + std::fabs(static_cast<double>(f.im))));
            }
        EXPECT_EQ(s.X, GaussJordan(A));
        // Near the analysis' own solution.
        for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
            const TComplex e = ToComplex(s.Currents[b]), f = a.BranchCurrents[b];
            EXPECT_NEAR(static_cast<double>(std::hypot(e.re - f.re, e.im - f.im)), 0,
                        1e-9 * (1 + static_cast<double>(std::hypot(f.re, f.im))));
        }
        // Current law at every node, exactly.
        std::vector<TExactComplex> out(u.Punkty.size(), TExactComplex{0, 0});
        for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
            const TGalaz& g = u.Galezie[b];
            out[g.Punkty.front()].Re += s.Currents[b].Re;
            out[g.Punkty.front()].Im += s.Currents[b].Im;
            out[g.Punkty.back()].Re -= s.Currents[b].Re;
            out[g.Punkty.back()].Im -= s.Currents[b].Im;
        }
        for (const TExactComplex& z : out) EXPECT_EQ(z, (TExactComplex{0, 0}));
        // Voltage law round every loop, exactly: drops on the branches less their sources.
        const int32_t n = static_cast<int32_t>(u.Oczka.size());
        for (int32_t l = 0; l < n; ++l) {
            TExactComplex sum{0, 0};
            for (std::size_t p = 0; p < u.Oczka[l].size(); ++p) {
                const int32_t b = u.Oczka[l][p];
                const int sign = a.Loops.Sign[l][p] < 0 ? -1 : 1;
                TExactComplex drop = s.Voltages[b];
                int32_t k = 0;
                for (int32_t e = 0; e < static_cast<int32_t>(u.Elementy.size()); ++e) {
                    TElement* el = u.Elementy[e].get();
                    const bool here =
                        std::find(u.Galezie[b].Elementy.begin(), u.Galezie[b].Elementy.end(), e) !=
                        u.Galezie[b].Elementy.end();
                    if (const auto* z = ElementAs<TZrodlo>(el); z && here) {
                        drop.Re -= el->Kierunek * Value(z->Wartosc.re);
                        if (rc.ac) drop.Im -= el->Kierunek * Value(z->Wartosc.im);
                    }
                    if (ElementAs<TZrodloPr>(el)) {
                        if (here) {
                            drop.Re -= el->Kierunek * s.X[n + k].Re;
                            drop.Im -= el->Kierunek * s.X[n + k].Im;
                        }
                        ++k;
                    }
                }
                sum.Re += sign * drop.Re;
                sum.Im += sign * drop.Im;
            }
            EXPECT_EQ(sum, (TExactComplex{0, 0})) << "loop " << l;
        }
    }
    EXPECT_GT(solved, 40);
}

// Every other resistor far down the exponent range: the rows' integers mix ones and powers of
// ten of thousands of digits, the determinant would outgrow the bound, and the solve says so
// instead of working.
TEST(ExactSolveTest, NumbersTooLargeAreANoteNotAWait) {
    TUklad u = bench::FullMesh();
    bool small = false;
    for (auto& e : u.Elementy)
        if (auto* r = ElementAs<TRezystor>(e.get()); r && (small = !small)) r->Wartosc *= 1e-4500L;
    const TAnalysis a = Analyse(u, TAnalysisMode::DC, 0);
    SetLanguage(TLanguage::English);
    const TExactSolution s = SolveExact(u, a);
    SetLanguage(TLanguage::Polish);
    EXPECT_FALSE(s.Solved);
    EXPECT_TRUE(s.X.empty());
    EXPECT_EQ(s.Note.rfind("The exact solution was not computed: its numbers would grow to ", 0),
              0u)
        << s.Note;
}

TEST(ExactSolveTest, DeterminantOfATwoByTwoByHand) {
    const TExactMatrix A = {{{TRational(3, 2), 0}, {2, 1}, {0, 0}},
                            {{1, -1}, {TRational(1, 3), 0}, {0, 0}}};
    // 3/2 · 1/3 − (2 + j)(1 − j) = 1/2 − (3 − j) = −5/2 + j
    EXPECT_EQ(ExactDeterminant(A), (TExactComplex{TRational(-5, 2), 1}));
    const TExactMatrix S = {{{1, 0}, {2, 0}, {1, 0}}, {{2, 0}, {4, 0}, {1, 0}}};
    EXPECT_EQ(ExactDeterminant(S), (TExactComplex{0, 0}));
    EXPECT_FALSE(SolveExactSystem(S).has_value());
}

TEST(ExactSolveTest, TheFullBoardSolvesExactlyInDcAndAc) {
    TUklad u = bench::FullMesh();
    for (bool ac : {false, true}) {
        SCOPED_TRACE(ac);
        const TAnalysis a = Analyse(u, ac ? TAnalysisMode::AC : TAnalysisMode::DC, 314.159L);
        const TExactSolution s = SolveExact(u, a);
        ASSERT_TRUE(s.Solved) << s.Note;
        for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
            const TComplex e = ToComplex(s.Currents[b]), f = a.BranchCurrents[b];
            EXPECT_NEAR(static_cast<double>(e.re), static_cast<double>(f.re), 1e-9);
            EXPECT_NEAR(static_cast<double>(e.im), static_cast<double>(f.im), 1e-9);
        }
    }
}

}  // namespace
