/*
 * Drives a table view built in code and checks where it places rows and columns and which rows
 * hold live cell widgets. Most tests fix the row height and view size through plainLayout, add
 * columns and rows, show the view, move its scroll bars and compare hits, rectangles and widget
 * sets with numbers worked out by hand. Vertical bar values count rows while horizontal ones count
 * pixels, and the expected numbers rest on both. Where rows come and go, the widgets found by
 * index are compared with the record that ZRTableViewPeer exposes, so the two cannot drift apart
 * unnoticed.
 */
#include "ZRTableTestSupport.h"

#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRDefaultDelegate.h"
#include "ZRStdUI/StdUI/ZRCellTextRenderer.h"
#include "ZRStdUI/StdUI/ZRSwitch.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

ZRTableColumn plainColumn(int c, int width)
{
    ZRTableColumn col;
    col.column = c;
    col.title = QStringLiteral("C%1").arg(c);
    col.width = width;
    col.resizeMode = 0;
    return col;
}

ZRTableColumn switchColumn(ZRTableView &view, int c, int width)
{
    ZRTableColumn col = plainColumn(c, width);
    col.delegate = new ZRCellTextRenderer(&view);
    col.widgetFactory = [](QWidget *parent) { return new ZRSwitch(parent); };
    return col;
}

void fillRows(ZRTableView &view, int rows, int columns)
{
    QList<ZRTableRow> list;
    for (int r = 0; r < rows; ++r) {
        ZRTableRow row;
        for (int c = 0; c < columns; ++c)
            row.cells << QVariant(r);
        list << row;
    }
    view.addRows(std::move(list));
}

// Header hidden and bars off, so the viewport is the view's own rectangle.
void plainLayout(ZRTableView &view, int rowHeight, const QSize &size)
{
    view.horizontalHeader()->hide();
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed sections keep each row at exactly rowHeight, which lets the tests turn a pixel into a
    // row by division: at 30 pixels a row, y 75 is in row 2 of an unscrolled view.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(rowHeight);
    view.resize(size);
}

// Asks for an index widget in each model row, on screen or not, so a widget left open far outside
// the expected window shows up in the set too.
QSet<int> rowsWithWidgets(const ZRTableView &view, int column)
{
    QSet<int> rows;
    for (int r = 0; r < view.model()->rowCount(); ++r) {
        if (view.indexWidget(view.model()->index(r, column)))
            rows.insert(r);
    }
    return rows;
}

QSet<int> rangeSet(int first, int last)
{
    QSet<int> rows;
    for (int r = first; r <= last; ++r)
        rows.insert(r);
    return rows;
}

// Rows that can be inserted and removed anywhere; each cell shows its row.
class RowCountAdapter : public IZRTableAdapter
{
public:
    qint64 rowCount() const override { return rows; }
    int columnCount() const override { return 2; }
    QVariant cellValue(qint64 row, int) const override { return int(row); }
    // The count changes before the notice goes out, so a listener that calls rowCount() from the
    // notice reads the new total. remove() keeps the same order.
    void insert(qint64 first, qint64 count)
    {
        rows += count;
        notifyRowsInserted(first, count);
    }
    void remove(qint64 first, qint64 count)
    {
        rows -= count;
        notifyRowsRemoved(first, count);
    }
    qint64 rows = 0;
};

class TableGeometry : public zrtest::TableFixture
{
};

} // namespace

