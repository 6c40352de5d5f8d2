/*
 * Draws overlay indicators on a chart pane, with a legend of their values above them. Bars go
 * through ZRIndicatorRun objects, whose results collectSeries gathers in m_series; paint and the
 * legend take their values from there. A push of bars or a move of the cross line takes a snapshot
 * with shown(), changes the members and lets refreshChanges repaint what differs, so the snapshot
 * must come first. New indicators, parameters or axis ranges repaint the whole layer. legendRows
 * is the one layout behind the painted legend, the area kept clear and the snapshots.
 */
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorRun.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartOverlayItem.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRChartView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

constexpr int kMainIndicatorZ = 2;
constexpr double kOverlayPenWidth = 1.2;
constexpr double kSarDotRadius = 2.2;
constexpr double kLegendRowHeight = 24;
constexpr int kLegendAlpha = 200;
// How far the lines and dots of a changed bar reach past its centre.
constexpr double kChangeReach = kSarDotRadius + 2;

// setIndicators drops every type this refuses, so a new overlay type has to be added here before
// it can be shown.
bool isOverlayIndicator(EnZRIndicatorType t)
{
    return t == EnZRIndicatorType::MA || t == EnZRIndicatorType::EMA || t == EnZRIndicatorType::BOLL
           || t == EnZRIndicatorType::SAR;
}

// A point of an overlay, or nothing for a value that is not finite.
bool overlayPoint(const ZRAxis &x, const ZRAxis &y, int i, double v, QPointF &out)
{
    // The value is tested before the axis sees it and the pixel again after, since a finite value
    // may still give a pixel that is not. On false, out keeps what it held, so the caller must not
    // use it.
    if (!std::isfinite(v))
        return false;
    const double py = y.pixelOf(v);
    if (!std::isfinite(py))
        return false;
    out = QPointF(zrchart::pixelBound(x.pixelOf(i)), zrchart::pixelBound(py));
    return true;
}

} // namespace

ZRMainIndicatorLayer::ZRMainIndicatorLayer(ZRChartView *view, QGraphicsObject *parentItem)
    : ZRChartLayerBase(view, parentItem)
    , m_legend(new ZRChartOverlayItem(this, [this](QPainter *painter) { paintLegend(painter); }))
{
    setZValue(kMainIndicatorZ);
}

// Defined here because the header only declares ZRIndicatorRun, and destroying m_runs needs the
// complete type.
ZRMainIndicatorLayer::~ZRMainIndicatorLayer() = default;

void ZRMainIndicatorLayer::setBars(const QList<ZRQuoteBar> &bars)
{
    // Both the snapshot and the prefix comparison need the old bars, so they come before m_bars is
    // replaced.
    const Shown before = shown();
    const qsizetype unchanged = ZRIndicatorRun::samePrefix(m_bars, bars);
    m_bars = bars;
    // Without bars there is nothing to run, and without runs nothing to update: the first bars
    // after an empty list build the runs in recompute. With no indicators chosen the code goes on,
    // and the loop below has nothing to do.
    if (m_bars.isEmpty() || (m_runs.empty() && !m_indicators.isEmpty())) {
        // Read before recompute clears the list: everything repaints if there were series before
        // or are now.
        const bool hadSeries = !m_series.isEmpty();
        recompute();
        refreshChanges(-1, hadSeries || !m_series.isEmpty(), before);
        return;
    }
    // The runs write their newest values in place: no copy may share them meanwhile.
    m_series.clear();
    bool moved = false;
    int from = -1;
    for (std::unique_ptr<ZRIndicatorRun> &run : m_runs) {
        // Parameters the provider changed unannounced count from the next bars on.
        if (const std::unique_ptr<ZRIndicatorParam> p = paramOf(run->param().type()); p && !run->computes(*p)) {
            run = std::make_unique<ZRIndicatorRun>(*p);
            ++m_recomputeCount;
            moved = true;
        }
        run->update(m_bars, unchanged);
        const qsizetype changed = run->firstChanged();
        // Keeps the lowest changed bar of all runs; a negative firstChanged adds nothing. Runs
        // that report 119, -1 and 118 leave from at 118.
        if (changed >= 0)
            from = from < 0 ? int(changed) : std::min(from, int(changed));
    }
    // Collected only after every run is updated, and before refreshChanges, which lays out the new
    // legend from m_series.
    collectSeries();
    refreshChanges(from, moved, before);
}

QList<ZRMainIndicatorLayer::LegendRow> ZRMainIndicatorLayer::shownLegendRows() const
{
    // The y axis is tested here because its rectangle is needed; legendIndex tests the x axis and
    // gives no rows without it.
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || !axes || !axes->y)
        return {};
    return legendRows(axes->y->rect());
}

