// One order from submit to its pushed fill, over the local platform: the real
// trade data service and order repository behind the submitter, the trade
// gateway's brokerage, and the push service's trade topic through the quote
// push manager into the trade-push bridge.
#include "../Support/ZRMessageRecorder.h"
#include "../Support/ZRTradeWriteEnv.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Push/ZRTradePushBridge.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Network/ZRWebSocketClient.h"
#include "ZRCore/Post/ZRPost.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/UserCentre/ZRTestProfileAccounts.h"
#include "common/ZRTestLogFiles.h"
#include "platform/ZRTestWsServer.h"

#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// The order service the bridge reaches, forwarding to one submitter.
class ForwardingOrderService final : public IZRTradeOrderService
{
public:
    explicit ForwardingOrderService(ZROrderSubmitter &submitter)
        : m_submitter(submitter)
    {
        setInstance(this);
    }
    ~ForwardingOrderService() override { setInstance(nullptr); }

    ZROrderCheckReport validate(const ZROrderRequest &r, const ZROrderMarketContext &m,
                                const ZROrderFundsContext &f) override
    {
        return m_submitter.validate(r, m, f);
    }
    void setFundsHint(const ZROrderFundsContext &f) override { m_submitter.setFundsHint(f); }
    void prepare(const ZROrderRequest &r, const ZROrderMarketContext &m, PrepareCallback cb) override
    {
        m_submitter.prepare(r, m, std::move(cb));
    }
    void submit(const ZROrderRequest &r, const ZROrderMarketContext &m, bool accept, ResultCallback cb) override
    {
        m_submitter.submit(r, m, accept, std::move(cb));
    }
    void modify(const ZROrder &o, const ZROrderRequest &r, const ZROrderMarketContext &m, bool accept,
                ResultCallback cb) override
    {
        m_submitter.modify(o, r, m, accept, std::move(cb));
    }
    void cancel(const ZROrder &o, ResultCallback cb) override { m_submitter.cancel(o, std::move(cb)); }
    bool canModifyOrder(const ZROrder &o) override { return ZROrderSubmitter::canModifyOrder(o); }
    bool canModifyStatus(const ZROrder &o) override { return ZROrderSubmitter::canModifyStatus(o); }
    bool canCancelOrder(const ZROrder &o) override { return ZROrderSubmitter::canCancelOrder(o); }
    void setOrderChangedCallback(void *, OrderChangedCallback cb) override { m_submitter.setOrderChangedCallback(std::move(cb)); }
    void acquireTracking(void *owner) override { m_submitter.acquireTracking(owner); }
    void releaseTracking(void *owner) override { m_submitter.releaseTracking(owner); }
    void releaseAllTracking() override { m_submitter.releaseAllTracking(); }
    bool isTracking() override { return m_submitter.isTracking(); }
    void pollNow() override { m_submitter.pollNow(); }
    void queryOrderSnapshot(const std::string &id, SnapshotCallback cb) override
    {
        m_submitter.queryOrderSnapshot(id, std::move(cb));
    }
    std::string trackedOrderText(const std::string &id) override { return m_submitter.trackedOrderText(id); }
    void setTrackingIntervalMs(int ms) override { m_submitter.setTrackingIntervalMs(ms); }
    const ZRUnknownOrderWrites &unknownWrites() override { return m_unknownWrites; }

private:
    ZROrderSubmitter &m_submitter;
    ZRUnknownOrderWrites m_unknownWrites;
};

class OrderFlowEndToEnd : public ZRTradeWriteEnv
{
protected:
    void SetUp() override
    {
        ZRTradeWriteEnv::SetUp();
        ZRPost::postInit();
        messages = std::make_unique<ZRMessageRecorder>(
            std::initializer_list<ZRMsgId>{kZRMsg_OrderUpdate, kZRMsg_OrderStatusNotice});
        ASSERT_TRUE(unlock().first);
        submitter = std::make_unique<ZROrderSubmitter>();
        orderService = std::make_unique<ForwardingOrderService>(*submitter);
        bridge = std::make_unique<ZRTradePushBridge>();
        ASSERT_TRUE(ws.listen());
        // As the platform program does: every order a write changes is pushed on the trade topic.
        gateway.setOrderListener([this](qint64, const QJsonObject &order) {
            push.pushObject(QStringLiteral("trade"), QString(), ZRTestTradeGateway::orderPushPayload(order, 1700000000000));
        });
        pushManager = std::make_unique<ZRQuotePushManager>(&client, &store, &cache);
        pushManager->startConnect(ws.url(QStringLiteral("/pcws")));
        ASSERT_TRUE(waitFor([&] { return client.isConnected(); }));
    }
    void TearDown() override
    {
        gateway.setOrderListener({});
        bridge.reset();
        orderService.reset();
        submitter.reset();
        pushManager.reset();
        client.disconnect();
        messages.reset();
        ZRTradeWriteEnv::TearDown();
    }

