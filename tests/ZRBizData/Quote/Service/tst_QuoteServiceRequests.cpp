// Request operations: cache first where data is kept, else one request.
#include "QuoteServiceFixture.h"

#include "common/ZRTestLogCapture.h"

namespace {

// {"result": book} with the given numbers of levels on each side.
QByteArray bookReply(int buy, int sell, int qtTime)
{
    // Buy prices step down from 1000 and sell prices step up from 1001, so the two sides never
    // cross. bookReply(2, 1, t) gives buys at 1000 and 999 and one sell at 1001. A count of zero
    // leaves that side an empty array, which still goes into the reply.
    QJsonArray buyLevels, sellLevels;
    for (int i = 0; i < buy; ++i)
        buyLevels.append(QJsonObject{{QStringLiteral("price"), 1000 - i}, {QStringLiteral("volume"), 100}});
    for (int i = 0; i < sell; ++i)
        sellLevels.append(QJsonObject{{QStringLiteral("price"), 1001 + i}, {QStringLiteral("volume"), 100}});
    const QJsonObject book{{QStringLiteral("qtDate"), 20261216}, {QStringLiteral("qtTime"), qtTime},
                           {QStringLiteral("power"), 3},        {QStringLiteral("buyOrders"), buyLevels},
                           {QStringLiteral("sellOrders"), sellLevels}};
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), book}}).toJson(QJsonDocument::Compact);
}

// Keeps the order and the duplicates of the quotes, so comparing the result with a list of codes
// checks both.
QStringList codesOf(const QList<ZRQuoteTick> &quotes)
{
    QStringList out;
    for (const ZRQuoteTick &q : quotes)
        out.append(q.code);
    return out;
}

} // namespace

// The steps build on one another: nothing cached, then a and c cached, then b as the one miss.
// Fetching b any earlier would turn the partial case into a full hit.
TEST_F(QuoteServiceTest, QuoteListsAnswerFromTheCacheOnlyWhenEveryCodeIsThere)
{
    // Created before the first request, because the log lines are how the test tells a cache hit,
    // a partial hit and a forced refresh apart.
    ZRTestLogCapture log;
    const QString a = QStringLiteral("hk00700"), b = QStringLiteral("hk09988"), c = QStringLiteral("usAAPL");

    // An empty list is all hits.
    std::optional<QList<ZRQuoteTick>> now;
    service->requestQuote({}, [&](bool ok, QList<ZRQuoteTick> q) { if (ok) now = q; }, false);
    // There is no wait before this check, so the callback must have run inside requestQuote.
    ASSERT_TRUE(now.has_value());
    EXPECT_TRUE(now->isEmpty());
    EXPECT_TRUE(log.contains("requestQuote cache hit, 0 codes")) << log.dump();

    // Fill a and c, forced.
    bool filled = false;
    service->requestQuote({a, c}, [&](bool ok, QList<ZRQuoteTick>) { filled = ok; }, true);
    ASSERT_TRUE(waitFor([&] { return filled; }, kWaitMs));
    EXPECT_TRUE(log.contains("requestQuote forceRefresh, 2 codes"));

    // All hits: answered inside the call, duplicates kept.
    market.clearCalls();
    // Without the reset, the value left by the empty-list request would satisfy the next has_value
    // check even if the callback never ran.
    now.reset();
    // The code a is passed twice on purpose. The answer has one quote per requested entry, and the
    // log counts 3 codes, not 2 distinct ones.
    service->requestQuote({a, a, c}, [&](bool ok, QList<ZRQuoteTick> q) { if (ok) now = q; }, false);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(codesOf(*now), (QStringList{a, a, c}));
    EXPECT_TRUE(log.contains("requestQuote cache hit, 3 codes"));

    // One miss: the whole list is asked for and the server's answer is what comes back.
    std::optional<QStringList> later;
    // Two of the three codes are cached, hence missing=1. The cached quotes are not handed over
    // early: the callback stays silent until the server has answered for the whole list.
    service->requestQuote({a, b, c}, [&](bool ok, QList<ZRQuoteTick> q) { if (ok) later = codesOf(q); }, false);
    EXPECT_FALSE(later.has_value());
    EXPECT_TRUE(log.contains("requestQuote cache partial, missing=1"));
    ASSERT_TRUE(waitFor([&] { return later.has_value(); }, kWaitMs));
    EXPECT_EQ(*later, (QStringList{a, b, c}));
    // The calls were last cleared before the {a, a, c} request, so a total of one also proves that
    // the full hit sent nothing.
    ASSERT_EQ(market.callsTo("/market/v1/secu/quote").size(), 1);
    // The request carries the cached codes a and c next to the missing b, in the caller's order.
    EXPECT_EQ(market.callsTo("/market/v1/secu/quote").first().params.value(QStringLiteral("codes")).toArray(),
              QJsonArray::fromStringList({a, b, c}));

    // Brief quotes: once fetched, answered at once without a line of their own.
    bool briefsFetched = false;
    service->requestBriefQuote({a, b}, [&](bool ok, QList<ZRBriefQuote>) { briefsFetched = ok; }, false);
    ASSERT_TRUE(waitFor([&] { return briefsFetched; }, kWaitMs));
    market.clearCalls();
    // Counted after the fill has finished, so one extra line logged by the cached request below
    // would change the size and fail the test.
    const size_t lines = log.records().size();
    std::optional<int> briefs;
    service->requestBriefQuote({a, b}, [&](bool ok, QList<ZRBriefQuote> q) { if (ok) briefs = int(q.size()); }, false);
    ASSERT_TRUE(briefs.has_value());
    EXPECT_EQ(*briefs, 2);
    EXPECT_TRUE(market.calls().isEmpty());
    EXPECT_EQ(log.records().size(), lines);
}

