#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

// One price level of one side of the order book ladder, in currency units.
struct ZRUIKIT_EXPORT ZRorderbookLevel
{
    double price = 0;
    double volume = 0; // the quantity waiting at the level
    int orderCount = 0;
    QString exchange; // venue of a US level; may be empty

    bool operator==(const ZRorderbookLevel &other) const = default;
};
