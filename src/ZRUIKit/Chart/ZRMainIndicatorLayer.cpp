#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRChartView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kMainIndicatorZ = 2;
constexpr double kOverlayPenWidth = 1.2;
constexpr double kSarDotRadius = 2.2;
constexpr double kLegendRowHeight = 24;
constexpr int kLegendAlpha = 200;

bool isOverlayIndicator(EnZRIndicatorType t)
{
    return t == EnZRIndicatorType::MA || t == EnZRIndicatorType::EMA || t == EnZRIndicatorType::BOLL
           || t == EnZRIndicatorType::SAR;
}

// A point of an overlay, or nothing for a value that is not finite.
bool overlayPoint(const ZRAxis &x, const ZRAxis &y, int i, double v, QPointF &out)
{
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
{
    setZValue(kMainIndicatorZ);
}

ZRMainIndicatorLayer::~ZRMainIndicatorLayer() = default;

void ZRMainIndicatorLayer::setBars(const QList<ZRQuoteBar> &bars)
{
    m_bars = bars;
    recompute();
    update();
}

void ZRMainIndicatorLayer::setIndicators(const QList<EnZRIndicatorType> &indicators)
{
    QList<EnZRIndicatorType> kept;
    for (const EnZRIndicatorType t : indicators) {
        if (isOverlayIndicator(t) && !kept.contains(t))
            kept.append(t);
    }
    if (kept == m_indicators)
        return;
    m_indicators = kept;
    recompute();
    update();
}

void ZRMainIndicatorLayer::setParamProvider(ZRIndicatorParamProvider provider)
{
    m_paramProvider = std::move(provider);
    if (m_bars.isEmpty())
        return;
    recompute();
    update();
}

void ZRMainIndicatorLayer::recompute()
{
    m_series.clear();
    if (m_bars.isEmpty())
        return;
    ++m_recomputeCount;
    for (const EnZRIndicatorType t : std::as_const(m_indicators)) {
        std::unique_ptr<ZRIndicatorParam> p;
        if (m_paramProvider) {
            if (const std::shared_ptr<const ZRIndicatorParam> given = m_paramProvider(t))
                p = given->clone();
        }
        if (!p)
            p = ZRIndicatorCalculator::defaultParam(t);
        if (p)
            m_series.append(ZRIndicatorCalculator::calculate(m_bars, *p));
    }
}

void ZRMainIndicatorLayer::onXRangeChanged()
{
    update();
}

void ZRMainIndicatorLayer::onYRangeChanged()
{
    update();
}

void ZRMainIndicatorLayer::onDataChanged()
{
    recompute();
    update();
}

void ZRMainIndicatorLayer::setLayerRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_layerRect = rect;
    update();
}

void ZRMainIndicatorLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || m_series.isEmpty() || !axes || !axes->x || !axes->y)
        return;
    const ZRAxis &x = *axes->x;
    const ZRAxis &y = *axes->y;
    const QRectF plot = y.rect();
    if (!(plot.height() > 0) || !(x.min() < x.max()))
        return;
    const int n = int(m_bars.size());
    const int first = zrchart::boundedInt(std::floor(x.min()), 0, n - 1);
    const int last = zrchart::boundedInt(std::ceil(x.max()), first, n - 1);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setClipRect(plot);
    for (const ZRIndicatorSeries &s : std::as_const(m_series)) {
        int k = 0;
        for (const QList<double> &line : s.lines) {
            if (line.size() != n)
                continue;
            const QColor colour = zrColorOf(zrchart::indicatorLineToken(k++));
            if (!colour.isValid())
                continue;
            painter->setPen(QPen(colour, kOverlayPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPointF pt;
            if (s.type == EnZRIndicatorType::SAR) {
                painter->setBrush(colour);
                for (int i = first; i <= last; ++i) {
                    if (overlayPoint(x, y, i, line.at(i), pt))
                        painter->drawEllipse(pt, kSarDotRadius, kSarDotRadius);
                }
                painter->setBrush(Qt::NoBrush);
                continue;
            }
            QPainterPath path;
            bool open = false;
            for (int i = first; i <= last; ++i) {
                if (!overlayPoint(x, y, i, line.at(i), pt)) {
                    open = false;
                    continue;
                }
                if (open)
                    path.lineTo(pt);
                else
                    path.moveTo(pt);
                open = true;
            }
            if (!path.isEmpty())
                painter->drawPath(path);
        }
    }
    paintLegend(painter, plot);
}

QList<ZRMainIndicatorLayer::LegendRow> ZRMainIndicatorLayer::legendRows(const QRectF &plot) const
{
    const QFontMetricsF metrics(zrChartFont(12));
    const int n = int(m_bars.size());
    QList<LegendRow> rows;
    double top = plot.top() + 4;
    for (const ZRIndicatorSeries &s : m_series) {
        LegendRow row;
        double itemsWidth = 0;
        int k = 0;
        for (int j = 0; j < s.lines.size(); ++j) {
            const QList<double> &line = s.lines.at(j);
            if (line.size() != n)
                continue;
            const QColor colour = zrColorOf(zrchart::indicatorLineToken(k++));
            const double v = line.at(n - 1);
            if (!colour.isValid() || j >= s.lineNames.size() || !std::isfinite(v))
                continue;
            const QString text = QStringLiteral("%1:%2").arg(s.lineNames.at(j), zrchart::fixedText(v, 3));
            const double w = metrics.horizontalAdvance(text) + 10;
            row.items.append({text, colour, w});
            itemsWidth += w;
        }
        if (row.items.isEmpty())
            continue;
        row.title = s.name;
        row.titleWidth = s.name.isEmpty() ? 0.0 : metrics.horizontalAdvance(s.name) + 10;
        row.baseline = top + metrics.ascent();
        row.background = QRectF(plot.left() + 2, top - 2, row.titleWidth + itemsWidth, kLegendRowHeight);
        rows.append(row);
        top += kLegendRowHeight;
    }
    return rows;
}

QList<QRectF> ZRMainIndicatorLayer::clearAreas() const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (m_bars.isEmpty() || m_series.isEmpty() || !axes || !axes->x || !axes->y)
        return {};
    const QRectF plot = axes->y->rect();
    if (!(plot.height() > 0) || !(axes->x->min() < axes->x->max()))
        return {};
    QList<QRectF> areas;
    for (const LegendRow &row : legendRows(plot))
        areas.append(row.background & plot);
    return areas;
}

void ZRMainIndicatorLayer::paintLegend(QPainter *painter, const QRectF &plot) const
{
    painter->setFont(zrChartFont(12));
    QColor background = zrColorOf(QStringLiteral("ct-block-primary"));
    if (background.isValid())
        background.setAlpha(kLegendAlpha);
    else
        background = Qt::transparent;
    const QColor title = zrColorOf(QStringLiteral("ct-text-h1"));
    for (const LegendRow &row : legendRows(plot)) {
        double x = plot.left() + 6;
        painter->fillRect(row.background, background);
        if (!row.title.isEmpty()) {
            if (title.isValid()) {
                painter->setPen(title);
                painter->drawText(QPointF(x, row.baseline), row.title);
            }
            x += row.titleWidth;
        }
        for (const LegendItem &item : row.items) {
            painter->setPen(item.colour);
            painter->drawText(QPointF(x, row.baseline), item.text);
            x += item.width;
        }
    }
}
