// The results beyond the branch currents: the loop system as built, element voltages, currents
// and powers, node potentials and the power balance, on hand-checked circuits and against
// ngspice on random ones.
#include "analysis/Details.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/LoopEquations.h"
#include "platform/Errors.h"
#include "support/CircuitBuilder.h"
#include "support/DcSteadyState.h"
#include "support/Ngspice.h"
#include "support/Solved.h"

namespace {

using namespace ngspice;

double Abs(const TComplex& z) {
    return std::hypot(static_cast<double>(z.re), static_cast<double>(z.im));
}

TComplex Conj(const TComplex& z) {
    return {z.re, -z.im};
}

TCircuitDetails Details(const TUklad& u, bool ac) {
    return ComputeDetails(u, Solved(u, ac));
}

bool IsSource(const TElement& e) {
    return e.Kind() == TElementKind::Zrodlo || e.Kind() == TElementKind::ZrodloPr;
}

// One loop of two branches between a and b: branch 1 from a to b with the source, branch 2
// from b to a with 5 Ω.
TUklad OneLoop(bool currentSource, int8_t d) {
    CircuitBuilder b;
    const int32_t a = b.Node(0, 0), c = b.Node(96, 0);
    const int32_t g0 = b.Branch({a, c});
    const int32_t g1 = b.Branch({c, b.Bend(96, 96), b.Bend(0, 96), a});
    if (currentSource)
        b.CurrentSource(g0, {1, 0}, "1", d);
    else
        b.Source(g0, {10, 0}, "1", d);
    b.Resistor(g1, currentSource ? 3 : 5, "1");
    b.Loop({g0, g1});
    return b.Take();
}

TEST(DetailsTest, OneLoopWithAVoltageSource) {
    for (int8_t d : {1, -1}) {
        SCOPED_TRACE(d);
        const TUklad u = OneLoop(false, d);
        ClearFpuErrors();
        const TCircuitDetails r = Details(u, false);
        const TLoopEquations& q = r.Equations;
        EXPECT_EQ(q.Unknowns, (std::vector<std::string>{"I_I"}));
        ASSERT_EQ(q.Matrix.size(), 1u);
        EXPECT_EQ(q.Matrix[0][0].re, 5);
        EXPECT_EQ(q.Rhs[0].re, 10 * d);
        EXPECT_NEAR(static_cast<double>(q.Solution[0].re), 2.0 * d, 1e-15);
        // R1 on loop I with itself, E1 on the right with the source's orientation.
        ASSERT_EQ(q.Terms[0][0].size(), 1u);
        EXPECT_EQ(q.Terms[0][0][0].Element, 1);
        EXPECT_EQ(q.Terms[0][0][0].Count, 1);
        ASSERT_EQ(q.RhsTerms[0].size(), 1u);
        EXPECT_EQ(q.RhsTerms[0][0].Element, 0);
        EXPECT_EQ(q.RhsTerms[0][0].Count, d);

        ASSERT_EQ(r.Elements.size(), 2u);
        const TElementResult& e = r.Elements[0];
        const TElementResult& res = r.Elements[1];
        // The source in its own direction: E and 2 A through it, 20 W delivered either way
        // round.
        EXPECT_EQ(e.Voltage.re, 10);
        EXPECT_NEAR(static_cast<double>(e.Current.re), 2.0, 1e-14);
        EXPECT_NEAR(static_cast<double>(e.Power.re), 20, 1e-13);
        EXPECT_NEAR(static_cast<double>(res.Voltage.re), 10.0 * d, 1e-14);
        EXPECT_NEAR(static_cast<double>(res.Power.re), 20, 1e-13);
        EXPECT_EQ(res.Branch, 1);
        EXPECT_NEAR(static_cast<double>(r.Balance.Delivered.re), 20, 1e-13);
        EXPECT_NEAR(static_cast<double>(r.Balance.Received.re), 20, 1e-13);
        EXPECT_LT(r.Balance.Residual, 1e-15L);
        // Node a (point 0) at 0 V; the source lifts b by d·10 V.
        ASSERT_EQ(r.Nodes.size(), 2u);
        EXPECT_EQ(r.Nodes[0].Point, 0);
        EXPECT_EQ(r.Nodes[0].Potential.re, 0);
        EXPECT_EQ(r.Nodes[1].Point, 1);
        EXPECT_NEAR(static_cast<double>(r.Nodes[1].Potential.re), 10.0 * d, 1e-14);
    }
}

TEST(DetailsTest, CurrentSourceUnknownAndItsRow) {
    const TUklad u = OneLoop(true, 1);
    ClearFpuErrors();
    const TCircuitDetails r = Details(u, false);
    const TLoopEquations& q = r.Equations;
    EXPECT_EQ(q.Unknowns, (std::vector<std::string>{"I_I", "U_J1"}));
    EXPECT_EQ(q.Loops, 1);
    EXPECT_EQ(q.SourceElements, (std::vector<int32_t>{0}));
    // A = [[3, −1 | 0], [1, 0 | 1]]
    const Extended A[2][3] = {{3, -1, 0}, {1, 0, 1}};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) EXPECT_EQ(q.Matrix[i][j].re, A[i][j]) << i << j;
        EXPECT_EQ(q.Rhs[i].re, A[i][2]) << i;
    }
    EXPECT_NEAR(static_cast<double>(q.Solution[1].re), 3, 1e-14);
    ASSERT_EQ(q.Terms[0][1].size(), 1u);
    EXPECT_EQ(q.Terms[0][1][0].Count, -1);
    ASSERT_EQ(q.Terms[1][0].size(), 1u);
    EXPECT_EQ(q.Terms[1][0][0].Count, 1);
    EXPECT_TRUE(q.Terms[1][1].empty());
    EXPECT_TRUE(q.RhsTerms[0].empty());
    ASSERT_EQ(q.RhsTerms[1].size(), 1u);
    EXPECT_EQ(q.RhsTerms[1][0].Element, 0);
    // The source pushes 1 A up 3 V: U_J1 = 3 V with "+" at its arrow's head, and it delivers
    // U_J1·J1 = 3 W; the same U_J1 as the unknown of the equations.
    EXPECT_NEAR(static_cast<double>(r.Elements[0].Voltage.re), 3, 1e-14);
    EXPECT_EQ(r.Elements[0].Voltage.re, q.Solution[1].re);
    EXPECT_NEAR(static_cast<double>(r.Elements[0].Current.re), 1, 1e-14);
    EXPECT_NEAR(static_cast<double>(r.Elements[0].Power.re), 3, 1e-14);
    EXPECT_NEAR(static_cast<double>(r.Balance.Delivered.re), 3, 1e-14);
    EXPECT_NEAR(static_cast<double>(r.Balance.Received.re), 3, 1e-14);
}

