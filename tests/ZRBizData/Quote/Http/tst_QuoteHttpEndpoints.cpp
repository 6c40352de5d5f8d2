/*
 * Checks which path and parameters the manager sends for a request, how it turns the reply into
 * values, and what it leaves in the cache. A test either queues a canned reply or a failure for a
 * path, or lets the market service answer from its own data. It then sends through ask and
 * compares the callback's value with the recorded calls and the cache. A queued reply is used up
 * by the next request to that path, so it must be queued right before the request it is meant for.
 * The fixture is built anew for each test, so cache entries and recorded calls do not carry over.
 */
#include "QuoteHttpFixture.h"

#include "ZRBizData/Quote/Http/ZRQuotePathSlots.h"

#include <QJsonDocument>

using Quotes = QList<ZRQuoteTick>;
using Statuses = QList<ZRMarketStatus>;

TEST_F(QuoteHttpTest, FetchQuoteFilesEachElementUnderItsOwnCode)
{
    // The server leaves out one code and answers the others in another order.
    QJsonObject aapl = market.data().quote(QStringLiteral("usAAPL"));
    QJsonObject tencent = market.data().quote(QStringLiteral("hk00700"));
    QJsonObject nameless{{QStringLiteral("name"), QStringLiteral("no code")}};
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("result"), QJsonArray{aapl, tencent}}}).toJson();
    market.answerNext("/market/v1/secu/quote", body);
    // Asked in the order hk00700, hk09988, usAAPL, answered as usAAPL, hk00700. Filing by position
    // would put Apple's data under hk00700, so the checks below hold only if an element's own code
    // wins. The result keeps the order of the reply.
    auto got = ask<Quotes>([&](auto cb) {
        http->fetchQuote({QStringLiteral("hk00700"), QStringLiteral("hk09988"), QStringLiteral("usAAPL")}, cb);
    });
    ASSERT_TRUE(got && got->first);
    ASSERT_EQ(got->second.size(), 2);
    EXPECT_EQ(got->second[0].code, "usAAPL");
    EXPECT_EQ(got->second[0].name, "苹果");
    EXPECT_EQ(got->second[1].code, "hk00700");
    ASSERT_TRUE(cache.getQuote(QStringLiteral("hk00700")));
    EXPECT_EQ(cache.getQuote(QStringLiteral("hk00700"))->name, "腾讯控股");
    // A code the reply leaves out gets no placeholder in the cache.
    EXPECT_FALSE(cache.getQuote(QStringLiteral("hk09988")));

    // An element that names no code takes the code of its position.
    market.answerNext("/market/v1/secu/quote",
                      QJsonDocument(QJsonObject{{QStringLiteral("result"), QJsonArray{nameless}}}).toJson());
    // Two codes are asked for and one element comes back. It sits at position 0 and so becomes
    // usTSLA, while usNVDA gets no entry.
    got = ask<Quotes>([&](auto cb) { http->fetchQuote({QStringLiteral("usTSLA"), QStringLiteral("usNVDA")}, cb); });
    ASSERT_TRUE(got && got->first);
    ASSERT_EQ(got->second.size(), 1);
    EXPECT_EQ(got->second[0].code, "usTSLA");

    // The platform's own answer for every code of the directory.
    got = ask<Quotes>([&](auto cb) { http->fetchQuote(market.data().codes(), cb); });
    ASSERT_TRUE(got && got->first);
    EXPECT_EQ(got->second.size(), market.data().codes().size());
}

TEST_F(QuoteHttpTest, FetchBriefQuoteMapsSymbolsToRequestedCodes)
{
    // A code is built from the lower-cased market and the symbol, so HK and 00700 give hk00700. An
    // empty symbol falls back to rawSymbol, so US and AAPL give usAAPL. The last element has
    // neither symbol nor market and is dropped.
    const QJsonArray reply{
        QJsonObject{{"symbol", ""}, {"rawSymbol", "AAPL"}, {"mkt", "US"}, {"name", "Apple"}},
        QJsonObject{{"symbol", "00700"}, {"mkt", "HK"}, {"mktStatus", "TRADING"}},
        QJsonObject{{"symbol", "HK00005"}, {"mkt", "hk"}},
        QJsonObject{{"symbol", "TSLA"}, {"mkt", "US"}},
        QJsonObject{{"name", "no code"}},
    };
    market.answerNext("/market/v1/secu/quote",
                      QJsonDocument(QJsonObject{{QStringLiteral("result"), reply}}).toJson());
    auto got = ask<QList<ZRBriefQuote>>([&](auto cb) {
        http->fetchBriefQuote({QStringLiteral("usAAPL"), QStringLiteral("hk00700"), QStringLiteral("hk00005")}, cb);
    });
    ASSERT_TRUE(got && got->first);
    ASSERT_EQ(got->second.size(), 2); // HK00005 stays as sent and matches nothing; TSLA was not asked for
    EXPECT_EQ(got->second[0].code, "usAAPL");
    EXPECT_EQ(got->second[1].code, "hk00700");
    EXPECT_TRUE(cache.getBriefQuote(QStringLiteral("usAAPL")));
    // The brief quote also feeds the session slice, which is read separately from the brief quote
    // itself.
    ASSERT_TRUE(cache.getQuoteSessionSlice(QStringLiteral("hk00700")));
    EXPECT_EQ(cache.getQuoteSessionSlice(QStringLiteral("hk00700"))->mktStatus, "TRADING");
}

