// The watch-list presenter over the real store, the fake quote service and
// the real widget: load states, rows, order, intake, requests, life cycle.
#include "ZRPresenterTestSupport.h"

#include "common/ZRTestLogCapture.h"
#include "common/ZRTestLogClock.h"
#include "common/ZRTestWait.h"

#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Push/ZRQuotePushDocument.h"
#include "ZRQuote/Components/ZRWatchListModule.h"
#include "ZRQuote/WatchList/Page/ZRWatchListPage.h"
#include "ZRQuote/WatchList/Presenter/ZRWatchListPresenter.h"
#include "ZRQuote/WatchList/Presenter/ZRWatchListRowTexts.h"
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>

// Opens the menu's rows as a click does and reads their items.
struct ZRMenuPopupPeer
{
    static void activate(ZRMenuPopup &p, int row) { p.activateRow(row); }
    static ZRMenuPopup *sub(const ZRMenuPopup &p) { return p.m_sub; }
    // Returned by reference on purpose: the menu test compares iterators from separate calls,
    // which is valid only while both point into the same list.
    static const QList<ZRMenuPopup::Item> &items(const ZRMenuPopup &p) { return p.m_items; }
};

using namespace zrwl;

namespace {

// Takes the plain stock entry and adds a `type3`, for the one listed security, the index, that
// needs a type of its own.
QJsonObject typed(const char *symbol, int type3)
{
    QJsonObject s = stock(QString::fromUtf8(symbol));
    s.insert(QStringLiteral("type3"), type3);
    return s;
}

// Six codes in an order that is not the shown one: hk00700 is second but pinned, so it must move
// to the top. hk09988 has no quote in the fixture, and hk00005 is the only code of group 8.
// Several tests count on exactly six rows.
QString listDoc()
{
    return text({group(0, QStringLiteral("全部"),
                       stocks({stock(QStringLiteral("usAAPL")), stock(QStringLiteral("hk00700"), true),
                               typed("hk800000", 60001), stock(QStringLiteral("usLOW")),
                               stock(QStringLiteral("hk00005")), stock(QStringLiteral("hk09988"))})),
                 group(1, QStringLiteral("港股"), symbols({"hk00700", "hk00005", "hk09988"})),
                 group(2, QStringLiteral("美股"), symbols({"usAAPL", "usLOW"})),
                 group(8, QStringLiteral("持仓"), symbols({"hk00005"})),
                 group(25, QStringLiteral("科技"), symbols({"usAAPL", "hk00700"}))});
}

class WatchListPresenterTest : public ::testing::Test
{
protected:
    // Prices are whole numbers scaled by `power`: 3205400 with power 4 is 320.54. Only Tencent's
    // quote carries a time, which gives the intake test something to be older or newer than.
    // hk09988 is left without a quote to show a row that has none.
    void SetUp() override
    {
        ZRWatchListStore::instance().stopSync();
        ZRBriefQuote tencent = brief(QStringLiteral("hk00700"), 3205400, 4, 1.234, 100000000, 20261217);
        tencent.chgVal = 12000;
        tencent.name = QStringLiteral("腾讯控股");
        ZRBriefQuote apple = brief(QStringLiteral("usAAPL"), 1893456, 4, -0.5);
        apple.chgVal = -100;
        // Together with the -0.5 % change this makes Apple the delayed and the falling row.
        apple.delay = true;
        ZRBriefQuote low = brief(QStringLiteral("usLOW"), 5678, 4, 2.0);
        ZRBriefQuote delisted = brief(QStringLiteral("hk00005"), 600000, 4, 1.0);
        // The price of 60 stays in the quote, so the tests can see that the status, not a missing
        // price, turns the texts into dashes.
        delisted.tradeStatus = 3;
        ZRBriefQuote index = brief(QStringLiteral("hk800000"), 200000000, 4, 0.1);
        index.first = 6;
        for (const ZRBriefQuote &q : {tencent, apple, low, delisted, index})
            fake.setBriefQuote(q.code, q);
        widget.resize(900, 600);
    }

    // Runs after the test body, so the presenter declared there is already gone when the store is
    // stopped.
    void TearDown() override { ZRWatchListStore::instance().stopSync(); }

