// The platform's market as an exchange keeps it, each market on a clock that
// may be put at a moment of its own, read from the platform's own
// answers across a table of moments of each market's day (before the open,
// each session, the lunch break, the mainland's closing auction, after the
// close, a weekend, a holiday): outside the sessions books, ticks and quotes
// stand still as the close left them; a call auction prints no trade but its
// one at its end; every book level is whole lots, at least a lot an order,
// with shares from the levels sent; trade statistics round once; a broker
// has one name.
#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestMarketClockOption.h"
#include "platform/Market/ZRTestMarketData.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/State/ZRTestPlatformState.h"
#include "platform/Trade/ZRTestTradeGateway.h"
#include "platform/UserCentre/ZRTestUserCentre.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

struct HoursMoment
{
    const char *name;
    const char *market;
    const char *zone;
    QDate day;
    QTime time;
    bool trades; // the market's regular sessions run (a call auction is one)
};

// 2026-12-16 is a Wednesday every market trades; 12-19 a Saturday; 12-25
// closes Hong Kong and New York, 10-01 the mainland.
const HoursMoment kHoursMoments[] = {
    {"hk before the open", "hk", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(8, 45, 10), false},
    {"hk morning", "hk", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(10, 15, 31), true},
    {"hk lunch", "hk", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(12, 40, 3), false},
    {"hk afternoon", "hk", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(14, 20, 7), true},
    {"hk after the close", "hk", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(17, 30, 0), false},
    {"hk late night", "hk", "Asia/Hong_Kong", QDate(2026, 12, 17), QTime(0, 38, 0), false},
    {"hk saturday", "hk", "Asia/Hong_Kong", QDate(2026, 12, 19), QTime(11, 0, 0), false},
    {"hk christmas", "hk", "Asia/Hong_Kong", QDate(2026, 12, 25), QTime(11, 0, 0), false},
    {"cn before the open", "cn", "Asia/Shanghai", QDate(2026, 12, 16), QTime(9, 10, 0), false},
    {"cn morning", "cn", "Asia/Shanghai", QDate(2026, 12, 16), QTime(10, 5, 12), true},
    {"cn lunch", "cn", "Asia/Shanghai", QDate(2026, 12, 16), QTime(12, 10, 0), false},
    {"cn afternoon", "cn", "Asia/Shanghai", QDate(2026, 12, 16), QTime(14, 20, 6), true},
    {"cn closing auction", "cn", "Asia/Shanghai", QDate(2026, 12, 16), QTime(14, 57, 1), true},
    {"cn closing auction's end", "cn", "Asia/Shanghai", QDate(2026, 12, 16), QTime(14, 59, 57), true},
    {"cn after the close", "cn", "Asia/Shanghai", QDate(2026, 12, 16), QTime(16, 0, 0), false},
    {"cn saturday", "cn", "Asia/Shanghai", QDate(2026, 12, 19), QTime(10, 0, 0), false},
    {"cn national day", "cn", "Asia/Shanghai", QDate(2026, 10, 1), QTime(10, 0, 0), false},
    {"us before the pre-market", "us", "America/New_York", QDate(2026, 12, 16), QTime(3, 30, 0), false},
    {"us pre-market", "us", "America/New_York", QDate(2026, 12, 16), QTime(7, 15, 42), false},
    {"us regular", "us", "America/New_York", QDate(2026, 12, 16), QTime(11, 0, 3), true},
    {"us after hours", "us", "America/New_York", QDate(2026, 12, 16), QTime(16, 30, 0), false},
    {"us night", "us", "America/New_York", QDate(2026, 12, 16), QTime(22, 30, 11), false},
    {"us saturday", "us", "America/New_York", QDate(2026, 12, 19), QTime(12, 0, 0), false},
    {"us christmas", "us", "America/New_York", QDate(2026, 12, 25), QTime(12, 0, 0), false},
};

// Of each market: a stock, a fund on a 500-unit lot, codes traded overnight and one that is not.
const char *const kHoursCodes[] = {"hk00700", "hk02800", "hk00941", "sh600519", "usAAPL", "usTSLA", "usNFLX"};

qint64 momentOf(const HoursMoment &m)
{
    return QDateTime(m.day, m.time, QTimeZone(m.zone)).toMSecsSinceEpoch();
}

QList<QString> codesOf(const HoursMoment &m)
{
    QList<QString> codes;
    for (const char *code : kHoursCodes)
        if (ZRTestMarketClock::marketOf(QLatin1String(code)) == QLatin1String(m.market))
            codes << QLatin1String(code);
    return codes;
}

