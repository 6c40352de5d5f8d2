/*
 * Tests ZRListView as a shown widget, with an adapter and a data source that count the calls they
 * receive. Input arrives as scroll bar changes, wheel events and mouse events, and the checks
 * compare holder positions, counters, labels and signals. The fixture starts with 10000 rows of 48
 * pixels in a viewport 480 high, which keeps 11 holders alive. Many expected numbers follow from
 * these sizes. Loads and refreshes stay open until a test calls finishLoadMore or finishRefresh
 * itself.
 */
#include "ZRListTestSupport.h"

#include "../StdUI/ZRStdUITestSupport.h"
#include "ZRStdUI/List/ZRFlowLayoutManager.h"
#include "ZRStdUI/List/ZRListView.h"

#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

using zrtest::CountingAdapter;
using zrtest::CountingSource;

namespace {

// A shown view whose viewport is 300 x 480.
class ListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        adapter.count = 10000;
        view.resize(300, 480);
        view.setAdapter(&adapter);
        view.setDataSource(&source);
        view.show();
        // The viewport gets its final size only while the window is being shown, and the row
        // counts depend on it.
        ASSERT_TRUE(zrtest::waitFor([&] { return view.viewport()->height() == 480; }));
        // Lays the rows out again at the settled size. The bind counters are cleared after that,
        // while created keeps its total from the start.
        view.notifyDataSetChanged();
        adapter.bound = 0;
        adapter.unbound = 0;
    }

    QLabel *headerLabel() { return view.findChild<QLabel *>(QStringLiteral("zrListHeader")); }
    QLabel *footerLabel() { return view.findChild<QLabel *>(QStringLiteral("zrListFooter")); }
    // Counts the row widgets that are really visible in the viewport, as a cross-check on
    // liveHolderCount, which is the view's own figure.
    int rowsOnScreen()
    {
        int shown = 0;
        for (auto *holder : view.viewport()->findChildren<ZRListViewHolder *>(QString(), Qt::FindDirectChildrenOnly))
            shown += holder->isVisibleTo(view.viewport()) ? 1 : 0;
        return shown;
    }
    // Lists the holders from first to last by position. Comparing two such lists compares
    // pointers, so it shows whether the same widgets still serve the rows.
    QList<ZRListViewHolder *> holders(int first, int last)
    {
        QList<ZRListViewHolder *> out;
        for (int p = first; p <= last; ++p)
            out << view.holderAt(p);
        return out;
    }

    // Members are destroyed in reverse order, so the view goes first and its adapter and source
    // outlive it. Keep view last.
    CountingAdapter adapter;
    CountingSource source;
    ZRListView view;
};

} // namespace

TEST_F(ListViewTest, RecyclesTheRowsInSight)
{
    // Rows 0 to 9 fill the 480 pixels, and row 10, which begins at the lower edge, is kept as
    // well.
    EXPECT_EQ(view.liveHolderCount(), 11);
    EXPECT_EQ(adapter.created, 11);
    EXPECT_EQ(zrtest::holderText(view.holderAt(10)), QStringLiteral("Row 10"));
    EXPECT_EQ(view.holderAt(1)->geometry(), QRect(0, 48, view.viewport()->width(), 48));

    view.verticalScrollBar()->setValue(480);
    EXPECT_EQ(view.liveHolderCount(), 11) << "rows 10 to 20";
    EXPECT_EQ(adapter.created, 11) << "the pool serves the new rows";
    EXPECT_EQ(zrtest::holderText(view.holderAt(20)), QStringLiteral("Row 20"));
    // Row 20 starts at 20 x 48 = 960 in the content, which is 480 in the viewport after scrolling
    // by 480.
    EXPECT_EQ(view.holderAt(20)->geometry().top(), 480);
    view.verticalScrollBar()->setValue(960);
    EXPECT_EQ(adapter.created, 11);
}

