#pragma once

// The main of a benchmark program on the screens: an offscreen application, the plant the
// program's benchmarks share (made once before them, freed after them), and the benchmarks.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

template <typename Planta>
int RodaBenchmarks(int argc, char** argv, Planta*& planta)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto dona = std::make_unique<Planta>();
    planta = dona.get();
    benchmark::RunSpecifiedBenchmarks();
    planta = nullptr;
    dona.reset();
    benchmark::Shutdown();
    return 0;
}
