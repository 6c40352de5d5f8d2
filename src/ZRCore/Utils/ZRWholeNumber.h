#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>

// A number read as a double (JSON has no other) turned into a 64-bit integer:
// the fraction dropped toward zero, values at or beyond the int64 range
// saturated to its ends, NaN and infinities giving 0. A plain cast of such a
// value is undefined behaviour, so every reader of outside numbers uses this.
ZRCORE_EXPORT int64_t zrSaturatedInt64(double value);
