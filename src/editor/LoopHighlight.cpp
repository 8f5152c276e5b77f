#include "editor/LoopHighlight.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/LoopNames.h"
#include "analysis/LoopShape.h"
#include "model/BoardGeometry.h"

TColor LoopColor(int32_t l) {
    // Blue, purple, teal, orange, navy, olive, fuchsia, brown (as 0x00BBGGRR).
    static const TColor kColors[] = {0xFF0000, 0x800080, 0x808000, 0x0080FF,
                                     0x800000, 0x008080, 0xFF00FF, 0x2A2AA5};
    const int32_t n = static_cast<int32_t>(std::size(kColors));
    return kColors[((l % n) + n) % n];
}

namespace {

// As the board drawing places grid points (whole grid steps of 16 mm); this unit sits below
// DrawCircuit, which draws the selected loop with it.
Extended GridToMm(int32_t v) {
    const int32_t steps = v / kGridStep;  // whole grid steps, as DrawCircuit draws them
    return kMmPerGridStep * static_cast<Extended>(steps);
}

}  // namespace

void RecordCirculatingArrow(TLumoPage& page, Extended cx, Extended cy, Extended r, bool clockwise,
                            Extended head) {
    // Angles counter-clockwise as seen on the page (y down).
    const Extended pi = 3.141592653589793238462643383279502884L;
    const Extended from = 60 * pi / 180, to = 330 * pi / 180;
    auto at = [&](Extended a) {
        return std::pair<Extended, Extended>{cx + r * std::cos(a), cy - r * std::sin(a)};
    };
    const auto [sx, sy] = at(from);
    const auto [ex, ey] = at(to);
    page.Arc(cx - r, cy - r, cx + r, cy + r, sx, sy, ex, ey);
    const Extended tip = clockwise ? from : to;
    const auto [tx, ty] = at(tip);
    // Unit tangent in the direction of travel, page coordinates.
    const Extended sense = clockwise ? -1 : 1;
    const Extended dx = -std::sin(tip) * sense, dy = -std::cos(tip) * sense;
    const Extended half = head * 0.56L;
    for (Extended side : {1.0L, -1.0L})
        page.Line(tx, ty, tx - head * dx - side * half * dy, ty - head * dy + side * half * dx);
}

void RecordLoopHighlight(TLumoPage& page, const TUklad& u, int32_t l) {
    const TLoopShape shape = LoopShape(u, l);
    if (!shape.Drawable) return;
    const TColor color = LoopColor(l);
    page.SetPenColor(color);
    page.SetPenWidth(0.6L);
    for (int32_t b : u.Oczka[l]) {
        const TWsk& pts = u.Galezie[b].Punkty;
        for (std::size_t s = 1; s < pts.size(); ++s) {
            const TPkt& a = u.Punkty[pts[s - 1]];
            const TPkt& c = u.Punkty[pts[s]];
            page.Line(GridToMm(a.X), GridToMm(a.Y), GridToMm(c.X), GridToMm(c.Y));
        }
    }
    // The direction of travel is that of the first listed branch.
    const TWsk& first = u.Galezie[u.Oczka[l][0]].Punkty;
    const TPkt& a = u.Punkty[first[0]];
    const TPkt& c = u.Punkty[first[1]];
    const Extended ax = GridToMm(a.X), ay = GridToMm(a.Y), cx = GridToMm(c.X), cy = GridToMm(c.Y);
    const Extended len = std::hypot(cx - ax, cy - ay);
    if (len > 0) {
        const Extended ux = (cx - ax) / len, uy = (cy - ay) / len;
        const Extended mx = (ax + cx) / 2 + 1.5L * ux, my = (ay + cy) / 2 + 1.5L * uy;
        for (Extended side : {1.0L, -1.0L})
            page.Line(mx, my, mx - 3 * ux - side * 1.8L * uy, my - 3 * uy + side * 1.8L * ux);
    }
    page.SetPenWidth(0.35L);
    const Extended mmPerUnit = 16.0L / 48;
    const Extended r = std::min(0.55 * shape.Room, 20.0) * mmPerUnit;
    const Extended ox = shape.CentreX * mmPerUnit, oy = shape.CentreY * mmPerUnit;
    RecordCirculatingArrow(page, ox, oy, r, shape.Clockwise, std::min(r * 0.45L, 2.0L));
    page.SetFontStyle(fsBold);
    page.SetFontColor(color);
    page.SetFontHeight(4);
    page.SetBrushStyle(bsClear);
    page.SetTextJustify(tjCenter | tjMiddle);
    page.MarkupText(ox, oy, LoopCurrentName(l));
}
