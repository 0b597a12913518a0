/*
 * Times logging calls against one configured category: lines under its level, the bare level
 * check, and a line that meets it. Each benchmark calls configuredLogger() before its loop, so the
 * file write and the parse stay out of the timing.
 */
#include "CLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace
{
/** A logger with "gui" at error, its console messages kept out of the report. */
CLog* configuredLogger()
{
    // The initialiser runs once even when four benchmark threads arrive together; the others wait
    // until cout is restored.
    static CLog* log = []
    {
        std::ostringstream quiet;
        auto* previous = std::cout.rdbuf (quiet.rdbuf());
        auto* instance = CSingleton<CLog>::getInstance();
        char path[] = "/tmp/bench-logger-XXXXXX";
        const int fd = ::mkstemp (path);
        if (fd >= 0)
        {
            ::close (fd);
            // The temporary stream is closed at the end of this statement, so the line is in the
            // file before parseConfFile gets the path.
            std::ofstream (path) << "gui error\n";
            instance->parseConfFile (path);
            std::remove (path);
        }
        // Must come before quiet is destroyed, or cout would write through a dangling buffer.
        std::cout.rdbuf (previous);
        return instance;
    }();
    return log;
}

void DroppedLineKnownCategory (benchmark::State& state)
{
    auto* log = configuredLogger();
    int value = 42;
    for (auto _ : state)
        log->buildLog ("gui", Quorvel::eLogDebug, "value ", value, " of ", 3.5);
    benchmark::DoNotOptimize (value);
}
BENCHMARK (DroppedLineKnownCategory)->Threads (1)->Threads (4);

void DroppedLineThroughGetInstance (benchmark::State& state)
{
    configuredLogger();
    for (auto _ : state)
        logger().buildLog ("gui", Quorvel::eLogInfo, "dropped");
}
BENCHMARK (DroppedLineThroughGetInstance)->Threads (1)->Threads (4);

void IsLevelActive (benchmark::State& state)
{
    auto* log = configuredLogger();
    for (auto _ : state)
        benchmark::DoNotOptimize (log->isLevelActive ("gui", Quorvel::eLogDebug));
}
BENCHMARK (IsLevelActive);

void PassingLineFormattedWithoutOutput (benchmark::State& state)
{
    auto* log = configuredLogger();
    for (auto _ : state)
        log->buildLog ("gui", Quorvel::eLogError, "value ", 42);
}
BENCHMARK (PassingLineFormattedWithoutOutput);
} // namespace
