#pragma once

#include "ZRBaseBiz/Auth/ZRSecureBytes.h"
#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZRAccountStatistics.h"
#include "ZRBizData/Trade/Model/ZRAssetSummary.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRBizData/Trade/Model/ZRBatchCancelResult.h"
#include "ZRBizData/Trade/Model/ZRBidAskInfo.h"
#include "ZRBizData/Trade/Model/ZRBuySellPoint.h"
#include "ZRBizData/Trade/Model/ZRCashFlow.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZRNoloadCoupon.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Model/ZROrderFillPreview.h"
#include "ZRBizData/Trade/Model/ZRTradeStartDate.h"
#include "ZRBizData/Trade/Model/ZRUSValuationOptions.h"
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
// inside the call. With `useCache` a query is answered from the last good reply
// of the very same request parameters when there is one; the plain requests
// named below are the only ones of their query that are cached at all.
// Callers find the service through instance() and accept null.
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
    // The same for an order request: its wire price, never from the cache.
    void fetchBidAskInfoFor(const ZROrderRequest &request, Callback<ZRBidAskInfo> callback);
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
    // The reply member of a write that may have been carried out although no
    // verdict can be told: (false, {kWriteResultUnknown: true}). So ends a
    // write that left but whose answer could not be read, and one answered
    // after its trade session lapsed, was cleared or was unlocked anew.
    static constexpr char kWriteResultUnknown[] = "resultUnknown";
    // "/trade/v4/OrderCreate" after the local checks and the order's preparation.
    // `clientOrderId`: the write's request id, kept by a resend of the same
    // order so that the gateway answers it with the first write's outcome;
    // empty: a new one.
    virtual void orderCreate(const QJsonObject &params, uint64_t requestId, std::function<bool()> stillWanted,
                             const std::string &clientOrderId, WriteCallback callback);
    void orderCreate(const QJsonObject &params, WriteCallback callback);
    // The capability check and, where the order needs it, the US preparation.
    virtual void prepareOrder(const ZROrderRequest &request, std::function<void(const ZROrderPrepareResult &)> callback);
    // "/trade/v4/OrderCancel"; `clientOrderId` as for orderCreate.
    virtual void orderCancel(const std::string &orderId, const std::string &clientOrderId, WriteCallback callback);
    // "/trade/v4/BatchOrderCancel": the ids the gateway cancelled and those it could not.
    virtual void batchOrderCancel(const std::vector<std::string> &orderIds, Callback<ZRBatchCancelResult> callback);
    // "/trade/v4/OrderModify": the full form falls back to the form with the
    // order, which falls back to the parameters-only form (it finds the order).
    virtual void orderModify(const QJsonObject &params, const ZROrder &order, uint64_t requestId,
                             std::function<bool()> stillWanted, const std::string &clientOrderId,
                             WriteCallback callback);
    virtual void orderModify(const QJsonObject &params, const ZROrder &order, WriteCallback callback);
    virtual void orderModify(const QJsonObject &params, WriteCallback callback);

    // Unlocks trading for a while with the trading password ("/uc/v1/TradeLogin").
    // The password is read during the call only; it stays in the caller's
    // secure buffer. The message is empty on success and when the answer came
    // too late to count.
    using TradeLoginCallback = std::function<void(bool ok, const std::string &message)>;
    virtual void tradeLogin(const ZRSecureBytes &password, TradeLoginCallback callback);

    // "/portfolio/v6/AssetsSummary"; cached when plain (cost type 0, no valuation option).
    virtual void fetchAssetSummary(Callback<ZRAssetSummary> callback, bool useCache, int32_t costType,
                                   ZRUSValuationOptions options) = 0;
    // "/portfolio/v6/TotalAssets", valued without extended-hours prices.
    virtual void fetchTotalAssets(Callback<ZRTotalAssets> callback, bool useCache) = 0;
    // "/portfolio/v6/AssetsDetail"; cached per page type when plain (cost type
    // 0, no valuation option, table type 0, no market group, default account).
    virtual void fetchAssetsDetail(Callback<ZRAssetsDetail> callback, int32_t tableType, const std::string &marketGroup,
                                   int32_t pageType, bool useCache, const std::string &subAccountId, int32_t costType,
                                   ZRUSValuationOptions options) = 0;
    // "/portfolio/v6/AssetsCurrencies".
    virtual void fetchAssetsCurrencies(Callback<std::vector<ZRCurrencyItem>> callback, bool useCache) = 0;
    // "/portfolio/v6/ProfitLossTrend"; texts passed through as given.
    virtual void fetchProfitLossTrend(Callback<ZRProfitLossTrend> callback, const std::string &fromDate,
                                      const std::string &toDate, bool useCache, int32_t algorithmType,
                                      const std::string &timeType) = 0;
    // "/portfolio/v6/TodayStatistics"; an empty market asks for all.
    virtual void fetchTodayStatistics(Callback<ZRTodayStatistics> callback, bool useCache,
                                      const std::string &market) = 0;
    // "/portfolio/v3/WithdrawalBalance".
    virtual void fetchWithdrawalBalance(Callback<ZRWithdrawalBalance> callback, const std::string &currency,
                                        bool useCache) = 0;
    // "/portfolio/v6/Holdings"; cached when plain (no filter, start 0, count
    // 999, cost type 0, no valuation option).
    virtual void fetchHoldings(Callback<ZRListBase<ZRHoldPosition>> callback, bool useCache, const Markets &markets,
                               const std::vector<int32_t> &productTypes, int32_t start, int32_t count, int32_t costType,
                               ZRUSValuationOptions options) = 0;
    // "/portfolio/v6/Holdings/CombosMode", every row at once.
    virtual void fetchHoldingsCombosMode(Callback<ZRListBase<ZRComboHold>> callback, const Markets &markets,
                                         const std::vector<int32_t> &productTypes, bool useCache) = 0;
    // "/portfolio/v5/SimpleHoldings" of the default account.
    virtual void fetchSimpleHoldings(Callback<ZRListBase<ZRSimpleHolding>> callback, bool useCache) = 0;
    // "/portfolio/v1/RecentStocks".
    virtual void fetchRecentStocks(Callback<std::vector<ZRRecentStock>> callback, bool useCache, int32_t count) = 0;
    // "/portfolio/v6/CashFlow"; numbers of 0 or less and empty texts are not sent.
    virtual void fetchCashFlow(Callback<ZRCashFlowResult> callback, const std::string &fromDate,
                               const std::string &toDate, int32_t flowType, int32_t direction,
                               const std::string &groupBy, bool useCache, int32_t subFlowType,
                               const std::string &sortBy, const std::string &currency, const std::string &stockCode,
                               const std::string &marketCode) = 0;
    // "/portfolio/v6/CashFlowTypeList": the default account's ids, no "uin".
    virtual void fetchCashFlowTypeList(Callback<ZRCashFlowTypeListResult> callback, bool useCache) = 0;
    // "/portfolio/v3/CashStatistics".
    virtual void fetchCashStatistics(Callback<ZRCashStatistics> callback, const std::string &queryAccountId,
                                     bool useCache) = 0;
    // One page of "wealth/v2/OrderList". A query for several product types
    // answered with rows of one type only is asked again type by type and
    // merged (newest submission first, totals summed); that answer fails as a
    // whole when any of its requests failed. Never cached.
    virtual void fetchAccountOrders(Callback<ZRAccountOrderResult> callback, const ZRAccountOrderQuery &query) = 0;
    // The same for one product type (0 or less: any).
    virtual void fetchAccountOrders(Callback<ZRAccountOrderResult> callback, int32_t productType, int32_t start,
                                    int32_t count) = 0;
    // Every wealth order of the query, gathered by 999.
    virtual void fetchAccountOrdersAll(Callback<ZRAccountOrderResult> callback, const ZRAccountOrderQuery &query) = 0;
    // "wealth/v2/OrderCount"; the flag has no effect.
    virtual void fetchAccountOrderCount(Callback<ZRAccountOrderCount> callback, bool useCache) = 0;
    // "wealth/v2/OrderDetail" by id or number (at least one of them).
    virtual void fetchAccountOrderDetail(Callback<ZRAccountOrder> callback, const std::string &orderId,
                                         const std::string &orderNumber) = 0;

    static IZRTradeDataService *instance();
    // Replaces the published pointer (null allowed); creates and destroys nothing.
    static void setInstance(IZRTradeDataService *service);
};
