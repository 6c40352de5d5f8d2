// The platform fills an order only while its market trades it, as an
// exchange does: across a table of moments of each market's day and every
// demo account, a marketable limit order fills in the sessions and waits as a
// working order outside them, a market order is refused there; and a waiting
// order fills once its market opens.
#include "../Support/ZRTradeWriteEnv.h"

#include "common/ZRTestWait.h"
#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestSecondDemoAccount.h"
#include "platform/UserCentre/ZRTestOrderDemoUsers.h"
#include "platform/UserCentre/ZRTestSecondDemoUser.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The account the tests on a bare brokerage order under; the table test runs two further demo
// accounts beside it.
constexpr qint64 kSessionDemoUin = 100009999;

// One row of the table. Zone, day and time make the single moment at which the platform's clock is
// fixed; market, stock and timeInForce go into the order itself.
struct SessionMoment
{
    const char *name;
    const char *zone;
    QDate day;
    QTime time;
    // Lower case, as it is also put before the stock to look up the lot size.
    const char *market;
    const char *stock;
    // Sent as it stands. The rows use 0 for regular hours only, 2 with extended hours and 4 for
    // overnight.
    int timeInForce;
    // Whether a limit order over the ask is marketable at that moment. It does not speak for a
    // market order, which also needs timeInForce 0.
    bool trades;
};

// 2026-12-16 is a Wednesday every market trades; 12-19 a Saturday; 12-25 a
// holiday in Hong Kong and New York, 10-01 on the mainland.
const SessionMoment kSessionMoments[] = {
    {"hk before the open", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(9, 10), "hk", "00700", 0, false},
    {"hk morning", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(10, 15), "hk", "00700", 0, true},
    {"hk lunch", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(12, 30), "hk", "00700", 0, false},
    {"hk afternoon", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(15, 59, 30), "hk", "00700", 0, true},
    {"hk eight hours after the close", "Asia/Hong_Kong", QDate(2026, 12, 17), QTime(0, 38), "hk", "00700", 0, false},
    {"hk saturday", "Asia/Hong_Kong", QDate(2026, 12, 19), QTime(10, 15), "hk", "00700", 0, false},
    {"hk christmas", "Asia/Hong_Kong", QDate(2026, 12, 25), QTime(10, 15), "hk", "00700", 0, false},
    {"cn morning", "Asia/Shanghai", QDate(2026, 12, 16), QTime(10, 5), "sh", "600519", 0, true},
    {"cn lunch", "Asia/Shanghai", QDate(2026, 12, 16), QTime(12, 0), "sh", "600519", 0, false},
    {"cn closing auction", "Asia/Shanghai", QDate(2026, 12, 16), QTime(14, 58), "sh", "600519", 0, false},
    {"cn national day", "Asia/Shanghai", QDate(2026, 10, 1), QTime(10, 5), "sh", "600519", 0, false},
    {"us pre-market, regular hours only", "America/New_York", QDate(2026, 12, 16), QTime(7, 15), "us", "AAPL", 0, false},
    {"us pre-market, extended hours", "America/New_York", QDate(2026, 12, 16), QTime(7, 15), "us", "AAPL", 2, true},
    {"us regular", "America/New_York", QDate(2026, 12, 16), QTime(11, 0), "us", "AAPL", 0, true},
    {"us after hours, extended hours", "America/New_York", QDate(2026, 12, 16), QTime(16, 30), "us", "AAPL", 2, true},
    {"us night, overnight", "America/New_York", QDate(2026, 12, 16), QTime(22, 30), "us", "AAPL", 4, true},
    {"us night, regular hours only", "America/New_York", QDate(2026, 12, 16), QTime(22, 30), "us", "AAPL", 0, false},
    {"us night, not traded overnight", "America/New_York", QDate(2026, 12, 16), QTime(22, 30), "us", "NFLX", 4, false},
    {"us saturday", "America/New_York", QDate(2026, 12, 19), QTime(11, 0), "us", "AAPL", 5, false},
    {"us christmas", "America/New_York", QDate(2026, 12, 25), QTime(11, 0), "us", "AAPL", 0, false},
};

// A buy well over the ask, on the grid.
QString overTheAsk(const ZRTestBrokerage &b, const QString &market, const QString &stock)
{
    // The price is an integer until the last line writes it with three decimals, so no rounding
    // can move it off the grid.
    qint64 price = b.bookTouch(market, stock).ask;
    // The tick grid is asked by the clock's market and not by the order's, so a code such as sh is
    // mapped first.
    const QString clock = ZRTestMarketClock::marketOf(market);
    for (int i = 0; i < 20; ++i)
        price += ZRTestTickGrid::stepAbove(clock, price);
    return ZRTestDecimal::text(price, 3);
}

