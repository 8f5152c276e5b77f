// The whole "Oblicz" path in process on the full 11 x 8 mesh (88 nodes, 157 branches, 70 loops):
// the analysis, the board redrawn for printing, the report recorded and the composite view
// rendered at the preview's "&Układ" scale on a fresh image and canvas, as the preview window
// does on every rescale; then the board redrawn with its highlights. DC and AC, cold (the text
// caches emptied before each run, as at the first compute after start-up) and warm.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "FullMesh.h"
#include "qt/QtFonts.h"

namespace {

using bench::TSession;

void Run(benchmark::State& state, bool ac, bool cold) {
    TSession s(ac);
    s.Compute();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            // The board's canvas stays (the board page draws through it); its pointers into
            // the emptied cache are dropped on its next text.
            ClearSharedTextCache();
            state.ResumeTiming();
        }
        s.Compute();
        benchmark::DoNotOptimize(s.View.Image.constBits());
    }
    state.counters["loops"] = static_cast<double>(s.Ed->Uklad.Oczka.size());
    state.counters["branches"] = static_cast<double>(s.Ed->Uklad.Galezie.size());
}

void BM_ComputeToPreviewDC_Cold(benchmark::State& state) {
    Run(state, false, true);
}
void BM_ComputeToPreviewDC_Warm(benchmark::State& state) {
    Run(state, false, false);
}
void BM_ComputeToPreviewAC_Cold(benchmark::State& state) {
    Run(state, true, true);
}
void BM_ComputeToPreviewAC_Warm(benchmark::State& state) {
    Run(state, true, false);
}

// The parts on their own (AC, warm): the analysis, the report recording, the rendering.
void BM_AC_SolveOnly(benchmark::State& state) {
    TSession s(true);
    for (auto _ : state) SolveForCompute(*s.Ed);
}
void BM_AC_ReportOnly(benchmark::State& state) {
    TSession s(true);
    SolveForCompute(*s.Ed);
    s.Ed->PrintMode = true;
    DrawCircuit(*s.Ed);
    for (auto _ : state) BuildReport(*s.Ed);
}
void BM_AC_RenderOnly(benchmark::State& state) {
    TSession s(true);
    s.Compute();
    for (auto _ : state) s.Preview->Res1Click();
}

#define AMPERNIK_COMPUTE_BENCH(f) \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewDC_Cold);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewDC_Warm);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewAC_Cold);
AMPERNIK_COMPUTE_BENCH(BM_ComputeToPreviewAC_Warm);
AMPERNIK_COMPUTE_BENCH(BM_AC_SolveOnly);
AMPERNIK_COMPUTE_BENCH(BM_AC_ReportOnly);
AMPERNIK_COMPUTE_BENCH(BM_AC_RenderOnly);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