// Sends each kind of change in turn and tells by holder pointers and counters how much work the
// view did. The counters run on through the test, so later steps compare differences.
TEST_F(ListViewTest, ChangeSetsReKeyRebindAndReset)
{
    const QList<ZRListViewHolder *> shown = holders(0, 10);
    adapter.insert(0, 3);
    // The holders of rows 0 to 7 now serve 3 to 10. Those of 8 to 10 would be 11 to 13, out of
    // sight, which explains the three unbound rows.
    EXPECT_EQ(holders(3, 10), shown.mid(0, 8)) << "re-keyed to 3..13, 11..13 recycled";
    EXPECT_EQ(view.liveHolderCount(), 11);
    EXPECT_EQ(adapter.unbound, 3);
    EXPECT_EQ(zrtest::holderText(view.holderAt(0)), QStringLiteral("Row 0"));

    const int unboundBefore = adapter.unbound;
    const int createdBefore = adapter.created;
    QPointer<ZRListViewHolder> removed = view.holderAt(4);
    adapter.remove(2, 3);
    EXPECT_EQ(adapter.unbound - unboundBefore, 3) << "removed rows go to the pool";
    EXPECT_EQ(adapter.created, createdBefore) << "and serve the rows that moved in";
    // The holder of a removed row is kept for use again, not deleted.
    EXPECT_FALSE(removed.isNull());
    EXPECT_EQ(view.liveHolderCount(), 11);

    const QList<ZRListViewHolder *> before = holders(0, 10);
    const int bound = adapter.bound;
    adapter.update(0, 5);
    EXPECT_EQ(holders(0, 10), before) << "an update re-binds in place";
    EXPECT_EQ(adapter.bound - bound, 5);
    EXPECT_EQ(adapter.created, createdBefore);

    const int unboundBeforeMove = adapter.unbound;
    adapter.move(1, 4);
    // All 11 rows are unbound, also those outside the moved span of 1 to 4.
    EXPECT_EQ(adapter.unbound - unboundBeforeMove, 11) << "a move resets the data set";
    EXPECT_EQ(view.liveHolderCount(), 11);
}

TEST_F(ListViewTest, MeasuredHeightsKeepTheFirstVisibleRowStill)
{
    // Checks that measuring rows above the visible ones corrects the scroll value and does not
    // make the content jump.
    adapter.fixedHeight = 0; // rows measure to 30, unmeasured ones count as 48
    view.notifyDataSetChanged();
    EXPECT_EQ(view.holderAt(0)->height(), 30);
    view.verticalScrollBar()->setValue(4800);
    int first = 0;
    // The first row on screen is searched for, as its number depends on how many rows above have
    // been measured.
    while (first < adapter.count && !view.holderAt(first))
        ++first;
    ASSERT_LT(first, adapter.count);
    const int top = view.holderAt(first)->geometry().top();

    // Scrolling up 60 pixels shows rows that shrink from 48 to 30 when measured;
    // the row that was first stays where the scroll alone puts it.
    zrtest::sendWheel(view.viewport(), QPoint(), QPoint(0, 120), Qt::NoScrollPhase);
    ASSERT_TRUE(view.holderAt(first));
    // A wheel angle of 120 scrolls 60 pixels, so the row must move down by exactly that much.
    EXPECT_EQ(view.holderAt(first)->geometry().top(), top + 60);
    EXPECT_EQ(view.holderAt(first - 1)->height(), 30);
    // Each row newly measured above takes 48 - 30 = 18 off the offset, on top of the 60 that were
    // scrolled.
    EXPECT_LT(view.verticalScrollBar()->value(), 4800 - 60) << "the scroll value absorbed the shrinking";
}

