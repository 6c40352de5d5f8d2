// Cost of a log call from 4 threads: one below the configured level (checked
// and dropped at the call site) and one that is written (queued, then
// compressed and encrypted by the log's worker), in calls per second.
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_home;

void startLog(const benchmark::State &)
{
    g_home = std::make_unique<QTemporaryDir>();
    qputenv("ZR_DATA_HOME", g_home->path().toUtf8());
    // No "log"/"level" setting: info and above are written, debug is not.
    ZRLog::init("", "Bench");
}

void stopLog(const benchmark::State &)
{
    zrlog::forceFlush();
    g_home.reset();
}

void BM_LogFilteredOut(benchmark::State &state)
{
    int64_t i = 0;
    for (auto _ : state)
        ZRLOG_DEBUG(Core, "[bench] filtered value={} name={}", ++i, "quote");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogFilteredOut)->Threads(4)->UseRealTime()->Setup(startLog)->Teardown(stopLog);

void BM_LogWritten(benchmark::State &state)
{
    int64_t i = 0;
    for (auto _ : state)
        ZRLOG_INFO(Core, "[bench] written value={} name={}", ++i, "quote");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogWritten)->Threads(4)->UseRealTime()->Setup(startLog)->Teardown(stopLog);

} // namespace
