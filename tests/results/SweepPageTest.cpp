// The page of frequency characteristics: recorded after the waveform pages for the selected
// branches, with its decade axis, marks, curves inside the plots and the resonance list; the
// range from the two fields.
#include "results/SweepPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/LoopEquations.h"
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
    }
    // The compute command's report, whole.
    void Compute() {
        ed.Analysis = SolveForCompute(ed);
        TReportOptions o = ReportOptionsFor(ed, true);
        // The pages that show the work stay out, but for the AC phasor page.
        o.Equations = false;
        o.Balance = false;
        report = std::make_unique<TReport>(ed.Uklad, ed.Analysis, std::move(o));
        report->Complete();
    }
    const TLumoPage& Pages() const { return report->Pages(); }
    const TSweep& Swept() const { return report->Sweep(); }
    std::vector<TRecorded> LastPage() {
        return Drawings(Pages().Pages().at(Pages().PageCount() - 1));
    }
    bool Has(const std::vector<TRecorded>& page, const std::string& text) {
        return !TextsEqual(page, text).empty();
    }
    int SweepPages() {
        int n = 0;
        for (const TPgF& p : Pages().Pages()) n += Has(Drawings(p), kHeading) ? 1 : 0;
        return n;
    }
    const std::string kHeading = Utf8ToCp1250Lossy("CHARAKTERYSTYKI CZĘSTOTLIWOŚCIOWE");

    TEditor ed;
    std::unique_ptr<TReport> report;
};

// The three plots' frames, top and bottom in page millimetres.
struct Frame {
    Extended top, bottom;
};
constexpr Frame kFrames[] = {{14, 62}, {73, 113}, {124, 159}};

// The curves (pen width 0.3) of each plot, in the order of the frames.
std::vector<std::vector<TRecorded>> Curves(const std::vector<TRecorded>& page) {
    std::vector<std::vector<TRecorded>> curves(3);
    for (const TRecorded& l : OfCode(page, pcLine)) {
        if (l.PenWidth != 0.3L) continue;
        bool placed = false;
        for (std::size_t f = 0; f < 3; ++f)
            if (l.Y1 >= kFrames[f].top && l.Y1 <= kFrames[f].bottom) {
                curves[f].push_back(l);
                placed = true;
            }
        EXPECT_TRUE(placed) << static_cast<double>(l.Y1);
    }
    return curves;
}

TEST_F(SweepPageTest, ComesAfterTheWaveformPageWithAxesMarksAndResonances) {
    ed.Lista.Items[1].Selected = true;
    Compute();
    // The sheet, the waveform page, the phasor diagram, and the characteristics last.
    ASSERT_EQ(report->ViewCount(), 4);
    EXPECT_EQ(Pages().PageCount(), 7);
    EXPECT_EQ(SweepPages(), 1);
    // Two decades either side of ω = 300; the computed ω and the resonance are points too.
    EXPECT_EQ(Swept().RangePoints, static_cast<std::size_t>(kSweepDefaultPoints));
    ASSERT_EQ(Swept().Omega.size(), static_cast<std::size_t>(kSweepDefaultPoints) + 2);
    EXPECT_EQ(Swept().Omega.front(), 3);
    EXPECT_EQ(Swept().Omega.back(), 30000);
    ASSERT_EQ(Swept().Branches.size(), 1u);
    EXPECT_EQ(Swept().Branches[0].Branch, 1);

    const auto page = LastPage();
    EXPECT_TRUE(Has(page, kHeading));
    EXPECT_TRUE(Has(page, Utf8ToCp1250Lossy("ROZWIĄZYWANIE OBWODÓW ELEKTRYCZNYCH")));
    EXPECT_TRUE(Has(page, Utf8ToCp1250Lossy("/$S/w/$-/ = 3.000 … 30.000k rad//s, 200 punktów")));
    // Decade lines 10^1 .. 10^4 labelled under each of the three plots (centred; the |Z| axis
    // labels its decades too, right-justified beside the plot).
    for (int k = 1; k <= 4; ++k) {
        int under = 0;
        for (const TRecorded& t : TextsEqual(page, "10/#U/" + std::to_string(k)))
            under += (t.Justify & tjCenter) != 0;
        EXPECT_EQ(under, 3) << k;
    }
    // Each plot names its colour, beside a stroke of it.
    for (const char* legend : {"I/#D/2", "Z/#D/2", "/$S/j/$-//#D/2"}) {
        const TRecorded t = TextAt(page, legend);
        ASSERT_EQ(t.Code, pcMarkupText) << legend;
        EXPECT_EQ(t.FontColor, clGreen);
        int strokes = 0;
        for (const TRecorded& l : OfCode(page, pcLine))
            strokes += l.PenColor == clGreen && l.PenWidth == 0.6L && l.X2 < t.X1 &&
                       l.X2 > t.X1 - 2 && std::fabs(l.Y1 - t.Y1) < 2;
        EXPECT_EQ(strokes, 1) << legend;
    }
    EXPECT_TRUE(Has(page, "/$S/w/$-/"));  // the computed ω marked
    EXPECT_TRUE(Has(page, Utf8ToCp1250Lossy("gałąź 2:  /$S/w/$-/ = 316.228 rad//s,  f = "
                                            "50.329 Hz,  X = 0 (rezonans napięć)")));

    // Each curve joins all points, inside its frame.
    const auto curves = Curves(page);
    for (std::size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(curves[f].size(), Swept().Omega.size() - 1) << f;
        for (const TRecorded& l : curves[f]) {
            for (Extended x : {l.X1, l.X2}) {
                EXPECT_GE(x, 14 - 1e-9L);
                EXPECT_LE(x, 158 + 1e-9L);
            }
            for (Extended y : {l.Y1, l.Y2}) {
                EXPECT_GT(y, kFrames[f].top + 1);
                EXPECT_LT(y, kFrames[f].bottom - 1);
            }
        }
    }
}

