// The DC and AC analyses against an independent reference on random circuits whose resistances
// span nine decades, with current sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/LoopEquations.h"
#include "platform/Errors.h"
#include "support/CircuitBuilder.h"
#include "support/DcSteadyState.h"
#include "support/Solved.h"

namespace {

// A reference in about twice the precision of the analysis, by another method: node potentials
// (nodal analysis) on the same element values, solved with numbers carried as an unevaluated
// sum hi + lo of two extended values (about 127 bits, errors near 1e-38 times the condition).
struct DD {
    Extended hi = 0, lo = 0;
};
DD QuickTwoSum(Extended a, Extended b) {
    const Extended s = a + b;
    return {s, b - (s - a)};
}
DD TwoSum(Extended a, Extended b) {
    const Extended s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
DD operator+(DD a, DD b) {
    DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = QuickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickTwoSum(s.hi, s.lo);
}
DD operator-(DD a) {
    return {-a.hi, -a.lo};
}
DD operator-(DD a, DD b) {
    return a + -b;
}
DD operator*(DD a, DD b) {
    const Extended p = a.hi * b.hi;
    const Extended e = std::fmal(a.hi, b.hi, -p) + (a.hi * b.lo + a.lo * b.hi);
    return QuickTwoSum(p, e);
}
DD operator/(DD a, DD b) {
    const Extended q1 = a.hi / b.hi;
    DD r = a - b * DD{q1};
    const Extended q2 = r.hi / b.hi;
    r = r - b * DD{q2};
    const Extended q3 = r.hi / b.hi;
    return QuickTwoSum(q1, q2) + DD{q3};
}

// Complex numbers of such parts, for the AC reference.
struct CDD {
    DD re, im;
};
CDD operator+(CDD a, CDD b) {
    return {a.re + b.re, a.im + b.im};
}
CDD operator-(CDD a, CDD b) {
    return {a.re - b.re, a.im - b.im};
}
CDD operator*(CDD a, CDD b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
CDD operator/(CDD a, CDD b) {
    const DD d = b.re * b.re + b.im * b.im;
    const CDD n = a * CDD{b.re, -b.im};
    return {n.re / d, n.im / d};
}
Extended Size(CDD a) {
    return std::fabs(a.re.hi) + std::fabs(a.im.hi);
}
CDD Exact(TComplex v) {
    return {DD{v.re}, DD{v.im}};
}

// Solves G·v = rhs by elimination with partial pivoting.
std::vector<CDD> SolveCDD(std::vector<std::vector<CDD>> G, std::vector<CDD> rhs) {
    const std::size_t n = rhs.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t r = k + 1; r < n; ++r)
            if (Size(G[r][k]) > Size(G[p][k])) p = r;
        std::swap(G[k], G[p]);
        std::swap(rhs[k], rhs[p]);
        for (std::size_t r = k + 1; r < n; ++r) {
            const CDD l = G[r][k] / G[k][k];
            for (std::size_t c = k; c < n; ++c) G[r][c] = G[r][c] - l * G[k][c];
            rhs[r] = rhs[r] - l * rhs[k];
        }
    }
    std::vector<CDD> v(n);
    for (std::size_t i = n; i-- > 0;) {
        CDD s = rhs[i];
        for (std::size_t c = i + 1; c < n; ++c) s = s - G[i][c] * v[c];
        v[i] = s / G[i][i];
    }
    return v;
}

struct Reference {
    std::vector<CDD> current, voltage;
};

// Branch currents and voltages by nodal analysis with node 0 as reference, in DC (w = 0: real
// source values, resistors only, a branch with a capacitor open) or at ω = w: a branch f -> t
// carries (V_f - V_t + E) / Z, or its current source's J, or in DC through a capacitor nothing;
// its voltage is Z times its current, as the analyses define it, and in DC across a capacitor's
// branch V_f - V_t + E.
Reference NodalReference(const TUklad& u, Extended w) {
    const std::size_t nodes = u.Punkty.size();
    std::vector<std::vector<CDD>> G(nodes - 1, std::vector<CDD>(nodes - 1));
    std::vector<CDD> rhs(nodes - 1);
    struct Branch {
        CDD z, y, e, j;
        bool source = false, open = false;
    };
    std::vector<Branch> br(u.Galezie.size());
    for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
        Branch& x = br[b];
        for (int32_t e : u.Galezie[b].Elementy) {
            TElement* el = u.Elementy[e].get();
            const CDD d = {DD{static_cast<Extended>(el->Kierunek)}, DD{}};
            auto value = [w](TComplex v) { return Exact(w == 0 ? TComplex{v.re, 0} : v); };
            if (auto* r = ElementAs<TRezystor>(el)) x.z.re = x.z.re + DD{r->Wartosc};
            if (auto* z = ElementAs<TZrodlo>(el)) x.e = x.e + d * value(z->Wartosc);
            if (auto* j = ElementAs<TZrodloPr>(el)) {
                x.j = d * value(j->Wartosc);
                x.source = true;
            }
            if (w == 0) {
                if (ElementAs<TKondensator>(el)) x.open = true;
                continue;
            }
            if (auto* l = ElementAs<TCewka>(el)) x.z.im = x.z.im + DD{w} * DD{l->Wartosc};
            if (auto* c = ElementAs<TKondensator>(el))
                x.z.im = x.z.im - DD{1} / (DD{w} * DD{c->Wartosc});
        }
        x.y = x.open ? CDD{} : CDD{DD{1}, DD{}} / x.z;
        const int32_t f = u.Galezie[b].Punkty.front() - 1, t = u.Galezie[b].Punkty.back() - 1;
        // Current out of f into t: y (V_f - V_t) + y E, or J.
        const CDD out = x.source ? x.j : x.y * x.e;
        if (f >= 0) rhs[f] = rhs[f] - out;
        if (t >= 0) rhs[t] = rhs[t] + out;
        if (x.source) continue;
        if (f >= 0) G[f][f] = G[f][f] + x.y;
        if (t >= 0) G[t][t] = G[t][t] + x.y;
        if (f >= 0 && t >= 0) {
            G[f][t] = G[f][t] - x.y;
            G[t][f] = G[t][f] - x.y;
        }
    }
    const std::vector<CDD> v = SolveCDD(G, rhs);
    auto V = [&v](int32_t p) { return p == 0 ? CDD{} : v[p - 1]; };
    Reference ref;
    for (std::size_t b = 0; b < u.Galezie.size(); ++b) {
        const TWsk& pts = u.Galezie[b].Punkty;
        const Branch& x = br[b];
        const CDD i = x.source ? x.j : x.y * (V(pts.front()) - V(pts.back()) + x.e);
        ref.current.push_back(i);
        // DC: the resistors' drop, or the capacitor's; AC: the whole branch impedance's.
        if (w == 0 && x.open)
            ref.voltage.push_back(V(pts.front()) - V(pts.back()) + x.e);
        else
            ref.voltage.push_back(w == 0 ? CDD{x.z.re, DD{}} * i : x.z * i);
    }
    return ref;
}