TEST_F(TableGeometry, WidgetCellsFollowTheVisibleRows)
{
    ZRTableView view;
    plainLayout(view, 20, QSize(300, 390)); // rows 100 to 119 once scrolled to 100
    view.setColumns({plainColumn(0, 80), switchColumn(view, 1, 80)});
    fillRows(view, 1000, 2);
    EXPECT_TRUE(ZRTableViewPeer::openWidgetRows(view).isEmpty()) << "a hidden table builds no widget cells";
    view.show();
    // QScrollBar clamps setValue to its range, so the rows must be in place and the view laid out
    // by show() before the jump to 100.
    view.verticalScrollBar()->setValue(100);
    EXPECT_EQ(view.visibleRowRange(), std::make_pair(100, 119));
    // The 390 pixels hold 19 and a half rows, and the half row counts, hence 100 to 119. Twenty
    // more rows are open on each side: 100 - 20 = 80 and 119 + 20 = 139.
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(80, 139));
    EXPECT_NE(qobject_cast<ZRSwitch *>(view.indexWidget(view.model()->index(100, 1))), nullptr);

    view.verticalScrollBar()->setValue(500);
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(480, 539));

    view.setFrozenRowCount(2);
    view.verticalScrollBar()->setValue(700);
    // Frozen rows 0 and 1 stay in view wherever the bar stands, so they keep widgets although the
    // window has moved to row 700. Row 500, from the earlier position, must have closed.
    const QSet<int> rows = rowsWithWidgets(view, 1);
    EXPECT_TRUE(rows.contains(0) && rows.contains(1));
    EXPECT_TRUE(rows.contains(700) && !rows.contains(500));

    // The same column without a factory has to close its open widgets, and the scroll that follows
    // must not open new ones.
    view.setColumns({plainColumn(0, 80), plainColumn(1, 80)});
    EXPECT_TRUE(rowsWithWidgets(view, 1).isEmpty());
    EXPECT_TRUE(ZRTableViewPeer::openWidgetRows(view).isEmpty());
    view.verticalScrollBar()->setValue(10);
    EXPECT_TRUE(rowsWithWidgets(view, 1).isEmpty());
}

// A narrower window of open rows, and the widgets of rows that close serve
// the rows that open, across a scroll step and a model reset alike.
TEST_F(TableGeometry, WidgetCellsKeepSparesForReuse)
{
    ZRTableView view;
    plainLayout(view, 20, QSize(300, 390));
    int built = 0;
    ZRTableColumn cells = switchColumn(view, 1, 80);
    cells.widgetFactory = [&built](QWidget *parent) {
        ++built;
        return new ZRSwitch(parent);
    };
    view.setColumns({plainColumn(0, 80), cells});
    view.setWidgetCellMarginRows(2);
    auto *renderer = static_cast<ZRDefaultDelegate *>(view.itemDelegateForColumn(1));
    // With a margin of 2 the window is 20 + 4 = 24 rows. Forty spares are more than can close in
    // one jump, so no widget has to be thrown away between the steps below.
    renderer->setSpareWidgetLimit(40);
    auto *adapter = new RowCountAdapter;
    view.setAdapter(std::unique_ptr<IZRTableAdapter>(adapter));
    adapter->insert(0, 1000);
    view.show();
    view.verticalScrollBar()->setValue(100);
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(98, 121));
    const int opened = built;

    // One step closes row 98 and opens row 122. The jump to 300 shares no row with the old window,
    // so all 24 widgets close and serve again.
    view.verticalScrollBar()->setValue(101);
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(99, 122));
    view.verticalScrollBar()->setValue(300);
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(298, 321));
    adapter->notifyAllChanged();
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(298, 321));
    EXPECT_EQ(built, opened) << "closed cells' widgets are reused";

    // Set directly, without a removal notice, so the view learns of the shorter table through the
    // reset alone while its bar still stands at 300.
    adapter->rows = 100; // the offset now lies past the last row
    adapter->notifyAllChanged();
    EXPECT_LE(rowsWithWidgets(view, 1).size(), 24) << "never a widget for every row";
    QCoreApplication::processEvents(); // the view's delayed layout clamps the bar
    // 100 rows are 2000 pixels, and the last 390 begin at 1610, inside row 80. The window thus
    // starts at 80 - 2 = 78 and is cut off at the last row, 99.
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(78, 99));

    renderer->setSpareWidgetLimit(0);
    // The new window, rows 8 to 31, shares nothing with 78 to 99, so with the limit at 0 the
    // factory has to run again.
    view.verticalScrollBar()->setValue(10);
    EXPECT_GT(built, opened) << "without spares each opened cell builds its widget";
}

