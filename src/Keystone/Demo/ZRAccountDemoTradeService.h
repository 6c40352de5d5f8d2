#pragma once

#include "ZRBizData/Trade/Service/IZRTradeDataService.h"

// The account demo's trade data service: everything goes to the client's
// real service, except that while failing the assets requests (detail,
// summary, currency names) fail at once, so the demo can show the
// overview's retry view against a healthy platform.
class ZRAccountDemoTradeService final : public IZRTradeDataService
{
public:
    explicit ZRAccountDemoTradeService(IZRTradeDataService *real) : m_real(real) {}

    void setFailing(bool failing) { m_failing = failing; }
    IZRTradeDataService *real() const { return m_real; }

    bool isReady() const override;
    bool isTradeSessionAvailable() const override;
    std::string lastErrorText() const override;
    int32_t lastErrorCode() const override;
    std::string lastErrorTips() const override;
    void tradeLogin(const ZRSecureBytes &password, TradeLoginCallback callback) override;
    int32_t lastTipsType() const override;
    void clearCache() override;
    void fetchBidAskInfo(Callback<ZRBidAskInfo> callback, const std::string &stockCode, const std::string &marketCode,
                         int32_t orderType, const std::string &quantity, const std::string &price, int32_t direction,
                         bool useCache, const std::string &orderId, const std::string &applyAccountId) override;
    void fetchNoloadCoupon(Callback<ZRNoloadCoupon> callback, bool unused, const std::string &subAccountId) override;
    void fetchOpenOrders(OrderPageCallback callback, bool useCache, int32_t listType, const Markets &markets,
                         int32_t direction, int32_t start, int32_t count, const std::string &sort) override;
    void fetchOrders(OrderPageCallback callback, int64_t fromDate, int64_t toDate, bool useCache,
                     const std::vector<int32_t> &statuses, const Markets &markets, int32_t direction, int32_t start,
                     int32_t count) override;
    void fetchOrdersAll(OrderPageCallback callback, int64_t fromDate, int64_t toDate, const Markets &markets,
                        int32_t direction) override;
    void fetchDoneOrders(OrderPageCallback callback, int64_t fromDate, int64_t toDate, bool useCache,
                         const Markets &markets, int32_t direction, int32_t start, int32_t count) override;
    void fetchOrderDetail(Callback<ZROrder> callback, const std::string &orderId, bool useCache) override;
    void fetchTradeStartDate(Callback<ZRTradeStartDate> callback, bool useCache) override;
    void fetchBuySellPoint(Callback<ZRBuySellPoint> callback, const std::string &stockCode,
                           const std::string &marketCode, const std::string &fromDate, const std::string &toDate,
                           int32_t type, bool unused) override;
    void fetchOrderFillPreview(const QJsonObject &params, Callback<ZROrderFillPreview> callback) override;
    void fetchAssetSummary(Callback<ZRAssetSummary> callback, bool useCache, int32_t costType,
                           ZRUSValuationOptions options) override;
    void fetchTotalAssets(Callback<ZRTotalAssets> callback, bool useCache) override;
    void fetchAssetsDetail(Callback<ZRAssetsDetail> callback, int32_t tableType, const std::string &marketGroup,
                           int32_t pageType, bool useCache, const std::string &subAccountId, int32_t costType,
                           ZRUSValuationOptions options) override;
    void fetchAssetsCurrencies(Callback<std::vector<ZRCurrencyItem>> callback, bool useCache) override;
    void fetchProfitLossTrend(Callback<ZRProfitLossTrend> callback, const std::string &fromDate,
                              const std::string &toDate, bool useCache, int32_t algorithmType,
                              const std::string &timeType) override;
    void fetchTodayStatistics(Callback<ZRTodayStatistics> callback, bool useCache, const std::string &market) override;
    void fetchWithdrawalBalance(Callback<ZRWithdrawalBalance> callback, const std::string &currency,
                                bool useCache) override;
    void fetchHoldings(Callback<ZRListBase<ZRHoldPosition>> callback, bool useCache, const Markets &markets,
                       const std::vector<int32_t> &productTypes, int32_t start, int32_t count, int32_t costType,
                       ZRUSValuationOptions options) override;
    void fetchHoldingsCombosMode(Callback<ZRListBase<ZRComboHold>> callback, const Markets &markets,
                                 const std::vector<int32_t> &productTypes, bool useCache) override;
    void fetchSimpleHoldings(Callback<ZRListBase<ZRSimpleHolding>> callback, bool useCache) override;
    void fetchRecentStocks(Callback<std::vector<ZRRecentStock>> callback, bool useCache, int32_t count) override;
    void fetchCashFlow(Callback<ZRCashFlowResult> callback, const std::string &fromDate, const std::string &toDate,
                       int32_t flowType, int32_t direction, const std::string &groupBy, bool useCache,
                       int32_t subFlowType, const std::string &sortBy, const std::string &currency,
                       const std::string &stockCode, const std::string &marketCode) override;
    void fetchCashFlowTypeList(Callback<ZRCashFlowTypeListResult> callback, bool useCache) override;
    void fetchCashStatistics(Callback<ZRCashStatistics> callback, const std::string &queryAccountId,
                             bool useCache) override;
    void fetchAccountOrders(Callback<ZRAccountOrderResult> callback, const ZRAccountOrderQuery &query) override;
    void fetchAccountOrders(Callback<ZRAccountOrderResult> callback, int32_t productType, int32_t start,
                            int32_t count) override;
    void fetchAccountOrdersAll(Callback<ZRAccountOrderResult> callback, const ZRAccountOrderQuery &query) override;
    void fetchAccountOrderCount(Callback<ZRAccountOrderCount> callback, bool useCache) override;
    void fetchAccountOrderDetail(Callback<ZRAccountOrder> callback, const std::string &orderId,
                                 const std::string &orderNumber) override;

private:
    IZRTradeDataService *m_real;
    bool m_failing = false;
};
