/*
 * Renders a table view into images and reads pixels back to check its colours, and uses synthetic
 * mouse and drop events and recorded paint regions to check how it responds. The fixture loads a
 * colour table with known values, so a pixel can be compared with kSelected, kHover or kGrid. The
 * sample points are worked out from setUpView, which gives 30-pixel rows and columns of 120, 60
 * and 200 pixels; x 250 lies in the third column, whose empty cells put no text in the way.
 * changeRows, rowsRect and PaintedRegion work together to measure how much of the viewport a data
 * change repaints.
 */
#include "ZRTableTestSupport.h"

#include "ZRStdUI/StdUI/IZRTableAdapter.h"
#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRCellTextRenderer.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "common/ZRTestWait.h"

#include <QDataStream>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// These must equal the colours that SetUp writes for ct-block-selected, ct-block-hover and
// ct-line-h4, in that order.
const QColor kSelected(0x33, 0x66, 0xFF);
const QColor kHover(0xEE, 0xEE, 0x00);
const QColor kGrid(0xA0, 0xA0, 0xA0);

ZRTableColumn paintedColumn(int c, int width)
{
    ZRTableColumn col;
    col.column = c;
    col.width = width;
    col.resizeMode = 0;
    return col;
}

// Rows whose first cell is their original number; other cells empty.
void setUpView(ZRTableView &view, int rows, int rowHeight = 30)
{
    view.horizontalHeader()->hide();
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(rowHeight);
    view.setColumns({paintedColumn(0, 120), paintedColumn(1, 60), paintedColumn(2, 200)});
    QList<ZRTableRow> list;
    for (int r = 0; r < rows; ++r)
        list << ZRTableRow{r, QVariant(), QVariant()};
    view.addRows(std::move(list));
    view.resize(300, 300);
}

// Positions in the result are device pixels: a view of 300 by 300 at ratio 1.5 gives an image of
// 450 by 450. The image starts out transparent and the window background is not drawn, so what is
// opaque was painted by the view or its children.
QImage renderAt(QWidget &widget, qreal ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void move(QWidget *viewport, const QPoint &pos)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(viewport->mapToGlobal(pos)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

// setUpView stores the original row number in the first cell, so this list spells out the current
// order of the rows after a move.
QList<int> firstCells(const ZRTableView &view)
{
    QList<int> values;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        values << view.model()->index(r, 0).data(Qt::EditRole).toInt();
    return values;
}

class TablePainting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QByteArray map = zrtest::tableColorMap();
        // Slips the three colours in before the closing tag, so the entries that the support map
        // already has stay available.
        map.replace("</m>", "<color name=\"ct-block-selected\">#3366FF</color>"
                            "<color name=\"ct-block-hover\">#EEEE00</color>"
                            "<color name=\"ct-line-h4\">#A0A0A0</color></m>");
        zrtest::useImageFolder(dir);
        zrtest::loadTables(dir, map, "<s/>", zrtest::iconColors("#0000AA"));
    }
    QTemporaryDir dir;
};

// A custom adapter that keeps the interface's refusing moveRow.
class FixedAdapter : public IZRTableAdapter
{
public:
    qint64 rowCount() const override { return 10; }
    int columnCount() const override { return 3; }
    QVariant cellValue(qint64 row, int) const override { return int(row); }
};

// The regions of a widget's paint events, together.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    QRegion region;
    int paints = 0;

    void clear()
    {
        region = QRegion();
        paints = 0;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Regions add up until clear(), since Qt may deliver one change in several paint events.
        // The filter returns false in each case, so the widget still paints.
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

// Sets the first cell of a row and announces the rows first to last.
void changeRows(ZRTableView &view, int first, int last)
{
    // The cast is unchecked: it fits a view filled by setUpView, not one given another adapter
    // such as FixedAdapter. The cells are written straight into the rows, and one notice then
    // announces the whole run.
    auto *vector = static_cast<VectorTableAdapter *>(view.tableModel()->adapter());
    for (int r = first; r <= last; ++r)
        vector->rowAt(r).setCell(0, 1000 + r);
    view.tableModel()->notifyRowsChanged(first, last);
}

QRect rowsRect(const ZRTableView &view, int first, int last)
{
    // In viewport coordinates, across the full width and down to the end of the last row: rows 2
    // to 3 at 30 pixels cover y 60 to 119 when unscrolled.
    const int top = view.rowViewportPosition(first);
    return QRect(0, top, view.viewport()->width(), view.rowViewportPosition(last) + view.rowHeight(last) - top);
}

} // namespace

