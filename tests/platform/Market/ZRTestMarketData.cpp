#include "platform/Market/ZRTestMarketData.h"

#include "platform/Market/ZRTestBriefData.h"

#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestDayMinutes.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestTickData.h"

#include <array>

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
constexpr int kPower = 3;
constexpr qint64 kQtDate = 20261216;
constexpr qint64 kQtTime = ZRTestMarketClock::kFixedPresentMs; // of the parts that do not follow the clock yet

struct Security
{
    const char *code;
    const char *name;
    bool overnight;  // US overnight trading, through every channel
    bool fractional; // US fractional shares, through every channel
    int type3;       // the classification's third level ("third"): 10xxx stocks, 2xxxx funds, 6xxxx indexes
    bool delayed = false; // a delayed quote: never pushed, only fetched
};
constexpr Security kSecurities[] = {
    {"hk00700", "Tencent Holdings", false, false, 10101}, {"hk09988", "Alibaba Group", false, false, 10101},
    {"hk00005", "HSBC Holdings", false, false, 10101},    {"usAAPL", "Apple Inc", true, true, 10201},
    {"usTSLA", "Tesla Inc", true, false, 10201},          {"usNVDA", "NVIDIA Corp", true, true, 10201},
    {"sh600000", "Pudong Bank", false, false, 10301},     {"sz000001", "Ping An Bank", false, false, 10301},
    {"hk800000", "Harbour Composite Index", false, false, 60101},
    {"hk02800", "Tracker Fund of Hong Kong", false, false, 20102, true},
    // The demo watch list's further securities.
    {"hk03690", "Meituan", false, false, 10101},          {"hk01810", "Xiaomi Corp", false, false, 10101},
    {"hk02318", "Ping An Insurance", false, false, 10101}, {"hk00388", "HK Exchanges", false, false, 10101},
    {"hk00941", "China Mobile", false, false, 10101},     {"hk01299", "AIA Group", false, false, 10101},
    {"hk00883", "CNOOC", false, false, 10101},            {"hk02020", "Anta Sports", false, false, 10101},
    {"hk09618", "JD.com", false, false, 10101},           {"hk01024", "Kuaishou Technology", false, false, 10101},
    {"hk08083", "Harbourview Resources (suspended)", false, false, 10101},
    {"usMSFT", "Microsoft Corp", true, true, 10201},      {"usAMZN", "Amazon.com Inc", true, true, 10201},
    {"usGOOGL", "Alphabet Inc", true, false, 10201},      {"usMETA", "Meta Platforms", true, false, 10201},
    {"usNFLX", "Netflix Inc", false, false, 10201},       {"usAMD", "Advanced Micro Devices", true, false, 10201},
    {"usINTC", "Intel Corp", false, false, 10201},        {"usBABA", "Alibaba Group ADR", true, false, 10201},
    {"usPDD", "PDD Holdings", false, false, 10201},       {"usNIO", "NIO Inc", false, false, 10201},
    {"usCOIN", "Coinbase Global", false, false, 10201},   {"usMINI", "Minim Penny Corp", false, false, 10201},
    {"sh600519", "Kweichow Moutai", false, false, 10301}, {"sz300750", "CATL", false, false, 10301},
    {"sh601318", "Ping An (A)", false, false, 10301},
};

const Security *securityOf(const QString &code)
{
    for (const Security &s : kSecurities) {
        if (code == QLatin1String(s.code))
            return &s;
    }
    return nullptr;
}

QString nameOf(const QString &code)
{
    const Security *s = securityOf(code);
    return s ? QString::fromLatin1(s->name) : code;
}

QString symbolOf(const QString &code)
{
    return code.mid(2);
}

// Bar length in minutes of "min1" ... "min60"; 0 for daily and longer periods.
int minuteLength(const QString &ktype)
{
    if (!ktype.startsWith(QLatin1String("min")))
        return 0;
    return qBound(0, ktype.mid(3).toInt(), 24 * 60);
}

// Prices travel in thousandths.
qint64 thousandths(double price)
{
    return qint64(std::llround(price * 1000));
}

QJsonObject barJson(const ZRTestBar &bar)
{
    const qint64 open = thousandths(bar.open);
    const qint64 close = thousandths(bar.close);
    return QJsonObject{{QStringLiteral("time"), bar.time},
                       {QStringLiteral("open"), open},
                       {QStringLiteral("close"), close},
                       {QStringLiteral("high"), std::max({thousandths(bar.high), open, close})},
                       {QStringLiteral("low"), std::min({thousandths(bar.low), open, close})},
                       {QStringLiteral("vol"), qint64(bar.volume)},
                       {QStringLiteral("turnover"), thousandths(bar.turnover)}};
}

