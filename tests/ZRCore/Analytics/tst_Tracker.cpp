// Tracking from the facade to the local collector over real sockets, with the
// queue table on disk.
#include "ZRTrackerTestSupport.h"

#include "ZRCore/Analytics/ZRTrackEvent.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "common/ZRDamagedDatabase.h"

#include <QDate>
#include <QJsonArray>
#include <QSqlError>

namespace {

// An event without properties gives an empty object, so lookups on it are harmless.
QJsonObject props(const QJsonObject &event)
{
    return event.value(QStringLiteral("properties")).toObject();
}

// Invokes the timer's tick as its interval would.
void tick(QTimer *timer)
{
    // The direct connection runs the tick before this returns, so a test need not wait out the
    // interval.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

} // namespace

TEST_F(TrackerTest, StartsOnlyWithACollectorAddressAndTheLateServerTargetNeedsConsent)
{
    // The fixture gives no address, so this start must fail and say why in the log.
    EXPECT_FALSE(ZRTracker::init());
    EXPECT_TRUE(log.contains("[tracker] sensors config missing (ZR_SENSORS_SERVER_URL and no server env target), "
                             "tracker disabled"))
        << log.dump();
    EXPECT_FALSE(ZRTracker::isInitialized());

    // Without consent the address is only kept.
    ZRTracker::setServerUrl(collectorUrl() + "&first=1");
    EXPECT_FALSE(ZRTracker::isInitialized());

    // Consent is stored but does not start tracking by itself, even though an address is already
    // known. It is the next setServerUrl that tries init again.
    ZRTracker::setConsented(true);
    EXPECT_EQ(IZRConfig::getString("track", "consented", ""), "1");
    EXPECT_FALSE(ZRTracker::isInitialized());
    ZRTracker::setServerUrl(collectorUrl());
    EXPECT_TRUE(ZRTracker::isInitialized());
    EXPECT_TRUE(log.contains("[tracker] server target arrived late, retrying init"));
    EXPECT_TRUE(log.contains("[tracker] sensors target from server env"));
    EXPECT_TRUE(log.contains("[tracker] initialized, backend=sensors"));

    // Withdrawal overwrites the stored flag with "0" and does not merely clear the one in memory.
    ZRTracker::setConsented(false);
    EXPECT_EQ(IZRConfig::getString("track", "consented", ""), "0");
    EXPECT_FALSE(ZRTracker::isConsented());
}

TEST_F(TrackerTest, EventsReachTheCollectorAsGzipJsonWithThePresetProperties)
{
    start();
    ZRTrackProperties own;
    // Takes the name of a preset property on purpose, to show which of the two values wins.
    own.setString("$os", "own-os");
    own.setInt("prop_duration", 1500);
    own.setBool("flag", true);
    own.setDouble("ratio", 0.25);
    ZRTracker::track(kZRTrackUserLogin, own);
    ZRTracker::trackClick("buy", "trade");
    ZRTracker::trackClick("sell", "");
    ZRTracker::trackScreen("home");
    // Ids 0 and 8 have no name. The events are still sent, without an "event" member, and
    // eventNames shows them as "(none)"; that makes seven in all.
    ZRTracker::track(EnZRTrackEvent(0), {});
    ZRTracker::track(EnZRTrackEvent(8), {});
    ZRTracker::trackWithName("custom_event", {});
    // Seven events are below the twenty that send by themselves, so the flush is needed.
    ZRTracker::flush();
    ASSERT_TRUE(waitForUploads(1)) << log.dump();

    const auto upload = collector->uploads().first();
    EXPECT_TRUE(upload.tokenOk) << upload.query.toStdString();
    EXPECT_TRUE(upload.decoded);
    EXPECT_EQ(upload.contentType, "application/json");
    EXPECT_EQ(upload.contentEncoding, "gzip");
    ASSERT_EQ(upload.events.size(), 7);
    QList<QJsonObject> events;
    for (const QJsonValue &v : upload.events)
        events << v.toObject();
    EXPECT_EQ(eventNames(events), (QStringList{"event_user_login", "event_widget_click", "event_widget_click",
                                               "event_view_screen", "(none)", "(none)", "custom_event"}));

    const std::string anonymous = ZRTrackerEngine::instance().anonymousId();
    // 36 characters is the length of a UUID with its four hyphens and no braces.
    EXPECT_EQ(anonymous.size(), 36u);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The first day is stored on this run, since each test has a data home of its own; that is why
    // $is_first_day is true in every event below.
    EXPECT_EQ(IZRConfig::getString("track", "first_day", ""), today.toStdString());
    for (const QJsonObject &e : events) {
        EXPECT_EQ(e.value("type").toString(), "track");
        EXPECT_EQ(e.value("distinct_id").toString().toStdString(), anonymous);
        // Nobody was identified, so there is no earlier id to link to. The event_id is the key of
        // the stored row and does not leave the machine.
        EXPECT_FALSE(e.contains("original_id"));
        EXPECT_FALSE(e.contains("event_id"));
        EXPECT_GT(e.value("time").toInteger(), 0);
        const QJsonObject p = props(e);
        EXPECT_EQ(p.value("$lib").toString(), "cpp");
        EXPECT_EQ(p.value("$lib_version").toString(), "1.0.0");
        EXPECT_EQ(p.value("$manufacturer").toString(), "unknown");
        EXPECT_EQ(p.value("$network_type").toString(), "unknown");
        EXPECT_EQ(p.value("$app_id").toString(), "zr_desktop");
        EXPECT_EQ(p.value("$debug"), QJsonValue(false));
        EXPECT_EQ(p.value("$is_first_day"), QJsonValue(true));
        EXPECT_TRUE(p.value("$timezone_offset").isDouble());
        EXPECT_TRUE(p.value("$screen_width").isDouble());
        EXPECT_TRUE(p.value("$screen_height").isDouble());
        EXPECT_TRUE(p.contains("$os_version"));
        EXPECT_TRUE(p.contains("$model"));
        EXPECT_TRUE(p.contains("$app_version"));
    }
    const QJsonObject login = props(events[0]);
    EXPECT_EQ(login.value("$os").toString(), "own-os"); // the event's own value wins
    EXPECT_EQ(login.value("prop_duration").toInteger(), 1500);
    EXPECT_EQ(login.value("flag"), QJsonValue(true));
    EXPECT_EQ(login.value("ratio").toDouble(), 0.25);
    // An override holds for its own event only; the preset is back in the next one.
    EXPECT_NE(props(events[1]).value("$os").toString(), "own-os");
    EXPECT_EQ(props(events[1]).value("prop_widget_name").toString(), "buy");
    EXPECT_EQ(props(events[1]).value("prop_view_name").toString(), "trade");
    EXPECT_EQ(props(events[2]).value("prop_widget_name").toString(), "sell");
    // An empty view name leaves the property out instead of sending an empty string.
    EXPECT_FALSE(props(events[2]).contains("prop_view_name"));
    EXPECT_EQ(props(events[3]).value("prop_view_name").toString(), "home");

    // The collector counts an upload before the engine has handled the reply, and the rows go only
    // after success. Reading the store right after waitForUploads could still find them.
    ASSERT_TRUE(waitForLog("[tracker] send success: 7 events"));
    EXPECT_TRUE(storedEventIds().isEmpty());
    // Counts and sizes only: no payload, no distinct id in the clear.
    EXPECT_TRUE(log.contains("[tracker] send batch: 7 events -> " + collector->url().toStdString() + " ("))
        << log.dump();
    EXPECT_FALSE(log.contains("payload"));
    EXPECT_FALSE(log.contains(anonymous));
    // The log may show only the last four characters of an id.
    EXPECT_TRUE(log.contains("distinct_id=****" + anonymous.substr(anonymous.size() - 4)));
}

TEST_F(TrackerTest, TheTwentiethEventSendsAtOnceFewerWaitForTheTick)
{
    start();
    // One running timer is expected; it is fetched by name so that the test can fire it by hand
    // further down.
    ASSERT_EQ(sendTimers().size(), 1);
    EXPECT_EQ(sendTimers().first()->interval(), ZRTrackerEngine::kSendIntervalMs);

    for (int i = 0; i < 19; ++i)
        ZRTracker::trackScreen("s" + std::to_string(i));
    // Events are handled on the serial worker, so a missing log line proves nothing until the
    // worker has caught up.
    workerBarrier();
    EXPECT_FALSE(log.contains("[tracker] send batch")) << log.dump();
    ZRTracker::trackScreen("s19");
    ASSERT_TRUE(waitForUploads(1));
    EXPECT_EQ(collector->uploads().first().events.size(), 20);

    // Once that batch is through, fewer than 20 wait for the tick.
    ASSERT_TRUE(waitForLog("[tracker] send success: 20 events"));
    for (int i = 0; i < 5; ++i)
        ZRTracker::trackScreen("t" + std::to_string(i));
    // The same barrier again: the count of one shows that five more events did not start a batch.
    workerBarrier();
    EXPECT_EQ(logCount("[tracker] send batch"), 1);
    // Stands in for the interval running out; the five waiting events then go as one batch.
    tick(sendTimers().first());
    ASSERT_TRUE(waitForUploads(2));
    EXPECT_EQ(collector->uploads().at(1).events.size(), 5);
}

TEST_F(TrackerTest, NothingIsQueuedWithoutConsentAndWithdrawalStillSendsWhatWasQueued)
{
    // Running but without consent: the calls below reach a live engine and must still leave
    // nothing in the queue.
    start(false);
    ZRTracker::trackScreen("unconsented");
    ZRTracker::trackClick("b", "v");
    ZRTracker::identify("42", "vip");
    ZRTracker::flush();
    workerBarrier();
    EXPECT_FALSE(log.contains("[tracker] enqueue"));

    ZRTracker::setConsented(true);
    ZRTracker::trackScreen("a");
    ZRTracker::trackScreen("b");
    ZRTracker::setConsented(false); // flushes what was queued
    // Waiting here keeps the two batches apart, so the counts below can tell what was queued
    // before and after the withdrawal.
    ASSERT_TRUE(waitForUploads(1));
    ZRTracker::trackScreen("withdrawn");
    ZRTracker::flush();

    ZRTracker::setConsented(true);
    // Had "withdrawn" been queued, it would travel with this event. A second batch of exactly one
    // shows that it was dropped at the call and not merely held back.
    ZRTracker::trackScreen("sentinel");
    ZRTracker::flush();
    ASSERT_TRUE(waitForUploads(2));
    const auto uploads = collector->uploads();
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_EQ(uploads[0].events.size(), 2);
    ASSERT_EQ(uploads[1].events.size(), 1);
    EXPECT_EQ(props(uploads[1].events[0].toObject()).value("prop_view_name").toString(), "sentinel");
    // The distinct id was switched to "42" while consent was missing: the switch
    // itself needs none, only the sign-up events were dropped.
    EXPECT_EQ(uploads[1].events[0].toObject().value("distinct_id").toString(), "42");
}

TEST_F(TrackerTest, IdentifySwitchesTheDistinctIdAndQueuesTheSignUpLink)
{
    ZRTracker::identify("999", ""); // not running: nothing changes
    start();
    const std::string anonymous = ZRTrackerEngine::instance().anonymousId();
    EXPECT_EQ(ZRTrackerEngine::instance().distinctId(), anonymous);

    ZRTracker::identify("123456", "");
    ZRTracker::trackScreen("after-login");
    // A user type adds a profile event after the sign-up, so this call queues two events and the
    // one before it queued one.
    ZRTracker::identify("7", "vip");
    ZRTracker::resetIdentify();
    ZRTracker::trackScreen("after-logout");
    ZRTracker::flush();
    ASSERT_TRUE(waitForUploads(1));
    const QJsonArray events = collector->uploads().first().events;
    // Two from the first identify and its screen, two from the second identify, and the screen
    // after the reset.
    ASSERT_EQ(events.size(), 5);

    const QJsonObject signup = events[0].toObject();
    EXPECT_EQ(signup.value("type").toString(), "track_signup");
    EXPECT_EQ(signup.value("event").toString(), "$SignUp");
    EXPECT_EQ(signup.value("distinct_id").toString(), "123456");
    EXPECT_EQ(signup.value("original_id").toString().toStdString(), anonymous);
    EXPECT_FALSE(props(signup).contains("prop_user_type"));

    EXPECT_EQ(events[1].toObject().value("distinct_id").toString(), "123456");

    const QJsonObject second = events[2].toObject();
    EXPECT_EQ(second.value("type").toString(), "track_signup");
    EXPECT_EQ(second.value("distinct_id").toString(), "7");
    // The second sign-up links to the anonymous id again, not to 123456, so two logins in a row do
    // not tie two users to each other.
    EXPECT_EQ(second.value("original_id").toString().toStdString(), anonymous);

    const QJsonObject profile = events[3].toObject();
    EXPECT_EQ(profile.value("type").toString(), "profile_set");
    EXPECT_FALSE(profile.contains("event"));
    EXPECT_FALSE(profile.contains("original_id"));
    EXPECT_EQ(profile.value("distinct_id").toString(), "7");
    EXPECT_EQ(props(profile).value("prop_user_type").toString(), "vip");

    // The reset brings back the same anonymous id as before the login; no new one is made.
    EXPECT_EQ(events[4].toObject().value("distinct_id").toString().toStdString(), anonymous);
    EXPECT_FALSE(log.contains("123456")) << log.dump();
    EXPECT_TRUE(log.contains("distinct_id=****3456"));
}

// The delay is 2000 ms doubled for each further attempt: the fifth gives 2000 * 16 = 32000, and
// the sixth would give 64000 but is held at the cap. Attempt 100 shows that a long outage does not
// overflow the doubling.
TEST_F(TrackerTest, RetryDelaysDoubleFromTwoToThirtyTwoSeconds)
{
    const std::pair<int, int> cases[] = {{1, 2000}, {2, 4000}, {3, 8000}, {4, 16000},
                                         {5, 32000}, {6, 32000}, {7, 32000}, {100, 32000}};
    for (const auto &[attempt, delay] : cases)
        EXPECT_EQ(ZRTrackerEngine::retryDelayMs(attempt), delay) << attempt;
}

TEST_F(TrackerTest, FailedUploadsRetryOnTheScheduleAndKeepTheirRows)
{
    start();
    collector->setMode(ZRTestAnalyticsCollector::Mode::ServerError);
    ZRTracker::trackScreen("one");
    ZRTracker::flush();
    ASSERT_TRUE(waitForLog("[tracker] send failed, retry in 2000 ms (attempt 1)")) << log.dump();
    EXPECT_TRUE(log.contains("[tracker] send failed: 1 events will retry"));
    // A row stays until its batch is accepted or refused for good, so a crash during the wait
    // would not lose the event.
    EXPECT_EQ(storedEventIds().size(), 1);

    // New events take the waiting batch along; a second failure in a row doubles the delay.
    ZRTracker::trackScreen("two");
    ZRTracker::flush();
    ASSERT_TRUE(waitForLog("[tracker] send failed, retry in 4000 ms (attempt 2)")) << log.dump();
    EXPECT_TRUE(log.contains("[tracker] send failed: 2 events will retry"));
    EXPECT_EQ(storedEventIds().size(), 2);

    collector->setMode(ZRTestAnalyticsCollector::Mode::Accept);
    ZRTracker::trackScreen("three");
    ZRTracker::flush();
    // All three events go in one batch, and its success clears their rows together.
    ASSERT_TRUE(waitForLog("[tracker] send success: 3 events"));
    EXPECT_TRUE(storedEventIds().isEmpty());

    // After a success the next failure starts at 2 000 ms again, and the retry fires.
    collector->setMode(ZRTestAnalyticsCollector::Mode::ServerError);
    ZRTracker::trackScreen("four");
    ZRTracker::flush();
    // The same line was logged once at the start of this test, so waitForLog would return at once;
    // only a count of two shows the new failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logCount("retry in 2000 ms (attempt 1)") == 2; }, 15000));
    const int before = collector->uploadCount();
    collector->setMode(ZRTestAnalyticsCollector::Mode::Accept);
    // No flush is called here: the waiting batch has to go out again by itself.
    ASSERT_TRUE(waitForLog("[tracker] send success: 1 events"));
    // Exactly one more request, so the retry did not send the batch twice.
    EXPECT_EQ(collector->uploadCount(), before + 1);
    EXPECT_EQ(eventNames(collector->acceptedEvents()).size(), 4);
    EXPECT_TRUE(storedEventIds().isEmpty());
}

TEST_F(TrackerTest, EventsQueuedWhileTheCollectorIsDownAreSentFirstAfterARestart)
{
    start();
    collector->setMode(ZRTestAnalyticsCollector::Mode::ServerError);
    for (int i = 0; i < 5; ++i) {
        ZRTrackProperties p;
        p.setString("prop_view_name", "old" + std::to_string(i));
        p.setInt("prop_duration", 1000 + i);
        ZRTracker::track(kZRTrackViewScreen, p);
    }
    ZRTracker::flush();
    // The failure must be logged before the stop, so that the five events are known to be out of
    // flight and still stored.
    ASSERT_TRUE(waitForLog("[tracker] send failed: 5 events will retry"));
    ZRTracker::unInit();
    EXPECT_FALSE(ZRTracker::isInitialized());
    ASSERT_EQ(storedEventIds().size(), 5);

    collector->setMode(ZRTestAnalyticsCollector::Mode::Accept);
    // Forgets the failed uploads, so that index 0 below is the first upload after the restart.
    collector->clear();
    // init is called directly because the consent and the address set by start() are still in
    // force after unInit.
    ASSERT_TRUE(ZRTracker::init());
    ZRTracker::trackScreen("new");
    ZRTracker::flush();
    ASSERT_TRUE(waitForLog("[tracker] loaded 5 pending events, will resend"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return collector->acceptedEvents().size() == 6; }, 15000)) << log.dump();

