/*
 * Takes an order through staged checks before anything is written, and follows the open orders by
 * polling. New and changed orders pass capability, login, parameter rules, preparation, funds and
 * the warnings gate, and then a stored Writer sends the command; a cancellation goes to the
 * gateway after its own short checks. The waits in between hold a guarded pointer and a session
 * stamp, so a late answer neither touches a destroyed submitter nor writes for the next session.
 * Accepted and unreadable writes trigger a fresh read of the open orders, which polling compares
 * with the last snapshot.
 */
#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"

#include "ZRBizData/Order/CZROrderSubmitReminders.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderFundsRiskChecker.h"
#include "ZRBizData/Order/ZROrderText.h"
#include "ZRBizData/Order/ZROrderValidator.h"
#include "ZRBizData/Trade/Order/IZROrderGateway.h"
#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"
#include "ZRBizData/Trade/Order/ZRTradeOrderRepository.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

const char *const kNotReady = "交易数据服务未就绪，请先登录";
const char *const kNoSession = "交易会话不可用，请先完成交易登录";
const char *const kNoOrderId = "未指定要操作的订单";
const char *const kNotCancellable = "当前订单状态不可撤单";
const char *const kNotModifiable = "当前订单状态不可改单";

// Language ids, turned into the shown text by ZROrderCheckResult::text when the block is created.
constexpr unsigned int kTextFinancingUnavailable = 60228;
constexpr unsigned int kTextWholeToFractional = 60241;

// An order whose cancel or modify is pending, or that is final, takes no
// further action whatever the gateway's flags say: a second request on it
// would only be refused or race the first.
bool actionPending(const ZROrder &order)
{
    return order.orderStatus == kZROrderStatus22 || order.orderStatus == kZROrderStatus23
           || ZROrderStatusMachine::isTerminal(order.orderStatus);
}

bool hasWarnings(const ZROrderCheckReport &report)
{
    // A report that blocks counts as having no warnings, so a caller can never be asked to confirm
    // an order that is refused anyway.
    return !report.blocks()
           && std::any_of(report.items.begin(), report.items.end(),
                          [](const ZROrderCheckResult &r) { return r.level == EnZROrderCheckLevel::Warn; });
}

bool containsCode(const ZROrderCheckReport &report, int32_t code)
{
    return std::any_of(report.items.begin(), report.items.end(),
                       [code](const ZROrderCheckResult &r) { return r.checkCode == code; });
}

// Appends the outcomes of `from` whose code `to` does not have yet.
void appendNewCodes(ZROrderCheckReport &to, const ZROrderCheckReport &from)
{
    // The test looks at `to` as it grows, so a code that occurs twice in `from` is taken once,
    // with its first outcome.
    for (const ZROrderCheckResult &r : from.items) {
        if (!containsCode(to, r.checkCode))
            to.add(r);
    }
}

// The pointer leads into the report's own items: it is valid only while that report lives and is
// not added to. Null when no item has the level.
const ZROrderCheckResult *firstOfLevel(const ZROrderCheckReport &report, EnZROrderCheckLevel level)
{
    const auto it = std::find_if(report.items.begin(), report.items.end(),
                                 [level](const ZROrderCheckResult &r) { return r.level == level; });
    return it == report.items.end() ? nullptr : &*it;
}

void deliver(const ZROrderSubmitter::ResultCallback &onResult, const ZROrderSubmitResult &result)
{
    if (onResult)
        onResult(result);
}

// A submission whose session ended (logout) while it waited for the gateway.
void deliverSessionEnded(const ZROrderSubmitter::ResultCallback &onResult, const char *stage)
{
    ZRLOG_WARN(BizData, "[order] {} answer after logout: submission abandoned, nothing written", stage);
    ZROrderSubmitResult result;
    // Failed rather than ResultUnknown is certain here, because both callers, the preparation and
    // the funds stage, come before the write.
    result.status = EnZROrderSubmitStatus::Failed;
    result.message = kNoSession;
    deliver(onResult, result);
}

// The status is Rejected whatever the report holds. prepareThenRun relies on this when an open
// disclosure stops an order whose report has no block.
ZROrderSubmitResult rejectedResult(const ZROrderCheckReport &report)
{
    ZROrderSubmitResult result;
    result.status = EnZROrderSubmitStatus::Rejected;
    result.report = report;
    result.message = report.primaryMessage();
    return result;
}

ZROrderCheckReport capabilityReport(const std::string &market, const std::string &code, int32_t orderType)
{
    ZROrderCheckReport report;
    // Just these two reasons become a block with code 102. Any other answer of the capability
    // check leaves the report empty, which lets the order go on.
    const EnZRTradeCapabilityReason reason = CZRTradeCapability::check(market, code, orderType);
    if (reason == EnZRTradeCapabilityReason::MarketNotSupported
        || reason == EnZRTradeCapabilityReason::OrderTypeNotSupported)
        report.add(ZROrderCheckResult::block(102, ZROrderCheckResult::text(CZRTradeCapability::kUnavailableLanguageKey)));
    return report;
}

void logRequest(const char *label, const ZROrderRequest &r)
{
    ZRLOG_INFO(BizData,
               "[order] {} req: code={}, mkt={}, ccy={}, type={}, dir={}, price='{}', qty='{}', exp={}, tif={}, "
               "orderId='{}', applyAcct='{}'",
               label, r.stockCode, r.marketCode, r.currency, r.orderType, r.direction, r.price, r.quantity, r.expType,
               r.timeInForce, r.orderId, zr::maskSecret(r.applyAccountId));
}

void logReport(const char *label, const ZROrderCheckReport &report)
{
    // Only the first block is written out, or the first warning when nothing blocks; items gives
    // the size of the whole report.
    if (const ZROrderCheckResult *block = firstOfLevel(report, EnZROrderCheckLevel::Block)) {
        ZRLOG_WARN(BizData, "[order] {} check BLOCK: items={}, firstCode={}, msg={}", label, report.items.size(),
                   block->checkCode, block->message);
    } else if (const ZROrderCheckResult *warn = firstOfLevel(report, EnZROrderCheckLevel::Warn)) {
        ZRLOG_WARN(BizData, "[order] {} check WARN: items={}, firstCode={}, msg={}", label, report.items.size(),
                   warn->checkCode, warn->message);
    } else {
        ZRLOG_INFO(BizData, "[order] {} check PASS", label);
    }
}

void logSend(const char *label, const QJsonObject &params)
{
    // The parameters are masked before logging, as the account id is in logRequest.
    ZRLOG_INFO(BizData, "[order] {} send: {}", label,
               zr::maskedLogJson(QJsonDocument(params).toJson(QJsonDocument::Compact)));
}

