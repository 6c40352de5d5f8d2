// The test platform's market figures as a trader reads them: every quote
// field in the unit its reader divides by and consistent with the
// security's own figures, percentages rounded once, no trading on weekends
// or the exchanges' holidays, and one tick table shared with the client.
#include "ZRBizData/Order/ZRPriceSpread.h"
#include "platform/H5/ZRTestH5HomePage.h"
#include "platform/Market/ZRTestBriefData.h"
#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestExchangeRates.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketCalendar.h"
#include "platform/Market/ZRTestMarketData.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestTickGrid.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

qint64 field(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toInteger();
}

qint64 momentAt(const char *zone, const QDate &day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute), QTimeZone(zone)).toMSecsSinceEpoch();
}

// Moments across the three markets' days: the fixed present, Hong Kong's
// morning, New York's regular session and its night.
QList<qint64> sampleMoments()
{
    return {ZRTestMarketClock::kFixedPresentMs, momentAt("Asia/Hong_Kong", QDate(2026, 12, 15), 10, 42),
            momentAt("America/New_York", QDate(2026, 12, 14), 11, 5),
            momentAt("America/New_York", QDate(2026, 12, 14), 22, 30)};
}

// The exact ratio numerator / denominator, half away from zero, as a reference.
qint64 halfAway(long double numerator, long double denominator)
{
    return std::llround(numerator / denominator);
}

} // namespace

TEST(PlatformFigures, QuoteFieldsStandInTheUnitsTheirReadersDivideBy)
{
    ZRTestMarketData data;
    QSet<qint64> shares;
    QSet<qint64> pes;
    QSet<qint64> volumeRatios;
    for (const qint64 moment : sampleMoments()) {
        data.setClock(ZRTestMarketClock::fixedAt(moment));
        for (const QString &code : data.codes()) {
            SCOPED_TRACE(code.toStdString() + " at " + std::to_string(moment));
            const QJsonObject q = data.quote(code);
            const qint64 price = field(q, "price");
            const qint64 base = field(q, "pClose");
            ASSERT_GT(price, 0);
            ASSERT_GT(base, 0);
            // Percentages in hundredths of a percent, rounded once from the prices.
            EXPECT_EQ(field(q, "chgPct"), halfAway((price - base) * 10000.0L, base));
            EXPECT_EQ(field(q, "amp"), halfAway((field(q, "high") - field(q, "low")) * 10000.0L, base));
            EXPECT_LE(field(q, "week52Low"), field(q, "low") > 0 ? field(q, "low") : price);
            EXPECT_GE(field(q, "week52High"), std::max(field(q, "high"), price));
            const int kind = q.value("third").toInt() / 10000;
            if (kind == 6)
                continue;
            // The bid-ask ratio describes the book sent at the same moment.
            const QJsonObject book = data.quoteBook(code);
            EXPECT_EQ(field(q, "bidAskRatio"), field(book, "buyPct") - field(book, "sellPct"));
            EXPECT_EQ(field(q, "minTradeUnit"), ZRTestTickGrid::lotSize(code));
            if (code.startsWith(QLatin1String("us")))
                EXPECT_EQ(field(q, "minTradeUnit"), 1);
            volumeRatios.insert(field(q, "volRatio"));
            if (kind == 2) {
                // Fund size: the price times the units, in hundredths.
                EXPECT_EQ(field(q, "assetSize"), halfAway(price * (long double)field(q, "issueVol"), 10));
                EXPECT_EQ(field(q, "premium"), halfAway((price - field(q, "nav")) * 10000.0L, field(q, "nav")));
                continue;
            }
            // Market values in hundredths: the price times the shares, within a cent.
            const qint64 total = field(q, "totalShares");
            const qint64 floating = field(q, "floatShares");
            EXPECT_EQ(field(q, "mktCap"), halfAway(price * (long double)total, 10));
            EXPECT_EQ(field(q, "floatMktCap"), halfAway(price * (long double)floating, 10));
            EXPECT_LE(floating, total);
            EXPECT_EQ(field(q, "tor"), halfAway(field(q, "vol") * 10000.0L, floating));
            // Ratios times 100 from the per-share figures the card shows beside them.
            EXPECT_EQ(field(q, "peStatic"), halfAway(price * 100.0L, field(q, "eps")));
            EXPECT_EQ(field(q, "pb"), halfAway(price * 100.0L, field(q, "nav")));
            EXPECT_EQ(field(q, "dyrTTM"), halfAway(field(q, "dpsTTM") * 10000.0L, price));
            EXPECT_EQ(ZRTestBriefData::isProfitable(code), field(q, "peTTM") > 0);
            shares.insert(total);
            pes.insert(field(q, "peTTM"));
        }
    }
    // Each security its own figures.
    EXPECT_GT(shares.size(), 30);
    EXPECT_GT(pes.size(), 30);
    EXPECT_GT(volumeRatios.size(), 30);

    // One exchange rate wherever a price is turned into another currency.
    const QJsonArray rates = ZRTestBriefData::forexRates({"fxUSDHKD", "fxHKDUSD", "fxCNYHKD"}, 20261216);
    ASSERT_EQ(rates.size(), 3);
    for (const QJsonValue &rate : rates)
        if (rate["code"].toString() == QLatin1String("fxUSDHKD"))
            EXPECT_EQ(rate["rate"].toDouble(), 7.8);
    EXPECT_EQ(ZRTestExchangeRates::hkdPerUnit("USD"), 78000);
    data.setClock(ZRTestMarketClock::fixedAt(ZRTestMarketClock::kFixedPresentMs));
    const QJsonObject tencent = data.quote("hk00700");
    EXPECT_EQ(field(tencent.value("adrQuote").toObject(), "price"),
              ZRTestTickGrid::snap(QStringLiteral("us"), double(field(tencent, "price")) / 7.8 / 1000));
}

