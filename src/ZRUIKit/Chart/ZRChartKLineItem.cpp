#include "ZRUIKit/Chart/ZRChartKLineItem.h"

#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBodyRatio = 0.65;
constexpr double kFullCandleWidth = 3.5;

// Wicks and body edges on device pixel centres: a 1 px line between two
// pixels would be drawn as two half-tone ones. Shifts are below half a pixel.
class ZRCandlePixelGrid
{
public:
    explicit ZRCandlePixelGrid(const QTransform &device)
        : m_ox(device.dx())
        , m_oy(device.dy())
        , m_sx(std::max(std::abs(device.m11()), 1e-6))
        , m_sy(std::max(std::abs(device.m22()), 1e-6))
    {
    }
    double x(double local) const { return (std::floor(local * m_sx + m_ox) + 0.5 - m_ox) / m_sx; }
    double y(double local) const { return (std::floor(zrchart::pixelBound(local) * m_sy + m_oy) + 0.5 - m_oy) / m_sy; }
    // A half width in whole device pixels.
    double wholeX(double local) const { return std::floor(local * m_sx) / m_sx; }

private:
    double m_ox;
    double m_oy;
    double m_sx;
    double m_sy;
};

} // namespace

ZRChartKLineItem::ZRChartKLineItem(QGraphicsObject *parentItem)
    : QGraphicsObject(parentItem)
{
}

void ZRChartKLineItem::setBar(const ZRQuoteBar &bar)
{
    prepareGeometryChange();
    m_bar = bar;
    update();
}

void ZRChartKLineItem::setBarWidth(double width)
{
    prepareGeometryChange();
    m_barWidth = std::max(1.0, width);
    update();
}

void ZRChartKLineItem::setPriceMapping(double priceToY, double yForZero)
{
    prepareGeometryChange();
    m_priceToY = priceToY;
    m_yForZero = yForZero;
    update();
}

void ZRChartKLineItem::setRising(bool rising)
{
    if (m_rising == rising)
        return;
    m_rising = rising;
    update();
}

void ZRChartKLineItem::setHollow(bool hollow)
{
    if (m_hollow == hollow)
        return;
    m_hollow = hollow;
    update();
}

void ZRChartKLineItem::setClipRect(const QRectF &rect)
{
    if (zrchart::fuzzyEqual(m_clipRect, rect))
        return;
    m_clipRect = rect;
    update();
}

QRectF ZRChartKLineItem::boundingRect() const
{
    if (m_bar.time <= 0)
        return {};
    const double w = m_barWidth * kBodyRatio;
    const double yH = yOf(m_bar.high);
    const double yL = yOf(m_bar.low);
    // Prices from the server may be anything; such a candle covers nothing.
    if (!std::isfinite(yH) || !std::isfinite(yL))
        return {};
    const double top = zrchart::pixelBound(std::min(yH, yL));
    const double bottom = zrchart::pixelBound(std::max(yH, yL));
    return QRectF(-0.5 * w - 1, top - 1, w + 2, std::max(1.0, bottom - top) + 2);
}

void ZRChartKLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_bar.time < 1)
        return;
    const double yH = yOf(m_bar.high);
    const double yL = yOf(m_bar.low);
    if (!std::isfinite(yH) || !std::isfinite(yL))
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (!m_clipRect.isEmpty())
        painter->setClipRect(m_clipRect.translated(-pos()));
    const QColor color = ZRTrendColor::colorOf(m_rising ? kZRTrendUp : kZRTrendDown);
    const ZRCandlePixelGrid grid(painter->deviceTransform());
    const double x = grid.x(0);
    painter->setPen(QPen(color, 1, Qt::SolidLine));
    if (m_barWidth < kFullCandleWidth) {
        painter->drawLine(QPointF(x, grid.y(yH)), QPointF(x, grid.y(yL)));
        return;
    }
    paintBody(painter, color, yH, yL);
}

void ZRChartKLineItem::paintBody(QPainter *painter, const QColor &color, double yH, double yL) const
{
    const double yO = yOf(m_bar.open);
    const double yC = yOf(m_bar.close);
    if (!std::isfinite(yO) || !std::isfinite(yC))
        return;
    const ZRCandlePixelGrid grid(painter->deviceTransform());
    const double x = grid.x(0);
    const double bodyTop = grid.y(std::min(yO, yC));
    const double bodyBottom = grid.y(std::max(yO, yC));
    painter->drawLine(QPointF(x, grid.y(yH)), QPointF(x, bodyTop));
    painter->drawLine(QPointF(x, bodyBottom), QPointF(x, grid.y(yL)));
    painter->setBrush(m_hollow && m_rising ? QBrush(Qt::NoBrush) : QBrush(color));
    const double half = grid.wholeX(m_barWidth * kBodyRatio * 0.5);
    painter->drawRect(QRectF(x - half, bodyTop, std::max(1.0, 2 * half), std::max(1.0, bodyBottom - bodyTop)));
}
