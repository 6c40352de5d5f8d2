// A worker thread writes pushed values while the main thread writes fetched
// values for the same codes and reads them back: every accepted value must
// survive in the merged quote (full quotes keep every member sent, so each
// write's own member shows it; brief quotes keep their fields only), every
// refused one must be logged as stale, and no reader may see a quote go back
// in time. Values without a time are always
// fresh, so on the shared code every write of both threads must survive.
#include "QuoteCacheTestSupport.h"

#include <gtest/gtest.h>

#include <QHash>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

using namespace quotecachetest;

namespace {

constexpr int kCodes = 2;
constexpr int kUpdates = 1500; // per thread
constexpr qint64 kDate = 20240102;
// Brief quotes run on times of their own: a stale case is logged once per
// code and times, whatever the source.
constexpr qint64 kBriefOffset = 1000000;

QStringList codes()
{
    QStringList list;
    for (int i = 0; i < kCodes; ++i)
        list << QStringLiteral("hk%1").arg(700 + i);
    return list;
}

QJsonObject update(qint64 time, const QString &marker, int value)
{
    return {{QStringLiteral("qtDate"), kDate}, {QStringLiteral("qtTime"), time}, {marker, value},
            {QStringLiteral("price"), value}};
}

// "tag code time" of every stale line, for lookups.
std::set<std::string> staleCases(const ZRTestLogCapture &log)
{
    std::set<std::string> cases;
    for (const ZRTestLogCapture::Record &r : log.records()) {
        const std::string &t = r.text;
        const size_t stale = t.find("[cache] stale ");
        const size_t code = t.find(" dropped code=");
        const size_t in = t.find(" in=");
        const size_t slash = t.find('/', in);
        const size_t existing = t.find(" existing=");
        if (stale == std::string::npos || code == std::string::npos || existing == std::string::npos)
            continue;
        const std::string tag = t.substr(stale + 14, code - stale - 14);
        cases.insert(tag + " " + t.substr(code + 14, in - code - 14) + " " + t.substr(slash + 1, existing - slash - 1));
    }
    return cases;
}

std::string staleCase(const char *tag, const QString &code, qint64 time)
{
    return std::string(tag) + " " + code.toStdString() + " " + std::to_string(time);
}

} // namespace

