#pragma once
// The circuit as the loop assistant sees it: a multigraph whose nodes are the end points of the
// branches with at least two points, all of them existing (bend points are not nodes), and
// whose edges are those branches. Shared by the checker, the suggester and the loop shapes.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "model/Uklad.h"

namespace loopgraph {

__extension__ typedef __int128 Wide;

int32_t Count(const auto& v) {
    return static_cast<int32_t>(v.size());
}

struct UnionFind {
    std::vector<int32_t> parent;
    explicit UnionFind(int32_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int32_t Find(int32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    }
    bool Join(int32_t a, int32_t b) {
        a = Find(a);
        b = Find(b);
        if (a == b) return false;
        parent[std::max(a, b)] = std::min(a, b);
        return true;
    }
};

// Nodes numbered densely in ascending point index.
struct Graph {
    std::vector<bool> edge;         // per branch
    std::vector<int32_t> nodeOf;    // per point: node number or -1
    std::vector<int32_t> pointOf;   // per node: point index
    std::vector<int32_t> from, to;  // per branch: node numbers (-1 for a non-edge)
    int32_t edges = 0;
    int32_t parts = 0;

    explicit Graph(const TUklad& u);
    int32_t Nodes() const { return Count(pointOf); }
    int32_t Needed() const { return edges - Nodes() + parts; }
};

// The blocks (maximal two-connected pieces) of the graph, as lists of branches in ascending
// order; a self-loop is a block of its own, a bridge a block of one branch.
std::vector<std::vector<int32_t>> Blocks(const Graph& g);

// The signs with which a closed path of distinct branches is traversed starting along its
// first branch, as branch -> ±1.
std::vector<std::pair<int32_t, int32_t>> Traverse(const Graph& g, const TWsk& loop);

}  // namespace loopgraph
