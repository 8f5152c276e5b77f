// The worked solution's report pages: after the power balance when asked for, its texts in page
// markup, its steps flowing over pages without a text covering another.
#include "results/StepPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "bench/FullMeshCircuit.h"
#include "platform/Cp1250.h"
#include "platform/Texts.h"
#include "results/DrawnTexts.h"
#include "results/PageDecoder.h"
#include "results/Report.h"
#include "results/ReportBench.h"
#include "results/TextFit.h"
#include "support/CircuitBuilder.h"
#include "support/Solved.h"

namespace {

TEST(StepMarkupTest, TextsTurnIntoPageMarkup) {
    const struct {
        const char* utf8;
        std::string markup;
    } cases[] = {
        {"I₅ = I_II − I_III", "I/#D/5/#-/ = I/#D/II/#-/ - I/#D/III/#-/"},
        {"Z_I,II = jωL₁₂", "Z/#D/I,II/#-/ = j/$S/w/$-/L/#D/12/#-/"},
        {"1/(jωC₃)", "1//(j/$S/w/$-/C/#D/3/#-/)"},
        {"Δ₁ = 3 Ω", "/$S/D/$-//#D/1/#-/ = 3 /$S/W/$-/"},
        {"12/71 A ≈ 169.014 mA", "12//71 A /$S/\xBB/$-/ 169.014 mA"},
        {"w2 ← w2", "w2 /$S/\xAC/$-/ w2"},
        {"Gałąź", Utf8ToCp1250Lossy("Gałąź")},
    };
    for (const auto& c : cases) EXPECT_EQ(StepMarkup(c.utf8), c.markup) << c.utf8;
}

class StepPagesTest : public ::testing::Test {
protected:
    // 10 V into R1 = 10 Ω in series with R5 = 50 Ω ‖ (R3 = 30 Ω + R4 = 40 Ω): two loops, both
    // down R5, so Δ = 60·120 − 50·50 = 4700 and I_I = 10·120 / 4700 = 12/47 A.
    void Bridge() {
        CircuitBuilder b(ed.Uklad);
        const int32_t n0 = b.Node(0, 0), n1 = b.Node(96, 0), n2 = b.Node(96, 96),
                      n3 = b.Node(0, 96), n4 = b.Node(192, 0), n5 = b.Node(192, 96);
        const int32_t g0 = b.Branch({n3, n0}), g1 = b.Branch({n0, n1}), g2 = b.Branch({n1, n2}),
                      g3 = b.Branch({n2, n3}), g4 = b.Branch({n1, n4}), g5 = b.Branch({n4, n5}),
                      g6 = b.Branch({n5, n2});
        b.Source(g0, {10, 0}, "1");
        b.Resistor(g1, 10, "1");
        b.Resistor(g2, 50, "5");
        b.Resistor(g4, 30, "3");
        b.Resistor(g6, 40, "4");
        (void)g3;
        (void)g5;
        b.Loop({g0, g1, g2, g3});
        b.Loop({g2, g4, g5, g6});
        for (int k = 1; k <= 7; ++k) ed.Lista.Add(std::to_string(k));
        ed.Analysis = Solved(ed.Uklad, false);
    }
    std::vector<std::string> PageTexts(int p) {
        std::vector<std::string> r;
        for (const TRecorded& d : Drawings(ed.Page.Pages().at(p)))
            if (d.Code == pcMarkupText || d.Code == pcTextOut) r.push_back(d.Text);
        return r;
    }
    bool AnyPageHas(int from, const std::string& text) {
        for (int p = from; p < ed.Page.PageCount(); ++p)
            for (const std::string& t : PageTexts(p))
                if (t.find(text) != std::string::npos) return true;
        return false;
    }
    void ExpectNoOverlaps(int from) {
        for (int p = from; p < ed.Page.PageCount(); ++p)
            EXPECT_EQ(OverlappingTexts(DrawnTexts(ed.Page, p)), std::vector<std::string>{})
                << "page " << p;
    }

