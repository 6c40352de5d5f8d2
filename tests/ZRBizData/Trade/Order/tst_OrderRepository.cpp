/*
 * Checks the order repository, which turns the callbacks of the trade data service into receipts,
 * order lists and funds. Most tests run it over a scripted service that registers itself as the
 * process-wide instance, stores the callbacks and answers when the test says so; this makes late
 * answers and answers after destruction easy to stage. One test runs with no service at all, and
 * the last one uses the real service against a local platform. Error details do not come with a
 * callback: a test sets them on the fake before the write is made.
 */
#include "../Support/ZRTradeTestEnv.h"

#include "ZRBizData/Trade/Order/ZRTradeOrderRepository.h"
#include "ZRBizData/Trade/Service/ZRTradeCache.h"
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"
#include "ZRCore/Network/ZRHttpResponse.h"
#include "common/ZRTestLogCapture.h"

#include <QJsonDocument>

#include <deque>

namespace {

// A trade data service whose answers the test scripts: every call is kept
// with its callback, to be answered (or not) later.
class FakeTradeService final : public IZRTradeDataService
{
public:
    // The repository is given no service and looks it up through the global instance, so building
    // the fake is enough to connect it. The destructor clears the instance again, which the test
    // without a service relies on.
    FakeTradeService() { setInstance(this); }
    ~FakeTradeService() override { setInstance(nullptr); }

    bool ready = true;
    bool session = true;
    // These four are what the service reports as its last error. They stay as set between calls,
    // so a test that needs a clean state must reset them itself.
    int32_t errorCode = 0;
    std::string errorText;
    std::string errorTips;
    int32_t tipsType = 0;

    // Create, cancel and modify share this one queue, so answers go out in the order in which the
    // writes were made, whatever their kind.
    std::deque<WriteCallback> writes;
    // Names the service function that was reached, which is how a test tells the two forms of
    // orderModify apart.
    std::vector<std::string> writeKinds;
    std::deque<Callback<ZRBidAskInfo>> funds;
    std::deque<OrderPageCallback> openOrders;
    std::deque<Callback<ZROrder>> details;
    std::deque<std::function<void(const ZROrderPrepareResult &)>> prepares;
    QJsonObject lastOpenQuery;
    // Starts as true, so a test that expects false fails when the repository makes no call at all.
    bool lastUseCache = true;

