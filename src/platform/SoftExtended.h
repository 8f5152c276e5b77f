#pragma once
// The x87's 80-bit extended arithmetic (64-bit significand, round to nearest even, its
// subnormals) on numbers held in the binary128 format. WebAssembly's long double is binary128
// in software; the browser build routes its arithmetic here (the hooks at the end of
// SoftExtended.cpp), so that every operation rounds as the desktop's does and the results are
// the same bits. Integer code only: the desktop's tests check it against the hardware.
#include <cstdint>

struct TQuadBits {
    uint64_t Lo = 0;  // the low 64 bits of the fraction
    uint64_t Hi = 0;  // sign, 15 exponent bits, the fraction's high 48 bits
    bool operator==(const TQuadBits&) const = default;
};

namespace SoftExtended {
// a op b, each operand first rounded to the extended format (a binary128 value may carry more
// bits), the result rounded once.
TQuadBits Add(TQuadBits a, TQuadBits b);
TQuadBits Sub(TQuadBits a, TQuadBits b);
TQuadBits Mul(TQuadBits a, TQuadBits b);
TQuadBits Div(TQuadBits a, TQuadBits b);
TQuadBits Sqrt(TQuadBits a);
// The binary128 value rounded to the extended format.
TQuadBits Round(TQuadBits a);

// a rounded to an integral value: to nearest with ties to even (rint, nearbyint), down (floor),
// up (ceil), towards zero (trunc), to nearest with ties away from zero (round).
enum class TIntegral { NearestEven, Down, Up, TowardZero, NearestAway };
TQuadBits Integral(TQuadBits a, TIntegral mode);

// The x87's 10-byte format (little-endian: 8 significand bytes with the explicit leading bit,
// then sign and exponent) and back, exactly.
TQuadBits FromX87(const unsigned char bytes[10]);
void ToX87(TQuadBits q, unsigned char bytes[10]);

// A sum carried as Hi + Lo in twice the precision, as the equation solver's residual carries
// it: each product a·b rounded to p, added to Hi by Knuth's two-sum (Lo taking its rounding
// error), then Lo taking a·b − p by Dekker's product on halves of 32 bits (Veltkamp's split
// by 2^32 + 1), every operation rounded as the x87 rounds it. Where the operands are ordinary
// (normal, far from both ends of the range), both error terms are exact and are formed by
// integer arithmetic at once, which gives the same bits as the twenty-one operations; elsewhere
// the operations themselves are carried out.
struct TTwiceSum {
    TQuadBits Hi;
    TQuadBits Lo;  // +0 at the start
    void AddProduct(TQuadBits a, TQuadBits b);
    // Hi + Lo rounded.
    TQuadBits Value() const;
};
}  // namespace SoftExtended
