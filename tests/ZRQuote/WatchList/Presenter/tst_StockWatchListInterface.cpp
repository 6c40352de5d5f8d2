// The brief-card adapter and the stock watch-list interface over the real
// store and the fake quote service.
#include "ZRPresenterTestSupport.h"

#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRQuote/Module/CZRStockWatchListInterface.h"
#include "ZRQuote/WatchList/Presenter/ZRQuoteBriefWatchListAdapter.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestLogClock.h"

#include <gtest/gtest.h>

using namespace zrwl;

namespace {

// Lists usAAPL in groups 0, 2 and 25, so a query for it can show which of its groups the adapter
// offers. hk00005 and usTSLA are left out on purpose: the interface tests add them, and they must
// not be listed beforehand.
QString adapterDoc()
{
    return text({group(0, QStringLiteral("全部"), symbols({"hk00700", "usAAPL"})),
                 group(1, QStringLiteral("港股"), symbols({"hk00700"})),
                 group(2, QStringLiteral("美股"), symbols({"usAAPL"})),
                 group(25, QStringLiteral("科技"), symbols({"usAAPL"}))});
}

// Sets just the code and `third`, the value on which the interface tests turn: 20102 lets a
// security in, 20103 has it refused.
ZRQuoteTick tick(const QString &code, int third)
{
    ZRQuoteTick t;
    t.code = code;
    t.third = third;
    return t;
}

class StockWatchListTest : public ::testing::Test
{
protected:
    // The store is one instance for the whole program, so a list left by an earlier test would
    // make the "not ready" checks fail. Stopping on both sides keeps each test's snapshot to
    // itself.
    void SetUp() override { ZRWatchListStore::instance().stopSync(); }
    void TearDown() override { ZRWatchListStore::instance().stopSync(); }

    // Records "ok:<message>" or "fail:<message>".
    IZRStockWatchList::Callback record()
    {
        // The callback holds the fixture's `this` and appends one entry per completion, so the
        // length of `results` also shows how many writes ended without a callback. A failure with
        // no message reads just "fail:".
        return [this](bool ok, const QString &m) { results << (ok ? QStringLiteral("ok:") : QStringLiteral("fail:")) + m; };
    }

    ZRFakeQuoteDataService fake;
    QStringList results;
};

} // namespace

TEST_F(StockWatchListTest, AdapterBeforeTheFirstSnapshotRefusesEverything)
{
    // No store is started here, so the adapter has no snapshot to answer from. Each of the four
    // writes must still call back, with false and an empty message.
    ZRQuoteBriefWatchListAdapter adapter;
    const ZRQuoteBriefWatchListState state = adapter.watchListState(QStringLiteral("hk00700"));
    EXPECT_FALSE(state.ready);
    EXPECT_TRUE(state.groups.isEmpty());
    int refused = 0;
    // Adds 1 only when both conditions hold, so a refusal that carried a text would leave the
    // total below 4. The count is read right after the calls, so the refusals have to arrive
    // before each call returns.
    const auto done = [&refused](bool ok, const QString &m) { refused += !ok && m.isEmpty(); };
    adapter.toggleGroup(25, QStringLiteral("hk00700"), 0, done);
    adapter.addToDefaultGroups(QStringLiteral("hk00700"), 0, done);
    adapter.createGroupAndAdd(QStringLiteral("g"), QStringLiteral("hk00700"), 0, done);
    adapter.removeFromAll(QStringLiteral("hk00700"), done);
    EXPECT_EQ(refused, 4);
}

