#pragma once
// A long double's class read from its bits where long double is binary128 in software (the
// browser build), where the standard tests are library calls; the standard tests elsewhere.
#include <cmath>

#if defined(__EMSCRIPTEN__)
namespace ExtendedBits {
struct TWords {
    unsigned long long Lo, Hi;
};
inline constexpr unsigned long long kExponent = 0x7FFF000000000000ULL;
}  // namespace ExtendedBits
#endif

// v == 0 (either sign).
inline bool IsZeroExtended(long double v) {
#if defined(__EMSCRIPTEN__)
    const auto w = __builtin_bit_cast(ExtendedBits::TWords, v);
    return ((w.Hi << 1) | w.Lo) == 0;
#else
    return v == 0;
#endif
}

// Neither an infinity nor a NaN.
inline bool IsFiniteExtended(long double v) {
#if defined(__EMSCRIPTEN__)
    const auto w = __builtin_bit_cast(ExtendedBits::TWords, v);
    return (w.Hi & ExtendedBits::kExponent) != ExtendedBits::kExponent;
#else
    return std::isfinite(v);
#endif
}
