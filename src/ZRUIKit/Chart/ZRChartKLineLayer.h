#pragma once

#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QRectF>

#include <set>

class ZRAxis;
class ZRChartKLineItem;
class ZRHighLowMarkItem;

// The candlestick series of the main pane: one recycled candle item per
// visible bar, the price grid with its labels in both side margins, the time
// grid on the labelled bars and the labels of the highest and lowest price in
// view. Items exist only for visible bars; hidden ones wait in a pool and die
// with the layer. Prices and times are the server's: values that are not
// finite stay out of ranges and drawing. Main thread only.
class ZRUIKIT_EXPORT ZRChartKLineLayer : public ZRChartLayerBase
{
    Q_OBJECT
public:
    explicit ZRChartKLineLayer(ZRChartView *view, QGraphicsObject *parentItem = nullptr);
    ~ZRChartKLineLayer() override;

    // A list of the same length whose newest bar is out of view is taken
    // without touching the candles; anything else rebuilds them.
    void setBars(const QList<ZRQuoteBar> &bars);
    const QList<ZRQuoteBar> &bars() const { return m_bars; }
    void setHollowCandle(bool hollow);
    bool hollowCandle() const { return m_hollowCandle; }

    // The bars first..last the horizontal axis shows; false without bars, axis or valid range.
    bool visibleIndexRange(int &first, int &last) const;
    // One item per visible bar, left to right.
    const QList<ZRChartKLineItem *> &visibleItems() const { return m_visibleItems; }
    int itemsInUseCount() const { return int(m_itemsInUse.size()); }
    int freeItemCount() const { return int(m_freeItems.size()); }

    bool valueRange(double out[2]) override;
    void onXRangeChanged() override;
    void onYRangeChanged() override;
    void onDataChanged() override;
    void setLayerRect(const QRectF &rect) override;
    // The high's and the low's labels.
    QList<QRectF> labelsKeptClear() const override;

    QRectF boundingRect() const override { return m_layerRect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    friend class ZRHighLowMarkItem;

    // The label of the highest or the lowest price in view and its box.
    struct HighLowLabel
    {
        QString text;
        QRectF box;
    };

    // The candles follow the bars and axes; returns the scene area of those that changed.
    QRectF rebuildVisibleItems();
    bool priceMapping(double &priceToY, double &yForZero) const;
    void applyPriceMapping();
    void clearItems();
    void releaseItem(ZRChartKLineItem *item);
    void paintPriceGrid(QPainter *painter, const ZRAxis &y, const QRectF &rect, const QRectF &exposed);
    void paintVerticalGrid(QPainter *painter, const ZRAxis &x, const QRectF &rect);
    // None, or the high's and the low's.
    QList<HighLowLabel> highLowLabels() const;
    void paintHighLowMarks(QPainter *painter);
    static QRectF highLowBox(const ZRAxis &x, const QRectF &rect, const QList<QRectF> &clearAreas, int index,
                             double y, const QString &text, bool below);

    std::set<ZRChartKLineItem *> m_itemsInUse;
    std::set<ZRChartKLineItem *> m_freeItems;
    ZRChartKLineLayer *m_itemParent;
    QList<ZRQuoteBar> m_bars;
    QList<ZRChartKLineItem *> m_visibleItems;
    QRectF m_layerRect;
    bool m_hollowCandle = false;
    ZRHighLowMarkItem *m_highLowMark;
};
