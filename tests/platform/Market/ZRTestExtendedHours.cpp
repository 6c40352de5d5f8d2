/*
 * Builds the trades between New York's regular sessions as paths pinned at both ends, so each
 * session starts at the log price where the one before it ended. session() lays out a whole
 * session from the code and the trading day alone; tradesDone() and bar() then cut it at a moment.
 * periodAt() tells which session is running, and latestDay() gives the trading day to hand to
 * session(). The methods are static or const, so no state passes between calls.
 */
#include "platform/Market/ZRTestExtendedHours.h"

#include "platform/Market/ZRTestMarketClock.h"

#include <cmath>

namespace {

// How far an extended session wanders from where it starts, in log price.
constexpr double kExtendedSessionSigma = 0.004;

} // namespace

ZRTestExtendedHours::ZRTestExtendedHours(const QString &code)
    : m_walk(code)
    , m_seed(ZRTestMinutePath::hashOf(code, "extended"))
    , m_volume(4000 + double(ZRTestMinutePath::hashOf(code, "extended volume") % 60) * 100)
{
}

int ZRTestExtendedHours::startMinute(Period period, const QDate &day)
{
    switch (period) {
    case PreMarket:
        return 4 * 60;
    case AfterHours:
        return ZRTestMarketClock::sessions(QStringLiteral("us"), day).last().close;
    case Night:
        return 20 * 60;
    default:
        return 9 * 60 + 30;
    }
}

// Pre-market starts at minute 240 and lasts 330, to 570 (09:30); the night starts at 1200 and
// lasts 480, to 1680, which is 04:00 on the next day. After-hours keeps its 240 minutes after an
// early close too.
int ZRTestExtendedHours::lengthMinutes(Period period)
{
    switch (period) {
    case PreMarket:
        return 5 * 60 + 30;
    case AfterHours:
        return 4 * 60;
    case Night:
        return 8 * 60;
    default:
        return 6 * 60 + 30;
    }
}

ZRTestExtendedHours::Period ZRTestExtendedHours::periodAt(qint64 msecsSinceEpoch)
{
    const QDateTime local = ZRTestMarketClock::marketTime(QStringLiteral("us"), msecsSinceEpoch);
    const int minute = local.time().hour() * 60 + local.time().minute();
    const QString us = QStringLiteral("us");
    const bool tradingDay = ZRTestMarketClock::isTradingDay(us, local.date());
    // From 20:00 the night belongs to tomorrow, so a Sunday evening before a trading Monday is
    // Night and a Friday evening is Regular. This has to come before the check on today, which
    // would turn the Sunday away.
    if (minute >= 20 * 60)
        return ZRTestMarketClock::isTradingDay(us, local.date().addDays(1)) ? Night : Regular;
    if (!tradingDay)
        return Regular;
    if (minute < 4 * 60)
        return Night;
    if (minute < 9 * 60 + 30)
        return PreMarket;
    const int close = startMinute(AfterHours, local.date());
    if (minute >= close)
        return minute < close + lengthMinutes(AfterHours) ? AfterHours : Regular;
    return Regular;
}

QDate ZRTestExtendedHours::latestDay(Period period, qint64 msecsSinceEpoch)
{
    const QString us = QStringLiteral("us");
    const QDateTime local = ZRTestMarketClock::marketTime(us, msecsSinceEpoch);
    const int minute = local.time().hour() * 60 + local.time().minute();
    // With a trading Friday, Saturday noon gives Friday, whose night began on Thursday at 20:00.
    // Friday at 21:00 asks for Saturday and falls back to Friday as well.
    if (period == Night)
        return ZRTestMarketClock::tradingDayOnOrBefore(us, minute >= 20 * 60 ? local.date().addDays(1) : local.date());
    QDate day = ZRTestMarketClock::tradingDayOnOrBefore(us, local.date());
    if (day == local.date() && minute < startMinute(period, day))
        day = ZRTestMarketClock::tradingDayBefore(us, day);
    return day;
}

double ZRTestExtendedHours::endLog(Period period, const QDate &day) const
{
    const double z = ZRTestMinutePath::normal(m_seed, day.toJulianDay(), period);
    // The draw z depends on seed, day and period alone, so the end computed here is the same
    // number session() takes as the start of the following session. Pre-market adds no draw,
    // because it has to meet the day's regular open.
    switch (period) {
    case AfterHours:
        return std::log(m_walk.wholeDay(day).close) + kExtendedSessionSigma * z;
    case Night:
        return endLog(AfterHours, ZRTestMarketClock::tradingDayBefore(QStringLiteral("us"), day))
               + kExtendedSessionSigma * z;
    default:
        return std::log(m_walk.wholeDay(day).open);
    }
}

ZRTestExtendedHours::Session ZRTestExtendedHours::session(Period period, const QDate &day) const
{
    Session s;
    s.period = period;
    s.day = day;
    const QDate calendarDay = period == Night ? day.addDays(-1) : day;
    s.startMs = ZRTestMarketClock::momentOf(QStringLiteral("us"), calendarDay, startMinute(period, day));
    const QDate before = ZRTestMarketClock::tradingDayBefore(QStringLiteral("us"), day);
    s.previousClose = m_walk.wholeDay(period == AfterHours ? day : before).close;
    ZRTestMinutePath::Bridge bridge;
    bridge.seed = m_seed;
    bridge.key = day.toJulianDay();
    bridge.stream = period;
    bridge.startLog = period == AfterHours ? std::log(s.previousClose)
                      : period == Night    ? endLog(AfterHours, before)
                                           : endLog(Night, day);
    bridge.endLog = endLog(period, day);
    bridge.minutes = lengthMinutes(period);
    // The session's wander is spread over its minutes by the square root: 0.004 over 240 minutes
    // is about 0.00026 a minute.
    bridge.sigma = kExtendedSessionSigma / std::sqrt(double(bridge.minutes));
    bridge.volume = m_volume;
    bridge.market = QStringLiteral("us");
    s.minutes = ZRTestMinutePath::bridge(bridge);
    return s;
}

int ZRTestExtendedHours::tradesDone(const Session &session, qint64 msecsSinceEpoch)
{
    // Without this check a moment 1 ms early would count one trade, since the division rounds
    // toward zero and the 1 added below stands for the trade at startMs itself.
    if (msecsSinceEpoch < session.startMs)
        return 0;
    const qint64 done = (msecsSinceEpoch - session.startMs) / ZRTestMinute::kTradeSpacingMs + 1;
    return int(std::min<qint64>(done, qint64(session.minutes.size()) * ZRTestMinute::kTrades));
}

std::optional<ZRTestBar> ZRTestExtendedHours::bar(const Session &session, qint64 msecsSinceEpoch) const
{
    const int trades = tradesDone(session, msecsSinceEpoch);
    if (trades <= 0)
        return std::nullopt;
    ZRTestBar bar = ZRTestMinutePath::tradesBar(session.minutes, trades, QStringLiteral("us"));
    bar.time = ZRTestMarketClock::packedDay(session.day);
    return bar;
}
