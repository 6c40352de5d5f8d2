/*
 * Drives the session manager singleton against a real database file in the data home and checks
 * what it keeps in memory, what reaches the login_session table and what a later start restores.
 * The fixture freezes the local clock at kT, so expiry margins and timer delays come out exact to
 * the millisecond. A later start is imitated by calling init again, or, where process state
 * matters, by running this same binary as a child with an environment variable that wakes one
 * otherwise skipped test. The singleton and the file outlive a single test, so setup and teardown
 * both clear them.
 */
#include "ZRBaseBiz/Auth/ZRSessionManager.h"

#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "common/ZRDamagedDatabase.h"
#include "common/ZRFileSizeLimit.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int64_t kT = 1'800'000'000'000; // the frozen local clock
// Carries the expected uin to the child and doubles as its switch: unset, the child test skips
// itself.
constexpr char kChildUinVar[] = "ZR_SESSION_CHILD_EXPECT_UIN";

std::string dataHome() { return ZRPaths::dataHome(std::string()); }
std::string dbPath() { return dataHome() + "/zr_data.db"; }

// Builds the same login from the same uin each time, so a child process can rebuild the expected
// values instead of receiving them.
ZRLoginResultData sessionOf(int64_t uin, int64_t expire)
{
    ZRLoginResultData d;
    d.uin = uin;
    d.session = "sess-token-" + std::to_string(uin);
    d.session3 = "s3-" + std::to_string(uin);
    // 28 fixed characters plus four digits make 32. The digits lie in 1000 to 9999 for a uin that
    // is not negative: 20002 % 9000 = 2002, plus 1000 gives 3002. The phone below ends in the same
    // four digits.
    d.rndkey = "0123456789abcdef0123456789ab" + std::to_string(1000 + uin % 9000).substr(0, 4);
    d.expire = expire;
    d.salt = "salt-" + std::to_string(uin);
    d.phone = "1380013" + std::to_string(1000 + uin % 9000).substr(0, 4);
    d.area_code = "86";
    return d;
}

// Reads the table directly, past the manager, so tests see what was really stored rather than what
// the manager holds in memory.
std::vector<ZRDatabase::Row> rows()
{
    std::vector<ZRDatabase::Row> out;
    ZRDatabase::query("SELECT * FROM login_session ORDER BY uin", out);
    return out;
}

class ZRSessionStoreTest : public ::testing::Test
{
protected:
    // The message dispatch and the database must be up before the manager is used. Clearing comes
    // before init because the singleton and the database file may still hold a session from an
    // earlier test.
    void SetUp() override
    {
        IZRMessageDispatch::init();
        ZRDatabase::init();
        ASSERT_TRUE(ZRDatabase::open(dbPath()));
        mgr().setLocalClock([this] { return now; });
        mgr().setServerTimeDiff(0);
        mgr().clearSession();
        mgr().init();
        IZRMessageDispatch::bind(kZRMsg_TradeSessionChanged,
                                 [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { ++tradeMessages; }, &receiver);
        // The clearing above may have queued a trade session message. It is delivered here and the
        // counter then zeroed, so a test counts its own messages from 0.
        QCoreApplication::processEvents();
        tradeMessages = 0;
    }
    void TearDown() override
    {
        // Must run while the database is still open, or the row could not be deleted.
        mgr().clearSession();
        // The clock lambda captures this fixture, which is about to be destroyed, while the
        // singleton lives on and would call it.
        mgr().setLocalClock({});
        ZRDatabase::unInit();
        IZRMessageDispatch::unInit();
    }
    static ZRSessionManager &mgr() { return ZRSessionManager::instance(); }

    // Read by the clock lambda at each call, so assigning to it moves the manager's time at once.
    int64_t now = kT;
    QObject receiver;
    int tradeMessages = 0;
};

} // namespace

