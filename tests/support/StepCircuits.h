#pragma once
// What the tests of both step-by-step paths share: finding a step, and the small divider both
// work by hand.
#include <stdexcept>

#include "analysis/WorkedSolution.h"
#include "support/CircuitBuilder.h"

inline const TWorkedStep& Step(const TWorkedSolution& w, TStepKind kind) {
    for (const TWorkedStep& s : w.Steps)
        if (s.Kind == kind) return s;
    throw std::logic_error("no such step");
}

// E1 = 12 V with R1 = 100 Ω from d1 up to t1 (point 5 to point 2), R2 = 200 Ω from t1 down
// to d1, J1 = 10 mA from d1 up to t1; two loops sharing R2, both running down it.
inline TUklad Divider() {
    CircuitBuilder b;
    const int32_t t0 = b.Node(0, 0), t1 = b.Node(96, 0), t2 = b.Node(192, 0);
    const int32_t d0 = b.Node(0, 96), d1 = b.Node(96, 96), d2 = b.Node(192, 96);
    const int32_t g0 = b.Branch({d1, d0, t0, t1});
    const int32_t g1 = b.Branch({t1, d1});
    const int32_t g2 = b.Branch({d1, d2, t2, t1});
    b.Source(g0, {12, 0}, "1");
    b.Resistor(g0, 100, "1");
    b.Resistor(g1, 200, "2");
    b.CurrentSource(g2, {0.01L, 0}, "1");
    b.Loop({g0, g1});
    b.Loop({g1, g2});
    return b.Take();
}
