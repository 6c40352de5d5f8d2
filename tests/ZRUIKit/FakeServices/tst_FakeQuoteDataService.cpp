// The fake quote service other widget tests stand on: ids, records, caches,
// held answers and message 256 in the push manager's own bytes.
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRWebSocketClient.h"
#include "ZRCore/Post/ZRPost.h"
#include "common/ZRTestWait.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exercises the fake quote service through a fixture that owns one fake and gathers the bytes of
// each message 256 it receives. Setters give the fake its state, getters and requests read that
// state back, and the calls leave records which the tests compare. The object behind requests()
// decides whether a callback runs inside the call, waits for a release or fails. Bodies from the
// fake and from the real push manager reach the same bound handler, so both can be compared with
// the same literal bytes.
class FakeQuoteService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dispatcher has to be up before the bind below. The fake is a fixture member, so it
        // already exists when this runs.
        IZRMessageDispatch::init();
        ZRPost::postInit();
        IZRMessageDispatch::bind(
            kZRMsg_QuotePush,
            [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                bodies.append(QByteArray::fromStdString(body->exdata()));
            },
            &receiver);
    }
    void TearDown() override
    {
        // The handler captures the fixture, so it is unbound, by the address given to bind, while
        // bodies still exists and before the dispatcher goes.
        IZRMessageDispatch::unBind(&receiver);
        IZRMessageDispatch::unInit();
    }

    // Serves only as the owner address of the binding, which lets TearDown remove that binding.
    QObject receiver;
    QList<QByteArray> bodies; // every message 256 received
    // Each test gets a new fixture and so a new fake, which is why ids start again at 1 and the
    // call list starts empty.
    ZRFakeQuoteDataService fake;
};

// Builds a series without bars. The first three values are what the fake looks a series up by, and
// power is a marker that shows which series came back.
ZRKlineData klineSeries(const QString &code, ZRKlineType type, ZRAdjustType adjust, qint32 power)
{
    ZRKlineData data;
    data.code = code;
    data.type = type;
    data.adjust = adjust;
    data.power = power;
    return data;
}

// A plain TEST, because the fixture's own fake would already be published and the first null check
// would fail.
TEST(FakeQuoteServiceInstance, PublishedWhileAlive)
{
    ASSERT_EQ(IZRQuoteDataService::instance(), nullptr);
    {
        ZRFakeQuoteDataService fake;
        EXPECT_EQ(IZRQuoteDataService::instance(), &fake);
    }
    EXPECT_EQ(IZRQuoteDataService::instance(), nullptr);
}

TEST_F(FakeQuoteService, RecordsEverySubscriptionWithIdTagTopicAndCodes)
{
    const quint64 a = fake.generateSubscriberId();
    const quint64 b = fake.generateSubscriberId();
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    // The tag sticks to the id: later calls with a carry it, while those with b keep an empty one.
    fake.setSubscriberTag(a, QStringLiteral("book:orderbook"));
    fake.subscribeOrderbook(a, {QStringLiteral("hk00700")});
    fake.unsubscribeOrderbook(a, {QStringLiteral("hk00700")});
    // The types become one topic, joined in the order given, so Day and Min1 are recorded as
    // "day,min1".
    fake.subscribeKline(b, QStringLiteral("usAAPL"), {ZRKlineType::Day, ZRKlineType::Min1}, ZRAdjustType::Forward);
    fake.subscribeTopic(b, QStringLiteral("deepob_nt"), {QStringLiteral("usAAPL")});

    struct Row
    {
        const char *op;
        quint64 id;
        const char *tag;
        const char *topic;
        QStringList codes;
    };
    // Rows stand in call order. Drawing an id and setting a tag are recorded as well, so the two
    // subscriptions of a come fourth and fifth.
    const Row rows[] = {
        {"generateSubscriberId", 1, "", "", {}},
        {"generateSubscriberId", 2, "", "", {}},
        {"setSubscriberTag", 1, "book:orderbook", "", {}},
        {"subscribeOrderbook", 1, "book:orderbook", "ob", {"hk00700"}},
        {"unsubscribeOrderbook", 1, "book:orderbook", "ob", {"hk00700"}},
        {"subscribeKline", 2, "", "day,min1", {"usAAPL"}},
        {"subscribeTopic", 2, "", "deepob_nt", {"usAAPL"}},
    };
    // Must stop the test on a mismatch: the loop runs over the calls and would index past the end
    // of rows if there were more calls than rows.
    ASSERT_EQ(fake.calls().size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < fake.calls().size(); ++i) {
        const ZRFakeCall &c = fake.calls().at(i);
        SCOPED_TRACE(rows[i].op);
        EXPECT_EQ(c.op, QLatin1StringView(rows[i].op));
        EXPECT_EQ(c.subscriberId, rows[i].id);
        EXPECT_EQ(c.tag, QLatin1StringView(rows[i].tag));
        EXPECT_EQ(c.topic, QLatin1StringView(rows[i].topic));
        EXPECT_EQ(c.codes, rows[i].codes);
        // None of these calls waits for an answer, so their request id stays 0.
        EXPECT_EQ(c.requestId, 0u);
    }
    // Index 5 is the subscribeKline call. Its adjust type is not part of the topic and is kept as
    // a named parameter.
    EXPECT_EQ(fake.calls().at(5).param(QStringLiteral("adjust")).toInt(), int(ZRAdjustType::Forward));
    EXPECT_EQ(fake.callsOf(QStringLiteral("generateSubscriberId")).size(), 2);
}

