#include "platform/Trade/ZRTestPositionBook.h"

#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestOrderHistory.h"
#include "platform/Trade/ZRTestPortfolio.h"

#include <QDateTime>
#include <QJsonObject>

#include <algorithm>

namespace {

struct PositionBookMarket
{
    const char *market;
    const char *currency;
    const char *orderCurrency;
    const char *zone;
    int productType;
};

const PositionBookMarket kPositionBookMarkets[] = {
    {"HK", "HKD", "HKD", "HKT", 5},
    {"US", "USD", "USD", "EST", 6},
    {"SH", "CNH", "CNY", "CST", 7},
    {"SZ", "CNH", "CNY", "CST", 7},
};

QString positionBookCode(int market, int n)
{
    switch (market) {
    case 0:
        return QStringLiteral("%1").arg(3000 + n, 5, 10, QLatin1Char('0'));
    case 1:
        return QStringLiteral("ZR%1").arg(QChar(QLatin1Char('A' + n % 26))) + QString::number(n / 26);
    case 2:
        return QString::number(688000 + n);
    default:
        return QStringLiteral("%1").arg(2000 + n, 6, 10, QLatin1Char('0'));
    }
}

} // namespace

void zrAddTodayWealthOrders(ZRTestPortfolio &side, const QDate &today, const QString &subAccountId)
{
    const int statuses[] = {0, 1, 3, 5, 2, 6, 7, 9, 10};
    int n = 0;
    for (int status : statuses) {
        const QDateTime at(today, QTime(9, 30).addSecs(n * 900));
        QJsonObject order{{"orderId", QString::number(8800000000000200000LL + n)},
                             {"orderNumber", QStringLiteral("WT%1").arg(300000 + n)},
                             {"productType", 1 + n % 3},
                             {"productCode", QStringLiteral("HK00004479%1").arg(40 + n)},
                             {"productName", QStringLiteral("Global Income Fund %1").arg(QChar(QLatin1Char('A' + n)))},
                             {"currency", n % 2 ? "HKD" : "USD"},
                             {"applyCurrency", n % 2 ? "HKD" : "USD"},
                             {"orderDirection", 1 + n % 2},
                             {"orderStatus", status},
                             {"applyQuantity", QStringLiteral("%1.5000").arg(40 + n * 10)},
                             {"applyPrice", "101.2500"},
                             {"feeRate", "0.010"},
                             {"submitTime", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                             {"account", subAccountId}};
        ZRTestOrderHistory::addWealthAmounts(order, (5000 + n * 2500) * 100);
        side.addWealthOrder(order);
        ++n;
    }
}

void zrFillPositionBook(ZRTestBrokerage &brokerage, qint64 uin, int holdings, int openOrders)
{
    const std::optional<ZRTestBrokerage::Account> account = brokerage.defaultAccount(uin);
    if (!account)
        return;
    const QString subAccount = QString::fromUtf8(account->subAcctId);
    ZRTestPortfolio &side = brokerage.portfolio(uin);

    // Holdings: the generated ones plus whole-unit positions, each costing a
    // little more or less than its security's anchor price.
    QJsonObject probe{{"start", 0}, {"count", 100000}};
    QByteArray error;
    const int held = side.answer("/portfolio/v6/Holdings", probe, subAccount, error).value("total").toInt();
    for (int n = 0; n < holdings - held; ++n) {
        const PositionBookMarket &m = kPositionBookMarkets[n % 4];
        const QString code = positionBookCode(n % 4, n / 4);
        const qint64 quantity = 100 * (1 + n % 9);
        side.addHolding({{"stockCode", code},
                         {"symbol", QString(code + QLatin1Char('.') + QLatin1String(m.market))},
                         {"name", QStringLiteral("Holding %1").arg(n + 1)},
                         {"marketCode", m.market},
                         {"currency", m.currency},
                         {"productType", m.productType},
                         {"quantity", quantity},
                         {"quantityAvail", quantity},
                         {"cost", ZRTestPortfolio::costNear(QLatin1String(m.market), code, 100 + (n % 7 - 3) * 2, 100)},
                         {"subAccountId", subAccount},
                         {"buyAble", true},
                         {"sellAble", true},
                         {"multiplier", 1},
                         {"type", 1}});
    }

    // Open orders of today, cycling the open statuses.
    ZRTestBrokerage::OrderFilter open;
    open.openOnly = true;
    const int opened = int(brokerage.orders(uin, open).size());
    const QList<int> &statuses = ZRTestBrokerage::openStatuses();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int n = 0; n < openOrders - opened; ++n) {
        const PositionBookMarket &m = kPositionBookMarkets[n % 4];
        // Every one of today, however early in the day it is.
        const qint64 earliest = ZRTestBrokerage::startOfToday(QLatin1String(m.zone), now);
        const qint64 at = std::max(now - 20 * (n + 1), earliest + (now - earliest) * (openOrders - n) / (openOrders + 1));
        const int status = statuses.at(n % statuses.size());
        QJsonObject order{{"orderId", QString::number(9007199254800000LL + n)},
                          {"orderNumber", QStringLiteral("B%1").arg(500000 + n)},
                          {"direction", 1 + n % 2},
                          {"orderType", 1 + n % 3},
                          {"marketCode", m.market},
                          {"stockCode", positionBookCode(n % 4, n % 40)},
                          {"name", QStringLiteral("Holding %1").arg(n % 40 + 1)},
                          {"currency", m.orderCurrency},
                          {"price", QStringLiteral("%1.%2").arg(10 + n % 90).arg(n % 100, 2, 10, QLatin1Char('0'))},
                          {"quantity", 100 * (1 + n % 5)},
                          {"filledQuantity", status == 60 ? 100 : 0},
                          {"orderStatus", status},
                          {"isOpenOrder", 1},
                          {"canCancel", status == 22 || status == 23 ? 0 : 1},
                          {"timeZone", m.zone},
                          {"productType", 1},
                          {"clientId", account->cltId},
                          {"accountId", account->acctId},
                          {"subAccountId", subAccount},
                          {"submittedTimestamp", at}};
        if (status != 60)
            order.insert("canModify", 1);
        brokerage.addOrder(uin, order);
    }
}
