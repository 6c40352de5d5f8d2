#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// The demo account's money movements as the portfolio gateway keeps them:
// every day's deposits, withdrawals, trades, dividends, fees, exchanges and
// product flows since 2012-01-01 in HKD, USD, CNH, EUR and GBP, with the odd
// shapes a gateway really sends among them (a padded currency, rows without
// a currency inside a day, "-0.00" and empty amounts, numbers as texts, a
// month-only date), and the cash-flow type list whose codes name them. The
// same seed and day give the same rows.
namespace ZRTestCashFlowHistory {

// Newest first, up to the day before `today`; every row carries "flowId",
// "tradeDate", "currency", "amount" and "flowType".
QList<QJsonObject> generate(quint32 seed, const QDate &today, const QString &subAccountId);
// "flowTypeList" (codes 100 to 240 and 900 with both Chinese names, some with
// sub-types) and "multiCurrencyList".
QJsonObject typeList();
// The movement that books one fill of an order: the order's currency, money
// out for a buy and in for a sell (quantity times price, in hundredths, half
// away from zero), its security and the fill time. `flowId` numbers it.
QJsonObject fillMovement(const QJsonObject &order, const QString &quantity, const QString &price,
                         const QDateTime &at, qint64 flowId);

} // namespace ZRTestCashFlowHistory
