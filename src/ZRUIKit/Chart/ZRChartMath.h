#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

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

// The step of a value grid with about one line per rowPx pixels of height
// and never fewer than two intervals, on a 1, 2, 5, 10 ladder or, with
// quarters, a 1, 2, 2.5, 5, 10 one; 0 for a span that is not a number.
inline double gridStep(double span, double height, double rowPx, bool quarters)
{
    const double raw = span / std::max(height / rowPx, 2.0);
    if (!std::isfinite(raw))
        return 0.0;
    const double m = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-12))));
    const double r = raw / m;
    if (r > 5)
        return m * 10;
    if (r > 2.5 || (!quarters && r > 2))
        return m * 5;
    if (r > 2)
        return m * 2.5;
    if (r > 1)
        return m * 2;
    return m;
}

// Painter coordinates stay within a range the raster engine handles exactly;
// a point that far out is off the pane anyway. A NaN stays NaN: callers test
// finiteness first.
inline constexpr double kMaxPixel = 1e6;

inline double pixelBound(double v)
{
    return std::clamp(v, -kMaxPixel, kMaxPixel);
}

// The device pixel grid of a painter whose transform scales and translates:
// fills snapped to it draw 1 px lines and edges crisp, where a line between
// two pixels would come out as two half-tone ones. Moves are below a pixel.
class PixelGrid
{
public:
    explicit PixelGrid(const QTransform &device)
        : m_ox(device.dx())
        , m_oy(device.dy())
        , m_sx(std::max(std::abs(device.m11()), 1e-6))
        , m_sy(std::max(std::abs(device.m22()), 1e-6))
    {
    }
    // The nearest device pixel boundary, in logical coordinates.
    double edgeX(double x) const { return (std::round(pixelBound(x) * m_sx + m_ox) - m_ox) / m_sx; }
    double edgeY(double y) const { return (std::round(pixelBound(y) * m_sy + m_oy) - m_oy) / m_sy; }
    // The left edge of the device pixel column that holds x, the top edge of the row that holds y.
    double columnOf(double x) const { return (std::floor(pixelBound(x) * m_sx + m_ox) - m_ox) / m_sx; }
    double rowOf(double y) const { return (std::floor(pixelBound(y) * m_sy + m_oy) - m_oy) / m_sy; }
    // A length in whole device pixels, rounded down.
    double wholeX(double length) const { return std::floor(length * m_sx) / m_sx; }
    double pixelWidth() const { return 1 / m_sx; }
    double pixelHeight() const { return 1 / m_sy; }

private:
    double m_ox;
    double m_oy;
    double m_sx;
    double m_sy;
};

} // namespace zrchart
