#include "platform/Market/ZRTestMarketData.h"

#include <array>

#include <QCryptographicHash>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {
constexpr int kPower = 3;
constexpr qint64 kQtDate = 20261216;
constexpr qint64 kQtTime = 1797408000000; // 2026-12-16 08:00 UTC: the newest moment of the data

struct Security
{
    const char *code;
    const char *name;
    bool overnight;  // US overnight trading, through every channel
    bool fractional; // US fractional shares, through every channel
    bool delayed = false; // a delayed quote: never pushed, only fetched
};
constexpr Security kSecurities[] = {
    {"hk00700", "Tencent Holdings", false, false}, {"hk09988", "Alibaba Group", false, false},
    {"hk00005", "HSBC Holdings", false, false},    {"usAAPL", "Apple Inc", true, true},
    {"usTSLA", "Tesla Inc", true, false},          {"usNVDA", "NVIDIA Corp", true, true},
    {"sh600000", "Pudong Bank", false, false},     {"sz000001", "Ping An Bank", false, false},
    {"hk02800", "Tracker Fund of Hong Kong", false, false, true},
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

// Trading sessions of a market in its own wall-clock time, as minutes of the day.
struct Session
{
    int open;
    int close;
};

QList<Session> sessionsOf(const QString &market)
{
    if (market == QLatin1String("us"))
        return {{9 * 60 + 30, 16 * 60}};
    if (market == QLatin1String("hk"))
        return {{9 * 60 + 30, 12 * 60}, {13 * 60, 16 * 60}};
    return {{9 * 60 + 30, 11 * 60 + 30}, {13 * 60, 15 * 60}};
}

// The data's moment in the market's own time. The data is of December, when
// no market here keeps daylight-saving time.
QDateTime marketNow(const QString &market)
{
    const int offsetSecs = market == QLatin1String("us") ? -5 * 3600 : 8 * 3600;
    return QDateTime::fromMSecsSinceEpoch(kQtTime, QTimeZone(offsetSecs));
}

bool isTradingDay(const QDate &day)
{
    return day.dayOfWeek() <= 5; // no holidays in the generated calendar
}

QDate tradingDayOnOrBefore(QDate day)
{
    while (!isTradingDay(day))
        day = day.addDays(-1);
    return day;
}

QDate quoteDate()
{
    return QDate(int(kQtDate / 10000), int(kQtDate / 100 % 100), int(kQtDate % 100));
}

qint64 packedDay(const QDate &day)
{
    return qint64(day.year()) * 10000 + day.month() * 100 + day.day();
}

// Minutes of the day at which the `length`-minute bars of one trading day
// end; a session's last bar may be shorter.
QList<int> barEnds(const QString &market, int length)
{
    QList<int> ends;
    for (const Session &s : sessionsOf(market)) {
        for (int end = s.open + length;; end += length) {
            ends.append(qMin(end, s.close));
            if (end >= s.close)
                break;
        }
    }
    return ends;
}

// Packed yyyyMMddHHmm times of the `num` newest `length`-minute bars at the
// data's moment, oldest first.
QList<qint64> minuteBarTimes(const QString &market, int length, int num)
{
    const QList<int> ends = barEnds(market, length);
    const QDateTime now = marketNow(market);
    const int nowMinute = now.time().hour() * 60 + now.time().minute();
    QList<qint64> times;
    QDate day = now.date();
    bool today = true;
    while (times.size() < num) {
        if (isTradingDay(day)) {
            for (qsizetype i = ends.size() - 1; i >= 0 && times.size() < num; --i) {
                if (!today || ends.at(i) <= nowMinute)
                    times.append(packedDay(day) * 10000 + ends.at(i) / 60 * 100 + ends.at(i) % 60);
            }
        }
        day = day.addDays(-1);
        today = false;
    }
    std::reverse(times.begin(), times.end());
    return times;
}

// Packed yyyyMMdd times of the `num` newest bars of a daily or longer
// period, oldest first: consecutive trading days up to the quote date, or one
// bar per week, month, quarter or year on the trading day on or before the
// quote date moved back by whole periods.
QList<qint64> dayBarTimes(const QString &ktype, int num)
{
    const QDate last = quoteDate();
    QList<qint64> times;
    QDate day = tradingDayOnOrBefore(last);
    for (int k = 0; k < num; ++k) {
        if (ktype == QLatin1String("week"))
            day = tradingDayOnOrBefore(last.addDays(-7 * k));
        else if (ktype == QLatin1String("month"))
            day = tradingDayOnOrBefore(last.addMonths(-k));
        else if (ktype == QLatin1String("quarter"))
            day = tradingDayOnOrBefore(last.addMonths(-3 * k));
        else if (ktype == QLatin1String("year"))
            day = tradingDayOnOrBefore(last.addYears(-k));
        else if (k > 0)
            day = tradingDayOnOrBefore(day.addDays(-1));
        times.append(packedDay(day));
    }
    std::reverse(times.begin(), times.end());
    return times;
}

// Bar length in minutes of "min1" ... "min60"; 0 for daily and longer periods.
int minuteLength(const QString &ktype)
{
    if (!ktype.startsWith(QLatin1String("min")))
        return 0;
    return qBound(0, ktype.mid(3).toInt(), 24 * 60);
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
    return m_codes.contains(code);
}

QString ZRTestMarketData::marketOf(const QString &code)
{
    if (code.startsWith(QLatin1String("hk")))
        return QStringLiteral("hk");
    if (code.startsWith(QLatin1String("us")))
        return QStringLiteral("us");
    return QStringLiteral("cn");
}

qint64 ZRTestMarketData::basePrice(const QString &code) const
{
    const QByteArray h = QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Md5);
    return 10000 + (quint8(h.at(0)) * 256 + quint8(h.at(1))) * 5; // 10.000 .. 337.675
}

