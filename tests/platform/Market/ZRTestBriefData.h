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
    // Adds to a generated quote at a moment the fields the brief card
    // reads, each in the unit its reader divides by: the metrics of its kind
    // (by "third"), worked out from the security's own figures (its shares,
    // earnings, book value and the dividend of its price walk) at the
    // quote's price, the 52-week range and period changes from its daily
    // closes, the volume ratio against its last five days, the bid-ask
    // ratio of its order book then, the related listings (hk00700: an ADR
    // of one share, trading at the share's price in US dollars at the
    // platform's rate; hk09988: a renminbi counter at the share's price in
    // renminbi) with their names in the language, and the trading status
    // (hk00005 is suspended).
    static void addQuoteFields(QJsonObject &quote, const QString &code, const QString &language,
                               qint64 msecsSinceEpoch);
    // The bid-ask ratio ("bidAskRatio", hundredths of a percent) of the
    // code's order book at a moment: its buy share less its sell share.
    static qint64 bidAskRatio(const QString &code, qint64 msecsSinceEpoch);
    // Whether the company earns a profit (the label's "isProfit"): every one but usTSLA.
    static bool isProfitable(const QString &code);
    // Label fields the badges read: permission, exchange, connection, margin
    // and short rates.
    static void addLabelFields(QJsonObject &label, const QString &code);
    // [{"code", "rate", "date"}] of the six rates among `codes` (others left
    // out), at the platform's rates (ZRTestExchangeRates).
    static QJsonArray forexRates(const QStringList &codes, qint64 date);
    // The security's own trading-status text; empty to use the market's.
    static QString securityStatusText(const QString &code);
    // Its trading status: kSuspendedStatus, kDelistedStatus, else 0 (trading).
    static int tradeStatus(const QString &code);
    static constexpr int kSuspendedStatus = 2;
    static constexpr int kDelistedStatus = 3;
};
