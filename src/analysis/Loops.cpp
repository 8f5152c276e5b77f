#include "analysis/Loops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>

#include "analysis/AnalysisTexts.h"
#include "analysis/ObwodyU.h"

namespace {

// Cross products of 64-bit differences and products of residues near 2^61 need more than 64 bits;
// the residues alone reach about 2^122.
__extension__ typedef __int128 Wide;

int32_t Count(const auto& v) {
    return static_cast<int32_t>(v.size());
}

// A branch is an edge of the graph when it has two points or more, all of them existing.
bool IsEdge(const TUklad& u, int32_t b) {
    const TWsk& p = u.Galezie[b].Punkty;
    if (p.size() < 2) return false;
    // Inner points are checked as well as the two ends, because the drawing tests and LoopShape
    // later use them as indices into Punkty without a further check.
    for (int32_t i : p)
        if (i < 0 || i >= Count(u.Punkty)) return false;
    return true;
}

// Disjoint sets over 0..n-1, used to count connected parts, to pick spanning trees and to tell one
// closed path from several.
struct UnionFind {
    std::vector<int32_t> parent;
    explicit UnionFind(int32_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    // Path halving: a visited entry is pointed at its grandparent on the way up, which shortens
    // later searches without recursion.
    int32_t Find(int32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    }
    // Returns false when a and b are already connected. For a branch this means that it closes a
    // path with those joined before, which is how chords are recognised below.
    bool Join(int32_t a, int32_t b) {
        a = Find(a);
        b = Find(b);
        if (a == b) return false;
        // The smaller number stays the root, so a root is the lowest member of its set.
        parent[std::max(a, b)] = std::min(a, b);
        return true;
    }
};

// The circuit as a multigraph: nodes numbered densely in ascending point index.
struct Graph {
    std::vector<bool> edge;         // per branch
    std::vector<int32_t> nodeOf;    // per point: node number or -1
    std::vector<int32_t> pointOf;   // per node: point index
    std::vector<int32_t> from, to;  // per branch: node numbers (-1 for a non-edge)
    int32_t edges = 0;
    // Number of connected parts; points that end no branch are not counted.
    int32_t parts = 0;

