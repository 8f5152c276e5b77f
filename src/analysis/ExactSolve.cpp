#include "analysis/ExactSolve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "analysis/LoopEquations.h"
#include "analysis/StepTexts.h"
#include "platform/Numbers.h"

namespace {

int32_t Count(const auto& v) {
    return static_cast<int32_t>(v.size());
}

TExactComplex Add(const TExactComplex& a, const TExactComplex& b) {
    return {a.Re + b.Re, a.Im + b.Im};
}
TExactComplex Scaled(const TExactComplex& a, int k) {
    return {a.Re * k, a.Im * k};
}

TExactComplex Exact(Extended v) {
    return {ExactDecimal(v).value_or(0), 0};
}
TExactComplex Exact(const TComplex& z) {
    return {ExactDecimal(z.re).value_or(0), ExactDecimal(z.im).value_or(0)};
}

// The exact impedance of branch b: Σ R (DC), Σ R + jωL − j/(ωC) (AC).
TExactComplex BranchImpedance(const TUklad& u, int32_t b, bool ac, const TRational& w) {
    TExactComplex z{0, 0};
    for (int32_t e : u.Galezie[b].Elementy) {
        TElement* el = u.Elementy[e].get();
        if (const auto* r = ElementAs<TRezystor>(el)) z.Re += Exact(r->Wartosc).Re;
        if (!ac) continue;
        if (const auto* l = ElementAs<TCewka>(el)) z.Im += w * Exact(l->Wartosc).Re;
        if (const auto* c = ElementAs<TKondensator>(el)) {
            const TRational wc = w * Exact(c->Wartosc).Re;
            if (Sign(wc) != 0) z.Im -= 1 / wc;
        }
    }
    return z;
}

// Gaussian integers, and plain integers for DC, with the operations the elimination needs.
struct TGauss {
    TBigInt Re, Im;
};
bool IsZero(const TBigInt& a) {
    return a.is_zero();
}
bool IsZero(const TGauss& a) {
    return a.Re.is_zero() && a.Im.is_zero();
}
// a·b − c·d, divided exactly by p.
// x / p where p divides x; in Gaussian integers x·conj(p) / |p|².
TBigInt Quotient(TBigInt x, const TBigInt& p) {
    DivideExactly(x, p);
    return x;
}
TGauss Quotient(TGauss x, const TGauss& p) {
    if (IsZero(p.Im)) {
        DivideExactly(x.Re, p.Re);
        DivideExactly(x.Im, p.Re);
        return x;
    }
    const TBigInt n = p.Re * p.Re + p.Im * p.Im;
    TGauss r{x.Re * p.Re + x.Im * p.Im, x.Im * p.Re - x.Re * p.Im};
    DivideExactly(r.Re, n);
    DivideExactly(r.Im, n);
    return r;
}
TBigInt Product(const TBigInt& a, const TBigInt& b) {
    return a * b;
}
TGauss Product(const TGauss& a, const TGauss& b) {
    return {a.Re * b.Re - a.Im * b.Im, a.Re * b.Im + a.Im * b.Re};
}
TBigInt Difference(const TBigInt& a, const TBigInt& b) {
    return a - b;
}
TGauss Difference(const TGauss& a, const TGauss& b) {
    return {a.Re - b.Re, a.Im - b.Im};
}
TGauss Sum(const TGauss& a, const TGauss& b) {
    return {a.Re + b.Re, a.Im + b.Im};
}
// (a·b − c·d) / p, where p divides it.
template <class G>
G CrossDiv(const G& a, const G& b, const G& c, const G& d, const G& p) {
    return Quotient(Difference(Product(a, b), Product(c, d)), p);
}
// y / d as a reduced fraction.
TExactComplex Fraction(const TBigInt& y, const TBigInt& d) {
    return {d < 0 ? TRational(TBigInt(-y), TBigInt(-d)) : TRational(y, d), 0};
}
TExactComplex Fraction(const TGauss& y, const TGauss& d) {
    if (IsZero(d.Im)) return {Fraction(y.Re, d.Re).Re, Fraction(y.Im, d.Re).Re};
    const TBigInt n = d.Re * d.Re + d.Im * d.Im;
    return {TRational(y.Re * d.Re + y.Im * d.Im, n), TRational(y.Im * d.Re - y.Re * d.Im, n)};
}
TExactComplex ToExact(const TBigInt& a) {
    return {TRational(a), 0};
}
TExactComplex ToExact(const TGauss& a) {
    return {TRational(a.Re), TRational(a.Im)};
}
// q · scale, where scale is a multiple of q's denominator.
TBigInt Scaled(const TRational& q, const TBigInt& scale) {
    TBigInt s = scale;
    DivideExactly(s, Denominator(q));
    return Numerator(q) * s;
}
void FromRow(const std::vector<TExactComplex>& row, const TBigInt& scale,
             std::vector<TBigInt>& out) {
    out.clear();
    for (const TExactComplex& z : row) out.push_back(Scaled(z.Re, scale));
}
void FromRow(const std::vector<TExactComplex>& row, const TBigInt& scale,
             std::vector<TGauss>& out) {
    out.clear();
    for (const TExactComplex& z : row) out.push_back({Scaled(z.Re, scale), Scaled(z.Im, scale)});
}
// The least common multiple of the denominators of a row.
TBigInt RowScale(const std::vector<TExactComplex>& row) {
    TBigInt l = 1;
    for (const TExactComplex& z : row)
        for (const TRational* q : {&z.Re, &z.Im}) {
            const TBigInt d = Denominator(*q);
            if (d != 1) l = boost::multiprecision::lcm(l, d);
        }
    return l;
}

// The rows scaled to integers (each by the least common multiple of its denominators), then
// eliminated fraction-free: after step k every entry below is a (k+2)-minor of the scaled
// matrix. Gives the triangle, the scales and the sign of the row exchanges.
template <class G>
struct TBareiss {
    std::vector<std::vector<G>> M;
    std::vector<TBigInt> Scale;
    int Sign = 1;
    bool Singular = false;
};

template <class G>
TBareiss<G> Eliminate(const TExactMatrix& A) {
    TBareiss<G> b;
    const int32_t N = Count(A);
    b.M.resize(A.size());
    for (int32_t i = 0; i < N; ++i) {
        const TBigInt l = RowScale(A[i]);
        b.Scale.push_back(l);
        FromRow(A[i], l, b.M[i]);
    }
    G prev{};
    if constexpr (std::is_same_v<G, TBigInt>)
        prev = 1;
    else
        prev.Re = 1;
    const int32_t cols = N + 1;
    for (int32_t k = 0; k < N; ++k) {
        int32_t p = k;
        while (p < N && IsZero(b.M[p][k])) ++p;
        if (p == N) {
            b.Singular = true;
            return b;
        }
        if (p != k) {
            std::swap(b.M[p], b.M[k]);
            std::swap(b.Scale[p], b.Scale[k]);
            b.Sign = -b.Sign;
        }
        const std::vector<G>& pivot = b.M[k];
        for (int32_t i = k + 1; i < N; ++i) {
            std::vector<G>& row = b.M[i];
            for (int32_t j = k + 1; j < cols; ++j)
                row[j] = CrossDiv(pivot[k], row[j], row[k], pivot[j], prev);
            row[k] = G{};
        }
        prev = pivot[k];
    }
    return b;
}

// With D the last pivot (the determinant of the rows as eliminated), y = D·x are Cramer's
// numerators, (Gaussian) integers: the substitution stays in integers with exact divisions, and
// only the n quotients y / D are reduced, which is what keeps it fast without GMP.
// The solution as numerators over one denominator: x = Y / D.
struct TCommonForm {
    std::vector<TGauss> Y;
    TGauss D;
    TExactComplex At(std::size_t k) const { return Fraction(Y[k], D); }
};
TGauss AsGauss(const TBigInt& a) {
    return {a, 0};
}
TGauss AsGauss(const TGauss& a) {
    return a;
}

template <class G>
std::optional<TCommonForm> BackSubstitute(const TBareiss<G>& b) {
    if (b.Singular) return std::nullopt;
    const int32_t N = Count(b.M);
    TCommonForm x;
    x.D = {1, 0};
    if (N == 0) return x;
    const G& D = b.M[N - 1][N - 1];
    std::vector<G> y(static_cast<std::size_t>(N));
    for (int32_t k = N - 1; k >= 0; --k) {
        G s = Product(D, b.M[k][N]);
        for (int32_t j = k + 1; j < N; ++j) s = Difference(s, Product(b.M[k][j], y[j]));
        y[k] = Quotient(std::move(s), b.M[k][k]);
    }
    x.D = AsGauss(D);
    for (G& v : y) x.Y.push_back(AsGauss(v));
    return x;
}

bool HasImaginary(const TExactMatrix& A) {
    for (const auto& row : A)
        for (const TExactComplex& z : row)
            if (Sign(z.Im) != 0) return true;
    return false;
}

}  // namespace

