/*
 * Keeps the bars of a K-line chart and shows the ones in the x axis's range as candles, with a
 * price grid, a time grid and labels at the visible high and low. New bars, a new x range and a
 * new layer rectangle all lead to rebuildVisibleItems(), which fits a pool of candle items to the
 * visible indexes; a new y range only rescales the candles in place. paint() draws the grids and
 * price labels, while candles and high-low labels are painted through separate calls. The axes are
 * fetched anew from the view for each operation and may be absent, so the methods that use them
 * check first.
 */
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"

#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartKLineItem.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRHighLowMarkItem.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Share of the price span left free above the highest and below the lowest price of the y range.
constexpr double kPadRatio = 0.05;
constexpr double kGridSpacingPx = 64.0;
// Upper limits on the work of one paint, should an axis range be extreme.
constexpr int kMaxGridLines = 1000;
constexpr int kMaxTimeGridBars = 4000;
// Lifts the label item above the candles, which keep Qt's default z of 0.
constexpr int kHighLowZ = 10;
constexpr int kHighLowBoxAlpha = 220;

QPen solidPen(const QColor &color)
{
    return QPen(color, 1, Qt::SolidLine);
}

} // namespace

ZRChartKLineLayer::ZRChartKLineLayer(ZRChartView *view, QGraphicsObject *parentItem)
    : ZRChartLayerBase(view, parentItem)
    , m_itemParent(this)
    , m_highLowMark(new ZRHighLowMarkItem(this))
{
    m_highLowMark->setParentItem(this);
    m_highLowMark->setZValue(kHighLowZ);
}

ZRChartKLineLayer::~ZRChartKLineLayer() = default;

// Takes the whole series and repaints as little as it can: everything when the times differ,
// otherwise just the changed candles and the old and new label boxes.
void ZRChartKLineLayer::setBars(const QList<ZRQuoteBar> &bars)
{
    const bool sameLength = !m_bars.isEmpty() && bars.size() == m_bars.size();
    // Times decide the time grid; a live update of the newest bar keeps them.
    const bool sameTimes = sameLength
                           && std::equal(bars.cbegin(), bars.cend(), m_bars.cbegin(),
                                         [](const ZRQuoteBar &a, const ZRQuoteBar &b) { return a.time == b.time; });
    // Must be read before m_bars is replaced, since the boxes are worked out from it; the old
    // places need repainting too.
    const QList<QRectF> marksBefore = labelsKeptClear();
    m_bars = bars;
    if (sameLength) {
        // A live update of a bar out of view leaves the candles as they are.
        int first = 0;
        int last = 0;
        // m_bars already holds the new prices here, so the candles pick them up at the next
        // rebuild, for instance when the user scrolls to them.
        if (visibleIndexRange(first, last) && last < m_bars.size() - 1)
            return;
    }
    const QRectF candles = rebuildVisibleItems();
    if (!sameTimes) {
        refresh();
        return;
    }
    // New prices: the candles that changed and, apart, the high and low labels.
    if (!candles.isNull())
        refresh(candles);
    const QList<QRectF> marks = labelsKeptClear();
    if (marks != marksBefore) {
        for (const QRectF &box : marksBefore + marks)
            refresh(box);
    }
}

void ZRChartKLineLayer::setHollowCandle(bool hollow)
{
    if (m_hollowCandle == hollow)
        return;
    m_hollowCandle = hollow;
    for (ZRChartKLineItem *item : std::as_const(m_visibleItems))
        item->setHollow(hollow);
    refresh();
}

