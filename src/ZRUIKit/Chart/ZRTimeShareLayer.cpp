/*
 * Draws one security's time-share chart on the axes that the view supplies. The setters store
 * their input and ask for a repaint through refresh, and valueRange offers the y range that the
 * points in view need. paint works from back to front: both grids, then the fill and the two lines
 * clipped to the plot, then the latest-price line with its tags. nowPricePlace decides where that
 * price stands both for paintNowPrice and for clearAreas, so the rows reported as occupied match
 * the tags drawn.
 */
#include "ZRUIKit/Chart/ZRTimeShareLayer.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRLinePattern.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kShareGridRowPx = 64.0;
// Bound on the lines of one paint: a step far too small for the range draws no grid instead of
// looping for long.
constexpr int kShareMaxGridLines = 1000;

// NaN fails both tests. The y range, the fill, the two lines and the latest price share this
// check, so a value left out of the drawing does not stretch the range either.
bool isShareValue(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

ZRTimeShareLayer::ZRTimeShareLayer(ZRChartView *view, QGraphicsObject *parentItem)
    : ZRChartLayerBase(view, parentItem)
{
}

ZRTimeShareLayer::~ZRTimeShareLayer() = default;

void ZRTimeShareLayer::setTimeShareData(const ZRTimeShareData &data)
{
    m_data = data;
    refresh();
}

void ZRTimeShareLayer::setNowPriceTagsEnabled(bool enabled)
{
    if (enabled == m_nowPriceTagsEnabled)
        return;
    m_nowPriceTagsEnabled = enabled;
    refresh();
}

// A point without a slot stands at its own index. With slots, a minute missing from the data still
// keeps its width on the axis.
double ZRTimeShareLayer::xSlot(int i) const
{
    const int slot = m_data.points.at(i).slot;
    return slot >= 0 ? slot : i;
}

// Walks back from the newest point to the first positive price, so trailing zero prices do not
// decide the colour. With prices 10.2 and 0 and a previous close of 10, 10.2 decides and the
// result is up. An equal price counts as up; no positive price gives false.
bool ZRTimeShareLayer::isLastPriceUp() const
{
    for (int i = int(m_data.points.size()) - 1; i >= 0; --i) {
        const double price = m_data.points.at(i).price;
        if (price > 0)
            return price >= m_data.preClose;
    }
    return false;
}

// The value that stands for 0 percent: with a base of 100, a price of 103 is 3 percent. The result
// can still be 0 when neither close is known, so a caller has to check before dividing.
double ZRTimeShareLayer::percentBase() const
{
    return m_data.basePrice > 0 ? m_data.basePrice : m_data.preClose;
}

bool ZRTimeShareLayer::valueRange(double out[2])
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!isVisible() || m_data.points.isEmpty() || !axes || !axes->x || !axes->y)
        return false;
    const ZRAxis &x = *axes->x;
    // Written as a negated comparison so that a NaN bound is refused too.
    if (!(x.min() < x.max()))
        return false;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (int i = 0; i < m_data.points.size(); ++i) {
        const double s = xSlot(i);
        // Each slot reaches half a slot to both sides. A view from 10.4 to 20.6 takes in slots 10
        // to 21, as 10.5 passes the left edge and 20.5 lies before the right one.
        if (!(s + 0.5 >= x.min() && s <= x.max() + 0.5))
            continue;
        const ZRTimeSharePoint &p = m_data.points.at(i);
        for (const double v : {p.price, p.avgPrice}) {
            if (isShareValue(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    // Without a usable value lo is still plus infinity and hi minus infinity, and the comparison
    // fails.
    if (!(lo <= hi))
        return false;
    // A tenth of the span goes on both sides: 10 to 12 becomes 9.8 to 12.2. A flat series has no
    // span and takes a thousandth of its price, at least 1: 5 becomes 4 to 6, and 5000 becomes
    // 4995 to 5005.
    const double pad = hi - lo > 0 ? (hi - lo) * 0.1 : std::max(hi * 0.001, 1.0);
    out[0] = lo - pad;
    out[1] = hi + pad;
    return out[0] < out[1] && std::isfinite(out[1] - out[0]);
}

void ZRTimeShareLayer::onXRangeChanged()
{
    refresh();
}

void ZRTimeShareLayer::onYRangeChanged()
{
    refresh();
}

void ZRTimeShareLayer::onDataChanged()
{
    refresh();
}

void ZRTimeShareLayer::setLayerRect(const QRectF &rect)
{
    // Must come before the rectangle changes: boundingRect returns m_layerRect, and the scene
    // needs to hear of the change while the old bounds still hold.
    prepareGeometryChange();
    m_layerRect = rect;
    refresh();
}

void ZRTimeShareLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_data.points.isEmpty() || m_data.sections.isEmpty() || !axes || !axes->x || !axes->y)
        return;
    const ZRAxis &x = *axes->x;
    const ZRAxis &y = *axes->y;
    const QRectF plot = y.rect();
    if (!(plot.width() > 0) || !(plot.height() > 0) || !(x.min() < x.max()))
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    paintVerticalGrid(painter, x, plot);
    paintHorizontalGrid(painter, y, plot);
    painter->setBrush(Qt::NoBrush);
    const int n = int(m_data.points.size());
    const int first = zrchart::boundedInt(std::floor(x.min()), 0, n - 1);
    const int last = zrchart::boundedInt(std::ceil(x.max()), first, n - 1);
    painter->save();
    // The clip covers the fill and the lines alone. It is lifted before paintNowPrice, whose tags
    // lie in the margins outside the plot.
    painter->setClipRect(plot, Qt::IntersectClip);
    paintPriceFill(painter, x, y, plot, first, last);
    // A repaint of a part strokes only the lines that reach it.
    const QRectF exposed = option ? option->exposedRect : boundingRect();
    paintPriceLine(painter, x, y, first, last, exposed);
    paintAverageLine(painter, x, y, first, last, exposed);
    painter->restore();
    paintNowPrice(painter, y, plot);
}

void ZRTimeShareLayer::paintVerticalGrid(QPainter *painter, const ZRAxis &x, const QRectF &plot)
{
    // With slot times the grid also covers the minutes that have no point yet; otherwise the times
    // of the points serve.
    const bool slotted = !m_data.slotTimes.isEmpty();
    const int d = int(slotted ? m_data.slotTimes.size() : m_data.points.size());
    if (d <= 0)
        return;
    const int first = zrchart::boundedInt(std::floor(x.min()), 0, d - 1);
    const int last = zrchart::boundedInt(std::ceil(x.max()), first, d - 1);
    if (first >= last)
        return;
    const ZRTimeShareData &data = m_data;
    const zrcharttime::TimeAt timeAt = [&data, slotted](int i) -> qint64 {
        if (slotted)
            return i >= 0 && i < data.slotTimes.size() ? data.slotTimes.at(i) : 0;
        return i >= 0 && i < data.points.size() ? data.points.at(i).time : 0;
    };
    const zrcharttime::XOf xOf = [&x](int i) { return x.pixelOf(i); };
    const QColor grid = zrColorOf(QStringLiteral("ct-line-h4"));
    if (!grid.isValid())
        return;
    // The lines run on below the plot to the bottom of the pane, when the view gives the pane a
    // height.
    const QRectF pane = view()->layerRect();
    const double bottom = pane.height() > 0 ? pane.bottom() : plot.bottom();
    const zrchart::PixelGrid pixels(painter->deviceTransform());
    for (const ZRTimeLabel &label :
         timeLabels(d, first, last, plot.left(), plot.right(), slotted, m_data.crossesMidnight, timeAt, xOf)) {
        const double px = xOf(label.index);
        if (px < plot.left() - 1 || px > plot.right() + 1)
            continue;
        // Antialiasing is on, so the line is a filled rectangle with its column and width from the
        // pixel grid, not a pen stroke that could blur over two columns.
        painter->fillRect(QRectF(pixels.columnOf(px), plot.top(), pixels.pixelWidth(), bottom - plot.top()), grid);
    }
}

void ZRTimeShareLayer::paintHorizontalGrid(QPainter *painter, const ZRAxis &y, const QRectF &plot) const
{
    if (!(y.min() < y.max()))
        return;
    const double step = zrchart::gridStep(y.max() - y.min(), plot.height(), kShareGridRowPx, true);
    if (!(step > 0))
        return;
    // Lines stand at whole multiples of the step: 9.9 to 10.3 with a step of 0.1 gives k from 99
    // to 103. The small tolerance keeps a line at the edge when rounding turns 99 into
    // 99.0000000001.
    const double kFirst = std::ceil(y.min() / step - 1e-9);
    const double kLast = std::floor(y.max() / step + 1e-9);
    // Also refuses NaN and infinite bounds, which must not reach the cast to int in the loop.
    if (!(kLast - kFirst >= 0 && kLast - kFirst <= kShareMaxGridLines))
        return;
    const QFont font = zrChartFont(12);
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    const QColor grid = zrColorOf(QStringLiteral("ct-line-h4"));
    const QColor text = zrColorOf(QStringLiteral("ct-text-h2"));
    const QColor up = ZRTrendColor::colorOf(kZRTrendUp);
    const QColor down = ZRTrendColor::colorOf(kZRTrendDown);
    const double base = percentBase();
    const QRectF pane = view()->layerRect();
    const double rightLimit = pane.width() > 0 ? pane.right() : plot.right() + 56;
    const QList<QRectF> clearAreas = paneClearAreas();
    const zrchart::PixelGrid pixels(painter->deviceTransform());
    for (int k = 0; k <= int(kLast - kFirst); ++k) {
        // Multiplied afresh for each line, so rounding errors do not add up as they would with a
        // running sum.
        const double v = (kFirst + k) * step;
        const double py = y.pixelOf(v);
        if (!(py >= plot.top() - 1 && py <= plot.bottom() + 1))
            continue;
        if (grid.isValid())
            painter->fillRect(QRectF(plot.left(), pixels.rowOf(py), plot.width(), pixels.pixelHeight()), grid);
        const double baseline = py + 3;
        // A label that would stick out above or below the plot is left out; its grid line is
        // already drawn and stays.
        if (baseline - metrics.ascent() < plot.top() - 0.5 || baseline + metrics.descent() > plot.bottom() + 0.5)
            continue;
        // The latest price's tags hide the labels of their rows.
        const double top = baseline - metrics.ascent();
        const double height = metrics.ascent() + metrics.descent();
        if (text.isValid() && isClear(clearAreas, QRectF(0, top, plot.left(), height))) {
            painter->setPen(text);
            zrchart::drawLeftMarginLabel(painter, metrics, plot.left(), baseline, zrchart::fixedText(v, priceDecimals(v)));
        }
        const QRectF percentRow(plot.right(), top, std::max(rightLimit - plot.right(), 0.0), height);
        // The percent label has its own test of the right margin, so it can be missing while the
        // price on the left is shown, and the other way round. The positive base guards the
        // division.
        if (!(base > 0) || !isClear(clearAreas, percentRow))
            continue;
        const double p = (v - base) / base * 100;
        const QString percent = zrchart::percentText(p);
        if (rightLimit + 0.5 < plot.right() + 6 + metrics.horizontalAdvance(percent))
            continue;
        // A change within rounding of zero takes the neutral colour, and its text is made from an
        // exact 0 so that no stray minus sign shows.
        const QColor colour = std::abs(p) < 1e-9 ? text : (p > 0 ? up : down);
        if (!colour.isValid())
            continue;
        painter->setPen(colour);
        painter->drawText(QPointF(plot.right() + 6, baseline), std::abs(p) < 1e-9 ? zrchart::percentText(0) : percent);
    }
    painter->setFont(QFont());
}

void ZRTimeShareLayer::paintPriceFill(QPainter *painter, const ZRAxis &x, const ZRAxis &y, const QRectF &plot,
                                      int first, int last) const
{
    if (first > last)
        return;
    const QColor c = ZRTrendColor::colorOf(isLastPriceUp() ? kZRTrendUp : kZRTrendDown);
    double top = plot.top();
    double highest = 0;
    // The highest price of all points, not just of those in view, anchors the gradient, so
    // scrolling sideways alone does not shift the shading. If that price is less than a pixel
    // above the bottom, the gradient starts at the plot's top instead.
    for (const ZRTimeSharePoint &p : m_data.points) {
        if (isShareValue(p.price))
            highest = std::max(highest, p.price);
    }
    if (highest > 0) {
        const double py = y.pixelOf(highest);
        if (std::isfinite(py) && plot.bottom() - py >= 1)
            top = py;
    }
    QLinearGradient gradient(0, top, 0, plot.bottom());
    const auto alpha = [&c](double a) {
        QColor faded = c;
        faded.setAlphaF(float(a));
        return faded;
    };
    // Opacity falls quickly, then slowly. With the highest price at y 100 and the bottom at 400,
    // it is 25 percent at 100, 10 percent near 198.7 and none at 400.
    gradient.setColorAt(0, alpha(0.25));
    gradient.setColorAt(0.32889, alpha(0.1));
    gradient.setColorAt(1, alpha(0));
    QPainterPath path;
    for (const ZRTimeShareSection &section : m_data.sections) {
        const int from = std::max(first, section.first);
        const int to = std::min(last, section.last);
        QPolygonF run;
        // Closes a run down to the plot's bottom. Points (10, 50) and (12, 40) with a bottom of
        // 100 become (10, 100), (10, 50), (12, 40), (12, 100). An empty run adds nothing, so
        // calling it after a gap or an empty section is harmless.
        const auto closeRun = [&] {
            if (run.size() >= 1) {
                run.prepend(QPointF(run.first().x(), plot.bottom()));
                run.append(QPointF(run.last().x(), plot.bottom()));
                path.addPolygon(run);
                path.closeSubpath();
            }
            run.clear();
        };
        for (int i = from; i <= to; ++i) {
            const double price = m_data.points.at(i).price;
            const double py = isShareValue(price) ? y.pixelOf(price) : std::numeric_limits<double>::quiet_NaN();
            if (!std::isfinite(py)) {
                closeRun();
                continue;
            }
            run.append(QPointF(zrchart::pixelBound(x.pixelOf(xSlot(i))), zrchart::pixelBound(py)));
        }
        closeRun();
    }
    if (path.isEmpty())
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawPath(path);
    painter->setBrush(Qt::NoBrush);
}

void ZRTimeShareLayer::paintPriceLine(QPainter *painter, const ZRAxis &x, const ZRAxis &y, int first, int last,
                                      const QRectF &exposed) const
{
    if (first > last)
        return;
    // The same test as in paintPriceFill, so the line and the fill beneath share a trend.
    const QColor c = ZRTrendColor::colorOf(isLastPriceUp() ? kZRTrendUp : kZRTrendDown);
    painter->setPen(QPen(c, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPainterPath path = linePath(x, y, first, last, &ZRTimeSharePoint::price, exposed);
    if (!path.isEmpty())
        painter->drawPath(path);
}

// Each section starts its own run, and so does each point after a gap.
QPainterPath ZRTimeShareLayer::linePath(const ZRAxis &x, const ZRAxis &y, int first, int last,
                                        double ZRTimeSharePoint::*value, const QRectF &exposed) const
{
    QPainterPath path;
    QList<QPointF> run;
    for (const ZRTimeShareSection &section : m_data.sections) {
        for (int i = std::max(first, section.first); i <= std::min(last, section.last); ++i) {
            // The member pointer picks the price or the average, so each line breaks at its own
            // gaps: a point with a price but an average of 0 interrupts the average line alone.
            const double v = m_data.points.at(i).*value;
            const double py = isShareValue(v) ? y.pixelOf(v) : std::numeric_limits<double>::quiet_NaN();
            if (!std::isfinite(py)) {
                zrchart::addPolylineCut(path, run, exposed);
                run.clear();
                continue;
            }
            run.append(QPointF(zrchart::pixelBound(x.pixelOf(xSlot(i))), zrchart::pixelBound(py)));
        }
        zrchart::addPolylineCut(path, run, exposed);
        run.clear();
    }
    return path;
}

void ZRTimeShareLayer::paintAverageLine(QPainter *painter, const ZRAxis &x, const ZRAxis &y, int first, int last,
                                        const QRectF &exposed) const
{
    if (first > last)
        return;
    const QColor c = zrColorOf(QStringLiteral("ct-chart-secondary"));
    if (!c.isValid())
        return;
    painter->setPen(QPen(c, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPainterPath path = linePath(x, y, first, last, &ZRTimeSharePoint::avgPrice, exposed);
    if (!path.isEmpty())
        painter->drawPath(path);
}

bool ZRTimeShareLayer::nowPricePlace(const ZRAxis &y, const QRectF &plot, double &price, double &py) const
{
    if (!m_nowPriceTagsEnabled || !(m_data.preClose > 0))
        return false;
    int now = -1;
    // The latest price is the one with the greatest time, not the last in the list. Times 1000,
    // 1002, 1001 choose the second point; of equal times the later entry wins.
    for (int i = 0; i < m_data.points.size(); ++i) {
        const ZRTimeSharePoint &p = m_data.points.at(i);
        if (isShareValue(p.price) && (now < 0 || p.time >= m_data.points.at(now).time))
            now = i;
    }
    if (now < 0)
        return false;
    price = m_data.points.at(now).price;
    py = y.pixelOf(price);
    // The outputs are already set when a price outside the plot gives false, so callers must go by
    // the result.
    return py >= plot.top() - 1 && py <= plot.bottom() + 1;
}

QList<QRectF> ZRTimeShareLayer::clearAreas() const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_data.points.isEmpty() || !axes || !axes->y)
        return {};
    const QRectF plot = axes->y->rect();
    double price = 0;
    double py = 0;
    if (!(plot.height() > 0) || !nowPricePlace(*axes->y, plot, price, py))
        return {};
    const QRectF row = zrchart::sideTagRow(plot, py);
    // The right area ends at the layer's right edge and has no width if the plot reaches that far.
    const double right = zrchart::fullRect(m_layerRect, view()).right();
    return {QRectF(0, row.top(), plot.left(), row.height()),
            QRectF(plot.right(), row.top(), std::max(right - plot.right(), 0.0), row.height())};
}

void ZRTimeShareLayer::paintNowPrice(QPainter *painter, const ZRAxis &y, const QRectF &plot) const
{
    double price = 0;
    double py = 0;
    if (!nowPricePlace(y, plot, price, py))
        return;
    // Never zero here: nowPricePlace has required a positive preClose, which percentBase falls
    // back to.
    const double base = percentBase();
    // The tags compare with the percent base, while the line and fill compare with the newest
    // day's previous close. Over several days, a price of 105 with a base of 100 and a close of
    // 110 gives up tags and a down line.
    const EnZRTrend trend = price >= base ? kZRTrendUp : kZRTrendDown;
    zrDrawPatternLine(painter, QPointF(plot.left(), py), QPointF(plot.right(), py), kZRPriceLinePattern,
                      QLatin1String(ZRTrendColor::iconTokenOf(trend)));
    zrchart::drawSideTags(painter, plot, py, zrchart::fixedText(price, priceDecimals(price)),
                          zrchart::percentText((price - base) / base * 100), ZRTrendColor::colorOf(trend), Qt::white);
}