    // A reference to the list the table holds, not a copy. A test that compares before and after
    // has to copy it first.
    const QList<ZRWatchListRowSnapshot> &rows() const
    {
        return widget.page(ZRWatchListWidget::Feature::kWatchList)->table()->rows();
    }
    QStringList order() const
    {
        QStringList out;
        for (const ZRWatchListRowSnapshot &r : rows())
            out << r.code;
        return out;
    }
    // Points into the table's own list, so a pointer kept across a push, a sort or a refresh may
    // no longer be good; look the row up again after each of them. Null means the code has no row
    // in the shown group.
    const ZRWatchListRowSnapshot *row(const QString &code) const
    {
        for (const ZRWatchListRowSnapshot &r : rows()) {
            if (r.code == code)
                return &r;
        }
        return nullptr;
    }
    ZRWatchListPage *page() const { return widget.page(ZRWatchListWidget::Feature::kWatchList); }
    // Counts the recorded quote requests by their `force` flag, including those that were held or
    // failed. The count runs from the last `clearCalls()`, so tests clear it before the step they
    // measure.
    int briefRequests(bool force) const
    {
        int n = 0;
        for (const ZRFakeCall &c : fake.callsOf(QStringLiteral("requestBriefQuote")))
            n += c.param(QStringLiteral("force")).toBool() == force ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order, so the widget goes before the service. A presenter
    // local to a test body goes before both.
    ZRFakeQuoteDataService fake;
    ZRWatchListWidget widget;
};

} // namespace

TEST(WatchListRowTexts, TextsAsATable)
{
    struct Case
    {
        QString got;
        QString want;
    };
    // The two unit words come through the numbered texts of the environment, so the expected
    // values hold the id instead of a real word.
    const QString wan = QStringLiteral("文30133");
    const QString yi = QStringLiteral("文30080");
    // Prices are cut, not rounded: 3205678 with power 4 is 320.5678 and reads 320.567. A US price
    // below one keeps four decimals, one above it three. The two-decimal text does round,
    // 12.345678 to 12.35. Units begin exactly at 1e4 and 1e8, so 9999 stays a plain number.
    const Case cases[] = {
        {zrFormatQuotePrice(kZRWatchListMarketHk, 3205678, 4), QStringLiteral("320.567")},
        {zrFormatQuotePrice(kZRWatchListMarketUs, 5678, 4), QStringLiteral("0.5678")},
        {zrFormatQuotePrice(kZRWatchListMarketUs, 1893456, 4), QStringLiteral("189.345")},
        {zrFormatChangePercent(1.234), QStringLiteral("+1.23%")},
        {zrWatchListBigNumberText(1e4), QStringLiteral("1.00") + wan},
        {zrWatchListBigNumberText(9999.0), QStringLiteral("9999")},
        {zrWatchListBigNumberText(1e8), QStringLiteral("1.00") + yi},
        {zrWatchListBigNumberText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("--")},
        {zrWatchListTwoDecimalText(12.345678), QStringLiteral("12.35")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want);

    ZRBriefQuote q = brief(QStringLiteral("hk00700"), 3205400, 4);
    // 12000 with power 4 is 1.2, shown with the market's three decimals and a plus sign.
    q.chgVal = 12000;
    // 12345 passes the 1e4 limit, so it is divided once more: 1.2345 reads 1.23 with the unit.
    q.turnover = 123450000; // 12 345 after the power
    // The lowest 64-bit number has no positive counterpart, so code that simply negated it would
    // overflow. The row must still get some text for it.
    q.vol = std::numeric_limits<qint64>::min();
    const QStringList texts = zrWatchListMetricTexts(q, kZRWatchListMarketHk);
    ASSERT_EQ(texts.size(), kZRWatchListMetricCount);
    EXPECT_EQ(texts[2], QStringLiteral("+1.200"));
    EXPECT_EQ(texts[4], QStringLiteral("1.23") + wan);
    EXPECT_FALSE(texts[3].isEmpty());
    // Powers outside 0 to 18 and extreme prices still give texts.
    for (int power : {-3, 0, 19, 40}) {
        q.power = power;
        // The same extreme for the price, now combined with powers that cannot be used as they
        // stand. Only the presence of a text is checked, as no particular figure is promised.
        q.price = std::numeric_limits<qint64>::min();
        for (const QString &t : zrWatchListMetricTexts(q, kZRWatchListMarketUs))
            EXPECT_FALSE(t.isEmpty());
    }
}

// The list of texts is indexed by metric id, so a percent column that used the wrong formatter
// shows up here as an extra or a missing plus sign.
TEST(WatchListRowTexts, SharesCarryNoSignChangesDo)
{
    ZRBriefQuote q = brief(QStringLiteral("hk00700"), 3205400, 4);
    q.amp = 1.78;
    q.tor = 0.15;
    q.dyrTTM = 0.85;
    q.chgPctYtd = 21.56;
    q.chgPct5d = -0.5;
    q.chgPct20d = 3.1;
    q.bidAskRatio = 12.5;
    const QStringList texts = zrWatchListMetricTexts(q, kZRWatchListMarketHk);
    ASSERT_EQ(texts.size(), kZRWatchListMetricCount);
    // Amplitude, turnover rate and dividend yield are shares, never a rise.
    EXPECT_EQ(texts[6], QStringLiteral("1.78%"));
    EXPECT_EQ(texts[7], QStringLiteral("0.15%"));
    EXPECT_EQ(texts[13], QStringLiteral("0.85%"));
    // Changes keep their sign.
    EXPECT_EQ(texts[5], QStringLiteral("+21.56%"));
    EXPECT_EQ(texts[14], QStringLiteral("-0.50%"));
    EXPECT_EQ(texts[15], QStringLiteral("+3.10%"));
    EXPECT_EQ(texts[17], QStringLiteral("+12.50%"));
    EXPECT_EQ(zrFormatPercent(0.0), QStringLiteral("0.00%"));
    // -0.001 rounds to zero at two decimals, and the sign must go with it: "-0.00%" would read as
    // a fall.
    EXPECT_EQ(zrFormatPercent(-0.001), QStringLiteral("0.00%"));
}

TEST_F(WatchListPresenterTest, RowsFromTheStoreAndTheQuotes)
{
    ZRWatchListPresenter presenter(&widget);
    // The store is ready before the presenter is activated, so the rows are built by `activate()`
    // from the snapshot already there.
    startStore(fake, listDoc());
    presenter.activate();

    // Pinned first, else the stored order.
    EXPECT_EQ(order(), QStringList({"hk00700", "usAAPL", "hk800000", "usLOW", "hk00005", "hk09988"}));
    EXPECT_FALSE(page()->isLoading());
    EXPECT_FALSE(page()->isFailed());

    const ZRWatchListRowSnapshot *tencent = row(QStringLiteral("hk00700"));
    ASSERT_TRUE(tencent);
    EXPECT_EQ(tencent->priceText, QStringLiteral("320.540"));
    EXPECT_EQ(tencent->changeText, QStringLiteral("+1.23%"));
    EXPECT_EQ(tencent->name, QStringLiteral("腾讯控股"));
    // The direction follows the change: 1 for Tencent's rise and 2 for Apple's fall further down.
    EXPECT_EQ(tencent->trend, 1);
    EXPECT_TRUE(tencent->pinned);
    EXPECT_TRUE(tencent->tradable);
    EXPECT_FALSE(tencent->flashPending); // the first price never flashes
    EXPECT_EQ(tencent->metricTexts.size(), kZRWatchListMetricCount);
    // The document has five groups, but a row's menu may offer only those the user can change.
    // Groups 0, 1, 2 and 8 are left out even where the code is in them, so 25 alone remains.
    ASSERT_EQ(tencent->groupEntries.size(), 1);
    EXPECT_EQ(tencent->groupEntries[0].groupId, 25);
    EXPECT_TRUE(tencent->groupEntries[0].joined);

    EXPECT_EQ(row(QStringLiteral("usAAPL"))->priceText, QStringLiteral("189.345"));
    EXPECT_EQ(row(QStringLiteral("usAAPL"))->status, 2); // delayed
    EXPECT_EQ(row(QStringLiteral("usAAPL"))->trend, 2);
    EXPECT_EQ(row(QStringLiteral("usLOW"))->priceText, QStringLiteral("0.5678"));
    EXPECT_FALSE(row(QStringLiteral("hk800000"))->tradable); // HK index

    const ZRWatchListRowSnapshot *delisted = row(QStringLiteral("hk00005"));
    // The quote holds a price of 60 and a change of 1 %, yet neither may be shown for a delisted
    // security. The text of id 30201 takes the place of the change, and all metrics read dashes.
    EXPECT_EQ(delisted->priceText, QStringLiteral("--"));
    EXPECT_EQ(delisted->changeText, QStringLiteral("文30201"));
    EXPECT_EQ(delisted->metricTexts, QStringList(kZRWatchListMetricCount, QStringLiteral("--")));
    EXPECT_EQ(delisted->status, 1); // group 8 beats the delay

    const ZRWatchListRowSnapshot *unquoted = row(QStringLiteral("hk09988"));
    // Without a quote there is no name to show, so the code without its market prefix stands in.
    EXPECT_EQ(unquoted->name, QStringLiteral("09988"));
    // Empty, not dashes: a row still waiting for its quote is told apart from one whose figures do
    // not apply.
    EXPECT_TRUE(unquoted->priceText.isEmpty());
    EXPECT_TRUE(unquoted->metricTexts.isEmpty());

    // The subscription follows the "all" group.
    EXPECT_EQ(presenter.repository()->briefCodes().size(), 6);
}

TEST_F(WatchListPresenterTest, SortPinsAndIgnoredMetrics)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();

    // Behind the pinned row the prices rise: 0.5678, 60, 189.3456, 20000. The delisted row is
    // sorted by its held 60 although it shows dashes. hk09988 has no price and comes last.
    widget.sortRequested(0, true); // by price, ascending
    EXPECT_EQ(order(), QStringList({"hk00700", "usLOW", "hk00005", "usAAPL", "hk800000", "hk09988"}));
    // Turning the order round moves neither end: the pinned row stays first and the row without a
    // quote stays last. Only the four rows between them are reversed.
    widget.sortRequested(0, false);
    EXPECT_EQ(order(), QStringList({"hk00700", "hk800000", "usAAPL", "hk00005", "usLOW", "hk09988"}));
    // Metric ids run from 0 to 17, and -1 stands for no sort. 18 and -2 lie just outside, so both
    // are ignored and the price sort remains.
    widget.sortRequested(18, true);
    widget.sortRequested(-2, true);
    EXPECT_EQ(presenter.sortMetric(), 0);
    // Drops the sort: back to the stored order with the pinned row on top.
    widget.sortRequested(-1, true);
    EXPECT_EQ(order(), QStringList({"hk00700", "usAAPL", "hk800000", "usLOW", "hk00005", "hk09988"}));
}

TEST_F(WatchListPresenterTest, IntakeSkipsOlderQuotesAndFlashesOnChange)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    const QString code = QStringLiteral("hk00700");

