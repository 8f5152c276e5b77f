// The complex unit lives with the base library; its cases sit with the platform's number tests.
#include "platform/Complex.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Errors.h"
#include "platform/Numbers.h"

// The angle runs from 0 up to 2 pi, so points below the real axis give more than pi rather than a
// negative value.
TEST(Complex, CArgCases) {
    EXPECT_EQ(CArg(Cmplx(0, 0)), 0);
    EXPECT_EQ(CArg(Cmplx(3, 0)), 0);
    EXPECT_EQ(CArg(Cmplx(-1, 0)), kPi);
    EXPECT_NEAR(static_cast<double>(CArg(Cmplx(1, -1))), 7 * M_PI / 4, 1e-15);
    EXPECT_NEAR(static_cast<double>(CArg(Cmplx(-1, -1))), 5 * M_PI / 4, 1e-15);
    // On the imaginary axis the result is close to the quarter turn but not equal to it, so the
    // test pins the side it falls on as well as the distance.
    const Extended up = CArg(Cmplx(0, 5));
    EXPECT_GT(up, kPi / 2 - 1e-14L);
    EXPECT_LT(up, kPi / 2);
    const Extended down = CArg(Cmplx(0, -5));
    EXPECT_GT(down, 3 * kPi / 2);
    EXPECT_LT(down, 3 * kPi / 2 + 1e-14L);
}

// Halving an angle between 0 and 2 pi gives a root in the upper half plane. For 3 - 4j that is -2
// + j, not 2 - j: (-2 + j) squared is 4 - 1 - 4j.
TEST(Complex, CSqrtCases) {
    struct Case {
        TComplex a, root;
    };
    const Case cases[] = {
        {{4, 0}, {2, 0}},   {{-4, 0}, {0, 2}},      {{0, 0}, {0, 0}},         {{0, 2}, {1, 1}},
        {{3, -4}, {-2, 1}}, {{1e8L, 0}, {1e4L, 0}}, {{1e20L, 0}, {1e10L, 0}},
    };
    for (const Case& c : cases) {
        // The error flags are sticky, so they are cleared first; otherwise an earlier operation
        // could make the check throw.
        ClearFpuErrors();
        const TComplex r = CSqrt(c.a);
        EXPECT_NO_THROW(CheckFpuErrors());
        EXPECT_EQ(r.re, c.root.re)
            << static_cast<double>(c.a.re) << "," << static_cast<double>(c.a.im);
        EXPECT_EQ(r.im, c.root.im)
            << static_cast<double>(c.a.re) << "," << static_cast<double>(c.a.im);
    }
    // Comparing with 0 cannot tell -0 from 0, hence the sign test.
    EXPECT_FALSE(std::signbit(CSqrt(Cmplx(-4, 0)).re));
}

TEST(Complex, CDivByZeroRaisesInvalidOperation) {
    // Volatile keeps the division at run time, where 0 / 0 sets the invalid flag.
    volatile Extended zero = 0;
    ClearFpuErrors();
    const TComplex q = CDiv(Cmplx(1, 0), Cmplx(zero, zero));
    volatile Extended sink = q.re + q.im;  // keeps the faulting division
    (void)sink;
    EXPECT_THROW(CheckFpuErrors(), EInvalidOp);
    EXPECT_NO_THROW(CheckFpuErrors());  // the check clears the flags

    ClearFpuErrors();
    const TComplex d = CDiv(Cmplx(1, 1), Cmplx(0, 1));
    EXPECT_NO_THROW(CheckFpuErrors());
    EXPECT_EQ(d, Cmplx(1, -1));
}

TEST(Complex, OverflowIsReported) {
    // The square, 1e8000, is beyond the range of the extended type.
    volatile Extended big = 1e4000L;
    ClearFpuErrors();
    const TComplex p = CMul(Cmplx(big, 0), Cmplx(big, 0));
    volatile Extended sink = p.re;
    (void)sink;
    EXPECT_THROW(CheckFpuErrors(), EOverflow);
}

TEST(Complex, ArithmeticAndResultIntoOperand) {
    TComplex a = Cmplx(1.5L, -2);
    const TComplex b = Cmplx(0.25L, 4);
    const TComplex sum = CAdd(a, b);
    // The result may be stored in one of the operands.
    a = CAdd(a, b);
    EXPECT_EQ(a, sum);
    EXPECT_EQ(sum, Cmplx(1.75L, 2));
    EXPECT_EQ(CSub(b, b), Cmplx(0, 0));
    EXPECT_EQ(CMul(Cmplx(1, 2), Cmplx(3, 4)), Cmplx(-5, 10));
    EXPECT_EQ(CSqr(Cmplx(1, 2)), Cmplx(-3, 4));
    EXPECT_EQ(CAbs(Cmplx(3, 4)), 5);
}

