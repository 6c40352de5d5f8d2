// The trade-push bridge with its schedule injected: what each push posts, the
// status confirmations at 0, 5, 15 and 30 s, the status notices and their
// symbol sources, the bound on pending orders and the bridge's destruction.
#include "../Support/ZRMessageRecorder.h"

#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Push/ZRTradePushBridge.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRCore/Config/IZRConfig.h"
#include "common/ZRTestLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

namespace {

// Only the calls the bridge makes do anything.
class FakeOrderService final : public IZRTradeOrderService
{
public:
    // Registers itself as the service instance for its lifetime, so the bridge finds it with no
    // further setup. The destructor clears the registration, which would otherwise point at a dead
    // object.
    FakeOrderService() { setInstance(this); }
    ~FakeOrderService() override { setInstance(nullptr); }

    int polls = 0;
    // Order id to symbol text; an id that is not listed gives an empty string, meaning no symbol
    // is known.
    std::map<std::string, std::string> tracked;
    // Queries wait here until a test calls them, which lets it answer late, after the bridge is
    // gone, or not at all.
    std::deque<std::pair<std::string, SnapshotCallback>> queries;

    ZROrderCheckReport validate(const ZROrderRequest &, const ZROrderMarketContext &,
                                const ZROrderFundsContext &) override
    {
        return {};
    }
    void setFundsHint(const ZROrderFundsContext &) override {}
    void prepare(const ZROrderRequest &, const ZROrderMarketContext &, PrepareCallback) override {}
    void submit(const ZROrderRequest &, const ZROrderMarketContext &, bool, ResultCallback) override {}
    void modify(const ZROrder &, const ZROrderRequest &, const ZROrderMarketContext &, bool, ResultCallback) override {}
    void cancel(const ZROrder &, ResultCallback) override {}
    bool canModifyOrder(const ZROrder &) override { return false; }
    bool canModifyStatus(const ZROrder &) override { return false; }
    bool canCancelOrder(const ZROrder &) override { return false; }
    void setOrderChangedCallback(void *, OrderChangedCallback) override {}
    void acquireTracking(void *) override {}
    void releaseTracking(void *) override {}
    void releaseAllTracking() override {}
    bool isTracking() override { return false; }
    void pollNow() override { ++polls; }
    void queryOrderSnapshot(const std::string &orderId, SnapshotCallback callback) override
    {
        queries.emplace_back(orderId, std::move(callback));
    }
    std::string trackedOrderText(const std::string &orderId) override
    {
        const auto it = tracked.find(orderId);
        return it == tracked.end() ? std::string() : it->second;
    }
    void setTrackingIntervalMs(int) override {}
    const ZRUnknownOrderWrites &unknownWrites() override { return writes; }

    ZRUnknownOrderWrites writes;
};

// The schedule and the status queries are the test's: each armed
// confirmation is recorded, and fire() runs the oldest.
class ScriptedBridge : public ZRTradePushBridge
{
public:
    using ZRTradePushBridge::StatusCallback;

    struct Armed
    {
        uint64_t orderId;
        // Tells two registrations of the same order apart. It is handed back unchanged when the
        // confirmation fires, so the bridge can recognise an outdated one.
        uint64_t token;
        int32_t delay;
    };
    std::deque<Armed> armed;
    // Status queries awaiting an answer, oldest first. A confirmation that the bridge rejects as
    // outdated adds none.
    std::deque<std::pair<uint64_t, StatusCallback>> asked;
    // When false, queries take the bridge's own route through the order service.
    bool scriptedQueries = true;

    // (order, delay) of the oldest armed confirmation.
    std::pair<uint64_t, int32_t> next() const { return {armed.front().orderId, armed.front().delay}; }
    void fire()
    {
        // Copied and removed before the call, because handling it can arm the next confirmation on
        // this same queue. Needs at least one armed entry.
        const Armed due = armed.front();
        armed.pop_front();
        onStatusConfirmDue(due.orderId, due.token);
    }
    void answer(bool ok, int32_t status, const std::string &symbol = {})
    {
        // Moved out and removed first, so the queue is already consistent while the callback runs
        // and arms the next checkpoint. Needs at least one open query.
        auto callback = std::move(asked.front().second);
        asked.pop_front();
        callback(ok, status, symbol);
    }

protected:
    void scheduleConfirm(uint64_t orderId, uint64_t token, int32_t delayMs) override
    {
        armed.push_back({orderId, token, delayMs});
    }
    void requestOrderStatus(uint64_t orderId, StatusCallback callback) override
    {
        if (scriptedQueries)
            asked.emplace_back(orderId, std::move(callback));
        else
            ZRTradePushBridge::requestOrderStatus(orderId, std::move(callback));
    }
};

// Puts the type in p1, the order id in p2, the status in p3 and the payload in the extra data. A
// zero or empty argument leaves its field unset, so the bridge sees a missing field and not a
// zero.
std::shared_ptr<ZRMessageBody> push(uint64_t type, uint64_t orderId = 0, uint64_t status = 0,
                                    const std::string &data = {})
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(type);
    if (orderId != 0)
        body->set_p2(orderId);
    if (status != 0)
        body->set_p3(status);
    if (!data.empty())
        body->set_exdata(data);
    return body;
}

