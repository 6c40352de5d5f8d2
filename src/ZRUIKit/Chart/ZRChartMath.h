#pragma once

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>

// Small numeric rules the chart engine shares.
namespace zrchart {

// Equal in the relative sense: |a - b| x 10^12 <= min(|a|, |b|). Never true for a NaN.
inline bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// Relative comparison of two rectangles' top-left corners and sizes.
inline bool fuzzyEqual(const QRectF &a, const QRectF &b)
{
    return fuzzyEqual(a.x(), b.x()) && fuzzyEqual(a.y(), b.y()) && fuzzyEqual(a.width(), b.width())
           && fuzzyEqual(a.height(), b.height());
}

// A double turned into an int within [lo, hi]; NaN gives lo. Bar indexes come
// from axis ranges that outside data can stretch to any double.
inline int boundedInt(double value, int lo, int hi)
{
    if (!(value > lo))
        return lo;
    if (!(value < hi))
        return hi;
    return int(value);
}

// Painter coordinates stay within a range the raster engine handles exactly;
// a point that far out is off the pane anyway. A NaN stays NaN: callers test
// finiteness first.
inline constexpr double kMaxPixel = 1e6;

inline double pixelBound(double v)
{
    return std::clamp(v, -kMaxPixel, kMaxPixel);
}

} // namespace zrchart
