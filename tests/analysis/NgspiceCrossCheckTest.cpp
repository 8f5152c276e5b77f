// The analyses against a circuit simulator: on circuits whose loops are the fundamental loops
// of a spanning tree (a complete independent set) the loop method must give the circuit's true
// solution. ngspice solves the same circuits by nodal analysis; its absence is a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ObwodyU.h"
#include "platform/Errors.h"
#include "support/Ngspice.h"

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
    };
}

TEST(NgspiceCrossCheck, LoopCurrentsMatchNodalAnalysis) {
    for (const Net& net : Circuits()) {
        SCOPED_TRACE(net.name);
        const TUklad model = Build(net);
        ASSERT_EQ(model.Oczka.size(), net.branches.size() - (net.nodes - 1));
        for (bool ac : {false, true}) {
            SCOPED_TRACE(ac ? "AC" : "DC");
            TUklad u = Build(net);
            ClearFpuErrors();
            ac ? SolveAC(u) : SolveDC(u);
            const Reference ref = FromNgspice(net, ac);
            Compare("current", u.Prady, ref.current);
            Compare("voltage", u.Napiecia, ref.voltage);
            Compare("source voltage", ProgramSources(u), ref.source);
        }
    }
}

}  // namespace