class TradePushBridgeTest : public ::testing::Test
{
protected:
    // Config and dispatcher are set up once for the suite and taken down in reverse order.
    static void SetUpTestSuite()
    {
        IZRConfig::init("");
        IZRMessageDispatch::init();
    }
    static void TearDownTestSuite()
    {
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

    // Messages an earlier test left on the bus are not this test's.
    void SetUp() override { ASSERT_TRUE(messages.clear()); }

    std::vector<ZRMessageRecorder::Message> posted(ZRMsgId id)
    {
        // Flushes first, so that messages still queued on the bus are counted; an expectation that
        // nothing was posted would mean little otherwise.
        EXPECT_TRUE(messages.flush());
        return messages.of(id);
    }

    // Declared before the bridge, so it is registered when the bridge is built and still there
    // when the bridge is destroyed.
    FakeOrderService service;
    ZRMessageRecorder messages{kZRMsg_OrderUpdate, kZRMsg_AccountUpdate, kZRMsg_PositionUpdate,
                               kZRMsg_OrderStatusNotice};
    // Held by pointer so that a test can destroy the bridge while queries are open.
    std::unique_ptr<ScriptedBridge> bridge = std::make_unique<ScriptedBridge>();
};

TEST_F(TradePushBridgeTest, OrderPushPollsPostsAndConfirmsOnSchedule)
{
    bridge->onTradePush(push(3, 7, 20, R"({"stockCode":"00700"})"));
    EXPECT_EQ(service.polls, 1);
    auto updates = posted(kZRMsg_OrderUpdate);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].body->exdata(), "7");
    // The id travels in the extra data alone. The missing p2 matters to the panel store, which
    // ignores an order update whose p2 is 1.
    EXPECT_FALSE(updates[0].body->has_p1());
    EXPECT_FALSE(updates[0].body->has_p2());
    EXPECT_TRUE(posted(kZRMsg_OrderStatusNotice).empty());
    ASSERT_EQ(bridge->armed.size(), 1u);
    // The first confirmation is scheduled with no delay, but it still goes through the schedule
    // instead of running inside the push.
    EXPECT_EQ(bridge->next(), std::make_pair(uint64_t(7), 0));

    // Unchanged status: nothing posted, the next checkpoint 5 s later.
    messages.clear();
    bridge->fire();
    ASSERT_EQ(bridge->asked.size(), 1u);
    bridge->answer(true, 20);
    EXPECT_TRUE(posted(kZRMsg_OrderUpdate).empty());
    EXPECT_EQ(bridge->next(), std::make_pair(uint64_t(7), 5000));

    // Filled: 513 and 519 with the answer's symbol, and the schedule ends.
    ZRTestLogCapture log;
    bridge->fire();
    // 80 differs from the 20 of the push and is a final status, so this answer both posts the
    // messages and ends the confirmations.
    bridge->answer(true, 80, "hk00700");
    updates = posted(kZRMsg_OrderUpdate);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].body->exdata(), "7");
    const auto notices = posted(kZRMsg_OrderStatusNotice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].body->p1(), 7u);
    EXPECT_EQ(notices[0].body->p2(), 80u);
    EXPECT_EQ(notices[0].body->exdata(), "hk00700");
    // The log names the confirmation as the source, where a notice raised by a push is logged with
    // another one.
    EXPECT_TRUE(log.contains("来源=兜底确认"));
    EXPECT_TRUE(log.contains("兜底确认结束 orderId=7 原因=已到终态"));
    EXPECT_TRUE(bridge->armed.empty());
    EXPECT_EQ(bridge->pendingConfirms().size(), 0);
}