// Cell widgets are recycled in no row order: the window's activation must not
// focus one of them and pull the view to its row; a clicked cell that scrolls
// out leaves the keyboard with the view.
TEST_F(TableGeometry, FocusedWidgetCellsNeverScrollTheView)
{
    ZRTableView view;
    plainLayout(view, 20, QSize(300, 390));
    view.setColumns({plainColumn(0, 80), switchColumn(view, 1, 80)});
    view.setWidgetCellMarginRows(2);
    auto *adapter = new RowCountAdapter;
    view.setAdapter(std::unique_ptr<IZRTableAdapter>(adapter));
    adapter->insert(0, 1000);
    view.show();
    view.verticalScrollBar()->setValue(100);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_EQ(view.verticalScrollBar()->value(), 100) << "activation focuses no cell";

    // Row 105 is visible with the bar at 100 but outside the window of 198 to 221 once it is at
    // 200, so the widget that holds the focus has to close.
    QWidget *clicked = view.indexWidget(view.model()->index(105, 1));
    ASSERT_TRUE(clicked);
    clicked->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(clicked->hasFocus());
    view.verticalScrollBar()->setValue(200);
    EXPECT_EQ(view.verticalScrollBar()->value(), 200);
    EXPECT_TRUE(view.hasFocus()) << "the view keeps the keyboard when its cell closes";
}

// Qt moves the open editors and the hover with their rows; the window of
// widget cells must still be exactly the rows around the visible ones.
TEST_F(TableGeometry, WidgetCellsAndHoverFollowInsertedAndRemovedRows)
{
    ZRTableView view;
    plainLayout(view, 20, QSize(300, 390)); // rows 0 to 19 at the top
    auto owned = std::make_unique<RowCountAdapter>();
    RowCountAdapter *rows = owned.get();
    rows->rows = 1000;
    view.setAdapter(std::move(owned));
    view.setColumns({plainColumn(0, 80), switchColumn(view, 1, 80)});
    view.show();
    ASSERT_EQ(rowsWithWidgets(view, 1), rangeSet(0, 39));

    ZRTableViewPeer::setHover(view, view.model()->index(5, 1));
    // The open editors move from rows 0 to 39 to rows 3 to 42, so rows 0 to 2 have to open and 40
    // to 42 have to close. The hover goes from 5 to 8.
    rows->insert(0, 3);
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(0, 39)) << "the new top rows get widgets, row 40 none";
    EXPECT_EQ(ZRTableViewPeer::openWidgetRows(view), rangeSet(0, 39));
    EXPECT_EQ(view.hoverIndex().row(), 8) << "the hover moves with its row";

    // Here the editors of rows 5 to 39 slide up to 0 to 34, which leaves 35 to 39 to be opened.
    rows->remove(0, 5);
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(0, 39)) << "the last rows of the window keep their widgets";
    EXPECT_EQ(ZRTableViewPeer::openWidgetRows(view), rangeSet(0, 39));
    EXPECT_EQ(view.hoverIndex().row(), 3);
    // Rows 2 to 5 go, the hovered row 3 among them, so the hover has no row left to follow.
    rows->remove(2, 4);
    EXPECT_FALSE(view.hoverIndex().isValid()) << "the hovered row is gone";
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(0, 39));

    view.verticalScrollBar()->setValue(100);
    ASSERT_EQ(rowsWithWidgets(view, 1), rangeSet(80, 139));
    // Inserts above the window leave the bar at 100 but push the open editors down ten rows each
    // time. Those that pass row 139 must close, and the gap that opens at row 80 must be filled.
    for (int i = 0; i < 3; ++i)
        rows->insert(50, 10);
    EXPECT_EQ(view.visibleRowRange(), std::make_pair(100, 119));
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(80, 139)) << "editors pushed below the window are closed";
    // The removal carries the editors from 80 to 139 up to 20 to 79, wholly outside the window, so
    // the entire set has to be replaced.
    rows->remove(0, 60);
    EXPECT_EQ(rowsWithWidgets(view, 1), rangeSet(80, 139));
    EXPECT_EQ(ZRTableViewPeer::openWidgetRows(view), rangeSet(80, 139));
}

