#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogEngine.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestLogClock.h"
#include "common/ZRTestWait.h"
#include "ZRLogTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using zr::ZRLogRateLimit;

namespace {

// A limit on a clock the test moves.
struct ClockedLimit
{
    std::atomic<int64_t> now{100000};
    ZRLogRateLimit limit;

    ClockedLimit()
    {
        limit.setClock([this] { return now.load(); });
    }
};

const ZRLogRateLimit::Site &siteA()
{
    static const ZRLogRateLimit::Site site{"[a.cpp:1][A::f] ", zr::kZRLogWarning, zr::EnZRLogCategory::Quote};
    return site;
}

const ZRLogRateLimit::Site &siteB()
{
    static const ZRLogRateLimit::Site site{"[b.cpp:9][B::g] ", zr::kZRLogWarning, zr::EnZRLogCategory::Quote};
    return site;
}

int countContaining(const ZRTestLogCapture &log, const std::string &fragment)
{
    int n = 0;
    for (const ZRTestLogCapture::Record &r : log.records())
        n += r.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

int g_limitedFormatted = 0;

int countLimitedFormatting()
{
    return ++g_limitedFormatted;
}

void logStale(const QString &tag, int i)
{
    ZRLOG_WARN_LIMITED(Quote, tag, "stale {} i={}", tag, i);
}

void logCause(const std::string &cause, int i)
{
    ZRLOG_WARN_LIMITED(Quote, cause, "cause {} i={}", cause, i);
}

} // namespace

TEST(LogRateLimit, OneCauseInABurstWritesOnceThenOnceWithItsCount)
{
    ClockedLimit c;
    int written = 0;
    for (int i = 0; i < 500; ++i) {
        c.now += 1; // 500 calls within 0.5 s
        const ZRLogRateLimit::Verdict v = c.limit.admit(siteA(), "");
        written += v.write ? 1 : 0;
        EXPECT_EQ(v.folded, 0u);
    }
    EXPECT_EQ(written, 1);
    c.now += ZRLogRateLimit::kWindowMs;
    const ZRLogRateLimit::Verdict next = c.limit.admit(siteA(), "");
    EXPECT_TRUE(next.write);
    EXPECT_EQ(next.folded, 499u);
    // That line opened the next window: a call inside it is folded again.
    c.now += ZRLogRateLimit::kWindowMs - 1;
    EXPECT_FALSE(c.limit.admit(siteA(), "").write);
    c.now += 1;
    EXPECT_EQ(c.limit.admit(siteA(), "").folded, 1u);
}

// A call may name its window: a long one opened first holds back neither a
// shorter one's end nor its count, and each count says its own length.
TEST(LogRateLimit, EachCauseKeepsTheWindowItsCallNames)
{
    constexpr int64_t kLong = 30000;
    ZRTestLogCapture log;
    ClockedLimit c;
    ASSERT_TRUE(c.limit.admit(siteA(), "long", kLong).write);
    ASSERT_TRUE(c.limit.admit(siteA(), "short").write);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(c.limit.admit(siteA(), "long", kLong).write);
        EXPECT_FALSE(c.limit.admit(siteA(), "short").write);
    }
    c.now += ZRLogRateLimit::kWindowMs;
    const ZRLogRateLimit::Verdict shortNext = c.limit.admit(siteA(), "short");
    EXPECT_TRUE(shortNext.write);
    EXPECT_EQ(shortNext.folded, 3u);
    EXPECT_EQ(shortNext.windowMs, ZRLogRateLimit::kWindowMs);
    EXPECT_FALSE(c.limit.admit(siteA(), "short").write);
    c.now += ZRLogRateLimit::kWindowMs;
    c.limit.writeEnded(&log);
    EXPECT_EQ(countContaining(log, "[a.cpp:1][A::f]  (repeated 1 time in the last 1 s, not written)"), 1)
        << log.dump();

