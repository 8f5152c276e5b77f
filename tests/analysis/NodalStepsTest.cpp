// The worked solution by nodes: its numbers are the node-voltage solve's, its checks close and
// its currents are the loop method's; on a circuit checked by hand and on random ones, in DC and
// AC, with and without branches that have no impedance.
#include "analysis/NodalSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "analysis/Analysis.h"
#include "analysis/NodalAnalysis.h"
#include "platform/Errors.h"
#include "platform/Texts.h"
#include "support/CircuitBuilder.h"
#include "support/RandomGrid.h"
#include "support/RandomNet.h"
#include "support/Solved.h"
#include "support/StepCircuits.h"

namespace {

// Node t1 (point 2) is the reference; at d1 (point 5) the current law gives
// (G1 + G2)·V5 = −E1·G1 − J1, so V5 = −(0.12 + 0.01)/0.015 = −26/3 V, and I2 = 13/300 A.
TEST(NodalStepsTest, ADividerWorkedByHand) {
    SetLanguage(TLanguage::English);
    const TUklad u = Divider();
    const TWorkedSolution w = WorkNodalSolution(u, Solved(u, false));
    ASSERT_EQ(w.Steps.size(), 7u);
    EXPECT_EQ(w.Unknowns, (std::vector<std::string>{"V_5"}));
    EXPECT_EQ(w.Method, "cramer");
    const TWorkedStep& count = Step(w, TStepKind::Count);
    EXPECT_EQ(count.Items[0].Numeric,
              "Unknown potentials: n − p = 2 − 1 = 1; currents of branches without impedance: 0; "
              "1 in all.");
    // The node numbers are points', so the step says where they are, as the board counts.
    EXPECT_EQ(count.Notes.back(), "The nodes on the board (column, row): 2 (3, 1); 5 (3, 3).");
    SetLanguage(TLanguage::Polish);
    EXPECT_EQ(Step(WorkNodalSolution(u, Solved(u, false)), TStepKind::Count).Notes.back(),
              "Węzły na płytce (kolumna, wiersz): 2 (3, 1); 5 (3, 3).");
    SetLanguage(TLanguage::English);
    const TWorkedStep& y = Step(w, TStepKind::Impedances);
    EXPECT_EQ(y.Items[0].Symbolic, "G₁ = 1/R₁");
    EXPECT_EQ(y.Items[0].Numeric, "G₁ = 1/100 = 0.01 S");
    EXPECT_EQ(y.Items[2].Symbolic, "Y_5,5 = G₁ + G₂");
    EXPECT_EQ(y.Items[2].Numeric, "Y_5,5 = 0.015 S");
    const TWorkedStep& e = Step(w, TStepKind::Equations);
    ASSERT_EQ(e.Items.size(), 1u);
    EXPECT_EQ(e.Items[0].Label, "Node 5");
    EXPECT_EQ(e.Items[0].Point, 4);
    EXPECT_EQ(e.Items[0].Symbolic, "(G₁ + G₂)·V₅ = −E₁·G₁ − J₁");
    EXPECT_EQ(e.Items[0].Numeric, "0.015·V₅ = -0.13");
    EXPECT_EQ(e.Items[0].Text,
              "E₁ drives current out of the node, so with −; J₁ drives current out of the node, "
              "so with −");
    const TWorkedStep& s = Step(w, TStepKind::Solution);
    EXPECT_NEAR(static_cast<double>(s.Items.back().Value->re), -26.0 / 3, 1e-12);
    const TWorkedStep& c = Step(w, TStepKind::BranchCurrents);
    EXPECT_EQ(c.Items[1].Symbolic, "I₂ = (V₂ − V₅)·G₂");
    EXPECT_NEAR(static_cast<double>(c.Items[1].Value->re), 13.0 / 300, 1e-15);
    EXPECT_NE(c.Items[2].Text.find("the current source sets the current"), std::string::npos);
    for (const TStepItem& it : Step(w, TStepKind::Checks).Items) {
        ASSERT_GE(it.Residual, 0) << it.Label;
        EXPECT_LE(it.Residual, 1e-15) << it.Label;
    }
    SetLanguage(TLanguage::Polish);
    const TWorkedSolution pl = WorkNodalSolution(u, Solved(u, false));
    EXPECT_EQ(pl.Steps[0].Title, "1. Liczba niewiadomych");
    EXPECT_EQ(Step(pl, TStepKind::Equations).Items[0].Label, "Węzeł 5");
}

// The steps' numbers against SolveNodal's and the loop method's.
void ExpectStepsOf(const TUklad& u, const TAnalysis& loops, std::set<std::string>& methods,
                   int& wires) {
    const TWorkedSolution w = WorkNodalSolution(u, loops);
    const TNodalAnalysis n = AnalyseByNodes(u, loops.Mode, loops.Omega);
    const TNodeEquations& q = n.Nodal.Equations;
    const int32_t N = static_cast<int32_t>(q.Unknowns.size());
    methods.insert(w.Method);
    wires += static_cast<int>(q.Wires.size());
    ASSERT_EQ(w.Steps.size(), 7u);
    EXPECT_EQ(Step(w, TStepKind::Count).Items[0].Value->re, static_cast<Extended>(N));
    const TStepItem& m = Step(w, TStepKind::Matrix).Items[0];
    ASSERT_EQ(static_cast<int32_t>(m.Matrix.size()), N);
    for (int32_t i = 0; i < N; ++i) {
        for (int32_t j = 0; j < N; ++j) EXPECT_EQ(m.Matrix[i][j], q.Matrix[i][j]);
        EXPECT_EQ(m.Matrix[i][N], q.Rhs[i]);
    }
    const TWorkedStep& eq = Step(w, TStepKind::Equations);
    ASSERT_EQ(static_cast<int32_t>(eq.Items.size()), N);
    for (int32_t i = 0; i < N; ++i) EXPECT_EQ(*eq.Items[i].Value, q.Rhs[i]);
    std::set<int32_t> found;
    for (const TStepItem& it : Step(w, TStepKind::Solution).Items)
        for (int32_t k = 0; k < N; ++k)
            if (it.Label == q.Unknowns[k] && it.Value) {
                found.insert(k);
                EXPECT_EQ(*it.Value, q.Solution[k]);
            }
    EXPECT_EQ(static_cast<int32_t>(found.size()), N);
    for (const TStepItem& it : Step(w, TStepKind::BranchCurrents).Items)
        EXPECT_EQ(*it.Value, n.Nodal.Currents[it.Branch]) << it.Label;
    bool compared = false;
    for (const TStepItem& it : Step(w, TStepKind::Checks).Items) {
        ASSERT_GE(it.Residual, 0) << it.Label;
        EXPECT_LE(it.Residual, 1e-12) << it.Label << ": " << it.Numeric;
        // A node's currents sum to a printed 0, never to their rounding noise.
        if (it.Point >= 0) {
            EXPECT_TRUE(it.Numeric.ends_with(" = 0")) << it.Numeric;
        }
        compared = compared || it.Label == "max |I_nodes − I_loops|";
    }
    EXPECT_TRUE(compared);
    // Currents that are 0 in theory throughout compare against 1 mA (sources of up to 20 V, 1 A).
    Extended scale = 1e-3L;
    for (const TComplex& i : loops.BranchCurrents) scale = std::max(scale, std::hypot(i.re, i.im));
    for (std::size_t b = 0; b < loops.BranchCurrents.size(); ++b) {
        const TComplex d = CSub(n.Nodal.Currents[b], loops.BranchCurrents[b]);
        EXPECT_LE(std::hypot(d.re, d.im), 1e-12L * scale) << "I" << b + 1;
    }
}

TEST(NodalStepsTest, RandomGridsStepsAreTheNodalSolvesNumbers) {
    std::mt19937_64 rng(32);
    std::set<std::string> methods;
    int solved = 0, wires = 0;
    for (int trial = 0; trial < 80; ++trial) {
        const RandomCircuit rc =
            RandomGrid(rng, 1 + trial % 2, 1 + (trial / 2) % 4, trial % 3 == 1);
        TAnalysis a;
        try {
            a = Solved(rc.u, rc.ac);
        } catch (const ECircuitError&) {
            continue;
        }
        ++solved;
        SCOPED_TRACE(trial);
        ExpectStepsOf(rc.u, a, methods, wires);
    }
    EXPECT_GT(solved, 50);
    EXPECT_EQ(methods, (std::set<std::string>{"cramer", "gauss", "direct"}));
}

TEST(NodalStepsTest, RandomNetsWithBranchesWithoutImpedance) {
    std::mt19937_64 rng(33);
    std::set<std::string> methods;
    int solved = 0, wires = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const bool ac = trial % 2 == 1;
        const TUklad u = ngspice::Build(RandomNet(rng));
        TAnalysis a;
        try {
            ClearFpuErrors();
            a = Solved(u, ac);
            (void)AnalyseByNodes(u, a.Mode, a.Omega);
        } catch (const EAmpernikError&) {
            continue;
        }
        ++solved;
        SCOPED_TRACE(trial);
        ExpectStepsOf(u, a, methods, wires);
    }
    EXPECT_GT(solved, 60);
    EXPECT_GT(wires, 10);
}

}  // namespace
