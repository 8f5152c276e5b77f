// The pages of the other methods (node voltages, superposition, Thévenin/Norton) as BuildReport
// records them after the pages that show the loop method's work.
#include "results/MethodPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Equivalent.h"
#include "platform/Cp1250.h"
#include "platform/Texts.h"
#include "results/DrawnTexts.h"
#include "results/PageDecoder.h"
#include "results/PageFlow.h"
#include "results/Report.h"
#include "results/TextFit.h"
#include "support/CircuitBuilder.h"
#include "support/Solved.h"

namespace {

std::string Cp(const char* utf8) {
    return Utf8ToCp1250Lossy(utf8);
}

class MethodPagesTest : public ::testing::Test {
protected:
    // Two meshes sharing R3: E1 = 10 V alone up the left side, R1, R3 and R2 round it, R4, R5 and
    // J1 = 0.5 A round the right one; nodes 1 to 6 are the corners (points 0 to 5).
    void TwoMeshes(bool ac) {
        CircuitBuilder b(u);
        const int32_t n0 = b.Node(0, 0), n1 = b.Node(96, 0), n2 = b.Node(96, 96),
                      n3 = b.Node(0, 96), n4 = b.Node(192, 0), n5 = b.Node(192, 96);
        const int32_t g0 = b.Branch({n3, n0}), g1 = b.Branch({n0, n1}), g2 = b.Branch({n1, n2}),
                      g3 = b.Branch({n2, n3}), g4 = b.Branch({n1, n4}), g5 = b.Branch({n4, n5}),
                      g6 = b.Branch({n5, n2});
        b.Source(g0, {10, 0}, "1");
        b.Resistor(g1, 1, "1");
        b.Resistor(g2, 3, "3");
        b.Resistor(g3, 2, "2");
        if (ac) b.Inductor(g3, 0.05L, "1");
        b.Resistor(g4, 4, "4");
        b.Resistor(g5, 5, "5");
        b.CurrentSource(g6, {0.5L, 0}, "1");
        b.Loop({g0, g1, g2, g3});
        b.Loop({g2, g4, g5, g6});
        b.Pulsacja(100);
        a = Solved(u, ac);
    }
    // The whole report with these options.
    void Build() {
        report = std::make_unique<TReport>(u, a, options);
        report->Complete();
    }
    int PageCount() const { return report->Pages().PageCount(); }
    std::vector<std::string> Texts(int p) const {
        std::vector<std::string> r;
        for (const TRecorded& d : Drawings(report->Pages().Pages().at(p)))
            if (d.Code == pcMarkupText || d.Code == pcTextOut) r.push_back(d.Text);
        return r;
    }
    bool Has(int p, const std::string& text) const {
        for (const std::string& t : Texts(p))
            if (t.find(text) != std::string::npos) return true;
        return false;
    }

