// The frequency sweep: each point as SolveAC gives it, the ω grid, the resonances between the
// points, and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/ObwodyU.h"
#include "analysis/Sweep.h"
#include "platform/Errors.h"
#include "support/CircuitBuilder.h"

namespace {

// A source branch and a series R, L, C branch in one loop.
TUklad SeriesRlc(Extended r, Extended l, Extended c) {
    CircuitBuilder b;
    const int32_t n1 = b.Node(0, 0), n2 = b.Node(0, 96);
    const int32_t g0 = b.Branch({n2, n1});
    const int32_t g1 = b.Branch({n1, b.Bend(96, 0), b.Bend(96, 96), n2});
    b.Source(g0, {10, 0}, "1");
    if (r > 0) b.Resistor(g1, r, "1");
    b.Inductor(g1, l, "1");
    b.Capacitor(g1, c, "1");
    b.Loop({g0, g1});
    b.Pulsacja(1);
    return b.Take();
}

// Two meshes with a current source, complex sources and every kind of element.
TUklad TwoMeshes() {
    CircuitBuilder b;
    const int32_t a = b.Node(0, 0), p = b.Node(96, 0), q = b.Node(96, 96);
    const int32_t g0 = b.Branch({a, p}), g1 = b.Branch({p, q}), g2 = b.Branch({q, a}),
                  g3 = b.Branch({p, b.Bend(192, 0), b.Bend(192, 96), q});
    b.Source(g0, {10, 1}, "1");
    b.Resistor(g0, 3);
    b.Resistor(g1, 7);
    b.Inductor(g1, 0.02L);
    b.Resistor(g2, 1.5L);
    b.Capacitor(g2, 1e-3L);
    b.CurrentSource(g3, {0.3L, -0.1L}, "1", -1);
    b.Inductor(g3, 0.5L);
    b.Loop({g0, g1, g2});
    b.Loop({g1, g3});
    b.Pulsacja(100);
    return b.Take();
}

Extended Relative(Extended a, Extended b) {
    return std::fabs(a - b) / std::fabs(b);
}

TEST(Sweep, SeriesRlcResonanceAtOneOverRootLC) {
    struct Case {
        Extended r, l, c;
    };
    // Sharp and broad peaks, from a few rad/s to MHz.
    for (const Case& k : std::vector<Case>{
             {10, 0.1L, 1e-4L}, {1, 2.2e-3L, 4.7e-9L}, {50, 10, 1e-2L}, {0.01L, 1e-6L, 1e-12L}}) {
        SCOPED_TRACE(std::to_string(static_cast<double>(k.l)));
        const TUklad u = SeriesRlc(k.r, k.l, k.c);
        const Extended w0 = 1 / std::sqrt(k.l * k.c);
        TSweepOptions o;
        o.From = w0 / 37;
        o.To = w0 * 53;
        o.Points = 173;
        const TSweep sw = RunSweep(u, o);
        ASSERT_EQ(sw.Branches.size(), 2u);
        // The RLC branch: X = 0 (its current maximum is the same resonance, listed once); the
        // source branch: the maximum of the same loop current.
        int reactance = 0, maximum = 0;
        for (const TResonance& r : sw.Resonances) {
            EXPECT_LT(Relative(r.Omega, w0), 1e-9L) << static_cast<double>(r.Omega);
            if (r.Kind == TResonanceKind::Reactance) {
                EXPECT_EQ(r.Branch, 1);
                ++reactance;
            } else {
                EXPECT_EQ(r.Branch, 0);
                ++maximum;
            }
        }
        EXPECT_EQ(reactance, 1);
        EXPECT_EQ(maximum, 1);
    }
}

TEST(Sweep, EveryPointIsWhatSolveACGivesAtItsOmega) {
    const TUklad u = TwoMeshes();
    TSweepOptions o;
    o.From = 0.5L;
    o.To = 2e5L;
    o.Points = 700;  // enough to be shared out among threads
    const TSweep sw = RunSweep(u, o);
    ASSERT_EQ(sw.Omega.size(), 700u);
    ASSERT_EQ(sw.Branches.size(), 4u);
    for (std::size_t k = 0; k < sw.Omega.size(); ++k) {
        ASSERT_TRUE(sw.Solved(k)) << sw.Failure[k];
        TUklad v = TwoMeshes();
        v.Pulsacja = sw.Omega[k];
        ClearFpuErrors();
        SolveAC(v);
        for (const TSweepBranch& br : sw.Branches) {
            ASSERT_EQ(br.Current[k], v.Prady[br.Branch]) << k;
            ASSERT_EQ(br.Voltage[k], v.Napiecia[br.Branch]) << k;
            ASSERT_EQ(br.Impedance[k], v.Impedancje[br.Branch]) << k;
        }
    }
}

TEST(Sweep, OmegaGridKeepsItsEndsAndSpacing) {
    TSweepOptions o;
    o.From = 100;
    o.To = 200;
    o.Points = 5;
    o.Linear = true;
    EXPECT_EQ(SweepOmegas(o), (std::vector<Extended>{100, 125, 150, 175, 200}));
    o.Linear = false;
    o.From = 1;
    o.To = 1e4L;
    const std::vector<Extended> w = SweepOmegas(o);
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w.front(), 1);
    EXPECT_EQ(w.back(), 1e4L);
    for (std::size_t k = 0; k < w.size(); ++k) {
        EXPECT_NEAR(static_cast<double>(w[k]), std::pow(10.0, static_cast<double>(k)),
                    1e-12 * std::pow(10.0, static_cast<double>(k)));
        EXPECT_EQ(w[k], static_cast<Extended>(static_cast<double>(w[k])));  // a double
    }
}

