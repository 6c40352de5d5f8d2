#pragma once

#include "platform/Market/ZRTestMarketClock.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The demo users' order history as the trade and wealth gateways keep it:
// securities orders placed the way a trader places them in the Hong Kong,
// US and A-share markets on each market's trading days, every one done
// (filled, cancelled, part-filled then cancelled, failed, rejected,
// expired), with the order types each market takes, prices from that day's
// market on its grid, whole board lots (fractional US shares where
// fractional trading is offered), fills, fees and amounts that add up; and
// wealth orders of every wealth product type and status with their detail
// amounts. The same seed and days give the same rows.
namespace ZRTestOrderHistory {

struct Account
{
    qint64 clientId = 0;
    qint64 accountId = 0;
    QString subAccountId;
};

// The orders of the market-zone days from `oldest` up to each market's
// yesterday by the clock (the day before its own date at its own moment, so
// every one is done and none is dated after the moment), a few
// each trading day, ids from `firstId` upward, newest first; the fees of
// the last two trading days of a market are still settling.
QList<QJsonObject> securitiesOrders(quint32 seed, const QDate &oldest, const ZRTestMarketClock &clock, qint64 firstId,
                                    const Account &account);
// The wealth order statuses the client has a name for (-1 to 10 but 4 and
// 8): the only ones of the program's accounts.
const QList<int> &namedWealthStatuses();
// Every status a wealth gateway sends, -1 to 10, for a test's own fixture.
QList<int> everyWealthStatus();
// Wealth orders of product types 9, 1, 2, 3 and 4, one of each of
// `statuses` for each, some placed by the platform (source type 1),
// submitted before `today` about every fourth day, on business days (Hong
// Kong's trading days); newest first. Ids from 8800000000000100000 +
// `idOffset`, one per product and status.
QList<QJsonObject> wealthOrders(quint32 seed, const QDate &today, const QString &subAccountId, qint64 idOffset = 0,
                                const QList<int> &statuses = namedWealthStatuses());
// The moment a wealth order's "submitTime" names: wealth orders are Hong
// Kong's, their times on its clock.
QDateTime wealthSubmitted(const QJsonObject &order);
// Gives a wealth order its amounts: the gross amount applied for (hundredths),
// a fee of 1.5 % and the net amount for its direction, and, in a status that
// settles it (2, 3, 5, 6, 7, 9, 10), the same amounts and its "applyQuantity"
// as settled ones in its currency. An "applyAmount" it already has stays.
void addWealthAmounts(QJsonObject &order, qint64 grossHundredths);

} // namespace ZRTestOrderHistory
