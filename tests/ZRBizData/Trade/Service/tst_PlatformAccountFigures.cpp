// The test platform's accounts as a real account's, for every demo account:
// past orders a trader would have placed (on the grid, in whole lots, with
// known statuses, fills and fees that add up, on trading days, trading
// periods their market takes), today's orders in their market's sessions,
// each market's history ending at its own yesterday, nothing dated after
// now, wealth orders in their units, one name for the offshore yuan, cash
// flows on live instruments, fee previews whose totals are their charged
// rows, buying power from the account's own cash, and account totals that
// are the sums of their cards.
#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestExchangeRates.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestMarketData.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestCashFlowHistory.h"
#include "platform/Trade/ZRTestDemoAccounts.h"
#include "platform/Trade/ZRTestFees.h"
#include "platform/Trade/ZRTestOrderHistory.h"
#include "platform/Trade/ZRTestPositionBook.h"
#include "platform/Trade/ZRTestSecondDemoAccount.h"
#include "platform/Trade/ZRTestTodayOrders.h"
#include "platform/UserCentre/ZRTestOrderDemoUsers.h"
#include "platform/UserCentre/ZRTestSecondDemoUser.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kDemoUin = 100009999;

// A decimal text scaled by 10^places; -1 for anything else.
qint64 scaled(const QJsonValue &value, int places)
{
    const QString text = value.isString() ? value.toString() : QString::number(value.toDouble(), 'f', places);
    const QString whole = text.section(QLatin1Char('.'), 0, 0);
    const QString fraction = QString(text.section(QLatin1Char('.'), 1) + QString(places, QLatin1Char('0'))).left(places);
    bool ok = false;
    const qint64 w = whole.toLongLong(&ok);
    if (!ok || text.section(QLatin1Char('.'), 1).size() > places)
        return -1;
    qint64 unit = 1;
    for (int i = 0; i < places; ++i)
        unit *= 10;
    const qint64 f = fraction.toLongLong();
    return whole.startsWith(QLatin1Char('-')) ? w * unit - f : w * unit + f;
}

QString codeOf(const QJsonObject &o)
{
    return o.value("marketCode").toString().toLower() + o.value("stockCode").toString();
}

// The clock market of a gateway market code ("HK", "US", "SH", "SZ", "BJ").
QString clockOf(const QJsonObject &o)
{
    const QString market = o.value("marketCode").toString().toLower();
    return market == QLatin1String("hk") || market == QLatin1String("us") ? market : QStringLiteral("cn");
}

// Every key and text of a record named "CNY", where the offshore yuan is meant.
int yuanMisnamed(const QJsonValue &value)
{
    if (value.isString())
        return value.toString().trimmed().compare(QLatin1String("CNY"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    int n = 0;
    if (value.isArray())
        for (const QJsonValue &v : value.toArray())
            n += yuanMisnamed(v);
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            n += (it.key().compare(QLatin1String("CNY"), Qt::CaseInsensitive) == 0 ? 1 : 0) + yuanMisnamed(it.value());
    }
    return n;
}

// Whether a moment lies in a session of a trading day of the market.
bool inASession(const QString &market, qint64 secs)
{
    const QDateTime local = ZRTestMarketClock::marketTime(market, secs * 1000);
    if (!ZRTestMarketClock::isTradingDay(market, local.date()))
        return false;
    const int minute = local.time().hour() * 60 + local.time().minute();
    for (const ZRTestMarketClock::Session &s : ZRTestMarketClock::sessions(market, local.date()))
        if (minute >= s.open && minute < s.close)
            return true;
    return false;
}

class PlatformAccountFigures : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        brokerage = new ZRTestBrokerage;
        zrAddDemoAccounts(*brokerage);
    }
    static void TearDownTestSuite()
    {
        delete brokerage;
        brokerage = nullptr;
    }

    static QList<qint64> users() { return zrDemoAccountUins(); }

    static QJsonObject answer(qint64 uin, const QByteArray &path, const QJsonObject &params = {})
    {
        QByteArray error;
        const QString subAccount = QString::fromUtf8(brokerage->defaultAccount(uin)->subAcctId);
        const QJsonObject result = brokerage->portfolio(uin).answer(path, params, subAccount, error);
        EXPECT_TRUE(error.isEmpty()) << path.constData() << " " << error.constData();
        return result;
    }

    static ZRTestBrokerage *brokerage;
};

ZRTestBrokerage *PlatformAccountFigures::brokerage = nullptr;

} // namespace