TEST(QuoteCacheConcurrency, PushesAndRepliesForTheSameCodesLoseNothing)
{
    ZRTestLogCapture log(zr::kZRLogWarning);
    const ZRTestUnfoldedLog everyLine;
    ZRQuotePushDataCache store;
    ZRQuoteCache cache(&store);
    const QStringList all = codes();
    const QString shared = QStringLiteral("hk9999");
    for (const QString &code : all)
        cache.putDayMinutes(code, {day(kDate, kDate - 1, {point(930, ZRMinutePeriod::Intraday)})});

    std::vector<char> quoteAccepted(kUpdates + 1, 0);
    std::vector<char> briefAccepted(kUpdates + 1, 0);
    std::atomic<int> ready{0};
    const auto startTogether = [&ready] {
        ready.fetch_add(1);
        while (ready.load() < 2)
            std::this_thread::yield();
    };
    std::thread worker([&] {
        startTogether();
        for (int i = 1; i <= kUpdates; ++i) {
            const QString &code = all[i % kCodes];
            const QString marker = QStringLiteral("w%1").arg(i);
            quoteAccepted[i] = cache.putPushQuote(code, ZRQuoteTick::fromJson(code, update(qint64(i) * 2, marker, i)));
            briefAccepted[i] = cache.putPushBriefQuote(
                code, ZRBriefQuote::fromJson(update(kBriefOffset + qint64(i) * 2, marker, i), code));
            ZRTradeDetail tick;
            tick.id = i;
            cache.appendTick(code, tick);
            cache.mergeDayMinutePoint(code, point(930 + i / kCodes, ZRMinutePeriod::Intraday, i));
            cache.putPushQuote(shared, ZRQuoteTick::fromJson(shared, update(0, QStringLiteral("x%1").arg(i), i)));
        }
    });

    QHash<QString, qint64> quoteSeen;
    QHash<QString, qint64> briefSeen;
    startTogether();
    for (int j = 1; j <= kUpdates; ++j) {
        cache.putHttpQuote(shared, ZRQuoteTick::fromJson(shared, update(0, QStringLiteral("y%1").arg(j), j)));
        const QString &code = all[j % kCodes];
        const QString marker = QStringLiteral("h%1").arg(j);
        cache.putHttpQuote(code, ZRQuoteTick::fromJson(code, update(qint64(j) * 2 + 1, marker, j)));
        cache.putHttpBriefQuote(code, ZRBriefQuote::fromJson(update(kBriefOffset + qint64(j) * 2 + 1, marker, j), code));
        const QString &read = all[(j * 3) % kCodes];
        if (const std::optional<ZRQuoteTick> q = cache.getQuote(read)) {
            ASSERT_GE(q->qtTime, quoteSeen.value(read)) << "a quote went back in time";
            quoteSeen.insert(read, q->qtTime);
        }
        if (const std::optional<ZRBriefQuote> b = cache.getBriefQuote(read)) {
            ASSERT_GE(b->qtTime, briefSeen.value(read)) << "a brief quote went back in time";
            briefSeen.insert(read, b->qtTime);
        }
        EXPECT_LE(cache.getTicks(read, 1000).size(), ZRQuotePushDataCache::kMaxTicks);
        EXPECT_EQ(cache.getDayMinutes(read, 0).size(), 1);
    }
    worker.join();

    // Every accepted value is in the final merge; every refused one was logged.
    const std::set<std::string> stale = staleCases(log);
    int refused = 0;
    for (int n = 1; n <= kUpdates; ++n) {
        const QString &code = all[n % kCodes];
        const QJsonObject quote = store.getQuote(code)->raw;
        const QString pushed = QStringLiteral("w%1").arg(n);
        const QString fetched = QStringLiteral("h%1").arg(n);
        EXPECT_EQ(quote.contains(pushed), bool(quoteAccepted[n])) << n;
        EXPECT_NE(quote.contains(pushed), stale.count(staleCase("push-qt", code, qint64(n) * 2)) == 1) << n;
        EXPECT_NE(bool(briefAccepted[n]), stale.count(staleCase("push-mqt", code, kBriefOffset + qint64(n) * 2)) == 1) << n;
        EXPECT_NE(quote.contains(fetched), stale.count(staleCase("http-qt", code, qint64(n) * 2 + 1)) == 1) << n;
        refused += quoteAccepted[n] ? 0 : 1;
    }
    const QJsonObject both = store.getQuote(shared)->raw;
    for (int n = 1; n <= kUpdates; ++n) {
        EXPECT_TRUE(both.contains(QStringLiteral("x%1").arg(n))) << "lost push " << n;
        EXPECT_TRUE(both.contains(QStringLiteral("y%1").arg(n))) << "lost reply " << n;
    }
    // The newest write of a code always arrives fresh and stays.
    for (const QString &code : all) {
        qint64 newest = 0;
        int newestValue = 0;
        qsizetype ticks = 0;
        for (int n = 1; n <= kUpdates; ++n) {
            if (all[n % kCodes] != code)
                continue;
            newest = qint64(n) * 2 + 1;
            newestValue = n;
            ++ticks;
        }
        EXPECT_EQ(store.getQuote(code)->qtTime, newest);
        EXPECT_EQ(store.getBriefQuote(code)->qtTime, kBriefOffset + newest);
        EXPECT_EQ(store.getBriefQuote(code)->price, newestValue);
        EXPECT_EQ(cache.getTicks(code, 1000).size(), std::min(ticks, ZRQuotePushDataCache::kMaxTicks));
    }
    RecordProperty("refusedPushes", refused);
}
