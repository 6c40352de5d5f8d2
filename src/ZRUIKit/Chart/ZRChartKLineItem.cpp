/*
 * Draws one candle from the state its setters store. The setters never repaint; they report a
 * visible change, and those whose value enters boundingRect() announce the geometry change before
 * storing it, as Qt's scene requires. boundingRect() and paint() both take their vertical extent
 * from yOf() of high and low, so they have to change together. paint() draws a narrow candle
 * itself as one line and hands a wider one, with the wick's ends already snapped to device pixels,
 * to paintBody().
 */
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

} // namespace

ZRChartKLineItem::ZRChartKLineItem(QGraphicsObject *parentItem)
    : QGraphicsObject(parentItem)
{
    // Painted by the pane's view, as its layer is.
    setFlag(ItemHasNoContents);
}

bool ZRChartKLineItem::setBar(const ZRQuoteBar &bar)
{
    // Exact comparison: a bar holding a NaN price never equals itself and so counts as changed on
    // each call.
    if (bar.time == m_bar.time && bar.open == m_bar.open && bar.high == m_bar.high && bar.low == m_bar.low
        && bar.close == m_bar.close && bar.volume == m_bar.volume && bar.turnover == m_bar.turnover)
        return false;
    prepareGeometryChange();
    m_bar = bar;
    return true;
}

bool ZRChartKLineItem::setBarWidth(double width)
{
    // This argument order also turns a NaN width into 1, since std::max keeps its first argument
    // when the comparison fails.
    width = std::max(1.0, width);
    // A drag keeps the width: no geometry to announce.
    if (width == m_barWidth)
        return false;
    prepareGeometryChange();
    m_barWidth = width;
    return true;
}

bool ZRChartKLineItem::setPriceMapping(double priceToY, double yForZero)
{
    if (priceToY == m_priceToY && yForZero == m_yForZero)
        return false;
    prepareGeometryChange();
    m_priceToY = priceToY;
    m_yForZero = yForZero;
    return true;
}

bool ZRChartKLineItem::setRising(bool rising)
{
    if (m_rising == rising)
        return false;
    // Colour and fill do not enter boundingRect(), so no geometry change is announced.
    m_rising = rising;
    return true;
}

bool ZRChartKLineItem::setHollow(bool hollow)
{
    if (m_hollow == hollow)
        return false;
    m_hollow = hollow;
    return true;
}

bool ZRChartKLineItem::setClipRect(const QRectF &rect)
{
    if (zrchart::fuzzyEqual(m_clipRect, rect))
        return false;
    m_clipRect = rect;
    return true;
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
    // One pixel of margin on each side: at a bar width of 8 the body is 5.2 wide and the rectangle
    // runs from -3.6 to 3.6. A flat bar still gets a height of 3.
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
    // Every shape is a fill of whole device pixels, which antialiasing would
    // only slow down.
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Cut at the plot's edges; a candle well inside them needs no cut, which
    // gives the same pixels at a fraction of the cost.
    const QRectF clip = m_clipRect.translated(-pos());
    const double reach = m_barWidth * kBodyRatio * 0.5 + 2;
    const QRectF extent(-reach, std::min(yH, yL) - 2, 2 * reach, std::abs(yL - yH) + 4);
    if (!m_clipRect.isEmpty() && !clip.contains(extent))
        painter->setClipRect(clip, Qt::IntersectClip);
    const QColor color = ZRTrendColor::colorOf(m_rising ? kZRTrendUp : kZRTrendDown);
    const zrchart::PixelGrid grid(painter->deviceTransform());
    // The wick's column: one device pixel at the bar's centre.
    const double left = grid.columnOf(0);
    const double width = grid.pixelWidth();
    const double top = grid.edgeY(std::min(yH, yL));
    // A bar whose high equals its low still gets a line one device pixel tall.
    const double bottom = std::max(grid.edgeY(std::max(yH, yL)), top + grid.pixelHeight());
    if (m_barWidth < kFullCandleWidth) {
        painter->fillRect(QRectF(left, top, width, bottom - top), color);
        return;
    }
    paintBody(painter, grid, color, top, bottom);
}

void ZRChartKLineItem::paintBody(QPainter *painter, const zrchart::PixelGrid &grid, const QColor &color, double top,
                                 double bottom) const
{
    // A non-finite open or close leaves the candle undrawn, wick included, since a wide candle's
    // wick is drawn here.
    const double yO = yOf(m_bar.open);
    const double yC = yOf(m_bar.close);
    if (!std::isfinite(yO) || !std::isfinite(yC))
        return;
    const double left = grid.columnOf(0);
    const double px = grid.pixelWidth();
    const double py = grid.pixelHeight();
    // The body as its 1 px outline covers it: whole pixels, symmetric about the wick.
    const double half = grid.wholeX(m_barWidth * kBodyRatio * 0.5);
    // A half of 3 pixels gives a body 7 wide with the wick's column as its fourth; equal open and
    // close give a single row.
    const QRectF body(left - half, grid.edgeY(std::min(yO, yC)), 2 * half + px,
                      std::max(grid.edgeY(std::max(yO, yC)) - grid.edgeY(std::min(yO, yC)), 0.0) + py);
    // The wick is drawn only outside the body, or it would show inside a hollow one.
    if (body.top() > top)
        painter->fillRect(QRectF(left, top, px, body.top() - top), color);
    if (bottom > body.bottom())
        painter->fillRect(QRectF(left, body.bottom(), px, bottom - body.bottom()), color);
    // An outline needs a pixel on each side and at least one between them; smaller bodies are
    // filled even when hollow is set.
    if (!(m_hollow && m_rising) || body.width() < 3 * px || body.height() < 3 * py) {
        painter->fillRect(body, color);
        return;
    }
    painter->fillRect(QRectF(body.left(), body.top(), body.width(), py), color);
    painter->fillRect(QRectF(body.left(), body.bottom() - py, body.width(), py), color);
    // The sides leave out the top and bottom rows, so the corners are not filled twice.
    painter->fillRect(QRectF(body.left(), body.top() + py, px, body.height() - 2 * py), color);
    painter->fillRect(QRectF(body.right() - px, body.top() + py, px, body.height() - 2 * py), color);
}
