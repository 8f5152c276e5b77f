#include "analysis/EqSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

// Gaussian elimination with partial pivoting on R·A·C, where the diagonal matrices R and C
// scale every row and then every column of A by powers of two so that each has its largest
// entry in [0.5, 1). The scaling is exact. It is what makes the pivot choice and the vanishing
// test meaningful on loop matrices: a loop row holds resistances (up to 1e9 Ω and more) while a
// current-source row holds ±1, and a source-voltage column holds ±1 against those resistances.

namespace {

// |re| + |im| for complex entries: cheap, and within a factor √2 of the modulus.
Extended Abs1(Extended v) {
    return std::fabs(v);
}
Extended Abs1(const TComplex& v) {
    return std::fabs(v.re) + std::fabs(v.im);
}
Extended Scaled(Extended v, int e) {
    return std::ldexp(v, e);
}
TComplex Scaled(const TComplex& v, int e) {
    return {std::ldexp(v.re, e), std::ldexp(v.im, e)};
}

inline TComplex operator*(const TComplex& a, const TComplex& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline TComplex operator-(const TComplex& a, const TComplex& b) {
    return {a.re - b.re, a.im - b.im};
}
inline TComplex operator+(const TComplex& a, const TComplex& b) {
    return {a.re + b.re, a.im + b.im};
}
inline TComplex operator/(const TComplex& a, const TComplex& b) {
    return CDiv(a, b);
}
bool IsZero(Extended v) {
    return v == 0;
}
bool IsZero(const TComplex& v) {
    return v.re == 0 && v.im == 0;
}

// The exponent that brings m (> 0) into [0.5, 1); 0 for m = 0 (an all-zero row or column).
int ScaleExponent(Extended m) {
    if (m == 0 || !std::isfinite(m)) return 0;
    int e = 0;
    std::frexp(m, &e);
    return -e;
}

// Loop matrices of drawn circuits are mostly zeros (a mesh shares branches with a few
// neighbours only), and walking the non-zero entries instead of whole rows and columns is what
// lets a frequency sweep solve a full board in microseconds. The same products are formed in
// the same order as over whole rows, so the results do not change.
struct Pattern {
    std::vector<std::size_t> start;  // row r is cols[start[r] .. start[r + 1])
    std::vector<std::size_t> cols;

    template <class Row>
    void Build(std::size_t rows, Row row) {
        start.assign(rows + 1, 0);
        cols.clear();
        for (std::size_t r = 0; r < rows; ++r) {
            row(r, cols);
            start[r + 1] = cols.size();
        }
    }
};

// n zero entries in zeroed memory: the entries are implicit-lifetime aggregates of reals, and
// zero bytes are +0 in each. Constructing them one by one costs more than the whole banded
// elimination of a board-sized loop matrix.
template <class T>
class ZeroedArray {
public:
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    void Reset(std::size_t n) {
        data_.reset(static_cast<T*>(std::calloc(n > 0 ? n : 1, sizeof(T))));
        if (!data_) throw std::bad_alloc();
    }
    T& operator[](std::size_t i) { return data_.get()[i]; }
    const T& operator[](std::size_t i) const { return data_.get()[i]; }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> data_;
};

template <class T>
struct Factors {
    std::size_t n = 0;
    ZeroedArray<T> lu;  // row-major n x n: U on and above the diagonal, the multipliers below
    std::vector<std::size_t> perm;  // row perm[k] of the scaled matrix became row k
    std::vector<int> rowExp, colExp;
    Pattern lower, upper;  // non-zero multipliers of each row; non-zero entries of U right of it

    // x = A⁻¹·b through the factors, with A = R⁻¹·P⁻¹·L·U·C⁻¹.
    std::vector<T> Solve(const std::vector<T>& b) const {
        std::vector<T> y(n);
        for (std::size_t k = 0; k < n; ++k) y[k] = Scaled(b[perm[k]], rowExp[perm[k]]);
        for (std::size_t i = 0; i < n; ++i) {
            T s = y[i];
            const T* row = &lu[i * n];
            for (std::size_t p = lower.start[i]; p < lower.start[i + 1]; ++p) {
                const std::size_t k = lower.cols[p];
                s = s - row[k] * y[k];
            }
            y[i] = s;
        }
        for (std::size_t i = n; i-- > 0;) {
            T s = y[i];
            const T* row = &lu[i * n];
            for (std::size_t p = upper.start[i]; p < upper.start[i + 1]; ++p) {
                const std::size_t k = upper.cols[p];
                s = s - row[k] * y[k];
            }
            y[i] = s / row[i];
        }
        for (std::size_t i = 0; i < n; ++i) y[i] = Scaled(y[i], colExp[i]);
        return y;
    }
};

// Factorises the equilibrated matrix, whose non-zero entries `nz` lists (a superset does as
// well); returns the column whose pivot vanished, or -1. Each row's non-zero columns and each
// column's last non-zero row are kept as bounds through the elimination (fill-in and row swaps
// widen them), so that only the band a loop matrix occupies is searched.
template <class T>
int32_t Factorise(const TEqRows<T>& A, const Pattern& nz, Factors<T>& f) {
    const std::size_t n = f.n;
    f.lu.Reset(n * n);
    f.rowExp.assign(n, 0);
    f.colExp.assign(n, 0);
    f.perm.resize(n);
    // Row r may be non-zero in columns first[r] .. last[r]; column c below row colLast[c] is 0.
    std::vector<std::size_t> first(n, n), last(n, 0), colLast(n, 0);
    std::vector<Extended> colMax(n, 0);
    for (std::size_t r = 0; r < n; ++r) {
        const T* row = A[static_cast<int32_t>(r)];
        Extended m = 0;
        for (std::size_t p = nz.start[r]; p < nz.start[r + 1]; ++p)
            m = std::fmax(m, Abs1(row[nz.cols[p]]));
        const int e = f.rowExp[r] = ScaleExponent(m);
        for (std::size_t p = nz.start[r]; p < nz.start[r + 1]; ++p) {
            const std::size_t c = nz.cols[p];
            const T v = e == 0 ? row[c] : Scaled(row[c], e);
            f.lu[r * n + c] = v;
            colMax[c] = std::fmax(colMax[c], Abs1(v));
            first[r] = std::min(first[r], c);
            last[r] = std::max(last[r], c);
            colLast[c] = std::max(colLast[c], r);
        }
    }
    for (std::size_t c = 0; c < n; ++c) f.colExp[c] = ScaleExponent(colMax[c]);
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t p = nz.start[r]; p < nz.start[r + 1]; ++p) {
            const std::size_t c = nz.cols[p];
            if (f.colExp[c] != 0) f.lu[r * n + c] = Scaled(f.lu[r * n + c], f.colExp[c]);
        }
    // Every row and column of the scaled matrix now peaks in [0.5, 1) (column scaling only
    // enlarges entries, up to 1). Exactly dependent equations, formed and eliminated with
    // rounding, leave pivots of a few N·2⁻⁶⁴; a pivot below N·2⁻⁵² (2048 times more) means the
    // matrix is singular to double precision, and the results would carry errors of the order
    // of 2⁻¹²/N of the largest: the system is refused as singular rather than solved.
    const Extended tiny = static_cast<Extended>(n) * std::ldexp(1.0L, -52);
    for (std::size_t k = 0; k < n; ++k) f.perm[k] = k;
    std::vector<std::size_t> pivotCols;
    pivotCols.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        Extended best = Abs1(f.lu[k * n + k]);
        for (std::size_t r = k + 1; r <= colLast[k]; ++r) {
            const Extended a = Abs1(f.lu[r * n + k]);
            if (a > best) {
                best = a;
                p = r;
            }
        }
        if (!(best > tiny)) return static_cast<int32_t>(k);
        if (p != k) {
            const std::size_t lo = std::min(first[k], first[p]);
            const std::size_t hi = std::max(last[k], last[p]);
            for (std::size_t c = lo; c <= hi && lo <= hi; ++c)
                std::swap(f.lu[k * n + c], f.lu[p * n + c]);
            std::swap(f.perm[k], f.perm[p]);
            std::swap(first[k], first[p]);
            std::swap(last[k], last[p]);
            // Row k's entries now lie in row p.
            for (std::size_t c = std::max(k, first[p]); c <= last[p] && first[p] <= last[p]; ++c)
                colLast[c] = std::max(colLast[c], p);
        }
        const T pivot = f.lu[k * n + k];
        const T* prow = &f.lu[k * n];
        pivotCols.clear();
        for (std::size_t c = k + 1; c <= last[k]; ++c)
            if (!IsZero(prow[c])) pivotCols.push_back(c);
        for (std::size_t r = k + 1; r <= colLast[k]; ++r) {
            T* row = &f.lu[r * n];
            if (IsZero(row[k])) continue;
            const T l = row[k] / pivot;
            row[k] = l;
            for (const std::size_t c : pivotCols) row[c] = row[c] - l * prow[c];
            if (!pivotCols.empty()) {
                last[r] = std::max(last[r], pivotCols.back());
                for (const std::size_t c : pivotCols) colLast[c] = std::max(colLast[c], r);
            }
        }
    }
    f.lower.Build(n, [&](std::size_t r, std::vector<std::size_t>& cols) {
        for (std::size_t c = first[r]; c < r; ++c)
            if (!IsZero(f.lu[r * n + c])) cols.push_back(c);
    });
    f.upper.Build(n, [&](std::size_t r, std::vector<std::size_t>& cols) {
        for (std::size_t c = r + 1; c <= last[r]; ++c)
            if (!IsZero(f.lu[r * n + c])) cols.push_back(c);
    });
    return -1;
}