// Gives the inclusive index range of the bars in view, false when there are no bars, no x axis or
// no usable range. Bars cut by an edge count: with 100 bars, an x range of 10.4 to 20.2 gives 10
// to 21.
bool ZRChartKLineLayer::visibleIndexRange(int &first, int &last) const
{
    first = 0;
    last = 0;
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || !axes || !axes->x)
        return false;
    const ZRAxis *x = axes->x;
    // Written as a negation so that a NaN limit is rejected as well.
    if (!(x->min() < x->max()))
        return false;
    const int count = int(m_bars.size());
    first = zrchart::boundedInt(std::floor(x->min()), 0, count - 1);
    last = zrchart::boundedInt(std::ceil(x->max()), first, count - 1);
    return true;
}

// Makes m_visibleItems hold exactly one candle per visible bar, in index order, and returns the
// scene area that needs repainting, null when nothing changed. It does not repaint by itself,
// except through clearItems(); the caller refreshes.
QRectF ZRChartKLineLayer::rebuildVisibleItems()
{
    int first = 0;
    int last = 0;
    if (!visibleIndexRange(first, last)) {
        clearItems();
        return boundingRect();
    }
    QRectF dirty;
    const int n = last - first + 1;
    while (m_visibleItems.size() > n) {
        ZRChartKLineItem *item = m_visibleItems.takeLast();
        // Taken before the release, which blanks the bar the rectangle is computed from.
        dirty |= item->sceneBoundingRect();
        releaseItem(item);
    }
    while (m_visibleItems.size() < n) {
        ZRChartKLineItem *item = nullptr;
        if (m_freeItems.empty()) {
            // New items become children of the layer's item parent, so Qt deletes them with it;
            // the sets only track which are free.
            item = new ZRChartKLineItem(m_itemParent);
        } else {
            item = *m_freeItems.begin();
            m_freeItems.erase(m_freeItems.begin());
        }
        m_itemsInUse.insert(item);
        item->show();
        m_visibleItems.append(item);
    }

    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    const ZRAxis *x = axes ? axes->x : nullptr;
    const ZRAxis *y = axes ? axes->y : nullptr;
    const double w = x ? x->barWidth() : 8.0;
    const QRectF clip = y ? y->rect() : QRectF();
    double priceToY = 1;
    double yForZero = 0;
    const bool mapped = priceMapping(priceToY, yForZero);
    // A bar without change keeps the colour of the bar before it.
    bool rising = first == 0 || m_bars.at(first - 1).close >= m_bars.at(first - 1).open;
    // Runs from left to right because rising carries over: after a bar from 10 to 9, a bar from 9
    // to 9 is drawn as falling too.
    for (int i = 0; i < n; ++i) {
        const ZRQuoteBar &bar = m_bars.at(first + i);
        ZRChartKLineItem *item = m_visibleItems.at(i);
        const QRectF before = item->sceneBoundingRect();
        bool changed = item->setBarWidth(w);
        // The |= does not short-circuit, so each setter runs even after an earlier one reported a
        // change; with || the later values would not be stored.
        changed |= item->setBar(bar);
        if (bar.close > bar.open)
            rising = true;
        else if (bar.close < bar.open)
            rising = false;
        changed |= item->setRising(rising);
        changed |= item->setHollow(m_hollowCandle);
        const QPointF pos(x ? x->pixelOf(first + i) : (first + i) * w, 0);
        if (item->pos() != pos) {
            item->setPos(pos);
            changed = true;
        }
        changed |= item->setClipRect(clip);
        // Without a y axis the candles keep the mapping they had.
        if (mapped)
            changed |= item->setPriceMapping(priceToY, yForZero);
        // Both rectangles: a moved or shrunken candle has to be erased where it stood as well as
        // drawn where it is now.
        if (changed)
            dirty |= before | item->sceneBoundingRect();
    }
    const ZRChartView *pane = view();
    ZRLOG_INFO(Quote,
               "[klayer] rebuilt first={} last={} count={} bars={} visibleItems={} xRange=[{},{}] xFirst={} xLast={} "
               "itemW={} layerRectW={}",
               first, last, n, m_bars.size(), m_visibleItems.size(), x ? x->min() : 0.0, x ? x->max() : 0.0,
               x ? x->pixelOf(first) : 0.0, x ? x->pixelOf(last) : 0.0, x ? x->barWidth() : 0.0,
               pane ? pane->layerRect().width() : -1.0);
    return dirty;
}

