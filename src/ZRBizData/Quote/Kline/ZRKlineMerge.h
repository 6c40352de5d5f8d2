#pragma once

// Merging of K-line bar lists. Bars are compared by their raw time, so the
// bars of one series must share one time form.

#include "ZRBizData/Quote/Kline/ZRKlineItem.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QList>

// Most bars a series keeps in memory and on disk; the newest ones stay.
inline constexpr qsizetype kZRKlineMaxBars = 1000;

// base + newer sorted by time, one bar per time: of equal times the last one
// wins (a newer bar over a base bar, a later bar within one list); then trimmed.
ZRBIZDATA_EXPORT void zrMergeKlineItems(QList<ZRKlineItem> &base, const QList<ZRKlineItem> &newer);
// Replaces the bars of base within [from, to] by newer, sorted by time and
// trimmed; nothing when from <= 0 or to < from.
ZRBIZDATA_EXPORT void zrReplaceKlineRange(QList<ZRKlineItem> &base, const QList<ZRKlineItem> &newer,
                                          qint64 from, qint64 to);
// Keeps the last kZRKlineMaxBars bars.
ZRBIZDATA_EXPORT void zrTrimKlineItems(QList<ZRKlineItem> &list);
// Stable sort by time ascending.
ZRBIZDATA_EXPORT void zrSortKlineItems(QList<ZRKlineItem> &list);
