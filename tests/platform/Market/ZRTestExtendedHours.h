#pragma once
// New York's extended hours of a US security: the after-hours session of a
// trading day (16:00-20:00; 13:00-17:00 after an early close), the night session that belongs to the next
// trading day (20:00 of the evening before to 04:00) and that day's
// pre-market (04:00-09:30), one continuous path from a day's close through
// the night to the next day's open, with trades every two seconds like the
// regular sessions (ZRTestMinutePath). Pure functions of the code and the
// moment; the regular sessions come from the code's ZRTestPriceWalk.
#include "platform/Market/ZRTestPriceWalk.h"

#include <QDate>
#include <QList>

#include <optional>

class ZRTestExtendedHours
{
public:
    // The "period" numbers the tick pages and minutes carry.
    enum Period {
        Regular = 0,
        PreMarket = 1,
        AfterHours = 2,
        Night = 3,
    };

    struct Session
    {
        Period period = Regular;
        QDate day;              // the trading day the session belongs to
        qint64 startMs = 0;
        QList<ZRTestMinute> minutes;
        double previousClose = 0; // the regular close the session is measured from
    };

    explicit ZRTestExtendedHours(const QString &code);

    // The extended session running at a moment (Regular: none).
    static Period periodAt(qint64 msecsSinceEpoch);
    // The trading day of the newest session of `period` begun by the moment.
    static QDate latestDay(Period period, qint64 msecsSinceEpoch);
    // The first minute of day (New York) of a session of a trading day and its length in minutes.
    static int startMinute(Period period, const QDate &day);
    static int lengthMinutes(Period period);

    Session session(Period period, const QDate &day) const;
    // The trades of a session done by the moment.
    static int tradesDone(const Session &session, qint64 msecsSinceEpoch);
    // The session's bar as of the moment; none before it began.
    std::optional<ZRTestBar> bar(const Session &session, qint64 msecsSinceEpoch) const;

private:
    // The log price a session ends at.
    double endLog(Period period, const QDate &day) const;

    ZRTestPriceWalk m_walk;
    quint64 m_seed = 0;
    double m_volume = 0;
};
