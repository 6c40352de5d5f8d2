/*
 * Turns a short table of orders into order rows of a brokerage, each placed a given number of
 * minutes before now and priced from the quote of that moment. The path runs through
 * zrAddTodaysOrders: it picks a row's time with zrWorkingPlacedAt or zrTodayPlacedAt, reads the
 * trade at that time, moves a limit off it along the tick grid and hands the finished JSON to the
 * brokerage. Prices and quantities are integers in thousandths; times are epoch seconds here but
 * milliseconds in the market clock and the quotes, hence the factors of 1000.
 */
#include "platform/Trade/ZRTestTodayOrders.h"

#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestFees.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// The columns follow the fields of ZRTestTodayOrder. Ids are handed out in row order, so a row put
// in the middle shifts the ids after it. stepsAway goes unread for order types 2 and 9.
constexpr ZRTestTodayOrder kDemoTodayOrders[] = {
    // done
    {"hk", "00700", 1, 3, 0, "200", "200", 50, 95},
    {"hk", "09988", 2, 3, 0, "500", "200", 80, 80},
    {"us", "AAPL", 1, 3, 3, "1.5", "0", 70, 70},
    {"us", "TSLA", 2, 9, 0, "3", "3", 50, 60},
    // working
    {"hk", "03690", 1, 2, 0, "300", "0", 20, 40},
    {"hk", "01810", 2, 9, 0, "1000", "0", 10, 30},
    {"hk", "00005", 1, 3, 4, "800", "0", 40, 20},
    {"hk", "00941", 2, 3, 3, "500", "0", 21, 18},
    {"us", "NVDA", 1, 9, 0, "2.5", "0", 22, 15},
    {"us", "MSFT", 2, 3, 6, "0.75", "0", 23, 10},
    {"us", "AAPL", 1, 3, 2, "10", "4", 60, 5},
};

// A decimal text of the table in the unit given; 0 for an empty one.
qint64 todayScaled(const char *text, int places)
{
    // Text that does not parse gives 0 as well. At three places "1.5" is 1500.
    return ZRTestDecimal::parse(QString::fromLatin1(text), places).value_or(0);
}

// Price (thousandths) times a quantity, in money to the cent.
QString todayAmount(qint64 price, const char *quantity)
{
    // Thousandths times thousandths are millionths, and dividing by 10000 leaves cents: 10500
    // (10.500) times 1500 (1.5) is 15750000, which gives 1575 cents, or 15.75.
    return ZRTestFees::money(zrTestRounded(price, todayScaled(quantity, 3), 10000));
}

} // namespace

QList<ZRTestTodayOrder> zrDemoTodaysOrders()
{
    return QList<ZRTestTodayOrder>(std::begin(kDemoTodayOrders), std::end(kDemoTodayOrders));
}

// Counts back in session minutes, so breaks cost nothing. With sessions 9:30-12:00 and 13:00-16:00
// and now at 14:10:20, 220 minutes are done; 95 minutes ago is index 125, which is 11:35:20.
qint64 zrTodayPlacedAt(const QString &market, qint64 nowSecs, int minutesAgo)
{
    const QDateTime local = ZRTestMarketClock::marketTime(market, nowSecs * 1000);
    QDate day = local.date();
    int minuteOfDay = local.time().hour() * 60 + local.time().minute();
    // Before the day's first session, or on a day without trading, the last trading day's sessions.
    if (!zrMarketOpenedToday(market, nowSecs)) {
        day = ZRTestMarketClock::tradingDayBefore(market, day);
        // The end of the day lies behind every session, so all of that day's minutes count as
        // done.
        minuteOfDay = 24 * 60;
    }
    const int done = ZRTestMarketClock::sessionMinutesBefore(market, day, minuteOfDay);
    const int total = ZRTestMarketClock::minutesPerDay(market, day);
    // Inside a session the running minute counts; after the close the last one.
    const bool running = done < total && ZRTestMarketClock::minuteOfDayAt(market, day, done) == minuteOfDay;
    // In a break or after the close the count starts from the last finished minute. Going back
    // further than the open stops at index 0, the first minute of the day.
    const int index = std::max(0, (running ? done : done - 1) - minutesAgo);
    const int placed = ZRTestMarketClock::minuteOfDayAt(market, day, index);
    // A running minute keeps now's seconds, so 0 minutes ago is now itself; a finished one takes
    // its middle.
    const qint64 at = ZRTestMarketClock::momentOf(market, day, placed) / 1000 + (running ? local.time().second() : 30);
    return std::min(at, nowSecs);
}

// Stays true after the close until the market's midnight. The sessions are asked for only once the
// day is known to be a trading day.
bool zrMarketOpenedToday(const QString &market, qint64 nowSecs)
{
    const QDateTime local = ZRTestMarketClock::marketTime(market, nowSecs * 1000);
    return ZRTestMarketClock::isTradingDay(market, local.date())
           && local.time().hour() * 60 + local.time().minute()
                  >= ZRTestMarketClock::sessions(market, local.date()).first().open;
}

qint64 zrWorkingPlacedAt(const QString &market, qint64 nowSecs, int minutesAgo)
{
    if (zrMarketOpenedToday(market, nowSecs))
        return zrTodayPlacedAt(market, nowSecs, minutesAgo);
    const QDateTime local = ZRTestMarketClock::marketTime(market, nowSecs * 1000);
    // Midnight is taken in the market's zone, not the host's, so the order falls on the market's
    // own calendar day.
    const qint64 midnight = QDateTime(local.date(), QTime(0, 0), local.timeZone()).toSecsSinceEpoch();
    // At 00:10:00 an order of 20 minutes ago would fall at 23:49:30 the day before, so it is moved
    // to midnight.
    return std::max(midnight, nowSecs - qint64(minutesAgo) * 60 - 30);
}

