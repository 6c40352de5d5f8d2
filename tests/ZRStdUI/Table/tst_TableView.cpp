/*
 * Tests the table view as a whole: its parts, its rows and columns, and sorting by clicks on the
 * header. Row calls on the view go to a vector adapter, column records are spread over the header,
 * the delegates and the model's titles, and clicks lead to a sort in the adapter. ZRTableViewPeer
 * gives the tests a hovered cell to set and a per-column widget flag to read. The small fill,
 * columnValues and clickSection functions serve the sorting tests.
 */
#include "ZRTableTestSupport.h"

#include "common/ZRHeaderClick.h"

#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRCellTextRenderer.h"
#include "ZRStdUI/StdUI/ZRHeaderSectionDelegate.h"
#include "ZRStdUI/StdUI/ZRItemModel.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Global because a Qt message handler is a plain function and carries no context of its own.
QStringList g_warnings;

void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// An adapter of its own kind that counts sort calls.
class CountingAdapter : public IZRTableAdapter
{
public:
    qint64 rowCount() const override { return 2; }
    int columnCount() const override { return 2; }
    QVariant cellValue(qint64 row, int column) const override { return int(row * 10 + column); }
    bool sort(int, Qt::SortOrder) override
    {
        ++sorts;
        return false;
    }
    int sorts = 0;
};

ZRTableColumn column(int c, bool sortable = true)
{
    ZRTableColumn col;
    col.column = c;
    col.title = QStringLiteral("C%1").arg(c);
    col.sortable = sortable;
    // Mode 0 is the interactive one, so a column keeps the width it is given and is not stretched.
    col.resizeMode = 0;
    return col;
}

class TableView : public zrtest::TableFixture
{
};

} // namespace

TEST_F(TableView, ConstructionAndRows)
{
    ZRTableView view;
    EXPECT_NE(qobject_cast<ZRTableViewHorizontalHeader *>(view.horizontalHeader()), nullptr);
    EXPECT_TRUE(view.verticalHeader()->isHidden());
    EXPECT_NE(qobject_cast<ZRScrollBar *>(view.verticalScrollBar()), nullptr);
    EXPECT_NE(qobject_cast<ZRScrollBar *>(view.horizontalScrollBar()), nullptr);
    EXPECT_TRUE(view.isSortingEnabled());
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_NE(qobject_cast<ZRCellTextRenderer *>(view.itemDelegate()), nullptr);
    ASSERT_NE(view.tableModel(), nullptr);
    auto *vector = dynamic_cast<VectorTableAdapter *>(view.adapter());
    ASSERT_NE(vector, nullptr) << "a new view holds an empty vector adapter";
    EXPECT_EQ(vector->rowCount(), 0);

    view.addRow(ZRTableRow{1, QStringLiteral("two"), 3.5});
    EXPECT_EQ(view.model()->columnCount(), 3);
    EXPECT_EQ(view.model()->rowCount(), 1);
    const QModelIndex cell = view.model()->index(0, 2);
    EXPECT_EQ(view.model()->data(cell, 257), view.model()->data(cell, Qt::DisplayRole));

    QSignalSpy inserted(view.model(), &QAbstractItemModel::rowsInserted);
    QList<ZRTableRow> rows;
    rows.reserve(200000);
    for (int i = 0; i < 200000; ++i)
        rows.append(ZRTableRow{i});
    // Inserting row by row would give 200000 signals; the block must give one. With the row added
    // before, the total is 200001.
    view.addRows(std::move(rows));
    EXPECT_EQ(inserted.count(), 1) << "one insertion for the whole block";
    EXPECT_EQ(view.model()->rowCount(), 200001);
    view.removeRow(0);
    EXPECT_EQ(view.model()->rowCount(), 200000);

    ZRTableView columnsFirst;
    // Columns may come before any row: the adapter is widened to match, and addColumn widens it by
    // one more.
    columnsFirst.setColumns({column(0), column(1), column(2)});
    EXPECT_EQ(columnsFirst.adapter()->columnCount(), 3);
    columnsFirst.addColumn(column(3));
    EXPECT_EQ(columnsFirst.adapter()->columnCount(), 4);
    EXPECT_EQ(columnsFirst.model()->headerData(3, Qt::Horizontal).toString(), QLatin1String("C3"));
}

