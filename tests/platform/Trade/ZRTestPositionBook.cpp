/*
 * Extends a demo account beyond its generated side. Wealth orders are spread over one Hong Kong
 * business day and go straight into the portfolio. Plain holdings and open orders share one list
 * of directory stocks, whose length follows from the holdings still wanted. For both, what the
 * account already has is counted first and only the difference is added, so a user who is already
 * at the target gets nothing more. Order types, statuses, directions, lots and costs come from
 * cycles of the running index, which makes a book repeatable.
 */
#include "platform/Trade/ZRTestPositionBook.h"

#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestFees.h"
#include "platform/Trade/ZRTestOrderHistory.h"
#include "platform/Trade/ZRTestPortfolio.h"
#include "platform/Trade/ZRTestTodayOrders.h"
#include "platform/Trade/ZRTestWealthProducts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// Joins the directory's lower-case market key to the codes written into rows. Holdings and orders
// both read it, so the two agree on a security's currency and product type.
struct PositionBookMarket
{
    const char *directoryMarket;
    const char *market;
    const char *currency;
    // Written as an order's timeZone and also used to format its time texts, so both must stay the
    // same zone.
    const char *zone;
    int productType;
};

const PositionBookMarket kPositionBookMarkets[] = {
    {"hk", "HK", "HKD", "HKT", 5},
    {"us", "US", "USD", "EST", 6},
    {"sh", "SH", "CNH", "CST", 7},
    {"sz", "SZ", "CNH", "CST", 7},
};

const PositionBookMarket &positionBookMarketOf(const QString &directoryMarket)
{
    for (const PositionBookMarket &m : kPositionBookMarkets)
        if (directoryMarket == QLatin1String(m.directoryMarket))
            return m;
    // An unknown market is treated as the first row, so Hong Kong has to stay at the top of the
    // table.
    return kPositionBookMarkets[0];
}

// The order types each market takes, cycled through.
int positionBookOrderType(const QString &market, int n)
{
    // A type listed twice comes up twice a round: n = 0 and n = 2 both give 3, and n = 7 starts
    // the round again.
    static const int hk[] = {3, 4, 3, 1, 2, 5, 9};
    static const int us[] = {3, 3, 9};
    if (market == QLatin1String("HK"))
        return hk[n % int(std::size(hk))];
    if (market == QLatin1String("US"))
        return us[n % int(std::size(us))];
    return 3;
}

} // namespace

