#include "results/Report.h"
#include "results/ReportBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/LoopEquations.h"
#include "bench/FullMeshCircuit.h"
#include "editor/DrawCircuit.h"
#include "page/PageMarkup.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/Texts.h"
#include "results/DrawnTexts.h"
#include "results/LabelSpace.h"
#include "results/PageDecoder.h"
#include "results/PageFlow.h"
#include "results/ReportTexts.h"
#include "support/CircuitBuilder.h"
#include "support/Solved.h"

namespace {

ElementPlace Seg(int32_t s) {
    ElementPlace p;
    p.Segment = s;
    return p;
}

constexpr TColor kGrey = 0x808080;
constexpr TJustify kLeftTop = tjLeft | tjTop;
constexpr TJustify kRightTop = tjRight | tjTop;

const std::string kNapiecia =
    "NAPI\xCA"
    "CIA";
const std::string kImpedancje = "IMPEDANCJE";
// The head of the branch voltages, which are the drops Z·I on the branches' passive elements.
const std::string kNapieciaZI = kNapiecia + " Z\xB7I";

// The pages after the results page that continue its tables: a column head marked "(cd.)" at
// the top of the page (in the language in use).
bool ContinuesTheTables(const TPgF& page) {
    const std::string mark = PageText(TReportText::Continued, {""});
    for (const TRecorded& t : OfCode(Drawings(page), pcTextOut))
        if (t.Y1 == 0 && t.Text.size() > mark.size() && t.Text.ends_with(mark)) return true;
    return false;
}

// The box a recorded markup text covers, as the renderer lays it out.
TBox BoxOf(const TRecorded& t) {
    return MarkupBox(t.X1, t.Y1, t.Text, t.FontHeight, t.Justify);
}

// How far a label's box lies from a point (0 when the point is inside it).
Extended GapTo(const TBox& b, Extended x, Extended y) {
    const Extended dx = std::max({b.Left - x, x - b.Right, Extended{0}});
    const Extended dy = std::max({b.Top - y, y - b.Bottom, Extended{0}});
    return std::hypot(dx, dy);
}

std::vector<int32_t> ResultsPages(const TLumoPage& pages) {
    std::vector<int32_t> r{3};
    while (r.back() + 1 < pages.PageCount() && ContinuesTheTables(pages.Pages()[r.back() + 1]))
        r.push_back(r.back() + 1);
    return r;
}

class ReportTest : public ::testing::Test {
protected:
    std::vector<TRecorded> Page3() { return Drawings(ed.Page.Pages().at(3)); }

    // The text recorded at (x, y): exactly once there, with the given justification.
    static TRecorded ExpectText(const std::vector<TRecorded>& all, const std::string& text,
                                Extended x, Extended y, TJustify justify) {
        std::vector<TRecorded> at;
        for (const auto& r : TextsEqual(all, text))
            if (std::fabs(r.X1 - x) < 1e-12 && std::fabs(r.Y1 - y) < 1e-12) at.push_back(r);
        EXPECT_EQ(at.size(), 1u) << text << " at " << static_cast<double>(x) << ", "
                                 << static_cast<double>(y);
        if (at.size() != 1) return {};
        EXPECT_EQ(at[0].Justify, justify) << text;
        return at[0];
    }

