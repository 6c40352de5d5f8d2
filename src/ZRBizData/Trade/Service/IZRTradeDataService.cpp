#include "ZRBizData/Trade/Service/IZRTradeDataService.h"

#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"
#include "ZRCore/Log/ZRLogMacros.h"

namespace {
IZRTradeDataService *g_tradeDataService = nullptr;
}

IZRTradeDataService::~IZRTradeDataService() = default;

IZRTradeDataService *IZRTradeDataService::instance()
{
    return g_tradeDataService;
}

void IZRTradeDataService::setInstance(IZRTradeDataService *service)
{
    g_tradeDataService = service;
}

void IZRTradeDataService::fetchBidAskInfoFor(const ZROrderRequest &request, Callback<ZRBidAskInfo> callback)
{
    fetchBidAskInfo(std::move(callback), request.stockCode, request.marketCode, request.orderType, request.quantity,
                    zrOrderWirePrice(request), request.direction, false, request.orderId, request.applyAccountId);
}

// An implementation without an order entry refuses every write inside the
// call, the way a guard refusal answers: false and an empty object.
void IZRTradeDataService::orderCreate(const QJsonObject &, uint64_t, std::function<bool()>, const std::string &,
                                      WriteCallback callback)
{
    ZRLOG_WARN(Trade, "[trade] orderCreate: no order entry in this service");
    if (callback)
        callback(false, QJsonObject());
}

void IZRTradeDataService::orderCreate(const QJsonObject &params, WriteCallback callback)
{
    orderCreate(params, 0, {}, {}, std::move(callback));
}

void IZRTradeDataService::prepareOrder(const ZROrderRequest &, std::function<void(const ZROrderPrepareResult &)> callback)
{
    ZRLOG_WARN(Trade, "[trade] prepareOrder: no order entry in this service");
    if (!callback)
        return;
    ZROrderPrepareResult result;
    result.report.add(ZROrderCheckResult::block(100, "交易数据服务未就绪，请先登录"));
    callback(result);
}

void IZRTradeDataService::orderCancel(const std::string &, const std::string &, WriteCallback callback)
{
    ZRLOG_WARN(Trade, "[trade] orderCancel: no order entry in this service");
    if (callback)
        callback(false, QJsonObject());
}

void IZRTradeDataService::batchOrderCancel(const std::vector<std::string> &, Callback<ZRBatchCancelResult> callback)
{
    ZRLOG_WARN(Trade, "[trade] batchOrderCancel: no order entry in this service");
    if (callback)
        callback(false, ZRBatchCancelResult());
}

void IZRTradeDataService::tradeLogin(const ZRSecureBytes &, TradeLoginCallback callback)
{
    ZRLOG_WARN(Trade, "[trade] tradeLogin: no trade login in this service");
    if (callback)
        callback(false, "trade service not ready");
}

void IZRTradeDataService::orderModify(const QJsonObject &params, const ZROrder &order, uint64_t,
                                      std::function<bool()>, const std::string &, WriteCallback callback)
{
    orderModify(params, order, std::move(callback));
}

void IZRTradeDataService::orderModify(const QJsonObject &params, const ZROrder &, WriteCallback callback)
{
    orderModify(params, std::move(callback));
}

void IZRTradeDataService::orderModify(const QJsonObject &, WriteCallback callback)
{
    ZRLOG_WARN(Trade, "[trade] orderModify: no order entry in this service");
    if (callback)
        callback(false, QJsonObject());
}