    ZROrderSubmitResult submitAndWait(const ZROrderRequest &request, const ZROrderMarketContext &market)
    {
        std::optional<ZROrderSubmitResult> result;
        submitter->submit(request, market, false, [&](const ZROrderSubmitResult &r) { result = r; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }, 60000));
        return result.value_or(ZROrderSubmitResult{});
    }

    ZRTestWsServer ws;
    ZRTestPushServer push{ws};
    ZRWebSocketClient client;
    ZRQuotePushDataCache store;
    ZRQuoteCache cache{&store};
    std::unique_ptr<ZRQuotePushManager> pushManager;
    std::unique_ptr<ZRMessageRecorder> messages; // the bus exists from SetUp on
    std::unique_ptr<ZROrderSubmitter> submitter;
    std::unique_ptr<ForwardingOrderService> orderService;
    std::unique_ptr<ZRTradePushBridge> bridge;

    // A limit buy of the demo account's HK code at 385.2.
    static ZROrderRequest hkLimitBuy(const std::string &quantity)
    {
        ZROrderRequest request;
        request.stockCode = "00700";
        request.marketCode = "hk";
        request.currency = "HKD";
        request.orderType = 3;
        request.direction = 1;
        request.price = "385.2";
        request.quantity = quantity;
        return request;
    }
    static ZROrderMarketContext hkMarket()
    {
        ZROrderMarketContext market;
        market.hasQuote = true;
        market.marketCode = "hk";
        market.spreadCode = 1;
        market.lotSize = 100;
        return market;
    }
};

