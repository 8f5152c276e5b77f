#include "platform/SoftExtended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

// The browser build's arithmetic against the desktop's hardware: the same bits for every
// operation, operands of every magnitude, subnormals, infinities and NaNs included.
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended on this machine");

TQuadBits Quad(long double x) {
    unsigned char b[16] = {};
    std::memcpy(b, &x, 10);
    return SoftExtended::FromX87(b);
}
long double Native(TQuadBits q) {
    unsigned char b[16] = {};
    SoftExtended::ToX87(q, b);
    long double x = 0;
    std::memcpy(&x, b, 10);
    return x;
}
bool SameBits(long double a, long double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, 10) == 0;
}

long double RandomValue(std::mt19937_64& rng) {
    switch (rng() % 10) {
        case 0:
            return 0.0L * ((rng() & 1) ? -1 : 1);
        case 1:  // subnormal
            return std::ldexp(static_cast<long double>(rng() >> (rng() % 64)), -16445);
        case 2:
            return std::numeric_limits<long double>::infinity() * ((rng() & 1) ? -1 : 1);
        case 3:  // near the largest
            return std::ldexp(static_cast<long double>(rng() | (1ULL << 63)), 16319);
        case 4:  // small integers, where ties and exact cancellation happen
            return static_cast<long double>(static_cast<int>(rng() % 2001) - 1000);
        default: {
            const long double m = std::ldexp(static_cast<long double>(rng() | (1ULL << 63)), -63);
            const int e = static_cast<int>(rng() % 400) - 200;
            return std::ldexp((rng() & 1) ? -m : m, e);
        }
    }
}

}  // namespace

TEST(SoftExtended, RoundsAsTheHardwareDoes) {
    std::mt19937_64 rng(34);
    for (int i = 0; i < 200000; ++i) {
        volatile long double a = RandomValue(rng), b = RandomValue(rng);
        if (i % 7 == 0) b = a * (1 + std::ldexp(1.0L, -static_cast<int>(rng() % 70)));
        const TQuadBits qa = Quad(a), qb = Quad(b);
        ASSERT_TRUE(SameBits(Native(qa), a));
        const long double sum = a + b, diff = a - b, prod = a * b, quot = a / b;
        const long double root = std::sqrt(std::fabs(a));
        ASSERT_TRUE(SameBits(Native(SoftExtended::Add(qa, qb)), sum))
            << i << " " << a << " + " << b << " = " << sum << " got "
            << Native(SoftExtended::Add(qa, qb));
        ASSERT_TRUE(SameBits(Native(SoftExtended::Sub(qa, qb)), diff)) << i;
        ASSERT_TRUE(SameBits(Native(SoftExtended::Mul(qa, qb)), prod))
            << i << " " << a << " * " << b << " = " << prod << " got "
            << Native(SoftExtended::Mul(qa, qb));
        ASSERT_TRUE(SameBits(Native(SoftExtended::Div(qa, qb)), quot))
            << i << " " << a << " / " << b << " = " << quot << " got "
            << Native(SoftExtended::Div(qa, qb));
        ASSERT_TRUE(SameBits(Native(SoftExtended::Sqrt(Quad(std::fabs(a)))), root))
            << i << " sqrt " << a << " = " << root << " got "
            << Native(SoftExtended::Sqrt(Quad(std::fabs(a))));
    }
}

TEST(SoftExtended, IntegralValuesAsTheLibraryGivesThem) {
    using SoftExtended::TIntegral;
    std::mt19937_64 rng(3434);
    for (int i = 0; i < 50000; ++i) {
        long double a = RandomValue(rng);
        if (i % 3 == 0)
            a = std::ldexp(static_cast<long double>(rng() % 4096), -static_cast<int>(rng() % 8)) *
                ((rng() & 1) ? -1 : 1);
        const TQuadBits q = Quad(a);
        ASSERT_TRUE(
            SameBits(Native(SoftExtended::Integral(q, TIntegral::NearestEven)), std::nearbyint(a)))
            << static_cast<double>(a);
        ASSERT_TRUE(SameBits(Native(SoftExtended::Integral(q, TIntegral::Down)), std::floor(a)))
            << static_cast<double>(a);
        ASSERT_TRUE(SameBits(Native(SoftExtended::Integral(q, TIntegral::Up)), std::ceil(a)))
            << static_cast<double>(a);
        ASSERT_TRUE(
            SameBits(Native(SoftExtended::Integral(q, TIntegral::TowardZero)), std::trunc(a)))
            << static_cast<double>(a);
        ASSERT_TRUE(
            SameBits(Native(SoftExtended::Integral(q, TIntegral::NearestAway)), std::round(a)))
            << static_cast<double>(a);
    }
}