// Error-free transformations: a + b = s + e and a · b = p + e exactly.
struct Twice {
    Extended hi = 0, lo = 0;
    void Add(Extended a) {
        const Extended s = hi + a;
        const Extended bb = s - hi;
        lo += (hi - (s - bb)) + (a - bb);
        hi = s;
    }
    void AddProduct(Extended a, Extended b) {
        const Extended p = a * b;
        Add(p);
        lo += ProductError(a, b, p);
    }
    // a · b − p for p = a · b rounded: Dekker's product on halves of 32 bits (Veltkamp's split),
    // several times faster than the library's fmal; fmal where the split could overflow.
    static Extended ProductError(Extended a, Extended b, Extended p) {
        constexpr Extended kLarge = 0x1p16000L;
        if (!(std::fabs(a) < kLarge && std::fabs(b) < kLarge)) return std::fmal(a, b, -p);
        Extended ah, al, bh, bl;
        Split(a, ah, al);
        Split(b, bh, bl);
        return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    }
    static void Split(Extended a, Extended& hi, Extended& lo) {
        const Extended c = 4294967297.0L * a;  // 2^32 + 1
        hi = c - (c - a);
        lo = a - hi;
    }
    Extended Value() const { return hi + lo; }
};

// b − A·x for the original A, accumulated in twice the working precision and rounded once:
// refinement with a residual as precise as this corrects the rounding of the elimination,
// which on loop matrices with resistances over many decades is far above that of the data.
std::vector<Extended> Residual(const TEqRows<Extended>& A, const Pattern& nz,
                               const std::vector<Extended>& x) {
    const std::size_t n = x.size();
    std::vector<Extended> r(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Extended* row = A[static_cast<int32_t>(i)];
        Twice s;
        s.hi = row[n];
        for (std::size_t p = nz.start[i]; p < nz.start[i + 1]; ++p) {
            const std::size_t c = nz.cols[p];
            s.AddProduct(-row[c], x[c]);
        }
        r[i] = s.Value();
    }
    return r;
}