TEST_F(OrderFlowEndToEnd, SubmitTrackAndThePushedFill)
{
    std::vector<std::pair<EnZROrderEvent, ZROrder>> events;
    // The demo account's other orders may change meanwhile: only ours count.
    const auto eventsOf = [&events](const std::string &orderId) {
        std::vector<EnZROrderEvent> out;
        for (const auto &[event, order] : events)
            if (order.orderId == orderId)
                out.push_back(event);
        return out;
    };
    submitter->setOrderChangedCallback(
        [&](EnZROrderEvent e, const ZROrder &o, EnZROrderStatus) { events.emplace_back(e, o); });
    int panel = 0;
    submitter->acquireTracking(&panel);
    // The demo account's open orders arrive as the first comparison.
    ASSERT_TRUE(waitFor([&] { return !events.empty(); }, 30000));
    ASSERT_TRUE(messages->clear());
    events.clear();

    const ZROrderRequest request = hkLimitBuy("200");
    const ZROrderMarketContext market = hkMarket();

    const ZROrderSubmitResult result = submitAndWait(request, market);
    ASSERT_EQ(result.status, EnZROrderSubmitStatus::Submitted) << result.message;
    ASSERT_FALSE(result.orderId.empty());
    EXPECT_EQ(result.message, "委托已提交");
    const QJsonObject sent = gateway.calls("/trade/v4/OrderCreate").back().params;
    EXPECT_EQ(sent.value("stockCode").toString(), "00700");
    EXPECT_EQ(sent.value("quantity").toString(), "200");

    // The accepted write is announced and the open orders polled at once:
    // the new order appears in tracking.
    ASSERT_TRUE(waitFor([&] { return !eventsOf(result.orderId).empty(); }, 30000));
    ASSERT_EQ(eventsOf(result.orderId), std::vector<EnZROrderEvent>{EnZROrderEvent::Added});
    EXPECT_EQ(submitter->trackedOrderText(result.orderId), "00700");
    ASSERT_TRUE(messages->flush());
    // The gateway's push of the new order races the write's reply, so the
    // bridge's own order update may come first: look for the write's.
    bool announced = false;
    for (const auto &m : messages->of(kZRMsg_OrderUpdate))
        announced = announced || (m.body->has_p2() && m.body->p2() == 2u && m.body->exdata() == result.orderId);
    EXPECT_TRUE(announced);
    // The gateway pushed the new order: the bridge confirms its status at once
    // through the order detail.
    ASSERT_TRUE(waitFor([&] {
        for (const auto &call : gateway.calls(kDetail))
            if (call.params.value("orderId").toString().toStdString() == result.orderId)
                return true;
        return false;
    }, 30000));
    EXPECT_EQ(bridge->handledPushes(), 1u);
    ASSERT_NE(bridge->pendingConfirms().find(std::stoull(result.orderId)), nullptr);
    ASSERT_TRUE(messages->clear());
    events.clear();

    // The gateway fills the order and pushes the fill on the trade topic.
    const QByteArray id = QByteArray::fromStdString(result.orderId);
    gateway.withBrokerage([&](ZRTestBrokerage &b) {
        std::optional<QJsonObject> order = b.order(kDemo, id);
        ASSERT_TRUE(order.has_value());
        (*order)["orderStatus"] = 50;
        (*order)["filledQuantity"] = (*order)["quantity"];
        (*order)["isOpenOrder"] = 0;
        b.removeOrder(kDemo, id);
        b.addOrder(kDemo, *order);
    });
    const int pollsBefore = callCount("/trade/v5/OpenOrder");
    const QJsonObject fill{{"updateType", 3},
                           {"orderId", QString::fromLatin1(id)},
                           {"orderStatus", 50},
                           {"stockCode", "00700"},
                           {"updateTimestamp", 1700000000000LL}};
    push.pushObject(QStringLiteral("trade"), QString(), QJsonObject{{"data", fill}});

    // The bridge: an order update with the decimal id, a status notice with
    // the pushed symbol, and an immediate poll that drops the filled order.
    // A timed poll may see the fill before the push arrives: wait for both.
    ASSERT_TRUE(waitFor([&] {
        return !eventsOf(result.orderId).empty() && bridge->handledPushes() == 2u
            && callCount("/trade/v5/OpenOrder") > pollsBefore;
    }, 30000));
    ASSERT_EQ(eventsOf(result.orderId), std::vector<EnZROrderEvent>{EnZROrderEvent::Removed});
    ASSERT_TRUE(messages->flush());
    const auto notices = messages->of(kZRMsg_OrderStatusNotice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::to_string(notices[0].body->p1()), result.orderId);
    EXPECT_EQ(notices[0].body->p2(), 50u);
    EXPECT_EQ(notices[0].body->exdata(), "00700");
    bool bridged = false;
    for (const auto &m : messages->of(kZRMsg_OrderUpdate))
        bridged = bridged || (m.body->exdata() == result.orderId && !m.body->has_p1() && !m.body->has_p2());
    EXPECT_TRUE(bridged);
    EXPECT_EQ(bridge->handledPushes(), 2u);
}

} // namespace

namespace {

// A US buy is prepared by the trade data service's order gate: the write then
// confirms that very preparation and goes out once; an unsigned US market
// agreement found there refuses it with the disclosure to show.
TEST_F(OrderFlowEndToEnd, UsBuyIsPreparedByTheOrderGate)
{
    ZROrderRequest request;
    request.stockCode = "AAPL";
    request.marketCode = "us";
    request.currency = "USD";
    request.orderType = 3;
    request.direction = 1;
    request.price = "190.5";
    request.quantity = "3";
    ZROrderMarketContext market;
    market.hasQuote = true;
    market.marketCode = "us";
    market.lotSize = 1;

    const ZROrderSubmitResult result = submitAndWait(request, market);
    ASSERT_EQ(result.status, EnZROrderSubmitStatus::Submitted) << result.message;
    EXPECT_EQ(callCount(kCreate), 1);
    const std::optional<QJsonObject> placed = brokerageOrder(QString::fromStdString(result.orderId));
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->value("stockCode").toString(), "AAPL");

    // The gate fetches the profile again for every US buy.
    QJsonObject profile = centre.profileOf(kDemo);
    profile["quotationTag"] = 0;
    centre.setProfile(kDemo, profile);
    const ZROrderSubmitResult refused = submitAndWait(request, market);
    EXPECT_EQ(refused.status, EnZROrderSubmitStatus::Rejected);
    EXPECT_EQ(refused.disclosure, 3);
    ASSERT_FALSE(refused.report.items.empty());
    EXPECT_EQ(refused.report.items.front().checkCode, 904);
    EXPECT_EQ(callCount(kCreate), 1);
}

} // namespace

