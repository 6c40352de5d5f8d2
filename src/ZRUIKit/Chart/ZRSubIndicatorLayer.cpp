/*
 * Draws one pane below a chart: a computed indicator, volume columns with the lines of their
 * series, or the minute volumes of a time-share series, which take over whatever type is set. New
 * bars go through updateSeries, which feeds an incremental run and learns the first value that
 * changed, so that refreshBarsFrom can repaint from there on; a new type, parameter or volume
 * source drops the run and repaints all. Grid, columns and lines belong to this item, while legend
 * and cross are painted by a separate overlay item, so a moving cross asks only the overlay for a
 * repaint.
 */
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorRun.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartOverlayItem.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCompactNumber.h"
#include "ZRUIKit/Chart/ZRLinePattern.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kSubGridRowPx = 26.0;
constexpr double kSubTitleHeight = ZRChartView::kSubPaneTitleHeight;
// The share of a bar's width that its column fills; the rest is the gap to the next one.
constexpr double kSubBarRatio = 0.71;
constexpr double kSubRangePad = 0.12;
constexpr double kVolumeHeadroom = 1.15;
constexpr int kSubMaxGridLines = 1000;
constexpr int kSubMaxTimeGridBars = 4000;

bool isOverlayType(EnZRIndicatorType t)
{
    // Goes by the numbers of the enum, so renumbering its values changes which types
    // setIndicatorType refuses.
    const int v = int(t);
    return v >= 1 && v <= 4;
}

// The decimals of an indicator axis of the given span.
int indicatorDecimals(double span)
{
    const double t = std::abs(span);
    if (t >= 100)
        return 0;
    // Smaller spans get more decimals: 0.5 gives 1 + 1 = 2, and 0.05, whose logarithm rounds down
    // to -2, gives 3. A span of 0 or one that is not a number falls through to 1.
    if (t > 0 && t < 1)
        return std::clamp(1 - int(std::floor(std::log10(t))), 1, 8);
    return 1;
}

// A series' value at bar index; not a number where it has none.
double subSeriesValue(const QList<double> &values, int index)
{
    return index >= 0 && index < values.size() ? values.at(index) : std::numeric_limits<double>::quiet_NaN();
}

QColor colourOr(const QString &token, const char *fallback)
{
    // The fallback is returned unchecked, so the result may still be invalid if the theme lacks
    // both.
    const QColor c = zrColorOf(token);
    return c.isValid() ? c : zrColorOf(QLatin1String(fallback));
}

// Writes a legend row left to right in the strip above a sub pane's plot,
// clipped to it; the painter is restored when the writer goes.
class ZRSubLegendWriter
{
public:
    ZRSubLegendWriter(QPainter *painter, const QRectF &plot, ZRTextWidthCache &widths)
        : m_painter(painter)
        , m_font(zrChartFont(12))
        , m_widths(widths)
        , m_baseline(plot.top() - kSubTitleHeight + 8 + widths.ascent(m_font))
        , m_x(plot.left() + 6)
        , m_right(plot.right())
    {
        // Paired with the restore in the destructor: clip and font last as long as the writer, and
        // other saves made meanwhile have to be undone before it goes.
        painter->save();
        painter->setClipRect(QRectF(plot.left(), plot.top() - kSubTitleHeight, plot.width(), kSubTitleHeight),
                             Qt::IntersectClip);
        painter->setFont(m_font);
    }
    ~ZRSubLegendWriter() { m_painter->restore(); }
    // Not copyable, since each copy would restore the painter once more.
    ZRSubLegendWriter(const ZRSubLegendWriter &) = delete;
    ZRSubLegendWriter &operator=(const ZRSubLegendWriter &) = delete;

    // An invalid colour leaves the room empty. After the title, an entry the
    // strip cannot show whole is left out with all after it: a cut figure
    // would read as another.
    void draw(const QString &text, const QColor &colour)
    {
        if (m_full)
            return;
        // The spaces that end an entry are separators and need not fit, hence the trimmed width
        // here and the full width for the next position. Once m_full is set, a later and shorter
        // entry is not drawn either.
        if (m_drawn > 0 && m_x + m_widths.advance(m_font, text.trimmed()) > m_right) {
            m_full = true;
            return;
        }
        if (colour.isValid()) {
            m_painter->setPen(colour);
            m_painter->drawText(QPointF(m_x, m_baseline), text);
        }
        m_x += m_widths.advance(m_font, text);
        ++m_drawn;
    }

private:
    QPainter *m_painter;
    QFont m_font;
    ZRTextWidthCache &m_widths;
    double m_baseline;
    double m_x;
    double m_right;
    int m_drawn = 0;
    bool m_full = false;
};

} // namespace

// The overlay calls back into paintOverlay, so it reads this layer's state at paint time and holds
// no copy of it.
ZRSubIndicatorLayer::ZRSubIndicatorLayer(ZRChartView *view, QGraphicsObject *parentItem)
    : ZRChartLayerBase(view, parentItem)
    , m_overlay(new ZRChartOverlayItem(this, [this](QPainter *painter) { paintOverlay(painter); }))
{
}

ZRSubIndicatorLayer::~ZRSubIndicatorLayer() = default;

