/*
 * Runs the interim feed against fake quote and user services, from login through the fetch of
 * groups and quotes to the rows, and on to the page that lists them. The feed starts either on the
 * login message or, when a user is already logged in, as soon as it is made. Messages are sent
 * synchronously, so rows are checked right after each step. In each test the fakes are declared
 * before the feed or view, and so are destroyed after it.
 */
#include "ZRQuote/WatchList/Feed/ZRWatchListInterimFeed.h"

#include "ZRQuote/Components/ZRWatchListFeedView.h"
#include "ZRQuote/WatchList/Page/ZRWatchListPage.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"
#include "ZRStdUI/StdUI/ZRFilterTabs.h"
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"

#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Fake = ZRFakeQuoteDataService;

// Group 0 mixes Hong Kong, US and Shanghai codes and pins hk00700, group 8 repeats one of its
// codes, and the hidden group 22 holds a code found nowhere else. Each of these differences is
// what a check below depends on.
const QString kGroups = QStringLiteral(
    R"([{"group_id":0,"group_name":"全部","stocks":[{"symbol":"hk00700","type3":10101,"isFixedTop":true},)"
    R"({"symbol":"usAAPL","type3":10201},{"symbol":"sh600000","type3":10301},{"symbol":"usMINI","type3":10201}]},)"
    R"({"group_id":8,"group_name":"","stocks":[{"symbol":"usAAPL"}]},)"
    R"({"group_id":22,"group_name":"观察","group_hidden":true,"stocks":[{"symbol":"hk09988"}]}])");

ZRBriefQuote brief(const QString &code, qint64 price, qint64 change, double percent, bool delay = false)
{
    ZRBriefQuote q;
    q.code = code;
    q.name = code.toUpper();
    q.price = price;
    // Prices are therefore in thousandths: 350200 is 350.200.
    q.power = 3;
    q.chgVal = change;
    q.chgPct = percent;
    q.delay = delay;
    return q;
}

void sendLoginReady()
{
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
}

} // namespace

TEST(WatchListInterimFeed, ShownCodesAreTheAllGroupsHkAndUsCodes)
{
    ZRWatchListGroups groups = ZRWatchListGroups::fromJson(QJsonObject{{QStringLiteral("groups"), kGroups}});
    // sh600000 is dropped for its market, and hk09988 is missing because it is not in group 0.
    EXPECT_EQ(ZRWatchListInterimFeed::shownCodes(groups),
              QStringList({QStringLiteral("hk00700"), QStringLiteral("usAAPL"), QStringLiteral("usMINI")}));
    EXPECT_TRUE(ZRWatchListInterimFeed::shownCodes(ZRWatchListGroups{}).isEmpty());
}

TEST(WatchListInterimFeed, RowsFollowLoginPushesAndLogout)
{
    Fake fake;
    fake.setWatchList(kGroups, 3);
    fake.setBriefQuote(QStringLiteral("hk00700"), brief(QStringLiteral("hk00700"), 350200, 1200, 0.29));
    fake.setBriefQuote(QStringLiteral("usAAPL"), brief(QStringLiteral("usAAPL"), 189250, -500, -1.15, true));
    fake.setBriefQuote(QStringLiteral("usMINI"), brief(QStringLiteral("usMINI"), 450, 0, 0.0));
    ZRWatchListInterimFeed feed;
    EXPECT_TRUE(feed.rows().isEmpty()); // not logged in: waits for message 6
    // Connected before the login, or the signal sent during it would be missed.
    QSignalSpy changed(&feed, &ZRWatchListInterimFeed::rowsChanged);
    sendLoginReady();
    ASSERT_GE(changed.count(), 1);
    ASSERT_EQ(feed.rows().size(), 3);
    const ZRWatchListRowSnapshot &hk = feed.rows().at(0);
    EXPECT_EQ(hk.priceText, QLatin1String("350.200"));
    EXPECT_EQ(hk.changeText, QLatin1String("+0.29%"));
    EXPECT_EQ(hk.trend, 1);
    EXPECT_EQ(hk.marketKind, 6u);
    EXPECT_TRUE(hk.pinned);
    // A first price has nothing to be compared with and does not flash.
    EXPECT_FALSE(hk.flashPending);
    EXPECT_EQ(hk.name, QLatin1String("HK00700"));
    const ZRWatchListRowSnapshot &us = feed.rows().at(1);
    EXPECT_EQ(us.changeText, QLatin1String("-1.15%"));
    EXPECT_EQ(us.trend, 2);
    EXPECT_EQ(us.status, 1); // in group 8 before delayed
    // 450 is 0.450, and a US price under 1 shows four decimals.
    EXPECT_EQ(feed.rows().at(2).priceText, QLatin1String("0.4500"));
    EXPECT_TRUE(feed.rows().at(0).metricTexts.isEmpty());
    // Quotes are asked for the three shown codes, not for the Shanghai one.
    EXPECT_EQ(feed.repository()->briefCodes().size(), 3);

    // A push for one code: the rows are rebuilt, the moved price flashes.
    fake.setBriefQuote(QStringLiteral("hk00700"), brief(QStringLiteral("hk00700"), 351000, 2000, 0.51));
    // The push names the code but carries no price, so the new quote has to be in the fake before
    // it is posted.
    Fake::postPush(QStringLiteral("mqt"), {QStringLiteral("hk00700")});
    EXPECT_EQ(feed.rows().at(0).priceText, QLatin1String("351.000"));
    EXPECT_TRUE(feed.rows().at(0).flashPending);
    EXPECT_FALSE(feed.rows().at(1).flashPending);

    // Logout: no rows, no subscription; a late answer of the old session changes nothing.
    fake.requests().hold({QStringLiteral("requestWatchList")});
    sendLoginReady();
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(feed.rows().isEmpty());
    EXPECT_EQ(feed.repository()->subscriberId(), 0u);
    fake.requests().releaseAll();
    EXPECT_TRUE(feed.rows().isEmpty());
}