QJsonObject ZRTestMarketData::quote(const QString &code) const
{
    const qint64 price = basePrice(code);
    const qint64 preClose = price - price / 50;
    QJsonObject q{{QStringLiteral("rawSymbol"), code},
                  {QStringLiteral("symbol"), symbolOf(code)},
                  {QStringLiteral("mkt"), code.left(2).toUpper()}, // "symbol" with "mkt" spells the code
                  {QStringLiteral("name"), nameOf(code)},
                  {QStringLiteral("power"), kPower},
                  {QStringLiteral("price"), price},
                  {QStringLiteral("preClose"), preClose},
                  {QStringLiteral("open"), preClose + 10},
                  {QStringLiteral("high"), price + 200},
                  {QStringLiteral("low"), preClose - 100},
                  {QStringLiteral("vol"), 1200000},
                  {QStringLiteral("turnover"), price * 1200},
                  {QStringLiteral("chg"), price - preClose},
                  {QStringLiteral("chgPct"), double((price - preClose) * 10000 / preClose)},
                  {QStringLiteral("qtDate"), kQtDate},
                  {QStringLiteral("qtTime"), kQtTime},
                  {QStringLiteral("mktStatus"), m_status.value(marketOf(code)).toObject().value(QStringLiteral("status"))},
                  {QStringLiteral("secType"), QStringLiteral("STK")},
                  {QStringLiteral("tradable"), 1}};
    const Security *s = securityOf(code);
    if (s && s->delayed)
        q.insert(QStringLiteral("delay"), true);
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
    return q;
}

