#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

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
