/*
 * Pans, zooms and scrolls a window of bar indexes over a horizontal axis and fits a vertical axis
 * to what the layers report. Drag, zoom and scroll each work out a bar width and a wanted range,
 * then hand both to applyRange, which clamps them and sets the axis. The range handlers run
 * separately: they notify the layers, then refit the vertical axis or repaint. The bar count has
 * to be set first, as the clamp and the scroll target depend on it.
 */
#include "ZRUIKit/Chart/ZRChartUIController.h"

#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinZoomBarWidth = 2.0;

// The horizontal axis of a view, when it has one.
ZRAxis *horizontalAxisOf(const ZRChartView *view)
{
    if (!view)
        return nullptr;
    const QSharedPointer<ZRChartAxes> axes = view->axes();
    return axes ? axes->x : nullptr;
}

} // namespace

ZRChartUIController::ZRChartUIController(QObject *parent)
    : QObject(parent)
{
}

void ZRChartUIController::addView(ZRChartView *view)
{
    if (view && !m_views.contains(view))
        m_views.append(view);
}

void ZRChartUIController::addLayer(ZRChartLayerBase *layer)
{
    if (layer && !m_layers.contains(layer))
        m_layers.append(layer);
}

// Views are held as raw pointers that updateViews dereferences, so a view must be removed before
// it is destroyed.
void ZRChartUIController::removeView(ZRChartView *view)
{
    m_views.removeAll(view);
}

// Leaves the current window where it is; the new count takes effect at the next applyRange.
void ZRChartUIController::setBarCount(int count)
{
    m_barCount = std::max(count, 0);
}

void ZRChartUIController::applyRange(ZRAxis *axis, double barWidth, double first, double last)
{
    if (!axis)
        return;
    // Taken before the clamp so that the window moves without shrinking: with 100 bars, a request
    // for 120 to 150 becomes 99 to 129.
    const double span = last - first;
    const double maxFirst = std::max(std::max(m_barCount, 0) - 1, 0);
    first = std::min(first, maxFirst);
    first = std::max(first, 0.0);
    // One step, followed once; a window that stays needs no repaint.
    if (axis->setWindow(barWidth, {first, first + std::max(span, 1.0)}))
        updateViews();
}

void ZRChartUIController::drag(ZRChartView *view, double dxPixels)
{
    m_userInteracted = true;
    ZRAxis *x = horizontalAxisOf(view);
    // Written to stop on NaN too.
    if (!x || !(std::abs(dxPixels) > 1e-12) || !std::isfinite(dxPixels) || !(x->min() < x->max())
        || !(x->barWidth() > 0))
        return;
    // Pixels to bars: 30 px at 10 px a bar turns the window 50 to 80 into 47 to 77.
    const double shift = dxPixels / x->barWidth();
    applyRange(x, x->barWidth(), x->min() - shift, x->max() - shift);
}

void ZRChartUIController::zoom(ZRChartView *view, bool zoomIn, const QPointF &pos, double ratio)
{
    m_userInteracted = true;
    ZRAxis *x = horizontalAxisOf(view);
    if (!x || !(x->min() < x->max()) || !(x->rect().width() > 0) || !std::isfinite(ratio) || !(ratio > 0)
        || !std::isfinite(pos.x()))
        return;
    const QRectF rect = x->rect();
    // The fractional bar index under the pointer: x 200 in a plot starting at 0, with 10 px bars
    // from index 40, gives 60. At 12.5 px the window then starts at 60 - 200 / 12.5 = 44.
    const double anchor = (pos.x() - rect.left()) / x->barWidth() + x->min();
    double width = x->barWidth() * (zoomIn ? ratio : 1 / ratio);
    width = std::min(width, rect.width() / 3);
    // Applied last, so the minimum wins in a plot narrower than 6 px.
    width = std::max(width, kMinZoomBarWidth);
    if (zrchart::fuzzyEqual(width, x->barWidth()))
        return;
    applyRange(x, width, anchor - (pos.x() - rect.left()) / width, anchor + (rect.right() - pos.x()) / width);
}

void ZRChartUIController::scrollToLatest()
{
    for (ZRChartView *view : std::as_const(m_views)) {
        ZRAxis *x = horizontalAxisOf(view);
        if (!x || !(x->min() < x->max()) || !(x->rect().width() > 0))
            continue;
        const double n = x->rect().width() / x->barWidth();
        const double first = std::max(m_barCount - n + 1, 0.0);
        applyRange(x, x->barWidth(), first, first + n);
        // The panes share the horizontal axis, so the first usable one is enough.
        return;
    }
}

void ZRChartUIController::handleXRangeChanged(ZRAxis *mainY)
{
    for (ZRChartLayerBase *layer : std::as_const(m_layers))
        layer->onXRangeChanged();
    autoscaleY(mainY);
}

void ZRChartUIController::handleYRangeChanged()
{
    for (ZRChartLayerBase *layer : std::as_const(m_layers))
        layer->onYRangeChanged();
    updateViews();
}

void ZRChartUIController::autoscaleY(ZRAxis *y)
{
    if (!y)
        return;
    double lo = 0;
    double hi = 0;
    bool found = false;
    for (ZRChartLayerBase *layer : std::as_const(m_layers)) {
        double out[2] = {0, 0};
        if (!layer->valueRange(out))
            continue;
        found = true;
        // A flat range still counts as found but does not widen the result; if no layer has a
        // wider one, the axis is given 0 to 0.
        if (!(out[1] > out[0]))
            continue;
        // False until a first real range is stored, which keeps the initial zeros out of the
        // union.
        if (hi > lo) {
            lo = std::min(lo, out[0]);
            hi = std::max(hi, out[1]);
        } else {
            lo = out[0];
            hi = out[1];
        }
    }
    if (!found)
        return;
    if (y->min() < y->max() && std::abs(lo - y->min()) < 1e-9 && std::abs(hi - y->max()) < 1e-9)
        return;
    y->setRange({lo, hi});
}

void ZRChartUIController::updateViews()
{
    for (ZRChartView *view : std::as_const(m_views))
        view->viewport()->update();
}
