/*
 * Drives ZRWatchListRepository against a fake quote service and checks what it emits, calls and
 * logs. The push tests send a JSON body through the message dispatch, directly or by the fake's
 * postPush, and then look at the repository's two signals or at the captured log lines. The later
 * tests call the repository and compare its callbacks and ids with the calls the fake recorded. A
 * fake has to exist before the repository subscribes, because without a service the repository
 * keeps no codes. Log tests read time from a clock they advance by hand, so the order of pushes,
 * advances and writeEnded calls decides which lines appear.
 */
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"

#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestLogClock.h"

#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Fake = ZRFakeQuoteDataService;

// Works on its own copy, for comparisons where the order of codes is not part of the expectation.
// Duplicates stay, so a code hit twice still shows as two entries.
QStringList sorted(QStringList codes)
{
    codes.sort();
    return codes;
}

// A repository subscribed to codes on the fake service.
struct SubscribedRepository
{
    // The body runs after both members are constructed, so the service is already there when the
    // codes are subscribed.
    explicit SubscribedRepository(const QStringList &codes) { repository.setBriefCodes(codes); }
    // Must stay declared before the repository: members are destroyed in reverse order, and the
    // repository's destructor still sends an unsubscribe to the fake.
    Fake fake;
    ZRWatchListRepository repository;
};

} // namespace

TEST(WatchListRepository, PushTable)
{
    const struct
    {
        const char *name;
        QStringList subscribed;
        // Raw bytes rather than a parsed value, so that broken JSON, a bare number and a single
        // object can be cases too.
        QByteArray body;
        // How often marketStatusUpdated must fire for the one message; it does not depend on any
        // code being subscribed.
        int marketSignals;
        QStringList hits; // sorted; empty: no briefQuotesUpdated
    } cases[] = {
        {"qt without codes hits every subscribed code", {"hk1", "us2"},
         Fake::pushJson({{QStringLiteral("qt"), {}}}), 0, {"hk1", "us2"}},
        {"mkt and mqt in one array", {"hk1"},
         Fake::pushJson({{QStringLiteral("mkt"), {QStringLiteral("hk")}}, {QStringLiteral("mqt"), {QStringLiteral("hk1")}}}),
         1, {"hk1"}},
        {"only unsubscribed codes", {"hk1"}, Fake::pushJson({{QStringLiteral("mqt"), {QStringLiteral("us9")}}}), 0, {}},
        {"nothing subscribed: no hits, mkt still", {},
         Fake::pushJson({{QStringLiteral("qt"), {}}, {QStringLiteral("mkt"), {}}}), 1, {}},
        {"a code listed twice counts twice", {"hk1"},
         Fake::pushJson({{QStringLiteral("mqt"), {QStringLiteral("hk1"), QStringLiteral("hk1")}}}), 0, {"hk1", "hk1"}},
        {"one object", {"hk1"}, R"({"topic":"mqt","codes":["hk1"]})", 0, {"hk1"}},
        {"other topics", {"hk1"}, Fake::pushJson({{QStringLiteral("ob"), {QStringLiteral("hk1")}}}), 0, {}},
        {"not JSON", {"hk1"}, "[{\"topic\":\"qt\"", 0, {}},
        {"a number", {"hk1"}, "42", 0, {}},
        {"odd code lists", {"hk1"}, R"([{"topic":"mqt","codes":"hk1"},{"topic":"mqt","codes":[1,null,{"a":1}]}, 7])", 0,
         {"hk1"}}, // a code list that is not an array counts as empty
    };
    for (const auto &c : cases) {
        // A new fake and repository for each case, so no subscription or logged state carries over
        // to the next one.
        SubscribedRepository s(c.subscribed);
        QSignalSpy market(&s.repository, &ZRWatchListRepository::marketStatusUpdated);
        QSignalSpy quotes(&s.repository, &ZRWatchListRepository::briefQuotesUpdated);
        // The two spies count their signals separately and cannot tell which came first; this list
        // records 1 for market and 2 for quotes in the order they arrive.
        QList<int> order;
        QObject::connect(&s.repository, &ZRWatchListRepository::marketStatusUpdated, [&] { order << 1; });
        QObject::connect(&s.repository, &ZRWatchListRepository::briefQuotesUpdated, [&] { order << 2; });
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(c.body.toStdString());
        // The handlers have run when this returns, which is why the counts can be read below
        // without an event loop.
        IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
        EXPECT_EQ(market.count(), c.marketSignals) << c.name;
        // At most one signal per message, however many entries its array holds. It asserts because
        // at(0) below needs an element.
        ASSERT_EQ(quotes.count(), c.hits.isEmpty() ? 0 : 1) << c.name;
        // For the odd code lists the expected result is a single hk1: the string in place of an
        // array counts as empty and so hits the subscribed code, while the number, null and object
        // in the second list and the bare 7 add nothing.
        if (!c.hits.isEmpty())
            EXPECT_EQ(sorted(quotes.at(0).at(0).toStringList()), c.hits) << c.name;
        // Holds for the case with mkt and mqt in one array: listeners must hear of the market
        // status before the quotes, so the order is 1, 2.
        if (c.marketSignals && !c.hits.isEmpty())
            EXPECT_EQ(order, QList<int>({1, 2})) << c.name;
    }
}

