/*
 * Decides whether a stored series needs a full reload, a fetch of the bars missing at its end, or
 * the default plan when no gap can be worked out.
 */
#include "ZRBizData/Quote/Kline/ZRKlinePlan.h"

#include "ZRBizData/Quote/Kline/ZRKlineTime.h"
#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kFullRefreshAfterSec = 86400;
constexpr int kMaxFetchBars = 500;
constexpr qint64 kMaxGapBars = 1000000;

} // namespace

ZRKlinePlan zrPlanKlineFetch(bool present, qint64 savedAtSec, qint64 lastBarTime, ZRKlineType type,
                             qint64 nowSec, int pollNum)
{
    // The record's times come from a file: wide arithmetic keeps any value defined.
    if (!present || savedAtSec <= 0 || __int128(nowSec) - savedAtSec >= kFullRefreshAfterSec)
        return {ZRKlinePlan::Full, ZRKlinePlan::kFullBars};
    if (lastBarTime <= 0 || nowSec <= 0)
        return {};
    const qint64 period = zrKlineBarMs(type);
    if (period <= 0)
        return {};
    // Brought to milliseconds, the unit of the bar length and of the current time below.
    const qint64 last = zrNormalizeKlineTime(lastBarTime);
    if (last <= 0)
        return {};
    const __int128 elapsed = __int128(nowSec) * 1000 - last;
    if (elapsed <= 0)
        return {};
    // Capped before narrowing to 64 bits. With bars of 60000 ms and 330000 ms elapsed the gap is
    // 5, and a pollNum of 10 makes 15 bars to fetch.
    const qint64 gap = qint64(std::min<__int128>(elapsed / period, kMaxGapBars));
    if (gap <= 0)
        return {};
    // Added in 64 bits, as pollNum plus the gap may exceed an int.
    const qint64 sum = qint64(pollNum) + gap;
    const int num = sum > std::numeric_limits<int>::max() ? pollNum : int(sum);
    return {ZRKlinePlan::Gap, std::min(num, kMaxFetchBars)};
}
