// The test platform's ticks and statistics, read as the client reads them.
#include "platform/Market/ZRTestTickData.h"

#include "ZRBizData/Quote/Model/ZRTradestats.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <set>

TEST(TickPanelPlatformData, PagesBySessionCarryValidTimesAndPeriods)
{
    const QString code = QStringLiteral("usAAPL");
    struct SessionCase { const char *ts; int period; int firstHour; int lastHour; };
    for (const SessionCase &c : {SessionCase{"", 0, 9, 11}, SessionCase{"pre", 1, 4, 6}, SessionCase{"post", 2, 16, 18},
                                 SessionCase{"nt", 3, 20, 22}}) {
        const int total = ZRTestTickData::tickCount(code, c.period);
        EXPECT_GT(total, 2000) << c.ts;
        qint64 before = -1;
        int seen = 0;
        qint64 previousId = std::numeric_limits<qint64>::max();
        for (int pageNo = 0; pageNo < 20; ++pageNo) {
            const QJsonArray data = ZRTestTickData::page(code, QString::fromLatin1(c.ts), before, 500, 190000, 3)
                                        .value(QStringLiteral("data"))
                                        .toArray();
            if (data.isEmpty())
                break;
            for (const QJsonValue &value : data) {
                const QJsonObject tick = value.toObject();
                const qint64 id = tick.value(QStringLiteral("id")).toInteger();
                const qint64 time = tick.value(QStringLiteral("time")).toInteger();
                EXPECT_LT(id, previousId);
                previousId = id;
                EXPECT_NE(tickTimeText(time), QStringLiteral("--")) << time;
                const int hour = int(time / 10000000);
                EXPECT_GE(hour, c.firstHour) << c.ts;
                EXPECT_LE(hour, c.lastHour) << c.ts;
                EXPECT_EQ(tick.value(QStringLiteral("period")).toInt(), c.period);
            }
            seen += int(data.size());
            before = data.last().toObject().value(QStringLiteral("id")).toInteger();
        }
        EXPECT_EQ(seen, total) << "pages cover the session once";
        const QJsonObject pushed = ZRTestTickData::pushedTick(code, c.period, 0, 190000);
        EXPECT_GT(pushed.value(QStringLiteral("id")).toInteger(), total);
        EXPECT_GT(pushed.value(QStringLiteral("time")).toInteger(),
                  ZRTestTickData::tickTime(code, c.period, total));
    }
    EXPECT_LT(ZRTestTickData::tickCount(QStringLiteral("sz000001"), 0), 500) << "one code fits one page";
}

TEST(TickPanelPlatformData, StatisticsHaveHundredsOfPricesEqualPricesAndAZeroRow)
{
    const ZRTradestats stats = ZRTradestats::fromJson(ZRTestTickData::tradestats(QStringLiteral("hk00700"), 380000, 3));
    EXPECT_GT(stats.list.size(), 300);
    EXPECT_EQ(stats.pClose, 380000);
    std::set<qint64> prices;
    bool zeroRow = false;
    for (const ZRTradestatsItem &item : stats.list) {
        prices.insert(item.price);
        zeroRow = zeroRow || (item.buy == 0 && item.sell == 0 && item.neutral == 0);
    }
    EXPECT_LT(prices.size(), size_t(stats.list.size())) << "two rows at one price";
    EXPECT_TRUE(zeroRow);
    const QList<ZRQuoteTradestatsRow> rows = buildTradestatsSnapshot(stats, kZRMarketHk);
    ASSERT_EQ(rows.size(), stats.list.size());
    EXPECT_GE(rows.first().price, rows.last().price);
}