TEST_F(QuoteHttpTest, FetchGroupQuoteStoresBrokerQueueOnlyWhenItHasEntries)
{
    // The service's own answer for hk00700 carries broker entries and the one for usAAPL does not,
    // which is what separates the two cache checks.
    auto hk = ask<ZRGroupQuote>([&](auto cb) { http->fetchGroupQuote(QStringLiteral("hk00700"), cb); });
    ASSERT_TRUE(hk && hk->first);
    EXPECT_TRUE(cache.getQuote(QStringLiteral("hk00700")));
    EXPECT_TRUE(cache.getBrokerQueue(QStringLiteral("hk00700")));
    const auto call = market.callsTo("/market/v2/group/quote").value(0);
    // The parameter must be present as an empty array. A missing key would read as undefined,
    // which does not equal an empty array, and value(0) gives a default call if none was recorded,
    // so that case fails here too.
    EXPECT_EQ(call.params.value("fields"), QJsonArray());

    auto us = ask<ZRGroupQuote>([&](auto cb) { http->fetchGroupQuote(QStringLiteral("usAAPL"), cb); });
    ASSERT_TRUE(us && us->first);
    EXPECT_TRUE(cache.getQuote(QStringLiteral("usAAPL")));
    EXPECT_FALSE(cache.getBrokerQueue(QStringLiteral("usAAPL")));

    market.failNext("/market/v2/group/quote", ZRTestMarketService::Failure::RpcError, 9, QStringLiteral("x"));
    auto failed = ask<ZRGroupQuote>([&](auto cb) { http->fetchGroupQuote(QStringLiteral("hk09988"), cb); });
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->first);
}

TEST_F(QuoteHttpTest, FetchMarketStatusStoresEveryStatusBeforeCallingBack)
{
    // Written out instead of using ask, because the test also counts the callbacks and looks at
    // the cache from inside the callback.
    std::optional<std::pair<bool, Statuses>> answer;
    int callbacks = 0;
    bool storedFirst = false;
    http->fetchMarketStatus({QStringLiteral("hk"), QStringLiteral("us")}, [&](bool ok, Statuses s) {
        ++callbacks;
        // Read at the moment of the callback. After the wait the cache would be filled in either
        // order, and the check would prove nothing.
        storedFirst = cache.getMarketStatus(QStringLiteral("hk")).has_value()
            && cache.getMarketStatus(QStringLiteral("us")).has_value();
        answer.emplace(ok, s);
    });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(storedFirst);
    EXPECT_TRUE(answer->first);
    ASSERT_EQ(answer->second.size(), 2);
    // Two markets mean two requests but one callback. Their order of arrival is not part of the
    // contract, so the markets are sorted before comparing.
    const auto calls = market.callsTo("/market/v2/exchange/status");
    ASSERT_EQ(calls.size(), 2);
    QStringList asked{calls[0].params.value("mkt").toString(), calls[1].params.value("mkt").toString()};
    asked.sort();
    EXPECT_EQ(asked, QStringList({"hk", "us"}));
    // The fixed present: Hong Kong's closing auction begins, New York trades its night session.
    EXPECT_EQ(cache.getMarketStatus(QStringLiteral("hk"))->newSession, 2); // HK_AFTER_AUCTION
    EXPECT_EQ(cache.getMarketStatus(QStringLiteral("us"))->newSession, 3); // US_NIGHT_NORMAL

    // The per-market form: a null status is skipped.
    market.answerNext("/market/v2/exchange/status",
                      R"({"result":{"hk":{"status":"CLOSED","statusType":3,"qtTime":5.5},"us":{"status":null}}})");
    // The request names cn while the reply holds hk and us. The resulting status is hk, so the
    // market comes from the key in the reply and not from the request.
    auto one = ask<Statuses>([&](auto cb) { http->fetchMarketStatus({QStringLiteral("cn")}, cb); });
    ASSERT_TRUE(one && one->first);
    ASSERT_EQ(one->second.size(), 1);
    EXPECT_EQ(one->second[0].market, "hk");
    // The reply carries no newSession, so the value is worked out from the fields it does carry.
    EXPECT_EQ(one->second[0].newSession, 7);
    // The fraction is dropped: 5.5 becomes 5.
    EXPECT_EQ(one->second[0].qtTime, 5);

    // The platform's per-market form names all three markets.
    market.setStatusForm(ZRTestMarketService::StatusForm::PerMarket);
    auto all = ask<Statuses>([&](auto cb) { http->fetchMarketStatus({QStringLiteral("hk")}, cb); });
    ASSERT_TRUE(all && all->first);
    // One market asked for, three returned: the list follows the reply's keys and is not cut down
    // to the request.
    EXPECT_EQ(all->second.size(), 3);
    // Back to one status per request, which the size of 1 in the next case depends on.
    market.setStatusForm(ZRTestMarketService::StatusForm::Single);

    // One market fails, the other answers: true with what came.
    market.failNext("/market/v2/exchange/status", ZRTestMarketService::Failure::RpcError, 1, QStringLiteral("x"));
    auto half = ask<Statuses>([&](auto cb) { http->fetchMarketStatus({QStringLiteral("hk"), QStringLiteral("us")}, cb); });
    ASSERT_TRUE(half && half->first);
    EXPECT_EQ(half->second.size(), 1);

    // The trailing 2 makes both requests fail. With a single failure the call would still report
    // true, as in the case above.
    market.failNext("/market/v2/exchange/status", ZRTestMarketService::Failure::RpcError, 1, QStringLiteral("x"), 2);
    auto none = ask<Statuses>([&](auto cb) { http->fetchMarketStatus({QStringLiteral("hk"), QStringLiteral("us")}, cb); });
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->first);
    EXPECT_TRUE(none->second.isEmpty());

    // With no markets the callback runs before fetchMarketStatus returns, so the result is read
    // without waiting. The answer is false, not an empty success.
    std::optional<bool> empty;
    http->fetchMarketStatus({}, [&](bool ok, Statuses) { empty = ok; });
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(*empty);
}