// With `b`, the residual for that right-hand side in place of A's column N.
std::vector<TComplex> Residual(const TEqRows<TComplex>& A, const Pattern& nz,
                               const std::vector<TComplex>& x,
                               const std::vector<TComplex>* b = nullptr) {
    const std::size_t n = x.size();
    std::vector<TComplex> r(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TComplex* row = A[static_cast<int32_t>(i)];
        Twice re, im;
        const TComplex rhs = b ? (*b)[i] : row[n];
        re.hi = rhs.re;
        im.hi = rhs.im;
        for (std::size_t p = nz.start[i]; p < nz.start[i + 1]; ++p) {
            const std::size_t c = nz.cols[p];
            const TComplex a = row[c], v = x[c];
            re.AddProduct(-a.re, v.re);
            re.AddProduct(a.im, v.im);
            im.AddProduct(-a.re, v.im);
            im.AddProduct(-a.im, v.re);
        }
        r[i] = {re.Value(), im.Value()};
    }
    return r;
}

template <class T>
TSolveReport Solve(const TEqRows<T>& A, std::vector<T>& X, const char* who) {
    const int32_t rows = A.RowCount();
    for (int32_t r = 0; r < rows; ++r)
        if (A.RowLength(r) != rows + 1)
            throw std::invalid_argument(std::string(who) + ": the matrix is not N x (N + 1)");
    const std::size_t n = static_cast<std::size_t>(rows);
    TSolveReport report;
    X.clear();
    Pattern nz;
    nz.Build(n, [&](std::size_t r, std::vector<std::size_t>& cols) {
        const T* row = A[static_cast<int32_t>(r)];
        for (std::size_t c = 0; c < n; ++c)
            if (!IsZero(row[c])) cols.push_back(c);
    });
    Factors<T> f;
    f.n = n;
    report.SingularColumn = Factorise(A, nz, f);
    if (report.SingularColumn >= 0) return report;

    std::vector<T> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = A[static_cast<int32_t>(i)][n];
    X = f.Solve(b);
    // One step of refinement: the residual against the original A, solved for a correction.
    const std::vector<T> d = f.Solve(Residual(A, nz, X));
    for (std::size_t i = 0; i < n; ++i) X[i] = X[i] + d[i];

    const std::vector<T> r = Residual(A, nz, X);
    Extended rn = 0, an = 0, xn = 0, bn = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const T* row = A[static_cast<int32_t>(i)];
        Extended s = 0;
        for (std::size_t p = nz.start[i]; p < nz.start[i + 1]; ++p) s = s + Abs1(row[nz.cols[p]]);
        an = std::fmax(an, s);
        rn = std::fmax(rn, Abs1(r[i]));
        xn = std::fmax(xn, Abs1(X[i]));
        bn = std::fmax(bn, Abs1(b[i]));
    }
    const Extended scale = an * xn + bn;
    report.Residual = scale > 0 ? rn / scale : 0;
    return report;
}

}  // namespace