// Works out the scale and offset the candles use in yOf(). For prices 100 to 110 in a plot from y
// 70 to 400, the padded span is 11, so priceToY is 330 / 11 = 30 and yForZero is 400 + 99.5 x 30 =
// 3385. Price 100 then lies at 385 and price 110 at 85, each 15 px inside the plot.
bool ZRChartKLineLayer::priceMapping(double &priceToY, double &yForZero) const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!axes || !axes->y)
        return false;
    const ZRAxis *y = axes->y;
    const double span = y->min() < y->max() ? y->max() - y->min() : 0.0;
    const QRectF rect = y->rect();
    const double h = rect.height();
    priceToY = 1;
    if (h > 0 && span > 0)
        priceToY = h / (span * (1 + 2 * kPadRatio));
    // Solves for the offset that puts the padded minimum on the plot's bottom edge. Grid lines and
    // high-low labels go through the axis's own pixelOf() instead, so a change of padding here has
    // to be matched there or they part from the candles.
    yForZero = rect.bottom() + (y->min() - kPadRatio * span) * priceToY;
    return true;
}

// Rescales the candles in place; a new price range changes neither which bars show nor where they
// stand horizontally. The setters' results are ignored, as onYRangeChanged() refreshes the whole
// layer.
void ZRChartKLineLayer::applyPriceMapping()
{
    double priceToY = 1;
    double yForZero = 0;
    if (!priceMapping(priceToY, yForZero))
        return;
    for (ZRChartKLineItem *item : std::as_const(m_visibleItems))
        item->setPriceMapping(priceToY, yForZero);
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    const ZRAxis *y = axes->y;
    const QRectF rect = y->rect();
    ZRLOG_INFO(Quote, "[klayer] yRange=[{},{}] pad={} rectTop={} rectBottom={} h={} priceToY={} yForZero={} items={}",
               y->min(), y->max(), kPadRatio, rect.top(), rect.bottom(), rect.height(), priceToY, yForZero,
               m_visibleItems.size());
}

// Moves a candle from use into the pool. The caller takes it out of m_visibleItems. It keeps its
// old width, position and clip, which rebuildVisibleItems() sets again on reuse.
void ZRChartKLineLayer::releaseItem(ZRChartKLineItem *item)
{
    item->setBar(ZRQuoteBar());
    item->hide();
    m_itemsInUse.erase(item);
    m_freeItems.insert(item);
}

// Drops the bars along with the candles, so nothing can be rebuilt until setBars() supplies a
// series again.
void ZRChartKLineLayer::clearItems()
{
    m_bars.clear();
    for (ZRChartKLineItem *item : std::as_const(m_visibleItems))
        releaseItem(item);
    m_visibleItems.clear();
    refresh();
}

// Reports the lowest low and highest high of the visible bars, skipping non-finite prices: lows
// 9.8 and 9.5 with highs 10.2 and 10.6 give 9.5 and 10.6. The out values count only when the
// result is true; with no finite price they are left at infinities, and a flat range also returns
// false.
bool ZRChartKLineLayer::valueRange(double out[2])
{
    int first = 0;
    int last = 0;
    if (!isVisible() || !visibleIndexRange(first, last))
        return false;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (int i = first; i <= last; ++i) {
        const ZRQuoteBar &bar = m_bars.at(i);
        if (std::isfinite(bar.low))
            lo = std::min(lo, bar.low);
        if (std::isfinite(bar.high))
            hi = std::max(hi, bar.high);
    }
    out[0] = lo;
    out[1] = hi;
    // A span beyond doubles would leave the vertical mapping without a scale.
    return lo < hi && std::isfinite(hi - lo);
}

