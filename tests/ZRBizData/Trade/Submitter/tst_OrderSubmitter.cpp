// The order submitter against a scripted order gateway: entry refusals, the
// funds stage and the write, modify and cancel preconditions, open-order
// tracking, and a submitter destroyed from inside its own callbacks.
#include "common/ZRNumberedTextsEnvironment.h"
#include "../Support/ZRFakeOrderGateway.h"
#include "../Support/ZRMessageRecorder.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderSubmitReminders.h"
#include "ZRBizData/Order/ZRPriceSpread.h"
#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "common/ZRTestLogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Every text id the submitter uses resolves to "文<id>".
[[maybe_unused]] ::testing::Environment *const kEnvironment =
    ::testing::AddGlobalTestEnvironment(
        new zrtest::NumberedTextsEnvironment({60213u, 60228u, 60229u, 60241u, 60231u}));

// Gives the text an id resolves to in this binary, so tr(60213) is "文60213". An id compared
// through it has to be in the list registered with the environment above.
std::string tr(unsigned int id)
{
    return "文" + std::to_string(id);
}

// Baseline Hong Kong order that passes the entry checks together with hkMarket(): 200 shares are
// two lots of 100. Tests change one field to provoke one refusal. The quantity is text, so a case
// can also pass an odd lot such as "150" or an empty string.
ZROrderRequest hkBuy(const char *quantity = "200")
{
    ZROrderRequest r;
    r.stockCode = "00700";
    r.marketCode = "hk";
    r.currency = "HKD";
    r.orderType = 3;
    r.direction = 1;
    r.price = "10.02";
    r.quantity = quantity;
    return r;
}

// A lot size of 0 stands for a market context that does not know its lot; the funds stage then
// falls back on the lot in the live funds.
ZROrderMarketContext hkMarket(int lotSize = 100)
{
    ZROrderMarketContext c;
    c.hasQuote = true;
    c.marketCode = "hk";
    c.spreadCode = 1;
    c.lotSize = lotSize;
    return c;
}

// US orders wait for the gateway's preparation answer before the funds query, while hkBuy() goes
// straight to the funds query. Use this one when a test needs the preparation stage.
ZROrderRequest usBuy(const char *quantity = "3")
{
    ZROrderRequest r;
    r.stockCode = "AAPL";
    r.marketCode = "us";
    r.currency = "USD";
    r.orderType = 3;
    r.direction = 1;
    r.price = "150.25";
    r.quantity = quantity;
    return r;
}

// With a lot of 1 no whole quantity can fail on lot size, and no spread code is set.
ZROrderMarketContext usMarket()
{
    ZROrderMarketContext c;
    c.hasQuote = true;
    c.marketCode = "us";
    c.lotSize = 1;
    return c;
}

// Funds that let the baseline orders through. maxSell is "0", so a test that sells has to raise
// it. The figures are text, which lets cases pass unusual forms such as "n/a" or "1,000". The lot
// of 100 is what a market context without its own lot is checked against.
ZROrderFundsContext liveFunds(const char *maxBuy = "100000", const char *maxBuyCash = "100000")
{
    ZROrderFundsContext f;
    f.available = true;
    f.maxBuy = maxBuy;
    f.maxSell = "0";
    f.maxBuyCash = maxBuyCash;
    f.cashPower = "900000";
    f.maxPower = "1000000";
    f.lot = 100;
    return f;
}

// The status is the raw number the gateway reports: the tests treat 20 as open and 50 as filled.
// The gateway's cancel and modify flags are not set here, so a test that depends on them sets both
// the flag and its "has" companion.
ZROrder openOrder(const char *id, int status, const char *code = "00700", const char *filled = "0")
{
    ZROrder o;
    o.orderId = id;
    o.orderStatus = status;
    o.stockCode = code;
    o.marketCode = "hk";
    o.orderType = 3;
    o.direction = 1;
    o.quantity = "200";
    o.filledQuantity = filled;
    return o;
}

// Keeps the order and any duplicates of the report, warnings included, so comparing with a full
// list also proves that no further check reported anything.
std::vector<int32_t> codes(const ZROrderCheckReport &report)
{
    std::vector<int32_t> out;
    for (const ZROrderCheckResult &r : report.items)
        out.push_back(r.checkCode);
    return out;
}

// Leaves warnings out, so a table row names just the checks that refuse the order.
std::vector<int32_t> blockCodes(const ZROrderCheckReport &report)
{
    std::vector<int32_t> out;
    for (const ZROrderCheckResult &r : report.items)
        if (r.level == EnZROrderCheckLevel::Block)
            out.push_back(r.checkCode);
    return out;
}

// Collects the results of one operation.
struct Results
{
    // A list rather than a single slot, so a callback that runs twice shows up as a second entry.
    std::vector<ZROrderSubmitResult> got;
    // The returned callback holds a pointer to this object. A Results must therefore stay in place
    // and outlive the operation it was handed to, or at least the submitter that could still
    // answer.
    ZROrderSubmitter::ResultCallback callback()
    {
        return [this](const ZROrderSubmitResult &r) { got.push_back(r); };
    }
    // Call it once a result has arrived: EXPECT_EQ records a wrong count but does not leave the
    // function, and back() needs an element.
    const ZROrderSubmitResult &only() const
    {
        EXPECT_EQ(got.size(), 1u);
        return got.back();
    }
};

class OrderSubmitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The spread tables belong to the class, not to an instance, so they outlive a test.
        // Clearing them keeps a price check from depending on which tests ran earlier.
        ZRPriceSpread::clearSpreadTables();
        // Messages an earlier test left on the bus are not this test's.
        ASSERT_TRUE(messages.clear());
    }

    // 513 bodies delivered so far.
    std::vector<std::shared_ptr<ZRMessageBody>> updates()
    {
        // Flushing first brings in messages still queued on the bus; without it a count could be
        // too low. The recorder is not emptied here, so a test interested in later messages alone
        // calls messages.clear() before it goes on.
        EXPECT_TRUE(messages.flush());
        std::vector<std::shared_ptr<ZRMessageBody>> out;
        for (const auto &m : messages.of(kZRMsg_OrderUpdate))
            out.push_back(m.body);
        return out;
    }

    // The submitter keeps the address of this gateway. Members are built in declaration order and
    // destroyed in reverse, so the gateway has to stay declared ahead of the submitter to outlive
    // it.
    ZRFakeOrderGateway gateway;
    ZRMessageRecorder messages{kZRMsg_OrderUpdate};
    // Held by pointer so that a test can destroy the submitter early, even from inside one of its
    // callbacks, while the gateway still has answers to give.
    std::unique_ptr<ZROrderSubmitter> submitter = std::make_unique<ZROrderSubmitter>(&gateway);
};

// ---- entry checks ----

