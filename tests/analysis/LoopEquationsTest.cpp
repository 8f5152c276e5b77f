#include "analysis/LoopEquations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "support/CircuitBuilder.h"
#include "support/Solved.h"

namespace {

// The refusal of a circuit without loops, in Polish as the tests run.
constexpr const char* kNoLoops =
    "Nie zdefiniowano żadnego oczka. Zaznacz na liście „Gałęzie” gałęzie, które tworzą jedno "
    "oczko, i naciśnij „Dodaj”; powtórz to dla każdego oczka układu.";

// The small systems here come out exact or within a few roundings of extended precision.
constexpr Extended kTol = 1e-17L;

class AnalysisTest : public ::testing::Test {
protected:
    void SetUp() override { ClearFpuErrors(); }
};

// Two nodes a = (0, 0), b = (96, 0); branch 0 from a to b, branch 1 from b back to a; loop (0, 1).
struct TwoBranches {
    CircuitBuilder b;
    int32_t a, z, g0, g1;
    TwoBranches() {
        a = b.Node(0, 0);
        z = b.Node(96, 0);
        g0 = b.Branch({a, z});
        g1 = b.Branch({z, b.Bend(96, 96), b.Bend(0, 96), a});
    }
};

TEqMatrix Signs(const TUklad& u) {
    std::vector<std::size_t> lengths;
    for (const TWsk& l : u.Oczka) lengths.push_back(l.size());
    TEqMatrix s(lengths);
    OrientLoops(u, s);
    return s;
}

TEST_F(AnalysisTest, OneLoopVoltageSourceBothOrientations) {
    for (int8_t d : {int8_t{1}, int8_t{-1}}) {
        SCOPED_TRACE(static_cast<int>(d));
        TwoBranches c;
        c.b.Source(c.g0, {10, 0}, "1", d);
        c.b.Resistor(c.g1, 5);
        c.b.Loop({0, 1});
        TUklad u = c.b.Take();
        const TEqMatrix s = Signs(u);
        EXPECT_EQ(s[0][0], 1);
        EXPECT_EQ(s[0][1], 1);
        const TAnalysis r = Solved(u, false);
        ASSERT_EQ(r.BranchCurrents.size(), 2u);
        EXPECT_NEAR(r.BranchCurrents[0].re, 2 * d, kTol);
        EXPECT_NEAR(r.BranchCurrents[1].re, 2 * d, kTol);
        EXPECT_NEAR(r.BranchVoltages[1].re, 10 * d, kTol);
        EXPECT_EQ(r.BranchVoltages[0].re, 0);
        EXPECT_EQ(r.BranchCurrents[0].im, 0);
        EXPECT_EQ(r.BranchVoltages[1].im, 0);
    }
}

TEST_F(AnalysisTest, OrientationFollowsTheFirstListedBranch) {
    CircuitBuilder b;
    const int32_t a = b.Node(0, 0), p = b.Node(96, 0), q = b.Node(96, 96);
    b.Branch({a, p});  // 0, parallel to 1
    b.Branch({a, p});  // 1
    b.Branch({p, q});  // 2
    b.Branch({q, a});  // 3
    b.Branch({a, q});  // 4, against the path 1-2-3
    b.Loop({0, 1});
    b.Loop({1, 2, 3});
    b.Loop({1, 3, 2});
    b.Loop({3, 1, 2});
    b.Loop({2, 4, 1});
    const TUklad u = b.Take();
    const TEqMatrix s = Signs(u);
    const std::vector<std::vector<Extended>> expected = {
        {1, -1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, -1, 1}};
    for (std::size_t l = 0; l < expected.size(); ++l)
        for (std::size_t p = 0; p < expected[l].size(); ++p)
            EXPECT_EQ(s[static_cast<int32_t>(l)][p], expected[l][p]) << l << " " << p;
}

TEST_F(AnalysisTest, CurrentSourceSystemAndVoltage) {
    TwoBranches c;
    c.b.CurrentSource(c.g0, {1, 0}, "1", 1);
    c.b.Resistor(c.g1, 3);
    c.b.Loop({0, 1});
    TUklad u = c.b.Take();
    const TEqMatrix s = Signs(u);
    TEqMatrix A(2, 3);
    AddLoopPair(u, s, 1, A, 0, 0);
    const Extended expected[2][3] = {{3, -1, 0}, {1, 0, 1}};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col) EXPECT_EQ(A[r][col], expected[r][col]) << r << col;
    const TAnalysis r = Solved(u, false);
    EXPECT_NEAR(r.BranchCurrents[0].re, 1, kTol);
    EXPECT_NEAR(r.BranchCurrents[1].re, 1, kTol);
    EXPECT_NEAR(r.SourceVoltages[0].re, 3, kTol);
    EXPECT_NEAR(r.BranchVoltages[1].re, 3, kTol);
}