    TReportBench ed;
};

TEST_F(StepPagesTest, StepsFollowTheBalanceOnlyWhenAskedFor) {
    Bridge();
    BuildReport(ed);
    const int without = ed.Page.PageCount();
    EXPECT_FALSE(AnyPageHas(0, Utf8ToCp1250Lossy("ROZWIĄZANIE KROK PO KROKU")));
    ed.ReportSteps = true;
    BuildReport(ed);
    ASSERT_GT(ed.Page.PageCount(), without);
    const std::vector<std::string> first = PageTexts(without);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(AnyPageHas(without, Utf8ToCp1250Lossy("ROZWIĄZANIE KROK PO KROKU")));
    EXPECT_TRUE(AnyPageHas(without, Utf8ToCp1250Lossy("1. Liczba oczek")));
    EXPECT_TRUE(AnyPageHas(without, "b - n + p = 7 - 6 + 1 = 2"));
    // Cramer's rule with the determinant, and the fraction beside the decimal.
    EXPECT_TRUE(AnyPageHas(without, "/$S/D/$-/ = 4700"));
    EXPECT_TRUE(AnyPageHas(without, "I/#D/I/#-/ = 12//47 A /$S/\xBB/$-/ 255.319 mA"));
    EXPECT_TRUE(AnyPageHas(without, "I/#D/3/#-/ = I/#D/I/#-/ + I/#D/II/#-/"));
    EXPECT_TRUE(AnyPageHas(without, Utf8ToCp1250Lossy("7. Sprawdzenie")));
    ExpectNoOverlaps(without);
}

TEST(StepDecimalsTest, APointBetweenDigitsTakesTheSeparator) {
    const TNumberFormat comma{','};
    const struct {
        const char *text, *shown;
    } cases[] = {
        {"(0.032948 - 0.435838j) + (-0.0913295 + 0.506358j)",
         "(0,032948 - 0,435838j) + (-0,0913295 + 0,506358j)"},
        {"I₁ = 12/71 A ≈ 169.014 mA", "I₁ = 12/71 A ≈ 169,014 mA"},
        {"residual 2.9e-20", "residual 2,9e-20"},
        {"r2 ← r2 - (0.666667)·r1", "r2 ← r2 - (0,666667)·r1"},
        // Lists, sentence ends and step numbers keep their points and commas.
        {"Loop I: branches 1, 2.", "Loop I: branches 1, 2."},
        {"5. Solving the system", "5. Solving the system"},
        {"b - n + p = 6 - 4 + 1 = 3.", "b - n + p = 6 - 4 + 1 = 3."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepDecimals(c.text, comma), c.shown);
        EXPECT_EQ(StepDecimals(c.text, kCNumberFormat), c.text);
    }
}

// With the decimal comma, the steps' pages write every number with it, as the sheet does.
TEST_F(StepPagesTest, DecimalCommaOnEveryStepPage) {
    Bridge();
    ed.NumberFormat.DecimalSeparator = ',';
    BuildReport(ed);
    const int without = ed.Page.PageCount();
    ed.ReportSteps = true;
    BuildReport(ed);
    int numbers = 0;
    for (int p = without; p < ed.Page.PageCount(); ++p)
        for (const std::string& t : PageTexts(p))
            for (std::size_t i = 1; i + 1 < t.size(); ++i) {
                const auto digit = [](char c) { return c >= '0' && c <= '9'; };
                if (!digit(t[i - 1]) || !digit(t[i + 1])) continue;
                EXPECT_NE(t[i], '.') << t;
                numbers += t[i] == ',';
            }
    EXPECT_GT(numbers, 10);
}

TEST_F(StepPagesTest, EnglishPages) {
    SetLanguage(TLanguage::English);
    Bridge();
    ed.ReportSteps = true;
    BuildReport(ed);
    EXPECT_TRUE(AnyPageHas(4, "STEP-BY-STEP SOLUTION"));
    EXPECT_TRUE(AnyPageHas(4, "1. The number of loops"));
    EXPECT_FALSE(AnyPageHas(4, Utf8ToCp1250Lossy("1. Liczba oczek")));
    SetLanguage(TLanguage::Polish);
}

// Four meshes in a row, E1 in the first: four unknowns, solved by elimination step by step.
// Each matrix after a step lines its columns up: the bar before the right side stands at one
// place in all its rows, and so does every row's end.
TEST_F(StepPagesTest, EliminationMatricesKeepTheirColumns) {
    CircuitBuilder b(ed.Uklad);
    int32_t top = b.Node(0, 0), bottom = b.Node(0, 96);
    int32_t left = b.Branch({bottom, top});
    b.Source(left, {10, 0}, "1");
    const Extended values[] = {1, 1234.5L, 0.001L, 47, 3.3L};
    for (int32_t k = 1; k <= 4; ++k) {
        const int32_t t = b.Node(96 * k, 0), d = b.Node(96 * k, 96);
        const int32_t gt = b.Branch({top, t}), gv = b.Branch({t, d}), gb = b.Branch({d, bottom});
        b.Resistor(gt, values[k], std::to_string(3 * k - 2));
        b.Resistor(gv, values[k - 1] + values[k], std::to_string(3 * k - 1));
        b.Resistor(gb, 2 * values[k], std::to_string(3 * k));
        b.Loop({left, gt, gv, gb});
        left = gv;
        top = t;
        bottom = d;
    }
    ed.Analysis = Solved(ed.Uklad, false);
    ed.ReportSteps = true;
    BuildReport(ed);
    std::vector<std::string> rows;
    for (int p = 4; p < ed.Page.PageCount(); ++p)
        for (const std::string& t : PageTexts(p))
            if (t.rfind("[ ", 0) == 0 && t.find("| ") != std::string::npos) rows.push_back(t);
    ASSERT_GE(rows.size(), 8u);  // at least two steps of four rows
    ASSERT_EQ(rows.size() % 4, 0u);
    for (std::size_t m = 0; m < rows.size(); m += 4)
        for (std::size_t r = m + 1; r < m + 4; ++r) {
            EXPECT_EQ(MarkupWidth(rows[r].substr(0, rows[r].find('|')), 1),
                      MarkupWidth(rows[m].substr(0, rows[m].find('|')), 1))
                << rows[m] << "\n"
                << rows[r];
            EXPECT_EQ(MarkupWidth(rows[r], 1), MarkupWidth(rows[m], 1));
        }
}

// The full board: seventy loops, the result alone, the steps over many pages.
TEST_F(StepPagesTest, TheFullBoardFlowsOverPages) {
    ed.Uklad = bench::FullMesh();
    ed.Analysis = Solved(ed.Uklad, false);
    ed.ReportSteps = true;
    ed.ReportEquations = false;
    ed.ReportBalance = false;
    BuildReport(ed);
    const int first = 4;
    ASSERT_GT(ed.Page.PageCount(), first + 3);
    EXPECT_TRUE(AnyPageHas(first, Utf8ToCp1250Lossy("7. Sprawdzenie")));
    EXPECT_TRUE(AnyPageHas(first, "LXX"));
    ExpectNoOverlaps(first);
}

}  // namespace
