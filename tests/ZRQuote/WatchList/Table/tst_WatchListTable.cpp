/*
 * Drives a real, shown ZRWatchListTable: tests feed it view models, header clicks, wheel and mouse
 * events, then read back its refresh plan, selection, widgets and signals. Most tests keep one
 * model, change a detail and set it again, because the table decides what to refresh by comparing
 * the new rows with those it holds. Signal spies keep counting across the steps of a test, so the
 * expected counts depend on the order of the steps. Texts such as 文30005 are the numbered texts
 * set up by the test program's environment.
 */
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"

#include "ZRQuote/WatchList/Cells/ZRWatchListPriceCell.h"
#include "ZRQuote/WatchList/Table/ZRReorderHint.h"
#include "ZRQuote/WatchList/Table/ZRWatchListColumns.h"
#include "ZRStdUI/StdUI/IZRTableAdapter.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRUIKit/Chart/ZRSparkline.h"
#include "ZRUIKit/Quote/ZRWatchListRow.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRTestLogCapture.h"
#include "ZRWatchListTableFixture.h"

#include "ZRCore/Config/IZRConfig.h"

#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zrwatchlisttest;

namespace {

// Paint events of a widget.
class PaintCount : public QObject
{
public:
    // Watches from outside as an event filter, so the widget needs no subclass.
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which still paints normally.
        return false;
    }
};

// Reads the text from the cell's widget, not from the model, so it proves that a refresh reached
// the screen. A row without a price widget gives "<no cell>", which cannot be mistaken for an
// empty price.
QString priceCellText(ZRWatchListTable &table, int row)
{
    auto *cell = qobject_cast<ZRWatchListPriceCell *>(
        table.indexWidget(table.model()->index(row, table.layout().price)));
    if (!cell)
        return QStringLiteral("<no cell>");
    return cell->priceLine().text;
}

// Sends one wheel step straight to the viewport. The pixel delta is left empty, so only the angle
// counts; 120 is one notch of a common mouse wheel, and a negative y scrolls down.
void sendWheel(ZRWatchListTable &table, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF pos(10, 10);
    QWheelEvent wheel(pos, table.viewport()->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(table.viewport(), &wheel);
}

// Gives -1 when there is no current index.
int currentRow(const ZRWatchListTable &table)
{
    return table.selectionModel()->currentIndex().row();
}

} // namespace

TEST(WatchListTableRows, RefreshPlans)
{
    ZRWatchListTable table;
    showTable(table);
    // Made before the first rows are set, so the selection that comes with them is counted too.
    QSignalSpy selected(&table, &ZRWatchListTable::symbolSelected);

    // First rows: reset, row 0 selected and announced.
    ZRWatchListViewModel model = rows(5);
    table.setViewModel(model);
    EXPECT_EQ(table.lastPlan(), ZRWatchListTable::kPlanReset);
    EXPECT_EQ(currentRow(table), 0);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QLatin1String("hk00000"));
    // Lets the paints caused by the first rows finish; otherwise they would be counted as paints
    // of the unchanged refresh below.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    // The same rows again: nothing to do, nothing repainted.
    PaintCount paints(table.viewport());
    QSignalSpy changed(table.model(), &QAbstractItemModel::dataChanged);
    table.setViewModel(model);
    QApplication::processEvents();
    EXPECT_EQ(table.lastPlan(), ZRWatchListTable::kPlanNone);
    EXPECT_EQ(paints.paints, 0);
    EXPECT_EQ(changed.count(), 0);

    // One price moves: only that row's cells, and its price cell shows it.
    model.rows[2].priceText = QStringLiteral("123.456");
    table.setViewModel(model);
    EXPECT_EQ(table.lastPlan(), ZRWatchListTable::kPlanRows);
    ASSERT_GT(changed.count(), 0);
    // A change may be announced in several signals, so each one is checked to name row 2.
    for (const QList<QVariant> &args : changed)
        EXPECT_EQ(args.at(0).toModelIndex().row(), 2);
    EXPECT_EQ(priceCellText(table, 2), QLatin1String("123.456"));

    // Two rows swapped: reset, the selection follows its symbol, nothing announced.
    model.rows.swapItemsAt(0, 1);
    table.setViewModel(model);
    EXPECT_EQ(table.lastPlan(), ZRWatchListTable::kPlanReset);
    EXPECT_EQ(currentRow(table), 1);
    EXPECT_EQ(selected.count(), 1);

    // The selected symbol vanishes: no current index, no signal.
    model.rows.removeAt(1);
    table.setViewModel(model);
    EXPECT_FALSE(table.selectionModel()->currentIndex().isValid());
    EXPECT_EQ(selected.count(), 1);
}

