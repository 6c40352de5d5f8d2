#pragma once

// The display rows of the tick panel and the number texts its trade
// statistics share.
#include "ZRBizData/Quote/Model/ZRTradeDetail.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickOrder.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRow.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRowList.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>

struct ZRUIKIT_EXPORT ZRQuoteTickSnapshot {
    ZRQuoteTickRowList rows; // newest first
    QString emptyText; // shown instead of the list when there are no rows
    bool loadingMore = false;
    bool reachedEarliest = false;
};

// One row per tick, in the ticks' order.
ZRUIKIT_EXPORT QList<ZRQuoteTickRow> buildTickRows(const QList<ZRTradeDetail> &ticks, int power, qint64 prevClose,
                                                   ZRMarketPrefix market);
// The same rows as buildTickRows(ticks, ...), built only for the ticks in
// front of the longest tail that `previousTicks` shares with `ticks`: that
// tail's rows are taken from `previousRows` (built from `previousTicks` with
// the same power, previous close and market).
ZRUIKIT_EXPORT QList<ZRQuoteTickRow> updateTickRows(const QList<ZRTradeDetail> &previousTicks,
                                                    const QList<ZRQuoteTickRow> &previousRows,
                                                    const QList<ZRTradeDetail> &ticks, int power, qint64 prevClose,
                                                    ZRMarketPrefix market);
// The rows of `ticks` from `rows`, the rows of the ticks before them (built
// with the same power, previous close and market) as `change` says: only the
// ticks outside its kept run get rows built; the kept run's rows are shared
// with `rows`. A change that does not fit the lists builds every row.
ZRUIKIT_EXPORT ZRQuoteTickRowList updateTickRowList(const ZRQuoteTickRowList &rows, const QList<ZRTradeDetail> &ticks,
                                                    const ZRTickListChange &change, int power, qint64 prevClose,
                                                    ZRMarketPrefix market);
// "HH:mm:ss" of an HHMMSSmmm time; "--" for 0, below 0 or out of the clock.
ZRUIKIT_EXPORT QString tickTimeText(qint64 time);
// A price scaled by 10^power: 3 decimals in Hong Kong and the mainland, in
// the US 4 below one unit and 3 otherwise, else the power's; "--" for 0.
ZRUIKIT_EXPORT QString tickPriceText(qint64 price, int power, ZRMarketPrefix market);
// 999, 1.5K, 2.5M, 1.2B; "--" for 0 or below.
ZRUIKIT_EXPORT QString tickVolumeText(qint64 volume);
