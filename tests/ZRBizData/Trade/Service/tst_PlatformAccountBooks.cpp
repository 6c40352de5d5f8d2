// The test platform's accounts as accounts: at moments across the markets'
// days (before the open, each session, the lunch break, an auction, after
// the close, a weekend, a holiday) every demo account the program opens has
// orders of its own, a cash account sells only what it holds, wealth orders
// stand on business days in statuses the client names, every order carries
// its amount, each market's fee preview carries its own coupon, and a
// platform started again over its state file keeps its orders as they were.
#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/State/ZRTestPlatformState.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestDemoAccounts.h"
#include "platform/Trade/ZRTestFees.h"
#include "platform/Trade/ZRTestOrderHistory.h"
#include "platform/Trade/ZRTestTradeGateway.h"
#include "platform/UserCentre/ZRTestOrderDemoUsers.h"
#include "platform/UserCentre/ZRTestSecondDemoUser.h"
#include "platform/UserCentre/ZRTestUserCentre.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

struct BooksMoment
{
    const char *name;
    const char *tag; // the test's name of the moment
    QDateTime at;
};

void PrintTo(const BooksMoment &moment, std::ostream *os)
{
    *os << moment.name;
}

QDateTime booksAt(const char *zone, int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(zone));
}

// Around the fixed present (Wednesday 16 December 2026) and a weekend and a holiday after it.
const QList<BooksMoment> &booksMoments()
{
    static const QList<BooksMoment> moments = {
        {"before Hong Kong's open", "BeforeHongKongsOpen", booksAt("Asia/Hong_Kong", 2026, 12, 16, 8, 30)},
        {"Hong Kong's morning session", "HongKongsMorningSession", booksAt("Asia/Hong_Kong", 2026, 12, 16, 10, 15)},
        {"the lunch break", "TheLunchBreak", booksAt("Asia/Hong_Kong", 2026, 12, 16, 12, 30)},
        {"the mainland's closing auction", "TheMainlandsClosingAuction", booksAt("Asia/Shanghai", 2026, 12, 16, 14, 58)},
        {"Hong Kong's closing auction", "HongKongsClosingAuction", booksAt("Asia/Hong_Kong", 2026, 12, 16, 16, 5)},
        {"after the close, New York's pre-market", "AfterTheCloseNewYorksPreMarket", booksAt("America/New_York", 2026, 12, 16, 5, 0)},
        {"New York's regular session", "NewYorksRegularSession", booksAt("America/New_York", 2026, 12, 16, 11, 0)},
        {"a Saturday", "ASaturday", booksAt("Asia/Hong_Kong", 2026, 12, 19, 12, 0)},
        {"Christmas Day", "ChristmasDay", booksAt("Asia/Hong_Kong", 2026, 12, 25, 11, 0)},
    };
    return moments;
}

// The accounts the program opens, standing at a moment.
std::unique_ptr<ZRTestBrokerage> booksAccountsAt(const QDateTime &at)
{
    auto brokerage = std::make_unique<ZRTestBrokerage>();
    brokerage->setQuoteClock(ZRTestMarketClock::fixedAt(at.toMSecsSinceEpoch()));
    zrAddDemoAccounts(*brokerage);
    return brokerage;
}

QString booksCodeOf(const QJsonObject &o)
{
    return o.value("marketCode").toString().toLower() + o.value("stockCode").toString();
}

// A quantity or price as orders carry it (a text or a number), scaled; 0 for none.
qint64 booksScaled(const QJsonValue &value, int places)
{
    return ZRTestDecimal::parse(value.toVariant().toString(), places).value_or(0);
}

QJsonArray booksHoldings(ZRTestBrokerage &b, qint64 uin)
{
    QByteArray error;
    const QJsonObject holdings = b.portfolio(uin).answer("/portfolio/v6/Holdings", {{"start", 0}, {"count", 100000}},
                                                         QString::fromUtf8(b.defaultAccount(uin)->subAcctId), error);
    EXPECT_TRUE(error.isEmpty()) << error.constData();
    return holdings.value("list").toArray();
}

