#pragma once

#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Model/ZRTradeStartDate.h"
#include "ZRBizData/ZRBizDataGlobal.h"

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

    static IZRTradeDataService *instance();
    // Replaces the published pointer (null allowed); creates and destroys nothing.
    static void setInstance(IZRTradeDataService *service);
};
