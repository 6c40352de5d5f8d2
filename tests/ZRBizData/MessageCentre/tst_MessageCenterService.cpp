/*
 * Checks how the message-center service turns triggers into requests for unread counters, and
 * replies into announcements. HeldMessageCenter replaces the request with a queue of callbacks, so
 * a test decides when replies arrive. Triggers are direct calls or messages posted through the
 * dispatcher; the fixture records the announced bodies and uses a marker message to know that
 * earlier posts were delivered. An open request holds back the next one of the same login, so a
 * test answers it before it expects another fetch. The last test parses reply bodies without a
 * service.
 */
#include "common/ZRTestLogCapture.h"
#include "ZRBizData/MessageCentre/ZRMessageCenterService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "common/ZRTestWait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The service with its requests held by the test: each fetch waits until the
// test answers it; the re-check delays can be shortened.
class HeldMessageCenter : public ZRMessageCenterService
{
public:
    // Oldest request first. Callbacks of an ended login stay here, so a test can deliver them
    // late.
    std::vector<FetchCallback> pending;
    int fetches = 0;
    std::array<int, 2> delays{3000, 10000};
    bool useDefaultDelays = true;

    void answer(bool ok, ZRUnreadSummary summary = {})
    {
        ASSERT_FALSE(pending.empty());
        // The callback leaves the queue before it runs, since it may lead to another fetch that
        // appends to the same vector.
        FetchCallback callback = std::move(pending.front());
        pending.erase(pending.begin());
        callback(ok, summary);
    }
    int delayOf(int index) const { return followUpDelayMs(index); }

protected:
    void fetchUnread(FetchCallback callback) override
    {
        ++fetches;
        pending.push_back(std::move(callback));
    }
    int followUpDelayMs(int index) const override
    {
        if (useDefaultDelays)
            return ZRMessageCenterService::followUpDelayMs(index);
        // The cast turns -1 into 4294967295, so one comparison rejects indexes on both sides of
        // the range. A result of -1 means that no re-check follows.
        return unsigned(index) < delays.size() ? delays[size_t(index)] : -1;
    }
};

// The argument order differs from the announced body, which carries total, message centre, to-do
// and cards in p1 to p4.
ZRUnreadSummary counts(qint32 message, qint32 card, qint32 todo, qint32 total)
{
    ZRUnreadSummary s;
    s.messageCenter = message;
    s.cardCenter = card;
    s.todoPending = todo;
    s.totalUnread = total;
    return s;
}

class MessageCenterService : public ::testing::Test
{
protected:
    static constexpr ZRMsgId kMarker = 0xFFFE;

    void SetUp() override
    {
        IZRMessageDispatch::init();
        for (ZRMsgId id : {kZRMsg_UnreadChanged, kMarker})
            IZRMessageDispatch::bind(id, [this](ZRMsgId m, std::shared_ptr<ZRMessageBody> body) {
                // A null body is recorded as an empty one, so the size of announced still counts
                // each announcement.
                if (m == kMarker)
                    ++markers;
                else
                    announced.push_back(body ? *body : ZRMessageBody());
            }, &receiver);
    }
    void TearDown() override
    {
        // The service goes while the dispatcher still runs. The handlers capture this fixture, so
        // they are unbound before it is destroyed.
        service.reset();
        IZRMessageDispatch::unBind(&receiver);
        IZRMessageDispatch::unInit();
    }
    HeldMessageCenter &make()
    {
        service = std::make_unique<HeldMessageCenter>();
        return *service;
    }
    // Everything posted so far has been delivered.
    void drain()
    {
        // The marker is posted last, so its arrival shows that earlier posts were handled. The old
        // count is kept because a test may drain many times.
        const int before = markers;
        IZRMessageDispatch::postAsync(kMarker, nullptr);
        ASSERT_TRUE(waitUntil([&] { return markers > before; }));
    }
    void post(ZRMsgId id, std::shared_ptr<ZRMessageBody> body = nullptr)
    {
        // On return the message is delivered, but a request it triggers may still be waiting for
        // its debounce; fetchesReach() or quietFor() covers that.
        IZRMessageDispatch::postAsync(id, std::move(body));
        drain();
    }
    // Also true when more than n fetches were made; a test that forbids extra ones compares
    // fetches after a quiet time.
    bool fetchesReach(int n) { return waitUntil([&] { return service->fetches >= n; }); }

    ZRTestLogCapture log;
    QObject receiver;
    std::vector<ZRMessageBody> announced;
    int markers = 0;
    std::unique_ptr<HeldMessageCenter> service;
};

