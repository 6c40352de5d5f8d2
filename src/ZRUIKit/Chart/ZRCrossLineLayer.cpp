/*
 * Draws the cross over a pane and describes the bar or minute it stands on as a row of labelled
 * values. The setters that can move, show or hide the cross take its footprint first, then change
 * the state, announce the row if it differs, and repaint both the old and the new footprint. Bars
 * and time-share points are held side by side, and timeShareActive decides which of them index,
 * row and tags are read from. The same index drives the row whether the cross is shown or hidden;
 * hidden, it is the last entry.
 */
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartPaint.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCompactNumber.h"
#include "ZRUIKit/Chart/ZRLinePattern.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCrossLineZ = 6;

// Text ids that crossSeg passes to IZRLang::tr for the labels of the row.
enum ZRCrossTextId : unsigned int {
    kCrossChangePercent = 30005,
    kCrossChange = 30006,
    kCrossVolume = 30007,
    kCrossTurnover = 30008,
    kCrossTurnoverRate = 30009,
    kCrossOpen = 30019,
    kCrossClose = 30020,
    kCrossHigh = 30021,
    kCrossLow = 30022,
    kCrossAveragePrice = 31019,
    kCrossPrice = 31036,
};

QString trendToken(bool up)
{
    return QLatin1String(ZRTrendColor::colorTokenOf(up ? kZRTrendUp : kZRTrendDown));
}

ZRChartDataSeg crossSeg(unsigned int labelId, const QString &value, const QString &token)
{
    return ZRChartDataSeg{IZRLang::tr(labelId), value, token};
}

} // namespace

ZRCrossLineLayer::ZRCrossLineLayer(ZRChartView *view, QGraphicsObject *parentItem)
    : ZRChartLayerBase(view, parentItem)
{
    setZValue(kCrossLineZ);
}

ZRCrossLineLayer::~ZRCrossLineLayer() = default;

void ZRCrossLineLayer::setBars(const QList<ZRQuoteBar> &bars)
{
    m_bars = bars;
    refreshDataRow();
    // The footprint depends on the position and the rectangles, not on the bars, so the current
    // one serves as both before and after.
    refreshCross(footprint());
}

void ZRCrossLineLayer::setTimeShareData(const ZRTimeShareData &data)
{
    const QList<QRectF> before = footprint();
    m_timeShare = data;
    m_timeShareMode = !data.points.isEmpty();
    refreshDataRow();
    refreshCross(before);
}

int ZRCrossLineLayer::type() const
{
    return ZRChartView::kOverlayItemType;
}

// Must cover what paint draws: x, y and bottom are worked out the same way in both, and a change
// in only one of them would leave old pixels standing or new ones undrawn.
QList<QRectF> ZRCrossLineLayer::footprint() const
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!m_crossVisible || !axes || !axes->y)
        return {};
    const QRectF plot = axes->y->rect();
    const QRectF base = zrchart::fullRect(m_layerRect, view());
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the plot has a negative width.
    const double x = std::clamp(m_crossPos.x(), plot.left(), std::max(plot.left(), plot.right()));
    const double bottom = base.height() > 0 ? base.bottom() : plot.bottom();
    // Two pixels wide around the line, so x = 100 covers 99 to 101. It runs down to the bottom of
    // the full rectangle, past the plot, as the line does.
    QList<QRectF> parts{QRectF(x - 1, plot.top(), 2, bottom - plot.top())};
    if (m_horizontalLine) {
        const QRectF row = zrchart::sideTagRow(plot, std::clamp(m_crossPos.y(), plot.top(), plot.bottom()));
        // The row spans the full width and not just the plot, because the tags stand in the
        // margins beside it.
        parts.append(QRectF(base.left(), row.top(), base.width(), row.height()));
    }
    // A position that is not a number draws nothing.
    for (const QRectF &part : std::as_const(parts)) {
        if (!part.isValid())
            return {};
    }
    return parts;
}

void ZRCrossLineLayer::refreshCross(const QList<QRectF> &before)
{
    for (const QRectF &rect : before + footprint())
        refresh(rect);
}

bool ZRCrossLineLayer::timeShareActive() const
{
    return m_timeShareMode && !m_timeShare.points.isEmpty();
}

double ZRCrossLineLayer::timeShareReference() const
{
    // May still be 0 or less when neither price is known; callers check for a positive value
    // before dividing by it.
    return m_timeShare.basePrice > 0 ? m_timeShare.basePrice : m_timeShare.preClose;
}