// Changed rows are announced one run of neighbouring rows at a time, every
// column of the run in one signal; rows that did not change are not named.
TEST(WatchListTableRows, ChangedRowsAreAnnouncedByRuns)
{
    ZRWatchListTable table;
    showTable(table);
    ZRWatchListViewModel model = rows(60);
    table.setViewModel(model);
    QSignalSpy changed(table.model(), &QAbstractItemModel::dataChanged);
    // Three neighbours and two single rows, all with a price no other row has: this must give
    // exactly three signals.
    for (int row : {3, 4, 5, 10, 50})
        model.rows[row].priceText = QStringLiteral("1.000");
    // Row 11 touches the changed row 10. If the flag counted as a change, the second run would
    // read 10 to 11 and the check below would fail.
    model.rows[11].flashPending = true; // a flag alone changes no cell
    table.setViewModel(model);
    EXPECT_EQ(table.lastPlan(), ZRWatchListTable::kPlanRows);
    const QList<std::pair<int, int>> runs{{3, 5}, {10, 10}, {50, 50}};
    ASSERT_EQ(changed.count(), runs.size());
    const int lastColumn = table.model()->columnCount() - 1;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QModelIndex topLeft = changed.at(i).at(0).toModelIndex();
        const QModelIndex bottomRight = changed.at(i).at(1).toModelIndex();
        EXPECT_EQ(topLeft.row(), runs.at(i).first);
        EXPECT_EQ(bottomRight.row(), runs.at(i).second);
        EXPECT_EQ(topLeft.column(), 0);
        EXPECT_EQ(bottomRight.column(), lastColumn);
    }
    // Row 4 lies inside the first run and is named by neither end of it, yet its widget must show
    // the new price.
    EXPECT_EQ(priceCellText(table, 4), QLatin1String("1.000"));
}

TEST(WatchListTableRows, YieldedTableSelectsNothingByItself)
{
    // Has to exist before the table acts, since the test later looks for a line logged by the
    // table.
    ZRTestLogCapture log;
    ZRWatchListTable table;
    showTable(table);
    table.setViewModel(rows(4));
    QSignalSpy selected(&table, &ZRWatchListTable::symbolSelected);
    // Clearing the selection is what puts the table into the yielded state; until the user acts,
    // it neither selects a row nor announces one.
    table.clearSelection();
    EXPECT_TRUE(table.isYielded());
    EXPECT_EQ(selected.count(), 0);

    ZRWatchListViewModel swapped = rows(4);
    // After the swap row 2 holds hk00003, the symbol named in the log line checked below.
    swapped.rows.swapItemsAt(2, 3);
    table.setViewModel(swapped);
    EXPECT_FALSE(table.selectionModel()->currentIndex().isValid());
    // A selection made by code, not by the user: the table undoes it, logs it and sends no signal.
    table.setCurrentIndex(table.model()->index(2, 0));
    EXPECT_FALSE(table.selectionModel()->hasSelection());
    EXPECT_EQ(selected.count(), 0);
    EXPECT_TRUE(log.contains("让位态吞掉一次非用户选中 row=2 symbol=hk00003")) << log.dump();

    // A key press ends the yield: a selection is announced again.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&table, &key);
    table.setCurrentIndex(table.model()->index(1, 0));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QLatin1String("hk00001"));
}

TEST(WatchListTableRows, TheHighlightFollowsTheShownSecurity)
{
    ZRWatchListTable table;
    showTable(table);
    table.setViewModel(rows(5));
    // Made after the first rows were set, so the automatic selection of row 0 is not counted.
    QSignalSpy selected(&table, &ZRWatchListTable::symbolSelected);

    // Shown beside the list and listed: its row, announced to nobody.
    table.followSymbol(QStringLiteral("hk00003"));
    EXPECT_EQ(currentRow(table), 3);
    EXPECT_TRUE(table.selectionModel()->isRowSelected(3));
    // State 2 is the selected look of a row widget; a hovered row has state 1.
    EXPECT_EQ(table.rowWidget(3)->state(), 2);
    EXPECT_EQ(selected.count(), 0);
    // New rows keep it where it moved.
    ZRWatchListViewModel swapped = rows(5);
    // Moves hk00003 from row 3 to row 0, and the highlight must go with it without a signal.
    swapped.rows.swapItemsAt(0, 3);
    table.setViewModel(swapped);
    EXPECT_EQ(currentRow(table), 0);
    EXPECT_EQ(selected.count(), 0);

    // Not listed: no row is highlighted, and new rows select none by themselves.
    table.followSymbol(QStringLiteral("usNVDA"));
    EXPECT_FALSE(table.selectionModel()->hasSelection());
    EXPECT_FALSE(table.selectionModel()->currentIndex().isValid());
    // The first rows of a fresh table select row 0. Here the followed symbol is not in the list,
    // so the same call must leave the selection empty.
    table.setViewModel(rows(5));
    EXPECT_FALSE(table.selectionModel()->hasSelection());
    EXPECT_EQ(selected.count(), 0);

    // Listed again: highlighted again; a click on another row still announces it.
    table.followSymbol(QStringLiteral("hk00002"));
    EXPECT_EQ(currentRow(table), 2);
    // A real click through the viewport, not a call to setCurrentIndex, because only a choice by
    // the user is to be announced after followSymbol.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                      table.visualRect(table.model()->index(4, 0)).center());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QLatin1String("hk00004"));
}