TEST(WatchListRepository, PushThroughTheFakesDispatchAndItsLog)
{
    ZRTestLogCapture log;
    {
        // Nothing subscribed: no line.
        Fake fake;
        // Never given any codes, unlike the one inside SubscribedRepository, so a qt push without
        // codes finds nothing to hit.
        ZRWatchListRepository repository;
        Fake::postPush(QStringLiteral("qt"), {});
        EXPECT_FALSE(log.contains("[watchlist-push]"));
    }
    // The block above has closed, so its fake and repository are gone before this pair is created.
    SubscribedRepository s({QStringLiteral("hk1")});
    QSignalSpy quotes(&s.repository, &ZRWatchListRepository::briefQuotesUpdated);
    // A message without hits first: the one with hits turns the state and is logged.
    Fake::postPush(QStringLiteral("mqt"), {QStringLiteral("us9")});
    EXPECT_EQ(quotes.count(), 0);
    // Posted delivery reaches the repository only through the event loop. The wait below runs that
    // loop and counts only signals emitted while it waits, so a delivery made inside this call
    // would let it time out.
    Fake::postPush(QStringLiteral("mqt"), {QStringLiteral("hk1")}, EnPushEventSrc::Push, Fake::Delivery::Posted);
    ASSERT_TRUE(quotes.wait(2000));
    EXPECT_TRUE(log.contains("[watchlist-push] hit codes=1 subscribed=1"));
}

// Pushes with hits are written at most once a second and pushes without at
// most once in 30 s, each with the count of those left out once its window
// is over; a turn from one to the other is written at once.
TEST(WatchListRepository, PushLinesAreLimitedPerKindWithTheirCounts)
{
    ZRTestLogCapture log;
    // Stands in for real time, so that windows of 1 s and 30 s pass by calling advance and the
    // test never sleeps.
    ZRTestLogClock clock;
    SubscribedRepository s({QStringLiteral("hk1")});
    // Ten pushes with a hit: the first is written and opens the window, the other nine are only
    // counted.
    for (int i = 0; i < 10; ++i)
        Fake::postPush(QStringLiteral("mqt"), {QStringLiteral("hk1")});
    // The first us9 is a turn to no hits and is written at once; the second is left out and
    // becomes the first of the 30 counted at the end.
    Fake::postPush(QStringLiteral("mqt"), {QStringLiteral("us9")});
    Fake::postPush(QStringLiteral("mqt"), {QStringLiteral("us9")});
    EXPECT_EQ(log.records().size(), 2u) << log.dump();
    EXPECT_TRUE(log.contains("[watchlist-push] hit codes=1 subscribed=1 market=false qt=false")) << log.dump();
    EXPECT_TRUE(log.contains("[watchlist-push] hit codes=0 subscribed=1 market=false qt=false")) << log.dump();
    // One second, as the summary line below reports it. That ends the window of pushes with hits,
    // but not the 30 s one of pushes without.
    clock.advance(zr::ZRLogRateLimit::kWindowMs);
    // Left-out counts are written only when this is called after a window has ended. Here it adds
    // the summary of nine and nothing for the idle pushes, which makes three records.
    zr::ZRLogRateLimit::shared().writeEnded(&log);
    EXPECT_TRUE(log.contains("[watchlist-push] hit codes=1 subscribed=1 market=false qt=false (repeated 9 times in "
                             "the last 1 s, not written)"))
        << log.dump();
    EXPECT_EQ(log.records().size(), 3u) << log.dump();

    // Idle pushes go on, one a second: nothing more until 30 s after the
    // first was written, then the count of all left out.
    for (int second = 1; second < 30; ++second) {
        Fake::postPush(QStringLiteral("mqt"), {QStringLiteral("us9")});
        // Stops 1 ms short of the window's end: 1000 ms from above, 28 steps of 1000 ms and one of
        // 999 ms make 29999 ms since the first idle line.
        clock.advance(second < 29 ? 1000 : 999);
        zr::ZRLogRateLimit::shared().writeEnded(&log);
    }
    EXPECT_EQ(log.records().size(), 3u) << log.dump();
    // Reaches exactly 30000 ms, at which the window counts as over.
    clock.advance(1);
    zr::ZRLogRateLimit::shared().writeEnded(&log);
    EXPECT_EQ(log.records().size(), 4u) << log.dump();
    // Thirty is the one push left out before the loop plus the 29 sent inside it.
    EXPECT_TRUE(log.contains("[watchlist-push] hit codes=0 subscribed=1 market=false qt=false (repeated 30 times in "
                             "the last 30 s, not written)"))
        << log.dump();
}

