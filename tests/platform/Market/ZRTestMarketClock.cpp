/*
 * Holds one platform time plus an offset per market, and answers calendar and session questions
 * through static functions that need no clock. Methods that change a clock return a changed copy,
 * so one held elsewhere keeps its time. The statics build on each other: marketTime supplies the
 * time zone, isTradingDay joins weekday and holidays, and the session-minute functions walk the
 * list that sessions returns. marketTime and sessions match the lower-case name exactly and give
 * the mainland's answer for any other text.
 */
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

ZRTestMarketClock ZRTestMarketClock::tradingEverywhere()
{
    ZRTestMarketClock clock;
    const QDate day = QDateTime::fromMSecsSinceEpoch(kFixedPresentMs, QTimeZone::utc()).date();
    // At the fixed present all three markets have the same date. 10:30 in Hong Kong is 02:30 UTC,
    // an offset of 5.5 hours back; 10:30 in New York is 15:30 UTC, 7.5 hours ahead.
    for (const char *market : {"hk", "us", "cn"})
        clock = clock.withMarketAt(QLatin1String(market), momentOf(QLatin1String(market), day, 10 * 60 + 30),
                                   kFixedPresentMs);
    return clock;
}

qint64 ZRTestMarketClock::nowMs() const
{
    return m_real ? QDateTime::currentMSecsSinceEpoch() : m_fixedMs;
}

int ZRTestMarketClock::indexOf(const QString &market)
{
    // marketOf is case-sensitive, so lowering first lets "HK", "hk" and "hk00700" share slot 0.
    // The slots must keep the order of m_offsetMs.
    const QString m = marketOf(market.toLower());
    return m == QLatin1String("hk") ? 0 : m == QLatin1String("us") ? 1 : 2;
}

qint64 ZRTestMarketClock::nowMs(const QString &market) const
{
    return nowMs() + m_offsetMs[indexOf(market)];
}

qint64 ZRTestMarketClock::offsetMs(const QString &market) const
{
    return m_offsetMs[indexOf(market)];
}

ZRTestMarketClock ZRTestMarketClock::withMarketAt(const QString &market, qint64 momentMs, qint64 platformMs) const
{
    ZRTestMarketClock clock = *this;
    // Replaces the market's earlier offset instead of adding to it.
    clock.m_offsetMs[indexOf(market)] = momentMs - platformMs;
    return clock;
}

ZRTestMarketClock ZRTestMarketClock::standingAt(qint64 platformMs) const
{
    ZRTestMarketClock clock = *this;
    clock.m_real = false;
    clock.m_fixedMs = platformMs;
    return clock;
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
    // The day is not checked here: a weekend gets ordinary sessions too, so a caller that cares
    // must ask isTradingDay.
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

QList<ZRTestMarketClock::Session> ZRTestMarketClock::auctions(const QString &market, const QDate &day)
{
    if (market != QLatin1String("cn") || !isTradingDay(market, day))
        return {};
    return {{14 * 60 + 57, 15 * 60}};
}

int ZRTestMarketClock::minutesPerDay(const QString &market, const QDate &day)
{
    // A full day has 390 minutes in New York, 330 in Hong Kong and 240 on the mainland.
    int minutes = 0;
    for (const Session &s : sessions(market, day))
        minutes += s.close - s.open;
    return minutes;
}

QDateTime ZRTestMarketClock::marketTime(const QString &market, qint64 msecsSinceEpoch)
{
    if (market == QLatin1String("us")) {
        static const QTimeZone newYork("America/New_York");
        // Without time zone data for New York the fixed UTC-5 below is used, which has no
        // daylight-saving time.
        if (newYork.isValid())
            return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, newYork);
        return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, QTimeZone(-5 * 3600));
    }
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, QTimeZone(8 * 3600));
}

bool ZRTestMarketClock::isTradingDay(const QString &market, const QDate &day)
{
    // Qt gives 0 as the weekday of an invalid date, which would pass the <= 5 test, so validity is
    // checked first.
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
    // On the mainland 13:10 is minute 790: the morning adds 120 and the afternoon 10, giving 130.
    // Any minute of the lunch break gives 120.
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
    // Reverses sessionMinutesBefore: mainland index 130 leaves 10 after the morning, so 13:10.
    // Index 120 is 13:00, not 11:30, and an index past the day gives the last close.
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
    // Only the zone is taken from this; the offset is worked out for the given day, so summer
    // dates in New York come out right. minuteOfDay must be below 1440.
    const QDateTime local = marketTime(market, 0);
    return QDateTime(day, QTime(minuteOfDay / 60, minuteOfDay % 60), local.timeZone()).toMSecsSinceEpoch();
}

qint64 ZRTestMarketClock::packedDay(const QDate &day)
{
    // 2026-12-16 becomes 20261216, so packed days sort as dates do.
    return qint64(day.year()) * 10000 + day.month() * 100 + day.day();
}