// Here a hit is recognised by its timing: the second request of each pair is checked straight
// after the call, with no wait for the server.
TEST_F(QuoteServiceTest, SingleValuesFromTheCache)
{
    const QString code = QStringLiteral("hk00700");
    // Ticks and minutes: the first request fills the cache, the second is answered from it.
    bool ticksDone = false;
    // Only 5 ticks are asked for here. An empty list does not count as done, since it would leave
    // nothing for the cached request to return.
    service->requestTick(code, 5, [&](bool ok, QList<ZRTradeDetail> t) { ticksDone = ok && !t.isEmpty(); }, false);
    ASSERT_TRUE(waitFor([&] { return ticksDone; }, kWaitMs));
    EXPECT_EQ(market.callsTo("/market/v1/secu/tick").size(), 1);
    std::optional<qsizetype> ticks;
    // Asking for 100 after a fetch of 5 is still a hit, so the requested number does not decide
    // between cache and server. The expected size comes from getTicks with the same 100 and not
    // from a fixed figure.
    service->requestTick(code, 100, [&](bool ok, QList<ZRTradeDetail> t) { if (ok) ticks = t.size(); }, false);
    ASSERT_TRUE(ticks.has_value());
    EXPECT_EQ(*ticks, service->getTicks(code, 100).size());

    bool minutesDone = false;
    service->requestMinuteCached(code, 10, [&](bool ok, QList<ZRMinuteData> m) { minutesDone = ok && !m.isEmpty(); },
                                 false);
    ASSERT_TRUE(waitFor([&] { return minutesDone; }, kWaitMs));
    std::optional<qsizetype> minutes;
    service->requestMinuteCached(code, 10, [&](bool ok, QList<ZRMinuteData> m) { if (ok) minutes = m.size(); }, false);
    ASSERT_TRUE(minutes.has_value());
    // The whole cached series, not `num` of it.
    EXPECT_EQ(*minutes, service->getMinute(code).size());
    // Keeps the check above meaningful: with 10 or fewer cached minutes, an answer cut to the
    // requested 10 would look the same as the whole series.
    EXPECT_GT(*minutes, 10);

    // Forced: asked again.
    market.clearCalls();
    bool forced = false;
    // Ticks are cached by now, so the one call counted below can only come from the force flag.
    service->requestTick(code, 100, [&](bool ok, QList<ZRTradeDetail>) { forced = ok; }, true);
    ASSERT_TRUE(waitFor([&] { return forced; }, kWaitMs));
    EXPECT_EQ(market.callsTo("/market/v1/secu/tick").size(), 1);
}

