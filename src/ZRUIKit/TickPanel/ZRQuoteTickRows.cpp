/*
 * Turns trade ticks, newest first, into display rows of formatted texts with side and trend codes.
 * A full build formats every tick, while an update trims the earlier rows to the run that is kept
 * and formats only the ticks on either side of it. That run comes from the caller or is found by
 * comparing the old and new ticks from the oldest end. Kept rows are not formatted again, so
 * power, prevClose and market must be the ones they were built with.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <cstdlib>

namespace {

// 10^18 still fits a qint64 and 10^19 does not, which keeps the unit loop in tickPriceText from
// overflowing.
constexpr int kTickMaxPower = 18;

// `dir` decides when it is 1 or 2; otherwise the flag does, ignoring case and outer spaces, so " b
// " counts as up.
uint8_t tickSideOf(const ZRTradeDetail &tick)
{
    if (tick.dir == 1)
        return kZRTrendUp;
    if (tick.dir == 2)
        return kZRTrendDown;
    const QString flag = tick.flg.trimmed().toUpper();
    if (flag == QLatin1String("B"))
        return kZRTrendUp;
    if (flag == QLatin1String("S"))
        return kZRTrendDown;
    return kZRTrendFlat;
}

// Both values are compared as raw integers, so they must have the same scale. Without a positive
// price and close there is nothing to compare, and the trend is flat.
uint8_t tickTrendOf(qint64 price, qint64 prevClose)
{
    if (prevClose <= 0 || price <= 0 || price == prevClose)
        return kZRTrendFlat;
    return price > prevClose ? kZRTrendUp : kZRTrendDown;
}

ZRQuoteTickRow tickRowOf(const ZRTradeDetail &tick, int power, qint64 prevClose, ZRMarketPrefix market)
{
    ZRQuoteTickRow row;
    row.timeText = tickTimeText(tick.time);
    row.priceText = tickPriceText(tick.price, power, market);
    row.volumeText = tickVolumeText(tick.volume);
    row.side = tickSideOf(tick);
    row.trend = tickTrendOf(tick.price, prevClose);
    return row;
}

// Whether two ticks give the same row (the code and the period do not show).
bool tickRowInputsEqual(const ZRTradeDetail &a, const ZRTradeDetail &b)
{
    // These are the tick fields tickRowOf reads. If it comes to read another, compare it here too,
    // or updateTickRows will keep outdated rows.
    return a.time == b.time && a.price == b.price && a.volume == b.volume && a.dir == b.dir && a.flg == b.flg;
}

QString tickScaledVolume(qint64 volume, double unit, char suffix)
{
    return QString::number(double(volume) / unit, 'f', 1) + QLatin1Char(suffix);
}

} // namespace

QList<ZRQuoteTickRow> buildTickRows(const QList<ZRTradeDetail> &ticks, int power, qint64 prevClose,
                                    ZRMarketPrefix market)
{
    QList<ZRQuoteTickRow> rows;
    rows.reserve(ticks.size());
    for (const ZRTradeDetail &tick : ticks)
        rows.append(tickRowOf(tick, power, prevClose, market));
    return rows;
}

QList<ZRQuoteTickRow> updateTickRows(const QList<ZRTradeDetail> &previousTicks,
                                     const QList<ZRQuoteTickRow> &previousRows, const QList<ZRTradeDetail> &ticks,
                                     int power, qint64 prevClose, ZRMarketPrefix market)
{
    // Rows are matched to ticks by index, so lists of different lengths cannot be reused.
    if (previousRows.size() != previousTicks.size())
        return buildTickRows(ticks, power, prevClose, market);
    qsizetype shared = 0;
    const qsizetype most = qMin(previousTicks.size(), ticks.size());
    // Matches from the oldest end: 100 old ticks that reappear as the last 100 of 102 give 2 new,
    // 0 skipped and 100 kept. If the oldest ticks differ, nothing is shared and every row is
    // built.
    while (shared < most
           && tickRowInputsEqual(previousTicks.at(previousTicks.size() - 1 - shared),
                                 ticks.at(ticks.size() - 1 - shared)))
        ++shared;
    const ZRTickListChange change{ticks.size() - shared, previousTicks.size() - shared, shared};
    return updateTickRowList(previousRows, ticks, change, power, prevClose, market).toList();
}

ZRQuoteTickRowList updateTickRowList(const ZRQuoteTickRowList &rows, const QList<ZRTradeDetail> &ticks,
                                     const ZRTickListChange &change, int power, qint64 prevClose,
                                     ZRMarketPrefix market)
{
    // A change that does not fit both lists is ignored, and all rows are built from the ticks.
    const bool fits = change.newCount >= 0 && change.keptFrom >= 0 && change.keptCount >= 0
                      && change.keptFrom + change.keptCount <= rows.size()
                      && change.newCount + change.keptCount <= ticks.size();
    ZRQuoteTickRowList updated;
    if (fits && change.keptCount > 0) {
        updated = rows;
        // Of 100 rows with keptFrom 2 and keptCount 90, this removes the 2 newest, then the 98 -
        // 90 = 8 oldest.
        updated.removeNewest(change.keptFrom);
        updated.removeOldest(updated.size() - change.keptCount);
    }
    // With no kept rows both counts are 0, so appendOldest receives all the ticks. With 3 new and
    // 90 kept out of 95 ticks, it receives the 2 from index 93 on.
    const qsizetype newer = updated.isEmpty() ? 0 : change.newCount;
    const qsizetype older = newer + updated.size();
    if (older < ticks.size())
        updated.appendOldest(
            buildTickRows(older == 0 ? ticks : ticks.sliced(older), power, prevClose, market));
    // Runs backwards so that tick 0 is added last and ends up at index 0.
    for (qsizetype i = newer - 1; i >= 0; --i)
        updated.prependNewest(tickRowOf(ticks.at(i), power, prevClose, market));
    return updated;
}

QString tickTimeText(qint64 time)
{
    if (time <= 0)
        return kZRBriefEmptyText;
    // The time is read as decimal digits, two per part above three for milliseconds: 93015250
    // gives 9, 30 and 15, shown as 09:30:15. Digits above the hours are ignored.
    const int hours = int((time / 10000000) % 100);
    const int minutes = int((time / 100000) % 100);
    const int seconds = int((time / 1000) % 100);
    if (hours > 23 || minutes > 59 || seconds > 59)
        return kZRBriefEmptyText;
    const char digits[] = {char('0' + hours / 10),   char('0' + hours % 10),   ':',
                           char('0' + minutes / 10), char('0' + minutes % 10), ':',
                           char('0' + seconds / 10), char('0' + seconds % 10)};
    // The array has no terminating zero, so its length has to be passed.
    return QString::fromLatin1(digits, sizeof(digits));
}

QString tickPriceText(qint64 price, int power, ZRMarketPrefix market)
{
    if (price == 0)
        return kZRBriefEmptyText;
    if (power <= 0)
        return QString::number(price);
    if (power > kTickMaxPower)
        return kZRBriefEmptyText;
    int decimals = power;
    if (market == kZRMarketHk || isMainlandMarket(market)) {
        decimals = 3;
    } else if (market == kZRMarketUs) {
        // Below one currency unit: |price| under 10^power, compared exactly.
        qint64 unit = 1;
        for (int i = 0; i < power; ++i)
            unit *= 10;
        // Negating as unsigned stays well defined even for the lowest qint64. With power 4, a US
        // price of 9999 gets 4 decimals and 10000 gets 3.
        const quint64 magnitude = price < 0 ? quint64(0) - quint64(price) : quint64(price);
        decimals = magnitude < quint64(unit) ? 4 : 3;
    }
    return formatPowerPrice(price, power, decimals);
}

QString tickVolumeText(qint64 volume)
{
    if (volume <= 0)
        return kZRBriefEmptyText;
    // Tested from the largest unit down, so the first match is the right one: 1500000 gives 1.5M,
    // while 999 stays a plain number.
    if (volume >= 1000000000)
        return tickScaledVolume(volume, 1e9, 'B');
    if (volume >= 1000000)
        return tickScaledVolume(volume, 1e6, 'M');
    if (volume >= 1000)
        return tickScaledVolume(volume, 1e3, 'K');
    return QString::number(volume);
}
