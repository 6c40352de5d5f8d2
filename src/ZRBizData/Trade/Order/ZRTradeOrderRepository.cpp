/*
 * Passes order writes, cancels and reads to IZRTradeDataService and turns what comes back into
 * receipts, order lists or funds contexts. Writes and cancels share one path: the method checks
 * for a service, then hands it the callback built by writeContinuation, which sorts the reply into
 * success, local refusal, unknown result or failure. fillError and timedOut read the last error
 * held by the service, not the reply, so they are called while the reply is being handled. The
 * reads guard their callbacks with a QPointer of their own.
 */
#include "ZRBizData/Trade/Order/ZRTradeOrderRepository.h"

#include "ZRBizData/Order/CZROrderSubmitReminders.h"
#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Network/ZRHttpResponse.h"

#include <QCborValue>
#include <QDateTime>
#include <QJsonDocument>
#include <QPointer>

namespace {

const char *const kNoService = "交易数据服务未就绪，请先登录";
// Says that the cancel request was submitted, not that the order is cancelled; only successful
// cancel receipts carry it.
const char *const kCancelAccepted = "撤单申请已提交";

// The params pass through maskedLogJson before they reach the log, so new callers should log
// through here and not print the JSON themselves.
void logOutgoing(const char *name, const QJsonObject &params)
{
    ZRLOG_INFO(BizData, "[order] {} -> service: {}", name,
               zr::maskedLogJson(QJsonDocument(params).toJson(QJsonDocument::Compact)));
}

// "orderId" counts as present unless missing or null; a number gives its
// integer part (read exactly when the parser kept it as an integer).
bool extractOrderId(const QJsonObject &reply, std::string &id)
{
    const QJsonValue value = reply.value(QLatin1String("orderId"));
    if (value.isUndefined() || value.isNull())
        return false;
    // From here on the function returns true. A value that is neither text nor number, such as a
    // bool, leaves the id empty, and the caller's fallback for a missing id is then not used.
    id.clear();
    if (value.isString()) {
        id = value.toString().toStdString();
    } else if (value.isDouble()) {
        const QCborValue exact = QCborValue::fromJsonValue(value);
        if (exact.isInteger()) {
            id = std::to_string(exact.toInteger());
        } else {
            // Only numbers not kept as integers get here. The cast drops the fraction, so 12.7
            // gives "12". Casting a double outside the int64 range is undefined behaviour, hence
            // the bounds; beyond them the id stays empty.
            const double d = value.toDouble();
            // Beyond the int64 range the integer part cannot be written as one.
            if (d > -9.2e18 && d < 9.2e18)
                id = std::to_string(int64_t(d));
        }
    }
    return true;
}

// Missing keys and values of other types give 0, and so does a number with a fraction, because
// toInt() falls back to its default for 2.5.
int32_t replyInt(const QJsonObject &reply, const char *key)
{
    const QJsonValue value = reply.value(QLatin1String(key));
    return value.isDouble() ? value.toInt() : 0;
}

// A number is not converted to text: anything but a JSON string gives an empty result.
std::string replyText(const QJsonObject &reply, const char *key)
{
    const QJsonValue value = reply.value(QLatin1String(key));
    return value.isString() ? value.toString().toStdString() : std::string();
}

// The service's last request ended by its time-out, not by an answer.
bool timedOut()
{
    // The answer comes from the service's current last error, so it holds for a reply only while
    // that reply is being handled. Without a service it is false.
    IZRTradeDataService *service = IZRTradeDataService::instance();
    return service && service->lastErrorText() == kZRHttpTimeoutError;
}

bool resultUnknown(const QJsonObject &reply)
{
    // A reply without the flag reads as false, so the result counts as unknown only when the
    // service says so.
    return reply.value(QLatin1String(IZRTradeDataService::kWriteResultUnknown)).toBool();
}

// Tells the continuation which write it answers. Create and ModifyParams each log a warning of
// their own when a success names no order; ModifyWithOrder passes that case on silently with an
// empty order id; Cancel skips the local check branches and falls back to the requested id.
enum class WriteKind { Create, ModifyParams, ModifyWithOrder, Cancel };

// The receipt of a write or a cancel. `requestedId`: the cancelled order,
// named by the receipt when the reply names none.
IZRTradeDataService::WriteCallback writeContinuation(QPointer<ZRTradeOrderRepository> self, WriteKind kind,
                                                     IZROrderGateway::ReceiptCallback callback,
                                                     std::string requestedId = {})
{
    // The branches run from the most specific reply to the least: success, a local check, a
    // missing capability, an unknown result, then the service's last error. An unknown result must
    // be tested before fillError(), which would report it as an ordinary failure.
    return [self, kind, requestedId = std::move(requestedId), callback = std::move(callback)](bool ok,
                                                                                             const QJsonObject &reply) {
        if (!self)
            return;
        // A cancellation never carries the order entry's local checks.
        const bool cancel = kind == WriteKind::Cancel;
        ZROrderReceipt receipt;
        if (ok) {
            std::string id;
            if (!extractOrderId(reply, id)) {
                if (kind == WriteKind::Create)
                    ZRLOG_WARN(BizData, "[order] OrderCreate OK but response has no orderId field");
                else if (kind == WriteKind::ModifyParams)
                    ZRLOG_WARN(BizData, "[order] OrderModify OK but response has no orderId field");
                // Only cancelOrder passes a requestedId. For a create or a modify it is empty, so
                // the receipt then names no order.
                id = requestedId;
            }
            receipt = ZROrderReceiptMapper::makeSuccess(0, id, cancel ? kCancelAccepted : "");
        } else if (!cancel && reply.contains(QLatin1String("localOrderCheck"))) {
            // The message comes from the reply itself, not from the service's last error. The two
            // numbers travel with it and are 0 when the reply lacks them.
            receipt = ZROrderReceiptMapper::makeLocalFailure(replyText(reply, "message"));
            receipt.disclosure = replyInt(reply, "disclosure");
            receipt.localOrderCheck = replyInt(reply, "localOrderCheck");
        } else if (!cancel && reply.contains(QLatin1String("localCapabilityReason"))) {
            receipt = ZROrderReceiptMapper::makeLocalFailure(replyText(reply, "message"));
        } else if (resultUnknown(reply)) {
            // The receipt is told whether this was a cancel and whether the request ran into its
            // time-out.
            receipt = ZROrderReceiptMapper::makeResultUnknown(cancel, timedOut());
        } else {
            receipt = ZRTradeOrderRepository::fillError();
        }
        // The callback comes last and self is not used after it, so the callback may destroy the
        // repository.
        if (callback)
            callback(ok, receipt);
    };
}

// Answers a write or a cancel at once when there is no service. The callback runs before the
// gateway method returns, so callers must have their own state ready before they call.
void refuse(IZROrderGateway::ReceiptCallback &callback)
{
    const ZROrderReceipt receipt = ZROrderReceiptMapper::makeLocalFailure(kNoService);
    if (callback)
        callback(false, receipt);
}

} // namespace