QDate dateOfPacked(qint64 packedDay)
{
    return QDate(int(packedDay / 10000), int(packedDay / 100 % 100), int(packedDay % 100));
}

// The newest packed minute (yyyyMMddHHmm) a request's end time admits.
qint64 limitMinuteOf(const QString &market, qint64 time)
{
    if (time <= 0)
        return std::numeric_limits<qint64>::max();
    if (time >= 10'000'000 && time <= 99'999'999)
        return time * 10000 + 2359;
    if (time >= 100'000'000'000 && time <= 999'999'999'999)
        return time;
    if (time >= 10'000'000'000'000 && time <= 99'999'999'999'999)
        return time / 100;
    const qint64 ms = time > 100'000'000'000 ? time : time * 1000;
    const QDateTime local = ZRTestMarketClock::marketTime(market, ms);
    return ZRTestMarketClock::packedDay(local.date()) * 10000 + local.time().hour() * 100 + local.time().minute();
}

// The day a request's end time admits, no later than the walk's current one.
QDate newestDayAdmitted(const ZRTestPriceWalk &walk, qint64 limitMinute, qint64 now)
{
    const QDate current = walk.currentDay(now);
    if (limitMinute == std::numeric_limits<qint64>::max() || !current.isValid())
        return current;
    const QDate limit = dateOfPacked(limitMinute / 10000);
    if (!limit.isValid())
        return QDate();
    return limit < current ? ZRTestMarketClock::tradingDayOnOrBefore(limit) : current;
}