TEST_F(MessageCenterService, PublishesItselfAndWithdrawsWhenGone)
{
    HeldMessageCenter &s = make();
    EXPECT_EQ(IZRMessageCenterService::instance(), &s);
    EXPECT_TRUE(s.isEnabled());
    // The published pointer has to be cleared with the service, or instance() would return a dead
    // object.
    service.reset();
    EXPECT_EQ(IZRMessageCenterService::instance(), nullptr);
}

TEST_F(MessageCenterService, TriggersBeforeLoginDoNothingAndLogNothing)
{
    HeldMessageCenter &s = make();
    s.refresh();
    post(kZRMsg_PushConnected);
    post(kZRMsg_NewsPush);
    post(kZRMsg_RefreshMsgStatus);
    // Twice the debounce time lets a wrongly scheduled request come out before the count is
    // checked.
    quietFor(2 * ZRMessageCenterService::kDebounceMs);
    EXPECT_EQ(s.fetches, 0);
    EXPECT_FALSE(log.contains("[msg-center]")) << log.dump();
}

TEST_F(MessageCenterService, ABurstOfTriggersMakesOneRequest)
{
    HeldMessageCenter &s = make();
    s.onLogin();
    // The login and ten refreshes end in one request, yet the log still names both sources.
    for (int i = 0; i < 10; ++i)
        s.refresh();
    ASSERT_TRUE(fetchesReach(1));
    quietFor(3 * ZRMessageCenterService::kDebounceMs);
    EXPECT_EQ(s.fetches, 1);
    EXPECT_TRUE(log.contains("未读刷新触发：source=login"));
    EXPECT_TRUE(log.contains("未读刷新触发：source=external"));
}

TEST_F(MessageCenterService, TriggersDuringARequestMakeExactlyOneMore)
{
    HeldMessageCenter &s = make();
    s.onLogin();
    ASSERT_TRUE(fetchesReach(1));
    // Both triggers arrive while the first request is unanswered. They are remembered as one
    // refresh, which goes out after the reply.
    s.refresh();
    post(kZRMsg_RefreshMsgStatus);
    quietFor(2 * ZRMessageCenterService::kDebounceMs);
    EXPECT_EQ(s.fetches, 1) << "requests never overlap";
    s.answer(true, counts(1, 0, 0, 1));
    ASSERT_TRUE(fetchesReach(2));
    s.answer(true, counts(1, 0, 0, 1));
    quietFor(2 * ZRMessageCenterService::kDebounceMs);
    EXPECT_EQ(s.fetches, 2);
}

TEST_F(MessageCenterService, AnnouncesOnlyChangesAndZerosOnceAtLogout)
{
    HeldMessageCenter &s = make();
    s.onLogin();
    ASSERT_TRUE(fetchesReach(1));
    // The total is deliberately not the sum of the others, 1 against 7, so a service that added
    // them up would fail here.
    s.answer(true, counts(3, 4, 0, 1)); // message centre 3, cards 4, to-do 0, total 1
    drain();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].p1(), 1u);
    EXPECT_EQ(announced[0].p2(), 3u);
    EXPECT_EQ(announced[0].p3(), 0u);
    EXPECT_EQ(announced[0].p4(), 4u);
    EXPECT_FALSE(announced[0].has_p5());
    EXPECT_FALSE(announced[0].has_exdata());

    // The same counters again: nothing; one counter changed: all four again.
    s.refresh();
    ASSERT_TRUE(fetchesReach(2));
    s.answer(true, counts(3, 4, 0, 1));
    drain();
    EXPECT_EQ(announced.size(), 1u);
    s.refresh();
    ASSERT_TRUE(fetchesReach(3));
    s.answer(true, counts(3, 4, 1, 1));
    drain();
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1].p3(), 1u);
    EXPECT_EQ(announced[1].p2(), 3u);

    // A negative counter is sign-extended.
    s.refresh();
    ASSERT_TRUE(fetchesReach(4));
    s.answer(true, counts(-1, 4, 1, 1));
    drain();
    ASSERT_EQ(announced.size(), 3u);
    // A qint32 of -1 becomes 64 one bits; widening it as unsigned would give 4294967295.
    EXPECT_EQ(announced[2].p2(), ~uint64_t(0));

    // Logout resets the stored counters and announces the change as one body of zeros. At the
    // second logout they are zero already, so there is no change to tell.
    s.onLogout();
    drain();
    ASSERT_EQ(announced.size(), 4u);
    for (uint64_t v : {announced[3].p1(), announced[3].p2(), announced[3].p3(), announced[3].p4()})
        EXPECT_EQ(v, 0u);
    EXPECT_TRUE(s.unreadSummary().equals(ZRUnreadSummary()));
    s.onLogout();
    drain();
    EXPECT_EQ(announced.size(), 4u) << "a second logout posts nothing";
}