void ZRCrossLineLayer::setShareCount(double shares)
{
    // Both sides are shifted by one so that a count of 0, the initial value, is not compared right
    // at zero.
    if (zrchart::fuzzyEqual(shares + 1, m_shareCount + 1))
        return;
    m_shareCount = shares;
    // The share count appears in the row alone, so nothing needs repainting.
    refreshDataRow();
}

void ZRCrossLineLayer::showCrossAt(const QPointF &p)
{
    // Taken before any member changes: afterwards footprint would give the new place, and the old
    // lines would stay on screen.
    const QList<QRectF> before = footprint();
    m_crossVisible = true;
    m_horizontalLine = true;
    m_crossPos = p;
    refreshDataRow();
    refreshCross(before);
}

void ZRCrossLineLayer::showVerticalAt(double x)
{
    const QList<QRectF> before = footprint();
    m_crossPos.setX(x);
    m_crossVisible = true;
    m_horizontalLine = false;
    refreshDataRow();
    refreshCross(before);
}

void ZRCrossLineLayer::hideCross()
{
    if (!m_crossVisible)
        return;
    // Has to come before m_crossVisible is cleared, since a hidden cross has an empty footprint
    // and nothing would be erased.
    const QList<QRectF> before = footprint();
    m_crossVisible = false;
    m_horizontalLine = true;
    refreshDataRow();
    refreshCross(before);
}

// Without data the result is -1. A hidden cross, or missing axes, gives the newest entry;
// otherwise the x position is mapped through the x axis and the plot rectangle.
int ZRCrossLineLayer::crossIndex() const
{
    const bool m = timeShareActive();
    const int n = int(m ? m_timeShare.points.size() : m_bars.size());
    if (n <= 0)
        return -1;
    if (!m_crossVisible)
        return n - 1;
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    if (!axes || !axes->x || !axes->y)
        return n - 1;
    const QRectF plot = axes->y->rect();
    return m ? zrchart::crossPointIndex(*axes->x, plot, m_crossPos.x(), m_timeShare)
             : zrchart::crossBarIndex(*axes->x, plot, m_crossPos.x(), n);
}

ZRChartDataRow ZRCrossLineLayer::dataRow() const
{
    const int i = crossIndex();
    if (i < 0)
        return {};
    return timeShareActive() ? timeShareRow(i) : kLineRow(i);
}

// Compares the point with the reference price: with a reference of 10, a price of 10.5 gives a
// change of 0.5 and 5 percent. Without a positive reference the percentage is 0. i must be a valid
// index, as crossIndex returns.
ZRChartDataRow ZRCrossLineLayer::timeShareRow(int i) const
{
    const ZRTimeSharePoint &p = m_timeShare.points.at(i);
    const double r = timeShareReference();
    const double c = p.price - r;
    const double q = r > 0 ? c / r * 100 : 0.0;
    // A price equal to the reference counts as rising and takes the up colour.
    const bool rising = p.price >= r;
    const QString k = trendToken(rising);
    const QString neutral = QStringLiteral("ct-text-h1");
    const auto price = [this](double v) { return zrchart::fixedText(v, priceDecimals(v)); };
    // An average that is missing, zero or negative reads "--" in the neutral colour, not as a
    // price with a trend.
    const bool hasAverage = std::isfinite(p.avgPrice) && p.avgPrice > 0;
    return ZRChartDataRow{
        crossSeg(kCrossPrice, price(p.price), k),
        crossSeg(kCrossAveragePrice, hasAverage ? price(p.avgPrice) : QStringLiteral("--"),
                 hasAverage ? trendToken(p.avgPrice >= r) : neutral),
        crossSeg(kCrossChange, std::isfinite(c) ? zrchart::signText(rising) + price(c) : QStringLiteral("--"), k),
        crossSeg(kCrossChangePercent,
                 std::isfinite(q) ? zrchart::signText(rising) + zrchart::fixedText(q, 2) + QLatin1Char('%')
                                  : QStringLiteral("--"),
                 k),
        crossSeg(kCrossVolume, zrCompactNumber(p.volume), neutral),
        crossSeg(kCrossTurnover, zrCompactNumber(p.amount), neutral),
    };
}

