// The service's own life: publication, login headers, login, logout,
// language changes and destruction.
#include "QuoteServiceFixture.h"

#include "common/ZRTestLogCapture.h"

#include <QSemaphore>

#include <atomic>
#include <thread>

namespace {

// A push frame of one item, as the push service sends it.
QString frame(const QString &topic, const QString &code, const QJsonObject &msg)
{
    // The message is serialised to text first and stored as a string, so a reader has to parse
    // twice: once for the frame and once more for each item's msg.
    const QJsonObject item{{QStringLiteral("code"), code},
                           {QStringLiteral("msg"), QString::fromUtf8(QJsonDocument(msg).toJson(QJsonDocument::Compact))}};
    // The clock gives milliseconds and the frame carries microseconds, hence the factor: 5 ms
    // becomes 5000.
    const QJsonObject f{{QStringLiteral("topic"), topic},
                        {QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch() * 1000},
                        {QStringLiteral("items"), QJsonArray{item}}};
    return QString::fromUtf8(QJsonDocument(f).toJson(QJsonDocument::Compact));
}

// The push server's view of one topic: the codes of its (topic, code) pairs.
QStringList subscribedCodes(const ZRTestPushServer &push, const QString &topic)
{
    QStringList out;
    for (const auto &pair : push.subscriptions()) {
        if (pair.first == topic)
            out.append(pair.second);
    }
    // Sorted so that the comparison does not depend on the order in which subscriptions arrived;
    // expected lists must be written in ascending order, such as cn, hk, us.
    out.sort();
    return out;
}

} // namespace

TEST_F(QuoteServiceTest, ConstructionPublishesAndDestructionWithdraws)
{
    EXPECT_EQ(IZRQuoteDataService::instance(), service.get());
    // Ids start at 1 for each new service, which leaves 0 unused. The exact numbers hold only
    // while nobody has taken an id before, so this test does not log in.
    EXPECT_EQ(service->generateSubscriberId(), 1u);
    EXPECT_EQ(service->generateSubscriberId(), 2u);
    // Tagging an id uses up none: the next one is still 3.
    service->setSubscriberTag(2, QStringLiteral("quote.tick"));
    EXPECT_EQ(service->generateSubscriberId(), 3u);
    // Logout ends a login, not the service, so the published instance has to survive it; only
    // destruction withdraws it.
    service->onLogout();
    EXPECT_EQ(IZRQuoteDataService::instance(), service.get());
    service.reset();
    EXPECT_EQ(IZRQuoteDataService::instance(), nullptr);
}

TEST_F(QuoteServiceTest, HeadersReachHttpRequestsAndTheHandshake)
{
    logIn({{QStringLiteral("X-session"), QStringLiteral("s-42")}, {QStringLiteral("X-uin"), QStringLiteral("42")}});
    ASSERT_FALSE(ws.handshakes().isEmpty());
    EXPECT_EQ(ws.handshakes().last().header("X-session"), "s-42");
    EXPECT_EQ(ws.handshakes().last().header("X-uin"), "42");
    EXPECT_EQ(ws.handshakes().last().path, "/pcws");

    // Waiting for three calls first keeps the loop from passing on an empty list.
    ASSERT_TRUE(waitFor([&] { return market.callsTo("/market/v2/exchange/status").size() >= 3; }, kWaitMs));
    for (const ZRTestMarketService::Call &call : market.callsTo("/market/v2/exchange/status")) {
        EXPECT_EQ(call.headers.value("X-session"), "s-42");
        EXPECT_EQ(call.headers.value("X-uin"), "42");
    }
}

TEST_F(QuoteServiceTest, LoginSubscribesMarketsAndAccountTopicsAndPullsEarlierKeys)
{
    // Taken before login, so the service's own handles are numbered after it: with id 1 they get 2
    // to 5, and the next caller gets 6.
    const quint64 id = service->generateSubscriberId();
    service->subscribeQuote(id, {QStringLiteral("hk00700"), QStringLiteral("usAAPL")});
    service->subscribeTick(id, {QStringLiteral("hk00005")});
    // A request that must not happen can only be ruled out after giving it time to show up.
    settle();
    // Logged out: nothing is asked over HTTP.
    EXPECT_TRUE(market.calls().isEmpty());

    logIn();
    EXPECT_EQ(subscribedCodes(push, QStringLiteral("mkt")),
              (QStringList{QStringLiteral("cn"), QStringLiteral("hk"), QStringLiteral("us")}));
    // Account topics are subscribed as a whole, with an empty code.
    for (const char *topic : {"trade", "news", "mc_push"})
        EXPECT_TRUE(push.isSubscribed(QString::fromLatin1(topic), QString())) << topic;
    ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("qt"), QStringLiteral("usAAPL")); }, kWaitMs));

    // The four handles came after the consumer's id.
    EXPECT_EQ(service->generateSubscriberId(), id + 5);

    // First snapshots: each wanted key, one code per pull.
    EXPECT_TRUE(waitAnnounced(QStringLiteral("mkt"), 1, {"hk", "us", "cn"}));
    // Both codes were subscribed in one call, yet the pull after login announces each by itself. A
    // subscription made while logged in asks for its codes together.
    EXPECT_TRUE(waitAnnounced(QStringLiteral("qt"), 1, {"hk00700"}));
    EXPECT_TRUE(waitAnnounced(QStringLiteral("qt"), 1, {"usAAPL"}));
    EXPECT_TRUE(waitAnnounced(QStringLiteral("tk"), 1, {"hk00005"}));
    EXPECT_EQ(callsTo("/market/v1/secu/tick", QStringLiteral("hk00005")).size(), 1);
}