    const auto uploads = collector->uploads();
    // The number of batches is left open; what counts is that the five old events fill the first
    // one and the new event comes last.
    ASSERT_GE(uploads.size(), 2);
    const QJsonArray first = uploads[0].events;
    ASSERT_EQ(first.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QJsonObject p = props(first[i].toObject());
        EXPECT_EQ(p.value("prop_view_name").toString().toStdString(), "old" + std::to_string(i));
        EXPECT_EQ(p.value("prop_duration").toInteger(), 1000 + i);
        // The preset properties come back with the stored event as well, beside the two that were
        // set on it.
        EXPECT_EQ(p.value("$lib").toString(), "cpp");
    }
    EXPECT_EQ(props(uploads.last().events.last().toObject()).value("prop_view_name").toString(), "new");
    // The last rows are removed only after the reply has been handled, so the empty store has to
    // be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedEventIds().isEmpty(); }, 10000));
}

// A 400 is final, unlike the server error in the retry tests: sending the same batch again could
// not succeed and would hold up everything queued behind it.
TEST_F(TrackerTest, ABatchTheCollectorRefusesIsDroppedWithOneWarning)
{
    start();
    collector->setMode(ZRTestAnalyticsCollector::Mode::Refuse);
    ZRTracker::trackScreen("malformed-1");
    ZRTracker::trackScreen("malformed-2");
    ZRTracker::flush();
    ASSERT_TRUE(waitForLog("[tracker] collector refused 2 events (http 400), batch dropped")) << log.dump();
    EXPECT_FALSE(log.contains("retry in"));
    // The rows go with the batch; otherwise the refused events would be loaded and refused again
    // at the next start.
    EXPECT_TRUE(storedEventIds().isEmpty());

    collector->setMode(ZRTestAnalyticsCollector::Mode::Accept);
    ZRTracker::trackScreen("after");
    ZRTracker::flush();
    // Just one accepted event shows both that the queue moves on after the refusal and that the
    // dropped pair was not sent again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return collector->acceptedEvents().size() == 1; }, 15000));
    EXPECT_EQ(props(collector->acceptedEvents().first()).value("prop_view_name").toString(), "after");
    EXPECT_EQ(logCount("batch dropped"), 1);
}