TEST_F(OrderSubmitterTest, LocalRefusalsAnswerInsideTheCallWithTheDecidingCheck)
{
    struct Case
    {
        const char *name;
        // Breaks the valid baseline: it may alter the request, the gateway's state or both.
        std::function<void(ZROrderRequest &, ZRFakeOrderGateway &)> change;
        // A negative value means that the refusing check is not named; the row then requires just
        // a non-empty report.
        int32_t code;
        std::string message; // empty: not compared
    };
    // The first row breaks two things at once, a market without the capability and a gateway that
    // is not ready. Expecting 102 rather than 100 pins down that capability is judged first. The
    // other rows break one thing, so their code identifies the check directly.
    const Case cases[] = {
        {"capability before preflight",
         [](ZROrderRequest &r, ZRFakeOrderGateway &g) {
             r.marketCode = "jp";
             g.ready = false;
         },
         102, tr(60213)},
        {"order type the market lacks", [](ZROrderRequest &r, ZRFakeOrderGateway &) { r.orderType = 7; }, 102,
         tr(60213)},
        {"service not ready", [](ZROrderRequest &, ZRFakeOrderGateway &g) { g.ready = false; }, 100,
         "交易数据服务未就绪，请先登录"},
        {"no trade session", [](ZROrderRequest &, ZRFakeOrderGateway &g) { g.session = false; }, 101,
         "交易会话不可用，请先完成交易登录"},
        {"parameter rule", [](ZROrderRequest &r, ZRFakeOrderGateway &) { r.quantity = ""; }, -1, {}},
        {"no longer wanted during preparation",
         [](ZROrderRequest &r, ZRFakeOrderGateway &) { r.stillWanted = [] { return false; }; }, 903, tr(60229)},
    };
    for (const Case &c : cases) {
        // A new gateway and submitter per row keep a changed flag or a recorded request from
        // leaking into the next row.
        ZRFakeOrderGateway g;
        ZROrderSubmitter s(&g);
        ZROrderRequest request = hkBuy();
        c.change(request, g);
        Results results;
        s.submit(request, hkMarket(), false, results.callback());
        // Nothing has been answered by the gateway at this point, so a result can be here only if
        // submit() called back before it returned.
        ASSERT_EQ(results.got.size(), 1u) << c.name;
        const ZROrderSubmitResult &r = results.only();
        EXPECT_EQ(r.status, EnZROrderSubmitStatus::Rejected) << c.name;
        ASSERT_FALSE(r.report.items.empty()) << c.name;
        if (c.code >= 0)
            EXPECT_EQ(r.report.items.front().checkCode, c.code) << c.name;
        EXPECT_EQ(r.message, r.report.primaryMessage()) << c.name;
        if (!c.message.empty())
            EXPECT_EQ(r.message, c.message) << c.name;
        // A local refusal must stop before the first request of any stage: no preparation, no
        // funds query and no write.
        EXPECT_TRUE(g.prepares.empty() && g.funds.empty() && g.writes.empty()) << c.name;
    }
}

TEST_F(OrderSubmitterTest, PreparationRefusalCarriesTheDisclosure)
{
    Results results;
    submitter->submit(usBuy(), usMarket(), false, results.callback());
    ASSERT_EQ(gateway.prepares.size(), 1u); // a US buy goes through the gate
    EXPECT_TRUE(results.got.empty());
    ZROrderPrepareResult refused;
    // The text of this block is expected to come back as the message of the whole result, so the
    // user sees the gate's own wording.
    refused.report.add(ZROrderCheckResult::block(904, "未签署美股协议"));
    refused.disclosure = 3;
    gateway.answerPrepare(refused);
    const ZROrderSubmitResult &r = results.only();
    EXPECT_EQ(r.status, EnZROrderSubmitStatus::Rejected);
    EXPECT_EQ(r.disclosure, 3);
    EXPECT_EQ(codes(r.report), std::vector<int32_t>{904});
    EXPECT_EQ(r.message, "未签署美股协议");
    // A refused preparation ends the submission; the funds query that would follow must not be
    // sent.
    EXPECT_TRUE(gateway.funds.empty());

    // A disclosure alone refuses too.
    Results second;
    submitter->submit(usBuy(), usMarket(), false, second.callback());
    // The report stays empty here, so the refusal can come from the disclosure number alone.
    ZROrderPrepareResult onlyDisclosure;
    onlyDisclosure.disclosure = 1;
    gateway.answerPrepare(onlyDisclosure);
    EXPECT_EQ(second.only().status, EnZROrderSubmitStatus::Rejected);
    EXPECT_EQ(second.only().disclosure, 1);
}

// ---- funds stage and write ----

TEST_F(OrderSubmitterTest, WarningsNeedConfirmThenTheAcknowledgedOrderIsWrittenAndAnnounced)
{
    int owner = 0;
    submitter->acquireTracking(&owner);
    ASSERT_EQ(gateway.polls.size(), 1u);
    // The poll sent by acquireTracking() has to be answered first. If it were still in flight, the
    // refresh after the write would wait for its answer and the poll count below would not rise at
    // once.
    gateway.answerPoll(true, {});

    ZROrderFundsContext hint;
    hint.crossCcy = true; // the order's currency is not the account's: a warning
    hint.cashPower = "50";
    // The hint and the live answer deliberately disagree on cashPower, "50" against "900000", and
    // only the hint sets crossCcy. The result below then shows which source each field was taken
    // from.
    submitter->setFundsHint(hint);
    ZROrderRequest request = hkBuy();
    Results first;
    submitter->submit(request, hkMarket(), false, first.callback());
    ASSERT_EQ(gateway.funds.size(), 1u);
    gateway.answerFunds(true, liveFunds());
    const ZROrderSubmitResult &confirm = first.only();
    EXPECT_EQ(confirm.status, EnZROrderSubmitStatus::NeedsConfirm);
    // The warning alone holds the order back: 603 is the entire report, and no write goes out
    // until it has been acknowledged.
    EXPECT_EQ(codes(confirm.report), std::vector<int32_t>{603});
    EXPECT_EQ(confirm.message, confirm.report.items.front().message);
    EXPECT_TRUE(confirm.funds.available);
    EXPECT_EQ(confirm.funds.maxBuy, "100000");
    EXPECT_EQ(confirm.funds.cashPower, "900000"); // live figures win
    EXPECT_TRUE(confirm.funds.crossCcy);          // the hint's account facts stay
    EXPECT_TRUE(gateway.writes.empty());

    // The acknowledgement is tied to the request, the report and the funds that the user was
    // shown. The second submission runs the funds stage again with the same figures, and this time
    // the same warning no longer stops it.
    CZROrderSubmitReminders::acknowledgeWarnings(request, confirm.report, confirm.funds);
    Results second;
    submitter->submit(request, hkMarket(), false, second.callback());
    gateway.answerFunds(true, liveFunds());
    ASSERT_EQ(gateway.writes.size(), 1u);
    EXPECT_EQ(gateway.writes.front().kind, "create");
    // The expected parameters come from the production mapping itself, so this checks that the
    // acknowledged request reaches the write with its content intact, not how single fields are
    // mapped.
    EXPECT_EQ(gateway.writes.front().params, zrOrderCreateParams(request));
    EXPECT_TRUE(second.got.empty());

    // Taken right before the answer, so the difference below counts the refresh caused by the
    // write and nothing earlier.
    const int pollsBefore = gateway.pollCount;
    gateway.answerWrite(true, ZROrderReceiptMapper::makeSuccess(0, "8800000000000000123", {}));
    const ZROrderSubmitResult &written = second.only();
    EXPECT_EQ(written.status, EnZROrderSubmitStatus::Submitted);
    EXPECT_EQ(written.orderId, "8800000000000000123");
    EXPECT_EQ(written.message, "委托已提交");
    EXPECT_EQ(written.receipt.orderId, "8800000000000000123");
    EXPECT_TRUE(written.report.items.empty());
    EXPECT_EQ(gateway.pollCount, pollsBefore + 1); // tracking: polled at once

    const auto bodies = updates();
    ASSERT_EQ(bodies.size(), 1u);
    // The second parameter tells listeners where an update comes from: 2 for an accepted write, 3
    // for a write with unknown result, 1 for the first comparison after tracking starts and 0 for
    // later ones. An accepted write has no order event, hence no first parameter; its order id
    // travels in exdata.
    EXPECT_EQ(bodies[0]->p2(), 2u);
    EXPECT_FALSE(bodies[0]->has_p1());
    EXPECT_EQ(bodies[0]->exdata(), "8800000000000000123");
}