TEST_F(PlatformAccountFigures, PastOrdersAreATradersOrders)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The statuses a done order shows a text for.
    const QSet<int> done = {50, 70, 71, 80, 90, 91, 92, 100, 101};
    const QMap<QString, QSet<int>> types = {{"HK", {1, 2, 3, 4, 5, 9}}, {"US", {3, 9}}, {"SH", {3}}, {"SZ", {3}}, {"BJ", {3}}};
    for (const qint64 uin : users()) {
        SCOPED_TRACE(uin);
        ZRTestBrokerage::OrderFilter all;
        const QList<QJsonObject> orders = brokerage->orders(uin, all);
        ASSERT_GT(orders.size(), 7000);
        QSet<QString> markets;
        QSet<int> statuses;
        int fractional = 0;
        for (const QJsonObject &o : orders) {
            const QString id = o.value("orderId").toVariant().toString();
            SCOPED_TRACE(id.toStdString());
            const int status = o.value("orderStatus").toInt();
            const QString code = codeOf(o);
            const QString market = o.value("marketCode").toString();
            // Submitted by now, in a session of one of its market's trading days, the time in its zone.
            const QTimeZone zone = ZRTestBrokerage::timeZoneOf(o.value("timeZone").toString());
            const QDateTime at = QDateTime::fromSecsSinceEpoch(o.value("submittedTimestamp").toInteger(), zone);
            ASSERT_TRUE(at.isValid());
            EXPECT_LE(at.toMSecsSinceEpoch(), now);
            EXPECT_EQ(o.value("submittedTime").toString(), at.toString("yyyy-MM-dd HH:mm:ss"));
            if (ZRTestBrokerage::openStatuses().contains(status))
                continue; // today's working orders, entered before the open too
            // Today's done ones and the past ones alike in a session of one of their market's trading days.
            EXPECT_TRUE(inASession(clockOf(o), at.toSecsSinceEpoch())) << o.value("submittedTime").toString().toStdString();
            ASSERT_TRUE(done.contains(status)) << status;
            markets.insert(market);
            statuses.insert(status);
            const int orderType = o.value("orderType").toInt();
            EXPECT_TRUE(types.value(market).contains(orderType)) << market.toStdString() << " " << orderType;
            // On the grid, in whole board lots (a US fraction only where fractional trading is offered).
            const qint64 price = scaled(o.value("price"), 3);
            if (orderType != 2 && orderType != 9)
                EXPECT_TRUE(ZRTestTickGrid::isOnGrid(code, price)) << price;
            const qint64 quantity = scaled(o.value("quantity"), 4);
            ASSERT_GT(quantity, 0);
            const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(code);
            if (quantity % 10000 != 0) {
                ++fractional;
                EXPECT_TRUE(market == QLatin1String("US") && listed && listed->fractional);
                EXPECT_EQ(o.value("timeInForce").toInt(), 0);
                EXPECT_EQ(o.value("expType").toInt(), 1);
            } else {
                EXPECT_EQ(quantity / 10000 % std::max(1, ZRTestTickGrid::lotSize(code)), 0) << quantity;
            }
            // Fills add up: quantity, amount, each on the grid, part of it when part-cancelled.
            const QJsonArray fills = o.value("transactionList").toArray();
            EXPECT_EQ(fills.isEmpty(), status != 50 && status != 80);
            qint64 filled = 0;
            qint64 amount = 0;
            for (const QJsonValue &f : fills) {
                const qint64 part = scaled(f["filledQuantity"], 4);
                const qint64 fillPrice = scaled(f["filledPrice"], 3);
                EXPECT_TRUE(ZRTestTickGrid::isOnGrid(code, fillPrice));
                if (quantity % 10000 == 0)
                    EXPECT_EQ(part / 10000 % std::max(1, ZRTestTickGrid::lotSize(code)), 0);
                filled += part;
                amount += fillPrice * part;
                EXPECT_GE(QDateTime::fromString(f["filledTime"].toString(), "yyyy-MM-dd HH:mm:ss"),
                          QDateTime::fromString(o.value("submittedTime").toString(), "yyyy-MM-dd HH:mm:ss"));
            }
            EXPECT_EQ(scaled(o.value("filledQuantity"), 4), filled);
            if (status == 80)
                EXPECT_TRUE(filled > 0 && filled < quantity);
            if (status == 50)
                EXPECT_EQ(filled, quantity);
            if (fills.isEmpty())
                continue;
            EXPECT_EQ(scaled(o.value("filledAmount"), 2), (amount + (amount >= 0 ? 50000 : -50000)) / 100000);
            // The fees' total is the sum of the rows charged: a waived commission is not among them.
            const QJsonObject fees = o.value("feeDetail").toObject();
            if (fees.isEmpty())
                continue;
            const bool waived = o.value("noloadCoupon").toObject().value("noloadType").toInt() == 1;
            qint64 sum = 0;
            for (auto it = fees.begin(); it != fees.end(); ++it)
                if (it.key() != QLatin1String("total") && !(waived && it.key() == QLatin1String("commissionCharge")))
                    sum += scaled(it.value(), 2);
            EXPECT_EQ(scaled(fees.value("total"), 2), sum);
        }
        EXPECT_EQ(markets, QSet<QString>({"HK", "US", "SH", "SZ", "BJ"}));
        EXPECT_EQ(statuses, done);
        EXPECT_GT(fractional, 0);
        // Ten years of them.
        EXPECT_LT(brokerage->tradeStartDate(uin), QDate::currentDate().addYears(-10));
    }
}