    bool isReady() const override { return ready; }
    // Records the query and keeps the callback without answering. Of the markets only their number
    // is kept, which is enough to see that no filter was set.
    void fetchOpenOrders(OrderPageCallback cb, bool useCache, int32_t listType, const Markets &markets,
                         int32_t direction, int32_t start, int32_t count, const std::string &sort) override
    {
        lastUseCache = useCache;
        lastOpenQuery = {{"listType", listType}, {"markets", int(markets.size())}, {"direction", direction},
                         {"start", start}, {"count", count}, {"sort", QString::fromStdString(sort)}};
        openOrders.push_back(std::move(cb));
    }
    // This query and the others with an empty body drop their callback, so a caller that came to
    // depend on one would wait for ever.
    void fetchOrders(OrderPageCallback, int64_t, int64_t, bool, const std::vector<int32_t> &, const Markets &, int32_t,
                     int32_t, int32_t) override {}
    void fetchOrdersAll(OrderPageCallback, int64_t, int64_t, const Markets &, int32_t) override {}
    void fetchDoneOrders(OrderPageCallback, int64_t, int64_t, bool, const Markets &, int32_t, int32_t,
                         int32_t) override {}
    void fetchOrderDetail(Callback<ZROrder> cb, const std::string &, bool useCache) override
    {
        lastUseCache = useCache;
        details.push_back(std::move(cb));
    }
    bool isTradeSessionAvailable() const override { return session; }
    std::string lastErrorText() const override { return errorText; }
    int32_t lastErrorCode() const override { return errorCode; }
    std::string lastErrorTips() const override { return errorTips; }
    int32_t lastTipsType() const override { return tipsType; }
    void clearCache() override {}
    void fetchTradeStartDate(Callback<ZRTradeStartDate>, bool) override {}
    // The account queries: not used by the repository.
    void fetchAssetSummary(Callback<ZRAssetSummary>, bool, int32_t, ZRUSValuationOptions) override {}
    void fetchTotalAssets(Callback<ZRTotalAssets>, bool) override {}
    void fetchAssetsDetail(Callback<ZRAssetsDetail>, int32_t, const std::string &, int32_t, bool, const std::string &,
                           int32_t, ZRUSValuationOptions) override {}
    void fetchAssetsCurrencies(Callback<std::vector<ZRCurrencyItem>>, bool) override {}
    void fetchProfitLossTrend(Callback<ZRProfitLossTrend>, const std::string &, const std::string &, bool, int32_t,
                              const std::string &) override {}
    void fetchTodayStatistics(Callback<ZRTodayStatistics>, bool, const std::string &) override {}
    void fetchWithdrawalBalance(Callback<ZRWithdrawalBalance>, const std::string &, bool) override {}
    void fetchHoldings(Callback<ZRListBase<ZRHoldPosition>>, bool, const Markets &, const std::vector<int32_t> &,
                       int32_t, int32_t, int32_t, ZRUSValuationOptions) override {}
    void fetchHoldingsCombosMode(Callback<ZRListBase<ZRComboHold>>, const Markets &, const std::vector<int32_t> &,
                                 bool) override {}
    void fetchSimpleHoldings(Callback<ZRListBase<ZRSimpleHolding>>, bool) override {}
    void fetchRecentStocks(Callback<std::vector<ZRRecentStock>>, bool, int32_t) override {}
    void fetchCashFlow(Callback<ZRCashFlowResult>, const std::string &, const std::string &, int32_t, int32_t,
                       const std::string &, bool, int32_t, const std::string &, const std::string &,
                       const std::string &, const std::string &) override {}
    void fetchCashFlowTypeList(Callback<ZRCashFlowTypeListResult>, bool) override {}
    void fetchCashStatistics(Callback<ZRCashStatistics>, const std::string &, bool) override {}
    void fetchAccountOrders(Callback<ZRAccountOrderResult>, const ZRAccountOrderQuery &) override {}
    void fetchAccountOrders(Callback<ZRAccountOrderResult>, int32_t, int32_t, int32_t) override {}
    void fetchAccountOrdersAll(Callback<ZRAccountOrderResult>, const ZRAccountOrderQuery &) override {}
    void fetchAccountOrderCount(Callback<ZRAccountOrderCount>, bool) override {}
    void fetchAccountOrderDetail(Callback<ZRAccountOrder>, const std::string &, const std::string &) override {}
    void fetchBidAskInfo(Callback<ZRBidAskInfo> cb, const std::string &, const std::string &, int32_t,
                         const std::string &, const std::string &, int32_t, bool useCache, const std::string &,
                         const std::string &) override
    {
        lastUseCache = useCache;
        funds.push_back(std::move(cb));
    }
    void fetchBuySellPoint(Callback<ZRBuySellPoint>, const std::string &, const std::string &, const std::string &,
                           const std::string &, int32_t, bool) override {}
    void fetchNoloadCoupon(Callback<ZRNoloadCoupon>, bool, const std::string &) override {}
    void fetchOrderFillPreview(const QJsonObject &, Callback<ZROrderFillPreview>) override {}

    // The parameters are not stored here. The tests look at them through the line that the
    // repository logs before the call.
    void orderCreate(const QJsonObject &, uint64_t, std::function<bool()>, const std::string &,
                     WriteCallback cb) override
    {
        writeKinds.push_back("create");
        writes.push_back(std::move(cb));
    }
    void prepareOrder(const ZROrderRequest &, std::function<void(const ZROrderPrepareResult &)> cb) override
    {
        prepares.push_back(std::move(cb));
    }
    void orderCancel(const std::string &, const std::string &, WriteCallback cb) override
    {
        writeKinds.push_back("cancel");
        writes.push_back(std::move(cb));
    }
    void orderModify(const QJsonObject &, const ZROrder &, uint64_t, std::function<bool()>, const std::string &,
                     WriteCallback cb) override
    {
        writeKinds.push_back("modify-order");
        writes.push_back(std::move(cb));
    }
    void orderModify(const QJsonObject &, WriteCallback cb) override
    {
        writeKinds.push_back("modify-params");
        writes.push_back(std::move(cb));
    }
    using IZRTradeDataService::orderModify;

