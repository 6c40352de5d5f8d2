#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

// One painted row of a broker queue side: a spread marker between price
// levels or a broker's slot (empty when its level named no broker).
struct ZRUIKIT_EXPORT ZRBrokerQueueRowItem
{
    enum Kind : int {
        kSpreadMarker = 0,
        kBrokerSlot = 1,
    };

    int kind = kBrokerSlot;
    int spread = 0; // a marker's spread; 0 in broker slots
    QString brokerId; // empty in a marker and an empty slot

    bool operator==(const ZRBrokerQueueRowItem &other) const = default;
};
