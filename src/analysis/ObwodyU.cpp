#include "analysis/ObwodyU.h"

#include <string>

#include "platform/Errors.h"

namespace {

int32_t Count(const auto& v) {
    return static_cast<int32_t>(v.size());
}

TElement* ElementAt(const TUklad& u, int32_t e) {
    return u.Elementy[e].get();
}

// A result is formed first and forced into memory, then the flags are read, and only a clean
// value reaches its target: a fault leaves the target as it was, and the optimiser can neither
// drop the faulting operation nor move it past the check.
void StoreChecked(Extended& target, Extended value) {
    volatile Extended v = value;
    CheckFpuErrors();
    target = v;
}

void StoreChecked(TComplex& target, TComplex value) {
    volatile Extended re = value.re;
    volatile Extended im = value.im;
    CheckFpuErrors();
    target.re = re;
    target.im = im;
}

TEqMatrix SignTable(const TUklad& u) {
    std::vector<std::size_t> lengths;
    lengths.reserve(u.Oczka.size());
    for (const TWsk& loop : u.Oczka) lengths.push_back(loop.size());
    return TEqMatrix(lengths);
}

}  // namespace

void CheckCircuitForAnalysis(const TUklad& u) {
    // Bounds far beyond any drawn circuit, so that a hostile file ends in a message instead of
    // an allocation failure or hours of arithmetic: the matrix has N² entries and AddLoopPair
    // compares every pair of loop entries.
    const int64_t unknowns = static_cast<int64_t>(u.Oczka.size()) + CurrentSourceCount(u);
    if (unknowns > kMaxUnknowns)
        throw ECircuitError("Układ ma za dużo niewiadomych (oczek i źródeł prądowych): " +
                            std::to_string(unknowns) + "; analiza obsługuje najwyżej " +
                            std::to_string(kMaxUnknowns) + ".");
    int64_t entries = 0;
    for (const TWsk& loop : u.Oczka) entries += static_cast<int64_t>(loop.size());
    if (entries > kMaxLoopEntries)
        throw ECircuitError("Oczka wymieniają razem za dużo gałęzi: " + std::to_string(entries) +
                            "; analiza obsługuje najwyżej " + std::to_string(kMaxLoopEntries) +
                            ".");
    const int32_t branches = Count(u.Galezie);
    for (int32_t l = 0; l < Count(u.Oczka); ++l) {
        const TWsk& loop = u.Oczka[l];
        const std::string name = "Oczko " + std::to_string(l + 1);
        if (loop.empty()) throw ECircuitError(name + " nie zawiera żadnej gałęzi.");
        for (int32_t b : loop) {
            if (b < 0 || b >= branches)
                throw ECircuitError(name + " odwołuje się do nieistniejącej gałęzi " +
                                    std::to_string(static_cast<int64_t>(b) + 1) + ".");
            if (u.Galezie[b].Punkty.empty())
                throw ECircuitError(name + " zawiera gałąź " + std::to_string(b + 1) +
                                    " bez punktów.");
        }
    }
    // The file reader guarantees this; a circuit built any other way is checked here as well,
    // because every branch's elements are read.
    const int32_t elements = Count(u.Elementy);
    for (int32_t b = 0; b < branches; ++b)
        for (int32_t e : u.Galezie[b].Elementy)
            if (e < 0 || e >= elements)
                throw ECircuitError("Gałąź " + std::to_string(b + 1) +
                                    " odwołuje się do nieistniejącego elementu " +
                                    std::to_string(static_cast<int64_t>(e) + 1) + ".");
}

void OrientLoops(const TUklad& u, TEqMatrix& sign) {
    for (int32_t l = 0; l < Count(u.Oczka); ++l) {
        const TWsk& loop = u.Oczka[l];
        const int32_t len = Count(loop);
        Extended* row = sign[l];
        int32_t node = u.Galezie[loop[0]].Punkty.front();
        int32_t matched = 0;
        int32_t p = -1;
        // Ends after len matches: the branch matched last always touches the current node.
        while (matched < len) {
            ++p;
            if (p >= len) p = 0;
            const TWsk& pts = u.Galezie[loop[p]].Punkty;
            const int32_t f = pts.front();
            const int32_t t = pts.back();
            if (f == node) {
                row[p] = 1.0L;
                node = t;
                ++matched;
            } else if (t == node) {
                row[p] = -1.0L;
                node = f;
                ++matched;
            }
        }
    }
}