TEST_F(TradePushBridgeTest, FailedQueriesUseUpTheCheckpoints)
{
    bridge->onTradePush(push(3, 8, 10));
    messages.clear();
    ZRTestLogCapture log;
    std::vector<int32_t> delays;
    // A failed answer uses up a checkpoint just as an unchanged status does, so four failures end
    // the schedule.
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(bridge->armed.empty());
        delays.push_back(bridge->armed.front().delay);
        bridge->fire();
        bridge->answer(false, 0);
    }
    EXPECT_EQ(delays, (std::vector<int32_t>{0, 5000, 15000, 30000}));
    EXPECT_TRUE(bridge->armed.empty());
    EXPECT_TRUE(log.contains("兜底确认结束 orderId=8 原因=检查点用尽或已放弃跟踪"));
    EXPECT_TRUE(posted(kZRMsg_OrderUpdate).empty());
}

TEST_F(TradePushBridgeTest, NoticesForTerminalStatusesAndSixty)
{
    struct Case
    {
        const char *name;
        uint64_t orderId;
        uint64_t status;
        std::string data;
        // Whether the push leaves a confirmation armed. It is independent of the notice: status 60
        // has both, status 20 just the confirmation, and status 50 just the notice.
        bool registered;
        bool notice;
        std::string symbol; // exdata of the 519; empty: none
    };
    // The payload of order 12 has a number where the symbol text belongs, so the symbol must come
    // from here.
    service.tracked["12"] = "AAPL";
    const Case cases[] = {
        {"status 60 is announced and still confirmed", 9, 60, R"({"stockCode":"00700"})", true, true, "00700"},
        {"terminal status: announced, not confirmed", 10, 50, R"({"stockCode":"00005"})", false, true, "00005"},
        {"symbol from order tracking", 12, 80, R"({"stockCode":7})", false, true, "AAPL"},
        {"no symbol known", 13, 70, "not json", false, true, ""},
        {"open status: no notice", 14, 20, {}, true, false, ""},
        {"no order id", 0, 50, R"({"stockCode":"00700"})", false, false, ""},
    };
    for (const Case &c : cases) {
        // A new bridge for each case, so the count of armed confirmations starts at zero.
        ScriptedBridge b;
        messages.clear();
        ZRTestLogCapture log;
        b.onTradePush(push(3, c.orderId, c.status, c.data));
        const auto updates = posted(kZRMsg_OrderUpdate);
        ASSERT_EQ(updates.size(), 1u) << c.name;
        // Without an order id the update is still posted, but with no extra data.
        EXPECT_EQ(updates[0].body->has_exdata(), c.orderId != 0) << c.name;
        EXPECT_EQ(b.armed.size(), c.registered ? 1u : 0u) << c.name;
        const auto notices = posted(kZRMsg_OrderStatusNotice);
        ASSERT_EQ(notices.size(), c.notice ? 1u : 0u) << c.name;
        if (c.notice) {
            EXPECT_EQ(notices[0].body->p1(), c.orderId) << c.name;
            EXPECT_EQ(notices[0].body->p2(), c.status) << c.name;
            // An unknown symbol leaves the field unset; the notice itself is still sent.
            EXPECT_EQ(notices[0].body->has_exdata(), !c.symbol.empty()) << c.name;
            EXPECT_EQ(notices[0].body->exdata(), c.symbol) << c.name;
            EXPECT_TRUE(log.contains("来源=推送")) << c.name;
        } else {
            EXPECT_TRUE(log.contains("不在可呈现集合")) << c.name;
        }
    }
    // The sources named in the log.
    ZRTestLogCapture log;
    ScriptedBridge b;
    b.onTradePush(push(3, 12, 80));
    b.onTradePush(push(3, 13, 80));
    b.onTradePush(push(3, 9, 80, R"({"stockCode":"00700"})"));
    // Order 12 is in the tracking table, order 13 is neither there nor in its payload, and order 9
    // brings its symbol along: one push for each possible source.
    EXPECT_TRUE(log.contains("symbol=AAPL, source=snapshot"));
    EXPECT_TRUE(log.contains("symbol=<none>, source=none"));
    EXPECT_TRUE(log.contains("symbol=00700, source=payload"));
}