TEST_F(TrackerTest, EventsTrackedWhileABatchIsInFlightGoInASecondBatch)
{
    QStringList order;
    // Requests and replies are written into one list, so their interleaving can be checked and not
    // only their number.
    QObject::connect(&server, &ZRTestHttpServer::requestReceived, [&](int i) { order << QString("request %1").arg(i); });
    QObject::connect(&server, &ZRTestHttpServer::replyFinished, [&](int i) { order << QString("reply %1").arg(i); });
    start();
    collector->setMode(ZRTestAnalyticsCollector::Mode::Slow);
    // The held reply opens a window of 400 ms in which the next three events are tracked.
    collector->setSlowDelayMs(400);
    ZRTracker::trackScreen("a");
    ZRTracker::trackScreen("b");
    ZRTracker::flush();
    // Returns once the request is in, while its reply is still pending; the events below therefore
    // meet a batch in flight.
    ASSERT_TRUE(waitForUploads(1));
    ZRTracker::trackScreen("c");
    ZRTracker::trackScreen("d");
    ZRTracker::trackScreen("e");
    // This flush must not send at once or join the running batch; its three events wait for the
    // first reply.
    ZRTracker::flush();
    ASSERT_TRUE(waitForUploads(2));
    const auto uploads = collector->uploads();
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_EQ(uploads[0].events.size(), 2);
    EXPECT_EQ(uploads[1].events.size(), 3);
    // At most one batch in flight: the second went out once the first was answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 4; }, 10000));
    EXPECT_EQ(order, (QStringList{"request 0", "reply 0", "request 1", "reply 1"}));
}