TEST_F(TableView, CustomAdapterTakesNoRows)
{
    ZRTableView view;
    // Kept to show that a new adapter is put into the same model and does not replace the model.
    QPointer<ZRTableModel> model = view.tableModel();
    auto owned = std::make_unique<CountingAdapter>();
    CountingAdapter *custom = owned.get();
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    view.setAdapter(std::move(owned));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(view.adapter(), custom);
    EXPECT_EQ(custom->model(), model.data());

    // The list is shared by the whole program, so earlier warnings are cleared. The handler is
    // installed for three calls only and the previous one is put back before the checks.
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    view.addRow(ZRTableRow{1});
    view.addRows({ZRTableRow{1}});
    view.removeRow(0);
    qInstallMessageHandler(previous);
    // Only addRow and addRows warn; removeRow is silent with a foreign adapter.
    EXPECT_EQ(g_warnings,
              (QStringList{QStringLiteral("ZRTableView::addRow: 当前适配器非 VectorTableAdapter，请改用 setAdapter 数据绑定"),
                           QStringLiteral("ZRTableView::addRows: 当前适配器非 VectorTableAdapter，请改用 setAdapter 数据绑定")}));
    EXPECT_EQ(view.model()->rowCount(), 2);

    view.setModel(view.model()); // the current model: nothing
    ZRItemModel items(2, 2);
    // A model of another kind leaves the view without a table model, and so without an adapter;
    // calls that need one then change nothing.
    view.setModel(&items);
    EXPECT_EQ(view.adapter(), nullptr);
    EXPECT_EQ(view.tableModel(), nullptr);
    view.addRow(ZRTableRow{1}); // warns, changes nothing
    view.setAdapter(std::make_unique<VectorTableAdapter>()); // dropped
    EXPECT_EQ(view.frozenColumnCount(), 0);
}

TEST_F(TableView, ResetKeepsTheHoveredRow)
{
    ZRTableView view;
    for (int i = 0; i < 10; ++i)
        view.addRow(ZRTableRow{i, i});
    QSignalSpy left(&view, &ZRTableView::leaveIndex);
    // A reset invalidates every index, so the view has to remember the row number and look it up
    // again. It comes back in column 0, although column 1 was hovered.
    ZRTableViewPeer::setHover(view, view.model()->index(7, 1));
    view.adapter()->notifyAllChanged();
    EXPECT_EQ(view.hoverIndex(), view.model()->index(7, 0));
    auto *vector = dynamic_cast<VectorTableAdapter *>(view.adapter());
    // Rows after a removed one move up, so removing row 7 three times takes rows 7, 8 and 9 and
    // leaves 0 to 6.
    for (int i = 0; i < 3; ++i)
        vector->removeRow(7);
    vector->notifyAllChanged();
    EXPECT_FALSE(view.hoverIndex().isValid()) << "row 7 is gone";
    EXPECT_EQ(left.count(), 0);
}