void ZRSubIndicatorLayer::setBars(const QList<ZRQuoteBar> &bars)
{
    const bool wasTimeShare = m_timeShareMode;
    // Has to be compared before m_bars is replaced. It serves below as the index of the first bar
    // that differs.
    const qsizetype unchanged = ZRIndicatorRun::samePrefix(m_bars, bars);
    const bool sameLength = bars.size() == m_bars.size();
    m_bars = bars;
    m_timeShare = ZRTimeShareData();
    m_timeShareMode = false;
    // Time-share mode emptied m_bars while the run may still hold earlier bars, so after it the
    // run starts over at 0.
    const qsizetype changed = updateSeries(wasTimeShare ? 0 : unchanged);
    if (wasTimeShare) {
        refreshAll();
        return;
    }
    // Another length may move the time grid: all of it. Else the first bar
    // whose values or column (volume, turnover, colour) changed.
    qsizetype from = sameLength ? changed : 0;
    // With 100 bars of which just the last differs, unchanged is 99: a first changed value at 99
    // or a negative one, for none, gives 99, and one at 90 gives 90. When bars and values are all
    // the same, from stays negative and no column is redrawn.
    if (unchanged < m_bars.size())
        from = from < 0 ? unchanged : std::min(from, unchanged);
    refreshBarsFrom(int(from));
}

void ZRSubIndicatorLayer::setTimeShareData(const ZRTimeShareData &data)
{
    m_timeShare = data;
    m_timeShareMode = !data.points.isEmpty();
    // Bars and minutes exclude each other. An empty series that ends the mode does not bring the
    // bars back; the pane stays without data until the next setBars.
    if (m_timeShareMode)
        m_bars.clear();
    refreshAll();
}

void ZRSubIndicatorLayer::refreshBarsFrom(int from)
{
    // The legend reads the newest bar or the one under the cross.
    m_overlay->refresh(legendStrip());
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (from < 0 || !axes || !axes->x || !axes->y)
        return;
    const QRectF plot = axes->y->rect();
    const double reach = std::max(axes->x->barWidth(), 2.0);
    // Starts one bar early because the line segment from the previous bar to the first changed one
    // moves as well, and goes a bar's width further for what reaches past a bar's centre. The
    // plot's edge holds the case of bar 0, where the index is -1.
    const double left = std::max(axes->x->pixelOf(from - 1) - reach, plot.left());
    const double right = std::min(axes->x->pixelOf(int(m_bars.size()) - 1) + reach, plot.right());
    // Fails when the changed bars are scrolled out of the plot: then the legend's refresh is
    // enough.
    if (left < right)
        refresh(QRectF(left, plot.top(), right - left, plot.height()));
}

void ZRSubIndicatorLayer::refreshAll()
{
    refresh();
    m_overlay->refresh(legendStrip());
}

void ZRSubIndicatorLayer::setParamProvider(ZRIndicatorParamProvider provider)
{
    m_paramProvider = std::move(provider);
    // Without bars there is nothing to compute; the next setBars asks the new provider.
    if (m_bars.isEmpty())
        return;
    recomputeSeries();
    refreshAll();
}

void ZRSubIndicatorLayer::setIndicatorType(EnZRIndicatorType type)
{
    if (type == m_type || isOverlayType(type))
        return;
    // The parameter of last resort in updateSeries is the default one, so a type without it could
    // not be computed and the current one stays. VOL is let through, as its columns need no
    // series.
    if (type != EnZRIndicatorType::VOL && !ZRIndicatorCalculator::defaultParam(type))
        return;
    m_type = type;
    recomputeSeries();
    refreshAll();
}

void ZRSubIndicatorLayer::setVolumeAsAmount(bool amount)
{
    if (amount == m_volumeAsAmount)
        return;
    m_volumeAsAmount = amount;
    // The run is fed with the figure chosen here, so its results for the other one are of no use
    // although the bars are the same.
    recomputeSeries();
    refreshAll();
}

void ZRSubIndicatorLayer::onIndicatorParamChanged()
{
    recomputeSeries();
    refreshAll();
}

void ZRSubIndicatorLayer::setCrossPoint(const QPointF &p)
{
    // Taken before the fields change, so that the place the cross leaves is redrawn too.
    const QList<QRectF> before = crossFootprint();
    m_crossVisible = true;
    m_crossHorizontalVisible = true;
    m_crossX = p.x();
    m_crossY = p.y();
    refreshOverlay(before);
}

void ZRSubIndicatorLayer::setCrossX(double x)
{
    const QList<QRectF> before = crossFootprint();
    m_crossVisible = true;
    // The height of an earlier setCrossPoint stays in m_crossY, but is not read while this flag is
    // off.
    m_crossHorizontalVisible = false;
    m_crossX = x;
    refreshOverlay(before);
}

void ZRSubIndicatorLayer::clearCross()
{
    if (!m_crossVisible)
        return;
    const QList<QRectF> before = crossFootprint();
    m_crossVisible = false;
    m_crossHorizontalVisible = false;
    refreshOverlay(before);
}

void ZRSubIndicatorLayer::refreshOverlay(const QList<QRectF> &crossBefore)
{
    // The legend reads the bar under the cross.
    for (const QRectF &rect : crossBefore + crossFootprint() + QList<QRectF>{legendStrip()})
        m_overlay->refresh(rect);
}

QRectF ZRSubIndicatorLayer::legendStrip() const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!axes || !axes->y)
        return {};
    const QRectF plot = axes->y->rect();
    return QRectF(plot.left(), plot.top() - kSubTitleHeight, plot.width(), kSubTitleHeight);
}

