// The test platform's ticks and statistics, read as the client reads them.
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestTickData.h"

#include "ZRBizData/Quote/Model/ZRTradestats.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <limits>
#include <set>

// Reads each session backwards page by page, as a scrolling user would, then moves the clock on to
// see a running session grow.
TEST(TickPanelPlatformData, PagesBySessionCarryValidTimesAndPeriods)
{
    // The fixed present: New York's night runs, its other sessions of the day before are over.
    const qint64 now = ZRTestMarketClock::kFixedPresentMs;
    const QString code = QStringLiteral("usAAPL");
    struct SessionCase { const char *ts; int period; int firstHour; int lastHour; };
    for (const SessionCase &c : {SessionCase{"", 0, 9, 15}, SessionCase{"pre", 1, 4, 9}, SessionCase{"post", 2, 16, 19},
                                 SessionCase{"nt", 3, 0, 23}}) {
        const ZRTestTickData::Tape tape = ZRTestTickData::tape(code, c.period, now);
        const int total = tape.done;
        // More than 2000 trades at 500 a page means at least five pages, so the paging below is
        // really put to work.
        EXPECT_GT(total, 2000) << c.ts;
        // -1 sets no upper bound, so the first request returns the newest trades.
        qint64 before = -1;
        int seen = 0;
        qint64 previousId = std::numeric_limits<qint64>::max();
        // The bound ends the loop even if the pages never ran empty.
        for (int pageNo = 0; pageNo < 100; ++pageNo) {
            const QJsonArray data =
                ZRTestTickData::page(code, QString::fromLatin1(c.ts), before, 500, now).value(QStringLiteral("data")).toArray();
            if (data.isEmpty())
                break;
            for (const QJsonValue &value : data) {
                const QJsonObject tick = value.toObject();
                const qint64 id = tick.value(QStringLiteral("id")).toInteger();
                const qint64 time = tick.value(QStringLiteral("time")).toInteger();
                // previousId lives outside the page loop, so ids must also fall across the seam of
                // two pages; a trade repeated by the next page fails here.
                EXPECT_LT(id, previousId);
                previousId = id;
                // The night's trade at midnight is stamped 000000000, which the panel shows as "--".
                if (time != 0)
                    EXPECT_NE(tickTimeText(time), QStringLiteral("--")) << time;
                // Dividing by 10^7 leaves the hour of the packed time: 93000000 / 10000000 is 9.
                const int hour = int(time / 10000000);
                EXPECT_GE(hour, c.firstHour) << c.ts;
                EXPECT_LE(hour, c.lastHour) << c.ts;
                EXPECT_EQ(tick.value(QStringLiteral("period")).toInt(), c.period);
            }
            seen += int(data.size());
            // The last trade of a page has its lowest id and becomes the bound for the next one.
            // The bound itself is excluded, otherwise that trade would be counted twice.
            before = data.last().toObject().value(QStringLiteral("id")).toInteger();
        }
        EXPECT_EQ(seen, total) << "pages cover the session once";
    }

    // A running session: two seconds later one more trade, newer than every page's.
    const ZRTestTickData::Tape night = ZRTestTickData::tape(code, 3, now);
    const ZRTestTickData::Tape later = ZRTestTickData::tape(code, 3, now + 2000);
    ASSERT_EQ(later.done, night.done + 1);
    // Trades are indexed from 0 while ids start at 1, so the newest one, at index done - 1, has
    // the id done.
    const QJsonObject pushed = ZRTestTickData::tick(later, later.done - 1);
    EXPECT_EQ(pushed.value(QStringLiteral("id")).toInteger(), night.done + 1);
    EXPECT_GT(pushed.value(QStringLiteral("time")).toInteger(),
              ZRTestTickData::tick(night, night.done - 1).value(QStringLiteral("time")).toInteger());

    // Ten seconds into Hong Kong's morning the session fits one page, its
    // oldest trade the opening auction's at its match.
    const qint64 opening = ZRTestMarketClock::momentOf(QStringLiteral("hk"), QDate(2026, 12, 16), 9 * 60 + 30) + 10'000;
    const QJsonArray first =
        ZRTestTickData::page(QStringLiteral("hk00700"), {}, -1, 500, opening).value(QStringLiteral("data")).toArray();
    // The auction's trade at 09:20:00 and five trades from 09:30:02 on make six. The list is
    // newest first, so the auction comes last and the first trade of the morning just before it.
    EXPECT_EQ(first.size(), 6);
    EXPECT_EQ(first.last().toObject().value(QStringLiteral("time")).toInteger(), 92000000);
    EXPECT_EQ(first.at(first.size() - 2).toObject().value(QStringLiteral("time")).toInteger(), 93002000);
}

// Compares the statistics with the trades they are drawn from, both taken at the same moment.
TEST(TickPanelPlatformData, StatisticsListEveryPriceOfTheDayWithTheVolumeTradedThere)
{
    const qint64 now = ZRTestMarketClock::kFixedPresentMs;
    const QString code = QStringLiteral("hk00700");
    const ZRTradestats stats = ZRTradestats::fromJson(ZRTestTickData::tradestats(code, now));
    ASSERT_GT(stats.list.size(), 3);
    EXPECT_GT(stats.pClose, 0);
    // Every price once, highest first; the volumes add up to the day's trades.
    std::set<qint64> prices;
    qint64 volume = 0;
    for (const ZRTradestatsItem &item : stats.list) {
        prices.insert(item.price);
        EXPECT_EQ(item.vol, item.buy + item.sell + item.neutral);
        volume += item.vol;
    }
    // A set drops duplicates, so equal sizes prove that no price is listed twice.
    EXPECT_EQ(prices.size(), size_t(stats.list.size()));
    const ZRTestTickData::Tape tape = ZRTestTickData::tape(code, 0, now);
    qint64 traded = 0;
    // Adds up the trades one by one over the day session; a trade missing from the statistics or
    // counted under two prices would make the sums differ.
    for (int i = 0; i < tape.done; ++i)
        traded += ZRTestTickData::tick(tape, i).value(QStringLiteral("v")).toInteger();
    EXPECT_EQ(volume, traded);
    const QList<ZRQuoteTradestatsRow> rows = buildTradestatsSnapshot(stats, kZRMarketHk);
    ASSERT_EQ(rows.size(), stats.list.size());
    EXPECT_GT(rows.first().price, rows.last().price);
}
