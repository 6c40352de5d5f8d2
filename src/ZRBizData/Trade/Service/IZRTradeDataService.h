#pragma once

#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Model/ZRBidAskInfo.h"
#include "ZRBizData/Trade/Model/ZRBuySellPoint.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZRNoloadCoupon.h"
#include "ZRBizData/Trade/Model/ZROrderFillPreview.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Model/ZRTradeStartDate.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The single way into the trade gateway. Every query either answers from
// local state or posts one request and calls back once on the main thread:
// (true, result), or (false, a default result) with the reason in the
// last-error operations. Before login, and from the cache, the callback runs
// inside the call. Callers find the service through instance() and accept null.
class ZRBIZDATA_EXPORT IZRTradeDataService
{
public:
    template <typename T>
    using Callback = std::function<void(bool ok, const T &result)>;
    using OrderPageCallback = Callback<ZRListBase<ZROrder>>;
    using Markets = std::vector<std::string>;

    virtual ~IZRTradeDataService();

    // Logged in and the transport exists.
    virtual bool isReady() const = 0;
    // "/trade/v5/OpenOrder".
    virtual void fetchOpenOrders(OrderPageCallback callback, bool useCache, int32_t listType, const Markets &markets,
                                 int32_t direction, int32_t start, int32_t count, const std::string &sort) = 0;
    // One page of "/trade/v5/OrderList"; dates in epoch ms (0 or less: today).
    virtual void fetchOrders(OrderPageCallback callback, int64_t fromDate, int64_t toDate, bool useCache,
                             const std::vector<int32_t> &statuses, const Markets &markets, int32_t direction,
                             int32_t start, int32_t count) = 0;
    // Every page of the order list, gathered by 999; never cached.
    virtual void fetchOrdersAll(OrderPageCallback callback, int64_t fromDate, int64_t toDate, const Markets &markets,
                                int32_t direction) = 0;
    // One order-list page keeping only the orders that are no longer open.
    virtual void fetchDoneOrders(OrderPageCallback callback, int64_t fromDate, int64_t toDate, bool useCache,
                                 const Markets &markets, int32_t direction, int32_t start, int32_t count) = 0;
    // "/trade/v4/OrderDetail" with its fees.
    virtual void fetchOrderDetail(Callback<ZROrder> callback, const std::string &orderId, bool useCache) = 0;
    // Ready, and a trade session unlocked by the trade login is still valid.
    virtual bool isTradeSessionAvailable() const = 0;
    // The transport's record of the most recent reply of the whole service.
    virtual std::string lastErrorText() const = 0;
    virtual int32_t lastErrorCode() const = 0;
    virtual std::string lastErrorTips() const = 0;
    virtual int32_t lastTipsType() const = 0;
    virtual void clearCache() = 0;
    // "/trade/v4/TradeStartDate".
    virtual void fetchTradeStartDate(Callback<ZRTradeStartDate> callback, bool useCache) = 0;

    // --- Funds, fill preview, trading points, coupons ---
    // "/trade/v6/BidAskInfo". An `applyAccountId` naming none of the user's
    // accounts is refused at once; `useCache` answers a key stored by an
    // earlier good reply. `price` empty: none sent.
    virtual void fetchBidAskInfo(Callback<ZRBidAskInfo> callback, const std::string &stockCode,
                                 const std::string &marketCode, int32_t orderType, const std::string &quantity,
                                 const std::string &price, int32_t direction, bool useCache,
                                 const std::string &orderId, const std::string &applyAccountId) = 0;
    // "/trade/v5/TradingPoint"; `type` sent only above 0.
    virtual void fetchBuySellPoint(Callback<ZRBuySellPoint> callback, const std::string &stockCode,
                                   const std::string &marketCode, const std::string &fromDate,
                                   const std::string &toDate, int32_t type, bool unused) = 0;
    // "/trade/v5/NoloadCoupon"; refused at once without a matching account.
    virtual void fetchNoloadCoupon(Callback<ZRNoloadCoupon> callback, bool unused,
                                   const std::string &subAccountId) = 0;
    // "/trade/v5/OrderFillPreview" with the caller's parameters; the account
    // is always the verified one named by "applyAccountId" (or the default).
    virtual void fetchOrderFillPreview(const QJsonObject &params, Callback<ZROrderFillPreview> callback) = 0;

    // --- Order writes (the order entry of the service implements them) ---
    using WriteCallback = std::function<void(bool ok, const QJsonObject &reply)>;
    // "/trade/v4/OrderCreate" after the local checks and the order's preparation.
    virtual void orderCreate(const QJsonObject &params, uint64_t requestId, std::function<bool()> stillWanted,
                             WriteCallback callback);
    void orderCreate(const QJsonObject &params, WriteCallback callback);
    // The capability check and, where the order needs it, the US preparation.
    virtual void prepareOrder(const ZROrderRequest &request, std::function<void(const ZROrderPrepareResult &)> callback);
    // "/trade/v4/OrderCancel".
    virtual void orderCancel(const std::string &orderId, WriteCallback callback);
    // "/trade/v4/OrderModify": the full form falls back to the form with the
    // order, which falls back to the parameters-only form (it finds the order).
    virtual void orderModify(const QJsonObject &params, const ZROrder &order, uint64_t requestId,
                             std::function<bool()> stillWanted, WriteCallback callback);
    virtual void orderModify(const QJsonObject &params, const ZROrder &order, WriteCallback callback);
    virtual void orderModify(const QJsonObject &params, WriteCallback callback);

    static IZRTradeDataService *instance();
    // Replaces the published pointer (null allowed); creates and destroys nothing.
    static void setInstance(IZRTradeDataService *service);
};