    // One incoming quote and what the row must show after it. The steps build on each other, since
    // each one meets the quote the earlier ones left.
    struct Step
    {
        qint64 qtDate;
        qint64 qtTime;
        qint64 price;
        QString name;
        QString wantPrice;
        bool wantFlash;
    };
    // The held quote is of 20261217 at 100000000. Step one has the same day and a smaller time, so
    // it is older. Step two has an even smaller time but a later day and is taken, so the day must
    // be compared first. Zero times cannot be ordered and are taken as they come.
    const Step steps[] = {
        {20261217, 99000000, 3300000, {}, QStringLiteral("320.540"), false},   // older: skipped
        {20261218, 10000000, 3300000, {}, QStringLiteral("330.000"), true},    // later day: taken
        {0, 0, 3310000, QStringLiteral("腾讯"), QStringLiteral("331.000"), true}, // zero times: taken
        {20261218, 10000000, 3310000, {}, QStringLiteral("331.000"), false},   // same price: no flash
    };
    for (const Step &s : steps) {
        // Steps without a name pass an empty one, as a quote that lacks the field would.
        ZRBriefQuote q = brief(code, s.price, 4, 1.0, s.qtTime, s.qtDate);
        q.name = s.name;
        // The fake must hold the new quote before the retry, because the request that follows
        // reads it from there.
        fake.setBriefQuote(code, q);
        widget.retryRequested(); // a first-screen request again
        EXPECT_EQ(row(code)->priceText, s.wantPrice) << s.qtTime;
        EXPECT_EQ(row(code)->flashPending, s.wantFlash) << s.qtTime;
    }
    // A quote without a name keeps the held one.
    EXPECT_EQ(row(code)->name, QStringLiteral("腾讯"));
}

