// The analyses against a circuit simulator: on circuits whose loops are the fundamental loops
// of a spanning tree (a complete independent set) the loop method must give the circuit's true
// solution. ngspice solves the same circuits by nodal analysis; its absence is a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "analysis/Details.h"
#include "analysis/LoopEquations.h"
#include "model/CircuitFile.h"
#include "platform/Errors.h"
#include "support/Ngspice.h"
#include "support/RunProcess.h"
#include "support/Solved.h"

namespace {

using namespace ngspice;

std::vector<Net> Circuits() {
    return {
        {"bridge",
         4,
         {{0, 1, {E({10, 0}, 1), R(1)}},
          {1, 2, {R(2)}},
          {2, 0, {R(3), C(2e-4L)}},
          {1, 3, {R(4), L(5e-3L)}},
          {3, 0, {R(5)}},
          {2, 3, {R(6), L(1e-2L)}},
          {3, 2, {J({0.5L, 0}, 1)}}},
         1000},
        {"both orientations, complex sources",
         5,
         {{1, 0, {R(2.2L), E({12, 3}, -1)}},
          {1, 2, {R(3.3L), L(4e-3L)}},
          {2, 0, {C(1e-4L), R(1.5L)}},
          {2, 3, {E({0, 5}, 1), R(4.7L)}},
          {3, 0, {R(10), J({0.2L, -0.7L}, -1)}},
          {3, 4, {L(2e-3L), R(0.5L)}},
          {4, 0, {R(8.2L)}},
          {4, 1, {J({1, 0.25L}, 1), R(3)}},
          {1, 3, {R(6.8L), C(4.7e-4L), E({-2, 1}, 1)}},
          {0, 4, {L(1e-3L), R(1)}}},
         314.15926535897932385L},
        {"ladder",
         6,
         {{0, 1, {E({5, -5}, 1)}},
          {1, 2, {R(1), L(1e-3L)}},
          {2, 0, {C(1e-3L), R(0.1L)}},
          {2, 3, {R(2), L(2e-3L)}},
          {3, 0, {C(5e-4L), R(0.2L)}},
          {3, 4, {R(3), L(3e-3L)}},
          {4, 0, {C(2.5e-4L), R(0.3L)}},
          {4, 5, {R(4)}},
          {0, 5, {R(50), J({0.1L, 0.1L}, -1)}},
          {5, 0, {R(75), E({1, 0}, -1)}}},
         2500},
        // In DC a capacitor is an open branch, an inductor a short.
        {"R-C-R in series", 2, {{0, 1, {E({10, 0}, 1)}}, {1, 0, {R(100), C(1e-6L), R(200)}}}, 1000},
        {"C parallel to 3 kOhm",
         3,
         {{0, 1, {E({20, 0}, 1), R(1000)}},
          {1, 2, {C(1e-6L)}},
          {1, 2, {R(3000)}},
          {2, 0, {R(1000)}}},
         1000},
        {"current source, capacitors on both sides, an inductor",
         4,
         {{0, 1, {J({2, 0}, 1)}},
          {1, 0, {R(5)}},
          {1, 2, {C(1e-4L), R(7)}},
          {2, 0, {R(3)}},
          {2, 3, {L(1e-2L)}},
          {3, 0, {R(6), C(2e-4L)}},
          {3, 1, {E({4, 0}, -1), R(2)}}},
         500},
    };
}

TEST(NgspiceCrossCheck, LoopCurrentsMatchNodalAnalysis) {
    for (const Net& net : Circuits()) {
        SCOPED_TRACE(net.name);
        const TUklad model = Build(net);
        ASSERT_EQ(model.Oczka.size(), net.branches.size() - (net.nodes - 1));
        for (bool ac : {false, true}) {
            SCOPED_TRACE(ac ? "AC" : "DC");
            const TAnalysis a = Solved(Build(net), ac);
            const Reference ref = FromNgspice(net, ac);
            Compare("current", a.BranchCurrents, ref.current);
            Compare("voltage", a.BranchVoltages, ref.voltage);
            Compare("source voltage", a.SourceVoltages, ref.source);
            Compare("capacitor voltage", a.CapacitorVoltages, ref.capacitor);
        }
    }
}

// A random AC circuit: a ring of nodes (so that no branch is a bridge) with chords, a resistor
// on every branch, inductors, capacitors and voltage sources here and there, and one current
// source on a chord.
Net RandomNet(unsigned seed) {
    std::mt19937 gen(seed);
    auto uniform = [&](Extended lo, Extended hi) {
        return lo * std::pow(hi / lo, std::uniform_real_distribution<Extended>(0, 1)(gen));
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(gen); };
    Net net{"random", 6, {}, 0};
    auto branch = [&](int from, int to) {
        Br br{from, to, {R(uniform(1, 100))}};
        if (chance(0.5)) br.els.push_back(L(uniform(1e-3L, 1e-1L)));
        if (chance(0.5)) br.els.push_back(C(uniform(1e-6L, 1e-4L)));
        if (chance(0.3))
            br.els.push_back(E({uniform(1, 20), uniform(0.1L, 5)}, chance(0.5) ? 1 : -1));
        return br;
    };
    for (int i = 0; i < net.nodes; ++i) net.branches.push_back(branch(i, (i + 1) % net.nodes));
    net.branches[0].els.push_back(E({10, 0}, 1));
    for (auto [a, b] : {std::pair{0, 3}, std::pair{1, 4}, std::pair{5, 2}}) {
        net.branches.push_back(branch(a, b));
    }
    net.branches.back().els.push_back(J({0.2L, -0.1L}, 1));
    return net;
}

// The exact decimal of a double: `solve --omega` reads it back as that very double, where the
// shortest text could round to another extended value.
std::string ExactDecimal(double v) {
    char text[128];
    std::snprintf(text, sizeof text, "%.80Lg", static_cast<long double>(v));
    return text;
}

TComplex PairOf(const nlohmann::json& j) {
    return {j[0].get<double>(), j[1].get<double>()};
}

TEST(NgspiceCrossCheck, SweepPointsAreSolvePointsAndMatchNodalAnalysis) {
    char tmpl[] = "/tmp/ampernik-sweep-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    for (unsigned seed : {7u, 1234u}) {
        SCOPED_TRACE(seed);
        Net net = RandomNet(seed);
        const std::string file = (dir / ("random" + std::to_string(seed) + ".uel")).string();
        SaveCircuit(Build(net), file);
        const ProcessResult sweep = RunProcess(
            AMPERNIK_CLI_PATH, {"sweep", file, "--from", "10", "--to", "1e5", "--points", "41"});
        ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
        const nlohmann::json sw = nlohmann::json::parse(sweep.out);
        const nlohmann::json& points = sw["points"];
        // The range's points and any resonance found between them.
        ASSERT_GE(points.size(), 41u);
        ASSERT_EQ(sw["branches"].size(), net.branches.size());
        ASSERT_TRUE(sw["unsolved"].empty());
        for (std::size_t k : {std::size_t{0}, std::size_t{9}, std::size_t{20}, std::size_t{33},
                              points.size() - 1}) {
            const double w = points[k]["omega"].get<double>();
            SCOPED_TRACE(w);
            const ProcessResult solve =
                RunProcess(AMPERNIK_CLI_PATH, {"solve", file, "--omega", ExactDecimal(w)});
            ASSERT_EQ(solve.exitCode, 0) << solve.err;
            const nlohmann::json so = nlohmann::json::parse(solve.out);
            ASSERT_EQ(so["omega"].get<double>(), w);
            std::vector<TComplex> ours;
            for (std::size_t b = 0; b < net.branches.size(); ++b) {
                const nlohmann::json& point = points[k]["current"][b];
                EXPECT_EQ(point, so["branches"][b]["current"]) << "branch " << b + 1;
                EXPECT_EQ(points[k]["voltage"][b], so["branches"][b]["voltage"]);
                EXPECT_EQ(points[k]["impedance"][b], so["branches"][b]["impedance"]);
                ours.push_back(PairOf(point));
            }
            net.omega = w;
            Compare("current", ours, FromNgspice(net, true).current);
        }
    }
    std::filesystem::remove_all(dir);
}