TEST_F(QuoteServiceTest, SubscribeQuotePullsOneSnapshotOnlyWhileLoggedIn)
{
    logIn();
    market.clearCalls();
    events.clear();
    const quint64 id = service->generateSubscriberId();
    const QStringList codes{QStringLiteral("hk00700"), QStringLiteral("hk09988")};
    service->subscribeQuote(id, codes);
    ASSERT_TRUE(waitAnnounced(QStringLiteral("qt"), 1, codes));
    // Two codes, one request: the codes parameter holds both, in the order they were subscribed.
    ASSERT_EQ(market.callsTo("/market/v1/secu/quote").size(), 1);
    EXPECT_EQ(market.callsTo("/market/v1/secu/quote").first().params.value(QStringLiteral("codes")).toArray(),
              QJsonArray::fromStringList(codes));

    // The subscriber id stays usable after logout. Each kind of subscription below has to check
    // the login state before it asks for a snapshot.
    service->onLogout();
    market.clearCalls();
    service->subscribeQuote(id, {QStringLiteral("usTSLA")});
    service->subscribeBriefQuote(id, {QStringLiteral("usTSLA")});
    service->subscribeOrderbook(id, {QStringLiteral("usTSLA")});
    service->subscribeMarketStatus(id, {QStringLiteral("us")});
    settle();
    EXPECT_TRUE(market.calls().isEmpty());
}

// A login step without headers opens the channel, but nobody counts as
// logged in: later subscriptions get no first snapshot.
TEST_F(QuoteServiceTest, LoginWithoutHeadersPullsNoSnapshotsForLaterSubscriptions)
{
    service->onLogin();
    ASSERT_TRUE(waitFor([&] { return sentTopics().contains(QStringLiteral("mc_push")); }, kWaitMs));
    EXPECT_FALSE(service->isLoggedIn());
    // The login step still pulls the market status itself. Waiting for that announcement keeps
    // those calls from landing after clearCalls and being mistaken for snapshots.
    ASSERT_TRUE(waitAnnounced(QStringLiteral("mkt"), 1, {"hk", "us", "cn"}));
    market.clearCalls();
    service->subscribeQuote(service->generateSubscriberId(), {QStringLiteral("hk00700")});
    // The key does reach the push server; only the HTTP snapshot is held back.
    ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("qt"), QStringLiteral("hk00700")); }, kWaitMs));
    settle();
    EXPECT_TRUE(market.calls().isEmpty());
}

TEST_F(QuoteServiceTest, LogoutStopsTheChannelAndTheNextLoginReplays)
{
    logIn();
    const quint64 id = service->generateSubscriberId();
    service->subscribeQuote(id, {QStringLiteral("hk00700")});
    // The server must know the key before logout, otherwise its later arrival would be a first
    // subscription and not a replay.
    ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("qt"), QStringLiteral("hk00700")); }, kWaitMs));

    service->onLogout();
    ASSERT_TRUE(waitFor([&] { return ws.openCount() == 0; }, kWaitMs));
    EXPECT_FALSE(service->isLoggedIn());
    // Headers are gone from HTTP requests.
    market.clearCalls();
    bool answered = false;
    // Unlike snapshots, an explicit request is still sent while logged out, only without the
    // session header.
    service->requestUpDown(QStringLiteral("hk00700"), [&](bool, int, int, int) { answered = true; });
    ASSERT_TRUE(waitFor([&] { return answered; }, kWaitMs));
    ASSERT_EQ(market.callsTo("/market/v1/secu/updown").size(), 1);
    EXPECT_FALSE(market.callsTo("/market/v1/secu/updown").first().headers.contains("X-session"));

    // The next login: the same handles, every kept key sent again and pulled again.
    push.clearReceived();
    market.clearCalls();
    events.clear();
    // The server keeps earlier handshakes, so the new one is recognised by the count going up.
    const qsizetype handshakes = ws.handshakes().size();
    // Headers go in before onLogin because the handshake that it starts carries them.
    service->setRequestHeaders({{QStringLiteral("X-session"), QStringLiteral("s-2")}});
    service->onLogin();
    ASSERT_TRUE(waitFor([&] { return ws.handshakes().size() > handshakes; }, kWaitMs));
    EXPECT_EQ(ws.handshakes().last().header("X-session"), "s-2");
    ASSERT_TRUE(waitFor(
        [&] {
            const QStringList sent = sentTopics();
            return sent.contains(QStringLiteral("qt")) && sent.contains(QStringLiteral("mkt"))
                && sent.contains(QStringLiteral("trade")) && sent.contains(QStringLiteral("news"))
                && sent.contains(QStringLiteral("mc_push"));
        },
        kWaitMs));
    EXPECT_TRUE(waitAnnounced(QStringLiteral("qt"), 1, {"hk00700"}));
    // The first login made its handles before id was taken. Had the second login made four new
    // ones, this would be id + 5.
    EXPECT_EQ(service->generateSubscriberId(), id + 1);
}