TEST_F(FakeQuoteService, GettersAndRequestsReadTheCachesAsThePushCacheDoes)
{
    ZROrderbook book;
    book.power = 3;
    fake.setOrderbook(QStringLiteral("hk00700"), book);
    ASSERT_TRUE(fake.getOrderbook(QStringLiteral("hk00700")));
    EXPECT_FALSE(fake.getOrderbook(QStringLiteral("hk00005")));

    // Answered inside the call.
    int answers = 0;
    fake.requestOrderbook(
        QStringLiteral("hk00700"),
        [&](bool ok, const ZROrderbook &b) {
            ++answers;
            EXPECT_TRUE(ok);
            EXPECT_EQ(b.power, 3);
        },
        false);
    EXPECT_EQ(answers, 1);
    // An empty optional removes the entry, so the getter finds nothing again.
    fake.setOrderbook(QStringLiteral("hk00700"), std::nullopt);
    EXPECT_FALSE(fake.getOrderbook(QStringLiteral("hk00700")));

    // Times 0 to 4 make the position visible: asking for two must give 3 and 4, so the first of
    // them is 3.
    QList<ZRTradeDetail> ticks(5);
    for (int i = 0; i < ticks.size(); ++i)
        ticks[i].time = i;
    fake.setTicks(QStringLiteral("hk00700"), ticks);
    EXPECT_EQ(fake.getTicks(QStringLiteral("hk00700"), 2).value(0).time, 3); // the newest two
    // A count above what is held gives all five ticks and 0 gives none, whereas 0 gives every day
    // in getDayMinutes below.
    EXPECT_EQ(fake.getTicks(QStringLiteral("hk00700"), 9).size(), 5);
    EXPECT_TRUE(fake.getTicks(QStringLiteral("hk00700"), 0).isEmpty());

    // Set out of date order on purpose. Sorted they are 0101, 0102, 0103, and a limit of two drops
    // 0101, not the last one set.
    QList<ZRHistoryMinData> days(3);
    days[0].date = 20240103;
    days[1].date = 20240101;
    days[2].date = 20240102;
    fake.setDayMinutes(QStringLiteral("usAAPL"), days);
    const QList<ZRHistoryMinData> two = fake.getDayMinutes(QStringLiteral("usAAPL"), 2);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].date, 20240102); // oldest first, the newest kept
    EXPECT_EQ(two[1].date, 20240103);
    EXPECT_EQ(fake.getDayMinutes(QStringLiteral("usAAPL"), 0).size(), 3);
    EXPECT_TRUE(fake.getDayMinute(QStringLiteral("usAAPL"), 20240101));
    qint64 newest = 0;
    fake.requestDayMinute(QStringLiteral("usAAPL"), [&](bool, const ZRHistoryMinData &d) { newest = d.date; }, 1, {});
    EXPECT_EQ(newest, 20240103);

    fake.setKline(klineSeries(QStringLiteral("hk00700"), ZRKlineType::Day, ZRAdjustType::Forward, 3));
    // Code, type and adjust must all match: the same code with another adjust or another type
    // finds nothing.
    EXPECT_TRUE(fake.getKline(QStringLiteral("hk00700"), ZRKlineType::Day, ZRAdjustType::Forward));
    EXPECT_FALSE(fake.getKline(QStringLiteral("hk00700"), ZRKlineType::Day, ZRAdjustType::None));
    EXPECT_FALSE(fake.getKline(QStringLiteral("hk00700"), ZRKlineType::Week, ZRAdjustType::Forward));
}