int64_t ExactDeterminantBits(const TExactMatrix& A) {
    double bits = 0;
    for (const auto& row : A) {
        const TBigInt l = RowScale(row);
        // ‖row‖₂ ≤ √k · its largest entry, in bits.
        std::size_t largest = 0, entries = 0;
        for (std::size_t j = 0; j + 1 < row.size(); ++j) {
            const TExactComplex& z = row[j];
            for (const TRational* q : {&z.Re, &z.Im}) {
                if (Sign(*q) == 0) continue;
                const TBigInt v = abs(Scaled(*q, l));
                largest = std::max(largest, static_cast<std::size_t>(msb(v)) + 1);
                ++entries;
            }
        }
        if (entries > 0)
            bits += static_cast<double>(largest) + 0.5 * std::log2(static_cast<double>(entries));
    }
    return static_cast<int64_t>(bits);
}

std::string ShortestDecimal(Extended v) {
    if (!std::isfinite(v)) return {};
    // The core's own conversions both ways, so that every build reads the same decimal.
    for (int digits = 1;; ++digits) {
        std::string s = FormatC(v, digits);
        Extended back = 0;
        if (digits >= 21 || (TryStrToFloat(s, back, kCNumberFormat) && back == v)) return s;
    }
}

std::optional<TRational> ExactDecimal(Extended v) {
    const std::string s = ShortestDecimal(v);
    if (s.empty()) return std::nullopt;
    // "-4.7", "1e-06", "1.5e+20": digits, a point, an exponent.
    TBigInt digits = 0;
    long exp10 = 0;
    bool negative = false, point = false;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            if (point) --exp10;
        } else if (c == '.') {
            point = true;
        } else {
            break;
        }
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) exp10 += std::stol(s.substr(i + 1));
    const TBigInt ten = pow(TBigInt(10), static_cast<unsigned>(exp10 < 0 ? -exp10 : exp10));
    const TRational q = exp10 < 0 ? TRational(digits, ten) : TRational(digits * ten);
    return negative ? TRational(-q) : q;
}