TEST_F(TradePushBridgeTest, FundsHoldingsAndUnknownPushes)
{
    bridge->onTradePush(push(1, 0, 0, R"({"currency":"HKD"})"));
    bridge->onTradePush(push(1));
    // The order id, status and payload of a holdings push are dropped: the message posted below
    // has no body at all.
    bridge->onTradePush(push(2, 5, 20, R"({"x":1})"));
    ZRTestLogCapture log;
    bridge->onTradePush(push(4, 5, 20));
    bridge->onTradePush(nullptr);
    bridge->onTradePush(std::make_shared<ZRMessageBody>()); // no p1
    const auto accounts = posted(kZRMsg_AccountUpdate);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].body->exdata(), R"({"currency":"HKD"})");
    EXPECT_FALSE(accounts[1].body->has_exdata());
    const auto positions = posted(kZRMsg_PositionUpdate);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].body, nullptr);
    EXPECT_TRUE(log.contains("unknown updateType=4"));
    EXPECT_TRUE(posted(kZRMsg_OrderUpdate).empty());
    EXPECT_EQ(service.polls, 0);
    // Six pushes were made. The unknown type counts as handled, while the null body and the one
    // without a type do not: 2 + 1 + 1 = 4.
    EXPECT_EQ(bridge->handledPushes(), 4u);
}

TEST_F(TradePushBridgeTest, TheThirtyThirdOrderDropsTheOldest)
{
    // Fills the table to its limit of 32, with order 1 as the oldest entry.
    for (uint64_t id = 1; id <= 32; ++id)
        bridge->onTradePush(push(3, id, 20));
    EXPECT_EQ(bridge->pendingConfirms().size(), 32);
    ZRTestLogCapture log;
    // Does not move order 1 to the back, so it is still the one dropped when order 33 arrives.
    bridge->onTradePush(push(3, 1, 21)); // already registered: only its status changes
    EXPECT_EQ(bridge->armed.size(), 32u);
    EXPECT_EQ(bridge->pendingConfirms().find(1)->status, 21);
    bridge->onTradePush(push(3, 33, 20));
    EXPECT_TRUE(log.contains("兜底确认已满（上限 32 单），淘汰最早登记 orderId=1"));
    EXPECT_EQ(bridge->pendingConfirms().size(), 32);
    EXPECT_EQ(bridge->pendingConfirms().find(1), nullptr);
    ASSERT_NE(bridge->pendingConfirms().find(33), nullptr);
    // The dropped order's timer finds nothing to do, even once the order is
    // registered again (in place of order 2).
    bridge->onTradePush(push(3, 1, 20));
    EXPECT_EQ(bridge->pendingConfirms().find(2), nullptr);
    ASSERT_EQ(bridge->armed.front().orderId, 1u);
    // The oldest armed entry is from order 1's first registration. The order id matches the new
    // registration but the token does not, so no query is made and the checkpoint stays at 0.
    bridge->fire();
    EXPECT_TRUE(bridge->asked.empty());
    EXPECT_EQ(bridge->pendingConfirms().find(1)->checkpoint, 0);
}

TEST_F(TradePushBridgeTest, AnOrderRegisteredAgainAfterLogoutRunsOneSchedule)
{
    // A timer of the first registration is still armed when the order comes again.
    bridge->onTradePush(push(3, 7, 20));
    bridge->cancelPendingConfirms();
    bridge->onTradePush(push(3, 7, 20));
    // Cancelling forgets the registration but leaves its timer armed, so the outdated entry comes
    // first in the queue and the new one second.
    ASSERT_EQ(bridge->armed.size(), 2u);
    bridge->fire();
    EXPECT_TRUE(bridge->asked.empty());
    EXPECT_EQ(bridge->pendingConfirms().find(7)->checkpoint, 0);
    std::vector<int32_t> delays;
    while (!bridge->armed.empty()) {
        delays.push_back(bridge->armed.front().delay);
        bridge->fire();
        // Fatal, because the answer below would take from an empty queue if this firing had asked
        // nothing.
        ASSERT_EQ(bridge->asked.size(), 1u);
        bridge->answer(false, 0);
    }
    EXPECT_EQ(delays, (std::vector<int32_t>{0, 5000, 15000, 30000}));
    EXPECT_EQ(bridge->pendingConfirms().find(7), nullptr);

    // A query of the first registration answered after the order came again.
    bridge->onTradePush(push(3, 8, 20));
    bridge->fire();
    ASSERT_EQ(bridge->asked.size(), 1u);
    // The query of the first registration is open at this point, and nothing is armed until the
    // order is pushed again.
    bridge->cancelPendingConfirms();
    bridge->onTradePush(push(3, 8, 20));
    messages.clear();
    ZRTestLogCapture log;
    // If this answer were accepted for the new registration, its final status would post messages
    // and end a schedule that has not yet begun.
    bridge->answer(true, 80, "hk00700");
    EXPECT_TRUE(log.contains("兜底确认回包丢弃（登记已失效）orderId=8"));
    EXPECT_TRUE(posted(kZRMsg_OrderUpdate).empty());
    EXPECT_TRUE(posted(kZRMsg_OrderStatusNotice).empty());
    ASSERT_NE(bridge->pendingConfirms().find(8), nullptr);
    EXPECT_EQ(bridge->pendingConfirms().find(8)->checkpoint, 0);
    EXPECT_EQ(bridge->pendingConfirms().find(8)->status, 20);
    ASSERT_EQ(bridge->armed.size(), 1u); // only the new registration's first query
    EXPECT_EQ(bridge->next(), std::make_pair(uint64_t(8), 0));
}