TEST(WatchListTableRows, FlashOncePerSettingOfTheFlag)
{
    ZRWatchListTable table;
    showTable(table);
    ZRWatchListViewModel model = rows(3);
    table.setViewModel(model);
    // The same widget is checked through the whole test; the refreshes below change prices only
    // and add, move or remove no row.
    ZRWatchListRow *widget = table.rowWidget(1);
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->flashing());

    // The flag alone is plan none: copied, no flash.
    model.rows[1].flashPending = true;
    table.setViewModel(model);
    EXPECT_EQ(table.lastPlan(), ZRWatchListTable::kPlanNone);
    EXPECT_FALSE(widget->flashing());
    EXPECT_TRUE(table.rows().at(1).flashPending);

    // Changes the price and leaves the flag alone, so each step below shows what the flag does.
    const auto movePrice = [&model](const char *text) { model.rows[1].priceText = QString::fromLatin1(text); };
    movePrice("1.1");
    table.setViewModel(model);
    EXPECT_TRUE(widget->flashing());
    // Ends the first flash by hand; otherwise the next check could not tell a running flash from a
    // new one.
    widget->stopFlash();
    movePrice("1.2"); // still set: no second flash
    table.setViewModel(model);
    EXPECT_FALSE(widget->flashing());
    // The table must see the flag cleared before it can flash again, so this model is set on its
    // own. Setting false and then true without a refresh between would look like a flag that never
    // changed.
    model.rows[1].flashPending = false;
    table.setViewModel(model);
    model.rows[1].flashPending = true;
    movePrice("1.3");
    table.setViewModel(model);
    EXPECT_TRUE(widget->flashing());
}

TEST(WatchListTableRows, RowWidgetsStayNearTheVisibleRangeAndAreReused)
{
    ZRWatchListTable table;
    showTable(table);
    table.setViewModel(rows(400));
    // Counts the row widgets that exist, whether or not they are bound to a row now.
    const auto created = [&table] { return table.viewport()->findChildren<ZRWatchListRow *>().size(); };
    const qsizetype before = created();
    ASSERT_GT(before, 0);
    // Row widgets are kept from 32 rows above the visible range to 32 below it, cut off at the
    // ends of the list. At the top, with first = 0, that is rows 0 to last + 32.
    const auto checkWindow = [&table] {
        const auto [first, last] = table.visibleRowRange();
        for (int row = 0; row < 400; ++row) {
            const bool near = row >= first - 32 && row <= last + 32;
            EXPECT_EQ(table.rowWidget(row) != nullptr, near) << row;
        }
    };
    checkWindow();
    // The scroll bar counts pixels and a row is 48 high, so 200 * 48 = 9600 brings row 200 to the
    // top.
    table.verticalScrollBar()->setValue(200 * 48);
    QApplication::processEvents();
    checkWindow();
    table.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    checkWindow();
    // Back at the top there are as many row widgets as at the start, so scrolling left no extra
    // ones behind.
    EXPECT_EQ(created(), before);
}

// Cell widgets exist for the rows on screen and a small overscan only; a
// scroll far down and back binds the same widgets to the rows it shows.
TEST(WatchListTableRows, CellWidgetsFollowTheRowsOnScreen)
{
    ZRWatchListTable table;
    showTable(table);
    table.setViewModel(rows(400));
    const auto cells = [&table] { return table.findChildren<ZRWatchListPriceCell *>().size(); };
    // Visible rows must have a price widget, and rows more than four away from the visible range
    // must not. The four rows on either side may go either way.
    const auto checkCells = [&table] {
        const auto [first, last] = table.visibleRowRange();
        ASSERT_GE(first, 0);
        for (int row = 0; row < 400; ++row) {
            const bool open = table.indexWidget(table.model()->index(row, table.layout().price)) != nullptr;
            if (row >= first && row <= last)
                EXPECT_TRUE(open) << row;
            else if (row < first - 4 || row > last + 4)
                EXPECT_FALSE(open) << row;
        }
    };
    checkCells();
    const qsizetype before = cells();
    // The number of visible rows plus 8, which is four rows of overscan above and four below.
    EXPECT_LE(before, table.visibleRowRange().second - table.visibleRowRange().first + 1 + 8);
    table.verticalScrollBar()->setValue(200 * 48);
    QApplication::processEvents();
    checkCells();
    // A widget alone is not enough: it must also be bound to the row it now stands in.
    EXPECT_EQ(priceCellText(table, table.visibleRowRange().first).isEmpty(), false);
    table.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    checkCells();
    // The middle of the list has overscan above it too: at most those rows' cells were added.
    EXPECT_LE(cells(), before + 2) << "the cells were reused, not made again";
}