TEST_F(TrackerTest, AStoreThatCannotBeOpenedStillLetsEventsBeSent)
{
    // A link to a folder that does not exist: no store can be made there.
    ASSERT_TRUE(QFile::link(QDir(home.path()).filePath(QStringLiteral("missing/zr_track.db")), storePath()));
    start();
    // The store's failure is logged before anything is tracked, so the event below is known to
    // have no row behind it and to be sent from memory.
    ASSERT_TRUE(waitForLog("[tracker] open store failed: "));
    ZRTracker::trackScreen("unstored");
    ZRTracker::flush();
    ASSERT_TRUE(waitForUploads(1));
    EXPECT_EQ(collector->uploads().first().events.size(), 1);
}

// The log is kept across the rounds, so each line is expected as often as there have been rounds,
// not just once.
TEST_F(TrackerTest, ADamagedStoreIsSetAsideAndTheNewOneKeepsTheQueue)
{
    int round = 0;
    for (const ZRDamage how : kZRDamages) {
        SCOPED_TRACE(zrDamageName(how));
        ++round;
        ASSERT_TRUE(zrDamageDatabase(storePath(), how));
        start();
        const std::string damaged = fmt::format("[damaged-file] {} cannot be used (", storePath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return logCount(damaged) == round; }, 15000)) << log.dump();
        // Exactly one copy per round; this holds only because each round removes its own copy at
        // the end.
        const QStringList aside = zrSetAsideCopies(storePath());
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(log.contains(aside.first().toStdString()));
        // Events wait in the new store while the collector refuses them.
        collector->setMode(ZRTestAnalyticsCollector::Mode::ServerError);
        ZRTracker::trackScreen("kept");
        ZRTracker::flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return logCount("[tracker] send failed: 1 events will retry") == round; },
                                    15000))
            << log.dump();
        // A row that can be read back shows that the replacement is a working store and not only a
        // queue in memory.
        EXPECT_EQ(storedEventIds().size(), 1);
        // Tracking stops before the next round damages the file again. The row left here goes with
        // that damage, which is why each round fails with one event and not with a growing number.
        ZRTracker::unInit();
        collector->setMode(ZRTestAnalyticsCollector::Mode::Accept);
        // The copy may be a folder or a single file, so both ways of removal are tried; the one
        // that does not fit does nothing.
        QDir(aside.first()).removeRecursively();
        QFile::remove(aside.first());
    }
    // Damage has its own path: it must not also be reported as a store that failed to open.
    EXPECT_EQ(logCount("[tracker] open store failed"), 0);
    EXPECT_EQ(logCount("[tracker] create table failed"), 0);
}