TEST_F(WatchListPresenterTest, PushRefreshesOnlyTheCodesItNames)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    // Fixes the starting price, so the change seen after the push can only come from it.
    ASSERT_EQ(row(QStringLiteral("hk00700"))->priceText, QStringLiteral("320.540"));

    // Both quotes move in the service's cache; the push names only Tencent
    // (and a code nobody listed), so Apple keeps its formatted row.
    fake.setBriefQuote(QStringLiteral("hk00700"), brief(QStringLiteral("hk00700"), 3300000, 4, 2.5));
    fake.setBriefQuote(QStringLiteral("usAAPL"), brief(QStringLiteral("usAAPL"), 1900000, 4, 0.2));
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(ZRFakeQuoteDataService::pushJson(
                         {{QStringLiteral("mqt"), {QStringLiteral("hk00700"), QStringLiteral("hk99999")}}})
                         .toStdString());
    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);

    const ZRWatchListRowSnapshot *tencent = row(QStringLiteral("hk00700"));
    ASSERT_NE(tencent, nullptr);
    // The new quote carries no time and is therefore taken, although the held one has a time.
    EXPECT_EQ(tencent->priceText, QStringLiteral("330.000"));
    EXPECT_EQ(tencent->changeText, QStringLiteral("+2.50%"));
    EXPECT_TRUE(tencent->flashPending);
    const ZRWatchListRowSnapshot *apple = row(QStringLiteral("usAAPL"));
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->priceText, QStringLiteral("189.345"));
    EXPECT_FALSE(apple->flashPending);
    EXPECT_EQ(rows().size(), 6);
    // The unlisted code in the push must neither add a row nor keep the listed one from being
    // filled.
    EXPECT_EQ(row(QStringLiteral("hk99999")), nullptr);

    // A later push naming Apple formats its new quote.
    body->set_exdata(ZRFakeQuoteDataService::pushJson({{QStringLiteral("mqt"), {QStringLiteral("usAAPL")}}}).toStdString());
    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
    EXPECT_EQ(row(QStringLiteral("usAAPL"))->priceText, QStringLiteral("190.000"));
    // Tencent flashed at the push before. A later push that does not name it ends that mark,
    // otherwise an unchanged price would flash again.
    EXPECT_FALSE(row(QStringLiteral("hk00700"))->flashPending);
}

// A push a frame fills rows many times a second: its line is written once a
// second, with the count of the fills left out once the second is over. A
// push whose quotes none of the rows could use has a line of its own.
TEST_F(WatchListPresenterTest, PushFillLinesAreLimitedWithTheirCounts)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    // Starts only after the rows are built, so lines written by the first fill are not counted.
    ZRTestLogCapture log;
    ZRTestLogClock clock;
    auto body = std::make_shared<ZRMessageBody>();
    // The same message body is filled anew for each push, so every call replaces the codes of the
    // one before.
    const auto push = [&body](const QString &code) {
        body->set_exdata(ZRFakeQuoteDataService::pushJson({{QStringLiteral("mqt"), {code}}}).toStdString());
        IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
    };
    // All pushes fall into one window as the test clock stands still: the first is written and the
    // other 19 are only counted.
    for (int i = 0; i < 20; ++i)
        push(QStringLiteral("hk00700"));
    // Listed, but the service holds no quote for it.
    for (int i = 0; i < 3; ++i)
        push(QStringLiteral("hk09988"));
    // Both texts are the beginnings of a line. They leave out the power and time that follow in
    // the filled case, so they match the first line and can be extended below. The price is the
    // raw scaled number.
    const std::string filled = "[watchlist-row] push fill received=1 filled=1 skippedOlder=0 first=hk00700 price=3205400";
    const std::string unused = "[watchlist-row] push fill received=1 filled=0 skippedOlder=0";
    const auto rowLines = [&log] {
        const std::vector<ZRTestLogCapture::Record> records = log.records();
        return std::count_if(records.cbegin(), records.cend(), [](const ZRTestLogCapture::Record &r) {
            return r.text.find("[watchlist-row]") != std::string::npos;
        });
    };
    // 23 pushes give two lines, one of each kind. A shared limit would have swallowed the unused
    // one, as it came after the first line of the other.
    EXPECT_EQ(rowLines(), 2) << log.dump();
    EXPECT_TRUE(log.contains(filled)) << log.dump();
    EXPECT_TRUE(log.contains(unused)) << log.dump();
    // Passing the window alone writes nothing. The counts come out when the ended windows are
    // written, as here, without another push.
    clock.advance(zr::ZRLogRateLimit::kWindowMs);
    zr::ZRLogRateLimit::shared().writeEnded(&log);
    // 19 is the 20 pushes less the one written; for the unused kind below it is 3 less 1.
    EXPECT_TRUE(log.contains(filled + " pwr=4 qt=20261217/100000000 (repeated 19 times in the last 1 s, not written)"))
        << log.dump();
    EXPECT_TRUE(log.contains(unused + " (repeated 2 times in the last 1 s, not written)")) << log.dump();
}

