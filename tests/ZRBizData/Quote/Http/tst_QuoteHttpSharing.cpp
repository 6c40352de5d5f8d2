/*
 * Asks the quote client for the same or nearly the same data several times and counts the requests
 * that reach the test server, which shows when asks are joined and when each is sent. Joining
 * takes identical reads made in one turn of the event loop, so most tests ask back to back and
 * only then let waitFor run the loop until the answers are in. The other tests change one
 * condition, such as the arguments, the headers, the turn or the life of the client, and expect a
 * further request or a failure. Callbacks write to locals of the test by reference, so the waits
 * also keep those locals alive until the answers have come.
 */
#include "QuoteHttpFixture.h"

#include "ZRBizData/Quote/Http/ZRQuotePathSlots.h"

#include <QJsonArray>
#include <QThread>
#include <QTimer>

#include <algorithm>

// Reads asked for while an identical one is in flight ride on it: the
// platform sees one request, every caller gets its own answer.

namespace {

// Reduces an answer to its codes in reply order, so that one comparison checks content, count and
// order together.
QStringList codesOf(const QList<ZRQuoteTick> &quotes)
{
    QStringList codes;
    for (const ZRQuoteTick &q : quotes)
        codes << q.code;
    return codes;
}

} // namespace

TEST_F(QuoteHttpTest, IdenticalReadsInFlightSendOneRequestAndAnswerEveryCaller)
{
    http->setRequestHeaders({{QStringLiteral("X-uin"), QStringLiteral("7")}});
    const QStringList codes{QStringLiteral("hk00700"), QStringLiteral("usAAPL")};
    QList<int> order;
    QList<QStringList> answered;
    // All three asks are made before the event loop runs again. A wait inside this loop would put
    // them in different turns, and they would no longer share.
    for (int i = 0; i < 3; ++i) {
        http->fetchQuote(codes, [&, i](bool ok, QList<ZRQuoteTick> quotes) {
            EXPECT_TRUE(ok);
            order << i;
            answered << codesOf(quotes);
        });
    }
    ASSERT_TRUE(waitFor([&] { return order.size() == 3; }));
    // Callers that share are answered in the order they asked, so code that relies on its first
    // ask being answered first still works.
    EXPECT_EQ(order, (QList<int>{0, 1, 2}));
    for (const QStringList &got : answered)
        EXPECT_EQ(got, codes);
    // ASSERT rather than EXPECT, because the next line indexes the first call and must not run on
    // an empty list.
    ASSERT_EQ(market.callsTo("/market/v1/secu/quote").size(), 1);
    EXPECT_EQ(market.callsTo("/market/v1/secu/quote")[0].headers.value("X-uin"), "7");

    // Once answered, the same read goes out again.
    auto again = ask<QList<ZRQuoteTick>>([&](auto cb) { http->fetchQuote(codes, cb); });
    ASSERT_TRUE(again && again->first);
    // The three shared asks made one request and this repeat makes the second: an answer is shared
    // while in flight but not kept for later reads.
    EXPECT_EQ(market.callsTo("/market/v1/secu/quote").size(), 2);

    // Brief reads ride on each other too.
    market.clearCalls();
    int briefs = 0;
    for (int i = 0; i < 2; ++i) {
        http->fetchBriefQuote(codes, [&](bool ok, QList<ZRBriefQuote> quotes) {
            EXPECT_TRUE(ok);
            // value() yields a default quote when the index is out of range, so a short answer
            // fails the comparison instead of stopping the run.
            EXPECT_EQ((QStringList{quotes.value(0).code, quotes.value(1).code}), codes);
            ++briefs;
        });
    }
    ASSERT_TRUE(waitFor([&] { return briefs == 2; }));
    EXPECT_EQ(market.callsTo("/market/v1/secu/quote").size(), 1);
}

