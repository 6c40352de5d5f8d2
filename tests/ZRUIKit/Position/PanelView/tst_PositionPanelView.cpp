/*
 * Drives a ZRPositionPanelView with synthetic mouse, wheel, context menu and key events, and
 * checks the geometry, signals, child widgets and painted output that follow. A global environment
 * installs predictable texts and colours before the first test, so expected widths and inks can be
 * computed here. Most tests build a Fixture, choose a tab, feed it rows from positionRow or
 * orderRow, and find their targets through cellRect and headerRect. These rectangles depend on
 * tab, rows, column widths and scroll offset, so they are read after the state they describe is
 * set. Painting is checked by rendering into an image or a text recorder.
 */
#include "common/ZRNumberedTextsEnvironment.h"
#include "common/ZRTestWait.h"

#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRFilterTabs.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRUIKit/List/ZRTableTopBar.h"
#include "ZRUIKit/Position/ZRPositionFilterTrigger.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"
#include "ZRUIKit/Position/ZRPositionSearchBox.h"
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "ZRUIKit/Support/ZRRecordedTexts.h"
#include "ZRUIKit/Support/ZRTableTopBarTabText.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using View = ZRPositionPanelView;

// Numbered texts, a few fixed ones, and every colour token its fixed colour.
class PanelViewEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    // Ids in the first list get the numbered form that numbered() rebuilds, so 60130 reads 文60130.
    // Ids in the second map get the literal given there, and Orders(%1) keeps its marker so that a
    // count or "--" can be filled in. An id moved between the two changes what the tests must
    // expect.
    PanelViewEnvironment()
        : zrtest::NumberedTextsEnvironment(
              {60130u, 60128u, 60470u, 60414u, 60415u, 30003u, 60145u, 60491u, 60400u, 80072u, 60401u, 60492u,
               60067u, 60068u, 60404u, 60405u, 60070u, 60402u, 60421u, 60416u, 60170u, 60419u, 60418u, 60079u,
               60082u, 60083u, 60149u, 60524u, 60023u, 30073u, 30072u, 30074u, 60550u, 60089u, 60432u, 30137u,
               60542u, 60543u, 60423u, 60480u, 60429u, 60490u, 60408u, 60194u, 60195u, 60483u, 60417u, 60601u,
               60196u, 40005u},
              {{60192u, QStringLiteral("Orders(%1)")},
               {60407u, QStringLiteral("Value(USD)")},
               // Short, so the action and code columns keep their design widths 44 and 192.
               {60077u, QStringLiteral("A")},
               {60413u, QStringLiteral("C")}})
    {
    }

    void SetUp() override
    {
        // The base installs the texts first, then the colours are fixed. A fatal failure in a
        // global environment's set-up keeps gtest from running the tests, so no pixel is compared
        // against a palette that was not installed.
        zrtest::NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

// Registration happens while statics are initialised, ahead of RUN_ALL_TESTS. gtest takes
// ownership and deletes the environment, so the pointer is kept just to give the call a place to
// run and must not be deleted here.
[[maybe_unused]] ::testing::Environment *const kPanelViewEnvironment =
    ::testing::AddGlobalTestEnvironment(new PanelViewEnvironment);

// Must build the same string as the environment does for its numbered ids, because tests compare
// the view's texts with it and measure header widths from it.
QString numbered(unsigned id)
{
    return QStringLiteral("文%1").arg(id);
}

// Recomputes the least width a header needs: the title's advance in the 11 px header font plus 17,
// and one more for the first column. A title 40 px wide gives 57 at index 3 and 58 at index 0.
// Family, size and weight have to match the header's own font, or the width tests drift apart from
// the view.
int headerMinimum(const QString &title, int index)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei")});
    font.setPixelSize(11);
    font.setWeight(QFont::Weight(400));
    return QFontMetrics(font).horizontalAdvance(title) + 17 + (index == 0 ? 1 : 0);
}

// The three flags decide which of the detail, cancel and modify icons the row offers. The status
// icon name is also what RowIconsArePlacedFromTheCellsLeft searches for, so the two strings must
// stay equal.
View::Row orderRow(bool detail, bool cancel, bool modify)
{
    View::Row row;
    row.market = 4;
    row.cell1 = QStringLiteral("00700");
    row.cell2 = QStringLiteral("Tencent");
    row.cell4 = QStringLiteral("320.200");
    row.cell13 = QStringLiteral("Queued");
    row.statusIcon = QStringLiteral("icon_trade_status_wait_16.svg");
    row.hasDetail = detail;
    row.canCancel = cancel;
    row.canModify = modify;
    return row;
}

// cell0 is the text of the action link that the mouse test clicks in column 0. The profit cells
// and the currency cell stay empty: the placeholder test relies on the former being painted as
// "--", and the currency test fills in the latter itself.
View::Row positionRow(const QString &code)
{
    View::Row row;
    row.cell0 = QStringLiteral("Trade");
    row.market = 5;
    row.cell1 = code;
    row.cell2 = QStringLiteral("Apple");
    row.cell3 = QStringLiteral("100");
    return row;
}

// Gives count copies of one row, so the rows differ by index alone and a signal's row argument is
// what tells them apart.
QList<View::Row> rows(int count, const View::Row &row)
{
    return QList<View::Row>(count, row);
}

// A shown view of the design size on a tab.
struct Fixture
{
    // The view is shown because isVisible() is false for children of a window that is not shown,
    // and many checks ask for it. The size is set before the tab, so the tab's columns are laid
    // out for the final width.
    explicit Fixture(int tab = 1, int width = View::designPanelWidth())
    {
        view.resize(width, 672);
        view.show();
        view.setCurrentTabId(tab);
    }
    // Gives a point 2 + dx px from the cell's left edge at half its height: a cell at x 100 with
    // dx 20 yields x 122. The rectangle is read at the call, so the rows must be set first and a
    // point taken before a scroll or resize is stale afterwards.
    QPoint inCell(int row, int column, int dx = 0) const
    {
        const QRect c = view.cellRect(row, column);
        return {c.x() + 2 + dx, c.center().y()};
    }
    View view;
};

// Both events are delivered to w itself, whatever child widget lies under pos. A click on an
// icon's centre therefore tests how the view maps a position to that icon.
void click(QWidget *w, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(w, button, {}, pos);
    QTest::mouseRelease(w, button, {}, pos);
}

// Row icons carry no row number, so the row is recognised by height: an icon stands 8 px below the
// top of its row's cells. Column 0 serves for its y alone. The result is null when no icon of that
// name stands there, and visibility is not checked, so a hidden icon at that height would match
// too.
ZRSvgWidget *iconOfRow(const View &view, const char *name, int row)
{
    const QRect cell = view.cellRect(row, 0);
    for (ZRSvgWidget *icon : view.findChildren<ZRSvgWidget *>(QLatin1String(name)))
        if (icon->y() == cell.y() + 8)
            return icon;
    return nullptr;
}

} // namespace