void logReceipt(bool ok, const ZROrderReceipt &receipt)
{
    if (ok)
        ZRLOG_INFO(BizData, "[order] write OK: orderId='{}', rawCode={}", receipt.orderId, receipt.rawCode);
    else
        ZRLOG_WARN(BizData, "[order] write FAILED: rawCode={}, action={}, msg={}", receipt.rawCode, receipt.action,
                   receipt.message);
}

} // namespace

ZROrderSubmitter::ZROrderSubmitter(QObject *parent)
    : ZROrderSubmitter(nullptr, parent)
{
}

ZROrderSubmitter::ZROrderSubmitter(IZROrderGateway *externalGateway, QObject *parent)
    : QObject(parent)
{
    // An external gateway is used but not owned, so ownedGateway stays empty and the destructor
    // leaves that object alone. Its owner has to keep it alive as long as this submitter may call
    // it.
    if (externalGateway) {
        gateway = externalGateway;
    } else {
        ownedGateway = std::make_unique<ZRTradeOrderRepository>();
        gateway = ownedGateway.get();
    }
    // The timer is only configured here. It starts with the first tracking owner, and being a
    // child of this object it is deleted along with it.
    pollTimer = new QTimer(this);
    pollTimer->setInterval(kDefaultTrackingIntervalMs);
    connect(pollTimer, &QTimer::timeout, this, &ZROrderSubmitter::pollOrders);
    ZRLOG_INFO(BizData, "[order] submitter created: default gateway ({}), interval={}ms",
               externalGateway ? "external" : "ZRTradeOrderRepository", kDefaultTrackingIntervalMs);
}

ZROrderSubmitter::~ZROrderSubmitter()
{
    ZRLOG_INFO(BizData, "[order] submitter destroying (tracking={}, snapshot={})", isTracking(), snapshot.size());
    // Stopping hands their results to callers still waiting for an open-order refresh, so it has
    // to run while the members are intact.
    stopTracking();
    owners.clear();
}

// ---- entry checks ----

ZROrderCheckResult ZROrderSubmitter::preflight() const
{
    // The service is tested before the session, so a missing gateway is never asked about one. The
    // codes differ, 100 for the service and 101 for the session, and the empty result at the end
    // stands for a pass.
    if (!gateway || !gateway->isReady()) {
        ZRLOG_WARN(BizData, "[order] preflight BLOCK: trade data service unavailable (gateway={}, ready=false)",
                   gateway != nullptr);
        return ZROrderCheckResult::block(100, kNotReady);
    }
    if (!gateway->isTradeSessionAvailable()) {
        ZRLOG_WARN(BizData, "[order] preflight BLOCK: trade session (session2) unavailable or expired");
        return ZROrderCheckResult::block(101, kNoSession);
    }
    return {};
}

// Does the immediate checks and leaves the rest to prepareThenRun. A refusal found here calls
// onResult before submit returns, so a caller must have its own state in order before calling.
void ZROrderSubmitter::submit(const ZROrderRequest &request, const ZROrderMarketContext &market, bool acceptWarnings,
                              ResultCallback onResult)
{
    logRequest("submit", request);
    const ZROrderCheckReport capability = capabilityReport(request.marketCode, request.stockCode, request.orderType);
    // Capability comes ahead of the login check: an unsupported market or order type is refused
    // with 102 even when nobody is logged in, instead of asking for a login that would not help.
    if (capability.blocks()) {
        deliver(onResult, rejectedResult(capability));
        return;
    }
    const ZROrderCheckResult pre = preflight();
    if (pre.level != EnZROrderCheckLevel::Pass) {
        ZROrderCheckReport report;
        report.add(pre);
        deliver(onResult, rejectedResult(report));
        return;
    }
    const ZROrderCheckReport paramReport = ZROrderValidator::validate(request, market);
    logReport("param", paramReport);
    if (paramReport.blocks()) {
        deliver(onResult, rejectedResult(paramReport));
        return;
    }
    // The empty optional marks a new order. It later selects createWriter and the refreshed market
    // facts, where modify passes the original order instead.
    prepareThenRun(request, market, paramReport, acceptWarnings, std::nullopt, std::move(onResult));
}

void ZROrderSubmitter::modify(const ZROrder &order, const ZROrderRequest &request, const ZROrderMarketContext &market,
                              bool acceptWarnings, ResultCallback onResult)
{
    ZRLOG_INFO(BizData, "[order] modify: orderId='{}', status={}, canCancel={}, canModify={}, canModifyProvided={}",
               order.orderId, order.orderStatus, order.canCancel, order.canModify, order.hasCanModify);
    logRequest("modify", request);
    // Holds onResult by reference, so it may be used only before the callback is moved into
    // prepareThenRun at the end.
    const auto reject = [&onResult](const ZROrderCheckReport &report) { deliver(onResult, rejectedResult(report)); };

    // Both sides are tested, the existing order first and then the request, since the caller may
    // have filled the request with another market, code or order type.
    ZROrderCheckReport report = capabilityReport(order.marketCode, order.stockCode, order.orderType);
    if (!report.blocks())
        report = capabilityReport(request.marketCode, request.stockCode, request.orderType);
    if (report.blocks())
        return reject(report);

    const ZROrderCheckResult pre = preflight();
    if (pre.level != EnZROrderCheckLevel::Pass) {
        report.add(pre);
        return reject(report);
    }

    // The empty id is tested first because the status rule does not look at ids and could accept
    // an order that cannot be addressed.
    if (order.orderId.empty()) {
        ZRLOG_WARN(BizData, "[order] modify BLOCK: origin orderId empty");
        report.add(ZROrderCheckResult::block(700, kNoOrderId));
    } else if (!ZROrderStatusMachine::canModify(order)) {
        ZRLOG_WARN(BizData, "[order] modify BLOCK: order not modifiable (status={}, flag={})", order.orderStatus,
                   order.canModify);
        report.add(ZROrderCheckResult::block(702, kNotModifiable));
    }
    if (report.blocks())
        return reject(report);

    // The caller's request stays untouched; the order's market and type are put in first so that
    // the fractional rule judges the order as it really is. Where fractions are allowed, changing
    // 10 shares to 10.5 is refused with 309, while 1.5 to 2.5 passes this test.
    ZROrderRequest working = request;
    working.marketCode = order.marketCode;
    working.orderType = order.orderType;
    if (CZRUSOrderRules::allowsFractionalInput(working) && !CZRUSOrderRules::isFractional(order.quantity)
        && CZRUSOrderRules::isFractional(working.quantity)) {
        report.add(ZROrderCheckResult::block(309, ZROrderCheckResult::text(kTextWholeToFractional)));
        return reject(report);
    }

    // A modification cannot change what the order is: id, security, market, order type and time in
    // force come from the order even if the request says otherwise. Account and currency are
    // different, as the order only fills them when the request left them empty.
    working.orderId = order.orderId;
    working.timeInForce = order.timeInForce;
    working.stockCode = order.stockCode;
    working.marketCode = order.marketCode;
    // Any other value in the order is no usable direction, so the request's own is kept.
    if (order.direction == 1 || order.direction == 2)
        working.direction = order.direction;
    if (working.applyAccountId.empty())
        working.applyAccountId = order.subAccountId;
    if (working.currency.empty())
        working.currency = order.currency;
    ZRLOG_INFO(BizData, "[order] modify filled from origin: orderId='{}', applyAcct='{}', ccy='{}'", working.orderId,
               zr::maskSecret(working.applyAccountId), working.currency);

    // Validated only after the filling, so the rules see the values that will be sent and not the
    // ones the caller happened to give.
    const ZROrderCheckReport paramReport = ZROrderValidator::validate(working, market);
    logReport("param", paramReport);
    if (paramReport.blocks())
        return reject(paramReport);
    prepareThenRun(working, market, paramReport, acceptWarnings, order, std::move(onResult));
}