TEST_F(WatchListPresenterTest, RowsAfterAPushAreTheRowsAFullRefreshBuilds)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    // 500 later than the held time on the same day, so the intake takes it. Several fields change
    // at once, so a text left from the earlier quote would be noticed.
    ZRBriefQuote moved = brief(QStringLiteral("hk00700"), 3300000, 4, 2.5, 100000500, 20261217);
    moved.name = QStringLiteral("腾讯控股");
    moved.chgVal = 94600;
    moved.vol = 123456789;
    moved.mktCap = 3.2e12;
    fake.setBriefQuote(moved.code, moved);
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(ZRFakeQuoteDataService::pushJson({{QStringLiteral("mqt"), {moved.code}}}).toStdString());
    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
    // A copy, because the tick below rebuilds the list that `rows()` refers to and the comparison
    // would otherwise be with itself.
    const QList<ZRWatchListRowSnapshot> pushed = rows();
    EXPECT_EQ(row(moved.code)->metricTexts.value(3), zrWatchListBigNumberText(123456789.0));

    // A tick builds every row again from the same cache: nothing differs but the flash.
    presenter.onQuoteTick();
    // Checked first, since the loop reads the new rows at the old positions.
    ASSERT_EQ(rows().size(), pushed.size());
    for (qsizetype i = 0; i < pushed.size(); ++i)
        EXPECT_TRUE(ZRWatchListTable::sameSnapshot(rows().at(i), pushed.at(i))) << pushed.at(i).code.toStdString();
    // The texts kept from the earlier quote are the ones the new one gives.
    EXPECT_EQ(row(moved.code)->metricTexts, zrWatchListMetricTexts(moved, kZRWatchListMarketHk));
}

// A push that fills rows while the first screen is still on its way ends
// the loading view: a skeleton never covers rows with prices.
TEST_F(WatchListPresenterTest, RowsFilledBeforeTheFirstScreenEndTheLoadingView)
{
    ZRWatchListPresenter presenter(&widget);
    presenter.activate();
    // The first-screen request stays unanswered to the end of the test, so only the push can fill
    // the rows and end the loading view.
    fake.requests().hold({QStringLiteral("requestBriefQuote")});
    startStore(fake, listDoc());
    ASSERT_TRUE(page()->isLoading());
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(
        ZRFakeQuoteDataService::pushJson({{QStringLiteral("mqt"), {QStringLiteral("hk00700")}}}).toStdString());
    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
    ASSERT_NE(row(QStringLiteral("hk00700")), nullptr);
    // The price comes from the service's cache, which had the quote all along; the push carries
    // only the code.
    EXPECT_EQ(row(QStringLiteral("hk00700"))->priceText, QStringLiteral("320.540"));
    EXPECT_FALSE(page()->isLoading());
    EXPECT_FALSE(page()->isFailed());
}

TEST_F(WatchListPresenterTest, LoadStates)
{
    ZRWatchListPresenter presenter(&widget);
    presenter.activate(); // shown before any snapshot
    EXPECT_TRUE(page()->isLoading());

    fake.setWatchList(listDoc(), 1);
    // Set before the login, as the login is what starts the fetch that has to fail.
    fake.requests().setFailing(QStringLiteral("requestWatchList"));
    ZRWatchListStore::instance().startSync();
    loginReady();
    EXPECT_FALSE(page()->isLoading());
    EXPECT_TRUE(page()->isFailed());

    fake.requests().setFailing(QStringLiteral("requestWatchList"), false);
    // Holding the request makes the loading state between retry and answer visible. Answered at
    // once, it would be over before the check.
    fake.requests().hold({QStringLiteral("requestWatchList")});
    widget.retryRequested(); // the store fetches: loading again
    EXPECT_TRUE(page()->isLoading());
    EXPECT_FALSE(page()->isFailed());
    fake.requests().answerAtOnce();
    fake.requests().releaseAll();
    EXPECT_FALSE(page()->isLoading());
    EXPECT_FALSE(page()->isFailed());
    // The retry alone has to bring the full list: fetching, quotes and rows follow without a
    // second activation.
    EXPECT_EQ(rows().size(), 6);

    // Logout: empty tabs and rows, the subscription released, loading again.
    ZRWatchListStore::instance().stopSync();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(presenter.repository()->briefCodes().isEmpty());
    EXPECT_TRUE(page()->isLoading());
    // A retry the store refuses (sync not started) shows the failure view.
    widget.retryRequested();
    EXPECT_TRUE(page()->isFailed());

    // A failed first screen is a failure too.
    fake.requests().setFailing(QStringLiteral("requestBriefQuote"));
    // The list itself arrives this time and only the quotes fail, which must lead to the same
    // failure view.
    startStore(fake, listDoc());
    EXPECT_TRUE(page()->isFailed());
}