// The fixed-path POSTs of the data service only read: asked together, they share.
TEST_F(QuoteHttpTest, IdenticalPathReadsShareARequestAndOthersAreSent)
{
    struct Case
    {
        // Each case asks twice through one slot and states how many requests must reach the path.
        // The slot picks the path, and what varies between first and second is the arguments: the
        // code list for slot 80, the JSON object for slot 87.
        const char *name;
        int slot;
        QByteArray path;
        ZRQuotePathSlots::Arguments first;
        ZRQuotePathSlots::Arguments second;
        int requests;
    };
    const QStringList pair{QStringLiteral("fxHKDUSD"), QStringLiteral("fxHKDCNY")};
    const QJsonObject group{{QStringLiteral("code"), QStringLiteral("hk00700")}, {QStringLiteral("fields"), QJsonArray()}};
    // Differs from group in the code alone, which has to be enough to keep the two bodies apart.
    const QJsonObject otherGroup{{QStringLiteral("code"), QStringLiteral("usAAPL")}, {QStringLiteral("fields"), QJsonArray()}};
    const Case cases[] = {
        {"same exchange rates", 80, "/market/v1/forexPrice", {pair, {}, {}}, {pair, {}, {}}, 1},
        {"other exchange rates", 80, "/market/v1/forexPrice", {pair, {}, {}}, {{QStringLiteral("fxUSDHKD")}, {}, {}}, 2},
        {"same body", 87, "/market/v2/group/quote", {{}, group, {}}, {{}, group, {}}, 1},
        {"other body", 87, "/market/v2/group/quote", {{}, group, {}}, {{}, otherGroup, {}}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Calls pile up over the cases, so without this the second case would also count the
        // request of the first.
        market.clearCalls();
        QList<int> order;
        ZRQuotePathSlots::request(*http, c.slot, c.first, [&](bool ok, QJsonValue) {
            EXPECT_TRUE(ok);
            order << 1;
        });
        ZRQuotePathSlots::request(*http, c.slot, c.second, [&](bool ok, QJsonValue) {
            EXPECT_TRUE(ok);
            order << 2;
        });
        ASSERT_TRUE(waitFor([&] { return order.size() == 2; }));
        EXPECT_EQ(market.callsTo(c.path).size(), c.requests);
        // Order is fixed only when one reply answers both callers. With two requests the replies
        // may come back in either order, so just their number is checked.
        if (c.requests == 1)
            EXPECT_EQ(order, (QList<int>{1, 2}));
    }
}

TEST_F(QuoteHttpTest, ReadsThatDifferOrReadThemselvesAndWritesAreEachSent)
{
    struct Case
    {
        const char *name;
        QByteArray path;
        // done is captured by value in the callbacks below, since they run after ask has returned
        // and its parameter is gone.
        std::function<void(std::function<void()>)> ask; // asks twice, each answer calls done
    };
    // Both lists hold the same two codes, so the case that uses them differs in order only.
    const QStringList one{QStringLiteral("hk00700"), QStringLiteral("usAAPL")};
    const QStringList reversed{QStringLiteral("usAAPL"), QStringLiteral("hk00700")};
    const Case cases[] = {
        {"other codes", "/market/v1/secu/quote",
         [&](auto done) {
             http->fetchQuote(one, [done](bool, QList<ZRQuoteTick>) { done(); });
             http->fetchQuote({QStringLiteral("hk00700")}, [done](bool, QList<ZRQuoteTick>) { done(); });
         }},
        // A reply is read by position where an element names no code: order matters.
        {"codes in another order", "/market/v1/secu/quote",
         [&](auto done) {
             http->fetchQuote(one, [done](bool, QList<ZRQuoteTick>) { done(); });
             http->fetchQuote(reversed, [done](bool, QList<ZRQuoteTick>) { done(); });
         }},
        {"a full and a brief read", "/market/v1/secu/quote",
         [&](auto done) {
             http->fetchQuote(one, [done](bool, QList<ZRQuoteTick>) { done(); });
             http->fetchBriefQuote(one, [done](bool, QList<ZRBriefQuote>) { done(); });
         }},
        // Their scheduler keeps one fetch per subscription.
        {"K-line fetches", "/market/v1/kline",
         [&](auto done) {
             for (int i = 0; i < 2; ++i)
                 http->fetchKline(QStringLiteral("hk00700"), ZRKlineType::Day, ZRAdjustType::None, 0, 3,
                                  [done](bool, ZRKlineData) { done(); });
         }},
        {"another query", "/market/v1/day_min",
         [&](auto done) {
             http->fetchDayMinute(QStringLiteral("hk00700"), 1, [done](bool, ZRHistoryMinData) { done(); });
             http->fetchDayMinute(QStringLiteral("hk00700"), 2, [done](bool, ZRHistoryMinData) { done(); });
         }},
        {"watch-list uploads", "/mystock/v1/watchlist/upd",
         [&](auto done) {
             // Text and version are the same in both uploads, yet both must be sent: a write is
             // not joined even when it repeats the one before it.
             http->postWatchList(QStringLiteral("[]"), 1, [done](bool, qint64) { done(); });
             http->postWatchList(QStringLiteral("[]"), 1, [done](bool, qint64) { done(); });
         }},
        {"raw posts", "/market/v1/holiday",
         [&](auto done) {
             http->fetchRawPost(QStringLiteral("/market/v1/holiday"), {}, [done](bool, QJsonValue) { done(); }, 5000);
             http->fetchRawPost(QStringLiteral("/market/v1/holiday"), {}, [done](bool, QJsonValue) { done(); }, 5000);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        market.clearCalls();
        int answers = 0;
        // Both asks of a case happen inside this call, in one turn. Two requests therefore come
        // from the kind of ask or its arguments, not from a change of turn.
        c.ask([&answers] { ++answers; });
        ASSERT_TRUE(waitFor([&] { return answers == 2; }));
        EXPECT_EQ(market.callsTo(c.path).size(), 2);
    }
}

TEST_F(QuoteHttpTest, SharedFailureReachesEveryCallerWithItsText)
{
    // A single error reply is prepared, which is enough because the two asks below make one
    // request.
    market.answerNext("/mystock/v1/watchlist", R"({"error":{"code":302000,"message":"none"}})");
    QList<bool> oks;
    QStringList texts;
    for (int i = 0; i < 2; ++i) {
        http->fetchWatchList(5, [&](bool ok, ZRWatchListGroups) {
            oks << ok;
            // The error text is one value held by the client, not part of the answer. It has to be
            // set again before each caller: the refused read started below overwrites it at once,
            // and the second caller would otherwise read that refusal instead of code=302000.
            texts << http->lastErrorText();
            // A later failure of another request must not reach the next caller's reading.
            http->fetchRawGet(QStringLiteral("@evil.example/x"), {}, [](bool, QJsonValue) {});
        });
    }
    ASSERT_TRUE(waitFor([&] { return oks.size() == 2; }));
    EXPECT_EQ(oks, (QList<bool>{false, false}));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("code=302000 none"), QStringLiteral("code=302000 none")}));
    // One request served both callers, so the matching texts above come from one reply and not
    // from two replies that happen to be equal.
    EXPECT_EQ(market.callsTo("/mystock/v1/watchlist").size(), 1);
}