// Each turn from pushes with hits to pushes without or back is written at
// once, even while the 30 s window of pushes without hits is still open.
TEST(WatchListRepository, EveryTurnOfThePushesIsWrittenAtOnce)
{
    ZRTestLogCapture log;
    ZRTestLogClock clock;
    SubscribedRepository s({QStringLiteral("hk1")});
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        const bool hit = turn % 2 == 1; // none, hits, none, hits
        const QString code = hit ? QStringLiteral("hk1") : QStringLiteral("us9");
        // Read anew in every turn, since writeEnded at the end of a turn with hits adds a summary
        // line of its own.
        const std::size_t before = log.records().size();
        Fake::postPush(QStringLiteral("mqt"), {code});
        // Exactly one more record: on a turn back, the count of the pushes left out earlier is
        // part of the same line and not a second one.
        ASSERT_EQ(log.records().size(), before + 1) << log.dump();
        EXPECT_NE(log.records().back().text.find("[watchlist-push] hit codes=" + std::string(hit ? "1" : "0")),
                  std::string::npos)
            << log.dump();
        // The pushes after the turn are folded into their kind's window.
        for (int i = 0; i < 3; ++i)
            Fake::postPush(QStringLiteral("mqt"), {code});
        EXPECT_EQ(log.records().size(), before + 1) << log.dump();
        // Longer than the 1 s window of hits and far shorter than the 30 s window of pushes
        // without, so only the former ends between turns.
        clock.advance(2000);
        zr::ZRLogRateLimit::shared().writeEnded(&log);
    }
    // The turn back to no hits carried the count its window had so far.
    EXPECT_TRUE(log.contains("[watchlist-push] hit codes=0 subscribed=1 market=false qt=false (repeated 3 times in "
                             "the last 30 s, not written)"))
        << log.dump();
}