// 20 V with 1 kΩ, C1 parallel to 3 kΩ, and 1 kΩ, by hand: 4 mA, U_C1 = 12 V, 80 mW, of which
// the capacitor takes nothing. Its voltage is the third unknown, its row the current of its
// branch, with no right side.
TEST(DetailsTest, DcCapacitorVoltageIsAnUnknownAndTakesNoPower) {
    CircuitBuilder b;
    const int32_t p = b.Node(0, 0), q = b.Node(96, 0), r = b.Node(96, 96), s = b.Node(0, 96);
    const int32_t g0 = b.Branch({s, p}), g1 = b.Branch({p, q}), g2 = b.Branch({q, r}),
                  g3 = b.Branch({q, b.Bend(192, 0), b.Bend(192, 96), r}), g4 = b.Branch({r, s});
    b.Source(g0, {20, 0}, "1");
    b.Resistor(g0, 1000, "1");
    b.Resistor(g1, 1000, "2");
    const int32_t c = b.Capacitor(g2, 1e-6L, "1");
    b.Resistor(g3, 3000, "3");
    b.Loop({g0, g1, g2, g4});
    b.Loop({g2, g3});
    const TUklad u = b.Take();
    ClearFpuErrors();
    const TCircuitDetails d = Details(u, false);
    const TLoopEquations& eq = d.Equations;
    EXPECT_EQ(eq.Unknowns, (std::vector<std::string>{"I_I", "I_II", "U_C1"}));
    EXPECT_EQ(eq.SourceElements, (std::vector<int32_t>{c}));
    // Both loops run the capacitor's branch forwards: I_I + I_II = 0, and +U_C1 in each loop.
    for (int32_t l = 0; l < 2; ++l) {
        EXPECT_EQ(eq.Matrix[2][l].re, 1);
        EXPECT_EQ(eq.Matrix[l][2].re, 1);
        ASSERT_EQ(eq.Terms[2][l].size(), 1u);
        EXPECT_EQ(eq.Terms[2][l][0].Element, c);
        EXPECT_EQ(eq.Terms[2][l][0].Count, 1);
    }
    EXPECT_EQ(eq.Rhs[2].re, 0);
    EXPECT_TRUE(eq.RhsTerms[2].empty());
    EXPECT_NEAR(static_cast<double>(eq.Solution[2].re), 12, 1e-13);

    const TElementResult& cap = d.Elements[c];
    EXPECT_EQ(cap.Element, c);
    EXPECT_NEAR(static_cast<double>(cap.Voltage.re), 12, 1e-13);
    EXPECT_EQ(cap.Current.re, 0);
    EXPECT_EQ(cap.Power.re, 0);
    EXPECT_NEAR(static_cast<double>(d.Elements[0].Power.re), 0.08, 1e-16);   // E1 delivers
    EXPECT_NEAR(static_cast<double>(d.Elements[4].Power.re), 0.048, 1e-16);  // R3
    EXPECT_NEAR(static_cast<double>(d.Balance.Delivered.re), 0.08, 1e-16);
    EXPECT_NEAR(static_cast<double>(d.Balance.Received.re), 0.08, 1e-16);
    EXPECT_LT(d.Balance.Residual, 1e-15L);
    // Point q lies 12 V above point r: across the capacitor.
    EXPECT_NEAR(static_cast<double>(d.Nodes[q].Potential.re - d.Nodes[r].Potential.re), 12, 1e-13);
}