QList<QJsonObject> booksOpenSells(const ZRTestBrokerage &b, qint64 uin)
{
    ZRTestBrokerage::OrderFilter open;
    open.openOnly = true;
    QList<QJsonObject> sells;
    for (const QJsonObject &o : b.orders(uin, open))
        if (o.value("direction").toInt() == 2)
            sells.append(o);
    return sells;
}

QList<QJsonObject> booksWealthOrders(ZRTestBrokerage &b, qint64 uin)
{
    QByteArray error;
    const QJsonObject list = b.portfolio(uin).answer("/wealth/v2/OrderList", {{"start", 0}, {"count", 100000}},
                                                        QString::fromUtf8(b.defaultAccount(uin)->subAcctId), error);
    EXPECT_TRUE(error.isEmpty()) << error.constData();
    QList<QJsonObject> out;
    for (const QJsonValue &v : list.value("list").toArray())
        out.append(v.toObject());
    return out;
}

// Every order of every user at the moment is that user's own, on one of its
// accounts, and never the same order as another user's; so are the wealth orders.
void expectOrdersOfTheirOwn(ZRTestBrokerage &b)
{
    QHash<QString, qint64> ids;    // order id -> its user
    QHash<QString, qint64> orders; // what an order is -> its user
    QHash<QString, qint64> wealthIds;
    QHash<QString, qint64> wealth;
    for (const qint64 uin : zrDemoAccountUins()) {
        SCOPED_TRACE(uin);
        QSet<QString> accounts;
        for (const ZRTestBrokerage::Account &a : b.accounts(uin))
            accounts.insert(QString::fromUtf8(a.subAcctId));
        for (const QJsonObject &o : b.orders(uin, {})) {
            const QString id = o.value("orderId").toString();
            EXPECT_EQ(ids.value(id, uin), uin) << "order " << id.toStdString() << " is another user's too";
            ids.insert(id, uin);
            // On one of the user's own accounts.
            EXPECT_TRUE(accounts.contains(o.value("subAccountId").toString())) << id.toStdString();
            // Never the same order as another user's: security, side, quantity and moment.
            const QString what = QStringLiteral("%1 %2 %3 %4").arg(booksCodeOf(o)).arg(o.value("direction").toInt())
                                     .arg(o.value("quantity").toVariant().toString())
                                     .arg(o.value("submittedTimestamp").toInteger());
            EXPECT_EQ(orders.value(what, uin), uin) << what.toStdString() << " is another user's order too";
            orders.insert(what, uin);
        }
        for (const QJsonObject &w : booksWealthOrders(b, uin)) {
            const QString id = w.value("orderId").toString();
            EXPECT_EQ(wealthIds.value(id, uin), uin) << "wealth order " << id.toStdString() << " is another user's too";
            wealthIds.insert(id, uin);
            const QString what = QStringLiteral("%1 %2 %3 %4").arg(w.value("productCode").toString())
                                     .arg(w.value("orderDirection").toInt()).arg(w.value("applyAmount").toString(),
                                                                                w.value("submitTime").toString());
            EXPECT_EQ(wealth.value(what, uin), uin) << what.toStdString() << " is another user's wealth order too";
            wealth.insert(what, uin);
        }
    }
    EXPECT_GT(ids.size(), 20000);
}