ZRTradeOrderRepository::ZRTradeOrderRepository(QObject *parent)
    : QObject(parent)
{
}

ZRTradeOrderRepository::~ZRTradeOrderRepository() = default;

// Sends a new order. The request supplies only its requestId, stillWanted and clientOrderId here;
// the terms that go out are those in params, so the two must describe the same order.
void ZRTradeOrderRepository::createOrder(const QJsonObject &params, const ZROrderRequest &request,
                                         ReceiptCallback callback)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service) {
        ZRLOG_WARN(BizData, "[order] OrderCreate aborted: trade data service is null");
        refuse(callback);
        return;
    }
    ZRLOG_INFO(BizData, "[order] OrderCreate starting: session={}", isTradeSessionAvailable());
    logOutgoing("OrderCreate", params);
    service->orderCreate(params, request.requestId, request.stillWanted, request.clientOrderId,
                         writeContinuation(this, WriteKind::Create, std::move(callback)));
}

// The modify that also hands the service the order being changed, together with the request's ids
// and stillWanted. Unlike the overload below it logs neither the params nor a missing service.
void ZRTradeOrderRepository::modifyOrder(const QJsonObject &params, const ZROrder &order,
                                         const ZROrderRequest &request, ReceiptCallback callback)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service) {
        refuse(callback);
        return;
    }
    service->orderModify(params, order, request.requestId, request.stillWanted, request.clientOrderId,
                         writeContinuation(this, WriteKind::ModifyWithOrder, std::move(callback)));
}