TEST_F(OrderSubmitterTest, FundsStageTable)
{
    struct Case
    {
        const char *name;
        ZROrderRequest request;
        ZROrderMarketContext market;
        ZROrderFundsContext hint;
        bool fundsOk;
        ZROrderFundsContext live;
        EnZROrderSubmitStatus status; // Submitted: the write went out (answered ok)
        std::vector<int32_t> codes;
        std::string message; // empty: not compared
    };
    // Capacity figures of 999999 would let the order through if they survived a failed funds
    // query. Margin and risk are set as well, to show that these account facts are kept while the
    // capacity is cleared.
    ZROrderFundsContext staleHint = liveFunds("999999", "999999");
    staleHint.margin = true;
    staleHint.risk = 3;
    ZROrderRequest hkFinanced = hkBuy();
    hkFinanced.acceptedFinancingKey = "100";
    // Cash that is not a number leaves the financed part of a margin purchase unknown. The row
    // expects a refusal with 100 although maxBuy alone would cover the 200 shares.
    ZROrderFundsContext marginNoCash = liveFunds("100000", "n/a");
    marginNoCash.margin = true;
    ZROrderRequest usFinanced = usBuy();
    usFinanced.acceptedFinancingKey = "1";
    // The thousands separator is intentional: "1,000" has to count as a readable figure, in
    // contrast to "n/a" above.
    ZROrderFundsContext usCash = liveFunds("1000", "1,000");
    // 150 is not a multiple of 100 but is three lots of 50. With an unknown lot the live lot of
    // 100 applies and the order is refused; with a known lot of 50 it passes, although the live
    // funds still say 100.
    ZROrderRequest oddLot = hkBuy("150");
    ZROrderRequest noLongerWanted = hkBuy();
    // The counter sits behind a shared pointer because the request is copied into the table and
    // again on its way through; copies share one count. The first call yields 1 < 2 and is true,
    // the second 2 < 2 and is false. An additional check of stillWanted before the funds stage
    // would therefore move the refusal.
    noLongerWanted.stillWanted = [calls = std::make_shared<int>(0)] { return ++*calls < 2; }; // wanted in prepare only

    const Case cases[] = {
        {"failed funds query clears the capacity; the financing key cannot be honoured", hkFinanced, hkMarket(),
         staleHint, false, {}, EnZROrderSubmitStatus::Rejected, {100}, tr(60228)},
        {"HK margin purchase whose financing cannot be worked out", hkFinanced, hkMarket(), {}, true, marginNoCash,
         EnZROrderSubmitStatus::Rejected, {100}, tr(60228)},
        {"US financing with a parsable cash figure passes", usFinanced, usMarket(), {}, true, usCash,
         EnZROrderSubmitStatus::Submitted, {}, {}},
        {"lot size from the live funds re-checks the quantity", oddLot, hkMarket(0), {}, true, liveFunds(),
         EnZROrderSubmitStatus::Rejected, {-1}, {}},
        {"a known lot size is not re-checked", oddLot, hkMarket(50), {}, true, liveFunds(),
         EnZROrderSubmitStatus::Submitted, {}, {}},
        {"no longer wanted in the funds stage", noLongerWanted, hkMarket(), {}, true, liveFunds(),
         EnZROrderSubmitStatus::Rejected, {101}, tr(60229)},
    };
    for (const Case &c : cases) {
        ZRFakeOrderGateway g;
        ZROrderSubmitter s(&g);
        ZRTestLogCapture log;
        s.setFundsHint(c.hint);
        Results results;
        s.submit(c.request, c.market, false, results.callback());
        // Only orders that pass through the preparation have one waiting; the Hong Kong rows are
        // at the funds query already. The request id 42 is a marker that must turn up again in the
        // write.
        if (!g.prepares.empty()) {
            ZROrderPrepareResult clean;
            clean.requestId = 42;
            g.answerPrepare(clean);
        }
        ASSERT_EQ(g.funds.size(), 1u) << c.name;
        g.answerFunds(c.fundsOk, c.live);
        if (c.status == EnZROrderSubmitStatus::Submitted) {
            ASSERT_EQ(g.writes.size(), 1u) << c.name;
            // The id given out by the preparation has to survive the funds stage and reach the
            // write. Hong Kong rows had no preparation, so there is nothing to compare for them.
            if (!c.request.orderId.empty() || c.request.marketCode == "us")
                EXPECT_EQ(g.writes.front().request.requestId, 42u) << c.name;
            g.answerWrite(true, ZROrderReceiptMapper::makeSuccess(0, "1", {}));
        } else {
            EXPECT_TRUE(g.writes.empty()) << c.name;
        }
        ASSERT_EQ(results.got.size(), 1u) << c.name;
        const ZROrderSubmitResult &r = results.got.front();
        EXPECT_EQ(r.status, c.status) << c.name;
        // For the lot re-check the row does not fix a code. The log line proves that the fallback
        // lot of 100 caused the block and not some other rule.
        if (c.codes == std::vector<int32_t>{-1}) {
            EXPECT_TRUE(r.report.blocks()) << c.name;
            EXPECT_TRUE(log.contains("fallback lotSize=100 (BidAskInfo) re-check BLOCK")) << c.name;
        } else if (c.status != EnZROrderSubmitStatus::Submitted) {
            EXPECT_EQ(blockCodes(r.report), c.codes) << c.name;
        }
        if (!c.message.empty())
            EXPECT_EQ(r.message, c.message) << c.name;
        // The failed query must leave no capacity that could be mistaken for a current one: the
        // 999999 of the hint is gone, while cash power, margin and risk still come from the hint.
        if (!c.fundsOk) {
            EXPECT_FALSE(r.funds.available) << c.name;
            EXPECT_EQ(r.funds.maxBuy, "") << c.name;
            EXPECT_EQ(r.funds.maxBuyCash, "") << c.name;
            EXPECT_EQ(r.funds.cashPower, "900000") << c.name; // account-level figures stay
            EXPECT_TRUE(r.funds.margin) << c.name;
            EXPECT_EQ(r.funds.risk, 3) << c.name;
        }
    }
}