TEST_F(FakeQuoteService, HeldRequestsAnswerWhenReleasedInAnyOrderWithTheStateOfThen)
{
    // Holds only the named operation, so the requestQuote below still answers inside its call.
    fake.requests().hold({QStringLiteral("requestKline")});
    QList<int> order;
    QList<qint32> powers;
    // The callback outlives this call while it is held, so n is captured by value; the lists live
    // in the test body and are captured by reference.
    const auto ask = [&](int n, qint64 time) {
        fake.requestKline(
            QStringLiteral("hk00700"), QStringLiteral("day"), time, 300,
            [&, n](bool ok, const ZRKlineData &page) {
                // The sign carries the result: 2 is a success of the second request, -1 a failure
                // of the first.
                order.append(ok ? n : -n);
                powers.append(page.power);
            },
            false, ZRAdjustType::None);
    };
    ask(1, 1000);
    ask(2, 2000);
    int quotes = 0;
    fake.requestQuote({QStringLiteral("hk00700")}, [&](bool, const QList<ZRQuoteTick> &) { ++quotes; }, false);
    EXPECT_EQ(quotes, 1); // not held

    // Pending calls come in the order asked, so index 0 is the request with time 1000. The list is
    // kept because its ids are used again after the releases.
    const QList<ZRFakeCall> pending = fake.pendingCalls();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0].param(QStringLiteral("time")).toLongLong(), 1000);
    EXPECT_EQ(pending[1].param(QStringLiteral("count")).toInt(), 300);
    EXPECT_TRUE(order.isEmpty());

    // Set after both requests were made. The power of 2 seen below therefore shows that the answer
    // is read at release, not when asked.
    fake.setKlineAnswer(klineSeries(QStringLiteral("hk00700"), ZRKlineType::Day, ZRAdjustType::None, 2),
                        QStringLiteral("hk00700"));
    EXPECT_TRUE(fake.requests().release(pending[1].requestId));
    EXPECT_TRUE(fake.requests().release(pending[0].requestId, false));
    // An id can be released once; the second try returns false and adds nothing to order.
    EXPECT_FALSE(fake.requests().release(pending[0].requestId));
    EXPECT_EQ(order, (QList<int>{2, -1}));
    EXPECT_EQ(powers, (QList<qint32>{2, 0})); // a failure carries an empty value

    // A failing operation fails at once too; answerAtOnce lets later ones through.
    fake.requests().answerAtOnce();
    fake.requests().setFailing(QStringLiteral("requestKline"));
    ask(3, 3000);
    EXPECT_EQ(order.last(), -3);
}

TEST_F(FakeQuoteService, RequestsMadeByAnAnswerWaitAndUnreleasedOnesDieUnanswered)
{
    fake.requests().hold();
    int answered = 0;
    fake.requestBrokerQueue(
        QStringLiteral("hk00700"),
        [&](bool, const ZRBrokerQueue &) {
            ++answered;
            // Asked while releaseAll is running. It must wait for another release, or answered
            // would reach 2 and the pending list would be empty.
            fake.requestBrokerQueue(QStringLiteral("hk00700"), [&](bool, const ZRBrokerQueue &) { ++answered; }, true);
        },
        false);
    EXPECT_EQ(fake.requests().releaseAll(), 1);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(fake.requests().pendingIds().size(), 1);

    // Never released: the callback goes with the fake, never called.
    auto token = std::make_shared<int>(0);
    // Taken before the move below, which leaves the callback as the sole owner of the token. The
    // token expires only if the fake destroys the callback.
    std::weak_ptr<int> alive = token;
    {
        ZRFakeQuoteDataService gone;
        gone.requests().hold();
        gone.ensureBrokerNames([token = std::move(token), &answered](bool) { ++answered; });
    }
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(answered, 1);
}

TEST_F(FakeQuoteService, WatchListAnswersAsTheServerDoes)
{
    struct Read
    {
        bool ok = false;
        ZRWatchListGroups groups;
    };
    const auto read = [&](int version) {
        Read r;
        fake.requestWatchList(version, [&](bool ok, const ZRWatchListGroups &g) { r = {ok, g}; });
        return r;
    };
    const auto post = [&](const QString &text, int version) {
        std::pair<bool, int> r;
        fake.postWatchList(text, version, [&](bool ok, qint64 v) { r = {ok, int(v)}; });
        return r;
    };

    EXPECT_TRUE(read(-1).ok); // a first load without a list reads empty
    // With no list held, version 0 fails while -1 succeeds. Once the post below has made version
    // 1, the same read of 0 succeeds.
    EXPECT_FALSE(read(0).ok);
    EXPECT_TRUE(fake.lastWatchListError().startsWith(QLatin1StringView("code=302000")));

    const QString groups = QStringLiteral(R"([{"gid":21,"name":"A","list":[]}])");
    // The version posted must be the one held: 0 matches and the list becomes version 1, so
    // repeating 0 is refused and the list stays at 1.
    EXPECT_EQ(post(groups, 0), std::make_pair(true, 1));
    EXPECT_EQ(post(groups, 0), std::make_pair(false, 0)); // stale version
    EXPECT_TRUE(fake.lastWatchListError().startsWith(QLatin1StringView("code=303002")));
    const Read after = read(0);
    EXPECT_TRUE(after.ok);
    EXPECT_EQ(after.groups.version, 1u);
    EXPECT_EQ(after.groups.groupsRaw, groups);
    EXPECT_EQ(fake.callsOf(QStringLiteral("postWatchList")).value(0).param(QStringLiteral("groups")), groups);
}

