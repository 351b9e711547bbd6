/*
 * Supplies a whole program entry point as one macro, so a benchmark source expands it once at file
 * scope and defines no main() of its own.
 */
#pragma once
// main() of the benchmarks that need widgets: a headless QApplication around
// Google Benchmark's own run.

#include <QApplication>
#include <benchmark/benchmark.h>

// The platform variable is set before QApplication is constructed, because Qt picks its platform
// plugin there; a value already in the environment wins. QApplication takes argc by reference and
// removes the options it knows, so benchmark::Initialize sees only what is left.
#define KIRIMO_QT_BENCHMARK_MAIN()                                                                                     \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                                  \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
