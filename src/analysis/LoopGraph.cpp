#include "analysis/LoopGraph.h"

#include <algorithm>

namespace loopgraph {

namespace {

// A branch is an edge of the graph when it has two points or more, all of them existing.
bool IsEdge(const TUklad& u, int32_t b) {
    const TWsk& p = u.Galezie[b].Punkty;
    if (p.size() < 2) return false;
    for (int32_t i : p)
        if (i < 0 || i >= Count(u.Punkty)) return false;
    return true;
}

}  // namespace

Graph::Graph(const TUklad& u) {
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
    parts = Nodes() - joins;
}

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
            if (low[done.v] >= disc[up]) {
                std::vector<int32_t> block;
                while (true) {
                    const int32_t e = edgeStack.back();
                    edgeStack.pop_back();
                    block.push_back(e);
                    if (e == done.parentEdge) break;
                }
                std::sort(block.begin(), block.end());
                blocks.push_back(block);
            }
        }
    }
    return blocks;
}

std::vector<std::pair<int32_t, int32_t>> Traverse(const Graph& g, const TWsk& loop) {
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

}  // namespace loopgraph
