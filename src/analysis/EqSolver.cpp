#include "analysis/EqSolver.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/Errors.h"

// Both solvers work on private copies laid out by column: the normal equations and the
// factorisation take dot products of two columns, which are then contiguous. The caller's
// matrix ends up emptied either way, so where the factor lives is not visible. Every sum is
// still formed term by term in the same order, from zero, so the results are bit for bit those
// of the straightforward row-by-row algorithm.
//
// The flags are checked after every entry is formed, so the first entry that faults decides
// the error, as it would if the arithmetic stopped at the faulting operation.

namespace {

constexpr Extended kPivotGuard = 1e-15L;

// The complex operations of the inner loops, inline; they are literally those of Complex.cpp
// (same operations in the same order), which the tests confirm bit for bit.
inline TComplex Mul(const TComplex& a, const TComplex& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline TComplex Sqr(const TComplex& a) { return {a.re * a.re - a.im * a.im, a.re * 2 * a.im}; }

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

Extended Dot(const Extended* a, const Extended* b, std::size_t len) {
    Extended s = 0;
    for (std::size_t k = 0; k < len; ++k) s = s + a[k] * b[k];
    return s;
}

TComplex Dot(const TComplex* a, const TComplex* b, std::size_t len) {
    TComplex s{0, 0};
    for (std::size_t k = 0; k < len; ++k) {
        const TComplex t = Mul(a[k], b[k]);
        s = {s.re + t.re, s.im + t.im};
    }
    return s;
}

// Normal equations: b[i * (n + 1) + j] = Σ_k A[k][i] · A[k][j] for j >= i (upper triangle and
// the column Aᵀb; the lower triangle is never read).
template <class T>
std::vector<T> NormalEquations(const std::vector<T>& at, std::size_t n) {
    const std::size_t w = n + 1;
    std::vector<T> b(n * w);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j <= n; ++j) {
            b[i * w + j] = Dot(&at[i * n], &at[j * n], n);
            CheckFpuErrors();
        }
    return b;
}

}  // namespace

void CholeskySolve(TEqMatrix& A, TEqSolve& X) {
    const std::size_t n = CheckShape(A, "CholeskySolve");
    const EmptyOnExit<Extended> consume{A};
    const std::size_t w = n + 1;
    std::vector<Extended> r = Columns(A, n);
    const std::vector<Extended> b = NormalEquations(r, n);
    // r now receives the factor by column: r[j * n + k] is the factor's entry [k][j] (k <= i for
    // column j after row i); only entries already written are read.
    for (std::size_t i = 0; i < n; ++i) {
        const Extended* ci = &r[i * n];
        {
            Extended s = 0;
            for (std::size_t k = 0; k < i; ++k) s = s + ci[k] * ci[k];
            r[i * n + i] = std::sqrt(b[i * w + i] - s);
            CheckFpuErrors();
        }
        const Extended pivot = r[i * n + i];
        for (std::size_t j = i + 1; j <= n; ++j) {
            const Extended s = Dot(ci, &r[j * n], i);
            r[j * n + i] = (b[i * w + j] - s) / (pivot + kPivotGuard);
            CheckFpuErrors();
        }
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
    const std::vector<TComplex> b = NormalEquations(r, n);
    for (std::size_t i = 0; i < n; ++i) {
        const TComplex* ci = &r[i * n];
        {
            TComplex s{0, 0};
            for (std::size_t k = 0; k < i; ++k) {
                const TComplex t = Sqr(ci[k]);
                s = {s.re + t.re, s.im + t.im};
            }
            r[i * n + i] = CSqrt(CSub(b[i * w + i], s));
            CheckFpuErrors();
        }
        const TComplex pivot = r[i * n + i];
        for (std::size_t j = i + 1; j <= n; ++j) {
            const TComplex s = Dot(ci, &r[j * n], i);
            r[j * n + i] = CDiv(CSub(b[i * w + j], s), pivot);
            CheckFpuErrors();
        }
    }
    X.assign(n, TComplex{0, 0});
    for (std::size_t i = n; i-- > 0;) {
        TComplex s{0, 0};
        for (std::size_t k = n; k-- > i + 1;) {
            const TComplex t = Mul(r[k * n + i], X[k]);
            s = {s.re + t.re, s.im + t.im};
        }
        X[i] = CDiv(CSub(r[n * n + i], s), r[i * n + i]);
        CheckFpuErrors();
    }
}