TEST_F(TablePainting, SelectionWinsOverHover)
{
    ZRTableView view;
    setUpView(view, 10);
    view.selectRow(2);
    // The hover is set in column 1 but read in column 2, because it colours the whole row. y 75 is
    // in row 2, which is also selected; y 135 is in row 4, which is not.
    ZRTableViewPeer::setHover(view, view.model()->index(2, 1));
    const QImage image = zrtest::grab(view);
    EXPECT_TRUE(zrtest::near(image.pixel(250, 75), kSelected));
    ZRTableViewPeer::setHover(view, view.model()->index(4, 1));
    EXPECT_TRUE(zrtest::near(zrtest::grab(view).pixel(250, 135), kHover));
}

TEST_F(TablePainting, SelectionBorderFollowsThePixelRatioAndHidesGridLines)
{
    ZRTableView view;
    setUpView(view, 10);
    view.selectRow(2); // rows 60 to 89
    const QImage plain = zrtest::grab(view);
    EXPECT_TRUE(zrtest::near(plain.pixel(250, 59), kGrid)) << "without a border the grid line stays";

    view.setRowSelectionBorderColorToken(QStringLiteral("ct-text-trends-red"));
    struct Case { qreal ratio; int top; int thickness; };
    // At 1.5 the row starts at device pixel 60 * 1.5 = 90, and the border is 2 whole pixels thick.
    // The pixel after it must already have the selection colour, so a border that is too thick
    // fails as well as one that is too thin.
    for (const Case &c : {Case{1.0, 60, 1}, Case{1.5, 90, 2}}) {
        const QImage image = renderAt(view, c.ratio);
        const int x = int(250 * c.ratio);
        for (int k = 0; k < c.thickness; ++k)
            EXPECT_TRUE(zrtest::near(image.pixel(x, c.top + k), zrtest::kRise)) << c.ratio << " " << k;
        EXPECT_TRUE(zrtest::near(image.pixel(x, c.top + c.thickness), kSelected)) << c.ratio;
    }
    const QImage bordered = zrtest::grab(view);
    EXPECT_FALSE(zrtest::near(bordered.pixel(250, 59), kGrid)) << "no grid line beside the border";
}

// Where both bars show, the corner between them is the table's surface: no
// framed square of the style.
TEST_F(TablePainting, NothingIsDrawnWhereTheBarsMeet)
{
    ZRTableView view;
    setUpView(view, 40);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QScrollBar *across = view.horizontalScrollBar();
    const QScrollBar *down = view.verticalScrollBar();
    ASSERT_TRUE(across->isVisible() && down->isVisible());
    // The corner takes its x and width from the vertical bar and its y and height from the
    // horizontal one. Both are mapped to the view because a scroll bar's own position is relative
    // to its parent.
    const QRect corner(down->mapTo(&view, QPoint(0, 0)).x(), across->mapTo(&view, QPoint(0, 0)).y(), down->width(),
                       across->height());
    ASSERT_FALSE(corner.isEmpty());
    const QImage image = zrtest::grab(view);
    // The reference is the corner's own centre, so the test asks for one even colour, whatever
    // that colour is.
    const QRgb inside = image.pixel(corner.center());
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            ASSERT_EQ(image.pixel(x, y), inside) << "at " << x << "," << y;
}

TEST_F(TablePainting, EmptyBackgroundTokenLeavesViewportUnfilled)
{
    ZRTableView view;
    setUpView(view, 3);
    // Three rows end at y 90, so y 200 is bare background: opaque with the default token, fully
    // transparent once the token is empty.
    EXPECT_EQ(qAlpha(zrtest::grab(view).pixel(250, 200)), 255);
    view.setBackgroundColorToken(QString());
    EXPECT_EQ(qAlpha(zrtest::grab(view).pixel(250, 200)), 0);
    EXPECT_FALSE(view.horizontalHeader()->autoFillBackground());
    EXPECT_FALSE(view.horizontalHeader()->viewport()->autoFillBackground());
}

