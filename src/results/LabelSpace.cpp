#include "results/LabelSpace.h"

#include <algorithm>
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

bool TLabelSpace::Free(const TBox& box) const {
    if (!box.Within(bounds_)) return false;
    if (std::any_of(taken_.begin(), taken_.end(), [&](const TBox& t) { return t.Overlaps(box); }))
        return false;
    return std::none_of(lines_.begin(), lines_.end(), [&](const TLine& l) {
        return SegmentCrossesBox(l.x1, l.y1, l.x2, l.y2, box);
    });
}

bool TLabelSpace::LineFree(Extended x1, Extended y1, Extended x2, Extended y2,
                           std::size_t own) const {
    for (std::size_t k = 0; k < taken_.size(); ++k)
        if (k != own && !crossable_[k] && SegmentCrossesBox(x1, y1, x2, y2, taken_[k]))
            return false;
    return true;
}

TLabelSpot NearestFreeBox(const TLabelSpace& space, Extended x, Extended y, Extended w, Extended h,
                          Extended angle, std::span<const Extended> gaps, Extended turnCost,
                          const std::function<Extended(const TBox&, Extended gap)>& cost) {
    constexpr int kTurns = 24;
    TLabelSpot best;
    Extended bestScore = std::numeric_limits<Extended>::infinity();
    for (std::size_t ring = 0; ring < gaps.size(); ++ring) {
        const Extended gap = gaps[ring];
        for (int k = 0; k < kTurns; ++k) {
            // Turns 0, +1, -1, +2, -2, ... from `angle`.
            const int turn = (k + 1) / 2 * (k % 2 ? 1 : -1);
            const Extended t = static_cast<Extended>(turn) * kPi / 12;
            const Extended dx = std::cos(angle + t), dy = -std::sin(angle + t);
            // The box's centre so far out that the box keeps `gap` from the anchor that way.
            const Extended reach = gap + std::fabs(dx) * w / 2 + std::fabs(dy) * h / 2;
            const Extended cx = x + dx * reach, cy = y + dy * reach;
            const TBox box{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
            if (!space.Free(box)) continue;
            const Extended extra = cost ? cost(box, gap) : 0;
            const Extended score = gap + std::fabs(t) / (kPi / 4) * turnCost + extra;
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