qint64 hoursField(const QJsonValue &o, const char *key)
{
    return o.toObject().value(QLatin1String(key)).toInteger();
}

// A snapshot without the stamp of when it was taken.
QJsonObject unstamped(QJsonObject o)
{
    o.remove(QStringLiteral("qtDate"));
    o.remove(QStringLiteral("qtTime"));
    return o;
}

// Everything a trader sees of a code at the data's moment.
QJsonObject screenOf(const ZRTestMarketData &data, const QString &code)
{
    return {{"quote", data.quote(code)},
            {"book", unstamped(data.quoteBook(code))},
            {"brokers", unstamped(data.brokerQueue(code))},
            {"ticks", data.ticks(code, -1, 30)},
            {"stats", data.tradestats(code)},
            {"minutes", data.dayMinutes(code, 1)}};
}

} // namespace

TEST(PlatformMarketHours, OutsideTheSessionsBooksTicksAndQuotesStandAsTheCloseLeftThem)
{
    ZRTestMarketData data;
    data.setTickCount(0);
    for (const HoursMoment &m : kHoursMoments) {
        for (const QString &code : codesOf(m)) {
            SCOPED_TRACE(std::string(m.name) + " " + code.toStdString());
            const qint64 now = momentOf(m);
            data.setClock(ZRTestMarketClock::fixedAt(now));
            const QJsonObject first = screenOf(data, code);
            data.setClock(ZRTestMarketClock::fixedAt(now + 2000));
            const QJsonObject soon = screenOf(data, code);
            data.setClock(ZRTestMarketClock::fixedAt(now + 61000));
            const QJsonObject later = screenOf(data, code);
            // The code trades when its market's regular sessions run, or an extended session it trades in.
            const bool trades = ZRTestLiveQuote::isTrading(code, now);
            if (m.trades)
                EXPECT_TRUE(trades);
            if (!trades && !ZRTestLiveQuote::isTrading(code, now + 61000)) {
                for (const char *part : {"quote", "book", "brokers", "ticks", "stats", "minutes"}) {
                    EXPECT_EQ(soon.value(part), first.value(part)) << part;
                    EXPECT_EQ(later.value(part), first.value(part)) << part;
                }
            } else {
                // A market that trades moves: its book within a second or two, its trades within a minute.
                EXPECT_NE(soon.value("book"), first.value("book"));
                if (m.trades && m.time < QTime(14, 57))
                    EXPECT_NE(later.value("ticks"), first.value("ticks"));
            }
        }
    }
}