// Takes no capability, funds or warnings stage, so an existing order can be cancelled even where
// new orders of its market or type are not offered. The result is reported through the same
// continuation as a write.
void ZROrderSubmitter::cancel(const ZROrder &order, ResultCallback onResult)
{
    ZRLOG_INFO(BizData, "[order] cancel: orderId='{}', status={}, canCancel={}, provided={}", order.orderId,
               order.orderStatus, order.canCancel, order.hasCanCancel);
    ZROrderCheckReport report;
    report.add(preflight());
    // The order is examined only once login is settled, so a missing session is what the user
    // reads first, not a remark about the order.
    if (!report.blocks()) {
        if (order.orderId.empty()) {
            ZRLOG_WARN(BizData, "[order] cancel BLOCK: orderId empty");
            report.add(ZROrderCheckResult::block(700, kNoOrderId));
        } else if (!ZROrderStatusMachine::canCancel(order)) {
            ZRLOG_WARN(BizData, "[order] cancel BLOCK: not cancelable (status={}, flag={})", order.orderStatus,
                       order.canCancel);
            report.add(ZROrderCheckResult::block(701, kNotCancellable));
        }
    }
    if (report.blocks()) {
        deliver(onResult, rejectedResult(report));
        return;
    }

    // Stays the same for repeated attempts on one order until a verdict arrives, so a retry after
    // a lost answer goes out under the id of the first attempt.
    const std::string requestId = cancelRequestId(order.orderId);
    ZRLOG_INFO(BizData, "[order] OrderCancel send: orderId='{}', requestId={}", order.orderId, requestId);
    QPointer<ZROrderSubmitter> self(this);
    const std::string orderId = order.orderId;
    gateway->cancelOrder(orderId, requestId,
                         writeContinuation(
                             [self, orderId, onResult = std::move(onResult)](const ZROrderSubmitResult &result) {
                                 // Any readable verdict ends the use of the id. After
                                 // ResultUnknown it is kept for the next attempt. The id is
                                 // dropped before the caller is told, so a cancel started from
                                 // inside the callback already gets a new one.
                                 if (self && result.status != EnZROrderSubmitStatus::ResultUnknown)
                                     self->forgetCancelRequestId(orderId);
                                 deliver(onResult, result);
                             },
                             orderId));
}

std::string ZROrderSubmitter::cancelRequestId(const std::string &orderId)
{
    const auto known = std::find_if(pendingCancelIds.begin(), pendingCancelIds.end(),
                                    [&orderId](const auto &entry) { return entry.first == orderId; });
    if (known != pendingCancelIds.end())
        return known->second;
    // New entries go to the back, so the front is the oldest. At the limit that one makes room,
    // and a later retry for its order gets a new id.
    if (pendingCancelIds.size() >= kMaxPendingCancels)
        pendingCancelIds.erase(pendingCancelIds.begin());
    pendingCancelIds.emplace_back(orderId, zrNewClientOrderId());
    return pendingCancelIds.back().second;
}

void ZROrderSubmitter::forgetCancelRequestId(const std::string &orderId)
{
    std::erase_if(pendingCancelIds, [&orderId](const auto &entry) { return entry.first == orderId; });
}

// The preparation on its own, without funds or write, for a caller that wants its outcome in
// advance. Capability and login findings are gathered in one report here, whereas submit stops at
// the first of the two.
void ZROrderSubmitter::prepare(const ZROrderRequest &request, const ZROrderMarketContext &market,
                               PrepareCallback onPrepared)
{
    ZROrderCheckReport report = capabilityReport(request.marketCode, request.stockCode, request.orderType);
    report.add(preflight());
    // Replacing the report loses no refusal, since this runs only when it holds none.
    if (!report.blocks())
        report = ZROrderValidator::validate(request, market);
    prepareChecked(request, std::move(report), std::move(onPrepared));
}

void ZROrderSubmitter::prepareChecked(const ZROrderRequest &request, ZROrderCheckReport report,
                                      PrepareCallback onPrepared)
{
    // The request may carry a question whether its sender still wants it; without one it counts as
    // wanted. It is put right before the gateway is involved, and onFunds puts it again after the
    // wait.
    if (request.stillWanted && !request.stillWanted())
        report.add(ZROrderCheckResult::stale());
    // Without a US gate, or with a refusal, the answer comes at once on the caller's stack and
    // carries just the report. Callers therefore have to cope with both an immediate and a later
    // answer.
    if (report.blocks() || !request.needsUsGate()) {
        ZROrderPrepareResult result;
        result.report = report;
        if (onPrepared)
            onPrepared(result);
        return;
    }
    QPointer<ZROrderSubmitter> self(this);
    gateway->prepareOrder(request, [self, onPrepared = std::move(onPrepared)](const ZROrderPrepareResult &result) {
        if (self && onPrepared)
            onPrepared(result);
    });
}

// A check without side effects on the gateway: it skips preflight, so it also works before login,
// and judges with the funds the caller supplies instead of fetching them.
ZROrderCheckReport ZROrderSubmitter::validate(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                              const ZROrderFundsContext &funds) const
{
    ZROrderCheckReport report = capabilityReport(request.marketCode, request.stockCode, request.orderType);
    if (!report.blocks())
        report = ZROrderValidator::validate(request, market);
    // Funds are judged only for an order with acceptable parameters, as limits mean little for an
    // unusable price or quantity. All funds outcomes are appended, including codes already
    // present.
    if (!report.blocks()) {
        const ZROrderCheckReport fundsReport = ZROrderFundsRiskChecker::check(request, market, funds);
        report.items.insert(report.items.end(), fundsReport.items.begin(), fundsReport.items.end());
    }
    if (!report.items.empty())
        logReport("validate", report);
    return report;
}