TEST_F(PlatformAccountFigures, TodaysOrdersCarryTheirTimeInTheirMarketsZoneAndNothingIsLaterThanNow)
{
    const qint64 nowSecs = brokerage->quoteClock().nowMs() / 1000;
    for (const qint64 uin : users()) {
        SCOPED_TRACE(uin);
        ZRTestBrokerage::OrderFilter open;
        open.openOnly = true;
        const QList<QJsonObject> working = brokerage->orders(uin, open);
        ASSERT_FALSE(working.isEmpty());
        for (const QJsonObject &o : working) {
            const qint64 at = o.value("submittedTimestamp").toInteger();
            EXPECT_LE(at, nowSecs);
            EXPECT_EQ(o.value("submittedTime").toString(),
                      ZRTestBrokerage::submittedTimeOf(o.value("timeZone").toString(), at));
            // In a session of today once its market has opened, before that entered today.
            if (zrMarketOpenedToday(clockOf(o), nowSecs))
                EXPECT_TRUE(inASession(clockOf(o), at)) << o.value("submittedTime").toString().toStdString();
            else
                EXPECT_EQ(ZRTestMarketClock::marketTime(clockOf(o), at * 1000).date(),
                          ZRTestMarketClock::marketTime(clockOf(o), nowSecs * 1000).date())
                    << o.value("submittedTime").toString().toStdString();
            // Its fills came after it and by now, on its market's clock.
            const QTimeZone zone = ZRTestBrokerage::timeZoneOf(o.value("timeZone").toString());
            for (const QJsonValue &f : o.value("transactionList").toArray()) {
                QDateTime filled = QDateTime::fromString(f["filledTime"].toString(), "yyyy-MM-dd HH:mm:ss");
                filled.setTimeZone(zone);
                EXPECT_GE(filled.toSecsSinceEpoch(), at);
                EXPECT_LE(filled.toSecsSinceEpoch(), nowSecs);
            }
            // Whole lots, named, on the grid.
            EXPECT_FALSE(o.value("name").toString().isEmpty());
            EXPECT_FALSE(o.value("name").toString().startsWith(QLatin1String("Holding")));
            if (!o.value("price").toString().isEmpty())
                EXPECT_TRUE(ZRTestTickGrid::isOnGrid(codeOf(o), scaled(o.value("price"), 3)));
        }
        // Wealth orders and cash flow: none later than now.
        const QJsonObject wealth = answer(uin, "/wealth/v2/OrderList", {{"start", 0}, {"count", 100000}});
        for (const QJsonValue &w : wealth.value("list").toArray())
            EXPECT_LE(ZRTestOrderHistory::wealthSubmitted(w.toObject()).toSecsSinceEpoch(), nowSecs)
                << w["orderNumber"].toString().toStdString();
    }
}

TEST(PlatformOrderHistory, EndsAtEachMarketsYesterdayOnItsOwnClockTheSameEveryTime)
{
    // 01:00 on a Tuesday in Hong Kong is noon of the Monday in New York: Hong
    // Kong's Monday is done, New York's is not, so its history ends with the
    // Thursday before Christmas, the last trading day before its Monday.
    const qint64 now = QDateTime(QDate(2026, 12, 29), QTime(1, 0), QTimeZone("Asia/Hong_Kong")).toMSecsSinceEpoch();
    const ZRTestOrderHistory::Account account{1, 2, QStringLiteral("S-1")};
    const QList<QJsonObject> orders = ZRTestOrderHistory::securitiesOrders(7, QDate(2026, 6, 1), ZRTestMarketClock::fixedAt(now), 1000, account);
    ASSERT_GT(orders.size(), 300);
    QHash<QString, QDate> newest;
    for (const QJsonObject &o : orders) {
        EXPECT_LE(o.value("submittedTimestamp").toInteger() * 1000, now) << o.value("submittedTime").toString().toStdString();
        const QString market = clockOf(o);
        const QDate day = ZRTestMarketClock::marketTime(market, o.value("submittedTimestamp").toInteger() * 1000).date();
        EXPECT_TRUE(ZRTestMarketClock::isTradingDay(market, day));
        newest[market] = std::max(newest.value(market), day);
    }
    EXPECT_EQ(newest.value("us"), QDate(2026, 12, 24));
    EXPECT_EQ(newest.value("hk"), QDate(2026, 12, 28));
    EXPECT_EQ(newest.value("cn"), QDate(2026, 12, 28));
    // Seeded: the same seed and moment give the same orders, another seed others.
    EXPECT_EQ(ZRTestOrderHistory::securitiesOrders(7, QDate(2026, 6, 1), ZRTestMarketClock::fixedAt(now), 1000, account), orders);
    EXPECT_NE(ZRTestOrderHistory::securitiesOrders(8, QDate(2026, 6, 1), ZRTestMarketClock::fixedAt(now), 1000, account), orders);
    const QList<QJsonObject> wealth = ZRTestOrderHistory::wealthOrders(7, QDate(2026, 12, 29), "S-1");
    ASSERT_FALSE(wealth.isEmpty());
    EXPECT_EQ(ZRTestOrderHistory::wealthOrders(7, QDate(2026, 12, 29), "S-1"), wealth);
    EXPECT_NE(ZRTestOrderHistory::wealthOrders(8, QDate(2026, 12, 29), "S-1"), wealth);
}

TEST(PlatformTodaysOrders, ArePlacedInASessionOfTheirMarketsTradingDayByNow)
{
    struct Case
    {
        const char *market, *zone;
        QDateTime now;
        QDate day; // the trading day the orders belong to
    };
    const auto at = [](const char *zone, int y, int mo, int d, int h, int mi, int s = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
    };
    const Case cases[] = {
        // A Saturday: Friday's sessions.
        {"hk", "Asia/Hong_Kong", at("Asia/Hong_Kong", 2026, 12, 19, 12, 0), QDate(2026, 12, 18)},
        {"us", "America/New_York", at("America/New_York", 2026, 12, 19, 12, 0), QDate(2026, 12, 18)},
        {"cn", "Asia/Shanghai", at("Asia/Shanghai", 2026, 12, 20, 10, 0), QDate(2026, 12, 18)},
        // Christmas Day in Hong Kong and the Monday morning after it: the half day of the eve.
        {"hk", "Asia/Hong_Kong", at("Asia/Hong_Kong", 2026, 12, 25, 11, 0), QDate(2026, 12, 24)},
        {"hk", "Asia/Hong_Kong", at("Asia/Hong_Kong", 2026, 12, 28, 8, 0), QDate(2026, 12, 24)},
        // Thanksgiving in New York; a morning before the open.
        {"us", "America/New_York", at("America/New_York", 2026, 11, 26, 11, 0), QDate(2026, 11, 25)},
        {"us", "America/New_York", at("America/New_York", 2026, 12, 29, 7, 34), QDate(2026, 12, 28)},
        // Inside the day: the lunch break, seconds after the open, after the close.
        {"hk", "Asia/Hong_Kong", at("Asia/Hong_Kong", 2026, 12, 29, 12, 30), QDate(2026, 12, 29)},
        {"hk", "Asia/Hong_Kong", at("Asia/Hong_Kong", 2026, 12, 29, 9, 30, 5), QDate(2026, 12, 29)},
        {"cn", "Asia/Shanghai", at("Asia/Shanghai", 2026, 12, 29, 18, 0), QDate(2026, 12, 29)},
        {"us", "America/New_York", at("America/New_York", 2026, 12, 29, 21, 0), QDate(2026, 12, 29)},
    };
    for (const Case &c : cases) {
        for (const int minutesAgo : {0, 5, 40, 400}) {
            SCOPED_TRACE(std::string(c.market) + " " + c.now.toString(Qt::ISODate).toStdString() + " -"
                         + std::to_string(minutesAgo));
            const qint64 nowSecs = c.now.toSecsSinceEpoch();
            const qint64 placed = zrTodayPlacedAt(QLatin1String(c.market), nowSecs, minutesAgo);
            EXPECT_LE(placed, nowSecs);
            EXPECT_TRUE(inASession(QLatin1String(c.market), placed))
                << QDateTime::fromSecsSinceEpoch(placed, QTimeZone(c.zone)).toString(Qt::ISODate).toStdString();
            EXPECT_EQ(QDateTime::fromSecsSinceEpoch(placed, QTimeZone(c.zone)).date(), c.day);
        }
    }
}