    // Needs two passes over the branches: end points must all be marked before nodes can be
    // numbered in ascending point order, and the numbers must exist before ends can be translated
    // and joined.
    explicit Graph(const TUklad& u) {
        const int32_t nb = Count(u.Galezie);
        edge.assign(nb, false);
        nodeOf.assign(u.Punkty.size(), -1);
        from.assign(nb, -1);
        to.assign(nb, -1);
        std::vector<bool> isNode(u.Punkty.size(), false);
        for (int32_t b = 0; b < nb; ++b) {
            if (!IsEdge(u, b)) continue;
            edge[b] = true;
            ++edges;
            isNode[u.Galezie[b].Punkty.front()] = true;
            isNode[u.Galezie[b].Punkty.back()] = true;
        }
        // Inner points of a branch keep -1 unless they also end some branch. Two branches that
        // merely pass through the same inner point are therefore not connected there.
        for (int32_t p = 0; p < Count(isNode); ++p)
            if (isNode[p]) {
                nodeOf[p] = Count(pointOf);
                pointOf.push_back(p);
            }
        UnionFind uf(Nodes());
        int32_t joins = 0;
        for (int32_t b = 0; b < nb; ++b) {
            if (!edge[b]) continue;
            from[b] = nodeOf[u.Galezie[b].Punkty.front()];
            to[b] = nodeOf[u.Galezie[b].Punkty.back()];
            if (uf.Join(from[b], to[b])) ++joins;
        }
        // A successful join merges two parts into one, so starting from one part per node the
        // joins are subtracted.
        parts = Nodes() - joins;
    }
    int32_t Nodes() const { return Count(pointOf); }
    // The number of independent closed paths. Three branches between the same two nodes give 3 - 2
    // + 1 = 2; a lone branch that returns to its own start gives 1 - 1 + 1 = 1.
    int32_t Needed() const { return edges - Nodes() + parts; }
};

// Names a point by its column and row counted from 1 in steps of 48 units: X = 96 gives 96 / 48 +
// 1 = 3. The index must be valid.
std::string NodeLabel(const TUklad& u, int32_t point) {
    const TPkt& p = u.Punkty[point];
    return Text(TAnalysisText::NodeLabel,
                {std::to_string(p.X / 48 + 1), std::to_string(p.Y / 48 + 1)});
}

// Lists zero-based indices as the user counts them, so {0, 2} becomes "1, 3". The addition is done
// in 64 bits so that the largest 32-bit index cannot overflow.
std::string JoinNumbers(const std::vector<int32_t>& v) {
    std::string s;
    for (int32_t x : v) {
        if (!s.empty()) s += ", ";
        s += std::to_string(static_cast<int64_t>(x) + 1);
    }
    return s;
}

// Branches on some closed path: not bridges. A branch is a bridge when its ends are joined by
// no other path.
std::vector<bool> OnCycle(const Graph& g) {
    const int32_t nb = Count(g.edge);
    std::vector<bool> cyc(nb, false);
    std::vector<std::vector<std::pair<int32_t, int32_t>>> adj(g.Nodes());
    for (int32_t b = 0; b < nb; ++b) {
        if (!g.edge[b]) continue;
        // A branch from a node to itself is a closed path on its own. It is settled here and kept
        // out of the adjacency lists.
        if (g.from[b] == g.to[b]) {
            cyc[b] = true;
            continue;
        }
        adj[g.from[b]].push_back({b, g.to[b]});
        adj[g.to[b]].push_back({b, g.from[b]});
    }
    // Lowest reachable discovery time, iteratively (a deep recursion could overflow the stack).
    std::vector<int32_t> disc(g.Nodes(), -1), low(g.Nodes(), 0);
    // One level of the depth-first search: the node, the branch it was entered by and the place in
    // its adjacency list at which to resume.
    struct Frame {
        int32_t v, parentEdge;
        std::size_t next;
    };
    int32_t time = 0;
    for (int32_t r = 0; r < g.Nodes(); ++r) {
        if (disc[r] >= 0) continue;
        std::vector<Frame> st{{r, -1, 0}};
        disc[r] = low[r] = time++;
        while (!st.empty()) {
            Frame& f = st.back();
            if (f.next < adj[f.v].size()) {
                const auto [e, w] = adj[f.v][f.next++];
                // The way back is recognised by branch number, not by node: a second branch
                // parallel to the one just used must still count as closing a path.
                if (e == f.parentEdge) continue;
                if (disc[w] < 0) {
                    disc[w] = low[w] = time++;
                    st.push_back({w, e, 0});
                } else {
                    cyc[e] = true;  // an edge back to a visited node closes a path
                    low[f.v] = std::min(low[f.v], disc[w]);
                }
                continue;
            }
            // Copied because pop_back destroys the frame that f refers to.
            const Frame done = f;
            st.pop_back();
            if (st.empty()) break;
            const int32_t up = st.back().v;
            low[up] = std::min(low[up], low[done.v]);
            // The subtree below reaches this node or an earlier one without the branch that led
            // into it, so that branch has a way round and is not a bridge.
            if (low[done.v] <= disc[up]) cyc[done.parentEdge] = true;
        }
    }
    return cyc;
}

// Linear independence of integer vectors, exact: rows are kept in echelon form and divided by
// the gcd of their entries. Should an entry outgrow 64 bits (not seen with loop vectors of
// drawable circuits), the whole set is redone modulo a large prime.
class IndependenceTest {
public:
    explicit IndependenceTest(int32_t dim) : dim_(dim) {}

    // Adds v when it is independent of the vectors added so far; returns whether it was.
    bool Add(const std::vector<int64_t>& v) {
        // Stored before the test so that, should the exact arithmetic overflow, the accepted
        // vectors can be replayed modulo the prime. Vectors found dependent are taken out again.
        added_.push_back(v);
        if (!modular_) {
            bool overflow = false;
            const bool indep = Reduce(rows_, v, false, overflow);
            if (!overflow) {
                if (!indep) added_.pop_back();
                return indep;
            }
            // The switch is permanent. The exact rows cannot be mixed with residues, so they are
            // dropped and rebuilt from the accepted vectors; v is the last entry of the list and
            // is set aside until they are in.
            modular_ = true;
            rows_.clear();
            std::vector<std::vector<int64_t>> again;
            again.swap(added_);
            again.pop_back();
            for (const auto& w : again) {
                bool ignored = false;
                Reduce(rows_, w, true, ignored);
                added_.push_back(w);
            }
            added_.push_back(v);
        }
        bool ignored = false;
        const bool indep = Reduce(rows_, v, true, ignored);
        if (!indep) added_.pop_back();
        return indep;
    }

private:
    // 2^61 - 1 is prime. Residues below it have products that fit in 128 bits and differences that
    // fit in 64.
    static constexpr int64_t kPrime = (int64_t{1} << 61) - 1;