bool ZROrderSubmitter::canCancelOrder(const ZROrder &order)
{
    // The status machine alone would accept status 22 when the gateway's flag is 1; actionPending
    // turns such an order down because its cancel or modify is still under way.
    return !order.orderId.empty() && !actionPending(order) && ZROrderStatusMachine::canCancel(order);
}

bool ZROrderSubmitter::canModifyStatus(const ZROrder &order)
{
    return !order.orderId.empty() && !actionPending(order) && ZROrderStatusMachine::canModify(order);
}

bool ZROrderSubmitter::canModifyOrder(const ZROrder &order)
{
    // Adds the capability of the order's market and type to the status rule, the same test modify
    // applies first.
    return canModifyStatus(order)
           && !capabilityReport(order.marketCode, order.stockCode, order.orderType).blocks();
}

void ZROrderSubmitter::prepareThenRun(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                      const ZROrderCheckReport &paramReport, bool acceptWarnings,
                                      const std::optional<ZROrder> &modified, ResultCallback onResult)
{
    QPointer<ZROrderSubmitter> self(this);
    // releaseAllTracking raises the generation at logout. A different number when the answer
    // arrives means that the user who asked is gone.
    const uint64_t stamp = sessionGeneration;
    // Capability, preflight and the parameter rules have just passed.
    prepareChecked(request, paramReport,
            [self, stamp, request, market, paramReport, acceptWarnings, modified,
             onResult = std::move(onResult)](const ZROrderPrepareResult &prepared) mutable {
                if (!self)
                    return;
                if (self->sessionGeneration != stamp)
                    return deliverSessionEnded(onResult, "preparation");
                // An outstanding disclosure stops the order even if no check blocks. Its number
                // travels in the result so that the caller can present it and submit again.
                if (prepared.report.blocks() || prepared.disclosure != 0) {
                    ZROrderSubmitResult result = rejectedResult(prepared.report);
                    result.disclosure = prepared.disclosure;
                    deliver(onResult, result);
                    return;
                }
                // The id handed out by the preparation has to be in the copy before a writer is
                // made, because the writer captures that copy and sends it much later.
                ZROrderRequest ready = request;
                ready.requestId = prepared.requestId;
                ZROrderMarketContext context = market;
                // A new overnight or fractional US order is checked against the
                // channel facts the preparation has just refreshed.
                if (!modified && ready.needsNewOrderAgreement()) {
                    context.fractionalSupported = prepared.market.fractionalSupported;
                    context.overnightSupported = prepared.market.overnightSupported;
                    context.nightQuoteAvailable = prepared.market.nightQuoteAvailable;
                    context.latestPrice = prepared.market.latestPrice;
                }
                // Chosen now but not run: the writer travels through the funds stage and is called
                // only when onFunds finds nothing left to refuse or confirm.
                Writer writer = modified ? self->modifyWriter(ready, *modified) : self->createWriter(ready);
                self->runPipeline(ready, context, acceptWarnings, paramReport, std::move(onResult), std::move(writer));
            });
}

// ---- funds stage and write ----

void ZROrderSubmitter::setFundsHint(const ZROrderFundsContext &funds)
{
    // Kept for later submissions. runPipeline copies it when it starts, so a new hint does not
    // alter an order already waiting for its funds.
    fundsHint = funds;
    ZRLOG_INFO(BizData,
               "[order] setFundsHint: available={}, risk={}, margin={}, crossCcy={}, acctCcy={}, maxBuy='{}', "
               "maxSell='{}', maxBuyCash='{}'",
               funds.available, funds.risk, funds.margin, funds.crossCcy, funds.acctCcy, funds.maxBuy, funds.maxSell,
               funds.maxBuyCash);
}

void ZROrderSubmitter::runPipeline(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                   bool acceptWarnings, const ZROrderCheckReport &paramReport,
                                   ResultCallback onResult, Writer writer)
{
    if (paramReport.blocks()) {
        ZRLOG_WARN(BizData, "[order] pipeline aborted before funds fetch: param Block");
        deliver(onResult, rejectedResult(paramReport));
        return;
    }
    QPointer<ZROrderSubmitter> self(this);
    // A new stamp for the second wait. The preparation has just confirmed that the session is
    // unchanged, so this one covers a logout during the funds request.
    const uint64_t stamp = sessionGeneration;
    gateway->fetchFunds(request, [self, stamp, onResult = std::move(onResult), request, market, paramReport,
                                  acceptWarnings, hint = fundsHint,
                                  writer = std::move(writer)](bool ok, const ZROrderFundsContext &live) {
        if (!self) {
            ZRLOG_INFO(BizData, "[order] fetchFunds callback dropped: submitter destroyed");
            return;
        }
        if (self->sessionGeneration != stamp)
            return deliverSessionEnded(onResult, "funds");
        self->onFunds(ok, live, request, market, acceptWarnings, paramReport, hint, onResult, writer);
    });
}