TEST_F(TableView, ColumnsReachTheHeader)
{
    ZRTableView view;
    auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(view.horizontalHeader());
    ZRTableColumn a = column(0);
    a.width = 120;
    a.minWidth = 60;
    a.resizeMode = 0;
    a.alignment = Qt::AlignRight | Qt::AlignVCenter;
    a.headerPadding = QMargins(1, 2, 3, 4);
    ZRTableColumn b = column(1);
    b.minWidth = 40;
    b.maxWidth = 300;
    b.resizeMode = 1;
    ZRTableColumn c = column(2);
    c.visible = false;
    c.resizeMode = 2;
    ZRTableColumn d = column(3);
    d.resizeMode = 3;
    // Set in advance so that column 3, which has no padding of its own, shows that setColumns
    // clears an earlier value.
    header->setSectionPadding(3, QMargins(9, 9, 9, 9));
    view.setColumns({a, b, c, d});
    EXPECT_EQ(header->sectionSize(0), 120);
    // The header has one minimum for all sections, so column 1's 40 replaces column 0's 60.
    EXPECT_EQ(header->minimumSectionSize(), 40) << "the later minimum wins";
    EXPECT_EQ(header->maximumSectionSize(), 300);
    EXPECT_TRUE(header->isSectionHidden(2));
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Stretch);
    // Modes 1 and 2 both stretch, but 3 leaves the section's mode alone. Fixed is set by hand,
    // since otherwise an untouched mode could not be told from a default.
    header->setSectionResizeMode(3, QHeaderView::Fixed);
    view.setColumns({a, b, c, d});
    EXPECT_EQ(header->sectionResizeMode(3), QHeaderView::Fixed) << "mode 3 keeps the mode";
    EXPECT_EQ(header->sectionAlignment(0), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(header->sectionPadding(0), QMargins(1, 2, 3, 4));
    EXPECT_EQ(header->sectionPadding(3), QMargins(8, 4, 8, 4)) << "absent padding resets to the header's";
    EXPECT_EQ(view.columns().size(), 4);

    view.setHeaderHeight(36);
    EXPECT_EQ(header->height(), 36);
    EXPECT_EQ(view.headerHeight(), 36);
    view.setHeaderTextColor(QStringLiteral("ct-text-h1"));
    EXPECT_EQ(header->headerStyle().textColor, QLatin1String("ct-text-h1"));
    view.setHeaderBorderVisible(false);
    EXPECT_FALSE(view.headerBorderVisible());
    view.setCellPadding(QMargins(2, 0, 2, 0));
    EXPECT_EQ(view.cellPadding(0), QMargins(2, 0, 2, 0));
}

