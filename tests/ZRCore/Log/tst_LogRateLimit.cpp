#include "ZRCore/Log/ZRLogRateLimit.h"
#include "common/ZRTestLogCapture.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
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

} // namespace

TEST(LogRateLimit, OneCauseInABurstWritesOnceThenOnceWithItsCount)
{
    ClockedLimit c;
    int written = 0;
    for (int i = 0; i < 500; ++i) {
        c.now += 1; // 500 calls within 0.5 s
        const ZRLogRateLimit::Verdict v = c.limit.admit("a.cpp:1", "");
        written += v.write ? 1 : 0;
        EXPECT_EQ(v.folded, 0u);
    }
    EXPECT_EQ(written, 1);
    c.now += ZRLogRateLimit::kWindowMs;
    const ZRLogRateLimit::Verdict next = c.limit.admit("a.cpp:1", "");
    EXPECT_TRUE(next.write);
    EXPECT_EQ(next.folded, 499u);
    // That line opened the next window: a call inside it is folded again.
    c.now += ZRLogRateLimit::kWindowMs - 1;
    EXPECT_FALSE(c.limit.admit("a.cpp:1", "").write);
    c.now += 1;
    EXPECT_EQ(c.limit.admit("a.cpp:1", "").folded, 1u);
}

TEST(LogRateLimit, EachSiteAndCauseHasItsOwnWindow)
{
    struct Call
    {
        const char *site;
        const char *cause;
        bool written;
    };
    const Call calls[] = {
        {"a.cpp:1", "push-mqt", true},  {"a.cpp:1", "http-mqt", true}, {"b.cpp:9", "push-mqt", true},
        {"a.cpp:1", "push-mqt", false}, {"a.cpp:1", "http-mqt", false}, {"b.cpp:9", "push-mqt", false},
        {"a.cpp:1", "", true},          {"a.cpp:1", "", false},
    };
    ClockedLimit c;
    for (const Call &call : calls) {
        SCOPED_TRACE(std::string(call.site) + " " + call.cause);
        EXPECT_EQ(c.limit.admit(call.site, call.cause).write, call.written);
    }
    // A cause is its text, whichever form it came in.
    EXPECT_FALSE(c.limit.admit("a.cpp:1", QStringLiteral("push-mqt")).write);
}

TEST(LogRateLimit, ClockGoingBackEndsTheWindow)
{
    ClockedLimit c;
    ASSERT_TRUE(c.limit.admit("a.cpp:1", "x").write);
    ASSERT_FALSE(c.limit.admit("a.cpp:1", "x").write);
    c.now -= 5;
    const ZRLogRateLimit::Verdict v = c.limit.admit("a.cpp:1", "x");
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
                written += c.limit.admit("a.cpp:1", "shared").write ? 1 : 0;
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(written.load(), 1);
    c.now += ZRLogRateLimit::kWindowMs;
    EXPECT_EQ(c.limit.admit("a.cpp:1", "shared").folded, uint64_t(kThreads * kCalls - 1));
}

TEST(LogRateLimit, KeepsABoundedNumberOfCauses)
{
    ClockedLimit c;
    for (std::size_t i = 0; i < ZRLogRateLimit::kMaxCauses; ++i)
        ASSERT_TRUE(c.limit.admit("a.cpp:1", std::to_string(i)).write);
    // Full and every window still open: new causes share one window.
    EXPECT_TRUE(c.limit.admit("a.cpp:1", "new-1").write);
    EXPECT_FALSE(c.limit.admit("a.cpp:1", "new-2").write);
    EXPECT_FALSE(c.limit.admit("a.cpp:1", "0").write) << "a kept cause keeps its window";
    // Once their windows have ended the old causes are let go and a new one has its own.
    c.now += ZRLogRateLimit::kWindowMs;
    EXPECT_TRUE(c.limit.admit("a.cpp:1", "new-3").write);
    EXPECT_FALSE(c.limit.admit("a.cpp:1", "new-3").write);
    EXPECT_TRUE(c.limit.admit("a.cpp:1", "new-4").write);
}

TEST(LogRateLimit, LimitedCallWritesOnceThenWithTheFoldedCount)
{
    ZRTestLogCapture log;
    static std::atomic<int64_t> now;
    now = 5000;
    ZRLogRateLimit::shared().setClock([] { return now.load(); });
    for (int i = 0; i < 100; ++i) {
        logStale(QStringLiteral("push-mqt"), i);
        logStale(QStringLiteral("http-mqt"), i);
    }
    EXPECT_EQ(log.records().size(), 2u) << log.dump();
    EXPECT_EQ(countContaining(log, "stale push-mqt i=0"), 1);
    EXPECT_EQ(countContaining(log, "stale http-mqt i=0"), 1);
    now += ZRLogRateLimit::kWindowMs;
    logStale(QStringLiteral("push-mqt"), 100);
    EXPECT_EQ(countContaining(log, "stale push-mqt i=100 (repeated 99 times since the last line)"), 1) << log.dump();
    EXPECT_EQ(log.records().back().level, zr::kZRLogWarning);

    g_limitedFormatted = 0;
    for (int i = 0; i < 10; ++i)
        ZRLOG_ERROR_LIMITED(Core, "", "value={}", countLimitedFormatting());
    EXPECT_EQ(g_limitedFormatted, 1) << "a folded call formats nothing";
    ZRLogRateLimit::shared().setClock({});
    ZRLogRateLimit::shared().clear();
}