std::string FractionText(const TRational& q) {
    const TBigInt d = Denominator(q);
    return Numerator(q).str() + (d == 1 ? std::string() : "/" + d.str());
}

std::string FractionText(const TExactComplex& z) {
    if (Sign(z.Im) == 0) return FractionText(z.Re);
    std::string im = FractionText(z.Im) + "j";
    if (Sign(z.Re) == 0) return im;
    return FractionText(z.Re) + (Sign(z.Im) > 0 ? "+" : "") + im;
}

std::string FractionDisplay(const TExactComplex& z) {
    if (Sign(z.Im) == 0) return FractionText(z.Re);
    // The imaginary fraction in brackets: "377/865j" could be read as 377/(865j).
    const TRational im = abs(z.Im);
    const std::string imText =
        Denominator(im) == 1 ? FractionText(im) + "j" : "(" + FractionText(im) + ")j";
    const bool minus = Sign(z.Im) < 0;
    if (Sign(z.Re) == 0) return (minus ? "-" : "") + imText;
    return FractionText(z.Re) + (minus ? " - " : " + ") + imText;
}

TComplex ToComplex(const TExactComplex& z) {
    // Through 30 significant decimal digits read by the core's parser, which rounds them to the
    // nearest Extended.
    auto part = [](const TRational& q) -> Extended {
        if (Sign(q) == 0) return 0;
        TBigInt n = abs(Numerator(q));
        const TBigInt d = Denominator(q);
        // 10^e ≤ n/d < 10^(e+1), then the digits of n/d · 10^(29−e).
        long e = static_cast<long>(n.str().size()) - static_cast<long>(d.str().size());
        auto scaled = [&](long k) {
            const TBigInt p = pow(TBigInt(10), static_cast<unsigned>(k < 0 ? -k : k));
            return k >= 0 ? TBigInt(n * p / d) : TBigInt(n / (d * p));
        };
        TBigInt m = scaled(29 - e);
        if (m.str().size() > 30) {
            ++e;
            m = scaled(29 - e);
        } else if (m.str().size() < 30) {
            --e;
            m = scaled(29 - e);
        }
        const std::string text =
            std::string(Sign(q) < 0 ? "-" : "") + m.str() + "e" + std::to_string(e - 29);
        return StrToFloat(text, kCNumberFormat);
    };
    return {part(z.Re), part(z.Im)};
}

