#pragma once

#include "ZRUIKit/Chart/ZRChartFont.h"
#include "ZRUIKit/Chart/ZRChartTime.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/Chart/ZRTimeLabelCache.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QGraphicsObject>
#include <QList>

class ZRChartView;

// The scene item every chart layer derives from. A layer covers its whole
// pane (its bounding rectangle is the rectangle last given to setLayerRect),
// reads the axes through its view at use (a missing view, pair or axis means
// nothing to draw), asks its view to repaint what it changed (refresh) from
// the handlers below, never takes mouse input, and sets every painter state
// it relies on. It draws only within the painter's clip (the view repaints
// parts of the pane) and may leave out what lies outside the exposed
// rectangle of its style option. Main thread only.
class ZRUIKIT_EXPORT ZRChartLayerBase : public QGraphicsObject
{
    Q_OBJECT
public:
    ZRChartLayerBase(ZRChartView *view, QGraphicsObject *parentItem = nullptr);
    ~ZRChartLayerBase() override;

    // True when out[0]..out[1] is the range of the layer's visible data.
    virtual bool valueRange(double out[2]);
    // The shared horizontal axis changed.
    virtual void onXRangeChanged();
    // The pane's vertical axis changed.
    virtual void onYRangeChanged();
    // The data the layer draws was replaced.
    virtual void onDataChanged();
    // The pane's layer rectangle (its viewport) changed.
    virtual void setLayerRect(const QRectF &rect);
    // Where this layer's tags or legend stand now; the labels of every
    // layer of the pane keep clear of them.
    virtual QList<QRectF> clearAreas() const;
    // Where this layer's labels that keep clear of those areas stand now.
    virtual QList<QRectF> labelsKeptClear() const;

    ZRChartView *view() const { return m_view; }
    ZRMarketPrefix priceMarket() const { return m_priceMarket; }
    // Repaints when the market changes.
    void setPriceMarket(ZRMarketPrefix market);

    // 4 decimals for a US price between 0 and 1 (exclusive), 3 otherwise.
    int priceDecimals(double price) const;

    // The tags and legends of the pane's visible layers (this one's too),
    // which labels keep clear of.
    QList<QRectF> paneClearAreas() const;
    static bool isClear(const QList<QRectF> &areas, const QRectF &rect);

    // The labels of bars first..last, laid out again only when the key
    // changes; an invalid key empties and invalidates the cache. The cache
    // is the horizontal axis's, which every pane of the chart shares.
    // Repaints rect (item coordinates; the whole layer when null) at the next paint.
    void refresh(const QRectF &rect = QRectF());

    const QList<ZRTimeLabel> &timeLabels(int count, int first, int last, double left, double right, bool intraday,
                                         bool hourly, const zrcharttime::TimeAt &timeAt, const zrcharttime::XOf &xOf);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    ZRChartView *m_view;
    ZRMarketPrefix m_priceMarket = kZRMarketUnknown;
    // Without a horizontal axis.
    ZRTimeLabelCache m_labelCache;
};