namespace {

// The gateway places the order but its answer comes after the write's
// time-out (at least 30 s for order writes): the result is "result unknown"
// and says the order may have been placed, and it comes once the open orders
// were polled again, so the list shows the order before the user can submit again.
TEST_F(OrderFlowEndToEnd, TimedOutWriteSaysTheOrderMayBePlacedAndShowsIt)
{
    gateway.setOrderListener({}); // no push: the poll must come from the submitter
    std::vector<ZROrder> added;
    submitter->setOrderChangedCallback([&](EnZROrderEvent e, const ZROrder &o, EnZROrderStatus) {
        if (e == EnZROrderEvent::Added)
            added.push_back(o);
    });
    submitter->setTrackingIntervalMs(3600000); // no timed poll during the test
    int panel = 0;
    submitter->acquireTracking(&panel);
    ASSERT_TRUE(waitFor([&] { return !added.empty(); }, 30000));
    added.clear();

    const ZROrderRequest request = hkLimitBuy("300");
    const ZROrderMarketContext market = hkMarket();

    gateway.delayNext(kCreate, 120000);
    std::optional<ZROrderSubmitResult> result;
    submitter->submit(request, market, false, [&](const ZROrderSubmitResult &r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 120000));
    EXPECT_EQ(result->status, EnZROrderSubmitStatus::ResultUnknown);
    EXPECT_TRUE(result->receipt.resultUnknown);
    EXPECT_EQ(result->message, "下单请求超时，委托可能已提交，请先查看委托列表确认，勿重复下单");
    EXPECT_EQ(callCount(kCreate), 1);

    EXPECT_EQ(callCount(kOpenOrders), 2); // the start and the one after the write without an answer
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].stockCode, "00700");
    EXPECT_EQ(added[0].quantity, "300");
}

// The gateway places the order, and before its answer arrives the trade
// session lapses, is cleared or is unlocked anew. The answer, sealed under
// the key the write went out with, still opens, but it is no verdict for the
// session the user has now: the write ends as "result unknown", and the open
// orders reached the gateway again before that result is reported.
TEST_F(OrderFlowEndToEnd, WriteAnsweredAfterTheTradeSessionChangedEndsAsResultUnknown)
{
    struct Case
    {
        const char *name;
        std::function<void()> change;
        int answerDelayMs; // longer than the change takes, also in a sanitizer build under load
    };
    ZRSessionManager &sessions = ZRSessionManager::instance();
    const Case cases[] = {
        {"lapsed",
         [&] {
             const int64_t later = sessions.nowMs() + sessions.tradeSession().range;
             sessions.setLocalClock([later] { return later; });
         },
         1500},
        {"cleared", [&] { sessions.clearTradeSession(); }, 1500},
        // A trade login goes to the gateway and back first.
        {"unlocked again", [&] { ASSERT_TRUE(unlock().first); }, 6000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sessions.isTradeSessionAvailable() || unlock().first);
        ASSERT_TRUE(messages->clear());
        const int creates = callCount(kCreate);
        gateway.delayNext(kCreate, c.answerDelayMs);
        std::optional<ZROrderSubmitResult> result;
        int refreshesWhenReported = -1;
        const int refreshesBefore = callCount(kOpenOrders);
        submitter->submit(hkLimitBuy("400"), hkMarket(), false, [&](const ZROrderSubmitResult &r) {
            refreshesWhenReported = callCount(kOpenOrders);
            result = r;
        });
        ASSERT_TRUE(waitFor([&] { return callCount(kCreate) == creates + 1; }, 30000));
        c.change();
        ASSERT_FALSE(result.has_value()) << "the answer came before the session changed";
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 60000));
        sessions.setLocalClock({});

        EXPECT_EQ(result->status, EnZROrderSubmitStatus::ResultUnknown) << result->message;
        EXPECT_TRUE(result->receipt.resultUnknown);
        EXPECT_EQ(result->message, "下单结果未知，委托可能已提交，请先查看委托列表确认，勿重复下单");
        EXPECT_GT(refreshesWhenReported, refreshesBefore);
        EXPECT_EQ(gateway.calls(kCreate).back().answer, "result"); // the gateway did place it
        ASSERT_TRUE(messages->flush());
        bool listsTold = false;
        for (const auto &m : messages->of(kZRMsg_OrderUpdate))
            listsTold = listsTold || m.body->p2() == ZROrderSubmitter::kOrderUpdateResultUnknown;
        EXPECT_TRUE(listsTold);
    }
}

} // namespace