TEST_F(StockWatchListTest, AdapterListsMarketAndUserGroupsAndToggles)
{
    ZRQuoteBriefWatchListAdapter adapter;
    int heard = 0;
    // Set before the store starts, so the first snapshot is already counted. The later totals
    // build on it: 1 for the snapshot, 3 after two toggles, 4 after the stop.
    adapter.setChangeListener([&heard] { ++heard; });
    startStore(fake, adapterDoc());
    EXPECT_EQ(heard, 1);

    ZRQuoteBriefWatchListState us = adapter.watchListState(QStringLiteral("usAAPL"));
    EXPECT_TRUE(us.ready);
    // usAAPL sits in groups 0, 2 and 25, but the "all" group is not offered and neither is the
    // Hong Kong one. The assertion also guards the indexing below.
    ASSERT_EQ(us.groups.size(), 2);
    EXPECT_EQ(us.groups[0].id, 2);
    EXPECT_EQ(us.groups[1].id, 25);
    EXPECT_TRUE(us.groups[1].checked);
    EXPECT_TRUE(us.inAnyGroup);
    EXPECT_FALSE(adapter.watchListState(QStringLiteral("usaapl")).inAnyGroup); // case matters

    bool ok = false;
    // Group 25 already holds usAAPL, so the first toggle takes it out and the second puts it back.
    // The fake answers at once, which is why `ok` can be read on the next line.
    adapter.toggleGroup(25, QStringLiteral("usAAPL"), 0, [&ok](bool r, const QString &) { ok = r; });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(adapter.watchListState(QStringLiteral("usAAPL")).groups[1].checked);
    adapter.toggleGroup(25, QStringLiteral("usAAPL"), 0, [&ok](bool r, const QString &) { ok = r; });
    EXPECT_TRUE(adapter.watchListState(QStringLiteral("usAAPL")).groups[1].checked);
    EXPECT_EQ(heard, 3);

    // Forgets the saves of the two toggles, so an empty list below speaks only of group 4, which
    // the document does not have. The refusal has to come before anything is posted.
    fake.clearCalls();
    adapter.toggleGroup(4, QStringLiteral("usAAPL"), 0, [&ok](bool r, const QString &) { ok = r; });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(fake.callsOf(QStringLiteral("postWatchList")).isEmpty());

    ZRWatchListStore::instance().stopSync();
    EXPECT_EQ(heard, 4); // the clear
}

// The brief card asks its state at every quote push; the securities the
// lists leave out are logged once a minute each, then with the count of the
// calls left out.
TEST_F(StockWatchListTest, AdapterStateAtEveryPushLogsALeftOutSecurityOnceAMinute)
{
    ZRTestLogClock clock;
    ZRTestLogCapture log;
    ZRQuoteBriefWatchListAdapter adapter;
    startStore(fake, text({group(0, QStringLiteral("全部"), symbols({"hk00700", "sh600000", "sz000001"})),
                           group(25, QStringLiteral("A"), symbols({"sh600000"}))}));
    // Counts the refusal lines of one symbol. The default `more` is an empty text, which is found
    // in every record, so it narrows nothing unless a caller passes one.
    const auto linesOf = [&log](const char *symbol, const char *more = "") {
        int n = 0;
        for (const ZRTestLogCapture::Record &r : log.records())
            n += r.text.find("准入未通过") != std::string::npos
                 && r.text.find(std::string("symbol=") + symbol) != std::string::npos
                 && r.text.find(more) != std::string::npos;
        return n;
    };

    // The test clock stands still during the 1000 calls, so they share one window. Each left-out
    // security gets one line, which shows that the limit is kept per security and not per message.
    for (int push = 0; push < 1000; ++push)
        ASSERT_TRUE(adapter.watchListState(QStringLiteral("hk00700")).ready);
    EXPECT_EQ(linesOf("sh600000"), 1) << log.dump();
    EXPECT_EQ(linesOf("sz000001"), 1);

    // 59999 ms is the last moment inside the minute and writes nothing new. One more millisecond
    // makes 60000 and lets the next call write again.
    clock.advance(59999);
    adapter.watchListState(QStringLiteral("hk00700"));
    EXPECT_EQ(linesOf("sh600000"), 1);
    clock.advance(1);
    adapter.watchListState(QStringLiteral("hk00700"));
    EXPECT_EQ(linesOf("sh600000"), 2);
    // The count is part of the second line itself, so the first line of a security does not match
    // this search.
    EXPECT_EQ(linesOf("sh600000", "not written)"), 1) << log.dump();
    EXPECT_EQ(linesOf("sz000001", "(repeated "), 1);
}

