#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/List/ZRTradeListTable.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>
#include <vector>

class ZREmptyState;
class ZROrderListAdapter;
class ZRTableView;
class ZRTradeListCellRenderer;

namespace ZROrderListColumns {
constexpr int kCount = 12;
constexpr int kAction = 0;
ZRUIKIT_EXPORT const std::array<ZRTradeListSupport::ColumnDef, kCount> &table();
} // namespace ZROrderListColumns

// One table of the order list with its orders. Rows address orders through
// `visibleRows`, so searching and sorting never move the records.
struct ZRUIKIT_EXPORT ZROrderSegment
{
    unsigned int titleTextId = 0;
    ZRTableView *table = nullptr;
    ZREmptyState *emptyState = nullptr;
    ZROrderListAdapter *adapter = nullptr;
    ZRTradeListCellRenderer *renderer = nullptr;
    std::vector<ZROrder> orders; // the service's order
    std::vector<int> visibleRows;
    int sortColumn = -1;
    int sortOrder = 0; // Qt::SortOrder
    QString searchText;

    // Filters by the search text, sorts again and tells the table.
    void rebuild();
    // False for a column that does not sort; stable.
    bool sort(int column, Qt::SortOrder order);
    // The order shown at a table row, or null.
    const ZROrder *orderAt(qint64 row) const;
    // Invalid (empty) for a row or column out of range.
    QVariantMap cellValue(qint64 row, int column) const;
};

// The cell of an order in a column of the order list's table; empty for a
// column out of range.
ZRUIKIT_EXPORT QVariantMap zrOrderListCellValue(const ZROrder &order, int column);

// The row actions of an order, 0 modify then 1 cancel, as the order service
// allows them now; none without the service.
ZRUIKIT_EXPORT QList<int> zrOrderListActions(const ZROrder &order);