// The sign of the reactive power an element receives, Q = Im(U·conj(I)): positive in a coil,
// negative in a capacitor, none in a resistor. 10 V across 5 Ω in series with ±10 Ω of
// reactance at ω = 1000 drive |I|² = 100 / 125 A², so Q = ±8 var, which the source delivers.
// ngspice's drop across the element and its current give the same Q.
TEST(NgspiceCrossCheck, ReactivePowerIsPositiveInACoilAndNegativeInACapacitor) {
    struct Row {
        const char* name;
        El element;
        double q;
    };
    for (const Row& row :
         {Row{"resistor", R(10), 0}, Row{"coil", L(1e-2L), 8}, Row{"capacitor", C(1e-4L), -8}}) {
        SCOPED_TRACE(row.name);
        const Net net{row.name, 2, {{0, 1, {E({10, 0}, 1)}}, {1, 0, {R(5), row.element}}}, 1000};
        const TUklad u = Build(net);
        ClearFpuErrors();
        const TCircuitDetails d = ComputeDetails(u, Solved(u, true));
        ASSERT_EQ(d.Elements.size(), 3u);
        const TElementResult& x = d.Elements[2];
        ASSERT_EQ(u.Elementy[x.Element]->Kind(), row.element.kind);
        EXPECT_NEAR(static_cast<double>(x.Power.im), row.q, 1e-12);
        EXPECT_NEAR(static_cast<double>(d.Balance.Received.im), row.q, 1e-12);
        EXPECT_NEAR(static_cast<double>(d.Balance.Delivered.im), row.q, 1e-12);

        const Reference ref = FromNgspice(net, true);
        ASSERT_EQ(ref.element.size(), 3u);
        const TComplex v = ref.element[2], i = ref.current[1];
        EXPECT_NEAR(static_cast<double>(v.im * i.re - v.re * i.im), row.q, 1e-6);
    }
}

}  // namespace
