/*
 * Draws the time labels along the horizontal axis and, in a separate overlay item, the tag with
 * the time at the cross line. Times come from the slot times when there are any, else from the
 * bars, and both the labels and the tag read them through times(). Setters store their state and
 * ask for a repaint, while painting works out positions afresh from the view's axes. Moving the
 * cross refreshes only the overlay.
 */
#include "ZRUIKit/Chart/ZRTimeAxisLayer.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartOverlayItem.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRChartView.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Counted from the first visible bar in paint, but from the last bar or slot in crossIndexAt.
constexpr int kMaxAxisBarsPastData = 4000;

} // namespace

ZRTimeAxisLayer::ZRTimeAxisLayer(ZRChartView *view, QGraphicsObject *parentItem)
    : ZRChartLayerBase(view, parentItem)
    , m_crossTag(new ZRChartOverlayItem(this, [this](QPainter *painter) { paintCrossTag(painter); }))
{
}

ZRTimeAxisLayer::~ZRTimeAxisLayer() = default;

void ZRTimeAxisLayer::setBars(const QList<ZRQuoteBar> &bars)
{
    // New prices of the same bars, or bars while slot times rule, leave the labels as they are.
    const bool sameTimes = std::equal(bars.cbegin(), bars.cend(), m_bars.cbegin(), m_bars.cend(),
                                      [](const ZRQuoteBar &a, const ZRQuoteBar &b) { return a.time == b.time; });
    m_bars = bars;
    // Drawn again whole, the strip shows the tag's new text too.
    if (!sameTimes && m_slotTimes.isEmpty())
        refresh();
}

void ZRTimeAxisLayer::setSlotTimes(const QList<qint64> &slotTimes, bool intraday)
{
    if (slotTimes == m_slotTimes && intraday == m_intraday)
        return;
    m_slotTimes = slotTimes;
    m_intraday = intraday;
    // Any change here drops the bars, even one that empties the slot times, so setBars has to
    // follow before labels can come from bars again.
    if (!m_bars.isEmpty())
        m_bars.clear();
    refresh();
}

void ZRTimeAxisLayer::setHourly(bool hourly)
{
    if (hourly == m_hourly)
        return;
    m_hourly = hourly;
    refresh();
}

void ZRTimeAxisLayer::setCrossX(double x)
{
    // Taken before the members change, since crossTagRect reads them. The union with the new
    // rectangle erases the old tag; if none was shown, this one is null and adds nothing.
    const QRectF before = crossTagRect();
    m_crossX = x;
    m_crossVisible = true;
    m_crossTag->refresh(before | crossTagRect());
}

void ZRTimeAxisLayer::clearCross()
{
    if (!m_crossVisible)
        return;
    const QRectF before = crossTagRect();
    m_crossVisible = false;
    m_crossTag->refresh(before);
}

int ZRTimeAxisLayer::count() const
{
    return int(m_slotTimes.isEmpty() ? m_bars.size() : m_slotTimes.size());
}

zrcharttime::TimeAt ZRTimeAxisLayer::times() const
{
    zrcharttime::TimeAt own;
    if (!m_slotTimes.isEmpty()) {
        // The lambda keeps its own list, which shares its data until one side changes, so it stays
        // valid after the layer's list is replaced.
        const QList<qint64> slots = m_slotTimes;
        own = [slots](int i) -> qint64 { return i >= 0 && i < slots.size() ? slots.at(i) : 0; };
    } else {
        const QList<ZRQuoteBar> bars = m_bars;
        own = [bars](int i) -> qint64 { return i >= 0 && i < bars.size() ? bars.at(i).time : 0; };
    }
    return zrcharttime::makeExtrapolatingTimeAt(own, count());
}

qint64 ZRTimeAxisLayer::timeAt(int k) const
{
    if (count() <= 0)
        return 0;
    return times()(std::max(k, 0));
}

// Callers must have checked the axes and that count() is above 0, as crossText does. The result
// may lie past the data: with 100 bars it runs from 0 to 4099.
int ZRTimeAxisLayer::crossIndexAt(double x, const QRectF &r) const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    const double clamped = std::max(std::min(x, r.right() - ZRChartView::kPlotMargin), r.left() + ZRChartView::kPlotMargin);
    // Half away from zero; below 1 (and a NaN) gives the first bar.
    const double k = std::round(axes->x->valueAt(clamped));
    return zrchart::boundedInt(k, 0, count() - 1 + kMaxAxisBarsPastData);
}

