#pragma once

// An in-process IZRTradeDataService for widget tests. While alive it is the
// service IZRTradeDataService::instance() returns. The cash-flow queries are
// recorded (with every argument under its name in the interface) and
// answered from the results the test sets, at once or when released
// (requests()); every other query answers false with an empty value inside
// the call. Ready unless the test says otherwise. Main thread only.
#include "ZRUIKit/Support/ZRFakeCall.h"
#include "ZRUIKit/Support/ZRFakeRequests.h"

#include "ZRBizData/Trade/Service/IZRTradeDataService.h"

class ZRFakeTradeDataService final : public IZRTradeDataService
{
public:
    ZRFakeTradeDataService();
    ~ZRFakeTradeDataService() override;
    ZRFakeTradeDataService(const ZRFakeTradeDataService &) = delete;
    ZRFakeTradeDataService &operator=(const ZRFakeTradeDataService &) = delete;

    void setReady(bool ready) { m_ready = ready; }
    // What the next answers carry (read when an answer is given).
    void setCashFlowAnswer(const ZRCashFlowResult &result) { m_cashFlow = result; }
    void setCashFlowTypeListAnswer(const ZRCashFlowTypeListResult &result) { m_typeList = result; }
    void setOrdersAllAnswer(const ZRListBase<ZROrder> &result) { m_ordersAll = result; }
    void setOrderDetailAnswer(const ZROrder &result) { m_orderDetail = result; }
    void setTradeStartDateAnswer(const ZRTradeStartDate &result) { m_tradeStartDate = result; }
    void setAccountOrdersAllAnswer(const ZRAccountOrderResult &result) { m_accountOrdersAll = result; }
    void setAccountOrderDetailAnswer(const ZRAccountOrder &result) { m_accountOrderDetail = result; }

    const QList<ZRFakeCall> &calls() const { return m_calls; }
    QList<ZRFakeCall> callsOf(const QString &op) const;
    void clearCalls() { m_calls.clear(); }
    ZRFakeRequests &requests() { return m_requests; }

    // IZRTradeDataService
    bool isReady() const override { return m_ready; }
    bool isTradeSessionAvailable() const override { return m_ready; }
    std::string lastErrorText() const override { return {}; }
    int32_t lastErrorCode() const override { return 0; }
    std::string lastErrorTips() const override { return {}; }
    int32_t lastTipsType() const override { return 0; }
    void clearCache() override {}
    void fetchCashFlow(Callback<ZRCashFlowResult> callback, const std::string &fromDate, const std::string &toDate,
                       int32_t flowType, int32_t direction, const std::string &groupBy, bool useCache,
                       int32_t subFlowType, const std::string &sortBy, const std::string &currency,
                       const std::string &stockCode, const std::string &marketCode) override;
    void fetchCashFlowTypeList(Callback<ZRCashFlowTypeListResult> callback, bool useCache) override;
    void fetchOrdersAll(OrderPageCallback callback, int64_t fromDate, int64_t toDate, const Markets &markets,
                        int32_t direction) override;
    void fetchOrderDetail(Callback<ZROrder> callback, const std::string &orderId, bool useCache) override;
    void fetchTradeStartDate(Callback<ZRTradeStartDate> callback, bool useCache) override;
    void fetchAccountOrdersAll(Callback<ZRAccountOrderResult> callback, const ZRAccountOrderQuery &query) override;
    void fetchAccountOrderDetail(Callback<ZRAccountOrder> callback, const std::string &orderId,
                                 const std::string &orderNumber) override;

    // Not scripted: false and an empty value at once.
    void fetchOpenOrders(OrderPageCallback callback, bool, int32_t, const Markets &, int32_t, int32_t, int32_t,
                         const std::string &) override;
    void fetchOrders(OrderPageCallback callback, int64_t, int64_t, bool, const std::vector<int32_t> &,
                     const Markets &, int32_t, int32_t, int32_t) override;
    void fetchDoneOrders(OrderPageCallback callback, int64_t, int64_t, bool, const Markets &, int32_t, int32_t,
                         int32_t) override;
    void fetchBidAskInfo(Callback<ZRBidAskInfo> callback, const std::string &, const std::string &, int32_t,
                         const std::string &, const std::string &, int32_t, bool, const std::string &,
                         const std::string &) override;
    void fetchBuySellPoint(Callback<ZRBuySellPoint> callback, const std::string &, const std::string &,
                           const std::string &, const std::string &, int32_t, bool) override;
    void fetchNoloadCoupon(Callback<ZRNoloadCoupon> callback, bool, const std::string &) override;
    void fetchOrderFillPreview(const QJsonObject &, Callback<ZROrderFillPreview> callback) override;
    void fetchAssetSummary(Callback<ZRAssetSummary> callback, bool, int32_t, ZRUSValuationOptions) override;
    void fetchTotalAssets(Callback<ZRTotalAssets> callback, bool) override;
    void fetchAssetsDetail(Callback<ZRAssetsDetail> callback, int32_t, const std::string &, int32_t, bool,
                           const std::string &, int32_t, ZRUSValuationOptions) override;
    void fetchAssetsCurrencies(Callback<std::vector<ZRCurrencyItem>> callback, bool) override;
    void fetchProfitLossTrend(Callback<ZRProfitLossTrend> callback, const std::string &, const std::string &, bool,
                              int32_t, const std::string &) override;
    void fetchTodayStatistics(Callback<ZRTodayStatistics> callback, bool, const std::string &) override;
    void fetchWithdrawalBalance(Callback<ZRWithdrawalBalance> callback, const std::string &, bool) override;
    void fetchHoldings(Callback<ZRListBase<ZRHoldPosition>> callback, bool, const Markets &,
                       const std::vector<int32_t> &, int32_t, int32_t, int32_t, ZRUSValuationOptions) override;
    void fetchHoldingsCombosMode(Callback<ZRListBase<ZRComboHold>> callback, const Markets &,
                                 const std::vector<int32_t> &, bool) override;
    void fetchSimpleHoldings(Callback<ZRListBase<ZRSimpleHolding>> callback, bool) override;
    void fetchRecentStocks(Callback<std::vector<ZRRecentStock>> callback, bool, int32_t) override;
    void fetchCashStatistics(Callback<ZRCashStatistics> callback, const std::string &, bool) override;
    void fetchAccountOrders(Callback<ZRAccountOrderResult> callback, const ZRAccountOrderQuery &) override;
    void fetchAccountOrders(Callback<ZRAccountOrderResult> callback, int32_t, int32_t, int32_t) override;
    void fetchAccountOrderCount(Callback<ZRAccountOrderCount> callback, bool) override;

private:
    ZRFakeCall record(const char *op, const QVariantMap &params);

    bool m_ready = true;
    ZRCashFlowResult m_cashFlow;
    ZRCashFlowTypeListResult m_typeList;
    ZRListBase<ZROrder> m_ordersAll;
    ZROrder m_orderDetail;
    ZRTradeStartDate m_tradeStartDate;
    ZRAccountOrderResult m_accountOrdersAll;
    ZRAccountOrder m_accountOrderDetail;
    QList<ZRFakeCall> m_calls;
    ZRFakeRequests m_requests;
};
