/*
 * Drives the watch list page, its loading skeleton and the widget that holds two such pages, and
 * checks what they show, emit and paint. Tests feed a page in two ways, groups and rows through
 * setViewModel and the loading and failed flags through setLoadState, then read its child views.
 * Skeleton tests work out bone counts and positions from the widget's size, and one test watches
 * paint events to see that new data leaves a loading page alone. The widget tests follow states
 * down to the pages, signals back up, and texts read again after a language change.
 */
#include "ZRQuote/WatchList/Page/ZRWatchListPage.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/WatchList/Page/ZRWatchListFailureView.h"
#include "ZRQuote/WatchList/Page/ZRWatchListSkeleton.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRFilterTabs.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSectionTitle.h"
#include "ZRStdUI/StdUI/ZRSkeletonBone.h"
#include "common/ZRScreenPixels.h"

#include <QApplication>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The name is taken as UTF-8, so Chinese literals can be passed straight in.
ZRWatchListGroupTab tab(int id, const char *name, int count, bool selected = false)
{
    ZRWatchListGroupTab t;
    t.id = id;
    t.name = QString::fromUtf8(name);
    t.count = count;
    t.selected = selected;
    return t;
}

// Rows get distinct codes: rows = 3 gives us0, us1 and us2. The counts in the tabs are not derived
// from rows, so a caller that wants them to agree must pass both.
ZRWatchListViewModel modelWith(QList<ZRWatchListGroupTab> groups, int rows)
{
    ZRWatchListViewModel model;
    model.groups = std::move(groups);
    for (int i = 0; i < rows; ++i) {
        ZRWatchListRowSnapshot r;
        r.code = QStringLiteral("us%1").arg(i);
        model.rows.append(r);
    }
    return model;
}

// In each case of the state test exactly one of content, skeleton and failure is true;
// emptyInTable comes on top of content.
struct Views
{
    bool content;
    bool skeleton;
    bool failure;
    bool emptyInTable;
};

Views viewsOf(ZRWatchListPage &page)
{
    // isVisibleTo(&page) asks whether a view would show if the page did, so the answer doesn't
    // depend on the page's own window. Content counts only when table and tab bar are both there.
    // The last flag compares pointers: the table must hold the page's own empty state.
    return {page.table()->isVisibleTo(&page) && page.tabBar()->isVisibleTo(&page),
            page.skeleton()->isVisibleTo(&page), page.failureView()->isVisibleTo(&page),
            page.table()->emptyState() == page.emptyState()};
}

} // namespace

TEST(WatchListPage, VisibleViewByState)
{
    struct Case
    {
        bool loading;
        bool failed;
        int rows;
        Views views;
    };
    // All cases run on one page, so each also checks the change from the state before it. The last
    // has no rows but has failed: the failure view wins and the empty state must leave the table.
    const Case cases[] = {
        {true, true, 3, {false, false, true, false}}, // failed beats loading
        {true, false, 3, {false, true, false, false}},
        {false, false, 0, {true, false, false, true}},
        {false, false, 3, {true, false, false, false}},
        {false, true, 0, {false, false, true, false}},
    };
    ZRWatchListPage page;
    page.resize(400, 600);
    page.show();
    for (const Case &c : cases) {
        page.setViewModel(modelWith({tab(0, "全部", c.rows, true)}, c.rows));
        page.setLoadState(c.loading, c.failed);
        const Views v = viewsOf(page);
        EXPECT_EQ(v.content, c.views.content) << c.loading << c.failed << c.rows;
        EXPECT_EQ(v.skeleton, c.views.skeleton) << c.loading << c.failed << c.rows;
        EXPECT_EQ(v.failure, c.views.failure) << c.loading << c.failed << c.rows;
        EXPECT_EQ(v.emptyInTable, c.views.emptyInTable) << c.loading << c.failed << c.rows;
    }
    QSignalSpy retry(&page, &ZRWatchListPage::retryRequested);
    Q_EMIT page.failureView()->retryRequested();
    EXPECT_EQ(retry.count(), 1);
}

TEST(WatchListPage, TabsRebuildOnlyWhenGroupsChange)
{
    ZRWatchListPage page;
    QSignalSpy selected(&page, &ZRWatchListPage::groupSelected);
    const QList<ZRWatchListGroupTab> groups{tab(0, "全部", 3, true), tab(21, "科技", 2)};
    page.setViewModel(modelWith(groups, 3));
    EXPECT_EQ(page.tabs()->count(), 2);
    EXPECT_EQ(page.tabs()->currentId(), 0);
    // The spy was connected before the first model, so a signal sent while the tabs were built
    // would have been counted.
    EXPECT_EQ(selected.count(), 0); // a rebuild never announces

    // Only the selected flags differ, so the tabs are kept and the move from 0 to 21 is announced
    // once. Sending the same model again adds nothing.
    auto moved = groups;
    moved[0].selected = false;
    moved[1].selected = true;
    page.setViewModel(modelWith(moved, 2));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 21);
    page.setViewModel(modelWith(moved, 2));
    EXPECT_EQ(selected.count(), 1);

    // A changed name forces a rebuild. The selection must come through it as 21, and without a
    // signal, though the tabs are new.
    auto renamed = moved;
    renamed[1].name = QStringLiteral("科技股");
    page.setViewModel(modelWith(renamed, 2));
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(page.tabs()->currentId(), 21);

    // No group selected: −1, announced since the tabs were kept.
    auto none = renamed;
    none[1].selected = false;
    page.setViewModel(modelWith(none, 2));
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).toInt(), -1);

    // The menu lists names only; the chosen value is the group id.
    const QList<ZRMenuPopup::Item> items = page.groupMenuItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(1).text, QStringLiteral("科技股"));
    EXPECT_EQ(items.at(1).data.toInt(), 21);
    EXPECT_EQ(items.at(0).leading, ZRMenuRow::kRadio);
}

