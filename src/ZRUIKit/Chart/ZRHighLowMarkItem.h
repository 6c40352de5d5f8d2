#pragma once

#include <QGraphicsObject>

class ZRChartKLineLayer;

// Paints the labels of the highest and lowest price in view for its candle
// layer, stacked above the candles (z 10). Its rectangle follows the layer's.
class ZRHighLowMarkItem : public QGraphicsObject
{
public:
    explicit ZRHighLowMarkItem(ZRChartKLineLayer *owner);

    void setRect(const QRectF &rect);
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    ZRChartKLineLayer *m_owner;
    QRectF m_rect;
};