// The deep-book rule: the longer side of the cached book must reach the depth.
TEST_F(QuoteServiceTest, DeepOrderbookDepthRule)
{
    struct Case
    {
        int buy, sell, depth;
        bool fromCache;
    };
    // 10/5 and 5/10 reach depth 10 through either side. 9/9 misses although it has 18 levels in
    // total, because the sides are not added up and the longer one has 9. The empty book misses
    // even at depth 1.
    const Case cases[] = {{10, 5, 10, true}, {5, 10, 10, true}, {9, 9, 10, false}, {0, 0, 1, false}};
    // Raised before each use, so the cases get 93000001, 93000002 and so on. Every book is thus
    // later than the one the previous case stored for the same code.
    int qtTime = 93000000;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.buy << "/" << c.sell << " depth " << c.depth);
        const QString code = QStringLiteral("hk00700");
        market.answerNext("/market/v2/secu/orderbook", bookReply(c.buy, c.sell, ++qtTime));
        bool stored = false;
        // Forced, because the previous case left a book for this code in the cache and this case
        // needs its own prepared reply to be fetched and stored.
        service->requestOrderbook(code, [&](bool ok, ZROrderbook) { stored = ok; }, true);
        ASSERT_TRUE(waitFor([&] { return stored; }, kWaitMs));
        market.clearCalls();
        bool answered = false;
        service->requestDeepOrderbook(code, c.depth, [&](bool ok, ZROrderbook) { answered = ok; });
        // Checked before any waiting: answered is true at this point only if the callback ran
        // inside the call, which is what an answer from the cache looks like.
        EXPECT_EQ(answered, c.fromCache);
        // Returns at once after a hit. After a miss it lets the reply arrive while the local flag
        // that the callback writes to still exists.
        ASSERT_TRUE(waitFor([&] { return answered; }, kWaitMs));
        EXPECT_EQ(market.callsTo("/market/v1/secu/deeporderbook").size(), c.fromCache ? 0 : 1);
    }
}

TEST_F(QuoteServiceTest, GroupQuoteAlwaysAsksAndAnnouncesOnlyBrokers)
{
    struct Case
    {
        const char *code;
        bool fail;
        bool announced;
    };
    // The three outcomes are a quote with brokers, which is announced as bq, a successful US quote
    // that announces nothing, and a failed request that announces nothing either.
    const Case cases[] = {{"hk00700", false, true}, {"usAAPL", false, false}, {"hk00005", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        events.clear();
        market.clearCalls();
        // The failure is used up by the first request of the case. The repeat further down ignores
        // its result and matters only for the call count.
        if (c.fail)
            market.failNext("/market/v2/group/quote", ZRTestMarketService::Failure::RpcError, 1001, "busy");
        std::optional<bool> result;
        service->requestGroupQuote(code, [&](bool ok, ZRGroupQuote) { result = ok; }, false);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }, kWaitMs));
        EXPECT_EQ(*result, !c.fail);
        // Two of the cases expect no announcement, and an absence cannot be waited for by
        // condition, so pending work gets time to finish before the check.
        settle();
        EXPECT_EQ(announced(QStringLiteral("bq"), 1, {code}), c.announced);
        // Asked again although the quote is cached now.
        bool again = false;
        service->requestGroupQuote(code, [&](bool, ZRGroupQuote) { again = true; }, false);
        ASSERT_TRUE(waitFor([&] { return again; }, kWaitMs));
        // Two requests without the force flag make two calls, so a cached group quote does not
        // save the second one.
        EXPECT_EQ(market.callsTo("/market/v2/group/quote").size(), 2);
    }
}

TEST_F(QuoteServiceTest, MarketStatusFromTheCacheOrTheServer)
{
    std::optional<bool> empty;
    // Without the force flag an empty list succeeds inside the call with an empty answer. With the
    // flag, as in the next request, the same empty list is reported as a failure.
    service->requestMarketStatus({}, [&](bool ok, QList<ZRMarketStatus> l) { empty = ok && l.isEmpty(); }, false);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(*empty);
    std::optional<bool> forcedEmpty;
    service->requestMarketStatus({}, [&](bool ok, QList<ZRMarketStatus>) { forcedEmpty = ok; }, true);
    ASSERT_TRUE(waitFor([&] { return forcedEmpty.has_value(); }, kWaitMs));
    EXPECT_FALSE(*forcedEmpty);

    std::optional<qsizetype> fetched;
    service->requestMarketStatus({QStringLiteral("hk"), QStringLiteral("us")},
                                 [&](bool ok, QList<ZRMarketStatus> l) { if (ok) fetched = l.size(); }, false);
    ASSERT_TRUE(waitFor([&] { return fetched.has_value(); }, kWaitMs));
    EXPECT_EQ(*fetched, 2);
    market.clearCalls();
    std::optional<qsizetype> cached;
    // Both markets are cached, in another order and with us repeated. The answer has 3 entries,
    // one per requested code and not one per distinct market.
    service->requestMarketStatus({QStringLiteral("us"), QStringLiteral("hk"), QStringLiteral("us")},
                                 [&](bool ok, QList<ZRMarketStatus> l) { if (ok) cached = l.size(); }, false);
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(*cached, 3);
    EXPECT_TRUE(market.calls().isEmpty());
}