TEST(PlatformFigures, StocksPayADividendEveryYearItsYieldAtThePrice)
{
    ZRTestMarketData data;
    for (const QDate &day : {QDate(2025, 6, 2), QDate(2026, 1, 15), QDate(2026, 12, 16), QDate(2027, 11, 30)}) {
        data.setClock(ZRTestMarketClock::fixedAt(momentAt("Asia/Hong_Kong", day, 15, 0)));
        for (const QString &code : data.codes()) {
            const QJsonObject q = data.quote(code);
            if (q.value("third").toInt() / 10000 != 1)
                continue;
            SCOPED_TRACE(code.toStdString() + " " + day.toString(Qt::ISODate).toStdString());
            const ZRTestPriceWalk walk(code);
            // Paid within the last twelve months, on its ex-date's month and day.
            EXPECT_GT(field(q, "dpsTTM"), 0);
            EXPECT_EQ(field(q, "dpsTTM"), walk.dividendOfYearTo(day));
            EXPECT_EQ(field(q, "dyrTTM"), halfAway(field(q, "dpsTTM") * 10000.0L, field(q, "price")));
            // Some 1 % to 5 % of the price.
            EXPECT_GE(field(q, "dyrTTM"), 50);
            EXPECT_LE(field(q, "dyrTTM"), 800);
        }
    }
    // The ex-date's own year pays what the adjusted series stand on.
    const ZRTestPriceWalk walk(QStringLiteral("hk00700"));
    EXPECT_EQ(walk.dividendOfYearTo(walk.exDividendDate()), walk.dividend());
    EXPECT_EQ(walk.dividendOfYearTo(walk.exDividendDate().addYears(1).addDays(-7)), walk.dividend());
}