// Has to cover all that paintCrossTag draws: both use the same clamps and the same tag height, so
// a change to one needs the same change in the other, or traces of an old cross stay on screen.
QList<QRectF> ZRSubIndicatorLayer::crossFootprint() const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!m_crossVisible || !axes || !axes->y)
        return {};
    const QRectF plot = axes->y->rect();
    const QRectF full = zrchart::fullRect(m_layerRect, view());
    // The inner maximum keeps the bounds in order for a plot of negative width, as std::clamp is
    // undefined when the lower bound exceeds the upper.
    const double x = std::clamp(m_crossX, plot.left(), std::max(plot.left(), plot.right()));
    const double top = full.height() > 0 ? full.top() : plot.top();
    const double bottom = full.height() > 0 ? full.bottom() : plot.bottom();
    QList<QRectF> parts{QRectF(x - 1, top, 2, bottom - top)};
    if (m_crossHorizontalVisible) {
        const double h = QFontMetricsF(zrChartFont(12)).height() + 2;
        const double cy = std::clamp(m_crossY, plot.top(), plot.bottom());
        const double tagTop = std::max(std::min(plot.bottom() - h, cy - h / 2), plot.top());
        // Spans the full width because a tag stands in each margin. With the cross at the plot's
        // top the tag starts at that height but the line's row 1 px above it, so the upper of the
        // two is taken, and 2 px are added to the height.
        parts.append(QRectF(full.left(), std::min(tagTop, cy - 1), full.width(), h + 2));
    }
    // A position that is not a number draws nothing.
    for (const QRectF &part : std::as_const(parts)) {
        if (!part.isValid())
            return {};
    }
    return parts;
}

bool ZRSubIndicatorLayer::volumeMode() const
{
    return m_type == EnZRIndicatorType::VOL || m_timeShareMode;
}

void ZRSubIndicatorLayer::recomputeSeries()
{
    // Together with the 0 below this makes every value new, whatever the earlier run had kept.
    m_run.reset();
    updateSeries(0);
}

// Returns the index of the first value that changed. The caller vouches that the first unchanged
// bars equal those of the last update; a number too high would keep outdated values. Without
// parameters the series stays empty and the result is 0, which makes the caller repaint from the
// first bar.
qsizetype ZRSubIndicatorLayer::updateSeries(qsizetype unchanged)
{
    // The run writes its newest values in place: no copy may share them meanwhile.
    m_series = ZRIndicatorSeries();
    std::unique_ptr<ZRIndicatorParam> param;
    if (!m_timeShareMode && !m_bars.isEmpty()) {
        if (m_paramProvider) {
            // Cloned, as the provider keeps a shared, constant object while this function wants
            // one of its own. A provider that returns null falls back to the default below.
            if (const std::shared_ptr<const ZRIndicatorParam> given = m_paramProvider(m_type))
                param = given->clone();
        }
        if (!param)
            param = ZRIndicatorCalculator::defaultParam(m_type);
    }
    if (!param) {
        m_run.reset();
        return 0;
    }
    // A run is bound to its parameters. For others a new one is made, and since that has seen no
    // bars, the caller's count no longer holds.
    if (!m_run || !m_run->computes(*param)) {
        m_run = std::make_unique<ZRIndicatorRun>(*param);
        unchanged = 0;
    }
    if (m_volumeAsAmount) {
        // The copy carries the turnover in the volume field, so the same run works on amounts.
        // m_bars itself stays as it was, because barVolume chooses between the two fields on its
        // own.
        QList<ZRQuoteBar> byAmount = m_bars;
        for (ZRQuoteBar &bar : byAmount)
            bar.volume = bar.turnover;
        m_run->update(byAmount, unchanged);
    } else {
        m_run->update(m_bars, unchanged);
    }
    m_series = m_run->series();
    m_series.paramText = ZRIndicatorCalculator::paramText(*param);
    return m_run->firstChanged();
}

bool ZRSubIndicatorLayer::visibleIndexRange(int &first, int &last) const
{
    first = 0;
    last = 0;
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!axes || !axes->x)
        return false;
    const ZRAxis &x = *axes->x;
    if (!(x.min() < x.max()))
        return false;
    // Minutes are found by slot, not by index, with half a slot of tolerance: an axis from 10 to
    // 20 takes slots 10 to 20. The results are indices into the points, and without a match they
    // are 0 and 0 with false returned.
    if (m_timeShareMode) {
        int found = -1;
        for (int i = 0; i < m_timeShare.points.size(); ++i) {
            const double slot = pointSlot(i);
            if (slot >= x.min() - 0.5 && slot <= x.max() + 0.5) {
                if (found < 0)
                    first = i;
                found = i;
            }
        }
        last = std::max(found, first);
        return found >= 0;
    }
    if (m_bars.isEmpty())
        return false;
    const int n = int(m_bars.size());
    // Rounded outwards so that bars partly in view count: an axis from 2.3 to 7.6 over 100 bars
    // gives 2 to 8. An axis wholly past the last bar still yields that bar and true.
    first = zrchart::boundedInt(std::floor(x.min()), 0, n - 1);
    last = zrchart::boundedInt(std::ceil(x.max()), first, n - 1);
    return true;
}