// Quote replies still on their way when a newer first screen replaces them,
// or when the user logs out, must neither decide the load state nor refill.
TEST_F(WatchListPresenterTest, LateQuoteRepliesChangeNothing)
{
    ZRWatchListPresenter presenter(&widget);
    presenter.activate();
    // Keeps every quote reply back, so the test can answer them by id and in the order it wants.
    fake.requests().hold({QStringLiteral("requestBriefQuote")});
    startStore(fake, listDoc());
    // Going away and coming back sends a new first-screen request while the old one is still out.
    presenter.deactivate();
    presenter.activate(); // a second first screen
    QList<quint64> held = fake.requests().pendingIds();
    ASSERT_GE(held.size(), 2);
    // The newest request is answered first and well. The older one then fails and must not replace
    // the rows with a failure view.
    ASSERT_TRUE(fake.requests().release(held.last(), true));
    EXPECT_EQ(rows().size(), 6);
    ASSERT_TRUE(fake.requests().release(held.first(), false));
    EXPECT_FALSE(page()->isFailed()) << "the replaced request's failure arrives late";
    EXPECT_EQ(rows().size(), 6);

    presenter.deactivate();
    presenter.activate();
    held = fake.requests().pendingIds();
    ASSERT_FALSE(held.isEmpty());
    // Clears the rows while a request of the ended session is still out.
    ZRWatchListStore::instance().stopSync(); // logout
    ASSERT_TRUE(fake.requests().release(held.first(), true));
    EXPECT_TRUE(page()->isLoading()) << "the last user's quotes do not end the loading view";
    // The remaining replies all fail after the logout. These must be ignored as well as the good
    // one, so the view keeps loading and does not turn to failed.
    for (quint64 id : fake.requests().pendingIds())
        fake.requests().release(id, false);
    EXPECT_FALSE(page()->isFailed());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(WatchListPresenterTest, SnapshotBeforeActivateIsIgnoredUntilActivate)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    // The store already has its snapshot, but an inactive presenter takes nothing from it and
    // leaves the table alone.
    EXPECT_TRUE(presenter.allCodes().isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    // Activation has to read the current snapshot itself, as the store does not send it a second
    // time.
    presenter.activate();
    EXPECT_EQ(rows().size(), 6);
}

TEST_F(WatchListPresenterTest, RequestsBecomeMutationsAndMessages)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();

    // Remove on "all" leaves every group; on a tab only that group.
    widget.removeRequested(QStringLiteral("hk09988"));
    // The search covers the whole saved document, so the code must be gone from group 1 as well as
    // from "all".
    EXPECT_FALSE(fake.watchListGroups().contains(QStringLiteral("hk09988")));
    widget.groupSelected(25);
    EXPECT_EQ(presenter.currentGroupId(), 25);
    // hk00700 is not on top here: its pin belongs to the entry in "all", and group 25 keeps its
    // own order.
    EXPECT_EQ(order(), QStringList({"usAAPL", "hk00700"}));
    widget.removeRequested(QStringLiteral("usAAPL"));
    EXPECT_EQ(order(), QStringList({"hk00700"}));
    // Gone from the tab but still in the document, because groups 0 and 2 keep it.
    EXPECT_TRUE(fake.watchListGroups().contains(QStringLiteral("usAAPL")));

    // A refused change shows its reason as a tool tip.
    widget.renameGroupRequested(1, QStringLiteral("x"));
    EXPECT_TRUE(fake.watchListGroups().contains(QStringLiteral("港股")));

    int details = 0;
    int trades = 0;
    std::string tradeCode;
    // Ties both handlers to one object, so a single `unBind` at the end removes them. They refer
    // to local counters and must not outlive the test.
    QObject receiver;
    IZRMessageDispatch::bind(kZRMsg_OpenStockDetail, [&](ZRMsgId, std::shared_ptr<ZRMessageBody>) { ++details; },
                             &receiver);
    IZRMessageDispatch::bind(
        kZRMsg_TradeRequest,
        [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            ++trades;
            tradeCode = body->exdata();
        },
        &receiver);
    // An empty code must open nothing, so the two activations count as one detail request.
    widget.symbolActivated(QString());
    widget.symbolActivated(QStringLiteral("hk00700"));
    widget.tradeRequested(QStringLiteral("hk00700"));
    // Lets messages that are delivered through the event loop arrive before the counters are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(details, 1);
    EXPECT_EQ(trades, 1);
    EXPECT_EQ(tradeCode, "hk00700");
    IZRMessageDispatch::unBind(&receiver);
}

TEST_F(WatchListPresenterTest, StaleOpenMarketForcesOnePullPerMinute)
{
    // Declared before the presenter, whose clock refers to it, so it is still there when the
    // presenter is destroyed.
    qint64 clock = 0;
    ZRWatchListPresenter presenter(&widget);
    presenter.setClock([&clock] { return clock; });
    ZRMarketStatus open;
    // Session 4 is the open market here. Only then is a quote whose time stands still a sign of
    // missing data.
    open.newSession = 4;
    fake.setMarketStatus(QStringLiteral("hk"), open);
    startStore(fake, listDoc());
    presenter.activate();
    // Shows only Hong Kong codes, the market that was set to open, and the requests made so far
    // are then forgotten so the counts start at 0.
    presenter.onGroupSelected(1);
    fake.clearCalls();

    // Nothing is pulled yet: a code must have been seen once before its time can be said to stand
    // still.
    presenter.onQuoteTick(); // first sight of every code
    clock = 60000;
    presenter.onQuoteTick(); // no new time in an open market for 45 s: one pull
    EXPECT_EQ(briefRequests(true), 1);
    // The quotes are still stale, but only 40 s have passed since the pull at 60000.
    clock = 100000;
    presenter.onQuoteTick(); // within 60 s of that pull
    EXPECT_EQ(briefRequests(true), 1);
    // Exactly 60 s after the last pull, so the limit itself already allows the next one.
    clock = 120000;
    presenter.onQuoteTick();
    EXPECT_EQ(briefRequests(true), 2);
}