TEST_F(QuoteHttpTest, TickPagesWithCursor)
{
    const QString code = QStringLiteral("hk00700");
    // An empty cursor asks for the first page and goes out as id=-1. The count of 50 is sent
    // negated, and the period Post becomes ts=post.
    auto first = ask<ZRTickPage>([&](auto cb) { http->fetchTick(code, {}, 50, ZRMinutePeriod::Post, cb); });
    ASSERT_TRUE(first && first->first);
    auto call = market.callsTo("/market/v1/secu/tick").last();
    EXPECT_EQ(call.query, "code=hk00700&count=-50&id=-1&ts=post");
    ASSERT_EQ(first->second.ticks.size(), 50);
    // The three pages bring 50, 50 and 20 ticks, 120 in all, and 71 is 120 - 50 + 1. The cursor is
    // text that has to be handed back unchanged to get the next page.
    EXPECT_EQ(first->second.cursor, "71");
    EXPECT_FALSE(first->second.reachedEnd);
    EXPECT_EQ(first->second.ticks[0].period, ZRMinutePeriod::Post);
    EXPECT_EQ(cache.getTicks(code, 1000).size(), 50); // the first page is stored

    auto second = ask<ZRTickPage>([&](auto cb) { http->fetchTick(code, first->second.cursor, 50, ZRMinutePeriod::Intraday, cb); });
    ASSERT_TRUE(second && second->first);
    EXPECT_EQ(market.callsTo("/market/v1/secu/tick").last().params.value("id").toString(), "71");
    EXPECT_EQ(second->second.ticks.size(), 50);
    // Still 50 and not 100: a page fetched with a cursor goes to the caller but leaves the cached
    // ticks as they were.
    EXPECT_EQ(cache.getTicks(code, 1000).size(), 50); // later pages are not

    auto third = ask<ZRTickPage>([&](auto cb) { http->fetchTick(code, second->second.cursor, 50, ZRMinutePeriod::Intraday, cb); });
    ASSERT_TRUE(third && third->first);
    EXPECT_EQ(third->second.ticks.size(), 20);
    // The last page is short, 20 ticks for 50 asked, and it is the one that reports the end.
    EXPECT_TRUE(third->second.reachedEnd);

    // An empty page is a success. It has no cursor to go on with and sets reachedEnd, so a caller
    // that pages until the end stops here.
    market.answerNext("/market/v1/secu/tick", R"({"result":{"data":[]}})");
    auto empty = ask<ZRTickPage>([&](auto cb) { http->fetchTick(code, {}, 50, ZRMinutePeriod::AllDay, cb); });
    ASSERT_TRUE(empty && empty->first);
    EXPECT_TRUE(empty->second.cursor.isEmpty());
    EXPECT_TRUE(empty->second.reachedEnd);
    EXPECT_EQ(market.callsTo("/market/v1/secu/tick").last().params.value("ts").toString(), "24H");
}

