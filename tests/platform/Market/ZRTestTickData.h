#pragma once

// The trades (ticks) of the test platform and their statistics, read from
// the same paths as the quotes: each session's trades are those of the
// code's ZRTestPriceWalk (regular sessions) or ZRTestExtendedHours (New
// York's pre-market, after-hours and night), one every two seconds up to
// the moment, so the newest tick is the quote's last price and the ticks'
// volumes add up to its volume. Pure functions of their arguments.
#include "platform/Market/ZRTestMinutePath.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace ZRTestTickData {

// 0 intraday, 1 pre, 2 post, 3 nt; "" and anything else read as intraday.
int periodOfTs(const QString &ts);

// The trades of one session: the newest session of the period begun by the
// moment (the regular sessions for codes outside New York). Its minutes hold
// thirty trade slots each; a call auction's slots print one trade, at the
// auction's end (ZRTestMarketClock::auctions).
struct Tape
{
    QString market;
    int period = 0;
    QList<ZRTestMinute> minutes;
    int slots = 0; // trade slots of the minutes run by the moment
    int done = 0;  // trades printed by then
    std::function<qint64(int slot)> slotMoment;
    int auctionSlot = -1; // the first slot of the session's call auction; -1: none
    int auctionSlots = 0;
    qint64 auctionEndMs = 0;

    // The slot trade `index` printed stands for (the auction's last for its one trade).
    int slotOf(int index) const;
    qint64 momentOf(int index) const;
    qint64 price(int index) const;
    qint64 volume(int index) const;
};
Tape tape(const QString &code, int period, qint64 msecsSinceEpoch);

// Trade `index` of a tape as a tick: "id" (index + 1), "time" (HHMMSSmmm on
// the market's clock), "p" (thousandths), "v", "dir" (1 up, 2 down, 0
// unchanged), "flg", "period".
QJsonObject tick(const Tape &tape, int index);
// Ticks older than `beforeId` (-1: the newest), newest first, at most
// `count`. With `keep` > 0 the tape holds only its newest `keep` trades,
// numbered 1 to `keep`.
QJsonObject page(const QString &code, const QString &ts, qint64 beforeId, int count, qint64 msecsSinceEpoch,
                 int keep = 0);
// "items" with "power", "pClose" and a "list" of every grid price between
// the day's low and high, highest first, with the volume the day's trades
// so far took at it as buy, sell, neutral, vol and rate (hundredths of a
// percent of the day's volume, rounded half away from zero).
QJsonObject tradestats(const QString &code, qint64 msecsSinceEpoch);

} // namespace ZRTestTickData
