#include "analysis/EqSolver.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/Errors.h"

namespace {

using RealRows = std::vector<std::vector<Extended>>;
using ComplexRows = std::vector<std::vector<TComplex>>;

TEqMatrix Real(const RealRows& rows) {
    TEqMatrix a(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) a[static_cast<int32_t>(r)][c] = rows[r][c];
    return a;
}

TEqMatrixC Complex(const ComplexRows& rows) {
    TEqMatrixC a(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) a[static_cast<int32_t>(r)][c] = rows[r][c];
    return a;
}

// The 10 value bytes of an x87 extended number (the rest is padding).
bool SameBits(Extended a, Extended b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// The algorithm written out step by step on rows, with the library's complex operations: the
// solvers must give these results bit for bit, whatever their storage.
std::vector<Extended> ReferenceReal(RealRows A) {
    const std::size_t n = A.size();
    RealRows B(n, std::vector<Extended>(n + 1, 0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j <= n; ++j) {
            Extended s = 0;
            for (std::size_t k = 0; k < n; ++k) s = s + A[k][i] * A[k][j];
            B[i][j] = s;
        }
    for (auto& row : A) std::fill(row.begin(), row.end(), 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j <= n; ++j) {
            Extended s = 0;
            if (j == i) {
                for (std::size_t k = 0; k < i; ++k) s = s + A[k][i] * A[k][i];
                A[i][i] = std::sqrt(B[i][i] - s);
            } else {
                for (std::size_t k = 0; k < i; ++k) s = s + A[k][i] * A[k][j];
                A[i][j] = (B[i][j] - s) / (A[i][i] + 1e-15L);
            }
        }
    std::vector<Extended> X(n);
    for (std::size_t i = n; i-- > 0;) {
        Extended s = 0;
        for (std::size_t k = n; k-- > i + 1;) s = s + A[i][k] * X[k];
        X[i] = (A[i][n] - s) / (A[i][i] + 1e-15L);
    }
    return X;
}

std::vector<TComplex> ReferenceComplex(ComplexRows A) {
    const std::size_t n = A.size();
    ComplexRows B(n, std::vector<TComplex>(n + 1));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j <= n; ++j) {
            TComplex s{0, 0};
            for (std::size_t k = 0; k < n; ++k) s = CAdd(s, CMul(A[k][i], A[k][j]));
            B[i][j] = s;
        }
    for (auto& row : A) std::fill(row.begin(), row.end(), TComplex{0, 0});
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i; j <= n; ++j) {
            TComplex s{0, 0};
            if (j == i) {
                for (std::size_t k = 0; k < i; ++k) s = CAdd(s, CSqr(A[k][i]));
                A[i][i] = CSqrt(CSub(B[i][i], s));
            } else {
                for (std::size_t k = 0; k < i; ++k) s = CAdd(s, CMul(A[k][i], A[k][j]));
                A[i][j] = CDiv(CSub(B[i][j], s), A[i][i]);
            }
        }
    std::vector<TComplex> X(n);
    for (std::size_t i = n; i-- > 0;) {
        TComplex s{0, 0};
        for (std::size_t k = n; k-- > i + 1;) s = CAdd(s, CMul(A[i][k], X[k]));
        X[i] = CDiv(CSub(A[i][n], s), A[i][i]);
    }
    return X;
}

class SolverTest : public ::testing::Test {
protected:
    void SetUp() override { ClearFpuErrors(); }
};

struct RealCase {
    const char* name;
    RealRows a;
    std::vector<Extended> x;
};

TEST_F(SolverTest, RealSystems) {
    const RealCase cases[] = {
        {"one equation", {{5, 10}}, {2}},
        {"identity", {{1, 0, 1}, {0, 1, 2}}, {1, 2}},
        {"current source rows", {{3, -1, 0}, {1, 0, 1}}, {1, 3}},
        // Unknown 1 in no equation and equation 1 without unknowns: it comes out as 0 and the
        // rest is solved as [[2, 1 | 5], [1, 3 | 10]].
        {"zero row and column", {{2, 0, 1, 5}, {0, 0, 0, 0}, {1, 0, 3, 10}}, {1, 0, 3}},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEqMatrix a = Real(c.a);
        TEqSolve x;
        CholeskySolve(a, x);
        ASSERT_EQ(x.size(), c.x.size());
        // The pivot guard shifts each division by about 1e-15 / pivot: a few 1e-14 here.
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(x[i], c.x[i], 1e-13L) << i;
            if (c.x[i] == 0) {
                EXPECT_EQ(x[i], 0) << i;  // 0 / (0 + guard), exactly
            }
        }
        EXPECT_EQ(a.RowCount(), static_cast<int32_t>(c.a.size()));
        for (int32_t r = 0; r < a.RowCount(); ++r) EXPECT_EQ(a.RowLength(r), 0);
    }
}

