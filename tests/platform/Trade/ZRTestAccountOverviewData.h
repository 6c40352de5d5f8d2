#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// What the account overview reads beyond the portfolio's own figures.

// The asset summary's breakdown: the universal account's figures as given,
// plus a US Pro (option) and a virtual-assets part in US dollars.
QJsonObject zrTestAssetsBreakdown(const QJsonObject &universal);
// The detail's figures the portfolio does not work out: the maximum buying
// power (twice the cash buying power, as on a margin line) and the excess
// liquidity (the cash buying power), added to `summary`.
void zrTestAddBuyingPowerFigures(QJsonObject &summary);
// Currency names the account may use beyond HKD, USD and CNH (EUR, JPY).
void zrTestAppendCurrencyNames(QJsonArray &list);
// The account type of a profile sub-account ("M<uin><index>", index 2 is the
// margin account): 2 for a margin account, else 1.
int zrTestAccountTypeOf(const QString &subAccountId);