TEST(WatchListTableRows, SnapshotEquality)
{
    const ZRWatchListRowSnapshot a = row(1);
    ZRWatchListRowSnapshot b = a;
    // The flag is left out of the comparison, and that is why setting it alone leads to kPlanNone.
    b.flashPending = true;
    EXPECT_TRUE(ZRWatchListTable::sameSnapshot(a, b));
    // NaN is unequal even to itself, so two snapshots with the same NaN point count as different.
    // A row with such a point is refreshed each time it is set.
    b.sparkSeries = {std::nan("")};
    ZRWatchListRowSnapshot c = a;
    c.sparkSeries = {std::nan("")};
    EXPECT_FALSE(ZRWatchListTable::sameSnapshot(b, c)); // a not-a-number point never compares equal
    c = a;
    c.metricTrends = QList<std::optional<int>>(18);
    // Metric trends are part of the comparison, so a row is refreshed even when all its texts stay
    // the same.
    c.metricTrends[3] = 1;
    EXPECT_FALSE(ZRWatchListTable::sameSnapshot(a, c));
}

TEST(WatchListTableInteraction, SortCycle)
{
    ZRWatchListTable table;
    showTable(table);
    QSignalSpy sorts(&table, &ZRWatchListTable::sortRequested);
    QHeaderView *header = table.horizontalHeader();
    const int price = table.layout().price;
    // The header's signal is emitted directly, so the test depends on no column position or mouse
    // handling.
    Q_EMIT header->sectionClicked(price);
    Q_EMIT header->sectionClicked(price);
    Q_EMIT header->sectionClicked(price);
    Q_EMIT header->sectionClicked(price);
    Q_EMIT header->sectionClicked(table.layout().change);
    Q_EMIT header->sectionClicked(table.layout().symbol); // ignored
    // Metric and flag of each request. Price goes from (0, false) to (0, true) to no sort, written
    // as -1, and then starts over; a click on another column starts that one with false. Six
    // clicks give five requests because the symbol column cannot be sorted.
    const QList<std::pair<int, bool>> expected{{0, false}, {0, true}, {-1, false}, {0, false}, {1, false}};
    ASSERT_EQ(sorts.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sorts.at(i).at(0).toInt(), expected.at(i).first) << i;
        EXPECT_EQ(sorts.at(i).at(1).toBool(), expected.at(i).second) << i;
    }

    // The sort by change, metric 1, survives the switch of layout although the header no longer
    // shows it.
    table.setColumnLayout(1);
    EXPECT_EQ(table.sortMetric(), 1); // kept, indicator hidden
    EXPECT_FALSE(header->isSortIndicatorShown());
    sorts.clear();
    // Metric columns begin with id 2, so the column at offset 4 asks for metric 6.
    Q_EMIT header->sectionClicked(table.layout().firstMetric + 4);
    ASSERT_EQ(sorts.count(), 1);
    EXPECT_EQ(sorts.at(0).at(0).toInt(), 6); // amplitude
}