TEST_F(SolverTest, GuardedPivotPerturbsTheSolution) {
    const Extended g = 1e-15L;
    TEqMatrix a = Real({{5, 10}});
    TEqSolve x;
    CholeskySolve(a, x);
    // Aᵀb / (5 + g) / (5 + g): just below 2, by the guard.
    EXPECT_TRUE(SameBits(x[0], 50 / (5 + g) / (5 + g)));
    EXPECT_LT(x[0], 2);
    TEqMatrix b = Real({{1, 0, 1}, {0, 1, 2}});
    CholeskySolve(b, x);
    EXPECT_TRUE(SameBits(x[0], 1 / (1 + g) / (1 + g)));
    EXPECT_TRUE(SameBits(x[1], 2 / (1 + g) / (1 + g)));
}

TEST_F(SolverTest, EmptySystems) {
    TEqMatrix a(0, 1);
    TEqSolve x{1, 2};
    CholeskySolve(a, x);
    EXPECT_TRUE(x.empty());
    TEqMatrixC ac(0, 1);
    TEqSolveC xc{{1, 1}};
    CholeskySolveC(ac, xc);
    EXPECT_TRUE(xc.empty());
}

TEST_F(SolverTest, ComplexSystems) {
    struct Case {
        const char* name;
        ComplexRows a;
        std::vector<TComplex> x;
    } cases[] = {
        // AᵀA = (-4, 0); its root is (0, 2).
        {"imaginary 1x1", {{{0, 2}, {0, 4}}}, {{2, 0}}},
        // AᵀA = (1e8, 0): pivot (1e4, 0).
        {"large diagonal", {{{1e4L, 0}, {1e4L, 0}}}, {{1, 0}}},
        {"loop and inductor", {{{5, 5}, {10, 0}}}, {{1, -1}}},
        {"identity", {{{1, 0}, {0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {2, -3}}}, {{1, 1}, {2, -3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEqMatrixC a = Complex(c.a);
        TEqSolveC x;
        CholeskySolveC(a, x);
        ASSERT_EQ(x.size(), c.x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(x[i].re, c.x[i].re, 1e-15L) << i;
            EXPECT_NEAR(x[i].im, c.x[i].im, 1e-15L) << i;
        }
        for (int32_t r = 0; r < a.RowCount(); ++r) EXPECT_EQ(a.RowLength(r), 0);
    }
}

TEST_F(SolverTest, ZeroRowAndColumnFailInComplexForm) {
    TEqMatrixC a = Complex({{{2, 0}, {0, 0}, {1, 0}, {5, 0}},
                            {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                            {{1, 0}, {0, 0}, {3, 0}, {10, 0}}});
    TEqSolveC x;
    EXPECT_THROW(CholeskySolveC(a, x), EInvalidOp);
    // Consumed even when the solve fails.
    for (int32_t r = 0; r < a.RowCount(); ++r) EXPECT_EQ(a.RowLength(r), 0);
}

TEST_F(SolverTest, SingularRealSystemTakesRootOfNegativePivot) {
    TEqMatrix a = Real({{8, 7, -8, 1}, {8, 7, -8, 2}, {16, 14, -16, 3}});
    TEqSolve x;
    try {
        CholeskySolve(a, x);
        FAIL() << "no error";
    } catch (const EInvalidOp& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

TEST_F(SolverTest, OverflowInNormalEquations) {
    TEqMatrix a = Real({{1e3000L, 1}});
    TEqSolve x;
    EXPECT_THROW(CholeskySolve(a, x), EOverflow);
}

TEST_F(SolverTest, WrongShapeIsRefused) {
    TEqMatrix a(2, 2);
    TEqSolve x;
    EXPECT_THROW(CholeskySolve(a, x), std::invalid_argument);
}

void ExpectSameAsReference(const RealRows& ra, const ComplexRows& ca) {
    const std::size_t n = ra.size();
    // The reference runs unchecked; its flags must not reach the next solve.
    TEqMatrix a = Real(ra);
    TEqSolve x;
    ClearFpuErrors();
    CholeskySolve(a, x);
    const std::vector<Extended> rx = ReferenceReal(ra);
    TEqMatrixC ac = Complex(ca);
    TEqSolveC xc;
    ClearFpuErrors();
    CholeskySolveC(ac, xc);
    const std::vector<TComplex> rxc = ReferenceComplex(ca);
    ClearFpuErrors();
    ASSERT_EQ(x.size(), n);
    ASSERT_EQ(xc.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(SameBits(x[i], rx[i])) << i << ": " << x[i] << " vs " << rx[i];
        EXPECT_TRUE(SameBits(xc[i].re, rxc[i].re)) << i;
        EXPECT_TRUE(SameBits(xc[i].im, rxc[i].im)) << i;
    }
}

// The solvers' storage, inlined arithmetic, paired sums and left-out zero terms against the
// plain algorithm, bit for bit: dense and sparse general systems of several sizes, with zeros
// of both signs, sums that cancel to zero, and parts that are zero on their own.
TEST_F(SolverTest, BitForBitAsThePlainAlgorithm) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> v(-10, 10);
    std::uniform_real_distribution<double> u(0, 1);
    for (double density : {1.0, 0.3, 0.08})
        for (int n : {1, 2, 3, 7, 24, 61}) {
            SCOPED_TRACE(std::to_string(n) + " density " + std::to_string(density));
            RealRows ra(n, std::vector<Extended>(n + 1));
            ComplexRows ca(n, std::vector<TComplex>(n + 1));
            for (int r = 0; r < n; ++r)
                for (int c = 0; c <= n; ++c) {
                    const bool zero = u(rng) > density;
                    // Long fractions, so that every operation rounds; zeros carry either sign.
                    ra[r][c] =
                        zero ? (u(rng) < 0.5 ? -0.0L : 0.0L) : static_cast<Extended>(v(rng)) / 3;
                    ca[r][c] = zero
                                   ? TComplex{-0.0L, u(rng) < 0.5 ? -0.0L : 0.0L}
                                   : TComplex{static_cast<Extended>(v(rng)) / 7,
                                              u(rng) < 0.2 ? 0 : static_cast<Extended>(v(rng)) / 3};
                }
            // Two columns equal but for the sign of every other row make sums that cancel.
            if (n >= 3)
                for (int r = 0; r < n; ++r) {
                    ra[r][2] = r % 2 ? ra[r][1] : -ra[r][1];
                    ca[r][2] = r % 2 ? ca[r][1] : TComplex{-ca[r][1].re, -ca[r][1].im};
                }
            for (int r = 0; r < n; ++r) {
                ra[r][r] = ra[r][r] + 40;
                ca[r][r].re = ca[r][r].re + 40;
            }
            ExpectSameAsReference(ra, ca);
        }
}

TEST_F(SolverTest, SumsThatCancelToZeroAsThePlainAlgorithm) {
    // Columns 0 and 1 are orthogonal: their sum runs 0, 1/3, 0 and the factor gets a zero that
    // later sums leave out; -0 entries give -0 products.
    const Extended t = 1.0L / 3;
    const RealRows ra = {{t, t, -0.0L, 1}, {t, -t, 0, 2}, {-0.0L, 0, t, 3}};
    const ComplexRows ca = {{{t, 0}, {t, t}, {-0.0L, 0}, {1, 0}},
                            {{t, 0}, {-t, -t}, {0, -0.0L}, {2, 1}},
                            {{0, -0.0L}, {0, 0}, {t, -t}, {3, 0}}};
    ExpectSameAsReference(ra, ca);
    // Rounding downwards the results are still those of the plain algorithm, whose sums of zero
    // terms come out as -0 there (B[0][1] = 0·(-1) + 2·0 + 0·3).
    ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
    ExpectSameAsReference({{0, -1, 0, 1}, {2, 0, 0, 2}, {0, 3, 1, 3}},
                          {{{0, 0}, {-1, 0}, {0, 0}, {1, 0}},
                           {{2, 0}, {0, 0}, {0, 0}, {2, 0}},
                           {{0, 0}, {3, 0}, {1, 0}, {3, 0}}});
    std::fesetround(FE_TONEAREST);
}

TEST_F(SolverTest, NaNEntryIsCarriedLikeThePlainAlgorithm) {
    // A quiet NaN raises nothing in the real solver; every term is then taken, zeros included.
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const RealRows ra = {{2, 0, 0, 1}, {0, nan, 0, 2}, {0, 0, 4, 3}};
    TEqMatrix a = Real(ra);
    TEqSolve x;
    CholeskySolve(a, x);
    const std::vector<Extended> rx = ReferenceReal(ra);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(SameBits(x[i], rx[i])) << i;
    EXPECT_TRUE(std::isnan(x[1]));
    // The complex root compares the NaN (in CArg): an invalid operation.
    TEqMatrixC ac = Complex({{{2, 0}, {0, 0}, {1, 0}}, {{0, 0}, {nan, 0}, {2, 0}}});
    TEqSolveC xc;
    EXPECT_THROW(CholeskySolveC(ac, xc), EInvalidOp);
}

}  // namespace