    TReportBench ed;
};

// Three branches between nodes A (0, 48) and B (144, 48): straight, over the top (a voltage
// source), under the bottom (a current source).
void ThreeBranches(TUklad& u) {
    CircuitBuilder b(u);
    const int32_t a = b.Node(0, 48), c = b.Node(144, 48);
    const int32_t g0 = b.Branch({a, c});
    const int32_t g1 = b.Branch({a, b.Bend(0, 0), b.Bend(144, 0), c});
    const int32_t g2 = b.Branch({a, b.Bend(0, 96), b.Bend(144, 96), c});
    b.Resistor(g0, 10, "1");
    b.Source(g1, Cmplx(9, 0), "1", 1, Seg(2));
    b.CurrentSource(g2, Cmplx(2, 0), "1", 1, Seg(2));
}

TEST_F(ReportTest, DcThreeBranchesPlacesRowsHeadingsAndSourceVoltage) {
    ThreeBranches(ed.Uklad);
    ed.Analysis.BranchCurrents = {{1.5, 0}, {-2, 0}, {0.5, 0}};
    ed.Analysis.BranchVoltages = {{15, 0}, {0, 0}, {0, 0}};
    ed.Analysis.SourceVoltages = {{3, 0}};
    BuildReport(ed);

    ASSERT_EQ(ed.Page.PageCount(), 4);
    EXPECT_EQ(ed.Page.PageNumber(), 3);
    const auto all = Page3();

    const auto frames = OfCode(all, pcRectangle);
    ASSERT_EQ(frames.size(), 4u);
    const Extended expected[4][4] = {{-1.5L, 138.5L, 55.55L, 179},
                                     {57, 138.5L, 90, 217.5L},
                                     {91.5L, 138.5L, 124.5L, 217.5L},
                                     {126, 138.5L, 161.5L, 217.5L}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(frames[k].X1, expected[k][0]);
        EXPECT_EQ(frames[k].Y1, expected[k][1]);
        EXPECT_EQ(frames[k].X2, expected[k][2]);
        EXPECT_EQ(frames[k].Y2, expected[k][3]);
        EXPECT_EQ(frames[k].PenColor, kGrey);
        EXPECT_EQ(frames[k].PenWidth, 0.35L);
        EXPECT_EQ(frames[k].BrushStyle, bsClear);
    }

    const TRecorded head = TextAt(all,
                                  "ROZP\xA3YW PR\xA5"
                                  "D\xD3W");
    ASSERT_EQ(head.Code, pcTextOut);
    EXPECT_EQ(head.FontStyle, fsBold | fsUnderline);
    EXPECT_EQ(head.FontHeight, 4);
    ExpectText(all,
               "ROZP\xA3YW PR\xA5"
               "D\xD3W",
               -1, 133, kLeftTop);
    ExpectText(all,
               "PR\xA5"
               "DY",
               57.5L, 133, kLeftTop);
    ExpectText(all, kNapieciaZI, 92, 133, kLeftTop);
    ExpectText(all, "PARAMETRY", 126.5L, 133, kLeftTop);
    EXPECT_TRUE(TextsEqual(all, kImpedancje).empty());
    EXPECT_TRUE(TextsEqual(all, kNapiecia).empty());

    // Currents: rows 3 mm apart, shown without the sign of the real part.
    ExpectText(all, "I/#D/1/#-/ =", 57.5L, 140, kLeftTop);
    ExpectText(all, "I/#D/2/#-/ =", 57.5L, 143, kLeftTop);
    ExpectText(all, "I/#D/3/#-/ =", 57.5L, 146, kLeftTop);
    ExpectText(all, "1.500 A", 89.5L, 140, kRightTop);
    ExpectText(all, "2.000 A", 89.5L, 143, kRightTop);
    ExpectText(all, "500.000m A", 89.5L, 146, kRightTop);
    EXPECT_EQ(TextAt(all, "1.500 A").FontColor, clGreen);
    EXPECT_EQ(TextAt(all, "1.500 A").FontStyle, fsBold);
    EXPECT_EQ(ExpectText(all, "2.000 A", 160, 146, kRightTop).FontColor, 0u);

    ExpectText(all, "U/#D/1/#-/ =", 92, 140, kLeftTop);
    ExpectText(all, "15.000 V", 124, 140, kRightTop);
    EXPECT_EQ(TextAt(all, "15.000 V").FontColor, clBlue);

    // The line under the branch rows passes below the last one's subscript.
    const auto lines = OfCode(all, pcLine);
    int under = 0;
    for (const auto& l : lines)
        if (l.X1 == 91.5L && l.X2 == 124.3L) {
            ++under;
            EXPECT_EQ(l.Y1, 149.8L);
            EXPECT_EQ(l.Y2, 149.8L);
            EXPECT_EQ(l.PenColor, kGrey);
            EXPECT_GT(l.Y1, 146 + EstimateMarkupExtent("U/#D/3/#-/ =", 3).Bottom);
        }
    EXPECT_EQ(under, 1);

    // The current source's voltage, named as on the other pages, with its polarity stated.
    ExpectText(all, "U/#D/J1/#-/ =", 92, 150.3L, kLeftTop);
    ExpectText(all, "3.000 V", 124, 150.3L, kRightTop);
    EXPECT_EQ(TextAt(all, "U/#D/J1/#-/ =").FontColor, clBlue);
    EXPECT_NE(TextAt(all, PageText(TReportText::SourceVoltageNote)).Code, 0);

    // Parameters in branch order, 3 mm apart in DC, values as stored.
    ExpectText(all, "R/#D/1 /#-/=", 126.5L, 140, kLeftTop);
    ExpectText(all, "10.000 /$S/W", 160, 140, kRightTop);
    ExpectText(all, "E/#D/1 /#-/=", 126.5L, 143, kLeftTop);
    ExpectText(all, "9.000 V", 160, 143, kRightTop);
    ExpectText(all, "J/#D/1 /#-/=", 126.5L, 146, kLeftTop);
    ExpectText(all, "2.000 A", 160, 146, kRightTop);
    EXPECT_EQ(TextAt(all, "R/#D/1 /#-/=").FontColor, 0u);
    EXPECT_TRUE(TextsEqual(all, "/$S/w/$-/ =").empty());

    EXPECT_EQ(ed.Report->ViewCount(), 1);
}

TEST_F(ReportTest, DcValuesOfARealSolution) {
    // 9 V source and 10 ohm in one loop: 0.9 A and 9 V across the resistor.
    CircuitBuilder b(ed.Uklad);
    const int32_t a = b.Node(0, 0), c = b.Node(96, 0);
    b.Resistor(b.Branch({a, c}), 10, "1");
    b.Source(b.Branch({c, b.Bend(96, 48), b.Bend(0, 48), a}), Cmplx(9, 0), "1", 1, Seg(2));
    b.Loop({0, 1});
    ed.Analysis = Solved(ed.Uklad, false);
    BuildReport(ed);
    const auto all = Page3();
    ExpectText(all, "900.000m A", 89.5L, 140, kRightTop);
    ExpectText(all, "9.000 V", 124, 140, kRightTop);
}

TEST_F(ReportTest, LoopCurrentsCirculateOnTheDiagramWithTheirNames) {
    ThreeBranches(ed.Uklad);
    ed.Uklad.Oczka = {{0, 1}, {2, 0}, {7}};  // the last names no branch: no arrow for it
    BuildReport(ed);
    const auto all = Page3();
    const auto first = TextsEqual(all, "I/#D/I");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Justify, tjCenter | tjMiddle);
    // In the middle of the upper window (board 0..144 by 0..48), a third of 16 mm per step.
    EXPECT_NEAR(static_cast<double>(first[0].X1), 72.0 / 48 * 16 / 3, 1e-9);
    EXPECT_NEAR(static_cast<double>(first[0].Y1), 140 + 24.0 / 48 * 16 / 3, 1e-9);
    EXPECT_EQ(TextsEqual(all, "I/#D/II").size(), 1u);
    EXPECT_TRUE(TextsEqual(all, "I/#D/III").empty());
}

// Two branches: a voltage source on A-B, and R, L and a current source on the way back.
void TwoBranchesAc(TUklad& u, TAnalysis& r) {
    CircuitBuilder b(u);
    const int32_t a = b.Node(0, 0), c = b.Node(96, 0);
    const int32_t g0 = b.Branch({a, c});
    const int32_t g1 = b.Branch({c, b.Bend(96, 96), b.Bend(0, 96), a});
    b.Source(g0, Cmplx(10, 0), "1");
    b.Resistor(g1, 5, "1", Seg(1));
    b.Inductor(g1, 0.025L, "1", Seg(2));
    b.CurrentSource(g1, Cmplx(2, 0), "1", 1, Seg(3));
    u.Pulsacja = 200;
    r.BranchCurrents = {{1, -1}, {-1, 1}};
    r.BranchVoltages = {{-3, 4}, {10, 0}};
    r.BranchImpedances = {{0, 0}, {5, 5}};
    r.SourceVoltages = {{3, 4}};
}