// A cash account's working sells offer no more than it holds, and before
// each of today's fills it held what that fill sold.
void expectCashAccountsSellWhatTheyHold(ZRTestBrokerage &b)
{
    int cashAccounts = 0;
    const qint64 nowMs = b.quoteClock().nowMs();
    for (const qint64 uin : zrDemoAccountUins()) {
        if (b.defaultAccount(uin)->type != 1)
            continue; // a margin account
        SCOPED_TRACE(uin);
        ++cashAccounts;
        // Its holdings now, in ten-thousandths of a share.
        QMap<QString, qint64> held;
        for (const QJsonValue &h : booksHoldings(b, uin))
            if (h["productType"].toInt() == ZRTestPortfolio::stockProductType(h["marketCode"].toString()))
                held[booksCodeOf(h.toObject())] += booksScaled(h["quantityAvail"], 4);
        // Its working sells offer no more than it holds.
        QMap<QString, qint64> offered;
        for (const QJsonObject &o : booksOpenSells(b, uin))
            offered[booksCodeOf(o)] += booksScaled(o.value("quantity"), 4) - booksScaled(o.value("filledQuantity"), 4);
        for (auto it = offered.cbegin(); it != offered.cend(); ++it)
            EXPECT_LE(it.value(), held.value(it.key())) << it.key().toStdString() << " is sold without being held";
        // Today's fills (on each market's date now: the past ones end the day
        // before) taken back from the newest: before each sell it held what it sold.
        struct Fill
        {
            qint64 atSecs;
            QString code;
            qint64 quantity; // a sell below zero
        };
        QList<Fill> fills;
        for (const QJsonObject &o : b.orders(uin, {})) {
            const QString market = ZRTestMarketClock::marketOf(booksCodeOf(o));
            const qint64 placed = o.value("submittedTimestamp").toInteger() * 1000;
            if (ZRTestMarketClock::marketTime(market, placed).date() != ZRTestMarketClock::marketTime(market, nowMs).date())
                continue;
            const QTimeZone zone = ZRTestBrokerage::timeZoneOf(o.value("timeZone").toString());
            for (const QJsonValue &f : o.value("transactionList").toArray()) {
                QDateTime filled = QDateTime::fromString(f["filledTime"].toString(), "yyyy-MM-dd HH:mm:ss");
                filled.setTimeZone(zone);
                const qint64 part = booksScaled(f["filledQuantity"], 4);
                fills.append({filled.toSecsSinceEpoch(), booksCodeOf(o), o.value("direction").toInt() == 2 ? -part : part});
            }
        }
        std::sort(fills.begin(), fills.end(), [](const Fill &a, const Fill &c) { return a.atSecs > c.atSecs; });
        QMap<QString, qint64> position = held;
        for (const Fill &f : fills) {
            position[f.code] -= f.quantity;
            EXPECT_GE(position.value(f.code), f.quantity < 0 ? -f.quantity : 0)
                << f.code.toStdString() << " at " << f.atSecs << ": more than it held";
        }
    }
    EXPECT_GT(cashAccounts, 0);
}

// Wealth orders stand on business days up to the moment, in the statuses the
// client names, every one of them.
void expectWealthOrdersOnBusinessDays(ZRTestBrokerage &b, const QDateTime &moment)
{
    const QSet<int> named(ZRTestOrderHistory::namedWealthStatuses().cbegin(),
                          ZRTestOrderHistory::namedWealthStatuses().cend());
    for (const qint64 uin : zrDemoAccountUins()) {
        SCOPED_TRACE(uin);
        QSet<int> statuses;
        for (const QJsonObject &w : booksWealthOrders(b, uin)) {
            const QDateTime at = ZRTestOrderHistory::wealthSubmitted(w);
            ASSERT_TRUE(at.isValid()) << w.value("orderNumber").toString().toStdString();
            EXPECT_TRUE(ZRTestMarketClock::isTradingDay(QStringLiteral("hk"), at.date()))
                << w.value("orderNumber").toString().toStdString() << " on " << at.toString(Qt::ISODate).toStdString();
            EXPECT_LE(at.toMSecsSinceEpoch(), moment.toMSecsSinceEpoch());
            const int status = w.value("orderStatus").toInt();
            EXPECT_TRUE(named.contains(status)) << w.value("orderNumber").toString().toStdString() << " " << status;
            statuses.insert(status);
        }
        EXPECT_EQ(statuses, named);
    }
}