TEST(WatchListRepository, SaveResults)
{
    // Kind 2 follows from the text code=303002 alone. The match is case-sensitive and does not
    // look at what follows, so 3030021 gives 2 as well, while CODE=303002, another code or an
    // empty error gives 3.
    const struct
    {
        const char *error;
        int kind;
    } cases[] = {{"code=303002 version conflict", 2}, {"code=3030021 more digits", 2},
                 {"code=302000 watchlist not found", 3}, {"CODE=303002 version conflict", 3}, {"", 3}};
    for (const auto &c : cases) {
        Fake fake;
        fake.requests().setFailing(QStringLiteral("postWatchList"));
        fake.setLastWatchListError(QString::fromLatin1(c.error));
        ZRWatchListRepository repository;
        // Empty until the callback runs, which tells a callback that never came from a result with
        // default values.
        std::optional<ZRWatchListRepository::SaveResult> result;
        // The callback must come before this call returns: the result is checked on the next line,
        // and the lambda writes to a local by reference.
        repository.saveWatchList(QStringLiteral("[]"), 3, [&](const ZRWatchListRepository::SaveResult &r) { result = r; });
        ASSERT_TRUE(result) << c.error;
        EXPECT_FALSE(result->ok);
        // A failed save reports version 0, not the 3 that was passed in.
        EXPECT_EQ(result->version, 0);
        EXPECT_EQ(result->kind, c.kind) << c.error;
        EXPECT_EQ(result->message, QString::fromLatin1(c.error));
    }
    {
        // Saved: the server's version, no message; no callback still uploads.
        Fake fake;
        // The stored version is 4, and the save below passes the same 4, so it is accepted and
        // answered with 5.
        fake.setWatchList(QStringLiteral("[]"), 4);
        ZRWatchListRepository repository;
        std::optional<ZRWatchListRepository::SaveResult> result;
        repository.saveWatchList(QStringLiteral("[1]"), 4, [&](const ZRWatchListRepository::SaveResult &r) { result = r; });
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->ok);
        EXPECT_EQ(result->version, 5);
        EXPECT_EQ(result->kind, 0);
        EXPECT_TRUE(result->message.isEmpty());
        // Passes an empty std::function, which would throw if called, so the repository has to
        // test it first. The version is the 5 returned by the save before.
        repository.saveWatchList(QStringLiteral("[2]"), 5, {});
        EXPECT_EQ(fake.watchListGroups(), QLatin1String("[2]"));
    }
    // No service: kind 1 at once; the other operations answer empty.
    ZRWatchListRepository repository;
    // The fakes above lived in scopes that have ended, which is what leaves this repository
    // without a service.
    std::optional<ZRWatchListRepository::SaveResult> result;
    repository.saveWatchList(QStringLiteral("[]"), 1, [&](const ZRWatchListRepository::SaveResult &r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, 1);
    EXPECT_EQ(result->message, QLatin1String("IZRQuoteDataService unavailable"));
    // Starts as true so that the check fails when the callback is never called; it turns false
    // only on a failed answer with empty groups. The same goes for briefOk below.
    bool fetched = true;
    repository.fetchWatchList(-1, [&](bool ok, ZRWatchListGroups groups) { fetched = ok || !groups.groupsRaw.isEmpty(); });
    EXPECT_FALSE(fetched);
    bool briefOk = true;
    repository.requestBriefQuotes({QStringLiteral("hk1")}, [&](bool ok, QList<ZRBriefQuote>) { briefOk = ok; }, false);
    EXPECT_FALSE(briefOk);
    EXPECT_FALSE(repository.briefQuote(QStringLiteral("hk1")));
    // Without a service the codes are not remembered either, so briefCodes never claims a
    // subscription that was not made.
    repository.setBriefCodes({QStringLiteral("hk1")});
    EXPECT_TRUE(repository.briefCodes().isEmpty());
}