void ZROrderSubmitter::onFunds(bool ok, const ZROrderFundsContext &received, const ZROrderRequest &request,
                               const ZROrderMarketContext &market, bool acceptWarnings,
                               const ZROrderCheckReport &paramReport, const ZROrderFundsContext &hint,
                               const ResultCallback &onResult, const Writer &writer)
{
    ZRLOG_INFO(BizData,
               "[order] fetchFunds done: ok={}, lot={}, maxBuy='{}', maxSell='{}', maxBuyCash='{}', cashPower='{}', "
               "maxPower='{}'",
               ok, received.lot, received.maxBuy, received.maxSell, received.maxBuyCash, received.cashPower,
               received.maxPower);

    ZROrderMarketContext context = market;
    // The live lot size only fills a gap. With no lot size known and 100 received, 100 is used; a
    // known 500 stays 500 whatever arrives.
    if (context.lotSize <= 0 && ok && received.lot > 0)
        context.lotSize = received.lot;
    // Figures that came with a failed fetch are discarded by merging an empty context instead.
    const ZROrderFundsContext merged = mergeFundsHint(ok ? received : ZROrderFundsContext{}, hint);

    ZROrderCheckReport working = paramReport;
    // The live lot size may turn a quantity the panel accepted into an odd lot.
    if (context.lotSize != market.lotSize) {
        // Blocks found now end the order before the funds are judged. Otherwise only codes the
        // first validation did not raise are added, so a warning is not shown twice.
        const ZROrderCheckReport recheck = ZROrderValidator::validate(request, context);
        if (recheck.blocks()) {
            ZRLOG_WARN(BizData, "[order] fallback lotSize={} (BidAskInfo) re-check BLOCK", context.lotSize);
            deliver(onResult, rejectedResult(recheck));
            return;
        }
        appendNewCodes(working, recheck);
    }

    const ZROrderCheckReport fundsReport = ZROrderFundsRiskChecker::check(request, context, merged);
    // An empty orderId identifies a new order, as modify has always filled it in by now.
    if (request.orderId.empty())
        working.add(CZRUSOrderRules::afterAgreement(request, context, merged));
    appendNewCodes(working, fundsReport);
    logReport("funds", fundsReport);

    ZROrderSubmitResult result;
    result.funds = merged;
    // Time has passed since the preparation asked the same question. A request dropped meanwhile
    // must not reach the writer, so it becomes a block in the report.
    if (request.stillWanted && !request.stillWanted())
        working.add(ZROrderCheckResult::blockWithText(101, ZROrderCheckResult::kStaleTextId));

    const CZROrderSubmitReminders::Plan plan =
        CZROrderSubmitReminders::build(request, working, merged, merged.totalQuantity);
    // The user has agreed to financing, so the order may go on only if fresh funds still bear that
    // out. Hong Kong orders are judged by the plan, others by whether maxBuyCash is a readable
    // number; if the live funds are unavailable, both are refused.
    if (!request.acceptedFinancingKey.empty()) {
        const bool honoured = zrorder::lower(request.marketCode) == "hk"
                                  ? plan.status != 2
                                  : ZRDecimal::parse(merged.maxBuyCash).valid;
        if (!merged.available || !honoured)
            working.add(ZROrderCheckResult::block(100, ZROrderCheckResult::text(kTextFinancingUnavailable)));
    }
    // Comes after the plan, which needs the full report. What is left here is the report
    // finishChecks decides on and the caller receives.
    working = CZROrderSubmitReminders::pendingWarnings(request, working, merged);

    if (!finishChecks(working, acceptWarnings, result)) {
        deliver(onResult, result);
        return;
    }
    // The last local gate has been passed. Up to here no create or modify command was sent, so
    // each earlier return can truthfully say that nothing was placed.
    writer(writeContinuation(onResult));
}

bool ZROrderSubmitter::finishChecks(const ZROrderCheckReport &report, bool acceptWarnings,
                                    ZROrderSubmitResult &result) const
{
    // The report is stored first, so the caller has the outcomes with a refusal as well as with a
    // request to confirm.
    result.report = report;
    if (report.blocks()) {
        result.status = EnZROrderSubmitStatus::Rejected;
        // The pointer is used without a test: blocks() must be true only when an item of level
        // Block exists.
        result.message = firstOfLevel(report, EnZROrderCheckLevel::Block)->message;
        ZRLOG_WARN(BizData, "[order] finishChecks -> Rejected (Block): msg={}", result.message);
        return false;
    }
    const bool warned = hasWarnings(report);
    // The submission ends here and nothing is kept for resuming it. To confirm, the caller starts
    // again with acceptWarnings set, and every check and the funds request run anew.
    if (warned && !acceptWarnings) {
        result.status = EnZROrderSubmitStatus::NeedsConfirm;
        result.message = report.primaryMessage();
        ZRLOG_WARN(BizData, "[order] finishChecks -> NeedsConfirm (Warn, acceptWarnings=false): msg={}",
                   result.message);
        return false;
    }
    ZRLOG_INFO(BizData, "[order] finishChecks -> proceed to write (warnAccepted={})", warned);
    return true;
}

// The live answer decides what can be bought or sold, while the hint supplies what the live answer
// leaves open about the account.
ZROrderFundsContext ZROrderSubmitter::mergeFundsHint(const ZROrderFundsContext &live, const ZROrderFundsContext &hint)
{
    ZROrderFundsContext merged = hint;
    if (live.available) {
        merged.available = true;
        merged.maxBuy = live.maxBuy;
        merged.maxSell = live.maxSell;
        merged.maxBuyCash = live.maxBuyCash;
        merged.cashPower = live.cashPower;
        merged.maxPower = live.maxPower;
        merged.totalQuantity = live.totalQuantity;
        merged.lot = live.lot;
        // A risk of 0 or an empty currency means that the live answer did not tell, so the hint's
        // value stays. With a hinted risk of 3, a live 0 leaves 3 and a live 2 gives 2.
        if (live.risk != 0)
            merged.risk = live.risk;
        if (!live.acctCcy.empty())
            merged.acctCcy = live.acctCcy;
        // Either source is enough to set these flags: a live false does not clear a hinted true.
        merged.margin = live.margin || hint.margin;
        merged.crossCcy = live.crossCcy || hint.crossCcy;
        ZRLOG_INFO(BizData,
                   "[order] mergeFundsHint: live funds applied (maxBuy='{}', maxSell='{}', maxBuyCash='{}', lot={}, "
                   "risk={}, margin={}, crossCcy={})",
                   merged.maxBuy, merged.maxSell, merged.maxBuyCash, merged.lot, merged.risk, merged.margin,
                   merged.crossCcy);
    } else {
        // Limits from the hint may be out of date, so they are emptied rather than checked
        // against. Account facts such as risk, margin and currency change less with each order and
        // stay.
        merged.available = false;
        merged.maxBuy.clear();
        merged.maxSell.clear();
        merged.maxBuyCash.clear();
        merged.totalQuantity.clear();
        ZRLOG_WARN(BizData,
                   "[order] mergeFundsHint: live funds unavailable -> stale capacity cleared, account-level kept "
                   "(risk={}, margin={}, crossCcy={})",
                   merged.risk, merged.margin, merged.crossCcy);
    }
    return merged;
}

// Packs the write for later. The request is captured by value because the caller's object is gone
// when the funds answer arrives, and the wire parameters are built only when the writer runs.
ZROrderSubmitter::Writer ZROrderSubmitter::createWriter(const ZROrderRequest &request)
{
    QPointer<ZROrderSubmitter> self(this);
    return [self, request](ReceiptCallback onReceipt) {
        if (!self)
            return;
        const QJsonObject params = zrOrderCreateParams(request);
        logSend("OrderCreate", params);
        self->gateway->createOrder(params, request, std::move(onReceipt));
    };
}

ZROrderSubmitter::Writer ZROrderSubmitter::modifyWriter(const ZROrderRequest &request, const ZROrder &order)
{
    QPointer<ZROrderSubmitter> self(this);
    // Takes the original order along as well, since the gateway's modify call wants it beside the
    // changed request.
    return [self, request, order](ReceiptCallback onReceipt) {
        if (!self)
            return;
        const QJsonObject params = zrOrderModifyParams(request);
        logSend("OrderModify", params);
        self->gateway->modifyOrder(params, order, request, std::move(onReceipt));
    };
}