TEST_F(ReportTest, AcImpedanceViewPutsVoltageHeadingUnderTheImpedances) {
    TwoBranchesAc(ed.Uklad, ed.Analysis);
    ed.AcMode = true;
    ed.ImpOn = true;
    BuildReport(ed);
    const auto all = Page3();

    ExpectText(all, kImpedancje, 92, 133, kLeftTop);
    ExpectText(all, kNapiecia, 92, 151.8L, kLeftTop);
    ExpectText(all, "Z/#D/1/#-/ =", 92, 140, kLeftTop);
    ExpectText(all, "Z/#D/2/#-/ =", 92, 145.5L, kLeftTop);
    // The imaginary part on its own line after its sign.
    ExpectText(all, "0.000   ", 124, 140, kRightTop);
    ExpectText(all, "+ 0.000j /$S/W", 124, 142.5L, kRightTop);
    ExpectText(all, "5.000   ", 124, 145.5L, kRightTop);
    ExpectText(all, "+ 5.000j /$S/W", 124, 148, kRightTop);
    EXPECT_EQ(TextAt(all, "+ 5.000j /$S/W").FontColor, clRed);
    EXPECT_TRUE(TextsEqual(all, "U/#D/1/#-/ =").empty());

    bool line = false;
    for (const auto& l : OfCode(all, pcLine))
        if (l.X1 == 91.5L && l.X2 == 124.3L) line = l.Y1 == 151.8L && l.Y2 == 151.8L;
    EXPECT_TRUE(line);

    ExpectText(all, "U/#D/J1/#-/ =", 92, 157.3L, kLeftTop);
    ExpectText(all, "3.000   ", 124, 157.3L, kRightTop);
    ExpectText(all, "+ 4.000j V", 124, 159.8L, kRightTop);

    // Currents in the arrow's direction: the imaginary part takes the real part's sign.
    const auto ones = TextsEqual(all, "1.000   ");
    ASSERT_EQ(ones.size(), 2u);
    EXPECT_EQ(ones[0].Y1, 140);
    EXPECT_EQ(ones[1].Y1, 145.5L);
    const auto ims = TextsEqual(all, "- 1.000j A");
    ASSERT_EQ(ims.size(), 2u);
    EXPECT_EQ(ims[0].Y1, 142.5L);
    EXPECT_EQ(ims[1].Y1, 148);
    EXPECT_EQ(ims[0].X1, 89.5L);
}

// Without a current source nothing follows the branch rows: no "NAPIĘCIA" under the impedances,
// no line closing them off, no note on the sources' polarity.
TEST_F(ReportTest, NoCurrentSourceNoHeadingOrLineUnderTheBranchRows) {
    for (bool imp : {false, true}) {
        SCOPED_TRACE(imp ? "impedance view" : "voltages");
        TReportBench e;
        TwoBranchesAc(e.Uklad, e.Analysis);
        // The current source taken off its branch and the list.
        e.Uklad.Galezie[1].Elementy.pop_back();
        e.Uklad.Elementy.pop_back();
        e.AcMode = true;
        e.ImpOn = imp;
        BuildReport(e);
        const auto all = Drawings(e.Page.Pages().at(3));
        EXPECT_EQ(TextsEqual(all, kImpedancje).size(), imp ? 1u : 0u);
        EXPECT_EQ(TextsEqual(all, kNapieciaZI).size(), imp ? 0u : 1u);
        EXPECT_TRUE(TextsEqual(all, kNapiecia).empty());
        for (const auto& l : OfCode(all, pcLine)) EXPECT_FALSE(l.X1 == 91.5L && l.X2 == 124.3L);
        EXPECT_TRUE(TextsEqual(all, PageText(TReportText::SourceVoltageNote)).empty());
    }
}

TEST_F(ReportTest, AcWithoutImpedanceViewListsBranchVoltages) {
    TwoBranchesAc(ed.Uklad, ed.Analysis);
    ed.AcMode = true;
    ed.ImpOn = false;
    BuildReport(ed);
    const auto all = Page3();

    EXPECT_TRUE(TextsEqual(all, kImpedancje).empty());
    ExpectText(all, kNapieciaZI, 92, 133, kLeftTop);
    ExpectText(all, "U/#D/1/#-/ =", 92, 140, kLeftTop);
    // Each voltage in its branch's reference direction, the current's: branch 1 keeps its
    // direction (Re I > 0), branch 2 is turned round (Re I < 0), both parts alike.
    ExpectText(all, "-3.000   ", 124, 140, kRightTop);
    ExpectText(all, "+ 4.000j V", 124, 142.5L, kRightTop);
    EXPECT_EQ(ExpectText(all, "-10.000   ", 124, 145.5L, kRightTop).FontColor, clBlue);
    ExpectText(all, "+ 0.000j V", 124, 148, kRightTop);
    // Without the impedance block the source voltages follow the branch voltages directly.
    ExpectText(all, "U/#D/J1/#-/ =", 92, 152.3L, kLeftTop);
}

TEST_F(ReportTest, AcParameterColumnStartsWithOmegaAndStepsByElementClass) {
    TwoBranchesAc(ed.Uklad, ed.Analysis);
    ed.AcMode = true;
    BuildReport(ed);
    const auto all = Page3();

    ExpectText(all, "/$S/w/$-/ =", 126.5L, 140, kLeftTop);
    ExpectText(all, "200.000 rad//s", 160, 140, kRightTop);
    ExpectText(all, "E/#D/1 /#-/=", 126.5L, 143, kLeftTop);
    ExpectText(all, "10.000   ", 160, 143, kRightTop);
    ExpectText(all, "+ 0.000j V", 160, 145.5L, kRightTop);
    // A source row takes 5.5 mm, a resistor or inductor row 3 mm.
    ExpectText(all, "R/#D/1 /#-/=", 126.5L, 148.5L, kLeftTop);
    ExpectText(all, "5.000 /$S/W", 160, 148.5L, kRightTop);
    ExpectText(all, "L/#D/1 /#-/=", 126.5L, 151.5L, kLeftTop);
    ExpectText(all, "25.000m H", 160, 151.5L, kRightTop);
    ExpectText(all, "J/#D/1 /#-/=", 126.5L, 154.5L, kLeftTop);
    ExpectText(all, "2.000   ", 160, 154.5L, kRightTop);
    ExpectText(all, "+ 0.000j A", 160, 157, kRightTop);

    // The imaginary line of a source is recorded before its real part.
    size_t im = 0, re = 0;
    for (size_t k = 0; k < all.size(); ++k) {
        if (all[k].Text == "+ 0.000j V") im = k;
        if (all[k].Text == "10.000   " && all[k].X1 == 160) re = k;
    }
    EXPECT_LT(im, re);
}

// Branch 0 runs right from (0, 0) to (96, 0); branch 1 returns down, left and up.
void TwoBranchesDc(TUklad& u) {
    CircuitBuilder b(u);
    const int32_t a = b.Node(0, 0), c = b.Node(96, 0);
    b.Branch({a, c});
    b.Branch({c, b.Bend(96, 48), b.Bend(0, 48), a});
}

struct ArrowCase {
    Extended current;
    Extended tipDx;     // tip relative to the segment's middle (5.333.., 140)
    Extended strokeDx;  // stroke ends relative to the tip
    const char* row;
};

