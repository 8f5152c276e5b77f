// The frequency sweep: each point as the AC analysis gives it, the ω grid, the resonances (series,
// input and current maxima) found between the points and made points themselves, the noise
// floor, the points handed on in order, progress and cancelling, and what it refuses.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/LoopEquations.h"
#include "analysis/Sweep.h"
#include "platform/Errors.h"
#include "support/CircuitBuilder.h"

namespace {

// A 10 V source branch and a series R, L, C branch in one loop.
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

// 10 V through 100 Ω into a tank: 1 mH with 0.2 Ω in one branch, 10 µF in the other. The
// source sees a real impedance at sqrt(1/LC - r²/L²) = 9997.9998 rad/s.
struct Tank {
    static constexpr Extended E = 10, Rs = 100, L = 1e-3L, r = 0.2L, C = 1e-5L;
    static TUklad Build() {
        CircuitBuilder b;
        const int32_t p = b.Node(96, 0), q = b.Node(96, 96);
        const int32_t g0 = b.Branch({q, b.Bend(0, 96), b.Bend(0, 0), p});
        const int32_t g1 = b.Branch({p, q});
        const int32_t g2 = b.Branch({p, b.Bend(192, 0), b.Bend(192, 96), q});
        b.Source(g0, {E, 0}, "1");
        b.Resistor(g0, Rs, "1");
        b.Inductor(g1, L, "1");
        b.Resistor(g1, r, "2");
        b.Capacitor(g2, C, "1");
        b.Loop({g0, g1});
        b.Loop({g1, g2});
        b.Pulsacja(1e4L);
        return b.Take();
    }
    // |I| of the coil's (1) or the capacitor's (2) branch, worked out by hand.
    static Extended Current(int branch, Extended w) {
        const TComplex zl{r, w * L}, zc{0, -1 / (w * C)};
        const TComplex zt = CDiv(CMul(zl, zc), CAdd(zl, zc));
        const TComplex u = CMul(Cmplx(E, 0), CDiv(zt, CAdd(Cmplx(Rs, 0), zt)));
        return CAbs(CDiv(u, branch == 1 ? zl : zc));
    }
};

// 10 V through 10 Ω into a bridge balanced at every ω (R1·C3 = R2·C4), its detector branch
// (50 Ω) carrying no current but for rounding.
TUklad BalancedBridge() {
    CircuitBuilder b;
    const int32_t a = b.Node(96, 0), z = b.Node(96, 192), l = b.Node(0, 96), r = b.Node(192, 96);
    const int32_t gs = b.Branch({z, b.Bend(288, 192), b.Bend(288, 0), a});
    const int32_t g1 = b.Branch({a, b.Bend(0, 0), l});
    const int32_t g2 = b.Branch({a, b.Bend(192, 0), r});
    const int32_t g3 = b.Branch({l, b.Bend(0, 192), z});
    const int32_t g4 = b.Branch({r, b.Bend(192, 192), z});
    const int32_t gd = b.Branch({l, r});
    b.Source(gs, {10, 0}, "1");
    b.Resistor(gs, 10, "1");
    b.Resistor(g1, 1300, "2");
    b.Resistor(g2, 3900, "3");
    b.Capacitor(g3, 3.3e-7L, "1");
    b.Capacitor(g4, 1.1e-7L, "2");
    b.Resistor(gd, 50, "4");
    b.Loop({gs, g1, g3});
    b.Loop({g1, gd, g2});
    b.Loop({g3, g4, gd});
    b.Pulsacja(1000);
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

TSweepOptions Range(Extended from, Extended to, int32_t points) {
    TSweepOptions o;
    o.From = from;
    o.To = to;
    o.Points = points;
    return o;
}

// The position of ω among the sweep's points; fails the test when it is none of them.
std::size_t PointAt(const TSweep& sw, Extended w) {
    for (std::size_t k = 0; k < sw.Omega.size(); ++k)
        if (sw.Omega[k] == w) return k;
    ADD_FAILURE() << static_cast<double>(w) << " is no point of the sweep";
    return 0;
}

std::vector<TResonance> OfKind(const TSweep& sw, TResonanceKind kind) {
    std::vector<TResonance> r;
    for (const TResonance& x : sw.Resonances)
        if (x.Kind == kind) r.push_back(x);
    return r;
}

TEST(Sweep, SeriesRlcHasItsSeriesAndInputResonanceAtOneOverRootLC) {
    struct Case {
        Extended r, l, c;
    };
    // Sharp and broad peaks, from a few rad/s to MHz.
    for (const Case& k : std::vector<Case>{
             {10, 0.1L, 1e-4L}, {1, 2.2e-3L, 4.7e-9L}, {50, 10, 1e-2L}, {0.01L, 1e-6L, 1e-12L}}) {
        SCOPED_TRACE(std::to_string(static_cast<double>(k.l)));
        const TUklad u = SeriesRlc(k.r, k.l, k.c);
        const Extended w0 = 1 / std::sqrt(k.l * k.c);
        const TSweep sw = RunSweep(u, Range(w0 / 37, w0 * 53, 173));
        ASSERT_EQ(sw.Branches.size(), 2u);
        // The RLC branch: X = 0; the source: its input resonance. Each branch's current
        // maximum is that same resonance, listed once.
        ASSERT_EQ(sw.Resonances.size(), 2u);
        for (const TResonance& r : sw.Resonances) {
            EXPECT_LT(Relative(r.Omega, w0), 1e-15L) << static_cast<double>(r.Omega);
            (void)PointAt(sw, r.Omega);
        }
        const auto series = OfKind(sw, TResonanceKind::Reactance);
        const auto input = OfKind(sw, TResonanceKind::Input);
        ASSERT_EQ(series.size(), 1u);
        ASSERT_EQ(input.size(), 1u);
        EXPECT_EQ(series[0].Branch, 1);
        EXPECT_EQ(input[0].Branch, 0);
        EXPECT_EQ(input[0].Element, 0);  // the source
        EXPECT_EQ(series[0].Element, -1);
        // The peak is a point at its true height, E / R.
        const std::size_t k0 = PointAt(sw, series[0].Omega);
        EXPECT_LT(Relative(CAbs(sw.Branches[1].Current[k0]), 10 / k.r), 1e-12L);
    }
}

TEST(Sweep, SharpPeakAndTheComputedOmegaArePointsOfTheCurve) {
    // Q = 50 at ω0 = 100 rad/s: between two of 200 log points over four decades the curve's
    // samples reach only 0.4 A of the 1 A the peak has.
    const TUklad u = SeriesRlc(10, 5, 2e-5L);
    TSweepOptions o = Range(1, 1e4L, 200);
    o.Computed = 123.4L;
    const TSweep sw = RunSweep(u, o);
    EXPECT_EQ(sw.RangePoints, 200u);
    // The range, the computed ω and the one point shared by both resonances at ω0.
    ASSERT_EQ(sw.Omega.size(), 202u);
    for (std::size_t k = 1; k < sw.Omega.size(); ++k) ASSERT_LT(sw.Omega[k - 1], sw.Omega[k]);
    const std::size_t c = PointAt(sw, static_cast<double>(123.4L));
    EXPECT_EQ(sw.Branches[1].Current[c],
              Analyse(u, TAnalysisMode::AC, sw.Omega[c]).BranchCurrents[1]);

    Extended top = 0;
    for (const TComplex& i : sw.Branches[1].Current) top = std::max(top, CAbs(i));
    EXPECT_NEAR(static_cast<double>(top), 1.0, 1e-12);
    ASSERT_FALSE(sw.Resonances.empty());
    EXPECT_EQ(CAbs(sw.Branches[1].Current[PointAt(sw, sw.Resonances[0].Omega)]), top);
}

TEST(Sweep, ParallelTankHasItsInputResonanceAndTheBranchesCurrentMaxima) {
    const TUklad u = Tank::Build();
    for (int32_t points : {60, 200, 3001}) {
        SCOPED_TRACE(points);
        const TSweep sw = RunSweep(u, Range(100, 1e6L, points));
        // Where the tank's impedance is real.
        const auto input = OfKind(sw, TResonanceKind::Input);
        ASSERT_EQ(input.size(), 1u);
        const Extended w =
            std::sqrt(1 / (Tank::L * Tank::C) - Tank::r * Tank::r / (Tank::L * Tank::L));
        EXPECT_LT(Relative(input[0].Omega, w), 1e-14L) << static_cast<double>(input[0].Omega);
        EXPECT_EQ(input[0].Branch, 0);
        EXPECT_NEAR(static_cast<double>(input[0].Omega), 9997.9998, 1e-4);
        // No branch holds both L and C; the source's current has a minimum, not a maximum.
        EXPECT_TRUE(OfKind(sw, TResonanceKind::Reactance).empty());
        const auto maxima = OfKind(sw, TResonanceKind::CurrentMaximum);
        ASSERT_EQ(maxima.size(), 2u);
        for (const TResonance& m : maxima) {
            SCOPED_TRACE(m.Branch);
            ASSERT_TRUE(m.Branch == 1 || m.Branch == 2);
            // The top of the hand-worked current: halving on the sign of its slope, from
            // differences 1e-7 of ω either side (which place it to some 1e-14).
            Extended a = 9000, b = 11000;
            for (int it = 0; it < 200; ++it) {
                const Extended x = (a + b) / 2, h = 1e-7L * x;
                (Tank::Current(m.Branch, x + h) > Tank::Current(m.Branch, x - h) ? a : b) = x;
            }
            EXPECT_LT(Relative(m.Omega, (a + b) / 2), 1e-11L) << static_cast<double>(m.Omega);
            const std::size_t k = PointAt(sw, m.Omega);
            const std::size_t i = static_cast<std::size_t>(m.Branch);
            EXPECT_LT(
                Relative(CAbs(sw.Branches[i].Current[k]), Tank::Current(m.Branch, (a + b) / 2)),
                1e-12L);
        }
        (void)PointAt(sw, input[0].Omega);
    }
}

TEST(Sweep, EachSourceSeesTheCircuitWithTheOtherSourcesSetToZero) {
    // A second source, 3 - 2j V, in the capacitor's branch: the first still sees the tank, and
    // the second sees C in series with the coil's branch parallel to Rs.
    TUklad u = Tank::Build();
    {
        CircuitBuilder b(u);
        b.Source(2, {3, -2}, "2");
    }
    const TSweep sw = RunSweep(u, Range(100, 1e6L, 300));
    const auto input = OfKind(sw, TResonanceKind::Input);
    ASSERT_EQ(input.size(), 2u);
    const Extended tank =
        std::sqrt(1 / (Tank::L * Tank::C) - Tank::r * Tank::r / (Tank::L * Tank::L));
    // X of 1/(jωC) + (r + jωL) ‖ Rs, worked out by hand, and its zero by halving.
    auto x = [](Extended w) {
        const TComplex zl{Tank::r, w * Tank::L}, rs{Tank::Rs, 0};
        return CAdd(TComplex{0, -1 / (w * Tank::C)}, CDiv(CMul(zl, rs), CAdd(zl, rs))).im;
    };
    Extended lo = 100, hi = 1e6L;
    for (int it = 0; it < 200; ++it) {
        const Extended mid = std::sqrt(lo * hi);
        (x(mid) < 0 ? lo : hi) = mid;
    }
    for (const TResonance& r : input) {
        SCOPED_TRACE(r.Element);
        (void)PointAt(sw, r.Omega);
        if (r.Branch == 0) {
            EXPECT_LT(Relative(r.Omega, tank), 1e-14L) << static_cast<double>(r.Omega);
        } else {
            EXPECT_EQ(r.Branch, 2);
            EXPECT_EQ(r.Element, static_cast<int32_t>(u.Elementy.size()) - 1);
            EXPECT_LT(Relative(r.Omega, lo), 1e-14L) << static_cast<double>(r.Omega);
        }
    }
}

TEST(Sweep, CurrentSourceSeesTheImpedanceAcrossIt) {
    // 0.1 A into the tank (1 mH with 0.2 Ω, beside 10 µF): the source sees the tank, real at
    // sqrt(1/LC - r²/L²). A voltage source added in the capacitor's branch sees, with the
    // current source open, the coil's and capacitor's branches in series: real at 1/sqrt(LC).
    const Extended tank =
        std::sqrt(1 / (Tank::L * Tank::C) - Tank::r * Tank::r / (Tank::L * Tank::L));
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        CircuitBuilder b;
        const int32_t p = b.Node(96, 0), q = b.Node(96, 96);
        const int32_t g0 = b.Branch({q, b.Bend(0, 96), b.Bend(0, 0), p});
        const int32_t g1 = b.Branch({p, q});
        const int32_t g2 = b.Branch({p, b.Bend(192, 0), b.Bend(192, 96), q});
        b.CurrentSource(g0, {0.1L, 0}, "1");
        b.Inductor(g1, Tank::L, "1");
        b.Resistor(g1, Tank::r, "1");
        b.Capacitor(g2, Tank::C, "1");
        if (second) b.Source(g2, {5, 1}, "1");
        b.Loop({g0, g1});
        b.Loop({g1, g2});
        const TSweep sw = RunSweep(b.Take(), Range(100, 1e6L, 250));
        const auto input = OfKind(sw, TResonanceKind::Input);
        ASSERT_EQ(input.size(), second ? 2u : 1u);
        for (const TResonance& r : input) {
            (void)PointAt(sw, r.Omega);
            const Extended expected = r.Branch == 0 ? tank : 1 / std::sqrt(Tank::L * Tank::C);
            EXPECT_LT(Relative(r.Omega, expected), 1e-14L) << static_cast<double>(r.Omega);
            EXPECT_EQ(r.Element, r.Branch == 0 ? 0 : 4);
        }
    }
}

TEST(Sweep, BalancedBridgeListsNoResonanceAtAnyNumberOfPoints) {
    const TUklad u = BalancedBridge();
    for (int32_t points : {200, 5000, kSweepMaxPoints}) {
        SCOPED_TRACE(points);
        const TSweep sw = RunSweep(u, Range(1, 1e8L, points));
        EXPECT_TRUE(sw.Resonances.empty());
        ASSERT_EQ(sw.Omega.size(), static_cast<std::size_t>(points));
        // The detector's current is rounding, not zero: the noise floor is what keeps its
        // wobbles from being peaks.
        Extended noise = 0;
        for (std::size_t k = 0; k < sw.Omega.size(); ++k) {
            const Extended share =
                CAbs(sw.Branches[5].Current[k]) / CAbs(sw.Branches[0].Current[k]);
            ASSERT_LT(share, 1e-12L) << k;
            noise = std::max(noise, share);
        }
        EXPECT_GT(noise, 0);
    }
}

TEST(Sweep, NarrowsInLogOmegaOverAnyRange) {
    // 316.23 rad/s among two to five points over 200 decades, and among many.
    const TUklad u = SeriesRlc(10, 0.1L, 1e-4L);
    const Extended w0 = 1 / std::sqrt(0.1L * 1e-4L);
    for (int32_t points : {2, 3, 5, 200}) {
        SCOPED_TRACE(points);
        const TSweep sw = RunSweep(u, Range(1, 1e200L, points));
        ASSERT_EQ(sw.Resonances.size(), 2u);
        for (const TResonance& r : sw.Resonances)
            EXPECT_LT(Relative(r.Omega, w0), 1e-15L) << static_cast<double>(r.Omega);
    }
}

TEST(Sweep, RepeatedBranchesAreSweptOnceInTheOrderFirstNamed) {
    const TUklad u = TwoMeshes();
    TSweepOptions o = Range(1, 1e4L, 20);
    o.Branches = std::vector<int32_t>(200, 1);
    TSweep sw = RunSweep(u, o);
    ASSERT_EQ(sw.Branches.size(), 1u);
    EXPECT_EQ(sw.Branches[0].Branch, 1);
    o.Branches = {3, 1, 3, 0, 1};
    sw = RunSweep(u, o);
    ASSERT_EQ(sw.Branches.size(), 3u);
    EXPECT_EQ(sw.Branches[0].Branch, 3);
    EXPECT_EQ(sw.Branches[1].Branch, 1);
    EXPECT_EQ(sw.Branches[2].Branch, 0);
}

TEST(Sweep, EveryPointIsWhatTheAnalysisGivesAtItsOmega) {
    const TUklad u = TwoMeshes();
    const TSweep sw = RunSweep(u, Range(0.5L, 2e5L, 700));  // enough to be shared among threads
    ASSERT_GE(sw.Omega.size(), 700u);
    ASSERT_EQ(sw.Branches.size(), 4u);
    for (std::size_t k = 0; k < sw.Omega.size(); ++k) {
        ASSERT_TRUE(sw.Solved(k)) << sw.Failure[k];
        const TAnalysis a = Analyse(u, TAnalysisMode::AC, sw.Omega[k]);
        for (const TSweepBranch& br : sw.Branches) {
            ASSERT_EQ(br.Current[k], a.BranchCurrents[br.Branch]) << k;
            ASSERT_EQ(br.Voltage[k], a.BranchVoltages[br.Branch]) << k;
            ASSERT_EQ(br.Impedance[k], a.BranchImpedances[br.Branch]) << k;
        }
    }
}

// Records what a sink is told, checking the order of the calls.
class RecordingSink : public TSweepSink {
public:
    void Begin(const std::vector<int32_t>& branches) override {
        EXPECT_EQ(begun, 0);
        ++begun;
        swept = branches;
    }
    void Point(const TSweepPoint& p) override {
        EXPECT_EQ(begun, 1);
        EXPECT_FALSE(ended);
        if (!omega.empty()) {
            EXPECT_LT(omega.back(), p.Omega);
        }
        EXPECT_EQ(p.Current.size(), swept.size());
        omega.push_back(p.Omega);
    }
    void End(const std::vector<TResonance>& r) override {
        EXPECT_EQ(begun, 1);
        ended = true;
        resonances = r;
    }
    int begun = 0;
    bool ended = false;
    std::vector<int32_t> swept;
    std::vector<Extended> omega;
    std::vector<TResonance> resonances;
};

TEST(Sweep, PointsArriveInOrderWithProgressAndStopWhenCancelled) {
    // Many points in several blocks, with resonances near block edges.
    const TUklad u = Tank::Build();
    TSweepOptions o = Range(10, 1e7L, 20000);
    RecordingSink all;
    std::vector<std::size_t> done;
    TSweepControl control;
    control.Progress = [&](std::size_t d, std::size_t total) {
        EXPECT_EQ(total, 20000u);
        if (!done.empty()) {
            EXPECT_GE(d, done.back());
        }
        done.push_back(d);
    };
    RunSweep(u, o, all, control);
    EXPECT_TRUE(all.ended);
    EXPECT_EQ(all.omega.size(), 20000u + all.resonances.size());
    ASSERT_FALSE(done.empty());
    EXPECT_LE(done.back(), 20000u);
    EXPECT_EQ(all.resonances.size(), 3u);

    // Cancelled from the progress report, as a signal handler's flag would be seen.
    std::atomic<bool> cancel{false};
    RecordingSink part;
    control.Progress = [&](std::size_t d, std::size_t) {
        if (d >= 3000) cancel = true;
    };
    control.Cancel = &cancel;
    EXPECT_THROW(RunSweep(u, o, part, control), ESweepCancelled);
    EXPECT_FALSE(part.ended);
    EXPECT_LT(part.omega.size(), 20000u);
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
        try {
            (void)SweepOmegas(Range(c.from, c.to, c.points));
            ADD_FAILURE() << c.text;
        } catch (const ECircuitError& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
    TUklad none = SeriesRlc(1, 1, 1);
    none.Oczka.clear();
    TSweepOptions o = Range(1, 10, 200);
    EXPECT_THROW((void)RunSweep(none, o), ECircuitError);
    o.Branches = {2};
    EXPECT_THROW((void)RunSweep(SeriesRlc(1, 1, 1), o), ECircuitError);

    // Refused at every ω: refused, and the sink hears nothing.
    RecordingSink sink;
    try {
        RunSweep(SeriesRlc(1, 1, 0), Range(1, 10, 50), sink);
        ADD_FAILURE();
    } catch (const EAmpernikError& e) {
        EXPECT_NE(std::string(e.what()).find("C1"), std::string::npos) << e.what();
    }
    EXPECT_EQ(sink.begun, 0);
}

TEST(Sweep, PointTheAnalysisRefusesIsKeptAsAFailure) {
    // An ideal LC loop at its resonance ω = 1 has no impedance at all: that point alone is
    // refused, and the resonance is still found there.
    const TUklad u = SeriesRlc(0, 1, 1);
    const TSweep sw = RunSweep(u, Range(0.1L, 10, 3));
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

TEST(Sweep, OmegaGridKeepsItsEndsAndSpacing) {
    TSweepOptions o = Range(100, 200, 5);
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

}  // namespace