TEST_F(TrackerTest, ASecondInitStartsNoSecondTimerOrStore)
{
    start();
    // A repeated call reports success because tracking is already running, but it sets nothing up
    // again.
    EXPECT_TRUE(ZRTracker::init());
    EXPECT_EQ(sendTimers().size(), 1);
    EXPECT_EQ(logCount("[tracker] initialized"), 1);
    // Gives a second store opening, had one been posted to the worker, the time to run and log
    // before the count is read.
    workerBarrier();
    EXPECT_EQ(logCount("[tracker] open store failed"), 0);

    ZRTracker::unInit();
    EXPECT_TRUE(sendTimers().isEmpty());
    ZRTracker::trackScreen("stopped"); // dropped silently
    EXPECT_FALSE(ZRTracker::isInitialized());
}

namespace {

// Rows in the stored form, written the way an earlier run leaves them.
void fillStore(const QString &path, int count, bool withBrokenRow)
{
    // The inner block ends the life of the query and the connection before removeDatabase, which
    // Qt requires; otherwise it warns that the connection is still in use.
    const QString name = QStringLiteral("tracker_test_writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE IF NOT EXISTS zr_track_events (event_id TEXT PRIMARY KEY, wire TEXT NOT NULL)"));
        // One transaction for all rows: with thousands of inserts, a commit for each would make
        // the test very slow.
        db.transaction();
        // Written first, so it is the oldest row by rowid and comes before those that will be
        // dropped.
        if (withBrokenRow) {
            q.prepare("INSERT INTO zr_track_events(event_id, wire) VALUES(?, ?)");
            q.addBindValue("broken");
            q.addBindValue("{not json");
            ASSERT_TRUE(q.exec());
        }
        for (int i = 0; i < count; ++i) {
            const QString id = QString("e%1").arg(i, 6, 10, QLatin1Char('0'));
            // Holds odd values on purpose: a time with a fraction, and a property of the unknown
            // type 9 that has only text. Type 2 is the integer form, with its value under "i".
            const QString wire = QString(R"({"type":"track","event":"event_view_screen","distinct_id":"anon",)"
                                         R"("original_id":"","event_id":"%1","time_ms":1700000000000.7,)"
                                         R"("props":[{"k":"prop_duration","t":2,"i":%2},{"k":"odd","t":9,"s":"x"}]})")
                                     .arg(id)
                                     .arg(i);
            q.prepare("INSERT INTO zr_track_events(event_id, wire) VALUES(?, ?)");
            q.addBindValue(id);
            q.addBindValue(wire);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

TEST_F(TrackerTest, BatchesAreCappedAndTheStoredQueueDropsItsOldestBeyondTheCap)
{
    const int extra = 600; // more than one delete statement's worth
    // With the cap of 10000 this makes 10600 readable rows, and the broken one comes on top.
    const int stored = ZRTrackerEngine::kMaxQueuedEvents + extra;
    fillStore(storePath(), stored, true);
    start();
    // The count leaves out the broken row: it is passed over and does not stop the load.
    ASSERT_TRUE(waitForLog("[tracker] loaded " + std::to_string(stored) + " pending events, will resend"));
    EXPECT_TRUE(waitForLog("[tracker] queue full (10000 events), dropped the 600 oldest")) << log.dump();

    // 10000 events in batches of 200 make 50 uploads. They follow one another without a flush from
    // the test.
    const int batches = ZRTrackerEngine::kMaxQueuedEvents / ZRTrackerEngine::kMaxBatchEvents;
    ASSERT_TRUE(QTest::qWaitFor([&] { return logCount("[tracker] send success: 200 events") == batches; }, 60000))
        << collector->uploadCount();
    const auto uploads = collector->uploads();
    // No more uploads than full batches, so no event was sent twice and none of the dropped 600
    // slipped through.
    EXPECT_EQ(uploads.size(), batches);
    for (const auto &upload : uploads)
        EXPECT_EQ(upload.events.size(), ZRTrackerEngine::kMaxBatchEvents);
    const QJsonObject first = uploads.first().events.first().toObject();
    // Rows 0 to 599 were dropped, so the first one sent has 600 as its duration; dropping the
    // newest instead would give 0.
    EXPECT_EQ(props(first).value("prop_duration").toInteger(), extra); // e000600 is now the oldest
    EXPECT_EQ(props(first).value("odd").toString(), "x");
    // The stored time ends in .7; the fraction is cut off, not rounded up.
    EXPECT_EQ(first.value("time").toInteger(), 1700000000000);
    EXPECT_EQ(logCount("queue full"), 1);
    // Only the row that does not decode is left.
    EXPECT_EQ(storedEventIds(), QStringList{"broken"});
}