QList<ZRTestBar> minuteSeries(const ZRTestPriceWalk &walk, int length, int num, qint64 limitMinute, qint64 now,
                              ZRTestAdjust adjust)
{
    QList<ZRTestBar> newestFirst;
    for (QDate day = newestDayAdmitted(walk, limitMinute, now);
         day.isValid() && day >= ZRTestPriceWalk::firstDay() && newestFirst.size() < num;
         day = ZRTestMarketClock::tradingDayBefore(day)) {
        const QList<ZRTestBar> bars = walk.minuteBars(day, length, now, adjust);
        for (auto it = bars.crbegin(); it != bars.crend() && newestFirst.size() < num; ++it) {
            if (it->time <= limitMinute)
                newestFirst.append(*it);
        }
    }
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

// The bars of a daily or longer period are its trading days taken together.
qint64 periodKey(const QString &ktype, const QDate &day)
{
    if (ktype == QLatin1String("week"))
        return day.addDays(1 - day.dayOfWeek()).toJulianDay();
    if (ktype == QLatin1String("month"))
        return day.year() * 12 + day.month();
    if (ktype == QLatin1String("quarter"))
        return day.year() * 4 + (day.month() - 1) / 3;
    if (ktype == QLatin1String("year"))
        return day.year();
    return day.toJulianDay();
}

QList<ZRTestBar> daySeries(const ZRTestPriceWalk &walk, const QString &ktype, int num, qint64 limitMinute,
                           qint64 now, ZRTestAdjust adjust)
{
    QList<ZRTestBar> newestFirst;
    std::optional<ZRTestBar> period;
    qint64 key = 0;
    for (QDate day = newestDayAdmitted(walk, limitMinute, now);
         day.isValid() && day >= ZRTestPriceWalk::firstDay() && newestFirst.size() < num;
         day = ZRTestMarketClock::tradingDayBefore(day)) {
        const std::optional<ZRTestBar> bar = walk.dayBar(day, now, adjust);
        if (!bar)
            continue;
        const qint64 dayKey = periodKey(ktype, day);
        if (period && dayKey != key) {
            newestFirst.append(*period);
            period.reset();
            if (newestFirst.size() >= num)
                break;
        }
        if (!period) {
            period = bar;
            key = dayKey;
            continue;
        }
        // An older day of the same period: its open, the extremes and the sums.
        period->open = bar->open;
        period->high = std::max(period->high, bar->high);
        period->low = std::min(period->low, bar->low);
        period->volume += bar->volume;
        period->turnover += bar->turnover;
    }
    if (period && newestFirst.size() < num)
        newestFirst.append(*period);
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

} // namespace

ZRTestMarketData::ZRTestMarketData()
{
    for (const Security &s : kSecurities)
        m_codes << QString::fromLatin1(s.code);
    setMarketStatus(QStringLiteral("hk"), QStringLiteral("TRADING_OPEN"), 1);
    setMarketStatus(QStringLiteral("us"), QStringLiteral("US_PRE_OPEN"), 2);
    setMarketStatus(QStringLiteral("cn"), QStringLiteral("CLOSED"), 5);
}

QStringList ZRTestMarketData::delayedCodes()
{
    QStringList codes;
    for (const Security &s : kSecurities) {
        if (s.delayed)
            codes << QString::fromLatin1(s.code);
    }
    return codes;
}

QStringList ZRTestMarketData::codes() const
{
    return m_codes;
}

bool ZRTestMarketData::hasCode(const QString &code) const
{
    return m_codes.contains(code) || m_quotedCodes.contains(code);
}

void ZRTestMarketData::addQuotedCodes(const QStringList &codes)
{
    m_quotedCodes.unite(QSet<QString>(codes.cbegin(), codes.cend()));
}

QString ZRTestMarketData::marketOf(const QString &code)
{
    return ZRTestMarketClock::marketOf(code);
}

qint64 ZRTestMarketData::basePrice(const QString &code) const
{
    return ZRTestPriceWalk::anchorPrice(code);
}

QJsonObject ZRTestMarketData::quote(const QString &code) const
{
    const ZRTestPriceWalk walk(code);
    const qint64 now = m_clock.nowMs();
    const QDate day = walk.currentDay(now);
    const std::optional<ZRTestBar> today = day.isValid() ? walk.dayBar(day, now, ZRTestAdjust::None) : std::nullopt;
    const std::optional<ZRTestBar> before =
        day.isValid() ? walk.dayBar(ZRTestMarketClock::tradingDayBefore(day), now, ZRTestAdjust::None) : std::nullopt;
    const qint64 price = thousandths(walk.livePrice(now));
    const qint64 preClose = before ? thousandths(before->close) : price;
    const qint64 volume = today ? qint64(today->volume) : 0;
    QJsonObject q{{QStringLiteral("rawSymbol"), code},
                  {QStringLiteral("symbol"), symbolOf(code)},
                  {QStringLiteral("mkt"), code.left(2).toUpper()}, // "symbol" with "mkt" spells the code
                  {QStringLiteral("name"), nameOf(code)},
                  {QStringLiteral("power"), kPower},
                  {QStringLiteral("price"), price},
                  {QStringLiteral("preClose"), preClose},
                  {QStringLiteral("pClose"), preClose}, // the key the client's quote reads
                  {QStringLiteral("open"), today ? thousandths(today->open) : price},
                  {QStringLiteral("high"), today ? std::max(thousandths(today->high), price) : price},
                  {QStringLiteral("low"), today ? std::min(thousandths(today->low), price) : price},
                  {QStringLiteral("vol"), volume},
                  {QStringLiteral("turnover"), today ? thousandths(today->turnover) : 0},
                  {QStringLiteral("chg"), price - preClose},
                  {QStringLiteral("chgVal"), price - preClose}, // as brief quotes name it
                  {QStringLiteral("chgPct"), preClose > 0 ? double((price - preClose) * 10000 / preClose) : 0.0},
                  {QStringLiteral("qtDate"), walk.quoteStamp(now).first},
                  {QStringLiteral("qtTime"), walk.quoteStamp(now).second},
                  {QStringLiteral("mktStatus"), m_status.value(marketOf(code)).toObject().value(QStringLiteral("status"))},
                  {QStringLiteral("secType"), QStringLiteral("STK")},
                  {QStringLiteral("tradable"), 1}};
    const Security *s = securityOf(code);
    if (s && s->delayed)
        q.insert(QStringLiteral("delay"), true);
    const int type3 = s ? s->type3 : 10101;
    q.insert(QStringLiteral("first"), type3 / 10000);
    q.insert(QStringLiteral("second"), type3 / 100);
    q.insert(QStringLiteral("third"), type3);
    if (type3 / 10000 == 6)
        q.insert(QStringLiteral("secType"), QStringLiteral("IDX"));
    if (s && s->overnight) {
        const qint64 nightPrice = price + price / 100;
        q.insert(QStringLiteral("nightQuote"), QJsonObject{{QStringLiteral("rawSymbol"), code},
                                                           {QStringLiteral("power"), kPower},
                                                           {QStringLiteral("price"), nightPrice},
                                                           {QStringLiteral("pClose"), price},
                                                           {QStringLiteral("chgVal"), nightPrice - price},
                                                           {QStringLiteral("vol"), 36000},
                                                           {QStringLiteral("qtDate"), kQtDate}});
    }
    const QString usStatus = m_status.value(QStringLiteral("us")).toObject().value(QStringLiteral("status")).toString();
    ZRTestBriefData::addQuoteFields(q, code, usStatus);
    return q;
}

QJsonObject ZRTestMarketData::label(const QString &code) const
{
    const Security *s = securityOf(code);
    const bool overnight = s && s->overnight;
    const bool fractional = s && s->fractional;
    QJsonObject object{{QStringLiteral("market"), marketOf(code).toUpper()},
                        {QStringLiteral("secuType"), QStringLiteral("STK")},
                        {QStringLiteral("nightTrading"), overnight},
                        {QStringLiteral("alphaNightTrading"), overnight},
                        {QStringLiteral("betaNightTrading"), overnight},
                        {QStringLiteral("alphaFractionalTrading"), fractional},
                        {QStringLiteral("betaFractionalTrading"), fractional}};
    ZRTestBriefData::addLabelFields(object, code);
    return object;
}

QJsonObject ZRTestMarketData::briefQuote(const QString &code) const
{
    QJsonObject q = quote(code);
    q.insert(QStringLiteral("symbol"), symbolOf(code));
    return q;
}

QJsonObject ZRTestMarketData::groupQuote(const QString &code) const
{
    const QString market = marketOf(code);
    return QJsonObject{{QStringLiteral("quote"), quote(code)},
                       {QStringLiteral("orderbook"), orderbook(code, 10)},
                       {QStringLiteral("label"), label(code)},
                       {QStringLiteral("brokerList"), market == QLatin1String("hk") ? brokerQueue(code) : QJsonObject()},
                       {QStringLiteral("status"), marketStatus(market)},
                       {QStringLiteral("delay"), quote(code).value(QStringLiteral("delay")).toBool()}};
}

QJsonObject ZRTestMarketData::marketStatus(const QString &market) const
{
    return m_status.value(market).toObject();
}

// The text a trader reads for a status, as the servers send it in "desc".
static QString zrTestMarketStatusDesc(const QString &status)
{
    static const QHash<QString, QString> kTexts{
        {QStringLiteral("TRADING_OPEN"), QStringLiteral("交易中")},
        {QStringLiteral("US_PRE_OPEN"), QStringLiteral("盘前交易")},
        {QStringLiteral("US_AFTER_HOURS"), QStringLiteral("盘后交易")},
        {QStringLiteral("US_NIGHT_TRADING"), QStringLiteral("夜盘交易")},
        {QStringLiteral("CLOSED"), QStringLiteral("已收盘")},
    };
    return kTexts.value(status, status);
}

void ZRTestMarketData::setMarketStatus(const QString &market, const QString &status, int statusType)
{
    m_status.insert(market, QJsonObject{{QStringLiteral("status"), status},
                                        {QStringLiteral("statusType"), statusType},
                                        {QStringLiteral("qtTime"), kQtTime},
                                        {QStringLiteral("desc"), zrTestMarketStatusDesc(status)},
                                        {QStringLiteral("delay"), false}});
}

QJsonObject ZRTestMarketData::kline(const QString &code, const QString &ktype, int num, qint64 time,
                                    const QString &right) const
{
    num = qBound(0, num, 1000);
    const QString type = ktype.toLower();
    const ZRTestPriceWalk walk(code);
    const qint64 now = m_clock.nowMs();
    const qint64 limit = limitMinuteOf(walk.market(), time);
    const ZRTestAdjust adjust = ZRTestPriceWalk::adjustOf(right);
    const int length = minuteLength(type);
    const QList<ZRTestBar> series = length > 0 ? minuteSeries(walk, length, num, limit, now, adjust)
                                               : daySeries(walk, type, num, limit, now, adjust);
    QJsonArray bars;
    for (const ZRTestBar &bar : series)
        bars.append(barJson(bar));
    return QJsonObject{{QStringLiteral("power"), kPower}, {QStringLiteral("total"), bars.size()},
                       {QStringLiteral("data"), bars}};
}

QJsonObject ZRTestMarketData::dayMinutes(const QString &code, int num, const QString &ts) const
{
    return zrTestDayMinutes(m_clock, code, num, ts);
}

QJsonObject ZRTestMarketData::ticks(const QString &code, qint64 beforeId, int count, const QString &ts) const
{
    const qint64 base = basePrice(code);
    if (m_tickCount <= 0)
        return ZRTestTickData::page(code, ts, beforeId, hasCode(code) ? count : 0, base, kPower);
    qint64 id = beforeId < 0 ? m_tickCount : qMin<qint64>(beforeId - 1, m_tickCount);
    QJsonArray data;
    for (int i = 0; i < count && id >= 1; ++i, --id) {
        data.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("time"), 93000000 + id * 1000},
                                {QStringLiteral("p"), base + id % 9},
                                {QStringLiteral("v"), 100 * (1 + id % 5)},
                                {QStringLiteral("dir"), int(id % 3)},
                                {QStringLiteral("flg"), QString()}});
    }
    return QJsonObject{{QStringLiteral("power"), kPower}, {QStringLiteral("data"), data}};
}

