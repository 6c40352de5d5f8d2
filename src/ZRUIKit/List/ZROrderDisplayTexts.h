#pragma once

// Display texts of order fields shared by every widget that shows an order.

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

// 0 for a buy (side 1), 1 for a sell (side 2), 2 otherwise; read as an
// EnZRTrend, so a buy paints in the up colour and a sell in the down colour.
ZRUIKIT_EXPORT int zrOrderDirectionOf(int side);
// The side's name: text 60094 for 1, 60095 for 2, "--" otherwise.
ZRUIKIT_EXPORT QString zrOrderDirectionText(int side);
