#pragma once

// The trend an order side paints in: a buy takes the up colours and a sell
// the down colours of the user's scheme.

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

inline EnZRTrend zrOrderSideTrend(bool sell)
{
    return EnZRTrend(zrOrderDirectionOf(sell ? 2 : 1));
}
