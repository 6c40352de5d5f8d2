// Ticks, trade statistics, capital flow and chip distribution.
#include "ModelFixtures.h"
#include "common/ZRTestJson.h"

#include "ZRBizData/Quote/Model/ZRCapDist.h"
#include "ZRBizData/Quote/Model/ZRCapitalFlow.h"
#include "ZRBizData/Quote/Model/ZRChipDist.h"
#include "ZRBizData/Quote/Model/ZRTickPage.h"
#include "ZRBizData/Quote/Model/ZRTradeDetail.h"
#include "ZRBizData/Quote/Model/ZRTradestats.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

// The record's code is the second argument of fromJson. The time prints as a plain number, so
// 09:30:05.123 shows as 93005123, without the leading zero of the hour.
TEST(TradeDetail, TickFromFixture)
{
    const ZRTradeDetail t = ZRTradeDetail::fromJson(loadFixture(QStringLiteral("tick.json")), QStringLiteral("hk00700"));
    EXPECT_EQ(t.code, QStringLiteral("hk00700"));
    EXPECT_EQ(t.id, 1893);
    // 09:30:05.123 as hhmmssSSS.
    EXPECT_EQ(t.time, 9 * 10000000LL + 30 * 100000LL + 5 * 1000LL + 123);
    EXPECT_EQ(t.price, 388);
    EXPECT_EQ(t.volume, 1500);
    EXPECT_EQ(t.dir, 1);
    EXPECT_TRUE(t.flg.isEmpty());
    EXPECT_EQ(t.period, ZRMinutePeriod::Pre);
    EXPECT_EQ(t.toDisplayString(), QStringLiteral("  id=1893 time=93005123 p=388 v=1500 dir=1 flg="));
}

// Each row pairs one JSON object with the values it must give. A member that is missing or of the
// wrong kind reads as zero or an empty text without spoiling the others: in the second row the
// text price gives 0 while dir still reads 1. 9007199254740993 is 2^53 + 1, which a double cannot
// hold, so that row fails if the price ever passes through one.
TEST(TradeDetail, ReadingTable)
{
    const struct {
        const char *json;
        qint32 dir;
        qint64 price;
        const char *flg;
    } cases[] = {
        {R"({"dir":1.5})", 0, 0, ""},
        {R"({"dir":1,"p":"388"})", 1, 0, ""},
        {R"({"dir":"1","p":-0.5})", 0, 0, ""},
        {R"({"flg":"U","p":9007199254740993})", 0, 9007199254740993, "U"},
        {R"({"flg":3})", 0, 0, ""},
    };
    for (const auto &c : cases) {
        const ZRTradeDetail t = ZRTradeDetail::fromJson(zrtest::jsonObject(c.json), QStringLiteral("c"));
        // The row's JSON is printed with a failure, because all rows share these lines and the
        // line number alone would not tell them apart.
        EXPECT_EQ(t.dir, c.dir) << c.json;
        EXPECT_EQ(t.price, c.price) << c.json;
        EXPECT_EQ(t.flg, QString::fromUtf8(c.flg)) << c.json;
    }
    // The argument wins even when it is empty: the object's own "code" is no fallback.
    EXPECT_EQ(ZRTradeDetail::fromJson(zrtest::jsonObject(R"({"code":"x"})"), QString()).code, QString());
}

TEST(TickPage, Defaults)
{
    const ZRTickPage page;
    EXPECT_TRUE(page.ticks.isEmpty());
    EXPECT_TRUE(page.cursor.isEmpty());
    // A page that nothing has filled yet must not look like the last one.
    EXPECT_FALSE(page.reachedEnd);
    EXPECT_EQ(page.power, 0);
}

TEST(Tradestats, NestedUnderItems)
{
    const ZRTradestats s = ZRTradestats::fromJson(loadFixture(QStringLiteral("tradestats.json")));
    EXPECT_EQ(s.overView.avgPrice, 123456);
    EXPECT_EQ(s.overView.trades, 8812);
    EXPECT_EQ(s.overView.volsum, 10234500);
    EXPECT_EQ(s.overView.power, 3);
    EXPECT_EQ(s.shares.size(), 3);
    // An unreadable date stays in the list as 0, so the other dates keep their positions.
    EXPECT_EQ(s.dateList, QList<qint64>({20260313, 0, 20260316}));
    EXPECT_EQ(s.power, 2);
    EXPECT_EQ(s.pClose, 38640);
    // The size is asserted first because the at() calls below need valid indexes.
    ASSERT_EQ(s.list.size(), 12);
    EXPECT_EQ(s.list.at(0).vol, 15500);
    EXPECT_EQ(s.list.at(1).price, 0); // a text element gives a level of zeros
    EXPECT_EQ(s.list.at(2).rate, 0); // 1.5 is no integer

    // A "list" beside "items" is not read; without "items" the overview and dates still are.
    const ZRTradestats top = ZRTradestats::fromJson(
        zrtest::jsonObject(R"({"overView":{"trades":3},"dateList":[1,"x",2.9],"list":[{"price":1}],"power":2})"));
    EXPECT_TRUE(top.list.isEmpty());
    EXPECT_EQ(top.power, 0);
    EXPECT_EQ(top.overView.trades, 3);
    // Dates are cut to whole numbers, 2.9 to 2, unlike the rate above, where 1.5 gives 0.
    EXPECT_EQ(top.dateList, QList<qint64>({1, 0, 2}));
}