TEST(PositionPanelView, ColumnSetsAndWidths)
{
    View view;
    struct Case
    {
        int tab;
        bool diluted;
        bool wealth;
        int columns;
    };
    // The set depends on the tab plus one mode per tab: diluted cost drops the positions tab from
    // 15 columns to 14, wealth mode the orders tab from 10 to 7. Tabs 3 and 4 have no table.
    const Case cases[] = {{1, false, false, 15}, {1, true, false, 14}, {2, false, false, 10},
                          {2, false, true, 7},   {3, false, false, 0},  {4, false, false, 0}};
    // One view runs through the cases and keeps its modes, so tab, cost mode and wealth mode are
    // set anew each time.
    for (const Case &c : cases) {
        view.setCurrentTabId(c.tab);
        view.setDilutedCost(c.diluted);
        view.setOrdersWealthMode(c.wealth);
        EXPECT_EQ(view.columnCount(), c.columns) << c.tab << c.diluted << c.wealth;
        // The count doubles as the first index past the end, which must answer 0. On tabs 3 and 4
        // that is index 0 itself.
        EXPECT_EQ(view.columnWidth(c.columns), 0);
    }
    // Back to the plain 15 column layout, since the loop below pairs view index i with entry i of
    // kPositionColumns.
    view.setOrdersWealthMode(false);
    view.setDilutedCost(false);
    view.setCurrentTabId(1);
    // The header's own minimum wins over a narrower design.
    for (int i = 0; i < 15; ++i) {
        // Three titles do not follow the table: columns 0 and 1 have the fixed short texts A and
        // C, and the column with id 5 shows text 80072 instead of its titleId. For the width, a
        // design of 112 stands against a 60 px title (77), while a 100 px title would need 117 and
        // win.
        const ZRPositionPanelColumn &column = zr_position_panel::kPositionColumns[size_t(i)];
        const QString title = i == 0 ? QStringLiteral("A")
                              : i == 1 ? QStringLiteral("C")
                                       : numbered(column.columnId == 5 ? 80072u : unsigned(column.titleId));
        EXPECT_EQ(view.columnWidth(i), std::max(column.designWidth, headerMinimum(title, i))) << i;
    }
    EXPECT_EQ(View::designColumnWidth(0), 44);
    EXPECT_EQ(View::designColumnWidth(12), 112);
    // Arguments beyond either end, 16 and -1, answer with 0.
    EXPECT_EQ(View::designColumnWidth(16), 0);
    EXPECT_EQ(View::designColumnWidth(-1), 0);
}