// Terms of a coefficient: a branch shared by two loops in opposite directions enters both
// diagonals with +1 and the off-diagonal with −1; in AC inductors and capacitors join the
// resistors, in DC they do not.
TEST(DetailsTest, SharedBranchTermsAndReactancesInAcOnly) {
    CircuitBuilder b;
    const int32_t n0 = b.Node(0, 0), n1 = b.Node(96, 0), n2 = b.Node(96, 96);
    // Branch 2 drawn against loop I, which thus runs it backwards; loop II runs it forwards.
    const int32_t g0 = b.Branch({n0, n1}), g1 = b.Branch({n2, n1}), g2 = b.Branch({n2, n0}),
                  g3 = b.Branch({n1, b.Bend(192, 0), b.Bend(192, 96), n2});
    b.Source(g0, {10, 0}, "1");
    b.Resistor(g0, 1, "1");
    b.Resistor(g1, 2, "2");
    b.Inductor(g1, 0.01L, "1");
    b.Resistor(g2, 3, "3");
    b.Capacitor(g3, 1e-3L, "1");
    b.Resistor(g3, 4, "4");
    b.Loop({g0, g1, g2});
    b.Loop({g1, g3});
    b.Pulsacja(100);
    const TUklad u = b.Take();
    for (bool ac : {false, true}) {
        SCOPED_TRACE(ac ? "AC" : "DC");
        ClearFpuErrors();
        const TLoopEquations q = Details(u, ac).Equations;
        auto elements = [](const std::vector<TTerm>& t) {
            std::vector<std::pair<int32_t, int32_t>> v;
            for (const TTerm& x : t) v.emplace_back(x.Element, x.Count);
            return v;
        };
        using V = std::vector<std::pair<int32_t, int32_t>>;
        // Elements: 0 E1, 1 R1, 2 R2, 3 L1, 4 R3, 5 C1, 6 R4.
        const V diagonal0 = ac ? V{{1, 1}, {2, 1}, {3, 1}, {4, 1}} : V{{1, 1}, {2, 1}, {4, 1}};
        const V shared = ac ? V{{2, -1}, {3, -1}} : V{{2, -1}};
        const V diagonal1 = ac ? V{{2, 1}, {3, 1}, {5, 1}, {6, 1}} : V{{2, 1}, {6, 1}};
        EXPECT_EQ(elements(q.Terms[0][0]), diagonal0);
        EXPECT_EQ(elements(q.Terms[0][1]), shared);
        EXPECT_EQ(elements(q.Terms[1][0]), shared);
        EXPECT_EQ(elements(q.Terms[1][1]), diagonal1);
        EXPECT_EQ(elements(q.RhsTerms[0]), (V{{0, 1}}));
        EXPECT_TRUE(q.RhsTerms[1].empty());
    }
}