void ZRChartKLineLayer::onXRangeChanged()
{
    rebuildVisibleItems();
    // The grids and labels move with the range too, so the candles' changed area alone would not
    // do.
    refresh();
}

void ZRChartKLineLayer::onYRangeChanged()
{
    applyPriceMapping();
    refresh();
}

void ZRChartKLineLayer::onDataChanged()
{
    // Inside setBars() the parameter is then m_bars itself, which a rebuild may clear, so
    // setBars() must not read its parameter after rebuilding.
    setBars(m_bars);
}

void ZRChartKLineLayer::setLayerRect(const QRectF &rect)
{
    // Has to come before m_layerRect changes, so that the scene still knows the old area.
    prepareGeometryChange();
    m_layerRect = rect;
    // Plot height sets the candles' vertical scale and the plot's rectangle their clip, so both
    // are brought up to date before the refresh.
    rebuildVisibleItems();
    m_highLowMark->setRect(rect);
    refresh();
}

void ZRChartKLineLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || !axes || !axes->x || !axes->y)
        return;
    const ZRAxis *y = axes->y;
    const QRectF rect = y->rect();
    if (!(y->min() < y->max()) || !(rect.height() > 0))
        return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    paintVerticalGrid(painter, *axes->x, rect);
    paintPriceGrid(painter, *y, rect, option ? option->exposedRect : boundingRect());
}

// Draws a line at each multiple of a step chosen for the plot's height, with price labels in the
// left and right margins. A label is left out where it would stick out of the plot, lies outside
// the exposed area or meets a clear area; the line stays.
void ZRChartKLineLayer::paintPriceGrid(QPainter *painter, const ZRAxis &y, const QRectF &rect, const QRectF &exposed)
{
    const double span = y.max() - y.min();
    if (!std::isfinite(span))
        return;
    const QFont font = zrChartFont(12);
    const QFontMetricsF metrics(font);
    const QColor grid = zrColorOf(QStringLiteral("ct-line-h4"));
    const QColor text = zrColorOf(QStringLiteral("ct-text-h2"));
    painter->setFont(font);
    const double step = zrchart::gridStep(span, rect.height(), kGridSpacingPx, true);
    // Multiples are counted as indexes: with a step of 0.5, prices 9.8 to 12.1 give 20 to 24, five
    // lines from 10 to 12. The small tolerance keeps a limit that is itself a multiple but came
    // out slightly off in the division.
    const double iFirst = std::ceil(y.min() / step - 1e-9);
    const double iLast = std::floor(y.max() / step + 1e-9);
    // Counted in floating point: indexes of far-out prices exceed any int.
    const double lines = iLast - iFirst;
    // The positive form also turns away a NaN count.
    if (!(lines >= 0 && lines <= kMaxGridLines))
        return;
    const double layerRight = view()->layerRect().width() > 0 ? view()->layerRect().right() : rect.right() + 56;
    const QList<QRectF> clearAreas = paneClearAreas();
    // Grid lines are rows of whole device pixels.
    const zrchart::PixelGrid pixels(painter->deviceTransform());
    for (int k = 0; k <= int(lines); ++k) {
        // Multiplied out for each line instead of adding up the step, which would gather rounding
        // errors.
        const double v = (iFirst + k) * step;
        const double py = y.pixelOf(v);
        if (!(py >= rect.top() - 1 && py <= rect.bottom() + 1))
            continue;
        if (grid.isValid())
            painter->fillRect(QRectF(rect.left(), pixels.rowOf(py), rect.width(), pixels.pixelHeight()), grid);
        const double baseline = py + 3;
        if (!text.isValid() || baseline - metrics.ascent() < rect.top() - 0.5
            || baseline + metrics.descent() > rect.bottom() + 0.5)
            continue;
        const double top = baseline - metrics.ascent();
        const double height = metrics.ascent() + metrics.descent();
        if (top > exposed.bottom() || top + height < exposed.top())
            continue;
        const QString label = QString::number(v, 'f', priceDecimals(v));
        painter->setPen(solidPen(text));
        // A tag standing in the row (the latest price's) hides the label.
        if (isClear(clearAreas, QRectF(0, top, rect.left(), height)))
            zrchart::drawLeftMarginLabel(painter, metrics, rect.left(), baseline, label);
        // Each margin is tested on its own, so a tag on one side does not hide the label on the
        // other.
        if (isClear(clearAreas, QRectF(rect.right(), top, std::max(layerRight - rect.right(), 0.0), height)))
            zrchart::drawRightMarginLabel(painter, metrics, rect.right(), layerRight, baseline, label);
    }
}

