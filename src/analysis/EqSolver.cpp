#include "analysis/EqSolver.h"

#if AMPERNIK_EIGEN
#include <Eigen/Dense>
#endif
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/Errors.h"
#include "platform/ExtendedBits.h"
#if defined(__EMSCRIPTEN__)
#include "platform/SoftExtended.h"
#endif

// Gaussian elimination with partial pivoting on R·A·C, where the diagonal matrices R and C
// scale every row and then every column of A by powers of two so that each has its largest
// entry in [0.5, 1). The scaling is exact. It is what makes the pivot choice and the vanishing
// test meaningful on loop matrices: a loop row holds resistances (up to 1e9 Ω and more) while a
// current-source row holds ±1, and a source-voltage column holds ±1 against those resistances.
//
// The scaled matrix is factorised in double precision (several times faster than Extended,
// whose arithmetic has no vector instructions), and the solution refined against the original
// matrix with residuals accumulated in twice Extended's precision: each step gains what double
// precision resolves of the remaining error, until the correction is down to Extended's last
// digits, where the old factorisation in Extended with one step of refinement ends as well.
// Where the steps do not shrink (a matrix too ill-conditioned for double precision, or a pivot
// near vanishing), the system is solved that old way, which also names a singular column.

namespace {

// |re| + |im| for complex entries: cheap, and within a factor √2 of the modulus.
Extended Abs1(Extended v) {
    return std::fabs(v);
}
Extended Abs1(const TComplex& v) {
    return std::fabs(v.re) + std::fabs(v.im);
}

// Complex in double precision, with its operations inline.
struct TComplexD {
    double re = 0, im = 0;
};
inline TComplexD operator*(const TComplexD& a, const TComplexD& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline TComplexD operator-(const TComplexD& a, const TComplexD& b) {
    return {a.re - b.re, a.im - b.im};
}
inline TComplexD operator/(const TComplexD& a, const TComplexD& b) {
    const double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
double Abs1(double v) {
    return std::fabs(v);
}
double Abs1(const TComplexD& v) {
    return std::fabs(v.re) + std::fabs(v.im);
}
bool IsZero(double v) {
    return v == 0;
}
bool IsZero(const TComplexD& v) {
    return v.re == 0 && v.im == 0;
}

inline TComplex operator*(const TComplex& a, const TComplex& b) {
    return CMul(a, b);
}
inline TComplex operator-(const TComplex& a, const TComplex& b) {
    return CSub(a, b);
}
inline TComplex operator+(const TComplex& a, const TComplex& b) {
    return CAdd(a, b);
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

// v == 0 from the bits of x87's 80-bit format (sign aside, exponent and significand zero):
// the scan for a matrix's non-zero entries is most of what forming its pattern costs, and the
// floating-point compares are slow there.
bool IsZeroBits(const Extended& v) {
    if constexpr (std::numeric_limits<Extended>::digits == 64 && sizeof(Extended) >= 10) {
        unsigned char bytes[sizeof(Extended)];
        std::memcpy(bytes, &v, sizeof bytes);
        std::uint64_t significand = 0;
        std::uint16_t signExponent = 0;
        std::memcpy(&significand, bytes, 8);
        std::memcpy(&signExponent, bytes + 8, 2);
        return significand == 0 && (signExponent & 0x7fff) == 0;
    } else {
        return IsZeroExtended(v);
    }
}
bool IsZeroBits(const TComplex& v) {
    return IsZeroBits(v.re) && IsZeroBits(v.im);
}

// v · 2^e through a factor made once: exact, and the same as ldexp (which is a library call)
// wherever 2^e is a normal number; ldexp beyond.
struct TPow2 {
    int e = 0;
    Extended f = 1;
    bool exact = true;
    void Set(int exponent) {
        e = exponent;
        exact = exponent > -16000 && exponent < 16000;
        f = exact ? std::ldexp(1.0L, exponent) : 1;
    }
};
// The larger of two non-negative magnitudes, a NaN b leaving a (as fmax does), inline.
inline Extended Max(Extended a, Extended b) {
    return b > a ? b : a;
}

[[gnu::always_inline]] inline Extended Scaled(Extended v, const TPow2& p) {
    if (p.e == 0) return v;
    return p.exact ? v * p.f : std::ldexp(v, p.e);
}
[[gnu::always_inline]] inline TComplex Scaled(const TComplex& v, const TPow2& p) {
    if (p.e == 0) return v;
    if (p.exact) return {v.re * p.f, v.im * p.f};
    return {std::ldexp(v.re, p.e), std::ldexp(v.im, p.e)};
}

// The exponent that brings m (> 0) into [0.5, 1); 0 for m = 0 (an all-zero row or column).
int ScaleExponent(Extended m) {
    if (m == 0 || !std::isfinite(m)) return 0;
    int e = 0;
    std::frexp(m, &e);
    return -e;
}

// Double precision counterparts of the working types, and the conversions (on values brought
// into [0.5, 1) before, so that nothing overflows).
template <class T>
struct TLow;
template <>
struct TLow<Extended> {
    using Type = double;
    using Eigen = double;
};
template <>
struct TLow<TComplex> {
    using Type = TComplexD;
    using Eigen = std::complex<double>;
};
double ToLow(Extended v) {
    return static_cast<double>(v);
}
TComplexD ToLow(const TComplex& v) {
    return {static_cast<double>(v.re), static_cast<double>(v.im)};
}
Extended ToHigh(double v) {
    return v;
}
TComplex ToHigh(const TComplexD& v) {
    return {v.re, v.im};
}
#if AMPERNIK_EIGEN
double ToEigen(double v) {
    return v;
}
std::complex<double> ToEigen(const TComplexD& v) {
    return {v.re, v.im};
}
double FromEigen(double v) {
    return v;
}
TComplexD FromEigen(const std::complex<double>& v) {
    return {v.real(), v.imag()};
}
double Abs1(const std::complex<double>& v) {
    return std::fabs(v.real()) + std::fabs(v.imag());
}
#endif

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

// The equilibration of a system: the row and column exponents, and what every scaled row
// may hold.
struct TScaling {
    std::vector<TPow2> row, col;
    // Row r may be non-zero in columns first[r] .. last[r]; column c below row colLast[c] is 0.
    std::vector<std::size_t> first, last, colLast;
};

template <class T>
void Equilibrate(const TEqRows<T>& A, const Pattern& nz, std::size_t n, TScaling& s) {
    s.row.assign(n, {});
    s.col.assign(n, {});
    s.first.assign(n, n);
    s.last.assign(n, 0);
    s.colLast.assign(n, 0);
    std::vector<Extended> colMax(n, 0);
    for (std::size_t r = 0; r < n; ++r) {
        const T* row = A[static_cast<int32_t>(r)];
        Extended m = 0;
        for (std::size_t p = nz.start[r]; p < nz.start[r + 1]; ++p)
            m = Max(m, Abs1(row[nz.cols[p]]));
        s.row[r].Set(ScaleExponent(m));
        for (std::size_t p = nz.start[r]; p < nz.start[r + 1]; ++p) {
            const std::size_t c = nz.cols[p];
            colMax[c] = Max(colMax[c], Abs1(Scaled(row[c], s.row[r])));
            s.first[r] = std::min(s.first[r], c);
            s.last[r] = std::max(s.last[r], c);
            s.colLast[c] = std::max(s.colLast[c], r);
        }
    }
    for (std::size_t c = 0; c < n; ++c) s.col[c].Set(ScaleExponent(colMax[c]));
}

// LU factors in the element type L, of the banded elimination below.
template <class L>
struct Factors {
    std::size_t n = 0;
    ZeroedArray<L> lu;  // row-major n x n: U on and above the diagonal, the multipliers below
    std::vector<std::size_t> perm;  // row perm[k] of the scaled matrix became row k
    Pattern lower, upper;  // non-zero multipliers of each row; non-zero entries of U right of it

    // The entries of `lower` and `upper` packed in their order, for the double precision
    // solves (Pack).
    std::vector<L> lowerV, upperV;

    // y = (L·U)⁻¹·y in place, y already permuted.
    void SolveInPlace(L* y) const {
        if constexpr (std::is_same_v<L, double> || std::is_same_v<L, TComplexD>) {
            SolvePacked(y);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            L s = y[i];
            const L* row = &lu[i * n];
            for (std::size_t p = lower.start[i]; p < lower.start[i + 1]; ++p) {
                const std::size_t k = lower.cols[p];
                s = s - row[k] * y[k];
            }
            y[i] = s;
        }
        for (std::size_t i = n; i-- > 0;) {
            L s = y[i];
            const L* row = &lu[i * n];
            for (std::size_t p = upper.start[i]; p < upper.start[i + 1]; ++p) {
                const std::size_t k = upper.cols[p];
                s = s - row[k] * y[k];
            }
            y[i] = s / row[i];
        }
    }

    void Pack() {
        lowerV.resize(lower.cols.size());
        upperV.resize(upper.cols.size());
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t p = lower.start[i]; p < lower.start[i + 1]; ++p)
                lowerV[p] = lu[i * n + lower.cols[p]];
            for (std::size_t p = upper.start[i]; p < upper.start[i + 1]; ++p)
                upperV[p] = lu[i * n + upper.cols[p]];
        }
    }

    // The sums in four parts, so that the additions do not wait on each other: in double
    // precision the order is free, refinement takes out the rounding.
    static L Dot(const L* v, const std::size_t* cols, std::size_t count, const L* y) {
        L s0{}, s1{}, s2{}, s3{};
        std::size_t p = 0;
        for (; p + 4 <= count; p += 4) {
            s0 = s0 - v[p] * y[cols[p]];
            s1 = s1 - v[p + 1] * y[cols[p + 1]];
            s2 = s2 - v[p + 2] * y[cols[p + 2]];
            s3 = s3 - v[p + 3] * y[cols[p + 3]];
        }
        for (; p < count; ++p) s0 = s0 - v[p] * y[cols[p]];
        return Plus(Plus(s0, s1), Plus(s2, s3));
    }
    static L Plus(const L& a, const L& b) {
        if constexpr (std::is_same_v<L, TComplexD>)
            return {a.re + b.re, a.im + b.im};
        else
            return a + b;
    }
    void SolvePacked(L* y) const {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t p = lower.start[i];
            y[i] = Plus(y[i],
                        Dot(lowerV.data() + p, lower.cols.data() + p, lower.start[i + 1] - p, y));
        }
        for (std::size_t i = n; i-- > 0;) {
            const std::size_t p = upper.start[i];
            y[i] = Plus(y[i],
                        Dot(upperV.data() + p, upper.cols.data() + p, upper.start[i + 1] - p, y)) /
                   lu[i * n + i];
        }
    }
};

// Eliminates f.lu (the scaled matrix, laid out by `s`'s bounds, which it changes); returns the
// column whose pivot is not above `tiny`, or -1. Each row's non-zero columns and each column's
// last non-zero row are kept as bounds through the elimination (fill-in and row swaps widen
// them), so that only the band a loop matrix occupies is searched.
template <class L>
int32_t Eliminate(Factors<L>& f, TScaling& s, Extended tiny) {
    const std::size_t n = f.n;
    std::vector<std::size_t>&first = s.first, &last = s.last, &colLast = s.colLast;
    f.perm.resize(n);
    for (std::size_t k = 0; k < n; ++k) f.perm[k] = k;
    std::vector<std::size_t> pivotCols;
    pivotCols.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        auto best = Abs1(f.lu[k * n + k]);
        for (std::size_t r = k + 1; r <= colLast[k]; ++r) {
            const auto a = Abs1(f.lu[r * n + k]);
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
        const L pivot = f.lu[k * n + k];
        const L* prow = &f.lu[k * n];
        pivotCols.clear();
        for (std::size_t c = k + 1; c <= last[k]; ++c)
            if (!IsZero(prow[c])) pivotCols.push_back(c);
        for (std::size_t r = k + 1; r <= colLast[k]; ++r) {
            L* row = &f.lu[r * n];
            if (IsZero(row[k])) continue;
            const L l = row[k] / pivot;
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
    // AddProduct for a = ah + al and b = bh + bl split before and operands known to be below
    // the split's bound: the same operations, without the check.
    void AddSplitProduct(Extended a, Extended ah, Extended al, Extended b, Extended bh,
                         Extended bl) {
        const Extended p = a * b;
        Add(p);
        lo += ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    }
};

// The split of the entries' parts that Residual multiplies (−re and im), made once per matrix.
struct TSplitEntry {
    Extended re, reH, reL;  // −re
    Extended im, imH, imL;  // im
};

// b − A·x for the original A (b its column N, or `b`), accumulated in twice the working
// precision and rounded once: refinement with a residual as precise as this corrects the
// rounding of the elimination, which on loop matrices with resistances over many decades is
// far above that of the data.
void Residual(const TEqRows<Extended>& A, const Pattern& nz, const std::vector<Extended>& x,
              const std::vector<Extended>* b, std::vector<Extended>& r) {
    const std::size_t n = x.size();
    r.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Extended* row = A[static_cast<int32_t>(i)];
        Twice s;
        s.hi = b ? (*b)[i] : row[n];
        for (std::size_t p = nz.start[i]; p < nz.start[i + 1]; ++p) {
            const std::size_t c = nz.cols[p];
            s.AddProduct(-row[c], x[c]);
        }
        r[i] = s.Value();
    }
}

void Residual(const TEqRows<TComplex>& A, const Pattern& nz, const std::vector<TComplex>& x,
              const std::vector<TComplex>* b, std::vector<TComplex>& r) {
    const std::size_t n = x.size();
    r.resize(n);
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
}

// Floating-point flags raised in between are taken back (a double precision step that
// overflows only says the step failed); Faulted tells whether it raised any.
// (Where the platform keeps no flags, the steps check their results for finiteness instead.)
class TFlagsKept {
public:
    TFlagsKept() : faults_(RaisedFpuErrors()) {
        std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
        ClearFpuErrors();
    }
    ~TFlagsKept() {
        ClearFpuErrors();
        std::fesetexceptflag(&saved_, FE_ALL_EXCEPT);
        RaiseFpuErrors(faults_);
    }
    TFlagsKept(const TFlagsKept&) = delete;
    TFlagsKept& operator=(const TFlagsKept&) = delete;
    static bool Faulted() { return RaisedFpuErrors() != 0; }

private:
    int faults_ = 0;
    std::fexcept_t saved_{};
};

bool Finite(const Extended& v) {
    return std::isfinite(v);
}
bool Finite(const TComplex& v) {
    return std::isfinite(v.re) && std::isfinite(v.im);
}
template <class T>
bool AllFinite(const std::vector<T>& v) {
    for (const T& e : v)
        if (!Finite(e)) return false;
    return true;
}

// A matrix this full is factorised by Eigen's blocked, vectorised dense LU; sparser ones by
// the banded elimination, which skips the zeros.
bool Dense(std::size_t n, std::size_t nonZeros) {
#if AMPERNIK_EIGEN
    constexpr std::size_t kDenseFrom = 24;
    return n >= kDenseFrom && nonZeros * 3 > n * n;
#else
    (void)n;
    (void)nonZeros;
    return false;
#endif
}

// Double precision pivots below this share of the largest entry (1) leave the system to the
// factorisation in Extended: refinement would converge slowly, if at all, and that one tells a
// singular system apart.
constexpr Extended kLowTiny = 0x1p-36L;
// Refinement ends once a correction is below this share of the solution's largest unknown
// (Extended's last digits), or, when the corrections stop shrinking, below the next.
constexpr Extended kConverged = 0x1p-62L;
constexpr Extended kStagnant = 0x1p-56L;
constexpr int kMaxSteps = 12;
// A pivot of the factors in Extended within this many times the rounding error bound of the
// products that formed it has vanished.
constexpr Extended kVanished = 64;
// The double precision factors alone are trusted to this share of the unknowns' largest scaled
// size where no pivot of the equilibrated matrix is below kDoublePivot: the error of such
// factors is some n / pivot times double's rounding (about 1e-16), far below.
constexpr Extended kDoubleBound = 1e-6L;
constexpr double kDoublePivot = 1e-6;

template <class T>
class TSolver {
public:
    using L = typename TLow<T>::Type;
#if AMPERNIK_EIGEN
    using E = typename TLow<T>::Eigen;
    using EigenMatrix = Eigen::Matrix<E, Eigen::Dynamic, Eigen::Dynamic>;
    using EigenVector = Eigen::Matrix<E, Eigen::Dynamic, 1>;
#endif

    // Factorises A's first N columns; the column whose pivot vanished, or -1.
    int32_t Factor(const TEqRows<T>& A) {
        a_ = &A;
        n_ = static_cast<std::size_t>(A.RowCount());
        const bool candidates = candidates_.size() == n_ && n_ > 0;
        nz_.Build(n_, [&](std::size_t r, std::vector<std::size_t>& cols) {
            const T* row = A[static_cast<int32_t>(r)];
            if (candidates) {
                for (const std::size_t c : candidates_[r])
                    if (!IsZeroBits(row[c])) cols.push_back(c);
                return;
            }
            for (std::size_t c = 0; c < n_; ++c)
                if (!IsZeroBits(row[c])) cols.push_back(c);
        });
        an_ = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            const T* row = A[static_cast<int32_t>(i)];
            Extended s = 0;
            for (std::size_t p = nz_.start[i]; p < nz_.start[i + 1]; ++p)
                s = s + Abs1(row[nz_.cols[p]]);
            an_ = Max(an_, s);
        }
        Equilibrate(A, nz_, n_, scaling_);
        splitState_ = 0;
        high_.reset();
        highSingular_ = -1;
        lowOk_ = FactorLow();
        if (lowOk_) return -1;
        return FactorHigh();
    }

    // The refined solution for b (A's column N when null) into x, and its relative residual;
    // false when the factorisation in Extended finds the matrix singular (lazily made).
    bool Solve(const std::vector<T>* b, std::vector<T>& x, Extended& residual) {
        if (lowOk_ && SolveByRefinement(b, x, residual)) return true;
        if (!high_) FactorHigh();
        if (highSingular_ >= 0) return false;
        // The old way: one step of refinement through the factors in Extended.
        if (weakColumn_ >= 0) return RefineHigh(b, x, residual);
        x = HighSolve(b);
        TwiceResidual(b, x, r_);
        const std::vector<T> d = HighSolve(r_);
        for (std::size_t i = 0; i < n_; ++i) x[i] = x[i] + d[i];
        residual = RelativeResidual(b, x);
        return true;
    }

    // Unrefined, for telling signs: double precision's solution where it factorised, with one
    // correction from a residual in Extended, which brings it to about what the factorisation
    // in Extended gives unrefined.
    bool SolveRough(const std::vector<T>& b, std::vector<T>& x) {
        if (lowOk_ && LowSolve(b, x)) {
            PlainResidual(b, x, r_);
            if (LowSolve(r_, d_)) {
                for (std::size_t i = 0; i < n_; ++i) x[i] = x[i] + d_[i];
                return true;
            }
        }
        if (!high_) FactorHigh();
        if (highSingular_ >= 0) return false;
        x = HighSolve(&b);
        return true;
    }

    // SolveRough for several right-hand sides at once: through the banded factors the
    // columns are solved side by side, so that no step waits on the one before. False where
    // the factorisation in Extended finds the matrix singular.
    bool SolveRoughMany(const std::vector<std::vector<T>>& B, std::vector<std::vector<T>>& X) {
        X.resize(B.size());
        if (lowOk_ && !dense_ && B.size() > 1 && LowSolveBlock(B, X)) {
            block_.resize(B.size());
            for (std::size_t j = 0; j < B.size(); ++j) PlainResidual(B[j], X[j], block_[j]);
            if (LowSolveBlock(block_, blockD_)) {
                for (std::size_t j = 0; j < B.size(); ++j)
                    for (std::size_t i = 0; i < n_; ++i) X[j][i] = X[j][i] + blockD_[j][i];
                return true;
            }
        }
        for (std::size_t j = 0; j < B.size(); ++j)
            if (!SolveRough(B[j], X[j])) return false;
        return true;
    }

    // The solutions through the double precision factors alone, with a bound on each
    // unknown's error: kDoubleBound of the unknowns' largest scaled size, brought to the
    // unknown's own scale. False where that is not to be had: no banded double precision
    // factors, or a pivot so small that the bound could fail.
    bool SolveDoubleMany(const std::vector<std::vector<T>>& B, std::vector<std::vector<T>>& X,
                         std::vector<std::vector<Extended>>& bound) {
        if (!lowOk_ || dense_ || B.empty() || !(lowPivot_ >= kDoublePivot)) return false;
        if (!LowSolveBlock(B, X)) return false;
        bound.resize(B.size());
        inverse_.resize(n_);
        for (std::size_t i = 0; i < n_; ++i) inverse_[i].Set(-scaling_.col[i].e);
        for (std::size_t j = 0; j < B.size(); ++j) {
            Extended m = 0;
            for (std::size_t i = 0; i < n_; ++i) m = Max(m, Abs1(Scaled(X[j][i], inverse_[i])));
            bound[j].resize(n_);
            for (std::size_t i = 0; i < n_; ++i)
                bound[j][i] = Scaled(kDoubleBound * m, scaling_.col[i]);
        }
        return true;
    }

    int32_t HighSingular() const {
        return highSingular_;
    }
    std::size_t Size() const {
        return n_;
    }

    // Per row, ascending, the columns (below N) that may be non-zero.
    void SetCandidates(std::vector<std::vector<std::size_t>> columns) {
        candidates_ = std::move(columns);
    }

private:
    // LowSolve for every column of V into X, the columns side by side in one array.
    bool LowSolveBlock(const std::vector<std::vector<T>>& V, std::vector<std::vector<T>>& X) {
        const std::size_t n = n_, m = V.size();
        X.resize(m);
        lowBlock_.assign(n * m, L{});
        std::vector<TPow2> whole(m), back(m);
        // The columns in the order of their first non-zero row (after the row exchanges): the
        // forward substitution leaves a column's rows above it zero, and skips them.
        std::vector<std::size_t> first(m, n), order(m);
        for (std::size_t j = 0; j < m; ++j) {
            Extended mx = 0;
            for (std::size_t i = 0; i < n; ++i)
                mx = Max(mx, Abs1(Scaled(V[j][i], scaling_.row[i])));
            if (!std::isfinite(mx)) return false;
            whole[j].Set(mx == 0 ? 0 : ScaleExponent(mx));
            back[j].Set(-whole[j].e);
            for (std::size_t k = 0; k < n && first[j] == n; ++k)
                if (!IsZero(V[j][low_.perm[k]])) first[j] = k;
            order[j] = j;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return first[a] < first[b]; });
        const TFlagsKept kept;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = low_.perm[k];
            for (std::size_t q = 0; q < m; ++q) {
                const std::size_t j = order[q];
                lowBlock_[k * m + q] = ToLow(Scaled(Scaled(V[j][i], scaling_.row[i]), whole[j]));
            }
        }
        L* y = lowBlock_.data();
        const Factors<L>& f = low_;
        std::size_t active = 0;
        for (std::size_t i = 0; i < n; ++i) {
            while (active < m && first[order[active]] <= i) ++active;
            L* yi = y + i * m;
            for (std::size_t p = f.lower.start[i]; p < f.lower.start[i + 1]; ++p) {
                const L v = f.lowerV[p];
                const L* yk = y + f.lower.cols[p] * m;
                for (std::size_t q = 0; q < active; ++q) yi[q] = yi[q] - v * yk[q];
            }
        }
        for (std::size_t i = n; i-- > 0;) {
            L* yi = y + i * m;
            for (std::size_t p = f.upper.start[i]; p < f.upper.start[i + 1]; ++p) {
                const L v = f.upperV[p];
                const L* yk = y + f.upper.cols[p] * m;
                for (std::size_t q = 0; q < m; ++q) yi[q] = yi[q] - v * yk[q];
            }
            const L inverse = L{1} / f.lu[i * n + i];
            for (std::size_t q = 0; q < m; ++q) yi[q] = yi[q] * inverse;
        }
        for (std::size_t q = 0; q < m; ++q) {
            const std::size_t j = order[q];
            X[j].resize(n);
            for (std::size_t i = 0; i < n; ++i)
                X[j][i] = Scaled(Scaled(ToHigh(y[i * m + q]), back[j]), scaling_.col[i]);
            if (!AllFinite(X[j])) return false;
        }
        return !TFlagsKept::Faulted();
    }

    bool FactorLow() {
        lowPivot_ = 0;
        if (n_ == 0) return true;
        const TFlagsKept kept;
        const std::size_t n = n_;
        dense_ = Dense(n, nz_.cols.size());
        const TEqRows<T>& A = *a_;
#if AMPERNIK_EIGEN
        if (dense_) {
            EigenMatrix m =
                EigenMatrix::Zero(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(n));
            for (std::size_t r = 0; r < n; ++r) {
                const T* row = A[static_cast<int32_t>(r)];
                for (std::size_t p = nz_.start[r]; p < nz_.start[r + 1]; ++p) {
                    const std::size_t c = nz_.cols[p];
                    m(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)) =
                        ToEigen(ToLow(Scaled(Scaled(row[c], scaling_.row[r]), scaling_.col[c])));
                }
            }
            eigen_.compute(m);
            const auto& lu = eigen_.matrixLU();
            for (Eigen::Index k = 0; k < lu.rows(); ++k)
                if (!(Abs1(lu(k, k)) > kLowTiny)) return false;
            return !TFlagsKept::Faulted();
        }
