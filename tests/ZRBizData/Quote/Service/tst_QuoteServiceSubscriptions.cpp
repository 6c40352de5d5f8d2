// Which push topics each subscription holds and which first snapshot it pulls.
#include "QuoteServiceFixture.h"

#include "common/ZRTestLogCapture.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Counts the events with source 1 that name exactly this one code. An event listing usAAPL and
// hk00700 together counts for neither, so the callers rely on one announcement per code.
int count(const QList<QJsonObject> &events, const QString &topic, const QString &code)
{
    int n = 0;
    for (const QJsonObject &e : events) {
        if (e.value(QStringLiteral("topic")).toString() == topic && e.value(QStringLiteral("eventSrc")).toInt() == 1
            && e.value(QStringLiteral("codes")).toArray() == QJsonArray{code})
            ++n;
    }
    return n;
}

} // namespace

// During the US night session a US code gets the deep book first and then the
// plain one; a Hong Kong code only the plain one.
TEST_F(QuoteServiceTest, OrderbookDuringTheUsNightSession)
{
    struct Case
    {
        const char *name;
        bool deepFails;
        int plainRequests; // over HTTP for the US code
        int announcements; // "ob" for the US code
    };
    // When the deep book arrives, it is announced and the plain one is announced again from the
    // cache: 2 announcements and no plain request. When it fails, only the plain book is left: 1
    // request and 1 announcement.
    const Case cases[] = {
        // The deep book fills the cache, so the plain one is answered from it.
        {"deep book arrives", false, 0, 2},
        {"deep book fails", true, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case starts with an empty cache. Otherwise the book from the
        // first case could answer the plain request that the second case expects to see on the
        // wire.
        service.reset();
        market.clearCalls();
        events.clear();
        market.data().setMarketStatus(QStringLiteral("us"), QStringLiteral("US_NIGHT_TRADING"), 1);
        service = std::make_unique<ZRQuoteDataService>();
        logIn();
        // The service must already know about the night session when it subscribes, because that
        // decides whether the deep book is asked for. Subscribing earlier would make the test
        // depend on timing.
        ASSERT_TRUE(waitFor(
            [&] {
                const auto us = service->getMarketStatus(QStringLiteral("us"));
                return us && us->newSession == 3;
            },
            kWaitMs));
        // Drops the requests made by the login, so that the counts below cover the subscription
        // alone.
        market.clearCalls();
        // Prepared after the calls are cleared and before subscribing, so the failure meets the
        // deep request that the subscription sends.
        if (c.deepFails)
            market.failNext("/market/v1/secu/deeporderbook", ZRTestMarketService::Failure::RpcError, 1001, "busy");

        const quint64 id = service->generateSubscriberId();
        service->subscribeOrderbook(id, {QStringLiteral("usAAPL"), QStringLiteral("hk00700")});
        ASSERT_TRUE(waitFor(
            [&] {
                return count(events, QStringLiteral("ob"), QStringLiteral("usAAPL")) == c.announcements
                    && count(events, QStringLiteral("ob"), QStringLiteral("hk00700")) == 1;
            },
            kWaitMs));

        const QList<ZRTestMarketService::Call> deep = market.callsTo("/market/v1/secu/deeporderbook");
        // One deep request for two subscribed codes: it belongs to the US code, and the Hong Kong
        // code causes none.
        ASSERT_EQ(deep.size(), 1);
        EXPECT_EQ(deep.first().params.value(QStringLiteral("code")).toString(), QStringLiteral("usAAPL"));
        EXPECT_EQ(deep.first().params.value(QStringLiteral("count")).toString(), QStringLiteral("10"));
        EXPECT_EQ(callsTo("/market/v2/secu/orderbook", QStringLiteral("usAAPL")).size(), c.plainRequests);
        EXPECT_EQ(callsTo("/market/v2/secu/orderbook", QStringLiteral("hk00700")).size(), 1);
        if (c.plainRequests > 0) {
            // The plain request went out after the deep one had answered.
            const QList<ZRTestMarketService::Call> all = market.calls();
            // Both positions start at -1, meaning not found. A missing plain request would fail
            // the comparison below, and the deep one is known to exist from the size check above.
            qsizetype deepAt = -1, plainAt = -1;
            for (qsizetype i = 0; i < all.size(); ++i) {
                if (all[i].path == "/market/v1/secu/deeporderbook")
                    deepAt = i;
                if (all[i].path == "/market/v2/secu/orderbook"
                    && all[i].params.value(QStringLiteral("code")).toString() == QStringLiteral("usAAPL"))
                    plainAt = i;
            }
            EXPECT_LT(deepAt, plainAt);
        }

        // The night topic is used as the sign that the subscriptions have reached the push server;
        // the other topics are then checked without a wait of their own.
        ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("deepob_nt"), QStringLiteral("usAAPL")); },
                            kWaitMs));
        EXPECT_TRUE(push.isSubscribed(QStringLiteral("ob"), QStringLiteral("usAAPL")));
        EXPECT_TRUE(push.isSubscribed(QStringLiteral("ob"), QStringLiteral("hk00700")));
        EXPECT_FALSE(push.isSubscribed(QStringLiteral("deepob_nt"), QStringLiteral("hk00700")));
    }
    // Ends the night session in the test data, where both cases had switched it on.
    market.data().setMarketStatus(QStringLiteral("us"), QStringLiteral("US_PRE_OPEN"), 2);
}

