#pragma once
// Complex arithmetic in Extended. Every operation copies its operands before it writes its
// result, so storing the result into an operand is safe.
#include <string>

#include "platform/Numbers.h"

struct TComplex {
    Extended re = 0;
    Extended im = 0;
    friend bool operator==(const TComplex&, const TComplex&) = default;
};

inline constexpr Extended kPi = 3.141592653589793238462643383279502884L;

TComplex Cmplx(Extended re, Extended im);
TComplex CAdd(TComplex a, TComplex b);
TComplex CSub(TComplex a, TComplex b);
TComplex CMul(TComplex a, TComplex b);
// No guard: a zero divisor raises the floating-point flags (checked by the caller's command).
TComplex CDiv(TComplex a, TComplex b);
TComplex CSqr(TComplex a);
Extended CAbs(TComplex a);
// Angle in [0, 2*pi); a real part of exactly 0 is taken as 1e-15.
Extended CArg(TComplex a);
// Root with non-negative imaginary part, parts rounded to multiples of 1e-15.
TComplex CSqrt(TComplex a);
// Text form: "0", or the real part as "%5.<digits>f" and the imaginary part with "j".
std::string ComplexToStr(TComplex z, int digits, const TNumberFormat& fmt);
