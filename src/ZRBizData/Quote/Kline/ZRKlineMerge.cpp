/*
 * Combines bar lists by joining them, sorting by time and cutting off the oldest bars beyond the
 * limit. Both combining functions build a separate result and assign it to base at the end.
 */
#include "ZRBizData/Quote/Kline/ZRKlineMerge.h"

#include <algorithm>

void zrSortKlineItems(QList<ZRKlineItem> &list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const ZRKlineItem &a, const ZRKlineItem &b) { return a.time < b.time; });
}

void zrTrimKlineItems(QList<ZRKlineItem> &list)
{
    // Drops bars from the front, so the list must already be in ascending order.
    if (list.size() > kZRKlineMaxBars)
        list.remove(0, list.size() - kZRKlineMaxBars);
}

void zrMergeKlineItems(QList<ZRKlineItem> &base, const QList<ZRKlineItem> &newer)
{
    if (newer.isEmpty())
        return;
    QList<ZRKlineItem> all;
    all.reserve(base.size() + newer.size());
    // Base goes first: the stable sort keeps that order among equal times, so the newer bar comes
    // last and overwrites. Times 1, 2, 3 with newer 3, 4 give 1, 2, newer 3, 4.
    all << base << newer;
    zrSortKlineItems(all);

    QList<ZRKlineItem> result;
    result.reserve(all.size());
    for (const ZRKlineItem &bar : std::as_const(all)) {
        if (!result.isEmpty() && result.last().time == bar.time)
            result.last() = bar;
        else
            result.append(bar);
    }
    zrTrimKlineItems(result);
    base = result;
}

void zrReplaceKlineRange(QList<ZRKlineItem> &base, const QList<ZRKlineItem> &newer, qint64 from, qint64 to)
{
    if (from <= 0 || to < from)
        return;
    QList<ZRKlineItem> result;
    result.reserve(base.size() + newer.size());
    for (const ZRKlineItem &bar : std::as_const(base)) {
        if (bar.time < from || bar.time > to)
            result.append(bar);
    }
    // Bars of newer are added as they are, without a range check; an empty newer just clears the
    // range.
    result << newer;
    zrSortKlineItems(result);
    zrTrimKlineItems(result);
    base = result;
}