int32_t CurrentSourceIndex(const TUklad& u, int32_t e) {
    int32_t k = 0;
    for (int32_t i = 0; i < e && i < Count(u.Elementy); ++i)
        if (ElementAs<TZrodloPr>(ElementAt(u, i))) ++k;
    return k;
}

int32_t CurrentSourceCount(const TUklad& u) {
    return CurrentSourceIndex(u, Count(u.Elementy));
}

Extended BranchResistance(const TUklad& u, int32_t b) {
    Extended r = 0;
    for (int32_t e : u.Galezie[b].Elementy)
        if (const TRezystor* res = ElementAs<TRezystor>(ElementAt(u, e))) r = r + res->Wartosc;
    return r;
}

void AddLoopPair(const TUklad& u, const TEqMatrix& sign, int32_t n, TEqMatrix& A, int32_t i,
                 int32_t j) {
    const int32_t N = A.RowCount();
    const TWsk& li = u.Oczka[i];
    const TWsk& lj = u.Oczka[j];
    for (int32_t p = 0; p < Count(li); ++p)
        for (int32_t q = 0; q < Count(lj); ++q) {
            if (li[p] != lj[q]) continue;
            const TGalaz& g = u.Galezie[li[p]];
            const Extended sp = sign[i][p];
            const Extended sq = sign[j][q];
            if (i == j)
                for (int32_t e : g.Elementy) {
                    TElement* el = ElementAt(u, e);
                    const Extended d = el ? el->Kierunek : 0;
                    if (const TZrodlo* z = ElementAs<TZrodlo>(el)) {
                        A[i][N] = z->Wartosc.re * sq * d + A[i][N];
                    } else if (const TZrodloPr* zp = ElementAs<TZrodloPr>(el)) {
                        const int32_t k = CurrentSourceIndex(u, e);
                        A[i][n + k] = -sq * d + A[i][n + k];
                        A[n + k][i] = -A[i][n + k];
                        A[n + k][N] = zp->Wartosc.re;
                    }
                }
            for (int32_t e : g.Elementy)
                if (const TRezystor* r = ElementAs<TRezystor>(ElementAt(u, e)))
                    A[i][j] = r->Wartosc * sp * sq + A[i][j];
        }
}

void AddLoopPair(const TUklad& u, const TEqMatrixE& sign, int32_t n, TEqMatrixC& A, int32_t i,
                 int32_t j) {
    const int32_t N = A.RowCount();
    const TWsk& li = u.Oczka[i];
    const TWsk& lj = u.Oczka[j];
    for (int32_t p = 0; p < Count(li); ++p)
        for (int32_t q = 0; q < Count(lj); ++q) {
            const int32_t gi = li[p];
            if (gi != lj[q]) continue;
            const TGalaz& g = u.Galezie[gi];
            const Extended sp = sign[i][p];
            const Extended sq = sign[j][q];
            if (i == j)
                for (int32_t e : g.Elementy) {
                    TElement* el = ElementAt(u, e);
                    const Extended d = el ? el->Kierunek : 0;
                    if (const TZrodlo* z = ElementAs<TZrodlo>(el)) {
                        A[i][N] = CAdd(A[i][N], CMul(CMul(z->Wartosc, Cmplx(sq, 0)), Cmplx(d, 0)));
                    } else if (const TZrodloPr* zp = ElementAs<TZrodloPr>(el)) {
                        const int32_t k = CurrentSourceIndex(u, e);
                        A[i][n + k] = CAdd(A[i][n + k], Cmplx(-sq * d, 0));
                        A[n + k][i] = CSub(Cmplx(0, 0), A[i][n + k]);
                        A[n + k][N] = zp->Wartosc;
                    }
                }
            A[i][j] = CAdd(A[i][j], CMul(u.Impedancje[gi], Cmplx(sp * sq, 0)));
        }
}

