#pragma once

#include "ZRUIKit/Chart/ZRChartFont.h"
#include "ZRUIKit/Chart/ZRChartTime.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QGraphicsObject>
#include <QList>

class ZRChartView;

// The last time-label layout of a layer and the key it was made for.
struct ZRTimeLabelCache
{
    bool valid = false;
    int count = 0;
    int first = 0;
    int last = 0;
    double left = 0.0;
    double right = 0.0;
    bool intraday = false;
    bool hourly = false;
    qint64 firstTime = 0;
    qint64 lastTime = 0;
    QList<ZRTimeLabel> labels;
};

// The scene item every chart layer derives from. A layer covers its whole
// pane (its bounding rectangle is the rectangle last given to setLayerRect),
// reads the axes through its view at use (a missing view, pair or axis means
// nothing to draw), invalidates itself from the handlers below, never takes
// mouse input, and sets every painter state it relies on: the view does not
// save the painter between items. Main thread only.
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

    ZRChartView *view() const { return m_view; }
    ZRMarketPrefix priceMarket() const { return m_priceMarket; }
    // Repaints when the market changes.
    void setPriceMarket(ZRMarketPrefix market);

    // 4 decimals for a US price between 0 and 1 (exclusive), 3 otherwise.
    int priceDecimals(double price) const;

    // The tags and legends of the pane's visible layers (this one's too) that
    // a label in rect would meet.
    QList<QRectF> areasMet(const QRectF &rect) const;
    bool isClearForLabel(const QRectF &rect) const { return areasMet(rect).isEmpty(); }

    // The labels of bars first..last, laid out again only when the key
    // changes; an invalid key empties and invalidates the cache.
    const QList<ZRTimeLabel> &timeLabels(int count, int first, int last, double left, double right, bool intraday,
                                         bool hourly, const zrcharttime::TimeAt &timeAt, const zrcharttime::XOf &xOf);

private:
    ZRChartView *m_view;
    ZRMarketPrefix m_priceMarket = kZRMarketUnknown;
    ZRTimeLabelCache m_labelCache;
};