// The second save replaces the first user's row instead of adding one, so the table holds a single
// account.
TEST_F(ZRSessionStoreTest, SavingAnotherUserLeavesOnlyThatRowWithSecretsSealed)
{
    const ZRLoginResultData a = sessionOf(10001, kT + 86400000);
    const ZRLoginResultData b = sessionOf(20002, kT + 86400000);
    ASSERT_TRUE(mgr().saveSession(a));
    ASSERT_TRUE(mgr().saveSession(b));
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    const ZRDatabase::Row &row = stored.front();
    EXPECT_EQ(row.at("uin"), "20002");
    EXPECT_EQ(row.at("created_at"), "");
    // The update time comes from the frozen clock, which lets later tests tell whether a save
    // happened by moving the clock first.
    EXPECT_EQ(row.at("updated_at"), std::to_string(kT));
    EXPECT_EQ(row.at("expire"), std::to_string(b.expire));
    EXPECT_EQ(row.at("salt"), b.salt);
    EXPECT_EQ(row.at("area_code"), "86");
    EXPECT_EQ(row.at("is_auto_login"), "0");
    for (const auto &[column, plain] : {std::pair{"session", b.session}, {"session3", b.session3},
                                        {"rndkey", b.rndkey}, {"phone", b.phone}}) {
        // Checked as well as the plain text search, since a column left empty would pass that
        // search without holding anything.
        EXPECT_FALSE(row.at(column).empty()) << column;
        EXPECT_EQ(row.at(column).find(plain), std::string::npos) << column;
    }
    // The database and the key file are the owner's alone.
    namespace fs = std::filesystem;
    // Compared for equality, so an extra group, other or execute bit fails the test.
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(dbPath()).permissions(), ownerOnly);
    const std::string keyFile = dataHome() + "/session.key";
    if (fs::exists(keyFile)) // absent when the system key store holds the key
        EXPECT_EQ(fs::status(keyFile).permissions(), ownerOnly);
}