// A connected circuit of 3 to 7 nodes: a random spanning tree plus chords, a resistor on every
// branch (values over four decades), and now and then an inductor, a capacitor, a voltage
// source of either orientation, and a current source on a chord (never alone across a cut).
Net RandomNet(std::mt19937_64& rng) {
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    Net net{"random", 3 + pick(5), {}, std::pow(10.0L, uniform(1, 4))};
    auto elements = [&](bool chord) {
        std::vector<El> els{R(std::pow(10.0L, uniform(-1, 3)))};
        if (chance(0.4)) els.push_back(L(std::pow(10.0L, uniform(-4, -1))));
        if (chance(0.3)) els.push_back(C(std::pow(10.0L, uniform(-6, -3))));
        if (chance(0.4)) els.push_back(E({uniform(-20, 20), uniform(-5, 5)}, chance(0.5) ? 1 : -1));
        if (chord && chance(0.3))
            els.push_back(J({uniform(-1, 1), uniform(-1, 1)}, chance(0.5) ? 1 : -1));
        std::shuffle(els.begin(), els.end(), rng);
        return els;
    };
    for (int v = 1; v < net.nodes; ++v) {
        const int w = pick(v);
        if (chance(0.5))
            net.branches.push_back({v, w, elements(false)});
        else
            net.branches.push_back({w, v, elements(false)});
    }
    const int chords = 1 + pick(net.nodes);
    for (int c = 0; c < chords; ++c) {
        const int a = pick(net.nodes);
        int z = pick(net.nodes - 1);
        if (z >= a) ++z;
        net.branches.push_back({a, z, elements(true)});
    }
    // The tree branches come first and the chords close the fundamental loops, so a current
    // source on a chord always lies on a loop and on no cut of current sources alone.
    return net;
}

// |ours − reference| within 1e-9 of the largest reference value, plus `floor`: ngspice's own
// tolerance for a quantity that is zero in theory throughout (a DC circuit whose capacitors leave
// no current anywhere).
void ExpectClose(const char* what, const std::vector<TComplex>& ours,
                 const std::vector<TComplex>& ref, double floor = 0) {
    ASSERT_EQ(ours.size(), ref.size()) << what;
    double scale = 0;
    for (const TComplex& z : ref) scale = std::max(scale, Abs(z));
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_LE(Abs(CSub(ours[i], ref[i])), 1e-9 * scale + floor)
            << what << " " << i << ": ours (" << static_cast<double>(ours[i].re) << ", "
            << static_cast<double>(ours[i].im) << "), reference (" << static_cast<double>(ref[i].re)
            << ", " << static_cast<double>(ref[i].im) << ")";
}