class ReportArrowTest : public ReportTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ReportArrowTest, ArrowFollowsTheSignOfTheRealPart) {
    const ArrowCase& k = GetParam();
    TwoBranchesDc(ed.Uklad);
    ed.Analysis.BranchCurrents = {{k.current, 0}, {1, 0}};
    ed.Analysis.BranchVoltages = {{0, 0}, {0, 0}};
    BuildReport(ed);
    const auto all = Page3();

    const Extended mx = 48.0L / 48 * 16 / 3;
    const TRecorded label = TextAt(all, "I/#D/1");
    ASSERT_EQ(label.Code, pcMarkupText);
    EXPECT_EQ(label.FontColor, clGreen);
    EXPECT_EQ(label.FontStyle, 0);

    // The two strokes of the head start at the tip and lie 1 mm either side of the segment.
    std::vector<TRecorded> strokes;
    for (const auto& l : OfCode(all, pcLine))
        if (std::fabs(l.X1 - (mx + k.tipDx)) < 1e-12 && std::fabs(l.Y1 - 140) < 1e-12)
            strokes.push_back(l);
    ASSERT_EQ(strokes.size(), 2u);
    for (const auto& s : strokes) {
        EXPECT_NEAR(s.X2 - s.X1, k.strokeDx, 1e-12);
        EXPECT_NEAR(std::fabs(s.Y2 - 140), 1, 1e-12);
        EXPECT_EQ(s.PenColor, clGreen);
        EXPECT_EQ(s.PenWidth, 0.18L);
    }
    // The label beside its tip, off both arrow heads (branch 2's points down from the corner).
    const TBox box = BoxOf(label);
    EXPECT_LT(GapTo(box, mx + k.tipDx, 140), 2.5L);
    for (const auto& l : OfCode(all, pcLine)) {
        // The heads' strokes are the slanting lines; the wiring runs along the grid.
        if (l.PenColor != clGreen || l.X1 == l.X2 || l.Y1 == l.Y2) continue;
        EXPECT_FALSE(SegmentCrossesBox(l.X1, l.Y1, l.X2, l.Y2, box));
    }
    EXPECT_NE(TextAt(all, k.row).Code, 0);
}

INSTANTIATE_TEST_SUITE_P(Signs, ReportArrowTest,
                         ::testing::Values(ArrowCase{2, 1.2L, -1.2L, "2.000 A"},
                                           ArrowCase{-2, -1.2L, 1.2L, "2.000 A"}));

TEST_F(ReportTest, DiagramScalesTheWiringAndTurnsArrowsWithTheSegment) {
    TwoBranchesDc(ed.Uklad);
    ed.Analysis.BranchCurrents = {{1, 0}, {1, 0}};
    ed.Analysis.BranchVoltages = {{0, 0}, {0, 0}};
    BuildReport(ed);
    const auto all = Page3();

    // Branch 1's first segment runs down from (96, 0) to (96, 48): 16/3 mm to the page.
    const Extended x = 2 * 16 / 3.0L;
    bool seen = false;
    for (const auto& l : OfCode(all, pcLine))
        if (std::fabs(l.X1 - x) < 1e-12 && l.Y1 == 140 && std::fabs(l.X2 - x) < 1e-12 &&
            std::fabs(l.Y2 - (140 + 16 / 3.0L)) < 1e-12)
            seen = true;
    EXPECT_TRUE(seen);
    // The tip is 1.2 mm further down the segment from its middle.
    const TRecorded label = TextAt(all, "I/#D/2");
    EXPECT_NEAR(label.X1, x + 1, 1e-12);
    EXPECT_NEAR(label.Y1, 140 + 8 / 3.0L + 1.2L + 1, 1e-12);
}

TEST_F(ReportTest, ZeroCurrentGetsLabelButNoArrow) {
    TwoBranchesDc(ed.Uklad);
    // Branch 2's current is rounding noise beside branch 1's.
    ed.Analysis.BranchCurrents = {{1, 0}, {-1e-13L, 0}};
    ed.Analysis.BranchVoltages = {{0, 0}, {0, 0}};
    BuildReport(ed);
    const auto all = Page3();
    EXPECT_NE(TextAt(all, "I/#D/1").Code, 0);
    EXPECT_NE(TextAt(all, "I/#D/2").Code, 0);
    int diagramLines = 0;
    for (const auto& l : OfCode(all, pcLine)) diagramLines += l.PenColor == clGreen;
    EXPECT_EQ(diagramLines, 4 + 2);  // the four wiring segments and branch 1's arrow head
    EXPECT_EQ(TextsEqual(all, "0.000 A").size(), 1u);
}

// 20 V (with an imaginary part DC drops), 1 kΩ, C1 parallel to 3 kΩ, 1 kΩ: 4 mA, U_C1 = 12 V.
void CapacitorDivider(TUklad& u) {
    CircuitBuilder b(u);
    const int32_t a = b.Node(144, 48), c = b.Node(144, 240);
    const int32_t g0 = b.Branch({a, b.Bend(0, 48), b.Bend(0, 240), c});
    const int32_t g1 = b.Branch({a, c});
    const int32_t g2 = b.Branch({a, b.Bend(288, 48), b.Bend(288, 240), c});
    b.Source(g0, {20, 3}, "1", -1, Seg(2));
    b.Resistor(g0, 1000, "1", Seg(1));
    b.Resistor(g0, 1000, "2", Seg(3));
    b.Capacitor(g1, 1e-6L, "1");
    b.Resistor(g2, 3000, "3", Seg(2));
    b.Loop({0, 1});
    b.Loop({1, 2});
}

