#pragma once

#include "ZRStdUI/List/ZRListLayoutManager.h"

// A fixed number of items per line (spans). The line cache is built again
// only when the metrics' revision, the item count or the span count changed.
class ZRSTDUI_EXPORT ZRGridLayoutManager : public ZRListLayoutManager
{
public:
    explicit ZRGridLayoutManager(int spanCount = 2);

    void setSpanCount(int spanCount);
    int spanCount() const;

    QSize totalContentSize(const ZRListMetrics &metrics) override;
    std::pair<int, int> visibleRange(int scrollX, int scrollY, const ZRListMetrics &metrics) override;
    QRect itemRect(int index, const ZRListMetrics &metrics) override;
    int indexAtPoint(QPoint contentPoint, const ZRListMetrics &metrics) override;

private:
    void ensureCache(const ZRListMetrics &metrics);

    int m_spanCount = 2;
    int m_cachedRevision = -1;
    int m_cachedCount = -1;
    int m_cachedSpanCount = 0;
    QList<int> m_lineOffsets;
    QList<int> m_lineExtents;
    int m_lineCount = 0;
    int m_totalExtent = 0;
};