double ZRSubIndicatorLayer::barVolume(int i) const
{
    const ZRQuoteBar &bar = m_bars.at(i);
    return m_volumeAsAmount ? bar.turnover : bar.volume;
}

double ZRSubIndicatorLayer::pointVolume(int i) const
{
    const ZRTimeSharePoint &p = m_timeShare.points.at(i);
    return m_volumeAsAmount ? p.amount : p.volume;
}

double ZRSubIndicatorLayer::pointSlot(int i) const
{
    const int slot = m_timeShare.points.at(i).slot;
    // A point without a slot, marked by a negative one, stands at its own index.
    return slot >= 0 ? slot : i;
}

bool ZRSubIndicatorLayer::pointRising(int i) const
{
    const double price = m_timeShare.points.at(i).price;
    // An unchanged price counts as rising. The first minute has none before it and is held against
    // the previous close; if that is 0, it counts as falling.
    if (i > 0)
        return price >= m_timeShare.points.at(i - 1).price;
    return m_timeShare.preClose > 0 && price >= m_timeShare.preClose;
}

double ZRSubIndicatorLayer::maxVolume() const
{
    // Takes the minutes of the whole series, in view or not, so that the scale holds still while
    // the axis moves. Bars are measured in the visible range instead, and the scale follows them.
    if (m_timeShareMode) {
        double m = 0.0;
        for (int i = 0; i < m_timeShare.points.size(); ++i) {
            const double v = pointVolume(i);
            if (std::isfinite(v))
                m = std::max(m, v);
        }
        return m;
    }
    int first = 0;
    int last = 0;
    if (!visibleIndexRange(first, last))
        return 0.0;
    double m = 0.0;
    for (int i = first; i <= last; ++i) {
        const double v = barVolume(i);
        if (std::isfinite(v))
            m = std::max(m, v);
    }
    return m;
}

bool ZRSubIndicatorLayer::valueRange(double out[2])
{
    int first = 0;
    int last = 0;
    if (!m_timeShareMode && !visibleIndexRange(first, last))
        return false;
    if (!volumeMode()) {
        // Starts as an inverted range; if no finite value is taken, lo stays above hi and the test
        // below returns false.
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        const auto take = [&lo, &hi](double v) {
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        };
        const int n = int(m_bars.size());
        for (const QList<double> &line : std::as_const(m_series.lines)) {
            // A line of another length does not match the bars index by index. It is left out here
            // and in paintSeriesLines.
            if (line.size() != n)
                continue;
            for (int i = first; i <= last; ++i)
                take(line.at(i));
        }
        for (int i = first; i <= last && i < m_series.histogram.size(); ++i)
            take(m_series.histogram.at(i));
        if (!(lo <= hi))
            return false;
        // Values from 2 to 12 get 1.2 on each side, so 0.8 to 13.2. A constant 50 gets 5 %, so
        // 47.5 to 52.5, and a constant 0 gives -1 to 1, which keeps the range from collapsing to
        // nothing.
        const double pad = hi - lo > 0 ? (hi - lo) * kSubRangePad : (lo != 0 ? std::abs(lo) * 0.05 : 1.0);
        out[0] = lo - pad;
        out[1] = hi + pad;
        // Refuses a span that overflowed; paintArea would draw nothing for such an axis.
        return out[0] < out[1] && std::isfinite(out[1] - out[0]);
    }
    const double m = maxVolume();
    if (!(m > 0) || !std::isfinite(m * kVolumeHeadroom))
        return false;
    // Starts at 0 so that column heights compare as the volumes do. A maximum of 2000 gives 0 to
    // 2300.
    out[0] = 0.0;
    out[1] = m * kVolumeHeadroom;
    return true;
}

void ZRSubIndicatorLayer::onXRangeChanged()
{
    refresh();
}

void ZRSubIndicatorLayer::onYRangeChanged()
{
    refresh();
}

void ZRSubIndicatorLayer::onDataChanged()
{
    refresh();
}

void ZRSubIndicatorLayer::setLayerRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_layerRect = rect;
    // The overlay paints within the same rectangle and has to follow it, or legend and cross would
    // be cut to the old one.
    m_overlay->setRect(rect);
    refresh();
}

// Makes the function that writes this pane's values. In volume mode it also reports unit and
// decimals where asked, so that the legend can use those of the axis; in indicator mode both
// outputs are left untouched.
ZRSubIndicatorLayer::ValueFormatter ZRSubIndicatorLayer::formatter(const QRectF &plot, const QRectF &full, double min,
                                                                   double max, int *unit, int *decimals) const
{
    if (!volumeMode()) {
        const int n = indicatorDecimals(max - min);
        return [n](double v) { return zrchart::fixedText(v, n); };
    }
    // The unit comes from the axis maximum and serves every label, so that the figures of one axis
    // can be compared at sight.
    const int u = zrCompactUnitIndex(max);
    const double room = std::max(std::min(plot.left(), full.right() - plot.right()) - 2, 0.0);
    const QFontMetricsF metrics(zrChartFont(12));
    int n = u == 0 ? 2 : (u > 0 ? 1 : 0);
    // Drops decimals until the label of the maximum fits the narrower margin. From 2 it tries 2
    // and 1 and then takes 0 without measuring, so a very narrow margin can still be too small.
    while (n >= 1 && metrics.horizontalAdvance(zrCompactNumberIn(max, u, n)) > room)
        --n;
    if (unit)
        *unit = u;
    if (decimals)
        *decimals = n;
    return [u, n](double v) { return zrCompactNumberIn(v, u, n); };
}

