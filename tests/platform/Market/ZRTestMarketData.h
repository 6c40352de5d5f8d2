#pragma once
// Generated market data of the test platform: a handful of securities in the
// hk, us and cn markets with quotes, K-lines, minutes, ticks, order books,
// broker queues, option chains and market status. Every answer is a pure
// function of the inputs, so a fetched and a pushed quote agree.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class ZRTestMarketData
{
public:
    ZRTestMarketData();

    QStringList codes() const;
    // Codes whose quotes say "delay": the push service leaves them out, so a
    // client polls them (hk02800).
    static QStringList delayedCodes();
    bool hasCode(const QString &code) const;
    // "hk", "us" or "cn" from the code's prefix.
    static QString marketOf(const QString &code);

    // Full quote object of a code ("rawSymbol" = the code, "mkt" its market);
    // a US security traded overnight has a "nightQuote".
    QJsonObject quote(const QString &code) const;
    QJsonObject briefQuote(const QString &code) const;
    // Trading labels: usAAPL and usNVDA offer overnight trading and fractional
    // shares through every US channel, usTSLA overnight trading only.
    QJsonObject label(const QString &code) const;
    QJsonObject groupQuote(const QString &code) const;
    // {"status", "statusType", "qtTime", "desc", "delay"} of a market.
    QJsonObject marketStatus(const QString &market) const;
    void setMarketStatus(const QString &market, const QString &status, int statusType);
    // The `num` (at most 1 000) newest bars, oldest first, each low <= open,
    // close <= high. Minute kinds ("min1" ... "min60") are consecutive bars of
    // the market's trading sessions, packed yyyyMMddHHmm by their end and
    // ending at the data's moment in the market's time; daily and longer
    // kinds are consecutive trading days (weekdays), packed yyyyMMdd and
    // ending at the quote date.
    QJsonObject kline(const QString &code, const QString &ktype, int num) const;
    // {"min": [day...]} with `num` days of minutes, oldest first.
    QJsonObject dayMinutes(const QString &code, int num) const;
    // Ticks older than `beforeId` (-1: the newest), newest first, at most `count`;
    // ids run from 1 to tickCount().
    QJsonObject ticks(const QString &code, qint64 beforeId, int count) const;
    int tickCount() const { return m_tickCount; }
    void setTickCount(int count) { m_tickCount = count; }
    QJsonObject orderbook(const QString &code, int depth) const;
    QJsonObject brokerQueue(const QString &code) const;
    QJsonArray brokerNames() const;
    QJsonArray rank(int start, int count) const;
    QJsonObject optionChain(const QString &target) const;
    QJsonArray optionMarketStatus() const;
    // The tick-size tables: {"version", "data": {"<spread code>": [{"from",
    // "to", "value"}, ...]}}, prices in thousandths; codes 1 (the usual hk
    // bands), 3 and 5.
    QJsonObject spreadTables() const;

private:
    qint64 basePrice(const QString &code) const;

    QStringList m_codes;
    QJsonObject m_status;
    int m_tickCount = 120;
};
