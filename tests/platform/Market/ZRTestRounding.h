#pragma once
// Scaled integer ratios rounded half away from zero, once, at the unit the
// field carries: percentages in hundredths, money in hundredths, prices in
// thousandths. No doubles on the way.
#include <QtGlobal>

// numerator × scale / denominator, half away from zero; 0 for a zero denominator.
inline qint64 zrTestRounded(qint64 numerator, qint64 scale, qint64 denominator)
{
    if (denominator == 0)
        return 0;
    __int128 n = __int128(numerator) * scale;
    __int128 d = denominator;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 magnitude = ((n < 0 ? -n : n) * 2 + d) / (2 * d);
    return qint64(n < 0 ? -magnitude : magnitude);
}
