// Loading and saving a large circuit: a grid of nodes joined by branches, one element each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/CircuitFile.h"

namespace {
TUklad LargeCircuit(int side) {
    TUklad u;
    u.Pulsacja = 314;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) u.Punkty.push_back(TPkt{x * 48, y * 48, 1});
    auto addBranch = [&](int32_t a, int32_t b, int kind) {
        std::unique_ptr<TElement> e = NewElement(static_cast<TElementKind>(kind % 5));
        e->X = (u.Punkty[a].X + u.Punkty[b].X) / 2;
        e->Y = (u.Punkty[a].Y + u.Punkty[b].Y) / 2;
        e->Kat = u.Punkty[a].Y == u.Punkty[b].Y ? 0 : 270;
        e->Nazwa = std::to_string(u.Elementy.size() + 1);
        u.Elementy.push_back(std::move(e));
        u.Galezie.push_back(TGalaz{{a, b}, {static_cast<int32_t>(u.Elementy.size()) - 1}});
    };
    std::vector<int32_t> right(side * side, -1), down(side * side, -1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int32_t i = y * side + x;
            if (x + 1 < side) {
                right[i] = static_cast<int32_t>(u.Galezie.size());
                addBranch(i, i + 1, i);
            }
            if (y + 1 < side) {
                down[i] = static_cast<int32_t>(u.Galezie.size());
                addBranch(i, i + side, i + 1);
            }
        }
    // One loop per grid cell: its four branches, ascending.
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int32_t i = y * side + x;
            TWsk loop{right[i], down[i], down[i + 1], right[i + side]};
            std::sort(loop.begin(), loop.end());
            u.Oczka.push_back(loop);
        }
    return u;
}

void BM_SaveToBytes(benchmark::State& state) {
    const TUklad u = LargeCircuit(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const auto b = SaveCircuitToBytes(u);
        bytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["elements"] = static_cast<double>(u.Elementy.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_LoadFromBytes(benchmark::State& state) {
    const TUklad u = LargeCircuit(static_cast<int>(state.range(0)));
    const auto b = SaveCircuitToBytes(u);
    for (auto _ : state) {
        TUklad v = LoadCircuitFromBytes(b);
        benchmark::DoNotOptimize(v.Elementy.data());
    }
    state.counters["elements"] = static_cast<double>(u.Elementy.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.size()));
}

// Through a real file: the temporary file, fsync and rename of the save included.
void BM_SaveLoadFile(benchmark::State& state) {
    const TUklad u = LargeCircuit(static_cast<int>(state.range(0)));
    const std::string path = "/tmp/ampernik-bench-" + std::to_string(state.range(0)) + ".uel";
    for (auto _ : state) {
        SaveCircuit(u, path);
        TUklad v = LoadCircuit(path);
        benchmark::DoNotOptimize(v.Elementy.data());
    }
    std::remove(path.c_str());
    state.counters["elements"] = static_cast<double>(u.Elementy.size());
}
}  // namespace

// side 8: a full board's worth (112 elements and branches, 49 loops); side 23: 1012 elements
// and branches, 484 loops, near the bounds the reader accepts (500 loops).
BENCHMARK(BM_SaveToBytes)->Arg(8)->Arg(23)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFromBytes)->Arg(8)->Arg(23)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLoadFile)->Arg(23)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
