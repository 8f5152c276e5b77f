#pragma once
// The 10-byte little-endian x87 extended format of the circuit file: 64-bit significand with an
// explicit integer bit (bytes 0-7), then sign and 15-bit exponent biased by 16383 (bytes 8-9).
#include <cstdint>

using Extended = long double;

// True where long double is the x87 format itself, so the codec is a plain copy.
bool NativeExtended80();

// The codec the program uses: exact copy where NativeExtended80(), otherwise the portable path.
void EncodeExtended80(Extended value, uint8_t out[10]);
Extended DecodeExtended80(const uint8_t in[10]);

// The portable path, built from sign, exponent and significand by hand. On x86-64 it gives the
// same bytes and values as the copy for every valid encoding (NaN payloads aside: it writes the
// default quiet NaN).
void EncodeExtended80Portable(Extended value, uint8_t out[10]);
Extended DecodeExtended80Portable(const uint8_t in[10]);

// False for the encodings the x87 unit refuses as operands (unnormals, pseudo-infinities and
// pseudo-NaNs: a non-zero exponent with the integer bit clear).
bool ValidExtended80(const uint8_t in[10]);