TEST(PlatformTodaysOrders, WorkingOnesAreOfTheCurrentDayBeforeTheOpenToo)
{
    // Before the open, and on a day without trading, a working day order was
    // entered that day before now: yesterday's day orders work no more. Done
    // orders may stay on the last trading day.
    struct Case
    {
        const char *market, *zone;
        QDateTime now;
        bool opened;
    };
    const auto at = [](const char *zone, int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(zone));
    };
    const Case cases[] = {
        {"hk", "Asia/Hong_Kong", at("Asia/Hong_Kong", 2026, 12, 28, 8, 0), false},
        {"hk", "Asia/Hong_Kong", at("Asia/Hong_Kong", 2026, 12, 28, 0, 3), false},
        {"hk", "Asia/Hong_Kong", at("Asia/Hong_Kong", 2026, 12, 19, 12, 0), false},
        {"us", "America/New_York", at("America/New_York", 2026, 12, 29, 7, 34), false},
        {"cn", "Asia/Shanghai", at("Asia/Shanghai", 2026, 12, 29, 9, 29), false},
        {"hk", "Asia/Hong_Kong", at("Asia/Hong_Kong", 2026, 12, 29, 12, 30), true},
        {"us", "America/New_York", at("America/New_York", 2026, 12, 29, 21, 0), true},
    };
    for (const Case &c : cases) {
        const qint64 nowSecs = c.now.toSecsSinceEpoch();
        EXPECT_EQ(zrMarketOpenedToday(QLatin1String(c.market), nowSecs), c.opened);
        for (const int minutesAgo : {0, 5, 40, 400}) {
            SCOPED_TRACE(std::string(c.market) + " " + c.now.toString(Qt::ISODate).toStdString() + " -"
                         + std::to_string(minutesAgo));
            const qint64 placed = zrWorkingPlacedAt(QLatin1String(c.market), nowSecs, minutesAgo);
            EXPECT_LE(placed, nowSecs);
            EXPECT_EQ(QDateTime::fromSecsSinceEpoch(placed, QTimeZone(c.zone)).date(), c.now.date());
            if (c.opened)
                EXPECT_TRUE(inASession(QLatin1String(c.market), placed));
        }
    }
    // A demo account at 08:00 on a Monday in Hong Kong (19:00 of the Sunday in
    // New York): its working orders are of each market's day now, none traded.
    const qint64 now = at("Asia/Hong_Kong", 2026, 12, 28, 8, 0).toMSecsSinceEpoch();
    ZRTestBrokerage b;
    b.setQuoteClock(ZRTestMarketClock::fixedAt(now));
    b.addDemoUser(kDemoUin);
    ZRTestBrokerage::OrderFilter open;
    open.openOnly = true;
    const QList<QJsonObject> working = b.orders(kDemoUin, open);
    ASSERT_FALSE(working.isEmpty());
    for (const QJsonObject &o : working) {
        SCOPED_TRACE(o.value("orderId").toString().toStdString());
        const qint64 placed = o.value("submittedTimestamp").toInteger() * 1000;
        EXPECT_LE(placed, now);
        EXPECT_EQ(ZRTestMarketClock::marketTime(clockOf(o), placed).date(),
                  ZRTestMarketClock::marketTime(clockOf(o), now).date());
        EXPECT_TRUE(o.value("transactionList").toArray().isEmpty());
    }
    int doneBefore = 0;
    for (const QJsonObject &o : b.orders(kDemoUin, ZRTestBrokerage::OrderFilter{}))
        doneBefore += o.value("orderId").toString().toLongLong() >= 9007199254750000LL
                              && !ZRTestBrokerage::openStatuses().contains(o.value("orderStatus").toInt())
                              && ZRTestMarketClock::marketTime(clockOf(o), o.value("submittedTimestamp").toInteger() * 1000).date()
                                     < ZRTestMarketClock::marketTime(clockOf(o), now).date()
                          ? 1
                          : 0;
    EXPECT_GT(doneBefore, 0) << "today's done orders stand on the last trading day";
}