// Turns the gateway's receipt into the caller's result, for writes and cancellations alike. A
// present cancelledId is what marks a cancellation.
ZROrderSubmitter::ReceiptCallback ZROrderSubmitter::writeContinuation(ResultCallback onResult,
                                                                    std::optional<std::string> cancelledId)
{
    QPointer<ZROrderSubmitter> self(this);
    // Taken at sending, so a logout before the answer is noticed. The result is still handed over
    // then, because the write did go out, but no broadcast or refresh follows.
    const uint64_t stamp = sessionGeneration;
    return [self, stamp, onResult = std::move(onResult), cancelledId = std::move(cancelledId)](
               bool ok, const ZROrderReceipt &receipt) {
        const char *const what = cancelledId ? "cancel" : "write";
        if (!self) {
            ZRLOG_INFO(BizData, "[order] {} callback dropped: submitter destroyed", what);
            return;
        }
        logReceipt(ok, receipt);
        ZROrderSubmitResult result;
        // The status is settled in layers and later ones win: first accepted or failed, then
        // Rejected for a disclosure or a local check, and last ResultUnknown. A failed receipt
        // with both localOrderCheck and resultUnknown set therefore ends as ResultUnknown.
        result.status = ok ? EnZROrderSubmitStatus::Submitted : EnZROrderSubmitStatus::Failed;
        result.receipt = receipt;
        // Only a write passes the order entry's local checks.
        if (!cancelledId) {
            result.disclosure = receipt.disclosure;
            if (receipt.disclosure != 0)
                result.status = EnZROrderSubmitStatus::Rejected;
            if (!ok && receipt.localOrderCheck != 0) {
                result.status = EnZROrderSubmitStatus::Rejected;
                result.report.add(ZROrderCheckResult::block(receipt.localOrderCheck, receipt.message));
            }
        }
        // A cancel receipt without an id falls back to the order that was to be cancelled. For a
        // write the id stays empty, as there is nothing to derive it from.
        result.orderId = receipt.orderId.empty() && cancelledId ? *cancelledId : receipt.orderId;
        result.message = receipt.message;
        if (!ok && receipt.resultUnknown)
            result.status = EnZROrderSubmitStatus::ResultUnknown;
        if (self->sessionGeneration != stamp) {
            // Its user has logged out: the next one's lists and ticket hear nothing of it.
            ZRLOG_INFO(BizData, "[order] {} answer after logout: handed over, not announced", what);
            deliver(onResult, result);
            return;
        }
        if (result.status == EnZROrderSubmitStatus::ResultUnknown) {
            // The gateway may have carried the write out: the orders are read
            // again before the user can decide to try again.
            ZRLOG_WARN(BizData, "[order] {} result unknown: the gateway may have carried it out", what);
            self->refreshThenReport(what, result, onResult);
            return;
        }
        // The caller hears the result before the broadcast and the poll. It may destroy the
        // submitter in its callback, which is why the pointer is tested again before going on.
        deliver(onResult, result);
        if (!self) {
            ZRLOG_INFO(BizData, "[order] submitter destroyed inside callback: skip refresh ({})", what);
            return;
        }
        if (ok) {
            self->broadcastOrderChanged(result.orderId);
            self->refreshAfterWrite(what);
        }
    };
}

// Announces the doubt, has the open orders read again and only then reports. The result waits for
// the answer to that read, even a failed one, so the user is not left without a message.
void ZROrderSubmitter::refreshThenReport(const char *what, const ZROrderSubmitResult &result,
                                         const ResultCallback &onResult)
{
    auto body = std::make_shared<ZRMessageBody>();
    if (!result.orderId.empty())
        body->set_exdata(result.orderId);
    body->set_p2(kOrderUpdateResultUnknown);
    IZRMessageDispatch::postAsync(kZRMsg_OrderUpdate, body);

    // `what` is kept as a bare pointer and used after this call has returned, so callers must pass
    // a string literal.
    auto report = [what, result, onResult] {
        ZRLOG_INFO(BizData, "[order] {} result unknown: open orders answered -> result handed over", what);
        deliver(onResult, result);
    };
    if (isTracking()) {
        // The tracked list itself is read again, in the order of its polls.
        refreshWaiters.push_back(RefreshWaiter{pollsSent, std::move(report)});
        ZRLOG_INFO(BizData, "[order] {} result unknown while tracking -> immediate open-order refresh", what);
        pollSoon();
        return;
    }
    // There is nothing to read from, so the result is handed over right away.
    if (!gateway) {
        report();
        return;
    }
    ZRLOG_INFO(BizData, "[order] {} result unknown -> open-order refresh", what);
    QPointer<ZROrderSubmitter> self(this);
    gateway->fetchOpenOrders([self, report = std::move(report)](bool ok, const std::vector<ZROrder> &orders) {
        if (!self) {
            ZRLOG_INFO(BizData, "[order] open-order refresh dropped: submitter destroyed");
            return;
        }
        ZRLOG_INFO(BizData, "[order] open-order refresh done: ok={}, rows={}", ok, orders.size());
        // The fresh list is passed on before the result, so whoever shows the orders is up to date
        // when the user learns of the doubt. A failed read passes no list, as an empty one would
        // look like no open orders.
        if (ok && self->openOrdersReadCallback)
            self->openOrdersReadCallback(orders);
        report();
    });
}

void ZROrderSubmitter::serveRefreshWaiters(uint64_t answeredPoll)
{
    // The waiters due are taken out of the list before the first is called. A callback may add a
    // waiter or stop tracking, which leads back into this method, and so none is reported twice or
    // skipped by a changing list.
    std::vector<RefreshWaiter> due;
    const auto answered = [answeredPoll](const RefreshWaiter &w) { return w.after < answeredPoll; };
    std::copy_if(refreshWaiters.begin(), refreshWaiters.end(), std::back_inserter(due), answered);
    std::erase_if(refreshWaiters, answered);
    QPointer<ZROrderSubmitter> self(this);
    for (const RefreshWaiter &waiter : due) {
        waiter.report();
        if (!self)
            return;
    }
}

void ZROrderSubmitter::refreshAfterWrite(const char *what)
{
    // Without tracking there is no snapshot to bring up to date; the broadcast just sent is what
    // tells other listeners to reload.
    if (!isTracking())
        return;
    ZRLOG_INFO(BizData, "[order] {} OK while tracking -> immediate open-order refresh", what);
    pollSoon();
}

void ZROrderSubmitter::broadcastOrderChanged(const std::string &orderId)
{
    auto body = std::make_shared<ZRMessageBody>();
    if (!orderId.empty())
        body->set_exdata(orderId);
    // Tells this message, sent for an accepted write, from the one refreshThenReport posts when
    // the outcome is in doubt.
    body->set_p2(kOrderUpdateWriteAccepted);
    IZRMessageDispatch::postAsync(kZRMsg_OrderUpdate, body);
    ZRLOG_INFO(BizData, "[order] order changed broadcast (write submitted, orderId='{}')", orderId);
}

