#include "results/LabelSpace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "page/PageMarkup.h"

TBox MarkupBox(Extended x, Extended y, const std::string& markup, Extended height,
               TJustify justify) {
    const TMarkupExtent ext = EstimateMarkupExtent(markup, height);
    if (justify & tjCenter) x = x - ext.Width / 2;
    if (justify & tjRight) x = x - ext.Width;
    if (justify & tjMiddle) y = y - height / 2;
    if (justify & tjBottom) y = y - height;
    return {x, y + ext.Top, x + ext.Width, y + ext.Bottom};
}

bool SegmentCrossesBox(Extended x1, Extended y1, Extended x2, Extended y2, const TBox& box) {
    // Clipping the segment's parameter range against the box's four sides (Liang-Barsky).
    Extended t0 = 0, t1 = 1;
    const Extended dx = x2 - x1, dy = y2 - y1;
    const Extended p[4] = {-dx, dx, -dy, dy};
    const Extended q[4] = {x1 - box.Left, box.Right - x1, y1 - box.Top, box.Bottom - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] <= 0) return false;  // parallel to this side and outside it (or on it)
            continue;
        }
        const Extended t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 >= t1) return false;
    }
    return true;
}

namespace {

constexpr Extended kCellSize = 5;  // mm: about a label's width
constexpr int kMaxCells = 64;      // along either side

int CellCount(Extended extent) {
    if (!(extent > 0) || !std::isfinite(extent)) return 1;
    return static_cast<int>(std::clamp<Extended>(std::ceil(extent / kCellSize), 1, kMaxCells));
}

}  // namespace

TLabelSpace::TLabelSpace(const TBox& bounds)
    : bounds_(bounds), cols_(CellCount(bounds.Width())), rows_(CellCount(bounds.Height())) {
    if (cols_ > 1) perCellX_ = cols_ / bounds.Width();
    if (rows_ > 1) perCellY_ = rows_ / bounds.Height();
    boxCells_.resize(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_));
    lineCells_.resize(boxCells_.size());
}

inline int TLabelSpace::Cell(Extended v, Extended origin, Extended perCell, int count) {
    if (count == 1) return 0;
    // Monotonic in v (each step rounds monotonically), so that a point between two values
    // falls between their cells; through double, whose conversion to int is the quick one.
    const double at = static_cast<double>((v - origin) * perCell);
    if (!(at >= 0)) return 0;
    if (at >= count - 1) return count - 1;
    return static_cast<int>(at);
}

inline TLabelSpace::TCells TLabelSpace::CellsOf(Extended left, Extended top, Extended right,
                                                Extended bottom) const {
    // A box given the wrong way round still overlaps some boxes by the comparisons of
    // TBox::Overlaps, all of them within its coordinates' span.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return {Cell(left, bounds_.Left, perCellX_, cols_), Cell(right, bounds_.Left, perCellX_, cols_),
            Cell(top, bounds_.Top, perCellY_, rows_), Cell(bottom, bounds_.Top, perCellY_, rows_)};
}

TLabelSpace::TCells TLabelSpace::FiledCells(Extended left, Extended top, Extended right,
                                            Extended bottom) const {
    // A value that is not a number compares false with everything, so nothing overlaps it;
    // it still takes every cell, which can only mean more looking.
    constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
    if (std::isnan(left) || std::isnan(right)) left = -kInf, right = kInf;
    if (std::isnan(top) || std::isnan(bottom)) top = -kInf, bottom = kInf;
    return CellsOf(left, top, right, bottom);
}

TLabelSpace::TCells TLabelSpace::LineCells(Extended x1, Extended y1, Extended x2,
                                           Extended y2) const {
    // A coordinate that is not a number leaves that axis out of SegmentCrossesBox's
    // clipping, so the line may cross a box anywhere along it.
    constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
    if (std::isnan(x1) || std::isnan(x2)) x1 = -kInf, x2 = kInf;
    if (std::isnan(y1) || std::isnan(y2)) y1 = -kInf, y2 = kInf;
    // Grown by far more than the rounding of the clipping, which may find a crossing where
    // the line ends on a box's edge.
    constexpr Extended kPad = 1e-6L;
    return CellsOf(std::min(x1, x2) - kPad, std::min(y1, y2) - kPad, std::max(x1, x2) + kPad,
                   std::max(y1, y2) + kPad);
}