// The extra topics of US codes, whatever the case of their prefix.
TEST_F(QuoteServiceTest, UsCodesHoldTheExtraTopicsOfTheirSubscription)
{
    logIn();
    const quint64 id = service->generateSubscriberId();
    // The upper-case prefix is deliberate. The code must be recognised as a US one, and the topics
    // are looked up under the same upper-case spelling.
    const QString us = QStringLiteral("USAAPL");
    const QString hk = QStringLiteral("hk00700");
    service->subscribeTick(id, {us, hk});
    service->subscribeOrderbook(id, {us, hk});
    // The waits cover one night topic from each of the two subscriptions. The loops below then
    // read the state directly.
    ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("tk_nt"), us); }, kWaitMs));
    ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("deepob_nt"), us); }, kWaitMs));
    for (const char *topic : {"tk", "ptk", "tk_nt", "ob", "deepob_nt"})
        EXPECT_TRUE(push.isSubscribed(QString::fromLatin1(topic), us)) << topic;
    for (const char *topic : {"tk", "ob"})
        EXPECT_TRUE(push.isSubscribed(QString::fromLatin1(topic), hk)) << topic;
    for (const char *topic : {"ptk", "tk_nt", "deepob_nt"})
        EXPECT_FALSE(push.isSubscribed(QString::fromLatin1(topic), hk)) << topic;

    // The first snapshots come over HTTP: they land before the calls are counted.
    const auto pulled = [&](const QString &topic, const QString &code) {
        return std::any_of(events.begin(), events.end(), [&](const QJsonObject &e) {
            return e.value(QStringLiteral("topic")).toString() == topic && e.value(QStringLiteral("eventSrc")).toInt() == 1
                   && e.value(QStringLiteral("codes")).toArray().contains(code);
        });
    };
    for (const QString &code : {us, hk})
        for (const char *topic : {"tk", "ob"})
            ASSERT_TRUE(waitFor([&] { return pulled(QString::fromLatin1(topic), code); }, kWaitMs)) << topic;

    // Unsubscribing mirrors it and asks the server nothing.
    market.clearCalls();
    // Uses the same subscriber id and codes as the subscriptions, so no other holder is left to
    // keep a topic alive.
    service->unsubscribeTick(id, {us, hk});
    service->unsubscribeOrderbook(id, {us, hk});
    ASSERT_TRUE(waitFor([&] { return !push.isSubscribed(QStringLiteral("deepob_nt"), us); }, kWaitMs));
    // The extra topics must go together with the plain ones, although the caller never named them
    // when subscribing or unsubscribing.
    for (const char *topic : {"tk", "ptk", "tk_nt", "ob", "deepob_nt"}) {
        EXPECT_FALSE(push.isSubscribed(QString::fromLatin1(topic), us)) << topic;
        EXPECT_FALSE(push.isSubscribed(QString::fromLatin1(topic), hk)) << topic;
    }
    EXPECT_TRUE(market.calls().isEmpty());
}