ZRMainIndicatorLayer::Shown ZRMainIndicatorLayer::shown() const
{
    Shown now{shownLegendRows(), {}};
    for (const ZRChartLayerBase *layer : view() ? view()->layers() : QList<ZRChartLayerBase *>())
        now.keptClear.append(layer->labelsKeptClear());
    return now;
}

// Compares the snapshot with the state after the change, so the members must already hold their
// new values. Without both axes no partial area can be worked out, and the whole layer repaints.
void ZRMainIndicatorLayer::refreshChanges(int from, bool moved, const Shown &before)
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (moved || !axes || !axes->x || !axes->y) {
        refresh();
        return;
    }
    // The legend stands over the picture: a changed row repaints where the
    // legend was and is, with the latest-price line that gives way to it.
    const QList<LegendRow> legend = shownLegendRows();
    // Rows are compared by position up to the longer list, so an added or removed row counts as
    // changed. One difference is enough: the area refreshed covers all old and new rows, which
    // also clears text that a shorter row no longer covers.
    for (qsizetype r = 0; r < std::max(legend.size(), before.legend.size()); ++r) {
        const LegendRow *was = r < before.legend.size() ? &before.legend.at(r) : nullptr;
        const LegendRow *is = r < legend.size() ? &legend.at(r) : nullptr;
        if (was && is && was->items == is->items && was->background == is->background && was->title == is->title)
            continue;
        m_legend->refresh(legendBlock(before.legend).united(legendBlock(legend)));
        break;
    }
    // Labels that keep clear of the legend move with its rows.
    const QList<ZRChartLayerBase *> layers = view()->layers();
    // Boxes are matched to layers by index, which relies on the view keeping its layer order
    // between the snapshot and now.
    for (qsizetype i = 0; i < layers.size() && i < before.keptClear.size(); ++i) {
        const QList<QRectF> boxes = layers.at(i)->labelsKeptClear();
        if (boxes == before.keptClear.at(i))
            continue;
        // The old boxes are repainted to clear the labels there, the new ones to draw them.
        for (const QRectF &box : before.keptClear.at(i) + boxes)
            layers.at(i)->refresh(box);
    }
    if (from >= 0) {
        const QRectF plot = axes->y->rect();
        // Starts one bar early, as the segment from the bar before ends at the changed value. With
        // 120 bars and from 118, the area runs from 4.2 left of bar 117's centre to 4.2 right of
        // bar 119's, cut to the plot.
        const double left = std::max(axes->x->pixelOf(from - 1) - kChangeReach, plot.left());
        const double right = std::min(axes->x->pixelOf(int(m_bars.size()) - 1) + kChangeReach, plot.right());
        // Fails when the changed bars lie wholly outside the plot; then no line needs repainting.
        if (left < right)
            refresh(QRectF(left, plot.top(), right - left, plot.height()));
    }
}

void ZRMainIndicatorLayer::setIndicators(const QList<EnZRIndicatorType> &indicators)
{
    // Filtered before it is compared, so {BOLL, MA, BOLL} counts as unchanged when {BOLL, MA} is
    // already shown.
    QList<EnZRIndicatorType> kept;
    for (const EnZRIndicatorType t : indicators) {
        if (isOverlayIndicator(t) && !kept.contains(t))
            kept.append(t);
    }
    if (kept == m_indicators)
        return;
    m_indicators = kept;
    recompute();
    refresh();
}

void ZRMainIndicatorLayer::setParamProvider(ZRIndicatorParamProvider provider)
{
    m_paramProvider = std::move(provider);
    // Nothing to compute yet: the first bars build the runs, and those ask the new provider.
    if (m_bars.isEmpty())
        return;
    recompute();
    refresh();
}

// The provider's object is shared and const, so it is cloned, and the caller owns what it gets
// either way. A null answer for one type falls back to the default of that type alone.
std::unique_ptr<ZRIndicatorParam> ZRMainIndicatorLayer::paramOf(EnZRIndicatorType t) const
{
    if (m_paramProvider) {
        if (const std::shared_ptr<const ZRIndicatorParam> given = m_paramProvider(t))
            return given->clone();
    }
    return ZRIndicatorCalculator::defaultParam(t);
}

// Drops all runs and computes again from bar 0, asking for the parameters anew. It repaints
// nothing; the callers do that. The counter rises by one per pass, however many indicators there
// are, and not at all without bars.
void ZRMainIndicatorLayer::recompute()
{
    m_series.clear();
    m_runs.clear();
    if (m_bars.isEmpty())
        return;
    ++m_recomputeCount;
    for (const EnZRIndicatorType t : std::as_const(m_indicators)) {
        if (const std::unique_ptr<ZRIndicatorParam> p = paramOf(t)) {
            m_runs.push_back(std::make_unique<ZRIndicatorRun>(*p));
            m_runs.back()->update(m_bars, 0);
        }
    }
    collectSeries();
}