TEST_F(QuoteHttpTest, DayMinutesMergeSameDateDays)
{
    // Days out of date order; the first of two equal dates gives the day its fields, each
    // day's points their period from its own type.
    market.answerNext("/market/v1/day_min", R"({"result":{"min":[
        {"date":20261214,"pClose":1,"data":[{"time":930},{"time":931},{"time":932}]},
        {"date":20261215,"pClose":2,"power":3,"type":4,"data":[{"time":935},{"time":931}]},
        {"date":20261213,"data":"none"},
        {"date":20261215,"pClose":4,"type":5,"data":[{"time":933}]}]}})");
    // The second and fourth elements share the latest date, 20261215. Their times 935, 931 and 933
    // are merged and sorted, while pClose 2 and power 3 stay from the second element, even though
    // the fourth brings pClose 4. The third element has text where an array belongs and must not
    // spoil the reply.
    auto day = ask<ZRHistoryMinData>([&](auto cb) { http->fetchDayMinute(QStringLiteral("hk00700"), 3, cb, QStringLiteral("pre")); });
    ASSERT_TRUE(day && day->first);
    EXPECT_EQ(day->second.date, 20261215);
    EXPECT_EQ(day->second.pClose, 2);
    EXPECT_EQ(day->second.power, 3);
    ASSERT_EQ(day->second.data.size(), 3);
    EXPECT_EQ(day->second.data[0].time, 931);
    EXPECT_EQ(day->second.data[1].time, 933);
    EXPECT_EQ(day->second.data[2].time, 935);
    // Type 4 gives Pre and type 5 gives Post. The point at 933 comes from the fourth element and
    // now lies between two points of the second, so the period has to be set on each point before
    // the days are merged.
    EXPECT_EQ(day->second.data[0].period, ZRMinutePeriod::Pre);
    EXPECT_EQ(day->second.data[1].period, ZRMinutePeriod::Post);
    EXPECT_EQ(day->second.data[2].period, ZRMinutePeriod::Pre);
    EXPECT_TRUE(cache.getDayMinute(QStringLiteral("hk00700"), 20261215));
    // The earlier days are kept as well, each sorted.
    const std::optional<ZRHistoryMinData> earlier = cache.getDayMinute(QStringLiteral("hk00700"), 20261214);
    ASSERT_TRUE(earlier);
    ASSERT_EQ(earlier->data.size(), 3);
    EXPECT_EQ(earlier->data[2].time, 932);
    EXPECT_EQ(earlier->pClose, 1);

    // The market is taken from the code's prefix, and case matters: hk00700 gives hk, but HK00700
    // ends up as cn, just like sh600000.
    const std::pair<const char *, const char *> markets[] = {
        {"hk00700", "hk"}, {"usAAPL", "us"}, {"sh600000", "cn"}, {"HK00700", "cn"}};
    for (const auto &[code, mkt] : markets) {
        const QString codeText = QString::fromLatin1(code);
        auto days = ask<QList<ZRHistoryMinData>>([&](auto cb) { http->fetchDayMinutes(codeText, 2, cb); });
        ASSERT_TRUE(days && days->first);
        const auto call = market.callsTo("/market/v1/day_min").last();
        EXPECT_EQ(call.params.value("market").toString(), mkt) << code;
        // No period was passed here, so ts is left out altogether instead of being sent empty.
        EXPECT_FALSE(call.params.contains("ts"));
    }

    auto minutes = ask<QList<ZRMinuteData>>([&](auto cb) { http->fetchMinute(QStringLiteral("usAAPL"), 2, cb); });
    ASSERT_TRUE(minutes && minutes->first);
    // From 9:30 to 16:00 is 390 minutes, and both ends count, which makes 391 points. Two days
    // were asked for, so a result holding both would be about twice as long.
    EXPECT_EQ(minutes->second.size(), 391); // the last day only: a whole US session
}

