/*
 * Checks the functions that turn codes, integer prices and percentages into the watch list's
 * texts, and those that derive sessions, groups, trends, badges and sort order. Most take plain
 * values and return a result, so tables of inputs and expected texts are enough and no service or
 * widget is made. Prices come as an integer with a power, the number of decimal places it holds:
 * 12345 with power 2 is 123.45. The last test also checks that equal results share one list in
 * memory.
 */
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"

#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/WatchList/ZRSecuGroup.h"

#include <gtest/gtest.h>

#include <limits>

// The two-letter prefix is matched in either case. Shanghai, Shenzhen and Beijing share the key
// "cn" but keep tag numbers of their own, 1 to 3. A code too short for a prefix, or without one,
// gives no market, an empty key and 0.
TEST(WatchListFormat, MarketsOfCodes)
{
    const struct
    {
        const char *code;
        ZRWatchListMarket market;
        const char *key;
        int tag;
    } cases[] = {
        {"hk00700", kZRWatchListMarketHk, "hk", 6}, {"HK00700", kZRWatchListMarketHk, "hk", 6},
        {"usAAPL", kZRWatchListMarketUs, "us", 7},  {"sh600000", kZRWatchListMarketSh, "cn", 1},
        {"sz000001", kZRWatchListMarketSz, "cn", 2}, {"bj830000", kZRWatchListMarketBj, "cn", 3},
        {"h", kZRWatchListMarketNone, "", 0},       {"", kZRWatchListMarketNone, "", 0},
        {"00700", kZRWatchListMarketNone, "", 0},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(zrWatchListMarketOf(code), c.market) << c.code;
        EXPECT_EQ(zrWatchListMarketKey(code), QLatin1String(c.key)) << c.code;
        EXPECT_EQ(zrWatchListMarketCode(code), c.tag) << c.code;
    }
}

// Digits beyond the wanted decimals are dropped, missing ones are filled with zeros: 12349 with
// power 3 is 12.349 and shows as "12.34". A result cut to zero loses its sign, so -5 with power 1
// and no decimals is "0". A negative power multiplies: 42 with -1 is "420.00".
TEST(WatchListFormat, FixedPointIsCutNeverRounded)
{
    const struct
    {
        qint64 value;
        int power;
        int decimals;
        const char *text;
    } cases[] = {
        {12345, 2, 4, "123.4500"}, {-12345, 2, 1, "-123.4"}, {7, 0, 2, "7.00"},
        {1, 15, 2, "0.000000000000001"}, // a scale of 13 places falls back to the value's own
        {12349, 3, 2, "12.34"},  {-5, 1, 0, "0"}, {5, 3, 3, "0.005"}, {-5, 3, 3, "-0.005"},
        {123, 2, 0, "1"},        {42, -1, 2, "420.00"},
        // Outside input: no overflow, no sign lost.
        {std::numeric_limits<qint64>::max(), 0, 9, "9223372036854775807"},
        {std::numeric_limits<qint64>::min(), 2, 2, "-92233720368547758.08"},
    };
    // For the largest value nine more decimals would overflow 64 bits, so it keeps its own places,
    // here none. The smallest value has no positive counterpart in qint64, so its digits cannot
    // come from simply negating it.
    for (const auto &c : cases)
        EXPECT_EQ(zrFormatFixedPoint(c.value, c.power, c.decimals), QLatin1String(c.text))
            << c.value << " " << c.power << " " << c.decimals;
}

