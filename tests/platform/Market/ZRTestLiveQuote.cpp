/*
 * Turns simulated trades into quote objects with whole-number prices. regular() reads the code's
 * price walk, while prePost(), night() and lastTrade() go through extendedQuote(), which picks the
 * newest session begun, cuts it at the moment and stamps it with its last trade. Both paths share
 * liveFigures(), so their fields are computed alike. isTrading() decides whether standingMoment()
 * keeps the given moment or steps back to the last regular trade. Each call works everything out
 * from its arguments and keeps no state.
 */
#include "platform/Market/ZRTestLiveQuote.h"

#include "platform/Market/ZRTestExtendedHours.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestRounding.h"

#include <cmath>

namespace {

qint64 liveThousandths(double price)
{
    return std::llround(price * 1000);
}

// The figures of a bar against the close it is measured from.
QJsonObject liveFigures(const ZRTestBar &bar, double previousClose)
{
    // Prices are rounded before they are subtracted, so the change equals the difference of the
    // two prices shown: 187.4326 against 185.0004 becomes 187433 - 185000 = 2433. Subtracting
    // first would give 2432.
    const qint64 price = liveThousandths(bar.close);
    const qint64 base = liveThousandths(previousClose);
    const qint64 high = liveThousandths(bar.high);
    const qint64 low = liveThousandths(bar.low);
    return QJsonObject{{QStringLiteral("price"), price},
                       {QStringLiteral("pClose"), base},
                       {QStringLiteral("chgVal"), price - base},
                       {QStringLiteral("chgPct"), zrTestRounded(price - base, 10000, base)},
                       {QStringLiteral("open"), liveThousandths(bar.open)},
                       {QStringLiteral("high"), high},
                       {QStringLiteral("low"), low},
                       {QStringLiteral("vol"), qint64(bar.volume)},
                       {QStringLiteral("turnover"), liveThousandths(bar.turnover)},
                       {QStringLiteral("avg"), bar.volume > 0 ? liveThousandths(bar.turnover / bar.volume) : price},
                       {QStringLiteral("amp"), zrTestRounded(high - low, 10000, base)},
                       {QStringLiteral("power"), ZRTestLiveQuote::kPower}};
}

// A quote's "qtTime": HHmmssSSS on the market's clock.
qint64 liveClock(const QDateTime &local)
{
    const QTime t = local.time();
    // 09:30:05.250 becomes 93005250; as a number it loses the leading zero.
    return ((t.hour() * 100 + t.minute()) * 100 + t.second()) * 1000 + t.msec();
}

std::optional<QJsonObject> extendedQuote(const QString &code, ZRTestExtendedHours::Period period, qint64 now)
{
    const ZRTestExtendedHours hours(code);
    const ZRTestExtendedHours::Session session =
        hours.session(period, ZRTestExtendedHours::latestDay(period, now));
    const std::optional<ZRTestBar> bar = hours.bar(session, now);
    if (!bar)
        return std::nullopt;
    QJsonObject q = liveFigures(*bar, session.previousClose);
    // The bar above exists only when at least one trade is done, so trades - 1 is never negative.
    // The count stops at the session's end, and so does the stamp: a finished session keeps the
    // time of its last trade. For a night that can be the calendar date before the session's
    // trading day.
    const int trades = ZRTestExtendedHours::tradesDone(session, now);
    const QDateTime last = ZRTestMarketClock::marketTime(
        QStringLiteral("us"), session.startMs + qint64(trades - 1) * ZRTestMinute::kTradeSpacingMs);
    q.insert(QStringLiteral("qtDate"), ZRTestMarketClock::packedDay(last.date()));
    q.insert(QStringLiteral("qtTime"), liveClock(last));
    q.insert(QStringLiteral("rawSymbol"), code);
    // Only pre-market and after-hours quotes carry a type; a night quote goes without the field.
    if (period != ZRTestExtendedHours::Night)
        q.insert(QStringLiteral("type"), period == ZRTestExtendedHours::PreMarket ? 2 : 3);
    return q;
}

} // namespace