// Statuses fetched are handed to the session-change announcement.
TEST_F(QuoteServiceTest, FetchedMarketStatusAnnouncesASessionChange)
{
    QList<QJsonObject> changes;
    QObject context;
    // The context object identifies this binding for the unBind at the end. The handler writes to
    // the local list by reference, so the binding must not outlive the test body.
    IZRMessageDispatch::bind(
        kZRMsg_MarketSessionChanged,
        [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            changes.append(QJsonDocument::fromJson(QByteArray::fromStdString(body->exdata())).object());
        },
        &context);
    // Forced, so each call reads the status just set on the test server and not the one cached by
    // the fetch before.
    const auto fetch = [&] {
        bool done = false;
        service->requestMarketStatus({QStringLiteral("us")}, [&](bool, QList<ZRMarketStatus>) { done = true; }, true);
        ASSERT_TRUE(waitFor([&] { return done; }, kWaitMs));
    };
    // The first fetch gives the service a known session to change from. It must not announce a
    // change itself, because the checks below read the first recorded change and expect the night
    // session in it.
    market.data().setMarketStatus(QStringLiteral("us"), QStringLiteral("US_PRE_OPEN"), 2);
    fetch();
    market.data().setMarketStatus(QStringLiteral("us"), QStringLiteral("US_NIGHT_TRADING"), 1);
    fetch();
    ASSERT_TRUE(waitFor([&] { return !changes.isEmpty(); }, kWaitMs));
    EXPECT_EQ(changes.first().value(QStringLiteral("market")).toString(), QStringLiteral("us"));
    EXPECT_EQ(changes.first().value(QStringLiteral("new")).toString(), QStringLiteral("夜盘"));
    EXPECT_TRUE(announced(QStringLiteral("mkt"), 3, {"us"}));
    // Puts the market back to the pre-open status so that the night session does not stay behind
    // in the test data.
    market.data().setMarketStatus(QStringLiteral("us"), QStringLiteral("US_PRE_OPEN"), 2);
    IZRMessageDispatch::unBind(&context);
}

TEST_F(QuoteServiceTest, BrokerNamesLoadOnceForEveryWaiter)
{
    QList<int> results;
    // Each waiter adds its own number, 1, 2 or 3 on success and ten times that on failure, so one
    // list shows who was answered, in which order and with what result.
    service->ensureBrokerNames([&](bool ok) { results.append(ok ? 1 : 10); });
    service->ensureBrokerNames([&](bool ok) { results.append(ok ? 2 : 20); });
    // An empty callback is accepted and adds no result, which is why four calls lead to three
    // entries.
    service->ensureBrokerNames({});
    service->ensureBrokerNames([&](bool ok) { results.append(ok ? 3 : 30); });
    ASSERT_TRUE(waitFor([&] { return results.size() == 3; }, kWaitMs));
    EXPECT_EQ(results, (QList<int>{1, 2, 3}));
    // The later calls arrive while the first load is still running and join it, so four calls cost
    // one request.
    EXPECT_EQ(market.callsTo("/market/v1/broker/name").size(), 1);
    // Loaded: answered at once, no request.
    bool now = false;
    service->ensureBrokerNames([&](bool ok) { now = ok; });
    EXPECT_TRUE(now);
    EXPECT_EQ(market.callsTo("/market/v1/broker/name").size(), 1);
    EXPECT_EQ(service->brokerName(QStringLiteral("1001")), QStringLiteral("经纪1001"));
}

