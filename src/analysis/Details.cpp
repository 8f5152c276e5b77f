#include "analysis/Details.h"

#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>

#include "analysis/LoopEquations.h"
#include "analysis/LoopNames.h"

namespace {

int32_t Count(const auto& v) {
    return static_cast<int32_t>(v.size());
}

TComplex Scaled(const TComplex& z, Extended k) {
    return {z.re * k, z.im * k};
}

// A zero part as +0: turning a DC value round must not print "-0" in the JSON.
TComplex PlusZero(const TComplex& z) {
    return {z.re == 0 ? 0 : z.re, z.im == 0 ? 0 : z.im};
}

// Adds `count` of element e to a coefficient, merging it with an earlier term of e.
void AddTerm(std::vector<TTerm>& terms, int32_t e, int32_t count) {
    for (TTerm& t : terms)
        if (t.Element == e) {
            // Counts may cancel: +1 followed by −1 leaves a term with count 0, which stays in the
            // list until DropZeroTerms removes it.
            t.Count += count;
            return;
        }
    terms.push_back({e, count});
}

void DropZeroTerms(std::vector<TTerm>& terms) {
    std::erase_if(terms, [](const TTerm& t) { return t.Count == 0; });
}

// Signs are kept as floating-point numbers; rounding to the nearest integer, not truncating, keeps
// a value such as 0.9999 at 1.
int32_t Unit(Extended v) {
    return static_cast<int32_t>(std::lround(v));
}

// Must agree with ElementVoltage: in DC only resistors have a drop proportional to the current, in
// AC coils and capacitors have one too.
bool EntersImpedance(TElement* el, bool ac) {
    if (ElementAs<TRezystor>(el)) return true;
    return ac && (ElementAs<TCewka>(el) || ElementAs<TKondensator>(el));
}

// The symbols of the equations, walked as AddLoopPair walks the loops, so that they say
// exactly what the numbers hold.
void FillTerms(const TUklad& u, const TEqMatrix& sign, const TEqMatrixC& A, bool ac,
               TLoopEquations& q) {
    const int32_t n = q.Loops;
    const int32_t N = Count(q.Unknowns);
    q.Terms.assign(N, std::vector<std::vector<TTerm>>(N));
    q.RhsTerms.assign(N, {});
    for (int32_t i = 0; i < n; ++i) {
        const TWsk& li = u.Oczka[i];
        for (int32_t j = 0; j < n; ++j) {
            const TWsk& lj = u.Oczka[j];
            for (int32_t p = 0; p < Count(li); ++p)
                for (int32_t r = 0; r < Count(lj); ++r) {
                    if (li[p] != lj[r]) continue;
                    const int32_t s = Unit(sign[i][p] * sign[j][r]);
                    for (int32_t e : u.Galezie[li[p]].Elementy) {
                        TElement* el = u.Elementy[e].get();
                        if (EntersImpedance(el, ac)) AddTerm(q.Terms[i][j], e, s);
                        if (i == j && ElementAs<TZrodlo>(el))
                            AddTerm(q.RhsTerms[i], e, Unit(sign[j][r]) * el->Kierunek);
                    }
                }
            DropZeroTerms(q.Terms[i][j]);
        }
        DropZeroTerms(q.RhsTerms[i]);
    }
    for (int32_t k = 0; k < N - n; ++k) {
        const int32_t e = q.SourceElements[k];
        if (ElementAs<TZrodloPr>(u.Elementy[e].get())) q.RhsTerms[n + k].push_back({e, 1});
        for (int32_t i = 0; i < n; ++i) {
            const int32_t down = Unit(A[i][n + k].re);
            if (down != 0) q.Terms[i][n + k].push_back({e, down});
            const int32_t across = Unit(A[n + k][i].re);
            if (across != 0) q.Terms[n + k][i].push_back({e, across});
        }
    }
}

TLoopEquations Equations(const TUklad& u, const TLoopSystem& s, bool ac) {
    TLoopEquations q;
    q.Loops = Count(u.Oczka);
    for (int32_t l = 0; l < q.Loops; ++l) q.Unknowns.push_back(LoopCurrentLabel(l));
    for (int32_t e = 0; e < Count(u.Elementy); ++e)
        if (ElementAs<TZrodloPr>(u.Elementy[e].get())) {
            q.SourceElements.push_back(e);
            q.Unknowns.push_back("U_" + ElementName(u, e));
        }
    if (!ac)
        for (int32_t e = 0; e < Count(u.Elementy); ++e)
            if (ElementAs<TKondensator>(u.Elementy[e].get())) {
                q.SourceElements.push_back(e);
                q.Unknowns.push_back("U_" + ElementName(u, e));
            }
    const int32_t N = s.A.RowCount();
    for (int32_t i = 0; i < N; ++i) {
        std::vector<TComplex> row(static_cast<std::size_t>(N));
        for (int32_t j = 0; j < N; ++j) row[j] = s.A[i][j];
        q.Matrix.push_back(std::move(row));
        q.Rhs.push_back(s.A[i][N]);
        q.Solution.push_back(s.X[i]);
    }
    FillTerms(u, s.Sign, s.A, ac, q);
    return q;
}

// The drop across element e in its branch's direction; `unknown` is the solved voltage of a
// current source (counted as an EMF) or, in DC, of a capacitor (its drop).
TComplex ElementVoltage(TElement* el, const TComplex& I, const TComplex& unknown, Extended w,
                        bool ac) {
    const Extended d = el->Kierunek;
    if (const auto* r = ElementAs<TRezystor>(el))
        return ac ? CMul(I, Cmplx(r->Wartosc, 0)) : TComplex{r->Wartosc * I.re, 0};
    // In DC an inductor is a connection without resistance, a capacitor an open branch.
    if (const auto* l = ElementAs<TCewka>(el))
        return ac ? CMul(I, Cmplx(0, w * l->Wartosc)) : TComplex{0, 0};
    if (const auto* c = ElementAs<TKondensator>(el))
        return ac ? CMul(I, Cmplx(0, -1 / (w * c->Wartosc))) : unknown;
    // A source raises the potential in its own direction: the drop along the branch is −d·E.
    if (const auto* z = ElementAs<TZrodlo>(el))
        return ac ? Scaled(z->Wartosc, -d) : TComplex{-d * z->Wartosc.re, 0};
    if (ElementAs<TZrodloPr>(el)) return Scaled(unknown, -d);
    return {0, 0};
}

// Potentials by a breadth-first walk from the lowest-numbered node of each connected part;
// a branch's end lies lower than its start by the sum of the drops on it.
std::vector<TNodePotential> NodePotentials(const TUklad& u, const std::vector<TComplex>& drop) {
    const int32_t points = Count(u.Punkty);
    // An ordered map makes the walk start at the lowest node number and the result come out in
    // ascending order. Nodes without a usable branch never enter it and get no potential.
    std::map<int32_t, std::vector<int32_t>> edges;  // node -> branches at it
    for (int32_t b = 0; b < Count(u.Galezie); ++b) {
        const TWsk& pts = u.Galezie[b].Punkty;
        if (pts.size() < 2) continue;
        const int32_t f = pts.front(), t = pts.back();
        if (f < 0 || f >= points || t < 0 || t >= points) continue;
        edges[f].push_back(b);
        edges[t].push_back(b);
    }
    std::map<int32_t, TComplex> potential;
    for (const auto& [start, at] : edges) {
        if (potential.contains(start)) continue;
        potential[start] = {0, 0};
        std::deque<int32_t> todo{start};
        while (!todo.empty()) {
            const int32_t v = todo.front();
            todo.pop_front();
            // Every node queued here is the end of a registered branch, so edges[v] finds an
            // existing key and inserts nothing while the outer loop iterates over the map.
            for (int32_t b : edges[v]) {
                const int32_t f = u.Galezie[b].Punkty.front(), t = u.Galezie[b].Punkty.back();
                const int32_t w = f == v ? t : f;
                if (potential.contains(w)) continue;
                // With a drop of 5, going from a start at 0 puts the end at −5; going backwards
                // from an end at 0 puts the start at +5. The first branch to reach a node settles
                // its potential.
                potential[w] = f == v ? CSub(potential[v], drop[b]) : CAdd(potential[v], drop[b]);
                todo.push_back(w);
            }
        }
    }
    std::vector<TNodePotential> nodes;
    nodes.reserve(potential.size());
    for (const auto& [p, v] : potential) nodes.push_back({p, v});
    return nodes;
}

Extended Modulus(const TComplex& z) {
    return std::hypot(z.re, z.im);
}

}  // namespace