    static int64_t MulMod(int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<Wide>(a) * b % kPrime);
    }
    // Brings a value, negative ones included, into 0..kPrime - 1; the remainder operator alone
    // would keep the sign.
    static int64_t Mod(int64_t a) { return (a % kPrime + kPrime) % kPrime; }

    // Eliminates v against the stored rows without fractions, replacing it by p·v - a·r, and
    // stores what is left if it is not zero. With the row (1, 1) and v = (1, -1) this gives (0,
    // -2), divided by 2 to (0, -1), so v is independent. On overflow it returns false with rows
    // unchanged, and the result must be ignored.
    bool Reduce(std::vector<std::pair<int32_t, std::vector<int64_t>>>& rows, std::vector<int64_t> v,
                bool modular, bool& overflow) const {
        if (modular)
            for (int64_t& x : v) x = Mod(x);
        // The rows must be taken in the order they were added. A row is zero at the pivots of the
        // rows before it, so subtracting it does not refill the columns already cleared.
        for (const auto& [pivot, r] : rows) {
            // Taken out first because the loop over c overwrites v[pivot] while later columns
            // still need its old value.
            const int64_t a = v[pivot];
            if (a == 0) continue;
            const int64_t p = r[pivot];
            for (int32_t c = 0; c < dim_; ++c) {
                if (modular) {
                    v[c] = Mod(MulMod(p, v[c]) - MulMod(a, r[c]));
                    continue;
                }
                int64_t x, y;
                if (__builtin_mul_overflow(p, v[c], &x) || __builtin_mul_overflow(a, r[c], &y) ||
                    __builtin_sub_overflow(x, y, &v[c])) {
                    overflow = true;
                    return false;
                }
            }
            if (!modular) {
                // Dividing by the common divisor keeps the numbers small and changes neither the
                // direction of v nor its independence. A divisor of 0 means that v has become all
                // zeros.
                int64_t g = 0;
                for (int64_t x : v) g = std::gcd(g, x);
                if (g > 1)
                    for (int64_t& x : v) x /= g;
            }
        }
        for (int32_t c = 0; c < dim_; ++c)
            if (v[c] != 0) {
                rows.push_back({c, std::move(v)});
                return true;
            }
        return false;
    }