TEST(DetailsTest, RandomCircuitsAgreeWithNgspice) {
    std::mt19937_64 rng(20261221);
    int refused = 0;
    for (int round = 0; round < 12; ++round) {
        const Net net = RandomNet(rng);
        SCOPED_TRACE("circuit " + std::to_string(round) + ", " + std::to_string(net.nodes) +
                     " nodes, " + std::to_string(net.branches.size()) + " branches");
        for (bool ac : {false, true}) {
            SCOPED_TRACE(ac ? "AC" : "DC");
            TUklad u = Build(net);
            ClearFpuErrors();
            if (!ac && !HasDcSteadyState(u)) {
                EXPECT_THROW(Solved(u, ac), ECircuitError);
                ++refused;
                continue;
            }
            const TAnalysis a = Solved(u, ac);
            const TCircuitDetails d = ComputeDetails(u, a);
            const Reference ref = FromNgspice(net, ac);

            // The details agree with the results: their currents are the branch currents, turned
            // to a source's own direction for a source, whose voltage is a rise that way.
            std::vector<TComplex> voltage, current, power, refPower, refCurrent, refVoltage;
            for (const TElementResult& e : d.Elements) {
                const TElement& el = *u.Elementy[e.Element];
                const Extended k = IsSource(el) ? el.Kierunek : 1;
                EXPECT_EQ(e.Current.re, k * a.BranchCurrents[e.Branch].re);
                EXPECT_EQ(e.Current.im, k * a.BranchCurrents[e.Branch].im);
                // A current source's voltage is the U_J the analysis gives every page.
                if (ElementAs<TZrodloPr>(u.Elementy[e.Element].get())) {
                    const TComplex uj = a.SourceVoltages[CurrentSourceIndex(u, e.Element)];
                    EXPECT_EQ(e.Voltage.re, uj.re);
                    EXPECT_EQ(e.Voltage.im, uj.im);
                }
                voltage.push_back(e.Voltage);
                current.push_back(e.Current);
                power.push_back(e.Power);
            }
            ASSERT_EQ(d.Elements.size(), ref.element.size());
            for (std::size_t e = 0; e < d.Elements.size(); ++e) {
                const TElement& el = *u.Elementy[d.Elements[e].Element];
                // A source of direction d: a drop of −d·U along its branch, d·I through it.
                const Extended k = IsSource(el) ? el.Kierunek : 1;
                const TComplex i = CMul(ref.current[d.Elements[e].Branch], Cmplx(k, 0));
                const TComplex v = CMul(ref.element[e], Cmplx(IsSource(el) ? -k : 1, 0));
                refCurrent.push_back(i);
                refVoltage.push_back(v);
                refPower.push_back(CMul(v, Conj(i)));
            }
            // ngspice's absolute current tolerance is 1e-12 A.
            double volts = 0;
            for (const TComplex& v : ref.element) volts = std::max(volts, Abs(v));
            const double amperes = 1e-12, watts = 1e-12 * volts;
            ExpectClose("element voltage", voltage, refVoltage);
            ExpectClose("element current", current, refCurrent, amperes);
            ExpectClose("element power", power, refPower, watts);

            // Node i is point i; node 0 is at 0 V in both, so potentials are differences.
            std::vector<TComplex> potential;
            for (const TNodePotential& n : d.Nodes) potential.push_back(n.Potential);
            ASSERT_EQ(d.Nodes.size(), static_cast<std::size_t>(net.nodes));
            for (int n = 0; n < net.nodes; ++n) EXPECT_EQ(d.Nodes[n].Point, n);
            ExpectClose("node potential", potential, ref.node);

            EXPECT_LT(d.Balance.Residual, 1e-9L);
            // Delivered and received agree, and are what the sources' powers say.
            TComplex sources{0, 0};
            for (std::size_t e = 0; e < d.Elements.size(); ++e)
                if (IsSource(*u.Elementy[d.Elements[e].Element]))
                    sources = CAdd(sources, refPower[e]);
            ExpectClose("delivered", {d.Balance.Delivered}, {sources}, watts);
            ExpectClose("received", {d.Balance.Received}, {d.Balance.Delivered}, watts);
            // In DC a capacitor takes no power at all.
            for (const TElementResult& e : d.Elements)
                if (!ac && ElementAs<TKondensator>(u.Elementy[e.Element].get())) {
                    EXPECT_EQ(e.Current.re, 0);
                    EXPECT_EQ(e.Power.re, 0);
                }
        }
    }
    // Most circuits keep a DC state, capacitors and all.
    EXPECT_LT(refused, 6);
}