ZRChartDataRow ZRCrossLineLayer::kLineRow(int i) const
{
    const ZRQuoteBar &b = m_bars.at(i);
    // Changes are measured from the previous close. The first bar has none, so its own open stands
    // in: open 10 and close 10.2 give 0.2 and 2 percent.
    const double r = i == 0 ? b.open : m_bars.at(i - 1).close;
    const double c = b.close - r;
    const double q = r > 0 ? c / r * 100 : 0.0;
    const bool rising = c >= 0;
    const QString neutral = QStringLiteral("ct-text-h1");
    const auto price = [this](double v) { return zrchart::fixedText(v, priceDecimals(v)); };
    // Each of the four prices is coloured by its own comparison with the reference, so the high
    // can be up while the low is down.
    ZRChartDataRow row{
        crossSeg(kCrossOpen, price(b.open), trendToken(b.open >= r)),
        crossSeg(kCrossHigh, price(b.high), trendToken(b.high >= r)),
        crossSeg(kCrossLow, price(b.low), trendToken(b.low >= r)),
        crossSeg(kCrossClose, price(b.close), trendToken(b.close >= r)),
        crossSeg(kCrossChange, std::isfinite(c) ? zrchart::signText(rising) + price(c) : QStringLiteral("--"),
                 trendToken(rising)),
        crossSeg(kCrossChangePercent,
                 std::isfinite(q) ? zrchart::signText(rising) + zrchart::fixedText(q, 2) + QLatin1Char('%')
                                  : QStringLiteral("--"),
                 trendToken(rising)),
        crossSeg(kCrossVolume, zrCompactNumber(b.volume), neutral),
        crossSeg(kCrossTurnover, zrCompactNumber(b.turnover), neutral),
    };
    if (m_shareCount > 0) {
        // For example, a volume of 2e6 with 1e8 shares gives 2 percent.
        const double rate = b.volume / m_shareCount * 100;
        row.append(crossSeg(kCrossTurnoverRate,
                            std::isfinite(rate) ? zrchart::fixedText(rate, 2) + QLatin1Char('%') : QStringLiteral("--"),
                            neutral));
    }
    return row;
}

void ZRCrossLineLayer::refreshDataRow()
{
    ZRChartDataRow row = dataRow();
    if (row == m_row)
        return;
    // Stored before the signal goes out: a slot that leads back here directly then compares with
    // this row and does not announce it again.
    m_row = std::move(row);
    Q_EMIT dataRowChanged(m_row);
}

// The cross keeps its pixel position while the range moves beneath it, so another bar may now be
// under it and the row can change.
void ZRCrossLineLayer::onXRangeChanged()
{
    refreshDataRow();
    refreshCross(footprint());
}

// The row holds the values of the bar or point, which a new y range leaves alone, so only the
// drawing is renewed.
void ZRCrossLineLayer::onYRangeChanged()
{
    // The tags read the price under the line.
    refreshCross(footprint());
}

void ZRCrossLineLayer::onDataChanged()
{
    onXRangeChanged();
}

void ZRCrossLineLayer::setLayerRect(const QRectF &rect)
{
    // boundingRect returns m_layerRect, so the scene must be told before it changes.
    prepareGeometryChange();
    m_layerRect = rect;
    refresh();
}

void ZRCrossLineLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QSharedPointer<ZRChartAxes> axes = zrchart::axesOf(view());
    const bool m = timeShareActive();
    if ((!m && m_bars.isEmpty()) || !axes || !axes->x || !axes->y)
        return;
    const QRectF plot = axes->y->rect();
    // The negated comparison also stops on a NaN height, and a positive height keeps the bounds of
    // the y clamp below in order.
    if (!(plot.height() > 0) || !m_crossVisible)
        return;
    const QRectF base = zrchart::fullRect(m_layerRect, view());
    const double bottom = base.height() > 0 ? base.bottom() : plot.bottom();
    const double x = std::clamp(m_crossPos.x(), plot.left(), std::max(plot.left(), plot.right()));
    const double y = std::clamp(m_crossPos.y(), plot.top(), plot.bottom());
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    zrDrawDashLine(painter, QPointF(x, plot.top()), QPointF(x, bottom));
    // After showVerticalAt the kept y is stale for this pane, so neither the horizontal line nor
    // the tags are drawn.
    if (!m_horizontalLine)
        return;
    zrDrawDashLine(painter, QPointF(plot.left(), y), QPointF(plot.right(), y));
    const double v = axes->y->valueAt(y);
    const QString text = zrchart::fixedText(v, priceDecimals(v));
    const double r = timeShareReference();
    // With a reference of 10, a line at 10.5 shows the price on the left and 5 percent on the
    // right. Without a positive reference both tags show the price.
    const QString right = m && r > 0 ? zrchart::percentText((v - r) / r * 100) : text;
    zrchart::drawSideTags(painter, plot, y, text, right, zrColorOf(QStringLiteral("ct-block-reverse")),
                          zrColorOf(QStringLiteral("ct-text-anti")));
}