// ---- open-order tracking ----

void ZROrderSubmitter::setOrderChangedCallback(OrderChangedCallback callback)
{
    orderChangedCallback = std::move(callback);
    ZRLOG_INFO(BizData, "[order] order-changed callback {}", orderChangedCallback ? "registered" : "cleared");
}

void ZROrderSubmitter::setOpenOrdersReadCallback(OpenOrdersCallback callback)
{
    openOrdersReadCallback = std::move(callback);
}

void ZROrderSubmitter::acquireTracking(void *owner)
{
    // The owner serves only as an identity and is never dereferenced. Null and a second call by
    // the same owner are ignored, so one release undoes any number of acquires by that owner.
    if (!owner || !owners.insert(owner).second)
        return;
    // A size of one right after an insertion means that this owner is the first, so polling starts
    // just once.
    if (owners.size() == 1) {
        startTracking();
        ZRLOG_INFO(BizData, "[order] acquireTracking: owner={} -> tracking started ({}ms)", owner,
                   trackingIntervalMs());
    } else {
        ZRLOG_INFO(BizData, "[order] acquireTracking: owner={} joined, {} owners (tracking already running)", owner,
                   owners.size());
    }
}

void ZROrderSubmitter::releaseTracking(void *owner)
{
    // An unknown owner, or one released before, changes nothing and cannot stop polling that
    // others still use.
    if (!owner || owners.erase(owner) == 0)
        return;
    if (!owners.empty()) {
        ZRLOG_INFO(BizData, "[order] releaseTracking: owner={} left, {} owners remain (tracking continues)", owner,
                   owners.size());
        return;
    }
    stopTracking();
    ZRLOG_INFO(BizData, "[order] releaseTracking: owner={} was last -> tracking stopped", owner);
}

void ZROrderSubmitter::releaseAllTracking()
{
    // Raised before the early return, because a submission may be waiting for the gateway even
    // when nobody tracks. Its next answer then finds a different stamp and writes nothing.
    ++sessionGeneration;
    // Cancel ids belong to the ended session and must not be reused by the next user.
    pendingCancelIds.clear();
    const size_t count = owners.size();
    // Emptied before stopTracking, so that callbacks run by it already see isTracking() return
    // false.
    owners.clear();
    if (count == 0)
        return;
    stopTracking();
    ZRLOG_INFO(BizData, "[order] releaseAllTracking: cleared {} owners (logout/session invalid)", count);
}

bool ZROrderSubmitter::isTracking() const
{
    return !owners.empty();
}

void ZROrderSubmitter::startTracking()
{
    // Answers still under way carry the old number and will be dropped. That is why inFlight can
    // be cleared although an earlier request may not have returned.
    ++epoch;
    inFlight = false;
    repollWanted = false;
    snapshot.clear();
    primed = false;
    pollTimer->start();
    ZRLOG_INFO(BizData, "[order] startTracking: epoch={}, interval={}ms, immediate poll", epoch, trackingIntervalMs());
    // The first list is asked for at once; the timer alone would leave owners without data for a
    // whole interval.
    pollOrders();
}

void ZROrderSubmitter::stopTracking()
{
    // The timer runs exactly while tracking: it tells whether this stop ends a run.
    const bool wasTracking = pollTimer->isActive();
    const size_t size = snapshot.size();
    // Cuts off the answer to a poll still in flight. Without it, that answer could fill the
    // snapshot of a later run.
    ++epoch;
    inFlight = false;
    repollWanted = false;
    pollTimer->stop();
    snapshot.clear();
    primed = false;
    if (wasTracking)
        ZRLOG_INFO(BizData, "[order] stopTracking: epoch={}, timer stopped, snapshot cleared ({} orders)", epoch, size);
    // No poll of this run answers any more: nobody waits for one.
    serveRefreshWaiters(std::numeric_limits<uint64_t>::max());
}

void ZROrderSubmitter::setTrackingIntervalMs(int intervalMs)
{
    // Zero or less is ignored and the old interval stays. A QTimer with interval 0 would fire on
    // every pass of the event loop and flood the gateway with polls.
    if (intervalMs <= 0)
        return;
    pollTimer->setInterval(intervalMs);
    ZRLOG_INFO(BizData, "[order] tracking interval set to {}ms (tracking={})", intervalMs, isTracking());
}

int ZROrderSubmitter::trackingIntervalMs() const
{
    return pollTimer->interval();
}

void ZROrderSubmitter::pollNow()
{
    if (!isTracking())
        return;
    // Restarting the timer moves the next regular poll a full interval away, so it does not follow
    // directly on this one.
    pollTimer->start();
    ZRLOG_INFO(BizData, "[order] pollNow: push-driven immediate poll (epoch={})", epoch);
    pollSoon();
}

// The answer of a poll already in flight may predate the change the caller
// wants to see: another poll follows that answer.
void ZROrderSubmitter::pollSoon()
{
    if (inFlight) {
        // A flag and not a count: three requests during one flight lead to a single extra poll,
        // which is new enough for all of them.
        repollWanted = true;
        ZRLOG_INFO(BizData, "[order] pollOrders skipped: previous request still in flight, another follows its answer");
        return;
    }
    pollOrders();
}

void ZROrderSubmitter::pollOrders()
{
    if (!gateway) {
        ZRLOG_WARN(BizData, "[order] pollOrders skipped: no gateway");
        return;
    }
    // A timer tick that meets a slow request is simply dropped without asking for a repeat, since
    // the next tick comes anyway. Callers that need a newer answer go through pollSoon.
    if (inFlight) {
        ZRLOG_INFO(BizData, "[order] pollOrders skipped: previous request still in flight");
        return;
    }
    // Set before the request goes out, so an answer delivered inside fetchOpenOrders can clear it
    // again. Set afterwards, it would stay on and block all further polls of the run.
    inFlight = true;
    QPointer<ZROrderSubmitter> self(this);
    const int32_t sentEpoch = epoch;
    // The two numbers have separate uses: the epoch tells whether the answer belongs to the
    // present run, the poll number tells which refresh waiters it satisfies.
    const uint64_t sentPoll = ++pollsSent;
    gateway->fetchOpenOrders([self, sentEpoch, sentPoll](bool ok, const std::vector<ZROrder> &orders) {
        if (!self) {
            ZRLOG_INFO(BizData, "[order] pollOrders callback dropped: submitter destroyed");
            return;
        }
        // A stale answer leaves the current poll's flags alone.
        if (!self->isTracking() || self->epoch != sentEpoch) {
            ZRLOG_INFO(BizData, "[order] pollOrders dropped: stale epoch (tracking={}, epoch={}/{})", self->isTracking(),
                       sentEpoch, self->epoch);
            return;
        }
        // Cleared ahead of the callbacks, so a pollNow made inside one sends its request directly
        // instead of waiting for an answer that has already come.
        self->inFlight = false;
        const bool again = std::exchange(self->repollWanted, false);
        if (ok && self->openOrdersReadCallback)
            self->openOrdersReadCallback(orders);
        // A failed read must not be compared as an empty list, or each tracked order would be
        // announced as Removed. The old snapshot stays as the base for the next answer.
        if (ok)
            self->diffAndNotify(orders);
        else
            ZRLOG_WARN(BizData, "[order] pollOrders FAILED: keep last snapshot ({} orders)", self->snapshot.size());
        // Runs for a failed answer too: a waiter wants its question answered, not necessarily with
        // success.
        if (self)
            self->serveRefreshWaiters(sentPoll);
        // The callbacks may have stopped tracking or polled already.
        if (again && self && self->isTracking() && self->epoch == sentEpoch && !self->inFlight) {
            ZRLOG_INFO(BizData, "[order] pollOrders: poll asked for while in flight -> poll again");
            self->pollOrders();
        }
    });
}

