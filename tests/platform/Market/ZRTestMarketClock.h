#pragma once
// The platform's present moment and each market's wall clock and trading
// sessions. Tests keep the fixed present (2026-12-16 08:00 UTC: Hong Kong
// and Shanghai have closed, New York has not opened), so every answer is a
// pure function of its inputs; the program runs on the real clock, and its
// markets trade through the day. A market may be put at a moment of its own
// (withMarketAt): its clock then stands that far from the platform's, so
// Hong Kong and New York can both trade at once. Each market keeps its
// exchange's holidays (ZRTestMarketCalendar).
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
    // The fixed present with every market in its morning session, 10:30 of
    // that day on its own clock (for tests whose orders fill).
    static ZRTestMarketClock tradingEverywhere();

    bool isRealTime() const { return m_real; }
    // The platform's own moment: of its accounts, its days and what belongs to no market.
    qint64 nowMs() const;
    // The moment of a market ("hk", "us", "cn" or a code of one).
    qint64 nowMs(const QString &market) const;
    // This clock with a market at `momentMs` when the platform's own reads
    // `platformMs`: from then on the market's clock runs (or, fixed, stands)
    // that far from the platform's.
    ZRTestMarketClock withMarketAt(const QString &market, qint64 momentMs, qint64 platformMs) const;
    // This clock standing at the platform's moment `platformMs`, each market
    // as far from it as here.
    ZRTestMarketClock standingAt(qint64 platformMs) const;
    // How far each market's clock stands from the platform's, by market.
    qint64 offsetMs(const QString &market) const;

    // "hk", "us" or "cn" from a code's prefix.
    static QString marketOf(const QString &code);
    // The sessions of a trading day (a half day keeps the morning only, an
    // early close ends at 13:00).
    static QList<Session> sessions(const QString &market, const QDate &day);
    // The call auctions inside a trading day's sessions, in the market's own
    // time: the mainland closes with one (14:57-15:00). No trade prints while
    // one runs; its one trade prints at its end.
    static QList<Session> auctions(const QString &market, const QDate &day);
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
    static int indexOf(const QString &market);

    qint64 m_fixedMs = kFixedPresentMs;
    bool m_real = false;
    qint64 m_offsetMs[3] = {0, 0, 0}; // hk, us, cn
};
