#pragma once
// What the brief card reads beyond the plain quote: the metric keys of each
// security kind, the US extended sessions, the related listings, the trading
// labels, exchange rates, the security's clock and trading status. Pure
// functions of their inputs, like the rest of the generated market data.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class ZRTestBriefData
{
public:
    // Adds to a generated quote the fields the brief card reads: the metrics
    // of its kind (by "third", the turnover rate from the day's volume), the
    // related listings (hk00700: an ADR of one share, trading at the share's
    // price in US dollars at the platform's rate; hk09988: a renminbi
    // counter at the share's price in renminbi), their names in the
    // language, and the trading status (hk00005 is suspended).
    static void addQuoteFields(QJsonObject &quote, const QString &code, const QString &language);
    // One unit of the first currency in the second ("HKD", "USD", "CNY"), as "/market/v1/forexPrice" answers it.
    static double rate(const char *from, const char *to);
    // Label fields the badges read: permission, exchange, connection, margin
    // and short rates.
    static void addLabelFields(QJsonObject &label, const QString &code);
    // [{"code", "rate", "date"}] of the six rates among `codes` (others left out).
    static QJsonArray forexRates(const QStringList &codes, qint64 date);
    // The security's own trading-status text; empty to use the market's.
    static QString securityStatusText(const QString &code);
    // Its trading status: kSuspendedStatus, kDelistedStatus, else 0 (trading).
    static int tradeStatus(const QString &code);
    static constexpr int kSuspendedStatus = 2;
    static constexpr int kDelistedStatus = 3;
};
