#include "platform/Market/ZRTestMarketClock.h"

#include "platform/Market/ZRTestMarketCalendar.h"

#include <QTimeZone>

ZRTestMarketClock ZRTestMarketClock::fixedAt(qint64 msecsSinceEpoch)
{
    ZRTestMarketClock clock;
    clock.m_fixedMs = msecsSinceEpoch;
    return clock;
}

ZRTestMarketClock ZRTestMarketClock::realTime()
{
    ZRTestMarketClock clock;
    clock.m_real = true;
    return clock;
}

qint64 ZRTestMarketClock::nowMs() const
{
    return m_real ? QDateTime::currentMSecsSinceEpoch() : m_fixedMs;
}

QString ZRTestMarketClock::marketOf(const QString &code)
{
    if (code.startsWith(QLatin1String("hk")))
        return QStringLiteral("hk");
    if (code.startsWith(QLatin1String("us")))
        return QStringLiteral("us");
    return QStringLiteral("cn");
}

QList<ZRTestMarketClock::Session> ZRTestMarketClock::sessions(const QString &market, const QDate &day)
{
    if (market == QLatin1String("us")) {
        const int early = ZRTestMarketCalendar::earlyClose(market, day);
        return {{9 * 60 + 30, early > 0 ? early : 16 * 60}};
    }
    if (market == QLatin1String("hk")) {
        if (ZRTestMarketCalendar::isHalfDay(market, day))
            return {{9 * 60 + 30, 12 * 60}};
        return {{9 * 60 + 30, 12 * 60}, {13 * 60, 16 * 60}};
    }
    return {{9 * 60 + 30, 11 * 60 + 30}, {13 * 60, 15 * 60}};
}

int ZRTestMarketClock::minutesPerDay(const QString &market, const QDate &day)
{
    int minutes = 0;
    for (const Session &s : sessions(market, day))
        minutes += s.close - s.open;
    return minutes;
}

QDateTime ZRTestMarketClock::marketTime(const QString &market, qint64 msecsSinceEpoch)
{
    if (market == QLatin1String("us")) {
        static const QTimeZone newYork("America/New_York");
        if (newYork.isValid())
            return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, newYork);
        return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, QTimeZone(-5 * 3600));
    }
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, QTimeZone(8 * 3600));
}

bool ZRTestMarketClock::isTradingDay(const QString &market, const QDate &day)
{
    return day.isValid() && day.dayOfWeek() <= 5 && !ZRTestMarketCalendar::isHoliday(market, day);
}

QDate ZRTestMarketClock::tradingDayOnOrBefore(const QString &market, QDate day)
{
    while (day.isValid() && !isTradingDay(market, day))
        day = day.addDays(-1);
    return day;
}

QDate ZRTestMarketClock::tradingDayBefore(const QString &market, const QDate &day)
{
    return tradingDayOnOrBefore(market, day.addDays(-1));
}

QDate ZRTestMarketClock::tradingDayAfter(const QString &market, const QDate &day)
{
    QDate next = day.addDays(1);
    while (next.isValid() && !isTradingDay(market, next))
        next = next.addDays(1);
    return next;
}

int ZRTestMarketClock::sessionMinutesBefore(const QString &market, const QDate &day, int minuteOfDay)
{
    int index = 0;
    for (const Session &s : sessions(market, day)) {
        if (minuteOfDay < s.open)
            return index;
        if (minuteOfDay < s.close)
            return index + (minuteOfDay - s.open);
        index += s.close - s.open;
    }
    return index;
}

int ZRTestMarketClock::minuteOfDayAt(const QString &market, const QDate &day, int index)
{
    const QList<Session> daySessions = sessions(market, day);
    for (const Session &s : daySessions) {
        if (index < s.close - s.open)
            return s.open + index;
        index -= s.close - s.open;
    }
    return daySessions.last().close;
}

qint64 ZRTestMarketClock::momentOf(const QString &market, const QDate &day, int minuteOfDay)
{
    const QDateTime local = marketTime(market, 0);
    return QDateTime(day, QTime(minuteOfDay / 60, minuteOfDay % 60), local.timeZone()).toMSecsSinceEpoch();
}

qint64 ZRTestMarketClock::packedDay(const QDate &day)
{
    return qint64(day.year()) * 10000 + day.month() * 100 + day.day();
}
