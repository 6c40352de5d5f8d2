#pragma once

#include "ZRStdUI/List/ZRListLayoutManager.h"

// A single column (or row, when horizontal). Offsets are cached per metrics
// revision and every query is a binary search.
class ZRSTDUI_EXPORT ZRLinearLayoutManager : public ZRListLayoutManager
{
public:
    QSize totalContentSize(const ZRListMetrics &metrics) override;
    std::pair<int, int> visibleRange(int scrollX, int scrollY, const ZRListMetrics &metrics) override;
    QRect itemRect(int index, const ZRListMetrics &metrics) override;
    int indexAtPoint(QPoint contentPoint, const ZRListMetrics &metrics) override;

private:
    void ensureCache(const ZRListMetrics &metrics);
    int findFirstVisible(int pos, int count, const ZRListMetrics &metrics) const;

    int m_cachedRevision = -1;
    QList<int> m_offsets;
    int m_totalExtent = 0;
};