TExactMatrix ExactLoopMatrix(const TUklad& u, const TAnalysis& a) {
    const bool ac = a.Mode == TAnalysisMode::AC;
    const TRational w = ac ? ExactDecimal(a.Omega).value_or(0) : TRational(0);
    const int32_t n = Count(u.Oczka);
    const int32_t m = CurrentSourceCount(u);
    const int32_t N = a.Loops.A.RowCount();
    TExactMatrix A(static_cast<std::size_t>(N),
                   std::vector<TExactComplex>(static_cast<std::size_t>(N + 1), {0, 0}));
    std::vector<TExactComplex> Z;
    Z.reserve(u.Galezie.size());
    for (int32_t b = 0; b < Count(u.Galezie); ++b) Z.push_back(BranchImpedance(u, b, ac, w));
    const TEqMatrix& sign = a.Loops.Sign;
    auto unit = [](Extended s) { return s < 0 ? -1 : 1; };
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const TWsk& li = u.Oczka[i];
            const TWsk& lj = u.Oczka[j];
            for (int32_t p = 0; p < Count(li); ++p)
                for (int32_t q = 0; q < Count(lj); ++q) {
                    if (li[p] != lj[q]) continue;
                    const int sp = unit(sign[i][p]), sq = unit(sign[j][q]);
                    A[i][j] = Add(A[i][j], Scaled(Z[li[p]], sp * sq));
                    if (i != j) continue;
                    for (int32_t e : u.Galezie[li[p]].Elementy) {
                        TElement* el = u.Elementy[e].get();
                        const int d = el->Kierunek < 0 ? -1 : 1;
                        if (const auto* z = ElementAs<TZrodlo>(el)) {
                            TExactComplex v = Exact(z->Wartosc);
                            if (!ac) v.Im = 0;
                            A[i][N] = Add(A[i][N], Scaled(v, sq * d));
                        } else if (const auto* jp = ElementAs<TZrodloPr>(el)) {
                            const int32_t k = n + CurrentSourceIndex(u, e);
                            A[i][k] = Add(A[i][k], {-sq * d, 0});
                            A[k][i] = Scaled(A[i][k], -1);
                            TExactComplex v = Exact(jp->Wartosc);
                            if (!ac) v.Im = 0;
                            A[k][N] = v;
                        } else if (!ac && ElementAs<TKondensator>(el)) {
                            const int32_t k = n + m + CapacitorIndex(u, e);
                            A[i][k] = Add(A[i][k], {sq, 0});
                            A[k][i] = A[i][k];
                        }
                    }
                }
        }
    return A;
}