// A column's own padding comes from the first record of that column that sets one.
TEST_F(TableView, CellPaddingByColumn)
{
    ZRTableView view;
    const auto padded = [](int c, const QMargins &padding) {
        ZRTableColumn col = column(c);
        col.cellPadding = padding;
        return col;
    };
    // Column 3 has three records: one without padding, then 3, then 9. The lookup skips the first
    // and stops at the second. Column 40 shows that the lookup goes by the records and not by the
    // model's column count.
    view.setColumns({column(0), padded(2, QMargins(1, 1, 1, 1)), column(3), padded(3, QMargins(3, 0, 3, 0)),
                     padded(3, QMargins(9, 9, 9, 9)), padded(40, QMargins(4, 0, 4, 0))});
    view.setCellPadding(QMargins(5, 0, 5, 0));
    struct Case { int column; QMargins padding; };
    const Case cases[] = {
        {0, QMargins(5, 0, 5, 0)}, // a record without padding
        {1, QMargins(5, 0, 5, 0)}, // no record
        {2, QMargins(1, 1, 1, 1)},
        {3, QMargins(3, 0, 3, 0)}, // the first record that sets one
        {40, QMargins(4, 0, 4, 0)}, // a column the model does not have
        {41, QMargins(5, 0, 5, 0)},
        {-1, QMargins(5, 0, 5, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(view.cellPadding(c.column), c.padding) << c.column;

    view.addColumn(padded(1, QMargins(7, 0, 7, 0)));
    EXPECT_EQ(view.cellPadding(1), QMargins(7, 0, 7, 0));
    // setColumns replaces the whole list, so the paddings of columns 1 and 2 fall back to the
    // view's.
    view.setColumns({column(0), column(1)});
    EXPECT_EQ(view.cellPadding(1), QMargins(5, 0, 5, 0)) << "replaced records take their paddings along";
    EXPECT_EQ(view.cellPadding(2), QMargins(5, 0, 5, 0));
}

TEST_F(TableView, WidgetFactoryNeedsARenderer)
{
    ZRTableView view;
    view.addRow(ZRTableRow{1, 2});
    ZRTableColumn bare = column(0);
    bare.widgetFactory = [](QWidget *parent) { return new QLabel(parent); };
    ZRCellTextRenderer renderer;
    ZRTableColumn rendered = column(1);
    rendered.widgetFactory = bare.widgetFactory;
    rendered.delegate = &renderer;
    view.setColumns({bare, rendered});
    EXPECT_TRUE(ZRTableViewPeer::isWidgetCellColumn(view, 0));
    EXPECT_TRUE(ZRTableViewPeer::isWidgetCellColumn(view, 1));
    // Without a delegate in the record the column uses the view's own delegate, which builds
    // nothing for it.
    EXPECT_EQ(view.itemDelegateForColumn(0), nullptr);
    EXPECT_EQ(view.itemDelegateForColumn(1), &renderer);
    EXPECT_EQ(renderer.tableView(), &view);

    QWidget parent;
    QStyleOptionViewItem option;
    const QModelIndex number0 = view.model()->index(0, 0);
    const QModelIndex number1 = view.model()->index(0, 1);
    EXPECT_EQ(view.itemDelegate()->createEditor(&parent, option, number0), nullptr)
        << "a factory without a renderer builds nothing";
    QWidget *built = view.itemDelegateForColumn(1)->createEditor(&parent, option, number1);
    EXPECT_NE(qobject_cast<QLabel *>(built), nullptr) << "the renderer's factory builds even for a number";

    ZRTableColumn plain = column(1);
    plain.delegate = &renderer;
    // The same renderer is used again, so a factory left in it from the earlier columns would
    // still build labels.
    view.setColumns({column(0), plain});
    EXPECT_FALSE(ZRTableViewPeer::isWidgetCellColumn(view, 1));
    EXPECT_EQ(view.itemDelegateForColumn(1)->createEditor(&parent, option, number1), nullptr)
        << "an empty factory clears the renderer's";
}

TEST_F(TableView, DescriptorsForPlainItemModels)
{
    ZRTableView view;
    ZRItemModel items;
    view.setModel(&items);
    ZRHeaderSectionDelegate painter;
    ZRCellTextRenderer renderer;
    ZRColumnDescriptor a;
    a.title = QStringLiteral("A");
    a.width = 90;
    a.headerDelegate = &painter;
    ZRColumnDescriptor b;
    b.column = 1;
    b.stretchLast = true;
    b.delegate = &renderer;
    // The explicit QList type picks the overload for descriptors. It gives the empty model two
    // columns and writes the titles into its header data.
    view.setColumns(QList<ZRColumnDescriptor>{a, b});
    EXPECT_EQ(items.columnCount(), 2);
    EXPECT_EQ(items.headerData(0, Qt::Horizontal).toString(), QLatin1String("A"));
    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 90);
    EXPECT_TRUE(view.horizontalHeader()->stretchLastSection());
    EXPECT_EQ(qobject_cast<ZRTableViewHorizontalHeader *>(view.horizontalHeader())->sectionDelegate(0), &painter);
    EXPECT_EQ(view.itemDelegateForColumn(1), &renderer);
}

namespace {

// One sorting case. A second click on the same section reverses the order, so {0, 0} means column
// 0 descending.
struct Sorted
{
    const char *name;
    QList<int> clicks;      // header sections clicked, in order
    int keyColumn;          // the column read back
    QStringList expected;   // its values from the top
};

// Rows whose columns are: numbers, the same numbers as texts, texts, equal keys, and a name.
void fill(ZRTableView &view)
{
    // Column 4 is not sortable and serves to tell rows apart: r0 to r3 give the insertion order,
    // which the equal keys of column 3 cannot.
    view.setColumns({column(0), column(1), column(2), column(3), column(4, false)});
    view.addRow(ZRTableRow{10, QStringLiteral("10"), QStringLiteral("b"), 1, QStringLiteral("r0")});
    view.addRow(ZRTableRow{9, QStringLiteral("9"), QString(), 1, QStringLiteral("r1")});
    view.addRow(ZRTableRow{100, QStringLiteral("100"), QStringLiteral("A"), 1, QStringLiteral("r2")});
    view.addRow(ZRTableRow{50, QStringLiteral("50"), QStringLiteral("a"), 1, QStringLiteral("r3")});
}

QStringList columnValues(const ZRTableView &view, int column)
{
    QStringList values;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        values << view.model()->index(r, column).data().toString();
    return values;
}

// Sorting is started through the header, so the sortable check and the indicator take part as they
// do for a user.
void clickSection(ZRTableView &view, int section)
{
    zrtest::clickHeaderSection(view.horizontalHeader(), section);
}

} // namespace

TEST_F(TableView, SortingThroughTheHeader)
{
    // Values compare by their type: 9 comes before 10 as a number, but "9" comes last as text.
    // Texts compare by code unit, so A (0x41) precedes a (0x61). Equal keys keep insertion order
    // ascending and the exact reverse descending. In the last case the click on column 4 is
    // refused and the descending order of column 2 stays.
    const Sorted cases[] = {
        {"numbers", {0}, 0, {"9", "10", "50", "100"}},
        {"numbers descending", {0, 0}, 0, {"100", "50", "10", "9"}},
        {"numbers as texts", {1}, 1, {"10", "100", "50", "9"}},
        {"texts by code units", {2}, 2, {"", "A", "a", "b"}},
        {"ties stay ascending", {3}, 4, {"r0", "r1", "r2", "r3"}},
        {"ties reverse descending", {3, 3}, 4, {"r3", "r2", "r1", "r0"}},
        {"not sortable", {2, 2, 4}, 2, {"b", "a", "A", ""}},
    };
    for (const Sorted &c : cases) {
        ZRTableView view;
        fill(view);
        view.resize(700, 300);
        view.show();
        // The view must be shown and its header visible before a click is sent to it.
        ASSERT_TRUE(zrtest::waitFor([&] { return view.horizontalHeader()->isVisible(); })) << c.name;
        for (int section : c.clicks)
            clickSection(view, section);
        EXPECT_EQ(columnValues(view, c.keyColumn), c.expected) << c.name;
    }
}

TEST_F(TableView, RefusedSortRestoresTheIndicator)
{
    ZRTableView view;
    fill(view);
    view.resize(700, 300);
    view.show();
    ASSERT_TRUE(zrtest::waitFor([&] { return view.horizontalHeader()->isVisible(); }));
    QHeaderView *header = view.horizontalHeader();
    clickSection(view, 4);
    EXPECT_FALSE(header->isSortIndicatorShown()) << "no accepted sort yet";
    EXPECT_EQ(columnValues(view, 4), (QStringList{"r0", "r1", "r2", "r3"}));

    clickSection(view, 2);
    EXPECT_TRUE(header->isSortIndicatorShown());
    clickSection(view, 2);
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    // QHeaderView moves its indicator on a click before the view can refuse, so the view has to
    // put section 2 and the descending order back.
    clickSection(view, 4);
    EXPECT_EQ(resets.count(), 0) << "the adapter was not asked to sort";
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(header->isSortIndicatorShown());

    // An adapter that cannot sort: the request is accepted and the rows stay.
    auto owned = std::make_unique<CountingAdapter>();
    CountingAdapter *custom = owned.get();
    view.setAdapter(std::move(owned)); // two columns: the records of columns 2 to 4 find no section
    QCoreApplication::processEvents();
    clickSection(view, 1);
    EXPECT_EQ(custom->sorts, 1);
    // The indicator moves to section 1 even though sort returned false, because the column itself
    // is sortable.
    EXPECT_EQ(header->sortIndicatorSection(), 1);
}