TEST_F(QuoteHttpTest, OrderBooksAndBrokers)
{
    auto book = ask<ZROrderbook>([&](auto cb) { http->fetchOrderbook(QStringLiteral("hk00700"), cb); });
    ASSERT_TRUE(book && book->first);
    EXPECT_EQ(book->second.buyOrders.size(), 10);
    EXPECT_TRUE(cache.getOrderbook(QStringLiteral("hk00700")));
    auto deep = ask<ZROrderbook>([&](auto cb) { http->fetchDeepOrderbook(QStringLiteral("usAAPL"), 20, cb); });
    ASSERT_TRUE(deep && deep->first);
    EXPECT_EQ(deep->second.sellOrders.size(), 20);
    EXPECT_EQ(market.callsTo("/market/v1/secu/deeporderbook").last().query, "code=usAAPL&count=20");

    // A US book keeps each level's venue as the platform gives it (some levels name none).
    auto us = ask<ZROrderbook>([&](auto cb) { http->fetchOrderbook(QStringLiteral("usAAPL"), cb); });
    ASSERT_TRUE(us && us->first);
    const QJsonObject given = market.data().quoteBook(QStringLiteral("usAAPL"));
    // Points into the lists held by us, which must stay alive and unchanged through the loop.
    const std::pair<const char *, const QList<ZROrderbookItem> *> sides[] = {
        {"buyOrders", &us->second.buyOrders}, {"sellOrders", &us->second.sellOrders}};
    for (const auto &[side, got] : sides) {
        // A level without a venue has no ex key. Reading it gives an empty string, which is also
        // what the parsed item must hold.
        const QJsonArray levels = given.value(QLatin1String(side)).toArray();
        // Has to stop the test on a mismatch, since the loop uses one index for both lists.
        ASSERT_EQ(got->size(), levels.size()) << side;
        for (qsizetype i = 0; i < got->size(); ++i)
            EXPECT_EQ(got->at(i).exchange, levels[i].toObject().value("ex").toString()) << side << " level " << i;
    }
    ASSERT_TRUE(cache.getOrderbook(QStringLiteral("usAAPL")));
    EXPECT_EQ(cache.getOrderbook(QStringLiteral("usAAPL"))->buyOrders.first().exchange, "NSDQ");

    // Here the queue lies directly under result, while the hk00700 request below gets the
    // service's own reply. The entry counts as a broker level although its num is 0.
    market.answerNext("/market/v2/secu/broker", R"({"result":{"buyBrokers":[{"num":0,"ids":["1"]}]}})");
    auto direct = ask<ZRBrokerQueue>([&](auto cb) { http->fetchBrokerQueue(QStringLiteral("hk09988"), cb); });
    ASSERT_TRUE(direct && direct->first);
    EXPECT_EQ(direct->second.buyBrokers.size(), 1);
    auto wrapped = ask<ZRBrokerQueue>([&](auto cb) { http->fetchBrokerQueue(QStringLiteral("hk00700"), cb); });
    ASSERT_TRUE(wrapped && wrapped->first);
    EXPECT_EQ(wrapped->second.sellBrokers.size(), 7);
    EXPECT_TRUE(cache.getBrokerQueue(QStringLiteral("hk00700")));
}

