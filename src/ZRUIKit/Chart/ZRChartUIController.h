#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QObject>
#include <QPointF>

class ZRAxis;
class ZRChartLayerBase;
class ZRChartView;

// What part of a bar series the chart shows. Turns the panes' zoom and drag
// requests into a bar width and a bar range on the shared horizontal axis,
// clamped to the loaded bars; scrolls to the newest bar on request; and when
// the horizontal range changes, lets the registered layers follow and fits
// the main pane's vertical axis to their visible data. Every signal involved
// is direct, so one step completes inside the input event. Views and layers
// are not owned. Main thread only.
class ZRUIKIT_EXPORT ZRChartUIController : public QObject
{
    Q_OBJECT
public:
    explicit ZRChartUIController(QObject *parent = nullptr);

    // Appended when not null and not yet present.
    void addView(ZRChartView *view);
    void addLayer(ZRChartLayerBase *layer);
    void removeView(ZRChartView *view);

    void setBarCount(int count);
    int barCount() const { return m_barCount; }
    // Set by every zoom or drag request, also one without effect; never cleared.
    bool userInteracted() const { return m_userInteracted; }

    // The left edge never shows less than bar 0 nor more than the newest
    // bar, and at least one bar stays visible; the span is kept. Width and
    // range change in one step; the views repaint when either changed.
    void applyRange(ZRAxis *axis, double barWidth, double first, double last);
    // Positive dx (to the right) brings older bars into view.
    void drag(ZRChartView *view, double dxPixels);
    // The bar under pos stays under it; a bar is 2 px to a third of the plot wide.
    void zoom(ZRChartView *view, bool zoomIn, const QPointF &pos, double ratio);
    // The newest bars at the current width, the newest two widths from the right edge.
    void scrollToLatest();

    void handleXRangeChanged(ZRAxis *mainY);
    void handleYRangeChanged();
    // Fits y to the registered layers' visible data.
    void autoscaleY(ZRAxis *y);
    void updateViews();

private:
    QList<ZRChartView *> m_views;
    QList<ZRChartLayerBase *> m_layers;
    int m_barCount = 0;
    bool m_userInteracted = false;
};