TEST(WatchListPage, TabTextsKeepTheGroupNameAsWritten)
{
    ZRWatchListPage page;
    page.setViewModel(modelWith({tab(0, "全部", 3, true), tab(21, "A%2", 3), tab(22, "%1%", 12)}, 3));
    const QList<ZRFilterTab *> chips = page.tabs()->findChildren<ZRFilterTab *>();
    QStringList texts;
    for (const ZRFilterTab *chip : chips)
        texts.append(chip->text());
    // Filling a pattern such as %1(%2) with chained arg() calls would spoil these names. A%2 with
    // count 3 would become A%2(%2) and then A3(3), because the second call also replaces the
    // marker inside the name. Name and count have to go in together.
    EXPECT_TRUE(texts.contains(QStringLiteral("A%2(3)"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("%1%(12)"))) << texts.join(QLatin1Char('|')).toStdString();
}

TEST(WatchListPage, SkeletonBones)
{
    ZRWatchListSkeleton skeleton;
    skeleton.show();
    // Room for 20 standard rows: nine drawn, four bones each.
    skeleton.resize(360, 36 + 32 + 20 * 48);
    const auto bones = skeleton.visibleBones();
    const int tabBones = 5 + 1; // five tabs and the trailing bone
    // 6 + 1 + 36 = 43 bones. Indexes 0 to 5 are the tab strip and index 6 is the header bone, each
    // centred in its strip: (36 - 24) / 2 = 6 and (32 - 14) / 2 = 9.
    EXPECT_EQ(bones.size(), tabBones + 1 + 9 * 4);
    EXPECT_EQ(bones.at(0)->geometry(), QRect(16, 6, 81, 24));
    EXPECT_EQ(bones.at(6)->geometry(), QRect(16, 36 + 9, 38, 14));

    skeleton.setDisplayMode(1);
    EXPECT_EQ(skeleton.visibleBones().size(), tabBones + 1 + 9 * 2);
    // Narrower than the first tab bone: of the 24 px bones only the trailing one.
    skeleton.resize(100, 200);
    int rowBones = 0;
    for (ZRSkeletonBone *bone : skeleton.visibleBones())
        rowBones += bone->height() == 24 ? 1 : 0;
    EXPECT_EQ(rowBones, 1);
    const int pooled = skeleton.pooledBoneCount();
    // 500 - 68 leaves 432, which is nine rows of 48. That needs no more bones than the earlier
    // layouts did, so the pool must not grow.
    skeleton.resize(360, 500);
    EXPECT_EQ(skeleton.pooledBoneCount(), pooled); // reused, not made again
}

TEST(WatchListPage, SkeletonHoldsBonesOnlyWhileShown)
{
    ZRWatchListPage page;
    page.resize(360, 36 + 32 + 20 * 48);
    page.show();
    page.setLoadState(true, false);
    auto *skeleton = page.findChild<ZRWatchListSkeleton *>();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_TRUE(skeleton->isVisible());
    const int shownBones = int(skeleton->visibleBones().size());
    EXPECT_EQ(shownBones, 6 + 1 + 9 * 4);

    // Loaded: the skeleton goes, and its bones with it, through a resize too.
    page.setLoadState(false, false);
    // No event loop turn lies between the state change and these checks, so the bones must be
    // deleted at once; deleteLater() would leave them to be found below.
    EXPECT_EQ(skeleton->pooledBoneCount(), 0);
    page.resize(400, 36 + 32 + 20 * 48);
    EXPECT_EQ(skeleton->pooledBoneCount(), 0);
    EXPECT_TRUE(page.findChildren<ZRSkeletonBone *>().isEmpty());

    // A new load lays them out again for the page's size.
    page.setLoadState(true, false);
    const auto bones = skeleton->visibleBones();
    ASSERT_EQ(bones.size(), shownBones);
    EXPECT_EQ(bones.at(0)->geometry(), QRect(16, 6, 81, 24));
    EXPECT_EQ(bones.at(5)->geometry(), QRect(400 - 24 - 15, 6, 24, 24)); // the trailing bone at the new width
}

namespace {

// The skeleton and its bones that paint.
class SkeletonPaints : public QObject
{
public:
    // Only bones that exist now get the filter, so build this after the skeleton has been laid
    // out. Bones made later would paint unnoticed.
    explicit SkeletonPaints(ZRWatchListSkeleton *skeleton)
    {
        skeleton->installEventFilter(this);
        for (ZRSkeletonBone *bone : skeleton->findChildren<ZRSkeletonBone *>())
            bone->installEventFilter(this);
    }
    // A set, so a widget that paints several times counts once.
    QSet<const QObject *> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        // Returning false passes the event on; true would swallow the paint and change what is
        // being watched.
        return false;
    }
};

// Handling one batch of events can post more, as when a layout change asks for a repaint, so the
// queue is worked through several times.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool skeletonOnTop(ZRWatchListPage &page, ZRWatchListSkeleton *skeleton)
{
    // The point lies 10 pixels below tab strip and header, inside the first row. childAt() returns
    // the topmost visible child there, which may be a bone, so descendants of the skeleton count
    // too. A table raised above it would be hit instead.
    const QWidget *hit = page.childAt(QPoint(20, 36 + 32 + 10));
    return hit && (hit == skeleton || skeleton->isAncestorOf(hit));
}

} // namespace