TEST_F(ListViewTest, DefaultSizesAndSuspendedRecycling)
{
    view.setDefaultItemHeight(0);
    EXPECT_EQ(view.defaultItemHeight(), 1);
    view.setDefaultItemHeight(48);
    view.setRecycleSuspended(true);
    view.verticalScrollBar()->setValue(480);
    // Rows 0 to 10 were shown before the scroll and 10 to 20 after it, which makes 21 different
    // rows.
    EXPECT_EQ(view.liveHolderCount(), 21) << "rows once shown stay";
    view.setRecycleSuspended(false);
    // The scroll gives the view a reason to lay out again and recycle. At 500 it covers rows 10 to
    // 20.
    view.verticalScrollBar()->setValue(500);
    EXPECT_EQ(view.liveHolderCount(), 11);

    ZRListView bare;
    bare.resize(200, 200);
    // An arbitrary range set by hand, to see whether notifyDataSetChanged overwrites it.
    bare.verticalScrollBar()->setRange(0, 77);
    bare.show();
    bare.notifyDataSetChanged();
    EXPECT_EQ(bare.liveHolderCount(), 0);
    EXPECT_EQ(bare.verticalScrollBar()->maximum(), 77) << "no adapter: the ranges stay";
}

TEST_F(ListViewTest, FlowRowsFollowTheViewportWidth)
{
    // Rows measure 100 wide: four to a row at 450, two at 250.
    view.setLayoutManager(std::make_unique<ZRFlowLayoutManager>());
    // What frame and scroll bar take from the width; adding it to the wanted size gives the
    // viewport exactly that width.
    const int frame = view.width() - view.viewport()->width();
    view.resize(frame + 450, 480);
    ASSERT_TRUE(zrtest::waitFor([&] { return view.viewport()->width() == 450; }));
    ASSERT_TRUE(view.holderAt(4));
    // Four rows of 100 take 400, and a fifth does not fit into 450, so item 4 starts the next
    // line.
    EXPECT_EQ(view.holderAt(4)->geometry().topLeft(), QPoint(0, 48));

    // Rows first seen while scrolling count as 40 wide until measured: the
    // measured widths wrap them again at once.
    view.setDefaultItemWidth(40);
    view.verticalScrollBar()->setValue(4800);
    int shown = 0;
    for (int p = 0; p < adapter.count; ++p) {
        if (ZRListViewHolder *holder = view.holderAt(p)) {
            ++shown;
            // 449 is the last pixel column of the viewport. Rows still placed by the assumed width
            // of 40 but drawn 100 wide would reach past it.
            EXPECT_LE(holder->geometry().right(), 449) << p;
        }
    }
    // Makes sure the loop did check some rows.
    EXPECT_GT(shown, 0);
    view.verticalScrollBar()->setValue(0);

    view.resize(frame + 250, 480);
    ASSERT_TRUE(zrtest::waitFor([&] { return view.viewport()->width() == 250; }));
    ASSERT_TRUE(view.holderAt(2));
    EXPECT_EQ(view.holderAt(1)->geometry().topLeft(), QPoint(100, 0));
    EXPECT_EQ(view.holderAt(2)->geometry().topLeft(), QPoint(0, 48));
}

// A negative angle scrolls down, so the scroll value grows by half of it: -120 gives 60. Each case
// is measured from where the last one stopped.
TEST_F(ListViewTest, WheelNotchesScrollHalfTheirAngle)
{
    struct Case
    {
        int angle;
        int scrolled;
    } cases[] = {{-120, 60}, {-40, 20}, {-60, 30}};
    for (const Case &c : cases) {
        const int before = view.verticalScrollBar()->value();
        zrtest::sendWheel(view.viewport(), QPoint(), QPoint(0, c.angle), Qt::NoScrollPhase);
        EXPECT_EQ(view.verticalScrollBar()->value() - before, c.scrolled) << c.angle;
    }
}

