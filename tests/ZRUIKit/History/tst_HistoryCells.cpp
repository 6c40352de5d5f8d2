/*
 * Checks the table of one history segment cell by cell, without the list widget or a trade service
 * around it. The fixture builds the table on a shown host and plugs in the list's own adapter.
 * Tests put orders straight into the segment, notify the adapter and then look up the widgets that
 * sit on the cells. The adapter and the delegates read the segment's rows, visible indices and
 * wealth flag, so a test must set these before it notifies or binds. Expected header texts are "文"
 * and a text id, as the language pack of the test program resolves them.
 */
#include "ZRStdUI/StdUI/IZRTableAdapter.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/History/ZRHistoryActionCell.h"
#include "ZRUIKit/History/ZRHistoryCellDelegate.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/History/ZRHistoryStatusCell.h"
#include "ZRUIKit/History/ZRHistorySymbolCell.h"
#include "ZRUIKit/History/ZRHistoryTable.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The defaults make an order whose detail icon is offered: it has an id, order type 3 and no
// wealth product. A test changes one value at a time to see what takes the icon away.
ZROrder cellOrder(const char *id, const char *market, const char *code, int orderType = 3)
{
    ZROrder order;
    order.orderId = id;
    order.marketCode = market;
    order.stockCode = code;
    order.orderType = orderType;
    order.orderStatus = 5;
    order.productType = 5;
    order.direction = 1;
    order.quantity = "100";
    order.price = "10";
    return order;
}

// A segment's table on a shown host, fed through the list's own adapter.
class HistoryTable : public ::testing::Test
{
protected:
    // The segment keeps a raw pointer to the adapter, while the table takes ownership of it. The
    // pointer must therefore be read before the move, and it is good only as long as the table
    // holds that adapter.
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(1100, 400);
        zr_history_row::buildHistoryTable(segment, host.get());
        auto adapter = zr_history_row::makeAdapter(segment);
        segment.adapter = adapter.get();
        segment.table->setAdapter(std::move(adapter));
        segment.table->setGeometry(host->rect());
        segment.actionDelegate->setDetailCallback([this](const ZROrder &row) { clicked = row; });
        host->show();
    }

    // Shows every row in the given order: visibleRows holds indices into rows, so three rows give
    // {0, 1, 2}. The indices are rebuilt before the notification, because the adapter looks rows
    // up through them. Events are processed last, so that cell() finds the widgets of the new
    // rows.
    void setRows(std::vector<ZROrder> rows, bool wealth = false)
    {
        segment.rows = std::move(rows);
        segment.wealthMode = wealth;
        segment.visibleRows.clear();
        for (size_t i = 0; i < segment.rows.size(); ++i)
            segment.visibleRows.push_back(int(i));
        segment.adapter->notifyAllChanged();
        QCoreApplication::processEvents();
    }

    // Gives null when the cell has no widget or one of another type, so tests assert the pointer
    // before they rely on it.
    template <typename Cell>
    Cell *cell(int row, const char *key) const
    {
        ZRTableView *view = segment.table;
        return qobject_cast<Cell *>(view->indexWidget(view->model()->index(row, zrHistoryColumnIndex(key))));
    }

    // Declared before the host, so it is destroyed after it: the host's child widgets go while the
    // segment they were built from still exists.
    ZRHistorySegment segment;
    std::unique_ptr<QWidget> host;
    std::optional<ZROrder> clicked;
};

} // namespace

TEST_F(HistoryTable, ColumnsAndLook)
{
    ZRTableView *view = segment.table;
    ASSERT_EQ(view->model()->columnCount(), 9);
    EXPECT_EQ(view->horizontalHeader()->sectionSize(zrHistoryColumnIndex("name")), 160);
    EXPECT_EQ(view->horizontalHeader()->sectionSize(zrHistoryColumnIndex("time")), 139);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("文60269"));
    EXPECT_TRUE(view->horizontalHeader()->sectionsMovable());
    EXPECT_FALSE(view->isSortingEnabled());
    EXPECT_EQ(segment.emptyState->label()->text(), QStringLiteral("文60482"));
}

// Each order here differs from the accepted first one in a single respect: no id, order type 41,
// or another market. For the Shanghai order the expected value is taken from zrOrderCanModify, so
// the cell has to agree with that rule whatever it answers.
TEST_F(HistoryTable, DetailIconOnlyOnModifiableSecuritiesRows)
{
    ZROrder china = cellOrder("3", "SH", "600519");
    setRows({cellOrder("1", "HK", "00700"), cellOrder("", "US", "AAPL"), cellOrder("2", "HK", "00005", 41), china});
    ASSERT_TRUE(cell<ZRHistoryActionCell>(0, "action"));
    EXPECT_TRUE(cell<ZRHistoryActionCell>(0, "action")->hasOrder());
    EXPECT_FALSE(cell<ZRHistoryActionCell>(1, "action")->hasOrder()); // no id
    EXPECT_FALSE(cell<ZRHistoryActionCell>(2, "action")->hasOrder()); // type 41
    EXPECT_EQ(cell<ZRHistoryActionCell>(3, "action")->hasOrder(), zrOrderCanModify(china));
    EXPECT_FALSE(cell<ZRHistoryActionCell>(3, "action")->icon()->isVisibleTo(host.get()));

    // The very order that was accepted above loses its icon once the segment is in wealth mode.
    setRows({cellOrder("1", "HK", "00700")}, true);
    EXPECT_FALSE(cell<ZRHistoryActionCell>(0, "action")->hasOrder());
}