TSolveReport LuSolveCMany(const TEqMatrixC& A, const std::vector<TEqSolveC>& B,
                          std::vector<TEqSolveC>& X, bool refine) {
    const int32_t rows = A.RowCount();
    for (int32_t r = 0; r < rows; ++r)
        if (A.RowLength(r) != rows + 1)
            throw std::invalid_argument("LuSolveCMany: the matrix is not N x (N + 1)");
    const std::size_t n = static_cast<std::size_t>(rows);
    for (const TEqSolveC& b : B)
        if (b.size() != n) throw std::invalid_argument("LuSolveCMany: a right-hand side is not N");
    TSolveReport report;
    X.clear();
    Pattern nz;
    nz.Build(n, [&](std::size_t r, std::vector<std::size_t>& cols) {
        const TComplex* row = A[static_cast<int32_t>(r)];
        for (std::size_t c = 0; c < n; ++c)
            if (!IsZero(row[c])) cols.push_back(c);
    });
    Factors<TComplex> f;
    f.n = n;
    report.SingularColumn = Factorise(A, nz, f);
    if (report.SingularColumn >= 0) return report;
    Extended an = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TComplex* row = A[static_cast<int32_t>(i)];
        Extended s = 0;
        for (std::size_t p = nz.start[i]; p < nz.start[i + 1]; ++p) s = s + Abs1(row[nz.cols[p]]);
        an = std::fmax(an, s);
    }
    X.reserve(B.size());
    for (const TEqSolveC& b : B) {
        TEqSolveC x = f.Solve(b);
        if (!refine) {
            X.push_back(std::move(x));
            continue;
        }
        const std::vector<TComplex> d = f.Solve(Residual(A, nz, x, &b));
        for (std::size_t i = 0; i < n; ++i) x[i] = x[i] + d[i];
        const std::vector<TComplex> r = Residual(A, nz, x, &b);
        Extended rn = 0, xn = 0, bn = 0;
        for (std::size_t i = 0; i < n; ++i) {
            rn = std::fmax(rn, Abs1(r[i]));
            xn = std::fmax(xn, Abs1(x[i]));
            bn = std::fmax(bn, Abs1(b[i]));
        }
        const Extended scale = an * xn + bn;
        report.Residual = std::fmax(report.Residual, scale > 0 ? rn / scale : 0);
        X.push_back(std::move(x));
    }
    return report;
}

TSolveReport LuSolve(const TEqMatrix& A, TEqSolve& X) {
    return Solve(A, X, "LuSolve");
}

TSolveReport LuSolveC(const TEqMatrixC& A, TEqSolveC& X) {
    return Solve(A, X, "LuSolveC");
}