    // Answers the oldest waiting write. At least one must be waiting, since front() on an empty
    // deque is undefined.
    void answerWrite(bool ok, const char *json)
    {
        // The callback is taken out of the queue before it runs, so a callback that starts another
        // write finds the queue in order.
        WriteCallback cb = std::move(writes.front());
        writes.pop_front();
        cb(ok, QJsonDocument::fromJson(json).object());
    }
};

// Collects the receipts together with the separate ok flag, so that a test can check that both
// agree. The callbacks point back to this object, so it must outlive any answer still to come.
struct Receipts
{
    std::vector<std::pair<bool, ZROrderReceipt>> got;
    IZROrderGateway::ReceiptCallback callback()
    {
        return [this](bool ok, const ZROrderReceipt &r) { got.emplace_back(ok, r); };
    }
    // Needs at least one receipt, as back() on an empty vector is undefined.
    const ZROrderReceipt &last() const { return got.back().second; }
};

class OrderRepository : public ::testing::Test
{
protected:
    // Declared before the repository, so it is registered first and, as members are destroyed in
    // reverse, is still there when the repository goes.
    FakeTradeService service;
    ZRTradeOrderRepository repository;
    Receipts receipts;
};

TEST_F(OrderRepository, SuccessfulWritesTakeTheOrderId)
{
    struct Case
    {
        const char *reply;
        const char *id;
        // Whether a missing order id must be logged. This follows from the reply and not from the
        // resulting text: both true and null give an empty id, but only null counts as missing.
        bool warns;
    };
    // The id may come as text or as a number. A whole number keeps each digit above 2^53, and a
    // fraction is cut towards zero: 12.9 gives "12" and -3.5 gives "-3".
    const Case cases[] = {
        {R"({"orderId":"8800000000000000001"})", "8800000000000000001", false},
        {R"({"orderId":9007199254740993})", "9007199254740993", false},
        {R"({"orderId":12.9})", "12", false},
        {R"({"orderId":-3.5})", "-3", false},
        {R"({"orderId":true})", "", false},
        {R"({"orderId":null})", "", true},
        {R"({})", "", true},
    };
    for (const Case &c : cases) {
        ZRTestLogCapture log;
        repository.createOrder(QJsonObject{{"stockCode", "00700"}}, receipts.callback());
        service.answerWrite(true, c.reply);
        // Stops the test if the write was not reported as a success, before the receipt is read in
        // detail.
        ASSERT_TRUE(receipts.got.back().first);
        EXPECT_TRUE(receipts.last().ok);
        EXPECT_EQ(receipts.last().orderId, c.id) << c.reply;
        EXPECT_EQ(receipts.last().message, "委托已提交");
        // Compares in both directions: the warning has to appear in the rows that expect it and
        // must be absent in the others.
        EXPECT_EQ(log.contains("OrderCreate OK but response has no orderId field"), c.warns) << c.reply;
        EXPECT_TRUE(log.contains("[order] OrderCreate -> service: {\"stockCode\":\"00700\"}"));
    }

    // The parameters-only modify warns too; the form with the order does not.
    ZRTestLogCapture log;
    repository.modifyOrder(QJsonObject(), receipts.callback());
    service.answerWrite(true, "{}");
    EXPECT_TRUE(log.contains("OrderModify OK but response has no orderId field"));
    repository.modifyOrder(QJsonObject(), ZROrder{}, receipts.callback());
    // Passing the order along must reach the service's longer orderModify, not the form that takes
    // parameters alone.
    EXPECT_EQ(service.writeKinds.back(), "modify-order");
    service.answerWrite(true, R"({"orderId":"5"})");
    EXPECT_EQ(receipts.last().orderId, "5");

    // A cancel keeps the requested id when the reply names none.
    repository.cancelOrder("77", {}, receipts.callback());
    // The reply has no id, so "77" can only come from the cancel call itself. A create has no such
    // id to fall back on, which is why it warns instead.
    service.answerWrite(true, "{}");
    EXPECT_EQ(receipts.last().orderId, "77");
    EXPECT_EQ(receipts.last().message, "撤单申请已提交");
}

TEST_F(OrderRepository, RefusedWritesTable)
{
    struct Case
    {
        const char *name;
        const char *reply;
        // Whether the service still has a trade session when the write is refused.
        bool session;
        int32_t code;
        const char *text;
        const char *tips;
        const char *message;
        int32_t action;
        int32_t rawCode;
        // 0 means that no local check refused the order.
        int32_t localCheck;
        int32_t disclosure;
    };
    // The rows fix the order in which a reason is looked for. Local keys in the reply win over
    // everything: the first row ignores code 500 and the second ignores the lost session. Next
    // comes a missing session, which hides the server's code, so rawCode is 0 in the last row.
    // Only then is the recorded error used, where the tips give the message.
    const Case cases[] = {
        {"local check without message", R"({"localOrderCheck":903})", true, 500, "code=500 x", "", "下单失败", 0, 0,
         903, 0},
        {"local check with disclosure", R"({"localOrderCheck":904,"disclosure":3,"message":"请先签署协议"})", false,
         0, "", "", "请先签署协议", 0, 0, 904, 3},
        {"capability refusal", R"({"localCapabilityReason":2,"message":"该证券暂不支持交易"})", true, 0, "", "",
         "该证券暂不支持交易", 0, 0, 0, 0},
        {"server error with session", "{}", true, 300400, "code=300400 insufficient", "购买力不足", "购买力不足", 4,
         300400, 0, 0},
        {"no error recorded", "{}", true, 0, "", "", "下单失败", 0, 0, 0, 0},
        {"error without session", "{}", false, 300400, "code=300400 x", "tips", "交易会话已失效，请重新登录交易", 1,
         0, 0, 0},
    };
    for (const Case &c : cases) {
        // Set before the write is made, so the state is the same during the call and when the
        // answer arrives.
        service.session = c.session;
        service.errorCode = c.code;
        service.errorText = c.text;
        service.errorTips = c.tips;
        repository.createOrder(QJsonObject(), receipts.callback());
        service.answerWrite(false, c.reply);
        EXPECT_FALSE(receipts.got.back().first) << c.name;
        const ZROrderReceipt &r = receipts.last();
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(r.action, c.action) << c.name;
        EXPECT_EQ(r.rawCode, c.rawCode) << c.name;
        EXPECT_EQ(r.localOrderCheck, c.localCheck) << c.name;
        EXPECT_EQ(r.disclosure, c.disclosure) << c.name;
    }
    // A refused cancel never reads the local-check keys.
    service.session = true;
    // Code and text are cleared, but the tips of the last row are still set. The general message
    // expected below thus also shows that tips without a recorded error are not used.
    service.errorCode = 0;
    service.errorText.clear();
    repository.cancelOrder("9", {}, receipts.callback());
    service.answerWrite(false, R"({"localOrderCheck":903,"message":"x"})");
    EXPECT_EQ(receipts.last().localOrderCheck, 0);
    EXPECT_EQ(receipts.last().message, "下单失败");
}

// A write the service could get no verdict for may have been placed: the
// receipt says so instead of reading as a plain failure the user would simply
// retry, in the words of a time-out when that ended it.
TEST_F(OrderRepository, WritesWithoutVerdictMayHaveBeenPlaced)
{
    // The mark comes from the service. The repository does not work it out from the error text, as
    // the last case of this test shows.
    const char *const unknown = R"({"resultUnknown":true})";
    // The service's error text is compared with this shared constant to choose the time-out
    // wording, so the test uses the constant and not a copy of its text.
    service.errorText = kZRHttpTimeoutError;
    // The three ways to place or change an order, including the longest form of modifyOrder, must
    // all give the same warning against sending it twice.
    const std::function<void()> writes[] = {
        [&] { repository.createOrder(QJsonObject(), receipts.callback()); },
        [&] { repository.modifyOrder(QJsonObject(), receipts.callback()); },
        [&] { repository.modifyOrder(QJsonObject(), ZROrder{}, ZROrderRequest{}, receipts.callback()); },
    };
    for (const auto &write : writes) {
        write();
        service.answerWrite(false, unknown);
        const ZROrderReceipt &r = receipts.last();
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.resultUnknown);
        EXPECT_EQ(r.message, "下单请求超时，委托可能已提交，请先查看委托列表确认，勿重复下单");
    }
    // A cancel that timed out may have taken effect.
    repository.cancelOrder("9", {}, receipts.callback());
    service.answerWrite(false, unknown);
    EXPECT_FALSE(receipts.got.back().first);
    EXPECT_TRUE(receipts.last().resultUnknown);
    // A cancel has words of its own: the doubt is whether the order is already withdrawn, so
    // nothing is said about placing it again.
    EXPECT_EQ(receipts.last().message, "撤单请求超时，撤单可能已生效，请先查看委托列表确认");
    // No verdict for another reason (a reply that does not open, a session that changed).
    service.errorText = "Response decryption failed";
    // Only the error text has changed. The receipt stays marked as unknown, but must no longer
    // speak of a time-out.
    repository.createOrder(QJsonObject(), receipts.callback());
    service.answerWrite(false, unknown);
    EXPECT_TRUE(receipts.last().resultUnknown);
    EXPECT_EQ(receipts.last().message, "下单结果未知，委托可能已提交，请先查看委托列表确认，勿重复下单");
    repository.cancelOrder("9", {}, receipts.callback());
    service.answerWrite(false, unknown);
    EXPECT_EQ(receipts.last().message, "撤单结果未知，撤单可能已生效，请先查看委托列表确认");
    // A failure the service did not mark stays a plain failure.
    service.errorText = "Connection refused";
    repository.createOrder(QJsonObject(), receipts.callback());
    service.answerWrite(false, "{}");
    EXPECT_FALSE(receipts.last().resultUnknown);
    // Without the mark, the error text is fit for users and becomes the message as it is.
    EXPECT_EQ(receipts.last().message, "Connection refused");
}