TEST_F(QuoteHttpTest, OptionRankPaths)
{
    // One rank type with the request it must produce. A null key means that the parameter has to
    // be absent.
    struct Case
    {
        const char *type;
        const char *path;
        const char *f;
        const char *key;
    };
    // The type is matched with its case. totalVolume goes to stock_rank with the key all, whereas
    // TotalVolume goes to opt_rank with the same f but no key.
    const Case cases[] = {
        {"earningsBefore", "/optmarket/v1/stock_rank", "vol", "pubDateBefore"},
        {"earningsAfter", "/optmarket/v1/stock_rank", "vol", "pubDateAfter"},
        {"totalVolume", "/optmarket/v1/stock_rank", "vol", "all"},
        {"totalOpenInterest", "/optmarket/v1/stock_rank", "inv", "all"},
        {"turnover", "/optmarket/v1/opt_rank", "turnover", nullptr},
        {"openInterest", "/optmarket/v1/opt_rank", "openInterest", nullptr},
        {"openInterestIncrease", "/optmarket/v1/opt_rank", "positionInr", nullptr},
        {"openInterestDecrease", "/optmarket/v1/opt_rank", "positionRed", nullptr},
        {"TotalVolume", "/optmarket/v1/opt_rank", "vol", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto got = ask<Quotes>([&](auto cb) { http->fetchOptionRank(QString::fromLatin1(c.type), 0, 5, cb); });
        ASSERT_TRUE(got && got->first);
        EXPECT_EQ(got->second.size(), 5);
        // Taken from all calls and not from those to one path, so a request sent to the wrong path
        // shows up as a path mismatch.
        const auto call = market.calls().last();
        EXPECT_EQ(call.path, c.path);
        EXPECT_EQ(call.params.value("f").toString(), c.f);
        EXPECT_EQ(call.params.value("sort").toString(), "desc");
        // Presence is checked apart from the value, because a key sent as null or empty would also
        // be wrong for the opt_rank types.
        EXPECT_EQ(call.params.contains("key"), c.key != nullptr);
        if (c.key)
            EXPECT_EQ(call.params.value("key").toString(), c.key);
    }

    auto night = ask<Quotes>([&](auto cb) { http->fetchNightRank(QStringLiteral("chgPct"), 0, 3, cb); });
    ASSERT_TRUE(night && night->first);
    const auto rank = market.calls().last().params;
    EXPECT_EQ(rank.value("code").toString(), "usNightQuote");
    // A missing parameter would also convert to an empty string, so the type is checked first:
    // lever has to be sent, as an empty string.
    EXPECT_TRUE(rank.value("lever").isString() && rank.value("lever").toString().isEmpty());
    // Checks that the flag goes out as a JSON number. A JSON boolean would fail here.
    EXPECT_TRUE(rank.value("allData").isDouble());

    auto chain = ask<Quotes>([&](auto cb) { http->fetchOptionChain(QStringLiteral("usAAPL"), cb); });
    ASSERT_TRUE(chain && chain->first);
    EXPECT_EQ(chain->second.size(), 10);
    EXPECT_TRUE(chain->second[0].code.contains('C'));

    // A list under items is not picked up. The request still counts as a success, with no quotes.
    market.answerNext("/market/v1/warrant/filter", R"({"result":{"items":[{"rawSymbol":"x"}]}})");
    auto items = ask<Quotes>([&](auto cb) { http->fetchWarrantList(QStringLiteral("hk00700"), cb); });
    ASSERT_TRUE(items && items->first);
    EXPECT_TRUE(items->second.isEmpty());

    auto status = ask<Statuses>([&](auto cb) { http->fetchOptionMarketStatus(cb); });
    ASSERT_TRUE(status && status->first);
    ASSERT_EQ(status->second.size(), 1);
    EXPECT_EQ(status->second[0].newSession, 3); // New York's night at the fixed present

    // This callback takes a flag and three counts, which does not fit the single value that ask
    // expects. On failure the counts are zero.
    std::optional<std::tuple<bool, int, int, int>> updown;
    market.failNext("/market/v1/secu/updown", ZRTestMarketService::Failure::RpcError, 1, QStringLiteral("x"));
    http->fetchUpDown(QStringLiteral("hk"), [&](bool ok, int r, int f, int e) { updown.emplace(ok, r, f, e); });
    ASSERT_TRUE(waitFor([&] { return updown.has_value(); }));
    EXPECT_EQ(*updown, std::make_tuple(false, 0, 0, 0));
}

TEST_F(QuoteHttpTest, PathSlotsMapToVerbPathAndParameters)
{
    struct Case
    {
        int slot;
        const char *verb;
        const char *path;
        const char *sent; // GET: the query; POST: the compact params
    };
    // The texts a, b and c fill named parameters in the slot's own order, and the query is then
    // sorted by name. In slot 78 they become key, source and index, so index=c comes first. Slot
    // 80 puts all three into one array, and slot 86 uses just the first.
    const Case cases[] = {
        {62, "GET", "/info/v1/short/ratio", "code=a"},
        {63, "GET", "/info/v1/short/cost", "code=a"},
        {64, "GET", "/info/v1/short/position", "code=a"},
        {65, "GET", "/info/v1/brokerHold/topTrade", "code=a&type=b"},
        {66, "GET", "/market/v1/broker/name", ""},
        {67, "GET", "/market/v1/quote/spread", ""},
        {68, "GET", "/market/v1/cap/dist", "code=a"},
        {69, "GET", "/market/v1/cap/flow", "code=a"},
        {70, "GET", "/info/v1/secu/companyActionReminder", "code=a"},
        {71, "POST", "/info/v1/secu/actionDot", R"({"k":1})"},
        {72, "GET", "/info/v1/group/brief/secu", "code=a"},
        {73, "GET", "/info/v1/group/brief/fund", "code=a"},
        {74, "GET", "/info/v1/warrant/basic", "code=a"},
        {75, "GET", "/market/v1/history_min", "code=a&date=b"},
        {76, "GET", "/market/v1/sc/quota", "from=a&to=b"},
        {77, "GET", "/market/v1/sc/turnover", "from=a&to=b"},
        {78, "GET", "/market/v2/sc/capflow", "index=c&key=a&source=b"},
        {79, "GET", "/market/v1/sc/acc_flow", "from=a&to=b"},
        {80, "POST", "/market/v1/forexPrice", R"({"codes":["a","b","c"]})"},
        {81, "POST", "/market/v1/holiday", R"({"k":1})"},
        {82, "POST", "/market/v1/tradestats", R"({"k":1})"},
        {83, "POST", "/market/v1/tradestats/items", R"({"k":1})"},
        {84, "POST", "/market/v1/marginRank", R"({"k":1})"},
        {85, "POST", "/market/v1/posCostDist", R"({"k":1})"},
        {86, "POST", "/market/v1/tradeCountRank", R"({"category":"a"})"},
        {87, "POST", "/market/v2/group/quote", R"({"k":1})"},
        {88, "POST", "/market/v1/secu/relatedQuote", R"({"k":1})"},
        {89, "POST", "/optmarket/v1/secu/quote", R"({"k":1})"},
        {90, "POST", "/optmarket/v1/opt_chain", R"({"k":1})"},
        {91, "POST", "/market/v1/warrant/filter", R"({"k":1})"},
        {92, "POST", "/market/v1/secu/sparkline", R"({"k":1})"},
        {93, "POST", "/market/v1/rank", R"({"k":1})"},
        {94, "POST", "/optmarket/v1/opt_rank", R"({"k":1})"},
        {95, "POST", "/optmarket/v1/expiry_rank", R"({"k":1})"},
        {96, "POST", "/optmarket/v1/tick/anomaly", R"({"k":1})"},
        {97, "GET", "/market/v1/secu/updown", "q=1&r=2"},
        {98, "GET", "/market/v2/secu/status", "q=1&r=2"},
        {99, "GET", "/optmarket/v1/exchange/status", ""},
        {100, "GET", "/market/v1/secu/deeporderbook", "q=1&r=2"},
    };
    // Slots 62 to 100 make 39 rows. Comparing both sizes means that a slot added to the table
    // fails here until it gets a row above.
    ASSERT_EQ(std::size(cases), 39u);
    ASSERT_EQ(ZRQuotePathSlots::slots().size(), 39);
    ZRQuotePathSlots::Arguments args;
    args.texts = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    args.body = {{QStringLiteral("k"), 1}};
    // Given with r before q, so that q=1&r=2 in the recorded call shows the sorting. Each slot
    // gets the same arguments and takes just the parts it needs; slot 66 sends none of them.
    args.query = {{QStringLiteral("r"), QStringLiteral("2")}, {QStringLiteral("q"), QStringLiteral("1")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot);
        // Without this the count of one call below would hold for the first row alone.
        market.clearCalls();
        auto got = ask<QJsonValue>([&](auto cb) { ZRQuotePathSlots::request(*http, c.slot, args, cb); });
        ASSERT_TRUE(got && got->first);
        const auto calls = market.calls();
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].method, c.verb);
        EXPECT_EQ(calls[0].path, c.path);
        // Wrapped in a QByteArray to compare the text. Two plain char pointers would be compared
        // by address.
        if (QByteArray(c.verb) == "GET") {
            EXPECT_EQ(calls[0].query, c.sent);
            // The recorded query is empty both for a bare path and for a path with a trailing
            // question mark, so the raw target is checked as well. Slots without parameters must
            // not send the mark.
            EXPECT_EQ(server.requests().last().target.contains('?'), *c.sent != 0);
        }
        else
            EXPECT_EQ(QJsonDocument(calls[0].params).toJson(QJsonDocument::Compact), c.sent);
    }
    EXPECT_EQ(ZRQuotePathSlots::find(92)->timeoutMs, 20000);
    EXPECT_EQ(ZRQuotePathSlots::find(71)->timeoutMs, 5000);
    // Slot 61 lies just below the first one. An unknown slot gives a null pointer, so the result
    // of find needs a check unless the slot is known to exist.
    EXPECT_EQ(ZRQuotePathSlots::find(61), nullptr);
}