std::size_t TLabelSpace::Block(const TBox& box, bool crossable) {
    const std::size_t n = taken_.size();
    taken_.push_back(box);
    crossable_.push_back(crossable);
    const TCells c = FiledCells(box.Left, box.Top, box.Right, box.Bottom);
    for (int r = c.r0; r <= c.r1; ++r)
        for (int k = c.c0; k <= c.c1; ++k)
            boxCells_[static_cast<std::size_t>(r) * cols_ + k].push_back({box, n});
    return n;
}

void TLabelSpace::BlockLine(Extended x1, Extended y1, Extended x2, Extended y2) {
    const std::size_t n = lines_.size();
    lines_.push_back({x1, y1, x2, y2});
    const TCells c = LineCells(x1, y1, x2, y2);
    for (int r = c.r0; r <= c.r1; ++r)
        for (int k = c.c0; k <= c.c1; ++k)
            lineCells_[static_cast<std::size_t>(r) * cols_ + k].push_back(n);
}

bool TLabelSpace::Free(const TBox& box) const {
    // Within the bounds, none of its coordinates is NaN. A box or line filed under several
    // of its cells is looked at more than once; the answer is the same.
    if (!box.Within(bounds_)) return false;
    const TCells c = CellsOf(box.Left, box.Top, box.Right, box.Bottom);
    for (int r = c.r0; r <= c.r1; ++r)
        for (int k = c.c0; k <= c.c1; ++k) {
            const std::size_t cell = static_cast<std::size_t>(r) * cols_ + k;
            for (const TFiled& t : boxCells_[cell])
                if (t.Box.Overlaps(box)) return false;
            for (const std::size_t l : lineCells_[cell]) {
                const TLine& s = lines_[l];
                if (SegmentCrossesBox(s.x1, s.y1, s.x2, s.y2, box)) return false;
            }
        }
    return true;
}

bool TLabelSpace::LineFree(Extended x1, Extended y1, Extended x2, Extended y2,
                           std::size_t own) const {
    // A line that crosses a box has a point in it, which lies within the line's own span.
    const TCells c = LineCells(x1, y1, x2, y2);
    for (int r = c.r0; r <= c.r1; ++r)
        for (int k = c.c0; k <= c.c1; ++k)
            for (const TFiled& t : boxCells_[static_cast<std::size_t>(r) * cols_ + k])
                if (t.Number != own && !crossable_[t.Number] &&
                    SegmentCrossesBox(x1, y1, x2, y2, t.Box))
                    return false;
    return true;
}

TLabelSpot NearestFreeBox(const TLabelSpace& space, Extended x, Extended y, Extended w, Extended h,
                          Extended angle, std::span<const Extended> gaps, Extended turnCost,
                          const std::function<Extended(const TBox&, Extended gap)>& cost) {
    constexpr int kTurns = 24;
    TLabelSpot best;
    Extended bestScore = std::numeric_limits<Extended>::infinity();
    // The directions are the same on every ring, and most callers start from the same angle
    // label after label: the last angle's are kept (sines and cosines in Extended took half
    // the placement's time).
    struct TTurn {
        Extended t, dx, dy;
    };
    thread_local std::array<TTurn, kTurns> turns{};
    thread_local Extended turnsAngle = std::numeric_limits<Extended>::quiet_NaN();
    if (!(turnsAngle == angle)) {
        for (int k = 0; k < kTurns; ++k) {
            // Turns 0, +1, -1, +2, -2, ... from `angle`.
            const int turn = (k + 1) / 2 * (k % 2 ? 1 : -1);
            const Extended t = static_cast<Extended>(turn) * kPi / 12;
            turns[k] = {t, std::cos(angle + t), -std::sin(angle + t)};
        }
        turnsAngle = angle;
    }
    for (std::size_t ring = 0; ring < gaps.size(); ++ring) {
        const Extended gap = gaps[ring];
        for (const auto& [t, dx, dy] : turns) {
            // The box's centre so far out that the box keeps `gap` from the anchor that way.
            const Extended reach = gap + std::fabs(dx) * w / 2 + std::fabs(dy) * h / 2;
            const Extended cx = x + dx * reach, cy = y + dy * reach;
            const TBox box{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
            // What `cost` adds is never negative: a box that cannot beat the best so far is
            // not looked at.
            const Extended base = gap + std::fabs(t) / (kPi / 4) * turnCost;
            if (!(base < bestScore)) continue;
            if (!space.Free(box)) continue;
            const Extended extra = cost ? cost(box, gap) : 0;
            const Extended score = base + extra;
            if (score < bestScore) {
                best = {box, true, gap, angle + t};
                bestScore = score;
            }
        }
        // No box of a farther ring scores less than its gap.
        if (best.Found && (ring + 1 == gaps.size() || bestScore <= gaps[ring + 1])) break;
    }
    return best;
}