TEST_F(TablePainting, FrozenDividerOnlyOnceScrolled)
{
    ZRTableView view;
    setUpView(view, 10);
    // At a width of 200 the 380 pixels of columns can scroll. x 119 is the last pixel of the
    // frozen column, where the divider is drawn.
    view.resize(200, 300);
    auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(view.horizontalHeader());
    header->setFrozenColumnCount(1);
    view.setFrozenDividerScrollOnly(true);
    EXPECT_TRUE(header->frozenDividerScrollOnly());
    view.show();
    const QColor divider(0x00, 0xFF, 0xFF);
    EXPECT_FALSE(zrtest::near(zrtest::grab(view).pixel(119, 280), divider));
    view.horizontalScrollBar()->setValue(40);
    EXPECT_TRUE(zrtest::near(zrtest::grab(view).pixel(119, 280), divider));

    // One flag for both dividers: set on the header alone, it rules the view's too.
    view.horizontalScrollBar()->setValue(0);
    header->setFrozenDividerScrollOnly(false);
    EXPECT_FALSE(view.frozenDividerScrollOnly());
    EXPECT_TRUE(zrtest::near(zrtest::grab(view).pixel(119, 280), divider));
}

TEST_F(TablePainting, EmptyStateBelowTheHeaderAndKeptWhenSetAgain)
{
    ZRTableView view;
    view.resize(400, 300);
    view.show();
    ZREmptyState *panel = view.emptyState();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(zrtest::waitFor([&] { return panel->isVisible(); }));
    EXPECT_EQ(panel->geometry().top(), view.horizontalHeader()->height());

    QPointer<ZREmptyState> guard = panel;
    // Setting the panel that is already in place must not delete it as the old one.
    view.setEmptyState(panel);
    EXPECT_FALSE(guard.isNull());
    EXPECT_EQ(view.emptyState(), panel);

    // Taking the panel hands it to the caller: the null set afterwards must not delete it, and the
    // test frees it itself.
    ZREmptyState *taken = view.takeEmptyState();
    view.setEmptyState(nullptr);
    EXPECT_FALSE(guard.isNull());
    EXPECT_EQ(view.emptyState(), nullptr);
    delete taken;
}

TEST_F(TablePainting, MouseHoverAndEmptyArea)
{
    ZRTableView view;
    setUpView(view, 10);
    view.resize(500, 300); // columns end at 380
    view.show();
    QSignalSpy enter(&view, &ZRTableView::enterIndex);
    QSignalSpy leave(&view, &ZRTableView::leaveIndex);
    // Both points are in row 2, in columns 1 and 2. Entering is reported by row, so the second
    // move adds no signal and there is no leave.
    move(view.viewport(), QPoint(130, 75));
    EXPECT_EQ(enter.count(), 1);
    move(view.viewport(), QPoint(250, 75));
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(leave.count(), 0);

    QSignalSpy clicked(&view, &ZRTableView::emptyAreaClicked);
    // x 450 is right of the last column, but y 135 still belongs to row 4: the signal carries that
    // row and the press selects it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(450, 135), QPointF(view.viewport()->mapToGlobal(QPoint(450, 135))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &press);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 4);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(4, QModelIndex()));
    EXPECT_FALSE(view.isDragging());
}

