#pragma once

#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QtGlobal>

// What a newly subscribed K-line series needs fetched, given its disk copy.
struct ZRBIZDATA_EXPORT ZRKlinePlan
{
    enum Kind : int {
        Keep = 0, // the copy is current; polling is enough
        Gap = 1,  // fetch the bars missing since the copy's last bar
        Full = 2, // no usable copy: fetch the whole series
    };

    // Bars a Full fetch asks for.
    static constexpr int kFullBars = 500;

    int kind = Keep;
    int num = 0; // bars to fetch; 0 for Keep
};

// Plans the first fetch of a series whose disk record is `present`, was last
// fully refreshed at `savedAtSec` and ends with the bar of raw time
// `lastBarTime`. A record older than a day, or none, gives {Full, 500}; a gap
// of n whole bars gives {Gap, min(pollNum + n, 500)}; anything else {Keep, 0}.
ZRBIZDATA_EXPORT ZRKlinePlan zrPlanKlineFetch(bool present, qint64 savedAtSec, qint64 lastBarTime,
                                              ZRKlineType type, qint64 nowSec, int pollNum);