#endif
        TScaling s = scaling_;
        low_.n = n;
        low_.lu.Reset(n * n);
        for (std::size_t r = 0; r < n; ++r) {
            const T* row = A[static_cast<int32_t>(r)];
            for (std::size_t p = nz_.start[r]; p < nz_.start[r + 1]; ++p) {
                const std::size_t c = nz_.cols[p];
                low_.lu[r * n + c] =
                    ToLow(Scaled(Scaled(row[c], scaling_.row[r]), scaling_.col[c]));
            }
        }
        if (Eliminate(low_, s, kLowTiny) >= 0 || TFlagsKept::Faulted()) return false;
        lowPivot_ = 1;
        for (std::size_t i = 0; i < n; ++i)
            lowPivot_ = std::min(lowPivot_, Abs1(low_.lu[i * n + i]));
        low_.Pack();
        return true;
    }

    // The scaled matrix into fresh factors, not yet eliminated.
    void LoadHigh() {
        high_.emplace();
        Factors<T>& f = *high_;
        const std::size_t n = n_;
        f.n = n;
        f.lu.Reset(n * n);
        const TEqRows<T>& A = *a_;
        for (std::size_t r = 0; r < n; ++r) {
            const T* row = A[static_cast<int32_t>(r)];
            for (std::size_t p = nz_.start[r]; p < nz_.start[r + 1]; ++p) {
                const std::size_t c = nz_.cols[p];
                f.lu[r * n + c] = Scaled(Scaled(row[c], scaling_.row[r]), scaling_.col[c]);
            }
        }
    }

    // The factorisation in Extended; the column whose pivot vanished, or -1.
    int32_t FactorHigh() {
        weakColumn_ = -1;
        LoadHigh();
        // Every row and column of the scaled matrix now peaks in [0.5, 1) (column scaling only
        // enlarges entries, up to 1). Exactly dependent equations, formed and eliminated with
        // rounding, leave pivots of a few N·2⁻⁶⁴; pivots above N·2⁻⁵² (2048 times more) are
        // taken at once.
        const std::size_t n = n_;
        const Extended tiny = static_cast<Extended>(n) * std::ldexp(1.0L, -52);
        TScaling s = scaling_;
        highSingular_ = Eliminate(*high_, s, tiny);
        if (highSingular_ < 0) return -1;
        // A smaller pivot is not yet a vanished one: a resistance of 1e16 Ω in a branch that two
        // loops share, beside a few ohms, leaves the difference of their rows at 1e-16 of the
        // entries, exactly formed. A pivot vanishes when it is within the rounding error of
        // the products that formed it, (k + 1)·2⁻⁶⁴·(|a_kk| + Σ|l_kj|·|u_jk|) with a margin.
        // Factors that fail that, or raise a fault, leave the system refused as before, with
        // the same column.
        if (RelativeFactorHigh()) {
            weakColumn_ = highSingular_;
            highSingular_ = -1;
        }
        return highSingular_;
    }

    bool RelativeFactorHigh() {
        const TFlagsKept kept;
        LoadHigh();
        TScaling s = scaling_;
        const std::size_t n = n_;
        constexpr Extended kUnit = std::numeric_limits<Extended>::epsilon() / 2;
        if (Eliminate(*high_, s, static_cast<Extended>(n) * kUnit) >= 0) return false;
        const Factors<T>& f = *high_;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = f.perm[k];
            Extended bound = Abs1(Scaled(Scaled((*a_)[static_cast<int32_t>(i)][k], scaling_.row[i]),
                                         scaling_.col[k]));
            for (std::size_t j = 0; j < k; ++j)
                bound += Abs1(f.lu[k * n + j]) * Abs1(f.lu[j * n + k]);
            const Extended pivot = Abs1(f.lu[k * n + k]);
            if (!(pivot > kVanished * static_cast<Extended>(k + 1) * kUnit * bound)) return false;
        }
        return !TFlagsKept::Faulted();
    }

    // x = A⁻¹·b through the factors in Extended, with A = R⁻¹·P⁻¹·L·U·C⁻¹.
    std::vector<T> HighSolve(const std::vector<T>* b) const {
        const Factors<T>& f = *high_;
        std::vector<T> y(n_);
        for (std::size_t k = 0; k < n_; ++k) {
            const std::size_t i = f.perm[k];
            y[k] = Scaled(b ? (*b)[i] : (*a_)[static_cast<int32_t>(i)][n_], scaling_.row[i]);
        }
        f.SolveInPlace(y.data());
        for (std::size_t i = 0; i < n_; ++i) y[i] = Scaled(y[i], scaling_.col[i]);
        return y;
    }
    std::vector<T> HighSolve(const std::vector<T>& b) const {
        return HighSolve(&b);
    }

    // x = A⁻¹·v through the double precision factors: v scaled by its rows and then as a
    // whole into [0.5, 1), so that its conversion neither overflows nor loses small entries
    // needlessly. False where the step overflowed.
    bool LowSolve(const std::vector<T>& v, std::vector<T>& x) {
        const std::size_t n = n_;
        x.resize(n);
        Extended m = 0;
        scaled_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            scaled_[i] = Scaled(v[i], scaling_.row[i]);
            m = Max(m, Abs1(scaled_[i]));
        }
        if (m == 0) {
            for (T& e : x) e = T{};
            return true;
        }
        if (!std::isfinite(m)) return false;
        TPow2 whole, back;
        whole.Set(ScaleExponent(m));
        back.Set(-whole.e);
        const TFlagsKept kept;
