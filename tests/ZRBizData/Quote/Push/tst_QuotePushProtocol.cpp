// Subscriptions over a real WebSocket to the platform's push service.
#include "PushTestSupport.h"

#include <QSet>

namespace {

// Gathers the codes of every item with this topic. Being a set, the result ignores order and
// repeats; a frame without "items" gives an empty set.
QSet<QString> codesOf(const QJsonObject &sub, const QString &topic)
{
    QSet<QString> out;
    for (const QJsonValue &item : sub.value(QLatin1StringView("items")).toArray()) {
        if (item[QLatin1StringView("topic")].toString() != topic)
            continue;
        for (const QJsonValue &c : item[QLatin1StringView("code")].toArray())
            out.insert(c.toString());
    }
    return out;
}

// Keeps frame order and repeats, unlike codesOf(), so a topic split over two items would show up
// twice.
QStringList topicsOf(const QJsonObject &sub)
{
    QStringList out;
    for (const QJsonValue &item : sub.value(QLatin1StringView("items")).toArray())
        out.append(item[QLatin1StringView("topic")].toString());
    return out;
}

} // namespace

TEST_F(PushTest, SharedKeysGoOutOnceGroupedByTopic)
{
    connectClient();
    manager->subscribe(1, QStringLiteral("qt"), {QStringLiteral("hk00700")});
    manager->subscribe(2, QStringLiteral("qt"), {QStringLiteral("hk00700"), QStringLiteral("usAAPL")});
    // An empty code stands for the topic as a whole; in the frame it becomes an empty "code"
    // array, not an array holding an empty string.
    manager->subscribe(3, QStringLiteral("trade"), {QString()});
    manager->subscribe(2, QStringLiteral("ob"), {QStringLiteral("hk00700")});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    const QJsonObject sub = subs().first();
    // The topics come out sorted, not in the order they were subscribed (qt, trade, ob); the index
    // 2 used for "trade" below relies on this.
    EXPECT_EQ(topicsOf(sub), (QStringList{"ob", "qt", "trade"}));
    EXPECT_EQ(codesOf(sub, "qt"), (QSet<QString>{"hk00700", "usAAPL"}));
    EXPECT_EQ(codesOf(sub, "ob"), (QSet<QString>{"hk00700"}));
    const QJsonValue tradeItem = sub["items"].toArray().at(2);
    EXPECT_EQ(tradeItem["code"].toArray(), QJsonArray());
    const QString id = sub["requestid"].toString();
    // The id is 36 characters followed by a plain decimal number. Reading the tail as a number and
    // printing it again must keep its length: "1234" gives 36 + 4 = 40, while a tail of "007"
    // would print as "7" and fail, 37 against 39.
    EXPECT_EQ(id.size(), 36 + QString::number(id.mid(36).toLongLong()).size());
    EXPECT_EQ(id.left(36), id.left(36).toUpper());

    // Everything was confirmed (the topic-level key by an empty "scode"): the
    // self-heal check resends nothing, and the next key goes out alone.
    waitHandled(QStringLiteral("subrep"), 1);
    // Anything resent here would share the next frame with "tk" or come before it, so the topic
    // check below would fail.
    ASSERT_TRUE(QMetaObject::invokeMethod(manager.get(), "onAutoResubCheck"));
    manager->subscribe(4, QStringLiteral("tk"), {QStringLiteral("hk00005")});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    EXPECT_EQ(topicsOf(subs().at(1)), QStringList{"tk"});
}

TEST_F(PushTest, EmptyReplyResendsTheSameKeysWithANewId)
{
    connectClient();
    // Queued for one reply only: the resent request gets the normal confirmation, which ends the
    // exchange at two frames.
    push.queueSubReply(ZRTestPushServer::Reply::Empty);
    manager->subscribe(1, QStringLiteral("qt"), {QStringLiteral("hk00700")});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    EXPECT_NE(subs().at(0)["requestid"], subs().at(1)["requestid"]);
    EXPECT_EQ(subs().at(0)["items"], subs().at(1)["items"]);
}

TEST_F(PushTest, FailedReplyRequeuesOnlyKeysStillWanted)
{
    connectClient();
    push.queueSubReply(ZRTestPushServer::Reply::Missing);
    manager->subscribe(1, QStringLiteral("qt"), {QStringLiteral("hk00700"), QStringLiteral("hk00005")});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    // Must come before the raw reply: the request still lists both codes, and the requeue has to
    // look at what is wanted now, not at what was sent.
    manager->unsubscribe(1, QStringLiteral("qt"), {QStringLiteral("hk00005")});
    const QString id = subs().first()["requestid"].toString();
    // The id matches the open request but "subRep" names no key, so the whole request counts as
    // failed and its keys become due again.
    push.sendRaw(QStringLiteral(R"({"topic":"subrep","requestid":"%1","subRep":[]})").arg(id));
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    EXPECT_EQ(codesOf(subs().at(1), "qt"), QSet<QString>{"hk00700"});
}