TEST(Complex, ComplexToStrCases) {
    struct Case {
        TComplex z;
        int digits;
        const char* text;
    };
    // Zero parts are left out, and a unit imaginary part is written as a bare j. Other numbers
    // fill at least five characters, so 2 with one digit gets two leading spaces.
    const Case cases[] = {
        {{0, 0}, 3, "0"},
        {{10, 0}, 3, "10.000"},
        {{0, 2}, 3, "2.000j"},
        {{0, -2}, 3, "-2.000j"},
        {{5, -0.5L}, 3, "5.000-0.500j"},
        {{1.5L, 1}, 3, "1.500+j"},
        {{0, -1}, 3, "-j"},
        {{0, 1}, 3, "j"},
        {{-0.25L, 0}, 3, "-0.250"},
        {{2, 1}, 3, "2.000+j"},
        {{2, 0}, 1, "  2.0"},
        {{0, 0.5L}, 1, "  0.5j"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComplexToStr(c.z, c.digits, TNumberFormat{'.'}), c.text);
        std::string comma = c.text;
        for (char& ch : comma)
            if (ch == '.') ch = ',';
        EXPECT_EQ(ComplexToStr(c.z, c.digits, TNumberFormat{','}), comma);
    }
}

// The report's form: the imaginary part after a sign of its own, which is that of the digits
// printed; zero parts kept, or left out where the style says so.
TEST(Complex, FormatComplexCases) {
    struct Case {
        TComplex z;
        const char* both;     // OmitZeroParts false
        const char* omitted;  // OmitZeroParts true
    };
    const Case cases[] = {
        {{4.794L, 1.365L}, "4.794 + 1.365j", "4.794 + 1.365j"},
        {{-0.096654L, 0.159114L}, "-96.654m + 159.114mj", "-96.654m + 159.114mj"},
        {{-10, -5}, "-10.000 - 5.000j", "-10.000 - 5.000j"},
        {{0, -0.05713L}, "0.000 - 57.130mj", "-57.130mj"},
        {{0, 0.1L}, "0.000 + 100.000mj", "100.000mj"},
        {{4.794L, 0}, "4.794 + 0.000j", "4.794"},
        {{0, 0}, "0.000 + 0.000j", "0.000"},
        // Negative zero and what rounds to zero print without a sign of their own.
        {{-0.0L, -0.0L}, "0.000 + 0.000j", "0.000"},
        {{1, -1e-20L}, "1.000 + 0.000j", "1.000"},
        {{-1e-20L, -2}, "0.000 - 2.000j", "-2.000j"},
        {{2e-6L, -3e-6L}, "2.000/$S/m/$-/ - 3.000/$S/m/$-/j", "2.000/$S/m/$-/ - 3.000/$S/m/$-/j"},
        {{1500, -2.5e6L}, "1.500k - 2.500Mj", "1.500k - 2.500Mj"},
    };
    const TComplexStyle omit{0, true, TPrefixForm::Markup};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.both);
        EXPECT_EQ(FormatComplex(c.z, kCNumberFormat), c.both);
        EXPECT_EQ(FormatComplex(c.z, kCNumberFormat, omit), c.omitted);
    }
    // The parts apart keep the sign with the imaginary part.
    const TComplexParts p = FormatComplexParts({-10, -5}, kCNumberFormat);
    EXPECT_EQ(p.Re, "-10.000");
    EXPECT_EQ(p.Im, "- 5.000j");
    EXPECT_EQ(FormatComplexParts({0, -0.05713L}, kCNumberFormat, omit).Re, "");
    EXPECT_EQ(FormatComplexParts({4.794L, 0}, kCNumberFormat, omit).Im, "");
    // Six significant digits, the plain micro sign, the decimal comma.
    EXPECT_EQ(FormatComplex({1000100, -0.099L}, kCNumberFormat, {6, false, TPrefixForm::Markup}),
              "1.00010M - 99.0000mj");
    EXPECT_EQ(FormatComplex({2e-6L, 0}, TNumberFormat{','}, {0, false, TPrefixForm::Plain}),
              "2,000\xB5 + 0,000j");
    // Not a number is never taken for zero.
    EXPECT_EQ(FormatComplex({1, NAN}, kCNumberFormat, omit), "1.000 + NANj");
}