TEST(PositionPanelView, UserWidthsAreClampedAndKeptPerLayout)
{
    Fixture f(1);
    View &view = f.view;
    view.setRows(rows(3, positionRow(QStringLiteral("AAPL"))));
    // Drag the right edge of the quantity column (index 3) far to the left.
    const QRect header = view.headerRect(3);
    // QRect::right() is the last pixel inside, so one more is the boundary itself: a header at x
    // 100 that is 80 wide has right() 179 and its edge at 180.
    const QPoint edge(header.right() + 1, header.center().y());
    QTest::mousePress(&view, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&view, edge - QPoint(200, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, edge - QPoint(200, 0));
    // The drag asks for 200 px less, and the width stops at the larger of 32 and what the title
    // needs, so a column can't be dragged until its header is cut off.
    const int clamped = std::max(32, headerMinimum(numbered(60145), 3));
    EXPECT_EQ(view.columnWidth(3), clamped);

    view.setDilutedCost(true); // the positions layouts share key 1
    EXPECT_EQ(view.columnWidth(3), clamped);
    view.setDilutedCost(false);

    // The price column of the orders tab, dragged wider on key 2 only.
    view.setCurrentTabId(2);
    view.setRows(rows(2, orderRow(true, true, true)));
    // Read after the switch to the orders tab, because index 7 names a different column with a
    // different place there.
    const QRect price = view.headerRect(7);
    const int dragged = price.width() + 30;
    const QPoint priceEdge(price.right() + 1, price.center().y());
    QTest::mousePress(&view, Qt::LeftButton, {}, priceEdge);
    QTest::mouseMove(&view, priceEdge + QPoint(30, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, priceEdge + QPoint(30, 0));
    EXPECT_EQ(view.columnWidth(7), dragged);
    view.setOrdersWealthMode(true); // key 100: the wealth set keeps its design widths
    EXPECT_EQ(view.columnWidth(4), 120);
    view.setOrdersWealthMode(false);
    // Leaving wealth mode brings the dragged width back, which shows that widths are stored per
    // layout key and not lost when another layout is shown in between.
    EXPECT_EQ(view.columnWidth(7), dragged);
}

// A figure wider than its column's design (a price over a million) widens
// the column instead of showing cut short; text columns keep their width, a
// width the user set wins, and the column narrows again with the rows.
TEST(PositionPanelView, FigureColumnsGrowToTheirWidestFigure)
{
    Fixture f(1);
    View &view = f.view;
    // Taken while the view has no rows, so these are the widths without any influence of content.
    // Both later comparisons rest on that.
    const int designPrice = view.columnWidth(4);
    const int designName = view.columnWidth(2);
    View::Row large = positionRow(QStringLiteral("BRK.A"));
    large.cell2 = QString(60, QLatin1Char('B'));
    large.cell4 = QStringLiteral("1,234,567,890.000");
    view.setRows({positionRow(QStringLiteral("AAPL")), large});
    // The advance is fractional and is rounded up before the 17 px are added, so an advance of
    // 110.3 needs 111 + 17 = 128. The font must be the one the cells are painted with.
    const int needed =
        int(std::ceil(QFontMetricsF(zrNumberFont(12, 400)).horizontalAdvance(large.cell4))) + 17;
    // If the figure fitted the design width, growth could not be told from standing still, so the
    // test stops here.
    ASSERT_GT(needed, designPrice) << "the figure is wider than the design";
    EXPECT_EQ(view.columnWidth(4), needed);
    EXPECT_EQ(view.columnWidth(2), designName) << "a long name is elided, not widened for";
    // The next header starts where the grown column ends, so the layout moved along with the
    // width.
    EXPECT_EQ(view.headerRect(5).x(), view.headerRect(4).x() + needed);

    view.setRows({positionRow(QStringLiteral("AAPL"))});
    EXPECT_EQ(view.columnWidth(4), designPrice);

    // Dragged narrower by the user: the user's width holds.
    view.setRows({large});
    // The large figure is back, so the column is wide again and the edge has to be read at its
    // grown place. The drag then starts from the width on show, which is why the result is needed
    // - 40 and not the design less 40.
    const QRect header = view.headerRect(4);
    const QPoint edge(header.right() + 1, header.center().y());
    QTest::mousePress(&view, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&view, edge - QPoint(40, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, edge - QPoint(40, 0));
    EXPECT_EQ(view.columnWidth(4), needed - 40);
    view.setRows({large, large});
    EXPECT_EQ(view.columnWidth(4), needed - 40);
}

TEST(PositionPanelView, HeaderEdgeDoubleClickFitsWithoutSelecting)
{
    Fixture f(1);
    View &view = f.view;
    View::Row row = positionRow(QStringLiteral("AAPL"));
    // 200 digits are far wider than the design, and the expected width below is their full advance
    // plus 17, so the fit has no upper limit at this length.
    row.cell3 = QString(200, QLatin1Char('9'));
    view.setRows({row});
    QSignalSpy activated(&view, &View::rowActivated);
    const QRect header = view.headerRect(3);
    const QPoint edge(header.right() + 1, header.center().y());
    QTest::mouseDClick(&view, Qt::LeftButton, {}, edge);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, edge);
    QFont number = zrNumberFont(12, 400);
    const int expected = int(std::ceil(QFontMetricsF(number).horizontalAdvance(row.cell3))) + 17;
    EXPECT_EQ(view.columnWidth(3), expected);
    // The edge belongs to the header, so the double click there must not be taken for a double
    // click on a row.
    EXPECT_EQ(activated.count(), 0);
}

TEST(PositionPanelView, FrozenColumnsNeedRoomAndOnlyThePositionsTab)
{
    // The first two widths: 44 + 192 = 236; the content width is the view's less 32.
    struct Case
    {
        int tab;
        int contentWidth;
        bool frozen;
    };
    // The limit is pinned from both sides: 476 leaves 240 px beside the first two columns (476 -
    // 236) and freezes them, 475 leaves 239 and does not. The orders tab has ample room at 860 and
    // still does not freeze.
    const Case cases[] = {{1, 476, true}, {1, 475, false}, {2, 860, false}};
    for (const Case &c : cases) {
        Fixture f(c.tab, c.contentWidth + 32);
        View &view = f.view;
        view.setRows(rows(2, c.tab == 1 ? positionRow(QStringLiteral("AAPL")) : orderRow(true, true, true)));
        // The 476 and 475 limits hold for these two widths alone. If a longer title widened either
        // column, the test should stop here and not report a wrong freeze.
        if (c.tab == 1)
            ASSERT_EQ(view.columnWidth(0) + view.columnWidth(1), 236);
        // Measured at offset 0. After scrolling by 40 a frozen column 1 is still at this x, an
        // ordinary one is 40 px further left.
        const int before = view.cellRect(0, 1).x();
        view.setHorizontalOffset(40);
        ASSERT_EQ(view.horizontalOffset(), 40);
        EXPECT_EQ(view.cellRect(0, 1).x() == before, c.frozen) << c.tab << " " << c.contentWidth;
        // Column 2 is outside the frozen part, so it moves by the full 40 px whether or not the
        // first two stay.
        EXPECT_EQ(view.cellRect(0, 2).x(), before + view.columnWidth(1) - 40);
    }
}

TEST(PositionPanelView, OffsetIsClampedAndWheelScrollsSideways)
{
    Fixture f(1);
    View &view = f.view;
    view.setRows(rows(3, positionRow(QStringLiteral("AAPL"))));
    view.setHorizontalOffset(-5);
    EXPECT_EQ(view.horizontalOffset(), 0);
    view.setHorizontalOffset(100000);
    // An oversized request ends at the last reachable offset, the table's required width less the
    // view's width, so the getter can be used to read the range.
    const int range = view.horizontalOffset();
    EXPECT_EQ(range, view.requiredWidth() - view.width());

    view.setHorizontalOffset(100);
    const QPoint at(200, 300);
    // One wheel notch is 120 units. With Shift held, a positive notch moves 60 px towards the left
    // edge, from 100 to 40, and the view accepts the event because it used it.
    QWheelEvent shifted(at, view.mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ShiftModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &shifted);
    EXPECT_TRUE(shifted.isAccepted());
    EXPECT_EQ(view.horizontalOffset(), 40);
    // Without Shift the notch is not the view's: it must leave the event unaccepted so that an
    // enclosing scroll area can scroll vertically, and its own offset stays at 40.
    QWheelEvent plain(at, view.mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&view, &plain);
    EXPECT_FALSE(plain.isAccepted());
    EXPECT_EQ(view.horizontalOffset(), 40);

    // These tabs have no columns and so no range to scroll, which clamps a request of 50 to 0.
    for (int tab : {3, 4}) {
        view.setCurrentTabId(tab);
        view.setHorizontalOffset(50);
        EXPECT_EQ(view.horizontalOffset(), 0) << tab;
    }
}

TEST(PositionPanelView, TextsChipsAndTriggers)
{
    View view;
    auto *bar = view.topBar();
    // A negative count stands for "not known" and shows as "--", while 0 is a real count and shows
    // as a figure.
    view.setOrderCount(-3);
    EXPECT_EQ(ZRTableTopBarPeer::tabText(*bar, 2), QStringLiteral("Orders(--)")) << "a count not known";
    view.setOrderCount(0);
    EXPECT_EQ(ZRTableTopBarPeer::tabText(*bar, 2), QStringLiteral("Orders(0)"));
    EXPECT_EQ(ZRTableTopBarPeer::tabText(*bar, 1), numbered(60130));

    auto *chips = qobject_cast<ZRFilterTabs *>(bar->controlWidget(ZRTableTopBar::MarketTabs));
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(chips->currentId(), 0); // never set: "all"
    // The first argument is the tab the value belongs to. A value set for the tab on show moves
    // the chip at once.
    view.setFilterChipValue(1, QStringLiteral("US"));
    EXPECT_EQ(chips->currentId(), 1);
    // The chips of the orders tab name markets or currencies depending on wealth mode. HKD is no
    // market, so no chip is current (-1), yet the value is kept and matches chip 1 once the mode
    // changes.
    view.setCurrentTabId(2);
    view.setFilterChipValue(2, QStringLiteral("HKD")); // markets outside wealth mode
    EXPECT_EQ(chips->currentId(), -1);
    view.setOrdersWealthMode(true);
    EXPECT_EQ(chips->currentId(), 1); // the remembered value names a currency now

    QSignalSpy chipClicks(&view, &View::filterChipClicked);
    Q_EMIT bar->marketTabClicked(2);
    // The bar's chip ids are translated to values before they are reported: 2 becomes USD in
    // wealth mode. Id 9 has no value, so it is dropped and the count stays at one.
    Q_EMIT bar->marketTabClicked(9);
    ASSERT_EQ(chipClicks.count(), 1);
    EXPECT_EQ(chipClicks.at(0).at(1).toString(), QStringLiteral("USD"));

    auto *typeTrigger = qobject_cast<ZRPositionFilterTrigger *>(bar->controlWidget(ZRTableTopBar::TypeFilter));
    auto *statusTrigger = qobject_cast<ZRPositionFilterTrigger *>(bar->controlWidget(ZRTableTopBar::StatusFilter));
    ASSERT_TRUE(typeTrigger && statusTrigger);
    view.setStatusFilterText(QStringLiteral("Filled"));
    // The language message makes the view set its texts again. A status text chosen by the host
    // must survive that, while the type trigger, which was not given one, shows its default title.
    IZRMessageDispatch::sendSync(kZRMsg_LanguageChanged, nullptr);
    EXPECT_EQ(statusTrigger->text(), QStringLiteral("Filled"));
    EXPECT_EQ(typeTrigger->text(), numbered(60408));
}

TEST(PositionPanelView, EmptyAreaFollowsTheLoadState)
{
    Fixture f(1);
    View &view = f.view;
    auto *empty = view.findChild<ZREmptyState *>();
    ASSERT_NE(empty, nullptr);
    struct Case
    {
        int tab;
        View::LoadState state;
        FEmptyStateKind kind;
        QString text;
    };
    // An empty tab that is ready shows the kind made for that tab. Loading and failed use kind
    // None with a text of their own, on either tab.
    const Case cases[] = {
        {1, View::kReady, FEmptyStateKind::NoPosition, QString()},
        {2, View::kReady, FEmptyStateKind::NoOrder, QString()},
        {1, View::kLoading, FEmptyStateKind::None, numbered(60480)},
        {2, View::kFailed, FEmptyStateKind::None, numbered(60429)},
    };
    for (const Case &c : cases) {
        view.setCurrentTabId(c.tab);
        view.setLoadState(c.state);
        EXPECT_TRUE(empty->isVisible()) << c.tab;
        EXPECT_EQ(empty->kind(), c.kind) << c.tab;
        // The ready cases leave the text empty, which here means that the label is not compared.
        if (!c.text.isEmpty())
            EXPECT_EQ(empty->label()->text(), c.text);
    }
    // The last case left the state at failed, and a single row is still enough to hide the empty
    // area: rows on show count for more than the load state.
    view.setRows(rows(1, orderRow(true, false, false)));
    EXPECT_FALSE(empty->isVisible());
    // Cleared again so that the hidden area on tab 3 is due to the tab and not to a remaining row.
    view.setRows({});
    view.setCurrentTabId(3);
    EXPECT_FALSE(empty->isVisible());
}

// A tab without rows that is loading or failed says nothing of the state
// before it: no summary figures, no order count. A failure offers a retry.
TEST(PositionPanelView, EmptyLoadsShowNoFiguresOfBeforeAndFailuresARetry)
{
    Fixture f(1);
    View &view = f.view;
    ZRPositionPanelSummary summary;
    summary.text1 = QStringLiteral("1,284,566.20");
    summary.text2 = QStringLiteral("+12,480.36");
    summary.text3 = QStringLiteral("-3,205.10");
    view.setSummary(summary);
    view.setOrderCount(7);
    // Renders the view at the moment of the call and looks the text up among what was drawn. A
    // search without a match comes back with an empty text.
    const auto painted = [&view](const QString &text) {
        zrtest::TextRecorder recorder(view.size());
        view.render(&recorder);
        return !recorder.find(text).text.isEmpty();
    };
    const auto ordersTitle = [&view] { return ZRTableTopBarPeer::tabText(*view.topBar(), 2); };
    view.setRows(rows(1, positionRow(QStringLiteral("AAPL"))));
    EXPECT_TRUE(painted(summary.text1));
    EXPECT_EQ(ordersTitle(), QStringLiteral("Orders(7)"));

    const struct
    {
        int tab;
        View::LoadState state;
        bool figures;
    } cases[] = {
        {1, View::kLoading, false}, {1, View::kFailed, false}, {1, View::kReady, true},
        {2, View::kLoading, false}, {2, View::kFailed, false}, {2, View::kReady, true},
    };
    // The rules below hold for a tab without rows, so the rows go before the loop starts. The
    // summary and the count are not set again, which means the ready cases pass only if the view
    // kept them while it withheld them.
    view.setRows({});
    for (const auto &c : cases) {
        view.setCurrentTabId(c.tab);
        view.setLoadState(c.state);
        if (c.tab == 1) {
            EXPECT_EQ(painted(summary.text1), c.figures) << c.state;
            EXPECT_EQ(painted(summary.text2), c.figures) << c.state;
        }
        // Only the orders tab's own load puts the count in doubt. On tab 2 loading and failed give
        // Orders(--), while the same states on tab 1 leave Orders(7).
        EXPECT_EQ(ordersTitle(), c.tab == 2 && !c.figures ? QStringLiteral("Orders(--)") : QStringLiteral("Orders(7)"))
            << c.tab << " " << c.state;
    }
    view.setCurrentTabId(1); // another tab's failure leaves the count alone
    view.setLoadState(View::kFailed);
    EXPECT_EQ(ordersTitle(), QStringLiteral("Orders(7)"));

    auto *empty = view.findChild<ZREmptyState *>();
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->actionButton(), nullptr);
    ASSERT_TRUE(empty->actionButton()->isVisible());
    EXPECT_EQ(empty->actionButton()->text(), numbered(40005));
    QSignalSpy retry(&view, &View::retryRequested);
    QTest::mouseClick(empty->actionButton(), Qt::LeftButton);
    // QSignalSpy::wait() returns true for a signal that arrives while it runs. The retry is
    // therefore expected from the event loop, after the click has been handled; a signal raised
    // inside the click would make this wait time out.
    ASSERT_TRUE(retry.wait(2000));
    view.setLoadState(View::kLoading);
    EXPECT_FALSE(empty->actionButton()->isVisible());
    // The state is still loading here. Rows that are present bring the figures back without
    // waiting for ready.
    view.setRows(rows(2, positionRow(QStringLiteral("AAPL"))));
    EXPECT_TRUE(painted(summary.text1));
}

TEST(PositionPanelView, MouseGesturesRaiseTheirSignals)
{
    Fixture f(2);
    View &view = f.view;
    // Row 0 has every icon; row 1 has no detail.
    view.setRows({orderRow(true, true, true), orderRow(false, true, true)});
    QSignalSpy action(&view, &View::actionClicked);
    QSignalSpy modify(&view, &View::modifyClicked);
    QSignalSpy detail(&view, &View::detailClicked);
    QSignalSpy activated(&view, &View::rowActivated);
    // A point of (-1, -1) lies outside the view, so an icon that was not found shows up as a
    // failed count in the loop and not as a null pointer access while the table of cases is built.
    const auto iconCentre = [&](const char *name, int row) {
        ZRSvgWidget *icon = iconOfRow(view, name, row);
        return icon ? icon->geometry().center() : QPoint(-1, -1);
    };
    struct Case
    {
        QPoint pos;
        QSignalSpy *spy;
        int row;
    };
    // The positions are computed once, after setRows, and stay valid because nothing in the loop
    // moves the layout. The last case reaches the modify signal without an icon, from a spot 22 px
    // into column 7.
    const Case cases[] = {
        {iconCentre("zrPositionOrderDetail", 0), &detail, 0},
        {iconCentre("zrPositionOrderCancel", 0), &action, 0},
        {iconCentre("zrPositionOrderModify", 0), &modify, 0},
        {iconCentre("zrPositionOrderCancel", 1), &action, 1},
        {f.inCell(1, 7, 20), &modify, 1},
    };
    for (const Case &c : cases) {
        // The spies are shared between cases, and the action spy is hit twice, so each click is
        // judged by the increase it causes. Exactly one more is demanded, which also rules out a
        // signal raised on press and again on release.
        const int before = int(c.spy->count());
        click(&view, c.pos);
        ASSERT_EQ(c.spy->count(), before + 1) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(c.spy->last().at(0).toInt(), c.row);
    }
    const int total = int(action.count() + modify.count() + detail.count());
    // x 10 is at a row's height but left of its cells, in the margin, where a click must raise
    // none of the three signals.
    click(&view, QPoint(10, view.cellRect(0, 0).center().y()));
    EXPECT_EQ(action.count() + modify.count() + detail.count(), total);

    QTest::mouseDClick(&view, Qt::LeftButton, {}, f.inCell(1, 4));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 1);

    // The positions tab: the action link raises actionClicked, its double click no activation.
    view.setCurrentTabId(1);
    view.setRows(rows(2, positionRow(QStringLiteral("AAPL"))));
    // The point is 6 px into column 0, on the link text. The same spot is then double clicked, and
    // the activation count has to stay at the one from the orders tab.
    click(&view, f.inCell(1, 0, 4));
    EXPECT_EQ(action.last().at(0).toInt(), 1);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, f.inCell(1, 0, 4));
    EXPECT_EQ(activated.count(), 1);
}