// Which subscriptions pull over HTTP while logged in, and on which path.
TEST_F(QuoteServiceTest, FirstSnapshotsPerSubscription)
{
    const QString code = QStringLiteral("hk09988");
    // A row with a topic waits for its announcement. A row without one has no event to wait for
    // and relies on settling before the calls are counted.
    struct Case
    {
        const char *name;
        std::function<void(ZRQuoteDataService &, quint64)> subscribe;
        const char *path; // nullptr: push only
        const char *topic;
    };
    // The market row has a topic but no path: the login has already fetched cn, so its status is
    // announced without a request. The last row shows that subscribing to qt by topic name pulls
    // nothing, while subscribeQuote on the same kind of data does.
    const Case cases[] = {
        {"quote", [&](ZRQuoteDataService &s, quint64 id) { s.subscribeQuote(id, {code}); }, "/market/v1/secu/quote", "qt"},
        {"brief", [&](ZRQuoteDataService &s, quint64 id) { s.subscribeBriefQuote(id, {code}); }, "/market/v1/secu/quote", "mqt"},
        {"tick", [&](ZRQuoteDataService &s, quint64 id) { s.subscribeTick(id, {code}); }, "/market/v1/secu/tick", "tk"},
        {"minute", [&](ZRQuoteDataService &s, quint64 id) { s.subscribeMinute(id, {code}); }, "/market/v1/day_min", "min"},
        {"market", [&](ZRQuoteDataService &s, quint64 id) { s.subscribeMarketStatus(id, {QStringLiteral("cn")}); }, nullptr, "mkt"},
        {"option", [&](ZRQuoteDataService &s, quint64 id) { s.subscribeOptionQuote(id, {code}); }, nullptr, nullptr},
        {"pre/post", [&](ZRQuoteDataService &s, quint64 id) { s.subscribePrePostQuote(id, {code}); }, nullptr, nullptr},
        {"night", [&](ZRQuoteDataService &s, quint64 id) { s.subscribeNightQuote(id, {code}); }, nullptr, nullptr},
        {"topic qt", [&](ZRQuoteDataService &s, quint64 id) { s.subscribeTopic(id, QStringLiteral("qt"), {code}); }, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh service each time: nothing cached, nothing subscribed.
        service.reset();
        events.clear();
        service = std::make_unique<ZRQuoteDataService>();
        logIn();
        // The login's own status read must be finished first. A late one would be counted against
        // the push-only rows, and the market row needs cn in the cache.
        ASSERT_TRUE(waitAnnounced(QStringLiteral("mkt"), 1, {"hk", "us", "cn"}));
        settle();
        market.clearCalls();
        events.clear();
        c.subscribe(*service, service->generateSubscriberId());
        if (c.topic) {
            // The market row subscribes to the market cn and not to the security code, so its
            // announcement carries cn.
            const QStringList codes{QString::fromLatin1(c.topic) == QLatin1String("mkt") ? QStringLiteral("cn") : code};
            ASSERT_TRUE(waitAnnounced(QString::fromLatin1(c.topic), 1, codes));
        } else {
            settle();
        }
        // With a path, the calls for this code on that path are counted. Without one, not a single
        // request of any kind is allowed.
        if (c.path)
            EXPECT_EQ(callsTo(c.path, code).size(), 1);
        else
            EXPECT_TRUE(market.calls().isEmpty());
    }
}

TEST_F(QuoteServiceTest, BrokerQueueFirstPacket)
{
    logIn();
    const quint64 id = service->generateSubscriberId();
    // Hong Kong group quotes carry brokers: the group request alone, announced by it.
    service->subscribeBrokerQueue(id, {QStringLiteral("hk00700")});
    ASSERT_TRUE(waitAnnounced(QStringLiteral("bq"), 1, {"hk00700"}));
    EXPECT_EQ(callsTo("/market/v2/group/quote", QStringLiteral("hk00700")).size(), 1);
    // The group quote already brought the brokers and filled the queue, so a separate broker
    // request would be wasted.
    EXPECT_TRUE(market.callsTo("/market/v2/secu/broker").isEmpty());
    ASSERT_TRUE(service->getBrokerQueue(QStringLiteral("hk00700")).has_value());

    // Cached now: announced at once, nothing asked.
    market.clearCalls();
    events.clear();
    // A second subscriber to the same code still gets its first announcement, even though the
    // queue is already cached and the topic already held.
    service->subscribeBrokerQueue(service->generateSubscriberId(), {QStringLiteral("hk00700")});
    ASSERT_TRUE(waitAnnounced(QStringLiteral("bq"), 1, {"hk00700"}));
    EXPECT_TRUE(market.calls().isEmpty());

    // A group quote without brokers falls back to the broker request.
    events.clear();
    service->subscribeBrokerQueue(id, {QStringLiteral("usAAPL")});
    // This is the last request of the fallback, so once it is seen the group request must already
    // have been made, and the next line can check it without waiting.
    ASSERT_TRUE(waitFor([&] { return callsTo("/market/v2/secu/broker", QStringLiteral("usAAPL")).size() == 1; },
                        kWaitMs));
    EXPECT_EQ(callsTo("/market/v2/group/quote", QStringLiteral("usAAPL")).size(), 1);
}

TEST_F(QuoteServiceTest, PushOnlyTopicsOnlyLog)
{
    ZRTestLogCapture log;
    // The topic has no puller, so the call ends in a log line. The pause that follows gives a
    // mistaken request time to show up before the calls are checked.
    service->pullDataByTopic(QStringLiteral("news"), QString());
    EXPECT_TRUE(log.contains("[quote-data] no HTTP puller for topic='news' code='' (push-only topic)")) << log.dump();
    settle();
    EXPECT_TRUE(market.calls().isEmpty());
}

TEST_F(QuoteServiceTest, UnsubscribeAllDropsEverythingButKeepsTheHandles)
{
    logIn();
    // Remembered for the last check. Nothing between here and there asks for an id openly, so a
    // larger jump would mean that the service had taken some itself.
    const quint64 id = service->generateSubscriberId();
    service->subscribeQuote(id, {QStringLiteral("hk00700")});
    ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("qt"), QStringLiteral("hk00700")); }, kWaitMs));

    service->unsubscribeAll();
    ASSERT_TRUE(waitFor([&] { return push.subscriptions().isEmpty(); }, kWaitMs));

    // The next login subscribes the same four handles: no new ids are taken.
    service->onLogout();
    service->setRequestHeaders({{QStringLiteral("X-session"), QStringLiteral("s-1")}});
    // Forgets what the first login sent, so that mc_push seen below must come from the second one.
    push.clearReceived();
    service->onLogin();
    // Waiting for a topic that the login does subscribe to gives the next check its meaning: the
    // new login has sent its subscriptions, and qt is not among them.
    ASSERT_TRUE(waitFor([&] { return sentTopics().contains(QStringLiteral("mc_push")); }, kWaitMs));
    EXPECT_FALSE(push.isSubscribed(QStringLiteral("qt"), QStringLiteral("hk00700")));
    // Ids are handed out one after another, so id + 1 shows that neither dropping the
    // subscriptions nor logging in again used one up.
    EXPECT_EQ(service->generateSubscriberId(), id + 1);
}

