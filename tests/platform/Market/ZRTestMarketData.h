#pragma once
// Generated market data of the test platform: a handful of securities in the
// hk, us and cn markets with quotes, K-lines, minutes, ticks, order books,
// broker queues, option chains and market status. Every answer is a pure
// function of the inputs and the market clock's moment, so a fetched and a
// pushed quote agree. Quotes and K-lines follow each code's price walk.
#include "platform/Market/ZRTestMarketClock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QSet>
#include <QStringList>

class ZRTestMarketData
{
public:
    ZRTestMarketData();

    // The fixed present unless set (the program runs on the real clock).
    void setClock(const ZRTestMarketClock &clock) { m_clock = clock; }
    const ZRTestMarketClock &clock() const { return m_clock; }

    QStringList codes() const;
    // Codes whose quotes say "delay": the push service leaves them out, so a
    // client polls them (hk02800).
    static QStringList delayedCodes();
    bool hasCode(const QString &code) const;
    // Codes quoted besides the table's (generated watch-list rows), with generated names.
    void addQuotedCodes(const QStringList &codes);
    // "hk", "us" or "cn" from the code's prefix.
    static QString marketOf(const QString &code);

    // Full quote object of a code ("rawSymbol" = the code, "mkt" its market)
    // at the clock's moment: the live price of the walk and the day so far;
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
    // The `num` (at most 1 000) newest bars ending at or before `time` (0:
    // the newest; yyyyMMdd, yyyyMMddHHmm or epoch milliseconds), oldest
    // first, each low <= open, close <= high, in the adjustment `right`
    // names ("noward", "forward", "backward"). Minute kinds ("min1" ...
    // "min60") are the bars of the market's trading sessions, packed
    // yyyyMMddHHmm by their end, the running one included; daily bars are
    // trading days (weekdays) back to 2005-01-03 and longer kinds their
    // weeks, months, quarters and years, each packed by its newest day. The
    // newest bar closes at the live price.
    QJsonObject kline(const QString &code, const QString &ktype, int num, qint64 time = 0,
                      const QString &right = QString()) const;
    // {"min": [day...]} with `num` days of minutes, oldest first.
    QJsonObject dayMinutes(const QString &code, int num, const QString &ts = {}) const;
    // Ticks older than `beforeId` (-1: the newest), newest first, at most `count`;
    // ids run from 1 to tickCount(). A tick count of 0 serves the generated
    // sessions of ZRTestTickData instead, by "ts".
    QJsonObject ticks(const QString &code, qint64 beforeId, int count, const QString &ts = {}) const;
    // The volume traded at each price of the code's day (ZRTestTickData).
    QJsonObject tradestats(const QString &code) const;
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

    ZRTestMarketClock m_clock;
    QStringList m_codes;
    QSet<QString> m_quotedCodes;
    QJsonObject m_status;
    int m_tickCount = 120;
};