// Draws a line at each bar index that timeLabels() picks; the label's other contents are not used
// here. Expects at least one bar, which paint() has checked.
void ZRChartKLineLayer::paintVerticalGrid(QPainter *painter, const ZRAxis &x, const QRectF &rect)
{
    if (!(x.min() < x.max()))
        return;
    const int count = int(m_bars.size());
    const int first = zrchart::boundedInt(std::floor(x.min()), 0, count - 1);
    // Bounded by a number of bars and not by the newest one, so the grid goes on into the empty
    // space to its right, where the times are extrapolated.
    const int last = zrchart::boundedInt(std::ceil(x.max()), first, first + kMaxTimeGridBars);
    if (first >= last)
        return;
    const QList<ZRQuoteBar> &bars = m_bars;
    const zrcharttime::TimeAt timeAt = zrcharttime::makeExtrapolatingTimeAt(
        [&bars](int i) -> qint64 { return i >= 0 && i < bars.size() ? bars.at(i).time : 0; }, count);
    const zrcharttime::XOf xOf = [&x](int i) { return x.pixelOf(i); };
    const QRectF pane = view()->layerRect();
    // The lines run past the plot to the pane's bottom edge once the pane has a height.
    const double bottom = pane.height() > 0 ? pane.bottom() : rect.bottom();
    const QColor grid = zrColorOf(QStringLiteral("ct-line-h4"));
    if (!grid.isValid())
        return;
    // Columns of whole device pixels, where the candles' wicks stand.
    const zrchart::PixelGrid pixels(painter->deviceTransform());
    for (const ZRTimeLabel &label : timeLabels(last + 1, first, last, rect.left(), rect.right(), false, false, timeAt, xOf)) {
        const double px = xOf(label.index);
        if (px < rect.left() - 1 || px > rect.right() + 1)
            continue;
        painter->fillRect(QRectF(pixels.columnOf(px), rect.top(), pixels.pixelWidth(), bottom - rect.top()), grid);
    }
}

// Finds the visible high and low and places a label for each; returns either both, the high first,
// or none. Painting and labelsKeptClear() share it, so the boxes reported are the boxes drawn.
QList<ZRChartKLineLayer::HighLowLabel> ZRChartKLineLayer::highLowLabels() const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || !axes || !axes->x || !axes->y)
        return {};
    const QRectF rect = axes->y->rect();
    int first = 0;
    int last = 0;
    if (!(rect.height() > 0) || !visibleIndexRange(first, last))
        return {};
    int highIndex = -1;
    int lowIndex = -1;
    for (int i = first; i <= last; ++i) {
        const ZRQuoteBar &bar = m_bars.at(i);
        // The strict comparison lets the earliest of equal highs keep the label; the low works the
        // same way.
        if (std::isfinite(bar.high) && (highIndex < 0 || bar.high > m_bars.at(highIndex).high))
            highIndex = i;
        if (std::isfinite(bar.low) && (lowIndex < 0 || bar.low < m_bars.at(lowIndex).low))
            lowIndex = i;
    }
    if (highIndex < 0 || lowIndex < 0)
        return {};
    const double high = m_bars.at(highIndex).high;
    const double low = m_bars.at(lowIndex).low;
    const double yH = axes->y->pixelOf(high);
    const double yL = axes->y->pixelOf(low);
    // Together these put both prices inside the plot, as the low must lie at least 1 px beneath
    // the high. NaN positions fail as well.
    if (!(yH >= rect.top()) || !(yL <= rect.bottom()) || !(yL - yH >= 1))
        return {};
    const QString highText = QString::number(high, 'f', priceDecimals(high));
    const QString lowText = QString::number(low, 'f', priceDecimals(low));
    const QList<QRectF> clearAreas = paneClearAreas();
    return {{highText, highLowBox(*axes->x, rect, clearAreas, highIndex, yH, highText, false)},
            {lowText, highLowBox(*axes->x, rect, clearAreas, lowIndex, yL, lowText, true)}};
}