// The DC sheet of a circuit with a capacitor: its voltage under the branch voltages, its open
// branch's arrow for the direction of that voltage, the rule once under the note, and the
// source whose imaginary part was dropped; none of it in AC.
TEST_F(ReportTest, DcSheetShowsCapacitorVoltagesTheRuleAndTheDroppedImaginaryParts) {
    CapacitorDivider(ed.Uklad);
    ClearFpuErrors();
    ed.Analysis = Solved(ed.Uklad, false);
    BuildReport(ed);
    auto all = Page3();
    ExpectText(all, "I/#D/2/#-/ =", 57.5L, 143, kLeftTop);
    ExpectText(all, "0.000 A", 89.5L, 143, kRightTop);
    ExpectText(all, "4.000m A", 89.5L, 146, kRightTop);
    ExpectText(all, "U/#D/2/#-/ =", 92, 143, kLeftTop);
    ExpectText(all, "12.000 V", 124, 143, kRightTop);
    // Under the line that ends the branch rows.
    const TRecorded uc = ExpectText(all, "U/#D/C1/#-/ =", 92, 150.3L, kLeftTop);
    EXPECT_EQ(uc.FontColor, clBlue);
    const TRecorded value = ExpectText(all, "12.000 V", 124, 150.3L, kRightTop);
    EXPECT_EQ(value.FontColor, clBlue);
    ExpectText(all, PageText(TReportText::ReferenceNoteDc), 57, 218.5L, kLeftTop);
    EXPECT_TRUE(TextsEqual(all, PageText(TReportText::ReferenceNote)).empty());
    ExpectText(all, Utf8ToCp1250Lossy("DC: kondensator – przerwa, cewka – zwarcie"), 57, 221.5L,
               kLeftTop);
    ExpectText(all,
               Utf8ToCp1250Lossy("DC: pominięto części urojone wartości E/#D/1/#-/ (użyto części "
                                 "rzeczywistych)."),
               57, 224.5L, kLeftTop);
    // Seven wiring segments and three arrow heads: the capacitor's branch has one too.
    int diagramLines = 0;
    for (const auto& l : OfCode(all, pcLine)) diagramLines += l.PenColor == clGreen;
    EXPECT_EQ(diagramLines, 7 + 3 * 2);

    // Without an imaginary part there is nothing to say about it; the rule stays.
    static_cast<TZrodlo&>(*ed.Uklad.Elementy[0]).Wartosc = {20, 0};
    ed.Analysis = Solved(ed.Uklad, false);
    BuildReport(ed);
    all = Page3();
    EXPECT_EQ(TextsEqual(all, PageText(TReportText::DcRule)).size(), 1u);
    for (const TRecorded& t : OfCode(all, pcMarkupText))
        EXPECT_EQ(t.Text.find("urojone"), std::string::npos) << t.Text;

    ed.AcMode = true;
    ed.Uklad.Pulsacja = 1000;
    ed.Analysis = Solved(ed.Uklad, true);
    BuildReport(ed);
    all = Page3();
    EXPECT_TRUE(TextsEqual(all, PageText(TReportText::DcRule)).empty());
    EXPECT_TRUE(TextsEqual(all, "U/#D/C1/#-/ =").empty());
    EXPECT_EQ(TextsEqual(all, PageText(TReportText::ReferenceNote)).size(), 1u);
}

TEST_F(ReportTest, WithoutResultsOnlyFramesHeadingsWiringAndParametersAreRecorded) {
    ThreeBranches(ed.Uklad);
    BuildReport(ed);
    const auto all = Page3();
    EXPECT_EQ(OfCode(all, pcRectangle).size(), 4u);
    EXPECT_NE(TextAt(all, kNapieciaZI).Code, 0);
    EXPECT_NE(TextAt(all, "R/#D/1 /#-/=").Code, 0);
    EXPECT_NE(TextAt(all, "J/#D/1 /#-/=").Code, 0);
    for (const auto& r : all) {
        EXPECT_EQ(r.Text.find("I/#D/"), std::string::npos) << r.Text;
        EXPECT_EQ(r.Text.find("U/#D/"), std::string::npos) << r.Text;
        if (r.Code == pcLine) {
            EXPECT_EQ(r.PenColor, clGreen);
        }
    }
    // 1 + 3 + 3 wiring segments.
    EXPECT_EQ(OfCode(all, pcLine).size(), 7u);
}

TEST_F(ReportTest, CurrentsForOtherBranchCountDrawOnlyTheWiring) {
    ThreeBranches(ed.Uklad);
    ed.Analysis.BranchCurrents = {{1, 0}, {1, 0}};
    ed.Analysis.BranchVoltages = {{1, 0}, {1, 0}};
    BuildReport(ed);
    const auto all = Page3();
    EXPECT_EQ(TextAt(all, "I/#D/1").Code, 0);
    EXPECT_NE(TextAt(all, "I/#D/2/#-/ =").Code, 0);
}

TEST_F(ReportTest, ShortVoltageArrayIsNotReadPastItsEnd) {
    ThreeBranches(ed.Uklad);
    ed.Analysis.BranchCurrents = {{1, 0}, {2, 0}, {3, 0}};
    ed.Analysis.BranchVoltages = {{4, 0}};
    BuildReport(ed);
    const auto all = Page3();
    EXPECT_NE(TextAt(all, "I/#D/3/#-/ =").Code, 0);
    EXPECT_NE(TextAt(all, "U/#D/1/#-/ =").Code, 0);
    EXPECT_EQ(TextAt(all, "U/#D/2/#-/ =").Code, 0);

    ed.AcMode = true;  // impedance view with no impedances at all
    BuildReport(ed);
    EXPECT_EQ(TextAt(Page3(), "Z/#D/1/#-/ =").Code, 0);
}