TEST(WatchListRepository, SubscriptionsSendOnlyDifferences)
{
    Fake fake;
    // Held by pointer so that the destructor can be run inside the test while the fake is still
    // there to record its call.
    auto repository = std::make_unique<ZRWatchListRepository>();
    // The duplicate a is dropped before anything is sent: one call with two codes.
    repository->setBriefCodes({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")});
    ASSERT_EQ(fake.callsOf(QStringLiteral("subscribeBriefQuote")).size(), 1);
    const ZRFakeCall first = fake.callsOf(QStringLiteral("subscribeBriefQuote")).at(0);
    EXPECT_EQ(sorted(first.codes), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    // In the list's order, as the rows ask for their first quotes.
    EXPECT_EQ(first.codes, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(first.tag, QLatin1String("ZRWatchListRepository:brief"));
    EXPECT_EQ(repository->briefCodes().size(), 2);
    // Zero means that no subscription is held; a real id is never zero and stays the same while
    // codes come and go.
    const quint64 id = repository->subscriberId();
    EXPECT_NE(id, 0u);

    fake.clearCalls();
    // The same set in another order is no difference, so the service must not be called at all.
    repository->setBriefCodes({QStringLiteral("b"), QStringLiteral("a")});
    EXPECT_TRUE(fake.calls().isEmpty());

    // From a, b to b, c: a is released first, then c is added under the same id, and b appears in
    // neither call.
    repository->setBriefCodes({QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_EQ(fake.calls().size(), 2);
    EXPECT_EQ(fake.calls().at(0).op, QLatin1String("unsubscribeBriefQuote"));
    EXPECT_EQ(fake.calls().at(0).codes, QStringList({QStringLiteral("a")}));
    EXPECT_EQ(fake.calls().at(1).codes, QStringList({QStringLiteral("c")}));
    EXPECT_EQ(fake.calls().at(1).subscriberId, id);

    fake.clearCalls();
    // An empty set releases the remaining codes in one call and gives up the id.
    repository->setBriefCodes({});
    EXPECT_EQ(repository->subscriberId(), 0u);
    ASSERT_EQ(fake.callsOf(QStringLiteral("unsubscribeBriefQuote")).size(), 1);
    EXPECT_EQ(sorted(fake.callsOf(QStringLiteral("unsubscribeBriefQuote")).at(0).codes),
              QStringList({QStringLiteral("b"), QStringLiteral("c")}));

    // A new set: a new id, tagged again.
    fake.clearCalls();
    repository->setBriefCodes({QStringLiteral("d")});
    EXPECT_EQ(fake.callsOf(QStringLiteral("generateSubscriberId")).size(), 1);
    EXPECT_EQ(fake.callsOf(QStringLiteral("setSubscriberTag")).size(), 1);
    EXPECT_NE(repository->subscriberId(), id);

    // Clearing with id 0 calls nothing; the destructor releases what is held.
    repository->clearBriefCodes();
    fake.clearCalls();
    repository->clearBriefCodes();
    EXPECT_TRUE(fake.calls().isEmpty());
    repository->setBriefCodes({QStringLiteral("e")});
    // Read before the reset, as the repository is gone by the time the recorded call is compared.
    const quint64 last = repository->subscriberId();
    fake.clearCalls();
    repository.reset();
    ASSERT_EQ(fake.calls().size(), 1);
    EXPECT_EQ(fake.calls().at(0).op, QLatin1String("unsubscribeBriefQuote"));
    EXPECT_EQ(fake.calls().at(0).subscriberId, last);
}

TEST(WatchListRepository, CacheReadsAndMarketRequests)
{
    Fake fake;
    ZRWatchListRepository repository;
    ZRMarketStatus status;
    status.market = QStringLiteral("us");
    fake.setMarketStatus(QStringLiteral("us"), status);
    EXPECT_TRUE(repository.marketStatus(QStringLiteral("us")));
    // A null market name yields no status, even though one is stored for us.
    EXPECT_FALSE(repository.marketStatus(QString()));
    // An empty list must not turn into a request with no markets.
    repository.refreshMarketStatus({});
    EXPECT_TRUE(fake.callsOf(QStringLiteral("requestMarketStatus")).isEmpty());
    // Both markets travel in one request, and it carries the force flag.
    repository.refreshMarketStatus({QStringLiteral("hk"), QStringLiteral("us")});
    ASSERT_EQ(fake.callsOf(QStringLiteral("requestMarketStatus")).size(), 1);
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestMarketStatus")).at(0).param(QStringLiteral("force")).toBool(), true);
    EXPECT_TRUE(repository.sessionSlice(QStringLiteral("usX")).isEmpty());

    ZRBriefQuote brief;
    brief.code = QStringLiteral("hk1");
    brief.price = 100;
    fake.setBriefQuote(QStringLiteral("hk1"), brief);
    ASSERT_TRUE(repository.briefQuote(QStringLiteral("hk1")));
    EXPECT_EQ(repository.briefQuote(QStringLiteral("hk1"))->price, 100);
    // Becomes true only if the callback runs before the request returns, reports success and
    // brings exactly one quote.
    bool answered = false;
    repository.requestBriefQuotes({QStringLiteral("hk1")}, [&](bool ok, QList<ZRBriefQuote> list) {
        answered = ok && list.size() == 1;
    }, true);
    EXPECT_TRUE(answered);
}