TEST(WatchListPage, ViewModelsOfALoadingPageRepaintNoBone)
{
    ZRWatchListPage page;
    page.resize(360, 36 + 32 + 9 * 48);
    page.show();
    page.setLoadState(true, false);
    // The first paints must be over before the filter goes in, or they would be taken for repaints
    // caused by the models.
    settle();
    auto *skeleton = page.findChild<ZRWatchListSkeleton *>();
    ASSERT_TRUE(skeleton->isVisible());
    EXPECT_TRUE(skeletonOnTop(page, skeleton));
    SkeletonPaints paints(skeleton);

    // Groups and rows come in while the first quotes still load: the skeleton stays as it is.
    page.setViewModel(modelWith({tab(1, "All", 2, true)}, 2));
    page.setViewModel(modelWith({tab(1, "All", 3, true)}, 3));
    settle();
    EXPECT_TRUE(paints.painted.isEmpty()) << paints.painted.size() << " skeleton widgets repainted";
    EXPECT_TRUE(skeletonOnTop(page, skeleton));
    EXPECT_EQ(zrWindowOnScreen(&page), zrWindowRepainted(&page));

    // After a failure a new load brings the skeleton up on top again.
    page.setLoadState(false, true);
    page.setLoadState(true, false);
    settle();
    EXPECT_TRUE(skeletonOnTop(page, skeleton));
    EXPECT_EQ(zrWindowOnScreen(&page), zrWindowRepainted(&page));
}

TEST(WatchListWidget, RoutesStatesAndReemitsSignals)
{
    ZRWatchListWidget widget;
    ZRWatchListPage *list = widget.page(ZRWatchListWidget::Feature::kWatchList);
    ZRWatchListPage *recent = widget.page(ZRWatchListWidget::Feature::kRecent);
    // The state goes to the named page alone; the other must stay as it was.
    widget.setLoadState(ZRWatchListWidget::Feature::kRecent, true, false);
    EXPECT_TRUE(recent->isLoading());
    EXPECT_FALSE(list->isLoading());

    QSignalSpy retry(&widget, &ZRWatchListWidget::retryRequested);
    QSignalSpy sort(&widget, &ZRWatchListWidget::sortRequested);
    QSignalSpy reordered(&widget, &ZRWatchListWidget::groupsReordered);
    // A count of 1 for each spy shows that the signal is forwarded, and through one connection.
    // The sort request starts at the inner table and still has to reach the widget.
    Q_EMIT recent->retryRequested(); // the hidden page too
    Q_EMIT list->table()->sortRequested(0, false);
    Q_EMIT list->groupsReordered({1, 2});
    EXPECT_EQ(retry.count(), 1);
    EXPECT_EQ(sort.count(), 1);
    EXPECT_EQ(reordered.count(), 1);

    // Unlike the load state, the display mode is set on both pages at once.
    widget.setDisplayMode(1);
    EXPECT_EQ(list->table()->displayMode(), 1);
    EXPECT_EQ(recent->table()->displayMode(), 1);
    EXPECT_EQ(widget.title()->title(), QStringLiteral("文30141"));
}

TEST(WatchListWidget, LanguageSwitchRereadsTexts)
{
    ZRWatchListWidget widget;
    // The texts are overwritten first, since those set at construction would already match and
    // hide a missing re-read.
    widget.title()->setTitle(QStringLiteral("stale"));
    widget.page(ZRWatchListWidget::Feature::kRecent)->emptyState()->setText(QStringLiteral("stale"));
    // sendSync runs the handlers before it returns, so the texts can be checked without an event
    // loop turn.
    IZRMessageDispatch::sendSync(kZRMsg_LanguageChanged, std::make_shared<ZRMessageBody>());
    EXPECT_EQ(widget.title()->title(), QStringLiteral("文30141"));
    EXPECT_EQ(widget.page(ZRWatchListWidget::Feature::kRecent)->emptyState()->label()->text(),
              QStringLiteral("文40001"));
}