TEST_F(QuoteServiceTest, FailedBrokerNameLoadAnswersEveryWaiterAndLoadsAgainNextTime)
{
    // A single failure is prepared for two waiters. Both get false only because they share one
    // request; a second request would not have met the failure.
    market.failNext("/market/v1/broker/name", ZRTestMarketService::Failure::RpcError, 1001, "busy");
    QList<bool> results;
    for (int i = 0; i < 2; ++i)
        service->ensureBrokerNames([&](bool ok) { results.append(ok); });
    ASSERT_TRUE(waitFor([&] { return results.size() == 2; }, kWaitMs));
    EXPECT_EQ(results, (QList<bool>{false, false}));
    EXPECT_TRUE(service->brokerName(QStringLiteral("1001")).isEmpty());

    bool loaded = false;
    service->ensureBrokerNames([&](bool ok) { loaded = ok; });
    ASSERT_TRUE(waitFor([&] { return loaded; }, kWaitMs));
    // The failed load plus the new one. A failure is not kept as a finished load, so the next
    // caller starts again.
    EXPECT_EQ(market.callsTo("/market/v1/broker/name").size(), 2);
}

TEST_F(QuoteServiceTest, BrokerNameFollowsTheLanguageAtLookup)
{
    // Broker 7 has no English name, broker 8 no Traditional Chinese one, and the last entry has no
    // id. Together they cover the fallbacks and the lookup of an empty id.
    market.answerNext("/market/v1/broker/name", R"({"result":{"list":[
        {"id":"7","zhCn":"简七","zhTc":"繁七","en":""},
        {"id":"8","zhCn":"简八","zhTc":"","en":"Eight"},
        {"id":"","zhCn":"no id"}]}})");
    bool loaded = false;
    service->ensureBrokerNames([&](bool ok) { loaded = ok; });
    ASSERT_TRUE(waitFor([&] { return loaded; }, kWaitMs));

    struct Case
    {
        EnZRLanguage language;
        const char *id;
        QString name;
    };
    // A missing translation falls back to the Simplified Chinese name: 7 in English gives 简七, and
    // 8 in Traditional Chinese gives 简八. The unknown id 9 and the empty id give an empty string,
    // so the entry without an id cannot be found.
    const Case cases[] = {
        {kZRLangZhCn, "7", QStringLiteral("简七")}, {kZRLangZhTc, "7", QStringLiteral("繁七")},
        {kZRLangEn, "7", QStringLiteral("简七")},   {kZRLangZhCn, "8", QStringLiteral("简八")},
        {kZRLangZhTc, "8", QStringLiteral("简八")}, {kZRLangEn, "8", QStringLiteral("Eight")},
        {kZRLangEn, "9", QString()},               {kZRLangEn, "", QString()},
    };
    for (const Case &c : cases) {
        // The language changes after the one load and no further load is started, so the names of
        // all three languages must be kept and chosen at lookup.
        IZRLang::switchLanguage(c.language);
        EXPECT_EQ(service->brokerName(QString::fromLatin1(c.id)), c.name) << c.id << " in " << int(c.language);
    }
    // The language is set through a static call and is not part of the service, so it is put back
    // for whatever runs next.
    IZRLang::switchLanguage(kZRLangZhCn);
}

TEST_F(QuoteServiceTest, LastWatchListErrorIsTheLastFailure)
{
    // The server holds its list under 3 while the upload below carries 2. The test server refuses
    // that upload with code 303002.
    market.setWatchList(3, QStringLiteral("[]"));
    std::optional<bool> uploaded;
    service->postWatchList(QStringLiteral("[]"), 2, [&](bool ok, qint64) {
        uploaded = ok;
        // Read inside the failed callback, as the synchroniser does.
        EXPECT_TRUE(service->lastWatchListError().contains(QStringLiteral("code=303002")));
    });
    ASSERT_TRUE(waitFor([&] { return uploaded.has_value(); }, kWaitMs));
    EXPECT_FALSE(*uploaded);

    // This failure has nothing to do with the watch list, yet it replaces the stored error. A
    // caller that wants the upload's own error must therefore read it before another request
    // fails.
    market.failNext("/market/v1/secu/quote", ZRTestMarketService::Failure::RpcError, 1234, "busy");
    std::optional<bool> quoted;
    service->requestQuote({QStringLiteral("hk00700")}, [&](bool ok, QList<ZRQuoteTick>) { quoted = ok; }, true);
    ASSERT_TRUE(waitFor([&] { return quoted.has_value(); }, kWaitMs));
    EXPECT_FALSE(*quoted);
    EXPECT_TRUE(service->lastWatchListError().contains(QStringLiteral("code=1234")));
    EXPECT_FALSE(service->lastWatchListError().contains(QStringLiteral("303002")));
}

