#include "platform/Extended80.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {
constexpr int kBias = 16383;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
constexpr bool kNative = true;
#else
constexpr bool kNative = false;
#endif

void Put(uint8_t out[10], bool negative, unsigned exponent, uint64_t significand) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(significand >> (8 * i));
    const unsigned se = (negative ? 0x8000u : 0u) | (exponent & 0x7FFFu);
    out[8] = static_cast<uint8_t>(se);
    out[9] = static_cast<uint8_t>(se >> 8);
}
}  // namespace

bool NativeExtended80() {
    return kNative;
}

void EncodeExtended80(Extended value, uint8_t out[10]) {
    if constexpr (kNative)
        std::memcpy(out, &value, 10);  // bytes 10.. of a long double are padding
    else
        EncodeExtended80Portable(value, out);
}

Extended DecodeExtended80(const uint8_t in[10]) {
    if constexpr (kNative) {
        Extended v = 0;
        std::memcpy(&v, in, 10);
        return v;
    } else {
        return DecodeExtended80Portable(in);
    }
}

void EncodeExtended80Portable(Extended value, uint8_t out[10]) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return Put(out, negative, 0x7FFF, kIntegerBit | (kIntegerBit >> 1));
    if (std::isinf(value)) return Put(out, negative, 0x7FFF, kIntegerBit);
    if (value == 0) return Put(out, negative, 0, 0);
    int e = 0;
    const Extended m = std::frexp(std::fabs(value), &e);  // |value| = m * 2^e, 0.5 <= m < 1
    int biased = e - 1 + kBias;
    if (biased >= 0x7FFF) return Put(out, negative, 0x7FFF, kIntegerBit);  // beyond the range
    if (biased <= 0) {
        // Denormal: value = significand * 2^(1 - bias - 63), integer bit clear.
        const Extended s = std::nearbyint(std::ldexp(std::fabs(value), kBias - 1 + 63));
        const uint64_t sig = static_cast<uint64_t>(s);
        // Rounding may carry into the integer bit: that is the smallest normal number.
        return Put(out, negative, (sig & kIntegerBit) ? 1 : 0, sig);
    }
    // Where long double is wider than 64 significant bits, round to 64 of them.
    Extended s = std::nearbyint(std::ldexp(m, 64));
    if (s >= std::ldexp(Extended{1}, 64)) {
        s = std::ldexp(s, -1);
        if (++biased >= 0x7FFF) return Put(out, negative, 0x7FFF, kIntegerBit);
    }
    Put(out, negative, static_cast<unsigned>(biased), static_cast<uint64_t>(s));
}

Extended DecodeExtended80Portable(const uint8_t in[10]) {
    uint64_t sig = 0;
    for (int i = 0; i < 8; ++i) sig |= static_cast<uint64_t>(in[i]) << (8 * i);
    const unsigned se = in[8] | (static_cast<unsigned>(in[9]) << 8);
    const bool negative = (se & 0x8000u) != 0;
    const int exponent = static_cast<int>(se & 0x7FFFu);
    Extended v;
    if (exponent == 0x7FFF) {
        v = (sig << 1) == 0 ? HUGE_VALL : NAN;
    } else if (exponent != 0 && (sig & kIntegerBit) == 0) {
        v = NAN;  // unnormal: the x87 unit treats it as an invalid operand
    } else {
        // Denormals (and pseudo-denormals, integer bit set) have exponent 1 - bias.
        const int e = (exponent == 0 ? 1 : exponent) - kBias - 63;
        v = std::ldexp(static_cast<Extended>(sig), e);
    }
    return negative ? -v : v;
}

bool ValidExtended80(const uint8_t in[10]) {
    const unsigned exponent = (in[8] | (static_cast<unsigned>(in[9]) << 8)) & 0x7FFFu;
    return exponent == 0 || (in[7] & 0x80u) != 0;
}
