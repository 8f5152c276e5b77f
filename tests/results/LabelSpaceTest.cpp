// Room for labels: the label space files its boxes and lines under the cells of a grid, and
// must answer every question as looking at all of them would.
#include "results/LabelSpace.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

struct TPlainSpace {
    TBox bounds;
    std::vector<TBox> boxes;
    std::vector<bool> crossable;
    std::vector<std::array<Extended, 4>> lines;

    bool Free(const TBox& b) const {
        if (!b.Within(bounds)) return false;
        for (const TBox& t : boxes)
            if (t.Overlaps(b)) return false;
        for (const auto& l : lines)
            if (SegmentCrossesBox(l[0], l[1], l[2], l[3], b)) return false;
        return true;
    }
    bool LineFree(Extended x1, Extended y1, Extended x2, Extended y2, std::size_t own) const {
        for (std::size_t k = 0; k < boxes.size(); ++k)
            if (k != own && !crossable[k] && SegmentCrossesBox(x1, y1, x2, y2, boxes[k]))
                return false;
        return true;
    }
};

// Coordinates on a raster of a quarter millimetre, so that edges meet edges and cell borders
// exactly, with now and then one beyond the bounds or a box the wrong way round.
TEST(LabelSpace, AnswersAsAPlainScan) {
    const TBox bounds{-12.5L, 3, 187.25L, 121};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-80, 840);
    std::uniform_int_distribution<int> size(0, 40);
    std::uniform_int_distribution<int> pick(0, 19);
    const auto at = [&](int q) { return bounds.Left + static_cast<Extended>(q) / 4; };
    const auto randomBox = [&] {
        const Extended x = at(coord(rng)), y = at(coord(rng) / 2);
        TBox b{x, y, x + static_cast<Extended>(size(rng)) / 4,
               y + static_cast<Extended>(size(rng)) / 8};
        if (pick(rng) == 0) std::swap(b.Left, b.Right);
        return b;
    };
    TLabelSpace space(bounds);
    TPlainSpace plain{bounds, {}, {}, {}};
    int freeSeen = 0, takenSeen = 0, lineFreeSeen = 0, lineTakenSeen = 0;
    for (int round = 0; round < 400; ++round) {
        if (pick(rng) < 3) {
            const TBox a = randomBox(), b = randomBox();
            space.BlockLine(a.Left, a.Top, b.Right, b.Bottom);
            plain.lines.push_back({a.Left, a.Top, b.Right, b.Bottom});
        } else {
            const TBox b = randomBox();
            const bool crossable = pick(rng) < 5;
            EXPECT_EQ(space.Block(b, crossable), plain.boxes.size());
            plain.boxes.push_back(b);
            plain.crossable.push_back(crossable);
        }
        for (int q = 0; q < 50; ++q) {
            const TBox b = randomBox();
            const bool free = plain.Free(b);
            ASSERT_EQ(space.Free(b), free)
                << round << ": " << b.Left << " " << b.Top << " " << b.Right << " " << b.Bottom;
            (free ? freeSeen : takenSeen)++;
            const TBox e = randomBox();
            const std::size_t own = pick(rng) < 4 ? plain.boxes.size() - 1 : TLabelSpace::kNone;
            const bool lineFree = plain.LineFree(b.Left, b.Top, e.Right, e.Bottom, own);
            ASSERT_EQ(space.LineFree(b.Left, b.Top, e.Right, e.Bottom, own), lineFree) << round;
            (lineFree ? lineFreeSeen : lineTakenSeen)++;
        }
    }
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GT(freeSeen, 1000);
    EXPECT_GT(takenSeen, 1000);
    EXPECT_GT(lineFreeSeen, 1000);
    EXPECT_GT(lineTakenSeen, 1000);
}

// What a grid cannot file by its coordinates: numbers that are not, or endless ones.
TEST(LabelSpace, OddCoordinates) {
    constexpr Extended kNan = std::numeric_limits<Extended>::quiet_NaN();
    constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
    TLabelSpace space({0, 0, 100, 50});
    space.Block({kNan, 10, 20, 20});    // overlaps nothing
    space.Block({-kInf, 30, 5, 31});    // a strip along the top of the left edge and beyond
    space.BlockLine(kNan, 40, 50, 40);  // crosses boxes by its height alone
    EXPECT_TRUE(space.Free({1, 11, 19, 19}));
    EXPECT_FALSE(space.Free({2, 29, 4, 32}));
    EXPECT_FALSE(space.Free({90, 39, 95, 41}));
    EXPECT_TRUE(space.Free({90, 41, 95, 42}));
    EXPECT_FALSE(space.Free({kNan, 1, 2, 2}));
    // A line across the strip, and one that is not a number along its height: only its
    // width counts, which lies over the strip.
    EXPECT_FALSE(space.LineFree(3, 0, 3, 50));
    EXPECT_FALSE(space.LineFree(2, 45, 4, kNan));
    EXPECT_TRUE(space.LineFree(70, 0, 80, 10));

    // Bounds without end: one cell for everything.
    TLabelSpace open({-kInf, -kInf, kInf, kInf});
    open.Block({1e30L, 1e30L, 2e30L, 2e30L});
    EXPECT_FALSE(open.Free({1.5e30L, 1.5e30L, 3e30L, 3e30L}));
    EXPECT_TRUE(open.Free({-5, -5, 5, 5}));
}

}  // namespace
