#include "platform/Extended80.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {
using Bytes = std::array<uint8_t, 10>;

Bytes Native(Extended v) {
    Bytes b{};
    EncodeExtended80(v, b.data());
    return b;
}
Bytes Portable(Extended v) {
    Bytes b{};
    EncodeExtended80Portable(v, b.data());
    return b;
}
bool SameValue(Extended a, Extended b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}
}  // namespace

TEST(Extended80, KnownEncodings) {
    const Bytes zero{};
    EXPECT_EQ(Native(0), zero);
    EXPECT_EQ(Portable(0), zero);
    const Bytes one{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(Portable(1), one);
    const Bytes minusTwo{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0};
    EXPECT_EQ(Portable(-2), minusTwo);
    // 314 = 1.2265625 * 2^8
    const Bytes w314{0, 0, 0, 0, 0, 0, 0, 0x9D, 0x07, 0x40};
    EXPECT_EQ(Portable(314), w314);
    EXPECT_EQ(DecodeExtended80Portable(w314.data()), 314);
    EXPECT_EQ(DecodeExtended80(w314.data()), 314);
}

TEST(Extended80, NativeOnX86) {
#if defined(__x86_64__)
    EXPECT_TRUE(NativeExtended80());
#else
    GTEST_SKIP() << "not an x86-64 build";
#endif
}

TEST(Extended80, PathsAgreeOnSpecialValues) {
    const Extended values[] = {0.0L,
                               -0.0L,
                               1.0L,
                               -1.0L,
                               0.1L,
                               3.141592653589793238462643383279502884L,
                               1e4000L,
                               -1e-4000L,
                               LDBL_MIN,
                               -LDBL_MAX,
                               LDBL_MAX,
                               LDBL_TRUE_MIN,
                               LDBL_MIN / 3,
                               std::numeric_limits<Extended>::infinity(),
                               -std::numeric_limits<Extended>::infinity()};
    for (Extended v : values) {
        SCOPED_TRACE(static_cast<double>(v));
        EXPECT_EQ(Portable(v), Native(v));
        const Bytes b = Native(v);
        EXPECT_TRUE(SameValue(DecodeExtended80Portable(b.data()), v));
        EXPECT_TRUE(SameValue(DecodeExtended80(b.data()), v));
    }
    const Bytes nan = Portable(std::numeric_limits<Extended>::quiet_NaN());
    EXPECT_TRUE(std::isnan(DecodeExtended80(nan.data())));
    EXPECT_TRUE(std::isnan(DecodeExtended80Portable(nan.data())));
    const Bytes negNan = Portable(-std::numeric_limits<Extended>::quiet_NaN());
    EXPECT_TRUE(std::signbit(DecodeExtended80Portable(negNan.data())));
}

// Random bit patterns: every valid encoding decodes to the same value both ways, and the
// portable encoder writes back what the hardware would (pseudo-denormals are written in their
// normal form, which is the same number).
TEST(Extended80, PathsAgreeOnRandomEncodings) {
    std::mt19937_64 rng(1234);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        Bytes b{};
        const uint64_t r1 = rng(), r2 = rng();
        std::memcpy(b.data(), &r1, 8);
        b[8] = static_cast<uint8_t>(r2);
        b[9] = static_cast<uint8_t>(r2 >> 8);
        // Bias the exponent towards the interesting ends of the range now and then.
        if (i % 4 == 1) b[8] = 0, b[9] &= 0x80;
        if (i % 4 == 2) b[8] = 0xFF, b[9] |= 0x7F;
        if (!ValidExtended80(b.data())) {
            EXPECT_TRUE(std::isnan(DecodeExtended80Portable(b.data())));
            continue;
        }
        const Extended n = DecodeExtended80(b.data());
        const Extended p = DecodeExtended80Portable(b.data());
        ASSERT_TRUE(SameValue(n, p)) << i;
        if (std::isnan(n)) continue;
        const Bytes back = Portable(p);
        ASSERT_TRUE(SameValue(DecodeExtended80(back.data()), n)) << i;
        const bool pseudoDenormal = b[8] == 0 && (b[9] & 0x7F) == 0 && (b[7] & 0x80);
        if (!pseudoDenormal) {
            ASSERT_EQ(back, b) << i;
        }
        ++checked;
    }
    EXPECT_GT(checked, 100000);
}

TEST(Extended80, UnnormalsAreInvalid) {
    Bytes b = Native(1);
    EXPECT_TRUE(ValidExtended80(b.data()));
    b[7] = 0x40;  // integer bit cleared with a non-zero exponent
    EXPECT_FALSE(ValidExtended80(b.data()));
    Bytes pseudoInf{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x7F};
    EXPECT_FALSE(ValidExtended80(pseudoInf.data()));
    const Bytes denormal = Native(LDBL_TRUE_MIN);
    EXPECT_TRUE(ValidExtended80(denormal.data()));
}
