#pragma once

#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRUIKit/Chart/ZRChartDataRow.h"
#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/Chart/ZRTimeShareData.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QPointF>
#include <QRectF>

// The cross hair of the main pane: a dashed vertical line at the bar under
// the pointer and, while the pointer is in this pane, a horizontal line with
// a price tag in each side margin (the right one a percentage in time-share
// mode). It also describes the bar or minute under the cross (the newest one
// while the cross is hidden) as the chart's data row. The
// frame forwards pointer positions to it, x already snapped to a bar. Main
// thread only; dataRowChanged is delivered directly.
class ZRUIKIT_EXPORT ZRCrossLineLayer : public ZRChartLayerBase
{
    Q_OBJECT
public:
    explicit ZRCrossLineLayer(ZRChartView *view, QGraphicsObject *parentItem = nullptr);
    ~ZRCrossLineLayer() override;

    void setBars(const QList<ZRQuoteBar> &bars);
    // A series with points switches to time-share mode; a default value leaves it.
    void setTimeShareData(const ZRTimeShareData &data);
    // The shares behind the turnover rate; 0 or less leaves it out of the row.
    void setShareCount(double shares);

    // Both lines and the tags, at p.
    void showCrossAt(const QPointF &p);
    // The vertical line alone, at x; the last y is kept.
    void showVerticalAt(double x);
    void hideCross();

    bool crossVisible() const { return m_crossVisible; }
    bool horizontalLineVisible() const { return m_crossVisible && m_horizontalLine; }
    QPointF crossPos() const { return m_crossPos; }
    // The row for the current state, built afresh.
    ZRChartDataRow dataRow() const;
    // The bar or point the row describes; -1 without any.
    int crossIndex() const;

    void onXRangeChanged() override;
    void onYRangeChanged() override;
    void onDataChanged() override;
    void setLayerRect(const QRectF &rect) override;

    // Drawn over the pane's picture: it moves alone.
    int type() const override;
    QRectF boundingRect() const override { return m_layerRect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

Q_SIGNALS:
    // Only when the row differs from the last one announced.
    void dataRowChanged(const ZRChartDataRow &row);

private:
    // The line and the row of the other line and its tags drawn now; none while hidden.
    QList<QRectF> footprint() const;
    // Repaints where the cross was (before) and where it is now.
    void refreshCross(const QList<QRectF> &before);
    bool timeShareActive() const;
    // The percent base: the base price when positive, else the previous close.
    double timeShareReference() const;
    void refreshDataRow();
    ZRChartDataRow kLineRow(int index) const;
    ZRChartDataRow timeShareRow(int index) const;

    QList<ZRQuoteBar> m_bars;
    ZRTimeShareData m_timeShare;
    bool m_timeShareMode = false;
    QRectF m_layerRect;
    bool m_crossVisible = false;
    bool m_horizontalLine = true;
    QPointF m_crossPos;
    double m_shareCount = 0.0;
    ZRChartDataRow m_row;
};