TEST(Sweep, RefusesRangesItCannotUse) {
    struct Case {
        Extended from, to;
        int32_t points;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, 10, 10, "większy od zera"},
                                           {-1, 10, 10, "większy od zera"},
                                           {10, 10, 10, "koniec większy"},
                                           {20, 10, 10, "koniec większy"},
                                           {1, 10, 1, "od 2 do"},
                                           {1, 10, kSweepMaxPoints + 1, "od 2 do"},
                                           {1, 1e309L, 10, "wykracza"},
                                           {1, 1 + 1e-15L, 100, "za wąski"}}) {
        TSweepOptions o;
        o.From = c.from;
        o.To = c.to;
        o.Points = c.points;
        try {
            (void)SweepOmegas(o);
            ADD_FAILURE() << c.text;
        } catch (const ECircuitError& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
    TUklad none = SeriesRlc(1, 1, 1);
    none.Oczka.clear();
    TSweepOptions o;
    o.From = 1;
    o.To = 10;
    EXPECT_THROW((void)RunSweep(none, o), ECircuitError);
    o.Branches = {2};
    EXPECT_THROW((void)RunSweep(SeriesRlc(1, 1, 1), o), ECircuitError);
}

TEST(Sweep, PointTheAnalysisRefusesIsKeptAsAFailure) {
    // An ideal LC loop at its resonance ω = 1 has no impedance at all: that point alone is
    // refused, and the resonance is still found there.
    const TUklad u = SeriesRlc(0, 1, 1);
    TSweepOptions o;
    o.From = 0.1L;
    o.To = 10;
    o.Points = 3;
    const TSweep sw = RunSweep(u, o);
    // The points are doubles.
    ASSERT_EQ(sw.Omega, (std::vector<Extended>{0.1, 1, 10}));
    EXPECT_TRUE(sw.Solved(0));
    EXPECT_FALSE(sw.Solved(1));
    EXPECT_TRUE(sw.Solved(2));
    EXPECT_NE(sw.Failure[1].find("nie ma żadnej impedancji"), std::string::npos) << sw.Failure[1];
    EXPECT_TRUE(std::isnan(sw.Branches[1].Current[1].re));
    EXPECT_FALSE(std::isnan(sw.Branches[1].Current[0].re));
    ASSERT_EQ(sw.Resonances.size(), 1u);
    EXPECT_EQ(sw.Resonances[0].Omega, 1);
    EXPECT_EQ(sw.Resonances[0].Kind, TResonanceKind::Reactance);
}

}  // namespace
