#include "results/LoopArrows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysis/LoopNames.h"
#include "analysis/LoopShape.h"

namespace {

constexpr Extended kNameHeight = 2.2L;

using TPolygon = std::vector<std::pair<double, double>>;

bool Inside(double x, double y, const TPolygon& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [xi, yi] = poly[i];
        const auto [xj, yj] = poly[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

double EdgeDistance(double x, double y, const TPolygon& poly) {
    double d = 1e300;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const auto [ax, ay] = poly[i];
        const auto [bx, by] = poly[(i + 1) % poly.size()];
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
        d = std::min(d, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
    }
    return d;
}

// A loop's arc around a point, in page millimetres.
struct TArcPlace {
    Extended cx = 0, cy = 0, r = 0;
};

TArcPlace ArcAt(const TLoopDiagramPlace& place, double x, double y, double room) {
    const Extended unit = place.Step / 48;  // millimetres per board unit
    return {place.X0 + x * unit, place.Y0 + y * unit, std::min(0.7 * room, 30.0) * unit};
}

TBox NameBox(const TArcPlace& a, const std::string& name) {
    return MarkupBox(a.cx, a.cy, name, kNameHeight, tjCenter | tjMiddle);
}

// What an arc and its name cover.
TBox ArcBox(const TArcPlace& a, const std::string& name) {
    const TBox text = NameBox(a, name);
    return {std::min(text.Left, a.cx - a.r), std::min(text.Top, a.cy - a.r),
            std::max(text.Right, a.cx + a.r), std::max(text.Bottom, a.cy + a.r)};
}

// The roomiest point inside the loop whose arc and name (or, `nameOnly`, its name) are free in
// `space`, on a raster of 6 board units; of equally roomy ones the nearest to the loop's own
// centre.
bool FreeSpot(const TLoopShape& shape, const TLoopDiagramPlace& place, const std::string& name,
              const TLabelSpace& space, bool nameOnly, TArcPlace& out) {
    const TPolygon& poly = shape.Points;
    double minX = poly[0].first, maxX = minX, minY = poly[0].second, maxY = minY;
    for (const auto& [x, y] : poly) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // At most some ten thousand raster points, whatever the loop's size.
    const double step = std::max(6.0, std::max(maxX - minX, maxY - minY) / 100);
    bool found = false;
    double bestRoom = 0, bestNear = 0;
    for (double y = minY + step / 2; y < maxY; y += step)
        for (double x = minX + step / 2; x < maxX; x += step) {
            if (!Inside(x, y, poly)) continue;
            const double room = EdgeDistance(x, y, poly);
            const double near = std::hypot(x - shape.CentreX, y - shape.CentreY);
            if (found && (room < bestRoom - 1e-9 || (room < bestRoom + 1e-9 && near >= bestNear)))
                continue;
            const TArcPlace a = ArcAt(place, x, y, room);
            if (!space.Free(nameOnly ? NameBox(a, name) : ArcBox(a, name))) continue;
            found = true;
            bestRoom = room;
            bestNear = near;
            out = a;
        }
    return found;
}

// Where no place inside the loop has room for the name, it goes to the nearest free place
// around the arc, tied to the arc's middle by a line that crosses no other text (or, where
// nothing else is left, any).
bool NameAside(const TArcPlace& a, const std::string& name, TLabelSpace& space, TBox& box,
               std::array<Extended, 4>& tie) {
    const TBox shape = MarkupBox(0, 0, name, kNameHeight, 0);
    constexpr Extended kGaps[] = {0.3L, 0.8L, 1.5L, 2.5L, 4, 6, 9, 13, 18, 25};
    const auto line = [&](const TBox& b) {
        const Extended nx = std::clamp(a.cx, b.Left, b.Right);
        const Extended ny = std::clamp(a.cy, b.Top, b.Bottom);
        const Extended d = std::max<Extended>(std::hypot(nx - a.cx, ny - a.cy), 1e-9L);
        return std::array<Extended, 4>{a.cx, a.cy, nx - (nx - a.cx) * 0.2L / d,
                                       ny - (ny - a.cy) * 0.2L / d};
    };
    bool crossAny = false;
    const auto cost = [&](const TBox& b, Extended) -> Extended {
        const auto l = line(b);
        return crossAny || space.LineFree(l[0], l[1], l[2], l[3])
                   ? 0
                   : std::numeric_limits<Extended>::infinity();
    };
    TLabelSpot spot =
        NearestFreeBox(space, a.cx, a.cy, shape.Width(), shape.Height(), -kPi / 4, kGaps, 1, cost);
    if (!spot.Found) {
        crossAny = true;
        spot = NearestFreeBox(space, a.cx, a.cy, shape.Width(), shape.Height(), -kPi / 4, kGaps, 1,
                              cost);
    }
    if (!spot.Found) return false;
    box = spot.Box;
    tie = line(box);
    return true;
}

}  // namespace

void RecordLoopArrows(TLumoPage& page, const TUklad& u, TColor color,
                      const TLoopDiagramPlace& place, TLabelSpace* space) {
    page.SetPenWidth(0.18L);
    page.SetPenColor(color);
    page.SetBrushStyle(bsClear);
    page.SetFontStyle(0);
    page.SetFontHeight(kNameHeight);
    page.SetFontColor(color);
    page.SetTextJustify(tjCenter | tjMiddle);
    for (int32_t l = 0; l < static_cast<int32_t>(u.Oczka.size()); ++l) {
        const TLoopShape shape = LoopShape(u, l);
        if (!shape.Drawable) continue;
        const std::string name = LoopCurrentName(l);
        TArcPlace a = ArcAt(place, shape.CentreX, shape.CentreY, shape.Room);
        Extended nameX = a.cx, nameY = a.cy;
        bool tied = false;
        std::array<Extended, 4> tie{};
        if (space) {
            // Where no place in the loop keeps the whole arc clear, the name at least; else the
            // name beside the arc.
            TArcPlace moved;
            bool named = true;
            if (!space->Free(ArcBox(a, name))) {
                if (FreeSpot(shape, place, name, *space, false, moved) ||
                    FreeSpot(shape, place, name, *space, true, moved))
                    a = moved;
                else
                    named = false;
            }
            nameX = a.cx;
            nameY = a.cy;
            // A line tying a label to its arrow may cross the arc, not the name.
            space->Block(ArcBox(a, named ? name : std::string()).Grown(0.3L), true);
            TBox box{};
            if (named) {
                space->Block(NameBox(a, name).Grown(0.3L));
            } else if (NameAside(a, name, *space, box, tie)) {
                const TBox shapeBox = MarkupBox(0, 0, name, kNameHeight, 0);
                nameX = box.Left + shapeBox.Width() / 2;
                nameY = box.Top - shapeBox.Top + kNameHeight / 2;
                tied = true;
                space->Block(box.Grown(0.3L));
                space->BlockLine(tie[0], tie[1], tie[2], tie[3]);
            }
        }
        RecordCirculatingArrow(page, a.cx, a.cy, a.r, shape.Clockwise, 0.8L);
        page.MarkupText(nameX, nameY, name);
        if (tied) page.Line(tie[0], tie[1], tie[2], tie[3]);
    }
}