TEST_F(MessageCenterService, AFailedReplyKeepsTheCounters)
{
    HeldMessageCenter &s = make();
    s.onLogin();
    ASSERT_TRUE(fetchesReach(1));
    s.answer(true, counts(2, 0, 0, 2));
    s.refresh();
    ASSERT_TRUE(fetchesReach(2));
    // This hands over a zero summary along with the failure, so a service that ignored ok would
    // store and announce zeros.
    s.answer(false);
    drain();
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(s.unreadSummary().totalUnread, 2);
    EXPECT_TRUE(log.contains("未读回包 ok=0，保留上一次已知值 total=2"));
}

TEST_F(MessageCenterService, McPushRefreshesOnlyForItsUnreadType)
{
    HeldMessageCenter &s = make();
    s.onLogin();
    ASSERT_TRUE(fetchesReach(1));
    // The values do not matter here: the reply ends the login request, which would otherwise hold
    // back the refreshes under test.
    s.answer(true);
    struct Case
    {
        std::optional<uint64_t> p2;
        bool refreshes;
    };
    for (const Case &c : {Case{16, true}, Case{4, false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.p2.value_or(0));
        const int before = s.fetches;
        auto body = std::make_shared<ZRMessageBody>();
        // p1 is the same in each case, so p2 decides: 16 refreshes, while 4 and an absent p2 do
        // not.
        body->set_p1(9);
        if (c.p2)
            body->set_p2(*c.p2);
        post(kZRMsg_McPush, body);
        if (c.refreshes) {
            ASSERT_TRUE(fetchesReach(before + 1));
            s.answer(true);
        } else {
            quietFor(2 * ZRMessageCenterService::kDebounceMs);
            EXPECT_EQ(s.fetches, before);
        }
    }
    post(kZRMsg_McPush, nullptr);
    quietFor(2 * ZRMessageCenterService::kDebounceMs);
    // The message without a body was accepted and ignored; a request would have left its callback
    // here.
    EXPECT_TRUE(s.pending.empty());
}

TEST_F(MessageCenterService, OtherTriggersNameTheirSource)
{
    HeldMessageCenter &s = make();
    s.onLogin();
    ASSERT_TRUE(fetchesReach(1));
    s.answer(true);
    post(kZRMsg_PushConnected);
    post(kZRMsg_NewsPush);
    post(kZRMsg_RefreshMsgStatus);
    // Posts close together may share a request, so the test waits for one fetch and reads the
    // sources from the log.
    ASSERT_TRUE(fetchesReach(2));
    for (const char *name : {"source=ws-connected", "source=inapp-push", "source=h5-request"})
        EXPECT_TRUE(log.contains(name)) << name;
    EXPECT_STREQ(ZRMessageCenterService::sourceName(7), "unknown");
    EXPECT_STREQ(ZRMessageCenterService::sourceName(-1), "unknown");
}

TEST_F(MessageCenterService, TradePushChecksNowAndTwiceLater)
{
    HeldMessageCenter &s = make();
    EXPECT_EQ(s.delayOf(0), 3000);
    EXPECT_EQ(s.delayOf(1), 10000);
    // There are two re-checks, so index 2 is past the end and gives -1.
    EXPECT_EQ(s.delayOf(2), -1);
    EXPECT_EQ(s.delayOf(-1), -1);

    // Far apart from the debounce window, so that no two asks share a request.
    s.useDefaultDelays = false;
    s.delays = {1500, 1600};
    s.onLogin();
    ASSERT_TRUE(fetchesReach(1));
    s.answer(true);

    post(kZRMsg_TradePush);
    ASSERT_TRUE(fetchesReach(2)); // at once (after its debounce)
    s.answer(true);
    // A second trade push during the sequence adds only its own request.
    post(kZRMsg_TradePush);
    ASSERT_TRUE(fetchesReach(3));
    s.answer(true);
    ASSERT_TRUE(fetchesReach(4)); // first re-check
    s.answer(true);
    ASSERT_TRUE(fetchesReach(5)); // second re-check
    s.answer(true);
    // 2500 ms is longer than either delay, so a re-check added by the second push would show up in
    // this time.
    quietFor(2500);
    EXPECT_EQ(s.fetches, 5) << "the sequence was neither restarted nor lengthened";
    const auto lines = [&](const std::string &fragment) {
        const auto records = log.records();
        return std::count_if(records.begin(), records.end(),
                             [&](const auto &r) { return r.text.find(fragment) != std::string::npos; });
    };
    EXPECT_EQ(lines("交易提醒复查已排期：1500ms（第 1/2 次）"), 1);
    EXPECT_EQ(lines("交易提醒复查已排期：1600ms（第 2/2 次）"), 1);
    // The five requests add up: one login, two trade pushes and two re-checks.
    EXPECT_EQ(lines("source=trade-followup"), 2);
    EXPECT_EQ(lines("source=trade-push"), 2);

    // A new trade push after the sequence ended starts a new one.
    post(kZRMsg_TradePush);
    ASSERT_TRUE(fetchesReach(6));
    s.answer(true);
    ASSERT_TRUE(fetchesReach(7));
    s.answer(true);
}

TEST_F(MessageCenterService, NoRecheckWhenTheFirstDelayIsNegative)
{
    HeldMessageCenter &s = make();
    s.useDefaultDelays = false;
    // A negative first delay ends the sequence before the second is used; the 800 ms below leave
    // room for the 100 ms entry to show itself if it were.
    s.delays = {-1, 100};
    s.onLogin();
    ASSERT_TRUE(fetchesReach(1));
    s.answer(true);
    post(kZRMsg_TradePush);
    ASSERT_TRUE(fetchesReach(2));
    s.answer(true);
    quietFor(800);
    EXPECT_EQ(s.fetches, 2);
    EXPECT_FALSE(log.contains("交易提醒复查已排期"));
}

// A request of a login that has ended neither stores nor announces its
// counters, and the next login's request is the one that counts.
TEST_F(MessageCenterService, RequestsOfAnEndedLoginChangeNothing)
{
    HeldMessageCenter &s = make();
    s.onLogin();
    ASSERT_TRUE(fetchesReach(1));
    s.onLogout();
    s.answer(true, counts(5, 0, 0, 5)); // the former user's counters arrive late
    drain();
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(s.unreadSummary().equals(ZRUnreadSummary()));

    s.onLogin();
    ASSERT_TRUE(fetchesReach(2));
    s.onLogout();
    s.onLogin();
    // Two callbacks are queued now, those of the second and third logins, and answer() takes the
    // older one first.
    ASSERT_TRUE(fetchesReach(3));
    s.answer(true, counts(7, 0, 0, 7)); // the second login's request, after the third login began
    drain();
    EXPECT_TRUE(announced.empty());
    // The stale completion did not clear the current request's in-flight state:
    // a trigger now still waits for the current request.
    s.refresh();
    quietFor(2 * ZRMessageCenterService::kDebounceMs);
    EXPECT_EQ(s.fetches, 3);
    s.answer(true, counts(1, 0, 0, 1));
    drain();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].p1(), 1u);
    ASSERT_TRUE(fetchesReach(4)); // the trigger held during the request
    s.answer(true, counts(1, 0, 0, 1));
    EXPECT_TRUE(log.contains("丢弃"));
}