    int32_t dim_;
    bool modular_ = false;
    std::vector<std::pair<int32_t, std::vector<int64_t>>> rows_;
    std::vector<std::vector<int64_t>> added_;
};

// The signs with which a closed path of distinct branches is traversed starting along its
// first branch, as branch -> ±1.
std::vector<std::pair<int32_t, int32_t>> Traverse(const Graph& g, const TWsk& loop) {
    // Follows the path from node to node, whatever order the branches are listed in. CheckOne must
    // have found the loop valid and closed: the first entry is read unchecked, and two ends per
    // node leave no doubt about how to go on. For branches 0 and 1, both drawn from A to B, the
    // loop {0, 1} gives +1 for 0 and -1 for 1.
    std::vector<std::pair<int32_t, int32_t>> out;
    std::vector<bool> used(loop.size(), false);
    int32_t node = g.from[loop[0]];
    for (std::size_t k = 0; k < loop.size(); ++k)
        for (std::size_t p = 0; p < loop.size(); ++p) {
            if (used[p]) continue;
            const int32_t b = loop[p];
            if (g.from[b] == node) {
                out.push_back({b, 1});
                node = g.to[b];
            } else if (g.to[b] == node) {
                out.push_back({b, -1});
                node = g.from[b];
            } else {
                continue;
            }
            used[p] = true;
            break;
        }
    return out;
}

// Records the first fault of each kind and then tests whether the usable branches form one closed
// path. Entries that are stale, unusable or repeated are skipped, so Closed can be true for a loop
// that has such a fault; callers have to look at the other fields too. The tests for < 0 rely on
// those fields starting out negative.
void CheckOne(const TUklad& u, const Graph& g, const TWsk& loop, TLoopInfo& info) {
    const int32_t nb = Count(u.Galezie);
    if (loop.empty()) {
        info.Empty = true;
        return;
    }
    std::vector<int32_t> seen;
    for (int32_t b : loop) {
        if (b < 0 || b >= nb) {
            // StaleEntry must be taken before Stale is set, so that it keeps the first bad entry
            // rather than the last.
            if (!info.Stale) info.StaleEntry = b;
            info.Stale = true;
            continue;
        }
        if (!g.edge[b]) {
            if (info.PointlessBranch < 0) info.PointlessBranch = b;
            continue;
        }
        if (std::find(seen.begin(), seen.end(), b) != seen.end()) {
            if (info.DuplicateBranch < 0) info.DuplicateBranch = b;
            continue;
        }
        seen.push_back(b);
    }
    if (seen.empty()) return;
    // On a simple closed path exactly two branch ends meet at a node. One end means a gap, three
    // or more a junction; a branch that returns to its own start supplies both ends itself.
    std::vector<int32_t> ends(g.Nodes(), 0);
    for (int32_t b : seen) {
        ++ends[g.from[b]];
        ++ends[g.to[b]];
    }
    for (int32_t b : seen)
        for (int32_t n : {g.from[b], g.to[b]})
            if (ends[n] != 2 && info.BreakNode < 0) {
                info.BreakNode = g.pointOf[n];
                info.BreakNodeEnds = ends[n];
            }
    if (info.BreakNode >= 0) return;
    // Two ends at every node still allows several separate rings, such as two triangles without a
    // common node. All branches must therefore also be connected to the first one.
    UnionFind uf(g.Nodes());
    for (int32_t b : seen) uf.Join(g.from[b], g.to[b]);
    const int32_t root = uf.Find(g.from[seen[0]]);
    info.Closed = std::all_of(seen.begin(), seen.end(),
                              [&](int32_t b) { return uf.Find(g.from[b]) == root; });
}

// Gives the message for the most basic fault, or an empty string for a good loop. The order
// matters: a loop with a bad or repeated entry is reported for that, not for the gap that the
// skipped entry may have caused.
std::string ProblemText(const TUklad& u, int32_t l, const TLoopInfo& info) {
    using T = TAnalysisText;
    const std::string name = Text(T::LoopName, {std::to_string(l + 1)});
    if (info.Empty) return Text(T::LoopEmpty, {name});
    if (info.Stale)
        return Text(T::LoopStaleBranch,
                    {name, std::to_string(static_cast<int64_t>(info.StaleEntry) + 1)});
    if (info.PointlessBranch >= 0) {
        const std::string b = std::to_string(info.PointlessBranch + 1);
        // An unusable branch either has fewer than two points or refers to a point that does not
        // exist; the point count tells which.
        if (u.Galezie[info.PointlessBranch].Punkty.size() < 2)
            return Text(T::LoopUnfinishedBranch, {name, b});
        return Text(T::LoopBranchStalePoint, {name, b});
    }
    if (info.DuplicateBranch >= 0)
        return Text(T::LoopDuplicateBranch, {name, std::to_string(info.DuplicateBranch + 1)});
    if (info.BreakNode >= 0 && info.BreakNodeEnds == 1)
        return Text(T::LoopNotClosed, {name, NodeLabel(u, info.BreakNode)});
    if (info.BreakNode >= 0) {
        const int32_t n = info.BreakNodeEnds;
        // Numbers ending in 2 to 4, except 12 to 14, take the "few" plural: 3 and 22 do, 5 and 12
        // do not.
        const bool few = n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14);
        return Text(few ? T::LoopNotOnePathFew : T::LoopNotOnePathMany,
                    {name, NodeLabel(u, info.BreakNode), std::to_string(n)});
    }
    if (!info.Closed) return Text(T::LoopDisjoint, {name});
    if (info.Dependent) return Text(T::LoopDependent, {name});
    return "";
}

}  // namespace

// The index counts from 0, so l = 3 gives "I_IV".
std::string LoopCurrentLabel(int32_t l) {
    return "I_" + RomanNumeral(l + 1);
}