// Compares the new list with the snapshot, stores the new list, and then announces the
// differences, first as messages and then through the callback. Collecting first keeps the
// comparison free of anything a callback may do.
void ZROrderSubmitter::diffAndNotify(const std::vector<ZROrder> &orders)
{
    struct Event
    {
        EnZROrderEvent kind;
        // A copy, because Removed events come from the snapshot, which is overwritten before they
        // are announced.
        ZROrder order;
        EnZROrderStatus previous;
    };
    // Remembered before the flag is set below; it lets listeners tell the initial load from a real
    // change.
    const bool wasPrimed = primed;
    std::vector<Event> events;
    // The first order of each id, so that a poll of n orders compares in O(n).
    const auto firstById = [](const std::vector<ZROrder> &list) {
        std::unordered_map<std::string_view, const ZROrder *> index;
        index.reserve(list.size());
        for (const ZROrder &o : list)
            index.try_emplace(o.orderId, &o);
        return index;
    };
    // Both indexes hold views and pointers into the lists. The one for the snapshot is void once
    // the snapshot is replaced, so every lookup has to happen before that.
    const auto previous = firstById(snapshot);
    const auto current = firstById(orders);

    for (const ZROrder &order : orders) {
        const auto found = previous.find(order.orderId);
        if (found == previous.end()) {
            ZRLOG_INFO(BizData, "[order] tracking Added: orderId='{}', code={}, status={}, filled={}", order.orderId,
                       order.stockCode, order.orderStatus, order.filledQuantity);
            events.push_back({EnZROrderEvent::Added, order, kZROrderStatusNone});
            continue;
        }
        const ZROrder &old = *found->second;
        // Only the status counts. A fill growing from 100 to 200 under an unchanged 40 raises no
        // event, though the new snapshot holds the new quantity.
        if (old.orderStatus == order.orderStatus)
            continue;
        // An unexpected change is logged but still announced: the gateway's list is taken as it
        // is, and the transition table serves only to point out oddities.
        if (!ZROrderStatusMachine::canTransition(old.orderStatus, order.orderStatus))
            ZRLOG_WARN(BizData, "[order] tracking illegal transition: orderId='{}', {} -> {}", order.orderId,
                       old.orderStatus, order.orderStatus);
        ZRLOG_INFO(BizData, "[order] tracking StatusChanged: orderId='{}', {} -> {}, filled={}", order.orderId,
                   old.orderStatus, order.orderStatus, order.filledQuantity);
        events.push_back({EnZROrderEvent::StatusChanged, order, EnZROrderStatus(old.orderStatus)});
    }
    // The second direction finds orders that have left the list. The event carries the last known
    // state, as the new answer says nothing about how the order ended.
    for (const ZROrder &old : snapshot) {
        if (current.count(old.orderId) != 0)
            continue;
        ZRLOG_INFO(BizData, "[order] tracking Removed: orderId='{}', lastStatus={}, filled={}", old.orderId,
                   old.orderStatus, old.filledQuantity);
        events.push_back({EnZROrderEvent::Removed, old, EnZROrderStatus(old.orderStatus)});
    }
    // Stored before anyone is told. A callback that stops tracking clears the snapshot, and
    // storing afterwards would fill it again with orders of the ended run.
    primed = true;
    snapshot = orders;

    for (const Event &event : events) {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_p1(uint64_t(event.kind));
        // 1 marks events from the first answer of a run, where all orders appear as Added, and 0
        // those of later polls. The messages are posted whether or not a callback is registered.
        body->set_p2(wasPrimed ? 0 : 1);
        body->set_exdata(event.order.orderId);
        IZRMessageDispatch::postAsync(kZRMsg_OrderUpdate, body);
    }
    if (!orderChangedCallback || events.empty())
        return;
    // A copy: the callback may replace itself or destroy the submitter.
    const OrderChangedCallback callback = orderChangedCallback;
    QPointer<ZROrderSubmitter> self(this);
    for (const Event &event : events) {
        callback(event.kind, event.order, event.previous);
        if (!self) {
            ZRLOG_INFO(BizData, "[order] submitter destroyed inside change callback: stop dispatching");
            return;
        }
    }
}

// A single read beside the tracking: the answer goes to the caller alone and does not enter the
// snapshot. A missing gateway or an empty id is answered at once with false and an empty order.
void ZROrderSubmitter::queryOrderSnapshot(const std::string &orderId, SnapshotCallback callback)
{
    if (!gateway) {
        ZRLOG_WARN(BizData, "[order] queryOrderSnapshot aborted: no gateway (orderId='{}')", orderId);
        if (callback)
            callback(false, ZROrder{});
        return;
    }
    if (orderId.empty()) {
        if (callback)
            callback(false, ZROrder{});
        return;
    }
    QPointer<ZROrderSubmitter> self(this);
    gateway->fetchOrderSnapshot(orderId, [self, callback = std::move(callback)](bool ok, const ZROrder &order) {
        if (!self) {
            ZRLOG_INFO(BizData, "[order] queryOrderSnapshot callback dropped: submitter destroyed");
            return;
        }
        if (callback)
            callback(ok, order);
    });
}

// Looks only at the last polled list and asks the gateway nothing. The text is the stock code, and
// it is empty for an unknown order, before the first answer and after tracking has stopped.
std::string ZROrderSubmitter::trackedOrderText(const std::string &orderId) const
{
    if (orderId.empty())
        return {};
    const auto it = std::find_if(snapshot.begin(), snapshot.end(),
                                 [&orderId](const ZROrder &o) { return o.orderId == orderId; });
    return it == snapshot.end() ? std::string() : it->stockCode;
}