// The modify by params alone: the service gets no order, no requestId, no stillWanted and no
// clientOrderId.
void ZRTradeOrderRepository::modifyOrder(const QJsonObject &params, ReceiptCallback callback)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service) {
        ZRLOG_WARN(BizData, "[order] OrderModify aborted: trade data service is null");
        refuse(callback);
        return;
    }
    logOutgoing("OrderModify", params);
    service->orderModify(params, writeContinuation(this, WriteKind::ModifyParams, std::move(callback)));
}

// The order id goes out twice: to the service as the order to cancel, and into the continuation as
// the id for the receipt when a successful reply has no orderId field.
void ZRTradeOrderRepository::cancelOrder(const std::string &orderId, const std::string &clientOrderId,
                                         ReceiptCallback callback)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service) {
        ZRLOG_WARN(BizData, "[order] OrderCancel aborted: trade data service is null (orderId='{}')", orderId);
        refuse(callback);
        return;
    }
    service->orderCancel(orderId, clientOrderId,
                         writeContinuation(this, WriteKind::Cancel, std::move(callback), orderId));
}

// Runs the service's preparation of a request and passes its result on unchanged. There is no
// success flag: a refusal shows as a blocking check in the result's report.
void ZRTradeOrderRepository::prepareOrder(const ZROrderRequest &request,
                                          std::function<void(const ZROrderPrepareResult &)> callback)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service) {
        ZROrderPrepareResult result;
        // A missing service is reported as a blocking check, so the caller handles it like any
        // other check that stops the order.
        result.report.add(ZROrderCheckResult::block(100, kNoService));
        if (callback)
            callback(result);
        return;
    }
    QPointer<ZRTradeOrderRepository> self(this);
    service->prepareOrder(request, [self, callback = std::move(callback)](const ZROrderPrepareResult &result) {
        // Both are tested when the result arrives: self because the repository may be gone by
        // then, callback because calling an empty std::function throws.
        if (self && callback)
            callback(result);
    });
}

// Asks the service for the bid and ask info of a request and builds the funds context from the
// request and the reply together. Without a service, or on a failed reply, the callback gets false
// and a default context.
void ZRTradeOrderRepository::fetchFunds(const ZROrderRequest &request,
                                        std::function<void(bool, const ZROrderFundsContext &)> callback)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service) {
        ZRLOG_WARN(BizData, "[order] BidAskInfo aborted: trade data service is null");
        if (callback)
            callback(false, ZROrderFundsContext{});
        return;
    }
    ZRLOG_INFO(BizData,
               "[order] BidAskInfo -> service: code={}, mkt={}, type={}, dir={}, price='{}', qty='{}', orderId='{}', "
               "applyAcct='{}'",
               request.stockCode, request.marketCode, request.orderType, request.direction, zrOrderWirePrice(request),
               request.quantity, request.orderId, zr::maskSecret(request.applyAccountId));
    QPointer<ZRTradeOrderRepository> self(this);
    // The request is captured by copy: the caller's object may be gone when the reply comes, and
    // fundsContext() needs its terms.
    service->fetchBidAskInfoFor(request, [self, request, callback = std::move(callback)](bool ok,
                                                                                        const ZRBidAskInfo &info) {
        if (!self) {
            ZRLOG_INFO(BizData, "[order] BidAskInfo callback dropped: repository destroyed");
            return;
        }
        ZRLOG_INFO(BizData, "[order] BidAskInfo done: ok={}, lot={}, maxBuy='{}', maxSell='{}', ccy={}", ok,
                   info.lotSize, info.maxQuantityBuy, info.maxQuantitySell, info.currency);
        // Tested after the log line, so the reply is logged even when nobody waits for it.
        if (!callback)
            return;
        if (ok)
            callback(true, CZROrderSubmitReminders::fundsContext(request, info, ZROrderFundsContext{}));
        else
            callback(false, ZROrderFundsContext{});
    });
}

// Fetches the open orders in one request with fixed arguments and does not ask for further pages;
// the log line shows both the rows received and the total, so a cut list can be noticed there.
void ZRTradeOrderRepository::fetchOpenOrders(std::function<void(bool, const std::vector<ZROrder> &)> callback)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service) {
        ZRLOG_WARN(BizData, "[order] OpenOrder aborted: trade data service is null");
        if (callback)
            callback(false, {});
        return;
    }
    QPointer<ZRTradeOrderRepository> self(this);
    service->fetchOpenOrders(
        [self, callback = std::move(callback)](bool ok, const ZRListBase<ZROrder> &page) {
            if (!self) {
                ZRLOG_INFO(BizData, "[order] OpenOrder callback dropped: repository destroyed");
                return;
            }
            ZRLOG_INFO(BizData, "[order] OpenOrder done: ok={}, rows={}, total={}", ok, page.list.size(), page.total);
            // On failure the rows of the page are not passed on, so a caller never takes a partial
            // list for the open orders.
            if (callback)
                callback(ok, ok ? page.list : std::vector<ZROrder>{});
        },
        false, 1, {}, 0, 0, 999, "desc");
}

