#pragma once

#include "platform/Market/ZRTestMarketClock.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The demo account's money movements as the portfolio gateway keeps them:
// the business days' deposits, withdrawals, trades, dividends, fees,
// exchanges and product flows since 2012-01-01 in HKD, USD, CNH, EUR and
// GBP, a listed security's on its market's trading days at that day's
// prices, an option's or a note's only while it is alive, and the
// cash-flow type list whose codes name them. The same seed and day give the
// same rows.
namespace ZRTestCashFlowHistory {

// Newest first, up to the day before `today`; every row carries "flowId",
// "tradeDate", "currency", "amount" and "flowType".
QList<QJsonObject> generate(quint32 seed, const QDate &today, const QString &subAccountId);
// The same up to the day before the account's today on the clock (Hong
// Kong's date at its moment), a listed security's up to the day before its
// own market's date.
QList<QJsonObject> generate(quint32 seed, const ZRTestMarketClock &clock, const QString &subAccountId);
// A test fixture, not part of the platform's own run: movements in the odd
// shapes a gateway really sends (a padded currency, rows without a currency
// inside a day, "-0.00" and empty amounts, a number for a text, a
// month-only date, a trade without its market), each on a day of its own.
QList<QJsonObject> oddShapes(const QString &subAccountId);
// "flowTypeList" (codes 100 to 240 and 900 with both Chinese names, some with
// sub-types) and "multiCurrencyList".
QJsonObject typeList();
// A row in a language tag ("zhTc", "en"; anything else simplified Chinese,
// which the rows carry): its security's name, its business type and its
// remark; what the tables do not name stays as it is.
QJsonObject inLanguage(QJsonObject row, const QString &language);
// The movement that books one fill of an order: the order's currency, money
// out for a buy and in for a sell (quantity times price, in hundredths, half
// away from zero), its security and the fill time on its market's clock. `flowId` numbers it.
QJsonObject fillMovement(const QJsonObject &order, const QString &quantity, const QString &price,
                         const QDateTime &at, qint64 flowId);

} // namespace ZRTestCashFlowHistory
