#pragma once

#include "ZRStdUI/List/ZRListLayoutManager.h"

// Fills rows from the left (or, mirrored, from the right) and wraps at the
// viewport width; a row always holds at least one item. The row cache is built
// again only when the metrics' revision, the item count or the viewport width
// changed.
class ZRSTDUI_EXPORT ZRFlowLayoutManager : public ZRListLayoutManager
{
public:
    enum FlexDirection { kRow = 0, kRowReverse = 1 };
    enum Align { kStart = 0, kCenter = 1 };

    void setFlexDirection(FlexDirection direction);
    FlexDirection flexDirection() const;
    void setAlign(Align align);
    Align align() const;

    QSize totalContentSize(const ZRListMetrics &metrics) override;
    std::pair<int, int> visibleRange(int scrollX, int scrollY, const ZRListMetrics &metrics) override;
    QRect itemRect(int index, const ZRListMetrics &metrics) override;
    int indexAtPoint(QPoint contentPoint, const ZRListMetrics &metrics) override;

private:
    void ensureCache(const ZRListMetrics &metrics);
    int lineOfLayout(int position) const;

    FlexDirection m_direction = kRow;
    Align m_align = kStart;
    int m_cachedRevision = -1;
    int m_cachedCount = -1;
    int m_cachedWidth = -1;
    QList<int> m_lineOffsets;
    QList<int> m_lineHeights;
    QList<std::pair<int, int>> m_lineRanges;
    int m_lineCount = 0;
    int m_totalHeight = 0;
};
