/*
 * Gives chart layers neutral defaults, so a subclass overrides just the handlers it needs, plus
 * the services layers share. A state change reaches the screen through refresh, which hands the
 * item to the view. Label placement collects the reserved areas of the pane and tests candidate
 * boxes against them.
 */
#include "ZRUIKit/Chart/ZRChartLayerBase.h"

#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartView.h"


#include <algorithm>
#include <cmath>

ZRChartLayerBase::ZRChartLayerBase(ZRChartView *view, QGraphicsObject *parentItem)
    : QGraphicsObject(parentItem)
    , m_view(view)
{
    // The view paints the layers itself; their repaints go through it.
    setFlag(ItemHasNoContents);
}

ZRChartLayerBase::~ZRChartLayerBase() = default;

bool ZRChartLayerBase::valueRange(double *)
{
    // The array is left unwritten, so a caller may read it only after a true result.
    return false;
}

void ZRChartLayerBase::onXRangeChanged()
{
}

void ZRChartLayerBase::onYRangeChanged()
{
}

void ZRChartLayerBase::onDataChanged()
{
}

void ZRChartLayerBase::setLayerRect(const QRectF &)
{
}

QList<QRectF> ZRChartLayerBase::clearAreas() const
{
    return {};
}

QList<QRectF> ZRChartLayerBase::labelsKeptClear() const
{
    return {};
}

QList<QRectF> ZRChartLayerBase::paneClearAreas() const
{
    QList<QRectF> areas;
    if (!m_view)
        return areas;
    for (const ZRChartLayerBase *layer : m_view->layers()) {
        // A hidden layer shows no tags, so it must not reserve room for them.
        if (layer->isVisible())
            areas += layer->clearAreas();
    }
    return areas;
}

bool ZRChartLayerBase::isClear(const QList<QRectF> &areas, const QRectF &rect)
{
    // Boxes that merely share an edge do not intersect: x spans 0..10 and 10..20 are clear of each
    // other.
    return std::none_of(areas.cbegin(), areas.cend(), [&rect](const QRectF &area) { return area.intersects(rect); });
}

void ZRChartLayerBase::setPriceMarket(ZRMarketPrefix market)
{
    if (m_priceMarket == market)
        return;
    m_priceMarket = market;
    refresh();
}

void ZRChartLayerBase::refresh(const QRectF &rect)
{
    if (m_view)
        m_view->refreshItem(this, rect);
}

QVariant ZRChartLayerBase::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemVisibleHasChanged)
        refresh();
    return QGraphicsObject::itemChange(change, value);
}

int ZRChartLayerBase::priceDecimals(double price) const
{
    const double magnitude = std::abs(price);
    // For the US market 0.5 and -0.5 give 4, while 0, 1 and NaN fail the tests and give 3.
    return m_priceMarket == kZRMarketUs && magnitude > 0 && magnitude < 1 ? 4 : 3;
}

const QList<ZRTimeLabel> &ZRChartLayerBase::timeLabels(int count, int first, int last, double left, double right,
                                                       bool intraday, bool hourly, const zrcharttime::TimeAt &timeAt,
                                                       const zrcharttime::XOf &xOf)
{
    const QSharedPointer<ZRChartAxes> axes = m_view ? m_view->axes() : QSharedPointer<ZRChartAxes>();
    // Without a view, pair or axis the layer's own cache serves; the local pointer keeps the pair
    // alive during the call.
    ZRTimeLabelCache &cache = axes && axes->x ? axes->x->timeLabelCache() : m_labelCache;
    return cache.labels(count, first, last, left, right, intraday, hourly, timeAt, xOf);
}