TEST_F(ZRSessionStoreTest, ANewProcessRestoresTheSavedSession)
{
    ZRLoginResultData b = sessionOf(20002, kT + 86400000);
    // The outer spaces must survive saving and loading: only placeholder words are normalised,
    // other values are kept as they are.
    b.session3 = "  keep my spaces ";
    b.is_auto_login = true;
    ASSERT_TRUE(mgr().saveSession(b));
    // Closes the file before the child opens the same one.
    ZRDatabase::unInit();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZR_DATA_HOME"), QString::fromStdString(dataHome()));
    env.insert(QLatin1String(kChildUinVar), QStringLiteral("20002"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ZRSessionStoreChild.RestoresSavedSession")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // A skipped test also exits with 0, but the summary then counts 0 passed tests. This line
    // proves that the child really ran its checks.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    // Reopened so that teardown can delete the row the child has read.
    ASSERT_TRUE(ZRDatabase::open(dbPath()));
}

// Runs only as the child of the test above, in a process of its own.
TEST(ZRSessionStoreChild, RestoresSavedSession)
{
    const QByteArray expectedUin = qgetenv(kChildUinVar);
    if (expectedUin.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    // Works without the fixture on purpose: its setup calls clearSession, which would delete the
    // row this test has to find.
    ZRSessionManager &mgr = ZRSessionManager::instance();
    // The child needs the parent's frozen time, because the expiry is set relative to kT and not
    // to the real clock.
    mgr.setLocalClock([] { return kT; });
    ASSERT_TRUE(ZRDatabase::open(dbPath()));
    mgr.init();
    ASSERT_TRUE(mgr.hasValidSession());
    const ZRLoginResultData expected = sessionOf(expectedUin.toLongLong(), kT + 86400000);
    const ZRLoginResultData &s = mgr.currentSession();
    EXPECT_EQ(s.uin, expected.uin);
    EXPECT_EQ(s.session, expected.session);
    // Compared with the literal because the parent replaced the value sessionOf would give.
    EXPECT_EQ(s.session3, "  keep my spaces ");
    EXPECT_EQ(s.rndkey, expected.rndkey);
    EXPECT_EQ(s.expire, expected.expire);
    EXPECT_EQ(s.salt, expected.salt);
    EXPECT_EQ(s.phone, expected.phone);
    EXPECT_EQ(s.area_code, expected.area_code);
    EXPECT_TRUE(s.is_auto_login);
    ZRDatabase::unInit();
}

// Each round closes the store, damages it, and expects the open to succeed with the damaged copy
// set aside and an empty store in its place.
TEST_F(ZRSessionStoreTest, ADamagedDatabaseIsMadeAnewAndKeepsTheNextSession)
{
    const QString file = QString::fromStdString(dbPath());
    int round = 0;
    for (const ZRDamage how : kZRDamages) {
        SCOPED_TRACE(zrDamageName(how));
        ++round;
        ZRDatabase::unInit();
        ASSERT_TRUE(zrDamageDatabase(file, how));
        ZRTestLogCapture log;
        ASSERT_TRUE(ZRDatabase::open(dbPath())) << log.dump();
        // The newest two copies are kept: one for every damage would pile up.
        const QStringList copies = zrSetAsideCopies(file);
        // Rounds 1, 2 and 3 expect 1, 2 and 2 copies: from the third on, an older copy goes when a
        // new one comes.
        ASSERT_EQ(copies.size(), std::min(round, 2));
        // The last entry is this round's copy, and it is a folder just when the damage put a
        // folder in the file's place.
        EXPECT_EQ(QFileInfo(copies.last()).isDir(), how == ZRDamage::Folder);
        mgr().init();
        EXPECT_FALSE(mgr().hasValidSession());
        // The next login is saved, and found at the start after it.
        ASSERT_TRUE(mgr().saveSession(sessionOf(20002, kT + 86400000))) << log.dump();
        // Reopening and calling init empties the session in memory, so the uin found below can
        // only come from the new store.
        ZRDatabase::unInit();
        ASSERT_TRUE(ZRDatabase::open(dbPath()));
        mgr().init();
        EXPECT_TRUE(mgr().hasValidSession());
        EXPECT_EQ(mgr().currentSession().uin, 20002);
        // Opening a healthy store must not set anything aside, so the list is the same as before
        // the login.
        EXPECT_EQ(zrSetAsideCopies(file), copies);
    }
}

TEST_F(ZRSessionStoreTest, ClearingTheSessionRemovesTheCopiesSetAsideWithIt)
{
    const QString file = QString::fromStdString(dbPath());
    // Two damages give exactly the two copies that are kept, so both are there to be removed.
    for (const ZRDamage how : {ZRDamage::Truncated, ZRDamage::Garbled}) {
        ZRDatabase::unInit();
        ASSERT_TRUE(zrDamageDatabase(file, how));
        ASSERT_TRUE(ZRDatabase::open(dbPath()));
    }
    ASSERT_EQ(zrSetAsideCopies(file).size(), 2);
    mgr().init();
    ASSERT_TRUE(mgr().saveSession(sessionOf(20002, kT + 86400000)));
    mgr().clearSession();
    // Nothing of them is left beside the store, journals included; the store itself stays.
    const QFileInfo info(file);
    EXPECT_EQ(info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
    EXPECT_TRUE(info.isFile());
    EXPECT_TRUE(rows().empty());
}

TEST_F(ZRSessionStoreTest, ThirtySecondExpiryBoundary)
{
    // The time left must be more than 30 seconds: 30000 ms counts as expired, 30001 ms is still
    // valid, and a time already past is expired too.
    const struct { int64_t left; bool valid; } cases[] = {{30000, false}, {30001, true}, {-5, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        // The current session.
        now = kT;
        // Saving succeeds even for a session that is already expired. Validity is judged when
        // asked, and the expired session stays readable as the current one.
        ASSERT_TRUE(mgr().saveSession(sessionOf(30003, kT + c.left)));
        EXPECT_EQ(mgr().isSessionExpired(), !c.valid);
        EXPECT_EQ(mgr().hasValidSession(), c.valid);
        EXPECT_EQ(mgr().currentSession().uin, 30003);
        // The stored one, at a start.
        const ZRLoginResultData stored = sessionOf(30003, kT + 86400000);
        ASSERT_TRUE(mgr().saveSession(stored));
        // Called while the row still has a day left, because init deletes expired rows. The clock
        // moves only afterwards, so the check below meets a row that expired in the store.
        mgr().init();
        // init empties the session in memory and does not load the stored one. The first
        // hasValidSession does that.
        EXPECT_EQ(mgr().currentSession().uin, 0);
        now = kT + 86400000 - c.left;
        // Loads the row only if it is still valid. With 30001 ms left the uin becomes 30003, with
        // 30000 ms left it stays 0.
        EXPECT_EQ(mgr().hasValidSession(), c.valid);
        EXPECT_EQ(mgr().currentSession().uin, c.valid ? 30003 : 0);
        if (c.valid)
            EXPECT_EQ(mgr().currentSession().session, stored.session);
    }
}

// A full disk between a login and its logout: the stored row cannot be
// deleted, nor replaced by the next login's. The session in memory stays the
// one in use, and no later start restores the account logged out of.
TEST_F(ZRSessionStoreTest, ALogoutOnAFullDiskSticks)
{
    const ZRLoginResultData first = sessionOf(10001, kT + 86400000);
    const ZRLoginResultData second = sessionOf(20002, kT + 86400000);
    ASSERT_TRUE(mgr().saveSession(first));
    ZRTestLogCapture log;
    {
        // The limit is tied to this block: the logout and the next login run under it, while the
        // rows are read after it has ended.
        ZRFileSizeLimit full(0);
        ASSERT_TRUE(full.active());
        mgr().clearSession();
        EXPECT_EQ(mgr().currentSession().uin, 0);
        // A false result means not stored, yet the session is already the current one in memory,
        // as the next checks show.
        EXPECT_FALSE(mgr().saveSession(second));
        // Taken before the validity check, which must answer from memory. A reload from the store
        // would bring back the first account or change the generation.
        const uint64_t generation = mgr().sessionGeneration();
        EXPECT_TRUE(mgr().hasValidSession());
        EXPECT_EQ(mgr().currentSession().uin, second.uin);
        EXPECT_EQ(mgr().currentSession().session, second.session);
        EXPECT_EQ(mgr().sessionGeneration(), generation);
    }
    // Guards the test itself: if the row had been deleted after all, the start below would prove
    // nothing about the removed key.
    ASSERT_EQ(rows().size(), 1u) << "the disk kept the first account's row";
    EXPECT_TRUE(log.contains("[session] clearSession: the stored session could not be replaced or deleted; its key is "
                             "removed, so no later start restores it"))
        << log.dump();
    EXPECT_TRUE(log.contains("[session] saveSession: not stored, kept in memory for this run (uin=****0002)"))
        << log.dump();

    // Space is back: the next start has no session to restore.
    mgr().init();
    EXPECT_FALSE(mgr().hasValidSession());
    EXPECT_EQ(mgr().currentSession().uin, 0);
    ASSERT_TRUE(mgr().saveSession(second));
    mgr().init();
    EXPECT_TRUE(mgr().hasValidSession());
    EXPECT_EQ(mgr().currentSession().uin, second.uin);
}

// An offset below 15 seconds either way is ignored, and from 15000 ms on it is applied in full,
// not just the excess: 14999 gives kT, 15000 gives kT + 15000.
TEST_F(ZRSessionStoreTest, ClockOffsetThreshold)
{
    const struct { int64_t diff; int64_t expected; } cases[] = {
        {0, kT}, {14999, kT}, {-14999, kT}, {15000, kT + 15000}, {-15000, kT - 15000}, {3600000, kT + 3600000},
    };
    for (const auto &c : cases) {
        mgr().setServerTimeDiff(c.diff);
        // The offset is reported as it was set, even when it is too small to be applied.
        EXPECT_EQ(mgr().serverTimeDiffMs(), c.diff);
        EXPECT_EQ(mgr().nowMs(), c.expected) << c.diff;
    }
    mgr().setServerTimeDiff(0);
    // The system clock is used without a test clock.
    mgr().setLocalClock({});
    // Two readings of the system clock enclose the manager's, so the check does not depend on how
    // fast the test runs.
    const int64_t before = QDateTime::currentMSecsSinceEpoch();
    const int64_t read = mgr().nowMs();
    EXPECT_LE(before, read);
    EXPECT_LE(read, QDateTime::currentMSecsSinceEpoch());
}

// Two keys may be held at once, the main one and an alternate. Promoting the alternate makes it
// the main key and keeps the old main key as the alternate.
TEST_F(ZRSessionStoreTest, AlternateKeyAndPromotion)
{
    const ZRLoginResultData s = sessionOf(50005, kT + 86400000);
    const std::string k1 = s.rndkey;
    const std::string k2 = "ffffffffffffffffffffffffffff9999";
    ASSERT_TRUE(mgr().saveSession(s));

    mgr().setAlternateRndkey(k2);
    EXPECT_EQ(mgr().alternateRndkey(), k2);
    mgr().setAlternateRndkey(k1); // the main key empties it
    EXPECT_TRUE(mgr().alternateRndkey().empty());
    mgr().setAlternateRndkey(k2);
    mgr().clearAlternateRndkey();
    EXPECT_TRUE(mgr().alternateRndkey().empty());

    ZRTestLogCapture log;
    // Moving the clock makes the save visible, since updated_at must then read kT + 1000.
    now = kT + 1000;
    mgr().promoteRndkey(k2);
    EXPECT_EQ(mgr().currentSession().rndkey, k2);
    EXPECT_EQ(mgr().alternateRndkey(), k1);
    ZRLoginResultData stored;
    // Reads the stored row, which shows that the promotion was saved and not just made in memory.
    mgr().loadSession(stored);
    EXPECT_EQ(stored.rndkey, k2);
    EXPECT_EQ(rows().front().at("updated_at"), std::to_string(kT + 1000));
    EXPECT_TRUE(log.contains("[session] rndkey promoted: ****" + k1.substr(28) + " -> ****9999 (uin=****0005)"))
        << log.dump();

    // Promoting the main key only drops the alternate, and saves nothing.
    now = kT + 2000;
    // k2 is already the main key. The clock stands at kT + 2000, so an unwanted save would show in
    // updated_at.
    mgr().promoteRndkey(k2);
    EXPECT_TRUE(mgr().alternateRndkey().empty());
    EXPECT_EQ(rows().front().at("updated_at"), std::to_string(kT + 1000));

    // Without a session the change stays in memory.
    mgr().clearSession();
    mgr().promoteRndkey(k1);
    EXPECT_EQ(mgr().currentSession().rndkey, k1);
    EXPECT_TRUE(mgr().alternateRndkey().empty());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(log.contains("[session] rndkey promoted (memory only)"));
}

// Each change of the trade session raises the revision by one and sends one message. The messages
// arrive through the event loop, hence the waits, while the revision changes at once.
TEST_F(ZRSessionStoreTest, TradeSessionTimerRevisionAndMessages)
{
    ASSERT_TRUE(mgr().saveSession(sessionOf(60006, kT + 86400000)));
    const uint64_t rev0 = mgr().tradeSessionRevision();

    ZRTradeSessionData t;
    t.uin = 60006;
    t.session2 = "trade-session-ABCD";
    t.rndkey = "fedcba9876543210fedcba9876543210";
    t.start = kT;
    t.range = 60000;
    mgr().setTradeSession(t);
    EXPECT_EQ(mgr().tradeSessionRevision(), rev0 + 1);
    EXPECT_TRUE(mgr().isTradeSessionAvailable());
    QObject *activity = qApp->findChild<QObject *>(QStringLiteral("zrTradeSessionActivity"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(activity, nullptr);
    QTimer *timer = activity->findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    // The timer fires 5 seconds before the end: 60000 - 5000 = 55000 ms.
    EXPECT_EQ(timer->interval(), 55000);
    ASSERT_TRUE(waitUntil([&] { return tradeMessages == 1; })) << "the trade session's announcement, got " << tradeMessages;

    // Available strictly before the 5 s margin; another user's trade session never is.
    now = kT + 54999;
    EXPECT_TRUE(mgr().isTradeSessionAvailable());
    now = kT + 55000;
    EXPECT_FALSE(mgr().isTradeSessionAvailable());
    now = kT;
    // The logged-in uin is 60006, so a trade session for uin 1 is stored and announced but is not
    // available.
    t.uin = 1;
    mgr().setTradeSession(t);
    EXPECT_FALSE(mgr().isTradeSessionAvailable());
    ASSERT_TRUE(waitUntil([&] { return tradeMessages == 2; })) << "another user's trade session announced, got " << tradeMessages;

    // Within 5 s of its end: armed with 0, cleared at the next turn, 517 twice.
    const uint64_t rev = mgr().tradeSessionRevision();
    t.uin = 60006;
    t.range = 4000;
    mgr().setTradeSession(t);
    // 4000 - 5000 is negative and is held at 0. The interval is read before the event loop turns,
    // because the timer then fires and clears the trade session.
    EXPECT_EQ(timer->interval(), 0);
    ASSERT_TRUE(waitUntil([&] { return tradeMessages == 4; })) << "the near-expired trade session armed and cleared (two announcements), got " << tradeMessages;
    EXPECT_TRUE(mgr().tradeSession().session2.empty());
    EXPECT_EQ(mgr().tradeSession().uin, 0);
    // One step for setting it and one for the timer clearing it, matching the two messages.
    EXPECT_EQ(mgr().tradeSessionRevision(), rev + 2);

    // An empty session2 stops the timer and still announces.
    t.session2.clear();
    mgr().setTradeSession(t);
    EXPECT_EQ(mgr().tradeSessionRevision(), rev + 3);
    EXPECT_FALSE(timer->isActive());
    ASSERT_TRUE(waitUntil([&] { return tradeMessages == 5; })) << "the empty trade session announced, got " << tradeMessages;

    // Clearing the session clears the trade session, even without one.
    mgr().clearSession();
    ASSERT_TRUE(waitUntil([&] { return tradeMessages == 6; })) << "clearing the session announced the trade session cleared, got " << tradeMessages;
    // The trade session was already empty, yet clearing still counts as a change and is announced.
    EXPECT_EQ(mgr().tradeSessionRevision(), rev + 4);
}

TEST_F(ZRSessionStoreTest, TimerDelayIsClamped)
{
    ZRTradeSessionData t;
    t.uin = 1;
    t.session2 = "x";
    t.start = kT;
    // 2^40 ms is 1099511627776, far more than the int a QTimer interval holds. The delay must stop
    // at 2147483647 instead of wrapping round.
    t.range = int64_t(1) << 40;
    mgr().setTradeSession(t);
    QTimer *timer = qApp->findChild<QObject *>(QStringLiteral("zrTradeSessionActivity"))->findChild<QTimer *>();
    EXPECT_EQ(timer->interval(), 2147483647);
    t.range = -(int64_t(1) << 40);
    mgr().setTradeSession(t);
    EXPECT_EQ(timer->interval(), 0);
}

TEST_F(ZRSessionStoreTest, InitKeepsTheNewestValidRow)
{
    // This row has the newer updated_at, 200 against 100, but only 20 seconds left. Expired rows
    // are dropped first and the newest is chosen among the rest, so uin 22222 wins.
    ZRDatabase::execute("INSERT INTO login_session (uin, session, rndkey, expire, updated_at) VALUES (1, 'x', 'y', ?, 200)",
                        {QVariant::fromValue<qint64>(kT + 20000)});
    ZRDatabase::execute("INSERT INTO login_session (uin, session, rndkey, expire, updated_at) VALUES (22222, 'x', 'y', ?, 100)",
                        {QVariant::fromValue<qint64>(kT + 86400000)});
    ZRTestLogCapture log;
    mgr().init();
    auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().at("uin"), "22222");
    EXPECT_TRUE(log.contains("[session] init: stored sessions collapsed, before=2, kept=1, dropped_expired=1, kept_uin=****2222"))
        << log.dump();

    // The kept row now has exactly 0 ms left, so the next init drops it and the table ends up
    // empty.
    now = kT + 86400000;
    mgr().init();
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(log.contains("before=1, kept=0, dropped_expired=1, kept_uin=<none>"));
}

TEST_F(ZRSessionStoreTest, UnreadableRowsAreNoSession)
{
    ASSERT_TRUE(mgr().saveSession(sessionOf(70007, kT + 86400000)));
    // A sealed value altered at rest, found by the next start.
    ZRDatabase::execute("UPDATE login_session SET session = 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA'");
    mgr().init();
    ZRLoginResultData untouched;
    // A marker: loadSession must leave the caller's object alone when the row cannot be read, so
    // the 5 has to survive.
    untouched.uin = 5;
    mgr().loadSession(untouched);
    EXPECT_EQ(untouched.uin, 5);
    EXPECT_FALSE(mgr().hasValidSession());

    // A value that was never sealed.
    ZRDatabase::execute("UPDATE login_session SET session = 'plain-token'");
    EXPECT_FALSE(mgr().hasValidSession());

    // A uin that does not read back as digits.
    mgr().clearSession();
    ZRDatabase::execute("INSERT INTO login_session (uin, session, rndkey, expire, updated_at) VALUES (-5, 'x', 'y', ?, 1)",
                        {QVariant::fromValue<qint64>(kT + 86400000)});
    ZRTestLogCapture log;
    EXPECT_FALSE(mgr().hasValidSession());
    EXPECT_EQ(mgr().currentSession().uin, 0);
    EXPECT_TRUE(log.contains("[session] loadSession: unparsable uin/expire, skip loading"));

    // The uin is still unreadable here, yet the message is the one about expire: hasValidSession
    // checks the expiry before it loads the row.
    ZRDatabase::execute("UPDATE login_session SET expire = '12x'");
    EXPECT_FALSE(mgr().hasValidSession());
    EXPECT_TRUE(log.contains("[session] hasValidSession: unparsable expire, treat as no session"));
}

TEST_F(ZRSessionStoreTest, Session3Normalisation)
{
    // The whole value is compared, ignoring outer white space and case. A value that is not a
    // placeholder comes back unchanged with its spaces, and "nulls" or "--" do not count as
    // placeholders.
    const struct { const char *in; const char *out; } cases[] = {
        {" NULL ", ""}, {"null", ""}, {"nil", ""}, {"-", ""}, {"\tNone\n", ""},
        {" abc ", " abc "}, {"nulls", "nulls"}, {"--", "--"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrNormalizeSession3(c.in), c.out) << c.in;

    ZRLoginResultData s = sessionOf(80008, kT + 86400000);
    s.session3 = " NULL ";
    ASSERT_TRUE(mgr().saveSession(s));
    EXPECT_EQ(mgr().currentSession().session3, "");
    // An empty value is stored as empty rather than sealed.
    EXPECT_EQ(rows().front().at("session3"), "");

    // The same value again changes nothing and saves nothing.
    now = kT + 5000;
    // "nil" becomes an empty string, which session3 already is. The unchanged updated_at shows
    // that nothing was written.
    mgr().updateSession3("nil");
    EXPECT_EQ(rows().front().at("updated_at"), std::to_string(kT));
    mgr().updateSession3("fresh");
    EXPECT_EQ(rows().front().at("updated_at"), std::to_string(kT + 5000));
    ZRLoginResultData stored;
    mgr().loadSession(stored);
    EXPECT_EQ(stored.session3, "fresh");

    mgr().clearSession();
    // With nobody logged in, the value is kept in memory and no row is created for it.
    mgr().updateSession3("memory");
    EXPECT_EQ(mgr().currentSession().session3, "memory");
    EXPECT_TRUE(rows().empty());
}

TEST_F(ZRSessionStoreTest, RemainingDaysAndSecretsInLogs)
{
    ZRTestLogCapture log;
    // 36 hours are one and a half days, and the log counts whole days, so 1 is expected below.
    ZRLoginResultData s = sessionOf(1234567, kT + 36 * 3600 * 1000LL);
    ASSERT_TRUE(mgr().saveSession(s));
    mgr().tryExtendSession();
    EXPECT_TRUE(log.contains("[session] tryExtendSession: remaining=1 days"));
    mgr().setAlternateRndkey("abcdefabcdefabcdefabcdefabcd7777");
    ZRTradeSessionData t;
    t.uin = s.uin;
    t.session2 = "trade-secret-session-2";
    mgr().setTradeSession(t);
    // Called for what it may log: the dump is taken after it, so its output is searched as well.
    mgr().hasValidSession();
    const std::string all = log.dump();
    for (const std::string &secret : {s.session, s.rndkey, s.phone, std::string("1234567"), t.session2,
                                      std::string("abcdefabcdefabcdefabcdefabcd7777")})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    // Masked values keep their last four characters, so 1234567 appears as ****4567.
    EXPECT_TRUE(log.contains("uin=****4567"));
    EXPECT_TRUE(log.contains("session2=****on-2"));
}

// The end is start + range and the timer aims 5 seconds before it. Sums beyond the 64-bit range
// must stay at its ends, because wrapping would turn a far past end into a future one and make the
// trade session available.
TEST_F(ZRSessionStoreTest, ExtremeTradeTimesNeitherOverflowNorUnlock)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const struct
    {
        int64_t start;
        int64_t range;
        bool available;
        int interval;
    } cases[] = {
        {kMax, kMax, true, 2147483647},   // far future: held at the end of the range
        {kT, kMax, true, 2147483647},
        {kMin, kMin, false, 0},           // far past
        {kMin, -1, false, 0},
        {kT, kMin, false, 0},
        {kMin + 1, 4999, false, 0},       // start + range - margin below the range
        {kT, 5001, true, 1},
    };
    QTimer *timer = nullptr;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.range));
        ZRTradeSessionData t;
        // Matches the current uin of 0, so the user check passes and the times alone decide.
        t.uin = 0; // the current session's (none)
        t.session2 = "x";
        t.start = c.start;
        t.range = c.range;
        mgr().setTradeSession(t);
        // The event loop does not turn inside this loop, so a timer armed with 0 has not cleared
        // anything yet. A false here comes from the times.
        EXPECT_EQ(mgr().isTradeSessionAvailable(), c.available);
        if (!timer)
            timer = qApp->findChild<QObject *>(QStringLiteral("zrTradeSessionActivity"))->findChild<QTimer *>();
        EXPECT_EQ(timer->interval(), c.interval);
    }
}

namespace {

// Separate from the other child's variable, so each parent wakes only its own child test.
constexpr char kKeyChildVar[] = "ZR_SESSION_KEY_CHILD";

QByteArray readAll(const std::filesystem::path &path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the key-file child in `home` with no system key store reachable.
QByteArray runKeyChild(const QString &home, const char *mode, bool *finished)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZR_DATA_HOME"), home);
    // Points the child at a bus that does not exist, which leaves the manager to keep its key in
    // the file under test.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    env.insert(QLatin1String(kKeyChildVar), QLatin1String(mode));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ZRSessionKeyChild.Run")});
    *finished = child.waitForFinished(60000); // a blocking open would hang here
    if (!*finished)
        child.kill();
    const QByteArray out = child.readAll();
    // Returns nothing on success and the child's whole output otherwise, so comparing with an
    // empty array prints the child's log on failure. A skipped child counts as failure, as it
    // reports 0 passed tests.
    return child.exitCode() == 0 && out.contains("[  PASSED  ] 1 test") ? QByteArray() : out;
}

} // namespace

// The key file must be this user's private regular file: a planted link (even
// to the right key) or a FIFO gives no key and so no restored session, and
// never blocks. A key others could read or write (or another user's) is no
// longer trusted: the stored session sealed under it is dropped once, said,
// and a new private key takes its place, under which the next login is
// restored at the start after.
TEST(ZRSessionKeyFile, OnlyAPrivateRegularFileIsTheKey)
{
    namespace fs = std::filesystem;
    // The flag separates two outcomes: a key that is refused and left in place, and one that is
    // exposed and therefore replaced together with the session sealed under it.
    const struct
    {
        const char *name;
        std::function<void(const fs::path &key, const fs::path &copy)> plant;
        bool replaced;
    } cases[] = {
        {"link to the key", [](const fs::path &key, const fs::path &copy) { fs::rename(key, copy); fs::create_symlink(copy, key); }, false},
        {"fifo", [](const fs::path &key, const fs::path &) { fs::remove(key); ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0); }, false},
        {"group readable", [](const fs::path &key, const fs::path &) { fs::permissions(key, fs::perms::group_read, fs::perm_options::add); }, true},
        {"other writable", [](const fs::path &key, const fs::path &) { fs::permissions(key, fs::perms::others_write, fs::perm_options::add); }, true},
        // Only root can give a file away.
        {"another user's", [](const fs::path &key, const fs::path &) { ASSERT_EQ(::chown(key.c_str(), 65534, 65534), 0); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Changing a file's owner needs root, so this case is left out for other users.
        if (std::string_view(c.name) == "another user's" && ::geteuid() != 0)
            continue;
        // A fresh data home for each case, so no key or row carries over from the one before.
        QTemporaryDir home;
        bool finished = false;
        ASSERT_EQ(runKeyChild(home.path(), "save", &finished), QByteArray());
        const fs::path key = fs::path(home.path().toStdString()) / "session.key";
        if (!fs::exists(key))
            GTEST_SKIP() << "the system key store holds the key";
        // The control run: it shows that the session restores before the key is touched, so a
        // later failure to restore is due to the planted change.
        ASSERT_EQ(runKeyChild(home.path(), "restore", &finished), QByteArray()) << "untouched key restores";
        const QByteArray before = readAll(key);
        c.plant(key, fs::path(home.path().toStdString()) / "elsewhere.key");
        // The mode tells the child what to expect: "replaced" wants the drop reported, "none"
        // wants no session and no such report.
        EXPECT_EQ(runKeyChild(home.path(), c.replaced ? "replaced" : "none", &finished), QByteArray());
        EXPECT_TRUE(finished);
        if (!c.replaced)
            continue;
        struct stat info = {};
        // lstat does not follow links, so a link standing where the new key should be would fail
        // the regular file check.
        ASSERT_EQ(::lstat(key.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_uid, ::geteuid());
        // Tightening the permissions of the old key would pass the checks above. The contents must
        // differ too, because others could have read the old ones.
        EXPECT_NE(readAll(key), before);
        // Dropped once: the next login is kept, and restored at the start after.
        ASSERT_EQ(runKeyChild(home.path(), "save", &finished), QByteArray());
        EXPECT_EQ(runKeyChild(home.path(), "restore", &finished), QByteArray());
    }
    if (::geteuid() == 0) {
        // A data home that belongs to someone else is refused as a whole.
        QTemporaryDir home;
        bool finished = false;
        // Saved while the home still belongs to root, so there is a session that could be
        // restored.
        ASSERT_EQ(runKeyChild(home.path(), "save", &finished), QByteArray());
        ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), 65534, 65534), 0);
        // Not reported as dropped: the child expects no session and the exposed flag unset.
        EXPECT_EQ(runKeyChild(home.path(), "none", &finished), QByteArray());
        ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), 0, 0), 0);
    }
}