QJsonObject ZRTestMarketData::tradestats(const QString &code) const
{
    return ZRTestTickData::tradestats(code, basePrice(code), kPower);
}

QJsonObject ZRTestMarketData::orderbook(const QString &code, int depth) const
{
    const qint64 now = m_clock.nowMs();
    const qint64 price = thousandths(ZRTestPriceWalk(code).livePrice(now));
    return ZRTestDepthData::orderbook(code, price, now, depth);
}

QJsonObject ZRTestMarketData::brokerQueue(const QString &code) const
{
    return ZRTestDepthData::brokerQueue(code, m_clock.nowMs());
}

QJsonArray ZRTestMarketData::brokerNames() const
{
    // 1001-1013 and 2001-2013 are the names older scripts know.
    QJsonArray names;
    for (int id : {1001, 1002, 1003, 1011, 1012, 1013, 2001, 2002, 2003, 2011, 2012, 2013}) {
        const QString n = QString::number(id);
        names.append(QJsonObject{{QStringLiteral("id"), n},
                                 {QStringLiteral("zhCn"), QStringLiteral("经纪%1").arg(n)},
                                 {QStringLiteral("zhTc"), QStringLiteral("經紀%1").arg(n)},
                                 {QStringLiteral("en"), QStringLiteral("Broker %1").arg(n)}});
    }
    for (const QJsonValue &name : ZRTestDepthData::brokerNames())
        names.append(name);
    return names;
}

