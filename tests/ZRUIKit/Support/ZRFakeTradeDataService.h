#pragma once

// An in-process IZRTradeDataService for widget tests. While alive it is the
// service IZRTradeDataService::instance() returns. Every query is recorded in
// order (op, codes = the stock code where there is one, params by their
// interface names) and answered through requests(), at once or when the test
// releases it, from the answers set at that moment: the buying power of the
// stock code (else the one set without a code), the coupons of the
// sub-account (else those set without one), the cash flow and its type list,
// the history orders, an order's detail, the trade start date, the wealth
// orders and a wealth order's detail, the fill preview, the asset summary and
// the currency names, the trade login (a
// success opens the trade session and posts message 517 on the next turn; a
// failure sets the last error code and tips). The cash-flow and
// history queries record every argument under its interface name (the markets
// as codes). The
// other queries answer (false, empty). Main thread only.
#include "ZRUIKit/Support/ZRFakeCall.h"
#include "ZRUIKit/Support/ZRFakeRequests.h"

#include "ZRBizData/Trade/Service/IZRTradeDataService.h"

#include <QHash>

// A list answer of one page that holds every row.
template<typename T>
ZRListBase<T> zrFakePage(std::vector<T> rows)
{
    ZRListBase<T> page;
    page.total = int32_t(rows.size());
    page.list = std::move(rows);
    return page;
}

class ZRFakeTradeDataService final : public IZRTradeDataService
{
public:
    ZRFakeTradeDataService();
    ~ZRFakeTradeDataService() override;
    ZRFakeTradeDataService(const ZRFakeTradeDataService &) = delete;
    ZRFakeTradeDataService &operator=(const ZRFakeTradeDataService &) = delete;

    void setReady(bool ready) { m_ready = ready; }
    void setTradeSessionAvailable(bool available) { m_sessionAvailable = available; }
    void setBidAskAnswer(const ZRBidAskInfo &info, const QString &stockCode = {});
    void setNoloadCouponAnswer(const ZRNoloadCoupon &coupon, const QString &subAccountId = {});
    void setCashFlowAnswer(const ZRCashFlowResult &result) { m_cashFlow = result; }
    void setCashFlowTypeListAnswer(const ZRCashFlowTypeListResult &result) { m_typeList = result; }
    void setOrdersAllAnswer(const ZRListBase<ZROrder> &result) { m_ordersAll = result; }
    void setDoneOrdersAnswer(const ZRListBase<ZROrder> &result) { m_doneOrders = result; }
    void setHoldingsAnswer(const ZRListBase<ZRHoldPosition> &result) { m_holdings = result; }
    void setOrderDetailAnswer(const ZROrder &result) { m_orderDetail = result; }
    void setTradeStartDateAnswer(const ZRTradeStartDate &result) { m_tradeStartDate = result; }
    void setAccountOrdersAllAnswer(const ZRAccountOrderResult &result) { m_accountOrdersAll = result; }
    void setAccountOrderDetailAnswer(const ZRAccountOrder &result) { m_accountOrderDetail = result; }
    void setFillPreviewAnswer(const ZROrderFillPreview &preview) { m_fillPreview = preview; }
    void setAssetsDetailAnswer(const ZRAssetsDetail &detail) { m_assetsDetail = detail; }
    void setAssetSummaryAnswer(const ZRAssetSummary &summary) { m_assetSummary = summary; }
    void setAssetsCurrenciesAnswer(const std::vector<ZRCurrencyItem> &items) { m_assetsCurrencies = items; }
    // Open orders and wealth orders answer by the page's start (and phase).
    void setOpenOrdersAnswer(const ZRListBase<ZROrder> &page, int start = 0) { m_openOrders.insert(start, page); }
    void setAccountOrdersAnswer(const ZRAccountOrderResult &result, bool within24Hours, int start = 0)
    {
        m_accountOrders.insert(qMakePair(within24Hours, start), result);
    }
    // The trade login's answer: with a password set, only that password
    // succeeds and any other fails with the error code and tips; without
    // one, every password gets `ok`.
    void setTradeLoginAnswer(bool ok, const std::string &message = {}, int32_t errorCode = 0,
                             const std::string &tips = {});
    void setTradePassword(const std::string &password) { m_tradePassword = password; }
    void setLastError(int32_t code, const std::string &tips, const std::string &text = {});

    const QList<ZRFakeCall> &calls() const { return m_calls; }
    QList<ZRFakeCall> callsOf(const QString &op) const;
    void clearCalls() { m_calls.clear(); }
    ZRFakeRequests &requests() { return m_requests; }

    // IZRTradeDataService
    bool isReady() const override { return m_ready; }
    bool isTradeSessionAvailable() const override { return m_ready && m_sessionAvailable; }
    std::string lastErrorText() const override { return m_lastErrorText; }
    int32_t lastErrorCode() const override { return m_lastErrorCode; }
    std::string lastErrorTips() const override { return m_lastErrorTips; }
    // Recorded as "tradeLogin" with the password's length only.
    void tradeLogin(const ZRSecureBytes &password, TradeLoginCallback callback) override;
    int32_t lastTipsType() const override { return 0; }
    void clearCache() override {}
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
    // Records the call and answers it, now or when released, with `answer` on success.
    template<typename T>
    void submit(const char *op, const QString &code, const QVariantMap &params, Callback<T> callback,
                std::function<T()> answer = {});

    bool m_ready = true;
    bool m_sessionAvailable = false;
    QHash<QString, ZRBidAskInfo> m_bidAsk;
    QHash<QString, ZRNoloadCoupon> m_coupons;
    ZRCashFlowResult m_cashFlow;
    ZRCashFlowTypeListResult m_typeList;
    ZRListBase<ZROrder> m_ordersAll;
    ZRListBase<ZROrder> m_doneOrders;
    ZRListBase<ZRHoldPosition> m_holdings;
    ZROrder m_orderDetail;
    ZRTradeStartDate m_tradeStartDate;
    ZRAccountOrderResult m_accountOrdersAll;
    ZRAccountOrder m_accountOrderDetail;
    ZROrderFillPreview m_fillPreview;
    ZRAssetsDetail m_assetsDetail;
    ZRAssetSummary m_assetSummary;
    std::vector<ZRCurrencyItem> m_assetsCurrencies;
    QHash<int, ZRListBase<ZROrder>> m_openOrders;
    QHash<QPair<bool, int>, ZRAccountOrderResult> m_accountOrders;
    bool m_loginOk = true;
    std::string m_loginMessage;
    int32_t m_loginErrorCode = 0;
    std::string m_loginTips;
    std::string m_tradePassword;
    int32_t m_lastErrorCode = 0;
    std::string m_lastErrorTips;
    std::string m_lastErrorText;
    QList<ZRFakeCall> m_calls;
    ZRFakeRequests m_requests;
};