TEST(PlatformFigures, RoundsHalfAwayFromZeroOnceAtTheFieldsUnit)
{
    struct Case
    {
        qint64 numerator, scale, denominator, rounded;
    };
    const Case cases[] = {
        {-485, 10000, 100000, -49}, {485, 10000, 100000, 49}, {-484, 10000, 100000, -48}, {1, 1, 3, 0},
        {2, 1, 3, 1},               {-2, 1, 3, -1},           {3, 1, -2, -2},             {7, 5, 0, 0},
        {712340000, 1600000, 10, 113974400000000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrTestRounded(c.numerator, c.scale, c.denominator), c.rounded)
            << c.numerator << " x " << c.scale << " / " << c.denominator;
}

TEST(PlatformFigures, NoTradingOnWeekendsOrTheExchangesHolidays)
{
    struct Day
    {
        const char *market;
        QDate day;
        bool trades;
    };
    const Day days[] = {
        {"hk", QDate(2025, 12, 25), false}, {"hk", QDate(2025, 12, 26), false}, {"hk", QDate(2026, 12, 25), false},
        {"hk", QDate(2026, 12, 28), true},  {"hk", QDate(2026, 2, 17), false},  {"hk", QDate(2026, 2, 19), false},
        {"hk", QDate(2026, 2, 20), true},   {"hk", QDate(2026, 4, 3), false},   {"hk", QDate(2026, 4, 7), false},
        {"hk", QDate(2026, 10, 1), false},  {"hk", QDate(2026, 12, 24), true},  {"hk", QDate(2026, 12, 19), false},
        {"us", QDate(2026, 11, 26), false}, {"us", QDate(2026, 7, 3), false},   {"us", QDate(2026, 12, 25), false},
        {"us", QDate(2026, 1, 19), false},  {"us", QDate(2026, 12, 24), true},  {"us", QDate(2026, 12, 26), false},
        {"cn", QDate(2026, 10, 1), false},  {"cn", QDate(2026, 10, 7), false},  {"cn", QDate(2026, 10, 8), true},
        {"cn", QDate(2026, 2, 17), false},  {"cn", QDate(2026, 12, 25), true},
    };
    for (const Day &d : days)
        EXPECT_EQ(ZRTestMarketClock::isTradingDay(QLatin1String(d.market), d.day), d.trades)
            << d.market << " " << d.day.toString(Qt::ISODate).toStdString();
    // Christmas Eve and New Year's Eve trade the morning in Hong Kong.
    for (const QDate &eve : {QDate(2025, 12, 24), QDate(2026, 12, 24), QDate(2026, 12, 31)}) {
        EXPECT_TRUE(ZRTestMarketCalendar::isHalfDay("hk", eve));
        ASSERT_EQ(ZRTestMarketClock::sessions("hk", eve).size(), 1);
        EXPECT_EQ(ZRTestMarketClock::sessions("hk", eve).first().close, 12 * 60);
    }
    EXPECT_FALSE(ZRTestMarketCalendar::isHalfDay("us", QDate(2026, 12, 24)));

    // Daily bars of every market: every trading day, nothing else.
    ZRTestMarketData data;
    for (const char *code : {"hk00700", "usAAPL", "sh600000"}) {
        SCOPED_TRACE(code);
        const QString market = ZRTestMarketClock::marketOf(QLatin1String(code));
        const QJsonArray bars = data.kline(QLatin1String(code), "day", 1000).value("data").toArray();
        ASSERT_EQ(bars.size(), 1000);
        for (qsizetype i = 1; i < bars.size(); ++i) {
            const qint64 packed = field(bars[i].toObject(), "time");
            const qint64 before = field(bars[i - 1].toObject(), "time");
            const QDate day(int(packed / 10000), int(packed / 100 % 100), int(packed % 100));
            const QDate previous(int(before / 10000), int(before / 100 % 100), int(before % 100));
            EXPECT_EQ(ZRTestMarketClock::tradingDayBefore(market, day), previous) << packed;
        }
    }

    // On Christmas Day Hong Kong is closed: its quote, ticks and minutes are the half day before.
    data.setClock(ZRTestMarketClock::fixedAt(momentAt("Asia/Hong_Kong", QDate(2025, 12, 25), 11, 0)));
    EXPECT_EQ(ZRTestMarketPhase::at("hk", data.clock().nowMs()), ZRTestMarketPhase::Closed);
    const QJsonObject quote = data.quote("hk00700");
    EXPECT_EQ(field(quote, "qtDate"), 20251224);
    EXPECT_EQ(field(quote, "qtTime"), 120000000);
    const QJsonArray ticks = data.ticks("hk00700", -1, 1).value("data").toArray();
    ASSERT_EQ(ticks.size(), 1);
    EXPECT_LT(field(ticks[0].toObject(), "time"), 120000000);
    // The five-day chart after the holidays: five trading days, the half day's 150 minutes among them.
    data.setClock(ZRTestMarketClock::fixedAt(momentAt("Asia/Hong_Kong", QDate(2025, 12, 29), 15, 30)));
    const QJsonArray fiveDays = data.dayMinutes("hk00700", 5).value("min").toArray();
    ASSERT_EQ(fiveDays.size(), 5);
    QList<qint64> dates;
    for (const QJsonValue &d : fiveDays)
        dates << field(d.toObject(), "date");
    EXPECT_EQ(dates, QList<qint64>({20251219, 20251222, 20251223, 20251224, 20251229}));
    const QJsonArray halfDay = fiveDays[3].toObject().value("data").toArray();
    EXPECT_EQ(halfDay.size(), 151);
    EXPECT_EQ(field(halfDay.last().toObject(), "time"), 1200);
    EXPECT_EQ(field(fiveDays[4].toObject(), "preDate"), 20251224);
}

TEST(PlatformFigures, EachExchangesClosuresAndEarlyClosesOfTheGeneratedYears)
{
    struct Day
    {
        const char *market;
        QDate day;
        int closes; // minute of the day the last session ends; 0: no trading
    };
    const Day days[] = {
        // New York closes at 13:00 the day before Independence Day, the day after
        // Thanksgiving and on Christmas Eve, unless that day is a holiday itself.
        {"us", QDate(2026, 11, 27), 13 * 60}, {"us", QDate(2026, 12, 24), 13 * 60}, {"us", QDate(2025, 7, 3), 13 * 60},
        {"us", QDate(2023, 7, 3), 13 * 60},   {"us", QDate(2024, 12, 24), 13 * 60}, {"us", QDate(2025, 11, 28), 13 * 60},
        {"us", QDate(2026, 7, 2), 16 * 60},   {"us", QDate(2026, 7, 3), 0},        {"us", QDate(2022, 7, 1), 16 * 60},
        {"us", QDate(2021, 12, 24), 0},       {"us", QDate(2026, 12, 23), 16 * 60}, {"us", QDate(2026, 11, 26), 0},
        // The mainland: eight-day spring festivals from 2024, seven before; national
        // day's week a day longer with mid-autumn in it; May Day's five days.
        {"cn", QDate(2026, 2, 23), 0},        {"cn", QDate(2026, 2, 24), 15 * 60}, {"cn", QDate(2024, 2, 9), 0},
        {"cn", QDate(2022, 2, 7), 15 * 60},   {"cn", QDate(2021, 2, 18), 15 * 60}, {"cn", QDate(2021, 2, 17), 0},
        {"cn", QDate(2025, 10, 8), 0},        {"cn", QDate(2025, 10, 9), 15 * 60}, {"cn", QDate(2020, 10, 8), 0},
        {"cn", QDate(2022, 5, 4), 0},         {"cn", QDate(2022, 5, 5), 15 * 60},  {"cn", QDate(2023, 5, 4), 15 * 60},
        {"cn", QDate(2023, 5, 3), 0},         {"cn", QDate(2019, 5, 2), 0},        {"cn", QDate(2020, 1, 31), 0},
        {"cn", QDate(2015, 9, 28), 15 * 60},  {"cn", QDate(2014, 1, 30), 15 * 60}, {"cn", QDate(2026, 9, 25), 0},
        // Hong Kong: holidays moved off a Sunday or another holiday; the eve's half day.
        {"hk", QDate(2026, 4, 7), 0},         {"hk", QDate(2026, 10, 19), 0},      {"hk", QDate(2026, 5, 25), 0},
        {"hk", QDate(2015, 4, 7), 0},         {"hk", QDate(2026, 12, 24), 12 * 60}, {"hk", QDate(2026, 12, 29), 16 * 60},
    };
    for (const Day &d : days) {
        SCOPED_TRACE(std::string(d.market) + " " + d.day.toString(Qt::ISODate).toStdString());
        const QString market = QLatin1String(d.market);
        ASSERT_EQ(ZRTestMarketClock::isTradingDay(market, d.day), d.closes > 0);
        if (d.closes > 0)
            EXPECT_EQ(ZRTestMarketClock::sessions(market, d.day).last().close, d.closes);
    }
    // After an early close New York's after-hours run 13:00-17:00, then nothing trades until the night.
    const QDate early(2026, 11, 27);
    EXPECT_EQ(ZRTestMarketPhase::at("us", momentAt("America/New_York", early, 12, 59)), ZRTestMarketPhase::Trading);
    EXPECT_EQ(ZRTestMarketPhase::at("us", momentAt("America/New_York", early, 13, 0)), ZRTestMarketPhase::AfterHours);
    EXPECT_EQ(ZRTestMarketPhase::at("us", momentAt("America/New_York", early, 16, 59)), ZRTestMarketPhase::AfterHours);
    EXPECT_EQ(ZRTestMarketPhase::at("us", momentAt("America/New_York", early, 17, 30)), ZRTestMarketPhase::Closed);
    // Its day's minutes end at the early close, and its quote's time with them.
    ZRTestMarketData data;
    data.setClock(ZRTestMarketClock::fixedAt(momentAt("America/New_York", early, 13, 30)));
    const QJsonArray day = data.dayMinutes("usAAPL", 1).value("min").toArray();
    ASSERT_EQ(day.size(), 1);
    const QJsonArray points = day[0].toObject().value("data").toArray();
    EXPECT_EQ(points.size(), 211);
    EXPECT_EQ(field(points.last().toObject(), "time"), 1300);
    EXPECT_EQ(field(data.quote("usAAPL"), "qtTime"), 130000000);
}

TEST(PlatformFigures, TheTickTableIsTheClientsBuiltInDefaultAndEveryPriceLiesOnIt)
{
    // The table "/market/v1/quote/spread" serves for code 1 is the client's default, band for band.
    ZRTestMarketData data;
    const QJsonArray served = data.spreadTables().value("data").toObject().value("1").toArray();
    std::vector<ZRSpreadRange> builtin = ZRPriceSpread::builtinTable(1);
    ASSERT_EQ(size_t(served.size()), builtin.size());
    const auto milli = [](const std::string &text) { return qint64(std::llround(std::stod(text) * 1000)); };
    std::sort(builtin.begin(), builtin.end(),
              [&](const ZRSpreadRange &a, const ZRSpreadRange &b) { return milli(a.from) < milli(b.from); });
    for (size_t i = 0; i < builtin.size(); ++i) {
        const QJsonObject band = served[qsizetype(i)].toObject();
        EXPECT_EQ(field(band, "from"), milli(builtin[i].from)) << i;
        EXPECT_EQ(field(band, "to"), milli(builtin[i].to)) << i;
        EXPECT_EQ(field(band, "value"), milli(builtin[i].value)) << i;
    }
    // 10-20 by 0.01, 20-50 by 0.02, 50-100 by 0.05.
    for (const auto &[price, onGrid] : std::initializer_list<std::pair<qint64, bool>>{
             {19990, true}, {20020, true}, {20010, false}, {30640, true}, {29160, true}, {32240, true},
             {50050, true}, {50020, false}, {0, false}})
        EXPECT_EQ(ZRTestTickGrid::isOnGrid("hk00700", price), onGrid) << price;
    EXPECT_TRUE(ZRTestTickGrid::isOnGrid("usAAPL", 165600));
    EXPECT_FALSE(ZRTestTickGrid::isOnGrid("usAAPL", 165605));
    EXPECT_TRUE(ZRTestTickGrid::isOnGrid("usMINI", 451));
    EXPECT_EQ(ZRTestTickGrid::lotSize("hk00005"), 400);
    EXPECT_EQ(ZRTestTickGrid::lotSize("usAAPL"), 1);
    EXPECT_EQ(ZRTestTickGrid::lotSize("hk30001"), 100);

    // Quotes name their table; their prices, books and trades lie on it.
    data.setClock(ZRTestMarketClock::fixedAt(momentAt("Asia/Hong_Kong", QDate(2026, 12, 15), 10, 42)));
    data.setTickCount(200);
    for (const QString &code : data.codes()) {
        SCOPED_TRACE(code.toStdString());
        const QJsonObject q = data.quote(code);
        EXPECT_EQ(field(q, "spreadCode"), code.startsWith(QLatin1String("hk")) ? 1 : 0);
        EXPECT_TRUE(ZRTestTickGrid::isOnGrid(code, field(q, "price")));
        const QJsonObject book = data.orderbook(code, 10);
        for (const char *side : {"buyOrders", "sellOrders"})
            for (const QJsonValue &level : book.value(QLatin1String(side)).toArray())
                EXPECT_TRUE(ZRTestTickGrid::isOnGrid(code, field(level.toObject(), "p"))) << side;
        for (const QJsonValue &tick : data.ticks(code, -1, 200).value("data").toArray())
            EXPECT_TRUE(ZRTestTickGrid::isOnGrid(code, field(tick.toObject(), "p")));
    }
}

TEST(PlatformFigures, TheHomePageShowsPricesInTheirDecimalsAndChangesInTheirTrend)
{
    const QByteArray html =
        ZRTestH5HomePage::page({QJsonObject{{"rawSymbol", "hk00700"}, {"name", "Tencent"}, {"price", 401200}, {"pClose", 398000}},
                                QJsonObject{{"rawSymbol", "usMINI"}, {"name", "Mini"}, {"price", 450}, {"pClose", 452}},
                                QJsonObject{{"rawSymbol", "usAAPL"}, {"name", "Apple"}, {"price", 1000}, {"pClose", 1125}}});
    EXPECT_TRUE(html.contains("<tr class=\"up\" data-code=\"hk00700\""));
    EXPECT_TRUE(html.contains(">401.200<") && html.contains(">+3.200<") && html.contains(">+0.80%<"));
    EXPECT_TRUE(html.contains("<tr class=\"down\" data-code=\"usMINI\""));
    EXPECT_TRUE(html.contains(">0.4500<") && html.contains(">-0.0020<") && html.contains(">-0.44%<"));
    // -11.111 % rounds to -11.11 %, -0.125 stays in three decimals.
    EXPECT_TRUE(html.contains(">1.000<") && html.contains(">-0.125<") && html.contains(">-11.11%<"));
    EXPECT_TRUE(html.contains("tr.up .chg { color:") && html.contains("tr.down .chg { color:"));
}
