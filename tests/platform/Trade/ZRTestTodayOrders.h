#pragma once

#include <QString>
#include <QtGlobal>

class ZRTestBrokerage;
class ZRTestMarketClock;

// Today's orders of a demo user, as a trading day leaves them: done ones
// (filled, part-filled then cancelled, cancelled) and working limit, market
// and at-auction orders of both sides in every open status, with fractional
// US quantities, in Hong Kong and New York. A done order was placed in its
// market's trading day (zrTodayPlacedAt), a working one in the current day
// (zrWorkingPlacedAt; a part-filled one only once its market has opened),
// at the price its security traded at then (ZRTestLiveQuote::lastTrade),
// limits a few grid steps away from it and filling at them, the other
// orders at the trade a moment later, each as of its market's moment on
// the clock. Ids from `firstId` upward.
void zrAddTodaysOrders(ZRTestBrokerage &brokerage, qint64 uin, const ZRTestMarketClock &clock, qint64 firstId);

// When an order of today placed `minutesAgo` was placed (epoch seconds, never
// after now): that many of the market's session minutes before now in the
// sessions of its trading day, never before the day's open. Before the
// day's first session, and on a day without trading, its trading day is the
// last one before, so no order is ever placed outside a session.
qint64 zrTodayPlacedAt(const QString &market, qint64 nowSecs, int minutesAgo);
// Whether the market's calendar day at now is a trading day whose first session has begun.
bool zrMarketOpenedToday(const QString &market, qint64 nowSecs);
// When a working day order placed `minutesAgo` was entered: a day order of
// an earlier day works no more, so once the market has opened, in today's
// sessions (zrTodayPlacedAt); before, and on a day without trading, in the
// order entry of the market's calendar day: that many minutes before now,
// never before its midnight, never after now.
qint64 zrWorkingPlacedAt(const QString &market, qint64 nowSecs, int minutesAgo);
