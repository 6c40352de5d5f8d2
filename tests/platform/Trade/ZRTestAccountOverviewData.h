#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// What the account overview reads beyond the portfolio's own figures.

// The asset summary's breakdown: the universal account's figures as given,
// plus a US Pro (option) and a virtual-assets part held in US dollars,
// each in every currency at the platform's rates.
QJsonObject zrTestAssetsBreakdown(const QJsonObject &universal);
// The total of the breakdown's cards, in every currency: what the overview's
// total shows.
QJsonObject zrTestBreakdownTotal(const QJsonObject &breakdown);
// The detail's figures the portfolio does not work out, added to `summary`:
// the maximum buying power (a cash account's is its cash buying power, a
// margin account's twice its cash and its holdings' value besides, as a
// line of half the value lends) and the excess liquidity (the cash buying
// power).
void zrTestAddBuyingPowerFigures(QJsonObject &summary, bool margin);
// Currency names the account may use beyond HKD, USD and CNH (EUR, JPY).
void zrTestAppendCurrencyNames(QJsonArray &list);
// The account type of a profile sub-account ("M<uin><index>", index 2 is the
// margin account): 2 for a margin account, else 1.
int zrTestAccountTypeOf(const QString &subAccountId);