QList<QRectF> ZRChartKLineLayer::labelsKeptClear() const
{
    QList<QRectF> boxes;
    for (const HighLowLabel &label : highLowLabels())
        boxes.append(label.box);
    return boxes;
}

void ZRChartKLineLayer::paintHighLowMarks(QPainter *painter)
{
    const QList<HighLowLabel> labels = highLowLabels();
    if (labels.isEmpty())
        return;
    // The same font as in highLowBox(), which measured the box for it; the offsets of 3 and 1
    // split the 6 and 2 px the box adds to the text.
    const QFont font = zrChartFont(12);
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    QColor fill = zrColorOf(QStringLiteral("ct-block-primary"));
    fill.setAlpha(kHighLowBoxAlpha);
    const QColor color = zrColorOf(QStringLiteral("ct-text-h2"));
    for (const HighLowLabel &label : labels) {
        painter->fillRect(label.box, fill);
        if (!color.isValid())
            continue;
        painter->setPen(solidPen(color));
        painter->drawText(QPointF(label.box.left() + 3, label.box.top() + metrics.ascent() + 1), label.text);
    }
}

// Places a label's box near its bar, held within the plot and moved off the clear areas where
// there is room.
QRectF ZRChartKLineLayer::highLowBox(const ZRAxis &x, const QRectF &rect, const QList<QRectF> &clearAreas, int index,
                                     double y, const QString &text, bool below)
{
    const QFontMetricsF metrics(zrChartFont(12));
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    const double xc = x.pixelOf(index);
    // Centred on the bar, then held between the edges: in a plot from 0 to 500, a text 40 wide at
    // x 490 would start at 470 and is moved to 452, so its box of 46 ends at 498. The left edge
    // wins when the plot is too narrow.
    const double boxX = std::max(std::min(xc - w / 2, std::max(rect.right() - w - 8, rect.left() + 2)), rect.left() + 2);
    const auto boxAt = [&](double top) {
        return QRectF(boxX, std::max(std::min(top, rect.bottom() - h - 2), rect.top()), w + 6, h + 2);
    };
    // On its own side of the price where that is clear of the legends, else
    // on the other side, else under the legends it meets.
    const QRectF own = boxAt(below ? y + 6 : y - 6 - h);
    if (isClear(clearAreas, own))
        return own;
    if (const QRectF other = boxAt(below ? y - 6 - h : y + 6); isClear(clearAreas, other))
        return other;
    QRectF box = own;
    // Each pass goes 2 px beneath the lowest area met: a box from 79 to 96 that meets a legend
    // ending at 110 moves to 112. The top must grow on each pass, which ends the loop; without
    // room the box stays overlapping.
    while (!isClear(clearAreas, box)) {
        double under = box.bottom();
        for (const QRectF &area : clearAreas) {
            if (area.intersects(box))
                under = std::max(under, area.bottom());
        }
        const QRectF lower = boxAt(under + 2);
        // At the plot's bottom: nowhere lower to go.
        if (lower.top() <= box.top())
            break;
        box = lower;
    }
    return box;
}