TEST_F(AnalysisTest, SharedBranchInOppositeDirections) {
    // Two meshes sharing branch 1 (a to z); branch 5 runs parallel to it over bend points.
    CircuitBuilder b;
    const int32_t a = b.Node(0, 0), z = b.Node(96, 0), l = b.Node(0, 96), r = b.Node(96, 96);
    const int32_t g0 = b.Branch({l, a}), g1 = b.Branch({a, z}), g2 = b.Branch({z, r}),
                  g3 = b.Branch({r, l});
    b.Branch({z, b.Node(192, 0)});  // 4: in no loop
    const int32_t g5 = b.Branch({a, b.Bend(0, -96), b.Bend(96, -96), z});
    b.Source(g0, {12, 0});
    b.Resistor(g1, 4);
    b.Resistor(g2, 2);
    b.Resistor(g3, 6);
    b.Resistor(g5, 8);
    b.Loop({g0, g1, g2, g3});
    b.Loop({g1, g5});  // runs along branch 1, like loop 0
    TUklad u = b.Take();
    auto matrix = [&u]() {
        const TEqMatrix s = Signs(u);
        TEqMatrix A(2, 3);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) AddLoopPair(u, s, 2, A, i, j);
        return A;
    };
    EXPECT_EQ(matrix()[0][1], 4);
    u.Oczka[1] = {g5, g1};  // now along branch 5, so against branch 1
    const TEqMatrix A = matrix();
    EXPECT_EQ(A[0][1], -4);
    EXPECT_EQ(A[1][0], -4);
    EXPECT_EQ(A[0][0], 12);
    EXPECT_EQ(A[1][1], 12);
    const TAnalysis res = Solved(u, false);
    // 12 = 12 I0 - 4 I1 and 0 = -4 I0 + 12 I1: I0 = 9/8, I1 = 3/8.
    const Extended i0 = 9.0L / 8, i1 = 3.0L / 8;
    EXPECT_NEAR(res.BranchCurrents[g1].re, i0 - i1, kTol);
    EXPECT_NEAR(res.BranchCurrents[g5].re, i1, kTol);
    EXPECT_NEAR(res.BranchCurrents[g0].re, i0, kTol);
    EXPECT_NEAR(res.BranchVoltages[g1].re, 4 * (i0 - i1), kTol);
    EXPECT_EQ(res.BranchCurrents[4].re, 0);
}

TEST_F(AnalysisTest, DcShortsInductorsAndIgnoresImaginaryParts) {
    auto build = [](bool reactive) {
        TwoBranches c;
        c.b.Source(c.g0, {10, 7}, "1", 1);
        c.b.Resistor(c.g1, 5);
        if (reactive) c.b.Inductor(c.g1, 2);
        c.b.Loop({0, 1});
        return c.b.Take();
    };
    const TAnalysis plain = Solved(build(false), false);
    const TAnalysis reactive = Solved(build(true), false);
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(reactive.BranchCurrents[b].re, plain.BranchCurrents[b].re);
        EXPECT_EQ(reactive.BranchVoltages[b].re, plain.BranchVoltages[b].re);
        // DC has no imaginary parts, whatever the source's value holds, and no impedances.
        EXPECT_EQ(reactive.BranchCurrents[b].im, 0);
        EXPECT_EQ(reactive.BranchVoltages[b].im, 0);
    }
    EXPECT_TRUE(reactive.BranchImpedances.empty());
    EXPECT_NEAR(plain.BranchCurrents[0].re, 2, kTol);
}

