#include "analysis/LoopShape.h"

#include <algorithm>
#include <cmath>

#include "analysis/LoopCheck.h"
#include "analysis/LoopGraph.h"

using loopgraph::CheckPath;
using loopgraph::ClosedPath;
using loopgraph::Count;
using loopgraph::Graph;
using loopgraph::Traverse;

namespace {

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

bool Inside(double px, double py, const std::vector<std::pair<double, double>>& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [ax, ay] = poly[i];
        const auto [bx, by] = poly[j];
        if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax) in = !in;
    }
    return in;
}

}  // namespace

TLoopShape LoopShape(const TUklad& u, int32_t l) {
    TLoopShape shape;
    if (l < 0 || l >= Count(u.Oczka)) return shape;
    const Graph g(u);
    const TWsk& loop = u.Oczka[l];
    TLoopInfo info;
    CheckPath(u, g, loop, info);
    if (!ClosedPath(info)) return shape;
    for (const auto& [b, s] : Traverse(g, loop)) {
        const TWsk& pts = u.Galezie[b].Punkty;
        const std::size_t n = pts.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const TPkt& q = u.Punkty[s > 0 ? pts[i] : pts[n - 1 - i]];
            shape.Points.push_back({static_cast<double>(q.X), static_cast<double>(q.Y)});
        }
    }
    const auto& poly = shape.Points;
    double area = 0, minX = poly[0].first, maxX = minX, minY = poly[0].second, maxY = minY;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const auto [ax, ay] = poly[i];
        const auto [bx, by] = poly[(i + 1) % poly.size()];
        area += ax * by - bx * ay;
        minX = std::min(minX, ax);
        maxX = std::max(maxX, ax);
        minY = std::min(minY, ay);
        maxY = std::max(maxY, ay);
    }
    shape.Drawable = true;
    shape.Clockwise = area > 0;  // y grows downwards
    const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    shape.CentreX = midX;
    shape.CentreY = midY;
    double midDistance = 0;
    // The raster is bounded so that a hostile file's huge loops cost no time: at most about
    // four million point-to-segment distances.
    const double cells = std::max(1.0, std::sqrt(4e6 / static_cast<double>(poly.size())));
    const double step = std::max(12.0, std::max(maxX - minX, maxY - minY) / cells);
    for (double y = minY + step; y < maxY; y += step)
        for (double x = minX + step; x < maxX; x += step) {
            if (!Inside(x, y, poly)) continue;
            double d = 1e300;
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const auto [ax, ay] = poly[i];
                const auto [bx, by] = poly[(i + 1) % poly.size()];
                d = std::min(d, SegmentDistance(x, y, ax, ay, bx, by));
            }
            // Among equally wide spots (a long window has a row of them) the one nearest the
            // middle, so that the arrow sits in the middle of the window.
            const double m = std::hypot(x - midX, y - midY);
            if (d > shape.Room + 1e-9 || (d > shape.Room - 1e-9 && m < midDistance - 1e-9)) {
                shape.Room = std::max(d, shape.Room);
                shape.CentreX = x;
                shape.CentreY = y;
                midDistance = m;
            }
        }
    if (shape.Room <= 0) shape.Room = 24;
    return shape;
}