QJsonObject ZRTestMarketData::label(const QString &code) const
{
    const Security *s = securityOf(code);
    const bool overnight = s && s->overnight;
    const bool fractional = s && s->fractional;
    return QJsonObject{{QStringLiteral("market"), marketOf(code).toUpper()},
                       {QStringLiteral("secuType"), QStringLiteral("STK")},
                       {QStringLiteral("nightTrading"), overnight},
                       {QStringLiteral("alphaNightTrading"), overnight},
                       {QStringLiteral("betaNightTrading"), overnight},
                       {QStringLiteral("alphaFractionalTrading"), fractional},
                       {QStringLiteral("betaFractionalTrading"), fractional}};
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

void ZRTestMarketData::setMarketStatus(const QString &market, const QString &status, int statusType)
{
    m_status.insert(market, QJsonObject{{QStringLiteral("status"), status},
                                        {QStringLiteral("statusType"), statusType},
                                        {QStringLiteral("qtTime"), kQtTime},
                                        {QStringLiteral("desc"), status},
                                        {QStringLiteral("delay"), false}});
}

QJsonObject ZRTestMarketData::kline(const QString &code, const QString &ktype, int num) const
{
    num = qBound(0, num, 1000);
    const qint64 base = basePrice(code);
    const QString type = ktype.toLower();
    const int length = minuteLength(type);
    const QList<qint64> times = length > 0 ? minuteBarTimes(marketOf(code), length, num) : dayBarTimes(type, num);
    QJsonArray bars;
    for (int i = 0; i < num; ++i) {
        const qint64 open = base + (i % 7) * 30 - 90;
        const qint64 close = open + ((i % 3) - 1) * 40;
        const qint64 high = qMax(open, close) + 25;
        const qint64 low = qMin(open, close) - 25;
        bars.append(QJsonObject{{QStringLiteral("time"), times.at(i)},
                                {QStringLiteral("open"), open},
                                {QStringLiteral("close"), close},
                                {QStringLiteral("high"), high},
                                {QStringLiteral("low"), low},
                                {QStringLiteral("vol"), 10000 + i},
                                {QStringLiteral("turnover"), close * (10000 + i)}});
    }
    return QJsonObject{{QStringLiteral("power"), kPower}, {QStringLiteral("total"), num}, {QStringLiteral("data"), bars}};
}

QJsonObject ZRTestMarketData::dayMinutes(const QString &code, int num) const
{
    num = qBound(1, num, 5);
    const qint64 base = basePrice(code);
    QJsonArray days;
    for (int d = num - 1; d >= 0; --d) {
        QJsonArray points;
        for (int m = 0; m < 60; ++m) {
            const qint64 time = 930 + (m / 60) * 100 + m % 60;
            points.append(QJsonObject{{QStringLiteral("time"), time},
                                      {QStringLiteral("price"), base + m - d},
                                      {QStringLiteral("vol"), 100 + m},
                                      {QStringLiteral("turnover"), (base + m) * (100 + m)},
                                      {QStringLiteral("avg"), base}});
        }
        days.append(QJsonObject{{QStringLiteral("date"), kQtDate - d},
                                {QStringLiteral("pClose"), base - 20},
                                {QStringLiteral("power"), kPower},
                                {QStringLiteral("total"), points.size()},
                                {QStringLiteral("data"), points}});
    }
    return QJsonObject{{QStringLiteral("min"), days}};
}

QJsonObject ZRTestMarketData::ticks(const QString &code, qint64 beforeId, int count) const
{
    const qint64 base = basePrice(code);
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

QJsonObject ZRTestMarketData::orderbook(const QString &code, int depth) const
{
    depth = qBound(1, depth, 40);
    const qint64 base = basePrice(code);
    QJsonArray buy;
    QJsonArray sell;
    for (int i = 0; i < depth; ++i) {
        buy.append(QJsonObject{{QStringLiteral("p"), base - 10 * (i + 1)}, {QStringLiteral("v"), 500 * (i + 1)}, {QStringLiteral("o"), i + 1}});
        sell.append(QJsonObject{{QStringLiteral("p"), base + 10 * (i + 1)}, {QStringLiteral("v"), 400 * (i + 1)}, {QStringLiteral("o"), i + 2}});
    }
    return QJsonObject{{QStringLiteral("qtTime"), kQtTime}, {QStringLiteral("qtDate"), kQtDate},
                       {QStringLiteral("power"), kPower}, {QStringLiteral("buyPct"), 5500.0},
                       {QStringLiteral("sellPct"), 4500.0}, {QStringLiteral("buyOrders"), buy},
                       {QStringLiteral("sellOrders"), sell}};
}

QJsonObject ZRTestMarketData::brokerQueue(const QString &) const
{
    const auto side = [](int first) {
        QJsonArray items;
        for (int n = 0; n < 3; ++n)
            items.append(QJsonObject{{QStringLiteral("num"), n},
                                     {QStringLiteral("ids"), QJsonArray{QString::number(first + n), QString::number(first + n + 10)}}});
        return items;
    };
    return QJsonObject{{QStringLiteral("qtTime"), kQtTime}, {QStringLiteral("qtDate"), kQtDate},
                       {QStringLiteral("buyBrokers"), side(1001)}, {QStringLiteral("sellBrokers"), side(2001)}};
}

QJsonArray ZRTestMarketData::brokerNames() const
{
    QJsonArray names;
    for (int id : {1001, 1002, 1003, 1011, 1012, 1013, 2001, 2002, 2003, 2011, 2012, 2013}) {
        const QString n = QString::number(id);
        names.append(QJsonObject{{QStringLiteral("id"), n},
                                 {QStringLiteral("zhCn"), QStringLiteral("经纪%1").arg(n)},
                                 {QStringLiteral("zhTc"), QStringLiteral("經紀%1").arg(n)},
                                 {QStringLiteral("en"), QStringLiteral("Broker %1").arg(n)}});
    }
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