TEST_F(OrderRepository, QueriesBypassTheCache)
{
    std::vector<ZROrder> open;
    bool openOk = false;
    // The list is copied out, because the reference given to the callback is only certain to be
    // valid during the call.
    repository.fetchOpenOrders([&](bool ok, const std::vector<ZROrder> &list) {
        openOk = ok;
        open = list;
    });
    EXPECT_FALSE(service.lastUseCache);
    // The caller passes no filter, so these are the repository's own choices: no market or
    // direction filter, and up to 999 orders from the start in a single page.
    EXPECT_EQ(service.lastOpenQuery,
              (QJsonObject{{"listType", 1}, {"markets", 0}, {"direction", 0}, {"start", 0}, {"count", 999},
                           {"sort", "desc"}}));
    ZRListBase<ZROrder> page;
    page.list.resize(3);
    page.total = 3;
    service.openOrders.front()(true, page);
    EXPECT_TRUE(openOk);
    // The repository hands on only the orders. The page's start, count and total do not reach the
    // caller.
    EXPECT_EQ(open.size(), 3u);

    ZROrderFundsContext ctx;
    bool fundsOk = false;
    ZROrderRequest request;
    // Only the market is set in the request, and the account currency checked below has to come
    // from it.
    request.marketCode = "us";
    repository.fetchFunds(request, [&](bool ok, const ZROrderFundsContext &f) {
        fundsOk = ok;
        ctx = f;
    });
    EXPECT_FALSE(service.lastUseCache);
    ZRBidAskInfo info;
    info.maxQuantityBuy = "10";
    service.funds.front()(true, info);
    EXPECT_TRUE(fundsOk);
    EXPECT_TRUE(ctx.available);
    EXPECT_EQ(ctx.maxBuy, "10");
    // Neither the request nor the answer was given a currency here, so USD follows from the market
    // "us".
    EXPECT_EQ(ctx.acctCcy, "USD");

    repository.fetchOrderSnapshot("5", [](bool, const ZROrder &) {});
    EXPECT_FALSE(service.lastUseCache);

    ZROrderPrepareResult prepared;
    repository.prepareOrder(request, [&](const ZROrderPrepareResult &r) { prepared = r; });
    ZROrderPrepareResult answer;
    answer.requestId = 41;
    service.prepares.front()(answer);
    // The result of the preparation is passed through as it came; the number only has to be one
    // that a default result would not hold.
    EXPECT_EQ(prepared.requestId, 41u);
    EXPECT_TRUE(repository.isReady());
    EXPECT_TRUE(repository.isTradeSessionAvailable());
}