TEST_F(HistoryTable, TheActionCellKeepsItsOwnCopyOfTheRow)
{
    setRows({cellOrder("1", "HK", "00700")});
    ZRHistoryActionCell *action = cell<ZRHistoryActionCell>(0, "action");
    ASSERT_TRUE(action);
    // A fetch replaces every row; the storage of the old ones is gone.
    segment.rows = {cellOrder("9", "US", "TSLA"), cellOrder("8", "US", "NVDA")};
    segment.rows.shrink_to_fit();
    // The optional tells "never called" from "called with an empty order", so the right click can
    // be shown to do nothing before the left click is tried.
    QTest::mouseClick(action, Qt::RightButton, {}, action->rect().center());
    EXPECT_FALSE(clicked);
    QTest::mouseClick(action, Qt::LeftButton, {}, action->rect().center());
    ASSERT_TRUE(clicked);
    // Row 0 of the segment now holds order 9, so id 1 can only come from the copy made when the
    // cell was bound.
    EXPECT_EQ(clicked->orderId, "1");
    EXPECT_EQ(clicked->stockCode, "00700");
}

TEST_F(HistoryTable, SymbolAndStatusCells)
{
    ZROrder noCode = cellOrder("5", "US", "");
    ZROrder pending = cellOrder("6", "HK", "00700");
    pending.orderStatus = 3;
    setRows({cellOrder("1", "bj", "430047"), cellOrder("2", "BJ", "430047"), cellOrder("3", "SG", "D05"),
             cellOrder("4", "Us", "AAPL"), noCode, pending});
    struct Case
    {
        int row;
        bool tagShown;
        QString tagText;
        QString code;
    };
    // The tag depends on the exact spelling of the market: "bj" gets a BJ tag, while "BJ" gets
    // none although the code is the same. "Us" still reads US on its tag. An empty code turns into
    // "--" and keeps its tag.
    const Case cases[] = {
        {0, true, QStringLiteral("BJ"), QStringLiteral("430047")},
        {1, false, {}, QStringLiteral("430047")},
        {2, false, {}, QStringLiteral("D05")},
        {3, true, QStringLiteral("US"), QStringLiteral("AAPL")},
        {4, true, QStringLiteral("US"), QStringLiteral("--")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        ZRHistorySymbolCell *symbol = cell<ZRHistorySymbolCell>(c.row, "symbol");
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->tag()->isVisibleTo(symbol), c.tagShown);
        if (c.tagShown) {
            EXPECT_EQ(symbol->tag()->text(), c.tagText);
        }
        EXPECT_EQ(symbol->label()->text(), c.code);
        // Mouse events have to pass through the cell to the table below it, or clicks on a symbol
        // would not reach the row.
        EXPECT_TRUE(symbol->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    ZRHistoryStatusCell *status = cell<ZRHistoryStatusCell>(5, "status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->label()->text(), zrOrderStatusText(EnZROrderStatus(3)));
    EXPECT_EQ(status->icon()->isVisibleTo(status), !zrOrderStatusIconName(3).isEmpty());

    // Wealth mode: no tags; the wealth status table.
    setRows({cellOrder("1", "bj", "430047"), cellOrder("2", "HK", "00700")}, true);
    EXPECT_FALSE(cell<ZRHistorySymbolCell>(0, "symbol")->tag()->isVisibleTo(host.get()));
    EXPECT_FALSE(cell<ZRHistorySymbolCell>(1, "symbol")->tag()->isVisibleTo(host.get()));
    EXPECT_EQ(cell<ZRHistoryStatusCell>(1, "status")->label()->text(), zrWealthOrderStatusText(5, 5));
}

// Binding must leave a cell as it was in two cases: the visible index points past the rows, or the
// widget is not the kind the delegate handles. An index of 7 with one row covers the first, a
// status cell given to the action delegate the second.
TEST_F(HistoryTable, BindingOutsideTheVisibleRowsOrToAnotherCellChangesNothing)
{
    setRows({cellOrder("1", "HK", "00700")});
    ZRHistoryActionCell *action = cell<ZRHistoryActionCell>(0, "action");
    ZRHistoryStatusCell *status = cell<ZRHistoryStatusCell>(0, "status");
    ASSERT_TRUE(action && status);
    ASSERT_TRUE(action->hasOrder());
    const QString statusText = status->label()->text();

    segment.visibleRows = {7}; // beyond rows
    segment.actionDelegate->setEditorData(action, segment.table->model()->index(0, 0));
    EXPECT_TRUE(action->hasOrder());
    // "p" is the key of a cell's primary text; its absence means the adapter has no text for the
    // row, instead of reading beyond the vector.
    EXPECT_FALSE(segment.adapter->cellValue(0, zrHistoryColumnIndex("name")).toMap().contains("p"));

    segment.visibleRows = {0};
    segment.wealthMode = true;
    segment.actionDelegate->setEditorData(status, segment.table->model()->index(0, 1));
    EXPECT_EQ(status->label()->text(), statusText);
}