// A reply that comes back after the login that asked for it has ended,
// even once the next login has begun, writes and announces nothing.
TEST_F(QuoteServiceTest, RepliesOfAnEndedLoginChangeNothing)
{
    for (const bool nextLogin : {false, true}) {
        SCOPED_TRACE(nextLogin ? "next login under way" : "logged out");
        logIn();
        ASSERT_TRUE(waitAnnounced(QStringLiteral("mkt"), 1, {"hk", "us", "cn"}));
        settle();
        // The rounds share one service, so each uses its own code; a quote cached in one cannot
        // affect the other.
        const QString code = nextLogin ? QStringLiteral("hk09988") : QStringLiteral("hk00005");
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("result"),
                                                           QJsonArray{market.data().quote(code)}}})
                                    .toJson(QJsonDocument::Compact);
        ZRTestHttpReply slow = ZRTestHttpReply::text(200, body, "application/json");
        // Holds both replies back long enough for the logout below to come first.
        slow.delayMs = 400;
        // One for the subscription's snapshot, one for the request.
        server.enqueue(slow, "/market/v1/secu/quote");
        server.enqueue(slow, "/market/v1/secu/quote");
        events.clear();
        std::optional<bool> answer;
        service->subscribeQuote(service->generateSubscriberId(), {code});
        service->requestQuote({code}, [&](bool ok, QList<ZRQuoteTick>) { answer = ok; }, true);
        service->onLogout();
        if (nextLogin) {
            service->setRequestHeaders({{QStringLiteral("X-session"), QStringLiteral("s-next")}});
            service->onLogin();
        }
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, kWaitMs));
        // The caller still gets its answer, as a failure, so nobody is left waiting for a
        // callback.
        EXPECT_FALSE(*answer);
        EXPECT_EQ(service->lastWatchListError(), QStringLiteral("session changed"));
        settle();
        // After a next login the kept subscription is pulled again, and that reply may rightly
        // fill the cache, so absence is checked only in the logged-out round.
        if (!nextLogin) {
            EXPECT_FALSE(service->getQuote(code).has_value());
            EXPECT_FALSE(announced(QStringLiteral("qt"), 1, {code}));
        }
        service->onLogout();
    }
}

TEST_F(QuoteServiceTest, ReconnectOnlyWhileLoggedIn)
{
    service->reconnect();
    settle();
    EXPECT_EQ(ws.connectionCount(), 0);

    logIn();
    // The count includes connections already closed, so a rise proves a new one, and openCount of
    // 1 that the old one is gone.
    const int before = ws.connectionCount();
    market.clearCalls();
    service->reconnect();
    ASSERT_TRUE(waitFor([&] { return ws.connectionCount() > before && ws.openCount() == 1; }, kWaitMs));
    // A connect after an earlier one asks the market status afresh.
    ASSERT_TRUE(waitFor([&] { return market.callsTo("/market/v2/exchange/status").size() >= 3; }, kWaitMs));
}

