#pragma once

// The display rows of the tick panel and the number texts its trade
// statistics share.
#include "ZRBizData/Quote/Model/ZRTradeDetail.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>

#include <cstdint>

// One trade as shown. `side` and `trend` are EnZRTrend values: 0 up, 1 down,
// 2 flat.
struct ZRUIKIT_EXPORT ZRQuoteTickRow {
    QString timeText;
    QString priceText;
    QString volumeText;
    uint8_t side = 2; // buyer-initiated 0, seller-initiated 1, neutral 2
    uint8_t trend = 2; // the price against the previous close

    bool operator==(const ZRQuoteTickRow &other) const = default;
};

struct ZRUIKIT_EXPORT ZRQuoteTickSnapshot {
    QList<ZRQuoteTickRow> rows; // newest first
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
// "HH:mm:ss" of an HHMMSSmmm time; "--" for 0, below 0 or out of the clock.
ZRUIKIT_EXPORT QString tickTimeText(qint64 time);
// A price scaled by 10^power: 3 decimals in Hong Kong and the mainland, in
// the US 4 below one unit and 3 otherwise, else the power's; "--" for 0.
ZRUIKIT_EXPORT QString tickPriceText(qint64 price, int power, ZRMarketPrefix market);
// 999, 1.5K, 2.5M, 1.2B; "--" for 0 or below.
ZRUIKIT_EXPORT QString tickVolumeText(qint64 volume);
