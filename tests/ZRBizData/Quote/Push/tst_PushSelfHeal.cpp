// The self-heal check with an injected clock, and stopping while frames and
// replies are still on their way.
#include "PushTestSupport.h"

#include "common/ZRTestLogCapture.h"

TEST_F(PushTest, SilentMarketIsResubscribedAtMostOncePerWindow)
{
    ZRTestLogCapture log;
    qint64 now = 1'800'000'000'000;
    // The manager's clock reads "now" by reference, so adding to it moves time on without real
    // waiting.
    manager->setClock([&now] { return now; });
    connectClient();
    manager->subscribe(1, "qt", {"hk00700", "hk00005"});
    manager->subscribe(1, "qt", {"usAAPL"});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    waitHandled("subrep", 1);
    push.pushObject("qt", "hk00700", ZRTestPushServer::demoQuote("hk00700", 1));
    ASSERT_TRUE(waitUntil([&] { return events().size() == 1; }));

    auto check = [&] { ASSERT_TRUE(QMetaObject::invokeMethod(manager.get(), "onAutoResubCheck")); };
    auto heals = [&] {
        int n = 0;
        for (const auto &r : log.records())
            n += r.text.find("[push-selfheal] market=hk") != std::string::npos ? 1 : 0;
        return n;
    };
    // Silence counts from the quote, which came at the starting time: 59,999 ms is still
    // tolerated, while the next step, to 61,999 ms, heals.
    now += 59'999;
    check();
    EXPECT_EQ(heals(), 0);
    now += 2'000;
    check();
    EXPECT_EQ(heals(), 1);
    EXPECT_TRUE(waitUntil([&] { return events().size() == 2; }));
    // One event names both "hk" codes although only hk00700 ever had a quote, because healing goes
    // by market.
    const QJsonArray healed = events().at(1);
    ASSERT_EQ(healed.size(), 1);
    EXPECT_EQ(healed.at(0)["topic"], "mqt");
    EXPECT_EQ(healed.at(0)["eventSrc"], 1);
    EXPECT_EQ(healed.at(0)["codes"].toArray().size(), 2);
    // Its keys go out again (confirmed or not) after the batch window; "us"
    // never had data and is left alone.
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    // All three keys share the topic "qt", so a resent usAAPL would make this three.
    EXPECT_EQ(subs().at(1)["items"].toArray().at(0)["code"].toArray().size(), 2);

    // The window runs from the last heal, not from the last data: 299,000 ms later is too early,
    // exactly 300,000 ms is enough.
    now += 299'000;
    check();
    EXPECT_EQ(heals(), 1);
    now += 1'000;
    check();
    EXPECT_EQ(heals(), 2);
    EXPECT_FALSE(log.contains("[push-selfheal] market=us"));
}

TEST_F(PushTest, UnconfirmedKeysAreResentExceptShortlyAfterAConfirmation)
{
    qint64 now = 1'800'000'000'000;
    manager->setClock([&now] { return now; });
    connectClient();
    manager->subscribe(1, "qt", {"hk00700"});
    waitHandled("subrep", 1);
    // Switched only after the first reply was handled, so that hk00700 is confirmed and the next
    // two keys are not.
    push.setSubReply(ZRTestPushServer::Reply::Missing);
    manager->subscribe(1, "qt", {"hk00005", "usAAPL"});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    auto check = [&] { ASSERT_TRUE(QMetaObject::invokeMethod(manager.get(), "onAutoResubCheck")); };
    now += 4'000; // "hk" had a confirmation 4 s ago: only "us" goes again
    check();
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 3; }));
    EXPECT_EQ(subs().at(2)["items"].toArray().at(0)["code"].toArray(), QJsonArray{"usAAPL"});
    // At 6 s the "hk" confirmation no longer holds hk00005 back, and usAAPL is still unconfirmed;
    // hk00700 stays out, hence two codes.
    now += 2'000;
    check();
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 4; }));
    EXPECT_EQ(subs().at(3)["items"].toArray().at(0)["code"].toArray().size(), 2);
}

TEST_F(PushTest, WorkQueuedBeforeStopChangesNothing)
{
    connectClient();
    push.setSubReply(ZRTestPushServer::Reply::Missing);
    manager->subscribe(1, "qt", {"hkA"});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    const int before = int(clientTexts.size());
    {
        // While the worker is held, frames arrive but are not handled; the closing brace releases
        // it, so the stop falls between arrival and handling.
        WorkerHold hold(&receiver);
        push.pushObject("qt", "hkA", ZRTestPushServer::demoQuote("hkA", 1));
        push.push("mkt", {{"hk", R"({"status":"HK_OPEN_X"})"}});
        push.push("news", {{"", R"({"id":5})"}});
        // This reply carries the id of the real request, so handling it would confirm hkA and the
        // next connection would have nothing to send.
        push.sendRaw(QStringLiteral(R"({"topic":"subrep","requestid":"%1","subRep":[{"topic":"qt","scode":["hkA"]}]})")
                         .arg(subs().first()["requestid"].toString()));
        // Without this wait the stop could outrun the frames, and the checks below would pass with
        // nothing queued.
        ASSERT_TRUE(waitUntil([&] { return clientTexts.size() == before + 4; }));
        manager->stopConnect();
    }
    // The checks below expect nothing to have happened, so the released work must have run first,
    // along with what it posted to the main thread.
    ASSERT_TRUE(ZRPost::drainPendingTasks(20000));
    settleMain();
    EXPECT_FALSE(cache.getQuote("hkA").has_value());
    EXPECT_FALSE(cache.getMarketStatus("hk").has_value());
    EXPECT_TRUE(events().isEmpty());
    EXPECT_TRUE(of(kZRMsg_RawPush).isEmpty());
    EXPECT_TRUE(of(kZRMsg_NewsPush).isEmpty());

    // The key stayed wanted and unconfirmed: the next connection sends it.
    push.setSubReply(ZRTestPushServer::Reply::Confirm);
    connectClient();
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    push.pushObject("qt", "hkA", ZRTestPushServer::demoQuote("hkA", 2));
    EXPECT_TRUE(waitUntil([&] { return cache.getQuote("hkA").has_value() && events().size() == 1; }));
}