TCircuitDetails ComputeDetails(const TUklad& u, const TAnalysis& a) {
    const bool ac = a.Mode == TAnalysisMode::AC;
    const int32_t N = Count(u.Oczka) + CurrentSourceCount(u) + (ac ? 0 : CapacitorCount(u));
    if (a.Loops.Sign.RowCount() != Count(u.Oczka) || a.Loops.A.RowCount() != N ||
        Count(a.Loops.X) != N || a.BranchCurrents.size() != u.Galezie.size())
        throw std::invalid_argument("ComputeDetails: the analysis is not one of this circuit");
    const std::vector<TComplex>& current = a.BranchCurrents;
    TCircuitDetails d;
    d.Ac = ac;
    d.Equations = Equations(u, a.Loops, ac);
    const TLoopEquations& q = d.Equations;

    std::vector<int32_t> branchOf(u.Elementy.size(), -1);
    for (int32_t b = 0; b < Count(u.Galezie); ++b)
        for (int32_t e : u.Galezie[b].Elementy) branchOf[e] = b;
    std::vector<TComplex> unknownVoltage(u.Elementy.size(), TComplex{0, 0});
    for (int32_t k = 0; k < Count(q.SourceElements); ++k)
        unknownVoltage[q.SourceElements[k]] = q.Solution[q.Loops + k];

    std::vector<TComplex> drop(u.Galezie.size(), TComplex{0, 0});
    TComplex sum{0, 0};
    Extended magnitudes = 0;
    for (int32_t e = 0; e < Count(u.Elementy); ++e) {
        const int32_t b = branchOf[e];
        if (b < 0) continue;
        TElement* el = u.Elementy[e].get();
        TElementResult r;
        r.Element = e;
        r.Branch = b;
        r.Current = current[b];
        const TComplex along = ElementVoltage(el, r.Current, unknownVoltage[e], a.Omega, ac);
        drop[b] = CAdd(drop[b], along);
        const bool source = ElementAs<TZrodlo>(el) || ElementAs<TZrodloPr>(el);
        if (source) {
            // Turned to the source's own direction, where its voltage is a rise: a drop of −d·U
            // along the branch is U, and the current taken that way gives the power delivered.
            const Extended k = -el->Kierunek;
            r.Voltage = PlusZero(Scaled(along, k));
            r.Current = PlusZero(Scaled(r.Current, -k));
        } else {
            r.Voltage = along;
        }
        r.Power = PlusZero(CMul(r.Voltage, Cmplx(r.Current.re, -r.Current.im)));
        if (source) {
            d.Balance.Delivered = CAdd(d.Balance.Delivered, r.Power);
            sum = CSub(sum, r.Power);
        } else {
            d.Balance.Received = CAdd(d.Balance.Received, r.Power);
            sum = CAdd(sum, r.Power);
        }
        magnitudes += Modulus(r.Power);
        d.Elements.push_back(r);
    }
    d.Balance.Residual = magnitudes > 0 ? Modulus(sum) / magnitudes : 0;
    d.Nodes = NodePotentials(u, drop);
    return d;
}