TEST_F(QuoteHttpTest, ReadsAfterNewHeadersOrLogoutAreSentAnew)
{
    struct Case
    {
        const char *name;
        bool logout; // else new headers
        // New headers let the first read succeed, while a logout makes it fail even though the
        // server answers it.
        bool firstOk;
    };
    const Case cases[] = {{"new headers", false, true}, {"logout", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        market.clearCalls();
        http->setRequestHeaders({{QStringLiteral("X-uin"), QStringLiteral("1")}});
        std::optional<bool> first;
        std::optional<bool> second;
        // Sent under X-uin 1. The headers change straight after, before the event loop runs, so
        // the check on the received values also shows that a request keeps the headers it was
        // asked with.
        http->fetchSecuStatus(QStringLiteral("hk00700"), [&](bool ok, ZRMarketStatus) { first = ok; });
        if (c.logout)
            http->clearRequestHeaders();
        else
            http->setRequestHeaders({{QStringLiteral("X-uin"), QStringLiteral("2")}});
        // The same read in the same turn as the first. Only the change of headers in between keeps
        // it from joining.
        http->fetchSecuStatus(QStringLiteral("hk00700"), [&](bool ok, ZRMarketStatus) { second = ok; });
        ASSERT_TRUE(waitFor([&] { return first && second; }));
        // The reply to the ended login changes nothing for its caller; the new one is answered.
        EXPECT_EQ(*first, c.firstOk);
        EXPECT_TRUE(*second);
        QList<QByteArray> uins;
        for (const auto &call : market.callsTo("/market/v2/secu/status"))
            uins << call.headers.value("X-uin");
        // Sorting makes the comparison independent of arrival order.
        std::sort(uins.begin(), uins.end()); // two connections: either may arrive first
        EXPECT_EQ(uins, c.logout ? (QList<QByteArray>{"", "1"}) : (QList<QByteArray>{"1", "2"}));
    }
}

TEST_F(QuoteHttpTest, ReadAskedFromItsOwnAnswerIsSentAnew)
{
    std::optional<bool> inner;
    int outer = 0;
    // Named outside the callback that uses it, so it lives in the test's scope until the inner
    // answer has arrived.
    const auto askInner = [&] { http->fetchBrokerNames([&](bool ok, QList<ZRBrokerNameItem>) { inner = ok; }); };
    http->fetchBrokerNames([&](bool, QList<ZRBrokerNameItem>) {
        // Only the first outer answer asks again. At that moment the second outer caller is still
        // waiting for its answer from the same reply, so the new read must neither join that list
        // nor disturb it.
        if (++outer == 1)
            askInner();
    });
    http->fetchBrokerNames([&](bool, QList<ZRBrokerNameItem>) { ++outer; });
    ASSERT_TRUE(waitFor([&] { return inner.has_value(); }));
    EXPECT_TRUE(*inner);
    // Both outer callers were answered from the first request; the second request counted below is
    // the inner read.
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(market.callsTo("/market/v1/broker/name").size(), 2);
}

TEST_F(QuoteHttpTest, SharedReplyAfterDeletionCallsNobody)
{
    ZRTestHttpReply slow = ZRTestHttpReply::text(200, R"({"result":[]})", "application/json");
    // The delay leaves time to delete the client after the request has arrived but before its
    // reply is sent.
    slow.delayMs = 200;
    server.enqueue(slow, "/market/v1/secu/quote");
    int called = 0;
    http->fetchQuote({QStringLiteral("hk00700")}, [&](bool, QList<ZRQuoteTick>) { ++called; });
    http->fetchQuote({QStringLiteral("hk00700")}, [&](bool, QList<ZRQuoteTick>) { ++called; });
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    // Destroys the client while two callers wait on one request. Neither callback may run
    // afterwards.
    http.reset();
    bool finished = false;
    // Index 0 is the first request the server received, here the shared one. Waiting for its reply
    // to finish makes sure there was something to drop.
    QObject::connect(&server, &ZRTestHttpServer::replyFinished, &server, [&](int index) { finished |= index == 0; });
    ASSERT_TRUE(waitFor([&] { return finished; }));
    http = std::make_unique<ZRQuoteHttpManager>(&cache);
    // A full round trip with a new client runs the event loop past the dropped reply, so a late
    // callback would have shown up in called by now.
    auto later = ask<QList<ZRQuoteTick>>([&](auto cb) { http->fetchQuote({QStringLiteral("usAAPL")}, cb); });
    ASSERT_TRUE(later && later->first);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(QuoteHttpTest, ReadAskedInALaterTurnIsSentAnewEvenWithTheFirstInFlight)
{
    // A caller asking after something happened (a reconnect) needs an answer from after it.
    ZRTestHttpReply slow = ZRTestHttpReply::text(200, R"({"result":{"raise":1,"fall":2,"equal":3}})", "application/json");
    slow.delayMs = 300;
    server.enqueue(slow, "/market/v1/secu/updown");
    int answers = 0;
    http->fetchUpDown(QStringLiteral("hk800000"), [&](bool ok, int, int, int) { answers += ok ? 1 : 0; });
    // Waiting for the request to arrive runs the event loop, which puts the next ask in a later
    // turn.
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    // Shows that the second request below is due to the new turn and not to the first read having
    // ended.
    EXPECT_EQ(answers, 0) << "the first is still in flight";
    http->fetchUpDown(QStringLiteral("hk800000"), [&](bool ok, int, int, int) { answers += ok ? 1 : 0; });
    ASSERT_TRUE(waitFor([&] { return answers == 2; }));
    // One request for each ask: the second did not wait for the slow reply that was already on its
    // way.
    EXPECT_EQ(server.requestCount(), 2);
}

// The first caller's answer ends the login: the reply belongs to it, so the
// callers after it get a failure, as each would have alone.
TEST_F(QuoteHttpTest, ALogoutInTheFirstCallersAnswerReachesNoLaterCaller)
{
    http->setRequestHeaders({{QStringLiteral("X-uin"), QStringLiteral("1")}});
    std::optional<bool> second;
    // The logout happens inside the first answer, between the two callers of one reply. The
    // session therefore has to be checked again before each caller, not once per reply.
    http->fetchQuote({QStringLiteral("hk00700")}, [&](bool, QList<ZRQuoteTick>) { http->clearRequestHeaders(); });
    http->fetchQuote({QStringLiteral("hk00700")}, [&](bool ok, QList<ZRQuoteTick>) { second = ok; });
    ASSERT_TRUE(waitFor([&] { return second.has_value(); }));
    EXPECT_EQ(market.callsTo("/market/v1/secu/quote").size(), 1);
    EXPECT_FALSE(*second) << "the ended login's answer reached the second caller";
    // The second caller's failure carries its own text, so it can be told from a network or server
    // error.
    EXPECT_EQ(http->lastErrorText(), QStringLiteral("session changed"));
}

// A timer that falls due while the first ask's handler still works asks in a
// later turn: its read goes out anew. (The sleep is that handler's work.)
TEST_F(QuoteHttpTest, ATimerDueDuringTheAskingHandlerAsksInALaterTurn)
{
    int answers = 0;
    QTimer timer;
    timer.setSingleShot(true);
    // Shorter than the 10 ms sleep below, so the timer is already due when the handler returns and
    // its ask follows with hardly a gap.
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        http->fetchUpDown(QStringLiteral("hk800000"), [&](bool, int, int, int) { ++answers; });
    });
    // Runs the first ask inside an event handler. Called straight from the test body, it would not
    // be part of a turn that the timer could follow.
    QTimer::singleShot(0, [&] {
        // Started before the ask, so the timer's 2 ms run out during the sleep whatever time the
        // ask itself takes.
        timer.start();
        http->fetchUpDown(QStringLiteral("hk800000"), [&](bool, int, int, int) { ++answers; });
        QThread::msleep(10);
    });
    ASSERT_TRUE(waitFor([&] { return answers == 2; }));
    EXPECT_EQ(market.callsTo("/market/v1/secu/updown").size(), 2);
}
