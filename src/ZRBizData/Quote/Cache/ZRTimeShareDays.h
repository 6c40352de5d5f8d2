#pragma once

// Ordering and placement of time-share points within cached trading days. A
// trading day runs night, pre-market, regular, after-hours; its night points
// from 20:00 on belong to the evening before the day's date.

#include "ZRBizData/Quote/Kline/ZRHistoryMinData.h"
#include "ZRBizData/Quote/Kline/ZRMinuteData.h"

#include <QList>
#include <QMap>

// Days of one code by date (yyyyMMdd), ascending.
using ZRTimeShareDayMap = QMap<qint64, ZRHistoryMinData>;

struct ZRTimeSharePlacement
{
    enum Outcome {
        Placed,
        NoDays,         // nothing cached for the code
        AllDaysOlder,   // every day is older than the quote's date
        NoNightDay,     // no day has night points up to the point's time
        NoDayInSequence // no day is at or just before the point's session
    };

    Outcome outcome = NoDays;
    int sessionOrder = -1; // night 0, pre-market 1, regular 2, after-hours 3, unknown -1
    qint64 date = 0;       // the day chosen when Placed
};

// Sorts a day's points: by attributed date and time, on equal keys night
// points first and the others by period (stable). Needed again whenever the
// day's date or previous date changes.
void zrSortTimeSharePoints(ZRHistoryMinData &day);
// Merges points into a sorted day: a point of the same time and period
// replaces the day's one, any other is added in its place in the order (after
// the points it sorts equal to), so the day stays sorted.
void zrMergeTimeSharePoints(ZRHistoryMinData &day, const QList<ZRMinuteData> &points);
// Chooses the day a pushed point belongs to among the days dated `quoteDate`
// or later (all days when it is 0).
ZRTimeSharePlacement zrPlaceTimeSharePoint(const ZRTimeShareDayMap &days, qint64 quoteDate, const ZRMinuteData &point);
