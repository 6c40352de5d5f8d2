/*
 * Arranges items of varying size in rows that wrap at the viewport width. Each query first calls
 * ensureCache, which breaks the items into rows and keeps each row's offset, height and range of
 * layout positions. mapRow converts between layout positions and item indices. Horizontal
 * positions are not cached but summed within the row, and mirroring is applied there.
 */
#include "ZRStdUI/List/ZRFlowLayoutManager.h"

#include "ZRStdUI/List/ZRListMetrics.h"

#include <algorithm>

void ZRFlowLayoutManager::setFlexDirection(FlexDirection direction)
{
    m_direction = direction;
}

ZRFlowLayoutManager::FlexDirection ZRFlowLayoutManager::flexDirection() const
{
    return m_direction;
}

void ZRFlowLayoutManager::setAlign(Align align)
{
    m_align = align;
}

ZRFlowLayoutManager::Align ZRFlowLayoutManager::align() const
{
    return m_align;
}

void ZRFlowLayoutManager::ensureCache(const ZRListMetrics &metrics)
{
    const int n = std::max(0, metrics.itemCount());
    const int viewWidth = std::max(1, metrics.viewportWidth());
    // The rows stay valid while revision, item count and width are unchanged, so a changed item
    // size has to come with a new revision.
    if (m_cachedRevision == metrics.revision() && m_cachedCount == n && m_cachedWidth == viewWidth)
        return;
    m_lineOffsets.clear();
    m_lineHeights.clear();
    m_lineRanges.clear();
    int y = 0;
    int rowStart = 0;
    int rowWidth = 0;
    int rowHeight = 1;
    auto closeRow = [&](int last) {
        m_lineOffsets.append(y);
        m_lineHeights.append(rowHeight);
        m_lineRanges.append({rowStart, last});
        y += rowHeight;
    };
    for (int p = 0; p < n; ++p) {
        const int item = mapRow(p, n);
        const int w = std::max(1, metrics.itemWidth(item));
        const int h = std::max(1, metrics.itemHeight(item));
        // With a viewport of 300 and three items 120 wide, the third would reach 360 and opens a
        // new row, giving {0, 1} and {2, 2}. An item wider than the viewport still gets a row of
        // its own, since a row is never closed empty.
        if (p > rowStart && rowWidth + w > viewWidth) {
            closeRow(p - 1);
            rowStart = p;
            rowWidth = 0;
            rowHeight = 1;
        }
        rowHeight = std::max(rowHeight, h);
        rowWidth += w;
    }
    // The loop closes a row only when the next item overflows it, so the last one is closed here.
    if (n >= 1)
        closeRow(n - 1);
    m_lineCount = int(m_lineOffsets.size());
    m_totalHeight = y;
    m_cachedRevision = metrics.revision();
    m_cachedCount = n;
    m_cachedWidth = viewWidth;
}

QSize ZRFlowLayoutManager::totalContentSize(const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    return {metrics.viewportWidth(), m_totalHeight};
}

std::pair<int, int> ZRFlowLayoutManager::visibleRange(int, int scrollY, const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    const int n = std::max(0, metrics.itemCount());
    // An end before the start denotes an empty range.
    if (n <= 0 || m_lineCount == 0)
        return {0, -1};
    const int firstRow = lineAt(m_lineOffsets, m_lineCount, scrollY);
    const int lastRow = std::max(lineAt(m_lineOffsets, m_lineCount, scrollY + metrics.viewportHeight()), firstRow);
    return logicalRange(m_lineRanges[firstRow].first, m_lineRanges[lastRow].second, n);
}

// Binary search over the row ranges; a position past the last row is clamped to it.
int ZRFlowLayoutManager::lineOfLayout(int position) const
{
    if (m_lineCount == 0)
        return 0;
    // The first row that ends at or after position; rows are in layout order.
    const auto row = std::lower_bound(m_lineRanges.cbegin(), m_lineRanges.cend(), position,
                                      [](const std::pair<int, int> &range, int p) { return range.second < p; });
    return std::min(int(row - m_lineRanges.cbegin()), m_lineCount - 1);
}

QRect ZRFlowLayoutManager::itemRect(int index, const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    if (m_lineCount == 0)
        return {};
    const int n = std::max(0, metrics.itemCount());
    const int p = mapRow(index, n);
    const int row = lineOfLayout(p);
    int y = m_lineOffsets[row];
    const int h = std::max(1, metrics.itemHeight(index));
    // An item 30 high in a row 50 high moves down by 10.
    if (m_align == kCenter)
        y += (m_lineHeights[row] - h) / 2;
    int x = 0;
    for (int q = m_lineRanges[row].first; q < p; ++q)
        x += std::max(1, metrics.itemWidth(mapRow(q, n)));
    const int w = std::max(1, metrics.itemWidth(index));
    // Mirrors the running offset: in 300, an item 120 wide at x 120 lands at 60. indexAtPoint must
    // use the same formula and the same minimum size of 1.
    if (m_direction == kRowReverse)
        x = metrics.viewportWidth() - x - w;
    return {x, y, w, h};
}

int ZRFlowLayoutManager::indexAtPoint(QPoint contentPoint, const ZRListMetrics &metrics)
{
    ensureCache(metrics);
    const int n = std::max(0, metrics.itemCount());
    if (n <= 0 || m_lineCount == 0)
        return -1;
    const int row = lineAt(m_lineOffsets, m_lineCount, contentPoint.y());
    int runningX = 0;
    for (int p = m_lineRanges[row].first; p <= m_lineRanges[row].second; ++p) {
        const int item = mapRow(p, n);
        const int w = std::max(1, metrics.itemWidth(item));
        const int left = m_direction == kRowReverse ? metrics.viewportWidth() - w - runningX : runningX;
        // The right edge is exclusive, so adjacent items never both match.
        if (left <= contentPoint.x() && contentPoint.x() < left + w)
            return item;
        runningX += w;
    }
    return -1;
}