TEST_F(TradePushBridgeTest, LogoutDropsPendingConfirmations)
{
    bridge->onTradePush(push(3, 1, 20));
    bridge->onTradePush(push(3, 2, 20));
    ZRTestLogCapture log;
    bridge->cancelPendingConfirms();
    EXPECT_TRUE(log.contains("放弃 2 单的成交兜底确认"));
    // The timer outlives the cancellation, but it finds no registration and so asks nothing.
    bridge->fire();
    EXPECT_TRUE(bridge->asked.empty());
    bridge->cancelPendingConfirms(); // nothing left: no log
    const auto records = log.records();
    // Counted over the whole log, so a second line from the repeated cancel would be caught.
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const auto &r) { return r.text.find("放弃") != std::string::npos; }),
              1);
}

TEST_F(TradePushBridgeTest, QueriesGoThroughTheOrderServiceAndAnswersAfterDestructionAreDropped)
{
    bridge->scriptedQueries = false;
    bridge->onTradePush(push(3, 5, 20));
    bridge->fire();
    ASSERT_EQ(service.queries.size(), 1u);
    EXPECT_EQ(service.queries.front().first, "5");
    ZROrder order;
    order.orderId = "5";
    order.orderStatus = 80;
    // The notice joins the market in lower case with the code: "HK" and "00700" become "hk00700".
    order.marketCode = "HK";
    order.stockCode = "00700";
    messages.clear();
    // Removed from the queue before it is called, so the next query is the only one left and can
    // be checked by size.
    auto answer = std::move(service.queries.front().second);
    service.queries.pop_front();
    answer(true, order);
    const auto notices = posted(kZRMsg_OrderStatusNotice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].body->exdata(), "hk00700");

    bridge->onTradePush(push(3, 6, 20));
    bridge->fire();
    ASSERT_EQ(service.queries.size(), 1u);
    // The query of order 6 is still open and its callback stays with the service.
    bridge.reset();
    ZRTestLogCapture log;
    // The answer carries order 5, yet the log names order 6: the id comes from the query and not
    // from the reply.
    service.queries.front().second(true, order);
    EXPECT_TRUE(log.contains("兜底确认回包丢弃（桥已析构）orderId=6"));
}

TEST_F(TradePushBridgeTest, WithoutAnOrderServiceQueriesFailAtOnce)
{
    // With no instance set, the push is still accepted and registered, but there is nothing to
    // poll.
    service.setInstance(nullptr);
    bridge->scriptedQueries = false;
    bridge->onTradePush(push(3, 5, 20));
    EXPECT_EQ(service.polls, 0);
    // The failure is reported inside this call, so the next checkpoint is already armed when it
    // returns.
    bridge->fire();
    EXPECT_EQ(bridge->next(), std::make_pair(uint64_t(5), 5000)); // counted as a used checkpoint
    service.setInstance(&service);
}

TEST_F(TradePushBridgeTest, PushesArriveThroughTheMessageBusAndRealTimersFire)
{
    // The scripted bridge is removed first, so that one bridge alone receives the push; the poll
    // and query counts below depend on it.
    bridge.reset();
    ZRTradePushBridge real; // its own timers
    IZRMessageDispatch::postAsync(kZRMsg_TradePush, push(3, 70, 20));
    // An upper limit for a slow machine; the loop ends as soon as the query arrives.
    QDeadlineTimer deadline(20000);
    while (service.queries.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The query is left unanswered, so the next checkpoint is not reached and the count stays at
    // one.
    ASSERT_EQ(service.queries.size(), 1u); // the 0 ms confirmation ran
    EXPECT_EQ(real.handledPushes(), 1u);
    EXPECT_EQ(service.polls, 1);
}

} // namespace