QJsonObject ZRTestLiveQuote::regular(const QString &code, qint64 now, const QString &language, const QString &status)
{
    const ZRTestPriceWalk walk(code);
    const QDate day = walk.currentDay(now);
    const std::optional<ZRTestBar> today = day.isValid() ? walk.dayBar(day, now, ZRTestAdjust::None) : std::nullopt;
    const std::optional<ZRTestBar> before =
        day.isValid() ? walk.dayBar(ZRTestMarketClock::tradingDayBefore(walk.market(), day), now, ZRTestAdjust::None) : std::nullopt;
    ZRTestBar bar = today.value_or(ZRTestBar{});
    // The close has to be set before the lines below copy it. Without a bar for today, open, high
    // and low all take the live price, so the range is zero.
    bar.close = walk.livePrice(now);
    if (!today)
        bar.open = bar.high = bar.low = bar.close;
    // With no earlier day to measure from, the price is its own base and the change comes out as
    // 0.
    QJsonObject q = liveFigures(bar, before ? before->close : bar.close);
    // The quotes API's older names of the same figures.
    q.insert(QStringLiteral("preClose"), q.value(QStringLiteral("pClose")));
    q.insert(QStringLiteral("chg"), q.value(QStringLiteral("chgVal")));
    const auto [date, time] = walk.quoteStamp(now);
    q.insert(QStringLiteral("qtDate"), date);
    q.insert(QStringLiteral("qtTime"), time);
    const QJsonObject marketStatus = ZRTestMarketPhase::status(walk.market(), now, language, status);
    q.insert(QStringLiteral("mktStatus"), marketStatus.value(QStringLiteral("status")));
    q.insert(QStringLiteral("mktStatusDesc"), marketStatus.value(QStringLiteral("desc")));
    return q;
}

std::optional<QJsonObject> ZRTestLiveQuote::prePost(const QString &code, qint64 now, const QString &status)
{
    // A status text overrides the clock here, but the sessions below are still picked by the
    // moment.
    const ZRTestMarketPhase::Kind phase =
        status.isEmpty() ? ZRTestMarketPhase::at(QStringLiteral("us"), now) : ZRTestMarketPhase::kindOfStatus(status);
    if (ZRTestMarketClock::marketOf(code) != QLatin1String("us") || phase == ZRTestMarketPhase::Trading)
        return std::nullopt;
    const QDate pre = ZRTestExtendedHours::latestDay(ZRTestExtendedHours::PreMarket, now);
    const QDate post = ZRTestExtendedHours::latestDay(ZRTestExtendedHours::AfterHours, now);
    // On equal days after-hours wins, being the later session of a day. With trading days on
    // Monday and Tuesday, Tuesday 05:00 has pre-market on Tuesday and after-hours on Monday, so
    // pre-market is taken; at 18:00 both are Tuesday and after-hours is taken.
    return extendedQuote(code, post >= pre ? ZRTestExtendedHours::AfterHours : ZRTestExtendedHours::PreMarket, now);
}

std::optional<QJsonObject> ZRTestLiveQuote::night(const QString &code, qint64 now)
{
    if (ZRTestMarketClock::marketOf(code) != QLatin1String("us"))
        return std::nullopt;
    // This answers by day too: at noon on a trading day it is the night that ended at 04:00,
    // resting at its last trade.
    return extendedQuote(code, ZRTestExtendedHours::Night, now);
}

qint64 ZRTestLiveQuote::lastTrade(const QString &code, qint64 now)
{
    const ZRTestExtendedHours::Period period = ZRTestMarketClock::marketOf(code) == QLatin1String("us")
                                                   ? ZRTestExtendedHours::periodAt(now)
                                                   : ZRTestExtendedHours::Regular;
    const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(code);
    // Pre-market and after-hours count for every US code, listed or not, but the night needs a
    // table row with the overnight flag. At 22:00 before a trading day usTSLA takes its night
    // price, while usNFLX falls through to the regular walk.
    const bool trades = period == ZRTestExtendedHours::PreMarket || period == ZRTestExtendedHours::AfterHours
                        || (period == ZRTestExtendedHours::Night && listed && listed->overnight);
    if (trades) {
        if (const std::optional<QJsonObject> q = extendedQuote(code, period, now))
            return q->value(QStringLiteral("price")).toInteger();
    }
    return liveThousandths(ZRTestPriceWalk(code).livePrice(now));
}

bool ZRTestLiveQuote::isTrading(const QString &code, qint64 now)
{
    switch (ZRTestMarketPhase::at(ZRTestMarketClock::marketOf(code), now)) {
    case ZRTestMarketPhase::Trading:
    case ZRTestMarketPhase::PreMarket:
    case ZRTestMarketPhase::AfterHours:
        return true;
    case ZRTestMarketPhase::Night: {
        const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(code);
        // An unlisted code has no row and so does not trade at night.
        return listed && listed->overnight;
    }
    default:
        return false;
    }
}

qint64 ZRTestLiveQuote::standingMoment(const QString &code, qint64 now)
{
    if (isTrading(code, now))
        return now;
    const ZRTestPriceWalk walk(code);
    const QDate day = walk.currentDay(now);
    const int trades = day.isValid() ? walk.tradesDone(day, now) : 0;
    // Trades are numbered from 0, so the last of n is n - 1. With no valid day or no trade yet
    // there is nothing to step back to, and the given moment is returned.
    return trades > 0 ? walk.tradeMoment(day, trades - 1) : now;
}
