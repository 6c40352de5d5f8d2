/*
 * Holds the orientation and reverse flag and the index arithmetic that the layout managers share.
 */
#include "ZRStdUI/List/ZRListLayoutManager.h"

#include "ZRStdUI/List/ZRListMetrics.h"

#include <algorithm>

ZRListLayoutManager::~ZRListLayoutManager() = default;

void ZRListLayoutManager::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
}

Qt::Orientation ZRListLayoutManager::orientation() const
{
    return m_orientation;
}

void ZRListLayoutManager::setReverseLayout(bool reverse)
{
    m_reverse = reverse;
}

bool ZRListLayoutManager::reverseLayout() const
{
    return m_reverse;
}

int ZRListLayoutManager::mapRow(int row, int count) const
{
    // The mapping is its own inverse: of 5 reversed items, 1 maps to 3 and 3 back to 1.
    return m_reverse ? count - row - 1 : row;
}

int ZRListLayoutManager::extentOf(int index, const ZRListMetrics &metrics) const
{
    // The minimum of 1 keeps summed offsets strictly ascending.
    return std::max(1, m_orientation == Qt::Vertical ? metrics.itemHeight(index) : metrics.itemWidth(index));
}

std::pair<int, int> ZRListLayoutManager::logicalRange(int firstLayout, int lastLayout, int count) const
{
    const int a = mapRow(firstLayout, count);
    const int b = mapRow(lastLayout, count);
    // Reversal swaps the ends: positions 1 and 3 of 10 become 8 and 6, returned as (6, 8).
    return {std::min(a, b), std::max(a, b)};
}

int ZRListLayoutManager::lineAt(const QList<int> &offsets, int lines, int value)
{
    const int atOrBefore = int(std::upper_bound(offsets.cbegin(), offsets.cend(), value) - offsets.cbegin());
    return std::max(std::min(atOrBefore, lines) - 1, 0);
}