TEST_F(SweepPageTest, PeakReachesTheValueOfTheSheetAtResonance) {
    // Computed at the resonance: the sheet says 1.000 A, and the curve's top is on the grid line
    // labelled so.
    ed.PSValueText = "316.22776601683793";
    ed.Lista.Items[1].Selected = true;
    Compute();
    EXPECT_NEAR(static_cast<double>(CAbs(ed.Analysis.BranchCurrents[1])), 1.0, 1e-12);
    const auto page = LastPage();
    const TRecorded label = TextAt(page, "1.000");
    ASSERT_EQ(label.Code, pcMarkupText);
    Extended top = 1e9;
    const auto curves = Curves(page);
    for (const TRecorded& l : curves[0]) top = std::min({top, l.Y1, l.Y2});
    EXPECT_NEAR(static_cast<double>(top), static_cast<double>(label.Y1), 1e-9);
}

TEST_F(SweepPageTest, CurvesOnTheEndsOfTheirAxesAreDrawnInsideTheFrame) {
    // A constant 10 Ω on a decade line and a pure capacitor at -100g.
    ed.Uklad.Clear();
    ed.Lista.Clear();
    CircuitBuilder b(ed.Uklad);
    const int32_t p = b.Node(96, 0), q = b.Node(96, 96);
    const int32_t g0 = b.Branch({q, b.Bend(0, 96), b.Bend(0, 0), p});
    const int32_t g1 = b.Branch({p, q});
    const int32_t g2 = b.Branch({p, b.Bend(192, 0), b.Bend(192, 96), q});
    b.Source(g0, {10, 0}, "1");
    b.Resistor(g1, 10, "1");
    b.Capacitor(g2, 1e-4L, "1");
    b.Loop({g0, g1});
    b.Loop({g1, g2});
    for (const char* n : {"1", "2", "3"}) ed.Lista.Add(n);
    ed.ListaO.Add("2");
    for (int32_t only : {1, 2}) {
        SCOPED_TRACE(only);
        for (int32_t r = 0; r < 3; ++r) ed.Lista.Items[r].Selected = r == only;
        Compute();
        const auto page = LastPage();
        const auto curves = Curves(page);
        for (std::size_t f = 1; f < 3; ++f) {
            ASSERT_FALSE(curves[f].empty());
            for (const TRecorded& l : curves[f])
                for (Extended y : {l.Y1, l.Y2}) {
                    EXPECT_GT(y, kFrames[f].top + 1) << f;
                    EXPECT_LT(y, kFrames[f].bottom - 1) << f;
                }
        }
        // The constant |Z| alone: its decade line in the middle of the plot.
        if (only == 1) {
            TRecorded ten;
            for (const TRecorded& t : TextsEqual(page, "10/#U/1"))
                if ((t.Justify & tjRight) != 0 && t.X1 < 14) ten = t;
            ASSERT_EQ(ten.Code, pcMarkupText);
            EXPECT_NEAR(static_cast<double>(curves[1].front().Y1), static_cast<double>(ten.Y1),
                        1e-9);
            EXPECT_NEAR(static_cast<double>(ten.Y1), (73 + 113) / 2.0, 1e-9);
        }
    }
}

TEST_F(SweepPageTest, RangeFromTheFieldsAndItsRefusals) {
    ed.Lista.Items[0].Selected = true;
    ed.SweepFromText = "10";
    ed.SweepToText = "1000";
    Compute();
    EXPECT_EQ(Swept().Omega.front(), 10);
    EXPECT_EQ(Swept().Omega.back(), 1000);
    EXPECT_EQ(SweepDefaultFromText(300, ed.NumberFormat), "3");
    EXPECT_EQ(SweepDefaultToText(300, ed.NumberFormat), "30000");

    // A bad range is refused before anything is solved.
    ed.PSValueText = "400";
    for (auto [from, to] : {std::pair{"abc", ""}, std::pair{"100", "10"}, std::pair{"0", ""}}) {
        ed.SweepFromText = from;
        ed.SweepToText = to;
        EXPECT_ANY_THROW((void)SolveForCompute(ed)) << from;
        EXPECT_EQ(ed.Uklad.Pulsacja, 300);
    }
    // An ω near either end of the doubles keeps a default range the sweep can use: with
    // nothing typed in the fields nothing is refused, and the fields show numbers.
    ed.SweepFromText = ed.SweepToText = "";
    for (const Extended w : {1e307L, 1e-306L}) {
        ed.PSValueText = FloatToStr(w, ed.NumberFormat);
        EXPECT_NO_THROW((void)SolveForCompute(ed)) << ed.PSValueText;
        for (const std::string& t :
             {SweepDefaultFromText(w, ed.NumberFormat), SweepDefaultToText(w, ed.NumberFormat)})
            EXPECT_EQ(t.find_first_of("INFinf"), std::string::npos) << t;
    }
}

TEST_F(SweepPageTest, NoPageInDcOrWithoutSelection) {
    Compute();
    EXPECT_TRUE(Swept().Omega.empty());
    EXPECT_EQ(SweepPages(), 0);
    ed.Lista.Items[1].Selected = true;
    Compute();
    EXPECT_EQ(SweepPages(), 1);
    ed.AcMode = false;
    Compute();
    EXPECT_TRUE(Swept().Omega.empty());
    EXPECT_EQ(SweepPages(), 0);
}

}  // namespace