// The push channel back after an outage: every subscribed snapshot is read
// again from the server, cached or not, and announced.
TEST_F(QuoteServiceTest, TheChannelBackReadsEverySubscribedSnapshotAgain)
{
    const QString code = QStringLiteral("hk00700");
    logIn();
    const quint64 id = service->generateSubscriberId();
    service->subscribeQuote(id, {code});
    service->subscribeBriefQuote(id, {code});
    service->subscribeOrderbook(id, {code});
    service->subscribeTick(id, {code});
    service->subscribeMinute(id, {code});
    service->subscribeBrokerQueue(id, {code});
    // All six first snapshots must have arrived before the events are cleared. One still on its
    // way could pass for a new read after the outage.
    for (const char *topic : {"qt", "mqt", "ob", "tk", "min", "bq"})
        ASSERT_TRUE(waitAnnounced(QString::fromLatin1(topic), 1, {code})) << topic;
    settle();
    market.clearCalls();
    events.clear();

    // Only the push connections are closed. The test does not log in or subscribe again, so
    // whatever follows comes from the service reconnecting by itself.
    ws.dropAll();
    struct Read
    {
        const char *topic;
        const char *path;
    };
    // Each announcement is paired with the path its data must come from. Quotes and brief quotes
    // share one path, and the broker queue of a Hong Kong code comes from the group quote.
    const Read reads[] = {{"qt", "/market/v1/secu/quote"}, {"mqt", "/market/v1/secu/quote"},
                          {"ob", "/market/v2/secu/orderbook"}, {"tk", "/market/v1/secu/tick"},
                          {"min", "/market/v1/day_min"}, {"bq", "/market/v2/group/quote"}};
    for (const Read &r : reads) {
        SCOPED_TRACE(r.topic);
        ASSERT_TRUE(waitAnnounced(QString::fromLatin1(r.topic), 1, {code}));
        // The snapshots were all cached before the drop, so a call here shows that the cache was
        // passed over. The exact number is left open because qt and mqt share a path.
        EXPECT_FALSE(callsTo(r.path, code).isEmpty());
    }
    // Quotes and brief quotes of every code in one request each.
    EXPECT_EQ(callsTo("/market/v1/secu/quote", code).size(), 2);
}