    TUklad u;
    TAnalysis a;
    TReportOptions options;
    std::unique_ptr<TReport> report;
};

TEST_F(MethodPagesTest, NoPagesUnlessAsked) {
    TwoMeshes(false);
    Build();
    EXPECT_EQ(PageCount(), 6);  // board, drawing, sheet, equations, balance
}

TEST_F(MethodPagesTest, EachMethodHasItsPageInDcAndAc) {
    for (bool ac : {false, true}) {
        SCOPED_TRACE(ac ? "AC" : "DC");
        u = TUklad();
        TwoMeshes(ac);
        options.Nodes = true;
        options.Superposition = true;
        options.TheveninA = 2;  // node 3, below R3
        options.TheveninB = 3;  // node 4
        Build();
        // Phasors in AC (no branch shown: none), then the three pages.
        ASSERT_EQ(PageCount(), 9);
        EXPECT_EQ(report->ViewCount(), 6);
        const std::string dot = Cp("·");
        const char* Y = ac ? "Y" : "G";
        const auto sub = [](const std::string& b, const std::string& i) {
            return b + "/#D/" + i + "/#-/";
        };

        // Node 1 is the reference; node 2's row holds the admittances of R1, R3 and R4.
        EXPECT_TRUE(Has(6, Cp("METODA POTENCJAŁÓW WĘZŁOWYCH")));
        EXPECT_TRUE(Has(6, Cp("Węzeł odniesienia (potencjał 0 V): 1;")));
        // Point numbers appear on no drawing: the page says where each node is on the board.
        EXPECT_TRUE(Has(6, Cp("Węzły na płytce (kolumna, wiersz): 1 (1, 1); 2 (3, 1); 3 (3, 3);")))
            << ::testing::PrintToString(Texts(6));
        EXPECT_TRUE(Has(6, "(" + sub(Y, "2") + " + " + sub(Y, "3") + " + " + sub(Y, "5") + ")" +
                               dot + "V/#D/2/#-/"))
            << ::testing::PrintToString(Texts(6));
        // E1 alone in branch 1 (from node 4 to node 1): its current is an extra unknown and its
        // row the voltage between its ends. J1 drives into node 3, its branch's last point.
        EXPECT_TRUE(Has(6, Cp("Gałąź 1 nie ma impedancji: jej prąd I/#D/1/#-/ jest dodatkową")));
        EXPECT_TRUE(Has(6, "V/#D/4/#-/ = -E/#D/1/#-/")) << ::testing::PrintToString(Texts(6));
        EXPECT_TRUE(Has(6, "+ I/#D/1/#-/ = 0"));
        EXPECT_TRUE(Has(6, "= J/#D/1/#-/"));
        EXPECT_TRUE(Has(6, sub(Y, "2") + " = 1//(R/#D/1/#-/) = 1.00000 S"));
        EXPECT_TRUE(Has(6, "V/#D/6/#-/ ="));
        EXPECT_TRUE(Has(6, Cp("Największa różnica prądów gałęzi względem metody oczkowej")));

        EXPECT_TRUE(Has(7, "ZASADA SUPERPOZYCJI"));
        EXPECT_TRUE(Has(7, "E/#D/1/#-/"));
        EXPECT_TRUE(Has(7, "J/#D/1/#-/"));
        EXPECT_TRUE(Has(7, "Suma"));

        const TEquivalent q =
            EquivalentBetween(u, ac ? TAnalysisMode::AC : TAnalysisMode::DC, 100, 2, 3);
        EXPECT_TRUE(Has(8, Cp("SCHEMAT ZASTĘPCZY THEVENINA I NORTONA")));
        EXPECT_TRUE(Has(8, Cp("Zaciski: A = węzeł 3, B = węzeł 4.")));
        EXPECT_TRUE(Has(8, Cp("Węzły na płytce (kolumna, wiersz): 3 (3, 3); 4 (1, 3).")));
        const TComplexStyle style{6, true, TPrefixForm::Markup};
        EXPECT_TRUE(Has(
            8,
            FormatComplex(ac ? q.Eth : TComplex{q.Eth.re, 0}, options.NumberFormat, style) + " V"))
            << ::testing::PrintToString(Texts(8));
        EXPECT_TRUE(Has(8, FormatComplex(q.Zth, options.NumberFormat, style)));
        EXPECT_TRUE(Has(8, "P/#D/max/#-/"));

        // The sources drawn as the board draws them: the EMF one ring, the Norton current
        // source two rings round one centre.
        std::vector<std::pair<Extended, Extended>> centres;
        std::vector<int> rings;
        for (const TRecorded& e : OfCode(Drawings(report->Pages().Pages().at(8)), pcEllipse)) {
            if (e.X2 < 2) continue;  // the terminals' small circles
            const std::pair<Extended, Extended> c{e.X1, e.Y1};
            const auto at = std::find(centres.begin(), centres.end(), c);
            if (at == centres.end()) {
                centres.push_back(c);
                rings.push_back(1);
            } else {
                ++rings[static_cast<size_t>(at - centres.begin())];
            }
        }
        EXPECT_EQ(rings, (std::vector<int>{1, 2}));
    }
}

// Names up to the file's 255 bytes: the balance's and the superposition's tables keep each
// text clear of the others and on the sheet, a long name shortened.
TEST_F(MethodPagesTest, LongNamesStayInTheirCells) {
    for (bool ac : {false, true}) {
        SCOPED_TRACE(ac ? "AC" : "DC");
        u = TUklad();
        TwoMeshes(ac);
        for (std::size_t e = 0; e < u.Elementy.size(); ++e)
            u.Elementy[e]->Nazwa = std::string(e % 2 ? 255 : 30, static_cast<char>('a' + e));
        options.Superposition = true;
        Build();
        int tables = 0;
        for (int p = 0; p < PageCount(); ++p) {
            if (!Has(p, "BILANS MOCY") && !Has(p, "ZASADA SUPERPOZYCJI")) continue;
            ++tables;
            const std::vector<TDrawnText> texts = DrawnTexts(report->Pages(), p);
            // On one line (an AC cell's two lines share their cells' leading).
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_LE(texts[i].Box.Right, kFlowRight + 1) << texts[i].Text;
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    const TBox &a = texts[i].Box, &b = texts[j].Box;
                    const bool oneLine =
                        std::fabs((a.Top + a.Bottom) / 2 - (b.Top + b.Bottom) / 2) < 1;
                    EXPECT_FALSE(oneLine && a.Overlaps(b))
                        << texts[i].Text << " / " << texts[j].Text;
                }
            }
        }
        EXPECT_EQ(tables, 2);
        // The solution's values stand right of the widest unknown, U_J of J1 named by 30
        // letters.
        int solutions = 0;
        for (int p = 0; p < PageCount(); ++p) {
            if (!Has(p, Cp("RÓWNANIA OCZKOWE"))) continue;
            const std::vector<TRecorded> all = Drawings(report->Pages().Pages().at(p));
            for (const TRecorded& l : all) {
                if (l.Text.rfind("U/#D/J", 0) != 0 || !l.Text.ends_with("/#-/ =")) continue;
                for (const TRecorded& v : all)
                    if (v.Y1 == l.Y1 && v.X1 > l.X1 && v.Text.ends_with(" V")) {
                        ++solutions;
                        EXPECT_LT(l.X1 + MarkupWidth(l.Text, l.FontHeight), v.X1) << l.Text;
                    }
            }
        }
        EXPECT_EQ(solutions, 1);
    }
}

TEST_F(MethodPagesTest, RefusalsAreWrittenOnThePageInEitherLanguage) {
    TwoMeshes(false);
    options.TheveninA = 2;
    options.TheveninB = 2;
    Build();
    ASSERT_EQ(PageCount(), 7);
    EXPECT_TRUE(Has(6, Cp("Nie można wyznaczyć: Oba zaciski to węzeł 3")));

    // The report's language, whatever the program's.
    options.Language = TLanguage::English;
    options.TheveninA = options.TheveninB = -1;
    options.TheveninLoad = 1;  // R1's branch: its ends stay joined through the rest
    options.Nodes = true;
    Build();
    ASSERT_EQ(PageCount(), 8);
    EXPECT_TRUE(Has(6, "NODE-VOLTAGE METHOD"));
    EXPECT_TRUE(Has(7, Cp("THÉVENIN AND NORTON EQUIVALENTS")));
    EXPECT_TRUE(Has(7, "Load: branch 2 taken out of the circuit"));
    EXPECT_TRUE(Has(7, "Check: the load's current by the equivalent"));
}

}  // namespace
