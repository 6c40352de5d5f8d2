#include "platform/Market/ZRTestDayMinutes.h"

#include "platform/Market/ZRTestExtendedHours.h"
#include "platform/Market/ZRTestLruCache.h"
#include "platform/Market/ZRTestPriceWalk.h"

#include <QByteArrayList>
#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

constexpr int kDayMinPower = 3;
// Days whose texts are kept: a few charts of ten days.
constexpr int kDayTexts = 40;

struct DayMinutePoint
{
    int minute = 0; // of the day
    double price = 0;
    qint64 volume = 0;
    double turnover = 0;
    int period = 0;

    bool operator==(const DayMinutePoint &) const = default;
};

// Everything one day of the answer is written from: equal inputs, equal days.
struct DayInputs
{
    QDate day;
    QDate previous;
    double previousClose = 0;
    int avgPower = kDayMinPower;
    QList<DayMinutePoint> points;

    bool operator==(const DayInputs &) const = default;
};

// The regular sessions of a day as far as the moment: each session's open,
// then every minute at its end.
QList<DayMinutePoint> regularPoints(const ZRTestPriceWalk &walk, const QDate &day, qint64 now)
{
    QList<DayMinutePoint> points;
    const QList<ZRTestMarketClock::Session> sessions = ZRTestMarketClock::sessions(walk.market(), day);
    for (const ZRTestBar &bar : walk.minuteBars(day, 1, now, ZRTestAdjust::None)) {
        const int end = int(bar.time / 100 % 100) * 60 + int(bar.time % 100);
        for (const ZRTestMarketClock::Session &s : sessions) {
            if (end - 1 == s.open)
                points.append({s.open, bar.open, 0, 0, 0});
        }
        points.append({end, bar.close, qint64(bar.volume), bar.turnover, 0});
    }
    return points;
}

// The minutes of one extended session begun by the moment, one point a
// minute labelled from its start (`labelOffset` 0) or its end (1), the
// running minute at its last trade.
void extendedPoints(QList<DayMinutePoint> &points, const ZRTestExtendedHours &hours, ZRTestExtendedHours::Period period,
                    const QDate &day, int labelOffset, qint64 now)
{
    const ZRTestExtendedHours::Session session = hours.session(period, day);
    const int trades = ZRTestExtendedHours::tradesDone(session, now);
    const int first = ZRTestExtendedHours::startMinute(period, day);
    for (int m = 0; m * ZRTestMinute::kTrades < trades; ++m) {
        const int done = std::min(ZRTestMinute::kTrades, trades - m * ZRTestMinute::kTrades);
        const ZRTestBar bar = ZRTestMinutePath::aggregate(session.minutes, m, m, done, QStringLiteral("us"));
        points.append({(first + m + labelOffset) % 1440, bar.close, qint64(bar.volume), bar.turnover, period});
    }
}

QList<DayMinutePoint> usExtendedPoints(const ZRTestPriceWalk &walk, const QDate &day, const QString &ts, qint64 now)
{
    QList<DayMinutePoint> points;
    const ZRTestExtendedHours hours(walk.code());
    const bool all = ts == QLatin1String("24H");
    if (all || ts == QLatin1String("nt"))
        extendedPoints(points, hours, ZRTestExtendedHours::Night, day, 0, now);
    if (all || ts == QLatin1String("pre"))
        extendedPoints(points, hours, ZRTestExtendedHours::PreMarket, day, 0, now);
    if (all) {
        for (const DayMinutePoint &p : regularPoints(walk, day, now))
            points.append(p);
    }
    if (all || ts == QLatin1String("post"))
        extendedPoints(points, hours, ZRTestExtendedHours::AfterHours, day, 1, now);
    return points;
}

qint64 scaled(double value, int power)
{
    return qint64(std::llround(value * std::pow(10.0, power)));
}

bool isExtendedTs(const ZRTestPriceWalk &walk, const QString &ts)
{
    return walk.market() == QLatin1String("us")
           && (ts == QLatin1String("pre") || ts == QLatin1String("post") || ts == QLatin1String("nt")
               || ts == QLatin1String("24H"));
}

// The days asked, oldest first.
QList<QDate> daysOf(const ZRTestPriceWalk &walk, int num, bool extended, const QString &ts, qint64 now)
{
    QDate newest = walk.currentDay(now);
    if (extended) {
        // The day whose extended session runs now: from 20:00 New York time
        // the next trading day's night has begun.
        const QDateTime local = ZRTestMarketClock::marketTime(walk.market(), now);
        newest = ZRTestMarketClock::tradingDayOnOrBefore(walk.market(), local.date());
        if ((ts == QLatin1String("nt") || ts == QLatin1String("24H")) && local.time().hour() >= 20)
            newest = ZRTestMarketClock::tradingDayAfter(walk.market(), local.date());
    }
    num = qBound(1, num, 10);
    QList<QDate> days;
    for (QDate day = newest; day.isValid() && day >= ZRTestPriceWalk::firstDay() && days.size() < num;
         day = ZRTestMarketClock::tradingDayBefore(walk.market(), day))
        days.prepend(day);
    return days;
}