// The matrix and right side are the ones the solve used: matrix times solution gives the
// right side, and the matrix has the solve's structure (symmetric loop block, antisymmetric
// current-source rows and columns, symmetric capacitor ones).
TEST(DetailsTest, MatrixTimesSolutionIsTheRightSide) {
    std::mt19937_64 rng(7);
    for (int round = 0; round < 20; ++round) {
        const Net net = RandomNet(rng);
        const TUklad u = Build(net);
        for (bool ac : {false, true}) {
            ClearFpuErrors();
            if (!ac && !HasDcSteadyState(u)) continue;
            const TLoopEquations q = Details(u, ac).Equations;
            const std::size_t N = q.Unknowns.size();
            ASSERT_EQ(q.Matrix.size(), N);
            double scale = 0;
            for (std::size_t i = 0; i < N; ++i) {
                TComplex s{0, 0};
                for (std::size_t j = 0; j < N; ++j) {
                    s = CAdd(s, CMul(q.Matrix[i][j], q.Solution[j]));
                    scale = std::max(scale, Abs(CMul(q.Matrix[i][j], q.Solution[j])));
                }
                scale = std::max(scale, Abs(q.Rhs[i]));
                EXPECT_LE(Abs(CSub(s, q.Rhs[i])), 1e-12 * scale) << round << " row " << i;
                const int32_t n = q.Loops;
                for (std::size_t j = 0; j < N; ++j) {
                    const TComplex a = q.Matrix[i][j], b = q.Matrix[j][i];
                    if (static_cast<int32_t>(i) < n && static_cast<int32_t>(j) < n) {
                        EXPECT_EQ(a.re, b.re);
                        EXPECT_EQ(a.im, b.im);
                    } else if ((static_cast<int32_t>(i) < n) != (static_cast<int32_t>(j) < n)) {
                        // A capacitor's row is the current along its branch, its column the drop
                        // along it: symmetric; a current source's antisymmetric.
                        const int32_t extra = static_cast<int32_t>(std::max(i, j)) - n;
                        const bool capacitor =
                            ElementAs<TKondensator>(u.Elementy[q.SourceElements[extra]].get());
                        EXPECT_EQ(a.re, capacitor ? b.re : -b.re);
                    }
                }
            }
        }
    }
}

// The details are derived from the analysis they are given, not from a solve of their own.
TEST(DetailsTest, ReadsTheAnalysisItIsGiven) {
    const TUklad u = OneLoop(false, 1);
    TAnalysis a = Solved(u, false);
    a.Loops.X[0] = {4, 0};
    a.BranchCurrents = {{4, 0}, {4, 0}};
    const TCircuitDetails d = ComputeDetails(u, a);
    EXPECT_EQ(d.Equations.Solution, (std::vector<TComplex>{{4, 0}}));
    ASSERT_EQ(d.Elements.size(), 2u);
    EXPECT_EQ(d.Elements[1].Current, (TComplex{4, 0}));
    EXPECT_EQ(d.Elements[1].Voltage, (TComplex{20, 0}));  // 5 Ω · 4 A
    // An analysis of another circuit, or none, is refused rather than read past its ends.
    EXPECT_THROW(ComputeDetails(OneLoop(true, 1), a), std::invalid_argument);
    EXPECT_THROW(ComputeDetails(u, TAnalysis{}), std::invalid_argument);
}

}  // namespace
