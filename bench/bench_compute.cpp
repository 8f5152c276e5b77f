// The whole "Oblicz" path in process on the full 11 x 8 mesh (88 nodes, 157 branches, 70 loops):
// the analysis, the report's circuit drawing and results sheet recorded and the composite
// view rendered at the preview's "&Układ" scale on a fresh image and canvas, as the preview
// window does on every rescale (counter to_preview_ms); then the rest of the report, which the
// report records when the window's page list asks for it after its first paint (rest_ms). DC and
// AC, cold (the text caches emptied and the board drawn again before each run, as at the first
// compute after the circuit was loaded) and warm. Plain: no branch selected, as after loading a
// circuit: the results sheet and the pages that show the work (equations, balance). AllBranches:
// every branch selected in the branch list, which adds a waveform page per branch, the phasor page
// and the frequency characteristics (a sweep of the default 200 points over every branch) in AC.
#include <benchmark/benchmark.h>

#include <chrono>

#include "FullMesh.h"
#include "QtBenchMain.h"
#include "qt/QtFonts.h"

namespace {

using bench::TSession;

void SelectAllBranches(TSession& s) {
    for (TListItem& it : s.Ed->Lista.Items) it.Selected = true;
}

void Run(benchmark::State& state, bool ac, bool cold, bool allBranches) {
    TSession s(ac);
    if (allBranches) SelectAllBranches(s);
    s.Compute();
    double toPreview = 0, rest = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            // The board's canvas stays (the board page draws through it); its pointers into
            // the emptied cache are dropped on its next text. The board is then drawn as the
            // window showed it before the click: its labels are laid out when the circuit is
            // loaded, before any compute.
            ClearSharedTextCache();
            DrawCircuit(*s.Ed);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        s.Compute();
        toPreview += std::chrono::duration<double, std::milli>(s.Host.Shown - start).count();
        rest += std::chrono::duration<double, std::milli>(s.Host.Completed - s.Host.Shown).count();
        benchmark::DoNotOptimize(s.View.Image.constBits());
    }
    // Wall milliseconds from the click to the preview's showing, without the redraw after it.
    state.counters["to_preview_ms"] =
        benchmark::Counter(toPreview, benchmark::Counter::kAvgIterations);
    // Wall milliseconds the rest of the report takes after the preview's first paint.
    state.counters["rest_ms"] = benchmark::Counter(rest, benchmark::Counter::kAvgIterations);
    state.counters["loops"] = static_cast<double>(s.Ed->Uklad.Oczka.size());
    state.counters["branches"] = static_cast<double>(s.Ed->Uklad.Galezie.size());
    state.counters["pages"] = static_cast<double>(s.Preview->Report()->ViewCount());
}

void BM_ComputeToPreviewDC_Plain_Cold(benchmark::State& state) {
    Run(state, false, true, false);
}
void BM_ComputeToPreviewDC_Plain_Warm(benchmark::State& state) {
    Run(state, false, false, false);
}
void BM_ComputeToPreviewAC_Plain_Cold(benchmark::State& state) {
    Run(state, true, true, false);
}
void BM_ComputeToPreviewAC_Plain_Warm(benchmark::State& state) {
    Run(state, true, false, false);
}
void BM_ComputeToPreviewDC_AllBranches_Cold(benchmark::State& state) {
    Run(state, false, true, true);
}
void BM_ComputeToPreviewDC_AllBranches_Warm(benchmark::State& state) {
    Run(state, false, false, true);
}
void BM_ComputeToPreviewAC_AllBranches_Cold(benchmark::State& state) {
    Run(state, true, true, true);
}
void BM_ComputeToPreviewAC_AllBranches_Warm(benchmark::State& state) {
    Run(state, true, false, true);
}

// The parts on their own (AC, warm): the analysis, the report recording, the rendering.
void SolveOnly(benchmark::State& state, bool allBranches) {
    TSession s(true);
    if (allBranches) SelectAllBranches(s);
    for (auto _ : state) {
        const TAnalysis a = SolveForCompute(*s.Ed);
        benchmark::DoNotOptimize(a.BranchCurrents.data());
    }
}
void ReportOnly(benchmark::State& state, bool allBranches) {
    TSession s(true);
    if (allBranches) SelectAllBranches(s);
    s.Ed->Analysis = SolveForCompute(*s.Ed);
    for (auto _ : state) {
        TReport report(s.Ed->Uklad, s.Ed->Analysis, ReportOptionsFor(*s.Ed, true));
        report.Complete();
        benchmark::DoNotOptimize(report.Pages().PageCount());
    }
}
// The results sheet alone (with the circuit's drawing and its labels placed), which the preview
// waits for; the rest of the report is recorded after its first paint.
void BM_AC_Plain_SheetOnly(benchmark::State& state) {
    TSession s(true);
    s.Ed->Analysis = SolveForCompute(*s.Ed);
    for (auto _ : state) {
        TReport report(s.Ed->Uklad, s.Ed->Analysis, ReportOptionsFor(*s.Ed, true));
        benchmark::DoNotOptimize(report.Pages().PageCount());
    }
}
void RenderOnly(benchmark::State& state, bool allBranches) {
    TSession s(true);
    if (allBranches) SelectAllBranches(s);
    s.Compute();
    for (auto _ : state) s.Preview->ShowCircuitView();
}
void BM_AC_Plain_SolveOnly(benchmark::State& state) {
    SolveOnly(state, false);
}
void BM_AC_Plain_ReportOnly(benchmark::State& state) {
    ReportOnly(state, false);
}
void BM_AC_Plain_RenderOnly(benchmark::State& state) {
    RenderOnly(state, false);
}
void BM_AC_AllBranches_SolveOnly(benchmark::State& state) {
    SolveOnly(state, true);
}
void BM_AC_AllBranches_ReportOnly(benchmark::State& state) {
    ReportOnly(state, true);
}
void BM_AC_AllBranches_RenderOnly(benchmark::State& state) {
    RenderOnly(state, true);
}

#define AMPERNIK_COMPUTE_BENCH(f) \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewDC_Plain_Cold);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewDC_Plain_Warm);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewAC_Plain_Cold);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewAC_Plain_Warm);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewDC_AllBranches_Cold);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewDC_AllBranches_Warm);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewAC_AllBranches_Cold);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewAC_AllBranches_Warm);
AMPERNIK_COMPUTE_BENCH(BM_AC_Plain_SolveOnly);
AMPERNIK_COMPUTE_BENCH(BM_AC_Plain_ReportOnly);
AMPERNIK_COMPUTE_BENCH(BM_AC_Plain_SheetOnly);
AMPERNIK_COMPUTE_BENCH(BM_AC_Plain_RenderOnly);
AMPERNIK_COMPUTE_BENCH(BM_AC_AllBranches_SolveOnly);
AMPERNIK_COMPUTE_BENCH(BM_AC_AllBranches_ReportOnly);
AMPERNIK_COMPUTE_BENCH(BM_AC_AllBranches_RenderOnly);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
