/*
 * Turns the price paths into a tape of printed trades and answers ticks, pages of ticks and volume
 * per price from it. tape() picks the session and counts what has printed by the moment; the Tape
 * methods then map a printed trade's index to its slot, and the slot to a minute and a trade
 * within it. tick, page and tradestats read trades through those methods alone, so the handling of
 * call auctions stays in one place. An index must lie between 0 and done - 1.
 */
#include "platform/Market/ZRTestTickData.h"

#include "platform/Market/ZRTestExtendedHours.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestTickGrid.h"

#include <QJsonArray>
#include <QMap>

#include <algorithm>

namespace ZRTestTickData {

namespace {

constexpr int kTickPower = 3;

// Packs the market's local time into decimal digits: 09:30:05.250 becomes 93005 × 1000 + 250 =
// 93005250, without a leading zero.
qint64 tickClockOf(const QString &market, qint64 msecsSinceEpoch)
{
    const QTime t = ZRTestMarketClock::marketTime(market, msecsSinceEpoch).time();
    return ((t.hour() * 100 + t.minute()) * 100 + t.second()) * 1000 + t.msec();
}

// Compares with the trade printed just before, so after an auction its single trade is the
// reference. The first trade has none and counts as unchanged.
int tickDirection(const Tape &tape, int index)
{
    if (index <= 0)
        return 0;
    const qint64 price = tape.price(index);
    const qint64 before = tape.price(index - 1);
    return price > before ? 1 : price < before ? 2 : 0;
}

} // namespace

int periodOfTs(const QString &ts)
{
    if (ts == QLatin1String("pre"))
        return 1;
    if (ts == QLatin1String("post"))
        return 2;
    if (ts == QLatin1String("nt"))
        return 3;
    return 0;
}

// With auctionSlot 300 and auctionSlots 120, trade 299 stays at slot 299, trade 300 (the auction's
// one) takes slot 419, and trade 301 takes slot 420.
int Tape::slotOf(int index) const
{
    if (auctionSlot < 0 || index < auctionSlot)
        return index;
    return index + auctionSlots - 1;
}

// The auction's trade is stamped with the auction's end, because its slot begins before that and
// nothing may print while the auction runs.
qint64 Tape::momentOf(int index) const
{
    return index == auctionSlot ? auctionEndMs : slotMoment(slotOf(index));
}

// With thirty trades a minute, slot 65 is trade 5 of minute 2. The auction's trade maps to the
// auction's last minute and takes that minute's close.
qint64 Tape::price(int index) const
{
    const int slot = slotOf(index);
    const ZRTestMinute &m = minutes.at(slot / ZRTestMinute::kTrades);
    return m.auction ? m.close : m.tradePrice(slot % ZRTestMinute::kTrades, market);
}

qint64 Tape::volume(int index) const
{
    const int slot = slotOf(index);
    const ZRTestMinute &m = minutes.at(slot / ZRTestMinute::kTrades);
    return m.auction ? m.volume : m.tradeVolume(slot % ZRTestMinute::kTrades);
}

// Only New York codes have extended sessions; for other markets a nonzero period still reads the
// regular day, though the tape keeps the period asked for.
Tape tape(const QString &code, int period, qint64 msecsSinceEpoch)
{
    Tape t;
    t.market = ZRTestMarketClock::marketOf(code);
    t.period = period;
    if (period != 0 && t.market == QLatin1String("us")) {
        // The cast needs ZRTestExtendedHours::Period to number its values as periodOfTs does.
        const auto extendedPeriod = ZRTestExtendedHours::Period(period);
        const ZRTestExtendedHours::Session session = ZRTestExtendedHours(code).session(
            extendedPeriod, ZRTestExtendedHours::latestDay(extendedPeriod, msecsSinceEpoch));
        t.minutes = session.minutes;
        t.slots = t.done = ZRTestExtendedHours::tradesDone(session, msecsSinceEpoch);
        const qint64 start = session.startMs;
        t.slotMoment = [start](int slot) { return start + qint64(slot) * ZRTestMinute::kTradeSpacingMs; };
        return t;
    }
    const ZRTestPriceWalk walk(code);
    const QDate day = walk.currentDay(msecsSinceEpoch);
    // An empty tape: done is 0 and slotMoment is unset, so no trade of it may be asked for.
    if (!day.isValid())
        return t;
    t.minutes = walk.rawMinutes(day);
    t.slots = t.done = walk.tradesDone(day, msecsSinceEpoch);
    // Captures copies, since the tape outlives this function's locals.
    t.slotMoment = [walk, day](int slot) { return walk.tradeMoment(day, slot); };
    // The tape has fields for one auction, so this counts on at most one a day. With auctionSlot
    // 300 and auctionSlots 120, 350 slots run give done 300 (auction running), 420 give 301 (its
    // trade printed), 430 give 311.
    for (const ZRTestMarketClock::Session &auction : ZRTestMarketClock::auctions(t.market, day)) {
        t.auctionSlot = ZRTestMarketClock::sessionMinutesBefore(t.market, day, auction.open) * ZRTestMinute::kTrades;
        t.auctionSlots = (auction.close - auction.open) * ZRTestMinute::kTrades;
        t.auctionEndMs = ZRTestMarketClock::momentOf(t.market, day, auction.close);
        // Nothing prints while the auction runs, its one trade once it is over.
        if (t.slots > t.auctionSlot)
            t.done = t.slots >= t.auctionSlot + t.auctionSlots ? t.slots - t.auctionSlots + 1 : t.auctionSlot;
    }
    return t;
}

QJsonObject tick(const Tape &tape, int index)
{
    const int dir = tickDirection(tape, index);
    return QJsonObject{{QStringLiteral("id"), index + 1},
                       {QStringLiteral("time"), tickClockOf(tape.market, tape.momentOf(index))},
                       {QStringLiteral("p"), tape.price(index)},
                       {QStringLiteral("v"), tape.volume(index)},
                       {QStringLiteral("dir"), dir},
                       {QStringLiteral("flg"), dir == 1 ? QStringLiteral("B") : dir == 2 ? QStringLiteral("S") : QString()},
                       {QStringLiteral("period"), tape.period}};
}

QJsonObject page(const QString &code, const QString &ts, qint64 beforeId, int count, qint64 msecsSinceEpoch, int keep)
{
    const Tape t = tape(code, periodOfTs(ts), msecsSinceEpoch);
    // The ids a kept tape answers with run from 1; `first` is the trade behind id 1.
    const int first = keep > 0 ? std::max(0, t.done - keep) : 0;
    // A beforeId past the newest is clamped to the newest page; 0 or 1 leaves nothing older and
    // gives an empty page. With done 500 and keep 100, first is 400, and beforeId 51 starts at id
    // 50, trade index 449.
    qint64 id = beforeId < 0 ? t.done - first : std::min<qint64>(beforeId - 1, t.done - first);
    QJsonArray data;
    for (int i = 0; i < count && id >= 1; ++i, --id) {
        QJsonObject row = tick(t, int(first + id - 1));
        // Replaces the id set by tick, which counts from the session's start, with the one counted
        // within the kept trades.
        row.insert(QStringLiteral("id"), id);
        data.append(row);
    }
    return QJsonObject{{QStringLiteral("power"), kTickPower}, {QStringLiteral("data"), data}};
}

QJsonObject tradestats(const QString &code, qint64 msecsSinceEpoch)
{
    const Tape t = tape(code, 0, msecsSinceEpoch);
    struct Level
    {
        qint64 buy = 0, sell = 0, neutral = 0;
    };
    QMap<qint64, Level> levels;
    qint64 total = 0;
    for (int i = 0; i < t.done; ++i) {
        const qint64 volume = t.volume(i);
        Level &level = levels[t.price(i)];
        const int dir = tickDirection(t, i);
        (dir == 1 ? level.buy : dir == 2 ? level.sell : level.neutral) += volume;
        total += volume;
    }
    QJsonArray rows;
    // firstKey and lastKey need a map that isn't empty.
    if (!levels.isEmpty()) {
        // Every grid price of the day's range, the untraded ones with nothing.
        for (qint64 price = levels.lastKey(); price >= levels.firstKey();
             price -= ZRTestTickGrid::stepBelow(t.market, price)) {
            // value() gives zeros for an untraded price without adding it to the map.
            const Level level = levels.value(price);
            const qint64 vol = level.buy + level.sell + level.neutral;
            rows.append(QJsonObject{{QStringLiteral("price"), price},
                                    {QStringLiteral("buy"), level.buy},
                                    {QStringLiteral("sell"), level.sell},
                                    {QStringLiteral("neutral"), level.neutral},
                                    {QStringLiteral("vol"), vol},
                                    {QStringLiteral("rate"), zrTestRounded(vol, 10000, total)}});
        }
    }
    const ZRTestPriceWalk walk(code);
    const QDate day = walk.currentDay(msecsSinceEpoch);
    // Unadjusted, as the tick prices are. llround keeps a close just under a whole thousandth in
    // binary from being cut down; without an earlier bar pClose is 0.
    const std::optional<ZRTestBar> before =
        day.isValid() ? walk.dayBar(ZRTestMarketClock::tradingDayBefore(walk.market(), day), msecsSinceEpoch, ZRTestAdjust::None)
                      : std::nullopt;
    return QJsonObject{{QStringLiteral("items"),
                        QJsonObject{{QStringLiteral("power"), kTickPower},
                                    {QStringLiteral("pClose"), before ? std::llround(before->close * 1000) : 0},
                                    {QStringLiteral("list"), rows}}}};
}

} // namespace ZRTestTickData