TLoopCheck CheckLoops(const TUklad& u) {
    TLoopCheck r;
    const Graph g(u);
    r.Needed = g.Needed();
    // Chord coordinates of a spanning forest determine a closed path's vector: independence
    // is tested on them, in a space of dimension Needed.
    std::vector<int32_t> chordColumn(u.Galezie.size(), -1);
    {
        UnionFind uf(g.Nodes());
        int32_t col = 0;
        for (int32_t b = 0; b < Count(u.Galezie); ++b)
            if (g.edge[b] && !uf.Join(g.from[b], g.to[b])) chordColumn[b] = col++;
    }
    IndependenceTest indep(r.Needed);
    std::vector<bool> covered(u.Galezie.size(), false);
    r.Loops.resize(u.Oczka.size());
    for (int32_t l = 0; l < Count(u.Oczka); ++l) {
        TLoopInfo& info = r.Loops[l];
        const TWsk& loop = u.Oczka[l];
        CheckOne(u, g, loop, info);
        for (int32_t b : loop)
            if (b >= 0 && b < Count(u.Galezie)) covered[b] = true;
        const bool wellFormed = !info.Empty && !info.Stale && info.PointlessBranch < 0 &&
                                info.DuplicateBranch < 0 && info.Closed;
        if (wellFormed) {
            std::vector<int64_t> v(r.Needed, 0);
            for (const auto& [b, s] : Traverse(g, loop))
                if (chordColumn[b] >= 0) v[chordColumn[b]] = s;
            info.Dependent = !indep.Add(v);
            if (info.Dependent) r.DependentLoops.push_back(l);
        }
        info.Problem = ProblemText(u, l, info);
        if (!info.Ok())
            r.FaultyLoops.push_back(l);
        else
            ++r.Good;
    }
    const std::vector<bool> cyc = OnCycle(g);
    for (int32_t b = 0; b < Count(u.Galezie); ++b)
        if (g.edge[b] && cyc[b] && !covered[b]) r.UncoveredBranches.push_back(b);
    r.Unknowns = std::max<int64_t>(Count(u.Oczka), r.Needed) + CurrentSourceCount(u);
    for (const TWsk& loop : u.Oczka) r.LoopEntries += static_cast<int64_t>(loop.size());
    r.BeyondLimits = r.Unknowns > kMaxUnknowns || r.LoopEntries > kMaxLoopEntries;
    r.Ok = r.FaultyLoops.empty() && r.Good == r.Needed && !r.BeyondLimits;

    using T = TAnalysisText;
    r.Summary = Text(T::SummaryLoops, {std::to_string(r.Good), std::to_string(r.Needed)});
    std::vector<int32_t> wrong;
    for (int32_t l : r.FaultyLoops)
        if (!r.Loops[l].Dependent) wrong.push_back(l);
    if (!wrong.empty()) r.Summary += Text(T::SummaryFaulty, {JoinNumbers(wrong)});
    if (!r.DependentLoops.empty())
        r.Summary += Text(T::SummaryDependent, {JoinNumbers(r.DependentLoops)});
    if (r.Good < r.Needed)
        r.Summary += Text(T::SummaryMissing, {std::to_string(r.Needed - r.Good)});
    if (!r.UncoveredBranches.empty())
        r.Summary += Text(T::SummaryUncovered, {JoinNumbers(r.UncoveredBranches)});
    // The limits the analyses refuse beyond, so that a set the check calls good is solved.
    if (r.Unknowns > kMaxUnknowns)
        r.Summary += " " + Text(T::TooManyUnknowns,
                                {std::to_string(r.Unknowns), std::to_string(kMaxUnknowns)});
    if (r.LoopEntries > kMaxLoopEntries)
        r.Summary += " " + Text(T::TooManyLoopEntries,
                                {std::to_string(r.LoopEntries), std::to_string(kMaxLoopEntries)});
    return r;
}

std::string LoopCheckMessage(const TLoopCheck& c) {
    std::string s = c.Summary;
    for (int32_t l : c.FaultyLoops) s += "\n" + c.Loops[l].Problem;
    return s;
}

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

// Twice the signed area of the triangle o, a, b, exact: its sign tells on which side of the line
// from o to a the point b lies, and 0 means that the three are in line. For (0,0), (2,0), (0,3) it
// is 6.
Wide Cross(Vec o, Vec a, Vec b) {
    return static_cast<Wide>(a.x - o.x) * (b.y - o.y) - static_cast<Wide>(a.y - o.y) * (b.x - o.x);
}

