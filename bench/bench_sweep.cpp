// A frequency sweep of the fullest circuit the board holds: every grid point of the 11 x 8 board a
// node, every neighbouring pair joined by a branch, and the 70 meshes as loops. Goal: 1,000 points
// in at most 100 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "FullMeshCircuit.h"
#include "analysis/Analysis.h"
#include "analysis/LoopEquations.h"
#include "analysis/Sweep.h"
#include "model/BoardGeometry.h"
#include "platform/Errors.h"

namespace {

int32_t AddBranch(TUklad& u, int32_t from, int32_t to) {
    u.Galezie.push_back(TGalaz{{from, to}, {}});
    return static_cast<int32_t>(u.Galezie.size()) - 1;
}

template <class T>
void Add(TUklad& u, int32_t g, TComplex v, int8_t dir = 1) {
    auto e = std::make_unique<T>();
    if constexpr (requires { e->Wartosc.re; })
        e->Wartosc = v;
    else
        e->Wartosc = v.re;
    e->Kierunek = dir;
    u.Elementy.push_back(std::move(e));
    u.Galezie[g].Elementy.push_back(static_cast<int32_t>(u.Elementy.size()) - 1);
}

// Resistors everywhere, inductors and capacitors on alternate branches, a few voltage sources
// and, if asked, two current sources; loops list their branches ascending, as the editor
// stores them.
TUklad FullMesh(bool currentSources) {
    constexpr int kCols = 11, kRows = 8;
    TUklad u;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) u.Punkty.push_back({48 * c, 48 * r, 1});
    auto node = [](int r, int c) { return r * kCols + c; };
    std::vector<int32_t> h(kRows * kCols, -1), v(kRows * kCols, -1);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            if (c + 1 < kCols) h[node(r, c)] = AddBranch(u, node(r, c), node(r, c + 1));
            if (r + 1 < kRows) v[node(r, c)] = AddBranch(u, node(r, c), node(r + 1, c));
        }
    for (int32_t g = 0; g < static_cast<int32_t>(u.Galezie.size()); ++g) {
        Add<TRezystor>(u, g, {static_cast<Extended>(1 + g % 7), 0});
        if (g % 2 == 0) Add<TCewka>(u, g, {1e-3L * (1 + g % 5), 0});
        if (g % 3 == 0) Add<TKondensator>(u, g, {1e-6L * (1 + g % 4), 0});
        if (g % 11 == 0) Add<TZrodlo>(u, g, {10, static_cast<Extended>(g % 3)}, g % 2 ? -1 : 1);
    }
    if (currentSources) {
        Add<TZrodloPr>(u, h[node(0, 0)], {0.5L, 0});
        Add<TZrodloPr>(u, v[node(3, 5)], {0, 0.2L});
    }
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c + 1 < kCols; ++c) {
            TWsk loop = {h[node(r, c)], v[node(r, c + 1)], h[node(r + 1, c)], v[node(r, c)]};
            std::sort(loop.begin(), loop.end());
            u.Oczka.push_back(loop);
        }
    u.Pulsacja = 1000;
    return u;
}

void BM_SolveACFullMesh(benchmark::State& state) {
    TUklad u = FullMesh(state.range(0) != 0);
    for (auto _ : state) {
        const TAnalysis a = Analyse(u, TAnalysisMode::AC, u.Pulsacja);
        benchmark::DoNotOptimize(a.BranchCurrents.data());
    }
}

// 1,000 points from 10 rad/s to 1e6 rad/s, three branches collected and searched for
// resonances (each refined with its own solves). The goal (at most 100 ms) holds for the mesh
// of voltage sources (argument 0). Current sources (argument 1) add a row and a column each
// that partial pivoting spreads over the whole band, and the solves fill in to dense.
void BM_SweepFullMesh(benchmark::State& state) {
    const TUklad u = FullMesh(state.range(0) != 0);
    TSweepOptions o;
    o.From = 10;
    o.To = 1e6L;
    o.Points = 1000;
    o.Branches = {0, 40, 100};
    for (auto _ : state) {
        TSweep sw = RunSweep(u, o);
        benchmark::DoNotOptimize(sw.Branches.data());
    }
    state.counters["resonances"] = static_cast<double>(RunSweep(u, o).Resonances.size());
}

// Takes the points as the command line's writers do, one at a time, and keeps none.
class TDropSink : public TSweepSink {
public:
    void Begin(const std::vector<int32_t>&) override {}
    void Point(const TSweepPoint& p) override {
        ++Points;
        benchmark::DoNotOptimize(p.Current.data());
    }
    void End(const std::vector<TResonance>& r) override { Resonances = r.size(); }
    std::size_t Points = 0, Resonances = 0;
};

// Every branch of the full board (157, with their 52 voltage sources: each an input resonance
// to look for, its own right-hand side solved through the point's second factorisation),
// 1,001 points, streamed: what `ampernik-cli sweep` of the board computes.
void BM_SweepFullBoardAllBranches(benchmark::State& state) {
    const TUklad u = bench::FullMesh();
    TSweepOptions o;
    o.From = 10;
    o.To = 1e5L;
    o.Points = static_cast<int32_t>(state.range(0));
    TDropSink sink;
    for (auto _ : state) RunSweep(u, o, sink);
    state.counters["points"] = static_cast<double>(sink.Points / state.iterations());
    state.counters["resonances"] = static_cast<double>(sink.Resonances);
}

BENCHMARK(BM_SolveACFullMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SweepFullBoardAllBranches)
    ->Arg(1001)
    ->Arg(10001)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The sweep runs on several threads: wall time is what counts.
BENCHMARK(BM_SweepFullMesh)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
