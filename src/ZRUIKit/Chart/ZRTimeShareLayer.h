#pragma once

#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/Chart/ZRTimeShareData.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QPainterPath>
#include <QRectF>

class ZRAxis;

// The time-share chart of the main pane: the minute price line over a fading
// fill in the colour of the last price's trend, the average-price line, the
// time grid, the price grid with prices on the left and percent changes
// from the base price on the right, and the latest-price line with a price
// and a percent tag. Sections (days, trading periods) are drawn apart and
// never joined; prices of 0 or less and averages that are not positive
// numbers are gaps. Main thread only.
class ZRUIKIT_EXPORT ZRTimeShareLayer : public ZRChartLayerBase
{
    Q_OBJECT
public:
    explicit ZRTimeShareLayer(ZRChartView *view, QGraphicsObject *parentItem = nullptr);
    ~ZRTimeShareLayer() override;

    void setTimeShareData(const ZRTimeShareData &data);
    const ZRTimeShareData &timeShareData() const { return m_data; }
    // The latest-price line and its tags; the frame sets it with time-share mode.
    void setNowPriceTagsEnabled(bool enabled);

    bool valueRange(double out[2]) override;
    void onXRangeChanged() override;
    void onYRangeChanged() override;
    void onDataChanged() override;
    void setLayerRect(const QRectF &rect) override;
    // The rows of the latest price's tags in both margins.
    QList<QRectF> clearAreas() const override;

    QRectF boundingRect() const override { return m_layerRect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    double xSlot(int i) const;
    bool isLastPriceUp() const;
    double percentBase() const;
    void paintVerticalGrid(QPainter *painter, const ZRAxis &x, const QRectF &plot);
    void paintHorizontalGrid(QPainter *painter, const ZRAxis &y, const QRectF &plot) const;
    void paintPriceFill(QPainter *painter, const ZRAxis &x, const ZRAxis &y, const QRectF &plot, int first,
                        int last) const;
    void paintPriceLine(QPainter *painter, const ZRAxis &x, const ZRAxis &y, int first, int last,
                        const QRectF &exposed) const;
    // The path of one field of the points first..last over every section,
    // gaps left open, as far as its stroke draws in the exposed rectangle.
    QPainterPath linePath(const ZRAxis &x, const ZRAxis &y, int first, int last, double ZRTimeSharePoint::*value,
                          const QRectF &exposed) const;
    void paintAverageLine(QPainter *painter, const ZRAxis &x, const ZRAxis &y, int first, int last,
                          const QRectF &exposed) const;
    // The latest price and its height; false when its tags are off or out of view.
    bool nowPricePlace(const ZRAxis &y, const QRectF &plot, double &price, double &py) const;
    void paintNowPrice(QPainter *painter, const ZRAxis &y, const QRectF &plot) const;

    ZRTimeShareData m_data;
    bool m_nowPriceTagsEnabled = false;
    QRectF m_layerRect;
};