// Fetches the orders of a window around the present moment. The window is wider than one day, so
// the list may hold orders of a neighbouring day, and callers that need a single trading day must
// filter.
void ZRTradeOrderRepository::fetchDayOrders(std::function<void(bool, const std::vector<ZROrder> &)> callback)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service) {
        ZRLOG_WARN(BizData, "[order] day orders aborted: trade data service is null");
        if (callback)
            callback(false, {});
        return;
    }
    // A market's trading day may fall on another date of this machine.
    constexpr int64_t kDayMs = 24LL * 3600 * 1000;
    // The window runs one day back and one day ahead, 48 hours in all. With now at 1,000,000,000
    // ms it spans 913,600,000 to 1,086,400,000.
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    QPointer<ZRTradeOrderRepository> self(this);
    service->fetchOrdersAll(
        [self, callback = std::move(callback)](bool ok, const ZRListBase<ZROrder> &page) {
            if (!self) {
                ZRLOG_INFO(BizData, "[order] day orders callback dropped: repository destroyed");
                return;
            }
            ZRLOG_INFO(BizData, "[order] day orders done: ok={}, rows={}", ok, page.list.size());
            if (callback)
                callback(ok, ok ? page.list : std::vector<ZROrder>{});
        },
        now - kDayMs, now + kDayMs, {}, 0);
}

// Reads one order by its id. A caller must look at ok first, since a failure hands over a default
// ZROrder and not the last known state.
void ZRTradeOrderRepository::fetchOrderSnapshot(const std::string &orderId,
                                                std::function<void(bool, const ZROrder &)> callback)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service) {
        ZRLOG_WARN(BizData, "[order] OrderDetail aborted: trade data service is null");
        if (callback)
            callback(false, ZROrder{});
        return;
    }
    QPointer<ZRTradeOrderRepository> self(this);
    service->fetchOrderDetail(
        [self, callback = std::move(callback)](bool ok, const ZROrder &order) {
            if (!self) {
                ZRLOG_INFO(BizData, "[order] OrderDetail callback dropped: repository destroyed");
                return;
            }
            ZRLOG_INFO(BizData, "[order] OrderDetail done: ok={}, orderId={}, status={}", ok, order.orderId,
                       order.orderStatus);
            if (callback)
                callback(ok, ok ? order : ZROrder{});
        },
        orderId, false);
}

bool ZRTradeOrderRepository::isReady() const
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    return service && service->isReady();
}

// Looks the service up anew, as all methods here do, so the answer follows a service that is set
// or removed later. fillError() makes the same test to tell an ended session from a refusal.
bool ZRTradeOrderRepository::isTradeSessionAvailable() const
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    return service && service->isTradeSessionAvailable();
}

ZROrderReceipt ZRTradeOrderRepository::fillError()
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    // The session is tested first: once it is gone, the service's last error is not used, and the
    // receipt asks for a new login.
    if (!service || !service->isTradeSessionAvailable()) {
        ZRLOG_WARN(BizData, "[order] write failed: trade session unavailable -> Relogin receipt");
        return ZROrderReceiptMapper::makeSessionExpired();
    }
    const int32_t code = service->lastErrorCode();
    const std::string text = service->lastErrorText();
    const std::string tips = service->lastErrorTips();
    // Either a code or a text is enough for a gateway failure, so code 0 with a text still passes
    // that text on. Tips alone do not count. With neither, the receipt falls back to a general
    // local message.
    const ZROrderReceipt receipt = code != 0 || !text.empty()
                                       ? ZROrderReceiptMapper::makeFailure(code, text, tips, service->lastTipsType())
                                       : ZROrderReceiptMapper::makeLocalFailure("下单失败");
    ZRLOG_WARN(BizData, "[order] write failed: rawCode={}, action={}, tipsType={}, msg={}, tips={}", receipt.rawCode,
               receipt.action, receipt.tipsType, receipt.message, tips);
    return receipt;
}
