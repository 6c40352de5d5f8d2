/*
 * Stacks items one after another along the scroll axis. The queries call ensureCache first, which
 * stores the start of each layout position as a running sum of extents, and then look positions up
 * in that list with lineAt. The offsets are in layout order, so mapRow converts on the way in and
 * out.
 */
#include "ZRStdUI/List/ZRLinearLayoutManager.h"

#include "ZRStdUI/List/ZRListMetrics.h"

#include <algorithm>

void ZRLinearLayoutManager::ensureCache(const ZRListMetrics &metrics)
{
    const int n = std::max(0, metrics.itemCount());
    // The length of the offset list serves as the cached item count.
    if (m_cachedRevision == metrics.revision() && m_offsets.size() == n)
        return;
    m_offsets.resize(n);
    int sum = 0;
    for (int p = 0; p < n; ++p) {
        m_offsets[p] = sum;
        sum += extentOf(mapRow(p, n), metrics);
    }
    m_totalExtent = sum;
    m_cachedRevision = metrics.revision();
}

QSize ZRLinearLayoutManager::totalContentSize(const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    if (orientation() == Qt::Vertical)
        return {metrics.viewportWidth(), m_totalExtent};
    return {m_totalExtent, metrics.viewportHeight()};
}

int ZRLinearLayoutManager::findFirstVisible(int pos, int count, const ZRListMetrics &metrics) const
{
    const int k = lineAt(m_offsets, count, pos);
    if (k + 1 < count && pos >= m_offsets[k] + extentOf(mapRow(k, count), metrics))
        return k + 1;
    return k;
}

std::pair<int, int> ZRLinearLayoutManager::visibleRange(int scrollX, int scrollY, const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    const int n = int(m_offsets.size());
    if (n <= 0)
        return {0, -1};
    const bool vertical = orientation() == Qt::Vertical;
    const int pos = vertical ? scrollY : scrollX;
    const int extent = vertical ? metrics.viewportHeight() : metrics.viewportWidth();
    const int first = findFirstVisible(pos, n, metrics);
    // An item starting exactly at the far edge is included: with offsets 0, 40, 80, position 0 and
    // extent 80, last is 2.
    const int last = std::max(lineAt(m_offsets, n, pos + extent), first);
    return logicalRange(first, last, n);
}

QRect ZRLinearLayoutManager::itemRect(int index, const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    const int n = int(m_offsets.size());
    const int p = mapRow(index, n);
    // An index outside the list gets start 0 rather than a read past the offsets.
    const int start = p >= 0 && p < n ? m_offsets[p] : 0;
    if (orientation() == Qt::Vertical)
        return {0, start, metrics.viewportWidth(), std::max(1, metrics.itemHeight(index))};
    return {start, 0, std::max(1, metrics.itemWidth(index)), metrics.viewportHeight()};
}

int ZRLinearLayoutManager::indexAtPoint(QPoint contentPoint, const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    const int n = int(m_offsets.size());
    if (n < 1)
        return -1;
    const int v = orientation() == Qt::Vertical ? contentPoint.y() : contentPoint.x();
    // lineAt clamps, so a point before the first item gives the first position and one past the
    // end the last.
    return mapRow(lineAt(m_offsets, n, v), n);
}
