#include "support/DcSteadyState.h"

#include <numeric>
#include <vector>

bool HasDcSteadyState(const TUklad& u) {
    std::vector<std::size_t> parent(u.Punkty.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](std::size_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    std::vector<const TGalaz*> open;
    for (const TGalaz& g : u.Galezie) {
        int capacitors = 0, sources = 0;
        for (int32_t e : g.Elementy) {
            capacitors += ElementAs<TKondensator>(u.Elementy[e].get()) ? 1 : 0;
            sources += ElementAs<TZrodloPr>(u.Elementy[e].get()) ? 1 : 0;
        }
        if (capacitors > 1 || (capacitors > 0 && sources > 0)) return false;
        if (capacitors + sources > 0) {
            open.push_back(&g);
            continue;
        }
        parent[find(g.Punkty.front())] = find(g.Punkty.back());
    }
    for (const TGalaz* g : open)
        if (find(g->Punkty.front()) != find(g->Punkty.back())) return false;
    return true;
}