// A buy of one lot. A limit order brings its price as text, a market order passes "0".
QJsonObject sessionOrder(const SessionMoment &m, int orderType, const QString &price)
{
    // The lot size is looked up by market and stock together: hk and 00700 give hk00700. The
    // quantity stays at 1 or more even where the lookup gives nothing positive.
    const QString code = QLatin1String(m.market) + QLatin1String(m.stock);
    return {{"marketCode", m.market},       {"stockCode", m.stock},        {"orderType", orderType},
            {"direction", 1},               {"price", price},              {"timeInForce", m.timeInForce},
            {"expType", 1},                 {"quantity", QString::number(std::max(1, ZRTestTickGrid::lotSize(code)))}};
}

} // namespace

// One brokerage goes through the whole table, and its clock also moves backwards, from 25 December
// in the last Hong Kong row to 16 December in the first mainland one. Nothing a row places may
// therefore stay open for the next.
TEST(PlatformSessionFills, AnOrderFillsOnlyWhileItsMarketTradesItAndAMarketOrderIsRefusedOutsideIt)
{
    ZRTestBrokerage b;
    b.addDemoUser(kSessionDemoUin);
    b.addDemoUser(kZRTestBusyUin);
    zrAddSecondDemoAccount(b, kZRTestSecondDemoUin);
    for (const SessionMoment &m : kSessionMoments) {
        SCOPED_TRACE(m.name);
        // Set before anything is placed, as the submitted time is compared with this clock below.
        b.setQuoteClock(ZRTestMarketClock::fixedAt(QDateTime(m.day, m.time, QTimeZone(m.zone)).toMSecsSinceEpoch()));
        for (const qint64 uin : {kSessionDemoUin, kZRTestBusyUin, kZRTestSecondDemoUin}) {
            SCOPED_TRACE(uin);
            QByteArray error;
            // Type 3 is the limit order. Priced over the ask, it can be held back by the session
            // alone, not by its price.
            const QByteArray limit = b.createOrder(uin, sessionOrder(m, 3, overTheAsk(b, m.market, m.stock)), error);
            ASSERT_FALSE(limit.isEmpty()) << error.constData();
            EXPECT_EQ(b.isMarketable(uin, limit), m.trades);
            // Asked apart from marketability: in a closed session an order must be known to wait,
            // not merely fail to be marketable.
            EXPECT_EQ(b.waitsForSession(uin, limit), !m.trades);
            // Placed at its market's moment.
            EXPECT_EQ(b.order(uin, limit)->value("submittedTimestamp").toInteger() * 1000,
                      b.quoteClock().nowMs(QLatin1String(m.market)));
            // A market order only in the regular sessions.
            const bool regular = m.trades && m.timeInForce == 0;
            // Both orders share this buffer and its text is searched below, so it may hold only
            // what the second call wrote.
            error.clear();
            const QByteArray market = b.createOrder(uin, sessionOrder(m, 9, QStringLiteral("0")), error);
            // In the row "us pre-market, extended hours" the limit order is marketable, yet
            // timeInForce is 2, so regular is false and the market order must come back without an
            // id.
            EXPECT_EQ(market.isEmpty(), !regular) << error.constData();
            if (!regular)
                EXPECT_TRUE(error.contains("not trading")) << error.constData();
            // A refused market order has an empty id and is skipped.
            for (const QByteArray &id : {limit, market})
                if (!id.isEmpty())
                    b.cancelOrder(uin, id, error);
        }
    }
}

