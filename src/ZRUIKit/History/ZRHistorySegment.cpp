/*
 * Turns a history list's rows and filters into the row indices the table shows. rebuild passes
 * each row through matches, gathers the status categories that occur and then tells the adapter,
 * so it has to run after rows, filters, date range or mode change.
 */
#include "ZRUIKit/History/ZRHistorySegment.h"

#include "ZRStdUI/StdUI/IZRTableAdapter.h"

#include <algorithm>

bool ZRHistorySegment::matches(const ZROrder &row, const ZRListFilters &with) const
{
    if (!zrListFilterMatchesTimeRange(row.submittedTimeMs, rangeFromMs, rangeToMs))
        return false;
    if (!zrListFilterMatchesDirection(with, row.direction))
        return false;
    if (!zrListFilterMatchesKeyword(with, row.stockCode, row.name))
        return false;
    if (wealthMode) {
        if (!zrListFilterMatchesCurrency(with, row.currency))
            return false;
    } else {
        if (!zrListFilterMatchesMarket(with, row.marketCode))
            return false;
        if (!zrListFilterMatchesProductType(with, zrHoldProductBucket(EnZRHoldProductType(row.productType))))
            return false;
    }
    return zrListFilterMatchesStatusGroup(with, row, wealthMode);
}

void ZRHistorySegment::rebuild()
{
    visibleRows.clear();
    statusCategories.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!matches(rows[i], filters))
            continue;
        visibleRows.push_back(int(i));
        const int category = zrListFilterStatusCategory(rows[i], wealthMode);
        // Category 0 is left out and duplicates are dropped: visible rows in categories 3, 0, 1, 3
        // end up as {1, 3} after the sort.
        if (category != 0 && std::find(statusCategories.begin(), statusCategories.end(), category) == statusCategories.end())
            statusCategories.push_back(category);
    }
    std::sort(statusCategories.begin(), statusCategories.end());
    // Comes last, since the table may read visibleRows as soon as it is told.
    if (adapter)
        adapter->notifyAllChanged();
}
