// The process-wide watch-list store against the fake quote service: when it
// fetches, what it emits, how mutations queue, save, retry and end.
#include "ZRWatchListDocs.h"

#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "common/ZRTestLogCapture.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace zrwl;

namespace {

// The message given to mutations still waiting when the session stops, and to those submitted
// while it is stopped.
const QString kSessionEnded = QStringLiteral("watch list session ended");

// hk00700 is already in both groups, so adding it again changes nothing, while another admitted
// symbol has to be saved.
QString firstDoc()
{
    return text({group(0, QStringLiteral("全部"), symbols({"hk00700"})), group(1, QStringLiteral("港股"), symbols({"hk00700"}))});
}

// Signals and completions are written into one list, events, so a test can check their order
// relative to each other. The store outlives each test, so it is stopped before and after, and
// what it calls back into must be cut off before the fixture goes.
class WatchListStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stopped before the connections are made, so that signals from ending an earlier session
        // do not land in this test's events.
        store().stopSync();
        // Receiver of the connections below. Their lambdas use this fixture, and destroying the
        // context disconnects them from the longer-living store.
        context = std::make_unique<QObject>();
        QObject::connect(&store(), &ZRWatchListStore::snapshotChanged, context.get(),
                         [this](const ZRWatchListGroups &s) { events << QStringLiteral("changed:%1").arg(s.version); });
        QObject::connect(&store(), &ZRWatchListStore::snapshotCleared, context.get(),
                         [this] { events << QStringLiteral("cleared"); });
        QObject::connect(&store(), &ZRWatchListStore::syncFailed, context.get(),
                         [this](const QString &e) { events << QStringLiteral("failed:") + e; });
        QObject::connect(&store(), &ZRWatchListStore::saveStateChanged, context.get(),
                         [this](bool saving) { events << QStringLiteral("saving:%1").arg(int(saving)); });
    }

    void TearDown() override
    {
        // Stop comes first: it ends open mutations, whose completions write to events, while the
        // fixture and the fake still exist.
        store().stopSync();
        context.reset();
    }

    static ZRWatchListStore &store() { return ZRWatchListStore::instance(); }

    // Sent synchronously, so the store has handled the login when this returns and the next line
    // can check the effect.
    static void loginReady() { IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>()); }

    void startAndLoad(int version = 1)
    {
        // The list has to be in place before the login, which sets off the first fetch. The fake
        // answers at once unless told to hold, so the store is ready straight after.
        fake.setWatchList(firstDoc(), version, QStringLiteral("100009999"));
        store().startSync();
        loginReady();
        ASSERT_TRUE(store().isReady());
        // Traces of the load are dropped, so tests see just what they cause themselves.
        events.clear();
        fake.clearCalls();
    }

    // Submits with a completion that records "<name>:ok|fail:<message>".
    void submit(const QString &name, const ZRWatchListMutation &m)
    {
        // The completion keeps a copy of the name but a plain pointer to the fixture, so it has to
        // run before the fixture is destroyed.
        store().submitMutation(m, [this, name](bool ok, const QString &message) {
            events << name + (ok ? QStringLiteral(":ok:") : QStringLiteral(":fail:")) + message;
        });
    }

    // The watch-list calls in order: "fetch <version>" and "save <version>".
    QStringList watchListCalls() const
    {
        QStringList out;
        // Other operations are skipped. A fetch of -1 asks without a known version, and a save
        // carries the version its document was built on.
        for (const ZRFakeCall &c : fake.calls()) {
            if (c.op == QLatin1String("requestWatchList"))
                out << QStringLiteral("fetch %1").arg(c.param(QStringLiteral("version")).toInt());
            else if (c.op == QLatin1String("postWatchList"))
                out << QStringLiteral("save %1").arg(c.param(QStringLiteral("version")).toInt());
        }
        return out;
    }

    // Goes to group 0 and the symbol's market group, so hk00005 reaches 0 and 1, usAAPL 0 and 2.
    static ZRWatchListMutation add(const char *symbol)
    {
        return mutation(kZRWatchListAddToDefaultGroups, 0, QString::fromUtf8(symbol));
    }

    ZRFakeQuoteDataService fake;
    std::unique_ptr<QObject> context;
    QStringList events;
};

} // namespace