// Follows the order of m_runs. An indicator without parameters has no run, so m_series can be
// shorter than m_indicators and must not be indexed by it.
void ZRMainIndicatorLayer::collectSeries()
{
    m_series.clear();
    for (const std::unique_ptr<ZRIndicatorRun> &run : m_runs) {
        ZRIndicatorSeries s = run->series();
        s.paramText = ZRIndicatorCalculator::paramText(run->param());
        m_series.append(s);
    }
}

void ZRMainIndicatorLayer::setCrossX(double x)
{
    const Shown before = shown();
    m_crossVisible = true;
    m_crossX = x;
    // No line changes, hence -1 and false. A move within the same bar gives equal rows and
    // repaints nothing.
    refreshChanges(-1, false, before);
}

void ZRMainIndicatorLayer::clearCross()
{
    if (!m_crossVisible)
        return;
    const Shown before = shown();
    m_crossVisible = false;
    refreshChanges(-1, false, before);
}

void ZRMainIndicatorLayer::onXRangeChanged()
{
    refresh();
}

void ZRMainIndicatorLayer::onYRangeChanged()
{
    refresh();
}

void ZRMainIndicatorLayer::onDataChanged()
{
    recompute();
    refresh();
}

void ZRMainIndicatorLayer::setLayerRect(const QRectF &rect)
{
    // Qt must hear of the change before boundingRect() answers differently, and that returns
    // m_layerRect; otherwise the scene's index goes stale.
    prepareGeometryChange();
    m_layerRect = rect;
    m_legend->setRect(rect);
    refresh();
}

void ZRMainIndicatorLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || m_series.isEmpty() || !axes || !axes->x || !axes->y)
        return;
    const ZRAxis &x = *axes->x;
    const ZRAxis &y = *axes->y;
    const QRectF plot = y.rect();
    // Written as negated comparisons so that NaN is turned away too.
    if (!(plot.height() > 0) || !(x.min() < x.max()))
        return;
    const QRectF exposed = option ? option->exposedRect : boundingRect();
    const int n = int(m_bars.size());
    // Rounds outwards, so the lines run on to the plot's edges instead of stopping at the last
    // whole bar inside. A range of 10.4 to 20.2 over 100 bars gives bars 10 to 21.
    const int first = zrchart::boundedInt(std::floor(x.min()), 0, n - 1);
    const int last = zrchart::boundedInt(std::ceil(x.max()), first, n - 1);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setClipRect(plot, Qt::IntersectClip);
    // A dot centred just outside the exposed area still reaches into it. Its radius is 2.2 + 0.6 =
    // 2.8, within the 4.2 added on each side.
    const QRectF dotArea = exposed.adjusted(-kChangeReach, -kChangeReach, kChangeReach, kChangeReach);
    QList<QPointF> points;
    for (const ZRIndicatorSeries &s : std::as_const(m_series)) {
        // Counts only lines of full length and starts again for each series. legendRows counts in
        // the same way; if the two differed, legend texts would not have their lines' colours.
        int k = 0;
        for (const QList<double> &line : s.lines) {
            // Bars are read by index up to n - 1, so a line of another length cannot be matched to
            // them.
            if (line.size() != n)
                continue;
            const QColor colour = zrColorOf(zrchart::indicatorLineToken(k++));
            if (!colour.isValid())
                continue;
            QPointF pt;
            if (s.type == EnZRIndicatorType::SAR) {
                // The dot as its outline in the line pen covers it: one fill, no stroke.
                const double r = kSarDotRadius + kOverlayPenWidth / 2;
                painter->setPen(Qt::NoPen);
                painter->setBrush(colour);
                for (int i = first; i <= last; ++i) {
                    if (overlayPoint(x, y, i, line.at(i), pt) && dotArea.contains(pt))
                        painter->drawEllipse(pt, r, r);
                }
                // The lines that follow are stroked with no fill, as set before the loop.
                painter->setBrush(Qt::NoBrush);
                continue;
            }
            painter->setPen(QPen(colour, kOverlayPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // A value that is not a number leaves a gap.
            points.clear();
            for (int i = first; i <= last; ++i) {
                // The point is appended even so: left out, its neighbours would be joined straight
                // across the gap.
                if (!overlayPoint(x, y, i, line.at(i), pt))
                    pt = QPointF(qQNaN(), qQNaN());
                points.append(pt);
            }
            zrchart::strokePolyline(painter, points, exposed);
        }
    }
}

int ZRMainIndicatorLayer::legendIndex(const QRectF &plot) const
{
    const int n = int(m_bars.size());
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (n <= 0 || !axes || !axes->x)
        return -1;
    return m_crossVisible ? zrchart::crossBarIndex(*axes->x, plot, m_crossX, n) : n - 1;
}

// Laid out afresh from bars, series, cross line and theme at each call; only text widths are
// cached. A title 20 wide in a plot starting at 0 gives titleWidth 30 and the first value at 36.
// If that value is 50 wide, the next starts at 96 and the background so far spans 2 to 92.
QList<ZRMainIndicatorLayer::LegendRow> ZRMainIndicatorLayer::legendRows(const QRectF &plot) const
{
    const QFont font = zrChartFont(12);
    const int n = int(m_bars.size());
    const int index = legendIndex(plot);
    QList<LegendRow> rows;
    if (index < 0)
        return rows;
    double top = plot.top() + 4;
    for (const ZRIndicatorSeries &s : m_series) {
        LegendRow row;
        row.title = s.name;
        row.titleWidth = s.name.isEmpty() ? 0.0 : m_textWidths.advance(font, s.name) + 10;
        double x = plot.left() + 6 + row.titleWidth;
        // A value cut by the plot's edge would read as another: it is left out whole.
        bool fits = true;
        bool hasValue = false;
        double itemsWidth = 0;
        int k = 0;
        for (int j = 0; j < s.lines.size(); ++j) {
            const QList<double> &line = s.lines.at(j);
            if (line.size() != n)
                continue;
            const QColor colour = zrColorOf(zrchart::indicatorLineToken(k++));
            const double v = line.at(index);
            if (!colour.isValid() || j >= s.lineNames.size() || !std::isfinite(v))
                continue;
            // Set before the fit is tested, so a row whose values are all too wide still shows its
            // title.
            hasValue = true;
            const QString text = QStringLiteral("%1:%2").arg(s.lineNames.at(j), zrchart::fixedText(v, 3));
            const double advance = m_textWidths.advance(font, text);
            // Once one value does not fit, the later ones are left out as well, even narrower
            // ones.
            fits = fits && x + advance <= plot.right();
            if (!fits)
                continue;
            row.items.append({text, colour, advance + 10});
            itemsWidth += advance + 10;
            x += advance + 10;
        }
        // A row without a finite value at this bar takes no height, and the next indicator moves
        // up into its place.
        if (!hasValue)
            continue;
        row.baseline = top + m_textWidths.ascent(font);
        // Backgrounds adjoin without a gap: the first covers 2 to 26 below the plot's top, the
        // second 26 to 50.
        row.background = QRectF(plot.left() + 2, top - 2, row.titleWidth + itemsWidth, kLegendRowHeight);
        rows.append(row);
        top += kLegendRowHeight;
    }
    return rows;
}

QRectF ZRMainIndicatorLayer::legendBlock(const QList<LegendRow> &rows)
{
    QRectF block;
    for (const LegendRow &row : rows)
        block |= row.background;
    return block;
}

// Tests the same conditions as paintLegend, so space is kept clear just when the legend can be
// drawn. The block is cut to the plot because the painting is clipped there too.
QList<QRectF> ZRMainIndicatorLayer::clearAreas() const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || m_series.isEmpty() || !axes || !axes->x || !axes->y)
        return {};
    const QRectF plot = axes->y->rect();
    if (!(plot.height() > 0) || !(axes->x->min() < axes->x->max()))
        return {};
    // The rows read as one block: a price beside a short row would read as its value.
    const QRectF block = legendBlock(legendRows(plot)) & plot;
    return block.isEmpty() ? QList<QRectF>() : QList<QRectF>{block};
}

void ZRMainIndicatorLayer::paintLegend(QPainter *painter) const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || m_series.isEmpty() || !axes || !axes->x || !axes->y)
        return;
    const QRectF plot = axes->y->rect();
    if (!(plot.height() > 0) || !(axes->x->min() < axes->x->max()))
        return;
    painter->setClipRect(plot, Qt::IntersectClip);
    painter->setFont(zrChartFont(12));
    QColor background = zrColorOf(QStringLiteral("ct-block-primary"));
    if (background.isValid())
        background.setAlpha(kLegendAlpha);
    else
        background = Qt::transparent;
    const QColor title = zrColorOf(QStringLiteral("ct-text-h1"));
    const QRectF shown = painter->clipBoundingRect();
    for (const LegendRow &row : legendRows(plot)) {
        if (!row.background.intersects(shown))
            continue;
        double x = plot.left() + 6;
        painter->fillRect(row.background, background);
        if (!row.title.isEmpty()) {
            if (title.isValid()) {
                painter->setPen(title);
                painter->drawText(QPointF(x, row.baseline), row.title);
            }
            // Advances even if the title had no colour to be drawn in, as the layout has reserved
            // its width.
            x += row.titleWidth;
        }
        for (const LegendItem &item : row.items) {
            painter->setPen(item.colour);
            painter->drawText(QPointF(x, row.baseline), item.text);
            // The width includes the gap of 10, which keeps x in step with legendRows.
            x += item.width;
        }
    }
}
