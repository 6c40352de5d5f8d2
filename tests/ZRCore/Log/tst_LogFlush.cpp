#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogEngine.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRLogTestSupport.h"

#include "Utils/ZRStderrCapture.h"
#include "common/ZRTestLogFiles.h"
#include "common/ZRTestWait.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// The console output goes to a pipe nobody reads: the log's writer blocks in
// it for good, and the forced flush has to give up on it.
TEST(LogFlush, StuckWriterIsAbandonedAfterTheTimeOut)
{
    {
        QSettings settings(QString::fromStdString(IZRConfig::settingsFilePath()), QSettings::IniFormat);
        settings.setValue(QStringLiteral("log/level"), QStringLiteral("all"));
    }
    QTemporaryDir dir;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);
    std::fflush(stdout);
    const int savedStdout = ::dup(1);
    ::dup2(pipeFds[1], 1);
    ::close(pipeFds[1]);

    ZRLog::init(dir.path().toStdString(), "ZR");
    const bool created = zr::g_zr_log_ptr != nullptr;
    // Far more than the pipe holds.
    for (int i = 0; i < 2000; ++i)
        ZRLOG_INFO(Core, "[stuck] filler {} {}", i, std::string(100, 'x'));

    ZRStderrCapture err;
    zrlog::forceFlush();
    const std::string errors = err.text();
    err.restore();

    // The writer stays blocked in the pipe until the process ends.
    ::dup2(savedStdout, 1);
    ::close(savedStdout);

    EXPECT_TRUE(created);
    EXPECT_EQ(errors, "[ZRLog] force flush timed out after 2000ms, giving up (log worker stuck?)\n");
    EXPECT_EQ(zr::g_zr_log_ptr, nullptr);
}

namespace {

// Holds the calls that format it: each has read the log and is inside its
// call until the gate opens.
struct LogFlushGate
{
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    bool open = false;
};

struct HeldInCall
{
    LogFlushGate *gate;
};

} // namespace

template<>
struct fmt::formatter<HeldInCall> : fmt::formatter<std::string_view>
{
    template<typename Ctx>
    auto format(const HeldInCall &held, Ctx &ctx) const
    {
        std::unique_lock lock(held.gate->mutex);
        ++held.gate->inside;
        held.gate->changed.notify_all();
        held.gate->changed.wait(lock, [&] { return held.gate->open; });
        return fmt::formatter<std::string_view>::format("held", ctx);
    }
};

// Four threads log, plain and limited calls, before, during and after the
// shut-down, and each is inside a call while it runs: a call that read the
// log before it was cleared finds it closed and returns (under the address
// and thread sanitizers: no use after free, no race); what came before is in
// the files.
TEST(LogFlush, ThreadsLoggingAcrossTheShutDownFindTheLogClosed)
{
    {
        // No console output: only the files.
        QSettings settings(QString::fromStdString(IZRConfig::settingsFilePath()), QSettings::IniFormat);
        settings.remove(QStringLiteral("log/level"));
    }
    QTemporaryDir dir;
    ZRLog::init(dir.path().toStdString(), "Probe");
    ASSERT_NE(zr::g_zr_log_ptr.load(), nullptr);

    LogFlushGate gate;
    std::atomic<bool> hold{false};
    std::atomic<bool> stop{false};
    std::array<std::atomic<int>, 4> calls{};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < calls.size(); ++t) {
        threads.emplace_back([&, t] {
            bool held = false;
            while (!stop.load()) {
                const int n = calls[t].fetch_add(1);
                ZRLOG_INFO(Core, "[probe] thread={} call={}", t, n);
                ZRLOG_WARN_LIMITED(Core, "probe", "[probe] limited thread={}", t);
                if (hold.load() && !held) {
                    held = true;
                    ZRLOG_INFO(Core, "[probe] thread={} {}", t, HeldInCall{&gate});
                }
            }
        });
    }
    const auto everyThreadPast = [&calls](int n) {
        return std::all_of(calls.begin(), calls.end(), [n](const std::atomic<int> &c) { return c.load() > n; });
    };
    ASSERT_TRUE(waitUntil([&] { return everyThreadPast(1000); }));
    hold = true;
    {
        std::unique_lock lock(gate.mutex);
        ASSERT_TRUE(gate.changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate.inside == 4; }));
    }
    zrlog::forceFlush();
    EXPECT_EQ(zr::g_zr_log_ptr.load(), nullptr);
    {
        std::lock_guard lock(gate.mutex);
        gate.open = true;
    }
    gate.changed.notify_all();
    // They log on after it.
    std::array<int, 4> after{};
    for (size_t t = 0; t < calls.size(); ++t)
        after[t] = calls[t].load();
    const int most = *std::max_element(after.begin(), after.end());
    EXPECT_TRUE(waitUntil([&] { return everyThreadPast(most + 1000); }));
    stop = true;
    for (std::thread &thread : threads)
        thread.join();

    const std::string text = zrDecodedLogFolder(dir.path(), zrTestKey("zrlog_dev_private.pem"));
    const QStringList lines = QString::fromStdString(text).split(u'\n', Qt::SkipEmptyParts);
    for (size_t t = 0; t < calls.size(); ++t) {
        const QRegularExpression line(QStringLiteral("\\[probe\\] thread=%1 call=1000$").arg(t));
        EXPECT_EQ(lines.filter(line).size(), 1) << t;
    }
    EXPECT_EQ(text.find("held"), std::string::npos);
}

// A closed log answers every call by returning, and keeps its id.
TEST(LogFlush, AClosedEngineTakesNoMoreRecords)
{
    QTemporaryDir dir;
    std::string error;
    std::unique_ptr<ZRLogEngine> engine =
        ZRLogEngine::create("closed", zrFileLogConfig(dir.filePath(QStringLiteral("closed"))), {"", "Core"}, error);
    ASSERT_NE(engine->id(), 0u) << error;
    const uint64_t id = engine->id();
    engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "before");
    engine->close();
    EXPECT_FALSE(engine->isEnabled(zr::kZRLogFatal, zr::EnZRLogCategory::Core));
    engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "after");
    engine->flush();
    engine->close();
    EXPECT_EQ(engine->id(), id);
    engine.reset();

    const std::string text = zrDecodedLogFolder(dir.path(), zrTestKey("zrlog_dev_private.pem"));
    EXPECT_NE(text.find("before"), std::string::npos);
    EXPECT_EQ(text.find("after"), std::string::npos);
}