#if AMPERNIK_EIGEN
        if (dense_) {
            EigenVector y(static_cast<Eigen::Index>(n));
            for (std::size_t i = 0; i < n; ++i)
                y(static_cast<Eigen::Index>(i)) = ToEigen(ToLow(Scaled(scaled_[i], whole)));
            const EigenVector s = eigen_.solve(y);
            for (std::size_t i = 0; i < n; ++i)
                x[i] = Scaled(Scaled(ToHigh(FromEigen(s(static_cast<Eigen::Index>(i)))), back),
                              scaling_.col[i]);
            return !TFlagsKept::Faulted() && AllFinite(x);
        }
#endif
        lowY_.resize(n);
        for (std::size_t k = 0; k < n; ++k) lowY_[k] = ToLow(Scaled(scaled_[low_.perm[k]], whole));
        low_.SolveInPlace(lowY_.data());
        for (std::size_t i = 0; i < n; ++i)
            x[i] = Scaled(Scaled(ToHigh(lowY_[i]), back), scaling_.col[i]);
        return !TFlagsKept::Faulted() && AllFinite(x);
    }

    // Residual(A, x, b) through the entries' splits where every operand is below the split's
    // bound (the same sums, to the last bit); Residual itself otherwise.
    void TwiceResidual(const std::vector<T>* b, const std::vector<T>& x, std::vector<T>& r) {
        constexpr Extended kLarge = 0x1p16000L;
        if constexpr (std::is_same_v<T, TComplex>) {
            if (splitState_ == 0) MakeSplits(kLarge);
            if (splitState_ == 1 && Largest(x) < kLarge / 2) {
                const std::size_t n = n_;
                r.resize(n);
#if defined(__EMSCRIPTEN__)
                SoftTwiceResidual(b, x, r);
                return;
#endif
                // Each unknown split once, not once for every entry that multiplies it.
                xSplits_.resize(n);
                for (std::size_t c = 0; c < n; ++c) {
                    TSplitEntry& e = xSplits_[c];
                    e.re = x[c].re;
                    e.im = x[c].im;
                    Twice::Split(e.re, e.reH, e.reL);
                    Twice::Split(e.im, e.imH, e.imL);
                }
                for (std::size_t i = 0; i < n; ++i) {
                    Twice re, im;
                    const TComplex rhs = b ? (*b)[i] : (*a_)[static_cast<int32_t>(i)][n];
                    re.hi = rhs.re;
                    im.hi = rhs.im;
                    for (std::size_t p = nz_.start[i]; p < nz_.start[i + 1]; ++p) {
                        const TSplitEntry& a = splits_[p];
                        const TSplitEntry& v = xSplits_[nz_.cols[p]];
                        re.AddSplitProduct(a.re, a.reH, a.reL, v.re, v.reH, v.reL);
                        re.AddSplitProduct(a.im, a.imH, a.imL, v.im, v.imH, v.imL);
                        im.AddSplitProduct(a.re, a.reH, a.reL, v.im, v.imH, v.imL);
                        im.AddSplitProduct(-a.im, -a.imH, -a.imL, v.re, v.reH, v.reL);
                    }
                    r[i] = {re.Value(), im.Value()};
                }
                return;
            }
        }
        Residual(*a_, nz_, x, b, r);
    }