namespace {

// The same road in the process log: the log-ins, the profile, the unlock,
// the order placed, tracked, modified and cancelled, and its pushes. The
// encrypted files, decoded with the development key, name no uin, account,
// client or sub-account id in full; their lines show the last four
// characters behind "****".
class OrderRoadLog : public OrderFlowEndToEnd
{
protected:
    void SetUp() override
    {
        // Before the log-ins, so that they are logged too; every level is written.
        ASSERT_TRUE(logDir.isValid());
        IZRConfig::init("");
        IZRConfig::setString("log", "level", "verbose");
        ZRLog::init(logDir.path().toStdString(), "ZR");
        ASSERT_NE(zr::g_zr_log_ptr.load(), nullptr);
        OrderFlowEndToEnd::SetUp();
    }
    void TearDown() override
    {
        OrderFlowEndToEnd::TearDown();
        zrlog::forceFlush();
    }

    ZROrderSubmitResult wait(const std::function<void(ZROrderSubmitter::ResultCallback)> &send)
    {
        std::optional<ZROrderSubmitResult> result;
        send([&result](const ZROrderSubmitResult &r) { result = r; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }, 60000));
        return result.value_or(ZROrderSubmitResult{});
    }
    ZROrder snapshot(const std::string &orderId)
    {
        std::optional<ZROrder> order;
        submitter->queryOrderSnapshot(orderId, [&order](bool ok, const ZROrder &o) {
            EXPECT_TRUE(ok);
            order = o;
        });
        EXPECT_TRUE(waitFor([&] { return order.has_value(); }, 30000));
        return order.value_or(ZROrder{});
    }

    QTemporaryDir logDir;
};

TEST_F(OrderRoadLog, NamesNoAccountIdInFull)
{
    int panel = 0;
    submitter->acquireTracking(&panel);
    const ZROrderSubmitResult placed = submitAndWait(hkLimitBuy("200"), hkMarket());
    ASSERT_EQ(placed.status, EnZROrderSubmitStatus::Submitted) << placed.message;
    ASSERT_TRUE(waitFor([&] { return bridge->handledPushes() >= 1u; }, 30000));

    ZROrderRequest lower = hkLimitBuy("300");
    lower.price = "380.0";
    const ZROrderSubmitResult modified = wait([&](auto done) {
        submitter->modify(snapshot(placed.orderId), lower, hkMarket(), false, done);
    });
    ASSERT_EQ(modified.status, EnZROrderSubmitStatus::Submitted) << modified.message;
    EXPECT_EQ(brokerageOrder(QString::fromStdString(placed.orderId))->value("quantity").toString(), "300");

    const ZROrderSubmitResult cancelled = wait([&](auto done) { submitter->cancel(snapshot(placed.orderId), done); });
    ASSERT_EQ(cancelled.status, EnZROrderSubmitStatus::Submitted) << cancelled.message;
    EXPECT_EQ(brokerageOrder(QString::fromStdString(placed.orderId))->value("orderStatus").toInt(), 70);
    ASSERT_TRUE(waitFor([&] { return bridge->handledPushes() >= 3u; }, 30000));
    submitter->releaseTracking(&panel);

    // Ids as the platform hands them out; every one of them goes into a line.
    QStringList ids{QString::number(kDemo),          QString::number(kUin),
                    QString::number(kUin * 10 + 1),  QString::number(kUin * 10 + 2),
                    QString::number(kUin * 10 + 3),  QStringLiteral("S-alice-01"),
                    QStringLiteral("S-alice-02")};
    for (const ZRTestProfileAccount &account : zrTestProfileAccounts(kDemo))
        ids << QString::number(account.acctId) << QString::number(account.cltId) << account.subAcctId;

    zrlog::forceFlush();
    const std::string text =
        zrDecodedLogFolder(logDir.path(), QStringLiteral(ZR_TEST_SOURCE_DIR "/keys/zrlog_dev_private.pem"));
    // The road is in the log: each step, and the masked ids of its lines.
    for (const char *line : {"[login] stepLogin: session saved", "[trade] tradeLogin: ok", "[TradeHTTP - req] POST",
                             "/trade/v4/OrderCreate", "/trade/v4/OrderModify", "/trade/v4/OrderCancel",
                             "[order] modify filled from origin", "[trade-push] updateType="})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("uin=****9999"), std::string::npos);
    EXPECT_NE(text.find("\"subAccountId\":\"****9991\""), std::string::npos);
    for (const QString &id : std::as_const(ids)) {
        const std::string full = id.toStdString();
        const size_t at = text.find(full);
        EXPECT_EQ(at, std::string::npos)
            << full << " in: " << (at == std::string::npos ? std::string() : text.substr(at < 200 ? 0 : at - 200, 400));
    }
}

} // namespace
