// Log calls through the log layer against spdlog's own asynchronous logger
// writing the same lines to a plain file, on 1 and 4 threads: a call below the
// configured level (checked and dropped at the call site) and a written call
// (queued, then formatted, compressed, encrypted and written by the log's
// worker). A run of written calls ends when both logs have every line in their
// files, so the worker's share counts too. Goal: written cost_ratio <= 1.2.
//
// The masking of the user's ids by value: the same written lines with a
// user's ids masked against the lines written with none registered, and the
// masker alone on one line against a bare QString::replace of every id.
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogEngine.h"
#include "ZRCore/Log/ZRLogIdMask.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRBenchPair.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// As the process log configures its queue: 10 MiB of 256-byte records.
constexpr size_t kQueueLength = 10485760 / 256;

// The process log (info and above written) and the anchor, each writing to a
// temporary folder for one benchmark run.
class BenchLogs
{
public:
    BenchLogs()
    {
        qputenv("ZR_DATA_HOME", m_home.path().toUtf8());
        // No "log"/"level" setting: info and above are written, debug is not.
        ZRLog::init("", "Bench");
        m_engine = dynamic_cast<ZRLogEngine *>(zr::g_zr_log_ptr.load());

        m_pool = std::make_shared<spdlog::details::thread_pool>(kQueueLength, 1);
        m_sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(m_home.filePath("anchor.log").toStdString());
        anchor = std::make_shared<spdlog::async_logger>("anchor", m_sink, m_pool,
                                                        spdlog::async_overflow_policy::block);
        // The process log's line: time, level, thread, category, call site, text.
        anchor->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] [%t] [Core] [%s:%#][%!] %v");
        anchor->set_level(spdlog::level::info);
        anchor->flush_on(spdlog::level::off);
    }

    ~BenchLogs()
    {
        zrlog::forceFlush();
        anchor.reset();
        m_pool.reset();
    }

    bool ready() const { return m_engine != nullptr; }

    // Both return once every line logged before is in its file.
    void drainProcessLog() { m_engine->flush(); }
    void drainAnchor()
    {
        // The worker takes the flush request last; once the queue is empty,
        // taking the sink's lock waits for it to finish writing.
        anchor->flush();
        while (m_pool->queue_size() > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        m_sink->flush();
    }

    std::shared_ptr<spdlog::async_logger> anchor;

private:
    QTemporaryDir m_home;
    ZRLogEngine *m_engine = nullptr;
    std::shared_ptr<spdlog::details::thread_pool> m_pool;
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> m_sink;
};

// `calls` split over `threads` fresh threads, each running `call(i)`.
template<typename Call>
void onThreads(int threads, int64_t calls, const Call &call)
{
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&call, n = calls / threads] {
            for (int64_t i = 0; i < n; ++i)
                call(i);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
}

void BM_LogFilteredOut(benchmark::State &state)
{
    const int threads = int(state.range(0));
    constexpr int64_t kCalls = 4000000;
    BenchLogs logs;
    if (!logs.ready()) {
        state.SkipWithError("the process log did not start");
        return;
    }
    zrbench::PairedRun pair(state, kCalls);
    for (auto _ : state) {
        pair.run(
            [&] {
                onThreads(threads, kCalls, [](int64_t i) {
                    ZRLOG_DEBUG(Core, "[bench] filtered value={} name={}", i, "quote");
                    benchmark::DoNotOptimize(i);
                });
            },
            [&] {
                onThreads(threads, kCalls, [&](int64_t i) {
                    logs.anchor->debug("[bench] filtered value={} name={}", i, "quote");
                    benchmark::DoNotOptimize(i);
                });
            });
    }
}
BENCHMARK(BM_LogFilteredOut)->ArgName("threads")->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LogWritten(benchmark::State &state)
{
    const int threads = int(state.range(0));
    constexpr int64_t kCalls = 20000;
    BenchLogs logs;
    if (!logs.ready()) {
        state.SkipWithError("the process log did not start");
        return;
    }
    zrbench::PairedRun pair(state, kCalls);
    for (auto _ : state) {
        pair.run(
            [&] {
                onThreads(threads, kCalls, [](int64_t i) {
                    ZRLOG_INFO(Core, "[bench] written value={} name={}", i, "quote");
                });
                logs.drainProcessLog();
            },
            [&] {
                onThreads(threads, kCalls, [&](int64_t i) {
                    SPDLOG_LOGGER_INFO(logs.anchor, "[bench] written value={} name={}", i, "quote");
                });
                logs.drainAnchor();
            });
    }
}
BENCHMARK(BM_LogWritten)->ArgName("threads")->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

// A signed-in user's ids as the log masks them: uin, client record id, two
// accounts, the client id and three sub-accounts.
const std::vector<std::string> kUserIds = {"100009999",  "1000099997",  "10000999901", "10000999902",
                                           "1000099991", "M1000099991", "M1000099992", "O1000099991"};

// A trade reply's line as the transport writes it, two ids in it.
std::string idLine(int64_t i)
{
    return fmt::format("[TradeHTTP - rsp] POST /trade/v4/OrderCreate id={} status=200 body:{{\"result\":{{\"orderId\":"
                       "\"88000000000{}\",\"acct\":\"10000999901\",\"token\":\"qt-100009999\",\"price\":\"385.200\","
                       "\"qty\":\"200\"}}}} time=12ms",
                       i, i);
}

void BM_LogWrittenMaskingIds(benchmark::State &state)
{
    constexpr int64_t kCalls = 20000;
    BenchLogs logs;
    if (!logs.ready()) {
        state.SkipWithError("the process log did not start");
        return;
    }
    zr::ZRLogIdMask &ids = zr::ZRLogIdMask::shared();
    const auto write = [&logs] {
        for (int64_t i = 0; i < kCalls; ++i)
            ZRLOG_INFO(Trade, "{}", idLine(i));
        logs.drainProcessLog();
    };
    zrbench::PairedRun pair(state, kCalls);
    for (auto _ : state) {
        pair.run(
            [&] {
                ids.add(kUserIds);
                write();
                ids.clear();
            },
            write);
    }
}
BENCHMARK(BM_LogWrittenMaskingIds)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LogIdMaskLine(benchmark::State &state)
{
    constexpr int64_t kLines = 100000;
    zr::ZRLogIdMask mask;
    mask.add(kUserIds);
    const std::string line = idLine(42);
    const QString text = QString::fromStdString(line);
    std::vector<std::pair<QString, QString>> replacements;
    for (const std::string &id : kUserIds)
        replacements.emplace_back(QString::fromStdString(id), QString::fromStdString(zr::maskSecret(id)));
    zrbench::PairedRun pair(state, kLines);
    for (auto _ : state) {
        pair.run(
            [&] {
                std::string masked;
                for (int64_t i = 0; i < kLines; ++i) {
                    mask.mask(line, masked);
                    benchmark::DoNotOptimize(masked.data());
                }
            },
            [&] {
                for (int64_t i = 0; i < kLines; ++i) {
                    QString masked = text;
                    for (const auto &[id, shown] : replacements)
                        masked.replace(id, shown);
                    benchmark::DoNotOptimize(masked.data());
                }
            });
    }
}
BENCHMARK(BM_LogIdMaskLine)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