#if defined(__EMSCRIPTEN__)
    // The loop of TwiceResidual where long double is the x87's arithmetic in software: the same
    // sums by SoftExtended::TTwiceSum, which forms the error terms of most products at once
    // instead of by their twenty-one operations each, to the same bits.
    void SoftTwiceResidual(const std::vector<T>* b, const std::vector<T>& x, std::vector<T>& r) {
        const auto bits = [](Extended v) { return __builtin_bit_cast(TQuadBits, v); };
        const auto value = [](TQuadBits q) { return __builtin_bit_cast(Extended, q); };
        const std::size_t n = n_;
        for (std::size_t i = 0; i < n; ++i) {
            const TComplex rhs = b ? (*b)[i] : (*a_)[static_cast<int32_t>(i)][n];
            SoftExtended::TTwiceSum re{bits(rhs.re), {}}, im{bits(rhs.im), {}};
            for (std::size_t p = nz_.start[i]; p < nz_.start[i + 1]; ++p) {
                const TSplitEntry& a = splits_[p];
                const TComplex v = x[nz_.cols[p]];
                re.AddProduct(bits(a.re), bits(v.re));
                re.AddProduct(bits(a.im), bits(v.im));
                im.AddProduct(bits(a.re), bits(v.im));
                im.AddProduct(bits(-a.im), bits(v.re));
            }
            r[i] = {value(re.Value()), value(im.Value())};
        }
    }