// Fixed-path requests go out on their path with their arguments.
TEST_F(QuoteServiceTest, PathRequests)
{
    struct Case
    {
        const char *path;
        std::function<void(ZRQuoteDataService &, IZRQuoteDataService::JsonCallback)> send;
        QJsonObject params;
    };
    // Each row pairs a call with the path and the exact arguments it must produce. The spread
    // table takes none, so its expected object is empty, and the raw deep book passes the caller's
    // object on unchanged.
    const Case cases[] = {
        {"/info/v1/brokerHold/topTrade",
         [](ZRQuoteDataService &s, auto cb) { s.requestStockBrokerHold(QStringLiteral("hk00700"), QStringLiteral("1"), cb); },
         {{QStringLiteral("code"), QStringLiteral("hk00700")}, {QStringLiteral("type"), QStringLiteral("1")}}},
        {"/market/v1/quote/spread", [](ZRQuoteDataService &s, auto cb) { s.requestSpreadTable(cb); }, {}},
        {"/market/v1/forexPrice",
         [](ZRQuoteDataService &s, auto cb) { s.requestForexPrice({QStringLiteral("USDHKD")}, cb); },
         {{QStringLiteral("codes"), QJsonArray{QStringLiteral("USDHKD")}}}},
        {"/market/v1/tradeCountRank",
         [](ZRQuoteDataService &s, auto cb) { s.requestTradeCountRank(QStringLiteral("hot"), cb); },
         {{QStringLiteral("category"), QStringLiteral("hot")}}},
        {"/market/v1/secu/deeporderbook",
         [](ZRQuoteDataService &s, auto cb) { s.requestDeepOrderbookRaw({{QStringLiteral("code"), QStringLiteral("hk00700")}}, cb); },
         {{QStringLiteral("code"), QStringLiteral("hk00700")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        market.clearCalls();
        bool answered = false;
        // Success is ignored, since the test is about what was sent. The wait only makes sure the
        // exchange is over before the calls are read.
        c.send(*service, [&](bool, QJsonValue) { answered = true; });
        ASSERT_TRUE(waitFor([&] { return answered; }, kWaitMs));
        // An assertion and not an expectation, because first() on an empty list in the next line
        // would be undefined.
        ASSERT_EQ(market.callsTo(c.path).size(), 1);
        EXPECT_EQ(market.callsTo(c.path).first().params, c.params);
    }
}

TEST_F(QuoteServiceTest, MarketRequestsFollowNoRedirectToAnotherOrigin)
{
    ZRTestHttpServer other; // another origin: same machine, another port
    ASSERT_TRUE(other.listen());
    // A client may follow a 302 with GET, while a 307 keeps the original method. Both are routed
    // to a valid reply, so a redirect that is followed would succeed and be counted, not end in a
    // missing page.
    for (const char *method : {"GET", "POST"})
        other.route(method, "/landing", [](const ZRTestHttpRequest &) {
            return ZRTestHttpReply::text(200, R"({"result":[]})", "application/json");
        });
    logIn();
    for (const int status : {302, 307}) {
        SCOPED_TRACE(status);
        server.enqueue(ZRTestHttpReply::text(status, "").withHeader("Location", other.url("/landing")),
                       "/market/v1/secu/quote");
        std::optional<bool> answered;
        // Forced, so that the request meets the queued redirect whatever the cache holds.
        service->requestQuote({QStringLiteral("hk00700")}, [&](bool ok, const QList<ZRQuoteTick> &) { answered = ok; },
                              true);
        ASSERT_TRUE(waitFor([&] { return answered.has_value(); }, kWaitMs));
        // The redirect is reported to the caller as a failed request and not as an empty list of
        // quotes.
        EXPECT_FALSE(*answered);
        EXPECT_EQ(other.requestCount(), 0) << "the session and the uin cookie stay home";
    }
}