TEST_F(QuoteHttpTest, WatchListVersionsAndFirstLoad)
{
    // A version of -1 stands for no version at all, and the parameter is left out. Version 0 is a
    // real value and is sent, as the load further down shows.
    auto first = ask<ZRWatchListGroups>([&](auto cb) { http->fetchWatchList(-1, cb); });
    ASSERT_TRUE(first && first->first); // 302000 on the first load: an empty watch list
    EXPECT_EQ(first->second.version, 0u);
    EXPECT_TRUE(first->second.parsedGroups.isEmpty());
    EXPECT_TRUE(market.calls().last().query.isEmpty());

    // The service still holds no list, but a caller that names version 5 gets a failure instead of
    // an empty list reported as success.
    auto known = ask<ZRWatchListGroups>([&](auto cb) { http->fetchWatchList(5, cb); });
    ASSERT_TRUE(known);
    EXPECT_FALSE(known->first);
    EXPECT_EQ(market.calls().last().query, "version=5");

    const QString groups = QStringLiteral(R"([{"group_id":1,"group_name":"A","stocks":[{"symbol":"00700"},{"symbol":"AAPL"}]}])");
    market.setWatchList(3, groups);
    auto loaded = ask<ZRWatchListGroups>([&](auto cb) { http->fetchWatchList(0, cb); });
    ASSERT_TRUE(loaded && loaded->first);
    EXPECT_EQ(market.calls().last().query, "version=0");
    EXPECT_EQ(loaded->second.version, 3u);
    ASSERT_EQ(loaded->second.parsedGroups.size(), 1);
    EXPECT_EQ(loaded->second.parsedGroups[0].stocks.size(), 2);

    // Uploads on top of version 3, the one just loaded. The callback gets the new version, 4,
    // which the next upload has to name.
    auto upload = ask<int>([&](auto cb) { http->postWatchList(groups, 3, cb); });
    ASSERT_TRUE(upload && upload->first);
    EXPECT_EQ(upload->second, 4);
    // The groups travel as one string of JSON text, not as a nested array.
    EXPECT_TRUE(market.calls().last().params.value("groups").isString());

    // Names version 3 again although the upload above moved the list to 4, so the service refuses
    // it. The server's code must survive in the error text, which is where a caller can tell a
    // conflict from other failures.
    auto conflict = ask<int>([&](auto cb) { http->postWatchList(groups, 3, cb); });
    ASSERT_TRUE(conflict);
    EXPECT_FALSE(conflict->first);
    EXPECT_TRUE(http->lastErrorText().contains(QStringLiteral("code=303002")));

    // A reply without a version is still a successful upload. It yields 0, so a caller cannot take
    // that number as the version now stored.
    market.answerNext("/mystock/v1/watchlist/upd", R"({"result":{}})");
    auto noVersion = ask<int>([&](auto cb) { http->postWatchList(groups, 4, cb); });
    ASSERT_TRUE(noVersion && noVersion->first);
    EXPECT_EQ(noVersion->second, 0);
}

