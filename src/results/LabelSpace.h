#pragma once
// Finding room for labels on a figure: the boxes that labels and other marks already cover, and
// whether a new label's box is free of them and inside the figure.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "page/LumoPage.h"
#include "platform/Complex.h"
#include "platform/Numbers.h"

// An axis-parallel box in page millimetres; y grows downwards.
struct TBox {
    Extended Left = 0, Top = 0, Right = 0, Bottom = 0;

    Extended Width() const { return Right - Left; }
    Extended Height() const { return Bottom - Top; }
    // True when the two share more than an edge.
    bool Overlaps(const TBox& o) const {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
    bool Within(const TBox& o) const {
        return Left >= o.Left && Right <= o.Right && Top >= o.Top && Bottom <= o.Bottom;
    }
    TBox Grown(Extended by) const { return {Left - by, Top - by, Right + by, Bottom + by}; }
};

// The box the ink of a markup text `height` mm high takes when recorded at (x, y) with this
// justification (as the page's renderer lays it: the block shifted by its width and by its
// first cell's height).
TBox MarkupBox(Extended x, Extended y, const std::string& markup, Extended height,
               TJustify justify);

// Whether the segment from (x1, y1) to (x2, y2) passes through the box.
bool SegmentCrossesBox(Extended x1, Extended y1, Extended x2, Extended y2, const TBox& box);

class TLabelSpace {
public:
    // Labels must stay within `bounds`.
    explicit TLabelSpace(const TBox& bounds);

    // A box no label may overlap: a label placed, an axis name, an arrow head. A line that
    // ties a label to its mark may cross a `crossable` one (a mark, not a text). Returns its
    // number.
    std::size_t Block(const TBox& box, bool crossable = false);
    // A line no label may lie over: one that ties a label to its mark.
    void BlockLine(Extended x1, Extended y1, Extended x2, Extended y2);
    // Within the bounds and clear of every blocked box and line.
    bool Free(const TBox& box) const;
    // Whether a line keeps clear of every blocked box that is not crossable, but the one
    // numbered `own` (the mark the line starts from).
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    bool LineFree(Extended x1, Extended y1, Extended x2, Extended y2,
                  std::size_t own = kNone) const;
    const TBox& Bounds() const { return bounds_; }
    const std::vector<TBox>& Taken() const { return taken_; }

private:
    struct TLine {
        Extended x1, y1, x2, y2;
    };
    // The cells of the grid over the bounds that a box's closed area touches (those of the
    // edge for what lies beyond it). Boxes that share a point share a cell, so a question
    // needs to look only at what was filed under its own cells: a placement asks hundreds of
    // them for every label of a full board.
    struct TCells {
        int c0, c1, r0, r1;
    };
    TCells CellsOf(Extended left, Extended top, Extended right, Extended bottom) const;
    TCells FiledCells(Extended left, Extended top, Extended right, Extended bottom) const;
    TCells LineCells(Extended x1, Extended y1, Extended x2, Extended y2) const;
    static int Cell(Extended v, Extended origin, Extended perCell, int count);

    // A box as filed under a cell: a copy, read without going through taken_.
    struct TFiled {
        TBox Box;
        std::size_t Number;
    };

    TBox bounds_;
    std::vector<TBox> taken_;
    std::vector<bool> crossable_;
    std::vector<TLine> lines_;
    int cols_ = 1, rows_ = 1;
    Extended perCellX_ = 1, perCellY_ = 1;  // cells per mm
    std::vector<std::vector<TFiled>> boxCells_;
    std::vector<std::vector<std::size_t>> lineCells_;  // numbers into lines_
};

// A box found for a label: `gap` from its anchor, in the direction `angle`.
struct TLabelSpot {
    TBox Box{};
    bool Found = false;
    Extended Gap = 0;
    Extended Angle = 0;
};

// The free box of w × h mm nearest to the anchor (x, y): on rings `gaps` mm from the anchor
// (ascending), in 24 directions each, 15 degrees apart, beginning at `angle` (radians,
// counter-clockwise on the page) and going alternately either way of it. A box scores its gap,
// `turnCost` mm for every 45 degrees it turns away from `angle`, and what `cost` adds (zero or
// more; infinity rejects it); the lowest score wins.
TLabelSpot NearestFreeBox(const TLabelSpace& space, Extended x, Extended y, Extended w, Extended h,
                          Extended angle, std::span<const Extended> gaps, Extended turnCost,
                          const std::function<Extended(const TBox&, Extended gap)>& cost);