TEST_F(StockWatchListTest, InterfaceChecksResolvesAndCompletes)
{
    CZRStockWatchListInterface list;
    QObject owner;
    // Asked before the store has started: the state is "not ready" and the write below is refused
    // without a message.
    EXPECT_FALSE(list.queryState(QStringLiteral("HK"), QStringLiteral("00700")).ready);
    list.addToDefaultGroups(&owner, QStringLiteral("HK"), QStringLiteral("00005"), record());
    EXPECT_EQ(results, QStringList({"fail:"})); // not ready

    startStore(fake, adapterDoc());
    int heard = 0;
    list.setChangeListener(&owner, [&heard] { ++heard; });
    results.clear();
    // Four writes leave three results: a market that is not taken, a blank code and a blank group
    // name each fail, while the one without an owner has nobody to report to.
    list.addToDefaultGroups(&owner, QStringLiteral("sh"), QStringLiteral("600000"), record());
    list.addToDefaultGroups(&owner, QStringLiteral("HK"), QStringLiteral("  "), record());
    list.createGroup(&owner, QStringLiteral("  "), QStringLiteral("HK"), QStringLiteral("00005"), record());
    list.addToDefaultGroups(nullptr, QStringLiteral("HK"), QStringLiteral("00005"), record());
    EXPECT_EQ(results, QStringList({"fail:", "fail:", "fail:"}));

    // type3 from the cache: the change is saved, listener twice, then the callback.
    fake.setQuote(QStringLiteral("hk00005"), tick(QStringLiteral("hk00005"), 20102));
    results.clear();
    list.addToDefaultGroups(&owner, QStringLiteral("HK"), QStringLiteral("00005"), record());
    EXPECT_EQ(results, QStringList({"ok:"}));
    EXPECT_EQ(heard, 2);
    // Written as "HK" and asked as "hk": both spellings lead to the key hk00005, under which the
    // quote was stored as well.
    EXPECT_TRUE(list.queryState(QStringLiteral("hk"), QStringLiteral("00005")).inWatchList);

    // type3 from a quote request (the cache is empty when asked); a second write while pending is refused.
    fake.setQuote(QStringLiteral("usTSLA"), std::nullopt);
    // Keeps the quote request unanswered, so the first write stays pending long enough for a
    // second one to meet it.
    fake.requests().hold({QStringLiteral("requestQuote")});
    results.clear();
    list.addToDefaultGroups(&owner, QStringLiteral("US"), QStringLiteral("TSLA"), record());
    EXPECT_TRUE(list.queryState(QStringLiteral("us"), QStringLiteral("TSLA")).pending);
    list.addToDefaultGroups(&owner, QStringLiteral("US"), QStringLiteral("TSLA"), record());
    EXPECT_EQ(results, QStringList({"fail:"}));
    fake.setQuote(QStringLiteral("usTSLA"), tick(QStringLiteral("usTSLA"), 20102)); // what the request reads
    fake.requests().answerAtOnce();
    fake.requests().releaseAll();
    // The refused second write reports first and the held one last, so the order of the entries
    // shows that the refusal did not end the first write.
    EXPECT_EQ(results, QStringList({"fail:", "ok:"}));
    EXPECT_FALSE(list.queryState(QStringLiteral("us"), QStringLiteral("TSLA")).pending);

    // Not admitted with its type3.
    fake.setQuote(QStringLiteral("hk00001"), tick(QStringLiteral("hk00001"), 20103));
    results.clear();
    list.addToDefaultGroups(&owner, QStringLiteral("hk"), QStringLiteral("00001"), record());
    // The number is the id of the text shown, as the test environment spells it. Unlike the
    // refusals above, this one gives the user a reason.
    EXPECT_EQ(results, QStringList({"fail:文31054"}));
}

TEST_F(StockWatchListTest, LogoutAndDeadOwnersEndWritesSilently)
{
    CZRStockWatchListInterface list;
    startStore(fake, adapterDoc());
    // With the quote in the cache no quote request is needed, so the write goes straight to the
    // save, the request held below.
    fake.setQuote(QStringLiteral("hk00005"), tick(QStringLiteral("hk00005"), 20102));

    // A logout while the save is in flight: no callback, not pending.
    fake.requests().hold({QStringLiteral("postWatchList")});
    // Held by pointer so that the second half can destroy it while its save is still out.
    auto owner = std::make_unique<QObject>();
    list.addToDefaultGroups(owner.get(), QStringLiteral("hk"), QStringLiteral("00005"), record());
    EXPECT_TRUE(list.queryState(QStringLiteral("hk"), QStringLiteral("00005")).pending);
    logout();
    EXPECT_FALSE(list.queryState(QStringLiteral("hk"), QStringLiteral("00005")).pending);
    // The save's reply arrives only now, after the logout, and must not bring the callback back.
    fake.requests().answerAtOnce();
    fake.requests().releaseAll();
    EXPECT_TRUE(results.isEmpty());

    // A dead owner: the key leaves the pending set, the listener runs, no callback.
    startStore(fake, adapterDoc());
    // A separate owner for the listener, so it outlives the write's owner and can still be told
    // that the pending state changed.
    QObject listenerOwner;
    int heard = 0;
    list.setChangeListener(&listenerOwner, [&heard] { ++heard; });
    fake.requests().hold({QStringLiteral("postWatchList")});
    list.addToDefaultGroups(owner.get(), QStringLiteral("hk"), QStringLiteral("00005"), record());
    owner.reset();
    fake.requests().answerAtOnce();
    fake.requests().releaseAll();
    EXPECT_TRUE(results.isEmpty());
    EXPECT_FALSE(list.queryState(QStringLiteral("hk"), QStringLiteral("00005")).pending);
    // At least one call is asked for, not an exact number, because the save itself may notify as
    // well.
    EXPECT_GE(heard, 1);
}
