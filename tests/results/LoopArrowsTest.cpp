// Loop arrows on a diagram page: one arc per closed loop, centred in the loop, its arrow head
// at the end its direction of travel runs into, and the loop current's name in its middle.
#include "results/LoopArrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "page/PageData.h"
#include "support/CircuitBuilder.h"

namespace {

struct Arc {
    Extended x1, y1, x2, y2, x3, y3, x4, y4;
};

TEST(RecordLoopArrows, ArcPerClosedLoopInItsDirection) {
    // Two windows side by side, 96 units each; loop 1 runs clockwise (along branch 0 to the
    // right on top), loop 2 anticlockwise (along branch 6 downwards on its left side); loop 3
    // is not closed and gets nothing.
    CircuitBuilder b;
    const int32_t A = b.Node(0, 0), B = b.Node(96, 0), C = b.Node(192, 0);
    const int32_t D = b.Node(0, 96), E = b.Node(96, 96), F = b.Node(192, 96);
    b.Branch({A, B});  // 0
    b.Branch({B, C});  // 1
    b.Branch({C, F});  // 2
    b.Branch({F, E});  // 3
    b.Branch({E, D});  // 4
    b.Branch({D, A});  // 5
    b.Branch({B, E});  // 6
    b.Loop({0, 6, 4, 5});
    b.Loop({6, 1, 2, 3});
    b.Loop({0, 1});
    const TUklad u = b.Take();
    TLumoPage page;
    RecordLoopArrows(page, u, 0x0000FF);

    using pagedata::GetExt;
    using pagedata::GetU32;
    std::vector<Arc> arcs;
    std::vector<std::vector<Extended>> lines;
    std::vector<std::pair<std::string, std::pair<Extended, Extended>>> texts;
    for (const TPgEl& el : page.Pages()[0].Elements) {
        if (el.Code == pcArc) {
            Arc a{};
            Extended* f = &a.x1;
            for (int k = 0; k < 8; ++k) f[k] = GetExt(el.Data, 10 * k);
            arcs.push_back(a);
        } else if (el.Code == pcLine) {
            lines.push_back({GetExt(el.Data, 0), GetExt(el.Data, 10), GetExt(el.Data, 20),
                             GetExt(el.Data, 30)});
        } else if (el.Code == pcMarkupText) {
            const uint32_t n = GetU32(el.Data, 20);
            texts.push_back({std::string(reinterpret_cast<const char*>(el.Data.data()) + 25, n),
                             {GetExt(el.Data, 0), GetExt(el.Data, 10)}});
        }
    }
    ASSERT_EQ(arcs.size(), 2u);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(texts.size(), 2u);
    const double step = 16.0 / 3, pi = 3.14159265358979323846;
    const double r = 30.0 / 48 * step;  // 0.7 of the 48 units of room, at most 30
    for (int l = 0; l < 2; ++l) {
        SCOPED_TRACE(l);
        const double cx = (1 + 2 * l) * step, cy = 140 + step;  // the window's middle
        EXPECT_EQ(texts[l].first, l == 0 ? "I/#D/I" : "I/#D/II");
        EXPECT_NEAR(static_cast<double>(texts[l].second.first), cx, 1e-9);
        EXPECT_NEAR(static_cast<double>(texts[l].second.second), cy, 1e-9);
        const Arc& a = arcs[l];
        EXPECT_NEAR(static_cast<double>(a.x1), cx - r, 1e-9);
        EXPECT_NEAR(static_cast<double>(a.y2), cy + r, 1e-9);
        // Clockwise travel ends at 60 degrees (the arc's start), anticlockwise at 330 (its end),
        // with the head's strokes reaching back against the travel.
        const double tip = (l == 0 ? 60 : 330) * pi / 180;
        const double tx = cx + r * std::cos(tip), ty = cy - r * std::sin(tip);
        const double sense = l == 0 ? -1 : 1;  // anticlockwise on the page: +1
        const double dx = -std::sin(tip) * sense, dy = -std::cos(tip) * sense;
        for (int k = 0; k < 2; ++k) {
            const auto& s = lines[2 * l + k];
            EXPECT_NEAR(static_cast<double>(s[0]), tx, 1e-9);
            EXPECT_NEAR(static_cast<double>(s[1]), ty, 1e-9);
        }
        const double mx = static_cast<double>(lines[2 * l][2] + lines[2 * l + 1][2]) / 2;
        const double my = static_cast<double>(lines[2 * l][3] + lines[2 * l + 1][3]) / 2;
        EXPECT_NEAR(mx, tx - 0.8 * dx, 1e-9);
        EXPECT_NEAR(my, ty - 0.8 * dy, 1e-9);
    }
}

}  // namespace