TEST_F(PushTest, UnsubReplyNeverConfirmsAKeySubscribedAgain)
{
    connectClient();
    const QStringList code{QStringLiteral("hk00700")};
    manager->subscribe(1, QStringLiteral("qt"), code);
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    manager->unsubscribe(1, QStringLiteral("qt"), code);
    // Subscribed again inside the batch window while the server's unsubrep
    // for the same key is on its way: the key must still go out.
    manager->subscribe(1, QStringLiteral("qt"), code);
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    EXPECT_EQ(codesOf(subs().at(1), "qt"), QSet<QString>{"hk00700"});
    // Looks at the server's own state: an unsub arriving after the second sub would have removed
    // the key there.
    EXPECT_TRUE(push.isSubscribed(QStringLiteral("qt"), QStringLiteral("hk00700")));
}

TEST_F(PushTest, ReplyForAnotherRequestConfirmsOnlyRecordedWantedKeys)
{
    connectClient();
    // With replies withheld, hk00700 stays unconfirmed throughout, so nothing but the raw reply
    // below could confirm a key.
    push.setSubReply(ZRTestPushServer::Reply::Missing);
    manager->subscribe(1, QStringLiteral("qt"), {QStringLiteral("hk00700")});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    // A reply naming a key nobody asked for, under an unknown id, confirms nothing.
    push.sendRaw(QStringLiteral(
        R"({"topic":"subrep","requestid":"X","subRep":[{"topic":"qt","scode":["hk00005"]}]})"));
    manager->subscribe(2, QStringLiteral("qt"), {QStringLiteral("hk00005")});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    // Had the stray reply marked hk00005 as confirmed, no second frame would have come. hk00700 is
    // absent because a new subscription sends only its own key, even while an earlier one awaits
    // its reply.
    EXPECT_EQ(codesOf(subs().at(1), "qt"), QSet<QString>{"hk00005"});
}

TEST_F(PushTest, ReconnectSendsEveryWantedKeyThenTellsListeners)
{
    int reconnects = 0;
    manager->setReconnectListener([&] { ++reconnects; });
    // Subscribed while disconnected: the first connection sends them.
    manager->subscribe(1, QStringLiteral("qt"), {QStringLiteral("hk00700")});
    manager->subscribe(2, QStringLiteral("ob"), {QStringLiteral("usAAPL")});
    connectClient();
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    // The first connection is not a reconnect, so the listener stays silent, whereas
    // kZRMsg_PushConnected is sent for both connections.
    EXPECT_EQ(reconnects, 0);
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_PushConnected).size() == 1; }));

    // The test does not connect again itself; the client has to come back on its own and send all
    // wanted keys in one frame, whatever was confirmed on the old connection.
    ws.dropAll();
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    const QJsonObject resent = subs().at(1);
    EXPECT_EQ(codesOf(resent, "qt"), QSet<QString>{"hk00700"});
    EXPECT_EQ(codesOf(resent, "ob"), QSet<QString>{"usAAPL"});
    EXPECT_EQ(reconnects, 1);
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_PushConnected).size() == 2; }));
}

TEST_F(PushTest, LastUnsubscribeSendsUnsubDropsDataAndAnnounces)
{
    connectClient();
    const QString a = QStringLiteral("hk00700");
    manager->subscribe(1, QStringLiteral("qt"), {a});
    manager->subscribe(2, QStringLiteral("qt"), {a});
    manager->subscribe(2, QStringLiteral("ob"), {a});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    push.pushObject(QStringLiteral("qt"), a, ZRTestPushServer::demoQuote(a, 1));
    ASSERT_TRUE(waitUntil([&] { return cache.getQuote(a).has_value(); }));

    // Cached already: a joining subscriber gets a source-5 replay at once.
    manager->subscribe(3, QStringLiteral("qt"), {a});
    EXPECT_TRUE(waitUntil([&] { return hasImmediateEvent("qt", 5, {a}); }));

    // Subscribers 1, 2 and 3 hold the "qt" key. The first two to leave cause no frame; only the
    // removal of the last one, 2, sends the unsub.
    manager->unsubscribe(1, QStringLiteral("qt"), {a});
    manager->unsubscribe(3, QStringLiteral("qt"), {a});
    EXPECT_TRUE(push.received(QStringLiteral("unsub")).isEmpty());
    manager->unsubscribe(2, QStringLiteral("qt"), {a});
    ASSERT_TRUE(waitUntil([&] { return push.received(QStringLiteral("unsub")).size() == 1; }));
    const QJsonObject unsub = push.received(QStringLiteral("unsub")).first();
    EXPECT_EQ(topicsOf(unsub), QStringList{"qt"});
    EXPECT_EQ(codesOf(unsub, "qt"), QSet<QString>{a});
    EXPECT_FALSE(unsub["requestid"].toString().isEmpty());
    // Still wanted under "ob": the data stays.
    EXPECT_TRUE(cache.getQuote(a).has_value());
    // Source 4 announces the end of the topic for this code, and it comes even though the cached
    // quote is kept for "ob".
    EXPECT_TRUE(waitUntil([&] { return hasImmediateEvent("qt", 4, {a}); }));

    manager->unsubscribe(2, QStringLiteral("ob"), {a});
    // Checked without waiting: the quote is dropped within the unsubscribe() call that removes the
    // code's last topic.
    EXPECT_FALSE(cache.getQuote(a).has_value());
    EXPECT_TRUE(waitUntil([&] { return hasImmediateEvent("ob", 4, {a}); }));
}