TEST_F(WatchListStoreTest, NothingBeforeMessage6ThenOneFetchAndOneEveryTenSeconds)
{
    fake.setWatchList(firstDoc(), 3);
    // Found by object name, which the store must therefore keep.
    QTimer *timer = store().findChild<QTimer *>(QStringLiteral("syncTimer"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_FALSE(timer->isSingleShot());

    store().refreshNow();
    loginReady(); // before startSync: not remembered
    ZRTestLogCapture log;
    // Syncing needs startSync first and a login after it; the refresh in between is still refused,
    // and the timer stays idle until the login.
    store().startSync();
    store().refreshNow();
    EXPECT_TRUE(watchListCalls().isEmpty());
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(log.contains("[watchlist-store] waiting for login auth before initial sync"));

    loginReady();
    EXPECT_TRUE(log.contains("[watchlist-store] auth ready, starting initial sync"));
    EXPECT_TRUE(log.contains("[watchlist-store] applied version=3 groups=2"));
    EXPECT_EQ(watchListCalls(), (QStringList{"fetch -1"}));
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(store().isReady());
    EXPECT_EQ(store().snapshot().groupsRaw, firstDoc());
    loginReady(); // begun already
    EXPECT_EQ(watchListCalls().size(), 1);

    // A tick asks with the snapshot's version; the same version and text emit nothing.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    // The tick is raised by invoking the signal by name, which spares the test ten seconds of
    // waiting.
    EXPECT_EQ(watchListCalls(), (QStringList{"fetch -1", "fetch 3"}));
    EXPECT_EQ(events, (QStringList{"changed:3"}));
    // The same version with another text is applied; an empty text never once ready.
    fake.setWatchList(text({group(0, QStringLiteral("全部"), {})}), 3);
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    // A higher version does not help an empty text: the snapshot stays at 3 and no signal follows.
    fake.setWatchList(QString(), 4);
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_EQ(events, (QStringList{"changed:3", "changed:3"}));
    EXPECT_EQ(store().snapshot().version, 3u);
}

TEST_F(WatchListStoreTest, TwoRefreshesWhileOneIsInFlightGiveOneFetch)
{
    fake.setWatchList(firstDoc(), 1);
    // Holding keeps the fetch unanswered, so both refreshes meet one still in flight.
    fake.requests().hold({QStringLiteral("requestWatchList")});
    store().startSync();
    loginReady();
    store().refreshNow();
    store().refreshNow();
    EXPECT_EQ(watchListCalls(), (QStringList{"fetch -1"}));
    EXPECT_TRUE(store().isFetching());
    // The count of 1 shows that neither refresh left a second request behind.
    EXPECT_EQ(fake.requests().releaseAll(), 1);
    EXPECT_FALSE(store().isFetching());
    EXPECT_TRUE(store().isReady());
}

TEST_F(WatchListStoreTest, AMutationBeforeTheFirstSnapshotRunsRightAfterIt)
{
    fake.setWatchList(firstDoc(), 1, QStringLiteral("100009999"));
    fake.requests().hold({QStringLiteral("requestWatchList")});
    store().startSync();
    loginReady();
    submit(QStringLiteral("add"), add("hk00005"));
    EXPECT_EQ(watchListCalls(), (QStringList{"fetch -1"}));
    // The mutation waits silently: no saving state is announced before there is a document to
    // apply it to.
    EXPECT_TRUE(events.isEmpty());

    // Set before the release, because the released fetch leads straight to a save, which would
    // otherwise need a release of its own.
    fake.requests().answerAtOnce();
    fake.requests().releaseAll();
    // The saved snapshot is announced before the caller hears of success.
    EXPECT_EQ(events, (QStringList{"changed:1", "saving:1", "changed:2", "saving:0", "add:ok:"}));
    EXPECT_EQ(watchListCalls(), (QStringList{"fetch -1", "save 1"}));
    EXPECT_EQ(fake.watchListVersion(), 2);
    EXPECT_EQ(store().snapshot().groupsRaw, fake.watchListGroups());
    EXPECT_EQ(store().snapshot().uin, QStringLiteral("100009999"));
    EXPECT_TRUE(fake.watchListGroups().contains(QStringLiteral("hk00005")));
    // A new stock goes to the front of group 0, ahead of hk00700.
    EXPECT_EQ(store().snapshot().parsedGroups.value(0).stocks.value(0).symbol, QStringLiteral("hk00005"));
}

TEST_F(WatchListStoreTest, UnchangedAndRefusedMutationsSendNothing)
{
    startAndLoad();
    submit(QStringLiteral("same"), add("hk00700"));
    submit(QStringLiteral("refused"), mutation(kZRWatchListDeleteGroup, 0));
    // The saving state is reported as 0 before the completion even though no save was begun.
    // Success comes with an empty message, a refusal with the rule's text.
    EXPECT_EQ(events, (QStringList{"saving:0", "same:ok:", "saving:0", "refused:fail:此分组不支持该操作"}));
    EXPECT_TRUE(watchListCalls().isEmpty());
}

TEST_F(WatchListStoreTest, AConflictRefetchesTheWholeListAndRetriesOnce)
{
    startAndLoad();
    // Another device saves between this client's load and its save.
    fake.requests().hold({QStringLiteral("postWatchList")});
    submit(QStringLiteral("add"), add("usAAPL"));
    const QString other = text({group(0, QStringLiteral("全部"), symbols({"hk00700", "hk09988"})),
                                group(1, QStringLiteral("港股"), symbols({"hk00700", "hk09988"}))});
    fake.setWatchList(other, 5);
    // The refetch and second save set off by the conflict must be answered at once; the release
    // below covers the first save.
    fake.requests().answerAtOnce();
    fake.requests().releaseAll();
    // The first save is based on version 1 while the server is at 5, so it conflicts. The refetch
    // asks with -1 to get the full list, and the retry is based on 5.
    EXPECT_EQ(watchListCalls(), (QStringList{"save 1", "fetch -1", "save 5"}));
    EXPECT_EQ(events, (QStringList{"saving:1", "changed:5", "saving:1", "changed:6", "saving:0", "add:ok:"}));
    const QString saved = fake.watchListGroups();
    // The retry applies the mutation to the refetched list instead of resending the first
    // document, which would have lost the other device's hk09988.
    EXPECT_TRUE(saved.contains(QStringLiteral("hk09988")) && saved.contains(QStringLiteral("usAAPL")));

    // A second conflict for the same mutation ends it with the server's text.
    fake.clearCalls();
    events.clear();
    // Two conflicts, one for the first save and one for its retry.
    fake.conflictNextWatchListSaves(2);
    submit(QStringLiteral("again"), add("usTSLA"));
    EXPECT_EQ(watchListCalls(), (QStringList{"save 6", "fetch -1", "save 6"}));
    // No "changed" appears, since the refetch brings back the version and text already held.
    EXPECT_EQ(events, (QStringList{"saving:1", "saving:1", "saving:0", "again:fail:code=303002 version conflict"}));
    EXPECT_EQ(fake.watchListVersion(), 6);
}

TEST_F(WatchListStoreTest, StopFailsTheActiveAndQueuedMutationsInOrderThenClears)
{
    startAndLoad();
    fake.requests().hold({QStringLiteral("postWatchList")});
    submit(QStringLiteral("a"), add("usAAPL"));
    submit(QStringLiteral("b"), add("usTSLA"));
    submit(QStringLiteral("c"), add("hk00005"));
    // Saves go out one at a time; b and c wait until a has ended.
    EXPECT_EQ(watchListCalls(), (QStringList{"save 1"}));
    events.clear();

    // The save in flight is dropped: its saving state ends with the session.
    store().stopSync();
    // The callers hear of the end first, in the order they submitted, then the snapshot is
    // cleared, and the saving state is reset last.
    EXPECT_EQ(events, (QStringList{"a:fail:" + kSessionEnded, "b:fail:" + kSessionEnded, "c:fail:" + kSessionEnded,
                                   "cleared", "saving:0"}));
    EXPECT_FALSE(store().isReady());
    EXPECT_TRUE(store().snapshot().groupsRaw.isEmpty());

    // While stopped a mutation fails at once instead of waiting for the next login.
    events.clear();
    submit(QStringLiteral("d"), add("usAAPL"));
    EXPECT_EQ(events, (QStringList{"d:fail:" + kSessionEnded}));
    store().startSync();
    loginReady();
    // No further save follows the new login, so neither the dropped mutations nor d were carried
    // over.
    EXPECT_EQ(watchListCalls(), (QStringList{"save 1", "fetch -1"}));
}

TEST_F(WatchListStoreTest, ASaveReplyOfAnEndedSessionIsIgnored)
{
    startAndLoad();
    fake.requests().hold({QStringLiteral("postWatchList")});
    submit(QStringLiteral("a"), add("usAAPL"));
    // The id is kept so the old reply can be delivered later, in the middle of the next session.
    const QList<quint64> pending = fake.requests().pendingIds();
    ASSERT_EQ(pending.size(), 1);
    store().stopSync();
    store().startSync();
    loginReady();
    ASSERT_TRUE(store().isReady());
    events.clear();

    // True means the old save was still pending and is answered now; the new session must neither
    // report it nor alter its snapshot.
    ASSERT_TRUE(fake.requests().release(pending.first()));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(store().snapshot().version, 1u);
    EXPECT_EQ(store().snapshot().groupsRaw, firstDoc());
}

TEST_F(WatchListStoreTest, AFirstLoadWithoutAListStillTakesAnAdd)
{
    // With no list on the server the first fetch still makes the store ready, unlike an empty text
    // that arrives once it is ready.
    fake.clearWatchList();
    ZRTestLogCapture log;
    store().startSync();
    loginReady();
    ASSERT_TRUE(store().isReady());
    submit(QStringLiteral("add"), add("usAAPL"));
    EXPECT_EQ(events.last(), QStringLiteral("add:ok:"));
    EXPECT_EQ(fake.watchListGroups(),
              text({group(0, QStringLiteral("全部"), stocks({added("usAAPL")})),
                    group(2, QStringLiteral("美股"), stocks({added("usAAPL")}))}));

    // A failed refresh keeps the snapshot and says why.
    fake.requests().setFailing(QStringLiteral("requestWatchList"));
    fake.setLastWatchListError(QStringLiteral("code=500 busy"));
    store().refreshNow();
    // The error text reaches the signal unaltered, the same as in the log.
    EXPECT_EQ(events.last(), QStringLiteral("failed:code=500 busy"));
    EXPECT_TRUE(log.contains("[watchlist-store] sync failed: code=500 busy"));
    // Still the snapshot that the saved add left behind.
    EXPECT_EQ(store().snapshot().version, 1u);
}