TEST_F(TableGeometry, FrozenColumnsHitAndPlaceAtAnyOffset)
{
    ZRTableView view;
    plainLayout(view, 30, QSize(400, 300));
    view.setColumns({plainColumn(0, 80), plainColumn(1, 60), plainColumn(2, 100), plainColumn(3, 300),
                     plainColumn(4, 300)});
    fillRows(view, 1000, 5);
    auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(view.horizontalHeader());
    header->setFrozenColumnCount(3);
    view.show();
    // Columns 0 to 2 are frozen and take 80 + 60 + 100 pixels, so column 2 covers x 140 to 239 and
    // the point at 150 must hit it at each offset.
    for (int offset : {0, 120, 300}) {
        view.horizontalScrollBar()->setValue(offset);
        EXPECT_EQ(view.indexAt(QPoint(150, 10)).column(), 2) << offset;
        EXPECT_EQ(view.visualRect(view.model()->index(0, 2)).x(), 140) << offset;
    }

    // Scrolling to a frozen column's cell far down moves vertically only.
    view.horizontalScrollBar()->setValue(120);
    view.scrollTo(view.model()->index(800, 0));
    EXPECT_EQ(view.horizontalScrollBar()->value(), 120);
    EXPECT_GT(view.verticalScrollBar()->value(), 700);

    // An anchored child of the viewport keeps its x through sideways scrolls.
    auto *anchored = new QWidget(view.viewport());
    anchored->setGeometry(12, 40, 20, 20);
    anchored->show();
    // QWidget::scroll() moves the children of the widget it scrolls; registering the child tells
    // the view to hold its place against that.
    view.addViewportAnchoredWidget(anchored);
    for (int offset : {10, 200, 0}) {
        view.horizontalScrollBar()->setValue(offset);
        EXPECT_EQ(anchored->x(), 12) << offset;
    }
}

TEST_F(TableGeometry, FrozenRowsStayOnTop)
{
    ZRTableView view;
    plainLayout(view, 30, QSize(300, 300));
    view.setColumns({plainColumn(0, 80)});
    fillRows(view, 100, 1);
    view.setFrozenRowCount(-3);
    EXPECT_EQ(view.frozenRowCount(), 0);
    view.setFrozenRowCount(2);
    view.show();
    view.verticalScrollBar()->setValue(3); // 90 pixels
    // The frozen strip covers the top 60 pixels, so y 45 is row 1 and not row 4, which is scrolled
    // beneath it. Below the strip y 75 is content pixel 75 + 90 = 165, in row 5.
    EXPECT_EQ(view.indexAt(QPoint(10, 45)).row(), 1);
    EXPECT_EQ(view.indexAt(QPoint(10, 75)).row(), 5);
    EXPECT_EQ(view.visualRect(view.model()->index(1, 0)).y(), 30);
    EXPECT_EQ(view.visibleRowRange().first, 0);
}