TEST_F(PlatformAccountFigures, EveryOrdersTradingPeriodIsOneItsMarketTakes)
{
    for (const qint64 uin : users()) {
        SCOPED_TRACE(uin);
        QSet<int> usPeriods;
        for (const QJsonObject &o : brokerage->orders(uin, ZRTestBrokerage::OrderFilter{})) {
            SCOPED_TRACE(o.value("orderId").toString().toStdString());
            ASSERT_TRUE(o.contains("timeInForce"));
            const int period = o.value("timeInForce").toInt();
            const int orderType = o.value("orderType").toInt();
            if (o.value("marketCode").toString() != QLatin1String("US")) {
                EXPECT_EQ(period, 0); // only New York trades outside its sessions
                continue;
            }
            usPeriods.insert(period);
            EXPECT_TRUE(period == 0 || period == 2 || period == 4 || period == 5) << period;
            if (orderType == 2 || orderType == 9)
                EXPECT_EQ(period, 0) << orderType;
            if (o.value("quantity").toString().contains(QLatin1Char('.')))
                EXPECT_EQ(period, 0) << "fractional";
            const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(codeOf(o));
            if (period == 4)
                EXPECT_TRUE(listed && listed->overnight);
        }
        EXPECT_TRUE(usPeriods.contains(0) && usPeriods.contains(2));
    }
}

// The fills of an order: whole board lots (a US fraction at once) that add up
// to the filled quantity, the filled amount the sum of their amounts, and
// fees whose total is the rows charged.
void expectFillsAddUp(const QJsonObject &o, const QJsonObject &coupon)
{
    const QString code = codeOf(o);
    const qint64 lot = std::max(1, ZRTestTickGrid::lotSize(code)) * qint64(10000);
    const qint64 quantity = scaled(o.value("quantity"), 4);
    qint64 filled = 0;
    qint64 amount = 0; // thousandths of a ten-thousandth
    for (const QJsonValue &f : o.value("transactionList").toArray()) {
        const qint64 part = scaled(f["filledQuantity"], 4);
        EXPECT_GT(part, 0);
        if (quantity % 10000 == 0)
            EXPECT_EQ(part % lot, 0) << part;
        filled += part;
        amount += scaled(f["filledPrice"], 3) * part;
    }
    EXPECT_EQ(scaled(o.value("filledQuantity"), 4), filled);
    EXPECT_LE(filled, quantity);
    EXPECT_EQ(scaled(o.value("filledAmount"), 2), (amount + 50000) / 100000);
    const QJsonObject fees = o.value("feeDetail").toObject();
    if (fees.isEmpty())
        return;
    // A commission-free coupon leaves the commission (range 1), the platform fee (2) or both (3) out.
    const bool free = coupon.value(coupon.contains("noloadType") ? "noloadType" : "noLoadType").toInt() == 1;
    const int range = coupon.value("range").toInt();
    QSet<QString> waived;
    if (free && (range == 1 || range == 3))
        waived.insert("commissionCharge");
    if (free && (range == 2 || range == 3))
        waived.insert("platformFee");
    qint64 sum = 0;
    for (auto it = fees.begin(); it != fees.end(); ++it)
        if (it.key() != QLatin1String("total") && !waived.contains(it.key()))
            sum += scaled(it.value(), 2);
    EXPECT_EQ(scaled(fees.value("total"), 2), sum);
}

TEST_F(PlatformAccountFigures, PartFillsAreWholeLotsThatAddUpToTheFilledQuantity)
{
    // Every order that traded, the working ones too.
    for (const qint64 uin : users()) {
        SCOPED_TRACE(uin);
        int partFilled = 0;
        for (const QJsonObject &o : brokerage->orders(uin, ZRTestBrokerage::OrderFilter{})) {
            if (o.value("transactionList").toArray().isEmpty())
                continue;
            SCOPED_TRACE(o.value("orderId").toString().toStdString());
            partFilled += scaled(o.value("filledQuantity"), 4) < scaled(o.value("quantity"), 4) ? 1 : 0;
            expectFillsAddUp(o, o.value("noloadCoupon").toObject());
        }
        EXPECT_GT(partFilled, 0);
    }
    // The program's own fills: one share at a time of a security priced below a
    // dollar, whose amounts carry tenths of a cent, and board lots in Hong Kong,
    // while the markets trade.
    ZRTestBrokerage b;
    b.setQuoteClock(ZRTestMarketClock::tradingEverywhere());
    struct Case
    {
        const char *market, *stock, *price, *quantity;
        qint64 part;
    };
    for (const Case &c : {Case{"us", "MINI", "0.900", "5", 1}, Case{"hk", "00700", "", "500", 100}}) {
        SCOPED_TRACE(c.stock);
        QByteArray error;
        const QByteArray id = b.createOrder(kDemoUin, {{"marketCode", c.market}, {"stockCode", c.stock},
                                                      {"orderType", *c.price ? 3 : 2}, {"price", c.price},
                                                      {"quantity", c.quantity}, {"direction", 1}},
                                            error);
        ASSERT_FALSE(id.isEmpty()) << error.constData();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(b.fillOrder(kDemoUin, id, c.part));
        const QJsonObject o = *b.order(kDemoUin, id);
        EXPECT_EQ(o.value("orderStatus").toInt(), 60);
        ASSERT_FALSE(o.value("feeDetail").toObject().isEmpty());
        expectFillsAddUp(o, b.couponFor(kDemoUin, QLatin1String(c.market)).toObject());
    }
}

