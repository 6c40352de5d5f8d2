#pragma once

#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/List/ZRListFilters.h"

#include <QList>
#include <QString>

#include <vector>

class CZRLoadingIndicator;
class IZRTableAdapter;
class QTimer;
class ZREmptyState;
class ZRHistoryCellDelegate;
class ZROrderDetailPopup;
class ZRSvgWidget;
class ZRTableView;
class ZRTradeListCellRenderer;

// The state of one history list. Row r of the table shows
// rows[visibleRows[r]]; a wealth row is made from wealthRows by
// zrAccountOrderToOrder. Main thread.
struct ZRHistorySegment
{
    ZRTableView *table = nullptr;
    ZREmptyState *emptyState = nullptr;
    ZRTradeListCellRenderer *renderer = nullptr;
    ZRHistoryCellDelegate *actionDelegate = nullptr;
    IZRTableAdapter *adapter = nullptr; // owned by the table

    std::vector<ZROrder> rows;
    std::vector<ZRAccountOrder> wealthRows;
    std::vector<int> visibleRows;      // ascending indices into rows
    std::vector<int> statusCategories; // of the visible rows, non-zero, ascending
    QList<int> idealWidths;            // measured, one per column
    bool widthsCached = false;
    // The widest text of each row's text cells (one per column a row, -1 until
    // measured): kept across filters, cleared when the rows or their texts change.
    std::vector<int> textWidths;
    bool widthsUserSet = false; // the user resized a column: no more fitting
    bool applyingWidths = false;
    ZRListFilters filters;
    bool wealthMode = false;
    qint64 rangeFromMs = 0; // local date filter; 0: no bound
    qint64 rangeToMs = 0;
    qint64 fetchFromMs = 0; // period asked of the server
    qint64 fetchToMs = 0;
    bool earliestRequested = false;
    // The other mode's rows, kept for when it comes back.
    bool stashLoadedOnce = false;
    std::vector<ZROrder> stashRows;
    std::vector<ZRAccountOrder> stashWealthRows;
    CZRLoadingIndicator *loadingIndicator = nullptr;
    bool loading = false;
    bool failed = false;
    bool started = false;
    bool loadedOnce = false;
    QTimer *refreshTimer = nullptr;
    QTimer *viewStateTimer = nullptr;
    ZROrderDetailPopup *detailPopup = nullptr;
    int detailGeneration = 0;
    qint64 fetchGeneration = 0;
    ZRSvgWidget *statusArrow = nullptr;
    QString statusHeaderText;
    int minimumContentWidth = 0;

    // Applies the filters to rows and tells the table.
    void rebuild();
    // The date, side, keyword, currency or market and product, and status tests, in that order.
    bool matches(const ZROrder &row, const ZRListFilters &with) const;

    // The row shown at view row `viewRow`, null outside the visible rows.
    const ZROrder *visibleRow(qint64 viewRow) const
    {
        if (viewRow < 0 || viewRow >= qint64(visibleRows.size()))
            return nullptr;
        const int index = visibleRows[size_t(viewRow)];
        return index >= 0 && size_t(index) < rows.size() ? &rows[size_t(index)] : nullptr;
    }
};