TEST_F(PushTest, UnsubscribeAllSendsOneFrameAndForgetsEverything)
{
    connectClient();
    manager->subscribe(1, QStringLiteral("qt"), {QStringLiteral("hk00700")});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    manager->unsubscribeAll();
    ASSERT_TRUE(waitUntil([&] { return push.received(QStringLiteral("unsub")).size() == 1; }));
    const QJsonObject all = push.received(QStringLiteral("unsub")).first();
    // The whole object is compared, so this frame must carry no "requestid", unlike the unsub for
    // single keys, and no list of the keys it ends.
    EXPECT_EQ(all, QJsonDocument::fromJson(R"({"act":"unsub","items":[{"topic":"all"}]})").object());
    EXPECT_TRUE(push.subscriptions().isEmpty());
}

TEST(PushSubscriberRegistry, CountsPerKeyAndFindsCodesUnderAnyTopic)
{
    ZRPushSubscriberRegistry r;
    // A key is code first, then topic, the reverse of the order in which subscribe() takes them.
    const ZRPushSubKey qt{QStringLiteral("hk1"), QStringLiteral("qt")};
    const ZRPushSubKey ob{QStringLiteral("hk1"), QStringLiteral("ob")};
    EXPECT_EQ(r.add(qt, 1), 1);
    EXPECT_EQ(r.add(qt, 2), 2);
    // add() returns the number of distinct subscribers, so adding 2 a second time leaves the count
    // at 2, and a single remove() is enough to take it out.
    EXPECT_EQ(r.add(qt, 2), 2);
    EXPECT_EQ(r.add(ob, 1), 1);
    EXPECT_EQ(r.remove(qt, 1), 1);
    // Removing from a key that was never added returns 0, the same as removing the last
    // subscriber.
    EXPECT_EQ(r.remove({QStringLiteral("hk2"), QStringLiteral("qt")}, 1), 0);
    EXPECT_EQ(r.remove(qt, 2), 0);
    // "qt" has no one left, but subscriber 1 still holds hk1 under "ob", and the question is asked
    // per code across topics. The next line shows that the code must match whole: "hk" is only a
    // prefix.
    EXPECT_TRUE(r.hasSubscribers(QStringLiteral("hk1")));
    EXPECT_FALSE(r.hasSubscribers(QStringLiteral("hk")));
    EXPECT_EQ(r.remove(ob, 1), 0);
    EXPECT_FALSE(r.hasSubscribers(QStringLiteral("hk1")));
}

TEST(QuotePushManagerNames, MarketOfCode)
{
    EXPECT_EQ(ZRQuotePushManager::marketOfCode(QStringLiteral("hk00700")), "hk");
    EXPECT_EQ(ZRQuotePushManager::marketOfCode(QStringLiteral("usAAPL")), "us");
    EXPECT_EQ(ZRQuotePushManager::marketOfCode(QStringLiteral("jp7203")), "jp");
    // The prefix is matched in lower case only; "HK" is not folded to "hk" but gives an empty
    // market, as an empty code does.
    EXPECT_EQ(ZRQuotePushManager::marketOfCode(QStringLiteral("HK00700")), "");
    EXPECT_EQ(ZRQuotePushManager::marketOfCode(QString()), "");
}

TEST_F(PushTest, ReplyFromALostConnectionSettlesNothing)
{
    connectClient();
    // Set for both connections, so that the late reply to the first request is the only thing that
    // could confirm the key.
    push.setSubReply(ZRTestPushServer::Reply::Missing);
    manager->subscribe(1, QStringLiteral("qt"), {QStringLiteral("hk00700")});
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 1; }));
    const QString first = subs().first()["requestid"].toString();
    {
        // The reply to the first request is read only after the connection
        // was lost and the key went out again on the new one.
        WorkerHold hold(&receiver);
        push.sendRaw(QStringLiteral(R"({"topic":"subrep","requestid":"%1","subRep":[{"topic":"qt","scode":["hk00700"]}]})")
                         .arg(first));
        // The reply must have reached the client before the drop, or it would be lost with the
        // connection and never be tested.
        ASSERT_TRUE(waitUntil([&] { return clientTexts.size() == 1; }));
        ws.dropAll();
        // The second sub goes out while the worker is still held, so by the time the old reply is
        // handled its request belongs to a finished connection.
        ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    }
    ASSERT_TRUE(ZRPost::drainPendingTasks(20000));
    settleMain();
    ASSERT_TRUE(QMetaObject::invokeMethod(manager.get(), "onAutoResubCheck"));
    // A third frame proves the key is still unconfirmed. Had the old reply counted, the check
    // would have left the key alone and this wait would fail.
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 3; }));
    EXPECT_EQ(codesOf(subs().at(2), "qt"), QSet<QString>{"hk00700"});
}