QString ZRSubIndicatorLayer::valueLabel(double v) const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!axes || !axes->y)
        return {};
    const QRectF plot = axes->y->rect();
    // Built anew from the current axis, so the text has the same form as the grid's labels.
    return formatter(plot, zrchart::fullRect(m_layerRect, view()), axes->y->min(), axes->y->max(), nullptr,
                     nullptr)(v);
}

void ZRSubIndicatorLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const std::optional<PaintArea> area = paintArea();
    if (!area)
        return;
    const ZRAxis &x = *area->axes->x;
    const ZRAxis &y = *area->axes->y;
    const QRectF &full = area->full;
    const QRectF &plot = area->plot;
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setFont(zrChartFont(12));
    // The grid comes first so that columns and lines cover it, and before the clip below, which
    // would cut off its margin labels.
    paintVerticalGrid(painter, x, plot);
    const ValueFormatter format = formatter(plot, full, y.min(), y.max(), nullptr, nullptr);
    paintHorizontalGrid(painter, y, plot, full, format);
    const QRectF exposed = option ? option->exposedRect : boundingRect();
    int first = 0;
    int last = 0;
    const bool visible = visibleIndexRange(first, last);
    painter->save();
    painter->setClipRect(plot, Qt::IntersectClip);
    if (volumeMode()) {
        paintVolumeBars(painter, x, y, plot, exposed);
    } else {
        paintHistogram(painter, x, y, plot, first, last, visible);
        paintSeriesLines(painter, x, y, first, last, visible, exposed);
    }
    painter->restore();
}

// Gathers the conditions both painters share. The result holds the shared pointer to the axes, so
// the references that paint and paintOverlay take from it stay valid while they draw.
std::optional<ZRSubIndicatorLayer::PaintArea> ZRSubIndicatorLayer::paintArea() const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    const bool hasData = m_timeShareMode ? !m_timeShare.points.isEmpty() : !m_bars.isEmpty();
    if (!hasData || !axes || !axes->x || !axes->y)
        return std::nullopt;
    const ZRAxis &y = *axes->y;
    const QRectF plot = y.rect();
    // The negated comparisons also turn away limits that are not a number, and the last test an
    // infinite span, before anything is divided by them.
    if (!(y.min() < y.max()) || !(plot.height() > 0) || !std::isfinite(y.max() - y.min()))
        return std::nullopt;
    return PaintArea{axes, zrchart::fullRect(m_layerRect, view()), plot};
}

void ZRSubIndicatorLayer::paintOverlay(QPainter *painter)
{
    // The overlay is an item of its own, so whether this layer is hidden has to be asked here.
    if (!isVisible())
        return;
    const std::optional<PaintArea> area = paintArea();
    if (!area)
        return;
    const ZRAxis &x = *area->axes->x;
    const ZRAxis &y = *area->axes->y;
    const QRectF &full = area->full;
    const QRectF &plot = area->plot;
    int unit = -1;
    int decimals = 0;
    // Called for its two outputs; the returned function is dropped. In indicator mode they keep
    // their start values, and paintIndicatorLegend takes neither.
    formatter(plot, full, y.min(), y.max(), &unit, &decimals);
    const int k = legendIndex(x, plot);
    if (m_timeShareMode)
        paintTimeShareVolumeLegend(painter, plot, k, unit, decimals);
    else if (volumeMode())
        paintVolumeLegend(painter, plot, k, unit, decimals);
    else
        paintIndicatorLegend(painter, plot, k);
    // Drawn last, so the cross lies over the legend.
    if (m_crossVisible)
        paintCrossTag(painter, y, plot, full);
}

void ZRSubIndicatorLayer::paintVerticalGrid(QPainter *painter, const ZRAxis &x, const QRectF &plot)
{
    // With slot times the positions are the slots of the whole section, including those no point
    // has reached; otherwise they are the points or bars themselves.
    const bool slotted = m_timeShareMode && !m_timeShare.slotTimes.isEmpty();
    const int count = int(slotted ? m_timeShare.slotTimes.size()
                                  : (m_timeShareMode ? m_timeShare.points.size() : m_bars.size()));
    if (count <= 0 || !(x.min() < x.max()))
        return;
    const int first = zrchart::boundedInt(std::floor(x.min()), 0, count - 1);
    // Slots end the grid at the last one. Without them it may run on past the newest bar, at times
    // extrapolated from the known ones, and the limit keeps a far zoomed-out axis from asking for
    // an endless number.
    const int last = slotted ? zrchart::boundedInt(std::ceil(x.max()), first, count - 1)
                             : zrchart::boundedInt(std::ceil(x.max()), first, first + kSubMaxTimeGridBars);
    if (first >= last)
        return;
    const QList<ZRQuoteBar> &bars = m_bars;
    const ZRTimeShareData &share = m_timeShare;
    // The functions below capture the data by reference, which holds because they are not used
    // beyond this call.
    zrcharttime::TimeAt timeAt;
    if (slotted)
        timeAt = [&share](int i) -> qint64 { return i >= 0 && i < share.slotTimes.size() ? share.slotTimes.at(i) : 0; };
    else if (m_timeShareMode)
        timeAt = zrcharttime::makeExtrapolatingTimeAt(
            [&share](int i) -> qint64 { return i >= 0 && i < share.points.size() ? share.points.at(i).time : 0; },
            count);
    else
        timeAt = zrcharttime::makeExtrapolatingTimeAt(
            [&bars](int i) -> qint64 { return i >= 0 && i < bars.size() ? bars.at(i).time : 0; }, count);
    const zrcharttime::XOf xOf = [&x](int i) { return x.pixelOf(i); };
    const QColor grid = zrColorOf(QStringLiteral("ct-line-h4"));
    if (!grid.isValid())
        return;
    // The lines run through the whole pane, title strip included, and fall back to the plot's
    // height while the pane has none.
    const QRectF pane = view()->layerRect();
    const double top = pane.height() > 0 ? pane.top() : plot.top();
    const double bottom = pane.height() > 0 ? pane.bottom() : plot.bottom();
    const zrchart::PixelGrid pixels(painter->deviceTransform());
    // Just the index of each label is used here, for the place of its line; the text is not drawn
    // in this pane.
    for (const ZRTimeLabel &label :
         timeLabels(last + 1, first, last, plot.left(), plot.right(), slotted, slotted && share.crossesMidnight, timeAt,
                    xOf)) {
        const double px = xOf(label.index);
        if (px < plot.left() - 1 || px > plot.right() + 1)
            continue;
        painter->fillRect(QRectF(pixels.columnOf(px), top, pixels.pixelWidth(), bottom - top), grid);
    }
}