TEST_F(ListViewTest, FlingIsCappedAndStopsAtAnEnd)
{
    // A fast touchpad swipe down the list.
    zrtest::sendWheel(view.viewport(), QPoint(0, -1), QPoint(), Qt::ScrollBegin);
    // Lets time pass between the events, because the fling speed is worked out from distance over
    // time.
    zrtest::letClockAdvance();
    zrtest::sendWheel(view.viewport(), QPoint(0, -3000), QPoint(), Qt::ScrollUpdate);
    zrtest::sendWheel(view.viewport(), QPoint(0, -1), QPoint(), Qt::ScrollEnd);
    ASSERT_TRUE(view.isFlinging());
    EXPECT_DOUBLE_EQ(view.flingVelocity().y(), -6.0) << "clamped to 6 pixels per ms";
    const int start = view.verticalScrollBar()->value();
    // The value has to grow with no further input, which shows that the fling itself moves the
    // list.
    ASSERT_TRUE(zrtest::waitFor([&] { return view.verticalScrollBar()->value() > start; }));
    view.verticalScrollBar()->setValue(0);

    // The same swipe up at the top: the first step reaches the end and stops.
    zrtest::sendWheel(view.viewport(), QPoint(0, 1), QPoint(), Qt::ScrollBegin);
    zrtest::letClockAdvance();
    zrtest::sendWheel(view.viewport(), QPoint(0, 3000), QPoint(), Qt::ScrollUpdate);
    zrtest::sendWheel(view.viewport(), QPoint(0, 1), QPoint(), Qt::ScrollEnd);
    EXPECT_DOUBLE_EQ(view.flingVelocity().y(), 6.0);
    ASSERT_TRUE(zrtest::waitFor([&] { return !view.isFlinging(); }));
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

// Pulls once by 150 pixels and once by exactly 200, so the second pull also shows that the limit
// itself counts.
TEST_F(ListViewTest, MousePullRefreshesOnlyFrom200)
{
    view.setPullToRefreshEnabled(true);
    view.setPullMode(ZRListView::kDrag);
    QSignalSpy refreshed(&view, &ZRListView::refreshTriggered);
    QWidget *vp = view.viewport();
    const int top = vp->geometry().top();

    zrtest::sendMouse(vp, QEvent::MouseButtonPress, {50, 10});
    zrtest::sendMouse(vp, QEvent::MouseMove, {50, 160});
    EXPECT_TRUE(headerLabel()->isVisibleTo(&view));
    EXPECT_EQ(headerLabel()->text(), QStringLiteral("下拉刷新"));
    EXPECT_EQ(headerLabel()->geometry().top(), top + 37);
    // Released after 150 pixels, the pull is dropped: the header goes away and neither the signal
    // nor the source is called.
    zrtest::sendMouse(vp, QEvent::MouseButtonRelease, {50, 160});
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_EQ(source.refreshes, 0);
    EXPECT_FALSE(headerLabel()->isVisibleTo(&view));

    zrtest::sendMouse(vp, QEvent::MouseButtonPress, {50, 10});
    zrtest::sendMouse(vp, QEvent::MouseMove, {50, 210});
    // The text changes as soon as 200 is reached, while the button is still down; the refresh
    // itself waits for the release.
    EXPECT_EQ(headerLabel()->text(), QStringLiteral("松开刷新"));
    zrtest::sendMouse(vp, QEvent::MouseButtonRelease, {50, 210});
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(source.refreshes, 1);
    EXPECT_TRUE(view.isRefreshing());
    EXPECT_EQ(headerLabel()->text(), QStringLiteral("刷新中..."));
    // The view does not end a refresh on its own; the header stays until this call.
    view.finishRefresh();
    EXPECT_FALSE(headerLabel()->isVisibleTo(&view));
}

TEST_F(ListViewTest, TouchpadPullRefreshesAtOnce)
{
    view.setPullToRefreshEnabled(true);
    QSignalSpy refreshed(&view, &ZRListView::refreshTriggered);
    zrtest::sendWheel(view.viewport(), QPoint(0, 80), QPoint(), Qt::ScrollBegin);
    // 80 + 80 = 160 is still short of 200; the 40 sent below completes it.
    zrtest::sendWheel(view.viewport(), QPoint(0, 80), QPoint(), Qt::ScrollUpdate);
    EXPECT_EQ(headerLabel()->text(), QStringLiteral("下拉刷新"));
    EXPECT_EQ(refreshed.count(), 0);
    zrtest::sendWheel(view.viewport(), QPoint(0, 40), QPoint(), Qt::ScrollUpdate);
    EXPECT_EQ(refreshed.count(), 1) << "200 pixels, no release needed";
    EXPECT_EQ(source.refreshes, 1);
    // Deltas that arrive during a running refresh must not start another one.
    zrtest::sendWheel(view.viewport(), QPoint(0, 80), QPoint(), Qt::ScrollUpdate);
    EXPECT_EQ(refreshed.count(), 1) << "not while refreshing";
}

TEST_F(ListViewTest, LoadMoreFiresOnceUntilFinished)
{
    // A short list, so that the end lies at a small, exact value: 30 x 48 - 480 = 960.
    adapter.count = 30;
    view.notifyDataSetChanged();
    view.setLoadMoreEnabled(true);
    QSignalSpy loads(&view, &ZRListView::loadMoreTriggered);
    QScrollBar *bar = view.verticalScrollBar();
    ASSERT_EQ(bar->maximum(), 30 * 48 - 480);
    bar->setValue(bar->maximum());
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(source.loads, 1);
    // The footer adds 40 to the range, which makes 1000, and the view moves along to stay at the
    // new end.
    EXPECT_EQ(bar->maximum(), 30 * 48 - 480 + 40) << "room for the footer";
    EXPECT_EQ(bar->value(), bar->maximum());
    ASSERT_TRUE(view.holderAt(29));
    EXPECT_EQ(view.holderAt(29)->geometry().bottom() + 1, 480 - 40) << "the rows moved up with the footer's room";
    EXPECT_TRUE(footerLabel()->isVisibleTo(&view));
    EXPECT_EQ(footerLabel()->geometry().top(), view.viewport()->geometry().top() + 480 - 40);
    EXPECT_EQ(footerLabel()->text(), QStringLiteral("加载中..."));
    // Leaving the end and coming back would fire again if the running load were not remembered.
    bar->setValue(100);
    bar->setValue(bar->maximum());
    EXPECT_EQ(source.loads, 1) << "not again while loading";

    adapter.insert(30, 10);
    // True means that more may follow, so the end of the longer list can start a second load.
    // False, as used below, closes the end.
    view.finishLoadMore(true);
    bar->setValue(bar->maximum());
    EXPECT_EQ(source.loads, 2);
    view.finishLoadMore(false);
    EXPECT_EQ(footerLabel()->text(), QStringLiteral("没有更多数据"));
    bar->setValue(0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(source.loads, 2) << "no more data";

    // A refresh may shorten the list: the end loads again afterwards.
    bar->setValue(0);
    // Ending a refresh takes the view from "no more" back to idle, even though no pull came before
    // it here.
    view.finishRefresh();
    EXPECT_EQ(view.loadMoreState(), ZRListView::kLoadIdle);
    bar->setValue(bar->maximum());
    EXPECT_EQ(source.loads, 3);
}

// Ends a refresh while a load is running. Only the source's own finishLoadMore may close that
// load, or a second one could start beside it.
TEST_F(ListViewTest, RefreshLeavesARunningLoadMoreToItsSource)
{
    adapter.count = 30;
    view.notifyDataSetChanged();
    view.setLoadMoreEnabled(true);
    QScrollBar *bar = view.verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_EQ(source.loads, 1);
    ASSERT_EQ(view.loadMoreState(), ZRListView::kLoading);

    view.finishRefresh();
    EXPECT_EQ(view.loadMoreState(), ZRListView::kLoading) << "the running load is not forgotten";
    EXPECT_EQ(footerLabel()->text(), QStringLiteral("加载中..."));
    bar->setValue(0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(source.loads, 1) << "no second load while the first runs";

    // Leaves the end before the load is finished, so that the next load comes from the scroll
    // below.
    bar->setValue(0);
    view.finishLoadMore(true);
    EXPECT_EQ(view.loadMoreState(), ZRListView::kLoadIdle);
    bar->setValue(bar->maximum());
    EXPECT_EQ(source.loads, 2);
}

TEST_F(ListViewTest, DragReorderNeedsMoreThanSevenPixels)
{
    view.setDragReorderEnabled(true);
    QSignalSpy moved(&view, &ZRListView::itemsMoved);
    QWidget *vp = view.viewport();

    zrtest::sendMouse(vp, QEvent::MouseButtonPress, {50, 10});
    // 4 across and 3 down add up to 7, which is still a click. The move to (54, 14) further down
    // makes 8 and starts a drag.
    zrtest::sendMouse(vp, QEvent::MouseMove, {54, 13});
    zrtest::sendMouse(vp, QEvent::MouseButtonRelease, {54, 13});
    EXPECT_EQ(moved.count(), 0) << "7 pixels: no drag";

    zrtest::sendMouse(vp, QEvent::MouseButtonPress, {50, 10});
    zrtest::sendMouse(vp, QEvent::MouseMove, {54, 14});
    // y 110 lies in row 2, which covers 96 to 143, so the signal reports a move from 0 to 2.
    zrtest::sendMouse(vp, QEvent::MouseMove, {50, 110});
    zrtest::sendMouse(vp, QEvent::MouseButtonRelease, {50, 110});
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 0);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 2);

    // y 60 is in row 1. The drag goes as far as row 3 at 170 and returns to row 1 at 62, so there
    // is nothing to report.
    zrtest::sendMouse(vp, QEvent::MouseButtonPress, {50, 60});
    zrtest::sendMouse(vp, QEvent::MouseMove, {50, 170});
    zrtest::sendMouse(vp, QEvent::MouseMove, {50, 62});
    zrtest::sendMouse(vp, QEvent::MouseButtonRelease, {50, 62});
    EXPECT_EQ(moved.count(), 1) << "dropped back on its own row";
    // Recycling is suspended during a drag; a count back at 11 shows that it was switched on
    // again.
    EXPECT_EQ(view.liveHolderCount(), 11) << "recycling resumes";
}

// Holders belong to the adapter that created them, so a change of adapter has to unbind and
// discard them, those in the pool included.
TEST_F(ListViewTest, AnotherAdapterGetsRowsOfItsOwn)
{
    CountingAdapter other;
    other.count = 20;
    view.setAdapter(&other);
    EXPECT_EQ(adapter.unbound, 11) << "the old adapter unbinds its own rows";
    EXPECT_EQ(other.unbound, 0);
    EXPECT_EQ(other.created, 11) << "no holder of the old adapter serves the new one";
    EXPECT_EQ(view.pooledHolderCount(), 0);
    // Counted from the widgets, so rows of the old adapter left visible would show up here.
    EXPECT_EQ(rowsOnScreen(), 11);
    EXPECT_EQ(zrtest::holderText(view.holderAt(3)), QStringLiteral("Row 3"));

    // The local adapter is destroyed before the fixture's view, so it is taken off first.
    view.setAdapter(nullptr);
    EXPECT_EQ(other.unbound, 11);
    EXPECT_EQ(view.liveHolderCount(), 0);
    EXPECT_EQ(view.pooledHolderCount(), 0);
    EXPECT_EQ(rowsOnScreen(), 0);
}

TEST_F(ListViewTest, DestroyedAdapterStopsQuietly)
{
    // Created on the heap so that the test can delete it while the view is still using it.
    auto *own = new CountingAdapter;
    own->count = 50;
    view.setAdapter(own);
    EXPECT_EQ(view.liveHolderCount(), 11);
    delete own;
    // The view forgets the adapter by itself, without a call to setAdapter.
    EXPECT_EQ(view.adapter(), nullptr);
    // Scrolling and a data reset both normally ask the adapter for rows, and here they must do
    // without one.
    view.verticalScrollBar()->setValue(200);
    view.notifyDataSetChanged();
    EXPECT_EQ(view.liveHolderCount(), 0);
    EXPECT_EQ(rowsOnScreen(), 0) << "the orphaned rows leave the screen";
    EXPECT_EQ(view.pooledHolderCount(), 0);
}