TEST(PositionPanelView, RowIconsArePlacedFromTheCellsLeft)
{
    Fixture f(2);
    View &view = f.view;
    view.setRows({orderRow(false, true, true)});
    const QRect action = view.cellRect(0, 0);
    const QRect status = view.cellRect(0, 1);
    auto *cancel = view.findChild<ZRSvgWidget *>(QStringLiteral("zrPositionOrderCancel"));
    auto *modify = view.findChild<ZRSvgWidget *>(QStringLiteral("zrPositionOrderModify"));
    auto *detail = view.findChild<ZRSvgWidget *>(QStringLiteral("zrPositionOrderDetail"));
    // The detail widget exists even though the row offers no detail, so absence is tested by
    // visibility and not by a null pointer.
    ASSERT_TRUE(cancel && modify && detail);
    EXPECT_EQ(cancel->pos(), QPoint(action.x(), action.y() + 8));
    // The icons follow one another at a pitch of 20 px from the cell's left edge: cancel at + 0,
    // modify at + 20.
    EXPECT_EQ(modify->pos(), QPoint(action.x() + 20, action.y() + 8));
    EXPECT_FALSE(detail->isVisible());
    ZRSvgWidget *statusIcon = nullptr;
    // The status icon is looked up by its picture and not by an object name. Asking for the view
    // as direct parent leaves out icons that sit inside other child widgets.
    for (ZRSvgWidget *icon : view.findChildren<ZRSvgWidget *>())
        if (icon->parentWidget() == &view && icon->svgName() == QStringLiteral("icon_trade_status_wait_16.svg"))
            statusIcon = icon;
    ASSERT_NE(statusIcon, nullptr);
    EXPECT_EQ(statusIcon->pos(), QPoint(status.x() + 8, status.y() + 8));
    EXPECT_TRUE(statusIcon->isVisible());

    // Scrolled so the icons would cross the left margin: hidden.
    view.resize(300, 672);
    // The narrow view makes an offset of 30 reachable. It would put cancel 30 px and modify 10 px
    // left of where the action cell began, so both would stick out over the margin and are hidden.
    view.setHorizontalOffset(30);
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(modify->isVisible());
}

