#include "platform/Market/ZRTestDayMinutes.h"

#include "platform/Market/ZRTestExtendedHours.h"
#include "platform/Market/ZRTestPriceWalk.h"

#include <QJsonArray>

#include <cmath>

namespace {

constexpr int kDayMinPower = 3;

struct DayMinutePoint
{
    int minute = 0; // of the day
    double price = 0;
    qint64 volume = 0;
    double turnover = 0;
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
    const int first = ZRTestExtendedHours::startMinute(period);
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
        const QList<DayMinutePoint> points =
            extended ? usExtendedPoints(walk, day, ts, now) : regularPoints(walk, day, now);
        QJsonArray data;
        double volume = 0;
        double turnover = 0;
        for (const DayMinutePoint &p : points) {
            volume += double(p.volume);
            turnover += p.turnover;
            const double avg = volume > 0 ? turnover / volume : p.price;
            data.append(QJsonObject{{QStringLiteral("time"), p.minute / 60 * 100 + p.minute % 60},
                                    {QStringLiteral("price"), scaled(p.price, kDayMinPower)},
                                    {QStringLiteral("vol"), p.volume},
                                    {QStringLiteral("turnover"), scaled(p.turnover, kDayMinPower)},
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