// Runs only as the child of the test above.
TEST(ZRSessionKeyChild, Run)
{
    const QByteArray mode = qgetenv(kKeyChildVar);
    if (mode.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    ZRSessionManager &mgr = ZRSessionManager::instance();
    // Each child sees the same time, so a session saved by one has the same day left in the next.
    mgr.setLocalClock([] { return kT; });
    IZRMessageDispatch::init();
    ASSERT_TRUE(ZRDatabase::open(dbPath()));
    // Capturing must start before init, which is where the drop is reported.
    ZRTestLogCapture log;
    mgr.init();
    const bool dropped = log.contains("[session] the stored session was dropped: the data home was open to other "
                                      "users of this machine");
    // Holds for all four modes. For the save that follows a replacement, it shows that the drop is
    // reported once and not again at the next start.
    EXPECT_EQ(mgr.storedSessionWasExposed(), mode == "replaced");
    EXPECT_EQ(dropped, mode == "replaced") << log.dump();
    if (mode == "save") {
        ASSERT_TRUE(mgr.saveSession(sessionOf(30003, kT + 86400000)));
    } else if (mode == "restore") {
        ASSERT_TRUE(mgr.hasValidSession());
        // The token depends on the uin alone, so the expiry passed here does not matter.
        EXPECT_EQ(mgr.currentSession().session, sessionOf(30003, 0).session);
    } else {
        // Shared by "none" and "replaced": the session must be neither valid nor present in
        // memory.
        EXPECT_FALSE(mgr.hasValidSession());
        EXPECT_NE(mgr.currentSession().session, sessionOf(30003, 0).session);
        // A dropped session leaves no row behind, not even one that cannot open.
        if (mode == "replaced") {
            // Asked of "replaced" alone; a refused key makes no such promise about the row.
            EXPECT_TRUE(rows().empty());
        }
    }
    ZRDatabase::unInit();
    IZRMessageDispatch::unInit();
}
