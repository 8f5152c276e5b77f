#include "analysis/EqSolver.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/Errors.h"

// Both solvers work on private copies laid out by column: the normal equations and the
// factorisation take dot products of two columns, which are then contiguous. The caller's
// matrix ends up emptied either way, so where the factor lives is not visible. Every sum is
// still formed term by term in the same order, from zero, so the results are bit for bit those
// of the straightforward row-by-row algorithm.
//
// Terms with an exactly zero factor are left out of the sums when every entry of A is finite.
// Such a term is ±0 and adding it changes nothing: a sum starts at +0 and, rounding to nearest,
// can never become -0, and s + ±0 = s for every other s. (With an infinite or NaN entry a zero
// factor could give NaN, so then every term is taken.) The loop matrices of circuits are mostly
// zeros, and so are their normal equations and factors.
//
// The flags are checked after every entry is formed, so the first entry that faults decides
// the error, as it would if the arithmetic stopped at the faulting operation. Once the entries
// of A are finite, an entry formed without a fault is finite too.

namespace {

constexpr Extended kPivotGuard = 1e-15L;

// The complex operations of the inner loops, inline; they are literally those of Complex.cpp
// (same operations in the same order), which the tests confirm bit for bit.
inline TComplex Mul(const TComplex& a, const TComplex& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline TComplex Sqr(const TComplex& a) {
    return {a.re * a.re - a.im * a.im, a.re * 2 * a.im};
}

// The caller's matrix is consumed whether the solve succeeds or fails.
template <class T>
struct EmptyOnExit {
    TEqRows<T>& m;
    ~EmptyOnExit() { m.EmptyRows(); }
};

template <class T>
std::size_t CheckShape(const TEqRows<T>& A, const char* who) {
    const int32_t n = A.RowCount();
    for (int32_t r = 0; r < n; ++r)
        if (A.RowLength(r) != n + 1)
            throw std::invalid_argument(std::string(who) + ": the matrix is not N x (N + 1)");
    return static_cast<std::size_t>(n);
}

// Column c of A as a contiguous run: at[c * n + r] = A[r][c].
template <class T>
std::vector<T> Columns(const TEqRows<T>& A, std::size_t n) {
    std::vector<T> at(n * (n + 1));
    for (std::size_t r = 0; r < n; ++r) {
        const T* row = A[static_cast<int32_t>(r)];
        for (std::size_t c = 0; c <= n; ++c) at[c * n + r] = row[c];
    }
    return at;
}

bool IsZero(Extended v) {
    return v == 0;
}
bool IsZero(const TComplex& v) {
    return v.re == 0 && v.im == 0;
}
bool IsFinite(Extended v) {
    return std::isfinite(v);
}
bool IsFinite(const TComplex& v) {
    return std::isfinite(v.re) && std::isfinite(v.im);
}

// The terms of a sum over k = 0 .. len-1 that may matter for column `a`: every k, or only those
// where a[k] is not zero.
struct Terms {
    std::vector<uint32_t> index;  // ascending
    bool all = true;
    std::size_t len = 0;
};

template <class T>
void FindTerms(const T* a, std::size_t len, bool skipZeros, Terms& t) {
    t.len = len;
    t.index.clear();
    t.all = true;
    if (!skipZeros) return;
    for (std::size_t k = 0; k < len; ++k)
        if (!IsZero(a[k])) t.index.push_back(static_cast<uint32_t>(k));
    t.all = t.index.size() == len;
}

// The dot products are kept out of line: inlined into the long solver bodies, the x87
// register allocation spills the running sums to memory on every term.
__attribute__((noinline)) Extended Dot(const Extended* a, const Extended* b, const Terms& t) {
    Extended s = 0;
    if (t.all) {
        for (std::size_t k = 0; k < t.len; ++k) s = s + a[k] * b[k];
    } else {
        for (const uint32_t k : t.index) s = s + a[k] * b[k];
    }
    return s;
}

__attribute__((noinline)) TComplex Dot(const TComplex* a, const TComplex* b, const Terms& t) {
    TComplex s{0, 0};
    if (t.all) {
        for (std::size_t k = 0; k < t.len; ++k) {
            const TComplex m = Mul(a[k], b[k]);
            s = {s.re + m.re, s.im + m.im};
        }
    } else {
        for (const uint32_t k : t.index) {
            const TComplex m = Mul(a[k], b[k]);
            s = {s.re + m.re, s.im + m.im};
        }
    }
    return s;
}

struct Sums2 {
    Extended s1, s2;
};

// The real dot products of `a` with `b1` and with `b2` at once: each entry of a is loaded once
// for both (extended loads are what the inner loops wait for). Each sum is still its own, formed
// in the same order. (Two complex sums at once need more registers than the x87 stack has.)
__attribute__((noinline)) Sums2 Dot2(const Extended* a, const Extended* b1, const Extended* b2,
                                     const Terms& t) {
    Extended s1 = 0, s2 = 0;
    if (t.all) {
        for (std::size_t k = 0; k < t.len; ++k) {
            const Extended x = a[k];
            s1 = s1 + x * b1[k];
            s2 = s2 + x * b2[k];
        }
    } else {
        for (const uint32_t k : t.index) {
            const Extended x = a[k];
            s1 = s1 + x * b1[k];
            s2 = s2 + x * b2[k];
        }
    }
    return {s1, s2};
}

bool FaultPending() {
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
}

// Entries j and j + 1 of one row, each formed by entry(j, sum). sums(j) gives both sums at once;
// when the pair raises a fault, the two entries are formed again one by one with sum(j), so the
// error reported is that of the first faulting entry, exactly as without the pairing.
template <class Pair, class One, class Entry>
void PairedEntries(std::size_t j, Pair sums, One sum, Entry entry) {
    const Sums2 p = sums(j);
    entry(j, p.s1);
    entry(j + 1, p.s2);
    if (!FaultPending()) return;
    std::feclearexcept(FE_ALL_EXCEPT);
    entry(j, sum(j));
    CheckFpuErrors();
    entry(j + 1, sum(j + 1));
    CheckFpuErrors();
}

// Entries first .. last of a row, two at a time.
template <class Pair, class One, class Entry>
void RowOfEntries(std::size_t first, std::size_t last, Pair sums, One sum, Entry entry) {
    std::size_t j = first;
    for (; j + 1 <= last; j += 2) PairedEntries(j, sums, sum, entry);
    if (j <= last) {
        entry(j, sum(j));
        CheckFpuErrors();
    }
}

// Whether zero terms may be left out: every entry finite, and rounding to nearest (in the
// directed modes +0 + -0 is not +0 for every sign order).
template <class T>
bool MaySkipZeros(const std::vector<T>& v) {
    if (std::fegetround() != FE_TONEAREST) return false;
    for (const T& x : v)
        if (!IsFinite(x)) return false;
    return true;
}

// Normal equations: b[i * (n + 1) + j] = Σ_k A[k][i] · A[k][j] for j >= i (upper triangle and
// the column Aᵀb; the lower triangle is never read).
std::vector<Extended> NormalEquations(const std::vector<Extended>& at, std::size_t n,
                                      bool skipZeros) {
    const std::size_t w = n + 1;
    std::vector<Extended> b(n * w);
    Terms t;
    for (std::size_t i = 0; i < n; ++i) {
        const Extended* ci = &at[i * n];
        FindTerms(ci, n, skipZeros, t);
        RowOfEntries(
            i, n, [&](std::size_t j) { return Dot2(ci, &at[j * n], &at[(j + 1) * n], t); },
            [&](std::size_t j) { return Dot(ci, &at[j * n], t); },
            [&](std::size_t j, Extended s) { b[i * w + j] = s; });
    }
    return b;
}

std::vector<TComplex> NormalEquations(const std::vector<TComplex>& at, std::size_t n,
                                      bool skipZeros) {
    const std::size_t w = n + 1;
    std::vector<TComplex> b(n * w);
    Terms t;
    for (std::size_t i = 0; i < n; ++i) {
        const TComplex* ci = &at[i * n];
        FindTerms(ci, n, skipZeros, t);
        for (std::size_t j = i; j <= n; ++j) {
            b[i * w + j] = Dot(ci, &at[j * n], t);
            CheckFpuErrors();
        }
    }
    return b;
}

}  // namespace

void CholeskySolve(TEqMatrix& A, TEqSolve& X) {
    const std::size_t n = CheckShape(A, "CholeskySolve");
    const EmptyOnExit<Extended> consume{A};
    const std::size_t w = n + 1;
    std::vector<Extended> r = Columns(A, n);
    const bool skipZeros = MaySkipZeros(r);
    const std::vector<Extended> b = NormalEquations(r, n, skipZeros);
    // r now receives the factor by column: r[j * n + k] is the factor's entry [k][j] (k <= i for
    // column j after row i); only entries already written are read.
    Terms t;
    for (std::size_t i = 0; i < n; ++i) {
        const Extended* ci = &r[i * n];
        FindTerms(ci, i, skipZeros, t);
        r[i * n + i] = std::sqrt(b[i * w + i] - Dot(ci, ci, t));
        CheckFpuErrors();
        const Extended pivot = r[i * n + i];
        RowOfEntries(
            i + 1, n, [&](std::size_t j) { return Dot2(ci, &r[j * n], &r[(j + 1) * n], t); },
            [&](std::size_t j) { return Dot(ci, &r[j * n], t); },
            [&](std::size_t j, Extended s) {
                r[j * n + i] = (b[i * w + j] - s) / (pivot + kPivotGuard);
            });
    }
    X.assign(n, 0);
    for (std::size_t i = n; i-- > 0;) {
        Extended s = 0;
        for (std::size_t k = n; k-- > i + 1;) s = s + r[k * n + i] * X[k];
        X[i] = (r[n * n + i] - s) / (r[i * n + i] + kPivotGuard);
        CheckFpuErrors();
    }
}

void CholeskySolveC(TEqMatrixC& A, TEqSolveC& X) {
    const std::size_t n = CheckShape(A, "CholeskySolveC");
    const EmptyOnExit<TComplex> consume{A};
    const std::size_t w = n + 1;
    std::vector<TComplex> r = Columns(A, n);
    const bool skipZeros = MaySkipZeros(r);
    const std::vector<TComplex> b = NormalEquations(r, n, skipZeros);
    Terms t;
    for (std::size_t i = 0; i < n; ++i) {
        const TComplex* ci = &r[i * n];
        FindTerms(ci, i, skipZeros, t);
        {
            TComplex s{0, 0};
            auto add = [&](std::size_t k) {
                const TComplex q = Sqr(ci[k]);
                s = {s.re + q.re, s.im + q.im};
            };
            if (t.all)
                for (std::size_t k = 0; k < i; ++k) add(k);
            else
                for (const uint32_t k : t.index) add(k);
            r[i * n + i] = CSqrt(CSub(b[i * w + i], s));
            CheckFpuErrors();
        }
        const TComplex pivot = r[i * n + i];
        for (std::size_t j = i + 1; j <= n; ++j) {
            r[j * n + i] = CDiv(CSub(b[i * w + j], Dot(ci, &r[j * n], t)), pivot);
            CheckFpuErrors();
        }
    }
    X.assign(n, TComplex{0, 0});
    for (std::size_t i = n; i-- > 0;) {
        TComplex s{0, 0};
        for (std::size_t k = n; k-- > i + 1;) {
            const TComplex q = Mul(r[k * n + i], X[k]);
            s = {s.re + q.re, s.im + q.im};
        }
        X[i] = CDiv(CSub(r[n * n + i], s), r[i * n + i]);
        CheckFpuErrors();
    }
}
