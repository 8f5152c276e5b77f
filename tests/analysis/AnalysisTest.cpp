// What one analysis gives, in both modes, on a circuit solved by hand: every branch, the
// current source's and the capacitor's voltages, the loop system and the warnings.
#include "analysis/Analysis.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "analysis/AnalysisTexts.h"
#include "platform/Errors.h"
#include "support/CircuitBuilder.h"

namespace {

constexpr Extended kTol = 1e-16L;

// Nodes a = (0, 0) and z = (96, 0). Branch 0 from a to z: J = 1 + 0.5j A towards z. Branch 1
// from z back to a below: 3 Ω. Branch 2 from a to z above: C = 1 mF and E = 2 V towards z.
// Loops (0, 1) and (1, 2).
//
// DC: J's 1 A runs round loop (0, 1); the capacitor's branch carries nothing, so z lies 3 V
// above a; the drop along branch 2 is -3 V, of which E gives -2 V and the capacitor -1 V.
// AC at ω = 1000 (Z_C = -j Ω): with I1 along branch 1 and I2 along branch 2, I1 = J + I2 and
// 3·I1 = j·I2 + 2, so I2 = -0.15 - 0.55j, I1 = 0.85 - 0.05j, U_C = -j·I2 = -0.55 + 0.15j and
// U_J = 3·I1 = 2.55 - 0.15j.
TUklad Sample() {
    CircuitBuilder b;
    const int32_t a = b.Node(0, 0), z = b.Node(96, 0);
    const int32_t g0 = b.Branch({a, z});
    const int32_t g1 = b.Branch({z, b.Bend(96, 96), b.Bend(0, 96), a});
    const int32_t g2 = b.Branch({a, b.Bend(0, -96), b.Bend(96, -96), z});
    b.CurrentSource(g0, {1, 0.5L}, "1");
    b.Resistor(g1, 3, "1");
    b.Capacitor(g2, 1e-3L, "1", ElementPlace::OnSegment(2));
    b.Source(g2, {2, 0}, "1", 1, ElementPlace::OnSegment(3));
    b.Loop({g0, g1});
    b.Loop({g1, g2});
    return b.Take();
}

void ExpectNear(const TComplex& got, const TComplex& want, const std::string& what) {
    EXPECT_NEAR(got.re, want.re, kTol) << what;
    EXPECT_NEAR(got.im, want.im, kTol) << what;
}

void ExpectAll(const std::vector<TComplex>& got, const std::vector<TComplex>& want,
               const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k)
        ExpectNear(got[k], want[k], what + " " + std::to_string(k));
}

TEST(AnalyseTest, DcResultsAreRealAndNameWhatTheyDropped) {
    const TUklad u = Sample();
    // DC takes no angular frequency: whatever is passed is not read.
    const TAnalysis a = Analyse(u, TAnalysisMode::DC, 1000);
    EXPECT_TRUE(a.Solved());
    EXPECT_EQ(a.Mode, TAnalysisMode::DC);
    EXPECT_EQ(a.Omega, 0);
    ExpectAll(a.BranchCurrents, {{1, 0}, {1, 0}, {0, 0}}, "current");
    ExpectAll(a.BranchVoltages, {{0, 0}, {3, 0}, {-1, 0}}, "voltage");
    EXPECT_TRUE(a.BranchImpedances.empty());
    ExpectAll(a.SourceVoltages, {{3, 0}}, "U_J");
    ExpectAll(a.CapacitorVoltages, {{-1, 0}}, "U_C");
    // A capacitor's branch carries exactly nothing, and DC has no imaginary parts at all.
    EXPECT_EQ(a.BranchCurrents[2], (TComplex{0, 0}));
    for (const auto* v : {&a.BranchCurrents, &a.BranchVoltages, &a.SourceVoltages,
                          &a.CapacitorVoltages, &a.Loops.X})
        for (const TComplex& z : *v) EXPECT_EQ(z.im, 0);
    // Two loop currents, U_J, U_C; the loop system is the one the results came from.
    ASSERT_EQ(a.Loops.A.RowCount(), 4);
    ASSERT_EQ(a.Loops.X.size(), 4u);
    EXPECT_EQ(a.Loops.Sign.RowCount(), 2);
    EXPECT_EQ(a.Loops.X[2], a.SourceVoltages[0]);
    EXPECT_EQ(a.Loops.X[3], a.CapacitorVoltages[0]);
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j <= 4; ++j) EXPECT_EQ(a.Loops.A[i][j].im, 0) << i << " " << j;
    EXPECT_EQ(a.DroppedImaginaryParts, (std::vector<int32_t>{0}));
    EXPECT_EQ(WarningsMessage(u, a),
              "Analiza DC pominęła część urojoną wartości J1 i użyła jej części rzeczywistej.");
}

TEST(AnalyseTest, AcGivesPhasorsImpedancesAndNoWarnings) {
    const TUklad u = Sample();
    const TAnalysis a = Analyse(u, TAnalysisMode::AC, 1000);
    EXPECT_TRUE(a.Solved());
    EXPECT_EQ(a.Mode, TAnalysisMode::AC);
    EXPECT_EQ(a.Omega, 1000);
    ExpectAll(a.BranchCurrents, {{1, 0.5L}, {0.85L, -0.05L}, {-0.15L, -0.55L}}, "current");
    ExpectAll(a.BranchVoltages, {{0, 0}, {2.55L, -0.15L}, {-0.55L, 0.15L}}, "voltage");
    ExpectAll(a.BranchImpedances, {{0, 0}, {3, 0}, {0, -1}}, "impedance");
    ExpectAll(a.SourceVoltages, {{2.55L, -0.15L}}, "U_J");
    ExpectAll(a.CapacitorVoltages, {{-0.55L, 0.15L}}, "U_C");
    // The capacitor is no unknown in AC: two loop currents and U_J.
    ASSERT_EQ(a.Loops.A.RowCount(), 3);
    ASSERT_EQ(a.Loops.X.size(), 3u);
    EXPECT_EQ(a.Loops.X[2], a.SourceVoltages[0]);
    EXPECT_TRUE(a.DroppedImaginaryParts.empty());
    EXPECT_EQ(WarningsMessage(u, a), "");
}

TEST(AnalyseTest, RefusalsComeInTheirOrder) {
    TUklad u = Sample();
    // The angular frequency before the circuit: a bad ω is named even for a circuit without
    // loops, which DC refuses for what it is.
    u.Oczka.clear();
    try {
        (void)Analyse(u, TAnalysisMode::AC, 0);
        ADD_FAILURE() << "no error";
    } catch (const ECircuitError& e) {
        EXPECT_EQ(e.what(), std::string(Text(TAnalysisText::PulsacjaNotPositive)));
    }
    try {
        (void)Analyse(u, TAnalysisMode::DC, 0);
        ADD_FAILURE() << "no error";
    } catch (const ECircuitError& e) {
        EXPECT_EQ(e.what(), std::string(Text(TAnalysisText::NoLoops)));
    }
    EXPECT_FALSE(TAnalysis{}.Solved());
}

// A flag some earlier operation left raised is no fault of this analysis.
TEST(AnalyseTest, StartsFromClearedFloatingPointFlags) {
    const TUklad u = Sample();
    for (TAnalysisMode mode : {TAnalysisMode::DC, TAnalysisMode::AC}) {
        std::feraiseexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
        EXPECT_NO_THROW((void)Analyse(u, mode, 1000));
    }
}

}  // namespace