#endif

    void MakeSplits(Extended large) {
        splitState_ = 2;
        if (nz_.cols.size() > kMaxSplits) return;
        splits_.resize(nz_.cols.size());
        for (std::size_t i = 0; i < n_; ++i) {
            const TComplex* row = (*a_)[static_cast<int32_t>(i)];
            for (std::size_t p = nz_.start[i]; p < nz_.start[i + 1]; ++p) {
                const TComplex a = row[nz_.cols[p]];
                if (!(std::fabs(a.re) < large && std::fabs(a.im) < large)) return;
                TSplitEntry& e = splits_[p];
                e.re = -a.re;
                e.im = a.im;
#if !defined(__EMSCRIPTEN__)  // SoftTwiceResidual needs the entries, not their halves
                Twice::Split(e.re, e.reH, e.reL);
                Twice::Split(e.im, e.imH, e.imL);
#endif
            }
        }
        splitState_ = 1;
    }

    // b − A·x in Extended.
    void PlainResidual(const std::vector<T>& b, const std::vector<T>& x, std::vector<T>& r) const {
        r.resize(n_);
        for (std::size_t i = 0; i < n_; ++i) {
            const T* row = (*a_)[static_cast<int32_t>(i)];
            T s = b[i];
            for (std::size_t p = nz_.start[i]; p < nz_.start[i + 1]; ++p) {
                const std::size_t c = nz_.cols[p];
                s = s - row[c] * x[c];
            }
            r[i] = s;
        }
    }

    static Extended Largest(const std::vector<T>& v) {
        Extended m = 0;
        for (const T& e : v) m = Max(m, Abs1(e));
        return m;
    }

    // Factors with a small pivot leave errors of the order of the rounding over that pivot in
    // the first solution: refined until the corrections reach Extended's last digits, as
    // SolveByRefinement does; where they do not, the pivot's column is taken as singular.
    bool RefineHigh(const std::vector<T>* b, std::vector<T>& x, Extended& residual) {
        const TFlagsKept kept;
        x = HighSolve(b);
        Extended previous = 0;
        for (int step = 0; step < kMaxSteps; ++step) {
            TwiceResidual(b, x, r_);
            const std::vector<T> d = HighSolve(r_);
            const Extended dn = Largest(d);
            for (std::size_t i = 0; i < n_; ++i) x[i] = x[i] + d[i];
            const Extended xn = Largest(x);
            // Largest passes NaNs over; where no flags are kept only the entries tell.
            if (!AllFinite(x) || !AllFinite(d) || TFlagsKept::Faulted()) break;
            if (dn <= kConverged * xn || (step > 0 && dn > previous / 2 && dn <= kStagnant * xn)) {
                residual = RelativeResidual(b, x);
                return true;
            }
            if (step > 0 && dn > previous / 2) break;
            previous = dn;
        }
        highSingular_ = weakColumn_;
        return false;
    }

    // With the relative residual of the solution before its last correction, which was below
    // Extended's last digits: the residual of the solution itself, to a rounding.
    bool SolveByRefinement(const std::vector<T>* b, std::vector<T>& x, Extended& residual) {
        if (b) {
            if (!LowSolve(*b, x)) return false;
        } else {
            rhs_.resize(n_);
            for (std::size_t i = 0; i < n_; ++i) rhs_[i] = (*a_)[static_cast<int32_t>(i)][n_];
            if (!LowSolve(rhs_, x)) return false;
        }
        Extended previous = 0;
        for (int step = 0; step < kMaxSteps; ++step) {
            TwiceResidual(b, x, r_);
            residual = RelativeFrom(b, x, r_);
            if (!LowSolve(r_, d_)) return false;
            const Extended dn = Largest(d_);
            for (std::size_t i = 0; i < n_; ++i) x[i] = x[i] + d_[i];
            const Extended xn = Largest(x);
            if (!std::isfinite(xn) || !std::isfinite(dn)) return false;
            if (dn <= kConverged * xn) return true;
            const bool shrinking = step == 0 || dn <= previous / 2;
            if (!shrinking) return dn <= kStagnant * xn;
            previous = dn;
        }
        return false;
    }

    Extended RelativeResidual(const std::vector<T>* b, const std::vector<T>& x) {
        TwiceResidual(b, x, r_);
        return RelativeFrom(b, x, r_);
    }
    // ‖r‖ / (‖A‖‖x‖ + ‖b‖) for the residual r of x.
    Extended RelativeFrom(const std::vector<T>* b, const std::vector<T>& x,
                          const std::vector<T>& r) const {
        Extended rn = 0, xn = 0, bn = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            rn = Max(rn, Abs1(r[i]));
            xn = Max(xn, Abs1(x[i]));
            bn = Max(bn, Abs1(b ? (*b)[i] : (*a_)[static_cast<int32_t>(i)][n_]));
        }
        const Extended scale = an_ * xn + bn;
        return scale > 0 ? rn / scale : 0;
    }

    const TEqRows<T>* a_ = nullptr;
    std::size_t n_ = 0;
    Pattern nz_;
    Extended an_ = 0;
    TScaling scaling_;
    bool lowOk_ = false, dense_ = false;
    double lowPivot_ = 0;         // the smallest pivot of the banded double precision factors
    std::vector<TPow2> inverse_;  // the column scaling undone
    Factors<L> low_;