// The report's own page set: the grid of points and the circuit as the board prints it (no
// highlights) before the results page, and views that name its pages.
TEST_F(ReportTest, OwnPagesHoldTheGridAndTheCircuitAsPrinted) {
    ThreeBranches(ed.Uklad);
    ed.Analysis.BranchCurrents = {{1.5, 0}, {-2, 0}, {0.5, 0}};
    ed.Analysis.BranchVoltages = {{15, 0}, {0, 0}, {0, 0}};
    ed.Lista.Add("1").Selected = true;  // a selection the board would mark
    BuildReport(ed);
    TLumoPage board;
    SetupBoardPage(board);
    RecordBoardGrid(board);
    RecordCircuitPages(board, ed.Uklad, &ed.BoardPicture, TCircuitMarks{});
    for (int32_t p = 0; p <= 2; ++p) {
        const std::vector<TPgEl>& a = board.Pages()[p].Elements;
        const std::vector<TPgEl>& r = ed.Page.Pages()[p].Elements;
        ASSERT_EQ(a.size(), r.size()) << "page " << p;
        for (size_t k = 0; k < a.size(); ++k)
            EXPECT_TRUE(a[k].Code == r[k].Code && a[k].Data == r[k].Data) << p << ", " << k;
    }
    EXPECT_FALSE(ed.Page.Pages()[1].Elements.empty());
    EXPECT_FALSE(ed.Page.Pages()[2].Elements.empty());

    // DC: the composite view alone.
    TReport& report = *ed.Report;
    ASSERT_EQ(report.ViewCount(), 1);
    EXPECT_EQ(report.ViewPages(0, true), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(report.ViewPages(0, false), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(report.ViewPages(1, false).empty());
    EXPECT_TRUE(report.ViewPages(-1, false).empty());
    EXPECT_EQ(TReport::ViewCaption(0), "#1");
    EXPECT_EQ(TReport::ViewCaption(11), "#12");
}

}  // namespace

TEST_F(ReportTest, ArrowTakesItsDirectionFromItsOwnSegment) {
    // Branch 2 runs rightwards on the grid line of branch 1, which runs leftwards: a search at
    // branch 2's midpoint finds branch 1 first, whose direction is the opposite.
    CircuitBuilder b(ed.Uklad);
    b.Branch({b.Node(192, 0), b.Node(0, 0)});
    b.Branch({b.Node(48, 0), b.Node(144, 0)});
    ed.Analysis.BranchCurrents = {{1, 0}, {0.02L, 0}};
    ed.Analysis.BranchVoltages = {{0, 0}, {0, 0}};
    BuildReport(ed);
    const auto all = Page3();
    // Midpoint at 96 board units, 32/3 mm; branch 2's tip 1.2 mm further right, branch 1's
    // 1.2 mm left: each head's strokes reach back from its own tip.
    const Extended mx = 32 / 3.0L;
    int right = 0, left = 0;
    for (const auto& l : OfCode(all, pcLine)) {
        right +=
            std::fabs(l.X1 - (mx + 1.2L)) < 1e-12 && l.Y1 == 140 && std::fabs(l.X2 - mx) < 1e-12;
        left +=
            std::fabs(l.X1 - (mx - 1.2L)) < 1e-12 && l.Y1 == 140 && std::fabs(l.X2 - mx) < 1e-12;
    }
    EXPECT_EQ(right, 2);
    EXPECT_EQ(left, 2);
    // The two labels of the one midpoint do not cover each other.
    EXPECT_FALSE(BoxOf(TextAt(all, "I/#D/1")).Overlaps(BoxOf(TextAt(all, "I/#D/2"))));
}

TEST_F(ReportTest, LabelsOnTheLastColumnAndRowStayInsideTheirFrames) {
    // A branch down the last column (10) and one along the last row (7).
    CircuitBuilder b(ed.Uklad);
    const int32_t top = b.Node(10 * 48, 0), bottom = b.Node(10 * 48, 7 * 48);
    b.Resistor(b.Branch({top, bottom}), 10, "1");
    b.Resistor(b.Branch({bottom, b.Node(8 * 48, 7 * 48)}), 10, "2");
    ed.Analysis.BranchCurrents = {{1, 0}, {1, 0}};
    ed.Analysis.BranchVoltages = {{10, 0}, {10, 0}};
    BuildReport(ed);
    // The diagram label of branch 1 ends left of its arrow, clear of the currents column.
    const TRecorded diagram = TextAt(Page3(), "I/#D/1");
    EXPECT_EQ(diagram.Justify & tjRight, tjRight);
    EXPECT_LT(diagram.X1, 55.55L);
    // On the board: the label of the element on column 10 is right-aligned left of it; the
    // one on row 7 goes above its symbol.
    const auto board = Drawings(ed.Page.Pages().at(2));
    const TRecorded r1 = TextAt(board, "R/#D/1");
    EXPECT_EQ(r1.Justify & tjRight, tjRight);
    EXPECT_NEAR(r1.X1, 160 - 4, 1e-9);
    const TRecorded r2 = TextAt(board, "R/#D/2");
    EXPECT_EQ(r2.Justify & tjRight, 0);
    EXPECT_LT(r2.Y1 + 6, 113.5L);
}

namespace {

// Labels with three-digit branch numbers beside the widest values a column prints: in every
// row each label ends before the value right of it begins, measured in the page font, in
// either language.
class ReportRowWidthTest : public ::testing::TestWithParam<std::tuple<bool, TLanguage>> {};

// The labels of the tables' rows checked against the values right of them; their count.
int LabelsClearingTheirValues(const TReportBench& ed) {
    int labels = 0;
    for (const int32_t p : ResultsPages(ed.Page)) {
        const std::vector<TRecorded> texts = OfCode(Drawings(ed.Page.Pages()[p]), pcMarkupText);
        for (const TRecorded& l : texts) {
            if (l.Justify & tjRight || (l.Text.find("/#-/ =") == std::string::npos &&
                                        l.Text.find("/#-/=") == std::string::npos))
                continue;
            ++labels;
            const Extended end = l.X1 + MarkupWidth(l.Text, l.FontHeight);
            for (const TRecorded& v : texts)
                if (v.Y1 == l.Y1 && v.X1 > l.X1 && v.X1 < l.X1 + 40 && (v.Justify & tjRight)) {
                    const Extended begin = v.X1 - MarkupWidth(v.Text, v.FontHeight);
                    EXPECT_LT(end + 0.5L, begin) << l.Text << " | " << v.Text;
                }
        }
    }
    return labels;
}

TEST_P(ReportRowWidthTest, LabelsClearTheirValues) {
    const TLanguage saved = CurrentLanguage();
    SetLanguage(std::get<1>(GetParam()));
    TReportBench ed;
    ed.AcMode = std::get<0>(GetParam());
    CircuitBuilder b(ed.Uklad);
    const int32_t a = b.Node(0, 0), c = b.Node(96, 0);
    const std::size_t n = 157;
    for (std::size_t k = 0; k < n; ++k) b.Resistor(b.Branch({a, c}), 10, std::to_string(k + 1));
    // -999.999m: the most characters FormatValue gives.
    ed.Analysis.BranchCurrents.assign(n, {-0.999999L, -0.999999L});
    ed.Analysis.BranchVoltages.assign(n, {-0.999999L, -0.999999L});
    ed.Analysis.BranchImpedances.assign(n, {-0.999999L, -0.999999L});
    BuildReport(ed);
    EXPECT_GE(LabelsClearingTheirValues(ed), static_cast<int>(2 * n));
    SetLanguage(saved);
}

// Element names of every length up to the file's 255 bytes: the parameters' and the current
// sources' labels end before their values, a long name shortened.
TEST_P(ReportRowWidthTest, NamedLabelsClearTheirValues) {
    const TLanguage saved = CurrentLanguage();
    SetLanguage(std::get<1>(GetParam()));
    TReportBench ed;
    ed.AcMode = std::get<0>(GetParam());
    CircuitBuilder b(ed.Uklad);
    const int32_t a = b.Node(0, 0), c = b.Node(96, 0);
    const std::string names[] = {
        "1", "obc", "wewnetrzny", "zrodlo_glowne", std::string(40, 'x'), std::string(255, 'W')};
    for (const std::string& name : names) {
        const int32_t g = b.Branch({a, c});
        b.Source(g, {-999.999L, -999.999L}, name);
        b.Resistor(g, 999.999L, name);
        b.CurrentSource(g, {-0.999999L, -0.999999L}, name);
    }
    const std::size_t n = std::size(names);
    ed.Analysis.BranchCurrents.assign(n, {-0.999999L, -0.999999L});
    ed.Analysis.BranchVoltages.assign(n, {-0.999999L, -0.999999L});
    ed.Analysis.BranchImpedances.assign(n, {-0.999999L, -0.999999L});
    ed.Analysis.SourceVoltages.assign(n, {-999.999L, -999.999L});
    BuildReport(ed);
    // Branch rows, three parameters and a source voltage for each name.
    EXPECT_GE(LabelsClearingTheirValues(ed), static_cast<int>(5 * n));
    SetLanguage(saved);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReportRowWidthTest,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values(TLanguage::Polish,
                                                              TLanguage::English)));

}  // namespace