    c.now = 100000 + kLong - 1;
    EXPECT_FALSE(c.limit.admit(siteA(), "long", kLong).write);
    c.now += 1;
    const ZRLogRateLimit::Verdict longNext = c.limit.admit(siteA(), "long", kLong);
    EXPECT_TRUE(longNext.write);
    EXPECT_EQ(longNext.folded, 4u);
    EXPECT_EQ(longNext.windowMs, kLong);
    EXPECT_EQ(log.records().size(), 1u) << log.dump();
}

// A call that starts a new run is written at once with the count so far and
// opens the next window, unless the window opened less than a second ago.
TEST(LogRateLimit, ANewRunRestartsItsWindowButNotTwiceInASecond)
{
    constexpr int64_t kLong = 30000;
    const struct
    {
        const char *name;
        int64_t after; // since the window opened
        bool written;
        uint64_t folded;
    } cases[] = {
        {"within the first second", ZRLogRateLimit::kWindowMs - 1, false, 0},
        {"after a second", ZRLogRateLimit::kWindowMs, true, 2},
        {"late in the window", kLong - 1, true, 2},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        ClockedLimit c;
        ASSERT_TRUE(c.limit.admit(siteA(), "run", kLong, true).write) << "a first call is written";
        EXPECT_FALSE(c.limit.admit(siteA(), "run", kLong).write);
        EXPECT_FALSE(c.limit.admit(siteA(), "run", kLong).write);
        c.now += t.after;
        const ZRLogRateLimit::Verdict v = c.limit.admit(siteA(), "run", kLong, true);
        EXPECT_EQ(v.write, t.written);
        EXPECT_EQ(v.folded, t.folded);
        if (!t.written)
            continue;
        EXPECT_EQ(v.windowMs, kLong);
        // The next window opened with that call.
        c.now += kLong - 1;
        EXPECT_FALSE(c.limit.admit(siteA(), "run", kLong).write);
        c.now += 1;
        EXPECT_EQ(c.limit.admit(siteA(), "run", kLong).folded, 1u);
    }
}