TEST_F(OrderRepository, RepliesAfterDestructionCallNothing)
{
    // Held by pointer so that it can be destroyed while its calls are still waiting for an answer.
    auto doomed = std::make_unique<ZRTradeOrderRepository>();
    int calls = 0;
    doomed->createOrder(QJsonObject(), [&](bool, const ZROrderReceipt &) { ++calls; });
    doomed->cancelOrder("1", {}, [&](bool, const ZROrderReceipt &) { ++calls; });
    doomed->fetchFunds({}, [&](bool, const ZROrderFundsContext &) { ++calls; });
    doomed->fetchOpenOrders([&](bool, const std::vector<ZROrder> &) { ++calls; });
    doomed->fetchOrderSnapshot("1", [&](bool, const ZROrder &) { ++calls; });
    doomed->prepareOrder({}, [&](const ZROrderPrepareResult &) { ++calls; });
    // The fake still holds the callbacks. Each of them must notice that its repository is gone and
    // not touch it.
    doomed.reset();
    ZRTestLogCapture log;
    // The create is answered with success and the cancel with failure, so both ways through a
    // write's answer are covered. The queries follow, one answer each.
    service.answerWrite(true, "{}");
    service.answerWrite(false, "{}");
    service.funds.front()(true, {});
    service.openOrders.front()(true, {});
    service.details.front()(true, {});
    service.prepares.front()({});
    // The counter is shared by the six callbacks, so a single one getting through is enough to
    // fail.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.contains("[order] BidAskInfo callback dropped: repository destroyed"));
    EXPECT_TRUE(log.contains("[order] OpenOrder callback dropped: repository destroyed"));
    EXPECT_TRUE(log.contains("[order] OrderDetail callback dropped: repository destroyed"));
}

