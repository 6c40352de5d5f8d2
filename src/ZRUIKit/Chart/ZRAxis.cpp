/*
 * Converts between chart values and pixels for one axis and announces changes of its window.
 * pixelOf and valueAt read the range, bar width and rectangle that the setters store, so setRect
 * has to run before pixels mean anything.
 */
#include "ZRUIKit/Chart/ZRAxis.h"

#include "ZRUIKit/Chart/ZRChartMath.h"

#include <algorithm>

ZRAxis::ZRAxis(int kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
}

double ZRAxis::pixelOf(double value) const
{
    if (m_kind == 0)
        return m_min < m_max ? m_rect.left() + (value - m_min) * m_barWidth : m_rect.left();
    const double span = m_min < m_max ? m_max - m_min : 0.0;
    if (span <= 0)
        return m_rect.bottom();
    // Pixels per unit, with the padding counted into the span. For a height of 110, a range of 0
    // to 100 and a ratio of 0.05, k is 110 / (1.1 * 100) = 1: value 0 lies 5 pixels above the
    // bottom and value 100 lies 5 below the top.
    const double k = m_rect.height() > 0 ? m_rect.height() / ((1 + 2 * m_padRatio) * span) : 1.0;
    return m_rect.bottom() - (value - m_min + span * m_padRatio) * k;
}

double ZRAxis::valueAt(double pixel) const
{
    if (m_kind == 0)
        return m_min < m_max && m_barWidth > 0 ? (pixel - m_rect.left()) / m_barWidth + m_min : m_min;
    const double span = m_min < m_max ? m_max - m_min : 0.0;
    if (span <= 0)
        return m_min;
    // Has to stay the same scale as in pixelOf, or the two stop being inverses.
    const double k = m_rect.height() > 0 ? m_rect.height() / ((1 + 2 * m_padRatio) * span) : 1.0;
    return (m_rect.bottom() - pixel) / k - span * m_padRatio + m_min;
}

void ZRAxis::setBarWidth(double px)
{
    // Compared with the requested width, so requests below the floor announce each time.
    if (zrchart::fuzzyEqual(m_barWidth, px))
        return;
    m_barWidth = std::max(0.02, px);
    Q_EMIT rangeChanged();
}

void ZRAxis::setRect(const QRectF &rect, double padRatio)
{
    m_rect = rect;
    m_padRatio = padRatio > 0 ? padRatio : 0.0;
}

bool ZRAxis::setWindow(double px, const QPair<double, double> &range)
{
    const bool width = !zrchart::fuzzyEqual(m_barWidth, px);
    const bool span = !(range.first == m_min && range.second == m_max);
    if (width)
        m_barWidth = std::max(0.02, px);
    if (span) {
        m_min = range.first;
        m_max = range.second;
    }
    // Emitted after both parts are stored, because receivers run inside this call and read them.
    if (width || span)
        Q_EMIT rangeChanged();
    return width || span;
}

void ZRAxis::setRange(const QPair<double, double> &range)
{
    if (range.first == m_min && range.second == m_max)
        return;
    m_min = range.first;
    m_max = range.second;
    Q_EMIT rangeChanged();
}