TEST_F(OrderSubmitterTest, WriteReceiptsTable)
{
    struct Case
    {
        const char *name;
        bool ok;
        ZROrderReceipt receipt;
        EnZROrderSubmitStatus status;
        std::vector<int32_t> codes;
        bool announced;
    };
    // The gateway took this order but attached a disclosure. The caller is told Rejected so that
    // the disclosure gets handled, yet the order lists are still notified, because the write
    // itself was answered with success.
    ZROrderReceipt disclosed = ZROrderReceiptMapper::makeSuccess(0, "77", {});
    disclosed.disclosure = 2;
    ZROrderReceipt localBlock = ZROrderReceiptMapper::makeLocalFailure("美股字段不合法");
    // A local check number in the receipt is what separates Rejected from Failed for a new order:
    // 505 becomes the single report item. The gateway failure in the last row has no such number
    // and keeps an empty report.
    localBlock.localOrderCheck = 505;
    const Case cases[] = {
        {"accepted", true, ZROrderReceiptMapper::makeSuccess(0, "77", {}), EnZROrderSubmitStatus::Submitted, {}, true},
        {"accepted with a disclosure", true, disclosed, EnZROrderSubmitStatus::Rejected, {}, true},
        {"refused by a local check", false, localBlock, EnZROrderSubmitStatus::Rejected, {505}, false},
        {"refused by the gateway", false, ZROrderReceiptMapper::makeFailure(1001, "busy", "忙", 0),
         EnZROrderSubmitStatus::Failed, {}, false},
    };
    for (const Case &c : cases) {
        ZRFakeOrderGateway g;
        ZROrderSubmitter s(&g);
        // The recorder is shared by the rows, unlike the gateway and submitter, so the messages of
        // the previous row have to go before this one is counted.
        messages.clear();
        Results results;
        s.submit(hkBuy(), hkMarket(), false, results.callback());
        g.answerFunds(true, liveFunds());
        ASSERT_EQ(g.writes.size(), 1u) << c.name;
        g.answerWrite(c.ok, c.receipt);
        const ZROrderSubmitResult &r = results.only();
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(codes(r.report), c.codes) << c.name;
        EXPECT_EQ(r.message, c.receipt.message) << c.name;
        EXPECT_EQ(r.disclosure, c.receipt.disclosure) << c.name;
        EXPECT_EQ(updates().size(), c.announced ? 1u : 0u) << c.name;
        EXPECT_EQ(g.pollCount, 0) << c.name; // nobody tracks: no poll
    }
}

// A write without a verdict may have been placed: the result says so as a kind
// of its own, the order lists hear of it (513, p2 3), and the result comes
// only once the tracked poll sent after it answered.
TEST_F(OrderSubmitterTest, WriteWithoutVerdictIsReportedAfterTheOpenOrdersAnswered)
{
    int owner = 0;
    submitter->acquireTracking(&owner);
    Results results;
    submitter->submit(hkBuy(), hkMarket(), false, results.callback());
    gateway.answerFunds(true, liveFunds());
    ZRTestLogCapture log;
    // A poll is already on its way when the write ends: its answer may predate the write.
    ASSERT_EQ(gateway.polls.size(), 1u);
    gateway.answerWrite(false, ZROrderReceiptMapper::makeResultUnknown(false, false));
    EXPECT_TRUE(results.got.empty());
    EXPECT_TRUE(log.contains("write result unknown while tracking -> immediate open-order refresh"));
    // This answers the poll sent when tracking began. The refresh requested by the write was held
    // back behind it and goes out inside this call, which is why one poll is waiting again right
    // after.
    gateway.answerPoll(true, {});
    EXPECT_TRUE(results.got.empty()) << "the poll sent before the write's end does not count";
    ASSERT_EQ(gateway.polls.size(), 1u);

    // The poll shows the order the gateway did place, and then the result comes.
    gateway.answerPoll(true, {openOrder("8800000000000000555", 20)});
    const ZROrderSubmitResult &r = results.only();
    EXPECT_EQ(r.status, EnZROrderSubmitStatus::ResultUnknown);
    EXPECT_EQ(r.message, "下单结果未知，委托可能已提交，请先查看委托列表确认，勿重复下单");
    EXPECT_TRUE(r.receipt.resultUnknown);
    const auto bodies = updates();
    // The order of the two messages matters: first the notice that a write ended without a
    // verdict, then the added order found by the poll that followed it.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0]->p2(), ZROrderSubmitter::kOrderUpdateResultUnknown);
    EXPECT_EQ(bodies[1]->exdata(), "8800000000000000555");
    EXPECT_EQ(bodies[1]->p1(), uint64_t(EnZROrderEvent::Added));
}

// A write whose user logged out before its answer came is handed to its
// caller as it is, at once; the next user's lists hear nothing of it.
TEST_F(OrderSubmitterTest, AnAnswerAfterLogoutIsNotAnnounced)
{
    const struct
    {
        const char *name;
        bool ok;
        ZROrderReceipt receipt;
        EnZROrderSubmitStatus status;
    } cases[] = {
        {"placed", true, ZROrderReceiptMapper::makeSuccess(0, "8800000000000000556", "ok"),
         EnZROrderSubmitStatus::Submitted},
        {"unknown", false, ZROrderReceiptMapper::makeResultUnknown(false, false), EnZROrderSubmitStatus::ResultUnknown},
    };
    // Both rows run on the fixture's submitter, so the second also shows that orders can be
    // submitted again after the logout simulated in the first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Results results;
        submitter->submit(hkBuy(), hkMarket(), false, results.callback());
        gateway.answerFunds(true, liveFunds());
        ASSERT_FALSE(gateway.writes.empty());
        // Flushes the bus so that the clear below removes messages still on their way too;
        // otherwise one of them could be taken for an announcement of the late answer.
        updates();
        ASSERT_TRUE(messages.clear());
        // Stands for the logout. Nobody is tracking here, and the call must still mark the pending
        // write as belonging to an ended session.
        submitter->releaseAllTracking();
        const int polls = gateway.pollCount;
        gateway.answerWrite(c.ok, c.receipt);
        ASSERT_EQ(results.got.size(), 1u) << "handed over without waiting for a read";
        EXPECT_EQ(results.got[0].status, c.status);
        EXPECT_EQ(gateway.pollCount, polls);
        EXPECT_TRUE(updates().empty());
    }
}