namespace {

struct MeshCase {
    const char* name;
    bool ac, imp;
    TLanguage language = TLanguage::Polish;
};

class FullMeshReportTest : public ::testing::TestWithParam<MeshCase> {};

// The full 11 x 8 mesh: 157 branch rows, 157 voltage or impedance rows and 314 element rows
// go on over pages after the results page; on every page each row lies inside its column's
// frame and above the note on directions, and each row is there exactly once. The waveform
// pages and the pages that show the work follow them.
TEST_P(FullMeshReportTest, TablesContinueOnPagesOfTheirOwn) {
    const MeshCase& mc = GetParam();
    const TLanguage saved = CurrentLanguage();
    SetLanguage(mc.language);
    TReportBench ed;
    ed.AcMode = mc.ac;
    ed.ImpOn = mc.imp;
    ed.Uklad = bench::FullMesh();
    if (mc.ac)
        ed.Analysis = Solved(ed.Uklad, true);
    else
        ed.Analysis = Solved(ed.Uklad, false);
    for (size_t i = 0; i < ed.Uklad.Galezie.size(); ++i) ed.Lista.Add(std::to_string(i + 1));
    ed.Lista.Items[0].Selected = true;
    BuildReport(ed);

    const std::vector<int32_t> pages = ResultsPages(ed.Page);
    ASSERT_GE(pages.size(), 3u) << "the element rows need more than two pages";
    std::map<std::string, int> rows;
    for (const int32_t p : pages) {
        const auto all = Drawings(ed.Page.Pages()[p]);
        std::vector<TRecorded> frames;
        for (const TRecorded& r : OfCode(all, pcRectangle))
            if (r.X1 >= 57) frames.push_back(r);  // the three table columns, not the diagram
        ASSERT_FALSE(frames.empty()) << "page " << p;
        const std::string note =
            PageText(mc.ac ? TReportText::ReferenceNote : TReportText::ReferenceNoteDc);
        const auto notes = TextsEqual(all, note);
        // The column heads, continued ones too, end inside their frames in either language
        // (the title band, centred above the page, heads no column).
        for (const TRecorded& t : OfCode(all, pcTextOut))
            for (const TRecorded& f : frames)
                if (t.X1 >= f.X1 && t.X1 <= f.X2 && t.Y1 < f.Y1 && !(t.Justify & tjCenter)) {
                    EXPECT_LT(t.X1 + EstimateMarkupExtent(t.Text, t.FontHeight).Width, f.X2)
                        << "page " << p << ": " << t.Text;
                }
        bool branchRows = false;
        for (const TRecorded& t : OfCode(all, pcMarkupText)) {
            // The notes under the frames: DC writes its note, its rule and the sources whose
            // imaginary parts it dropped in markup.
            if (t.Text == note || t.Text.starts_with("DC: ")) continue;
            const TRecorded* frame = nullptr;
            for (const TRecorded& f : frames)
                if (t.X1 >= f.X1 && t.X1 <= f.X2) frame = &f;
            if (frame == nullptr) continue;                                // the diagram's labels
            if (t.Text == PageText(TReportText::ReferenceNote)) continue;  // under the frames
            const TMarkupExtent ext = EstimateMarkupExtent(t.Text, t.FontHeight);
            EXPECT_GT(t.Y1, frame->Y1) << "page " << p << ": " << t.Text;
            EXPECT_LE(t.Y1 + ext.Bottom, frame->Y2) << "page " << p << ": " << t.Text;
            if (t.X1 < 124.5L) {
                branchRows = true;
                ASSERT_EQ(notes.size(), 1u) << "page " << p;
                EXPECT_LE(t.Y1 + ext.Bottom, notes[0].Y1) << "page " << p << ": " << t.Text;
            }
            if (t.Text.ends_with("=") && !(t.Justify & tjRight)) ++rows[t.Text];
        }
        EXPECT_TRUE(branchRows || notes.empty()) << "page " << p;
    }
    const std::string third = mc.imp ? "Z" : "U";
    for (int k = 1; k <= 157; ++k) {
        EXPECT_EQ(rows["I/#D/" + std::to_string(k) + "/#-/ ="], 1) << k;
        EXPECT_EQ(rows[third + "/#D/" + std::to_string(k) + "/#-/ ="], 1) << k;
    }
    int elementRows = 0;
    for (const auto& [label, count] : rows)
        if (label.ends_with(" /#-/=")) elementRows += count;
    EXPECT_EQ(elementRows, 314);

    // Every page is in the preview's list; the pages after the tables keep their order.
    EXPECT_EQ(ed.Report->ViewCount(), ed.Page.PageCount() - 3);
    const int32_t next = pages.back() + 1;
    ASSERT_LT(next, ed.Page.PageCount());
    const auto after = Drawings(ed.Page.Pages()[next]);
    if (mc.ac) {
        EXPECT_EQ(TextsEqual(after, "I/#D/1/#-/ =").size(), 1u)
            << "the waveform page of branch 1 comes next";
    }
    EXPECT_FALSE(ContinuesTheTables(ed.Page.Pages()[next]));
    SetLanguage(saved);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FullMeshReportTest,
    ::testing::Values(MeshCase{"dc", false, false}, MeshCase{"ac", true, false},
                      MeshCase{"impedances", true, true},
                      MeshCase{"dc_en", false, false, TLanguage::English},
                      MeshCase{"impedances_en", true, true, TLanguage::English}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Branches on every border of the board, with two- and three-digit numbers, their currents
// either way: the arrows and their labels stay inside the diagram's frame.
TEST(ReportDiagram, ArrowsAndLabelsOnTheBordersStayInsideTheFrame) {
    for (const Extended sign : {1.0L, -1.0L}) {
        TReportBench ed;
        CircuitBuilder b(ed.Uklad);
        constexpr int32_t R = 10 * 48, B = 7 * 48;
        const int32_t ends[][4] = {{0, 0, 48, 0}, {240, 0, 288, 0}, {R - 48, 0, R, 0},
                                   {0, B, 48, B}, {240, B, 288, B}, {R - 48, B, R, B},
                                   {0, 0, 0, 48}, {0, 144, 0, 192}, {0, B - 48, 0, B},
                                   {R, 0, R, 48}, {R, 144, R, 192}, {R, B - 48, R, B}};
        // Filler branches first, so that the border branches get numbers up to 112.
        for (int k = 0; k < 100; ++k) b.Branch({b.Node(96, 96), b.Node(144, 96)});
        for (const auto& e : ends) b.Branch({b.Node(e[0], e[1]), b.Node(e[2], e[3])});
        ed.Analysis.BranchCurrents.assign(ed.Uklad.Galezie.size(), {sign, 0});
        ed.Analysis.BranchVoltages.assign(ed.Uklad.Galezie.size(), {1, 0});
        BuildReport(ed);
        const auto all = Drawings(ed.Page.Pages().at(3));
        int labels = 0;
        for (const TRecorded& d : all) {
            const bool line = d.Code == pcLine && d.PenColor == clGreen;
            // The diagram's labels are plain; the currents column, in the same colour, is bold.
            const bool label =
                d.Code == pcMarkupText && d.FontColor == clGreen && (d.FontStyle & fsBold) == 0;
            if (!line && !label) continue;
            Extended left = std::min(d.X1, d.X2), right = std::max(d.X1, d.X2);
            Extended top = std::min(d.Y1, d.Y2), bottom = std::max(d.Y1, d.Y2);
            if (label) {
                ++labels;
                const TMarkupExtent ext = EstimateMarkupExtent(d.Text, d.FontHeight);
                left = d.Justify & tjRight ? d.X1 - ext.Width : d.X1;
                right = left + ext.Width;
                top = d.Y1 + ext.Top;
                bottom = d.Y1 + ext.Bottom;
            }
            EXPECT_GT(left, -1.5L) << d.Text << " " << static_cast<double>(sign);
            EXPECT_GT(top, 138.5L) << d.Text << " " << static_cast<double>(sign);
            EXPECT_LT(right, 55.55L) << d.Text << " " << static_cast<double>(sign);
            EXPECT_LT(bottom, 179) << d.Text << " " << static_cast<double>(sign);
        }
        EXPECT_EQ(labels, 112);
    }
}

// A circuit whose rows fit keeps the one results page: no page continues it, the preview
// lists the composite view alone.
TEST(ReportSmall, OneResultsPage) {
    for (const bool ac : {false, true})
        for (const bool imp : {false, true}) {
            TReportBench ed;
            ed.AcMode = ac;
            ed.ImpOn = imp;
            ThreeBranches(ed.Uklad);
            ed.Analysis.BranchCurrents = {{1.5, 0}, {-2, 0}, {0.5, 0}};
            ed.Analysis.BranchVoltages = {{15, 0}, {0, 0}, {0, 0}};
            ed.Analysis.BranchImpedances = {{10, 0}, {0, 0}, {0, 0}};
            BuildReport(ed);
            EXPECT_EQ(ed.Page.PageCount(), 4) << ac << imp;
            EXPECT_EQ(ed.Page.PageNumber(), 3);
            EXPECT_EQ(ed.Report->ViewCount(), 1);
        }
}

// Small windows side by side, each a loop, and a loop round all of them whose middle is one of
// theirs: on the flow diagram no current label, loop name or arrow head covers another text,
// and each stays inside the frame.
TEST(ReportDiagram, LabelsAndLoopNamesKeepOffOneAnother) {
    for (const int cell : {1, 2}) {
        SCOPED_TRACE("cell of " + std::to_string(cell) + " grid steps");
        TReportBench ed;
        ed.ReportEquations = ed.ReportBalance = false;  // results set by hand, not solved
        CircuitBuilder b(ed.Uklad);
        constexpr int kCells = 5;
        const int32_t s = 48 * cell;
        std::vector<int32_t> top, bottom, rung, upper, lower;
        for (int k = 0; k <= kCells; ++k) {
            top.push_back(b.Node(s * k, 0));
            bottom.push_back(b.Node(s * k, s));
        }
        for (int k = 0; k <= kCells; ++k) rung.push_back(b.Branch({top[k], bottom[k]}));
        for (int k = 0; k < kCells; ++k) {
            upper.push_back(b.Branch({top[k], top[k + 1]}));
            lower.push_back(b.Branch({bottom[k + 1], bottom[k]}));
        }
        TWsk outer{rung[0], rung[kCells]};
        for (int k = 0; k < kCells; ++k) {
            b.Loop({rung[k], upper[k], rung[k + 1], lower[k]});
            outer.push_back(upper[k]);
            outer.push_back(lower[k]);
        }
        std::sort(outer.begin(), outer.end());
        b.Loop(outer);
        const std::size_t n = ed.Uklad.Galezie.size();
        ed.Analysis.BranchCurrents.assign(n, {1, 0});
        ed.Analysis.BranchVoltages.assign(n, {1, 0});
        BuildReport(ed);

        const auto recorded = Drawings(ed.Page.Pages().at(3));
        for (std::size_t k = 1; k <= n; ++k)
            EXPECT_EQ(TextsEqual(recorded, "I/#D/" + std::to_string(k)).size(), 1u) << k;
        EXPECT_EQ(TextsEqual(recorded, "I/#D/VI").size(), 1u);
        std::vector<TDrawnText> diagram;
        for (const TDrawnText& t : DrawnTexts(ed.Page, 3))
            if (t.Box.Left < 55.55L && t.Box.Top > 133 && t.Box.Top < 179) diagram.push_back(t);
        EXPECT_GT(diagram.size(), 2 * n);  // every label: a letter and its number
        EXPECT_EQ(OverlappingTexts(diagram), std::vector<std::string>{});
        for (const TDrawnText& t : diagram)
            EXPECT_TRUE(t.Box.Within({-1.5L, 138.5L, 55.55L, 179})) << t.Text;
        // Arrow heads are the slanting strokes of the diagram's colour, 1.2 mm back and 1 mm
        // aside (longer ones tie a label to its arrow).
        for (const TRecorded& l : OfCode(recorded, pcLine)) {
            const Extended length = std::hypot(l.X2 - l.X1, l.Y2 - l.Y1);
            if (l.PenColor != clGreen || std::fabs(length - std::hypot(1.2L, 1)) > 1e-9) continue;
            for (const TDrawnText& t : diagram)
                EXPECT_FALSE(SegmentCrossesBox(l.X1, l.Y1, l.X2, l.Y2, t.Box)) << t.Text;
        }
    }
}