// Goes through the module's own life cycle instead of using the presenter directly: create, show,
// hide, detach.
TEST(WatchListCardModule, ShownCardFillsRowsFromTheStore)
{
    ZRFakeQuoteDataService fake;
    fake.setBriefQuote(QStringLiteral("hk00700"), brief(QStringLiteral("hk00700"), 3205400, 4, 1.0));
    ZRWatchListModule module;
    QWidget host;
    auto *view = qobject_cast<ZRWatchListWidget *>(module.createView(&host));
    ASSERT_TRUE(view);
    ASSERT_TRUE(module.presenter());
    startStore(fake, listDoc());
    ZRWatchListTable *table = view->page(ZRWatchListWidget::Feature::kWatchList)->table();
    // The list has arrived, but creating the view does not activate the presenter. A hidden card
    // does no work.
    EXPECT_TRUE(table->rows().isEmpty()); // not shown yet
    module.onShown();
    ASSERT_EQ(table->rows().size(), 6);
    // Row 0 is the pinned hk00700, the only code with a quote here.
    EXPECT_EQ(table->rows().at(0).priceText, QStringLiteral("320.540"));
    module.onHidden();
    // Hiding only pauses the presenter, while detaching below destroys it. The order shows that it
    // is still there after `onHidden()`.
    EXPECT_FALSE(module.presenter()->isActive());
    module.onDetached();
    EXPECT_FALSE(module.presenter());
    // This test has no fixture to stop the shared store, so it does so itself before the fake
    // service goes away.
    ZRWatchListStore::instance().stopSync();
}

TEST_F(WatchListPresenterTest, MarketStatusEventPullsSubRowsWhenAnyCodeIsUs)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    // No US code is visible now, yet the pull must come: it depends on all listed codes, not on
    // the shown tab.
    presenter.onGroupSelected(1); // Hong Kong codes only
    fake.clearCalls();
    // Raises the repository's signal directly, so the reaction is tested without a status message.
    Q_EMIT presenter.repository()->marketStatusUpdated();
    EXPECT_EQ(briefRequests(true), 1);

    // The same US session pushed again pulls nothing; a new one pulls once.
    Q_EMIT presenter.repository()->marketStatusUpdated();
    EXPECT_EQ(briefRequests(true), 1);
    ZRMarketStatus night;
    night.newSession = 3;
    // A changed session makes the next status pull again, so of the two signals below the first
    // counts and the second does not: 1 + 1 = 2.
    fake.setMarketStatus(QStringLiteral("us"), night);
    Q_EMIT presenter.repository()->marketStatusUpdated();
    Q_EMIT presenter.repository()->marketStatusUpdated();
    EXPECT_EQ(briefRequests(true), 2);

    // A pull that fails leaves its session unpulled: the next status pulls again.
    fake.requests().setFailing(QStringLiteral("requestBriefQuote"));
    ZRMarketStatus preMarket;
    preMarket.newSession = 1;
    fake.setMarketStatus(QStringLiteral("us"), preMarket);
    Q_EMIT presenter.repository()->marketStatusUpdated();
    // A failed request is counted too, as it was sent. Because its session is not marked as
    // pulled, the next status asks once more and makes 4.
    EXPECT_EQ(briefRequests(true), 3);
    fake.requests().setFailing(QStringLiteral("requestBriefQuote"), false);
    Q_EMIT presenter.repository()->marketStatusUpdated();
    EXPECT_EQ(briefRequests(true), 4);
    Q_EMIT presenter.repository()->marketStatusUpdated();
    EXPECT_EQ(briefRequests(true), 4);
}

// A pull still on its way for the session is not asked again.
TEST_F(WatchListPresenterTest, MarketStatusWhileItsPullIsOutPullsNothingMore)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    fake.clearCalls();
    fake.requests().hold({QStringLiteral("requestBriefQuote")});
    Q_EMIT presenter.repository()->marketStatusUpdated();
    Q_EMIT presenter.repository()->marketStatusUpdated();
    // The second status arrives while the first pull is unanswered. The session is not pulled yet,
    // but asking again would only double the request.
    EXPECT_EQ(briefRequests(true), 1);
    fake.requests().releaseAll();
    fake.requests().answerAtOnce();
    Q_EMIT presenter.repository()->marketStatusUpdated();
    // Once the held pull has succeeded its session counts as done, so a further status adds
    // nothing.
    EXPECT_EQ(briefRequests(true), 1);
}

// One push reaches the watch list and the other receivers of the page with
// one read of its body between them.
TEST_F(WatchListPresenterTest, APushIsReadOnceForAllItsReceivers)
{
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    // A second receiver with its own subscription, so two objects read the same push.
    ZRWatchListRepository card; // the watch list of another card
    card.setBriefCodes({QStringLiteral("hk00700")});
    QSignalSpy updated(presenter.repository(), &ZRWatchListRepository::briefQuotesUpdated);
    QSignalSpy secondUpdated(&card, &ZRWatchListRepository::briefQuotesUpdated);
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(ZRFakeQuoteDataService::pushJson({{QStringLiteral("mqt"), {QStringLiteral("hk00700")}}})
                         .toStdString());
    // The counter runs on through the whole program, so only its difference over one push means
    // anything.
    const quint64 reads = ZRQuotePushDocument::readCount();
    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
    EXPECT_EQ(ZRQuotePushDocument::readCount(), reads + 1);
    ASSERT_EQ(updated.count(), 1);
    // The signal names just the pushed code, not all six subscribed ones, which is what lets the
    // rows be refreshed singly.
    EXPECT_EQ(updated.at(0).at(0).toStringList(), QStringList({QStringLiteral("hk00700")}));
    EXPECT_EQ(secondUpdated.count(), 1);
}

