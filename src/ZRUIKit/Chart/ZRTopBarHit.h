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
        // The box at a row's end that offers what the row could not show.
        kOverflow = 8,
    };

    QRectF rect;
    int kind = 0;
    // The chip's indicator type, mode or period; an overflow box's row (1, 2
    // or 3); 0 where the kind has none.
    int value = 0;
};
