/*
 * Checks the plain data half of the tick panel, with no widget created: texts for time, price and
 * volume, row building, tick merging, statistics rows, the bar split, the table adapter and the
 * visibility rule. Small builders make ticks and statistics items with just the fields a case
 * needs, and results are compared with literal values or with a second, full build. Times are
 * whole numbers packed as hours, minutes, seconds and milliseconds; prices are whole numbers
 * scaled by a power of ten. Merged tick lists run newest first, and the row builder keeps the
 * order it is given.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickOrder.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsCellRenderer.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsTableAdapter.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Direction, flag and period keep the model's defaults; the period filter check further down
// relies on that.
ZRTradeDetail dataTick(qint64 id, qint64 time, qint64 price = 1000, qint64 volume = 100)
{
    ZRTradeDetail tick;
    tick.id = id;
    tick.time = time;
    tick.price = price;
    tick.volume = volume;
    return tick;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// membership.
QList<qint64> idsOf(const QList<ZRTradeDetail> &ticks)
{
    QList<qint64> ids;
    for (const ZRTradeDetail &tick : ticks)
        ids.append(tick.id);
    return ids;
}

// vol is passed on its own and not summed from the three sides, so a case can hold a volume that
// differs from buy + sell + neutral.
ZRTradestatsItem statsItem(qint64 price, qint64 buy, qint64 sell = 0, qint64 neutral = 0, qint64 vol = 0,
                           qint32 rate = 0)
{
    ZRTradestatsItem item;
    item.price = price;
    item.buy = buy;
    item.sell = sell;
    item.neutral = neutral;
    item.vol = vol;
    item.rate = rate;
    return item;
}

} // namespace

TEST(TickRowTexts, TimePriceAndVolumeFollowTheirRules)
{
    struct TimeCase { qint64 time; const char *text; };
    // 93000000 splits into 9, 30, 00 and 000. A field out of range gives "--" and is not carried
    // over: 96000000 has minute 60, 93060000 has second 60 and 240000000 has hour 24. 5000 is five
    // seconds past midnight and valid, while 0 counts as no time.
    for (const TimeCase &c : {TimeCase{0, "--"}, TimeCase{-93000000, "--"}, TimeCase{93000000, "09:30:00"},
                              TimeCase{235959999, "23:59:59"}, TimeCase{240000000, "--"},
                              TimeCase{96000000, "--"}, TimeCase{93060000, "--"}, TimeCase{5000, "00:00:05"}})
        EXPECT_EQ(tickTimeText(c.time), QLatin1String(c.text)) << c.time;

    struct PriceCase { qint64 price; int power; ZRMarketPrefix market; const char *text; };
    // The value is price / 10^power. Surplus digits are cut, not rounded: 123456 with power 4 is
    // 12.3456 and shows as 12.345. US prices below 1 in size show four decimals, so 500 with power
    // 3 gives 0.5000. A power of zero or less leaves the number whole, and 19 gives "--" because
    // 10^19 does not fit in a qint64. The smallest qint64 is listed because its magnitude has no
    // positive qint64 counterpart, so a plain negation would overflow.
    for (const PriceCase &c : {
             PriceCase{0, 3, kZRMarketHk, "--"},
             PriceCase{500, 3, kZRMarketUs, "0.5000"},
             PriceCase{12500, 3, kZRMarketUs, "12.500"},
             PriceCase{50, 2, kZRMarketUs, "0.5000"},
             PriceCase{-500, 3, kZRMarketUs, "-0.5000"},
             PriceCase{123456, 4, kZRMarketHk, "12.345"},
             PriceCase{5, 1, kZRMarketHk, "0.500"},
             PriceCase{123456, 4, kZRMarketSh, "12.345"},
             PriceCase{1234, 2, kZRMarketUnknown, "12.34"},
             PriceCase{123, 0, kZRMarketHk, "123"},
             PriceCase{123, -2, kZRMarketHk, "123"},
             PriceCase{123, 19, kZRMarketHk, "--"},
             PriceCase{std::numeric_limits<qint64>::min(), 3, kZRMarketUs, "-9223372036854775.808"},
         })
        EXPECT_EQ(tickPriceText(c.price, c.power, c.market), QLatin1String(c.text)) << c.price << " " << c.power;

    struct VolumeCase { qint64 volume; const char *text; };
    for (const VolumeCase &c : {VolumeCase{0, "--"}, VolumeCase{-5, "--"}, VolumeCase{999, "999"},
                                VolumeCase{1500, "1.5K"}, VolumeCase{2500000, "2.5M"},
                                VolumeCase{1200000000, "1.2B"}})
        EXPECT_EQ(tickVolumeText(c.volume), QLatin1String(c.text)) << c.volume;
}

TEST(TickRowTexts, SideFromDirectionOrFlagAndTrendAgainstThePreviousClose)
{
    QList<ZRTradeDetail> ticks;
    const auto add = [&](qint32 dir, const char *flag, qint64 price) {
        ZRTradeDetail tick = dataTick(ticks.size() + 1, 93000000, price);
        tick.dir = dir;
        tick.flg = QString::fromLatin1(flag);
        ticks.append(tick);
    };
    add(1, "S", 1100); // dir wins over the flag
    add(2, "", 900);
    // With dir 0 the flag decides, after trimming and in either letter case: " s " is a sale and
    // points down, "b" a purchase and points up.
    add(0, " s ", 1000);
    add(0, "b", 1000);
    // An unknown direction with an unknown flag is flat. The price of 0 also stays flat in trend,
    // although it is below the previous close of 1000.
    add(3, "x", 0);
    const QList<ZRQuoteTickRow> rows = buildTickRows(ticks, 3, 1000, kZRMarketHk);
    ASSERT_EQ(rows.size(), 5);
    const uint8_t sides[] = {kZRTrendUp, kZRTrendDown, kZRTrendDown, kZRTrendUp, kZRTrendFlat};
    const uint8_t trends[] = {kZRTrendUp, kZRTrendDown, kZRTrendFlat, kZRTrendFlat, kZRTrendFlat};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].side, sides[i]) << i;
        EXPECT_EQ(rows[i].trend, trends[i]) << i;
    }
    for (const ZRQuoteTickRow &row : buildTickRows(ticks, 3, 0, kZRMarketHk))
        EXPECT_EQ(row.trend, kZRTrendFlat) << "no previous close";
}

TEST(TickRowTexts, UpdatedRowsEqualRowsBuiltAfresh)
{
    QList<ZRTradeDetail> before;
    // Ids run from 40 down to 1 with prices 1040 down to 1001, so the previous close of 1020 puts
    // rising, flat and falling rows into one list.
    for (int i = 40; i > 0; --i)
        before.append(dataTick(i, 93000000 + i * 1000, 1000 + i, 100 * i));
    const QList<ZRQuoteTickRow> rows = buildTickRows(before, 3, 1020, kZRMarketHk);
    QList<ZRTradeDetail> after = before;
    after.prepend(dataTick(42, 93042000, 1500, 7));
    after.prepend(dataTick(41, 93041000, 900, 8));
    // After the two prepends index 5 holds the tick with id 37, which sat at index 3 before.
    after[5].volume = 1; // a changed tick in the middle: rebuilt from there on
    // A full build is the yardstick: reusing old rows may save work but must never show in the
    // result.
    EXPECT_EQ(updateTickRows(before, rows, after, 3, 1020, kZRMarketHk), buildTickRows(after, 3, 1020, kZRMarketHk));
    EXPECT_EQ(updateTickRows(before, rows, {}, 3, 1020, kZRMarketHk), QList<ZRQuoteTickRow>());
    EXPECT_EQ(updateTickRows(before, {}, after, 3, 1020, kZRMarketHk), buildTickRows(after, 3, 1020, kZRMarketHk))
        << "rows that do not match their ticks are not reused";
}

TEST(TickOrder, MergeKeysByIdOrTimeAndListsNewestFirst)
{
    const QList<ZRTradeDetail> base{dataTick(3, 93003000), dataTick(1, 93001000)};
    ZRTradeDetail replaced = dataTick(3, 93003000, 2000);
    const QList<ZRTradeDetail> merged = mergeTicks(base, {dataTick(2, 93002000), replaced});
    EXPECT_EQ(idsOf(merged), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(merged[0].price, 2000) << "incoming wins";

    // Id 0 orders by time; a tick keyed like another replaces it.
    const QList<ZRTradeDetail> byTime = mergeTicks({}, {dataTick(0, 93001000), dataTick(0, 93002000),
                                                        dataTick(0, 93001000, 5)});
    ASSERT_EQ(byTime.size(), 2);
    EXPECT_EQ(byTime[0].time, 93002000);
    EXPECT_EQ(byTime[1].price, 5) << "a later duplicate wins";

    // Negative and repeated ids sort without harm.
    EXPECT_EQ(idsOf(mergeTicks({dataTick(-4, 1)}, {dataTick(7, 2), dataTick(-4, 3)})), (QList<qint64>{7, -4}));
}

TEST(TickOrder, OlderPageAddsOnlyTicksOlderThanTheOldestKept)
{
    const QList<ZRTradeDetail> kept{dataTick(10, 3), dataTick(9, 2), dataTick(8, 1)};
    ZRTickPage page;
    // The page is unsorted and overlaps the kept ticks. Only 7 and 6 lie below the oldest kept id,
    // 8. The copy of 9 with price 77 must not replace the kept one, unlike in mergeTicks, where
    // the incoming tick wins.
    page.ticks = {dataTick(9, 2, 77), dataTick(6, 0), dataTick(8, 1), dataTick(7, 0)};
    const QList<ZRTradeDetail> result = appendOlderTicks(kept, page);
    EXPECT_EQ(idsOf(result), (QList<qint64>{10, 9, 8, 7, 6}));
    EXPECT_EQ(result[1].price, 1000) << "kept ticks stay as they were";
    // With nothing kept there is no oldest id to compare with, so the whole page is taken and
    // sorted.
    EXPECT_EQ(idsOf(appendOlderTicks({}, page)), (QList<qint64>{9, 8, 7, 6}));

    EXPECT_EQ(filterTicksByPeriod(kept, 1).size(), 0);
    EXPECT_EQ(tickTopics(), (QStringList{QStringLiteral("qt"), QStringLiteral("tk")}));
}

TEST(TradestatsRows, RequestBodyIsExactlyTheNineMembers)
{
    const QJsonObject expected = QJsonDocument::fromJson(
                                     R"({"code":"hk00700","date":0,"ts":0,"dir":0,"start":1,"count":5000,
                                         "ratioTopN":-1,"f":"price","sort":"desc"})")
                                     .object();
    // Whole objects are compared, so a surplus member fails just as a missing one does; the order
    // of members plays no part.
    EXPECT_EQ(tradestatsRequestBody(QStringLiteral("hk00700")), expected);
}

TEST(TradestatsRows, RowsByPriceDescendingStableWithTextsTrendsAndShares)
{
    ZRTradestats stats;
    stats.power = 3;
    stats.pClose = 11000;
    // The second and fourth items share the price 12000 and are told apart by their buy values 2
    // and 4. The last two hold zeros and negative numbers. A rate counts hundredths of a percent,
    // so 1234 reads 12.34%.
    stats.list = {statsItem(10000, 1), statsItem(12000, 2, 2000, 1500000, 3501500, 1234), statsItem(11000, 3),
                  statsItem(12000, 4), statsItem(9000, 0, 0, 0, 0, 0), statsItem(8000, -5, 10, 0, -1, -3)};
    const QList<ZRQuoteTradestatsRow> rows = buildTradestatsSnapshot(stats, kZRMarketHk);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].buyText, QStringLiteral("2"));
    EXPECT_EQ(rows[1].buyText, QStringLiteral("4")) << "equal prices keep their received order";
    EXPECT_EQ(rows[2].priceText, QStringLiteral("11.000"));
    EXPECT_EQ(rows[3].priceText, QStringLiteral("10.000"));
    EXPECT_EQ(rows[0].trend, kZRTrendUp);
    EXPECT_EQ(rows[2].trend, kZRTrendFlat);
    EXPECT_EQ(rows[3].trend, kZRTrendDown);
    EXPECT_EQ(rows[0].sellText, QStringLiteral("2.0K"));
    EXPECT_EQ(rows[0].neutralText, QStringLiteral("1.5M"));
    EXPECT_EQ(rows[0].volumeText, QStringLiteral("3.5M"));
    EXPECT_EQ(rows[0].rateText, QStringLiteral("12.34%"));
    // The sides of this row add up to 1502002 while its vol is 3501500. The shares still add up to
    // 1, so they are taken of the sum of the sides and not of vol.
    EXPECT_NEAR(rows[0].buyRatio + rows[0].sellRatio + rows[0].neutralRatio, 1.0, 1e-12);

    // Sides of zero print "0", but a total volume of zero prints "--". With a sum of zero the
    // shares must be 0 and not the outcome of a division by zero.
    const ZRQuoteTradestatsRow &zeros = rows[4];
    EXPECT_EQ(zeros.buyText, QStringLiteral("0"));
    EXPECT_EQ(zeros.sellText, QStringLiteral("0"));
    EXPECT_EQ(zeros.neutralText, QStringLiteral("0"));
    EXPECT_EQ(zeros.volumeText, QStringLiteral("--"));
    EXPECT_EQ(zeros.rateText, QStringLiteral("0.00%"));
    EXPECT_EQ(zeros.buyRatio + zeros.sellRatio + zeros.neutralRatio, 0.0);

    const ZRQuoteTradestatsRow &negative = rows[5];
    EXPECT_EQ(negative.buyText, QStringLiteral("0"));
    // Buy -5 and sell 10 give a sum of 10, not 5, so the sale has the full share.
    EXPECT_EQ(negative.sellRatio, 1.0) << "a negative part counts as none";
    EXPECT_EQ(negative.rateText, QStringLiteral("0.00%"));

    stats.pClose = 0;
    for (const ZRQuoteTradestatsRow &row : buildTradestatsSnapshot(stats, kZRMarketHk))
        EXPECT_EQ(row.trend, kZRTrendFlat);
}

TEST(TradestatsRows, RowsBeyondTheAskedCountAreCut)
{
    ZRTradestats stats;
    stats.list.fill(statsItem(1, 1), kZRTradestatsMaxRows + 7);
    EXPECT_EQ(buildTradestatsSnapshot(stats, kZRMarketUs).size(), kZRTradestatsMaxRows);
    EXPECT_TRUE(buildTradestatsSnapshot(ZRTradestats(), kZRMarketUs).isEmpty());
}

TEST(TradestatsRows, BarSplitKeepsEveryShareVisibleAndFillsTheTotal)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct SplitCase { double a, b, c; int total; std::array<int, 3> widths; };
    // Plain rounding comes first: 0.5, 0.3 and 0.2 of 46 are 23, 13.8 and 9.2, hence 23, 14 and 9.
    // A share of 0.01 would be 0.46 pixels and is raised to 1, taken from the largest part, 45 to
    // 44. In a bar of 2 pixels there is no room for three parts and the small ones get 0. NaN,
    // infinite and negative shares count as 0, and the rest is scaled to its own sum: 1 and 1 give
    // 23 each.
    for (const SplitCase &c : {
             SplitCase{0.5, 0.3, 0.2, 46, {23, 14, 9}},
             SplitCase{0.98, 0.01, 0.01, 46, {44, 1, 1}},
             SplitCase{1, 0, 0, 46, {46, 0, 0}},
             SplitCase{0, 0, 0, 46, {0, 0, 0}},
             SplitCase{0.5, 0.5, 0, 0, {0, 0, 0}},
             SplitCase{0.5, 0.5, 0, 3, {1, 2, 0}},
             SplitCase{0.2, 0.2, 0.6, 2, {0, 0, 2}},
             SplitCase{nan, 1, inf, 46, {0, 46, 0}},
             SplitCase{-1, 1, 1, 46, {0, 23, 23}},
         }) {
        const std::array<int, 3> widths = splitTradestatsBar(c.a, c.b, c.c, c.total);
        EXPECT_EQ(widths, c.widths) << c.a << " " << c.b << " " << c.c << " " << c.total;
        EXPECT_LE(widths[0] + widths[1] + widths[2], std::max(c.total, 0));
    }
}

TEST(TradestatsTable, SortRefusesOtherColumnsAndKeepsEqualPricesInOrder)
{
    QList<ZRQuoteTradestatsRow> rows;
    for (const qint64 price : {12, 10, 12, 11}) {
        ZRQuoteTradestatsRow row;
        row.price = price;
        // The size before the append is the row's index, so buyText records the place in which the
        // row was received.
        row.buyText = QString::number(rows.size());
        rows.append(row);
    }
    // The adapter works on this very list through the pointer, so a sort shows up in rows itself.
    ZRQuoteTradestatsTableAdapter adapter(&rows);
    EXPECT_EQ(adapter.columnCount(), 6);
    EXPECT_EQ(adapter.rowCount(), 4);
    EXPECT_FALSE(adapter.cellValue(0, 0).isValid());
    EXPECT_FALSE(adapter.sort(3, Qt::AscendingOrder));
    EXPECT_EQ(rows[0].price, 12);
    ASSERT_TRUE(adapter.sort(0, Qt::AscendingOrder));
    QStringList order;
    for (const ZRQuoteTradestatsRow &row : rows)
        order << QString::number(row.price) + QLatin1Char('/') + row.buyText;
    // Both rows at 12 keep their received order, 0 before 2, which needs a stable sort.
    EXPECT_EQ(order, (QStringList{"10/1", "11/3", "12/0", "12/2"}));
    ZRQuoteTradestatsTableAdapter none(nullptr);
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_FALSE(none.sort(0, Qt::DescendingOrder));
}

TEST(TradestatsTable, BarTopFallsOnAWholeDevicePixel)
{
    const QRect cell(0, 3, 98, 24); // centred at 15
    EXPECT_DOUBLE_EQ(ZRQuoteTradestatsCellRenderer::ratioBarRect(cell, 2).top(), 13.0);
    // The cell's middle is 15 and the bar is 4 high, so its top wants to be at 13. At ratio 1.5
    // that is device pixel 19.5, which moves to 20 and back to 20 / 1.5. A ratio of 0 is handled
    // like 1.
    EXPECT_DOUBLE_EQ(ZRQuoteTradestatsCellRenderer::ratioBarRect(cell, 1.5).top(), 20.0 / 1.5);
    EXPECT_DOUBLE_EQ(ZRQuoteTradestatsCellRenderer::ratioBarRect(cell, 0).top(), 13.0);
    EXPECT_EQ(ZRQuoteTradestatsCellRenderer::ratioBarRect(cell, 1).size(), QSizeF(48, 4));
}

TEST(TickVisibility, RuleByMarketPermissionAndClass)
{
    // The same level can mean different things by market: 2 shows the panel in market 1 but not in
    // market 2, and 5 the other way round. Class 3 hides it even where market and level would
    // allow it. The class is printed through int because a uint8_t would be streamed as a
    // character.
    struct RuleCase { int market; int permission; uint8_t cls; bool visible; };
    for (const RuleCase &c : {RuleCase{1, 2, 1, true}, RuleCase{1, 5, 1, false}, RuleCase{1, 13, 0, true},
                              RuleCase{2, 8, 1, true}, RuleCase{2, 5, 0, true}, RuleCase{2, 4, 1, false},
                              RuleCase{2, 2, 1, false}, RuleCase{3, 7, 1, true}, RuleCase{4, 7, 1, true},
                              RuleCase{1, 2, 3, false}, RuleCase{0, 2, 1, false}, RuleCase{1, 0, 1, false}})
        EXPECT_EQ(tickVisibleRule(c.market, c.permission, c.cls), c.visible)
            << c.market << " " << c.permission << " " << int(c.cls);
}
