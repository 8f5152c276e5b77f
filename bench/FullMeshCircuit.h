#pragma once
// The full 11 x 8 mesh (88 nodes, 157 branches, 70 loops) as a circuit: core only, for the
// benchmarks and the tests alike.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/BoardGeometry.h"
#include "model/Uklad.h"

namespace bench {

// An element named n on the branch, at `part` thirds of its way.
inline void AddElement(TUklad& u, int32_t branch, TElementKind kind, Extended value, int32_t n,
                       int32_t part) {
    TGalaz& g = u.Galezie[static_cast<size_t>(branch)];
    const TPkt& a = u.Punkty[static_cast<size_t>(g.Punkty[0])];
    const TPkt& b = u.Punkty[static_cast<size_t>(g.Punkty[1])];
    std::unique_ptr<TElement> e = NewElement(kind);
    e->Nazwa = std::to_string(n);
    e->X = a.X + (b.X - a.X) * part / 3;
    e->Y = a.Y + (b.Y - a.Y) * part / 3;
    e->Kat = a.Y == b.Y ? 0 : 270;
    // Voltage sources get an imaginary part too, so that AC phases are not all zero.
    SetElementValue(*e, {value, kind == TElementKind::Zrodlo ? value / 2 : 0});
    u.Elementy.push_back(std::move(e));
    g.Elementy.push_back(static_cast<int32_t>(u.Elementy.size()) - 1);
}

// Every grid point a node, every neighbouring pair a branch with a resistor and a second
// element (an inductor, a capacitor or a voltage source in turn), every cell a loop: 314
// elements, all of them labelled on the board and the report.
inline TUklad FullMesh() {
    TUklad u;
    auto node = [](int32_t c, int32_t r) { return r * kGridColumns + c; };
    for (int32_t r = 0; r < kGridRows; ++r)
        for (int32_t c = 0; c < kGridColumns; ++c)
            u.Punkty.push_back({c * kGridStep, r * kGridStep, 1});
    std::vector<int32_t> right(static_cast<size_t>(kGridColumns * kGridRows), -1);
    std::vector<int32_t> down(right.size(), -1);
    int32_t n = 0;
    auto branch = [&](int32_t from, int32_t to) {
        u.Galezie.push_back(TGalaz{{from, to}, {}});
        const auto g = static_cast<int32_t>(u.Galezie.size()) - 1;
        ++n;
        AddElement(u, g, TElementKind::Rezystor, 10 + n % 9, 2 * n - 1, 1);
        if (n % 3 == 0)
            AddElement(u, g, TElementKind::Zrodlo, 10 + n % 5, 2 * n, 2);
        else if (n % 3 == 1)
            AddElement(u, g, TElementKind::Cewka, 0.01L * (1 + n % 4), 2 * n, 2);
        else
            AddElement(u, g, TElementKind::Kondensator, 1e-4L * (1 + n % 5), 2 * n, 2);
        return g;
    };
    for (int32_t r = 0; r < kGridRows; ++r)
        for (int32_t c = 0; c < kGridColumns; ++c) {
            if (c + 1 < kGridColumns) right[node(c, r)] = branch(node(c, r), node(c + 1, r));
            if (r + 1 < kGridRows) down[node(c, r)] = branch(node(c, r), node(c, r + 1));
        }
    for (int32_t r = 0; r + 1 < kGridRows; ++r)
        for (int32_t c = 0; c + 1 < kGridColumns; ++c) {
            TWsk loop{right[node(c, r)], down[node(c + 1, r)], right[node(c, r + 1)],
                      down[node(c, r)]};
            std::sort(loop.begin(), loop.end());
            u.Oczka.push_back(loop);
        }
    u.Pulsacja = 314;
    return u;
}

}  // namespace bench