QJsonArray ZRTestMarketData::rank(int start, int count) const
{
    QJsonArray list;
    for (int i = qMax(0, start); i < m_codes.size() && list.size() < count; ++i)
        list.append(quote(m_codes.at(i)));
    return list;
}

QJsonObject ZRTestMarketData::optionChain(const QString &target) const
{
    const qint64 base = basePrice(target);
    QJsonArray calls;
    QJsonArray puts;
    for (int i = -2; i <= 2; ++i) {
        const qint64 strike = (base / 1000 + i * 5) * 1000;
        for (const bool call : {true, false}) {
            const QString code = QStringLiteral("%1%2%3%4").arg(target, QStringLiteral("261218"),
                                                               call ? QStringLiteral("C") : QStringLiteral("P")).arg(strike);
            QJsonObject o{{QStringLiteral("rawSymbol"), code},
                          {QStringLiteral("name"), code},
                          {QStringLiteral("power"), kPower},
                          {QStringLiteral("price"), qMax<qint64>(10, call ? base - strike : strike - base)},
                          {QStringLiteral("strike"), strike},
                          {QStringLiteral("secType"), QStringLiteral("OPT")}};
            (call ? calls : puts).append(o);
        }
    }
    return QJsonObject{{QStringLiteral("callList"), calls}, {QStringLiteral("putList"), puts}};
}

QJsonArray ZRTestMarketData::optionMarketStatus() const
{
    QJsonObject us = marketStatus(QStringLiteral("us"));
    us.insert(QStringLiteral("market"), QStringLiteral("us"));
    return QJsonArray{us};
}

QJsonObject ZRTestMarketData::spreadTables() const
{
    const auto table = [](std::initializer_list<std::array<qint64, 3>> bands) {
        QJsonArray ranges;
        for (const auto &b : bands)
            ranges.append(QJsonObject{{"from", b[0]}, {"to", b[1]}, {"value", b[2]}});
        return ranges;
    };
    const QJsonArray hk = table({{10, 250, 1}, {250, 500, 5}, {500, 10000, 10}, {10000, 20000, 20},
                                 {20000, 100000, 50}, {100000, 200000, 100}, {200000, 500000, 200},
                                 {500000, 1000000, 500}, {1000000, 2000000, 1000}, {2000000, 5000000, 2000},
                                 {5000000, 9995000, 5000}});
    const QJsonArray code3 = table({{500, 9999950, 50}});
    const QJsonArray code5 = table({{10, 1000, 1}, {1000, 5000, 2}, {5000, 10000, 5}, {10000, 20000, 10},
                                    {20000, 100000, 20}, {100000, 200000, 50}, {200000, 500000, 100},
                                    {500000, 1000000, 200}, {1000000, 2000000, 500}, {2000000, 9999000, 1000}});
    return {{"version", 7}, {"data", QJsonObject{{"1", hk}, {"3", code3}, {"5", code5}}}};
}
