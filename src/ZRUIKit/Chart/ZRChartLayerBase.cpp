#include "ZRUIKit/Chart/ZRChartLayerBase.h"

#include "ZRUIKit/Chart/ZRChartView.h"

#include <QFontMetrics>

#include <cmath>

ZRChartLayerBase::ZRChartLayerBase(ZRChartView *view, QGraphicsObject *parentItem)
    : QGraphicsObject(parentItem)
    , m_view(view)
{
}

ZRChartLayerBase::~ZRChartLayerBase() = default;

bool ZRChartLayerBase::valueRange(double *)
{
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

QList<QRectF> ZRChartLayerBase::areasMet(const QRectF &rect) const
{
    QList<QRectF> met;
    if (!m_view)
        return met;
    for (const ZRChartLayerBase *layer : m_view->layers()) {
        if (!layer->isVisible())
            continue;
        for (const QRectF &area : layer->clearAreas()) {
            if (area.intersects(rect))
                met.append(area);
        }
    }
    return met;
}

void ZRChartLayerBase::setPriceMarket(ZRMarketPrefix market)
{
    if (m_priceMarket == market)
        return;
    m_priceMarket = market;
    update();
}

int ZRChartLayerBase::priceDecimals(double price) const
{
    const double magnitude = std::abs(price);
    return m_priceMarket == kZRMarketUs && magnitude > 0 && magnitude < 1 ? 4 : 3;
}

const QList<ZRTimeLabel> &ZRChartLayerBase::timeLabels(int count, int first, int last, double left, double right,
                                                       bool intraday, bool hourly, const zrcharttime::TimeAt &timeAt,
                                                       const zrcharttime::XOf &xOf)
{
    ZRTimeLabelCache &cache = m_labelCache;
    if (count <= 0 || first < 0 || !(first < last && last < count) || !timeAt || !xOf) {
        cache.valid = false;
        cache.labels.clear();
        return cache.labels;
    }
    const qint64 firstTime = timeAt(first);
    const qint64 lastTime = timeAt(last);
    if (cache.valid && cache.count == count && cache.first == first && cache.last == last && cache.left == left
        && cache.right == right && cache.intraday == intraday && cache.hourly == hourly
        && cache.firstTime == firstTime && cache.lastTime == lastTime)
        return cache.labels;
    const zrcharttime::LabelMode mode = zrcharttime::labelMode(firstTime, lastTime, intraday, hourly);
    cache.labels = zrcharttime::layoutTimeLabels(mode, count, first, last, left, right, QFontMetrics(zrChartFont(12)),
                                                 timeAt, xOf);
    cache.valid = true;
    cache.count = count;
    cache.first = first;
    cache.last = last;
    cache.left = left;
    cache.right = right;
    cache.intraday = intraday;
    cache.hourly = hourly;
    cache.firstTime = firstTime;
    cache.lastTime = lastTime;
    return cache.labels;
}