TEST_F(TableGeometry, ScrollBandKeepsWidgetsOffFrozenColumnsAndPassesInput)
{
    ZRTableView view;
    plainLayout(view, 30, QSize(300, 300));
    view.setColumns({plainColumn(0, 100), plainColumn(1, 200), switchColumn(view, 2, 100), plainColumn(3, 300)});
    fillRows(view, 50, 4);
    qobject_cast<ZRTableViewHorizontalHeader *>(view.horizontalHeader())->setFrozenColumnCount(1);
    view.show();
    QWidget *band = ZRTableViewPeer::scrollBand(view);
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());
    // Column 2 starts at x 300, just past the right edge of the view, yet its widget exists: the
    // window of open cells goes by rows.
    QWidget *cell = view.indexWidget(view.model()->index(0, 2));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->parentWidget(), band);
    EXPECT_FALSE(band->mask().contains(QPoint(50, 10))) << "the frozen strip is masked out";

    view.horizontalScrollBar()->setValue(250); // the switch column now lies at 50 to 150
    // The band does not move with the columns, so its coordinates are those of the viewport; the
    // points sent to it below rely on that.
    EXPECT_EQ(band->pos(), QPoint(0, 0));
    // The widget may lie under the frozen strip, but the band's mask keeps it from painting there.
    const QImage image = zrtest::grab(view);
    const QRect frozenCell = view.visualRect(view.model()->index(0, 0));
    const QRect onViewport(cell->mapTo(view.viewport(), QPoint()), cell->size());
    ASSERT_TRUE(onViewport.intersects(frozenCell));
    {
        // The same view without the widget is the reference: a pixel that differs from it was
        // painted by the widget. The widget is shown again so the view ends up as it was.
        const QImage bare = [&] {
            cell->hide();
            QImage i = zrtest::grab(view);
            cell->show();
            return i;
        }();
        const QRect overlap = onViewport & frozenCell;
        for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
            for (int x = overlap.left(); x <= overlap.right(); ++x)
                ASSERT_EQ(image.pixel(x, y), bare.pixel(x, y)) << x << "," << y;
        }
        // ...while its part beside the frozen strip is drawn.
        const QRect shown = onViewport.intersected(QRect(100, 0, 200, 300));
        bool drawn = false;
        for (int y = shown.top(); y <= shown.bottom() && !drawn; ++y) {
            for (int x = shown.left(); x <= shown.right() && !drawn; ++x)
                drawn = image.pixel(x, y) != bare.pixel(x, y);
        }
        EXPECT_TRUE(drawn);
    }

    // Input over the band reaches the table.
    const QPoint inBand(150, 45); // column 1, inside the band
    // Sent straight to the band, so the table can react only if the band passes the events on. y
    // 45 lies in row 1, which covers 30 to 59.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(inBand), QPointF(band->mapToGlobal(inBand)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(band, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(inBand), QPointF(band->mapToGlobal(inBand)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(band, &release);
    EXPECT_EQ(view.currentIndex().row(), 1);
    const int before = view.verticalScrollBar()->value();
    QWheelEvent wheel(QPointF(inBand), QPointF(band->mapToGlobal(inBand)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(band, &wheel);
    EXPECT_GT(view.verticalScrollBar()->value(), before);
}

// A cell opened while the band is up is made in it: moving a new widget to
// another parent would polish it twice.
TEST_F(TableGeometry, WidgetCellsOfScrollingColumnsAreMadeInTheBand)
{
    ZRTableView view;
    plainLayout(view, 30, QSize(300, 300));
    QList<QWidget *> parents;
    ZRTableColumn cells = plainColumn(2, 100);
    cells.delegate = new ZRCellTextRenderer(&view);
    cells.widgetFactory = [&parents](QWidget *parent) {
        parents.append(parent);
        return new ZRSwitch(parent);
    };
    view.setColumns({plainColumn(0, 100), plainColumn(1, 200), cells, plainColumn(3, 300)});
    fillRows(view, 200, 4);
    qobject_cast<ZRTableViewHorizontalHeader *>(view.horizontalHeader())->setFrozenColumnCount(1);
    view.show();
    QWidget *band = ZRTableViewPeer::scrollBand(view);
    ASSERT_NE(band, nullptr);
    // Forgets the parents of the cells opened by show(), so the list holds the calls made by the
    // jump alone. The check that it is not empty keeps the loop below from passing on nothing.
    parents.clear();
    view.scrollTo(view.model()->index(150, 2), QAbstractItemView::PositionAtTop);
    ASSERT_FALSE(parents.isEmpty());
    for (QWidget *parent : std::as_const(parents))
        EXPECT_EQ(parent, band);
    QWidget *cell = view.indexWidget(view.model()->index(152, 2));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->parentWidget(), band);
    EXPECT_TRUE(cell->isVisible());
    EXPECT_TRUE(view.visualRect(view.model()->index(152, 2)).contains(cell->geometry().center()));
}

TEST_F(TableGeometry, GridSpansAndSeals)
{
    ZRTableView view;
    view.setGridSpan(2, 1, 1, 1);
    EXPECT_EQ(view.gridRowSpan(2, 1), 1);
    // Covers rows 2 to 4 and columns 1 to 2. A covered cell such as (4, 2) answers with the size
    // of the whole span, and (5, 1), just below it, with 1.
    view.setGridSpan(2, 1, 3, 2);
    EXPECT_EQ(view.gridRowSpan(4, 2), 3);
    EXPECT_EQ(view.gridColumnSpan(2, 1), 2);
    EXPECT_EQ(view.gridRowSpan(5, 1), 1);
    view.clearGridSpan();
    EXPECT_EQ(view.gridColumnSpan(2, 1), 1);

    // A QPointer turns null when its widget is deleted. Setting the same seal a second time must
    // not delete it as if it were being replaced.
    QPointer<QWidget> seal = new QWidget;
    view.setColumnSealWidget(3, seal);
    view.setColumnSealWidget(3, seal);
    ASSERT_FALSE(seal.isNull());
    EXPECT_EQ(view.columnSealWidget(3), seal.data());
    EXPECT_EQ(seal->parentWidget(), view.viewport());
    QPointer<QWidget> other = new QWidget;
    // A different widget replaces the seal and deletes the old one, while a null one clears the
    // column and leaves the widget alive.
    view.setColumnSealWidget(3, other);
    EXPECT_TRUE(seal.isNull());
    view.setColumnSealWidget(3, nullptr);
    EXPECT_FALSE(other.isNull());
    EXPECT_EQ(view.columnSealWidget(3), nullptr);
}
