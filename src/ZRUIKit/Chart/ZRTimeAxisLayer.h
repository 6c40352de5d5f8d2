#pragma once

#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QRectF>

class ZRChartOverlayItem;

// The time labels of the thin strip under the chart, kept 72 px inside both
// edges (the price label columns of the panes above), continuing with
// extrapolated times past the newest bar; while the cross line is shown, a
// tag with the full time of the bar under it. The times are the bars' or,
// in time-share mode, the slot times. Main thread only.
class ZRUIKIT_EXPORT ZRTimeAxisLayer : public ZRChartLayerBase
{
    Q_OBJECT
public:
    explicit ZRTimeAxisLayer(ZRChartView *view, QGraphicsObject *parentItem = nullptr);
    ~ZRTimeAxisLayer() override;

    void setBars(const QList<ZRQuoteBar> &bars);
    // The same times and flag change nothing; other times replace the bars.
    void setSlotTimes(const QList<qint64> &slotTimes, bool intraday);
    void setHourly(bool hourly);
    void setCrossX(double x);
    void clearCross();
    bool crossVisible() const { return m_crossVisible; }
    double crossX() const { return m_crossX; }

    // The time the cross tag shows for index k, past the data too; 0 without times.
    qint64 timeAt(int k) const;
    // The cross tag's text for the current x; empty without axis or times.
    QString crossText() const;
    int barCount() const { return int(m_bars.size()); }

    void onXRangeChanged() override;
    void onYRangeChanged() override;
    void onDataChanged() override;
    void setLayerRect(const QRectF &rect) override;

    QRectF boundingRect() const override { return m_layerRect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    int count() const;
    zrcharttime::TimeAt times() const;
    int crossIndexAt(double x, const QRectF &r) const;
    // The tag with the cross line's time; null while hidden or without times.
    QRectF crossTagRect() const;
    // Over the pane's picture: it moves alone.
    void paintCrossTag(QPainter *painter);

    ZRChartOverlayItem *m_crossTag;
    QList<ZRQuoteBar> m_bars;
    QList<qint64> m_slotTimes;
    bool m_intraday = false;
    bool m_hourly = false;
    QRectF m_layerRect;
    bool m_crossVisible = false;
    double m_crossX = 0.0;
};
