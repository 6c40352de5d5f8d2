// The test platform's market: each code's price walk read as K-lines of every
// kind and adjustment, the market clock, the one live price that quotes,
// pushes and the newest bars share, and the levels the securities a trader
// knows stand at.
#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestMarketData.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Market/ZRTestWatchLists.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestDemoAccounts.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// 2026-12-16 10:15:30 in Hong Kong: the morning session runs.
constexpr qint64 kHkMorningMs = ZRTestMarketClock::kFixedPresentMs - (5 * 3600 + 44 * 60 + 30) * 1000;

QJsonArray walkBars(const ZRTestMarketData &data, const char *code, const char *ktype, int num, qint64 time = 0,
                    const char *right = "noward")
{
    return data.kline(QString::fromLatin1(code), QString::fromLatin1(ktype), num, time, QString::fromLatin1(right))
        .value(QStringLiteral("data"))
        .toArray();
}

qint64 walkField(const QJsonValue &bar, const char *key)
{
    return bar.toObject().value(QLatin1String(key)).toInteger();
}

QDate walkDay(qint64 packed)
{
    return QDate(int(packed / 10000), int(packed / 100 % 100), int(packed % 100));
}

} // namespace

TEST(PlatformPriceWalk, DailyBarsAreAReadableMarketBackTo2005)
{
    const ZRTestMarketData data;
    const QJsonArray bars = walkBars(data, "hk00700", "day", 1000);
    ASSERT_EQ(bars.size(), 1000);
    QList<double> moves;
    QList<double> volumes;
    QSet<QPair<qint64, qint64>> days;
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const qint64 open = walkField(bars[i], "open");
        const qint64 close = walkField(bars[i], "close");
        const qint64 high = walkField(bars[i], "high");
        const qint64 low = walkField(bars[i], "low");
        ASSERT_TRUE(low <= open && low <= close && open <= high && close <= high) << i;
        ASSERT_GT(low, 0);
        ASSERT_GT(walkField(bars[i], "vol"), 0);
        EXPECT_LE(walkDay(walkField(bars[i], "time")).dayOfWeek(), 5);
        // Raw prices lie on Hong Kong's grid: 0.05 steps from 50 to 100, 0.02 from 20 to 50, 0.01 below.
        EXPECT_EQ(close % (close >= 50000 ? 50 : close >= 20000 ? 20 : 10), 0) << close;
        days.insert({close, walkField(bars[i], "vol")});
        if (i > 0) {
            moves << std::abs(std::log(double(close) / walkField(bars[i - 1], "close")));
            volumes << double(walkField(bars[i], "vol"));
        }
    }
    EXPECT_GT(days.size(), 900) << "no repeating pattern";

    // Calm and wild stretches: the quietest month moves far less than the wildest.
    QList<double> monthly;
    for (qsizetype i = 0; i + 20 <= moves.size(); i += 20) {
        double sum = 0;
        for (qsizetype k = i; k < i + 20; ++k)
            sum += moves[k];
        monthly << sum / 20;
    }
    EXPECT_GT(*std::max_element(monthly.cbegin(), monthly.cend()), 2.5 * *std::min_element(monthly.cbegin(), monthly.cend()));

    // Volume follows the move: the biggest tenth of the moves trades more than the smallest.
    QList<qsizetype> order(moves.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return moves[a] < moves[b]; });
    double quiet = 0;
    double busy = 0;
    const qsizetype tenth = order.size() / 10;
    for (qsizetype k = 0; k < tenth; ++k) {
        quiet += volumes[order[k]];
        busy += volumes[order[order.size() - 1 - k]];
    }
    EXPECT_GT(busy, 1.3 * quiet);

    // The first bars of 2005 and nothing before.
    const QJsonArray first = walkBars(data, "hk00700", "day", 1000, 20050111);
    ASSERT_EQ(first.size(), 7);
    EXPECT_EQ(walkField(first.first(), "time"), 20050103);
    EXPECT_EQ(walkField(first.last(), "time"), 20050111);
    EXPECT_TRUE(walkBars(data, "hk00700", "day", 10, 20041231).isEmpty());
    const QJsonArray years = walkBars(data, "sh600000", "year", 100);
    ASSERT_EQ(years.size(), 22);
    EXPECT_EQ(walkField(years.first(), "time"), 20051230);
    EXPECT_EQ(walkField(years.last(), "time"), 20261216);
}

