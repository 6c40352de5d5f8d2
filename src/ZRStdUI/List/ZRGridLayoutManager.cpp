/*
 * Lays items out in lines of a fixed number of equally wide cells, the lines stacked along the
 * scroll axis. The queries first call ensureCache, which turns item sizes into line start offsets;
 * visibleRange and indexAtPoint then search those offsets with lineAt and multiply by the span
 * count to get from a line to its items. Indices pass through mapRow, so a reversed layout changes
 * which item sits at a position, not the geometry of the lines.
 */
#include "ZRStdUI/List/ZRGridLayoutManager.h"

#include "ZRStdUI/List/ZRListMetrics.h"

#include <algorithm>

ZRGridLayoutManager::ZRGridLayoutManager(int spanCount)
    : m_spanCount(std::max(1, spanCount))
{
}

void ZRGridLayoutManager::setSpanCount(int spanCount)
{
    m_spanCount = std::max(1, spanCount);
}

int ZRGridLayoutManager::spanCount() const
{
    return m_spanCount;
}

void ZRGridLayoutManager::ensureCache(const ZRListMetrics &metrics)
{
    const int n = std::max(0, metrics.itemCount());
    if (m_cachedRevision == metrics.revision() && m_cachedCount == n && m_cachedSpanCount == m_spanCount)
        return;
    // Rounds up so that a partly filled last line counts: 7 items in 3 spans give (7 + 2) / 3 = 3
    // lines.
    m_lineCount = (n + m_spanCount - 1) / m_spanCount;
    m_lineOffsets.resize(m_lineCount);
    m_lineExtents.resize(m_lineCount);
    int sum = 0;
    for (int line = 0; line < m_lineCount; ++line) {
        m_lineOffsets[line] = sum;
        int extent = 1;
        // A line is as thick as its largest item; the bound n ends the last line at the final
        // item.
        for (int p = line * m_spanCount; p < std::min(n, (line + 1) * m_spanCount); ++p)
            extent = std::max(extent, extentOf(mapRow(p, n), metrics));
        m_lineExtents[line] = extent;
        sum += extent;
    }
    m_totalExtent = sum;
    m_cachedRevision = metrics.revision();
    m_cachedCount = n;
    m_cachedSpanCount = m_spanCount;
}

QSize ZRGridLayoutManager::totalContentSize(const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    if (orientation() == Qt::Vertical)
        return {metrics.viewportWidth(), m_totalExtent};
    return {m_totalExtent, metrics.viewportHeight()};
}

std::pair<int, int> ZRGridLayoutManager::visibleRange(int scrollX, int scrollY, const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    const int n = std::max(0, metrics.itemCount());
    if (n <= 0)
        return {0, -1};
    const bool vertical = orientation() == Qt::Vertical;
    const int pos = vertical ? scrollY : scrollX;
    const int extent = vertical ? metrics.viewportHeight() : metrics.viewportWidth();
    const int firstLine = lineAt(m_lineOffsets, m_lineCount, pos);
    const int lastLine = std::max(lineAt(m_lineOffsets, m_lineCount, pos + extent), firstLine);
    const int first = m_spanCount * firstLine;
    const int last = std::min(m_spanCount * (lastLine + 1), n) - 1;
    return logicalRange(first, last, n);
}

QRect ZRGridLayoutManager::itemRect(int index, const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    if (m_lineCount == 0)
        return {};
    const int n = std::max(0, metrics.itemCount());
    const int p = mapRow(index, n);
    const int line = std::clamp(p / m_spanCount, 0, m_lineCount - 1);
    const int column = p % m_spanCount;
    if (orientation() == Qt::Vertical) {
        // Integer division leaves the rest unused at the far edge: 100 pixels in 3 spans make
        // cells of 33.
        const int cell = metrics.viewportWidth() / m_spanCount;
        return {column * cell, m_lineOffsets[line], cell, std::max(1, metrics.itemHeight(index))};
    }
    const int cell = metrics.viewportHeight() / m_spanCount;
    return {m_lineOffsets[line], column * cell, std::max(1, metrics.itemWidth(index)), cell};
}

int ZRGridLayoutManager::indexAtPoint(QPoint contentPoint, const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    const int n = std::max(0, metrics.itemCount());
    if (n <= 0)
        return -1;
    int line = 0;
    int column = 0;
    if (orientation() == Qt::Vertical) {
        line = lineAt(m_lineOffsets, m_lineCount, contentPoint.y());
        // The divisor is kept at 1 or more because a viewport narrower than the span count gives a
        // cell of 0.
        column = contentPoint.x() / std::max(1, metrics.viewportWidth() / m_spanCount);
    } else {
        line = lineAt(m_lineOffsets, m_lineCount, contentPoint.x());
        column = contentPoint.y() / std::max(1, metrics.viewportHeight() / m_spanCount);
    }
    // Points in the unused rest beyond the last cell count as the last column, negative ones as
    // the first.
    column = std::max(std::min(column, m_spanCount - 1), 0);
    const int p = m_spanCount * line + column;
    // An empty cell of an incomplete last line has a position of n or more and holds no item.
    return p < n ? mapRow(p, n) : -1;
}
