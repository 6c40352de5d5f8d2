#pragma once

#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QGraphicsObject>

namespace zrchart {
class PixelGrid;
}

// One candle. Placed at (x of its bar's centre, 0): local x runs from the
// candle's centre, local y is scene y, and a price p lies at
// yForZero - p x priceToY. The body is 65 % of the bar pitch; below 3.5 px per
// bar only the high-low line is drawn. Wick and body are drawn on whole
// device pixels, the wick in the pixel column at the bar's centre, within the
// plot and the painter's clip. Owned by the candle layer, which recycles it
// and has it repainted.
class ZRUIKIT_EXPORT ZRChartKLineItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit ZRChartKLineItem(QGraphicsObject *parentItem = nullptr);

    const ZRQuoteBar &bar() const { return m_bar; }
    bool isRising() const { return m_rising; }
    bool isHollow() const { return m_hollow; }
    double barWidth() const { return m_barWidth; }
    double priceToY() const { return m_priceToY; }
    double yForZero() const { return m_yForZero; }
    QRectF clipRect() const { return m_clipRect; }

    // Each setter tells whether the candle looks different now; the layer
    // asks its view to repaint it.
    bool setBar(const ZRQuoteBar &bar);
    // At least 1.
    bool setBarWidth(double width);
    bool setPriceMapping(double priceToY, double yForZero);
    bool setRising(bool rising);
    bool setHollow(bool hollow);
    bool setClipRect(const QRectF &rect);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    double yOf(double price) const { return m_yForZero - price * m_priceToY; }
    void paintBody(QPainter *painter, const zrchart::PixelGrid &grid, const QColor &color, double top,
                   double bottom) const;

    ZRQuoteBar m_bar;
    bool m_rising = true;
    bool m_hollow = false;
    double m_barWidth = 8.0;
    double m_priceToY = 1.0;
    double m_yForZero = 0.0;
    QRectF m_clipRect;
};