// A push of a US code in the pre-market refills its session price too, not
// only the fields its brief quote gives.
TEST_F(WatchListPresenterTest, APushedRowTakesItsNewSessionPrice)
{
    ZRMarketStatus preMarket;
    preMarket.newSession = 1;
    fake.setMarketStatus(QStringLiteral("us"), preMarket);
    const QString code = QStringLiteral("usAAPL");
    // Builds a slice that differs only in its price; with power 4, 1900000 is 190 and 1912345 is
    // 191.2345.
    const auto slice = [](qint64 price) {
        ZRQuoteSessionSlice s;
        s.power = 4;
        s.prepost.price = price;
        s.prepost.power = 4;
        s.prepost.chgPct = 0.5;
        return s;
    };
    fake.setQuoteSessionSlice(code, slice(1900000));
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    ASSERT_TRUE(row(code));
    const QString before = row(code)->extPriceText;
    // Without a text here the later "differs from before" would also hold for a row that had shown
    // no session price at all.
    EXPECT_FALSE(before.isEmpty());

    fake.setQuoteSessionSlice(code, slice(1912345));
    // Works on a copy of the cached quote and raises it by 100, which is 0.01 at power 4, so the
    // push brings a real change of the main price too.
    ZRBriefQuote moved = *fake.getBriefQuote(code);
    moved.price += 100;
    fake.setBriefQuote(code, moved);
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(ZRFakeQuoteDataService::pushJson({{QStringLiteral("mqt"), {code}}}).toStdString());
    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
    EXPECT_NE(row(code)->extPriceText, before);
    // The last argument is the session set above. Comparing with the formatter's own result proves
    // that the new slice is shown, not merely some other text.
    EXPECT_EQ(row(code)->extPriceText, zrSessionPriceOf(code, slice(1912345), 1).priceText);
}

TEST_F(WatchListPresenterTest, FailedToggleShowsTheReason)
{
    widget.show();
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    // Two conflicts, because a save that meets one is tried again. With a single conflict the
    // second try would succeed and no reason would be shown.
    fake.conflictNextWatchListSaves(2);
    widget.groupToggledRequested(QStringLiteral("hk09988"), 25, true);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("code=303002 version conflict"));
}

// Ticking an entry marks it in the open menu before the server has answered. After a refusal three
// places must agree again: the open sub-menu, the parent's copy of its entries and the row itself.
TEST_F(WatchListPresenterTest, RefusedToggleRestoresTheRowMenusCheckMark)
{
    widget.show();
    ZRWatchListPresenter presenter(&widget);
    startStore(fake, listDoc());
    presenter.activate();
    ZRWatchListTable *table = page()->table();
    // Position in the snapshot list and row of the model are the same number, so the iterator's
    // distance gives the index for the menu.
    const auto found = std::find_if(rows().cbegin(), rows().cend(),
                                    [](const ZRWatchListRowSnapshot &r) { return r.code == QLatin1String("hk09988"); });
    ASSERT_NE(found, rows().cend());
    const QModelIndex index = table->model()->index(int(found - rows().cbegin()), 0);
    table->openRowMenu(table->visualRect(index).center());
    ZRMenuPopup *menu = table->rowMenu();
    ASSERT_TRUE(menu);

    // The user ticks 科技 in the group sub-menu; the server refuses both tries.
    const QList<ZRMenuPopup::Item> &items = ZRMenuPopupPeer::items(*menu);
    // The group entry is found by having children, not by its text or place, so changes to the
    // rest of the menu do not matter.
    const auto groups = std::find_if(items.cbegin(), items.cend(),
                                     [](const ZRMenuPopup::Item &item) { return !item.children.isEmpty(); });
    ASSERT_NE(groups, items.cend());
    // Activating an entry with children opens its sub-menu, which exists only from then on.
    ZRMenuPopupPeer::activate(*menu, int(groups - items.cbegin()));
    ZRMenuPopup *sub = ZRMenuPopupPeer::sub(*menu);
    ASSERT_TRUE(sub);
    // Looks the entry up anew at each call, so a check after the refusal reads the present state
    // and no iterator is kept across a change of the list.
    const auto tech = [sub] {
        const QList<ZRMenuPopup::Item> &entries = ZRMenuPopupPeer::items(*sub);
        return std::find_if(entries.cbegin(), entries.cend(),
                            [](const ZRMenuPopup::Item &item) { return item.data.toInt() == 25; });
    };
    ASSERT_NE(tech(), ZRMenuPopupPeer::items(*sub).cend());
    // The starting state matters: only from an unticked entry does the click ask to join the
    // group.
    ASSERT_FALSE(tech()->checked);
    QSignalSpy toggled(table, &ZRWatchListTable::groupToggledRequested);
    // An earlier test's tooltip would carry the same reason.
    QToolTip::hideText();
    ASSERT_TRUE(waitUntil([] { return QToolTip::text().isEmpty(); })) << "no tooltip before the toggle";
    fake.conflictNextWatchListSaves(2);
    ZRMenuPopupPeer::activate(*sub, int(tech() - ZRMenuPopupPeer::items(*sub).cbegin()));

    // One click must ask exactly once; putting the mark back must not count as another toggle.
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(2).toBool()); // the menu had ticked it
    ASSERT_TRUE(waitUntil([] { return QToolTip::text() == QStringLiteral("code=303002 version conflict"); }))
        << "the refusal's reason shown, got " << QToolTip::text().toStdString();
    // Read only after the reason is shown, when the refusal has been handled.
    EXPECT_FALSE(tech()->checked);
    // The parent's copy too, which the next opening of the sub-menu shows.
    const ZRMenuPopup::Item &parentEntry = ZRMenuPopupPeer::items(*menu).at(int(groups - items.cbegin()));
    for (const ZRMenuPopup::Item &child : parentEntry.children) {
        if (child.data.toInt() == 25) {
            EXPECT_FALSE(child.checked);
        }
    }
    // The row's own entry is what the next row menu is built from, so it must not claim the
    // membership either.
    for (const ZRWatchListRowGroup &entry : row(QStringLiteral("hk09988"))->groupEntries) {
        if (entry.groupId == 25) {
            EXPECT_FALSE(entry.joined);
        }
    }
    menu->closeAll();
}