// What the cards of one page ask for at once goes out once: the rows' first
// quotes and their subscription's snapshot, the same security's quote asked by
// several panels.
TEST_F(QuoteServiceTest, SameReadsAskedTogetherSendOneRequest)
{
    logIn();
    ASSERT_TRUE(waitAnnounced(QStringLiteral("mkt"), 1, {"hk", "us", "cn"}));
    settle();
    market.clearCalls();
    events.clear();
    // The rows are in no sorted order, so the comparison at the end shows that the answer keeps
    // the caller's order even when the request is shared.
    const QStringList rows{QStringLiteral("hk09988"), QStringLiteral("usAAPL"), QStringLiteral("hk00700")};
    std::optional<QList<ZRBriefQuote>> firstScreen;
    service->requestBriefQuote(rows, [&](bool ok, QList<ZRBriefQuote> quotes) {
        EXPECT_TRUE(ok);
        firstScreen = quotes;
    }, false);
    // Follows the request without any wait, so the same three rows are asked for while the first
    // read is still open. The subscription must join it and still get its own announcement.
    service->subscribeBriefQuote(service->generateSubscriberId(), rows);
    int panels = 0;
    // Each panel has its own callback and must be answered with the quote, although the three
    // calls share one request.
    for (int i = 0; i < 3; ++i) {
        service->requestQuote({QStringLiteral("usTSLA")}, [&](bool ok, QList<ZRQuoteTick> quotes) {
            EXPECT_TRUE(ok);
            // A failed assertion leaves the callback before the counter is raised, so the wait for
            // three panels would then run out as well.
            ASSERT_EQ(quotes.size(), 1);
            EXPECT_EQ(quotes.at(0).code, QStringLiteral("usTSLA"));
            ++panels;
        }, false);
    }
    ASSERT_TRUE(waitAnnounced(QStringLiteral("mqt"), 1, rows));
    ASSERT_TRUE(waitFor([&] { return firstScreen && panels == 3; }, kWaitMs));
    ASSERT_EQ(firstScreen->size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(firstScreen->at(i).code, rows.at(i));
    // One request for the three rows and one for usTSLA. Without sharing there would be five: the
    // rows, their subscription and one for each panel.
    EXPECT_EQ(market.callsTo("/market/v1/secu/quote").size(), 2);
}
