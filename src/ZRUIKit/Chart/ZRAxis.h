#pragma once

#include "ZRUIKit/Chart/ZRTimeLabelCache.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QObject>
#include <QPair>
#include <QRectF>

// One direction of a chart pane's coordinate system. A horizontal axis (kind
// 0) maps fractional bar indexes to x pixels at barWidth pixels per bar, bar 0
// being the oldest loaded bar; any other kind maps values (prices, volumes,
// indicator values) to y pixels, with padRatio of the span left empty above and
// below. A range with min >= max (or a NaN) is kept as given and then shows
// nothing. Main thread only; rangeChanged is delivered directly, so receivers
// run inside the setter.
class ZRUIKIT_EXPORT ZRAxis : public QObject
{
    Q_OBJECT
public:
    explicit ZRAxis(int kind, QObject *parent = nullptr);

    int kind() const { return m_kind; }
    double min() const { return m_min; }
    double max() const { return m_max; }
    double barWidth() const { return m_barWidth; }
    QRectF rect() const { return m_rect; }
    double padRatio() const { return m_padRatio; }

    // Horizontal: the x of the centre of bar `value`; vertical: the y of the value.
    double pixelOf(double value) const;
    // The inverse of pixelOf where the range is valid.
    double valueAt(double pixel) const;

    // At least 0.02; a width equal to the current one (relatively) changes nothing.
    void setBarWidth(double px);
    // The plot rectangle in the pane's view coordinates; a negative ratio is 0.
    // Announces nothing: the view reports its own layout change.
    void setRect(const QRectF &rect, double padRatio);
    void setRange(const QPair<double, double> &range);
    // setBarWidth and setRange in one step: one rangeChanged when either
    // changed, so a zoom step is followed once. True when something changed.
    bool setWindow(double px, const QPair<double, double> &range);

    // The time labels laid out for this (horizontal) axis's bars, shared by
    // the layers of every pane on it.
    ZRTimeLabelCache &timeLabelCache() const { return m_timeLabels; }

Q_SIGNALS:
    // The visible range or the bar width changed.
    void rangeChanged();

private:
    int m_kind;
    double m_min = 0.0;
    double m_max = 1.0;
    double m_barWidth = 8.0;
    QRectF m_rect;
    double m_padRatio = 0.05;
    mutable ZRTimeLabelCache m_timeLabels;
};