namespace {
std::optional<TCommonForm> SolveCommon(const TExactMatrix& A) {
    if (HasImaginary(A)) return BackSubstitute(Eliminate<TGauss>(A));
    return BackSubstitute(Eliminate<TBigInt>(A));
}
}  // namespace

std::optional<std::vector<TExactComplex>> SolveExactSystem(const TExactMatrix& A) {
    const std::optional<TCommonForm> c = SolveCommon(A);
    if (!c) return std::nullopt;
    std::vector<TExactComplex> x;
    x.reserve(c->Y.size());
    for (std::size_t k = 0; k < c->Y.size(); ++k) x.push_back(c->At(k));
    return x;
}

TExactComplex ExactDeterminant(const TExactMatrix& A) {
    const int32_t N = Count(A);
    if (N == 0) return {1, 0};
    auto finish = [&](const auto& b) -> TExactComplex {
        if (b.Singular) return {0, 0};
        TBigInt scales = 1;
        for (const TBigInt& s : b.Scale) scales *= s;
        const TExactComplex d = ToExact(b.M[N - 1][N - 1]);
        return {d.Re * b.Sign / scales, d.Im * b.Sign / scales};
    };
    if (HasImaginary(A)) return finish(Eliminate<TGauss>(A));
    return finish(Eliminate<TBigInt>(A));
}

TExactSolution SolveExact(const TUklad& u, const TAnalysis& a) {
    TExactSolution s;
    if (!a.Solved()) {
        s.Note = Text(TStepText::ExactNotSolved);
        return s;
    }
    const bool ac = a.Mode == TAnalysisMode::AC;
    s.Omega = ac ? TExactComplex{ExactDecimal(a.Omega).value_or(0), 0} : TExactComplex{0, 0};
    const TExactMatrix A = ExactLoopMatrix(u, a);
    const int64_t bits = ExactDeterminantBits(A);
    const double n3 = std::pow(static_cast<double>(A.size()), 3);
    if (n3 * static_cast<double>(bits) > kMaxExactWork) {
        s.Note = Text(TStepText::ExactTooLarge, {std::to_string(bits)});
        return s;
    }
    const std::optional<TCommonForm> x = SolveCommon(A);
    if (!x) {
        s.Note = Text(TStepText::ExactSingular);
        return s;
    }
    for (std::size_t k = 0; k < x->Y.size(); ++k) s.X.push_back(x->At(k));
    const int32_t n = Count(u.Oczka);
    const int32_t m = CurrentSourceCount(u);
    const int32_t branches = Count(u.Galezie);
    // Currents and voltages over the solution's denominator, each reduced once.
    std::vector<TGauss> current(static_cast<std::size_t>(branches), TGauss{0, 0});
    for (int32_t l = 0; l < n; ++l)
        for (int32_t p = 0; p < Count(u.Oczka[l]); ++p) {
            TGauss& c = current[u.Oczka[l][p]];
            c = a.Loops.Sign[l][p] < 0 ? Difference(c, x->Y[l]) : Sum(c, x->Y[l]);
        }
    const TRational w = s.Omega.Re;
    for (int32_t b = 0; b < branches; ++b) {
        s.Currents.push_back(Fraction(current[b], x->D));
        // Z = (zr + j·zi) / q in integers.
        const TExactComplex z = BranchImpedance(u, b, ac, w);
        const TBigInt q = RowScale({z});
        TGauss v = Product({Scaled(z.Re, q), Scaled(z.Im, q)}, current[b]);
        if (!ac)
            for (int32_t e : u.Galezie[b].Elementy)
                if (ElementAs<TKondensator>(u.Elementy[e].get()))
                    v = Sum(v, Product({q, 0}, x->Y[n + m + CapacitorIndex(u, e)]));
        s.Voltages.push_back(Fraction(v, Product({q, 0}, x->D)));
    }
    s.Solved = true;
    return s;
}
