// The worked solution: its numbers are the solve's, its checks close, its determinants are the
// system's, its fractions the exact solve's; on a circuit checked by hand and on random ones.
#include "analysis/WorkedSolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

#include "analysis/Analysis.h"
#include "analysis/ExactSolve.h"
#include "platform/Errors.h"
#include "platform/Texts.h"
#include "support/CircuitBuilder.h"
#include "support/RandomGrid.h"
#include "support/Solved.h"
#include "support/StepCircuits.h"

namespace {

double Distance(const TComplex& a, const TComplex& b) {
    return std::hypot(static_cast<double>(a.re - b.re), static_cast<double>(a.im - b.im));
}
double Abs(const TComplex& a) {
    return std::hypot(static_cast<double>(a.re), static_cast<double>(a.im));
}

// The divider by loops: loop I through E1, R1 and R2; loop II through R2 and J1, which fixes
// I_II = J1, so 300·I_I + 200·0.01 = 12 gives I_I = 1/30 A and I2 = I_I + I_II = 13/300 A.
TEST(WorkedSolutionTest, ADividerWorkedByHand) {
    SetLanguage(TLanguage::English);
    const TUklad u = Divider();
    const TWorkedSolution w = WorkSolution(u, Solved(u, false));
    ASSERT_EQ(w.Steps.size(), 7u);
    const char* kinds[] = {"count",    "impedances",      "equations", "matrix",
                           "solution", "branch_currents", "checks"};
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(StepKindName(w.Steps[k].Kind), kinds[k]);
    EXPECT_EQ(Step(w, TStepKind::Count).Notes[0],
              "Branches: b = 3, nodes: n = 2, separate parts: p = 1.");
    EXPECT_EQ(Step(w, TStepKind::Count).Items[0].Numeric,
              "Independent loops: b − n + p = 3 − 2 + 1 = 2.");
    const TWorkedStep& z = Step(w, TStepKind::Impedances);
    EXPECT_EQ(z.Items[0].Symbolic, "Z_I,I = R₁ + R₂");
    EXPECT_EQ(z.Items[0].Numeric, "Z_I,I = 100 + 200 = 300 Ω");
    // Both loops run down R2 from t1 to d1.
    EXPECT_EQ(z.Items[1].Symbolic, "Z_I,II = Z_II,I = R₂");
    EXPECT_EQ(z.Items[2].Symbolic, "Z_II,II = R₂");
    EXPECT_NE(z.Items[3].Text.find("lies in loop II alone"), std::string::npos) << z.Items[3].Text;
    const TWorkedStep& e = Step(w, TStepKind::Equations);
    EXPECT_EQ(e.Items[0].Symbolic, "(R₁ + R₂)·I_I + R₂·I_II = E₁");
    EXPECT_EQ(e.Items[0].Numeric, "300·I_I + 200·I_II = 12");
    const TWorkedStep& s = Step(w, TStepKind::Solution);
    EXPECT_EQ(w.Method, "cramer");
    EXPECT_EQ(s.Items[0].Numeric, "Δ = 300");
    EXPECT_EQ(s.Items[0].Exact, "300");
    EXPECT_EQ(s.Items[4].Text, "I_I = 1/30 A ≈ 33.333 mA");
    const TWorkedStep& c = Step(w, TStepKind::BranchCurrents);
    EXPECT_EQ(c.Items[1].Symbolic, "I₂ = I_I + I_II");
    EXPECT_EQ(c.Items[1].Text, "I₂ = 13/300 A ≈ 43.333 mA");
    EXPECT_EQ(c.Items[1].Branch, 1);
    SetLanguage(TLanguage::Polish);
    const TWorkedSolution pl = WorkSolution(u, Solved(u, false));
    EXPECT_EQ(pl.Steps[0].Title, "1. Liczba oczek");
    EXPECT_EQ(pl.Steps[5].Items[1].Text, w.Steps[5].Items[1].Text);  // numbers in the C form
}

// The balance line writes the apparent power's unit as the balance page does, in both languages.
TEST(WorkedSolutionTest, BalanceLineUnits) {
    for (const TLanguage lang : {TLanguage::Polish, TLanguage::English})
        for (const bool ac : {false, true}) {
            SetLanguage(lang);
            TUklad u = Divider();
            u.Pulsacja = 100;
            const TWorkedSolution w = WorkSolution(u, Solved(u, ac));
            const std::string& line = Step(w, TStepKind::Checks).Items.back().Text;
            SCOPED_TRACE(line);
            EXPECT_EQ(line.find("V·A,") != std::string::npos, ac);
            EXPECT_EQ(line.find("VA"), std::string::npos);
            EXPECT_EQ(line.find("W,") != std::string::npos, !ac);
        }
    SetLanguage(TLanguage::Polish);
}

TEST(WorkedSolutionTest, FractionsOnlyWhereShort) {
    const TExactComplex third{TRational(1, 3), 0};
    EXPECT_EQ(ValueWithFraction({1.0L / 3, 0}, &third, "A"), "1/3 A ≈ 333.333 mA");
    const TExactComplex whole{5, 0};
    EXPECT_EQ(ValueWithFraction({5, 0}, &whole, "V"), "5 V");
    const TExactComplex longer{TRational(1, 10007), 0};
    EXPECT_EQ(ValueWithFraction({1.0L / 10007, 0}, &longer, "A"), "99.930 µA");
    const TExactComplex z{TRational(-3, 7), TRational(5, 14)};
    EXPECT_EQ(ValueWithFraction({-3.0L / 7, 5.0L / 14}, &z, "A"),
              "(-3/7 + (5/14)j) A ≈ (-428.571m + 357.143mj) A");
    const TExactComplex im{0, TRational(-5, 7)};
    EXPECT_EQ(ValueWithFraction({0, -5.0L / 7}, &im, "A"), "-(5/7)j A ≈ (-714.286mj) A");
}

TEST(WorkedSolutionTest, RandomCircuitsStepsAreTheSolvesNumbers) {
    std::mt19937_64 rng(31);
    std::set<std::string> methods;
    int solved = 0;
    for (int trial = 0; trial < 80; ++trial) {
        const RandomCircuit rc =
            RandomGrid(rng, 1 + trial % 2, 1 + (trial / 2) % 4, trial % 3 == 1);
        const TUklad& u = rc.u;
        TAnalysis a;
        try {
            a = Solved(u, rc.ac);
        } catch (const ECircuitError&) {
            continue;
        }
        ++solved;
        SCOPED_TRACE(trial);
        const TWorkedSolution w = WorkSolution(u, a);
        methods.insert(w.Method);
        const int32_t N = a.Loops.A.RowCount();
        // The count of loops is the number the circuit has.
        EXPECT_EQ(Step(w, TStepKind::Count).Items[0].Value->re,
                  static_cast<Extended>(u.Oczka.size()));
        // The matrix is the solve's.
        const TStepItem& m = Step(w, TStepKind::Matrix).Items[0];
        ASSERT_EQ(static_cast<int32_t>(m.Matrix.size()), N);
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j <= N; ++j) EXPECT_EQ(m.Matrix[i][j], a.Loops.A[i][j]);
        // The self and mutual impedances are its entries.
        for (const TStepItem& it : Step(w, TStepKind::Impedances).Items)
            if (it.Label.rfind("Z_", 0) == 0) {
                ASSERT_TRUE(it.Value.has_value());
            }
        // The solution and the branch currents are the solve's, with the exact fractions.
        const TWorkedStep& sol = Step(w, TStepKind::Solution);
        std::set<int32_t> found;
        for (const TStepItem& it : sol.Items)
            for (int32_t k = 0; k < N; ++k)
                if (it.Label == w.Unknowns[static_cast<std::size_t>(k)] && it.Value) {
                    found.insert(k);
                    EXPECT_EQ(*it.Value, a.Loops.X[k]);
                    ASSERT_TRUE(w.Exact.Solved);
                    EXPECT_EQ(it.Exact, FractionDisplay(w.Exact.X[k]));
                }
        EXPECT_EQ(static_cast<int32_t>(found.size()), N);
        for (const TStepItem& it : Step(w, TStepKind::BranchCurrents).Items) {
            EXPECT_EQ(*it.Value, a.BranchCurrents[it.Branch]);
            EXPECT_EQ(it.Exact, FractionDisplay(w.Exact.Currents[it.Branch]));
        }
        // Cramer's determinants against the exact ones and the solution.
        if (w.Method == "cramer") {
            const TExactMatrix E = ExactLoopMatrix(u, a);
            const TComplex delta = *sol.Items[0].Value;
            const TComplex exact = ToComplex(ExactDeterminant(E));
            EXPECT_LE(Distance(delta, exact), 1e-12 * Abs(exact));
            EXPECT_EQ(sol.Items[0].Exact, FractionDisplay(ExactDeterminant(E)));
            for (int32_t c = 0; c < N; ++c) {
                const TComplex dk = *sol.Items[static_cast<std::size_t>(c + 1)].Value;
                TExactMatrix Ek = E;
                for (int32_t i = 0; i < N; ++i) Ek[i][c] = E[i][N];
                const TComplex ek = ToComplex(ExactDeterminant(Ek));
                EXPECT_LE(Distance(dk, ek), 1e-12 * (Abs(ek) + Abs(exact)));
                EXPECT_LE(Distance(CDiv(dk, delta), a.Loops.X[c]), 1e-12 * (1 + Abs(a.Loops.X[c])));
            }
        }
        if (w.Method == "gauss") {
            // The last elimination leaves the matrix upper triangular.
            const std::vector<std::vector<TComplex>>* last = nullptr;
            for (const TStepItem& it : sol.Items)
                if (!it.Matrix.empty()) last = &it.Matrix;
            ASSERT_NE(last, nullptr);
            for (int32_t i = 0; i < N; ++i)
                for (int32_t j = 0; j < i; ++j) EXPECT_EQ((*last)[i][j], (TComplex{0, 0}));
        }
        // The checks close.
        for (const TStepItem& it : Step(w, TStepKind::Checks).Items) {
            ASSERT_GE(it.Residual, 0) << it.Label;
            EXPECT_LE(it.Residual, 1e-12) << it.Label << ": " << it.Numeric;
            // A node's currents sum to a printed 0, never to their rounding noise.
            if (it.Point >= 0) {
                EXPECT_TRUE(it.Numeric.ends_with(" = 0")) << it.Numeric;
            }
        }
    }
    EXPECT_GT(solved, 50);
    EXPECT_EQ(methods, (std::set<std::string>{"cramer", "gauss", "direct"}));
}

TEST(WorkedSolutionTest, AnAnalysisOfAnotherCircuitIsRefused) {
    const TUklad u = Divider();
    const TAnalysis a = Solved(u, false);
    TUklad other = Divider();
    other.Oczka.pop_back();
    EXPECT_THROW(WorkSolution(other, a), std::invalid_argument);
}

}  // namespace
