#pragma once

// The main of the benchmarks that draw: Qt offscreen unless the environment names a platform, the log silenced (its
// lines are not what is measured), optionally Qt's paint helper threads limited as the app limits them.

#include "base/Log.h"
#include "platform/Application.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace velkor::bench {

struct QtBenchOptions
{
    /// Limit Qt's paint helper threads as the app does (unless VELKOR_BENCH_ALL_POOL_THREADS is set).
    bool appPaintThreads = false;
    bool quietLog = true;
};

inline int runQtBenchmarks(int argc, char** argv, QtBenchOptions options = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (options.appPaintThreads && !qEnvironmentVariableIsSet("VELKOR_BENCH_ALL_POOL_THREADS"))
        platform::Application::limitPaintThreads();
    if (options.quietLog)
        setLogSink([](std::string_view) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace velkor::bench