// DC steady states with capacitors, solved by hand: a capacitor's branch carries no current, its
// voltage is the drop along its branch, and a branch voltage is R·I plus its capacitors' drops.
TEST_F(AnalysisTest, DcCapacitorsAreOpenBranchesWithTheirVoltages) {
    struct Case {
        const char* name;
        std::function<void(CircuitBuilder&)> build;
        std::vector<Extended> current, voltage, capacitor, source;
    };
    // Four corners p (0, 0), q (96, 0), r (96, 96), s (0, 96).
    const std::vector<Case> cases = {
        {"R-C-R in series with 10 V",
         [](CircuitBuilder& b) {
             const int32_t p = b.Node(0, 0), s = b.Node(0, 96);
             const int32_t g0 = b.Branch({s, p});
             const int32_t g1 = b.Branch({p, b.Bend(96, 0), b.Bend(96, 96), s});
             b.Source(g0, {10, 0}, "1");  // p 10 V above s
             b.Resistor(g1, 100, "1");
             b.Capacitor(g1, 1e-6L, "1");
             b.Resistor(g1, 200, "2");
             b.Loop({g0, g1});
         },
         {0, 0},
         {0, 10},
         {10},
         {}},
        {"20 V, 1 kOhm, C parallel to 3 kOhm, 1 kOhm",
         [](CircuitBuilder& b) {
             const int32_t p = b.Node(0, 0), q = b.Node(96, 0), r = b.Node(96, 96),
                           s = b.Node(0, 96);
             const int32_t g0 = b.Branch({s, p}), g1 = b.Branch({p, q}), g2 = b.Branch({q, r}),
                           g3 = b.Branch({q, b.Bend(192, 0), b.Bend(192, 96), r}),
                           g4 = b.Branch({r, s});
             b.Source(g0, {20, 0}, "1");
             b.Resistor(g0, 1000, "1");
             b.Resistor(g1, 1000, "2");
             b.Capacitor(g2, 1e-6L, "1");
             b.Resistor(g3, 3000, "3");
             b.Loop({g0, g1, g2, g4});
             b.Loop({g2, g3});
         },
         {0.004L, 0.004L, 0, 0.004L, 0.004L},
         {4, 4, 12, 12, 0},
         {12},
         {}},
        {"capacitors both ways across a source with its resistor",
         [](CircuitBuilder& b) {
             const int32_t p = b.Node(0, 0), q = b.Node(96, 0);
             const int32_t g0 = b.Branch({p, q}), g1 = b.Branch({q, b.Bend(96, 96), p}),
                           g2 = b.Branch({p, b.Bend(0, -96), q});
             b.Source(g0, {10, 0}, "1");  // q 10 V above p
             b.Resistor(g0, 5, "1");
             b.Capacitor(g1, 1e-6L, "1");  // from q to p: +10 V
             b.Capacitor(g2, 1e-6L, "2");  // from p to q: -10 V
             b.Loop({g0, g1});
             b.Loop({g1, g2});
         },
         {0, 0, 0},
         {0, 10, -10},
         {10, -10},
         {}},
        {"current source into a resistor, a capacitor with its resistor beside it",
         [](CircuitBuilder& b) {
             const int32_t p = b.Node(0, 0), q = b.Node(96, 0);
             const int32_t g0 = b.Branch({p, q}), g1 = b.Branch({q, b.Bend(96, 96), p}),
                           g2 = b.Branch({q, b.Bend(96, -96), b.Bend(0, -96), p});
             b.CurrentSource(g0, {2, 0}, "1");  // 2 A from p to q
             b.Resistor(g1, 5, "1");
             b.Capacitor(g2, 1e-6L, "1");
             b.Resistor(g2, 7, "2");
             b.Loop({g0, g1});
             b.Loop({g1, g2});
         },
         {2, 2, 0},
         {0, 10, 10},
         {10},
         {10}},
        {"an inductor shorts a resistor and a capacitor",
         [](CircuitBuilder& b) {
             const int32_t p = b.Node(0, 0), q = b.Node(96, 0);
             const int32_t g0 = b.Branch({p, q}), g1 = b.Branch({q, b.Bend(96, 96), p}),
                           g2 = b.Branch({q, b.Bend(96, -96), b.Bend(0, -96), p}),
                           g3 = b.Branch({q, b.Bend(192, 0), b.Bend(192, 96), b.Bend(0, 96), p});
             b.Source(g0, {10, 0}, "1");
             b.Resistor(g0, 2, "1");
             b.Inductor(g1, 1, "1");
             b.Resistor(g2, 5, "2");
             b.Capacitor(g3, 1e-6L, "1");
             b.Loop({g0, g1});
             b.Loop({g1, g2});
             b.Loop({g1, g3});
         },
         {5, 5, 0, 0},
         {10, 0, 0, 0},
         {0},
         {}},
        {"a voltage source straight across a capacitor",
         [](CircuitBuilder& b) {
             const int32_t p = b.Node(0, 0), q = b.Node(96, 0);
             const int32_t g0 = b.Branch({p, q}), g1 = b.Branch({q, b.Bend(96, 96), p});
             b.Source(g0, {-3, 0}, "1");
             b.Capacitor(g1, 1e-6L, "1");
             b.Loop({g0, g1});
         },
         {0, 0},
         {0, -3},
         {-3},
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CircuitBuilder b;
        k.build(b);
        const TUklad u = b.Take();
        const TAnalysis r = Solved(u, false);
        ASSERT_EQ(r.BranchCurrents.size(), k.current.size());
        for (std::size_t g = 0; g < k.current.size(); ++g) {
            EXPECT_NEAR(r.BranchCurrents[g].re, k.current[g], 1e-15L) << "current " << g + 1;
            EXPECT_NEAR(r.BranchVoltages[g].re, k.voltage[g], 1e-13L) << "voltage " << g + 1;
            // A capacitor's branch carries exactly nothing.
            if (BranchHoldsCapacitor(u, static_cast<int32_t>(g))) {
                EXPECT_EQ(r.BranchCurrents[g].re, 0);
            }
        }
        const std::vector<TComplex>& capacitor = r.CapacitorVoltages;
        ASSERT_EQ(capacitor.size(), k.capacitor.size());
        for (std::size_t i = 0; i < capacitor.size(); ++i)
            EXPECT_NEAR(capacitor[i].re, k.capacitor[i], 1e-13L) << "capacitor " << i + 1;
        const std::vector<TComplex>& source = r.SourceVoltages;
        ASSERT_EQ(source.size(), k.source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            EXPECT_NEAR(source[i].re, k.source[i], 1e-13L) << "source " << i + 1;
    }
}

// Where the DC steady state leaves a capacitor's voltage open, or has none, the refusal names
// the capacitors.
TEST_F(AnalysisTest, DcRefusesUndeterminedCapacitorVoltagesNamingThem) {
    struct Case {
        const char* name;
        std::function<void(TwoBranches&)> build;
        const char* message;
        bool acSolves = true;  // the same circuit in AC
    } cases[] = {
        {"two capacitors in one branch",
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Resistor(c.g0, 5, "1");
             c.b.Capacitor(c.g1, 1e-6L, "1");
             c.b.Capacitor(c.g1, 2e-6L, "2");
             c.b.Loop({0, 1});
         },
         "Kondensatory C1 i C2 są połączone szeregowo: w stanie ustalonym DC wyznaczona jest "
         "tylko suma ich napięć, a nie napięcie każdego z nich. Zastąp je jednym kondensatorem "
         "albo dołącz rezystor równolegle do jednego z nich."},
        {"two capacitors through a node of two branches",
         [](TwoBranches& c) {
             // Branch 1 goes on from a over m: a, m, z and the source's branch in one loop.
             const int32_t m = c.b.Node(0, 192);
             const int32_t g2 = c.b.Branch({c.a, c.b.Bend(-48, 0), c.b.Bend(-48, 192), m});
             const int32_t g3 = c.b.Branch({m, c.b.Bend(96, 192), c.z});
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Resistor(c.g1, 5, "1");
             c.b.Capacitor(g2, 1e-6L, "3");
             c.b.Capacitor(g3, 1e-6L, "4");
             c.b.Loop({0, 1});
             c.b.Loop({0, g2, g3});
         },
         "Kondensatory C3 i C4 są połączone szeregowo: w stanie ustalonym DC wyznaczona jest "
         "tylko suma ich napięć, a nie napięcie każdego z nich. Zastąp je jednym kondensatorem "
         "albo dołącz rezystor równolegle do jednego z nich."},
        {"a current source driving a capacitor",
         [](TwoBranches& c) {
             c.b.CurrentSource(c.g0, {1, 0}, "1");
             c.b.Capacitor(c.g0, 1e-6L, "2");
             c.b.Resistor(c.g1, 5, "1");
             c.b.Loop({0, 1});
         },
         "Źródło prądowe J1 wymusza prąd przez kondensator C2, a w stanie ustalonym DC "
         "kondensator nie przewodzi prądu: obwód nie ma stanu ustalonego (kondensator ładowałby "
         "się bez końca). Dołącz rezystor równolegle do kondensatora albo usuń źródło."},
        {"a current source of 0 A beside a capacitor",
         [](TwoBranches& c) {
             c.b.Capacitor(c.g0, 1e-6L, "2");
             c.b.CurrentSource(c.g0, {0, 0.5L}, "1");  // 0 A in DC
             c.b.Resistor(c.g1, 5, "1");
             c.b.Loop({0, 1});
         },
         "Źródło prądowe J1 i kondensator C2 są połączone szeregowo: w stanie ustalonym DC ich "
         "napięć nie da się wyznaczyć. Usuń źródło albo dołącz rezystor równolegle do "
         "kondensatora."},
        {"a node cut off by capacitors",
         [](TwoBranches& c) {
             // Node m joined to a, to z and to a again only through capacitors.
             const int32_t m = c.b.Node(48, 48);
             const int32_t g2 = c.b.Branch({c.a, m}), g3 = c.b.Branch({m, c.z}),
                           g4 = c.b.Branch({m, c.b.Bend(0, 48), c.a});
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Resistor(c.g1, 5, "1");
             c.b.Capacitor(g2, 1e-6L, "1");
             c.b.Capacitor(g3, 1e-6L, "2");
             c.b.Capacitor(g4, 1e-6L, "3");
             c.b.Loop({0, 1});
             c.b.Loop({g2, g3, 0});
             c.b.Loop({g2, g4});
         },
         "Napięć elementów C1, C2, C3 nie da się wyznaczyć: ich gałęzie odcinają część układu "
         "od reszty (np. każda gałąź jednego węzła zawiera kondensator lub źródło prądowe), a w "
         "stanie ustalonym DC kondensator nie przewodzi prądu. Dodaj gałąź z rezystorem, która "
         "połączy tę część z resztą układu."},
        {"a current source into a node cut off by capacitors",
         [](TwoBranches& c) {
             const int32_t m = c.b.Node(48, 48);
             const int32_t g2 = c.b.Branch({c.a, m}), g3 = c.b.Branch({m, c.z}),
                           g4 = c.b.Branch({m, c.b.Bend(0, 48), c.a});
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Resistor(c.g1, 5, "1");
             c.b.CurrentSource(g2, {1, 0}, "1");
             c.b.Capacitor(g3, 1e-6L, "2");
             c.b.Capacitor(g4, 1e-6L, "3");
             c.b.Loop({0, 1});
             c.b.Loop({g2, g3, 0});
             c.b.Loop({g2, g4});
         },
         "Obwód nie ma stanu ustalonego DC: gałęzie elementów C2, C3, J1 odcinają część układu "
         "od reszty, a źródła prądowe wprowadzają do niej prąd, którego kondensatory w stanie "
         "ustalonym nie przewodzą (ładowałyby się bez końca). Dodaj gałąź z rezystorem, która "
         "połączy tę część z resztą układu."},
        {"a capacitor in no loop",
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Resistor(c.g1, 5, "1");
             c.b.Capacitor(c.b.Branch({c.a, c.z}), 1e-6L, "5");
             c.b.Loop({0, 1});
         },
         "Przez kondensator C5 nie przechodzi żadne oczko: dodaj oczko zawierające gałąź 3."},
        {"too many unknowns with the capacitors",
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Capacitor(c.g0, 1e-6L, "1");
             c.b.Capacitor(c.g1, 1e-6L, "2");
             for (int l = 0; l < 399; ++l) c.b.Loop({0, 1});
         },
         "Układ ma za dużo niewiadomych (oczek, źródeł prądowych i kondensatorów): 401; analiza DC "
         "obsługuje najwyżej 400.",
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TwoBranches c;
        k.build(c);
        TUklad u = c.b.Take();
        try {
            (void)Solved(u, false);
            ADD_FAILURE() << "no error";
        } catch (const ECircuitError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
        // AC has no such trouble with the same circuits' capacitors.
        u.Pulsacja = 1000;
        if (k.acSolves) {
            EXPECT_NO_THROW((void)Solved(u, true));
        }
    }
}

// The sources whose values DC cuts to their real parts, in element order, and what it says.
TEST_F(AnalysisTest, DcNamesTheSourcesWhoseImaginaryPartsItDrops) {
    TwoBranches c;
    c.b.Source(c.g0, {-5, 3}, "1");
    c.b.Source(c.g0, {4, 0}, "2");
    c.b.Resistor(c.g1, 5, "1");
    c.b.CurrentSource(c.g1, {0, -0.1L}, "1");
    c.b.Capacitor(c.g1, 1e-6L, "1");
    TUklad u = c.b.Take();
    EXPECT_EQ(DcDroppedImaginaryParts(u), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(DcDroppedImaginaryPartText(u, 0),
              "Analiza DC pominęła część urojoną wartości E1 i użyła jej części rzeczywistej.");
    EXPECT_EQ(DcDroppedImaginaryPartsMessage(u, DcDroppedImaginaryParts(u)),
              "Analiza DC pominęła części urojone wartości E1, J1 i użyła ich części "
              "rzeczywistych.");
    static_cast<TZrodloPr&>(*u.Elementy[3]).Wartosc = {0.2L, 0};
    EXPECT_EQ(DcDroppedImaginaryPartsMessage(u, DcDroppedImaginaryParts(u)),
              "Analiza DC pominęła część urojoną wartości E1 i użyła jej części rzeczywistej.");
    static_cast<TZrodlo&>(*u.Elementy[0]).Wartosc = {-5, 0};
    EXPECT_TRUE(DcDroppedImaginaryParts(u).empty());
    EXPECT_EQ(DcDroppedImaginaryPartsMessage(u, DcDroppedImaginaryParts(u)), "");
}

TEST_F(AnalysisTest, AcSourceAndRlBranch) {
    TwoBranches c;
    c.b.Source(c.g0, {10, 0}, "1", 1);
    c.b.Resistor(c.g1, 5);
    c.b.Inductor(c.g1, 2.5L);
    c.b.Loop({0, 1});
    c.b.Pulsacja(2);
    const TAnalysis r = Solved(c.b.Take(), true);
    // Pivot (5, 5) exactly, so the loop current is exactly (1, -1).
    EXPECT_EQ(r.BranchCurrents[0], (TComplex{1, -1}));
    EXPECT_EQ(r.BranchCurrents[1], (TComplex{1, -1}));
    EXPECT_EQ(r.BranchImpedances[1], (TComplex{5, 5}));
    EXPECT_EQ(r.BranchVoltages[1], (TComplex{10, 0}));
    EXPECT_EQ(r.BranchImpedances[0], (TComplex{0, 0}));
    EXPECT_EQ(r.BranchVoltages[0], (TComplex{0, 0}));
}

TEST_F(AnalysisTest, AcImpedances) {
    struct Case {
        const char* name;
        Extended w;
        std::function<void(CircuitBuilder&, int32_t)> place;
        TComplex z;
    } cases[] = {
        {"capacitor 1 F at 1", 1, [](CircuitBuilder& b, int32_t g) { b.Capacitor(g, 1); }, {0, -1}},
        {"inductor 1 H at 2", 2, [](CircuitBuilder& b, int32_t g) { b.Inductor(g, 1); }, {0, 2}},
        {"resonant RLC",
         1,
         [](CircuitBuilder& b, int32_t g) {
             b.Resistor(g, 7);
             b.Inductor(g, 2);
             b.Capacitor(g, 0.5L);
         },
         {7, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TwoBranches c;
        c.b.Source(c.g0, {1, 0});
        c.b.Resistor(c.g0, 1);
        k.place(c.b, c.g1);
        c.b.Loop({0, 1});
        c.b.Pulsacja(k.w);
        const TAnalysis r = Solved(c.b.Take(), true);
        EXPECT_NEAR(r.BranchImpedances[1].re, k.z.re, 1e-15L);
        EXPECT_NEAR(r.BranchImpedances[1].im, k.z.im, 1e-15L);
    }
}

TEST_F(AnalysisTest, LargeResistanceInAc) {
    for (Extended w : {1.0L, 314.0L, 1e6L}) {
        TwoBranches c;
        c.b.Source(c.g0, {10, 0});
        c.b.Resistor(c.g1, 1e4L);
        c.b.Loop({0, 1});
        c.b.Pulsacja(w);
        const TAnalysis r = Solved(c.b.Take(), true);
        EXPECT_NEAR(r.BranchCurrents[1].re, 0.001L, 1e-17L);
        EXPECT_NEAR(r.BranchCurrents[1].im, 0, 1e-17L);
    }
}

TEST_F(AnalysisTest, SwappedSourceNegatesEverything) {
    auto solve = [](int8_t d) {
        CircuitBuilder b;
        const int32_t a = b.Node(0, 0), p = b.Node(96, 0), q = b.Node(96, 96);
        const int32_t g0 = b.Branch({a, p}), g1 = b.Branch({p, q}), g2 = b.Branch({q, a});
        b.Source(g0, {3, 4}, "1", d);
        b.Resistor(g0, 2);
        b.Inductor(g1, 0.01L);
        b.Resistor(g1, 1);
        b.Capacitor(g2, 1e-3L);
        b.Loop({0, 1, 2});
        b.Pulsacja(314);
        return Solved(b.Take(), true);
    };
    const TAnalysis plus = solve(1), minus = solve(-1);
    for (int b = 0; b < 3; ++b) {
        const TComplex i = plus.BranchCurrents[b], v = plus.BranchVoltages[b];
        EXPECT_EQ(minus.BranchCurrents[b], (TComplex{-i.re, -i.im}));
        EXPECT_EQ(minus.BranchVoltages[b], (TComplex{-v.re, -v.im}));
    }
    EXPECT_NE(plus.BranchCurrents[0].re, 0);
    EXPECT_NE(plus.BranchCurrents[0].im, 0);
}

// Circuits the equations cannot solve, each refused with what to change, leaving no
// floating-point flag behind.
TEST_F(AnalysisTest, UnsolvableCircuitsAreRefused) {
    struct Case {
        const char* name;
        bool ac;
        std::function<void(TwoBranches&)> build;
        const char* message;
    } cases[] = {
        {"shorted voltage source", false,
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Inductor(c.g1, 1e-6L);  // a short in DC
             const int32_t g2 = c.b.Branch({c.a, c.z});
             c.b.Resistor(g2, 5, "1");
             c.b.Loop({0, 1});
             c.b.Loop({g2, 1});
         },
         "Oczko 1 nie ma żadnej rezystancji, a zawiera źródło napięcia: źródło jest zwarte. "
         "Dodaj do oczka rezystor albo usuń zwarcie."},
        {"loop of bare wires", true,
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Resistor(c.g0, 5, "1");
             const int32_t g2 = c.b.Branch({c.a, c.z});
             c.b.Loop({0, 1});
             c.b.Loop({g2, 1});
         },
         "Oczko 2 nie ma żadnej impedancji ani źródła prądowego: jego prąd jest nieokreślony. "
         "Dodaj do oczka rezystor."},
        {"two current sources, two values", false,
         [](TwoBranches& c) {
             c.b.CurrentSource(c.g0, {1, 0}, "1");
             c.b.Resistor(c.g0, 5, "1");
             c.b.CurrentSource(c.g1, {2, 0}, "2");
             c.b.Loop({0, 1});
         },
         "Źródła prądowe J1 i J2 wymuszają ten sam prąd, każde inną wartość: usuń jedno z nich "
         "albo nadaj im zgodne wartości."},
        {"two current sources, one value", true,
         [](TwoBranches& c) {
             c.b.CurrentSource(c.g0, {1, 0}, "1");
             c.b.Resistor(c.g0, 5, "1");
             c.b.CurrentSource(c.g1, {-1, 0}, "2", -1);  // the same current, seen backwards
             c.b.Loop({0, 1});
         },
         "Źródła prądowe J1 i J2 wymuszają ten sam prąd, więc ich napięć nie da się wyznaczyć: "
         "usuń jedno z nich."},
        {"current source in no loop", false,
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Resistor(c.g1, 5, "1");
             const int32_t g2 = c.b.Branch({c.a, c.z});
             c.b.CurrentSource(g2, {1, 0}, "7");
             c.b.Loop({0, 1});
         },
         "Przez źródło prądowe J7 nie przechodzi żadne oczko: dodaj oczko zawierające gałąź 3."},
        {"loop listed twice", false,
         [](TwoBranches& c) {
             c.b.CurrentSource(c.g0, {1, 0}, "1");
             c.b.Resistor(c.g0, 1e-6L, "1");
             c.b.Resistor(c.g1, 1e10L, "2");
             c.b.Loop({0, 1});
             c.b.Loop({0, 1});
         },
         "Oczko 2 nie daje niezależnego równania: oczka nie są niezależne (oczko powtórzone lub "
         "złożone z innych) albo idealne źródło jest zwarte. Popraw listę oczek albo dodaj "
         "rezystor."},
        {"current sources meeting in a node", false,
         [](TwoBranches& c) {
             // Node m between branches 0 and 2 and a third current source from m to z:
             // the currents into m are fixed twice.
             const int32_t m = c.b.Node(48, 48);
             const int32_t g2 = c.b.Branch({m, c.z}), g3 = c.b.Branch({c.a, m});
             const int32_t g4 = c.b.Branch({m, c.b.Bend(48, -48), c.z});
             c.b.CurrentSource(g2, {1, 0}, "1");
             c.b.CurrentSource(g3, {2, 0}, "2");
             c.b.CurrentSource(g4, {1, 0}, "3");
             c.b.Resistor(c.g1, 5, "1");
             c.b.Resistor(c.g0, 5, "2");
             c.b.Loop({g3, g2, 1});
             c.b.Loop({g2, g4});
             c.b.Loop({0, 1});
         },
         "Napięcie źródła prądowego J3 jest nieokreślone: źródła prądowe wymuszają prądy, które "
         "się wykluczają (np. wszystkie gałęzie jednego węzła mają źródła prądowe), albo oczka "
         "nie są niezależne. Usuń jedno ze źródeł albo dodaj gałąź z rezystorem."},
        {"resistance too large", false,
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Resistor(c.g0, 9e4931L, "1");
             c.b.Resistor(c.g1, 9.1e4931L, "2");
             c.b.Loop({0, 1});
         },
         "Wartość R2 jest za duża (Floating point overflow)"},
        {"capacitor of 0 F", true,
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Resistor(c.g1, 3, "1");
             c.b.Capacitor(c.g1, 0, "2");
             c.b.Loop({0, 1});
         },
         "Pojemność C2 wynosi 0: dzielenie przez zero (Floating point division by zero)"},
        {"capacitor too small for omega", true,
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Capacitor(c.g1, 1e-4940L, "3");
             c.b.Loop({0, 1});
         },
         "Pojemność C3 jest za mała (Floating point overflow)"},
        {"inductance too large", true,
         [](TwoBranches& c) {
             c.b.Source(c.g0, {10, 0}, "1");
             c.b.Inductor(c.g1, 1e4931L, "4");
             c.b.Loop({0, 1});
         },
         "Wartość L4 jest za duża (Floating point overflow)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TwoBranches c;
        k.build(c);
        c.b.Pulsacja(50);
        const TUklad u = c.b.Take();
        try {
            (void)Solved(u, k.ac);
            ADD_FAILURE() << "no error";
        } catch (const EAmpernikError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
        EXPECT_NO_THROW(CheckFpuErrors());
    }
}