TEST(OrderRepositoryWithoutService, RefusesInsideTheCall)
{
    // This is a plain test and not a case of the fixture, because the fixture's fake would
    // register itself. The check stops early if some other test left an instance behind.
    ASSERT_EQ(IZRTradeDataService::instance(), nullptr);
    ZRTradeOrderRepository repository;
    ZRTestLogCapture log;
    Receipts receipts;
    repository.createOrder(QJsonObject(), receipts.callback());
    repository.modifyOrder(QJsonObject(), receipts.callback());
    repository.modifyOrder(QJsonObject(), ZROrder{}, receipts.callback());
    repository.cancelOrder("12", {}, receipts.callback());
    // There is no event loop and no waiting here: the four refusals must have been delivered
    // before each call returned.
    ASSERT_EQ(receipts.got.size(), 4u);
    for (const auto &[ok, r] : receipts.got) {
        EXPECT_FALSE(ok);
        // No session or server error is involved, so code and action stay 0 and the text alone
        // tells the user what to do.
        EXPECT_EQ(r.message, "交易数据服务未就绪，请先登录");
        EXPECT_EQ(r.rawCode, 0);
        EXPECT_EQ(r.action, 0);
    }
    EXPECT_TRUE(log.contains("[order] OrderCreate aborted: trade data service is null"));
    EXPECT_TRUE(log.contains("[order] OrderCancel aborted: trade data service is null (orderId='12')"));

    // Counts only answers that are refusals without data. A query that reports success, or refuses
    // but hands over something, adds 0, and the total of 4 is missed.
    int answered = 0;
    repository.fetchFunds({}, [&](bool ok, const ZROrderFundsContext &f) { answered += !ok && !f.available; });
    repository.fetchOpenOrders([&](bool ok, const std::vector<ZROrder> &l) { answered += !ok && l.empty(); });
    repository.fetchOrderSnapshot("1", [&](bool ok, const ZROrder &) { answered += !ok; });
    ZROrderPrepareResult prepared;
    // A preparation has no ok flag, so its refusal is seen in the report below: one item that
    // blocks the order.
    repository.prepareOrder({}, [&](const ZROrderPrepareResult &r) {
        prepared = r;
        ++answered;
    });
    EXPECT_EQ(answered, 4);
    ASSERT_EQ(prepared.report.items.size(), 1u);
    EXPECT_EQ(prepared.report.items[0].checkCode, 100);
    EXPECT_EQ(prepared.report.items[0].level, EnZROrderCheckLevel::Block);
    EXPECT_FALSE(repository.isReady());
    EXPECT_FALSE(repository.isTradeSessionAvailable());
}

// The repository over the real service and the local platform.
class OrderRepositoryEndToEnd : public ZRTradeTestEnv
{
};

