#pragma once
// The platform's present moment and each market's wall clock and trading
// sessions. Tests keep the fixed present (2026-12-16 08:00 UTC: Hong Kong
// and Shanghai have closed, New York has not opened), so every answer is a
// pure function of its inputs; the program runs on the real clock, and its
// markets trade through the day. Each market keeps its exchange's holidays
// (ZRTestMarketCalendar).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class ZRTestMarketClock
{
public:
    static constexpr qint64 kFixedPresentMs = 1797408000000;

    // Minutes of the day, in the market's own time, of one trading session.
    struct Session
    {
        int open;
        int close;
    };

    // The fixed present.
    ZRTestMarketClock() = default;
    static ZRTestMarketClock fixedAt(qint64 msecsSinceEpoch);
    static ZRTestMarketClock realTime();

    bool isRealTime() const { return m_real; }
    qint64 nowMs() const;

    // "hk", "us" or "cn" from a code's prefix.
    static QString marketOf(const QString &code);
    // The sessions of a trading day (a half day keeps the morning only, an
    // early close ends at 13:00).
    static QList<Session> sessions(const QString &market, const QDate &day);
    // Trading minutes of one day.
    static int minutesPerDay(const QString &market, const QDate &day);
    // The market's wall clock at a moment (New York keeps daylight-saving time).
    static QDateTime marketTime(const QString &market, qint64 msecsSinceEpoch);
    // A weekday that is none of the market's holidays.
    static bool isTradingDay(const QString &market, const QDate &day);
    static QDate tradingDayOnOrBefore(const QString &market, QDate day);
    static QDate tradingDayBefore(const QString &market, const QDate &day);
    static QDate tradingDayAfter(const QString &market, const QDate &day);
    // Minutes of the day's sessions that have begun by minuteOfDay (fraction aside):
    // the index of the session minute running then, or minutesPerDay after the close.
    static int sessionMinutesBefore(const QString &market, const QDate &day, int minuteOfDay);
    // The minute of the day at which session minute `index` begins.
    static int minuteOfDayAt(const QString &market, const QDate &day, int index);
    static qint64 packedDay(const QDate &day);
    // The moment of a minute of the day on the market's wall clock.
    static qint64 momentOf(const QString &market, const QDate &day, int minuteOfDay);

private:
    qint64 m_fixedMs = kFixedPresentMs;
    bool m_real = false;
};