TEST(WatchListInterimFeed, MadeWhileLoggedInFetchesAtOnceAndTheViewListsRows)
{
    Fake fake;
    ZRFakeUserDataService user;
    // A user is set before the view is made, so no login message is needed.
    user.info().uin = 100009999;
    fake.setWatchList(kGroups, 1);
    fake.setBriefQuote(QStringLiteral("usAAPL"), brief(QStringLiteral("usAAPL"), 189250, -500, -1.15));
    ZRWatchListFeedView view;
    view.resize(400, 300);
    ZRWatchListPage *page = view.watchList()->page(ZRWatchListWidget::Feature::kWatchList);
    EXPECT_FALSE(page->isLoading());
    // The rows come from the group, not from the quotes: three codes are listed though one has a
    // quote.
    ASSERT_EQ(page->table()->rows().size(), 3);
    EXPECT_EQ(page->table()->rows().at(1).priceText, QLatin1String("189.250"));
    // A row without a quote yet shows empty texts.
    EXPECT_TRUE(view.feed()->rows().at(0).priceText.isEmpty());
    // The visible groups are the tabs, counting their Hong Kong and US codes.
    ASSERT_EQ(page->tabs()->count(), 2);
    EXPECT_EQ(page->tabs()->currentId(), 0);
    const QList<ZRWatchListGroupTab> tabs = view.feed()->groupTabs();
    // Group 0 holds four codes, but the Shanghai one is not counted.
    EXPECT_EQ(tabs.at(0).count, 3);
    EXPECT_EQ(tabs.at(1).id, 8);
    // A tab switches the group.
    Q_EMIT page->groupSelected(8);
    ASSERT_EQ(page->table()->rows().size(), 1);
    EXPECT_EQ(page->table()->rows().at(0).code, QLatin1String("usAAPL"));
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(page->table()->rows().isEmpty());
    // After a logout the page waits for the next login, so it shows loading and not an empty list.
    EXPECT_TRUE(page->isLoading());
}

TEST(WatchListInterimFeed, RefusedFetchShowsTheRetryView)
{
    Fake fake;
    ZRFakeUserDataService user;
    user.info().uin = 100009999;
    // Set before the view is made, because the view fetches while it is being constructed.
    fake.requests().setFailing(QStringLiteral("requestWatchList"));
    ZRWatchListFeedView view;
    ZRWatchListPage *page = view.watchList()->page(ZRWatchListWidget::Feature::kWatchList);
    EXPECT_TRUE(page->isFailed());
    // The refusal is lifted before the retry, which would otherwise fail again.
    fake.requests().setFailing(QStringLiteral("requestWatchList"), false);
    fake.setWatchList(kGroups, 1);
    Q_EMIT page->retryRequested();
    EXPECT_FALSE(page->isFailed());
    EXPECT_FALSE(page->isLoading());
    // No quotes were given to the fake, so the rows appear from the groups alone.
    EXPECT_EQ(page->table()->rows().size(), 3);
}