// A rows x cols grid of meshes, every branch drawn either way and holding a resistor of
// 10^0 .. 10^9 Ω, some an inductor (1 µH .. 1 H) or a capacitor (1 nF .. 1 mF), some a voltage
// source, some inner ones a current source (at most one per node, so that no node has only
// current sources); complex source values. The loops are the meshes, listed shuffled.
TUklad RandomMeshes(std::mt19937_64& rng, int rows, int cols) {
    std::uniform_real_distribution<double> unit(0, 1);
    auto decades = [&](double from, double to) {
        return std::pow(10.0L, static_cast<Extended>(from + (to - from) * unit(rng)));
    };
    auto part = [&](double size) { return static_cast<Extended>(size * (2 * unit(rng) - 1)); };
    CircuitBuilder b;
    auto node = [cols](int r, int c) { return r * (cols + 1) + c; };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) b.Node(48 * c, 48 * r);
    std::vector<bool> hasSource(static_cast<std::size_t>((rows + 1) * (cols + 1)));
    int named = 0;
    auto branch = [&](int p, int q, bool inner) {
        const int32_t g = unit(rng) < 0.5 ? b.Branch({p, q}) : b.Branch({q, p});
        const std::string name = std::to_string(++named);
        b.Resistor(g, decades(0, 9), name);
        if (unit(rng) < 0.3) b.Inductor(g, decades(-6, 0), name);
        if (unit(rng) < 0.3) b.Capacitor(g, decades(-9, -3), name);
        if (unit(rng) < 0.3) b.Source(g, {part(10), part(10)}, name, unit(rng) < 0.5 ? 1 : -1);
        if (inner && !hasSource[p] && !hasSource[q] && unit(rng) < 0.3) {
            hasSource[p] = hasSource[q] = true;
            b.CurrentSource(g, {part(0.01), part(0.01)}, name, unit(rng) < 0.5 ? 1 : -1);
        }
        return g;
    };
    std::vector<int32_t> h((rows + 1) * cols), v(rows * (cols + 1));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < cols; ++c)
            h[r * cols + c] = branch(node(r, c), node(r, c + 1), r > 0 && r < rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c <= cols; ++c)
            v[r * (cols + 1) + c] = branch(node(r, c), node(r + 1, c), c > 0 && c < cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TWsk loop = {h[r * cols + c], v[r * (cols + 1) + c + 1], h[(r + 1) * cols + c],
                         v[r * (cols + 1) + c]};
            std::shuffle(loop.begin(), loop.end(), rng);
            b.Loop(loop);
        }
    return b.Take();
}