TEST(PositionPanelView, RowMenuItemsAndLateChoices)
{
    Fixture f(2);
    View &view = f.view;
    view.setRows({orderRow(true, false, true)});
    QSignalSpy modify(&view, &View::modifyClicked);
    QSignalSpy action(&view, &View::actionClicked);
    // Returns the first popup of that name below the view, or null if there is none. An older
    // popup that still exists would be found as well, which matters wherever null is the expected
    // answer.
    const auto openMenu = [&](const QPoint &pos) -> ZRMenuPopup * {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view.mapToGlobal(pos));
        QApplication::sendEvent(&view, &event);
        return view.findChild<ZRMenuPopup *>(QStringLiteral("zrPositionRowActions"));
    };
    // Neither the header nor the space 40 px below the last row belongs to a row, so no menu may
    // appear. This comes first, while no earlier popup can be mistaken for a new one.
    EXPECT_EQ(openMenu(view.headerRect(3).center()), nullptr);
    EXPECT_EQ(openMenu(QPoint(300, view.cellRect(0, 0).bottom() + 40)), nullptr);

    ZRMenuPopup *menu = openMenu(f.inCell(0, 4));
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->itemChosen(QStringLiteral("modify"));
    // The choice is awaited with the event loop running, so it may be reported after the menu's
    // own signal has returned.
    ASSERT_TRUE(waitUntil([&] { return modify.count() == 1; })) << "modify chosen from the menu, got " << modify.count();

    // Chosen after the rows were replaced, or after a tab switch: dropped.
    menu = openMenu(f.inCell(0, 4));
    ASSERT_NE(menu, nullptr);
    // Replacing the rows may delete the popup. QPointer turns null in that case, so the late
    // choice is emitted only if the menu is still there to make it.
    QPointer<ZRMenuPopup> held = menu;
    view.setRows({orderRow(true, true, true)});
    if (held)
        Q_EMIT held->itemChosen(QStringLiteral("cancel"));
    // The rows shrink under an open menu of a row that is gone now.
    view.setRows({orderRow(true, true, true), orderRow(true, true, true), orderRow(true, true, true)});
    menu = openMenu(f.inCell(2, 4));
    ASSERT_NE(menu, nullptr);
    held = menu;
    // The menu was opened for row 2 and a single row remains, so index 2 no longer exists. A
    // cancel chosen now must not reach any row, least of all the one that is left.
    view.setRows({orderRow(true, true, true)});
    if (held)
        Q_EMIT held->itemChosen(QStringLiteral("cancel"));
    menu = openMenu(f.inCell(0, 4));
    ASSERT_NE(menu, nullptr);
    view.setCurrentTabId(1);
    Q_EMIT menu->itemChosen(QStringLiteral("cancel"));
    // Choices can be reported through the event loop, so it is run before counting; otherwise a
    // late signal would slip past the checks. The modify count of 1 is the choice made at the
    // start.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(action.count(), 0);
    EXPECT_EQ(modify.count(), 1);

    // Popups from the earlier steps would be found by openMenu, so they are removed first. Null
    // then really means that tab 3 opened no menu.
    qDeleteAll(view.findChildren<ZRMenuPopup *>());
    view.setCurrentTabId(3);
    EXPECT_EQ(openMenu(QPoint(300, 300)), nullptr);
}

TEST(PositionPanelView, SearchTextIsRelayedOncePerChange)
{
    View view;
    QSignalSpy search(&view, &View::searchTextChanged);
    auto *box = qobject_cast<ZRPositionSearchBox *>(view.topBar()->controlWidget(ZRTableTopBar::Search));
    ASSERT_NE(box, nullptr);
    // Two keys give two signals straight away, without a delay that would merge them, and the
    // second carries the whole text "07" and not just the new character.
    QTest::keyClicks(box->edit(), QStringLiteral("07"));
    ASSERT_EQ(search.count(), 2);
    EXPECT_EQ(search.at(1).at(0).toString(), QStringLiteral("07"));
}

TEST(PositionPanelView, SizeHintAndExternalBar)
{
    Fixture f(1);
    View &view = f.view;
    auto *internal = view.findChild<ZRScrollBar *>(QStringLiteral("zrPositionHorizontalScroll"));
    ASSERT_NE(internal, nullptr);
    const int barHeight = internal->sizeHint().height();
    const int tableTop = view.headerRect(0).y();
    // Without rows the view asks for room for eight: 32 for the header plus 8 * 32 makes 288, on
    // top of whatever lies above the table and the scroll bar below it. With 20 rows it is 32 +
    // 640 = 672.
    EXPECT_EQ(view.sizeHint().height(), tableTop + 32 + 32 * 8 + barHeight);
    view.setRows(rows(20, positionRow(QStringLiteral("AAPL"))));
    EXPECT_EQ(view.sizeHint().height(), tableTop + 32 + 32 * 20 + barHeight);
    EXPECT_TRUE(internal->isVisible()); // 15 columns do not fit 960 px

    auto *external = new ZRScrollBar(Qt::Horizontal);
    // Once a host supplies the bar, the internal one hides and its height leaves the size hint.
    // The view then feeds the external bar its range and follows its value.
    view.setExternalHorizontalScrollBar(external);
    EXPECT_FALSE(internal->isVisible());
    EXPECT_EQ(view.sizeHint().height(), tableTop + 32 + 32 * 20);
    EXPECT_GT(external->maximum(), 0);
    external->setValue(30);
    EXPECT_EQ(view.horizontalOffset(), 30);
    // The external bar can go before the view does. The next layout has to notice that, hold no
    // dangling pointer, and bring the internal bar back.
    delete external;
    view.setRows(rows(20, positionRow(QStringLiteral("AAPL"))));
    EXPECT_TRUE(internal->isVisible());
}