TEST(PlatformPriceWalk, AnswersTheBarsEndingAtTheAskedTime)
{
    const ZRTestMarketData data;
    struct Case
    {
        const char *code;
        const char *ktype;
        qint64 time;
        qint64 newest; // the time of the newest bar answered
    } cases[] = {
        {"hk00700", "day", 20240106, 20240105},           // a Saturday: the Friday before
        {"hk00700", "day", 202401051030, 20240105},       // a minute of a day: that day
        {"usAAPL", "week", 20240110, 20240110},            // the week cut at that day
        {"sz000001", "month", 20240315, 20240315},
        {"hk00700", "min5", 202401051032, 202401051030},   // the last bar ending by then
        {"hk00700", "min60", 20240105, 202401051600},      // a day: its last bar
        {"hk00700", "min1", 202401061000, 202401051600},   // a weekend: Friday's close
        {"usAAPL", "min1", 1704468600000, 202401051030},   // epoch ms: 2024-01-05 15:30 UTC is 10:30 in New York
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.ktype + " " + std::to_string(c.time));
        const QJsonArray bars = walkBars(data, c.code, c.ktype, 100, c.time);
        ASSERT_EQ(bars.size(), 100);
        EXPECT_EQ(walkField(bars.last(), "time"), c.newest);
        // The page before a page ends where that one began.
        const QJsonArray older = walkBars(data, c.code, c.ktype, 100, walkField(bars.first(), "time"));
        EXPECT_EQ(walkField(older.last(), "time"), walkField(bars.first(), "time"));
        EXPECT_EQ(older.last(), bars.first());
    }
    EXPECT_EQ(data.kline(QStringLiteral("hk00700"), QStringLiteral("day"), 5000).value(QStringLiteral("total")).toInt(), 1000);
}

TEST(PlatformPriceWalk, AdjustsPricesAroundTheDividend)
{
    const ZRTestMarketData data;
    const ZRTestPriceWalk walk(QStringLiteral("hk09988"));
    const qint64 ex = ZRTestMarketClock::packedDay(walk.exDividendDate());
    ASSERT_GT(ex, 20260301);
    ASSERT_LT(ex, 20261101);
    const double factor = walk.dividendFactor();
    ASSERT_TRUE(factor > 0.94 && factor < 0.995);
    const QJsonArray none = walkBars(data, "hk09988", "day", 400, 0, "noward");
    const QJsonArray forward = walkBars(data, "hk09988", "day", 400, 0, "forward");
    const QJsonArray backward = walkBars(data, "hk09988", "day", 400, 0, "backward");
    ASSERT_EQ(none.size(), 400);
    int before = 0;
    for (qsizetype i = 0; i < none.size(); ++i) {
        const qint64 time = walkField(none[i], "time");
        ASSERT_EQ(time, walkField(forward[i], "time"));
        const double raw = double(walkField(none[i], "close"));
        const double fwd = double(walkField(forward[i], "close"));
        const double bwd = double(walkField(backward[i], "close"));
        if (time < ex) {
            ++before;
            EXPECT_NEAR(fwd / raw, factor, 2e-4) << time;
            EXPECT_NEAR(bwd, raw, 1) << time;
        } else {
            EXPECT_EQ(fwd, raw) << time;
            EXPECT_NEAR(bwd * factor, raw, 1) << time;
        }
        EXPECT_EQ(walkField(none[i], "vol"), walkField(forward[i], "vol"));
    }
    EXPECT_GT(before, 50);
}