TEST(WatchListTableInteraction, DragRules)
{
    ProbeTable table;
    showTable(table);
    // Row 0 is pinned and rows 1 to 3 are not, so a move between row 0 and the others crosses the
    // border of the pinned block.
    table.setViewModel(rows(4, 1));
    QSignalSpy order(&table, &ZRWatchListTable::orderRequested);

    // Pinned over unpinned: the indicator goes, the move is refused.
    QMimeData *mime = table.model()->mimeData({table.model()->index(0, 0)});
    ASSERT_NE(mime, nullptr);
    const QPoint over = table.visualRect(table.model()->index(2, 0)).center();
    QDragMoveEvent move(over, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    table.dragMoveEvent(&move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_FALSE(table.showDropIndicator());
    // The adapter refuses the same move by itself, so the rule does not depend on the drag event
    // being handled first.
    EXPECT_FALSE(table.adapter()->moveRow(0, 2));
    delete mime;

    // Third on second (both unpinned): 0, 2, 1, 3 and the new order.
    EXPECT_TRUE(table.adapter()->moveRow(2, 1));
    ASSERT_EQ(order.count(), 1);
    EXPECT_EQ(order.at(0).at(0).toStringList(),
              QStringList({QStringLiteral("hk00000"), QStringLiteral("hk00002"), QStringLiteral("hk00001"),
                           QStringLiteral("hk00003")}));

    // Third on first without pinned rows: 3, 1, 2.
    table.setViewModel(rows(3));
    EXPECT_TRUE(table.adapter()->moveRow(2, 0));
    EXPECT_EQ(order.last().at(0).toStringList(),
              QStringList({QStringLiteral("hk00002"), QStringLiteral("hk00000"), QStringLiteral("hk00001")}));
    EXPECT_EQ(table.rows().at(0).code, QLatin1String("hk00002"));
    // With three rows the last valid target is 2.
    EXPECT_FALSE(table.adapter()->moveRow(0, 3)); // past the end

    // Under a sort nothing moves and the drag names the sorted column.
    for (int layout : {0, 1}) {
        table.setColumnLayout(layout);
        Q_EMIT table.horizontalHeader()->sectionClicked(table.layout().change);
        // Emptied for each layout, so exactly one hint must come from this drag.
        table.hints.clear();
        table.startDrag(Qt::MoveAction);
        ASSERT_EQ(table.hints.size(), 1);
        // The placeholder of the hint text is filled with the title of the change column, text
        // 30005.
        EXPECT_EQ(table.hints.first(), QStringLiteral("sorted by 文30005"));
        ASSERT_NE(table.reorderHint(), nullptr);
        EXPECT_TRUE(table.reorderHint()->isVisible());
        EXPECT_FALSE(table.adapter()->moveRow(1, 0));
        // A press hides the hint at once.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(table.viewport(), &press);
        EXPECT_FALSE(table.reorderHint()->isVisible());
        // One click sorted the column; two more finish the cycle and end the sort, so the second
        // layout starts unsorted like the first.
        Q_EMIT table.horizontalHeader()->sectionClicked(table.layout().change);
        Q_EMIT table.horizontalHeader()->sectionClicked(table.layout().change);
        ASSERT_EQ(table.sortMetric(), -1);
    }
}

TEST(WatchListTableInteraction, Wheel)
{
    ZRWatchListTable table;
    // Six metric columns make the content wider than the 400 pixel table, which the horizontal
    // part of the test needs.
    table.setMetrics({QStringLiteral("volume"), QStringLiteral("turnover"), QStringLiteral("pb"),
                      QStringLiteral("peTTM"), QStringLiteral("marketCap"), QStringLiteral("amplitude")});
    showTable(table, 400, 300);
    table.setViewModel(rows(60));
    QApplication::processEvents();
    QScrollBar *vertical = table.verticalScrollBar();
    QScrollBar *horizontal = table.horizontalScrollBar();
    ASSERT_GT(horizontal->maximum(), 0);
    vertical->setValue(500);

    sendWheel(table, QPoint(0, -120));
    // The list moves half a pixel per unit of the wheel angle: 120 gives 60, so 500 becomes 560.
    EXPECT_EQ(vertical->value(), 560);
    sendWheel(table, QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(vertical->value(), 560);
    // With Shift the full 120 goes to the horizontal bar, limited by its end, and the vertical one
    // stays where it is.
    EXPECT_EQ(horizontal->value(), std::min(120, horizontal->maximum()));
    sendWheel(table, QPoint(0, -15));
    // 15 units are 7.5 pixels. The first step moves 7 and keeps the half; the second adds it, 7.5
    // + 0.5 = 8, and reaches 575. Without the kept half, slow scrolling would lose distance.
    EXPECT_EQ(vertical->value(), 567);
    sendWheel(table, QPoint(0, -15));
    EXPECT_EQ(vertical->value(), 575);
}

TEST(WatchListTableInteraction, RowMenuItems)
{
    struct Case
    {
        bool tradable;
        bool pinned;
        bool groups;
        QStringList values; // "" for add to group
        bool groupsEnabled;
    };
    const Case cases[] = {
        {false, false, false, {QString(), QStringLiteral("remove"), QStringLiteral("pin")}, false},
        {true, true, true, {QStringLiteral("trade"), QString(), QStringLiteral("remove"), QStringLiteral("unpin")}, true},
    };
    for (const Case &c : cases) {
        ZRWatchListRowSnapshot r = row(1, c.pinned);
        r.tradable = c.tradable;
        // Without group entries the add-to-group item is still in the menu, but disabled.
        if (c.groups)
            r.groupEntries = {{21, QStringLiteral("科技"), true}, {23, QStringLiteral("观察"), false}};
        const QList<ZRMenuPopup::Item> items = ZRWatchListTable::rowMenuItems(r);
        ASSERT_EQ(items.size(), c.values.size());
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ(items.at(i).data.toString(), c.values.at(i)) << i;
        // A tradable row has the trade item first, which pushes the group item from place 0 to
        // place 1.
        const ZRMenuPopup::Item &groups = items.at(c.tradable ? 1 : 0);
        EXPECT_EQ(groups.enabled, c.groupsEnabled);
        EXPECT_EQ(groups.text, QStringLiteral("文30138"));
        if (c.groups) {
            ASSERT_EQ(groups.children.size(), 2);
            EXPECT_TRUE(groups.children.at(0).checked);
            EXPECT_TRUE(groups.children.at(0).checkable);
            // A child carries its group's id as data, the same id that the menu reports when the
            // entry is toggled.
            EXPECT_EQ(groups.children.at(1).data.toInt(), 23);
        }
        // Pin and unpin share the last place; the row's pinned state decides which of them
        // appears.
        EXPECT_EQ(items.last().text, c.pinned ? QStringLiteral("文30150") : QStringLiteral("文30140"));
    }
}

TEST(WatchListTableInteraction, RowMenuRequestsAndRevert)
{
    ZRWatchListTable table;
    showTable(table);
    ZRWatchListViewModel model = rows(3);
    model.rows[1].tradable = true;
    model.rows[1].groupEntries = {{21, QStringLiteral("科技"), false}};
    table.setViewModel(model);
    QSignalSpy trade(&table, &ZRWatchListTable::tradeRequested);
    QSignalSpy toggled(&table, &ZRWatchListTable::groupToggledRequested);
    QSignalSpy removed(&table, &ZRWatchListTable::removeRequested);

    // The point is in row 1, so the menu opens for hk00001 and makes that row the current one.
    table.openRowMenu(table.visualRect(table.model()->index(1, 0)).center());
    ZRMenuPopup *menu = table.rowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(currentRow(table), 1);
    // The menu's own signals are emitted directly; the table must add the symbol the menu was
    // opened for.
    Q_EMIT menu->itemToggled(21, true);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toString(), QLatin1String("hk00001"));
    EXPECT_EQ(toggled.at(0).at(1).toInt(), 21);
    // A revert for another symbol does not reach the open menu; its own does.
    table.revertGroupToggle(QStringLiteral("hk00002"), 21, true);
    EXPECT_TRUE(table.rowMenu());
    table.revertGroupToggle(QStringLiteral("hk00001"), 21, true);

    Q_EMIT menu->itemChosen(QStringLiteral("remove"));
    EXPECT_EQ(removed.count(), 1);
    // Trade needs the row listed and tradable when chosen.
    table.setViewModel(rows(3));
    Q_EMIT menu->itemChosen(QStringLiteral("trade"));
    EXPECT_EQ(trade.count(), 0);
    table.setViewModel(model);
    Q_EMIT menu->itemChosen(QStringLiteral("trade"));
    EXPECT_EQ(trade.count(), 1);
    menu->close();
    QApplication::processEvents();

    // Outside the rows: no menu.
    table.openRowMenu(QPoint(5, table.viewport()->height() - 2));
    EXPECT_EQ(table.rowMenu(), nullptr);
}

TEST(WatchListTableColumns, VisibleColumnFallbacks)
{
    using zrwatchlistcolumns::ListSources;
    struct Case
    {
        const char *name;
        // In order: the text under the own key, the general text, whether there is a config key,
        // whether there is a default, and the default list.
        ListSources sources;
        QStringList expected;
    };
    const QStringList defaults{QStringLiteral("pb")};
    // An own list with at least one name wins, and empty parts are dropped: "volume,,pb" gives
    // volume and pb. Otherwise a config key with a default leads to the default, and the other
    // cases try the general text before the default. ",," names nothing and counts as empty.
    const Case cases[] = {
        {"own key wins", {QStringLiteral("volume,,pb"), QStringLiteral("turnover"), true, true, defaults},
         {QStringLiteral("volume"), QStringLiteral("pb")}},
        {"config key and default: general never read",
         {QString(), QStringLiteral("turnover"), true, true, defaults}, defaults},
        {"no config key: general first", {QString(), QStringLiteral("turnover"), false, true, defaults},
         {QStringLiteral("turnover")}},
        {"no config key, general empty: default", {QString(), QString(), false, true, defaults}, defaults},
        {"config key, no default: general", {QString(), QStringLiteral("volume"), true, false, {}},
         {QStringLiteral("volume")}},
        {"nothing anywhere", {QStringLiteral(",,"), QString(), true, false, {}}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrwatchlistcolumns::visibleList(c.sources), c.expected) << c.name;

    // One flag per metric id. volume is id 3 and pb is id 12; the unknown name sets nothing, and
    // PB beside pb adds no further id.
    const QByteArray flags = zrwatchlistcolumns::visibilityOf(
        {QStringLiteral("volume"), QStringLiteral("PB"), QStringLiteral("nonsense"), QStringLiteral("pb")});
    EXPECT_EQ(flags.size(), 18);
    for (int id = 0; id < 18; ++id)
        EXPECT_EQ(flags.at(id) != 0, id == 3 || id == 12) << id;
}

TEST(WatchListTableColumns, SettingsReachTheTable)
{
    // The first entry is the general list, the second belongs to the key "watchlist-page" and is
    // emptied so that it cannot win over the default.
    IZRConfig::setString("watchlist", "visible_columns", "volume,pb,bogus");
    IZRConfig::setString("watchlist", "watchlist-page.visible_columns", "");
    {
        ZRWatchListTable table;
        // A table without a config key reads the general list; the unknown "bogus" is skipped.
        EXPECT_TRUE(table.isMetricVisible(3));
        EXPECT_TRUE(table.isMetricVisible(12));
        EXPECT_FALSE(table.isMetricVisible(2));
        // With a key the general list is no longer read. The key's own entry is empty, so the
        // metrics given next are the default and turnover, id 4, replaces volume and pb.
        table.setConfigKey(QStringLiteral("watchlist-page"));
        table.setMetrics({QStringLiteral("turnover")});
        EXPECT_TRUE(table.isMetricVisible(4));
        EXPECT_FALSE(table.isMetricVisible(3));
        // Offset 1 is metric 3 and offset 2 is metric 4, so the header must agree with
        // isMetricVisible.
        EXPECT_TRUE(table.horizontalHeader()->isSectionHidden(table.layout().firstMetric + 1));
        EXPECT_FALSE(table.horizontalHeader()->isSectionHidden(table.layout().firstMetric + 2));
        // The same list again changes nothing.
        QSignalSpy header(table.model(), &QAbstractItemModel::headerDataChanged);
        table.setMetrics({QStringLiteral("turnover")});
        EXPECT_EQ(header.count(), 0);
    }
    // The settings outlive this test, and a later table without a key would otherwise start with
    // these columns.
    IZRConfig::setString("watchlist", "visible_columns", "");
}

TEST(WatchListTableColumns, CompactChangeColumnStretches)
{
    ZRWatchListTable table;
    showTable(table, 500, 300);
    const int viewport = table.viewport()->width();
    // Makes sure there is room to stretch, so the next check does not meet the minimum width of 80
    // instead.
    ASSERT_GT(viewport - 208, 80);
    // The other shown columns take 208 pixels, 128 of them the symbol column, and the change
    // column gets the rest.
    EXPECT_EQ(table.horizontalHeader()->sectionSize(table.layout().change), viewport - 208);
    EXPECT_EQ(table.horizontalHeader()->sectionSize(table.layout().symbol), 128);
    EXPECT_TRUE(table.horizontalHeader()->isSectionHidden(table.layout().sparkline));
    // At most 250 - 208 = 42 pixels would be left, so the column stops at its minimum of 80.
    table.resize(250, 300);
    QApplication::processEvents();
    EXPECT_EQ(table.horizontalHeader()->sectionSize(table.layout().change), 80);
}

TEST(WatchListTableColumns, DisplayModeAndOutOfRangeRows)
{
    ZRWatchListTable table;
    showTable(table);
    table.setViewModel(rows(3));
    table.setDisplayMode(1);
    // Display mode 1 lowers the rows from 48 to 32 pixels.
    EXPECT_EQ(table.rowHeight(0), 32);
    ASSERT_NE(table.rowWidget(0), nullptr);
    EXPECT_EQ(table.rowWidget(0)->mode(), 1);
    EXPECT_FALSE(table.rowWidget(0)->rowSeparatorVisible()); // row 0 is selected
    EXPECT_TRUE(table.rowWidget(1)->rowSeparatorVisible());
    const auto *spark = qobject_cast<ZRSparkline *>(table.indexWidget(table.model()->index(0, table.layout().sparkline)));
    // The compact layout hides the sparkline column, so there may be no widget; its size is
    // checked only if there is one.
    if (spark) {
        EXPECT_EQ(spark->size(), ZRSparkline::kGrid);
    }

    IZRTableAdapter *adapter = table.adapter();
    // Three rows have the numbers 0 to 2; one before and one past them must give an invalid value
    // instead of reading outside the list.
    EXPECT_FALSE(adapter->cellValue(-1, 0).isValid());
    EXPECT_FALSE(adapter->cellValue(3, 0).isValid());
    EXPECT_EQ(adapter->cellValue(1, table.layout().price).toString(), QLatin1String("101.000"));
    // A sparkline is drawn by its widget and has no value to show as text.
    EXPECT_FALSE(adapter->cellValue(1, table.layout().sparkline).isValid());
    EXPECT_EQ(adapter->columnCount(), 20);
    table.setColumnLayout(1);
    // The split layout has one column more and shows the name in column 1.
    EXPECT_EQ(adapter->columnCount(), 21);
    EXPECT_EQ(adapter->cellValue(1, 1).toString(), QLatin1String("Name 1"));
}

// The painted metric texts stay readable on every line: the hovered and the
// selected line's background lies under them, not over them.
TEST(WatchListTableColumns, MetricTextsShowOverEveryLineBackground)
{
    ZRWatchListTable table;
    table.setMetrics({QStringLiteral("volume")});
    ZRWatchListViewModel model = rows(4, 1);
    // Index 3 is the volume metric, shown in the column at firstMetric + 1.
    for (ZRWatchListRowSnapshot &r : model.rows)
        r.metricTexts[3] = QStringLiteral("88.88M");
    showTable(table, 640, 300);
    table.setViewModel(model); // row 0 pinned and selected
    const int volume = table.layout().firstMetric + 1;
    ASSERT_FALSE(table.horizontalHeader()->isSectionHidden(volume));

    // The mouse over row 2.
    const QPoint over = table.visualRect(table.model()->index(2, volume)).center();
    // No button is held, so this only hovers: row 2 goes to state 1 while row 0 keeps its selected
    // state 2.
    QMouseEvent move(QEvent::MouseMove, over, table.viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &move);
    ASSERT_EQ(table.rowWidget(2)->state(), 1);
    ASSERT_EQ(table.rowWidget(0)->state(), 2);

    // Takes the viewport together with its child widgets, so a row background lying over the text
    // would hide it in the picture.
    const QImage shot = table.viewport()->grab().toImage();
    const QColor text = zrtest::fixedTokenColour(QStringLiteral("ct-text-h1"));
    const auto textPixels = [&](int row) {
        // Cut to the picture, so no pixel outside it is read.
        const QRect cell = table.visualRect(table.model()->index(row, volume)) & shot.rect();
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += shot.pixelColor(x, y) == text ? 1 : 0;
        return count;
    };
    // The glyphs' inner pixels are the text colour whatever lies under them
    // (their edges blend with it, so the counts differ a little).
    const int plain = textPixels(3);
    ASSERT_GT(plain, 10) << "the text of a line with no background";
    EXPECT_GT(textPixels(2), plain / 2) << "hovered";
    EXPECT_GT(textPixels(0), plain / 2) << "pinned and selected";
    // The hovered line's background is there, around the text.
    const QRect hovered = table.visualRect(table.model()->index(2, volume));
    EXPECT_EQ(shot.pixelColor(hovered.left() + 2, hovered.top() + 4),
              zrtest::fixedTokenColour(QStringLiteral("ct-block-hover")));
}

// The split layout (the watch-list page's) shows a sparkline per row between
// the name and the price; the compact one, beside a chart, has no room for it.
TEST(WatchListTableColumns, SparklinesShowInTheSplitLayout)
{
    ZRWatchListTable table;
    ZRWatchListViewModel model = rows(3);
    for (ZRWatchListRowSnapshot &r : model.rows) {
        r.sparkSeries = {10.0, 10.5, 10.2};
        r.sparkBase = 10.1;
    }
    showTable(table, 900, 300);
    table.setViewModel(model);
    const QHeaderView *header = table.horizontalHeader();
    EXPECT_TRUE(header->isSectionHidden(table.layout().sparkline));

    table.setColumnLayout(1);
    // Lets the table lay out the new columns before positions and widgets are read.
    QApplication::processEvents();
    // Read again after the switch, because the layouts place their columns differently.
    const int spark = table.layout().sparkline;
    ASSERT_FALSE(header->isSectionHidden(spark));
    EXPECT_EQ(header->sectionSize(spark), 100);
    // The name column is 168 wide and the sparkline 100, so the price starts 268 pixels after the
    // name, with nothing in between.
    EXPECT_EQ(header->sectionViewportPosition(spark), header->sectionViewportPosition(table.layout().name) + 168);
    EXPECT_EQ(header->sectionViewportPosition(table.layout().price), header->sectionViewportPosition(spark) + 100);
    const auto *line = qobject_cast<ZRSparkline *>(table.indexWidget(table.model()->index(1, spark)));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->values(), model.rows.at(1).sparkSeries);
    // The cell rectangle and the widget's geometry are both in viewport coordinates, so they can
    // be compared directly.
    EXPECT_TRUE(table.visualRect(table.model()->index(1, spark)).contains(line->geometry()));

    table.setColumnLayout(0);
    EXPECT_TRUE(header->isSectionHidden(table.layout().sparkline));
    // The compact layout makes no sparkline widgets for its rows; those of
    // the split one go with its cells.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(table.findChildren<ZRSparkline *>().isEmpty());
}