TEST(PositionPanelView, HostileTextsPaintWithoutTrouble)
{
    Fixture f(1);
    View &view = f.view;
    // 10000 right-to-left letters, then control characters, a direction override, a long tag, a
    // lone direction mark and market 99 probe measuring, eliding and the market lookup. The second
    // row is a default one with nothing filled in.
    View::Row row = positionRow(QString(10000, QChar(0x05D0)));
    row.cell2 = QStringLiteral("\x01\x02\u202Ename") + QString(10000, QLatin1Char('x'));
    row.tagText = QString(500, QLatin1Char('T'));
    row.accentTagText = QStringLiteral("\u200F");
    row.quoteDelayed = true;
    row.market = 99;
    view.setRows({row, View::Row()});
    QImage image(view.size(), QImage::Format_ARGB32);
    // The pixels are not examined: the test passes when rendering returns on both tabs.
    view.render(&image);
    view.setCurrentTabId(2);
    view.render(&image);
    SUCCEED();
}

TEST(PositionPanelView, SelectionHoverAndFrozenDividerPaint)
{
    Fixture f(1);
    View &view = f.view;
    view.setRows(rows(3, positionRow(QStringLiteral("AAPL"))));
    // Renders anew for each question, so the answer reflects hover, selection and offset as they
    // are at that moment.
    const auto pixel = [&view](const QPoint &at) {
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        return QColor(image.pixel(at));
    };
    const int y1 = view.cellRect(1, 0).center().y();
    const QPoint band(10, y1); // in the row's background, left of its cells
    EXPECT_EQ(pixel(band), zrtest::fixedTokenColour(QStringLiteral("ct-block-prominent")));
    // The mouse is at x 400 and the colour is read at x 10, so the hover has to cover the full row
    // and not just the cell under the pointer.
    QTest::mouseMove(&view, QPoint(400, y1));
    EXPECT_EQ(pixel(band), zrtest::fixedTokenColour(QStringLiteral("ct-block-hover")));
    // The pointer is still over the row, so this also fixes the precedence: a selected row shows
    // the selection colour and not the hover colour.
    click(&view, QPoint(400, y1));
    EXPECT_EQ(pixel(band), zrtest::fixedTokenColour(QStringLiteral("ct-special-list-trade-bg-orange2")));
    // Two pixels further left there is a different colour, an accent strip along the edge of the
    // selected row.
    EXPECT_EQ(pixel(QPoint(8, y1)), zrtest::fixedTokenColour(QStringLiteral("ct-gradient-trends-orange30")));

    // The frozen part's edge shows once the rest is scrolled under it.
    const QPoint divider(16 + view.columnWidth(0) + view.columnWidth(1) - 1, view.cellRect(0, 0).y() + 4);
    const QColor line = zrtest::fixedTokenColour(QStringLiteral("ct-line-list"));
    // The point is the last pixel column of the frozen part: a 16 px margin plus widths of 44 and
    // 192, less 1, is x 251. It sits 4 px below the row's top. At offset 0 nothing has scrolled
    // under the edge, so no line is drawn.
    EXPECT_NE(pixel(divider), line);
    view.setHorizontalOffset(60);
    EXPECT_EQ(pixel(divider), line);
}

TEST(PositionPanelView, RowControlsFollowTheRowsInSight)
{
    ZROverlayScrollArea area;
    auto *view = new View;
    // The scroll area takes ownership of the view, which is why the view is allocated with new and
    // not deleted here.
    area.setWidget(view);
    area.resize(View::designPanelWidth(), 672);
    area.show();
    View::Row row = positionRow(QStringLiteral("AAPL"));
    row.quoteDelayed = true;
    view->setRows(rows(200, row));
    // Recovers row numbers from tag positions: a tag stands 9 px below its row's top and rows are
    // 32 px high, so an offset of 169 gives (169 - 9) / 32 = 5. Tags that the view has hidden are
    // skipped, and the result is sorted because child order need not be row order.
    const auto tagRows = [view] {
        QList<int> placed;
        for (const QWidget *tag : view->findChildren<QWidget *>(QStringLiteral("zrPositionMarketTag")))
            if (tag->isVisibleTo(view))
                placed.append((tag->y() - 9 - view->cellRect(0, 0).y()) / 32);
        std::sort(placed.begin(), placed.end());
        return placed;
    };
    QList<int> before = tagRows();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(before.first(), 0);
    // 672 px hold about 21 rows of 32 px, so 200 rows must not lead to 200 tags. The limit of 30
    // leaves room for a few beyond the edge.
    EXPECT_LT(before.size(), 30);

    // Scrolls by 100 rows, 3200 px. The bounds of 90 and 125 are loose on purpose: the parts above
    // the table shift the first row, and some rows outside the visible area may have controls.
    area.verticalScrollBar()->setValue(32 * 100);
    QCoreApplication::processEvents();
    const QList<int> after = tagRows();
    ASSERT_FALSE(after.isEmpty());
    EXPECT_GE(after.first(), 90);
    EXPECT_LE(after.last(), 125);
    // The delay badge stands 4 px after the code text of a row in sight.
    const int r = after.first() + 2;
    const QRect code = view->cellRect(r, 1);
    QWidget *tag = nullptr;
    for (QWidget *candidate : view->findChildren<QWidget *>(QStringLiteral("zrPositionMarketTag")))
        if (candidate->isVisibleTo(view) && candidate->y() == code.y() + 9)
            tag = candidate;
    ASSERT_NE(tag, nullptr);
    const int codeWidth = int(std::ceil(QFontMetricsF(zrNumberFont(12, 400)).horizontalAdvance(row.cell1)));
    // The tag's width comes from its size hint and the code's width is rounded up as elsewhere.
    // Vertically the 12 px badge is centred in the 32 px row: (32 - 12) / 2 = 10.
    const QRect expected(code.x() + tag->sizeHint().width() + 2 + codeWidth + 12, code.y() + 10, 12, 12);
    bool found = false;
    // Badges are not tied to a row by name, so one visible badge with exactly this geometry is
    // enough.
    for (const QWidget *badge : view->findChildren<QWidget *>(QStringLiteral("zrPositionDelayBadge")))
        found = found || (badge->isVisibleTo(view) && badge->geometry() == expected);
    EXPECT_TRUE(found);
}