void SolveDC(TUklad& u) {
    CheckCircuitForAnalysis(u);
    ClearFpuErrors();
    const int32_t n = Count(u.Oczka);
    const int32_t m = CurrentSourceCount(u);
    const int32_t N = n + m;
    TEqMatrix A(N, N + 1);
    TEqMatrix sign = SignTable(u);
    OrientLoops(u, sign);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) AddLoopPair(u, sign, n, A, i, j);
    CheckFpuErrors();
    TEqSolve X;
    CholeskySolve(A, X);

    int32_t k = 0;
    for (const auto& el : u.Elementy)
        if (TZrodloPr* zp = ElementAs<TZrodloPr>(el.get())) zp->Napiecie.re = X[n + k++];

    const int32_t branches = Count(u.Galezie);
    u.Prady.resize(branches);
    u.Napiecia.resize(branches);
    for (TComplex& c : u.Prady) c.re = 0;
    for (int32_t l = 0; l < n; ++l)
        for (int32_t p = 0; p < Count(u.Oczka[l]); ++p) {
            const int32_t b = u.Oczka[l][p];
            StoreChecked(u.Prady[b].re, X[l] * sign[l][p] + u.Prady[b].re);
        }
    for (int32_t b = 0; b < branches; ++b)
        StoreChecked(u.Napiecia[b].re, BranchResistance(u, b) * u.Prady[b].re);
}

void SolveAC(TUklad& u) {
    if (u.Pulsacja == 0) return;
    CheckCircuitForAnalysis(u);
    ClearFpuErrors();
    const Extended w = u.Pulsacja;
    const int32_t n = Count(u.Oczka);
    const int32_t m = CurrentSourceCount(u);
    const int32_t N = n + m;
    TEqMatrixC A(N, N + 1);
    TEqMatrixE sign = SignTable(u);
    OrientLoops(u, sign);

    const int32_t branches = Count(u.Galezie);
    u.Impedancje.resize(branches);
    for (int32_t b = 0; b < branches; ++b) {
        TComplex& z = u.Impedancje[b];
        z = Cmplx(0, 0);
        for (int32_t e : u.Galezie[b].Elementy) {
            TElement* el = ElementAt(u, e);
            if (const TRezystor* r = ElementAs<TRezystor>(el)) {
                StoreChecked(z, CAdd(z, Cmplx(r->Wartosc, 0)));
            } else if (const TKondensator* c = ElementAs<TKondensator>(el)) {
                const Extended wc = w * c->Wartosc;
                StoreChecked(z, CAdd(z, Cmplx(0, -1 / wc)));
            } else if (const TCewka* l = ElementAs<TCewka>(el)) {
                StoreChecked(z, CAdd(z, Cmplx(0, w * l->Wartosc)));
            }
        }
    }

    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) AddLoopPair(u, sign, n, A, i, j);
    CheckFpuErrors();
    TEqSolveC X;
    CholeskySolveC(A, X);

    int32_t k = 0;
    for (const auto& el : u.Elementy)
        if (TZrodloPr* zp = ElementAs<TZrodloPr>(el.get())) zp->Napiecie = X[n + k++];

    u.Prady.resize(branches);
    u.Napiecia.resize(branches);
    for (TComplex& c : u.Prady) c = Cmplx(0, 0);
    for (int32_t l = 0; l < n; ++l)
        for (int32_t p = 0; p < Count(u.Oczka[l]); ++p) {
            const int32_t b = u.Oczka[l][p];
            StoreChecked(u.Prady[b], CAdd(u.Prady[b], CMul(X[l], Cmplx(sign[l][p], 0))));
        }
    for (int32_t b = 0; b < branches; ++b)
        StoreChecked(u.Napiecia[b], CMul(u.Prady[b], u.Impedancje[b]));
}