#if AMPERNIK_EIGEN
    Eigen::PartialPivLU<EigenMatrix> eigen_;
#endif
    std::optional<Factors<T>> high_;
    int32_t highSingular_ = -1;
    int32_t weakColumn_ = -1;  // where factors in Extended with a small pivot have it, or -1
    std::vector<T> scaled_, rhs_, r_, d_;
    std::vector<L> lowY_, lowBlock_;
    std::vector<std::vector<T>> block_, blockD_;
    // The entries' splits for TwiceResidual: 0 not made yet, 1 made, 2 not to be had (too
    // many entries to keep, or too large to split).
    static constexpr std::size_t kMaxSplits = 1 << 15;
    int splitState_ = 0;
    std::vector<TSplitEntry> splits_, xSplits_;
    std::vector<std::vector<std::size_t>> candidates_;
};

template <class T>
void CheckShape(const TEqRows<T>& A, const char* who) {
    const int32_t rows = A.RowCount();
    for (int32_t r = 0; r < rows; ++r)
        if (A.RowLength(r) != rows + 1)
            throw std::invalid_argument(std::string(who) + ": the matrix is not N x (N + 1)");
}

template <class T>
TSolveReport SolveOne(TSolver<T>& solver, const TEqRows<T>& A, std::vector<T>& X, const char* who) {
    CheckShape(A, who);
    TSolveReport report;
    X.clear();
    report.SingularColumn = solver.Factor(A);
    if (report.SingularColumn >= 0) return report;
    std::vector<T> x;
    if (!solver.Solve(nullptr, x, report.Residual)) {
        report.SingularColumn = solver.HighSingular();
        return report;
    }
    X = std::move(x);
    return report;
}

