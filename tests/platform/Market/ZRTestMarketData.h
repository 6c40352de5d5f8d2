#pragma once
// Generated market data of the test platform: the listed securities of the
// hk, us and cn markets (ZRTestListedSecurities) with quotes, K-lines,
// minutes, ticks, order books, broker queues, option chains and market
// status. Every answer is a pure function of the inputs and the market
// clock's moment, so a fetched and a pushed quote agree: quotes, K-lines,
// minutes, ticks and books read each code's one price walk and its
// extended hours, and each market's status follows its clock. Names and
// status texts come in the language asked for ("zhCn", "zhTc", "en").
#include "platform/Market/ZRTestMarketClock.h"

#include <QJsonArray>
#include <QHash>
#include <QPair>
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
    // Codes quoted besides the table's (generated watch-list rows), named by
    // their codes unless `names` (by code) names them.
    void addQuotedCodes(const QStringList &codes, const QHash<QString, QString> &names = {});
    // "hk", "us" or "cn" from the code's prefix.
    static QString marketOf(const QString &code);

    // Full quote object of a code ("rawSymbol" = the code, "mkt" its market)
    // at the clock's moment: the live quote (ZRTestLiveQuote), the name in
    // the language, the classification and the brief card's fields; a US
    // security has its "prepost" quote outside regular hours and, traded
    // overnight, a "nightQuote".
    QJsonObject quote(const QString &code, const QString &language = {}) const;
    QJsonObject briefQuote(const QString &code, const QString &language = {}) const;
    // Trading labels: usAAPL and usNVDA offer overnight trading and fractional
    // shares through every US channel, usTSLA overnight trading only.
    QJsonObject label(const QString &code) const;
    QJsonObject groupQuote(const QString &code, const QString &language = {}) const;
    // {"market", "status", "statusType", "qtTime", "desc", "delay"} of a
    // market at the clock's moment (ZRTestMarketPhase).
    QJsonObject marketStatus(const QString &market, const QString &language = {}) const;
    // From now on the market reports this status whatever its clock says.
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
    // The same as compact JSON text, the unchanged days' texts reused (zrTestDayMinutesText).
    QByteArray dayMinutesText(const QString &code, int num, const QString &ts = {}) const;
    // The trades of the session "ts" names older than `beforeId` (-1: the
    // newest), newest first, at most `count` (ZRTestTickData). With a tick
    // count above 0 the session holds only its newest that many trades, ids
    // 1 to tickCount(); 0 serves the whole session.
    QJsonObject ticks(const QString &code, qint64 beforeId, int count, const QString &ts = {}) const;
    // The volume traded at each price of the code's day (ZRTestTickData).
    QJsonObject tradestats(const QString &code) const;
    int tickCount() const { return m_tickCount; }
    void setTickCount(int count) { m_tickCount = count; }
    // The deep book of `depth` levels a side and the book quotes carry (ZRTestDepthData).
    QJsonObject orderbook(const QString &code, int depth) const;
    QJsonObject quoteBook(const QString &code) const;
    QJsonObject brokerQueue(const QString &code) const;
    QJsonArray brokerNames() const;
    QJsonArray rank(int start, int count, const QString &language = {}) const;
    QJsonObject optionChain(const QString &target) const;
    QJsonArray optionMarketStatus() const;
    // The tick-size tables: {"version", "data": {"<spread code>": [{"from",
    // "to", "value"}, ...]}}, prices in thousandths; codes 1 (the usual hk
    // bands), 3 and 5.
    QJsonObject spreadTables() const;

private:
    ZRTestMarketClock m_clock;
    QStringList m_codes;
    QSet<QString> m_quotedCodes;
    QHash<QString, QString> m_quotedNames;
    QHash<QString, QPair<QString, int>> m_statusOverrides; // by market: status text and type
    int m_tickCount = 120;
};