TEST_F(TablePainting, DropMovesRowsOfOwnDragsOnly)
{
    struct Case { int from; int onto; QList<int> firstFive; };
    // A drop puts the row just above its target. From 5 onto 2 it lands at 2; from 3 onto 4 it
    // already stands just above row 4, so nothing moves, though the drop is still accepted.
    const QList<Case> cases = {
        {2, 5, {0, 1, 3, 4, 2}}, // lands at 4: just above the row that was at 5
        {5, 2, {0, 1, 5, 2, 3}},
        {3, 3, {0, 1, 2, 3, 4}},
        {3, 4, {0, 1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        // Each case needs a new view, since a drop changes the order that the next one would start
        // from.
        ZRTableView view;
        setUpView(view, 10);
        QMimeData *mime = ZRTableViewPeer::beginDrag(view, {view.model()->index(c.from, 0)});
        EXPECT_TRUE(ZRTableViewPeer::drop(view, mime, QPoint(20, c.onto * 30 + 10))) << c.from << "->" << c.onto;
        EXPECT_EQ(firstCells(view).mid(0, 5), c.firstFive) << c.from << "->" << c.onto;
        delete mime;
    }

    ZRTableView view;
    setUpView(view, 10);
    view.resize(300, 400);
    const QList<int> before = firstCells(view);
    // Below the last row: no cell under the pointer.
    QMimeData *own = ZRTableViewPeer::beginDrag(view, {view.model()->index(1, 0)});
    EXPECT_FALSE(ZRTableViewPeer::drop(view, own, QPoint(20, 350)));
    delete own;
    // A payload starting with -1.
    QByteArray negative;
    QDataStream(&negative, QIODevice::WriteOnly) << qint32(-1) << qint32(3);
    QMimeData *bad = ZRTableViewPeer::beginDrag(view, {});
    bad->setData(ZRTableModel::dragDropFormat(), negative);
    EXPECT_FALSE(ZRTableViewPeer::drop(view, bad, QPoint(20, 40)));
    delete bad;
    // A row dragged out of another table carries that table's row number.
    ZRTableView other;
    setUpView(other, 10);
    // Row 1 exists in both tables, so the number alone would pass; the drop has to be refused
    // because of where it comes from.
    QMimeData *foreign = ZRTableViewPeer::beginDrag(other, {other.model()->index(1, 0)});
    EXPECT_FALSE(ZRTableViewPeer::drop(view, foreign, QPoint(20, 130)));
    delete foreign;
    EXPECT_EQ(firstCells(view), before);

    ZRTableView custom;
    setUpView(custom, 0);
    // Rows 1 and 4 both exist in this adapter and the drag is the table's own, so the refusal
    // comes from moveRow, and drop has to pass it on.
    custom.setAdapter(std::make_unique<FixedAdapter>());
    QMimeData *refused = ZRTableViewPeer::beginDrag(custom, {custom.model()->index(1, 0)});
    EXPECT_FALSE(ZRTableViewPeer::drop(custom, refused, QPoint(20, 130)));
    delete refused;

    custom.setRowReorderEnabled(false);
    EXPECT_FALSE(custom.dragEnabled());
    custom.setRowReorderEnabled(true);
    EXPECT_TRUE(custom.dragEnabled());
}

TEST_F(TablePainting, DragImageIsTheFirstCell)
{
    ZRTableView view;
    setUpView(view, 10, 32);
    QRect rect;
    const QPixmap pixmap = ZRTableViewPeer::dragImage(view, {view.model()->index(3, 0)}, &rect);
    EXPECT_EQ(pixmap.size(), QSize(120, 32));
    EXPECT_EQ(QPoint(rect.width() / 2, rect.height() / 2), QPoint(60, 16));
}

TEST(TableDragPayload, FirstRowOfThePayload)
{
    ZRTableModel model;
    model.setAdapter(std::make_unique<VectorTableAdapter>());
    auto *vector = static_cast<VectorTableAdapter *>(model.adapter());
    vector->setColumnCount(3);
    for (int r = 0; r < 10; ++r)
        vector->addRow(ZRTableRow{r, r, r});
    // Row 3 is given twice, through columns 0 and 2, but written once. The payload is just the two
    // row numbers, eight bytes, with no count in front.
    const QByteArray payload =
        ZRTableModel::encodeRows({model.index(3, 0), model.index(3, 2), model.index(7, 0)});
    QDataStream stream(payload);
    qint32 a = 0, b = 0;
    stream >> a >> b;
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 7);
    EXPECT_TRUE(stream.atEnd());
    EXPECT_EQ(ZRTableModel::firstEncodedRow(payload), 3);
    // Three bytes are too few for a 32-bit number, so there is no first row to read and the answer
    // is -1, as for an empty payload.
    EXPECT_EQ(ZRTableModel::firstEncodedRow(payload.left(3)), -1);
    EXPECT_EQ(ZRTableModel::firstEncodedRow(QByteArray()), -1);
}

// Changed rows off screen cost no painting; changed rows on screen repaint
// themselves only, and rows changed off screen show their values once
// scrolled to.
TEST_F(TablePainting, ChangedRowsRepaintOnlyWhereTheyShow)
{
    ZRTableView view;
    setUpView(view, 200);
    PaintedRegion painted(view.viewport());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(waitUntil([&] { return painted.paints > 0; }));
    // Flushes paint events still queued from showing the window, so they are not counted for the
    // first case.
    QCoreApplication::processEvents();

    const struct
    {
        int offFirst, offLast, onFirst, onLast;
    } cases[] = {{150, 151, 2, 3}, {160, 160, 4, 4}, {199, 199, 0, 9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.onFirst);
        painted.clear();
        // The off-screen rows change first, and the visible ones then give the wait something to
        // end on. Had the first change painted too, the region would reach outside the visible run
        // and fail the check below.
        changeRows(view, c.offFirst, c.offLast);
        changeRows(view, c.onFirst, c.onLast);
        ASSERT_TRUE(waitUntil([&] { return painted.paints > 0; }));
        // Qt repaints the grid line below the rows with them.
        EXPECT_TRUE(rowsRect(view, c.onFirst, c.onLast).adjusted(0, 0, 0, 1).contains(painted.region.boundingRect()));
    }
    view.scrollTo(view.model()->index(150, 0), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(view.indexAt(QPoint(5, 5)).row(), 150);
    // Row 150 was changed by the first case while it was out of sight: 1000 + 150 = 1150.
    EXPECT_EQ(view.indexAt(QPoint(5, 5)).data(Qt::EditRole).toInt(), 1150);

    // Off screen but among the open widget cells: the cell takes the value.
    ZRTableView cells;
    setUpView(cells, 200);
    ZRTableColumn editable = paintedColumn(0, 120);
    editable.delegate = new ZRCellTextRenderer(&cells);
    editable.widgetFactory = [](QWidget *parent) { return new QLineEdit(parent); };
    cells.setColumns({editable, paintedColumn(1, 60), paintedColumn(2, 200)});
    cells.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cells));
    // Row 25 starts at y 750, far below the 300-pixel viewport, but is near enough to the visible
    // rows to have an open widget.
    auto *offScreen = qobject_cast<QLineEdit *>(cells.indexWidget(cells.model()->index(25, 0)));
    ASSERT_TRUE(offScreen);
    ASSERT_GE(cells.rowViewportPosition(25), cells.viewport()->height());
    EXPECT_EQ(offScreen->text(), QStringLiteral("25"));
    changeRows(cells, 25, 26);
    EXPECT_EQ(offScreen->text(), QStringLiteral("1025"));
}

