#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class ZRTestBrokerage;
class ZRTestMarketClock;

// One of a user's orders of today, as the day left it.
struct ZRTestTodayOrder
{
    const char *market; // "hk", "us", "sh", "sz"
    const char *code;
    int direction;
    int orderType;        // 2 at auction, 9 market, else limit
    int stepsAway;        // a limit this many grid steps from the trade then, away from the other side
    const char *quantity; // whole lots; fractions of a share only of US securities that offer them
    const char *filled;
    int status;
    int minutesAgo;
};

// The demo account's orders of today: done ones (filled, part-filled then
// cancelled, cancelled) and working limit, market and at-auction orders of
// both sides in every open status, with fractional US quantities, in Hong
// Kong and New York. Its sells are of what it holds.
QList<ZRTestTodayOrder> zrDemoTodaysOrders();

// A user's orders of today on its account. A done order was placed in its
// market's trading day (zrTodayPlacedAt), a working one in the current day
// (zrWorkingPlacedAt; a part-filled one only once its market has opened),
// at the price its security traded at then (ZRTestLiveQuote::lastTrade),
// limits a few grid steps away from it and filling at them, the other
// orders at the trade a moment later, each as of its market's moment on
// the clock. Ids from `firstId` upward; each order carries the account's ids.
void zrAddTodaysOrders(ZRTestBrokerage &brokerage, qint64 uin, const ZRTestMarketClock &clock, qint64 firstId,
                       const QList<ZRTestTodayOrder> &orders);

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