TEST(CapDist, SegmentsAndDefaults)
{
    const ZRCapDist d = ZRCapDist::fromJson(loadFixture(QStringLiteral("cap_dist.json")));
    EXPECT_EQ(d.qtDate, 20260316);
    EXPECT_EQ(d.power, 2);
    EXPECT_EQ(d.capIn.big, 51000000);
    EXPECT_EQ(d.capIn.bigPct, 52);
    EXPECT_EQ(d.capOut.bigPct, 0); // 33.5 is no integer
    EXPECT_EQ(d.capOut.midPct, 34);
    EXPECT_EQ(d.capNetIn, 11000000);
    EXPECT_FALSE(d.delay); // sent as 1

    // The net inflow is read and not computed: 0 in and 5 out would give -5, yet the -3 that was
    // sent is kept. A missing capIn leaves that side at zero.
    const ZRCapDist noIn = ZRCapDist::fromJson(zrtest::jsonObject(R"({"capOut":{"total":5},"capNetIn":-3,"delay":true})"));
    EXPECT_EQ(noIn.capIn.total, 0);
    EXPECT_EQ(noIn.capOut.total, 5);
    EXPECT_EQ(noIn.capNetIn, -3);
    EXPECT_TRUE(noIn.delay);
}

TEST(CapitalFlow, ListAndCap)
{
    const ZRCapitalFlow f = ZRCapitalFlow::fromJson(loadFixture(QStringLiteral("capital_flow.json")));
    EXPECT_EQ(f.date, 20260316);
    EXPECT_TRUE(f.delay);
    ASSERT_EQ(f.list.size(), 12);
    EXPECT_EQ(f.list.at(1).total, -400000);
    EXPECT_EQ(f.list.at(2).time, 0);

    // Exactly 10 points: no count line.
    ZRCapitalFlow ten;
    ten.list.resize(10);
    const QStringList lines = ten.toDisplayString().split(QLatin1Char('\n'));
    // One heading and ten points make 11 lines; a trailing line break would add an empty twelfth
    // string and fail here.
    EXPECT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.first(), QStringLiteral("--- 资金流向 (10 条) ---"));
    EXPECT_FALSE(ten.toDisplayString().contains(QStringLiteral("共")));
}

TEST(ChipDist, DaysAndDist)
{
    const ZRChipDist c = ZRChipDist::fromJson(loadFixture(QStringLiteral("chip_dist.json")));
    ASSERT_EQ(c.list.size(), 5);
    const ZRChipDistItem &day = c.list.at(0);
    EXPECT_EQ(day.close, 10250);
    EXPECT_EQ(day.profRatio, 4567);
    EXPECT_EQ(day.minPrice, 8800);
    EXPECT_EQ(day.maxPrice, 11200);
    ASSERT_EQ(day.dist.size(), 90);
    EXPECT_EQ(day.dist.mid(0, 3), QList<qint64>({100, 200, 0}));
    // A day whose date reads 0 still keeps its place among the five.
    EXPECT_EQ(c.list.at(2).date, 0);
}

// The trade family's texts: statistics capped at 10 levels, capital flow at
// 10 points with a count line, chips at 3 days.
TEST(TradeModels, GoldenText)
{
    // The order here has to match the order of the blocks in the expected text, because everything
    // is joined and compared as one string.
    const QStringList texts{
        ZRTradeDetail::fromJson(loadFixture(QStringLiteral("tick.json")), QStringLiteral("hk00700")).toDisplayString(),
        ZRTradestats::fromJson(loadFixture(QStringLiteral("tradestats.json"))).toDisplayString(),
        ZRCapDist::fromJson(loadFixture(QStringLiteral("cap_dist.json"))).toDisplayString(),
        ZRCapitalFlow::fromJson(loadFixture(QStringLiteral("capital_flow.json"))).toDisplayString(),
        ZRChipDist::fromJson(loadFixture(QStringLiteral("chip_dist.json"))).toDisplayString(),
    };
    EXPECT_EQ(texts.join(QLatin1Char('\n')), readFixtureText(QStringLiteral("trade.display.txt")));
}