// Frozen rows stay on screen however far the rows scroll: a changed run that
// starts among them repaints them where they stay.
TEST_F(TablePainting, ChangedFrozenRowsRepaintWhereTheyStay)
{
    ZRTableView view;
    setUpView(view, 200);
    view.setFrozenRowCount(2);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.verticalScrollBar()->setValue(100);
    // With the bar at row 100, rows 2 to 50 are out of sight above, while the frozen rows 0 and 1
    // keep the top 60 pixels.
    ASSERT_GE(view.indexAt(QPoint(5, 150)).row(), 50);
    PaintedRegion painted(view.viewport());
    QCoreApplication::processEvents();

    const struct
    {
        int first, last;
    } cases[] = {{1, 50}, {0, 1}, {1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first * 1000 + c.last);
        painted.clear();
        changeRows(view, c.first, c.last);
        ASSERT_TRUE(waitUntil([&] { return painted.paints > 0; }, 2000));
        // The place comes from visualRect(), which gives a frozen row where it stays on screen.
        // For the run 1 to 50 that is y 30, so the strip to be covered is y 30 to 59.
        const int top = view.visualRect(view.model()->index(c.first, 0)).top();
        const QRect frozen(0, top, view.viewport()->width(), 60 - top);
        // The painted region must cover the whole strip and may be larger, the opposite bound to
        // the one for ordinary rows, where it must not exceed the changed run.
        EXPECT_TRUE(QRegion(frozen).subtracted(painted.region).isEmpty()) << painted.region.boundingRect().top();
    }
}
