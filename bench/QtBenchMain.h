#pragma once
// The main of a benchmark that draws with Qt: a Gui application (offscreen unless the caller
// chose a platform) alive while the benchmarks run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

inline int RunQtBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