// A limit order is worth its price times its quantity, to the cent; a market
// order what it traded for, nothing before it traded.
void expectAmount(const QJsonObject &o)
{
    const std::string amount = o.value("orderAmount").toString().toStdString();
    const QString price = o.value("price").toString();
    const std::string id = o.value("orderId").toString().toStdString();
    if (!price.isEmpty()) {
        const qint64 hundredths = zrTestRounded(booksScaled(price, 4), booksScaled(o.value("quantity"), 4), 1000000);
        EXPECT_EQ(amount, ZRTestFees::money(hundredths).toStdString()) << id;
    } else if (!o.value("transactionList").toArray().isEmpty()) {
        EXPECT_EQ(amount, o.value("filledAmount").toString().toStdString()) << id;
    } else {
        EXPECT_TRUE(amount.empty()) << id;
    }
}

class PlatformAccountBooksAt : public ::testing::TestWithParam<BooksMoment>
{
};

} // namespace

// One platform per moment, its accounts built once for every invariant.
TEST_P(PlatformAccountBooksAt, OrdersOfTheirOwnSoldFromHoldingsOnBusinessDaysWithTheirAmounts)
{
    const std::unique_ptr<ZRTestBrokerage> b = booksAccountsAt(GetParam().at);
    {
        SCOPED_TRACE("each account's orders are its own");
        expectOrdersOfTheirOwn(*b);
    }
    {
        SCOPED_TRACE("a cash account sells only what it holds");
        expectCashAccountsSellWhatTheyHold(*b);
    }
    {
        SCOPED_TRACE("wealth orders stand on business days in statuses the client names");
        expectWealthOrdersOnBusinessDays(*b, GetParam().at);
    }
    SCOPED_TRACE("every order carries its amount");
    for (const qint64 uin : zrDemoAccountUins()) {
        SCOPED_TRACE(uin);
        for (const QJsonObject &o : b->orders(uin, {}))
            expectAmount(o);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, PlatformAccountBooksAt, ::testing::ValuesIn(booksMoments()),
                         [](const ::testing::TestParamInfo<BooksMoment> &info) { return std::string(info.param.tag); });

// The writes: a sell of more than the cash account holds is refused with its
// reason, a modify that would offer more too; a margin account is not held to it.
TEST(PlatformAccountBooks, ACashAccountSellsOnlyWhatItHolds)
{
    const std::unique_ptr<ZRTestBrokerage> b = booksAccountsAt(booksMoments().at(1).at);
    // It has working sells of its own to be held to.
    EXPECT_FALSE(booksOpenSells(*b, kZRTestSecondDemoUin).isEmpty());
    const qint64 held = booksScaled(b->portfolio(kZRTestSecondDemoUin).holding("HK", "00700")->value("quantityAvail"), 4) / 10000;
    ASSERT_GT(held, 0);
    const QString cash = QString::fromUtf8(b->defaultAccount(kZRTestSecondDemoUin)->subAcctId);
    const auto sell = [&](qint64 uin, const QString &subAccount, const char *stock, qint64 quantity) {
        QByteArray error;
        const QByteArray id = b->createOrder(uin, {{"marketCode", "HK"}, {"stockCode", stock}, {"orderType", 3},
                                                   {"price", ZRTestDecimal::text(b->bookTouch("HK", stock).ask, 3)},
                                                   {"quantity", QString::number(quantity)}, {"direction", 2},
                                                   {"subAccountId", subAccount}},
                                             error);
        return std::make_pair(id, error);
    };
    EXPECT_TRUE(sell(kZRTestSecondDemoUin, cash, "00700", held + 100).first.isEmpty());
    EXPECT_TRUE(sell(kZRTestSecondDemoUin, cash, "00700", held + 100).second.contains("can be sold"));
    EXPECT_TRUE(sell(kZRTestSecondDemoUin, cash, "03690", 100).first.isEmpty()) << "a security it does not hold";
    const QByteArray placed = sell(kZRTestSecondDemoUin, cash, "00700", held).first;
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_TRUE(sell(kZRTestSecondDemoUin, cash, "00700", 100).first.isEmpty()) << "all of it is offered already";
    QByteArray error;
    EXPECT_TRUE(b->modifyOrder(kZRTestSecondDemoUin, {{"orderId", QString::fromLatin1(placed)},
                                                      {"quantity", QString::number(held + 100)}},
                               error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(b->modifyOrder(kZRTestSecondDemoUin, {{"orderId", QString::fromLatin1(placed)},
                                                       {"quantity", QString::number(held)}},
                                error)
                     .isEmpty())
        << error.constData();
    const QString margin = QString::fromUtf8(b->defaultAccount(kZRTestBusyUin)->subAcctId);
    ASSERT_EQ(b->defaultAccount(kZRTestBusyUin)->type, 2);
    EXPECT_FALSE(sell(kZRTestBusyUin, margin, "03690", 100000).first.isEmpty());
}

TEST(PlatformAccountBooks, EveryWealthStatusComesInATestsOwnFixture)
{
    const QList<int> &named = ZRTestOrderHistory::namedWealthStatuses();
    EXPECT_FALSE(named.contains(4) || named.contains(8));
    const QList<QJsonObject> fixture = ZRTestOrderHistory::wealthOrders(7, QDate(2026, 12, 16), "S-1", 0,
                                                                        ZRTestOrderHistory::everyWealthStatus());
    QSet<int> every;
    QSet<QString> ids;
    for (const QJsonObject &w : fixture) {
        every.insert(w.value("orderStatus").toInt());
        ids.insert(w.value("orderId").toString());
    }
    EXPECT_EQ(every.size(), 12);
    EXPECT_EQ(ids.size(), fixture.size());
}

TEST(PlatformAccountBooks, TheProgramsWritesCarryTheirAmounts)
{
    // The program's writes and fills: a fractional limit order, a modified
    // one, a market order once it traded.
    const std::unique_ptr<ZRTestBrokerage> b = booksAccountsAt(booksMoments().at(1).at);
    QByteArray error;
    const QByteArray fraction = b->createOrder(kZRTestDemoUin, {{"marketCode", "US"}, {"stockCode", "AAPL"}, {"orderType", 3},
                                                                {"price", "100.01"}, {"quantity", "0.5"}, {"direction", 1}},
                                               error);
    ASSERT_FALSE(fraction.isEmpty()) << error.constData();
    expectAmount(*b->order(kZRTestDemoUin, fraction));
    ASSERT_FALSE(b->modifyOrder(kZRTestDemoUin, {{"orderId", QString::fromLatin1(fraction)}, {"quantity", "1.25"}}, error).isEmpty())
        << error.constData();
    expectAmount(*b->order(kZRTestDemoUin, fraction));
    EXPECT_EQ(b->order(kZRTestDemoUin, fraction)->value("orderAmount").toString(), QStringLiteral("125.01"));
    const QByteArray market = b->createOrder(kZRTestDemoUin, {{"marketCode", "HK"}, {"stockCode", "00700"}, {"orderType", 2},
                                                              {"quantity", "200"}, {"direction", 1}},
                                             error);
    ASSERT_FALSE(market.isEmpty()) << error.constData();
    expectAmount(*b->order(kZRTestDemoUin, market));
    ASSERT_TRUE(b->fillOrder(kZRTestDemoUin, market, 100));
    expectAmount(*b->order(kZRTestDemoUin, market));
    EXPECT_FALSE(b->order(kZRTestDemoUin, market)->value("orderAmount").toString().isEmpty());
}

TEST(PlatformAccountBooks, EachMarketsFeePreviewCarriesItsOwnCoupon)
{
    const std::unique_ptr<ZRTestBrokerage> b = booksAccountsAt(booksMoments().at(1).at);
    struct Case
    {
        const char *market, *code, *coupon;
    };
    for (const Case &c : {Case{"HK", "00700", "hk"}, Case{"US", "AAPL", "us"}, Case{"SH", "600519", "cn"},
                          Case{"SZ", "000001", "cn"}}) {
        SCOPED_TRACE(c.market);
        for (const qint64 uin : zrDemoAccountUins()) {
            for (const int direction : {1, 2}) {
                const QJsonObject preview = b->fillPreview(uin, {{"marketCode", c.market}, {"stockCode", c.code},
                                                                 {"price", "100.00"}, {"quantity", "100"},
                                                                 {"direction", direction}});
                EXPECT_EQ(preview.value("noloadCoupon").toObject(), b->coupons(uin).value(c.coupon).toObject());
                // Only its market's fee rows.
                QSet<QString> rows;
                for (const ZRTestFees::Row &row : ZRTestFees::of(c.market, c.code, direction, 1000000, 1000000))
                    rows.insert(row.key);
                rows.insert(QStringLiteral("total"));
                const QStringList keys = preview.value("orderPreview").toObject().value("FeePreview").toObject().keys();
                EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()), rows);
            }
        }
    }
}

// Before Hong Kong's open, in its morning session and on a Saturday: one
// platform per moment, as each builds ten years of orders twice.
class PlatformAccountBooksRestart : public ::testing::TestWithParam<BooksMoment>
{
};

TEST_P(PlatformAccountBooksRestart, APlatformStartedAgainOverItsStateFileKeepsItsOrdersAsTheyWere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BooksMoment &m = GetParam();
    const QString file = dir.filePath(QStringLiteral("state.json"));
    // The first start, a fill of its writes saved.
    ZRTestUserCentre centre;
    ZRTestTradeGateway gateway(centre);
    gateway.withBrokerage([&m](ZRTestBrokerage &b) {
        b.setQuoteClock(ZRTestMarketClock::fixedAt(m.at.toMSecsSinceEpoch()));
        zrAddDemoAccounts(b);
    });
    QByteArray error;
    QByteArray created;
    gateway.withBrokerage([&](ZRTestBrokerage &b) {
        // A limit at the last trade: a market order is refused while the market is shut.
        created = b.createOrder(kZRTestDemoUin, {{"marketCode", "HK"}, {"stockCode", "00700"}, {"orderType", 3},
                                                 {"price", b.quotePrice("HK", "00700")}, {"quantity", "100"},
                                                 {"direction", 1}},
                                error);
    });
    ASSERT_FALSE(created.isEmpty()) << error.constData();
    ASSERT_TRUE(gateway.fillOrder(kZRTestDemoUin, created, 100));
    ZRTestPlatformState first(file, centre, gateway);
    ASSERT_TRUE(first.save());

    // Started again 25 minutes later, as the program does: the file first,
    // the accounts as of its moment, then what the file holds.
    const qint64 later = m.at.toMSecsSinceEpoch() + 25 * 60 * 1000;
    ZRTestUserCentre centreAgain;
    ZRTestTradeGateway gatewayAgain(centreAgain);
    ZRTestPlatformState again(file, centreAgain, gatewayAgain);
    ASSERT_TRUE(again.load());
    ASSERT_TRUE(again.accountsMoment().has_value());
    gatewayAgain.withBrokerage([&](ZRTestBrokerage &b) {
        b.setQuoteClock(ZRTestMarketClock::fixedAt(later));
        b.setAccountsMoment(*again.accountsMoment());
        zrAddDemoAccounts(b);
    });
    again.apply();
    EXPECT_EQ(again.snapshot(), first.snapshot());
    for (const qint64 uin : zrDemoAccountUins()) {
        SCOPED_TRACE(uin);
        QList<QJsonObject> before;
        QList<QJsonObject> after;
        QList<QJsonObject> wealthBefore;
        QList<QJsonObject> wealthAfter;
        gateway.withBrokerage([&](ZRTestBrokerage &b) {
            before = b.orders(uin, {});
            wealthBefore = booksWealthOrders(b, uin);
        });
        gatewayAgain.withBrokerage([&](ZRTestBrokerage &b) {
            after = b.orders(uin, {});
            wealthAfter = booksWealthOrders(b, uin);
        });
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            EXPECT_EQ(after.at(i), before.at(i)) << before.at(i).value("orderId").toString().toStdString();
        EXPECT_EQ(wealthAfter, wealthBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, PlatformAccountBooksRestart,
                         ::testing::Values(booksMoments().at(0), booksMoments().at(1), booksMoments().at(7)),
                         [](const ::testing::TestParamInfo<BooksMoment> &info) { return std::string(info.param.tag); });