// Every branch current within 1e-11 of the largest current, every voltage within 1e-11 of the
// largest voltage, in DC and in AC at three angular frequencies.
TEST(AnalysisReferenceTest, RandomCircuitsOverNineDecadesMatchAPreciseReference) {
    ClearFpuErrors();
    std::mt19937_64 rng(2026);
    Extended worst = 0;
    int refused = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const int rows = 1 + trial % 4, cols = 1 + (trial / 4) % 6;
        TUklad u = RandomMeshes(rng, rows, cols);
        // DC last: it may put inductors in the capacitors' places.
        for (Extended w : {1.0L, 314.0L, 1e5L, 0.0L}) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " w " +
                         std::to_string(static_cast<double>(w)));
            u.Pulsacja = w;
            TAnalysis a;
            if (w == 0) {
                // Capacitors in series or cutting a node off leave the DC state open; with
                // inductors in their place the circuit is compared all the same.
                if (!HasDcSteadyState(u)) {
                    EXPECT_THROW(Solved(u, false), ECircuitError);
                    ++refused;
                    for (auto& e : u.Elementy)
                        if (const TKondensator* c = ElementAs<TKondensator>(e.get())) {
                            auto l = std::make_unique<TCewka>();
                            l->X = c->X;
                            l->Y = c->Y;
                            l->Kat = c->Kat;
                            l->Nazwa = c->Nazwa;
                            l->Wartosc = c->Wartosc;
                            e = std::move(l);
                        }
                }
                a = Solved(u, false);
            } else {
                a = Solved(u, true);
            }
            const Reference ref = NodalReference(u, w);
            Extended maxI = 0, maxU = 0;
            for (std::size_t g = 0; g < ref.current.size(); ++g) {
                maxI = std::fmax(maxI, Size(ref.current[g]));
                maxU = std::fmax(maxU, Size(ref.voltage[g]));
            }
            // Capacitors may leave a DC circuit without any current, where the reference's own
            // rounding would set the scale: the currents the voltages drive through the largest
            // resistance are the least the circuit's scale can be.
            if (w == 0) {
                Extended rMax = 0;
                for (const auto& e : u.Elementy)
                    if (const TRezystor* r = ElementAs<TRezystor>(e.get()))
                        rMax = std::fmax(rMax, r->Wartosc);
                maxI = std::fmax(maxI, maxU / rMax);
            }
            // A circuit without sources that reach a loop carries nothing: compare absolutely.
            if (maxI == 0) maxI = 1;
            if (maxU == 0) maxU = 1;
            for (std::size_t g = 0; g < ref.current.size(); ++g) {
                const Extended ei = Size(Exact(a.BranchCurrents[g]) - ref.current[g]) / maxI;
                const Extended eu = Size(Exact(a.BranchVoltages[g]) - ref.voltage[g]) / maxU;
                worst = std::fmax(worst, std::fmax(ei, eu));
                EXPECT_LE(ei, 1e-11L) << "branch " << g;
                EXPECT_LE(eu, 1e-11L) << "branch " << g;
            }
        }
    }
    std::printf("worst error relative to the largest value: %.3Le; DC refused %d of 120\n", worst,
                refused);
    // Enough circuits keep their capacitors in DC for the comparison to mean something.
    EXPECT_LT(refused, 100);
}

}  // namespace
