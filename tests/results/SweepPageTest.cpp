// The page of frequency characteristics: recorded after the waveform pages for the selected
// branches, with its decade axis, marks, curves inside the plots and the resonance list; the
// range from the two fields.
#include "results/SweepPage.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/ObwodyU.h"
#include "commands/ComputeCommand.h"
#include "editor/SweepRange.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "results/PageDecoder.h"
#include "results/Report.h"
#include "support/CircuitBuilder.h"

namespace {

class SweepPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ed.DrawSuspended = false;
        ed.AcMode = true;
        // 10 V on a series 10 Ω, 0.1 H, 100 µF branch: resonance at 316.228 rad/s (50.329 Hz).
        CircuitBuilder b(ed.Uklad);
        const int32_t n1 = b.Node(0, 0), n2 = b.Node(0, 96);
        const int32_t g0 = b.Branch({n2, n1});
        const int32_t g1 = b.Branch({n1, b.Bend(96, 0), b.Bend(96, 96), n2});
        b.Source(g0, {10, 0}, "1");
        b.Resistor(g1, 10, "1");
        b.Inductor(g1, 0.1L, "1");
        b.Capacitor(g1, 1e-4L, "1");
        b.Loop({g0, g1});
        ed.Lista.Add("1");
        ed.Lista.Add("2");
        ed.ListaO.Add("1");
        ed.PSValueText = "300";
        // The pages that show the work stay out, but for the AC phasor page.
        ed.ReportEquations = false;
        ed.ReportBalance = false;
    }
    void Compute() {
        ClearFpuErrors();
        SolveForCompute(ed);
        BuildReport(ed);
    }
    std::vector<TRecorded> LastPage() {
        return Drawings(ed.Page.Pages().at(ed.Page.PageCount() - 1));
    }
    bool Has(const std::vector<TRecorded>& page, const std::string& text) {
        return !TextsEqual(page, text).empty();
    }
    int SweepPages() {
        int n = 0;
        for (const TPgF& p : ed.Page.Pages()) n += Has(Drawings(p), kHeading) ? 1 : 0;
        return n;
    }
    const std::string kHeading = Utf8ToCp1250Lossy("CHARAKTERYSTYKI CZĘSTOTLIWOŚCIOWE");

    TEditor ed;
};

TEST_F(SweepPageTest, ComesAfterTheWaveformPageWithAxesMarksAndResonances) {
    ed.Lista.Items[1].Selected = true;
    Compute();
    // The sheet, the waveform page, the phasor diagram, and the characteristics last.
    ASSERT_EQ(ed.PageL.Count(), 4);
    EXPECT_EQ(ed.Page.PageCount(), 7);
    EXPECT_EQ(SweepPages(), 1);
    // Two decades either side of ω = 300.
    ASSERT_EQ(ed.Sweep.Omega.size(), static_cast<std::size_t>(kSweepDefaultPoints));
    EXPECT_EQ(ed.Sweep.Omega.front(), 3);
    EXPECT_EQ(ed.Sweep.Omega.back(), 30000);
    ASSERT_EQ(ed.Sweep.Branches.size(), 1u);
    EXPECT_EQ(ed.Sweep.Branches[0].Branch, 1);

    const auto page = LastPage();
    EXPECT_TRUE(Has(page, kHeading));
    EXPECT_TRUE(Has(page, Utf8ToCp1250Lossy("ROZWIĄZYWANIE OBWODÓW ELEKTRYCZNYCH")));
    // Decade lines 10^1 .. 10^4 labelled under each of the three plots (centred; the |Z| axis
    // labels its decades too, right-justified beside the plot).
    for (int k = 1; k <= 4; ++k) {
        int under = 0;
        for (const TRecorded& t : TextsEqual(page, "10/#U/" + std::to_string(k)))
            under += (t.Justify & tjCenter) != 0;
        EXPECT_EQ(under, 3) << k;
    }
    EXPECT_TRUE(Has(page, "I/#D/2"));
    EXPECT_TRUE(Has(page, "/$S/w/$-/"));  // the computed ω marked
    EXPECT_TRUE(Has(page, Utf8ToCp1250Lossy("gałąź 2:  /$S/w/$-/ = 316.228 rad//s,  f = "
                                            "50.329 Hz,  X = 0 (rezonans napięć)")));

    // The curves (pen width 0.3) stay inside the plots' frames.
    int curves = 0;
    for (const TRecorded& l : OfCode(page, pcLine)) {
        if (l.PenWidth != 0.3L) continue;
        ++curves;
        for (Extended x : {l.X1, l.X2}) {
            EXPECT_GE(x, 14 - 1e-9L);
            EXPECT_LE(x, 158 + 1e-9L);
        }
        for (Extended y : {l.Y1, l.Y2}) {
            EXPECT_GE(y, 14 - 1.5L);
            EXPECT_LE(y, 159 + 1.5L);
        }
    }
    EXPECT_EQ(curves, 3 * (kSweepDefaultPoints - 1));
}

TEST_F(SweepPageTest, RangeFromTheFieldsAndItsRefusals) {
    ed.Lista.Items[0].Selected = true;
    ed.SweepFromText = "10";
    ed.SweepToText = "1000";
    Compute();
    EXPECT_EQ(ed.Sweep.Omega.front(), 10);
    EXPECT_EQ(ed.Sweep.Omega.back(), 1000);
    EXPECT_EQ(SweepDefaultFromText(300, ed.NumberFormat), "3");
    EXPECT_EQ(SweepDefaultToText(300, ed.NumberFormat), "30000");

    // A bad range is refused before anything is solved.
    ed.PSValueText = "400";
    for (auto [from, to] : {std::pair{"abc", ""}, std::pair{"100", "10"}, std::pair{"0", ""}}) {
        ed.SweepFromText = from;
        ed.SweepToText = to;
        EXPECT_ANY_THROW(SolveForCompute(ed)) << from;
        EXPECT_EQ(ed.Uklad.Pulsacja, 300);
    }
}

TEST_F(SweepPageTest, NoPageInDcOrWithoutSelection) {
    Compute();
    EXPECT_TRUE(ed.Sweep.Omega.empty());
    EXPECT_EQ(SweepPages(), 0);
    ed.Lista.Items[1].Selected = true;
    Compute();
    EXPECT_EQ(SweepPages(), 1);
    ed.AcMode = false;
    Compute();
    EXPECT_TRUE(ed.Sweep.Omega.empty());
    EXPECT_EQ(SweepPages(), 0);
}

}  // namespace
