/*
 * Places the newest price on the chart as one full-width row: latestPrice picks the price and its
 * reference, linePlace maps the price through the view's y axis, and footprint turns that height
 * into the row that painting, clearing and refreshing go by. The data setters take the footprint
 * before and after storing, so a new price redraws two rows, while range, data and rectangle
 * changes refresh the whole layer. No pixel position is stored; each call works it out from the
 * current axes.
 */
#include "ZRUIKit/Chart/ZRNowPriceLineLayer.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRLinePattern.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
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
    // Taken before m_bars changes, as the row of the old line cannot be worked out from the new
    // bars.
    const QRectF before = footprint();
    m_bars = bars;
    refreshMoved(before);
}

void ZRNowPriceLineLayer::setTimeShareData(const ZRTimeShareData &data)
{
    const QRectF before = footprint();
    m_timeShare = data;
    // An empty series ends the mode, and the bars, which stay stored meanwhile, are marked again.
    m_timeShareMode = !data.points.isEmpty();
    refreshMoved(before);
}

int ZRNowPriceLineLayer::type() const
{
    return ZRChartView::kOverlayItemType;
}

QRectF ZRNowPriceLineLayer::footprint() const
{
    QRectF plot;
    double y = 0.0;
    double c = 0.0;
    double d = 0.0;
    if (!linePlace(plot, y, c, d))
        return {};
    const QRectF row = zrchart::sideTagRow(plot, y);
    const QRectF full = zrchart::fullRect(m_layerRect, view());
    return QRectF(full.left(), row.top(), full.width(), row.height());
}

void ZRNowPriceLineLayer::refreshMoved(const QRectF &before)
{
    const QRectF after = footprint();
    // Also a price of the same row: the tags' text and colour may differ.
    for (const QRectF &row : {before, after}) {
        if (row.isNull())
            continue;
        refresh(row);
        // The price labels of the margin rows the tags reach give way to them.
        const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
        if (!view() || !axes || !axes->y)
            continue;
        const QRectF plot = axes->y->rect();
        const double label = QFontMetricsF(zrChartFont(12)).height();
        // One label height more on both sides, so that a label which overlaps the row only in part
        // is redrawn whole.
        const QRectF rows = row.adjusted(0, -label, 0, label);
        view()->refreshPicture(QRectF(rows.left(), rows.top(), plot.left() - rows.left(), rows.height()));
        view()->refreshPicture(QRectF(plot.right(), rows.top(), rows.right() - plot.right(), rows.height()));
    }
}

bool ZRNowPriceLineLayer::latestPrice(double &price, double &reference) const
{
    if (m_timeShareMode && !m_timeShare.points.isEmpty()) {
        int best = -1;
        for (int i = 0; i < m_timeShare.points.size(); ++i) {
            const ZRTimeSharePoint &p = m_timeShare.points.at(i);
            // With >= the later of two points of equal time wins, and the points need not be in
            // order. Prices 10, 12, 0 at rising times give 12.
            if (p.price > 0 && std::isfinite(p.price) && (best < 0 || p.time >= m_timeShare.points.at(best).time))
                best = i;
        }
        if (best < 0)
            return false;
        price = m_timeShare.points.at(best).price;
        reference = m_timeShare.preClose;
        return true;
    }
    const int n = int(m_bars.size());
    if (n == 0)
        return false;
    price = m_bars.at(n - 1).close;
    // Closes of 10 and then 12 give price 12 and reference 10, an upward move.
    reference = n < 2 ? m_bars.at(n - 1).open : m_bars.at(n - 2).close;
    return true;
}

void ZRNowPriceLineLayer::onXRangeChanged()
{
    refresh();
}

void ZRNowPriceLineLayer::onYRangeChanged()
{
    refresh();
}

void ZRNowPriceLineLayer::onDataChanged()
{
    refresh();
}

void ZRNowPriceLineLayer::setLayerRect(const QRectF &rect)
{
    // Has to come before m_layerRect changes, because boundingRect returns that field and the
    // scene must still see the old bounds.
    prepareGeometryChange();
    m_layerRect = rect;
    refresh();
}

bool ZRNowPriceLineLayer::linePlace(QRectF &plot, double &y, double &price, double &reference) const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!axes || !axes->y)
        return false;
    plot = axes->y->rect();
    // Written as a negation so that a height that is not a number fails too. The plot is already
    // filled then, so callers use the outputs only after true.
    if (!(plot.height() > 0) || !latestPrice(price, reference))
        return false;
    y = axes->y->pixelOf(price);
    // Also false for a price that is not a number.
    return y >= plot.top() && y <= plot.bottom();
}

QList<QRectF> ZRNowPriceLineLayer::clearAreas() const
{
    // The tags' row on both sides of the plot.
    const QRectF row = footprint();
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (row.isNull() || !axes || !axes->y)
        return {};
    const QRectF plot = axes->y->rect();
    return {QRectF(0, row.top(), plot.left(), row.height()),
            QRectF(plot.right(), row.top(), std::max(row.right() - plot.right(), 0.0), row.height())};
}

void ZRNowPriceLineLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    QRectF plot;
    double y = 0.0;
    double c = 0.0;
    double d = 0.0;
    if (!linePlace(plot, y, c, d) || (option && !option->exposedRect.intersects(footprint())))
        return;
    const EnZRTrend trend = c >= d ? kZRTrendUp : kZRTrendDown;
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The line passes behind the legends, never through their texts.
    QRegion line(QRectF(plot.left(), y - 2, plot.width(), 4).toAlignedRect());
    // Each area is rounded outwards to whole pixels, so no part of the line touches its edge.
    for (const QRectF &area : paneClearAreas())
        line -= QRegion(area.toAlignedRect());
    painter->save();
    painter->setClipRegion(line, Qt::IntersectClip);
    zrDrawPatternLine(painter, QPointF(plot.left(), y), QPointF(plot.right(), y), kZRPriceLinePattern,
                      QLatin1String(ZRTrendColor::iconTokenOf(trend)));
    // Ends the clip before the tags are drawn: they stand in the margins, outside the line's band.
    painter->restore();
    const QString text = zrchart::fixedText(c, priceDecimals(c));
    zrchart::drawSideTags(painter, plot, y, text, text, ZRTrendColor::colorOf(trend), Qt::white);
}