TEST_F(FakeQuoteService, JsonAndListAnswersByOperationAndCode)
{
    // An answer set without a code serves codes that have none of their own: usAAPL reads 1, while
    // hk00700 reads its own 2. A raw get is matched by its path in place of a code.
    fake.setJsonAnswer(QStringLiteral("requestCapFlow"), QJsonObject{{QStringLiteral("v"), 1}});
    fake.setJsonAnswer(QStringLiteral("requestCapFlow"), QJsonObject{{QStringLiteral("v"), 2}},
                       QStringLiteral("hk00700"));
    fake.setJsonAnswer(QStringLiteral("requestRawGet"), QJsonArray{3}, QStringLiteral("/market/v1/x"));
    QList<QJsonValue> got;
    const auto keep = [&](bool, const QJsonValue &v) { got.append(v); };
    fake.requestCapFlow(QStringLiteral("hk00700"), keep);
    fake.requestCapFlow(QStringLiteral("usAAPL"), keep);
    // No answer was set for this operation, yet the callback still runs, with a null value.
    fake.requestCapDist(QStringLiteral("hk00700"), keep);
    fake.requestRawGet(QStringLiteral("/market/v1/x"), {{QStringLiteral("a"), QStringLiteral("b")}}, keep);
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].toObject().value(QStringLiteral("v")).toInt(), 2);
    EXPECT_EQ(got[1].toObject().value(QStringLiteral("v")).toInt(), 1);
    EXPECT_TRUE(got[2].isNull());
    EXPECT_EQ(got[3].toArray().first().toInt(), 3);
    EXPECT_EQ(fake.calls().last().param(QStringLiteral("query")).toMap().value(QStringLiteral("a")), "b");

    int rise = 0;
    fake.setUpDownAnswer(5, 6, 7);
    fake.requestUpDown(QStringLiteral("hkHSI"), [&](bool, int r, int, int e) { rise = r * 10 + e; });
    EXPECT_EQ(rise, 57);
}

// The push manager's own message 256 for the same events, bytes as posted.
TEST_F(FakeQuoteService, PushBodyIsThePushManagersOwn)
{
    // The manager is given the addresses of the other three, so it is declared last and destroyed
    // first.
    ZRWebSocketClient client;
    ZRQuotePushDataCache store;
    ZRQuoteCache cache(&store);
    ZRQuotePushManager manager(&client, &store, &cache);

    const QString hk = QStringLiteral("hk00700");
    const QString us = QStringLiteral("usAAPL");
    manager.pushEventAggregate(QStringLiteral("ob"), EnPushEventSrc::Http, {hk}, 0);
    ASSERT_TRUE(waitUntil([&] { return bodies.size() == 1; }));
    EXPECT_EQ(bodies[0], ZRFakeQuoteDataService::pushJson({{QStringLiteral("ob"), {hk}, EnPushEventSrc::Http}}));
    // The literal fixes key order, spacing and the number for Http, which comparing the two
    // builders alone would not.
    EXPECT_EQ(bodies[0], R"([{"codes":["hk00700"],"eventSrc":1,"topic":"ob"}])");

    // Pushes merge over 10 ms into one array, in topic order.
    manager.pushEventAggregate(QStringLiteral("qt"), EnPushEventSrc::Push, {us}, 7);
    manager.pushEventAggregate(QStringLiteral("mqt"), EnPushEventSrc::Push, {hk}, 8);
    ASSERT_TRUE(waitUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies[1],
              ZRFakeQuoteDataService::pushJson({{QStringLiteral("mqt"), {hk}}, {QStringLiteral("qt"), {us}}}));
}

TEST_F(FakeQuoteService, PostPushDeliversNowOrOnALaterPass)
{
    fake.postPush(QStringLiteral("ob"), {});
    ASSERT_EQ(bodies.size(), 1); // inside the call
    EXPECT_EQ(bodies[0], R"([{"codes":[],"eventSrc":0,"topic":"ob"}])");

    fake.postPush(QStringLiteral("bq"), {QStringLiteral("hk00700")}, EnPushEventSrc::CacheReplay,
                  ZRFakeQuoteDataService::Delivery::Posted);
    // Still 1 right after the call: a posted delivery needs a later pass of the event loop, which
    // the wait below allows.
    EXPECT_EQ(bodies.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies[1], R"([{"codes":["hk00700"],"eventSrc":5,"topic":"bq"}])");
}

} // namespace
