#include "platform/Market/ZRTestDayMinutes.h"

#include "platform/Market/ZRTestPriceWalk.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <cmath>

namespace {

constexpr int kDayMinPower = 3;

struct DayMinutePoint
{
    int minute = 0;  // of the day
    double price = 0;
    qint64 volume = 0;
    int period = 0;
};

QDate nextTradingDay(QDate day)
{
    do
        day = day.addDays(1);
    while (!ZRTestMarketClock::isTradingDay(day));
    return day;
}

// The regular sessions of a day as far as the moment: each session's open,
// then every minute at its end.
QList<DayMinutePoint> regularPoints(const ZRTestPriceWalk &walk, const QDate &day, qint64 now)
{
    QList<DayMinutePoint> points;
    const QList<ZRTestMarketClock::Session> sessions = ZRTestMarketClock::sessions(walk.market());
    for (const ZRTestBar &bar : walk.minuteBars(day, 1, now, ZRTestAdjust::None)) {
        const int end = int(bar.time / 100 % 100) * 60 + int(bar.time % 100);
        for (const ZRTestMarketClock::Session &s : sessions) {
            if (end - 1 == s.open)
                points.append({s.open, bar.open, 0, 0});
        }
        points.append({end, bar.close, qint64(bar.volume), 0});
    }
    return points;
}

// A calm seeded walk over [from, to] minutes of one extended session.
void extendedPoints(QList<DayMinutePoint> &points, const QString &code, const QDate &day, int period, int from,
                    int to, double start, int count)
{
    QRandomGenerator random(quint32(qHash(code)) ^ quint32(day.toJulianDay()) ^ quint32(period * 7919));
    double price = start;
    for (int m = from; m <= to && count-- > 0; ++m) {
        price *= 1 + (random.generateDouble() - 0.5) * 0.0012;
        points.append({m % 1440, price, 50 + random.bounded(450), period});
    }
}

// Minutes of the session of trading day `day` begun by the moment; the night
// session's evening part lies on the calendar day before.
int begunMinutes(const QDate &calendarDay, int from, int to, qint64 now)
{
    const qint64 start = ZRTestMarketClock::momentOf(QStringLiteral("us"), calendarDay, from);
    if (now < start)
        return 0;
    return int(qMin<qint64>(to - from + 1, (now - start) / 60000 + 1));
}

QList<DayMinutePoint> usExtendedPoints(const ZRTestPriceWalk &walk, const QString &code, const QDate &day,
                                       const QString &ts, double previousClose, qint64 now)
{
    QList<DayMinutePoint> points;
    const bool all = ts == QLatin1String("24H");
    if (all || ts == QLatin1String("nt")) {
        const QDate evening = day.addDays(-1);
        const int late = begunMinutes(evening, 20 * 60, 24 * 60 - 1, now);
        extendedPoints(points, code, day, 3, 20 * 60, 24 * 60 - 1, previousClose, late);
        const double after = points.isEmpty() ? previousClose : points.constLast().price;
        extendedPoints(points, code, day.addDays(1), 3, 0, 4 * 60 - 1, after, begunMinutes(day, 0, 4 * 60 - 1, now));
    }
    if (all || ts == QLatin1String("pre"))
        extendedPoints(points, code, day, 1, 4 * 60, 9 * 60 + 29, previousClose,
                       begunMinutes(day, 4 * 60, 9 * 60 + 29, now));
    if (all) {
        for (const DayMinutePoint &p : regularPoints(walk, day, now))
            points.append(p);
    }
    if (all || ts == QLatin1String("post")) {
        const std::optional<ZRTestBar> bar = walk.dayBar(day, now, ZRTestAdjust::None);
        extendedPoints(points, code, day, 2, 16 * 60 + 1, 20 * 60, bar ? bar->close : previousClose,
                       begunMinutes(day, 16 * 60 + 1, 20 * 60, now));
    }
    return points;
}

qint64 scaled(double value, int power)
{
    return qint64(std::llround(value * std::pow(10.0, power)));
}

} // namespace

QJsonObject zrTestDayMinutes(const ZRTestMarketClock &clock, const QString &code, int num, const QString &ts)
{
    num = qBound(1, num, 10);
    const ZRTestPriceWalk walk(code);
    const qint64 now = clock.nowMs();
    const bool extended = walk.market() == QLatin1String("us")
                          && (ts == QLatin1String("pre") || ts == QLatin1String("post") || ts == QLatin1String("nt")
                              || ts == QLatin1String("24H"));
    QDate newest = walk.currentDay(now);
    if (extended) {
        // The day whose extended session runs now: from 20:00 New York time
        // the next trading day's night has begun.
        const QDateTime local = ZRTestMarketClock::marketTime(walk.market(), now);
        newest = ZRTestMarketClock::tradingDayOnOrBefore(local.date());
        if ((ts == QLatin1String("nt") || ts == QLatin1String("24H")) && local.time().hour() >= 20)
            newest = nextTradingDay(local.date());
    }
    QList<QDate> days;
    for (QDate day = newest; day.isValid() && day >= ZRTestPriceWalk::firstDay() && days.size() < num;
         day = ZRTestMarketClock::tradingDayBefore(day))
        days.prepend(day);

    const int avgPower = code == QLatin1String("hk00700") ? kDayMinPower + 1 : kDayMinPower;
    QJsonArray out;
    for (const QDate &day : std::as_const(days)) {
        const QDate previous = ZRTestMarketClock::tradingDayBefore(day);
        const std::optional<ZRTestBar> previousBar = walk.dayBar(previous, now, ZRTestAdjust::None);
        const double previousClose = previousBar ? previousBar->close : 0;
        const QList<DayMinutePoint> points = extended ? usExtendedPoints(walk, code, day, ts, previousClose, now)
                                                      : regularPoints(walk, day, now);
        QJsonArray data;
        double volume = 0;
        double turnover = 0;
        for (const DayMinutePoint &p : points) {
            volume += double(p.volume);
            turnover += double(p.volume) * p.price;
            const double avg = volume > 0 ? turnover / volume : p.price;
            data.append(QJsonObject{{QStringLiteral("time"), p.minute / 60 * 100 + p.minute % 60},
                                    {QStringLiteral("price"), scaled(p.price, kDayMinPower)},
                                    {QStringLiteral("vol"), p.volume},
                                    {QStringLiteral("turnover"), scaled(double(p.volume) * p.price, kDayMinPower)},
                                    {QStringLiteral("avg"), scaled(avg, avgPower)},
                                    {QStringLiteral("period"), p.period}});
        }
        out.append(QJsonObject{{QStringLiteral("date"), ZRTestMarketClock::packedDay(day)},
                               {QStringLiteral("preDate"), ZRTestMarketClock::packedDay(previous)},
                               {QStringLiteral("pClose"), scaled(previousClose, kDayMinPower)},
                               {QStringLiteral("power"), kDayMinPower},
                               {QStringLiteral("total"), data.size()},
                               {QStringLiteral("data"), data}});
    }
    return QJsonObject{{QStringLiteral("min"), out}};
}