TEST_F(QuoteHttpTest, StatusOfSecuritiesAndListShapes)
{
    std::optional<std::tuple<bool, qint64, qint64>> realTime;
    http->fetchSecuRealTime(QStringLiteral("hk00700"), [&](bool ok, qint64 d, qint64 r) { realTime.emplace(ok, d, r); });
    ASSERT_TRUE(waitFor([&] { return realTime.has_value(); }));
    // Expected values come from the service's own quote, so the test does not depend on a fixed
    // date or time.
    const QJsonObject quote = market.data().quote(QStringLiteral("hk00700"));
    EXPECT_EQ(*realTime, std::make_tuple(true, quote.value(QStringLiteral("qtDate")).toInteger(),
                                         quote.value(QStringLiteral("qtTime")).toInteger()));
    EXPECT_GT(std::get<2>(*realTime), 1); // a time of day, not a placeholder
    // Needed before the second request: the old answer would end the wait at once, and the
    // comparison would see the first result.
    realTime.reset();
    market.failNext("/market/v1/secu/realTime", ZRTestMarketService::Failure::RpcError, 2, QStringLiteral("x"));
    http->fetchSecuRealTime(QStringLiteral("hk00700"), [&](bool ok, qint64 d, qint64 r) { realTime.emplace(ok, d, r); });
    ASSERT_TRUE(waitFor([&] { return realTime.has_value(); }));
    EXPECT_EQ(*realTime, std::make_tuple(false, qint64(0), qint64(0)));

    auto status = ask<ZRMarketStatus>([&](auto cb) { http->fetchSecuStatus(QStringLiteral("usAAPL"), cb); });
    ASSERT_TRUE(status && status->first);
    EXPECT_EQ(status->second.market, "us");
    EXPECT_EQ(status->second.newSession, 3); // New York's night at the fixed present
    EXPECT_EQ(status->second.qtTime, 0);

    // A reply with a status word but no session details is accepted, yet it adds no entry to the
    // list.
    market.answerNext("/optmarket/v1/exchange/status", R"({"result":{"market":"us","status":"OPEN"}})");
    auto options = ask<Statuses>([&](auto cb) { http->fetchOptionMarketStatus(cb); });
    ASSERT_TRUE(options && options->first);
    EXPECT_TRUE(options->second.isEmpty());

    // A chain with nothing but callList is complete enough. The elements keep their order and take
    // their codes from rawSymbol.
    market.answerNext("/optmarket/v1/opt_chain", R"({"result":{"callList":[{"rawSymbol":"c1"},{"rawSymbol":"c2"}]}})");
    auto calls = ask<Quotes>([&](auto cb) { http->fetchOptionChain(QStringLiteral("usAAPL"), cb); });
    ASSERT_TRUE(calls && calls->first);
    ASSERT_EQ(calls->second.size(), 2);
    EXPECT_EQ(calls->second[1].code, "c2");

    // The same quote under list, under data and as a bare array. All three must give the same
    // single result.
    const char *shapes[] = {R"({"result":{"list":[{"rawSymbol":"a"}]}})", R"({"result":{"data":[{"rawSymbol":"a"}]}})",
                            R"({"result":[{"rawSymbol":"a"}]})"};
    for (const char *shape : shapes) {
        SCOPED_TRACE(shape);
        // Queued anew in each round, since one queued reply serves one request.
        market.answerNext("/market/v1/secu/sparkline", shape);
        auto got = ask<Quotes>([&](auto cb) { http->fetchSparkline({QStringLiteral("a")}, QStringLiteral("1d"), cb); });
        ASSERT_TRUE(got && got->first);
        ASSERT_EQ(got->second.size(), 1);
        EXPECT_EQ(got->second[0].code, "a");
    }
}
