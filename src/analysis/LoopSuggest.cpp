#include "analysis/LoopSuggest.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "analysis/LoopGraph.h"

using loopgraph::Blocks;
using loopgraph::Count;
using loopgraph::Graph;
using loopgraph::UnionFind;
using loopgraph::Wide;

const char* LoopMethodName(TLoopMethod m) {
    return m == TLoopMethod::Meshes ? "meshes" : "tree";
}

namespace {

struct Vec {
    int64_t x, y;
};

Vec PointVec(const TUklad& u, int32_t p) {
    return {u.Punkty[p].X, u.Punkty[p].Y};
}

Wide Cross(Vec o, Vec a, Vec b) {
    return static_cast<Wide>(a.x - o.x) * (b.y - o.y) - static_cast<Wide>(a.y - o.y) * (b.x - o.x);
}

int Sign(Wide v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool OnSegment(Vec a, Vec b, Vec p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool Intersect(Vec a, Vec b, Vec c, Vec d) {
    const int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
           (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

struct Segment {
    int32_t branch, index;  // index from 1, as in the branch
    int32_t p[2];           // point indices
    bool terminal[2];       // whether that end is the branch's first or last point
};

// Beyond this many segments the pairwise test is not attempted and the spanning tree is used.
constexpr std::size_t kMaxPlanarSegments = 4000;

bool Planar(const TUklad& u, const Graph& g) {
    std::vector<Segment> segs;
    for (int32_t b = 0; b < Count(u.Galezie); ++b) {
        if (!g.edge[b]) continue;
        const TWsk& pts = u.Galezie[b].Punkty;
        for (int32_t s = 1; s < Count(pts); ++s) {
            const Vec a = PointVec(u, pts[s - 1]), c = PointVec(u, pts[s]);
            if (a.x == c.x && a.y == c.y) return false;  // no direction to order it by
            segs.push_back({b, s, {pts[s - 1], pts[s]}, {s == 1, s == Count(pts) - 1}});
        }
    }
    if (segs.size() > kMaxPlanarSegments) return false;
    for (std::size_t i = 0; i < segs.size(); ++i)
        for (std::size_t j = i + 1; j < segs.size(); ++j) {
            const Segment& s = segs[i];
            const Segment& t = segs[j];
            const Vec a0 = PointVec(u, s.p[0]), a1 = PointVec(u, s.p[1]);
            const Vec b0 = PointVec(u, t.p[0]), b1 = PointVec(u, t.p[1]);
            if (!Intersect(a0, a1, b0, b1)) continue;
            int shared = 0, ei = -1, ej = -1;
            for (int x = 0; x < 2; ++x)
                for (int y = 0; y < 2; ++y) {
                    const Vec p = PointVec(u, s.p[x]), q = PointVec(u, t.p[y]);
                    if (p.x == q.x && p.y == q.y) {
                        ++shared;
                        ei = x;
                        ej = y;
                    }
                }
            if (shared != 1) return false;
            // Touching at one common end: fine unless they also run on along one line.
            const Vec p = PointVec(u, s.p[ei]), a = PointVec(u, s.p[1 - ei]),
                      c = PointVec(u, t.p[1 - ej]);
            if (Cross(p, a, c) == 0 && static_cast<Wide>(a.x - p.x) * (c.x - p.x) +
                                               static_cast<Wide>(a.y - p.y) * (c.y - p.y) >
                                           0)
                return false;
            if (s.p[ei] != t.p[ej]) return false;  // different points at one place: unjoined
            const bool atNode = s.terminal[ei] && t.terminal[ej];
            const bool bend = s.branch == t.branch && std::abs(s.index - t.index) == 1 &&
                              !s.terminal[ei] && !t.terminal[ej];
            if (!atNode && !bend) return false;
        }
    return true;
}

// Direction in which a half-edge leaves its node: along the first segment for a branch walked
// forwards, back along the last one for a branch walked backwards.
Vec Leaving(const TUklad& u, int32_t b, bool forward) {
    const TWsk& p = u.Galezie[b].Punkty;
    const Vec a = forward ? PointVec(u, p[0]) : PointVec(u, p[p.size() - 1]);
    const Vec c = forward ? PointVec(u, p[1]) : PointVec(u, p[p.size() - 2]);
    // As the board is seen: y up, so that ordering by angle is counter-clockwise on screen.
    return {c.x - a.x, -(c.y - a.y)};
}

bool AngleLess(Vec a, Vec b) {
    auto half = [](Vec v) { return v.y < 0 || (v.y == 0 && v.x < 0); };
    if (half(a) != half(b)) return half(b);
    return static_cast<Wide>(a.x) * b.y - static_cast<Wide>(a.y) * b.x > 0;
}

struct Mesh {
    int64_t top, left;
    TWsk loop;
    bool clockwise;
};

// The inner faces of one block, walked with the face on the right: clockwise on the board.
// Returns false when the walk does not give the expected number of faces.
bool BlockMeshes(const TUklad& u, const Graph& g, const std::vector<int32_t>& block,
                 std::vector<Mesh>& out) {
    const int32_t k = Count(block);
    // Half-edge h = 2 * i + (0 forwards along block[i], 1 backwards).
    auto origin = [&](int32_t h) {
        const int32_t b = block[h / 2];
        return h % 2 == 0 ? g.from[b] : g.to[b];
    };
    const std::size_t halves = 2 * static_cast<std::size_t>(k);
    std::vector<int32_t> nodes;
    nodes.reserve(halves);
    for (int32_t h = 0; h < 2 * k; ++h) nodes.push_back(origin(h));
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    std::vector<std::vector<int32_t>> rot(nodes.size());
    auto local = [&](int32_t n) {
        return static_cast<std::size_t>(std::lower_bound(nodes.begin(), nodes.end(), n) -
                                        nodes.begin());
    };
    for (int32_t h = 0; h < 2 * k; ++h) rot[local(origin(h))].push_back(h);
    std::vector<int32_t> pos(halves);
    for (auto& r : rot) {
        std::sort(r.begin(), r.end(), [&](int32_t a, int32_t b) {
            return AngleLess(Leaving(u, block[a / 2], a % 2 == 0),
                             Leaving(u, block[b / 2], b % 2 == 0));
        });
        for (std::size_t i = 0; i < r.size(); ++i) pos[r[i]] = static_cast<int32_t>(i);
    }
    std::vector<bool> seen(halves, false);
    int32_t inner = 0;
    for (int32_t start = 0; start < 2 * k; ++start) {
        if (seen[start]) continue;
        std::vector<int32_t> face;
        Wide area = 0;
        int64_t top = 0, left = 0;
        bool first = true;
        for (int32_t h = start; !seen[h];) {
            seen[h] = true;
            face.push_back(h);
            const TWsk& p = u.Galezie[block[h / 2]].Punkty;
            const int32_t n = Count(p);
            for (int32_t i = 0; i + 1 < n; ++i) {
                const Vec a = PointVec(u, p[h % 2 == 0 ? i : n - 1 - i]);
                const Vec c = PointVec(u, p[h % 2 == 0 ? i + 1 : n - 2 - i]);
                area += static_cast<Wide>(a.x) * c.y - static_cast<Wide>(c.x) * a.y;
                if (first || a.y < top || (a.y == top && a.x < left)) {
                    top = a.y;
                    left = a.x;
                    first = false;
                }
            }
            const int32_t twin = h ^ 1;
            const auto& r = rot[local(origin(twin))];
            h = r[(pos[twin] + 1) % r.size()];
        }
        // On the board (y down) a positive sum is clockwise: an inner face of the block.
        if (area <= 0) continue;
        ++inner;
        // Start from the lowest-numbered branch drawn clockwise around the face.
        int32_t startAt = -1;
        for (std::size_t i = 0; i < face.size(); ++i)
            if (face[i] % 2 == 0 && (startAt < 0 || block[face[i] / 2] < block[face[startAt] / 2]))
                startAt = static_cast<int32_t>(i);
        Mesh m{top, left, {}, startAt >= 0};
        if (startAt >= 0) {
            for (std::size_t i = 0; i < face.size(); ++i)
                m.loop.push_back(block[face[(startAt + i) % face.size()] / 2]);
        } else {
            // Every branch runs against the clockwise sense: list from the lowest-numbered one
            // against the walk, so that the listing still follows the direction of travel.
            std::size_t lo = 0;
            for (std::size_t i = 1; i < face.size(); ++i)
                if (block[face[i] / 2] < block[face[lo] / 2]) lo = i;
            for (std::size_t i = 0; i < face.size(); ++i)
                m.loop.push_back(block[face[(lo + face.size() - i) % face.size()] / 2]);
        }
        out.push_back(std::move(m));
    }
    const int32_t expected = k - Count(nodes) + 1;
    return inner == expected;
}

TLoopSuggestion TreeLoops(const TUklad& u, const Graph& g) {
    TLoopSuggestion s;
    s.Method = TLoopMethod::Tree;
    const int32_t nb = Count(u.Galezie);
    auto hasCurrentSource = [&](int32_t b) {
        for (int32_t e : u.Galezie[b].Elementy)
            if (e >= 0 && e < Count(u.Elementy) && u.Elementy[e] &&
                u.Elementy[e]->Kind() == TElementKind::ZrodloPr)
                return true;
        return false;
    };
    std::vector<bool> inTree(nb, false);
    UnionFind uf(g.Nodes());
    for (bool sources : {false, true})
        for (int32_t b = 0; b < nb; ++b)
            if (g.edge[b] && hasCurrentSource(b) == sources && uf.Join(g.from[b], g.to[b]))
                inTree[b] = true;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> adj(g.Nodes());
    for (int32_t b = 0; b < nb; ++b)
        if (inTree[b]) {
            adj[g.from[b]].push_back({b, g.to[b]});
            adj[g.to[b]].push_back({b, g.from[b]});
        }
    std::vector<int32_t> parent(g.Nodes(), -1), parentBranch(g.Nodes(), -1), depth(g.Nodes(), -1);
    for (int32_t r = 0; r < g.Nodes(); ++r) {
        if (depth[r] >= 0) continue;
        depth[r] = 0;
        std::vector<int32_t> todo{r};
        for (std::size_t i = 0; i < todo.size(); ++i)
            for (const auto& [b, w] : adj[todo[i]])
                if (depth[w] < 0) {
                    depth[w] = depth[todo[i]] + 1;
                    parent[w] = todo[i];
                    parentBranch[w] = b;
                    todo.push_back(w);
                }
    }
    for (int32_t c = 0; c < nb; ++c) {
        if (!g.edge[c] || inTree[c]) continue;
        // The chord from its start to its end, then back through the tree to its start.
        TWsk loop{c}, tail;
        int32_t x = g.to[c], y = g.from[c];
        while (x != y) {
            if (depth[x] >= depth[y]) {
                loop.push_back(parentBranch[x]);
                x = parent[x];
            } else {
                tail.push_back(parentBranch[y]);
                y = parent[y];
            }
        }
        loop.insert(loop.end(), tail.rbegin(), tail.rend());
        s.Loops.push_back(std::move(loop));
    }
    return s;
}

}  // namespace

bool IsPlanarDrawing(const TUklad& u) {
    return Planar(u, Graph(u));
}

TLoopSuggestion SuggestLoops(const TUklad& u) {
    const Graph g(u);
    if (Planar(u, g)) {
        std::vector<Mesh> meshes;
        bool complete = true;
        for (const auto& block : Blocks(g)) {
            if (block.size() == 1 && g.from[block[0]] != g.to[block[0]]) continue;  // a bridge
            complete = BlockMeshes(u, g, block, meshes) && complete;
        }
        if (complete && Count(meshes) == g.Needed()) {
            std::sort(meshes.begin(), meshes.end(), [](const Mesh& a, const Mesh& b) {
                return std::tie(a.top, a.left, a.loop) < std::tie(b.top, b.left, b.loop);
            });
            TLoopSuggestion s;
            s.Method = TLoopMethod::Meshes;
            for (Mesh& m : meshes) {
                s.Loops.push_back(std::move(m.loop));
                s.Clockwise.push_back(m.clockwise);
            }
            return s;
        }
    }
    return TreeLoops(u, g);
}
