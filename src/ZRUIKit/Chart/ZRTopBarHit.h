#pragma once

#include <QRectF>

// One clickable area of the chart's top bar, in widget coordinates.
struct ZRTopBarHit
{
    enum Kind : int {
        kIndicatorsToggle = 1,
        kIndicatorChip = 2,
        kAdjustDropDown = 3,
        kSettings = 4,
        kModeTab = 5,
        kSectionArrow = 6,
        kPeriodChip = 7,
    };

    QRectF rect;
    int kind = 0;
    // The chip's indicator type, mode or period; 0 where the kind has none.
    int value = 0;
};
