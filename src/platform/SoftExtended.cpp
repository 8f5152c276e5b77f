#include "platform/SoftExtended.h"

#include <algorithm>
#include <bit>

namespace {

__extension__ using u128 = unsigned __int128;
using u64 = uint64_t;

constexpr int kBias = 16383;
constexpr int kMaxLead = 16383;     // the largest finite value is below 2^16384
constexpr int kMinNormal = -16382;  // binary128's and the x87's smallest normal exponent
constexpr int kMinLsb = -16445;     // weight of the x87's smallest subnormal
constexpr int kQuadMinLsb = -16494;
constexpr u64 kSign = u64{1} << 63;
constexpr u64 kTop = u64{1} << 63;
constexpr u64 kFrac48 = (u64{1} << 48) - 1;

enum class TKind { Zero, Finite, Inf, NaN };

// value = M * 2^E; M has bit 63 set (normalised) for a finite number.
struct TNum {
    TKind Kind = TKind::Zero;
    bool Neg = false;
    u64 M = 0;
    int E = 0;
};

constexpr TQuadBits kNaN{0, 0x7FFF800000000000ULL};

TQuadBits Infinity(bool neg) {
    return {0, (neg ? kSign : 0) | (u64{0x7FFF} << 48)};
}
TQuadBits Zero(bool neg) {
    return {0, neg ? kSign : 0};
}

// m (non-zero, at most 64 bits) * 2^e, a value of the extended format, as binary128 bits.
TQuadBits Encode(bool neg, u64 m, int e) {
    const int top = 63 - std::countl_zero(m);
    const int lead = top + e;
    if (lead > kMaxLead) return Infinity(neg);
    const u64 sign = neg ? kSign : 0;
    if (lead >= kMinNormal) {
        const u64 f = (m << (63 - top)) & ~kTop;  // the 63 bits after the leading one
        return {f << 49, sign | (static_cast<u64>(lead + kBias) << 48) | (f >> 15)};
    }
    // A subnormal of binary128; exact, the value having no bits below the x87's smallest.
    const int shift = e - kQuadMinLsb;
    const u128 f = shift >= 0 ? static_cast<u128>(m) << shift : static_cast<u128>(m >> -shift);
    return {static_cast<u64>(f), sign | static_cast<u64>(f >> 64)};
}

TNum Normalised(bool neg, u64 m, int e) {
    const int z = std::countl_zero(m);
    return {TKind::Finite, neg, m << z, e - z};
}

// sig * 2^e exactly (a lowest bit may stand for anything below it), rounded to the extended
// format: 64 significant bits, none below the smallest subnormal, ties to even.
TNum RoundExact(bool neg, u128 sig, int e) {
    if (sig == 0) return {TKind::Zero, neg, 0, 0};
    const int hiZeros = std::countl_zero(static_cast<u64>(sig >> 64));
    const int length = hiZeros < 64 ? 128 - hiZeros : 64 - std::countl_zero(static_cast<u64>(sig));
    const int lead = length - 1 + e;
    const int lsb = std::max(lead - 63, kMinLsb);
    const int drop = lsb - e;
    u64 q = 0;
    if (drop <= 0) {
        q = static_cast<u64>(sig << -drop);
    } else if (drop > length) {
        return {TKind::Zero, neg, 0, 0};  // below half the smallest subnormal
    } else if (drop == 128) {
        q = sig > (static_cast<u128>(1) << 127) ? 1 : 0;
    } else {
        const u128 rest = sig & ((static_cast<u128>(1) << drop) - 1);
        const u128 half = static_cast<u128>(1) << (drop - 1);
        q = static_cast<u64>(sig >> drop);
        if (rest > half || (rest == half && (q & 1))) {
            ++q;
            if (q == 0) return Normalised(neg, kTop, lsb + 1);  // carried out of 64 bits
        }
    }
    if (q == 0) return {TKind::Zero, neg, 0, 0};
    return Normalised(neg, q, lsb);
}

TQuadBits Pack(const TNum& n) {
    switch (n.Kind) {
        case TKind::Zero:
            return Zero(n.Neg);
        case TKind::Inf:
            return Infinity(n.Neg);
        case TKind::NaN:
            return kNaN;
        case TKind::Finite:
            break;
    }
    return Encode(n.Neg, n.M, n.E);
}

// The operand as a number of the extended format (rounded when it has more bits).
TNum Unpack(TQuadBits q) {
    const bool neg = (q.Hi & kSign) != 0;
    const int exp = static_cast<int>((q.Hi >> 48) & 0x7FFF);
    const u64 fhi = q.Hi & kFrac48;
    if (exp == 0x7FFF) return {(fhi | q.Lo) == 0 ? TKind::Inf : TKind::NaN, neg, 0, 0};
    if (exp == 0) {
        if ((fhi | q.Lo) == 0) return {TKind::Zero, neg, 0, 0};
        return RoundExact(neg, (static_cast<u128>(fhi) << 64) | q.Lo, kQuadMinLsb);
    }
    // The usual case: a value that is already one of the format's, 63 fraction bits.
    if ((q.Lo & ((u64{1} << 49) - 1)) == 0)
        return {TKind::Finite, neg, kTop | (fhi << 15) | (q.Lo >> 49), exp - kBias - 63};
    const u128 sig = (static_cast<u128>(fhi | (u64{1} << 48)) << 64) | q.Lo;
    return RoundExact(neg, sig, exp - kBias - 112);
}

// The 128-bit product of two 64-bit numbers in 32-bit halves (WebAssembly has no wider
// multiplication, and the library call for it is slower).
void Product(u64 a, u64 b, u64& hi, u64& lo) {
    const u64 a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u64 mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    lo = (mid << 32) | (p00 & 0xFFFFFFFFu);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

inline TNum AddNums(TNum a, TNum b) {
    if (a.Kind == TKind::NaN || b.Kind == TKind::NaN) return {TKind::NaN};
    if (a.Kind == TKind::Inf || b.Kind == TKind::Inf) {
        if (a.Kind == TKind::Inf && b.Kind == TKind::Inf && a.Neg != b.Neg) return {TKind::NaN};
        return a.Kind == TKind::Inf ? a : b;
    }
    if (a.Kind == TKind::Zero && b.Kind == TKind::Zero) return {TKind::Zero, a.Neg && b.Neg, 0, 0};
    if (a.Kind == TKind::Zero) return b;
    if (b.Kind == TKind::Zero) return a;
    if (a.E < b.E || (a.E == b.E && a.M < b.M)) std::swap(a, b);
    const int d = a.E - b.E;
    // 62 bits of room below a's significand; what b loses beyond them is one sticky bit.
    const u128 A = static_cast<u128>(a.M) << 62;
    u128 B = static_cast<u128>(b.M) << 62;
    if (d >= 127) {
        B = 1;
    } else if (d > 0) {
        const bool lost = (B & ((static_cast<u128>(1) << d) - 1)) != 0;
        B = (B >> d) | (lost ? 1 : 0);
    }
    if (a.Neg == b.Neg) return RoundExact(a.Neg, A + B, a.E - 62);
    if (A == B) return {TKind::Zero, false, 0, 0};  // x - x is +0 when rounding to nearest
    return RoundExact(a.Neg, A - B, a.E - 62);
}

TNum MulNums(const TNum& a, const TNum& b) {
    const bool neg = a.Neg != b.Neg;
    if (a.Kind == TKind::NaN || b.Kind == TKind::NaN) return {TKind::NaN};
    if (a.Kind == TKind::Inf || b.Kind == TKind::Inf) {
        if (a.Kind == TKind::Zero || b.Kind == TKind::Zero) return {TKind::NaN};
        return {TKind::Inf, neg, 0, 0};
    }
    if (a.Kind == TKind::Zero || b.Kind == TKind::Zero) return {TKind::Zero, neg, 0, 0};
    u64 hi = 0, lo = 0;
    Product(a.M, b.M, hi, lo);
    const u128 p = (static_cast<u128>(hi) << 64) | lo;
    // The common case without the general rounding: a normal result, 64 bits kept.
    const int e = a.E + b.E;
    const int shift = (hi & kTop) ? 64 : 63;
    const int lead = e + shift + 63;
    if (lead < kMinNormal + 1 || lead > kMaxLead) return RoundExact(neg, p, e);
    u64 q = shift == 64 ? hi : (hi << 1) | (lo >> 63);
    const u64 rest = shift == 64 ? lo : lo << 1;
    if (rest > kTop || (rest == kTop && (q & 1))) {
        ++q;
        if (q == 0) return {TKind::Finite, neg, kTop, e + shift + 1};
    }
    return {TKind::Finite, neg, q, e + shift};
}

TNum DivNums(const TNum& a, const TNum& b) {
    const bool neg = a.Neg != b.Neg;
    if (a.Kind == TKind::NaN || b.Kind == TKind::NaN) return {TKind::NaN};
    if (a.Kind == TKind::Inf)
        return b.Kind == TKind::Inf ? TNum{TKind::NaN} : TNum{TKind::Inf, neg, 0, 0};
    if (b.Kind == TKind::Inf) return {TKind::Zero, neg, 0, 0};
    if (b.Kind == TKind::Zero)
        return a.Kind == TKind::Zero ? TNum{TKind::NaN} : TNum{TKind::Inf, neg, 0, 0};
    if (a.Kind == TKind::Zero) return {TKind::Zero, neg, 0, 0};
    // (a.M * 2^64) / b.M has 64 or 65 bits; one more bit and the remainder decide the rounding.
    const u128 n = static_cast<u128>(a.M) << 64;
    u128 q = n / b.M;
    u128 r = n % b.M;
    r <<= 1;
    q <<= 1;
    if (r >= b.M) {
        r -= b.M;
        q |= 1;
    }
    q = (q << 1) | (r != 0 ? 1 : 0);
    return RoundExact(neg, q, a.E - b.E - 66);
}

TNum SqrtNum(const TNum& a) {
    if (a.Kind == TKind::NaN) return {TKind::NaN};
    if (a.Kind == TKind::Zero) return a;  // sqrt(-0) is -0
    if (a.Neg) return {TKind::NaN};
    if (a.Kind == TKind::Inf) return a;
    // n = m * 2^s with an even exponent left, n in [2^126, 2^128): a root of 64 bits.
    int e = a.E;
    u128 n = a.M;
    if (e & 1) {
        n <<= 63;
        e -= 63;
    } else {
        n <<= 64;
        e -= 64;
    }
    // n = M * 2^(64 or 63) >= 2^126; the integer root from a first guess, then exact.
    const double guess = __builtin_sqrt(static_cast<double>(n));
    u64 r = guess >= 18446744073709551615.0 ? ~u64{0} : static_cast<u64>(guess);
    // The guess holds 53 bits; one Newton step leaves it a unit or two away.
    r = static_cast<u64>(std::min<u128>((static_cast<u128>(r) + n / r) / 2, ~u64{0}));
    while (static_cast<u128>(r) * r > n) --r;
    while (r != ~u64{0} && static_cast<u128>(r + 1) * (r + 1) <= n) ++r;
    const u128 rem = n - static_cast<u128>(r) * r;
    // One more bit: (2r + 1)^2 <= 4n exactly when rem > r; the rest is sticky.
    const bool bit = rem > r;
    const bool sticky = bit ? 4 * rem != 4 * static_cast<u128>(r) + 1 : rem != 0;
    const u128 sig = (((static_cast<u128>(r) << 1) | (bit ? 1 : 0)) << 1) | (sticky ? 1 : 0);
    return RoundExact(false, sig, e / 2 - 2);
}

// The fast paths: both operands already of the format, normal, and far enough from both ends of
// the range that the result is normal too; false sends the operation to the general code.
struct TPlain {
    u64 M;    // bit 63 set
    int Exp;  // the biased exponent field
    bool Neg;
};
constexpr int kSafeLow = 200, kSafeHigh = 0x7FFF - 200;

[[gnu::always_inline]] inline bool Plain(TQuadBits q, TPlain& p) {
    p.Exp = static_cast<int>((q.Hi >> 48) & 0x7FFF);
    if (p.Exp < kSafeLow || p.Exp > kSafeHigh || (q.Lo & ((u64{1} << 49) - 1)) != 0) return false;
    p.M = kTop | ((q.Hi & kFrac48) << 15) | (q.Lo >> 49);
    p.Neg = (q.Hi & kSign) != 0;
    return true;
}

[[gnu::always_inline]] inline TQuadBits PackPlain(bool neg, u64 m, int exp) {
    return {m << 49, (neg ? kSign : 0) | (static_cast<u64>(exp) << 48) | ((m & ~kTop) >> 15)};
}

// m with `rest` (the bits below it, as a fraction of 2^64) rounded to nearest, ties to even.
[[gnu::always_inline]] inline TQuadBits RoundPlain(bool neg, u64 m, u64 rest, int exp) {
    if (rest > kTop || (rest == kTop && (m & 1))) {
        if (++m == 0) {
            m = kTop;
            ++exp;
        }
    }
    return PackPlain(neg, m, exp);
}

[[gnu::always_inline]] inline bool FastAdd(TQuadBits qa, TQuadBits qb, bool negateB,
                                           TQuadBits& out) {
    TPlain a, b;
    if (!Plain(qa, a) || !Plain(qb, b)) return false;
    b.Neg = b.Neg != negateB;
    if (a.Exp < b.Exp || (a.Exp == b.Exp && a.M < b.M)) std::swap(a, b);
    const int d = a.Exp - b.Exp;
    if (d >= 66) {
        out = PackPlain(a.Neg, a.M, a.Exp);  // b is below half of a's smallest step
        return true;
    }
    // b aligned to a as 128 bits, bh:bl; beyond 64 bits of shift one sticky bit stands for
    // what was lost.
    u64 bh = 0, bl = 0;
    if (d == 0) {
        bh = b.M;
    } else if (d < 64) {
        bh = b.M >> d;
        bl = b.M << (64 - d);
    } else if (d == 64) {
        bl = b.M;
    } else {
        bl = (b.M >> 1) | (b.M & 1);
    }
    if (a.Neg == b.Neg) {
        u64 h = a.M + bh;
        u64 l = bl;
        int exp = a.Exp;
        if (h < a.M) {  // carried into bit 64
            l = (l >> 1) | (l & 1) | (h << 63);
            h = (h >> 1) | kTop;
            ++exp;
        }
        out = RoundPlain(a.Neg, h, l, exp);
        return true;
    }
    u64 l = u64{0} - bl;
    u64 h = a.M - bh - (bl != 0 ? 1 : 0);
    if ((h | l) == 0) {
        out = {0, 0};  // x - x is +0 when rounding to nearest
        return true;
    }
    // Normalised again; beyond one bit of cancellation d <= 1 and the difference is exact.
    int exp = a.Exp;
    if (h == 0) {
        const int z = std::countl_zero(l);
        h = l << z;
        l = 0;
        exp -= 64 + z;
    } else if (const int z = std::countl_zero(h); z > 0) {
        h = (h << z) | (l >> (64 - z));
        l <<= z;
        exp -= z;
    }
    if (exp < kSafeLow) return false;
    out = RoundPlain(a.Neg, h, l, exp);
    return true;
}

[[gnu::always_inline]] inline bool IsZero(TQuadBits q) {
    return (q.Hi & ~kSign) == 0 && q.Lo == 0;
}

// A sum with a zero operand: the other operand; two zeros give -0 only when both are -0.
[[gnu::always_inline]] inline bool FastAddZero(TQuadBits qa, TQuadBits qb, bool negateB,
                                               TQuadBits& out) {
    if (IsZero(qa) && IsZero(qb)) {
        const bool negA = (qa.Hi & kSign) != 0, negB = ((qb.Hi & kSign) != 0) != negateB;
        out = Zero(negA && negB);
        return true;
    }
    TPlain p;
    if (IsZero(qa) && Plain(qb, p)) {
        out = PackPlain(p.Neg != negateB, p.M, p.Exp);
        return true;
    }
    if (IsZero(qb) && Plain(qa, p)) {
        out = qa;
        return true;
    }
    return false;
}

[[gnu::always_inline]] inline bool FastMul(TQuadBits qa, TQuadBits qb, TQuadBits& out) {
    TPlain a, b;
    if (!Plain(qa, a) || !Plain(qb, b)) {
        // Zero times an ordinary number: a zero of the product's sign.
        const bool za = IsZero(qa), zb = IsZero(qb);
        if ((za && (zb || Plain(qb, b))) || (zb && Plain(qa, a))) {
            out = {0, (qa.Hi ^ qb.Hi) & kSign};
            return true;
        }
        return false;
    }
    const int exp = a.Exp + b.Exp - kBias;
    if (exp < kSafeLow || exp > kSafeHigh) return false;
    u64 hi = 0, lo = 0;
    Product(a.M, b.M, hi, lo);
    const bool neg = a.Neg != b.Neg;
    if (hi & kTop)
        out = RoundPlain(neg, hi, lo, exp + 1);
    else
        out = RoundPlain(neg, (hi << 1) | (lo >> 63), lo << 1, exp);
    return true;
}

// The general code, kept out of the fast paths' callers so that they need no stack frame.
[[gnu::noinline]] TQuadBits SlowAdd(TQuadBits a, TQuadBits b, bool negateB) {
    TNum nb = Unpack(b);
    if (negateB) nb.Neg = !nb.Neg;
    return Pack(AddNums(Unpack(a), nb));
}
[[gnu::noinline]] TQuadBits SlowMul(TQuadBits a, TQuadBits b) {
    return Pack(MulNums(Unpack(a), Unpack(b)));
}

// The operations with their fast paths in place: in the compiler's hooks and in TTwiceSum no
// call is made but for the general code.
[[gnu::always_inline]] inline TQuadBits AddOf(TQuadBits a, TQuadBits b, bool negateB) {
    TQuadBits r;
    if (FastAdd(a, b, negateB, r) || FastAddZero(a, b, negateB, r)) return r;
    return SlowAdd(a, b, negateB);
}
[[gnu::always_inline]] inline TQuadBits MulOf(TQuadBits a, TQuadBits b) {
    TQuadBits r;
    if (FastMul(a, b, r)) return r;
    return SlowMul(a, b);
}

// TTwiceSum's exact terms: M * 2^E (M's bit 63 set; M = 0 for +0).
struct TExact {
    u64 M = 0;
    int E = 0;
    bool Neg = false;
};

// Products and sums of operands within these bounds (biased exponents) and their errors are
// all normal numbers: the errors lie at most 130 binary places below their operands.
constexpr int kNarrowLow = kBias - 8000, kNarrowHigh = kBias + 8000;

inline bool Ordinary(TQuadBits q, int low, int high, TExact& x) {
    const int exp = static_cast<int>((q.Hi >> 48) & 0x7FFF);
    if (exp < low || exp > high || (q.Lo & ((u64{1} << 49) - 1)) != 0) return false;
    x.M = kTop | ((q.Hi & kFrac48) << 15) | (q.Lo >> 49);
    x.E = exp - kBias - 63;
    x.Neg = (q.Hi & kSign) != 0;
    return true;
}
inline bool OrdinaryOrZero(TQuadBits q, TExact& x) {
    if (IsZero(q)) {
        x = {0, 0, (q.Hi & kSign) != 0};
        return true;
    }
    return Ordinary(q, kSafeLow, kSafeHigh, x);
}

inline TExact ExactOf(u64 m, int e, bool neg) {
    if (m == 0) return {};
    const int z = std::countl_zero(m);
    return {m << z, e - z, neg};
}

inline TQuadBits PackExact(const TExact& x) {
    if (x.M == 0) return {0, 0};
    return PackPlain(x.Neg, x.M, x.E + 63 + kBias);
}

// q with the `drop` bits below it, `rest` (drop in 1..64), rounded to nearest with ties to even
// at weight 2^e of its lowest bit: the rounded value and the exact error of the rounding.
inline void RoundWithError(u64 q, u64 rest, int drop, int e, bool neg, TExact& r, TExact& err) {
    const u64 half = u64{1} << (drop - 1);
    const bool up = rest > half || (rest == half && (q & 1));
    if (!up) {
        err = ExactOf(rest, e - drop, neg);
    } else {
        const u64 below = drop == 64 ? u64{0} - rest : (u64{1} << drop) - rest;
        err = ExactOf(below, e - drop, !neg);
        if (++q == 0) {
            r = {kTop, e + 1, neg};
            return;
        }
    }
    r = {q, e, neg};
}

// a·b rounded, and a·b minus it exactly.
inline void ExactProduct(const TExact& a, const TExact& b, TExact& p, TExact& err) {
    u64 hi = 0, lo = 0;
    Product(a.M, b.M, hi, lo);
    const bool neg = a.Neg != b.Neg;
    const int e = a.E + b.E;
    if (hi & kTop)
        RoundWithError(hi, lo, 64, e + 64, neg, p, err);
    else
        RoundWithError((hi << 1) | (lo >> 63), lo & ~kTop, 63, e + 63, neg, p, err);
}

// x + y rounded, and x + y minus it exactly; false where the operands lie 64 or 65 places apart
// (the exact sum needs more than 128 bits there).
inline bool ExactSum(TExact x, TExact y, TExact& s, TExact& err) {
    if (x.M == 0 || y.M == 0) {  // (the product added is never zero)
        s = x.M == 0 ? y : x;
        err = {};
        return true;
    }
    if (x.E < y.E || (x.E == y.E && x.M < y.M)) std::swap(x, y);
    const int d = x.E - y.E;
    if (d >= 66) {
        s = x;
        err = y;
        return true;
    }
    if (d >= 64) return false;
    // X = x.M << d and Y = y.M as 128 bits, hi:lo, at y's weight.
    const u64 xh = d == 0 ? 0 : x.M >> (64 - d), xl = x.M << d;
    u64 sh = 0, sl = 0;
    if (x.Neg == y.Neg) {
        sl = xl + y.M;
        sh = xh + (sl < xl ? 1 : 0);
    } else {
        sl = xl - y.M;
        sh = xh - (xl < y.M ? 1 : 0);
    }
    if ((sh | sl) == 0) {
        s = {};  // x - x is +0 when rounding to nearest
        err = {};
        return true;
    }
    if (sh == 0) {  // 64 bits at most: exact
        s = ExactOf(sl, y.E, x.Neg);
        err = {};
        return true;
    }
    const int z = std::countl_zero(sh);
    const int drop = 64 - z;  // the bits of sl that do not fit beside sh's
    const u64 q = z == 0 ? sh : (sh << z) | (sl >> drop);
    const u64 rest = drop == 64 ? sl : sl & ((u64{1} << drop) - 1);
    RoundWithError(q, rest, drop, y.E + drop, x.Neg, s, err);
    return true;
}
}  // namespace

namespace SoftExtended {

TQuadBits Add(TQuadBits a, TQuadBits b) {
    return AddOf(a, b, false);
}
TQuadBits Sub(TQuadBits a, TQuadBits b) {
    return AddOf(a, b, true);
}
TQuadBits Mul(TQuadBits a, TQuadBits b) {
    return MulOf(a, b);
}
TQuadBits Div(TQuadBits a, TQuadBits b) {
    return Pack(DivNums(Unpack(a), Unpack(b)));
}
TQuadBits Sqrt(TQuadBits a) {
    return Pack(SqrtNum(Unpack(a)));
}
TQuadBits Round(TQuadBits a) {
    return Pack(Unpack(a));
}

TQuadBits Integral(TQuadBits a, TIntegral mode) {
    const TNum n = Unpack(a);
    if (n.Kind != TKind::Finite || n.E >= 0) return Pack(n);
    // |a| = ip + frac / 2^64 with 0 <= frac < 2^64.
    const int shift = -n.E;
    const u64 ip = shift >= 64 ? 0 : n.M >> shift;
    const u64 frac = shift > 64    ? (shift > 127 ? 1 : (n.M >> (shift - 64)) | 1)
                     : shift == 64 ? n.M
                                   : n.M << (64 - shift);
    bool up = false;
    switch (mode) {
        case TIntegral::NearestEven:
            up = frac > kTop || (frac == kTop && (ip & 1));
            break;
        case TIntegral::Down:
            up = n.Neg && frac != 0;
            break;
        case TIntegral::Up:
            up = !n.Neg && frac != 0;
            break;
        case TIntegral::TowardZero:
            break;
        case TIntegral::NearestAway:
            up = frac >= kTop;
            break;
    }
    const u64 r = ip + (up ? 1 : 0);
    if (r == 0) return Zero(n.Neg);
    return Pack(Normalised(n.Neg, r, 0));
}

// The operations of TTwiceSum one by one.
[[gnu::noinline]] void TwiceSlow(TTwiceSum& t, TQuadBits a, TQuadBits b) {
    const TQuadBits p = Mul(a, b);
    const TQuadBits s = Add(t.Hi, p);
    const TQuadBits bb = Sub(s, t.Hi);
    t.Lo = Add(t.Lo, Add(Sub(t.Hi, Sub(s, bb)), Sub(p, bb)));
    t.Hi = s;
    constexpr TQuadBits kSplit{0, 0x401F000000010000ULL};  // 2^32 + 1
    const auto split = [&](TQuadBits v, TQuadBits& hi, TQuadBits& lo) {
        const TQuadBits c = Mul(kSplit, v);
        hi = Sub(c, Sub(c, v));
        lo = Sub(v, hi);
    };
    TQuadBits ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    t.Lo = Add(t.Lo, Add(Add(Add(Sub(Mul(ah, bh), p), Mul(ah, bl)), Mul(al, bh)), Mul(al, bl)));
}

void TTwiceSum::AddProduct(TQuadBits a, TQuadBits b) {
    TExact x, y, h, l;
    if (!OrdinaryOrZero(Hi, h) || !OrdinaryOrZero(Lo, l)) {
        TwiceSlow(*this, a, b);
        return;
    }
    if (!Ordinary(a, kNarrowLow, kNarrowHigh, x) || !Ordinary(b, kNarrowLow, kNarrowHigh, y)) {
        // A zero factor (a reactance's real part): the product is a zero, Hi takes it as the
        // sum does, and both error terms are zeros, which leave Lo as it is unless it is -0.
        const bool zeroA = IsZero(a), zeroB = IsZero(b);
        const bool zeroProduct = zeroA ? zeroB || Ordinary(b, kNarrowLow, kNarrowHigh, y)
                                       : zeroB && Ordinary(a, kNarrowLow, kNarrowHigh, x);
        if (zeroProduct && !(l.M == 0 && l.Neg)) {
            Hi = Add(Hi, {0, (a.Hi ^ b.Hi) & kSign});
            return;
        }
        TwiceSlow(*this, a, b);
        return;
    }
    TExact p, productError;
    ExactProduct(x, y, p, productError);
    TExact s, sumError;
    if (!ExactSum(h, p, s, sumError)) {
        TwiceSlow(*this, a, b);
        return;
    }
    Hi = PackExact(s);
    Lo = AddOf(Lo, PackExact(sumError), false);
    Lo = AddOf(Lo, PackExact(productError), false);
}

TQuadBits TTwiceSum::Value() const {
    return Add(Hi, Lo);
}

TQuadBits FromX87(const unsigned char bytes[10]) {
    u64 m = 0;
    for (int i = 7; i >= 0; --i) m = (m << 8) | bytes[i];
    const int se = bytes[8] | (bytes[9] << 8);
    const bool neg = (se & 0x8000) != 0;
    const int exp = se & 0x7FFF;
    if (exp == 0x7FFF) return (m << 1) == 0 ? Infinity(neg) : kNaN;
    if (m == 0) return Zero(neg);
    // Subnormals (exponent 0) have the weight of exponent 1.
    return Encode(neg, m, (exp == 0 ? 1 : exp) - kBias - 63);
}

void ToX87(TQuadBits q, unsigned char bytes[10]) {
    const TNum n = Unpack(q);
    u64 m = 0;
    int se = n.Neg ? 0x8000 : 0;
    if (n.Kind == TKind::Inf) {
        m = kTop;
        se |= 0x7FFF;
    } else if (n.Kind == TKind::NaN) {
        m = kTop | (kTop >> 1);
        se |= 0x7FFF;
    } else if (n.Kind == TKind::Finite) {
        const int lead = n.E + 63;
        if (lead >= kMinNormal) {
            m = n.M;
            se |= lead + kBias;
        } else {
            m = n.M >> (kMinNormal - lead);  // exact: no bits below the smallest subnormal
        }
    }
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(m >> (8 * i));
    bytes[8] = static_cast<unsigned char>(se);
    bytes[9] = static_cast<unsigned char>(se >> 8);
}

}  // namespace SoftExtended

// The browser build's long double arithmetic: WebAssembly's binary128 operations, which the
// compiler calls by these names, replaced by the x87's rounding; in this file, so that the
// fast paths inline into them. Nothing of it in the desktop builds, whose hardware does it.
#if defined(__EMSCRIPTEN__)
namespace {
TQuadBits Bits(long double x) {
    return __builtin_bit_cast(TQuadBits, x);
}
long double Value(TQuadBits b) {
    return __builtin_bit_cast(long double, b);
}
}  // namespace

extern "C" {
long double __addtf3(long double a, long double b);
long double __subtf3(long double a, long double b);
long double __multf3(long double a, long double b);
long double __divtf3(long double a, long double b);
long double sqrtl(long double a);

long double __addtf3(long double a, long double b) {
    return Value(AddOf(Bits(a), Bits(b), false));
}
long double __subtf3(long double a, long double b) {
    return Value(AddOf(Bits(a), Bits(b), true));
}
long double __multf3(long double a, long double b) {
    return Value(MulOf(Bits(a), Bits(b)));
}
long double __divtf3(long double a, long double b) {
    return Value(SoftExtended::Div(Bits(a), Bits(b)));
}
long double sqrtl(long double a) {
    return Value(SoftExtended::Sqrt(Bits(a)));
}

// The C library's binary128 versions of these add and subtract 2^112 to round, which the x87's
// 64 bits do not keep.
long double rintl(long double a);
long double nearbyintl(long double a);
long double floorl(long double a);
long double ceill(long double a);
long double truncl(long double a);
long double roundl(long double a);
long lroundl(long double a);
long long llroundl(long double a);
long lrintl(long double a);
long long llrintl(long double a);
long double hypotl(long double a, long double b);

long double rintl(long double a) {
    return Value(SoftExtended::Integral(Bits(a), SoftExtended::TIntegral::NearestEven));
}
long double nearbyintl(long double a) {
    return rintl(a);
}
long double floorl(long double a) {
    return Value(SoftExtended::Integral(Bits(a), SoftExtended::TIntegral::Down));
}
long double ceill(long double a) {
    return Value(SoftExtended::Integral(Bits(a), SoftExtended::TIntegral::Up));
}
long double truncl(long double a) {
    return Value(SoftExtended::Integral(Bits(a), SoftExtended::TIntegral::TowardZero));
}
long double roundl(long double a) {
    return Value(SoftExtended::Integral(Bits(a), SoftExtended::TIntegral::NearestAway));
}
long lroundl(long double a) {
    return static_cast<long>(roundl(a));
}
long long llroundl(long double a) {
    return static_cast<long long>(roundl(a));
}
long lrintl(long double a) {
    return static_cast<long>(rintl(a));
}
long long llrintl(long double a) {
    return static_cast<long long>(rintl(a));
}
// As the x87 computes it: the root of the sum of squares in its precision, scaled where the
// squares would leave the range.
long double hypotl(long double a, long double b) {
    a = __builtin_fabsl(a);
    b = __builtin_fabsl(b);
    if (__builtin_isinf(a) || __builtin_isinf(b)) return __builtin_infl();
    if (__builtin_isnan(a) || __builtin_isnan(b)) return a + b;
    const long double big = a > b ? a : b;
    if (big == 0) return 0;
    int e = 0;
    (void)__builtin_frexpl(big, &e);
    if (e > 8000 || e < -8000) {
        const long double sa = __builtin_ldexpl(a, -e), sb = __builtin_ldexpl(b, -e);
        return __builtin_ldexpl(sqrtl(sa * sa + sb * sb), e);
    }
    return sqrtl(a * a + b * b);
}
}
#endif