TEST(PositionPanelView, TabSwitchesByTheCardAndByTheUser)
{
    Fixture f(1);
    View &view = f.view;
    view.setRows(rows(3, positionRow(QStringLiteral("AAPL"))));
    QSignalSpy changed(&view, &View::currentTabChanged);
    view.setHorizontalOffset(50);
    click(&view, f.inCell(1, 3));

    // An unknown id is ignored and the current tab stays as it is.
    view.setCurrentTabId(9); // no such tab
    EXPECT_EQ(view.currentTabId(), 1);
    view.setCurrentTabId(1); // the current one: the selection stays
    view.setCurrentTabId(2); // the card's switch: silent, offset kept
    EXPECT_EQ(view.currentTabId(), 2);
    EXPECT_EQ(view.topBar()->currentTabId(), 2);
    // Switches made through setCurrentTabId raise no signal, so a host may call it from its own
    // currentTabChanged handler without starting a loop.
    EXPECT_EQ(changed.count(), 0);

    view.setHorizontalOffset(30);
    // Emitting the bar's signal stands in for a click on its tab. Unlike the setter, this path
    // reports the change and resets the offset from 30 to 0.
    Q_EMIT view.topBar()->currentTabChanged(1); // the user's pick: reported, back to the left edge
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(view.horizontalOffset(), 0);
    EXPECT_EQ(view.currentTabId(), 1);
}

namespace {

// The colour a painted text's ink is of, among candidates: the pixel of the
// box farthest from the background lies on the blend of the background with
// its pen; the candidate nearest to that blend.
QColor panelInkOf(const QImage &image, const QRect &box, const QColor &background, const QList<QColor> &candidates)
{
    // Straight-line distance between two colours, with red, green and blue as coordinates. It
    // takes fractions so that blends can be measured as well.
    const auto distance = [](double r, double g, double b, const QColor &c) {
        return std::hypot(r - c.red(), g - c.green(), b - c.blue());
    };
    // If nothing in the box differs from the background, ink stays at the background. The blend
    // share is then 0 for each pen, the distances tie at 0 and the first candidate is returned, so
    // callers have to pass boxes that hold painted text.
    QColor ink = background;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Antialiased edges are mostly background. The pixel farthest from it carries the
            // largest share of the pen and tells the candidates apart best.
            if (distance(c.red(), c.green(), c.blue(), background) > distance(ink.red(), ink.green(), ink.blue(), background))
                ink = c;
        }
    QColor best;
    double bestDistance = HUGE_VAL;
    for (const QColor &pen : candidates) {
        // The ink is background + a * (pen - background) for the pen it was painted with.
        const double dr = pen.red() - background.red();
        const double dg = pen.green() - background.green();
        const double db = pen.blue() - background.blue();
        const double length = dr * dr + dg * dg + db * db;
        // Projects the ink onto the line from background to pen. On black, ink (100, 0, 0) against
        // pen (200, 0, 0) gives 20000 / 40000 = 0.5, whose blend matches exactly; pen (0, 200, 0)
        // gives 0 and stays 100 away. A pen equal to the background has length 0 and skips the
        // division.
        const double a = length > 0 ? std::clamp(((ink.red() - background.red()) * dr + (ink.green() - background.green()) * dg
                                                  + (ink.blue() - background.blue()) * db) / length,
                                                 0.0, 1.0)
                                    : 0.0;
        const double d = distance(ink.red(), ink.green(), ink.blue(),
                                  QColor(int(background.red() + a * dr), int(background.green() + a * dg),
                                         int(background.blue() + a * db)));
        if (d < bestDistance) {
            bestDistance = d;
            best = pen;
        }
    }
    return best;
}

// Takes the token from the trend lookup and its colour from the fixed palette, so an expected ink
// follows the trend mapping and no colour value is written here.
QColor panelTrendInk(EnZRTrend trend)
{
    return zrtest::fixedTokenColour(QLatin1String(ZRTrendColor::colorTokenOf(trend)));
}

// The boxes of every painted "--" that overlaps the band, left to right.
QList<QRect> panelDashesIn(View &view, const QRect &band)
{
    zrtest::TextRecorder recorder(view.size());
    view.render(&recorder);
    QList<QRect> boxes;
    // Touching the band is enough to count. The boxes are then cut to the view, because they are
    // used to read pixels from an image of that size.
    for (const zrtest::RecordedText &t : recorder.texts())
        if (t.text == QLatin1String("--") && band.intersects(t.box.toAlignedRect()))
            boxes.append(t.box.toAlignedRect().intersected(view.rect()));
    // Callers pick dashes by position, such as leaving out the leftmost, so the order of painting
    // must not show through.
    std::sort(boxes.begin(), boxes.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    return boxes;
}

} // namespace

// "--" stands for no figure: while a load withholds the summary, and in an
// empty profit cell, it takes the flat colour, never the rise and fall
// colours of the figures before.
TEST(PositionPanelView, PlaceholdersAreNeverInTrendColours)
{
    // The extra width keeps both profit columns in sight at offset 0, so their dashes are painted
    // and can be found.
    Fixture f(1, 1400);
    View &view = f.view;
    ZRPositionPanelSummary summary;
    summary.text1 = QStringLiteral("1,284,566.20");
    summary.text2 = QStringLiteral("+12,480.36");
    summary.trend2 = kZRTrendUp;
    summary.text3 = QStringLiteral("-3,205.10");
    summary.trend3 = kZRTrendDown;
    view.setSummary(summary);
    View::Row row = positionRow(QStringLiteral("AAPL"));
    row.trend8 = kZRTrendUp; // its figure went, its colour stayed
    row.trend9 = kZRTrendDown;
    view.setRows({row});

    const QColor background = zrtest::fixedTokenColour(QStringLiteral("ct-block-prominent"));
    const QList<QColor> pens{panelTrendInk(kZRTrendUp), panelTrendInk(kZRTrendDown), panelTrendInk(kZRTrendFlat)};
    // The image and the recorded boxes come from the same view state, so a box from the recorder
    // can be used to read the image.
    const auto inks = [&](const QRect &band) {
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        QList<QColor> found;
        for (const QRect &box : panelDashesIn(view, band))
            found.append(panelInkOf(image, box, background, pens));
        return found;
    };
    const int pl = view.cellRect(0, 7).x(); // columns 7 and 8 show ids 8 and 9
    // One band across both profit cells, one row high. Exactly two dashes are expected, which
    // shows that both empty cells were painted before their colours are judged.
    const QList<QColor> cells = inks(QRect(pl, view.cellRect(0, 7).y(), view.columnWidth(7) + view.columnWidth(8), 32));
    ASSERT_EQ(cells.size(), 2);
    for (const QColor &ink : cells)
        EXPECT_EQ(ink, panelTrendInk(kZRTrendFlat)) << ink.name().toStdString();

    view.setRows({});
    for (const View::LoadState state : {View::kLoading, View::kFailed}) {
        view.setLoadState(state);
        // The band is the 40 px above the header, where the summary stands. Its three withheld
        // figures give three dashes.
        const QList<QColor> figures = inks(QRect(0, view.headerRect(0).y() - 40, view.width(), 40));
        ASSERT_EQ(figures.size(), 3) << state;
        // The first figure has no trend in the summary, so its colour is not part of this rule and
        // it is left out.
        for (const QColor &ink : figures.mid(1))
            EXPECT_EQ(ink, panelTrendInk(kZRTrendFlat)) << state << " " << ink.name().toStdString();
    }
    // The figures themselves keep their colours.
    view.setLoadState(View::kReady);
    view.setRows({positionRow(QStringLiteral("AAPL"))});
    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    zrtest::TextRecorder recorder(view.size());
    view.render(&recorder);
    const QRect rise = recorder.find(summary.text2).box.toAlignedRect();
    // panelInkOf would answer with the first pen, here the rise colour, for a box without ink. The
    // text must be found before its colour means anything.
    ASSERT_FALSE(rise.isEmpty());
    EXPECT_EQ(panelInkOf(image, rise, background, pens), panelTrendInk(kZRTrendUp));
}