TEST(PlatformFills, AnAveragePriceRoundsHalfAwayFromZero)
{
    // One lot done a thousandth above the book's ask, the next at the ask:
    // the average stands half a thousandth above it and rounds up.
    ZRTestBrokerage b;
    const qint64 ask = b.bookTouch(QStringLiteral("HK"), QStringLiteral("00700")).ask;
    ASSERT_GT(ask, 0);
    b.addOrder(kDemoUin, QJsonObject{{"orderId", "7001"},
                                     {"marketCode", "HK"},
                                     {"stockCode", "00700"},
                                     {"currency", "HKD"},
                                     {"direction", 1},
                                     {"orderType", 3},
                                     {"price", ZRTestDecimal::text(ask + 10000, 3)},
                                     {"quantity", "300"},
                                     {"filledQuantity", "100"},
                                     {"orderStatus", 60},
                                     {"timeZone", "HKT"},
                                     {"submittedTimestamp", ZRTestMarketClock::kFixedPresentMs / 1000 - 600},
                                     {"transactionList",
                                      QJsonArray{ZRTestBrokerage::fillRowOf("HKD", ZRTestDecimal::text(ask + 1, 3), "100", "HKT",
                                                                            ZRTestMarketClock::kFixedPresentMs / 1000 - 590)}}});
    ASSERT_TRUE(b.fillOrder(kDemoUin, "7001", 100));
    const QJsonObject o = *b.order(kDemoUin, "7001");
    EXPECT_EQ(o.value("averageCost").toString(), ZRTestDecimal::text(ask + 1, 3));
    EXPECT_EQ(o.value("filledPrice").toString(), ZRTestDecimal::text(ask + 1, 3));
    const QJsonArray fills = o.value("transactionList").toArray();
    ASSERT_EQ(fills.size(), 2);
    EXPECT_EQ(fills.at(1)["filledTime"].toString(),
              ZRTestBrokerage::submittedTimeOf(QStringLiteral("HKT"), ZRTestMarketClock::kFixedPresentMs / 1000));
}

TEST(PlatformDemoAccounts, StandAtThePlatformsClockNotTheWallClock)
{
    // A platform clock half a year before the fixed present (a Wednesday
    // morning in Hong Kong, Tuesday evening in New York): every record of the
    // demo account is by then, each market's history ending at its own
    // yesterday on that clock.
    const qint64 now = QDateTime(QDate(2026, 6, 10), QTime(10, 15), QTimeZone("Asia/Hong_Kong")).toMSecsSinceEpoch();
    ZRTestBrokerage b;
    b.setQuoteClock(ZRTestMarketClock::fixedAt(now));
    b.addDemoUser(kDemoUin);
    QHash<QString, QDate> newestDone;
    int orders = 0;
    for (const QJsonObject &o : b.orders(kDemoUin, ZRTestBrokerage::OrderFilter{})) {
        ++orders;
        const qint64 at = o.value("submittedTimestamp").toInteger();
        EXPECT_LE(at * 1000, now) << o.value("submittedTime").toString().toStdString();
        for (const QJsonValue &f : o.value("transactionList").toArray()) {
            QDateTime filled = QDateTime::fromString(f["filledTime"].toString(), "yyyy-MM-dd HH:mm:ss");
            filled.setTimeZone(ZRTestBrokerage::timeZoneOf(o.value("timeZone").toString()));
            EXPECT_LE(filled.toMSecsSinceEpoch(), now) << f["filledTime"].toString().toStdString();
        }
        if (o.value("orderId").toString().toLongLong() < 9007199254750000LL) // not one of today's
            newestDone[clockOf(o)] = std::max(newestDone.value(clockOf(o)),
                                              ZRTestMarketClock::marketTime(clockOf(o), at * 1000).date());
    }
    EXPECT_GT(orders, 100);
    EXPECT_EQ(newestDone.value("hk"), QDate(2026, 6, 9));
    EXPECT_EQ(newestDone.value("us"), QDate(2026, 6, 8));
    // The mainland's exchanges see no order on some days: its newest is of its yesterday or the days before it.
    EXPECT_LE(newestDone.value("cn"), QDate(2026, 6, 9));
    EXPECT_GE(newestDone.value("cn"), QDate(2026, 6, 3));
    QByteArray error;
    const QJsonObject wealth = b.portfolio(kDemoUin).answer("/wealth/v2/OrderList", {{"start", 0}, {"count", 100000}},
                                                            QString::fromUtf8(b.defaultAccount(kDemoUin)->subAcctId), error);
    ASSERT_FALSE(wealth.value("list").toArray().isEmpty());
    for (const QJsonValue &w : wealth.value("list").toArray())
        EXPECT_LE(ZRTestOrderHistory::wealthSubmitted(w.toObject()).toMSecsSinceEpoch(), now)
            << w["submitTime"].toString().toStdString();
}

TEST_F(PlatformAccountFigures, WealthOrdersHoldTheUnitsTheirAmountBuysAtTheirPrice)
{
    for (const qint64 uin : users()) {
        SCOPED_TRACE(uin);
        const QJsonArray list = answer(uin, "/wealth/v2/OrderList", {{"start", 0}, {"count", 100000}}).value("list").toArray();
        ASSERT_GT(list.size(), 60);
        for (const QJsonValue &v : list) {
            const QJsonObject w = v.toObject();
            SCOPED_TRACE(w.value("orderNumber").toString().toStdString());
            // Texts in their units: units of the product, its price per unit, money to the cent.
            ASSERT_TRUE(w.value("applyQuantity").isString() && w.value("applyAmount").isString());
            const qint64 units = scaled(w.value("applyQuantity"), 4);
            const qint64 price = scaled(w.value("applyPrice"), 4);
            const qint64 gross = scaled(w.value("applyGrossAmount"), 2);
            ASSERT_GT(units, 0);
            ASSERT_GT(price, 0);
            EXPECT_EQ(scaled(w.value("applyAmount"), 2), gross);
            // The units bought at the price come to the amount, short of one ten-thousandth of a unit.
            const qint64 cost = units * price / 1000000;
            EXPECT_LE(cost, gross);
            EXPECT_GE(cost, gross - price / 1000000 - 1) << units << " x " << price;
            EXPECT_TRUE(w.value("orderStatus").toInt() >= -1 && w.value("orderStatus").toInt() <= 10);
        }
    }
}