TEST(PlatformPriceWalk, OneLivePriceForQuotesPushesAndTheNewestBars)
{
    ZRTestMarketData data;
    // The fixed present: Hong Kong has closed at the anchor price; every answer repeats.
    EXPECT_EQ(data.quote(QStringLiteral("hk00700")).value(QStringLiteral("price")).toInteger(),
              ZRTestPriceWalk::anchorPrice(QStringLiteral("hk00700")));
    EXPECT_EQ(data.quote(QStringLiteral("usAAPL")).value(QStringLiteral("qtDate")).toInteger(), 20261215)
        << "New York has not opened yet";
    EXPECT_EQ(walkBars(data, "hk00700", "min1", 50), walkBars(data, "hk00700", "min1", 50));

    for (const qint64 moment : {kHkMorningMs, kHkMorningMs + 10'000, kHkMorningMs + 60'000}) {
        SCOPED_TRACE(moment);
        data.setClock(ZRTestMarketClock::fixedAt(moment));
        const qint64 live = data.quote(QStringLiteral("hk00700")).value(QStringLiteral("price")).toInteger();
        EXPECT_EQ(ZRTestPushServer::quoteAt(QStringLiteral("hk00700"), moment).value(QStringLiteral("price")).toInteger(), live);
        const qint64 runningMinute = moment == kHkMorningMs + 60'000 ? 202612161017 : 202612161016;
        for (const char *ktype : {"min1", "min5", "day", "week", "month", "year"}) {
            const QJsonArray bars = walkBars(data, "hk00700", ktype, 3);
            ASSERT_EQ(bars.size(), 3) << ktype;
            const QJsonValue newest = bars.last();
            EXPECT_EQ(walkField(newest, "close"), live) << ktype;
            EXPECT_LE(walkField(newest, "low"), live) << ktype;
            EXPECT_GE(walkField(newest, "high"), live) << ktype;
            if (QLatin1String(ktype) == QLatin1String("min1")) {
                EXPECT_EQ(walkField(newest, "time"), runningMinute);
            }
        }
    }
    // The minute goes on: a new bar each session minute, the closed one keeps its values.
    data.setClock(ZRTestMarketClock::fixedAt(kHkMorningMs + 60'000));
    const QJsonArray later = walkBars(data, "hk00700", "min1", 2);
    data.setClock(ZRTestMarketClock::fixedAt(kHkMorningMs + 120'000));
    const QJsonArray after = walkBars(data, "hk00700", "min1", 3);
    EXPECT_EQ(walkField(later[0], "time"), 202612161016);
    EXPECT_EQ(walkField(later[1], "time"), 202612161017);
    EXPECT_EQ(walkField(after[2], "time"), 202612161018);
    EXPECT_EQ(after[0], later[0]);
    EXPECT_EQ(walkField(after[1], "open"), walkField(later[1], "open"));
    EXPECT_NE(data.quote(QStringLiteral("hk00700")).value(QStringLiteral("price")).toInteger(),
              ZRTestPushServer::quoteAt(QStringLiteral("hk00700"), kHkMorningMs).value(QStringLiteral("price")).toInteger());
}

TEST(PlatformPriceWalk, EachDateHasItsOwnSessionsMinutes)
{
    // A weekend shares its Friday's place in the walk but not its sessions: a
    // Friday with a short session read just before must not answer for it.
    struct Case
    {
        const char *code;
        QDate shortFriday;
    };
    for (const Case &c : {Case{"hk00700", QDate(2027, 12, 24)}, Case{"usAAPL", QDate(2026, 11, 27)}}) {
        SCOPED_TRACE(c.code);
        const ZRTestPriceWalk walk(QString::fromLatin1(c.code));
        const QString market = walk.market();
        const QDate saturday = c.shortFriday.addDays(1);
        ASSERT_LT(ZRTestMarketClock::minutesPerDay(market, c.shortFriday), ZRTestMarketClock::minutesPerDay(market, saturday));
        for (const QDate &day : {c.shortFriday, saturday, c.shortFriday}) {
            EXPECT_EQ(walk.rawMinutes(day).size(), ZRTestMarketClock::minutesPerDay(market, day)) << day.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(PlatformPriceWalk, TheSecuritiesATraderKnowsStandAtTheirReferenceLevels)
{
    // What the demo accounts hold and trade and the watch lists show.
    ZRTestBrokerage brokerage;
    zrAddDemoAccounts(brokerage);
    QSet<QString> shown;
    for (const qint64 uin : zrDemoAccountUins()) {
        for (const QJsonObject &o : brokerage.orders(uin, {}))
            shown.insert(o.value("marketCode").toString().toLower() + o.value("stockCode").toString());
        QByteArray error;
        const QJsonObject holdings = brokerage.portfolio(uin).answer(
            "/portfolio/v6/Holdings", {{"start", 0}, {"count", 100000}}, QString::fromUtf8(brokerage.defaultAccount(uin)->subAcctId), error);
        for (const QJsonValue &h : holdings.value("list").toArray())
            if (h["productType"].toInt() == ZRTestPortfolio::stockProductType(h["marketCode"].toString()))
                shown.insert(h["marketCode"].toString().toLower() + h["stockCode"].toString());
    }
    for (const QString &groups : {ZRTestWatchLists::demoGroups(0), ZRTestWatchLists::otherUserGroups()})
        for (const QJsonValue &group : QJsonDocument::fromJson(groups.toUtf8()).array())
            for (const QJsonValue &stock : group["stocks"].toArray())
                shown.insert(stock["symbol"].toString());
    // Codes of their own: the directory's generated ones and the watch list's generated rows.
    QSet<QString> known;
    for (const ZRTestSecurityDirectory::Security &s : ZRTestSecurityDirectory(0).securities())
        known.insert(s.market + s.symbol);
    QSet<QString> generated;
    for (const ZRTestSecurityDirectory::Security &s : ZRTestSecurityDirectory().securities())
        if (!known.contains(s.market + s.symbol) && !ZRTestListedSecurities::find(s.market + s.symbol))
            generated.insert(s.market + s.symbol);
    for (const QString &code : ZRTestWatchLists::generatedCodes(50))
        generated.insert(code);
    ASSERT_GT(shown.size(), 60);

    // Each stands where its level puts it at the fixed present, on its grid; a
    // generated code stands where a hash of it does.
    const ZRTestMarketData data;
    int levelled = 0;
    QSet<QString> codes = shown;
    codes.unite(generated);
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        const std::optional<qint64> level = ZRTestPriceWalk::referenceLevel(code);
        const qint64 anchor = ZRTestPriceWalk::anchorPrice(code);
        EXPECT_TRUE(ZRTestTickGrid::isOnGrid(code, anchor)) << anchor;
        if (generated.contains(code)) {
            EXPECT_FALSE(level.has_value());
            EXPECT_GE(anchor, 10000);
            EXPECT_LE(anchor, 337675);
            continue;
        }
        ASSERT_TRUE(level.has_value()) << "a security a trader knows without its level";
        EXPECT_EQ(anchor, *level);
        ++levelled;
        EXPECT_EQ(data.quote(code).value(QStringLiteral("price")).toInteger(), *level);
    }
    EXPECT_EQ(levelled, ZRTestPriceWalk::referenceCodes().size()) << "every level is of a security shown";

    // The session walk buys a board lot of hk00700 5 % over the ask: every
    // demo account's cash pays for it.
    const ZRTestDepthData::Touch book = brokerage.bookTouch(QStringLiteral("HK"), QStringLiteral("00700"));
    const qint64 over = ZRTestTickGrid::snap(QStringLiteral("hk"), double(book.ask) * 1.05 / 1000);
    const int lot = ZRTestTickGrid::lotSize(QStringLiteral("hk00700"));
    for (const qint64 uin : zrDemoAccountUins()) {
        SCOPED_TRACE(uin);
        const QJsonObject power = brokerage.bidAskInfo(uin, {{"marketCode", "HK"}, {"stockCode", "00700"},
                                                             {"price", ZRTestDecimal::text(over, 3)},
                                                             {"subAccountId", QString::fromUtf8(brokerage.defaultAccount(uin)->subAcctId)}});
        EXPECT_GE(power.value("cashQuantityBuy").toString().toLongLong(), lot);
    }
}