QString ZRTimeAxisLayer::crossText() const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!axes || !axes->x || count() <= 0)
        return {};
    const qint64 t = timeAt(crossIndexAt(m_crossX, zrchart::fullRect(m_layerRect, view())));
    const QDateTime time = zrcharttime::toDateTime(t);
    // A time that can't be shown still gets a tag, whereas the empty text above means no tag at
    // all.
    if (!time.isValid())
        return QStringLiteral("--");
    return time.toString(zrcharttime::isDateOnly(t) ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("MM/dd HH:mm"));
}

void ZRTimeAxisLayer::onXRangeChanged()
{
    refresh();
}

void ZRTimeAxisLayer::onYRangeChanged()
{
    refresh();
}

void ZRTimeAxisLayer::onDataChanged()
{
    refresh();
}

void ZRTimeAxisLayer::setLayerRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_layerRect = rect;
    m_crossTag->setRect(rect);
    refresh();
}

void ZRTimeAxisLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    const QRectF r = zrchart::fullRect(m_layerRect, view());
    const int n = count();
    if (n <= 0 || !axes || !axes->x || !(r.width() > 0))
        return;
    const ZRAxis &x = *axes->x;
    if (!(x.min() < x.max()))
        return;
    const int first = zrchart::boundedInt(std::floor(x.min()), 0, n - 1);
    // Bars may be labelled past their end, slots may not. With 100 entries and an axis from 80.2
    // to 109.5, first is 80 and last is 110 for bars but 99 for slots.
    const int last = m_slotTimes.isEmpty()
                         ? zrchart::boundedInt(std::ceil(x.max()), first, first + kMaxAxisBarsPastData)
                         : zrchart::boundedInt(std::ceil(x.max()), first, n - 1);
    if (first < last) {
        const QFont font = zrChartFont(12);
        const QFontMetricsF metrics(font);
        const zrcharttime::XOf xOf = [&x](int i) { return x.pixelOf(i); };
        const QList<ZRTimeLabel> &labels =
            timeLabels(last + 1, first, last, r.left() + ZRChartView::kPlotMargin, r.right() - ZRChartView::kPlotMargin,
                       m_intraday, m_hourly, times(), xOf);
        const QColor colour = zrColorOf(QStringLiteral("ct-text-h2"));
        if (colour.isValid()) {
            painter->setFont(font);
            painter->setPen(colour);
            // drawText at a point takes the baseline, hence the ascent. A 24 high strip with 16
            // high text and an ascent of 12 puts it 16 below the top.
            const double baseline = r.top() + (r.height() - metrics.height()) / 2 + metrics.ascent();
            for (const ZRTimeLabel &label : labels)
                painter->drawText(QPointF(label.x, baseline), label.text);
        }
    }
}

QRectF ZRTimeAxisLayer::crossTagRect() const
{
    const QRectF r = zrchart::fullRect(m_layerRect, view());
    const QString text = m_crossVisible ? crossText() : QString();
    const double x = std::max(std::min(m_crossX, r.right() - ZRChartView::kPlotMargin), r.left() + ZRChartView::kPlotMargin);
    // A NaN passes through both clamps, because comparing with it is false, and is stopped here.
    if (text.isEmpty() || !std::isfinite(x))
        return {};
    const QFontMetricsF metrics(zrChartFont(12));
    const double w = metrics.horizontalAdvance(text) + 12;
    const double h = metrics.height() + 2;
    // Centred on the cross but kept one unit inside the strip. In a strip from 0 to 600, an 80
    // wide tag at x 590 would start at 550 and is moved to 519. If the tag is wider than the
    // strip, the left edge wins.
    double left = std::min(x - w / 2, std::max(r.right() - w - 1, r.left() + 1));
    left = std::max(left, r.left() + 1);
    return QRectF(left, r.top() + 1, w, h);
}

void ZRTimeAxisLayer::paintCrossTag(QPainter *painter)
{
    // Worked out the same way as for the refresh, so the tag fills the area that was marked for
    // repainting.
    const QRectF tag = crossTagRect();
    if (tag.isNull() || !isVisible())
        return;
    const QFont font = zrChartFont(12);
    painter->setPen(Qt::NoPen);
    const QColor background = zrColorOf(QStringLiteral("ct-block-reverse"));
    if (background.isValid())
        painter->fillRect(tag, background);
    const QColor colour = zrColorOf(QStringLiteral("ct-text-anti"));
    painter->setFont(font);
    if (colour.isValid()) {
        painter->setPen(colour);
        painter->drawText(tag, Qt::AlignCenter, crossText());
    }
}