TEST_F(PlatformAccountFigures, TheOffshoreYuanHasOneNameInEveryRecord)
{
    for (const qint64 uin : users()) {
        SCOPED_TRACE(uin);
        int yuanOrders = 0;
        for (const QJsonObject &o : brokerage->orders(uin, ZRTestBrokerage::OrderFilter{})) {
            EXPECT_EQ(yuanMisnamed(o), 0) << o.value("orderId").toString().toStdString();
            yuanOrders += o.value("currency").toString() == QLatin1String("CNH") ? 1 : 0;
        }
        EXPECT_GT(yuanOrders, 0);
        for (const char *path : {"/portfolio/v6/AssetsSummary", "/portfolio/v6/AssetsDetail", "/portfolio/v6/Holdings",
                                 "/wealth/v2/OrderList", "/portfolio/v6/CashFlow"})
            EXPECT_EQ(yuanMisnamed(answer(uin, path, {{"start", 0}, {"count", 100000}})), 0) << path;
    }
    const QJsonObject preview = brokerage->fillPreview(kDemoUin, {{"marketCode", "SH"}, {"stockCode", "600519"},
                                                                   {"price", "1500.00"}, {"quantity", "100"}, {"direction", 1}});
    EXPECT_EQ(preview.value("orderPreview").toObject().value("currency").toString(), QLatin1String("CNH"));
    // A mainland fund's quote names its currency the same way.
    ZRTestMarketData data;
    EXPECT_EQ(data.quote("sh510300").value("currency").toString(), QLatin1String("CNH"));
}

TEST_F(PlatformAccountFigures, CashFlowsMoveOnLiveInstrumentsAndOnTradingDays)
{
    const QList<QJsonObject> rows = ZRTestCashFlowHistory::generate(7, QDate(2026, 12, 16), "S");
    ASSERT_GT(rows.size(), 2000);
    QHash<QString, QString> names;
    int options = 0;
    for (const QJsonObject &row : rows) {
        const QDate day = QDate::fromString(row.value("tradeDate").toString().left(10), Qt::ISODate);
        ASSERT_TRUE(day.isValid()) << row.value("tradeDate").toString().toStdString();
        EXPECT_LT(day, QDate(2026, 12, 16));
        EXPECT_LE(day.dayOfWeek(), 5);
        const QString code = row.value("stockCode").toString();
        if (code.isEmpty())
            continue;
        // One name for one instrument.
        const QString name = row.value("stockName").toString();
        EXPECT_EQ(names.value(code, name), name) << code.toStdString();
        names.insert(code, name);
        // An option moves money before it expires, a note before it matures.
        if (row.value("productType").toInt() == 2) {
            ++options;
            const QDate expiry = QDate::fromString("20" + code.mid(4, 6), "yyyyMMdd");
            EXPECT_TRUE(expiry.isValid() && day <= expiry) << code.toStdString();
        }
        if (code.startsWith(QLatin1String("SN")))
            EXPECT_LE(day, QDate::fromString(code.mid(2), "yyyyMMdd")) << code.toStdString();
        // A listed security's on its market's trading days.
        const QString market = row.value("marketCode").toString().toLower();
        if (row.value("productType").toInt() == 1 && (market == "hk" || market == "us" || market == "sh" || market == "sz"))
            EXPECT_TRUE(ZRTestMarketClock::isTradingDay(ZRTestMarketClock::marketOf(market + code), day))
                << code.toStdString() << " " << day.toString(Qt::ISODate).toStdString();
    }
    EXPECT_GT(options, 0);
}

TEST_F(PlatformAccountFigures, FeePreviewTotalsAreTheirChargedRows)
{
    struct Case
    {
        const char *market, *code, *price, *quantity;
        int direction;
        const char *total;    // with the account's Hong Kong coupon waiving the commission
        const char *stampFee; // 0.1 % rounded up to the whole dollar; none on a fund
    };
    // 100 x 30.60 = 3 060.00: commission 3.00 (waived), platform 15.00,
    // clearing 2.00, stamp 4.00 (3.06 rounded up), trading fee 0.17, SFC 0.08, AFRC 0.00.
    const Case cases[] = {
        {"HK", "00700", "30.600", "100", 1, "21.25", "4.00"},
        {"HK", "00700", "30.000", "1000", 2, "49.56", "30.00"},
        {"HK", "00005", "63.150", "400", 1, "45.15", "26.00"},
        // An exchange-traded fund pays no stamp duty: 12 500.00 costs 15.00 + 2.00 + 0.71 + 0.34 + 0.02.
        {"HK", "02800", "25.000", "500", 1, "18.07", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " x " + c.quantity);
        const QJsonObject preview = brokerage->fillPreview(kDemoUin, {{"marketCode", c.market}, {"stockCode", c.code},
                                                                       {"price", c.price}, {"quantity", c.quantity},
                                                                       {"direction", c.direction}});
        const QJsonObject fees = preview.value("orderPreview").toObject().value("FeePreview").toObject();
        EXPECT_EQ(fees.contains("stampFee"), c.stampFee != nullptr);
        if (c.stampFee)
            EXPECT_EQ(fees.value("stampFee").toString(), QLatin1String(c.stampFee));
        qint64 charged = 0;
        for (auto it = fees.begin(); it != fees.end(); ++it)
            if (it.key() != QLatin1String("total") && it.key() != QLatin1String("commissionCharge"))
                charged += scaled(it.value(), 2);
        EXPECT_EQ(scaled(fees.value("total"), 2), charged);
        EXPECT_EQ(fees.value("total").toString(), QLatin1String(c.total));
    }
    // A rebate (the US coupon) is charged first: it stays in the total.
    const QJsonObject us = brokerage->fillPreview(kDemoUin, {{"marketCode", "US"}, {"stockCode", "AAPL"}, {"price", "100.00"},
                                                             {"quantity", "10"}, {"direction", 2}})
                               .value("orderPreview").toObject().value("FeePreview").toObject();
    qint64 all = 0;
    for (auto it = us.begin(); it != us.end(); ++it)
        if (it.key() != QLatin1String("total"))
            all += scaled(it.value(), 2);
    EXPECT_EQ(scaled(us.value("total"), 2), all);
    EXPECT_TRUE(us.contains("TAF") && us.contains("sfcLevy"));
}