TEST(SoftExtended, WiderOperandsAreRoundedFirst) {
    // 1 + 2^-64 exactly between 1 and its neighbour: to even, 1; a bit more goes up.
    const TQuadBits tie{1ULL << 48, 0x3FFF000000000000ULL};  // fraction bit 48: 2^-64
    EXPECT_EQ(Native(SoftExtended::Round(tie)), 1.0L);
    TQuadBits above = tie;
    above.Lo |= 1;
    EXPECT_EQ(Native(SoftExtended::Round(above)), 1.0L + std::ldexp(1.0L, -63));
}

namespace {

// The equation solver's sum in twice the precision, on the hardware: two-sum of the rounded
// product, then Dekker's product error on Veltkamp's halves.
struct THardwareTwice {
    long double hi = 0, lo = 0;
    static void Split(long double a, long double& h, long double& l) {
        const volatile long double c = 4294967297.0L * a;
        h = c - (c - a);
        l = a - h;
    }
    void AddProduct(long double a, long double b) {
        const volatile long double p = a * b;
        const volatile long double s = hi + p;
        const volatile long double bb = s - hi;
        lo += (hi - (s - bb)) + (p - bb);
        hi = s;
        long double ah, al, bh, bl;
        Split(a, ah, al);
        Split(b, bh, bl);
        lo += ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    }
};

}  // namespace

TEST(SoftExtended, TwiceSumAsTheHardwareFormsIt) {
    std::mt19937_64 rng(3434);
    // Magnitudes within the fast path's bounds, around its edges and beyond them; zeros among
    // the operands; sums that cancel, as a residual's do.
    const int spreads[] = {0, 5, 60, 64, 65, 66, 130, 7990, 8010, 16000};
    for (int i = 0; i < 40000; ++i) {
        const int spread = spreads[static_cast<std::size_t>(i) % std::size(spreads)];
        const auto value = [&] {
            if (rng() % 23 == 0) return RandomValue(rng);
            if (rng() % 17 == 0) return 0.0L;
            const long double m = std::ldexp(static_cast<long double>(rng() | (1ULL << 63)), -63);
            const int e = spread == 0 ? 0 : static_cast<int>(rng() % (2 * spread + 1)) - spread;
            return std::ldexp((rng() & 1) ? -m : m, e);
        };
        const int terms = 1 + static_cast<int>(rng() % 8);
        std::vector<long double> a(terms), b(terms);
        long double start = 0;
        for (int k = 0; k < terms; ++k) {
            a[k] = value();
            b[k] = (rng() % 5 == 0) ? static_cast<long double>(rng() % 7) : value();
            start -= a[k] * b[k];
        }
        if (rng() % 3 == 0) start = value();
        if (rng() % 4 == 0) start = std::ldexp(b[0] * a[0], (rng() % 2) ? 64 : 65);
        THardwareTwice hw{start, 0};
        SoftExtended::TTwiceSum soft{Quad(start), {}};
        for (int k = 0; k < terms; ++k) {
            hw.AddProduct(a[k], b[k]);
            soft.AddProduct(Quad(a[k]), Quad(b[k]));
            ASSERT_TRUE(SameBits(Native(soft.Hi), hw.hi) && SameBits(Native(soft.Lo), hw.lo))
                << i << " term " << k << ": " << a[k] << " * " << b[k] << " hi " << hw.hi << " lo "
                << hw.lo << " got " << Native(soft.Hi) << " " << Native(soft.Lo);
        }
        const volatile long double sum = hw.hi + hw.lo;
        ASSERT_TRUE(SameBits(Native(soft.Value()), sum)) << i;
    }
}
