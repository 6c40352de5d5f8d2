/*
 * Checks change sets, row holders and the linear, grid and flow layout managers by calculation,
 * without a list view. The managers take no widgets: each query gets a TableMetrics with the item
 * sizes and the viewport, and returns rectangles, ranges or positions. Unless a test changes it,
 * that viewport is 300 wide and 100 high, which the expected numbers rest on. Managers keep caches
 * between queries, so a size edited in place must come with a new rev.
 */
#include "ZRListTestSupport.h"

#include "ZRStdUI/List/ZRFlowLayoutManager.h"
#include "ZRStdUI/List/ZRGridLayoutManager.h"
#include "ZRStdUI/List/ZRLinearLayoutManager.h"
#include "ZRStdUI/List/ZRListChangeSet.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using zrtest::TableMetrics;

namespace {

// Builds metrics for n items of one size. The width matters to flow and horizontal layouts; a grid
// uses its column width instead.
TableMetrics uniform(int n, int height, int width = 96)
{
    TableMetrics m;
    m.heights = QList<int>(n, height);
    m.widths = QList<int>(n, width);
    return m;
}

} // namespace

TEST(ListChangeSet, DefaultsAndNotifications)
{
    const ZRListChangeSet change;
    EXPECT_EQ(change.type, ZRListChangeSet::kUpdated);
    EXPECT_EQ(change.start, 0);
    EXPECT_EQ(change.count, 0);
    EXPECT_EQ(change.target, 0);
    EXPECT_FALSE(change.isValid());

    zrtest::CountingAdapter adapter;
    QSignalSpy inserted(&adapter, &ZRListAdapter::itemsInserted);
    QSignalSpy moved(&adapter, &ZRListAdapter::itemsMoved);
    // An insertion of no rows and a move onto the same position change nothing, so neither may
    // send a signal.
    adapter.insert(5, 0);
    adapter.move(3, 3);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(moved.count(), 0);
    adapter.move(3, 7);
    ASSERT_EQ(moved.count(), 1);
    // The change set is the first argument of the first recorded signal.
    const auto set = moved.at(0).at(0).value<ZRListChangeSet>();
    EXPECT_EQ(set.type, ZRListChangeSet::kMoved);
    EXPECT_EQ(set.start, 3);
    EXPECT_EQ(set.count, 1);
    EXPECT_EQ(set.target, 7);
}

TEST(ListViewHolder, ItemViewOwnershipAndHeight)
{
    ZRListViewHolder holder(0, nullptr);
    EXPECT_EQ(holder.itemHeight(), 0) << "no item view, empty size hint";
    holder.resize(120, 40);
    auto *first = new QLabel(QStringLiteral("a"));
    // A QPointer turns null when its object is deleted, which shows whether the holder kept or
    // destroyed the label.
    QPointer<QLabel> firstGuard(first);
    // The holder becomes the parent of the view and stretches it over its own area.
    holder.setItemView(first);
    EXPECT_EQ(first->parent(), &holder);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 120, 40));
    holder.setItemView(first);
    EXPECT_FALSE(firstGuard.isNull()) << "the same view again changes nothing";
    auto *second = new QLabel(QStringLiteral("b"));
    second->setFixedHeight(33);
    holder.setItemView(second);
    EXPECT_TRUE(firstGuard.isNull()) << "the previous item view is deleted";
    // The height comes from the item view's fixed 33, not from the holder's present 40.
    EXPECT_EQ(holder.itemHeight(), 33);
}

// Stacks heights 10, 0 and 30. The middle item counts as 1, so the tops are 0, 10 and 11 and the
// total is 41.
TEST(ListLayoutManagers, Linear)
{
    TableMetrics m;
    m.heights = {10, 0, 30};
    ZRLinearLayoutManager linear;
    EXPECT_EQ(linear.itemRect(0, m).top(), 0);
    EXPECT_EQ(linear.itemRect(1, m).top(), 10);
    EXPECT_EQ(linear.itemRect(1, m).height(), 1) << "height 0 takes 1";
    EXPECT_EQ(linear.itemRect(2, m).top(), 11);
    EXPECT_EQ(linear.totalContentSize(m), QSize(300, 41));
    // Points above the first or below the last item are clamped to the nearest one, unlike in the
    // grid and flow layouts.
    EXPECT_EQ(linear.indexAtPoint({5, -20}, m), 0);
    EXPECT_EQ(linear.indexAtPoint({5, 500}, m), 2);

    ZRLinearLayoutManager reversed;
    reversed.setReverseLayout(true);
    EXPECT_EQ(reversed.itemRect(2, m).top(), 0);
    // In reverse, item 2 takes 0 to 29 and item 1 the single pixel at 30, which leaves 31 for item
    // 0.
    EXPECT_EQ(reversed.itemRect(0, m).top(), 31);

    TableMetrics ten = uniform(10, 48);
    ZRLinearLayoutManager list;
    // A viewport of 100 shows rows 0 and 1 fully and 4 pixels of row 2, which starts at 96.
    // Scrolled by 48, it covers 48 to 147 and so rows 1 to 3.
    EXPECT_EQ(list.visibleRange(0, 0, ten), std::make_pair(0, 2));
    EXPECT_EQ(list.visibleRange(0, 48, ten), std::make_pair(1, 3));

    ZRLinearLayoutManager horizontal;
    horizontal.setOrientation(Qt::Horizontal);
    TableMetrics wide = uniform(4, 20, 50);
    // Positions now add up along x, 2 x 50 = 100, and each item takes the full viewport height.
    EXPECT_EQ(horizontal.itemRect(2, wide), QRect(100, 0, 50, 100));
    EXPECT_EQ(horizontal.totalContentSize(wide), QSize(200, 100));
}