void ZRSubIndicatorLayer::paintHorizontalGrid(QPainter *painter, const ZRAxis &y, const QRectF &plot,
                                              const QRectF &full, const ValueFormatter &format) const
{
    const double step = zrchart::gridStep(y.max() - y.min(), plot.height(), kSubGridRowPx, false);
    if (!(step > 0))
        return;
    // The tolerance keeps the first line when the minimum is a multiple of the step but the
    // division lands a hair above a whole number.
    const double kFirst = std::ceil(y.min() / step - 1e-9);
    const double lines = std::floor((y.max() + step / 2) / step) - kFirst;
    // Tested while still a double, since an infinite or huge count must not reach the conversion
    // to int.
    if (!(lines >= 0 && lines <= kSubMaxGridLines))
        return;
    const QFontMetricsF metrics(zrChartFont(12));
    const QColor grid = zrColorOf(QStringLiteral("ct-line-h4"));
    const QColor text = zrColorOf(QStringLiteral("ct-text-h2"));
    const zrchart::PixelGrid pixels(painter->deviceTransform());
    for (int k = 0; k <= int(lines); ++k) {
        // Multiplied anew for each line, so that rounding errors do not add up as they would with
        // repeated addition.
        const double v = (kFirst + k) * step;
        if (v > y.max() + step / 2)
            break;
        const double py = y.pixelOf(v);
        // The loop goes up to half a step beyond the maximum: a range of 0 to 230 with step 50
        // also tries 250. This test then drops what lies more than 1 px outside the plot.
        if (!(py >= plot.top() - 1 && py <= plot.bottom() + 1))
            continue;
        if (grid.isValid())
            painter->fillRect(QRectF(plot.left(), pixels.rowOf(py), plot.width(), pixels.pixelHeight()), grid);
        const double baseline = py + 3;
        // A label that would stick out of the plot at top or bottom is left out, while its line,
        // already drawn, stays.
        if (!text.isValid() || baseline - metrics.ascent() < plot.top() - 0.5
            || baseline + metrics.descent() > plot.bottom() + 0.5)
            continue;
        const QString label = format(v);
        painter->setPen(text);
        zrchart::drawLeftMarginLabel(painter, metrics, plot.left(), baseline, label);
        zrchart::drawRightMarginLabel(painter, metrics, plot.right(), full.right(), baseline, label);
    }
}

void ZRSubIndicatorLayer::paintHistogram(QPainter *painter, const ZRAxis &x, const ZRAxis &y, const QRectF &plot,
                                         int first, int last, bool visible) const
{
    const double z = y.pixelOf(0);
    // The zero line does not depend on the histogram: it also appears for series of lines alone,
    // as long as 0 is within the axis.
    if (y.min() <= 0 && 0 <= y.max() && z >= plot.top() - 1 && z <= plot.bottom() + 1) {
        const QColor zero = zrColorOf(QStringLiteral("ct-text-h2"));
        if (zero.isValid()) {
            const zrchart::PixelGrid pixels(painter->deviceTransform());
            painter->fillRect(QRectF(plot.left(), pixels.rowOf(z), plot.width(), pixels.pixelHeight()), zero);
        }
    }
    if (!visible || m_series.histogram.isEmpty())
        return;
    const QColor up = ZRTrendColor::colorOf(kZRTrendUp);
    const QColor down = ZRTrendColor::colorOf(kZRTrendDown);
    const double w = std::max(x.barWidth() * kSubBarRatio, 1.0);
    // If 0 lies outside the axis, the columns grow from the nearer edge of the plot.
    const double y0 = std::clamp(z, plot.top(), plot.bottom());
    const int end = std::min(last, int(m_series.histogram.size()) - 1);
    for (int i = first; i <= end; ++i) {
        const double h = m_series.histogram.at(i);
        if (!std::isfinite(h) || std::abs(h) <= 1e-12)
            continue;
        const double py = std::clamp(y.pixelOf(h), plot.top(), plot.bottom());
        // Taking the smaller of the two heights as top serves both directions: columns above zero
        // end at y0, those below start there.
        painter->fillRect(QRectF(x.pixelOf(i) - w / 2, std::min(py, y0), w, std::abs(py - y0)), h >= 0 ? up : down);
    }
}

