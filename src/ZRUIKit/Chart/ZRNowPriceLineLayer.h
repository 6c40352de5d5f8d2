#pragma once

#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/Chart/ZRTimeShareData.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QRectF>

// The latest price across the main pane: a patterned line at the newest
// close with a price tag in each side margin, in the colour of the latest
// move (the bar's own open for a single bar, else the previous close; no
// change counts as up). Given a time-share series with points it marks the
// newest positive finite minute price against the previous close instead.
// The line gives way to what the pane's layers keep clear (the legends).
// Draws nothing while the price is out of view. Main thread only.
class ZRUIKIT_EXPORT ZRNowPriceLineLayer : public ZRChartLayerBase
{
    Q_OBJECT
public:
    explicit ZRNowPriceLineLayer(ZRChartView *view, QGraphicsObject *parentItem = nullptr);
    ~ZRNowPriceLineLayer() override;

    void setBars(const QList<ZRQuoteBar> &bars);
    // A series with points switches to it; a default value leaves it.
    void setTimeShareData(const ZRTimeShareData &data);

    void onXRangeChanged() override;
    void onYRangeChanged() override;
    void onDataChanged() override;
    void setLayerRect(const QRectF &rect) override;
    // The rows of its tags in both margins.
    QList<QRectF> clearAreas() const override;

    // Drawn over the pane's picture: a new price repaints only its rows.
    int type() const override;
    QRectF boundingRect() const override { return m_layerRect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    // The latest price and what it moved from; false when there is none.
    bool latestPrice(double &price, double &reference) const;
    // The plot and the line's height; false when the latest price is out of view.
    bool linePlace(QRectF &plot, double &y, double &price, double &reference) const;
    // The row of the line and its tags; null when out of view.
    QRectF footprint() const;
    // The line may have moved from the row before: both rows are drawn again,
    // and the labels of the margins around them.
    void refreshMoved(const QRectF &before);

    QList<ZRQuoteBar> m_bars;
    ZRTimeShareData m_timeShare;
    bool m_timeShareMode = false;
    QRectF m_layerRect;
};