// Adds nine orders, one per status, with times that never go backwards from one to the next. The
// same seed, moment and offset give the same orders.
void zrAddTodayWealthOrders(ZRTestPortfolio &side, quint32 seed, qint64 nowMs, const QString &subAccountId,
                            qint64 idOffset)
{
    // Position decides time as well as status: the first entry becomes the earliest order and the
    // last one the newest.
    const int statuses[] = {0, 1, 3, 5, 2, 6, 7, 9, 10};
    const int count = int(std::size(statuses));
    // Hong Kong's business day on its own clock: spread over its hours so
    // far from 09:00, never later than now; before 09:00 and on a day
    // without business, over the last business day's 09:00 to 18:00.
    const QString calendar = QStringLiteral("hk");
    const QDateTime now = ZRTestMarketClock::marketTime(calendar, nowMs);
    const QTime opens(9, 0);
    QDate day = ZRTestMarketClock::tradingDayOnOrBefore(calendar, now.date());
    if (day == now.date() && now.time() < opens)
        day = ZRTestMarketClock::tradingDayBefore(calendar, day);
    const QDateTime start(day, opens, now.timeZone());
    // On today's date the span ends now, so no order lies in the future; a past day is taken
    // whole.
    const QDateTime end = day == now.date() ? now : QDateTime(day, QTime(18, 0), now.timeZone());
    // The floor keeps the steps at least a second apart before the cap at the end applies. A whole
    // past day has 32400 seconds, so steps are 54 minutes: the first order falls at 09:54 and the
    // ninth at 17:06, plus up to 28 seconds from the seed.
    const qint64 elapsed = std::max<qint64>(count + 1, start.secsTo(end));
    QRandomGenerator random(seed ^ 0x70da7);
    int n = 0;
    for (int status : statuses) {
        // Takes entries 1 to 3 of the product table in turn; entry 0 is not used here.
        const ZRTestWealthProduct &p = kZRTestWealthProducts[1 + n % 3];
        // Each user's at seconds of their own, never later than now.
        const QDateTime at = std::min(start.addSecs(elapsed * (n + 1) / (count + 1) + qint64(seed % 29)), end);
        // Only the id moves with the offset. The order numbers run from WT300000 to WT300008 for
        // whichever user is filled.
        QJsonObject order{{"orderId", QString::number(8800000000000200000LL + idOffset + n)},
                          {"orderNumber", QStringLiteral("WT%1").arg(300000 + n)},
                          {"productType", p.type},
                          {"productCode", QString::fromLatin1(p.code)},
                          {"productName", QString::fromUtf8(p.zhCn)},
                          {"currency", QString::fromLatin1(p.currency)},
                          {"applyCurrency", QString::fromLatin1(p.currency)},
                          {"orderDirection", 1 + n % 2},
                          {"orderStatus", status},
                          {"applyPrice", "101.2500"},
                          {"feeRate", "0.010"},
                          {"submitTime", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                          {"account", subAccountId}};
        // The first order draws from 5000 to 14750 in steps of 250, and each later one starts 2500
        // higher. The factor 100 turns that into hundredths.
        ZRTestOrderHistory::addWealthAmounts(order, (5000 + n * 2500 + qint64(random.bounded(40)) * 250) * 100);
        side.addWealthOrder(order);
        ++n;
    }
}

// Keeps directory order, so a larger count extends a smaller one's list. The result is shorter
// than asked when too few stocks qualify.
QList<ZRTestSecurityDirectory::Security> zrPositionBookSecurities(int count)
{
    QList<ZRTestSecurityDirectory::Security> out;
    for (const ZRTestSecurityDirectory::Security &s : ZRTestSecurityDirectory().securities()) {
        if (out.size() >= count)
            break;
        // Beyond the listed ones, which the generated side holds already.
        if (s.type == QLatin1String("stock") && !s.searchOnly && !s.chineseShortName.isEmpty()
            && !ZRTestListedSecurities::find(s.market + s.symbol))
            out.append(s);
    }
    return out;
}

void zrFillPositionBook(ZRTestBrokerage &brokerage, qint64 uin, int holdings, int openOrders)
{
    // A user without a default account is left untouched, with no error reported.
    const std::optional<ZRTestBrokerage::Account> account = brokerage.defaultAccount(uin);
    if (!account)
        return;
    const QString subAccount = QString::fromUtf8(account->subAcctId);
    ZRTestPortfolio &side = brokerage.portfolio(uin);

    // Holdings: the generated ones plus whole lots of directory stocks, each
    // costing a little more or less than its security's anchor price.
    QJsonObject probe{{"start", 0}, {"count", 100000}};
    QByteArray error;
    // The large count in the probe is no matter for the result, which is read from the total; a
    // missing total counts as 0.
    const int held = side.answer("/portfolio/v6/Holdings", probe, subAccount, error).value("total").toInt();
    // At least one stock is asked for even when no holding is missing, because the orders below
    // need a security to be placed in.
    const QList<ZRTestSecurityDirectory::Security> securities = zrPositionBookSecurities(std::max(1, holdings - held));
    for (int n = 0; n < holdings - held && n < securities.size(); ++n) {
        const ZRTestSecurityDirectory::Security &s = securities.at(n);
        const PositionBookMarket &m = positionBookMarketOf(s.market);
        // Cycles through 1 to 9 lots, ten times as many for US stocks: n = 2 gives 3 lots in Hong
        // Kong and 30 in the US.
        const qint64 quantity = qint64(ZRTestTickGrid::lotSize(s.market + s.symbol)) * (1 + n % 9) * (s.market == QLatin1String("us") ? 10 : 1);
        side.addHolding({{"stockCode", s.symbol},
                         {"symbol", QString(s.symbol + QLatin1Char('.') + QLatin1String(m.market))},
                         {"name", s.chineseShortName},
                         {"marketCode", m.market},
                         {"currency", m.currency},
                         {"productType", m.productType},
                         {"quantity", quantity},
                         {"quantityAvail", quantity},
                         {"cost", ZRTestPortfolio::costNear(QLatin1String(m.market), s.symbol, 100 + (n % 7 - 3) * 2, 100)},
                         {"subAccountId", subAccount},
                         {"buyAble", true},
                         {"sellAble", true},
                         {"multiplier", 1},
                         {"type", 1}});
    }

    // Open orders of today, cycling the open statuses over the held securities.
    ZRTestBrokerage::OrderFilter open;
    open.openOnly = true;
    // Counted before anything is added, so orders already open reduce the number made here.
    const int opened = int(brokerage.orders(uin, open).size());
    const QList<int> &statuses = ZRTestBrokerage::openStatuses();
    // The book stands where the accounts stand, each market at its own moment then.
    const ZRTestMarketClock accountsClock = brokerage.quoteClock().standingAt(
        brokerage.accountsMoment().value_or(brokerage.quoteClock().nowMs()));
    QList<QJsonObject> orders;
    for (int n = 0; n < openOrders - opened && !securities.isEmpty(); ++n) {
        const ZRTestSecurityDirectory::Security &s = securities.at(n % std::min<int>(40, int(securities.size())));
        const PositionBookMarket &m = positionBookMarketOf(s.market);
        const QString code = s.market + s.symbol;
        const QString clock = ZRTestMarketClock::marketOf(code);
        // Order times are in seconds while the quote calls take milliseconds, hence the division
        // here and the factors of 1000 below.
        const qint64 now = accountsClock.nowMs(clock) / 1000;
        // Spread over today's sessions so far, the newest first; before the
        // open, none has traded yet (no part-filled one).
        const qint64 at = zrWorkingPlacedAt(clock, now, n * 330 / std::max(1, openOrders));
        int status = statuses.at(n % statuses.size());
        // A part-filled order needs a trade behind it, so before the market's opening it takes the
        // first open status instead.
        if (status == 60 && !zrMarketOpenedToday(clock, now))
            status = statuses.first();
        const int direction = 1 + n % 2;
        const int orderType = positionBookOrderType(QLatin1String(m.market), n);
        // Types 2 and 9 carry no limit, so their price and, until something is filled, their
        // amount stay empty.
        const bool limit = orderType != 2 && orderType != 9;
        // A limit a few steps away from the last trade, on the side that keeps it working.
        qint64 price = ZRTestLiveQuote::lastTrade(code, at * 1000);
        // Moves 1 to 5 steps, each looked up anew at the price reached. Going down, the larger of
        // one step and the reduced price is kept, so a very low price stops at one step instead of
        // reaching zero.
        for (int step = 0; step < 1 + n % 5; ++step)
            price = direction == 1 ? std::max(ZRTestTickGrid::stepBelow(clock, price), price - ZRTestTickGrid::stepBelow(clock, price))
                                   : price + ZRTestTickGrid::stepAbove(clock, price);
        const qint64 lot = std::max(1, ZRTestTickGrid::lotSize(code));
        // A part-filled one keeps a lot to fill.
        const qint64 quantity = (status == 60 ? std::max(2, 1 + n % 5) : 1 + n % 5) * lot;
        // The ids lie above 2^53, where a double no longer holds every integer, so they are
        // written as text. Prices are in thousandths, and dividing by 10 gives hundredths: 30400
        // times 200 shares becomes 608000, or 6080.00.
        QJsonObject order{{"orderId", QString::number(9007199254800000LL + n)},
                          {"orderNumber", QStringLiteral("B%1").arg(500000 + n)},
                          {"direction", direction},
                          {"orderType", orderType},
                          {"marketCode", m.market},
                          {"stockCode", s.symbol},
                          {"name", s.chineseShortName},
                          {"currency", m.currency},
                          {"price", limit ? ZRTestDecimal::text(price, 3) : QString()},
                          {"quantity", QString::number(quantity)},
                          {"orderAmount", limit ? ZRTestFees::money(zrTestRounded(price, quantity, 10)) : QString()},
                          {"filledQuantity", QString::number(status == 60 ? lot : 0)},
                          {"orderStatus", status},
                          {"isOpenOrder", 1},
                          {"canCancel", status == 22 || status == 23 ? 0 : 1},
                          {"timeZone", m.zone},
                          {"expType", 1},
                          {"timeInForce", 0},
                          {"productType", m.productType},
                          {"clientId", account->cltId},
                          {"accountId", account->acctId},
                          {"subAccountId", subAccount},
                          {"submittedTimestamp", at},
                          {"submittedTime", ZRTestBrokerage::submittedTimeOf(QLatin1String(m.zone), at)}};
        // Filled quantity, price, amount and the single transaction row must all describe the same
        // one lot.
        if (status == 60) {
            // One board lot done, at the limit or, for a market order, at the trade then.
            const qint64 filledAt = limit ? price : ZRTestLiveQuote::lastTrade(code, at * 1000);
            const QString filledAmount = ZRTestFees::money(zrTestRounded(filledAt, lot, 10));
            order.insert("filledPrice", ZRTestDecimal::text(filledAt, 3));
            order.insert("filledAmount", filledAmount);
            // A market order is worth what it traded for.
            if (!limit)
                order.insert("orderAmount", filledAmount);
            order.insert("transactionList",
                         QJsonArray{ZRTestBrokerage::fillRowOf(m.currency, ZRTestDecimal::text(filledAt, 3),
                                                               QString::number(lot), QLatin1String(m.zone), at)});
        }
        // A part-filled order lacks this key altogether; it is not set to 0.
        if (status != 60)
            order.insert("canModify", 1);
        orders.append(order);
    }
    // Handed over in one call, in the order built, which is newest first.
    brokerage.addOrders(uin, orders);
}
