#pragma once
// The exact solve's numbers: integers of any size and their fractions, through
// Boost.Multiprecision's interface. The desktop build keeps them in GMP (AMPERNIK_EXACT_GMP),
// which is several times faster on the large systems; elsewhere (the browser) they are
// Boost's own header-only integers. Both are exact, so every value and text is the same.
#ifdef AMPERNIK_EXACT_GMP
#include <boost/multiprecision/gmp.hpp>
#else
#include <boost/multiprecision/cpp_int.hpp>
#endif

#ifdef AMPERNIK_EXACT_GMP
using TBigInt = boost::multiprecision::mpz_int;
using TRational = boost::multiprecision::mpq_rational;
#else
using TBigInt = boost::multiprecision::cpp_int;
using TRational = boost::multiprecision::cpp_rational;
#endif

// a / d where d divides a (the fraction-free elimination's divisions): GMP has a faster
// division for that case.
inline void DivideExactly(TBigInt& a, const TBigInt& d) {
#ifdef AMPERNIK_EXACT_GMP
    mpz_divexact(a.backend().data(), a.backend().data(), d.backend().data());
#else
    a /= d;
#endif
}

inline TBigInt Numerator(const TRational& q) {
    return boost::multiprecision::numerator(q);
}
inline TBigInt Denominator(const TRational& q) {
    return boost::multiprecision::denominator(q);
}
inline int Sign(const TRational& q) {
    return q.sign();
}