namespace {

// A limit `steps` grid steps below (a buy) or above (a sell) a price.
qint64 todayLimit(const QString &market, qint64 price, int direction, int steps)
{
    // The step is asked for again at each new price, because the grid's step can change on the
    // way.
    for (int i = 0; i < steps; ++i)
        price += direction == 2 ? ZRTestTickGrid::stepAbove(market, price) : -ZRTestTickGrid::stepBelow(market, price);
    return price;
}

} // namespace

void zrAddTodaysOrders(ZRTestBrokerage &brokerage, qint64 uin, const ZRTestMarketClock &marketClock, qint64 firstId,
                       const QList<ZRTestTodayOrder> &orders)
{
    const std::optional<ZRTestBrokerage::Account> account = brokerage.defaultAccount(uin);
    // The id advances only when an order is built, so a skipped row leaves no gap in the ids.
    qint64 id = firstId;
    for (const ZRTestTodayOrder &t : orders) {
        const QString market = QString::fromLatin1(t.market);
        const qint64 nowSecs = marketClock.nowMs(market) / 1000;
        const QString zone = ZRTestBrokerage::timeZoneCodeOf(market);
        const QString code = market + QString::fromLatin1(t.code);
        const bool open = ZRTestBrokerage::openStatuses().contains(t.status);
        const bool filled = todayScaled(t.filled, 3) > 0;
        const QString clock = ZRTestMarketClock::marketOf(code);
        // Nothing trades before the open: a working order with fills is of a day that has opened.
        if (open && filled && !zrMarketOpenedToday(clock, nowSecs))
            continue;
        const qint64 at = open ? zrWorkingPlacedAt(clock, nowSecs, t.minutesAgo) : zrTodayPlacedAt(clock, nowSecs, t.minutesAgo);
        const qint64 traded = ZRTestLiveQuote::lastTrade(code, at * 1000);
        const bool limit = t.orderType != 2 && t.orderType != 9;
        const qint64 price = limit ? todayLimit(market, traded, t.direction, t.stepsAway) : 0;
        // A limit order fills at its limit, the others at the trade a moment later.
        const qint64 filledAt = std::min(at + 2, nowSecs);
        // Two seconds pass before a fill, capped at now, so an order placed this very second has
        // no fill in the future.
        const qint64 fillPrice = limit ? price : ZRTestLiveQuote::lastTrade(code, filledAt * 1000);
        // Fields that do not apply stay empty strings: a market order has no price, and without
        // fills no amount either. A limit order of 500 with 200 filled shows 500 times its limit
        // as orderAmount and 200 times it as filledAmount. Statuses 22 and 23 permit neither
        // cancel nor change, 60 permits a cancel only. A US limit for "10" gets timeInForce 2, one
        // for "1.5" gets 0.
        QJsonObject order{{"orderId", QString::number(id++)},
                          {"direction", t.direction},
                          {"orderType", t.orderType},
                          {"marketCode", market.toUpper()},
                          {"stockCode", QString::fromLatin1(t.code)},
                          {"name", ZRTestListedSecurities::name(code, QStringLiteral("zhCn"))},
                          {"currency", ZRTestBrokerage::currencyOf(market)},
                          {"price", limit ? ZRTestDecimal::text(price, 3) : QString()},
                          {"quantity", QString::fromLatin1(t.quantity)},
                          {"filledQuantity", QString::fromLatin1(t.filled)},
                          // A market order is worth what it traded for.
                          {"orderAmount", limit    ? todayAmount(price, t.quantity)
                                          : filled ? todayAmount(fillPrice, t.filled)
                                                   : QString()},
                          {"filledAmount", filled ? todayAmount(fillPrice, t.filled) : QString()},
                          {"filledPrice", filled ? ZRTestDecimal::text(fillPrice, 3) : QString()},
                          {"orderStatus", t.status},
                          {"isOpenOrder", open ? 1 : 0},
                          {"canCancel", open && t.status != 22 && t.status != 23 ? 1 : 0},
                          {"canModify", open && t.status != 22 && t.status != 23 && t.status != 60 ? 1 : 0},
                          {"timeZone", zone},
                          {"expType", 1},
                          // A whole-share US limit order also works outside the regular session.
                          {"timeInForce", market == QLatin1String("us") && limit && !QByteArray(t.quantity).contains('.') ? 2 : 0},
                          {"submittedTimestamp", double(at)},
                          {"submittedTime", ZRTestBrokerage::submittedTimeOf(zone, at)}};
        // Without a default account the order is still added, just without the account's ids.
        if (account) {
            order.insert("clientId", account->cltId);
            order.insert("accountId", account->acctId);
            order.insert("subAccountId", QString::fromUtf8(account->subAcctId));
        }
        // All that was filled is booked as one transaction, so the average cost is simply the fill
        // price.
        if (filled) {
            order.insert("averageCost", ZRTestDecimal::text(fillPrice, 3));
            order.insert("transactionList",
                         QJsonArray{ZRTestBrokerage::fillRowOf(order.value("currency"), ZRTestDecimal::text(fillPrice, 3),
                                                               QString::fromLatin1(t.filled), zone, filledAt)});
        }
        brokerage.addOrder(uin, order);
    }
}