// Without tracking the open orders are read once for the result; a stop of
// tracking hands a waiting result over at once; a destroyed submitter never calls.
TEST_F(OrderSubmitterTest, ResultWithoutVerdictOutsideTrackingAndWhenTrackingEnds)
{
    struct Case
    {
        const char *name;
        bool tracking;
        // The event that is expected to release the waiting result: an answered read, a failed
        // read, the last owner leaving or a logout.
        std::function<void(ZRFakeOrderGateway &, ZROrderSubmitter &, int &owner)> settle;
        size_t results;
    };
    const Case cases[] = {
        {"not tracking: one read, answered", false,
         [](ZRFakeOrderGateway &g, ZROrderSubmitter &, int &) { g.answerPoll(true, {}); }, 1},
        {"not tracking: one read, failed", false,
         [](ZRFakeOrderGateway &g, ZROrderSubmitter &, int &) { g.answerPoll(false, {}); }, 1},
        {"tracking stopped", true, [](ZRFakeOrderGateway &, ZROrderSubmitter &s, int &o) { s.releaseTracking(&o); },
         1},
        {"logout", true, [](ZRFakeOrderGateway &, ZROrderSubmitter &s, int &) { s.releaseAllTracking(); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRFakeOrderGateway g;
        ZROrderSubmitter s(&g);
        int owner = 0;
        if (c.tracking) {
            s.acquireTracking(&owner);
            // Clears the starting poll out of the way, so that the read requested after the
            // unknown result is sent immediately and not queued.
            g.answerPoll(true, {});
        }
        Results results;
        s.cancel(openOrder("41", 20), results.callback());
        g.answerWrite(false, ZROrderReceiptMapper::makeResultUnknown(true, true));
        EXPECT_TRUE(results.got.empty());
        // Tracking has its starting poll plus the refresh, which makes 2. Without tracking the
        // submitter still sends one read of its own, since no timed poll would ever come to settle
        // the result.
        EXPECT_EQ(g.pollCount, c.tracking ? 2 : 1);
        c.settle(g, s, owner);
        ASSERT_EQ(results.got.size(), c.results);
        EXPECT_EQ(results.got[0].status, EnZROrderSubmitStatus::ResultUnknown);
        EXPECT_EQ(results.got[0].orderId, "41");
        EXPECT_EQ(results.got[0].message, "撤单请求超时，撤单可能已生效，请先查看委托列表确认");
    }

    // Uses the fixture's gateway because that one outlives the destroyed submitter and can still
    // deliver the answer. The read is outstanding when the submitter goes, and its answer must not
    // reach the callback.
    auto doomed = std::make_unique<ZROrderSubmitter>(&gateway);
    Results results;
    doomed->cancel(openOrder("41", 20), results.callback());
    gateway.answerWrite(false, ZROrderReceiptMapper::makeResultUnknown(true, false));
    doomed.reset();
    gateway.answerPoll(true, {});
    EXPECT_TRUE(results.got.empty());
}

// ---- modify and cancel ----

TEST_F(OrderSubmitterTest, ModifyAndCancelPreconditions)
{
    ZROrder cancellable = openOrder("11", 20);
    ZROrder noId = openOrder("", 20);
    // Status 20 would allow a cancellation, so the refusal in this row can come only from the
    // gateway's flag.
    ZROrder flagRefuses = openOrder("12", 20);
    flagRefuses.hasCanCancel = true;
    flagRefuses.canCancel = 0;
    ZROrder filled = openOrder("13", 50);
    // The pair covers both directions of a quantity change on a US order: 10 to 0.5 is refused
    // with 309, while 0.5 to 10 goes on to the gateway.
    ZROrder usWhole = openOrder("14", 20, "AAPL");
    usWhole.marketCode = "us";
    usWhole.quantity = "10";
    ZROrder usFractional = usWhole;
    usFractional.orderId = "15";
    usFractional.quantity = "0.5";

    struct Case
    {
        const char *name;
        bool cancel;
        ZROrder order;
        ZROrderRequest request;
        int32_t code; // 0: passes the preconditions
        std::string message;
    };
    ZROrderRequest toHalf = usBuy("0.5");
    ZROrderRequest toTen = usBuy("10");
    const Case cases[] = {
        {"cancel without id", true, noId, {}, 700, "未指定要操作的订单"},
        {"cancel refused by the gateway flag", true, flagRefuses, {}, 701, "当前订单状态不可撤单"},
        {"cancel of a filled order", true, filled, {}, 701, "当前订单状态不可撤单"},
        {"cancel of an open order", true, cancellable, {}, 0, {}},
        {"modify without id", false, noId, hkBuy(), 700, "未指定要操作的订单"},
        {"modify of a filled order", false, filled, hkBuy(), 702, "当前订单状态不可改单"},
        {"modify whole to fractional", false, usWhole, toHalf, 309, tr(60241)},
        {"modify fractional to whole", false, usFractional, toTen, 0, {}},
    };
    for (const Case &c : cases) {
        ZRFakeOrderGateway g;
        ZROrderSubmitter s(&g);
        Results results;
        if (c.cancel)
            s.cancel(c.order, results.callback());
        else
            s.modify(c.order, c.request, c.order.marketCode == "us" ? usMarket() : hkMarket(), false,
                     results.callback());
        if (c.code == 0) {
            EXPECT_TRUE(results.got.empty()) << c.name;
            // Which request comes first depends on the operation and the market, so the row counts
            // all three lists together: passing the preconditions leads to exactly one request and
            // no result yet.
            EXPECT_EQ(g.writes.size() + g.prepares.size() + g.funds.size(), 1u) << c.name;
            continue;
        }
        const ZROrderSubmitResult &r = results.only();
        EXPECT_EQ(r.status, EnZROrderSubmitStatus::Rejected) << c.name;
        EXPECT_EQ(codes(r.report), std::vector<int32_t>{c.code}) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
    }
    // This order has the cancellable status 20, so the missing id alone makes these three answers
    // false.
    EXPECT_FALSE(ZROrderSubmitter::canCancelOrder(noId));
    EXPECT_FALSE(ZROrderSubmitter::canModifyStatus(noId));
    EXPECT_FALSE(ZROrderSubmitter::canModifyOrder(noId));
    EXPECT_TRUE(ZROrderSubmitter::canCancelOrder(cancellable));
    EXPECT_TRUE(ZROrderSubmitter::canModifyOrder(cancellable));
    EXPECT_FALSE(ZROrderSubmitter::canModifyStatus(filled));
}

// The gateway's flags may allow both actions on an order whose cancel or
// modify is still pending, or on a final one; the lists offer neither there.
TEST_F(OrderSubmitterTest, NoActionIsOfferedWhileOneIsPendingOrOnAFinalOrder)
{
    const struct
    {
        int status;
        bool cancel;
        bool modify;
    } cases[] = {
        {20, true, true},    {21, true, true},    {22, false, false}, {23, false, false},
        {50, false, false},  {70, false, false},  {80, false, false}, {92, false, false},
        {101, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        // Both flags are set to allow the action, so any false answer in the table is decided by
        // the status. 20 and 21 permit both actions; the remaining statuses permit neither.
        ZROrder order = openOrder("21", c.status);
        order.hasCanCancel = true;
        order.canCancel = 1;
        order.hasCanModify = true;
        order.canModify = 1;
        EXPECT_EQ(ZROrderSubmitter::canCancelOrder(order), c.cancel);
        EXPECT_EQ(ZROrderSubmitter::canModifyStatus(order), c.modify);
        EXPECT_EQ(ZROrderSubmitter::canModifyOrder(order), c.modify);
    }
}

TEST_F(OrderSubmitterTest, ModifyFillsTheRequestFromTheOrderAndWritesWithIt)
{
    ZROrder order = openOrder("21", 20);
    order.subAccountId = "S-1";
    order.currency = "HKD";
    order.direction = 2;
    order.timeInForce = 0;
    // The caller supplies a new quantity and price but leaves currency and direction blank and
    // writes the market in capitals. The blanks are to be filled from the order and the market
    // brought to lower case before the write.
    ZROrderRequest request = hkBuy("300");
    request.currency.clear();
    request.direction = 0;
    request.marketCode = "HK";
    Results results;
    submitter->modify(order, request, hkMarket(), false, results.callback());
    ASSERT_EQ(gateway.funds.size(), 1u);
    ZROrderFundsContext sellable = liveFunds();
    // The request takes direction 2 from the order, and liveFunds() offers nothing to sell. 1000
    // covers the 300 shares asked for, so the funds rules do not stop the modification.
    sellable.maxSell = "1000";
    gateway.answerFunds(true, sellable);
    ASSERT_EQ(gateway.writes.size(), 1u);
    const ZRFakeOrderGateway::Write &write = gateway.writes.front();
    EXPECT_EQ(write.kind, "modify");
    EXPECT_EQ(write.order.orderId, "21");
    EXPECT_EQ(write.request.orderId, "21");
    EXPECT_EQ(write.request.direction, 2);
    EXPECT_EQ(write.request.applyAccountId, "S-1");
    EXPECT_EQ(write.request.currency, "HKD");
    EXPECT_EQ(write.request.marketCode, "hk");
    // The parameters must be built from the completed request; building them from the caller's
    // version would lose the order id, account and direction filled in above.
    EXPECT_EQ(write.params, zrOrderModifyParams(write.request));
    gateway.answerWrite(true, ZROrderReceiptMapper::makeSuccess(0, "21", {}));
    EXPECT_EQ(results.only().status, EnZROrderSubmitStatus::Submitted);
    EXPECT_EQ(updates().size(), 1u);
}

TEST_F(OrderSubmitterTest, CancelReceipts)
{
    Results accepted;
    submitter->cancel(openOrder("31", 20), accepted.callback());
    ASSERT_EQ(gateway.writes.size(), 1u);
    EXPECT_EQ(gateway.writes.front().orderId, "31");
    ZROrderReceipt receipt = ZROrderReceiptMapper::makeSuccess(0, "", "撤单申请已提交");
    gateway.answerWrite(true, receipt);
    EXPECT_EQ(accepted.only().status, EnZROrderSubmitStatus::Submitted);
    EXPECT_EQ(accepted.only().orderId, "31"); // the cancelled id when the receipt has none
    const auto bodies = updates();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->exdata(), "31");
    EXPECT_EQ(bodies[0]->p2(), 2u);

    Results refused;
    submitter->cancel(openOrder("32", 20), refused.callback());
    ZROrderReceipt failed = ZROrderReceiptMapper::makeLocalFailure("撤单失败");
    // In a submission a local check number turns the result into Rejected with a report item. Here
    // the number is set to show that a cancellation does not convert it.
    failed.localOrderCheck = 9;
    gateway.answerWrite(false, failed);
    EXPECT_EQ(refused.only().status, EnZROrderSubmitStatus::Failed); // a cancel keeps Failed
    EXPECT_TRUE(refused.only().report.items.empty());
}

// A cancellation sent again after an unknown result goes under the same
// request id, so the gateway carries it out once; after a verdict, and for
// another order, the id is new.
TEST_F(OrderSubmitterTest, CancelKeepsItsRequestIdUntilAVerdict)
{
    // Runs one cancellation to its end and returns the request id it was sent under, so that the
    // ids of successive attempts can be compared.
    const auto cancelOnce = [&](const std::string &orderId, const ZROrderReceipt &receipt, bool ok) {
        Results results;
        submitter->cancel(openOrder(orderId.c_str(), 20), results.callback());
        // Read before the write is answered, because the fake gateway takes an answered write off
        // its list.
        const std::string id = gateway.writes.back().clientOrderId;
        gateway.answerWrite(ok, receipt);
        // Nobody tracks in this test, so an unknown result waits for one read of the open orders.
        // Answering it here brings the result before the local Results goes out of scope.
        if (receipt.resultUnknown)
            gateway.answerPoll(true, {});
        EXPECT_EQ(results.got.size(), 1u);
        return id;
    };
    const ZROrderReceipt unknown = ZROrderReceiptMapper::makeResultUnknown(false, false);
    const ZROrderReceipt accepted = ZROrderReceiptMapper::makeSuccess(0, "", "撤单申请已提交");
    // The steps build on one another. The id for "51" is kept over two unknown results, is
    // unaffected by the cancellation of "52", is used once more for the attempt that is accepted,
    // and is dropped with that verdict.
    const std::string first = cancelOnce("51", unknown, false);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(cancelOnce("51", unknown, false), first) << "resent after an unknown result";
    EXPECT_NE(cancelOnce("52", accepted, true), first) << "another order";
    EXPECT_EQ(cancelOnce("51", accepted, true), first);
    EXPECT_NE(cancelOnce("51", accepted, true), first) << "answered: a later cancellation is a new request";
    const std::string beforeLogout = cancelOnce("53", unknown, false);
    // A logout must also forget kept ids; otherwise the next user's cancellation of "53" would be
    // sent as a repeat of the previous user's request.
    submitter->releaseAllTracking();
    EXPECT_NE(cancelOnce("53", accepted, true), beforeLogout) << "the next user's cancellation";
}

TEST_F(OrderSubmitterTest, ValidateRunsCapabilityParameterAndFundsRulesWithoutTheGateway)
{
    ZRTestLogCapture log;
    EXPECT_TRUE(submitter->validate(hkBuy(), hkMarket(), liveFunds()).items.empty());
    EXPECT_FALSE(log.contains("validate check"));
    // 200 shares against a capacity of 100 give the block 600. The cross-currency flag produces
    // warning 603 when the capacity suffices, but here the block is expected alone.
    ZROrderFundsContext cross = liveFunds("100");
    cross.crossCcy = true;
    EXPECT_EQ(codes(submitter->validate(hkBuy(), hkMarket(), cross)), (std::vector<int32_t>{600}));
    ZROrderRequest jp = hkBuy();
    jp.marketCode = "jp";
    // The same funds would also block this order with 600, so a report of 102 alone shows that a
    // missing capability ends validation before the funds rules.
    EXPECT_EQ(codes(submitter->validate(jp, hkMarket(), cross)), std::vector<int32_t>{102});
    EXPECT_TRUE(log.contains("validate check BLOCK"));
    EXPECT_TRUE(gateway.funds.empty() && gateway.prepares.empty());
}

// ---- tracking ----

TEST_F(OrderSubmitterTest, TrackingReportsDifferencesBetweenPolls)
{
    std::vector<std::tuple<EnZROrderEvent, std::string, EnZROrderStatus>> events;
    // The callback also receives the previous status, which the tests see nowhere in the bus
    // messages; events are therefore collected here and the messages are checked separately.
    submitter->setOrderChangedCallback([&](EnZROrderEvent e, const ZROrder &o, EnZROrderStatus previous) {
        events.emplace_back(e, o.orderId, previous);
    });
    int owner = 0;
    submitter->acquireTracking(&owner);
    EXPECT_TRUE(submitter->isTracking());
    ASSERT_EQ(gateway.polls.size(), 1u); // acquiring polls at once
    gateway.answerPoll(true, {openOrder("1", 20), openOrder("2", 20)});
    auto bodies = updates();
    ASSERT_EQ(bodies.size(), 2u);
    for (const auto &b : bodies) {
        EXPECT_EQ(b->p1(), uint64_t(EnZROrderEvent::Added));
        EXPECT_EQ(b->p2(), 1u); // first comparison after the start
    }
    EXPECT_EQ(bodies[0]->exdata(), "1");
    EXPECT_EQ(submitter->trackedOrderText("2"), "00700");
    EXPECT_EQ(submitter->trackedOrderText("9"), "");

    // Filled quantity alone is no event; a status change and a newcomer are,
    // and an order that left the answer is removed with its last status.
    messages.clear();
    events.clear();
    submitter->pollNow();
    ZRTestLogCapture log;
    gateway.answerPoll(true, {openOrder("1", 20, "00700", "100"), openOrder("3", 10)});
    submitter->pollNow();
    gateway.answerPoll(true, {openOrder("1", 50), openOrder("3", 10)});
    submitter->pollNow();
    // Going from 50 back to 20 is logged as an illegal transition but is still reported, so the
    // tracked state follows the gateway even when its answers look out of order.
    gateway.answerPoll(true, {openOrder("1", 20), openOrder("3", 10)});
    bodies = updates();
    // Within one comparison the newcomer is reported before the order that left. The last element
    // is the status before the event: none for an added order, and for "2" the 20 it had when last
    // seen.
    const std::vector<std::tuple<EnZROrderEvent, std::string, EnZROrderStatus>> expected = {
        {EnZROrderEvent::Added, "3", kZROrderStatusNone},
        {EnZROrderEvent::Removed, "2", kZROrderStatus20},
        {EnZROrderEvent::StatusChanged, "1", kZROrderStatus20},
        {EnZROrderEvent::StatusChanged, "1", kZROrderStatus50},
    };
    EXPECT_EQ(events, expected);
    ASSERT_EQ(bodies.size(), 4u);
    for (const auto &b : bodies)
        EXPECT_EQ(b->p2(), 0u);
    EXPECT_TRUE(log.contains("tracking illegal transition: orderId='1', 50 -> 20"));

    // A failed poll keeps the snapshot and posts nothing.
    messages.clear();
    submitter->pollNow();
    gateway.answerPoll(false, {});
    EXPECT_TRUE(updates().empty());
    EXPECT_EQ(submitter->trackedOrderText("3"), "00700");
}

TEST_F(OrderSubmitterTest, StaleAnswersAreDroppedAndAPollIsNeverDoubled)
{
    int a = 0;
    submitter->acquireTracking(&a);
    ASSERT_EQ(gateway.pollCount, 1);
    ZRTestLogCapture log;
    submitter->pollNow(); // still in flight: skipped
    EXPECT_EQ(gateway.pollCount, 1);
    EXPECT_TRUE(log.contains("pollOrders skipped: previous request still in flight"));

    // Restarting tracking raises the epoch: the old answer is dropped.
    submitter->releaseTracking(&a);
    EXPECT_FALSE(submitter->isTracking());
    submitter->acquireTracking(&a);
    // The new start polls immediately even though the first poll has not been answered, because an
    // answer belonging to the earlier start can no longer serve it.
    EXPECT_EQ(gateway.pollCount, 2);
    // The fake gateway answers the oldest poll first, so this one belongs to the tracking that was
    // released.
    gateway.answerPoll(true, {openOrder("1", 20)});
    EXPECT_TRUE(log.contains("pollOrders dropped: stale epoch (tracking=true"));
    EXPECT_EQ(submitter->trackedOrderText("1"), "");
    EXPECT_TRUE(updates().empty());
    gateway.answerPoll(true, {openOrder("1", 20)});
    const auto bodies = updates();
    ASSERT_EQ(bodies.size(), 1u);
    // The dropped answer did not count as a comparison, so this is still the first one after the
    // start and carries 1.
    EXPECT_EQ(bodies[0]->p2(), 1u);

    // pollNow while idle does nothing.
    submitter->releaseAllTracking();
    submitter->pollNow();
    // Still 2, which also shows that the follow-up requested by the skipped pollNow() was
    // forgotten when tracking restarted.
    EXPECT_EQ(gateway.pollCount, 2);
}

TEST_F(OrderSubmitterTest, AStalePollAnswerLeavesTheCurrentPollInFlight)
{
    int a = 0;
    submitter->acquireTracking(&a);
    submitter->releaseTracking(&a);
    submitter->acquireTracking(&a);
    ASSERT_EQ(gateway.pollCount, 2);
    gateway.answerPoll(true, {openOrder("1", 20)}); // the first start's answer
    // If the stale answer had cleared the in-flight state, this call would send a third poll
    // beside the one still waiting.
    submitter->pollNow();
    EXPECT_EQ(gateway.pollCount, 2); // the current poll is still out
    gateway.answerPoll(true, {openOrder("1", 20)});
    EXPECT_EQ(submitter->trackedOrderText("1"), "00700");
}

TEST_F(OrderSubmitterTest, APollAskedForWhileOneIsInFlightFollowsItsAnswer)
{
    int owner = 0;
    submitter->acquireTracking(&owner);
    ASSERT_EQ(gateway.pollCount, 1);
    // Two requests during one poll merge into a single follow-up. Both are made before the answer,
    // so counting them separately would lead to a third poll.
    submitter->pollNow();
    submitter->pollNow();
    EXPECT_EQ(gateway.pollCount, 1);
    gateway.answerPoll(true, {});
    EXPECT_EQ(gateway.pollCount, 2); // exactly one more, at once
    gateway.answerPoll(true, {openOrder("1", 20)});
    EXPECT_EQ(gateway.pollCount, 2);
    EXPECT_EQ(submitter->trackedOrderText("1"), "00700");

    // A write accepted while a timed poll is out: its order shows right after.
    submitter->pollNow();
    ASSERT_EQ(gateway.pollCount, 3);
    Results results;
    submitter->submit(hkBuy(), hkMarket(), true, results.callback());
    gateway.answerFunds(true, liveFunds());
    ASSERT_EQ(gateway.writes.size(), 1u);
    gateway.answerWrite(true, ZROrderReceiptMapper::makeSuccess(0, "77", {}));
    EXPECT_EQ(results.only().status, EnZROrderSubmitStatus::Submitted);
    // The accepted write asks for a refresh, but poll 3 is out, so the request is only noted. The
    // answer to poll 3 may predate the order; poll 4, sent on that answer, is the one that shows
    // "77".
    EXPECT_EQ(gateway.pollCount, 3);
    gateway.answerPoll(true, {openOrder("1", 20)});
    EXPECT_EQ(gateway.pollCount, 4);
    gateway.answerPoll(true, {openOrder("1", 20), openOrder("77", 10)});
    EXPECT_EQ(submitter->trackedOrderText("77"), "00700");
    EXPECT_EQ(gateway.pollCount, 4);
}

TEST_F(OrderSubmitterTest, AnAnswerAfterLogoutWritesNothingAndFailsTheSubmissionOnce)
{
    struct Case
    {
        const char *name;
        ZROrderRequest request;
        ZROrderMarketContext market;
        // Delivers the answer the submission was waiting for, after the logout has already
        // happened.
        std::function<void(ZRFakeOrderGateway &)> answerLate;
    };
    const Case cases[] = {
        {"funds answer lost with the session", hkBuy(), hkMarket(),
         [](ZRFakeOrderGateway &g) { g.answerFunds(false, {}); }},
        {"live funds answer", hkBuy(), hkMarket(), [](ZRFakeOrderGateway &g) { g.answerFunds(true, liveFunds()); }},
        {"preparation answer", usBuy(), usMarket(), [](ZRFakeOrderGateway &g) { g.answerPrepare({}); }},
    };
    for (const Case &c : cases) {
        ZRFakeOrderGateway g;
        ZROrderSubmitter s(&g);
        Results results;
        s.submit(c.request, c.market, true, results.callback());
        ASSERT_EQ(g.funds.size() + g.prepares.size(), 1u) << c.name;
        s.releaseAllTracking(); // logout; the next user logs in and unlocks trading
        c.answerLate(g);
        // Even a successful answer must not carry the old submission to its next stage: a write
        // now would be placed under the next user's session.
        EXPECT_TRUE(g.writes.empty() && g.funds.empty()) << c.name;
        ASSERT_EQ(results.got.size(), 1u) << c.name;
        EXPECT_EQ(results.got[0].status, EnZROrderSubmitStatus::Failed) << c.name;
        EXPECT_EQ(results.got[0].message, "交易会话不可用，请先完成交易登录") << c.name;

        // A submission of the new session is written.
        Results next;
        // Refusing late answers must not block the submitter itself, so a submission started after
        // the logout has to reach its write.
        s.submit(hkBuy(), hkMarket(), true, next.callback());
        g.answerFunds(true, liveFunds());
        EXPECT_EQ(g.writes.size(), 1u) << c.name;
    }
}

TEST_F(OrderSubmitterTest, OwnersAreCountedOnceAndTheLastOneStopsTracking)
{
    // Owners are told apart by address; the values of these variables play no part.
    int a = 0, b = 0;
    submitter->acquireTracking(nullptr);
    EXPECT_FALSE(submitter->isTracking());
    submitter->acquireTracking(&a);
    submitter->acquireTracking(&a);
    submitter->acquireTracking(&b);
    // The repeated owner and the second owner join tracking that already runs, so just the first
    // valid acquire sends a poll. The null owner before it started nothing.
    EXPECT_EQ(gateway.pollCount, 1);
    submitter->releaseTracking(&a);
    EXPECT_TRUE(submitter->isTracking());
    submitter->releaseTracking(&a); // already gone
    EXPECT_TRUE(submitter->isTracking());
    submitter->releaseTracking(&b);
    EXPECT_FALSE(submitter->isTracking());

    // The same owner twice, released once.
    submitter->acquireTracking(&a);
    // Owners form a set rather than a count: acquiring twice needs one release, so an owner may
    // acquire again without keeping track of how often it did.
    submitter->acquireTracking(&a);
    submitter->releaseTracking(&a);
    EXPECT_FALSE(submitter->isTracking());

    ZRTestLogCapture log;
    submitter->releaseAllTracking(); // nothing to do: no log
    EXPECT_FALSE(log.contains("releaseAllTracking"));

    EXPECT_EQ(submitter->trackingIntervalMs(), ZROrderSubmitter::kDefaultTrackingIntervalMs);
    submitter->setTrackingIntervalMs(2500);
    // Zero and negative intervals are ignored, leaving the last valid value of 2500 in place.
    submitter->setTrackingIntervalMs(0);
    submitter->setTrackingIntervalMs(-5);
    EXPECT_EQ(submitter->trackingIntervalMs(), 2500);
}

TEST_F(OrderSubmitterTest, TimedPollsFollowTheInterval)
{
    submitter->setTrackingIntervalMs(20);
    int owner = 0;
    submitter->acquireTracking(&owner);
    gateway.answerPoll(true, {});
    // The timer needs a running event loop, so events are processed by hand until the next poll
    // appears. The 20 seconds are an upper limit for slow machines; normally the loop ends shortly
    // after the 20 ms interval.
    QDeadlineTimer deadline(20000);
    while (gateway.polls.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Exactly 2 holds even if the timer fires again in the same round of events, because a poll in
    // flight keeps the next from being sent.
    EXPECT_EQ(gateway.pollCount, 2);
}

TEST_F(OrderSubmitterTest, OrderQueries)
{
    std::vector<std::pair<bool, std::string>> answers;
    const auto keep = [&](bool ok, const ZROrder &o) { answers.emplace_back(ok, o.orderId); };
    // An empty id is answered with false straight away and does not reach the gateway, which is
    // why one snapshot request is found below after two calls.
    submitter->queryOrderSnapshot("", keep);
    submitter->queryOrderSnapshot("41", keep);
    ASSERT_EQ(gateway.snapshots.size(), 1u);
    EXPECT_EQ(gateway.snapshots.front().first, "41");
    gateway.answerSnapshot(true, openOrder("41", 60));
    const std::vector<std::pair<bool, std::string>> expected = {{false, ""}, {true, "41"}};
    EXPECT_EQ(answers, expected);

    submitter->queryOrderSnapshot("42", keep);
    // The query for "42" is still open. Its answer must be dropped with a log line, leaving the
    // two answers already collected.
    submitter.reset();
    ZRTestLogCapture log;
    gateway.answerSnapshot(true, openOrder("42", 60));
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_TRUE(log.contains("queryOrderSnapshot callback dropped: submitter destroyed"));
}

// ---- destruction inside callbacks ----

TEST_F(OrderSubmitterTest, DestroyedInsideTheChangeCallbackStopsDispatching)
{
    int calls = 0;
    submitter->setOrderChangedCallback([&](EnZROrderEvent, const ZROrder &, EnZROrderStatus) {
        ++calls;
        // Destroys the submitter while its own dispatch loop is still on the stack. On return that
        // loop may not touch a member or the remaining two events, so it has to notice the
        // destruction by means that outlive the object.
        submitter.reset();
    });
    int owner = 0;
    submitter->acquireTracking(&owner);
    ZRTestLogCapture log;
    gateway.answerPoll(true, {openOrder("1", 20), openOrder("2", 20), openOrder("3", 20)});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(submitter);
    EXPECT_TRUE(log.contains("submitter destroyed inside change callback: stop dispatching"));
    EXPECT_EQ(updates().size(), 3u); // the messages of that comparison were already posted
}

TEST_F(OrderSubmitterTest, DestroyedInsideTheResultCallbackSkipsTheRefresh)
{
    int owner = 0;
    submitter->acquireTracking(&owner);
    // With the starting poll answered, a refresh after the write would be sent at once and raise
    // the count checked at the end from 1 to 2.
    gateway.answerPoll(true, {});
    int results = 0;
    submitter->submit(hkBuy(), hkMarket(), false, [&](const ZROrderSubmitResult &) {
        ++results;
        submitter.reset();
    });
    gateway.answerFunds(true, liveFunds());
    ZRTestLogCapture log;
    gateway.answerWrite(true, ZROrderReceiptMapper::makeSuccess(0, "5", {}));
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(log.contains("submitter destroyed inside callback: skip refresh"));
    // The result is handed over before the update message and the refresh, so destroying the
    // submitter in the callback prevents both.
    EXPECT_TRUE(updates().empty());
    EXPECT_EQ(gateway.pollCount, 1);
}

TEST_F(OrderSubmitterTest, DestroyedWhileTheGatewayWorksNeverCallsBack)
{
    int results = 0;
    // One counter serves three operations, each waiting at a different stage, so a callback from
    // any of them after the destruction would be noticed.
    const auto count = [&](const ZROrderSubmitResult &) { ++results; };
    submitter->submit(hkBuy(), hkMarket(), false, count); // waits for funds
    submitter->submit(usBuy(), usMarket(), false, count); // waits for the preparation
    submitter->cancel(openOrder("7", 20), count);        // waits for the receipt
    submitter.reset();
    ZRTestLogCapture log;
    gateway.answerFunds(true, liveFunds());
    gateway.answerPrepare({});
    gateway.answerWrite(true, ZROrderReceiptMapper::makeSuccess(0, "7", {}));
    EXPECT_EQ(results, 0);
    EXPECT_TRUE(log.contains("fetchFunds callback dropped: submitter destroyed"));
    EXPECT_TRUE(log.contains("cancel callback dropped: submitter destroyed"));
    // The cancellation's write left the list when it was answered, so an empty list proves that
    // the late funds answer did not create a new one.
    EXPECT_TRUE(gateway.writes.empty());
    EXPECT_TRUE(updates().empty());
}

} // namespace