TEST(PlatformMarketHours, ACallAuctionPrintsNoTradeButItsOneAtItsEnd)
{
    ZRTestMarketData data;
    data.setTickCount(0);
    const QString code = QStringLiteral("sh600519");
    const auto at = [&](int h, int mi, int s) {
        data.setClock(ZRTestMarketClock::fixedAt(
            QDateTime(QDate(2026, 12, 16), QTime(h, mi, s), QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch()));
    };
    // The last continuous trade, at 14:56:58.
    at(14, 56, 59);
    const QJsonObject before = data.quote(code);
    const QJsonArray lastContinuous = data.ticks(code, -1, 1).value("data").toArray();
    ASSERT_EQ(lastContinuous.size(), 1);
    EXPECT_EQ(hoursField(lastContinuous[0], "time"), 145658000);
    // Through the auction nothing prints: the quote, the ticks and the minutes' volume stand.
    for (const QTime t : {QTime(14, 57, 0), QTime(14, 58, 31), QTime(14, 59, 58), QTime(14, 59, 59)}) {
        SCOPED_TRACE(t.toString().toStdString());
        at(t.hour(), t.minute(), t.second());
        const QJsonObject q = data.quote(code);
        EXPECT_EQ(hoursField(q, "price"), hoursField(before, "price"));
        EXPECT_EQ(hoursField(q, "vol"), hoursField(before, "vol"));
        EXPECT_EQ(data.ticks(code, -1, 1).value("data").toArray(), lastContinuous);
        for (const QJsonValue &point : data.dayMinutes(code, 1).value("min").toArray()[0].toObject().value("data").toArray())
            if (hoursField(point, "time") > 1457)
                EXPECT_EQ(hoursField(point, "vol"), 0) << hoursField(point, "time");
    }
    // At its end its one trade: the day's close, all the auction's volume, stamped 15:00:00.
    at(15, 0, 0);
    const QJsonObject closed = data.quote(code);
    const QJsonArray ticks = data.ticks(code, -1, 2).value("data").toArray();
    ASSERT_EQ(ticks.size(), 2);
    EXPECT_EQ(ticks[1], lastContinuous[0]);
    EXPECT_EQ(hoursField(ticks[0], "time"), 150000000);
    EXPECT_EQ(hoursField(ticks[0], "p"), hoursField(closed, "price"));
    EXPECT_EQ(hoursField(ticks[0], "v"), hoursField(closed, "vol") - hoursField(before, "vol"));
    EXPECT_GT(hoursField(ticks[0], "v"), 0);
    const QJsonArray day = data.kline(code, "day", 1).value("data").toArray();
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(hoursField(day[0], "close"), hoursField(closed, "price"));
    const QJsonArray points = data.dayMinutes(code, 1).value("min").toArray()[0].toObject().value("data").toArray();
    ASSERT_EQ(hoursField(points.last(), "time"), 1500);
    EXPECT_EQ(hoursField(points.last(), "vol"), hoursField(ticks[0], "v"));
    EXPECT_EQ(hoursField(points.last(), "price"), hoursField(closed, "price"));
    // Across every moment of the table: no mainland trade is stamped inside the auction.
    for (const HoursMoment &m : kHoursMoments) {
        if (QLatin1String(m.market) != QLatin1String("cn"))
            continue;
        data.setClock(ZRTestMarketClock::fixedAt(momentOf(m)));
        for (const QJsonValue &tick : data.ticks(code, -1, 200).value("data").toArray()) {
            const qint64 time = hoursField(tick, "time");
            EXPECT_FALSE(time >= 145700000 && time < 150000000) << m.name << " " << time;
        }
    }
}

TEST(PlatformMarketHours, EveryBookLevelIsWholeLotsAndHoldsAtLeastALotAnOrder)
{
    ZRTestMarketData data;
    int levels = 0;
    for (const HoursMoment &m : kHoursMoments) {
        const qint64 now = momentOf(m);
        data.setClock(ZRTestMarketClock::fixedAt(now));
        for (const QString &code : data.codes()) {
            if (ZRTestMarketClock::marketOf(code) != QLatin1String(m.market))
                continue;
            SCOPED_TRACE(std::string(m.name) + " " + code.toStdString());
            const qint64 lot = std::max(1, ZRTestTickGrid::lotSize(code));
            const qint64 price = ZRTestLiveQuote::lastTrade(code, now);
            for (const QJsonObject &book : {data.quoteBook(code), data.orderbook(code, 20),
                                            ZRTestDepthData::orderbook(code, price, now, 10, true)})
                for (const char *side : {"buyOrders", "sellOrders"})
                    for (const QJsonValue &level : book.value(QLatin1String(side)).toArray()) {
                        const qint64 volume = hoursField(level, "v");
                        const qint64 orders = hoursField(level, "o");
                        EXPECT_EQ(volume % lot, 0) << volume << " on a lot of " << lot;
                        EXPECT_GE(orders, 1);
                        EXPECT_GE(volume, orders * lot) << volume << "(" << orders << ") on a lot of " << lot;
                        ++levels;
                    }
        }
    }
    EXPECT_GT(levels, 10000);
}

TEST(PlatformMarketHours, ABooksSharesAndTheBidAskRatioAreThoseOfTheLevelsSent)
{
    ZRTestMarketData data;
    for (const HoursMoment &m : kHoursMoments) {
        data.setClock(ZRTestMarketClock::fixedAt(momentOf(m)));
        for (const QString &code : data.codes()) {
            if (ZRTestMarketClock::marketOf(code) != QLatin1String(m.market))
                continue;
            SCOPED_TRACE(std::string(m.name) + " " + code.toStdString());
            const QJsonObject book = data.quoteBook(code);
            const QJsonArray bids = book.value("buyOrders").toArray();
            const QJsonArray asks = book.value("sellOrders").toArray();
            // New York's quote book is its best bid and ask (ten levels at night, as its
            // screen shows them); the others ten levels a side.
            // (The deep book sends the levels asked for.)
            EXPECT_EQ(data.orderbook(code, 20).value("buyOrders").toArray().size(), 20);
            const bool night = ZRTestMarketPhase::at("us", momentOf(m)) == ZRTestMarketPhase::Night;
            const qsizetype depth = m.market == QLatin1String("us") && !night ? 1 : 10;
            ASSERT_EQ(bids.size(), depth);
            ASSERT_EQ(asks.size(), depth);
            qint64 bid = 0;
            qint64 ask = 0;
            for (qsizetype i = 0; i < depth; ++i) {
                bid += hoursField(bids[i], "v");
                ask += hoursField(asks[i], "v");
            }
            EXPECT_EQ(hoursField(book, "buyPct"), zrTestRounded(bid, 10000, bid + ask));
            EXPECT_EQ(hoursField(book, "sellPct"), 10000 - hoursField(book, "buyPct"));
            const QJsonObject quote = data.quote(code);
            if (quote.value("third").toInt() / 10000 != 6)
                EXPECT_EQ(hoursField(quote, "bidAskRatio"), hoursField(book, "buyPct") - hoursField(book, "sellPct"));
        }
    }
}

TEST(PlatformMarketHours, TradeStatisticsRateEachPriceRoundedOnce)
{
    ZRTestMarketData data;
    int roundedUp = 0;
    for (const HoursMoment &m : kHoursMoments) {
        data.setClock(ZRTestMarketClock::fixedAt(momentOf(m)));
        for (const QString &code : codesOf(m)) {
            SCOPED_TRACE(std::string(m.name) + " " + code.toStdString());
            const QJsonArray rows = data.tradestats(code).value("items").toObject().value("list").toArray();
            ASSERT_FALSE(rows.isEmpty());
            qint64 total = 0;
            for (const QJsonValue &row : rows)
                total += hoursField(row, "vol");
            for (const QJsonValue &row : rows) {
                const qint64 vol = hoursField(row, "vol");
                EXPECT_EQ(hoursField(row, "rate"), zrTestRounded(vol, 10000, total)) << vol << " of " << total;
                roundedUp += hoursField(row, "rate") > vol * 10000 / total ? 1 : 0;
            }
        }
    }
    EXPECT_GT(roundedUp, 0) << "some rates round up";
}

TEST(PlatformMarketHours, EachBrokerHasOneNameWithoutNumbers)
{
    ZRTestMarketData data;
    QHash<QString, QJsonObject> names;
    for (const QJsonValue &name : ZRTestDepthData::brokerNames())
        names.insert(name["id"].toString(), name.toObject());
    const QRegularExpression digit(QStringLiteral("\\d"));
    QSet<QString> distinct;
    for (const QJsonObject &name : std::as_const(names)) {
        for (const char *language : {"zhCn", "zhTc", "en"})
            EXPECT_FALSE(name.value(language).toString().contains(digit)) << name.value(language).toString().toStdString();
        distinct.insert(name.value("en").toString());
    }
    // Some twenty brokers, each under one name in every language.
    EXPECT_GE(distinct.size(), 20);
    QHash<QString, QString> chineseOf;
    for (const QJsonObject &name : std::as_const(names)) {
        const QString en = name.value("en").toString();
        EXPECT_EQ(chineseOf.value(en, name.value("zhCn").toString()), name.value("zhCn").toString()) << en.toStdString();
        chineseOf.insert(en, name.value("zhCn").toString());
    }
    // Every broker a queue names has its name.
    data.setClock(ZRTestMarketClock::fixedAt(momentOf(kHoursMoments[1])));
    const QJsonObject queue = data.brokerQueue("hk00700");
    int brokers = 0;
    for (const char *side : {"buyBrokers", "sellBrokers"})
        for (const QJsonValue &level : queue.value(QLatin1String(side)).toArray())
            for (const QJsonValue &id : level["ids"].toArray()) {
                EXPECT_TRUE(names.contains(id.toString())) << id.toString().toStdString();
                ++brokers;
            }
    EXPECT_GT(brokers, 120);
}

TEST(PlatformMarketHours, TheClockOptionPutsEachMarketAtAMomentOfItsOwnThatARestartRunsOn)
{
    const auto hk = [](int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Asia/Hong_Kong")).toMSecsSinceEpoch();
    };
    const auto newYork = [](int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("America/New_York")).toMSecsSinceEpoch();
    };
    // The platform's moment: noon of Saturday 2026-12-19 on the machine's clock.
    const qint64 platform = QDateTime(QDate(2026, 12, 19), QTime(12, 0)).toMSecsSinceEpoch();
    const ZRTestMarketClock base = ZRTestMarketClock::fixedAt(platform);
    struct Case
    {
        QStringList values;
        std::optional<qint64> hongKong; // none: the option is refused
        qint64 us;
    };
    const Case cases[] = {
        // A time of day: that time of the market's latest trading day, Friday's.
        {{"hk=10:00"}, hk(2026, 12, 18, 10, 0), platform},
        {{"hk=2026-12-16T10:30,us=2026-12-16T10:45"}, hk(2026, 12, 16, 10, 30), newYork(2026, 12, 16, 10, 45)},
        // The later of two for one market wins, in one value or across several.
        {{"hk=09:00", "us=2026-12-16T11:00,hk=2026-12-16T14:00"}, hk(2026, 12, 16, 14, 0), newYork(2026, 12, 16, 11, 0)},
        {{"hk=09:00,hk=2026-12-16T14:00:30"}, hk(2026, 12, 16, 14, 0) + 30000, platform},
        {{}, platform, platform},
        {{"xx=10:00"}, std::nullopt, 0},
        {{"hk=25:00"}, std::nullopt, 0},
        {{"hk=10"}, std::nullopt, 0},
        {{"hk"}, std::nullopt, 0},
        {{"hk=2026-13-01T10:00"}, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values.join(QLatin1Char(' ')).toStdString());
        const std::optional<ZRTestMarketClock> clock = ZRTestMarketClockOption::apply(base, c.values, platform);
        ASSERT_EQ(clock.has_value(), c.hongKong.has_value());
        if (!clock)
            continue;
        EXPECT_EQ(clock->nowMs("hk"), *c.hongKong);
        EXPECT_EQ(clock->nowMs("hk00700"), *c.hongKong);
        EXPECT_EQ(clock->nowMs("us"), c.us);
        EXPECT_EQ(clock->nowMs("sh"), platform) << "a market not named keeps the platform's clock";
        EXPECT_EQ(clock->nowMs(), platform);
    }

    // A time of day that has not come yet on the market's own clock is that
    // of its trading day before: no market runs ahead of the platform.
    // 01:00 UTC of Wednesday 2026-12-16 is 09:00 in Hong Kong and 20:00 of
    // Tuesday in New York.
    const qint64 early = QDateTime(QDate(2026, 12, 16), QTime(1, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    const std::optional<ZRTestMarketClock> notYet =
        ZRTestMarketClockOption::apply(ZRTestMarketClock::fixedAt(early), {"hk=10:00,us=10:00"}, early);
    ASSERT_TRUE(notYet);
    EXPECT_EQ(notYet->nowMs("hk"), hk(2026, 12, 15, 10, 0));
    EXPECT_EQ(notYet->nowMs("us"), newYork(2026, 12, 15, 10, 0));
    const std::optional<ZRTestMarketClock> come =
        ZRTestMarketClockOption::apply(ZRTestMarketClock::fixedAt(early), {"hk=08:30,us=19:00"}, early);
    ASSERT_TRUE(come);
    EXPECT_EQ(come->nowMs("hk"), hk(2026, 12, 16, 8, 30));
    EXPECT_EQ(come->nowMs("us"), newYork(2026, 12, 15, 19, 0));

    // On the real clock a market put at a moment runs on from it.
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    const ZRTestMarketClock running = ZRTestMarketClock::realTime().withMarketAt("hk", hk(2026, 12, 16, 10, 0), started);
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - started;
    EXPECT_GE(running.nowMs("hk") - hk(2026, 12, 16, 10, 0), 0);
    EXPECT_LE(running.nowMs("hk") - hk(2026, 12, 16, 10, 0), elapsed + 1000);

    // The state file keeps when the program first started with it: a restart puts the markets where they were put then.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("state.json"));
    ZRTestUserCentre centre;
    ZRTestTradeGateway gateway(centre);
    const auto firstStartIn = [&] {
        ZRTestPlatformState reader(file, centre, gateway);
        EXPECT_TRUE(reader.load());
        return reader.firstStart();
    };
    EXPECT_FALSE(firstStartIn());
    ZRTestPlatformState state(file, centre, gateway);
    ASSERT_TRUE(state.save());
    EXPECT_FALSE(firstStartIn()) << "none kept";
    state.setFirstStart(started);
    ASSERT_TRUE(state.save());
    EXPECT_EQ(firstStartIn(), started);
    ZRTestPlatformState again(file, centre, gateway);
    EXPECT_TRUE(again.restore());
}
