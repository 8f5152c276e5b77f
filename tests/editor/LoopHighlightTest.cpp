// A loop selected on the board: its branches in its own colour, an arrow head along its first
// branch, a circulating arrow with its current's name inside it.
#include "editor/LoopHighlight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/LoopNames.h"
#include "editor/DrawCircuit.h"
#include "editor/EditorState.h"
#include "page/PageData.h"
#include "support/CircuitBuilder.h"

namespace {

TEST(LoopHighlight, NamesAndColours) {
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {1, "I"},    {2, "II"},  {3, "III"},        {4, "IV"}, {9, "IX"},
        {14, "XIV"}, {40, "XL"}, {1994, "MCMXCIV"}, {0, ""}};
    for (const auto& [n, s] : cases) EXPECT_EQ(RomanNumeral(n), s) << n;
    EXPECT_EQ(LoopCurrentName(1), "I/#D/II");
    for (int32_t l = 0; l < 8; ++l) {
        EXPECT_NE(LoopColor(l), clRed);
        EXPECT_NE(LoopColor(l), clGreen);
        for (int32_t k = 0; k < l; ++k) EXPECT_NE(LoopColor(l), LoopColor(k));
    }
    EXPECT_EQ(LoopColor(8), LoopColor(0));
}

TEST(LoopHighlight, RecordsTheLoopsBranchesArrowAndName) {
    // An L-shaped loop (its bounding box's middle lies outside it) drawn anticlockwise from
    // branch 0, which runs down the left side; loop 2 is not closed.
    CircuitBuilder b;
    const int32_t A = b.Node(0, 0), B = b.Node(0, 192), C = b.Node(192, 192);
    b.Branch({A, B});                                                  // 0: down
    b.Branch({B, C});                                                  // 1: right
    b.Branch({C, b.Bend(192, 96), b.Bend(96, 96), b.Bend(96, 0), A});  // 2: up, left, up, left
    b.Loop({0, 1, 2});
    b.Loop({0, 1});
    const TUklad u = b.Take();

    TLumoPage page;
    RecordLoopHighlight(page, u, 1);
    EXPECT_TRUE(page.Pages()[0].Elements.empty());

    RecordLoopHighlight(page, u, 0);
    using pagedata::GetExt;
    std::vector<std::vector<double>> lines;
    std::vector<TColor> lineColors;
    TColor pen = 0;
    std::string text;
    double tx = 0, ty = 0;
    int arcs = 0;
    for (const TPgEl& el : page.Pages()[0].Elements) {
        if (el.Code == pcPenColor) pen = pagedata::GetU32(el.Data, 0);
        if (el.Code == pcLine) {
            std::vector<double> v;
            for (int k = 0; k < 4; ++k) v.push_back(static_cast<double>(GetExt(el.Data, 10 * k)));
            lines.push_back(v);
            lineColors.push_back(pen);
        }
        if (el.Code == pcArc) ++arcs;
        if (el.Code == pcMarkupText) {
            text.assign(reinterpret_cast<const char*>(el.Data.data()) + 25,
                        pagedata::GetU32(el.Data, 20));
            tx = static_cast<double>(GetExt(el.Data, 0));
            ty = static_cast<double>(GetExt(el.Data, 10));
        }
    }
    // Six segments, two strokes on branch 0, two on the circulating arrow.
    ASSERT_EQ(lines.size(), 10u);
    for (TColor c : lineColors) EXPECT_EQ(c, LoopColor(0));
    EXPECT_EQ(lines[0], (std::vector<double>{0, 0, 0, 64}));
    // The strokes on branch 0 (0,0)-(0,64) mm start below its middle and reach back up.
    for (int k = 6; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(lines[k][0], 0);
        EXPECT_DOUBLE_EQ(lines[k][1], 33.5);
        EXPECT_NEAR(lines[k][3], 30.5, 1e-9);
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(text, "I/#D/I");
    // Inside the L: in its lower arm or its left arm, not at the box's middle (32, 32) mm.
    const bool lowerArm = ty > 32 && ty < 64 && tx > 0 && tx < 64;
    const bool leftArm = tx > 0 && tx < 32 && ty > 0 && ty < 64;
    EXPECT_TRUE(lowerArm || leftArm) << tx << ", " << ty;
}

TEST(LoopHighlight, TheBoardShowsTheLoopSelectedInTheLoopListOutsidePrintMode) {
    TEditor ed;
    ed.DrawSuspended = false;
    CircuitBuilder b(ed.Uklad);
    const int32_t A = b.Node(0, 0), B = b.Node(96, 0);
    b.Branch({A, B});
    b.Branch({B, b.Bend(96, 96), b.Bend(0, 96), A});
    b.Loop({0, 1});
    ed.ListaO.Add("1").SubItems = {"1,2"};
    auto arcsOnPage1 = [&] {
        DrawCircuit(ed);
        int arcs = 0;
        for (const TPgEl& el : ed.Page.Pages().at(1).Elements) arcs += el.Code == pcArc;
        return arcs;
    };
    EXPECT_EQ(arcsOnPage1(), 0);
    ed.ListaO.Items[0].Selected = true;
    EXPECT_EQ(arcsOnPage1(), 1);
    ed.PrintMode = true;
    EXPECT_EQ(arcsOnPage1(), 0);
}

}  // namespace
