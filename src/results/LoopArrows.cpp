#include "results/LoopArrows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/Loops.h"

std::string RomanNumeral(int32_t n) {
    static const std::pair<int32_t, const char*> kDigits[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string s;
    for (const auto& [value, digits] : kDigits)
        while (n >= value) {
            s += digits;
            n -= value;
        }
    return s;
}

std::string LoopCurrentName(int32_t l) {
    return "I/#D/" + RomanNumeral(l + 1);
}

namespace {

struct P {
    double x, y;
};

// The board points around loop l in its direction of travel, or empty when the loop is not
// one closed path of drawn branches.
std::vector<P> LoopPolygon(const TUklad& u, const TWsk& loop) {
    std::vector<P> poly;
    std::vector<bool> used(loop.size(), false);
    int32_t node = u.Galezie[loop[0]].Punkty.front();
    for (std::size_t k = 0; k < loop.size(); ++k)
        for (std::size_t p = 0; p < loop.size(); ++p) {
            if (used[p]) continue;
            const TWsk& pts = u.Galezie[loop[p]].Punkty;
            const bool forward = pts.front() == node;
            if (!forward && pts.back() != node) continue;
            used[p] = true;
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                const TPkt& q = u.Punkty[forward ? pts[i] : pts[pts.size() - 1 - i]];
                poly.push_back({static_cast<double>(q.X), static_cast<double>(q.Y)});
            }
            node = forward ? pts.back() : pts.front();
            break;
        }
    return poly;
}

double SegmentDistance(P p, P a, P b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool Inside(P p, const std::vector<P>& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

}  // namespace

void RecordLoopArrows(TLumoPage& page, const TUklad& u, TColor color,
                      const TLoopDiagramPlace& place) {
    const TLoopCheck check = CheckLoops(u);
    page.SetPenWidth(0.18L);
    page.SetPenColor(color);
    page.SetBrushStyle(bsClear);
    page.SetFontStyle(0);
    page.SetFontHeight(2.5L);
    page.SetFontColor(color);
    page.SetTextJustify(tjCenter | tjMiddle);
    const double unit = static_cast<double>(place.Step) / 48;  // millimetres per board unit
    auto pageX = [&](double x) { return static_cast<Extended>(place.X0) + x * unit; };
    auto pageY = [&](double y) { return static_cast<Extended>(place.Y0) + y * unit; };
    for (int32_t l = 0; l < static_cast<int32_t>(u.Oczka.size()); ++l) {
        const TLoopInfo& info = check.Loops[l];
        if (info.Empty || info.Stale || info.PointlessBranch >= 0 || info.DuplicateBranch >= 0 ||
            !info.Closed)
            continue;
        const std::vector<P> poly = LoopPolygon(u, u.Oczka[l]);
        if (poly.size() < 2) continue;
        double area = 0, minX = poly[0].x, maxX = minX, minY = poly[0].y, maxY = minY;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const P a = poly[i], b = poly[(i + 1) % poly.size()];
            area += a.x * b.y - b.x * a.y;
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
        }
        // On the board (y down) a positive area is clockwise travel.
        const bool clockwise = area > 0;
        // The centre: of the points on a quarter-step raster inside the loop, the one farthest
        // from its branches (the first such in reading order).
        P centre{(minX + maxX) / 2, (minY + maxY) / 2};
        double room = 0;
        for (double y = minY + 12; y < maxY; y += 12)
            for (double x = minX + 12; x < maxX; x += 12) {
                const P c{x, y};
                if (!Inside(c, poly)) continue;
                double d = 1e300;
                for (std::size_t i = 0; i < poly.size(); ++i)
                    d = std::min(d, SegmentDistance(c, poly[i], poly[(i + 1) % poly.size()]));
                if (d > room + 1e-9) {
                    room = d;
                    centre = c;
                }
            }
        if (room <= 0) room = 24;
        const double r = std::min(0.55 * room, 20.0) * unit;  // millimetres
        const double cx = static_cast<double>(pageX(centre.x));
        const double cy = static_cast<double>(pageY(centre.y));
        // Angles counter-clockwise as seen on the page; the gap of a quarter turn is at the top
        // right, the arrow head at the end the travel runs into.
        const double pi = 3.14159265358979323846;
        const double from = 60 * pi / 180, to = 330 * pi / 180;
        auto at = [&](double a) { return P{cx + r * std::cos(a), cy - r * std::sin(a)}; };
        const P s = at(from), e = at(to);
        page.Arc(cx - r, cy - r, cx + r, cy + r, s.x, s.y, e.x, e.y);
        const double tip = clockwise ? from : to;
        const P t = at(tip);
        // Unit tangent in the direction of travel, page coordinates.
        const double sense = clockwise ? -1 : 1;
        const P dir{-std::sin(tip) * sense, -std::cos(tip) * sense};
        const P nrm{-dir.y, dir.x};
        const double len = 0.8, half = 0.45;
        for (double side : {1.0, -1.0})
            page.Line(t.x, t.y, t.x - len * dir.x + side * half * nrm.x,
                      t.y - len * dir.y + side * half * nrm.y);
        page.MarkupText(cx, cy, LoopCurrentName(l));
    }
}