int Sign(Wide v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Tests just the bounding box, which is enough only when p is already known to lie on the line
// through a and b.
bool OnSegment(Vec a, Vec b, Vec p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Touching counts as meeting. The first test finds true crossings, with the ends of both segments
// on opposite sides of the other; the second finds an end lying on the other segment, overlaps
// along one line included.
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

// Judges the drawing as it stands, not whether the graph could be redrawn without crossings.
// Segments may meet only at a node or at a bend of their own branch. A false answer also covers
// zero-length segments and drawings over the size limit.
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
    // The test below compares all pairs, which at the limit of 4000 segments is about 8 million.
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
            // With no common end the segments cross, or one end touches the middle of the other;
            // with two they lie on top of each other. The face walk can handle neither.
            if (shared != 1) return false;
            // Touching at one common end: fine unless they also run on along one line.
            const Vec p = PointVec(u, s.p[ei]), a = PointVec(u, s.p[1 - ei]),
                      c = PointVec(u, t.p[1 - ej]);
            // In line and with a positive scalar product, both segments leave the common end in
            // the same direction and overlap. From (0,0), ends at (48,0) and (96,0) give 4608 and
            // are refused; (48,0) and (-96,0) run straight on and pass.
            if (Cross(p, a, c) == 0 && static_cast<Wide>(a.x - p.x) * (c.x - p.x) +
                                               static_cast<Wide>(a.y - p.y) * (c.y - p.y) >
                                           0)
                return false;
            if (s.p[ei] != t.p[ej]) return false;  // different points at one place: unjoined
            // A common point is a node only if it ends both branches. Passing through an inner
            // point of another branch makes no connection in Graph, so it may not pass as one
            // here.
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
    // The neighbouring point gives the direction even for a branch with bends. Planar has refused
    // zero-length segments by then, so the direction is not the zero vector.
    const Vec a = forward ? PointVec(u, p[0]) : PointVec(u, p[p.size() - 1]);
    const Vec c = forward ? PointVec(u, p[1]) : PointVec(u, p[p.size() - 2]);
    // As the board is seen: y up, so that ordering by angle is counter-clockwise on screen.
    return {c.x - a.x, -(c.y - a.y)};
}

// Orders directions from 0 up to 360 degrees using integers only: first the half turn [0, 180)
// before [180, 360), then the cross product within a half. (1, 0) comes before (0, 1) because 1·1
// - 0·0 > 0.
bool AngleLess(Vec a, Vec b) {
    auto half = [](Vec v) { return v.y < 0 || (v.y == 0 && v.x < 0); };
    if (half(a) != half(b)) return half(b);
    return static_cast<Wide>(a.x) * b.y - static_cast<Wide>(a.y) * b.x > 0;
}

// The blocks (maximal two-connected pieces) of the graph, as lists of branches; a self-loop
// is a block of its own, a bridge a block of one branch.
std::vector<std::vector<int32_t>> Blocks(const Graph& g) {
    std::vector<std::vector<int32_t>> blocks;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> adj(g.Nodes());
    for (int32_t b = 0; b < Count(g.edge); ++b) {
        if (!g.edge[b]) continue;
        if (g.from[b] == g.to[b]) {
            blocks.push_back({b});
            continue;
        }
        adj[g.from[b]].push_back({b, g.to[b]});
        adj[g.to[b]].push_back({b, g.from[b]});
    }
    // edgeStack holds the branches met so far whose block is not yet complete, in the order of
    // discovery.
    std::vector<int32_t> disc(g.Nodes(), -1), low(g.Nodes(), 0), edgeStack;
    struct Frame {
        int32_t v, parentEdge;
        std::size_t next;
    };
    int32_t time = 0;
    for (int32_t r = 0; r < g.Nodes(); ++r) {
        if (disc[r] >= 0) continue;
        std::vector<Frame> st{{r, -1, 0}};
        disc[r] = low[r] = time++;
        while (!st.empty()) {
            Frame& f = st.back();
            if (f.next < adj[f.v].size()) {
                const auto [e, w] = adj[f.v][f.next++];
                if (e == f.parentEdge) continue;
                if (disc[w] < 0) {
                    edgeStack.push_back(e);
                    disc[w] = low[w] = time++;
                    st.push_back({w, e, 0});
                } else if (disc[w] < disc[f.v]) {
                    // Only the later node of the pair stores the branch. Seen again from the
                    // earlier node it is passed over, as otherwise it would be on the stack twice.
                    edgeStack.push_back(e);
                    low[f.v] = std::min(low[f.v], disc[w]);
                }
                continue;
            }
            const Frame done = f;
            st.pop_back();
            if (st.empty()) break;
            const int32_t up = st.back().v;
            low[up] = std::min(low[up], low[done.v]);
            // Nothing below done.v reaches past the node up, so the branches stacked since the one
            // leading into done.v form a whole block. A bridge has nothing stacked above it and
            // comes out alone.
            if (low[done.v] >= disc[up]) {
                std::vector<int32_t> block;
                while (true) {
                    const int32_t e = edgeStack.back();
                    edgeStack.pop_back();
                    block.push_back(e);
                    if (e == done.parentEdge) break;
                }
                // Ascending order makes the result independent of the order of the search.
                std::sort(block.begin(), block.end());
                blocks.push_back(block);
            }
        }
    }
    return blocks;
}

// A face with the topmost, then leftmost, corner of its outline, by which the meshes are sorted.
// clockwise is false when the loop is listed against the clockwise walk.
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
    // The block's own nodes, sorted without repeats, so that local() can turn a node number into a
    // dense index by binary search.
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
        // The counter-clockwise order of the half-edges around a node is what defines the faces;
        // pos lets the walk find a half-edge in it without searching.
        std::sort(r.begin(), r.end(), [&](int32_t a, int32_t b) {
            return AngleLess(Leaving(u, block[a / 2], a % 2 == 0),
                             Leaving(u, block[b / 2], b % 2 == 0));
        });
        for (std::size_t i = 0; i < r.size(); ++i) pos[r[i]] = static_cast<int32_t>(i);
    }
    std::vector<bool> seen(halves, false);
    int32_t inner = 0;
    // A half-edge has one successor and one predecessor, so a walk comes back to its start and the
    // walks divide all half-edges among the faces.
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
                // Sums twice the signed area over every segment, bends included; the sign later
                // tells an inner face from the outline of the block.
                area += static_cast<Wide>(a.x) * c.y - static_cast<Wide>(c.x) * a.y;
                if (first || a.y < top || (a.y == top && a.x < left)) {
                    top = a.y;
                    left = a.x;
                    first = false;
                }
            }
            // The twin leaves the node at which h arrives. Its next neighbour counter-clockwise is
            // the sharpest turn to the right: arriving eastwards, the twin points west and the
            // next direction tried is south.
            const int32_t twin = h ^ 1;
            const auto& r = rot[local(origin(twin))];
            h = r[(pos[twin] + 1) % r.size()];
        }
        // On the board (y down) a positive sum is clockwise: an inner face of the block.
        if (area <= 0) continue;
        ++inner;
        // Start from the lowest-numbered branch drawn clockwise around the face.
        int32_t startAt = -1;
        // Traverse goes along the first listed branch in its own direction, so the list must begin
        // with one that the walk takes forwards for the loop to run clockwise.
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
            // Walked branches 4, 2, 7 are listed as 2, 4, 7: the lowest first, then backwards
            // around the face.
            for (std::size_t i = 0; i < face.size(); ++i)
                m.loop.push_back(block[face[(lo + face.size() - i) % face.size()] / 2]);
        }
        out.push_back(std::move(m));
    }
    // Euler's formula for a connected piece: three branches between two nodes enclose 3 - 2 + 1 =
    // 2 faces. Any other number makes SuggestLoops fall back on the tree.
    const int32_t expected = k - Count(nodes) + 1;
    return inner == expected;
}