TEST_F(QuoteServiceTest, LanguageChangeRefreshesHeadersAndPullsSubscribedQuotesAgain)
{
    logIn();
    const quint64 id = service->generateSubscriberId();
    service->subscribeQuote(id, {QStringLiteral("hk00700")});
    service->subscribeBriefQuote(id, {QStringLiteral("hk00005"), QStringLiteral("usAAPL")});
    ASSERT_TRUE(waitAnnounced(QStringLiteral("mqt"), 1, {"hk00005", "usAAPL"}));

    // Unchanged language: nothing.
    market.clearCalls();
    service->onLanguageChanged();
    settle();
    EXPECT_TRUE(market.calls().isEmpty());

    events.clear();
    IZRLang::switchLanguage(kZRLangEn);
    service->onLanguageChanged();
    ASSERT_TRUE(waitAnnounced(QStringLiteral("qt"), 1, {"hk00700"}));
    ASSERT_TRUE(waitAnnounced(QStringLiteral("mqt"), 1, {"hk00005", "usAAPL"}));
    // Both were asked although both were cached.
    const QList<ZRTestMarketService::Call> calls = market.callsTo("/market/v1/secu/quote");
    // One request for the full quotes and one for the brief ones: both go to the same path but are
    // not merged.
    ASSERT_EQ(calls.size(), 2);
    for (const ZRTestMarketService::Call &call : calls) {
        EXPECT_EQ(call.headers.value("X-lang"), QByteArray::fromStdString(
                                                    ZRClientIdentity::instance().identityHeaders().at("X-lang")));
        // The refresh replaces the language and has to leave the session header in place.
        EXPECT_EQ(call.headers.value("X-session"), "s-1");
    }
    EXPECT_EQ(service->requestHeaders().value(QStringLiteral("X-lang")).toStdString(),
              ZRClientIdentity::instance().identityHeaders().at("X-lang"));
    // The language is set by a static call, so it would outlast this test's service.
    IZRLang::switchLanguage(kZRLangZhCn);
}

TEST_F(QuoteServiceTest, InjectedFramesAreReadLikePushedOnes)
{
    ZRTestLogCapture log;
    service->injectWsMessage(frame(QStringLiteral("qt"), QStringLiteral("hk00700"),
                                   ZRTestPushServer::demoQuote(QStringLiteral("hk00700"), 1)));
    ASSERT_TRUE(waitFor([&] { return service->getQuote(QStringLiteral("hk00700")).has_value(); }, kWaitMs));
    EXPECT_TRUE(log.contains("[ws-inject] 本地注入报文 topic=qt len=")) << log.dump();
    service->injectWsMessage(QStringLiteral("not json"));
    // Text that is not JSON is logged all the same, with an empty topic and its length of 8
    // characters.
    EXPECT_TRUE(log.contains("[ws-inject] 本地注入报文 topic= len=8")) << log.dump();
}

TEST_F(QuoteServiceTest, ListenerRegistrationsKeepNothing)
{
    auto token = std::make_shared<int>(0);
    bool called = false;
    QObject context;
    service->registerQuoteListener(&context, [token, &called](const QString &, const ZRQuoteTick &) { called = true; });
    service->registerOrderbookListener(&context, [token](const QString &, const ZROrderbook &) {});
    // Both lambdas hold a copy of the token while they exist. A count of 1 right after registering
    // shows that neither was stored.
    EXPECT_EQ(token.use_count(), 1);
    service->injectWsMessage(frame(QStringLiteral("qt"), QStringLiteral("hk00700"),
                                   ZRTestPushServer::demoQuote(QStringLiteral("hk00700"), 1)));
    // The cached quote proves the frame was processed, which gives the unset flag its meaning.
    ASSERT_TRUE(waitFor([&] { return service->getQuote(QStringLiteral("hk00700")).has_value(); }, kWaitMs));
    settle();
    EXPECT_FALSE(called);
}

// Frames the serial worker still holds when the service goes are read
// before the caches they write are deleted.
TEST_F(QuoteServiceTest, DestructionWaitsForFramesOnTheWorker)
{
    logIn();
    auto gate = std::make_shared<QSemaphore>(0);
    QObject context;
    // Blocks the serial worker, so the frames below queue up behind the gate. The semaphore is
    // shared, so it lives until its last user is done.
    ZRPost::toSingleWorkThread(&context, [gate] { gate->acquire(); }, "test-hold");
    for (int i = 0; i < 50; ++i) {
        service->injectWsMessage(frame(QStringLiteral("qt"), QStringLiteral("hk00700"),
                                       ZRTestPushServer::demoQuote(QStringLiteral("hk00700"), i)));
    }
    std::atomic<bool> after{false};
    // Queued last on a serial worker, so the flag is set only once all fifty frames have been
    // read.
    ZRPost::toSingleWorkThread(&context, [&after] { after = true; }, "test-after");
    // Lets the worker go once destruction has begun.
    std::thread releaser([gate] {
        // The destructor must withdraw the instance before it waits for the worker. In the
        // opposite order this loop would never end, the gate would stay shut and both threads
        // would hang.
        while (IZRQuoteDataService::instance() != nullptr)
            std::this_thread::yield();
        gate->release();
    });
    service.reset();
    // Read without any waiting, so it holds only if the destructor itself waited for the worker.
    EXPECT_TRUE(after.load());
    // A std::thread destroyed while still joinable terminates the program.
    releaser.join();
    EXPECT_TRUE(waitFor([&] { return ws.openCount() == 0; }, kWaitMs));
}