DayInputs dayInputs(const ZRTestPriceWalk &walk, const QDate &day, bool extended, const QString &ts, qint64 now)
{
    DayInputs in;
    in.day = day;
    in.previous = ZRTestMarketClock::tradingDayBefore(walk.market(), day);
    const std::optional<ZRTestBar> previousBar = walk.dayBar(in.previous, now, ZRTestAdjust::None);
    in.previousClose = previousBar ? previousBar->close : 0;
    in.avgPower = walk.code() == QLatin1String("hk00700") ? kDayMinPower + 1 : kDayMinPower;
    in.points = extended ? usExtendedPoints(walk, day, ts, now) : regularPoints(walk, day, now);
    return in;
}

QJsonObject dayObject(const DayInputs &in)
{
    QJsonArray data;
    double volume = 0;
    double turnover = 0;
    for (const DayMinutePoint &p : in.points) {
        volume += double(p.volume);
        turnover += p.turnover;
        const double avg = volume > 0 ? turnover / volume : p.price;
        data.append(QJsonObject{{QStringLiteral("time"), p.minute / 60 * 100 + p.minute % 60},
                                {QStringLiteral("price"), scaled(p.price, kDayMinPower)},
                                {QStringLiteral("vol"), p.volume},
                                {QStringLiteral("turnover"), scaled(p.turnover, kDayMinPower)},
                                {QStringLiteral("avg"), scaled(avg, in.avgPower)},
                                {QStringLiteral("period"), p.period}});
    }
    return QJsonObject{{QStringLiteral("date"), ZRTestMarketClock::packedDay(in.day)},
                       {QStringLiteral("preDate"), ZRTestMarketClock::packedDay(in.previous)},
                       {QStringLiteral("pClose"), scaled(in.previousClose, kDayMinPower)},
                       {QStringLiteral("power"), kDayMinPower},
                       {QStringLiteral("total"), data.size()},
                       {QStringLiteral("data"), data}};
}

// A day's text is kept by code, session kind and day, with the inputs it
// was written from: it serves again while they stay the same (a finished
// day for good, the running one until its next trade).
struct DayTextKey
{
    QString code;
    QString ts; // empty: the regular sessions
    QDate day;

    bool operator==(const DayTextKey &) const = default;
};

struct DayTextKeyHash
{
    size_t operator()(const DayTextKey &k) const { return qHashMulti(0, k.code, k.ts, k.day.toJulianDay()); }
};

struct DayText
{
    DayInputs inputs;
    QByteArray text;
};

} // namespace

QJsonObject zrTestDayMinutes(const ZRTestMarketClock &clock, const QString &code, int num, const QString &ts)
{
    const ZRTestPriceWalk walk(code);
    const qint64 now = clock.nowMs(code);
    const bool extended = isExtendedTs(walk, ts);
    QJsonArray out;
    for (const QDate &day : daysOf(walk, num, extended, ts, now))
        out.append(dayObject(dayInputs(walk, day, extended, ts, now)));
    return QJsonObject{{QStringLiteral("min"), out}};
}

QByteArray zrTestDayMinutesText(const ZRTestMarketClock &clock, const QString &code, int num, const QString &ts)
{
    static ZRTestLruCache<DayTextKey, DayText, DayTextKeyHash> written(kDayTexts);
    const ZRTestPriceWalk walk(code);
    const qint64 now = clock.nowMs(code);
    const bool extended = isExtendedTs(walk, ts);
    QByteArrayList texts;
    for (const QDate &day : daysOf(walk, num, extended, ts, now)) {
        const DayTextKey key{code, extended ? ts : QString(), day};
        DayText entry{dayInputs(walk, day, extended, ts, now), {}};
        const std::optional<DayText> kept = written.find(key);
        if (kept && kept->inputs == entry.inputs) {
            entry.text = kept->text;
        } else {
            entry.text = QJsonDocument(dayObject(entry.inputs)).toJson(QJsonDocument::Compact);
            written.insert(key, entry);
        }
        texts.append(entry.text);
    }
    // Qt writes a compact array of objects as their own texts between commas.
    return "{\"min\":[" + texts.join(',') + "]}";
}