TEST_F(PlatformAccountFigures, BuyingPowerFollowsTheAccountsCashAndHoldings)
{
    // A cash account buys with its cash; its maximum is its cash.
    const qint64 cash = brokerage->portfolio(kDemoUin).cashHundredths("HKD");
    ASSERT_GT(cash, 0);
    const QJsonObject power = brokerage->bidAskInfo(kDemoUin, {{"marketCode", "hk"}, {"stockCode", "00005"}, {"price", "60.000"},
                                                               {"subAccountId", QStringLiteral("M%1%2").arg(kDemoUin).arg(1)}});
    EXPECT_EQ(scaled(power.value("cashPurchasingPower"), 2), cash);
    EXPECT_EQ(power.value("maxPurchasePower"), power.value("cashPurchasingPower"));
    EXPECT_EQ(power.value("lotSize").toInt(), 400);
    EXPECT_EQ(power.value("cashQuantityBuy").toString().toLongLong(), cash / 100 / 60 / 400 * 400);
    // A margin account up to twice its equity.
    const QJsonObject margin = brokerage->bidAskInfo(kZRTestBusyUin, {{"marketCode", "us"}, {"stockCode", "AAPL"}, {"price", "100.00"},
                                                                      {"subAccountId", QStringLiteral("M%1%2").arg(kZRTestBusyUin).arg(2)}});
    const qint64 usd = brokerage->portfolio(kZRTestBusyUin).cashHundredths("USD");
    EXPECT_EQ(scaled(margin.value("maxPurchasePower"), 2),
              2 * usd + brokerage->portfolio(kZRTestBusyUin).holdingsValue("USD"));
    EXPECT_EQ(margin.value("lotSize").toInt(), 1);
    // The overview of a cash account: its maximum buying power is its cash buying power.
    const QJsonObject detail = answer(kDemoUin, "/portfolio/v6/AssetsDetail").value("assetsSummary").toObject();
    EXPECT_EQ(detail.value("maxPurchasingPower"), detail.value("cashPurchasingPower"));
}

TEST_F(PlatformAccountFigures, AccountTotalsAreTheSumsOfTheirCards)
{
    for (const qint64 uin : users()) {
        SCOPED_TRACE(uin);
        const QJsonObject summary = answer(uin, "/portfolio/v6/AssetsSummary");
        const QJsonObject total = summary.value("assetsSummary").toObject().value("totalAssets").toObject();
        const QJsonObject cards = summary.value("assetsBreakdown").toObject();
        ASSERT_FALSE(total.isEmpty());
        for (auto it = total.begin(); it != total.end(); ++it) {
            qint64 sum = 0;
            for (const char *card : {"universal", "option", "virtual"})
                sum += scaled(cards.value(QLatin1String(card)).toObject().value("totalAssets").toObject().value(it.key()), 2);
            EXPECT_EQ(scaled(it.value(), 2), sum) << it.key().toStdString();
        }
        // Each holding's weight is its value over the holdings', and they add up to the whole.
        const QJsonObject holdings = answer(uin, "/portfolio/v6/Holdings", {{"start", 0}, {"count", 100000}});
        qint64 weights = 0;
        qint64 value = 0;
        QList<QPair<qint64, qint64>> rows;
        for (const QJsonValue &h : holdings.value("list").toArray()) {
            const qint64 v = scaled(h["marketValue"], 2) * ZRTestExchangeRates::hkdPerUnit(h["currency"].toString());
            value += v;
            weights += scaled(h["positionRatio"], 2);
            rows.append({v, scaled(h["positionRatio"], 2)});
            // The delay flag is the quote's.
            const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(codeOf(h.toObject()));
            EXPECT_EQ(h["delay"].toBool(), listed && listed->delayed) << codeOf(h.toObject()).toStdString();
            EXPECT_FALSE(h["name"].toString().startsWith(QLatin1String("Holding")));
            // Gateway-shaped rows (a symbol sent empty) belong to the tests' fixtures.
            if (h.toObject().contains("symbol"))
                EXPECT_FALSE(h["symbol"].toString().isEmpty()) << codeOf(h.toObject()).toStdString();
        }
        for (const auto &[v, weight] : rows)
            EXPECT_EQ(weight, std::llround((long double)v * 10000 / (long double)value));
        EXPECT_NEAR(double(weights), 10000, double(rows.size()));
        if (uin == kZRTestBusyUin)
            EXPECT_EQ(rows.size(), 200);
    }
}