// A login that follows another without a logout between still fetches: the
// earlier login's request, dropped when it ends, holds nothing back.
TEST_F(MessageCenterService, ALoginWithoutLogoutBetweenStillFetches)
{
    HeldMessageCenter &s = make();
    s.onLogin();
    ASSERT_TRUE(fetchesReach(1));
    s.onLogin();
    ASSERT_TRUE(fetchesReach(2));
    s.answer(true, counts(9, 0, 0, 9)); // the first login's, dropped
    s.answer(true, counts(3, 0, 0, 3));
    drain();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].p1(), 3u);
}

TEST(MessageCenterReply, ReadsTheResultObjectOnly)
{
    struct Case
    {
        const char *body;
        std::optional<std::array<qint32, 4>> counters; // message, card, to-do, total
    };
    // An empty result object is a reply with zero counters, but a missing, null or array result is
    // no reply. Inside the object the text "12" counts as 12, 12.9 is cut to 12 and true gives 0.
    const Case cases[] = {
        {R"({"result":{"messageCenter":3,"cardCenter":1,"todoPending":0,"totalUnread":4}})", {{3, 1, 0, 4}}},
        {R"({"result":{"messageCenter":"12","totalUnread":12.9,"cardCenter":true}})", {{12, 0, 0, 12}}},
        {R"({"result":{}})", {{0, 0, 0, 0}}},
        {"{}", std::nullopt},
        {R"({"result":[1,2]})", std::nullopt},
        {R"({"result":null})", std::nullopt},
        {"[]", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        const auto got = ZRMessageCenterService::readReply(c.body);
        // A mismatch has to stop the test, because c.counters is dereferenced below whenever got
        // has a value.
        ASSERT_EQ(got.has_value(), c.counters.has_value());
        if (got) {
            EXPECT_EQ(got->messageCenter, (*c.counters)[0]);
            EXPECT_EQ(got->cardCenter, (*c.counters)[1]);
            EXPECT_EQ(got->todoPending, (*c.counters)[2]);
            EXPECT_EQ(got->totalUnread, (*c.counters)[3]);
        }
    }
}

} // namespace