// A holding whose amounts are in another currency than the summary's says
// that currency beside its code, which stays in sight at every width and
// scroll offset (the currency column is the last); a holding in the
// summary's currency says nothing more.
TEST(PositionPanelView, AHoldingInAnotherCurrencySaysItBesideItsCode)
{
    // Two holdings with different currencies, so one summary currency makes one of them foreign
    // and the other not. The delay badge on the first competes for room in the code cell.
    View::Row foreign = positionRow(QStringLiteral("BRK.A"));
    foreign.cell6 = QStringLiteral("648,906.97");
    foreign.cell12 = QStringLiteral("USD");
    foreign.quoteDelayed = true;
    View::Row home = positionRow(QStringLiteral("00700"));
    home.market = 4;
    home.cell12 = QStringLiteral("HKD");
    const QColor chip = zrtest::fixedTokenColour(QStringLiteral("ct-block-selected"));
    const struct
    {
        int width;
        bool scrolled;
        const char *summaryCurrency;
    } cases[] = {
        {600, false, "HKD"}, {600, true, "HKD"}, {992, false, "HKD"}, {992, true, "HKD"}, {1600, true, "HKD"},
        {992, false, "USD"},
    };
    // At 600 px the content is 568 px wide, above the 476 the frozen columns need, so the code
    // cell stays put when scrolled. The last case sets the summary to USD, which swaps the roles:
    // the HKD holding now has to name its currency.
    for (const auto &c : cases) {
        Fixture f(1, c.width);
        View &view = f.view;
        view.setSummaryCurrency(QLatin1String(c.summaryCurrency));
        view.setRows({foreign, home});
        if (c.scrolled)
            view.setHorizontalOffset(100000);
        const QString label = QStringLiteral("%1 px%2, summary in %3")
                                  .arg(c.width)
                                  .arg(c.scrolled ? QStringLiteral(" scrolled") : QString())
                                  .arg(QLatin1String(c.summaryCurrency));
        zrtest::TextRecorder recorder(view.size());
        view.render(&recorder);
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);
        // The view without its 16 px margins at the sides. Whatever of a cell lies outside this
        // strip doesn't count as in sight.
        const QRect shown(16, 0, view.width() - 32, view.height());
        for (int r = 0; r < 2; ++r) {
            const QRect code = view.cellRect(r, 1).intersected(shown);
            const QString currency = r == 0 ? foreign.cell12 : home.cell12;
            const bool says = currency != QLatin1String(c.summaryCurrency);
            ASSERT_FALSE(code.isEmpty()) << label.toStdString();
            bool written = false;
            // The currency column paints the same text, so a match counts only if its centre lies
            // in the code cell.
            for (const zrtest::RecordedText &t : recorder.texts())
                written = written || (t.text == currency && code.contains(t.box.center().toPoint()));
            int chipPixels = 0;
            for (int y = code.top(); y <= code.bottom(); ++y)
                for (int x = code.left(); x <= code.right(); ++x)
                    chipPixels += image.pixelColor(x, y) == chip ? 1 : 0;
            EXPECT_EQ(written, says) << label.toStdString() << " row " << r;
            // The chip is recognised by its fill colour. More than 20 pixels are asked for, so a
            // few pixels that happen to have the same colour don't pass for a chip.
            EXPECT_EQ(chipPixels > 20, says) << label.toStdString() << " row " << r << ": " << chipPixels;
        }
        // The code and the delay badge keep their places before the chip.
        const QRect codeText = recorder.find(foreign.cell1).box.toAlignedRect();
        ASSERT_FALSE(codeText.isEmpty()) << label.toStdString();
        // The added chip must not push the code text out of its cell.
        EXPECT_TRUE(view.cellRect(0, 1).contains(codeText)) << label.toStdString();
    }
}

// The view names its rows as the directory does once the names come in,
// whoever set them: a host that sets its rows once shows the names the card
// shows, and a second pass over the same rows shows the same names.
TEST(PositionPanelView, RowsTakeTheDirectorysNamesWhenTheyComeIn)
{
    ZRFakeSecuritySearchService search;
    search.setResult({ZRFakeSecuritySearchService::named(QStringLiteral("hk"), QStringLiteral("00700"),
                                                         QStringLiteral("腾讯控股"), QStringLiteral("騰訊控股"),
                                                         QStringLiteral("Tencent"))},
                     QStringLiteral("00700"));
    search.setResult({});
    ZRListBase<ZRHoldPosition> page;
    // Naming std::tuple in the first entry fixes the element type, and the second braces are
    // converted to it. The second holding has no entry in the fake directory.
    for (const auto &[market, code, name] : {std::tuple{"HK", "00700", "Tencent Holdings"}, {"SZ", "300750", "CATL"}}) {
        ZRHoldPosition hold;
        hold.marketCode = market;
        hold.stockCode = code;
        hold.name = name;
        hold.quantity = "100";
        hold.productType = 5;
        page.list.push_back(hold);
    }
    // Building the rows also asks the directory for the names. The answer isn't there yet, so this
    // pass still carries the holding's own name, and the view is given rows with the old name on
    // purpose.
    const QList<View::Row> first = zrPositionHoldingRows(page).rows;
    ASSERT_EQ(first.at(0).cell2, QStringLiteral("Tencent Holdings")) << "asked for, not yet known";
    Fixture f(1);
    View &view = f.view;
    view.setRows(first);
    const auto painted = [&view](const QString &text) {
        zrtest::TextRecorder recorder(view.size());
        view.render(&recorder);
        const QList<zrtest::RecordedText> &texts = recorder.texts();
        // Compares whole texts, because the old name "Tencent Holdings" contains the new English
        // one.
        return std::any_of(texts.cbegin(), texts.cend(), [&text](const zrtest::RecordedText &t) { return t.text == text; });
    };
    // setRows is not called again. The view has to take up the answer by itself while the event
    // loop runs, for at most 5000 ms.
    ASSERT_TRUE(waitUntil([&] { return painted(QStringLiteral("腾讯控股")); }, 5000))
        << view.rows().at(0).cell2.toStdString();
    EXPECT_FALSE(painted(QStringLiteral("Tencent Holdings")));
    EXPECT_EQ(view.rows().at(1).cell2, QStringLiteral("CATL")) << "outside the directory: the gateway's";
    EXPECT_EQ(zrPositionHoldingRows(page).rows.at(0).cell2, QStringLiteral("腾讯控股")) << "the second pass";

    // A language switch picks another of the directory's names and has taken effect when the call
    // returns, as the next render is checked without waiting. The switch back restores the
    // language the test began with.
    IZRLang::switchLanguage(kZRLangEn);
    EXPECT_TRUE(painted(QStringLiteral("Tencent"))) << view.rows().at(0).cell2.toStdString();
    IZRLang::switchLanguage(kZRLangZhCn);
    EXPECT_TRUE(painted(QStringLiteral("腾讯控股")));
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
}
