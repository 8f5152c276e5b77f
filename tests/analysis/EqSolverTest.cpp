#include "analysis/EqSolver.h"

#include <gtest/gtest.h>

#include <cmath>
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

class SolverTest : public ::testing::Test {
protected:
    void SetUp() override { ClearFpuErrors(); }
    void TearDown() override { EXPECT_NO_THROW(CheckFpuErrors()); }
};

TEST_F(SolverTest, RealSystems) {
    struct Case {
        const char* name;
        RealRows a;
        std::vector<Extended> x;
    } cases[] = {
        {"one equation", {{5, 10}}, {2}},
        {"identity", {{1, 0, 1}, {0, 1, 2}}, {1, 2}},
        // A loop row and a current-source row (zero on the diagonal: needs the row exchange).
        {"current source rows", {{3, -1, 0}, {1, 0, 1}}, {1, 3}},
        // The same with 1e12 Ω and with 1e20 Ω: the source-voltage column is scaled up to the
        // resistances, so nothing here looks singular.
        {"1e12 beside a current source", {{1e12L, -1, 0}, {1, 0, 1e-3L}}, {1e-3L, 1e9L}},
        {"1e20 beside a current source", {{1e20L, -1, 0}, {1, 0, 2}}, {2, 2e20L}},
        {"nine decades",
         {{1e9L + 1, -1e9L, 1}, {-1e9L, 1e9L + 1, 0}},
         {(1e9L + 1) / (2e9L + 1), 1e9L / (2e9L + 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TEqMatrix a = Real(c.a);
        TEqSolve x;
        const TSolveReport r = LuSolve(a, x);
        EXPECT_EQ(r.SingularColumn, -1);
        EXPECT_LE(r.Residual, 1e-18L);
        ASSERT_EQ(x.size(), c.x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_LE(std::fabs(x[i] - c.x[i]), 1e-18L * std::fabs(c.x[i])) << i;
        // The matrix is left as it was.
        for (std::size_t i = 0; i < c.a.size(); ++i)
            for (std::size_t j = 0; j < c.a[i].size(); ++j)
                EXPECT_EQ(a[static_cast<int32_t>(i)][j], c.a[i][j]);
    }
}

TEST_F(SolverTest, ExactSmallSystemsComeOutExact) {
    TEqSolve x;
    LuSolve(Real({{5, 10}}), x);
    EXPECT_EQ(x[0], 2);  // no pivot guard perturbs it
    TEqSolveC xc;
    LuSolveC(Complex({{{5, 5}, {10, 0}}}), xc);
    EXPECT_EQ(xc[0], (TComplex{1, -1}));
}

TEST_F(SolverTest, EmptySystems) {
    TEqSolve x{1, 2};
    EXPECT_EQ(LuSolve(TEqMatrix(0, 1), x).SingularColumn, -1);
    EXPECT_TRUE(x.empty());
    TEqSolveC xc{{1, 1}};
    EXPECT_EQ(LuSolveC(TEqMatrixC(0, 1), xc).SingularColumn, -1);
    EXPECT_TRUE(xc.empty());
}

TEST_F(SolverTest, ComplexSystems) {
    struct Case {
        const char* name;
        ComplexRows a;
        std::vector<TComplex> x;
    } cases[] = {
        {"imaginary 1x1", {{{0, 2}, {0, 4}}}, {{2, 0}}},
        {"large diagonal", {{{1e4L, 0}, {1e4L, 0}}}, {{1, 0}}},
        {"loop and inductor", {{{5, 5}, {10, 0}}}, {{1, -1}}},
        {"identity", {{{1, 0}, {0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {2, -3}}}, {{1, 1}, {2, -3}}},
        {"current source row",
         {{{3, 4}, {-1, 0}, {0, 0}}, {{1, 0}, {0, 0}, {0, 1}}},
         {{0, 1}, {-4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEqSolveC x;
        const TSolveReport r = LuSolveC(Complex(c.a), x);
        EXPECT_EQ(r.SingularColumn, -1);
        ASSERT_EQ(x.size(), c.x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(x[i].re, c.x[i].re, 1e-18L) << i;
            EXPECT_NEAR(x[i].im, c.x[i].im, 1e-18L) << i;
        }
    }
}

// The unknown whose pivot vanishes is named, and no solution is given.
TEST_F(SolverTest, SingularSystemsNameTheColumn) {
    const Extended t = 1.0L / 3;
    struct Case {
        const char* name;
        RealRows a;
        int32_t column;
    } cases[] = {
        {"zero row and column", {{2, 0, 1, 5}, {0, 0, 0, 0}, {1, 0, 3, 10}}, 1},
        {"equation listed twice", {{1e-6L + 1e10L, 1, 1}, {1e-6L + 1e10L, 1, 1}}, 1},
        // Row 2 is the sum of rows 0 and 1 with rounded entries.
        {"sum of rows",
         {{t, 2 * t, 1, 1}, {7 * t, 5, 3 * t, 2}, {8 * t, 2 * t + 5, 1 + 3 * t, 3}},
         2},
        {"all zero", {{0, 0, 1}, {0, 0, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEqSolve x{7};
        EXPECT_EQ(LuSolve(Real(c.a), x).SingularColumn, c.column);
        EXPECT_TRUE(x.empty());
        ComplexRows ca;
        for (const auto& row : c.a) {
            ca.emplace_back();
            for (Extended v : row) ca.back().push_back({v, v / 2});
        }
        TEqSolveC xc;
        EXPECT_EQ(LuSolveC(Complex(ca), xc).SingularColumn, c.column);
        EXPECT_TRUE(xc.empty());
    }
}

// Wilkinson's matrix (1 on the diagonal and in the last column, -1 below the diagonal) makes
// partial pivoting double the last column at every step: from about 100 unknowns on, even the
// refined result misses b by more than the analyses accept, and the report says so.
TEST_F(SolverTest, ResidualReportsElementGrowth) {
    for (int n : {40, 120}) {
        SCOPED_TRACE(n);
        TEqMatrix a(n, n + 1);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < r; ++c) a[r][c] = -1;
            a[r][r] = 1;
            a[r][n - 1] = 1;
            a[r][n] = r % 3 + 0.1L * r;
        }
        TEqSolve x;
        const TSolveReport rep = LuSolve(a, x);
        EXPECT_EQ(rep.SingularColumn, -1);
        if (n == 40) {
            EXPECT_LT(rep.Residual, 1e-18L);
        } else {
            EXPECT_GT(rep.Residual, kMaxResidual);
        }
    }
}

TEST_F(SolverTest, WrongShapeIsRefused) {
    TEqSolve x;
    EXPECT_THROW(LuSolve(TEqMatrix(2, 2), x), std::invalid_argument);
    TEqSolveC xc;
    EXPECT_THROW(LuSolveC(TEqMatrixC(2, 4), xc), std::invalid_argument);
}

// Random dense systems, row scales over nine decades: solved with a residual at rounding level,
// and A·x reproduces b.
TEST_F(SolverTest, RandomSystemsHaveTinyResiduals) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> v(-1, 1), decade(0, 9);
    for (int n : {1, 2, 5, 17, 60}) {
        SCOPED_TRACE(n);
        TEqMatrix a(n, n + 1);
        TEqMatrixC ac(n, n + 1);
        for (int r = 0; r < n; ++r) {
            const Extended s = std::pow(10.0L, static_cast<Extended>(decade(rng)));
            for (int c = 0; c <= n; ++c) {
                a[r][c] = s * static_cast<Extended>(v(rng));
                ac[r][c] = {a[r][c], s * static_cast<Extended>(v(rng))};
            }
        }
        TEqSolve x;
        const TSolveReport r = LuSolve(a, x);
        EXPECT_EQ(r.SingularColumn, -1);
        EXPECT_LT(r.Residual, 1e-17L);
        for (int i = 0; i < n; ++i) {
            Extended s = 0, m = 0;
            for (int c = 0; c < n; ++c) {
                s += a[i][c] * x[c];
                m = std::fmax(m, std::fabs(a[i][c] * x[c]));
            }
            EXPECT_LE(std::fabs(s - a[i][n]), 1e-16L * (m + std::fabs(a[i][n])));
        }
        TEqSolveC xc;
        const TSolveReport rc = LuSolveC(ac, xc);
        EXPECT_EQ(rc.SingularColumn, -1);
        EXPECT_LT(rc.Residual, 1e-17L);
    }
}

TEST_F(SolverTest, MoreRightHandSidesShareOneFactorisation) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> v(-1, 1), decade(0, 6);
    for (int n : {1, 3, 40}) {
        SCOPED_TRACE(n);
        TEqMatrixC a(n, n + 1);
        for (int r = 0; r < n; ++r) {
            const Extended s = std::pow(10.0L, static_cast<Extended>(decade(rng)));
            for (int c = 0; c < n; ++c)
                a[r][c] = {s * static_cast<Extended>(v(rng)), s * static_cast<Extended>(v(rng))};
        }
        std::vector<TEqSolveC> rhs(3, TEqSolveC(static_cast<std::size_t>(n)));
        for (TEqSolveC& b : rhs)
            for (TComplex& z : b)
                z = {static_cast<Extended>(v(rng)), static_cast<Extended>(v(rng))};
        std::vector<TEqSolveC> many, rough;
        const TSolveReport r = LuSolveCMany(a, rhs, many);
        EXPECT_EQ(r.SingularColumn, -1);
        EXPECT_LT(r.Residual, 1e-17L);
        ASSERT_EQ(many.size(), rhs.size());
        EXPECT_EQ(LuSolveCMany(a, rhs, rough, false).SingularColumn, -1);
        // Each as LuSolveC solves it with that right-hand side in column N, to the last bit;
        // unrefined within the elimination's rounding of it.
        for (std::size_t k = 0; k < rhs.size(); ++k) {
            for (int i = 0; i < n; ++i) a[i][n] = rhs[k][static_cast<std::size_t>(i)];
            TEqSolveC one;
            ASSERT_EQ(LuSolveC(a, one).SingularColumn, -1);
            EXPECT_EQ(many[k], one);
            for (std::size_t i = 0; i < one.size(); ++i)
                EXPECT_LE(CAbs(CSub(rough[k][i], one[i])), 1e-14L * CAbs(one[i]) + 1e-30L);
        }
    }
    // A singular matrix solves none; a right-hand side of another length is refused.
    std::vector<TEqSolveC> x{{}};
    EXPECT_EQ(LuSolveCMany(Complex({{{1, 0}, {2, 0}}, {{2, 0}, {4, 0}}}), {{{1, 0}, {1, 0}}}, x)
                  .SingularColumn,
              1);
    EXPECT_TRUE(x.empty());
    EXPECT_THROW(LuSolveCMany(TEqMatrixC(2, 3), {{{1, 0}}}, x), std::invalid_argument);
}

// The double precision solutions through kept factors lie within their bounds of the refined
// ones, on banded systems whose rows and columns span nine decades; where no bound can be
// trusted (no factors kept, a pivot near vanishing) nothing is solved.
TEST_F(SolverTest, DoublePrecisionSolutionsWithinTheirBounds) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> v(-1, 1);
    for (int n : {2, 12, 70}) {
        SCOPED_TRACE(n);
        TEqMatrixC a(n, n + 1);
        for (int r = 0; r < n; ++r) {
            const Extended row = std::pow(10.0L, static_cast<int>(rng() % 10));
            for (int c = 0; c < n; ++c)
                if (c == r || (c - r) % 5 == 1 || (r - c) % 5 == 1)
                    a[r][c] = {row * (static_cast<Extended>(v(rng)) + (c == r ? 4 : 0)),
                               row * static_cast<Extended>(v(rng))};
        }
        std::vector<TEqSolveC> rhs(3, TEqSolveC(static_cast<std::size_t>(n)));
        for (TEqSolveC& b : rhs)
            for (TComplex& z : b) z = {static_cast<Extended>(v(rng)), 1e-9L * v(rng)};
        TLuKeptC kept;
        TEqSolveC x;
        ASSERT_EQ(LuSolveC(a, x, kept).SingularColumn, -1);
        std::vector<TEqSolveC> exact, rough;
        std::vector<std::vector<Extended>> bound;
        ASSERT_EQ(LuSolveCMany(kept, a, rhs, exact).SingularColumn, -1);
        ASSERT_TRUE(LuSolveCManyDouble(kept, rhs, rough, bound));
        ASSERT_EQ(rough.size(), rhs.size());
        ASSERT_EQ(bound.size(), rhs.size());
        for (std::size_t j = 0; j < rhs.size(); ++j)
            for (std::size_t i = 0; i < x.size(); ++i) {
                EXPECT_LE(std::fabs(rough[j][i].re - exact[j][i].re), bound[j][i]) << j << " " << i;
                EXPECT_LE(std::fabs(rough[j][i].im - exact[j][i].im), bound[j][i]) << j << " " << i;
            }
        kept.Forget();
        EXPECT_FALSE(LuSolveCManyDouble(kept, rhs, rough, bound));
        EXPECT_TRUE(rough.empty());
    }
    // Nearly dependent rows: the pivot left is 1e-9 of the entries.
    const TEqMatrixC near = Complex({{{1, 0}, {1, 0}, {1, 0}}, {{1, 0}, {1 + 1e-9L, 0}, {2, 0}}});
    TLuKeptC kept;
    TEqSolveC x;
    ASSERT_EQ(LuSolveC(near, x, kept).SingularColumn, -1);
    std::vector<TEqSolveC> rough;
    std::vector<std::vector<Extended>> bound;
    EXPECT_FALSE(LuSolveCManyDouble(kept, {{{1, 0}, {0, 0}}}, rough, bound));
}

// Kept factors solve other right-hand sides as a factorisation of their own does, to the last
// bit; forgotten, they are made anew.
TEST_F(SolverTest, KeptFactorsSolveAsAFreshFactorisation) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> v(-1, 1);
    for (int n : {1, 12, 70}) {
        SCOPED_TRACE(n);
        TEqMatrixC a(n, n + 1);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= n; ++c)
                if (c == r || c == n || (c - r) % 7 == 1)
                    a[r][c] = {static_cast<Extended>(v(rng)) + (c == r ? 3 : 0),
                               static_cast<Extended>(v(rng))};
        std::vector<TEqSolveC> rhs(4, TEqSolveC(static_cast<std::size_t>(n)));
        for (TEqSolveC& b : rhs) b[static_cast<std::size_t>(rng() % n)] = {1, -2};
        TLuKeptC kept;
        TEqSolveC x, fresh;
        ASSERT_EQ(LuSolveC(a, x, kept).SingularColumn, -1);
        ASSERT_EQ(LuSolveC(a, fresh).SingularColumn, -1);
        EXPECT_EQ(x, fresh);
        for (bool refine : {true, false}) {
            std::vector<TEqSolveC> many, once;
            EXPECT_EQ(LuSolveCMany(kept, a, rhs, many, refine).SingularColumn, -1);
            EXPECT_EQ(LuSolveCMany(a, rhs, once, refine).SingularColumn, -1);
            EXPECT_EQ(many, once) << refine;
        }
        // Told which entries may be non-zero (here all that are, and some that are not), it
        // reads no others and solves the same.
        std::vector<std::vector<int32_t>> candidates(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (c == r || (c - r) % 7 == 1 || (c + r) % 5 == 0)
                    candidates[static_cast<std::size_t>(r)].push_back(c);
        TLuKeptC told;
        told.SetCandidates(candidates);
        TEqSolveC y;
        ASSERT_EQ(LuSolveC(a, y, told).SingularColumn, -1);
        EXPECT_EQ(y, fresh);
        kept.Forget();
        std::vector<TEqSolveC> again, once;
        EXPECT_EQ(LuSolveCMany(kept, a, rhs, again).SingularColumn, -1);
        EXPECT_EQ(LuSolveCMany(a, rhs, once).SingularColumn, -1);
        EXPECT_EQ(again, once);
    }
}

// Hilbert's matrix of 12 (condition about 1.7e16) is beyond what refinement from a double
// precision factorisation can take: it is solved in Extended, to about the condition times
// Extended's rounding.
TEST_F(SolverTest, IllConditionedForDoubleIsSolvedInExtended) {
    const int n = 12;
    TEqMatrix a(n, n + 1);
    for (int r = 0; r < n; ++r) {
        Extended b = 0;
        for (int c = 0; c < n; ++c) {
            a[r][c] = 1 / static_cast<Extended>(r + c + 1);
            b += a[r][c];
        }
        a[r][n] = b;
    }
    TEqSolve x;
    const TSolveReport rep = LuSolve(a, x);
    EXPECT_EQ(rep.SingularColumn, -1);
    EXPECT_LT(rep.Residual, 1e-18L);
    ASSERT_EQ(x.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(static_cast<double>(x[i]), 1.0, 1e-3) << i;
}

}  // namespace
