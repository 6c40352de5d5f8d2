#pragma once
// The platform's one set of exchange rates, which the quote service
// ("/market/v1/forexPrice", the ADR and the renminbi counter) and the
// brokerage (amounts in every currency) both use: each currency's value in
// Hong Kong dollars, in ten-thousandths (US dollar 7.8000).
#include <QList>
#include <QMap>
#include <QString>

class ZRTestExchangeRates
{
public:
    // One unit in ten-thousandths of a Hong Kong dollar; 0 for a currency
    // without a rate. "CNY" and "CNH" share one.
    static qint64 hkdPerUnit(const QString &currency);
    // One unit of the first currency in the second; 0 when either has no rate.
    static double rate(const QString &from, const QString &to);
    // The currencies with a rate, Hong Kong dollar first.
    static const QList<QString> &currencies();
    // Amounts in hundredths of their currencies taken together, in
    // hundredths of each currency with a rate (half away from zero).
    static QMap<QString, qint64> inEveryCurrency(const QMap<QString, qint64> &hundredthsByCurrency);
};
