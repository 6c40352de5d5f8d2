#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

// Volumes and amounts in the units of the interface language: 10^8 and 10^4
// in Chinese, 10^9, 10^6 and 10^3 in English, unit 0 being the largest.
// Values come from servers: one that is not finite, or that would round to
// an integer beyond 64 bits, reads "--".

// The first unit whose divisor |x| reaches; -1 for none.
ZRUIKIT_EXPORT int zrCompactUnitIndex(double x);
// x in its own unit, 2 decimals in unit 0 and 1 in the others; below the
// smallest unit the integer rounded half away from zero.
ZRUIKIT_EXPORT QString zrCompactNumber(double x);
// x in a given unit with the given decimals, so all labels of one axis agree;
// a unit the language lacks gives the rounded integer.
ZRUIKIT_EXPORT QString zrCompactNumberIn(double x, int unit, int decimals);