TEST_F(OrderRepositoryEndToEnd, FundsOpenOrdersAndSnapshot)
{
    // Must be alive before the repository is used, since the repository finds the service through
    // the global instance. The login call makes it ready for queries.
    ZRTradeDataService service(userInfo);
    service.onLogin();
    gateway.withBrokerage([](ZRTestBrokerage &b) {
        // One quantity is sent as text and the other as a number, as a reply may mix both. The
        // currency differs from the one requested below, so that the cross-currency flag has to be
        // set.
        b.setFunds(kUin, QJsonObject{{"maxQuantityBuy", "800"}, {"cashQuantityBuy", 500}, {"lotSize", 100},
                                     {"currency", "HKD"}});
        b.addOrder(kUin, QJsonObject{{"orderId", "8800000000000000007"}, {"orderStatus", 10}, {"marketCode", "HK"},
                                     {"direction", 1}, {"stockCode", "00700"}, {"timeZone", "HKT"},
                                     {"submittedTimestamp", 1719540000}});
    });
    ZRTradeOrderRepository repository;
    ZROrderRequest request;
    request.stockCode = "00700";
    request.marketCode = "hk";
    // Type 9 is a market order, and the request carries no price. What goes out instead is checked
    // further down.
    request.orderType = 9;
    request.direction = 1;
    request.quantity = "1000";
    request.currency = "USD";

    // Stays empty until the callback runs, so waiting can tell "no answer yet" from an answer that
    // reports failure.
    std::optional<std::pair<bool, ZROrderFundsContext>> funds;
    repository.fetchFunds(request, [&](bool ok, const ZROrderFundsContext &f) { funds = std::make_pair(ok, f); });
    // The answer comes through the event loop, so the test has to wait for it. A time-out ends the
    // test here, before the empty optional would be read.
    ASSERT_TRUE(waitFor([&] { return funds.has_value(); }, 30000));
    ASSERT_TRUE(funds->first);
    EXPECT_EQ(funds->second.maxBuy, "800");
    EXPECT_EQ(funds->second.maxBuyCash, "500");
    // The request asks in USD while the funds are in HKD.
    EXPECT_TRUE(funds->second.crossCcy);
    const QJsonObject sent = gateway.calls("/trade/v6/BidAskInfo").back().params;
    EXPECT_EQ(sent.value("price").toString(), "0"); // the wire price of a market order

    std::optional<std::vector<ZROrder>> open;
    repository.fetchOpenOrders([&](bool ok, const std::vector<ZROrder> &l) {
        EXPECT_TRUE(ok);
        open = l;
    });
    ASSERT_TRUE(waitFor([&] { return open.has_value(); }, 30000));
    ASSERT_EQ(open->size(), 1u);
    EXPECT_EQ(open->front().orderId, "8800000000000000007");
    // Checks the count that really reached the platform, which the test with the scripted service
    // cannot show.
    EXPECT_EQ(gateway.calls("/trade/v5/OpenOrder").back().params.value("count").toInt(), 999);

    std::optional<ZROrder> snapshot;
    repository.fetchOrderSnapshot("8800000000000000007", [&](bool ok, const ZROrder &o) {
        EXPECT_TRUE(ok);
        snapshot = o;
    });
    ASSERT_TRUE(waitFor([&] { return snapshot.has_value(); }, 30000));
    // Only the id was asked for, so the status shows that the whole order came back from the
    // platform.
    EXPECT_EQ(snapshot->orderStatus, 10);

    // A reply that arrives after the repository is gone calls nothing (the
    // service still stores it under its own key).
    gateway.delayNext("/trade/v6/BidAskInfo", 300);
    bool called = false;
    // A different quantity makes this a different query, so its answer is stored as a second entry
    // and does not replace the first.
    request.quantity = "2000";
    {
        // The block ends the repository's life right after the call, while the delayed reply is
        // still on its way.
        ZRTradeOrderRepository doomed;
        doomed.fetchFunds(request, [&](bool, const ZROrderFundsContext &) { called = true; });
    }
    ZRTestLogCapture log;
    // The callback must not run, so it cannot signal that the reply came in. The service's cache
    // can: the first query left one entry, and the late reply makes it two.
    ASSERT_TRUE(waitFor([&] { return service.cache()->bidAskCount() == 2; }, 30000));
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.contains("[order] BidAskInfo callback dropped: repository destroyed"));
}

} // namespace