TSolveReport SolveMany(TSolver<TComplex>& solver, const std::vector<TEqSolveC>& B,
                       std::vector<TEqSolveC>& X, bool refine) {
    TSolveReport report;
    X.clear();
    if (!refine) {
        if (!solver.SolveRoughMany(B, X)) {
            report.SingularColumn = solver.HighSingular();
            X.clear();
        }
        return report;
    }
    X.reserve(B.size());
    for (const TEqSolveC& b : B) {
        TEqSolveC x;
        Extended residual = 0;
        const bool ok = refine ? solver.Solve(&b, x, residual) : solver.SolveRough(b, x);
        if (!ok) {
            report.SingularColumn = solver.HighSingular();
            X.clear();
            return report;
        }
        report.Residual = Max(report.Residual, residual);
        X.push_back(std::move(x));
    }
    return report;
}

}  // namespace

struct TLuKeptC::TImpl {
    TSolver<TComplex> Solver;
    bool Factored = false;
};

void TLuKeptC::Forget() {
    if (impl_) impl_->Factored = false;
}

void TLuKeptC::SetCandidates(std::vector<std::vector<int32_t>> columns) {
    if (!impl_) impl_ = std::make_unique<TImpl>();
    std::vector<std::vector<std::size_t>> sorted(columns.size());
    for (std::size_t r = 0; r < columns.size(); ++r) {
        for (const int32_t c : columns[r])
            if (c >= 0) sorted[r].push_back(static_cast<std::size_t>(c));
        std::sort(sorted[r].begin(), sorted[r].end());
        sorted[r].erase(std::unique(sorted[r].begin(), sorted[r].end()), sorted[r].end());
    }
    impl_->Solver.SetCandidates(std::move(sorted));
    impl_->Factored = false;
}

