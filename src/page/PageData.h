#pragma once
// Operand codec of the page commands: 10-byte extended reals (64-bit significand, then 16-bit
// sign and exponent, little-endian) and little-endian integers, at fixed offsets.
#include <cstdint>
#include <cstring>
#include <vector>

#include "page/Kalibrator.h"
#include "platform/Canvas.h"
#include "platform/Extended80.h"

namespace pagedata {

inline void PutExt(std::vector<uint8_t>& d, size_t at, Extended v) {
    EncodeExtended80(v, d.data() + at);
}

inline Extended GetExt(const std::vector<uint8_t>& d, size_t at) {
    return DecodeExtended80(d.data() + at);
}

inline void PutU32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t GetU32(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint32_t>(d[at]) | (static_cast<uint32_t>(d[at + 1]) << 8) |
           (static_cast<uint32_t>(d[at + 2]) << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}

// A change of name, height, size, style, pitch or character set builds the font afresh: the
// width and rotation variants go, a weight survives only as the bold style.
inline void RebuildFontVariants(TFont& f) {
    if (f.Weight != 0) {
        if (f.Weight >= 700)
            f.Style |= fsBold;
        else
            f.Style &= static_cast<TFontStyles>(~fsBold);
    }
    f.Weight = 0;
    f.Width = 0;
    f.Escapement = 0;
}

}  // namespace pagedata
