#include "ZRUIKit/Chart/ZRNowPriceLineLayer.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRLinePattern.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kNowPriceZ = 3;

} // namespace

ZRNowPriceLineLayer::ZRNowPriceLineLayer(ZRChartView *view, QGraphicsObject *parentItem)
    : ZRChartLayerBase(view, parentItem)
{
    setZValue(kNowPriceZ);
}

ZRNowPriceLineLayer::~ZRNowPriceLineLayer() = default;

void ZRNowPriceLineLayer::setBars(const QList<ZRQuoteBar> &bars)
{
    m_bars = bars;
    update();
}

void ZRNowPriceLineLayer::onXRangeChanged()
{
    update();
}

void ZRNowPriceLineLayer::onYRangeChanged()
{
    update();
}

void ZRNowPriceLineLayer::onDataChanged()
{
    update();
}

void ZRNowPriceLineLayer::setLayerRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_layerRect = rect;
    update();
}

void ZRNowPriceLineLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || !axes || !axes->y)
        return;
    const QRectF plot = axes->y->rect();
    if (!(plot.height() > 0))
        return;
    const int n = int(m_bars.size());
    const double c = m_bars.at(n - 1).close;
    const double d = n < 2 ? m_bars.at(n - 1).open : m_bars.at(n - 2).close;
    const EnZRTrend trend = c >= d ? kZRTrendUp : kZRTrendDown;
    const double y = axes->y->pixelOf(c);
    // Also false for a price that is not a number.
    if (!(y >= plot.top() && y <= plot.bottom()))
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    zrDrawPatternLine(painter, QPointF(plot.left(), y), QPointF(plot.right(), y), kZRPriceLinePattern,
                      QLatin1String(ZRTrendColor::iconTokenOf(trend)));
    const QString text = zrchart::fixedText(c, priceDecimals(c));
    zrchart::drawSideTags(painter, plot, y, text, text, ZRTrendColor::colorOf(trend), Qt::white);
}