TEST(PlatformSessionFills, AnOrderOfAMarketOnAClockOfItsOwnIsOfThePlatformsDayWhenPlaced)
{
    // The platform on a Saturday, Hong Kong put in Friday's morning session.
    const qint64 saturday = QDateTime(QDate(2026, 12, 19), QTime(12, 0)).toMSecsSinceEpoch();
    // Hong Kong's moment names its zone, as it must fall in that session wherever the test runs;
    // the Saturday above is in the machine's own zone.
    const qint64 friday = QDateTime(QDate(2026, 12, 18), QTime(10, 30), QTimeZone("Asia/Hong_Kong")).toMSecsSinceEpoch();
    ZRTestBrokerage b;
    // Hong Kong reads Friday 10:30 at the instant the rest of the platform reads Saturday noon.
    b.setQuoteClock(ZRTestMarketClock::fixedAt(saturday).withMarketAt("hk", friday, saturday));
    b.addDemoUser(kSessionDemoUin);
    // The row "hk morning", taken by its position. Only its market, stock and timeInForce are used
    // here; its date plays no part.
    const SessionMoment &hongKong = kSessionMoments[1];
    QByteArray error;
    const QByteArray id = b.createOrder(kSessionDemoUin, sessionOrder(hongKong, 3, overTheAsk(b, "hk", "00700")), error);
    ASSERT_FALSE(id.isEmpty()) << error.constData();
    EXPECT_TRUE(b.isMarketable(kSessionDemoUin, id));
    EXPECT_EQ(b.order(kSessionDemoUin, id)->value("submittedTime").toString(), QStringLiteral("2026-12-18 10:30:00"));
    // A client asking for the machine's today finds it, and the day's other Hong Kong orders with it.
    ZRTestBrokerage::OrderFilter today;
    // The order is stamped the 18th but asked for under the 19th, so the listing cannot go by the
    // stamp's date alone.
    today.fromDate = today.toDate = QDate(2026, 12, 19);
    today.markets = {"hk"};
    QSet<QByteArray> listed;
    for (const QJsonObject &o : b.orders(kSessionDemoUin, today))
        listed.insert(o.value("orderId").toString().toUtf8());
    EXPECT_TRUE(listed.contains(id));
    // The test placed a single order, so the others listed are those the demo account came with.
    EXPECT_GT(listed.size(), 1);
}

namespace {

class PlatformSessionGateway : public ZRTradeWriteEnv
{
};

} // namespace

// Runs through the service and the gateway on a moving clock, so the session really opens while
// the test waits.
TEST_F(PlatformSessionGateway, AnOrderPlacedInTheLunchBreakWaitsAndFillsAsTheAfternoonOpens)
{
    ASSERT_TRUE(unlock().first);
    // Hong Kong's clock two seconds before its afternoon session.
    const qint64 open = QDateTime(QDate(2026, 12, 16), QTime(13, 0), QTimeZone("Asia/Hong_Kong")).toMSecsSinceEpoch();
    QString price;
    gateway.withBrokerage([&](ZRTestBrokerage &b) {
        // Hong Kong's clock is tied to the present and runs on from there, reaching 13:00 about
        // two seconds later. Both creates below are meant to fall within those two seconds.
        b.setQuoteClock(
            ZRTestMarketClock::realTime().withMarketAt("hk", open - 2000, QDateTime::currentMSecsSinceEpoch()));
        // Priced after the clock is set, in the same visit to the brokerage.
        price = overTheAsk(b, "hk", "00700");
    });
    // Zero before the order is created, so that the closed session is what holds the fill back.
    gateway.setFillDelay(0);
    QJsonObject order = hkOrder("100");
    order.insert("price", price);
    const auto created = write([&](IZRTradeDataService::WriteCallback cb) { service->orderCreate(order, cb); });
    ASSERT_TRUE(created.first) << service->lastErrorText();
    const QString id = created.second.value("orderId").toString();
    EXPECT_EQ(brokerageOrder(id)->value("orderStatus").toInt(), 10) << "working through the break";

    // A market order is refused in the break, with the reason.
    QJsonObject atMarket = hkOrder("100");
    atMarket.insert("orderType", 9);
    atMarket.insert("price", "0");
    const auto refused = write([&](IZRTradeDataService::WriteCallback cb) { service->orderCreate(atMarket, cb); });
    EXPECT_FALSE(refused.first);
    // In the language the client asks in.
    EXPECT_NE(service->lastErrorTips().find("市场不在交易时段"), std::string::npos) << service->lastErrorTips();

    // Status 50 is the filled order. Two seconds of the wait belong to the break, the rest is
    // slack.
    ASSERT_TRUE(waitUntil([&] { return brokerageOrder(id)->value("orderStatus").toInt() == 50; }, 15000));
    const QJsonObject filled = *brokerageOrder(id);
    const QString at = filled.value("transactionList").toArray().first()["filledTime"].toString();
    // The times are text of fixed width, year first, so comparing them as strings compares them in
    // time: 13:00:02 lies between the two bounds.
    EXPECT_GE(at, QStringLiteral("2026-12-16 13:00:00")) << "filled once the session opened";
    EXPECT_LT(at, QStringLiteral("2026-12-16 13:00:30"));
    gateway.setFillDelay(-1);
}