// Builds one loop for each branch outside a spanning forest. Such a branch occurs in no other loop
// of the set, which makes the loops independent, and there are exactly Needed of them.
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
    // Branches without a current source are offered to the tree first, so those with one become
    // chords where the circuit allows. A source on a chord lies in a single loop, whose current it
    // then fixes alone.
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
            // The deeper end climbs, and x on a tie, until both meet at their nearest common
            // ancestor. A chord's ends are in the same tree, so they do meet; for a branch back to
            // its own start the loop is the chord alone.
            if (depth[x] >= depth[y]) {
                loop.push_back(parentBranch[x]);
                x = parent[x];
            } else {
                tail.push_back(parentBranch[y]);
                y = parent[y];
            }
        }
        // The y side was collected from the chord's start upwards but is travelled downwards,
        // hence the reversed order.
        loop.insert(loop.end(), tail.rbegin(), tail.rend());
        s.Loops.push_back(std::move(loop));
    }
    return s;
}

}  // namespace

bool IsPlanarDrawing(const TUklad& u) {
    return Planar(u, Graph(u));
}

// Meshes are used only if the drawing has no crossings and the face count matches; otherwise the
// tree gives the loops and Clockwise stays unfilled.
TLoopSuggestion SuggestLoops(const TUklad& u) {
    const Graph g(u);
    if (Planar(u, g)) {
        std::vector<Mesh> meshes;
        bool complete = true;
        for (const auto& block : Blocks(g)) {
            // A bridge encloses no face. A single branch that returns to its own start does, and
            // goes on to BlockMeshes.
            if (block.size() == 1 && g.from[block[0]] != g.to[block[0]]) continue;  // a bridge
            complete = BlockMeshes(u, g, block, meshes) && complete;
        }
        if (complete && Count(meshes) == g.Needed()) {
            // Numbers the loops from top to bottom, then left to right. Faces with the same top
            // corner are ordered by their branch lists, so the result does not depend on the order
            // of the blocks.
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

namespace {

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // The foot of the perpendicular is clamped to the segment, so beyond an end the distance is to
    // that end. A zero-length segment counts as the point a.
    const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Counts the outline's crossings to the right of the point; an odd number means inside.
bool Inside(double px, double py, const std::vector<std::pair<double, double>>& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [ax, ay] = poly[i];
        const auto [bx, by] = poly[j];
        // Comparing with > at both ends counts a shared corner once and skips horizontal edges,
        // for which the division would be by zero.
        if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax) in = !in;
    }
    return in;
}

}  // namespace

// Returns an undrawable shape for a missing or faulty loop. Otherwise it lays out the outline and
// searches a raster for the inner point farthest from it, whose distance becomes Room.
TLoopShape LoopShape(const TUklad& u, int32_t l) {
    TLoopShape shape;
    if (l < 0 || l >= Count(u.Oczka)) return shape;
    const Graph g(u);
    const TWsk& loop = u.Oczka[l];
    TLoopInfo info;
    CheckOne(u, g, loop, info);
    if (info.Empty || info.Stale || info.PointlessBranch >= 0 || info.DuplicateBranch >= 0 ||
        !info.Closed)
        return shape;
    // A branch adds its points without the last, which is the first point of the next branch, so
    // no corner is doubled and the outline closes from the last point back to the first.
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
    // The middle of the bounding box is the starting centre and stays in use if no raster point
    // falls inside the outline.
    const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    shape.CentreX = midX;
    shape.CentreY = midY;
    double midDistance = 0;
    // The raster is bounded so that a hostile file's huge loops cost no time: at most about
    // four million point-to-segment distances.
    const double cells = std::max(1.0, std::sqrt(4e6 / static_cast<double>(poly.size())));
    // An outline of 4 points allows sqrt(4e6 / 4) = 1000 cells a side, so a loop 960 units wide
    // could have steps of 0.96; the lower limit of 12 then applies.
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
            // The tolerance of 1e-9 keeps rounding from deciding between spots of equal width, so
            // that the distance to the middle can.
            if (d > shape.Room + 1e-9 || (d > shape.Room - 1e-9 && m < midDistance - 1e-9)) {
                shape.Room = std::max(d, shape.Room);
                shape.CentreX = x;
                shape.CentreY = y;
                midDistance = m;
            }
        }
    // No raster point was inside, as in a loop narrower than the step; a fixed room is used around
    // the middle of the box.
    if (shape.Room <= 0) shape.Room = 24;
    return shape;
}

// Takes the largest value that still fits, over and over. As the table includes pairs such as IV
// and XC, this gives the usual form: 14 is X and then IV. Zero and negative numbers give an empty
// string.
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

// The same numeral as in LoopCurrentLabel with another prefix: l = 1 gives "I/#D/II".
std::string LoopCurrentName(int32_t l) {
    return "I/#D/" + RomanNumeral(l + 1);
}