TLuKeptC::TLuKeptC() = default;
TLuKeptC::~TLuKeptC() = default;
TLuKeptC::TLuKeptC(TLuKeptC&&) noexcept = default;
TLuKeptC& TLuKeptC::operator=(TLuKeptC&&) noexcept = default;

TSolveReport LuSolveCMany(const TEqMatrixC& A, const std::vector<TEqSolveC>& B,
                          std::vector<TEqSolveC>& X, bool refine) {
    CheckShape(A, "LuSolveCMany");
    const std::size_t n = static_cast<std::size_t>(A.RowCount());
    for (const TEqSolveC& b : B)
        if (b.size() != n) throw std::invalid_argument("LuSolveCMany: a right-hand side is not N");
    X.clear();
    TSolver<TComplex> solver;
    TSolveReport report;
    report.SingularColumn = solver.Factor(A);
    if (report.SingularColumn >= 0) return report;
    return SolveMany(solver, B, X, refine);
}

TSolveReport LuSolve(const TEqMatrix& A, TEqSolve& X) {
    TSolver<Extended> solver;
    return SolveOne(solver, A, X, "LuSolve");
}

TSolveReport LuSolveC(const TEqMatrixC& A, TEqSolveC& X) {
    TSolver<TComplex> solver;
    return SolveOne(solver, A, X, "LuSolveC");
}

TSolveReport LuSolveC(const TEqMatrixC& A, TEqSolveC& X, TLuKeptC& kept) {
    if (!kept.impl_) kept.impl_ = std::make_unique<TLuKeptC::TImpl>();
    kept.impl_->Factored = false;
    const TSolveReport r = SolveOne(kept.impl_->Solver, A, X, "LuSolveC");
    kept.impl_->Factored = r.SingularColumn < 0;
    return r;
}

bool LuSolveCManyDouble(const TLuKeptC& kept, const std::vector<TEqSolveC>& B,
                        std::vector<TEqSolveC>& X, std::vector<std::vector<Extended>>& bound) {
    X.clear();
    bound.clear();
    if (!kept.impl_ || !kept.impl_->Factored) return false;
    TSolver<TComplex>& solver = kept.impl_->Solver;
    for (const TEqSolveC& b : B)
        if (b.size() != solver.Size())
            throw std::invalid_argument("LuSolveCManyDouble: a right-hand side is not N");
    if (solver.SolveDoubleMany(B, X, bound)) return true;
    X.clear();
    bound.clear();
    return false;
}

TSolveReport LuSolveCMany(const TLuKeptC& kept, const TEqMatrixC& A,
                          const std::vector<TEqSolveC>& B, std::vector<TEqSolveC>& X, bool refine) {
    if (!kept.impl_ || !kept.impl_->Factored) return LuSolveCMany(A, B, X, refine);
    const std::size_t n = static_cast<std::size_t>(A.RowCount());
    for (const TEqSolveC& b : B)
        if (b.size() != n) throw std::invalid_argument("LuSolveCMany: a right-hand side is not N");
    return SolveMany(kept.impl_->Solver, B, X, refine);
}
