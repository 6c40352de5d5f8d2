// Readers under load never see a half-merged quote: a pushing thread and the
// main thread merge quotes whose members always agree with each other, while
// four reader threads read them back; every read must show members that
// agree, fields that agree with the quote's own object, and a quote time that
// never goes back.
#include "QuoteCacheTestSupport.h"

#include <gtest/gtest.h>

#include <QHash>

#include <atomic>
#include <thread>
#include <vector>

using namespace quotecachetest;

namespace {

constexpr int kSnapshotRounds = 1000;
constexpr int kSnapshotCodes = 8;
constexpr qint64 kSnapshotDate = 20240102;

QString snapshotCode(int i)
{
    return QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Members that agree: all derived from n.
QJsonObject agreeingRecord(qint64 n)
{
    return {{QStringLiteral("qtDate"), kSnapshotDate},
            {QStringLiteral("qtTime"), 93000000 + n},
            {QStringLiteral("price"), n},
            {QStringLiteral("vol"), n * 10},
            {QStringLiteral("turnover"), n * 100},
            {QStringLiteral("chgVal"), -n}};
}

bool recordAgrees(const ZRQuoteTick &q)
{
    const qint64 n = q.price;
    return q.vol == n * 10 && q.turnover == n * 100 && q.chgVal == -n && q.qtTime == 93000000 + n
        && q.raw.value(QStringLiteral("price")).toInteger() == n && q.raw.value(QStringLiteral("vol")).toInteger() == n * 10
        && q.raw.value(QStringLiteral("qtTime")).toInteger() == q.qtTime;
}

} // namespace

TEST(QuoteCacheSnapshots, ReadersUnderLoadNeverSeeAHalfMergedQuote)
{
    ZRQuotePushDataCache store;
    ZRQuoteCache cache(&store);
    for (int c = 0; c < kSnapshotCodes; ++c) {
        QJsonObject full = agreeingRecord(0);
        full.insert(QStringLiteral("name"), QStringLiteral("Security %1").arg(c));
        full.insert(QStringLiteral("first"), 1);
        cache.putHttpQuote(snapshotCode(c), ZRQuoteTick::fromJson(snapshotCode(c), full));
    }

    std::atomic<bool> done{false};
    std::atomic<qint64> reads{0};
    std::atomic<qint64> torn{0};
    std::atomic<qint64> backwards{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&, r] {
            QHash<QString, qint64> seen;
            for (int i = r; !done.load(); ++i) {
                const QString code = snapshotCode(i % kSnapshotCodes);
                const std::optional<ZRQuoteTick> q = cache.getQuote(code);
                if (!q)
                    continue;
                reads.fetch_add(1);
                if (!recordAgrees(*q) || q->name.isEmpty() || !q->stockExt)
                    torn.fetch_add(1);
                if (q->qtTime < seen.value(code))
                    backwards.fetch_add(1);
                seen.insert(code, q->qtTime);
            }
        });
    }
    // The pushing thread merges records as pushes bring them; the main thread
    // merges replies of odd times at the same time, so merges race and retry.
    std::thread pusher([&] {
        for (qint64 n = 2; n <= 2 * kSnapshotRounds; n += 2) {
            for (int c = 0; c < kSnapshotCodes; ++c)
                cache.putPushQuote(snapshotCode(c), agreeingRecord(n));
        }
    });
    for (qint64 n = 1; n < 2 * kSnapshotRounds; n += 2) {
        for (int c = 0; c < kSnapshotCodes; ++c)
            cache.putHttpQuote(snapshotCode(c), ZRQuoteTick::fromJson(snapshotCode(c), agreeingRecord(n)));
    }
    pusher.join();
    // Reads go on until every reader has read the final values.
    while (reads.load() < 4 * kSnapshotRounds)
        std::this_thread::yield();
    done = true;
    for (std::thread &t : readers)
        t.join();

    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    for (int c = 0; c < kSnapshotCodes; ++c) {
        const std::optional<ZRQuoteTick> q = cache.getQuote(snapshotCode(c));
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->price, 2 * kSnapshotRounds) << "the newest write of the code stays";
        EXPECT_TRUE(recordAgrees(*q));
    }
}