void ZRSubIndicatorLayer::paintSeriesLines(QPainter *painter, const ZRAxis &x, const ZRAxis &y, int first, int last,
                                           bool visible, const QRectF &exposed) const
{
    const int n = int(m_bars.size());
    // Without a visible range all bars are walked, which needs no valid first and last from the
    // caller.
    if (!visible) {
        first = 0;
        last = n - 1;
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    QList<QPointF> points;
    for (int j = 0; j < m_series.lines.size(); ++j) {
        const QList<double> &line = m_series.lines.at(j);
        if (line.size() != n)
            continue;
        painter->setPen(QPen(colourOr(zrchart::indicatorLineToken(j), "ct-text-h2"), 1, Qt::SolidLine));
        // A value that is not a number leaves a gap.
        points.clear();
        for (int i = first; i <= last; ++i) {
            const double v = line.at(i);
            // A value that is not finite is passed on as it is, and the test below makes a gap of
            // it, as it does of a pixel that overflowed.
            const double py = std::isfinite(v) ? y.pixelOf(v) : v;
            points.append(std::isfinite(py) ? QPointF(zrchart::pixelBound(x.pixelOf(i)), zrchart::pixelBound(py))
                                            : QPointF(qQNaN(), qQNaN()));
        }
        zrchart::strokePolyline(painter, points, exposed);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
}

void ZRSubIndicatorLayer::paintVolumeBars(QPainter *painter, const ZRAxis &x, const ZRAxis &y, const QRectF &plot,
                                          const QRectF &exposed) const
{
    int first = 0;
    int last = 0;
    if (!visibleIndexRange(first, last))
        return;
    paintVolumeColumns(painter, x, y, plot, first, last, exposed);
    // Entering time-share mode does not clear m_series, so this test keeps the lines of earlier
    // bars off the minutes.
    if (!m_timeShareMode)
        paintSeriesLines(painter, x, y, first, last, true, exposed);
}

// One column per bar or minute, in the colour of its move.
void ZRSubIndicatorLayer::paintVolumeColumns(QPainter *painter, const ZRAxis &x, const ZRAxis &y, const QRectF &plot,
                                             int first, int last, const QRectF &exposed) const
{
    const QColor up = ZRTrendColor::colorOf(kZRTrendUp);
    const QColor down = ZRTrendColor::colorOf(kZRTrendDown);
    const double w = std::max(x.barWidth() * kSubBarRatio, 1.0);
    for (int i = first; i <= last; ++i) {
        // In time-share mode i still reads the data, but the column stands at the point's slot, so
        // missing minutes leave a gap.
        const double centre = x.pixelOf(m_timeShareMode ? pointSlot(i) : i);
        if (centre + w < exposed.left() || centre - w > exposed.right())
            continue;
        const double v = m_timeShareMode ? pointVolume(i) : barVolume(i);
        if (!(v > 0) || !std::isfinite(v))
            continue;
        // Columns reach down to the plot's bottom rather than to the pixel of 0, which agrees with
        // a volume range that starts at 0.
        const double top = zrchart::pixelBound(y.pixelOf(v));
        // A bar is coloured by its own open and close, a minute by the price before it.
        const bool rising = m_timeShareMode ? pointRising(i) : m_bars.at(i).close >= m_bars.at(i).open;
        painter->fillRect(QRectF(centre - w / 2, top, w, plot.bottom() - top), rising ? up : down);
    }
}

int ZRSubIndicatorLayer::legendIndex(const ZRAxis &x, const QRectF &plot) const
{
    if (m_timeShareMode) {
        if (m_crossVisible)
            return zrchart::crossPointIndex(x, plot, m_crossX, m_timeShare);
        // Without a cross the newest minute that has volume is shown: volumes 5, 8, 0, 0 give
        // index 1. If none has any, the result is -1 and no legend is drawn.
        for (int i = int(m_timeShare.points.size()) - 1; i >= 0; --i) {
            if (pointVolume(i) > 0)
                return i;
        }
        return -1;
    }
    const int n = int(m_bars.size());
    return m_crossVisible ? zrchart::crossBarIndex(x, plot, m_crossX, n) : n - 1;
}

void ZRSubIndicatorLayer::paintTimeShareVolumeLegend(QPainter *painter, const QRectF &plot, int index, int unit,
                                                     int decimals) const
{
    if (index < 0)
        return;
    // A language pack without the text still shows the value.
    QString legend = IZRLang::tr(30197);
    if (!legend.contains(QLatin1String("%1")))
        legend = QStringLiteral("%1");
    ZRSubLegendWriter writer(painter, plot, m_textWidths);
    writer.draw(legend.arg(zrCompactNumberIn(pointVolume(index), unit, decimals)),
                ZRTrendColor::colorOf(pointRising(index) ? kZRTrendUp : kZRTrendDown));
}

void ZRSubIndicatorLayer::paintIndicatorLegend(QPainter *painter, const QRectF &plot, int index) const
{
    // A negative index is not turned away here: the title still appears, and subSeriesValue
    // answers the rest with a value that is not a number.
    ZRSubLegendWriter writer(painter, plot, m_textWidths);
    const QString name = m_series.name.isEmpty() ? QStringLiteral("--") : m_series.name;
    writer.draw(m_series.paramText.isEmpty() ? name + QLatin1Char(' ')
                                             : QStringLiteral("%1(%2) ").arg(name, m_series.paramText),
                zrColorOf(QStringLiteral("ct-text-h1")));
    // The index links line, name and colour. paintSeriesLines takes its colour by the same index,
    // so a skipped line must not shift those after it.
    for (int i = 0; i < m_series.lines.size() && i < m_series.lineNames.size(); ++i) {
        const QList<double> &line = m_series.lines.at(i);
        if (line.isEmpty())
            continue;
        const QString value = zrchart::fixedText(subSeriesValue(line, index), 3);
        writer.draw(QStringLiteral("%1:%2  ").arg(m_series.lineNames.at(i), value),
                    colourOr(zrchart::indicatorLineToken(i), "ct-text-h2"));
    }
    // Any series with a histogram gets this entry, in the colour paintHistogram gives the column,
    // and without a finite value it is left out.
    if (const double h = subSeriesValue(m_series.histogram, index); std::isfinite(h)) {
        writer.draw(QStringLiteral("MACD:%1  ").arg(zrchart::fixedText(h, 3)),
                    ZRTrendColor::colorOf(h >= 0 ? kZRTrendUp : kZRTrendDown));
    }
}

void ZRSubIndicatorLayer::paintVolumeLegend(QPainter *painter, const QRectF &plot, int index, int unit,
                                            int decimals) const
{
    if (index < 0)
        return;
    ZRSubLegendWriter writer(painter, plot, m_textWidths);
    writer.draw(m_series.paramText.isEmpty() ? QStringLiteral("MAVOL ")
                                             : QStringLiteral("MAVOL(%1) ").arg(m_series.paramText),
                zrColorOf(QStringLiteral("ct-text-h1")));
    // Uses the unit and decimals of the axis, so the figure reads like the labels beside the plot.
    writer.draw(QStringLiteral("VOL:%1  ").arg(zrCompactNumberIn(barVolume(index), unit, decimals)),
                colourOr(QStringLiteral("ct-colorful-blue"), "ct-text-h1"));
    for (int i = 0; i < m_series.lines.size() && i < m_series.lineNames.size(); ++i) {
        const QList<double> &line = m_series.lines.at(i);
        if (line.isEmpty())
            continue;
        const double v = subSeriesValue(line, index);
        const QString value = std::isfinite(v) ? zrCompactNumberIn(v, unit, decimals) : QStringLiteral("--");
        writer.draw(QStringLiteral("%1:%2  ").arg(m_series.lineNames.at(i), value),
                    colourOr(zrchart::indicatorLineToken(i), "ct-text-h1"));
    }
}

void ZRSubIndicatorLayer::paintCrossTag(QPainter *painter, const ZRAxis &y, const QRectF &plot,
                                        const QRectF &full) const
{
    const double x = std::clamp(m_crossX, plot.left(), std::max(plot.left(), plot.right()));
    // std::clamp lets a value that is not a number through, so it is caught here, and again below
    // for the height.
    if (!std::isfinite(x))
        return;
    const double top = full.height() > 0 ? full.top() : plot.top();
    const double bottom = full.height() > 0 ? full.bottom() : plot.bottom();
    painter->setRenderHint(QPainter::Antialiasing, true);
    zrDrawDashLine(painter, QPointF(x, bottom), QPointF(x, top));
    if (!m_crossHorizontalVisible)
        return;
    const double cy = std::clamp(m_crossY, plot.top(), plot.bottom());
    if (!std::isfinite(cy))
        return;
    zrDrawDashLine(painter, QPointF(plot.left(), cy), QPointF(plot.right(), cy));
    // Read at the clamped height, so a cross beyond the plot shows the value at its edge.
    const double value = y.valueAt(cy);
    // Volumes choose a unit for this value alone here, not that of the axis, and rounding just
    // below 0 is cut to 0.
    const QString text = volumeMode() ? zrCompactNumber(std::max(value, 0.0)) : zrchart::fixedText(value, 3);
    const QFont font = zrChartFont(12);
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text) + 8;
    const double h = metrics.height() + 2;
    // Keeps the tag inside the plot: for a plot from 100 to 200, a height of 16 and a cross at 198
    // it starts at 184 instead of 190. If the plot is lower than the tag, the plot's top wins.
    const double tagTop = std::max(std::min(plot.bottom() - h, cy - h / 2), plot.top());
    // Stands 4 px outside the plot, but moves inwards over it when the margin is too narrow; the
    // left tag is held at 0 in the same way.
    const QRectF right(std::min(plot.right() + 4, full.right() - w), tagTop, w, h);
    const QRectF left(std::max(plot.left() - w - 4, 0.0), tagTop, w, h);
    const QColor background = zrColorOf(QStringLiteral("ct-block-reverse"));
    const QColor colour = zrColorOf(QStringLiteral("ct-text-anti"));
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setFont(font);
    for (const QRectF &tag : {right, left}) {
        if (background.isValid())
            painter->fillRect(tag, background);
        if (colour.isValid()) {
            painter->setPen(colour);
            painter->drawText(tag, Qt::AlignCenter, text);
        }
    }
    painter->restore();
}