// A US price under 1 has four decimals, others three, and zero counts as three. A power of zero or
// less prints the integer as it stands: -7 with power -2 is "-7", where zrFormatFixedPoint would
// scale it.
TEST(WatchListFormat, QuotePriceDecimalsByMarket)
{
    const struct
    {
        ZRWatchListMarket market;
        qint64 value;
        int power;
        const char *text;
    } cases[] = {
        {kZRWatchListMarketUs, 5000, 4, "0.5000"},   {kZRWatchListMarketUs, 125, 1, "12.500"},
        {kZRWatchListMarketHk, 3502, 1, "350.200"},  {kZRWatchListMarketSh, 1234567, 4, "123.456"},
        {kZRWatchListMarketUs, 0, 3, "0.000"},       {kZRWatchListMarketNone, 12345, 2, "123.45"},
        {kZRWatchListMarketHk, 350, 0, "350"},       {kZRWatchListMarketUs, -7, -2, "-7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrFormatQuotePrice(c.market, c.value, c.power), QLatin1String(c.text)) << c.value;
}

// A double holds 1.15 as slightly less, and 1.15 * 100 gives 114.99..., so cutting the raw product
// would show 1.14. The number is read as decimal text first and then cut. The sign is chosen after
// the cut: -0.004 becomes "0.00%" without a minus. NaN, infinity and a size like 1e300 give "--".
TEST(WatchListFormat, ChangePercentIsCutAfterDecimalReading)
{
    const struct
    {
        double percent;
        const char *text;
    } cases[] = {
        {1.239, "+1.23%"}, {0.29, "+0.29%"},  {1.15, "+1.15%"},  {-0.29, "-0.29%"}, {0.0, "0.00%"},
        {-0.004, "0.00%"}, {-0.001, "0.00%"}, {-2.5, "-2.50%"},  {2.0, "+2.00%"},   {-1.15, "-1.15%"},
        {1234.5678, "+1234.56%"}, {std::numeric_limits<double>::quiet_NaN(), "--"},
        {std::numeric_limits<double>::infinity(), "--"}, {1e300, "--"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrFormatChangePercent(c.percent), QLatin1String(c.text)) << c.percent;
}

TEST(WatchListFormat, SessionPrices)
{
    ZRQuoteSessionSlice slice;
    slice.power = 3;
    slice.mktStatus = QStringLiteral("US_NIGHT_NORMAL");
    // With the slice's power of 3 this is 12.500.
    slice.prepost.price = 12500;
    slice.prepost.chgPct = 1.5;
    // Night without a night quote: the after-hours price.
    ZRWatchListSessionPrice price = zrSessionPriceOf(QStringLiteral("usAAPL"), slice, 0);
    EXPECT_TRUE(price.valid);
    EXPECT_EQ(price.sessionType, 2);
    EXPECT_EQ(price.priceText, QLatin1String("12.500"));
    EXPECT_EQ(price.changeText, QLatin1String("+1.50%"));
    // With one, the night price.
    slice.nightQuote.price = 13000;
    EXPECT_EQ(zrSessionPriceOf(QStringLiteral("usAAPL"), slice, 0).sessionType, 3);
    // Neither: invalid.
    slice.nightQuote.price = 0;
    slice.prepost.price = 0;
    EXPECT_FALSE(zrSessionPriceOf(QStringLiteral("usAAPL"), slice, 0).valid);
    // The market's session stands in for a slice without status.
    slice.mktStatus.clear();
    slice.prepost.price = 500;
    EXPECT_EQ(zrSessionPriceOf(QStringLiteral("usAAPL"), slice, 1).sessionType, 1);
    EXPECT_EQ(zrSessionPriceOf(QStringLiteral("usAAPL"), slice, 1).priceText, QLatin1String("0.5000"));
    EXPECT_FALSE(zrSessionPriceOf(QStringLiteral("usAAPL"), slice, 4).valid);
    // HK: the second line; A-shares: nothing.
    slice.adrQuote.price = 350200;
    slice.adrQuote.power = 0; // the slice's power stands in
    EXPECT_EQ(zrSessionPriceOf(QStringLiteral("hk00700"), slice, 0).sessionType, 4);
    EXPECT_EQ(zrSessionPriceOf(QStringLiteral("hk00700"), slice, 0).priceText, QLatin1String("350.200"));
    // The slice still holds prices and the session is 1, so it is the market that rules the line
    // out.
    EXPECT_FALSE(zrSessionPriceOf(QStringLiteral("sh600000"), slice, 1).valid);
}

// Hong Kong asks again only while nothing is held. A US code asks in sessions 0 and 3 but not in
// 4, unless the held slice still carries a status from before the opening, which is then out of
// date. Shenzhen does not ask even with an empty slice.
TEST(WatchListFormat, SessionRefresh)
{
    ZRQuoteSessionSlice empty;
    EXPECT_TRUE(zrNeedsSessionRefresh(QStringLiteral("hk00700"), empty, 0));
    // One field of any name is enough for the slice to count as held.
    ZRQuoteSessionSlice held = ZRQuoteSessionSlice::fromJson(QJsonObject{{QStringLiteral("x"), 1}});
    EXPECT_FALSE(zrNeedsSessionRefresh(QStringLiteral("hk00700"), held, 0));
    EXPECT_TRUE(zrNeedsSessionRefresh(QStringLiteral("usAAPL"), empty, 0));
    EXPECT_TRUE(zrNeedsSessionRefresh(QStringLiteral("usAAPL"), empty, 3));
    EXPECT_FALSE(zrNeedsSessionRefresh(QStringLiteral("usAAPL"), empty, 4));
    held.mktStatus = QStringLiteral("US_PRE_OPEN");
    EXPECT_TRUE(zrNeedsSessionRefresh(QStringLiteral("usAAPL"), held, 4));
    EXPECT_FALSE(zrNeedsSessionRefresh(QStringLiteral("sz000001"), empty, 1));
}

TEST(WatchListFormat, GroupsMetricsBadgesAndFlash)
{
    ZRSecuGroup all{QStringLiteral("全部"), 0, false, {}};
    ZRSecuGroup held{QStringLiteral("持仓"), 8, false, {}};
    ZRSecuGroup tech{QStringLiteral("科技"), 21, false, {}};
    tech.stocks.append(ZRSecuId{QStringLiteral("hk00700")});
    ZRSecuGroup hidden{QStringLiteral("观察"), 22, true, {}};
    ZRSecuGroup other{QStringLiteral("其他"), 30, false, {}};
    // Groups 0 and 8 and the hidden group are left out, the others keep their order, and joined
    // tells whether the group holds the code.
    const QList<ZRWatchListRowGroup> entries =
        zrWatchListGroupsOf({all, held, tech, hidden, other}, QStringLiteral("hk00700"));
    const QList<ZRWatchListRowGroup> expected = {{21, QStringLiteral("科技"), true}, {30, QStringLiteral("其他"), false}};
    EXPECT_EQ(entries, expected);
    // Membership compares codes exactly, unlike the market prefix, which ignores case.
    EXPECT_FALSE(zrWatchListGroupsOf({tech}, QStringLiteral("HK00700")).at(0).joined);

    // The four arguments set the places 2, 5, 14 and 15 of the 18: 1 for up, 2 for down, 0 for
    // flat. The other places stay without a value, which is not the same as flat.
    const QList<std::optional<int>> trends = zrWatchListMetricTrends(5, -1.0, 0.0, 2.0);
    ASSERT_EQ(trends.size(), 18);
    EXPECT_EQ(trends[2], 1);
    EXPECT_EQ(trends[5], 2);
    EXPECT_EQ(trends[14], 0);
    EXPECT_EQ(trends[15], 1);
    EXPECT_FALSE(trends[0].has_value());

    // When both flags are set the first one wins.
    EXPECT_EQ(zrWatchListBadgeKind(true, true), 1);
    EXPECT_EQ(zrWatchListBadgeKind(false, true), 2);
    EXPECT_EQ(zrWatchListBadgeKind(false, false), 0);

    // The hash remembers the last price of each code. An empty code or a price of 0 reports no
    // change and must not be stored, or the next real price would be compared with it; the last
    // check shows 10.5 still there.
    QHash<QString, double> last;
    EXPECT_FALSE(zrPriceChanged(last, QStringLiteral("a"), 10.0)); // first
    EXPECT_FALSE(zrPriceChanged(last, QStringLiteral("a"), 10.0)); // equal
    EXPECT_TRUE(zrPriceChanged(last, QStringLiteral("a"), 10.5));
    EXPECT_FALSE(zrPriceChanged(last, QString(), 11.0));
    EXPECT_FALSE(zrPriceChanged(last, QStringLiteral("a"), 0.0));
    EXPECT_EQ(last.value(QStringLiteral("a")), 10.5);

    QStringList symbols = {QStringLiteral("b2"), QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("a2")};
    // Symbols matching the last function come first, and the comparison orders each part: a1, a2,
    // then b1, b2.
    zrSortSymbols(
        symbols, [](const QString &x, const QString &y) { return x.at(1) < y.at(1); },
        [](const QString &s) { return s.startsWith(QLatin1Char('a')); });
    EXPECT_EQ(symbols, QStringList({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1"),
                                    QStringLiteral("b2")}));
    // Both functions may be left empty.
    zrSortSymbols(symbols, {}, {});
    EXPECT_EQ(symbols.first(), QLatin1String("a1"));
}

TEST(WatchListFormat, RowsWithTheSameTrendsOrNoGroupShareOneList)
{
    // Every trend in every place, against the values each place reads.
    const double values[] = {3.0, -2.0, 0.0};
    const int expected[] = {1, 2, 0};
    // Four places with three trends each make 3 * 3 * 3 * 3 = 81 cases, and the base 3 digits of i
    // pick the values. For i = 5 they are a = 2, b = 1, c = 0 and d = 0: the inputs 0, -2, 3, 3
    // and the trends 0, 2, 1, 1.
    for (int i = 0; i < 81; ++i) {
        const int a = i % 3, b = i / 3 % 3, c = i / 9 % 3, d = i / 27 % 3;
        const QList<std::optional<int>> trends =
            zrWatchListMetricTrends(qint64(values[a]), values[b], values[c], values[d]);
        ASSERT_EQ(trends.size(), 18);
        for (int m = 0; m < 18; ++m) {
            const std::optional<int> want = m == 2    ? std::optional<int>(expected[a])
                                            : m == 5  ? std::optional<int>(expected[b])
                                            : m == 14 ? std::optional<int>(expected[c])
                                            : m == 15 ? std::optional<int>(expected[d])
                                                      : std::nullopt;
            EXPECT_EQ(trends[m], want) << i << " metric " << m;
        }
    }
    // The addresses are compared, not the contents: different numbers with the same trends must
    // give the same shared list. Both temporaries live to the end of the statement, so separate
    // lists could not share an address by chance.
    EXPECT_EQ(zrWatchListMetricTrends(1, 1.0, 1.0, 1.0).constData(),
              zrWatchListMetricTrends(9, 0.5, 2.0, 7.0).constData());
    // NaN is neither above nor below zero and counts as flat.
    EXPECT_EQ(zrWatchListMetricTrends(1, std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0)[5], 0);

    ZRSecuGroup tech{QStringLiteral("科技"), 21, false, {}};
    tech.stocks.append(ZRSecuId{QStringLiteral("hk00700")});
    ZRSecuGroup other{QStringLiteral("其他"), 30, false, {}};
    const ZRWatchListMembershipIndex index({tech, other});
    const QList<ZRWatchListRowGroup> none = {{21, QStringLiteral("科技"), false}, {30, QStringLiteral("其他"), false}};
    EXPECT_EQ(index.groupsOf(QStringLiteral("hk00005")), none);
    // Codes in no group get one common list with every joined flag off.
    EXPECT_EQ(index.groupsOf(QStringLiteral("hk00005")).constData(), index.groupsOf(QStringLiteral("usAAPL")).constData());
    const QList<ZRWatchListRowGroup> joined = {{21, QStringLiteral("科技"), true}, {30, QStringLiteral("其他"), false}};
    EXPECT_EQ(index.groupsOf(QStringLiteral("hk00700")), joined);
    EXPECT_TRUE(ZRWatchListMembershipIndex().groupsOf(QStringLiteral("hk00700")).isEmpty());
}
