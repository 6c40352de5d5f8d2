#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

// The demo user's long order history as the trade and wealth gateways keep
// it: securities orders of every status, order type and product type in the
// Hong Kong, US and A-share markets (one to three fills, fees per market
// with refunds, coupons and the three fee states, fractional US
// quantities), and wealth orders of every wealth product type and status
// with their detail amounts. The same seed and day give the same rows.
namespace ZRTestOrderHistory {

struct Account
{
    qint64 clientId = 0;
    qint64 accountId = 0;
    QString subAccountId;
};

// `count` orders, one to three a day going back from `newest` (market-zone
// dates), ids from `firstId` upward, newest first.
QList<QJsonObject> securitiesOrders(quint32 seed, const QDate &newest, int count, qint64 firstId,
                                    const Account &account);
// Wealth orders of product types 9, 1, 2, 3 and 4, every status from -1 to 10
// for each, some placed by the platform (source type 1), submitted before
// `today`; newest first.
QList<QJsonObject> wealthOrders(quint32 seed, const QDate &today, const QString &subAccountId);
// Gives a wealth order its amounts: the gross amount applied for (hundredths),
// a fee of 1.5 % and the net amount for its direction, and, in a status that
// settles it (2, 3, 5, 6, 7, 9, 10), the same amounts and its "applyQuantity"
// as settled ones in its currency. An "applyAmount" it already has stays.
void addWealthAmounts(QJsonObject &order, qint64 grossHundredths);

} // namespace ZRTestOrderHistory