TEST(LogRateLimit, TheCountSaysItsWindowsLength)
{
    const struct
    {
        uint64_t folded;
        int64_t windowMs;
        const char *text;
    } cases[] = {
        {0, 1000, ""},
        {1, 1000, " (repeated 1 time in the last 1 s, not written)"},
        {7, 30000, " (repeated 7 times in the last 30 s, not written)"},
        {2, 250, " (repeated 2 times in the last 250 ms, not written)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zr::logFoldedSuffix(c.folded, c.windowMs), c.text);
}

TEST(LogRateLimit, EachSiteAndCauseHasItsOwnWindow)
{
    struct Call
    {
        const ZRLogRateLimit::Site &site;
        const char *cause;
        bool written;
    };
    const Call calls[] = {
        {siteA(), "push-mqt", true},  {siteA(), "http-mqt", true}, {siteB(), "push-mqt", true},
        {siteA(), "push-mqt", false}, {siteA(), "http-mqt", false}, {siteB(), "push-mqt", false},
        {siteA(), "", true},          {siteA(), "", false},
    };
    ClockedLimit c;
    for (const Call &call : calls) {
        SCOPED_TRACE(call.site.prefix + call.cause);
        EXPECT_EQ(c.limit.admit(call.site, call.cause).write, call.written);
    }
    // A cause is its text, whichever form it came in.
    EXPECT_FALSE(c.limit.admit(siteA(), QStringLiteral("push-mqt")).write);
}

TEST(LogRateLimit, ClockGoingBackEndsTheWindow)
{
    ClockedLimit c;
    ASSERT_TRUE(c.limit.admit(siteA(), "x").write);
    ASSERT_FALSE(c.limit.admit(siteA(), "x").write);
    c.now -= 5;
    const ZRLogRateLimit::Verdict v = c.limit.admit(siteA(), "x");
    EXPECT_TRUE(v.write);
    EXPECT_EQ(v.folded, 1u);
}

TEST(LogRateLimit, CallsFromSeveralThreadsAreCountedOnce)
{
    constexpr int kThreads = 8;
    constexpr int kCalls = 2000;
    ClockedLimit c;
    std::atomic<int> written{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kCalls; ++i)
                written += c.limit.admit(siteA(), "shared").write ? 1 : 0;
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(written.load(), 1);
    c.now += ZRLogRateLimit::kWindowMs;
    EXPECT_EQ(c.limit.admit(siteA(), "shared").folded, uint64_t(kThreads * kCalls - 1));
}

TEST(LogRateLimit, KeepsABoundedNumberOfCauses)
{
    ZRTestLogCapture log;
    ClockedLimit c;
    for (std::size_t i = 0; i < ZRLogRateLimit::kMaxCauses; ++i)
        ASSERT_TRUE(c.limit.admit(siteA(), std::to_string(i)).write);
    // Full and every window still open: new causes share one window.
    EXPECT_TRUE(c.limit.admit(siteA(), "new-1").write);
    EXPECT_FALSE(c.limit.admit(siteA(), "new-2").write);
    EXPECT_FALSE(c.limit.admit(siteA(), "0").write) << "a kept cause keeps its window";
    // Once their windows have ended the old causes are let go and a new one has its own.
    c.now += ZRLogRateLimit::kWindowMs;
    EXPECT_TRUE(c.limit.admit(siteA(), "new-3").write);
    EXPECT_FALSE(c.limit.admit(siteA(), "new-3").write);
    EXPECT_TRUE(c.limit.admit(siteA(), "new-4").write);
    // What the shared window and the kept cause left out is written, not lost.
    EXPECT_EQ(countContaining(log, "[a.cpp:1][A::f]  (repeated 1 time in the last 1 s, not written)"), 1)
        << log.dump();
    EXPECT_EQ(countContaining(log, "[a.cpp:1][A::f] 1 line of this and other causes not written in the last 1 s "
                                   "(more than 512 causes repeating at once)"),
              1)
        << log.dump();
    EXPECT_EQ(log.records().size(), 2u) << log.dump();
}

// Calls folded into the shared window are counted at the highest level
// among them, under that call's site, so errors are not hidden by an info
// line that opened it; each window of it takes its level from its own calls.
TEST(LogRateLimit, TheSharedWindowsCountHasTheHighestLevelFoldedIn)
{
    const ZRLogRateLimit::Site info{"[i.cpp:3][I::h] ", zr::kZRLogInfo, zr::EnZRLogCategory::Core};
    const ZRLogRateLimit::Site error{"[e.cpp:5][E::k] ", zr::kZRLogError, zr::EnZRLogCategory::Quote};
    // The info level is off: a count written at info would be lost.
    ZRTestLogCapture log(zr::kZRLogWarning);
    ClockedLimit c;
    // Long windows keep the table full while the shared one ends.
    for (std::size_t i = 0; i < ZRLogRateLimit::kMaxCauses; ++i)
        ASSERT_TRUE(c.limit.admit(siteA(), std::to_string(i), 60000).write);
    ASSERT_TRUE(c.limit.admit(info, "opens").write);
    EXPECT_FALSE(c.limit.admit(info, "folded-1").write);
    EXPECT_FALSE(c.limit.admit(error, "folded-2").write);
    EXPECT_FALSE(c.limit.admit(info, "folded-3").write);
    c.now += ZRLogRateLimit::kWindowMs;
    c.limit.writeEnded(&log);
    ASSERT_EQ(log.records().size(), 1u) << log.dump();
    EXPECT_EQ(log.records().back().level, zr::kZRLogError);
    EXPECT_EQ(log.records().back().category, zr::EnZRLogCategory::Quote);
    EXPECT_EQ(log.records().back().text, "[e.cpp:5][E::k] 3 lines of this and other causes not written in the last "
                                         "1 s (more than 512 causes repeating at once)");
    // The next window of it holds only info calls: its count is at info, and dropped.
    EXPECT_FALSE(c.limit.admit(info, "folded-4").write);
    c.now += ZRLogRateLimit::kWindowMs;
    c.limit.writeEnded(&log);
    EXPECT_EQ(log.records().size(), 1u) << log.dump();
}

TEST(LogRateLimit, LimitedCallWritesOnceThenWithTheFoldedCount)
{
    ZRTestLogCapture log;
    ZRTestLogClock clock;
    for (int i = 0; i < 100; ++i) {
        logStale(QStringLiteral("push-mqt"), i);
        logStale(QStringLiteral("http-mqt"), i);
    }
    EXPECT_EQ(log.records().size(), 2u) << log.dump();
    EXPECT_EQ(countContaining(log, "stale push-mqt i=0"), 1);
    EXPECT_EQ(countContaining(log, "stale http-mqt i=0"), 1);
    clock.advance(ZRLogRateLimit::kWindowMs);
    logStale(QStringLiteral("push-mqt"), 100);
    EXPECT_EQ(countContaining(log, "stale push-mqt i=100 (repeated 99 times in the last 1 s, not written)"), 1)
        << log.dump();
    EXPECT_EQ(log.records().back().level, zr::kZRLogWarning);

    g_limitedFormatted = 0;
    for (int i = 0; i < 10; ++i)
        ZRLOG_ERROR_LIMITED(Core, "", "value={}", countLimitedFormatting());
    EXPECT_EQ(g_limitedFormatted, 1) << "a folded call formats nothing";
}

// A burst followed by silence: its count is written once its window is over,
// by whatever sees the end first, and it repeats the burst's first line.
TEST(LogRateLimit, ABurstFollowedBySilenceHasItsCountWritten)
{
    struct Case
    {
        const char *name;
        std::function<void(zr::zr_log *)> seeTheEnd;
    };
    const Case cases[] = {
        {"another cause's call", [](zr::zr_log *) { logCause("other", 0); }},
        {"the log's second", [](zr::zr_log *log) { ZRLogRateLimit::shared().writeEnded(log); }},
        {"clear", [](zr::zr_log *) { ZRLogRateLimit::shared().clear(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRTestLogCapture log;
        ZRTestLogClock clock;
        for (int i = 0; i < 40; ++i)
            logCause("burst", i);
        ASSERT_EQ(log.records().size(), 1u) << log.dump();
        clock.advance(ZRLogRateLimit::kWindowMs);
        c.seeTheEnd(&log);
        EXPECT_EQ(countContaining(log, "cause burst i=0 (repeated 39 times in the last 1 s, not written)"), 1)
            << log.dump();
        EXPECT_EQ(log.records().back().level, zr::kZRLogWarning);
        // The count opened the next window; nothing more to write after it.
        clock.advance(ZRLogRateLimit::kWindowMs);
        ZRLogRateLimit::shared().writeEnded(&log);
        EXPECT_EQ(countContaining(log, "repeated"), 1) << log.dump();
    }
}

// Under a steady flood a cause writes one line a window, whoever ends it,
// and each line carries a call of its own window: a count written on its
// own carries its window's first call (the written call that opened it, or
// else the first left out), a call's own line carries the count of the
// window before it. So the calls are accounted for in order, each once.
TEST(LogRateLimit, AFloodWritesALineAWindowEachWithACallOfItsWindow)
{
    struct Case
    {
        const char *name;
        std::function<void(zr::zr_log *, int)> between;
    };
    const Case cases[] = {
        {"another cause's call", [](zr::zr_log *, int i) { logCause("other", i); }},
        {"the log's second", [](zr::zr_log *log, int) { ZRLogRateLimit::shared().writeEnded(log); }},
    };
    constexpr int kSeconds = 5;
    constexpr int kPerSecond = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRTestLogCapture log;
        ZRTestLogClock clock;
        for (int i = 0; i < kSeconds * kPerSecond; ++i) {
            clock.advance(ZRLogRateLimit::kWindowMs / kPerSecond);
            // Seen between the calls, the ends come first.
            c.between(&log, i);
            logCause("flood", i);
        }
        ZRLogRateLimit::shared().clear();
        int next = 0; // the first call not yet accounted for
        int opener = -1; // the written call that opened the current window
        int lines = 0;
        int countsOnTheirOwn = 0;
        const std::string flood = "cause flood i=";
        for (const ZRTestLogCapture::Record &r : log.records()) {
            const std::size_t call = r.text.find(flood);
            if (call == std::string::npos)
                continue;
            ++lines;
            const int i = std::stoi(r.text.substr(call + flood.size()));
            const std::size_t at = r.text.find(" (repeated ");
            const int folded = at == std::string::npos ? 0 : std::stoi(r.text.substr(at + 11));
            if (folded > 0 && (i == next || i == opener)) {
                ++countsOnTheirOwn;
                next += folded;
                opener = -1;
            } else {
                ASSERT_EQ(i, next + folded) << r.text << "\n" << log.dump();
                next = i + 1;
                opener = i;
            }
        }
        EXPECT_EQ(next, kSeconds * kPerSecond) << log.dump();
        EXPECT_GT(countsOnTheirOwn, 1) << log.dump();
        EXPECT_LE(lines, kSeconds + 1) << log.dump();
    }
}

// Causes whose windows are over are let go from the front; what each left out is written.
TEST(LogRateLimit, CausesLetGoHaveTheirCountsWritten)
{
    ZRTestLogCapture log;
    ZRTestLogClock clock;
    constexpr int kCauses = int(ZRLogRateLimit::kMaxCauses);
    for (int i = 0; i < kCauses; ++i) {
        logCause(std::to_string(i), 0);
        logCause(std::to_string(i), 1);
    }
    ASSERT_EQ(log.records().size(), std::size_t(kCauses));
    clock.advance(ZRLogRateLimit::kWindowMs);
    logCause("new", 0);
    EXPECT_EQ(countContaining(log, "i=0 (repeated 1 time in the last 1 s, not written)"), kCauses) << log.dump();
    EXPECT_EQ(countContaining(log, "cause new i=0"), 1);
}

// The process log's own second writes a count when no call follows the
// burst, into that log itself: its thread never reads the process log
// pointer, which the main thread sets and clears.
TEST(LogRateLimit, TheProcessLogWritesTheCountOfABurstFollowedBySilence)
{
    QTemporaryDir dir;
    std::string error;
    auto engine = ZRLogEngine::create("Rate", zrFileLogConfig(dir.filePath(QStringLiteral("Rate"))),
                                      {"", "Core", "", "", "", "Quote"}, error);
    ASSERT_NE(engine->id(), 0u) << error;
    engine->setProcessLog(true);
    {
        ZRTestLogClock clock;
        for (int i = 0; i < 7; ++i) {
            const ZRLogRateLimit::Verdict v = ZRLogRateLimit::shared().admit(siteA(), "quiet");
            if (v.write || v.keepText)
                ZRLogRateLimit::shared().written(siteA(), "quiet", v, fmt::format("cause quiet i={}", i));
        }
        clock.advance(ZRLogRateLimit::kWindowMs);
        const QString count = QStringLiteral("cause quiet i=0 (repeated 6 times in the last 1 s, not written)");
        QElapsedTimer looked;
        const bool written = waitUntil([&] {
            if (looked.isValid() && looked.elapsed() < 100)
                return false;
            looked.start();
            engine->flush();
            return zrLogCat(zrLogFiles(dir.path())).lines.filter(count).size() == 1;
        });
        EXPECT_TRUE(written) << zrLogCat(zrLogFiles(dir.path())).lines.join(u'\n').toStdString();
    }
}

// At shut-down the counts still open are written before the last records go out.
TEST(LogRateLimit, ShutDownWritesTheCountsStillOpen)
{
    QTemporaryDir dir;
    ZRLog::init(dir.path().toStdString(), "ZR");
    ASSERT_NE(zr::g_zr_log_ptr, nullptr);
    for (int i = 0; i < 5; ++i)
        logCause("last", i);
    zrlog::forceFlush();
    const ZRLogCatResult r = zrLogCat(zrLogFiles(dir.path()));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(r.lines.filter(QStringLiteral("cause last i=0 (repeated 4 times in the last 1 s, not written)")).size(),
              1)
        << r.lines.join(u'\n').toStdString();
}
