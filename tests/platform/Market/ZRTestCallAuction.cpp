/*
 * Works out the two call auctions of a Hong Kong trading day as moments in milliseconds, and from
 * them which auction is running, which one an order joins and the price it matches at. of() builds
 * the pair, opening first, and running() and joinedAt() rebuild it for the date at the moment
 * asked. price() relies on the kind and day that of() filled in.
 */
#include "platform/Market/ZRTestCallAuction.h"

#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestMinutePath.h"
#include "platform/Market/ZRTestPriceWalk.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr qint64 kAuctionMinuteMs = 60 * 1000;

qint64 auctionMomentOf(const QDate &day, int minuteOfDay)
{
    return ZRTestMarketClock::momentOf(QStringLiteral("hk"), day, minuteOfDay);
}

} // namespace

QList<ZRTestCallAuction> ZRTestCallAuction::of(const QString &market, const QDate &day)
{
    if (market != QLatin1String("hk") || !ZRTestMarketClock::isTradingDay(market, day))
        return {};
    ZRTestCallAuction opening;
    opening.kind = Opening;
    opening.day = day;
    opening.openMs = auctionMomentOf(day, 9 * 60);
    opening.noCancelMs = auctionMomentOf(day, 9 * 60 + 15);
    opening.matchMs = auctionMomentOf(day, 9 * 60 + 20);
    opening.closeMs = auctionMomentOf(day, ZRTestMarketClock::sessions(market, day).first().open);
    // The closing auction follows the day's last session; its random close
    // falls on a second of 16:08-16:10 drawn for the day.
    const qint64 close = auctionMomentOf(day, ZRTestMarketClock::sessions(market, day).last().close);
    // The draw depends on the market and the date alone, so repeated calls for a day give the same
    // closing moment.
    const double draw = ZRTestMinutePath::uniform(ZRTestMinutePath::hashOf(market, "random close"), day.toJulianDay(), 0);
    ZRTestCallAuction closing;
    closing.kind = Closing;
    closing.day = day;
    closing.openMs = close;
    closing.noCancelMs = close + 6 * kAuctionMinuteMs;
    // The draw can be exactly 1, which would give 120 seconds; the cap at 119 keeps the match
    // before closeMs. With a close at 16:00, a draw of 0.5 matches at 16:09:00.
    closing.matchMs = close + 8 * kAuctionMinuteMs + std::min<qint64>(119, qint64(draw * 120)) * 1000;
    closing.closeMs = close + 10 * kAuctionMinuteMs;
    return {opening, closing};
}

std::optional<ZRTestCallAuction> ZRTestCallAuction::running(const QString &market, qint64 msecsSinceEpoch)
{
    // The date is the market's own: 23:30 UTC already belongs to the next day in Hong Kong.
    const QDate day = ZRTestMarketClock::marketTime(market, msecsSinceEpoch).date();
    // The end is exclusive: at closeMs itself the auction no longer runs.
    for (const ZRTestCallAuction &auction : of(market, day))
        if (msecsSinceEpoch >= auction.openMs && msecsSinceEpoch < auction.closeMs)
            return auction;
    return std::nullopt;
}

std::optional<ZRTestCallAuction> ZRTestCallAuction::joinedAt(const QString &market, qint64 msecsSinceEpoch)
{
    const QList<ZRTestCallAuction> auctions = of(market, ZRTestMarketClock::marketTime(market, msecsSinceEpoch).date());
    // The list is empty for another market or a day without trading.
    if (auctions.size() != 2)
        return std::nullopt;
    const ZRTestCallAuction &opening = auctions.first();
    const ZRTestCallAuction &closing = auctions.last();
    // Joining ends at the match, earlier than running() stops: from 9:20 to the open no auction
    // takes orders.
    if (msecsSinceEpoch >= opening.openMs && msecsSinceEpoch < opening.matchMs)
        return opening;
    // From the open the day's orders wait for the closing auction.
    if (msecsSinceEpoch >= opening.closeMs && msecsSinceEpoch < closing.matchMs)
        return closing;
    return std::nullopt;
}

qint64 ZRTestCallAuction::price(const QString &code) const
{
    const ZRTestPriceWalk walk(code);
    // The closing auction matches at the daily close, the opening one at the day's first trade.
    if (kind == Closing)
        return walk.dayClose(day);
    return ZRTestMinutePath::tradePrice(walk.rawMinutes(day), 0, walk.market());
}