TEST_F(AnalysisTest, AcRefusesAnAngularFrequencyThatIsNoPositiveNormalNumber) {
    const std::pair<Extended, const char*> cases[] = {
        {0, "Pulsacja musi być większa od zera"},
        {-2, "Pulsacja musi być większa od zera"},
        {std::numeric_limits<Extended>::denorm_min() * 1000,
         "Pulsacja jest za mała: najmniejsza, jaką analiza przyjmuje, to 3,4e-4932."},
    };
    for (const auto& [w, message] : cases) {
        SCOPED_TRACE(static_cast<double>(w));
        TwoBranches c;
        c.b.CurrentSource(c.g0, {1, 0});
        c.b.Resistor(c.g1, 5);
        c.b.Loop({0, 1});
        c.b.Pulsacja(w);
        try {
            (void)Solved(c.b.Take(), true);
            ADD_FAILURE() << "no error";
        } catch (const ECircuitError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

// A current source beside 1e8 Ω, 1e9 Ω and 1e10 Ω: the source's branch carries the source's
// current to the last bit, and the 100 MΩ branch its tiny share to full relative precision.
TEST_F(AnalysisTest, CurrentSourceBesideHugeResistance) {
    for (Extended r : {1e8L, 1e9L, 1e10L, 1e15L}) {
        SCOPED_TRACE(static_cast<double>(r));
        CircuitBuilder b;
        const int32_t a = b.Node(0, 0), p = b.Node(96, 0), q = b.Node(96, 96), z = b.Node(0, 96);
        const int32_t g0 = b.Branch({a, p}), g1 = b.Branch({p, q}), g2 = b.Branch({q, z}),
                      g3 = b.Branch({z, a}), g4 = b.Branch({p, z});
        b.Source(g0, {12, 0}, "1");
        b.Resistor(g0, 100, "1");
        b.Resistor(g1, r, "2");
        b.Resistor(g2, 47, "3");
        b.CurrentSource(g3, {0.01L, 0}, "1");
        b.Resistor(g4, 330, "4");
        b.Loop({g0, g4, g3});
        b.Loop({g1, g2, g4});
        const TAnalysis res = Solved(b.Take(), false);
        EXPECT_LE(std::fabs(res.BranchCurrents[g3].re - 0.01L), 1e-19L);
        // Loop 2 alone: its current is (loop 1's current through g4) · 330 / (r + 377).
        const Extended i2 = 0.01L * 330 / (r + 377);
        EXPECT_LE(std::fabs(res.BranchCurrents[g1].re - i2), 1e-18L * i2);
    }
}

// A huge resistance in the branch two loops share, beside a few ohms: their rows differ by
// 1e-16 of their entries and less, exactly, and the circuit solves. Four branches side by side
// between t and d: E1 = 12 V with R1 = 1 Ω, R in the middle, R2 = 2 Ω, and J1 = 0.5 A with
// R4 = 6 Ω; the voltage across them is (E1/R1 ± J1) / (1/R1 + 1/R + 1/R2).
TEST_F(AnalysisTest, HugeResistanceSharedByTwoLoops) {
    for (Extended r : {1e15L, 1e16L, 1e17L, 1e18L}) {
        SCOPED_TRACE(static_cast<double>(r));
        CircuitBuilder b;
        const int32_t t = b.Node(192, 96), d = b.Node(192, 192);
        const int32_t g0 = b.Branch({d, b.Node(96, 192), b.Node(96, 96), t});
        const int32_t g1 = b.Branch({t, d});
        const int32_t g2 = b.Branch({d, b.Node(288, 192), b.Node(288, 96), t});
        const int32_t g3 =
            b.Branch({d, b.Node(192, 288), b.Node(384, 288), b.Node(384, 0), b.Node(192, 0), t});
        b.Source(g0, {12, 0}, "1");
        b.Resistor(g0, 1, "1");
        b.Resistor(g1, r, "2");
        b.Resistor(g2, 2, "3");
        b.CurrentSource(g3, {0.5L, 0}, "1");
        b.Resistor(g3, 6, "4");
        b.Loop({g0, g1});
        b.Loop({g1, g2});
        b.Loop({g2, g3});
        const TAnalysis res = Solved(b.Take(), false);
        EXPECT_LE(std::fabs(std::fabs(res.BranchCurrents[g3].re) - 0.5L), 1e-18L);
        const Extended v = std::fabs(res.BranchCurrents[g2].re) * 2;
        const Extended g = 1 + 1 / r + 0.5L;
        const bool aiding = std::fabs(v - 12.5L / g) < std::fabs(v - 11.5L / g);
        EXPECT_LE(std::fabs(v - (aiding ? 12.5L : 11.5L) / g), 1e-17L * v);
    }
}

TEST_F(AnalysisTest, UnusableLoopsAreRefused) {
    struct Case {
        const char* name;
        std::function<void(TUklad&)> spoil;
        const char* message;
    } cases[] = {
        {"empty loop", [](TUklad& u) { u.Oczka.push_back({}); },
         "Oczko 2 nie zawiera żadnej gałęzi."},
        {"branch past the end",
         [](TUklad& u) {
             u.Oczka.push_back({1, 4});
         },
         "Oczko 2 odwołuje się do nieistniejącej gałęzi 5."},
        {"negative branch",
         [](TUklad& u) {
             u.Oczka.insert(u.Oczka.begin(), {-1, 0});
         },
         "Oczko 1 odwołuje się do nieistniejącej gałęzi 0."},
        {"branch without points",
         [](TUklad& u) {
             u.Galezie.push_back({});
             u.Oczka.push_back({0, 2});
         },
         "Oczko 2 zawiera gałąź 3 bez punktów."},
        {"element past the end", [](TUklad& u) { u.Galezie[1].Elementy.push_back(2); },
         "Gałąź 2 odwołuje się do nieistniejącego elementu 3."},
        {"too many unknowns",
         [](TUklad& u) {
             u.Oczka.resize(401, TWsk{0, 1});
         },
         "Układ ma za dużo niewiadomych (oczek i źródeł prądowych): 401; analiza obsługuje "
         "najwyżej 400."},
        {"too many loop entries", [](TUklad& u) { u.Oczka.push_back(TWsk(3999, 0)); },
         "Oczka wymieniają razem za dużo gałęzi: 4001; analiza obsługuje najwyżej 4000."},
        {"no loops", [](TUklad& u) { u.Oczka.clear(); }, kNoLoops},
        {"value not a number",
         [](TUklad& u) {
             static_cast<TRezystor&>(*u.Elementy[1]).Wartosc =
                 std::numeric_limits<Extended>::infinity();
         },
         "Wartość R (element 2) nie jest liczbą."},
    };
    for (const Case& k : cases)
        for (bool ac : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (ac ? " AC" : " DC"));
            TwoBranches c;
            c.b.Source(c.g0, {10, 0});
            c.b.Resistor(c.g1, 5);
            c.b.Loop({0, 1});
            c.b.Pulsacja(50);
            TUklad u = c.b.Take();
            k.spoil(u);
            try {
                (void)Solved(u, ac);
                ADD_FAILURE() << "no error";
            } catch (const ECircuitError& e) {
                EXPECT_STREQ(e.what(), k.message);
            }
        }
}

TEST_F(AnalysisTest, LoopThatIsNoClosedPathStillEnds) {
    // Branches 0 and 2 do not touch: the walk matches branch 0 twice (the later sign stays)
    // and leaves branch 2 at 0.
    CircuitBuilder b;
    const int32_t a = b.Node(0, 0), p = b.Node(96, 0), q = b.Node(192, 0), r = b.Node(288, 0);
    b.Branch({a, p});
    b.Branch({p, q});
    b.Branch({q, r});
    b.Loop({0, 2});
    const TUklad u = b.Take();
    const TEqMatrix s = Signs(u);
    EXPECT_EQ(s[0][0], -1);
    EXPECT_EQ(s[0][1], 0);
}

TEST(CurrentSourceIndexTest, CountsCurrentSourcesBefore) {
    TwoBranches c;
    c.b.Resistor(c.g0, 1);            // 0
    c.b.CurrentSource(c.g0, {1, 0});  // 1 -> 0
    c.b.Source(c.g1, {1, 0});         // 2
    c.b.CurrentSource(c.g1, {1, 0});  // 3 -> 1
    c.b.Resistor(c.g1, 2);            // 4
    c.b.Resistor(c.g1, 3);            // 5
    const TUklad u = c.b.Take();
    EXPECT_EQ(CurrentSourceIndex(u, 1), 0);
    EXPECT_EQ(CurrentSourceIndex(u, 3), 1);
    EXPECT_EQ(CurrentSourceCount(u), 2);
    EXPECT_EQ(BranchResistance(u, 0), 1);
    EXPECT_EQ(BranchResistance(u, 1), 5);
}

}  // namespace
