// The formatters compute their digits in integers; these tests hold them to the plain string
// formatter they replaced, which took every digit from the library's "%.17Le" conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/Numbers.h"

namespace {

namespace reference {

struct Decimal {
    std::string digits;
    int exp10 = 0;
};

Decimal Digits18(Extended v) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
    const std::string s(buf, r.ptr);
    Decimal d;
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9') d.digits += s[i];
    d.exp10 = std::stoi(s.substr(e + 1));
    return d;
}

void RoundDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (!up) return;
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exp10;
    }
}

char DigitAt(const Decimal& d, int weight) {
    const int idx = d.exp10 - weight;
    return idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[idx] : '0';
}

std::string FloatToStr(Extended value, char sep) {
    if (value == 0) return "0";
    Decimal d = Digits18(value);
    RoundDigits(d, 15);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (d.exp10 >= 15 || d.exp10 < -4) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += std::string(1, sep) + d.digits.substr(1);
        return out + "E" + std::to_string(d.exp10);
    }
    for (int w = std::max(d.exp10, 0); w >= 0; --w) out += DigitAt(d, w);
    const int last = d.exp10 - static_cast<int>(d.digits.size()) + 1;
    if (last < 0) {
        out += sep;
        for (int w = -1; w >= last; --w) out += DigitAt(d, w);
    }
    return out;
}

std::string FormatFixed(Extended value, int width, int decimals, char sep) {
    std::string out = value < 0 ? "-" : "";
    Decimal d;
    if (value != 0) {
        d = Digits18(value);
        RoundDigits(d, d.exp10 + 1 + decimals);
        if (d.digits.empty()) d.exp10 = 0;
    }
    for (int w = std::max(d.exp10, 0); w >= 0; --w) out += DigitAt(d, w);
    if (decimals > 0) {
        out += sep;
        for (int w = -1; w >= -decimals; --w) out += DigitAt(d, w);
    }
    if (static_cast<int>(out.size()) < width) out.insert(0, width - out.size(), ' ');
    return out;
}

}  // namespace reference

// Values at every magnitude the reports meet and beyond: random significands over a wide range
// of exponents, exact decimal ties at the 18th digit and at the printed decimals, the
// neighbours of powers of ten and of rounding carries, and the extremes of the type.
std::vector<Extended> Values() {
    std::vector<Extended> v = {
        1,
        2.675L,
        0.125L,
        1.0005L,
        9.9995L,
        999.9995L,
        999.9996L,
        0.0005L,
        0.00049L,
        100000000000000000.5L,  // a tie at the 18th digit: to even
        100000000000000001.5L,
        999999999999999999.5L,
        123456789012345678.5L,
        0.5L,
        0.0625L,
        1e-4L,
        1e15L,
        1e17L,
        1e18L,
        1e-10L,
        1e-13L,
        1e19L,
        std::numeric_limits<Extended>::min(),
        std::numeric_limits<Extended>::denorm_min(),
        std::numeric_limits<Extended>::max(),
        std::numeric_limits<Extended>::epsilon(),
    };
    for (int e = -40; e <= 40; ++e) {
        const Extended p = std::pow(10.0L, static_cast<Extended>(e));
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0L));
        v.push_back(std::nextafter(p, std::numeric_limits<Extended>::infinity()));
        v.push_back(p * 0.5L);
        v.push_back(p * 1.5L);
    }
    // Ties with a short binary fraction: n + k/16 scaled by powers of two.
    for (int n = 0; n < 64; ++n)
        for (int s = -20; s <= 20; s += 4) v.push_back(std::ldexp(n + 0.5L, s));
    std::mt19937_64 rng(18);
    std::uniform_int_distribution<int> exp2(-200, 200);
    for (int i = 0; i < 20000; ++i) {
        const Extended mant =
            static_cast<Extended>(rng() | (1ULL << 63)) / 18446744073709551616.0L;  // [0.5, 1)
        v.push_back(std::ldexp(mant, exp2(rng)));
    }
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    return v;
}

TEST(NumberDigits, FloatToStrAsTheLibraryConversion) {
    for (const Extended x : Values())
        for (const char sep : {'.', ','})
            ASSERT_EQ(FloatToStr(x, TNumberFormat{sep}), reference::FloatToStr(x, sep))
                << static_cast<double>(x);
}

TEST(NumberDigits, FormatFixedAsTheLibraryConversion) {
    for (const Extended x : Values()) {
        if (std::fabs(x) > 1e30L) continue;  // thousands of digits; the integer part is the same
        for (int decimals : {0, 1, 2, 3, 4, 6, 9, 15, 20})
            for (int width : {0, 12})
                ASSERT_EQ(FormatFixed(x, width, decimals, kCNumberFormat),
                          reference::FormatFixed(x, width, decimals, '.'))
                    << static_cast<double>(x) << " " << decimals;
    }
    EXPECT_EQ(FormatFixed(std::numeric_limits<Extended>::max(), 0, 2, kCNumberFormat),
              reference::FormatFixed(std::numeric_limits<Extended>::max(), 0, 2, '.'));
}

}  // namespace