TEST(ListLayoutManagers, Grid)
{
    TableMetrics m = uniform(7, 40);
    ZRGridLayoutManager grid(3);
    // Seven items in three columns need three lines of 40, and each column is 300 / 3 = 100 wide.
    EXPECT_EQ(grid.totalContentSize(m), QSize(300, 120));
    EXPECT_EQ(grid.itemRect(4, m), QRect(100, 40, 100, 40));
    EXPECT_EQ(grid.indexAtPoint({250, 90}, m), -1) << "line 2, column 2: position 8 does not exist";
    EXPECT_EQ(grid.indexAtPoint({150, 50}, m), 4);
    // The three lines on screen have room for positions 0 to 8, but the range stops at the last
    // item, 6.
    EXPECT_EQ(grid.visibleRange(0, 0, m), std::make_pair(0, 6));
    EXPECT_EQ(ZRGridLayoutManager(0).spanCount(), 1);
    EXPECT_EQ(ZRGridLayoutManager(-1).spanCount(), 1);
}

TEST(ListLayoutManagers, Flow)
{
    TableMetrics m;
    m.heights = {20, 30, 25};
    m.widths = {60, 60, 60};
    m.viewWidth = 150;
    ZRFlowLayoutManager flow;
    // Two items of 60 fit into 150 and a third would need 180, so it opens a second row. That row
    // starts at 30, the height of the tallest item above it.
    EXPECT_EQ(flow.visibleRange(0, 0, m), std::make_pair(0, 2));
    EXPECT_EQ(flow.itemRect(1, m), QRect(60, 0, 60, 30));
    EXPECT_EQ(flow.itemRect(2, m), QRect(0, 30, 60, 25)) << "rows (0, 1) and (2, 2)";
    EXPECT_EQ(flow.totalContentSize(m), QSize(150, 55));
    // At scroll 40 the first row, which ends at 30, is out of sight.
    EXPECT_EQ(flow.visibleRange(0, 40, m), std::make_pair(2, 2));
    EXPECT_EQ(flow.indexAtPoint({130, 5}, m), -1) << "beyond the row's items";
    flow.setAlign(ZRFlowLayoutManager::kCenter);
    // Item 0 is 20 high in a row of 30, so centring leaves (30 - 20) / 2 = 5 above it.
    EXPECT_EQ(flow.itemRect(0, m).top(), 5);
    flow.setFlexDirection(ZRFlowLayoutManager::kRowReverse);
    // Filling starts at the right edge: item 0 at 150 - 60 = 90 and item 1 at 30.
    EXPECT_EQ(flow.itemRect(1, m).x(), 30);
    EXPECT_EQ(flow.indexAtPoint({40, 5}, m), 1);

    TableMetrics wide;
    wide.heights = {10, 10, 10};
    wide.widths = {40, 400, 40};
    wide.viewWidth = 150;
    ZRFlowLayoutManager alone;
    EXPECT_EQ(alone.itemRect(1, wide).topLeft(), QPoint(0, 10)) << "too wide: alone in its row";
    EXPECT_EQ(alone.itemRect(2, wide).topLeft(), QPoint(0, 20));
}

// The caches are kept between queries: whatever they are built on must
// build them again.
TEST(ListLayoutManagers, CachesFollowWhatTheyAreBuiltOn)
{
    TableMetrics m = uniform(6, 20, 60);
    ZRFlowLayoutManager flow;
    EXPECT_EQ(flow.itemRect(5, m).topLeft(), QPoint(0, 20)) << "five to a row";
    m.viewWidth = 150;
    // At 150 only two items fit to a row, so item 5 is the second in the third row.
    EXPECT_EQ(flow.itemRect(5, m).topLeft(), QPoint(60, 40)) << "the width alone wraps the rows again";
    m.heights << 20;
    m.widths << 60;
    EXPECT_EQ(flow.totalContentSize(m), QSize(150, 80)) << "a seventh item opens a fourth row";
    m.heights[0] = 50;
    // A height edited in place changes neither the item count nor the viewport, so rev has to tell
    // the manager that its cache is stale.
    ++m.rev;
    EXPECT_EQ(flow.itemRect(2, m).top(), 50);

    TableMetrics g = uniform(7, 40);
    ZRGridLayoutManager grid(3);
    EXPECT_EQ(grid.itemRect(4, g), QRect(100, 40, 100, 40));
    grid.setSpanCount(2);
    EXPECT_EQ(grid.itemRect(4, g), QRect(0, 80, 150, 40));
    g.heights << 40;
    g.widths << 96;
    EXPECT_EQ(grid.totalContentSize(g), QSize(300, 160));
    g.heights[1] = 70;
    ++g.rev;
    EXPECT_EQ(grid.itemRect(2, g).top(), 70);
}

TEST(ListLayoutManagers, EmptyListsShowNothing)
{
    const TableMetrics empty;
    std::unique_ptr<ZRListLayoutManager> managers[] = {std::make_unique<ZRLinearLayoutManager>(),
                                                       std::make_unique<ZRGridLayoutManager>(3),
                                                       std::make_unique<ZRFlowLayoutManager>()};
    for (auto &manager : managers) {
        // An empty range is 0 to -1, so a loop from first to last runs zero times.
        EXPECT_EQ(manager->visibleRange(0, 0, empty), std::make_pair(0, -1));
        EXPECT_EQ(manager->indexAtPoint({1, 1}, empty), -1);
    }
    EXPECT_TRUE(managers[1]->itemRect(0, empty).isNull());
    EXPECT_TRUE(managers[2]->itemRect(0, empty).isNull());
}
