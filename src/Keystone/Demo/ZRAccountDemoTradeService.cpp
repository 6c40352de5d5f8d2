/*
 * Wraps the real trade service and can make asset requests fail on demand. Calls go on to `m_real`
 * with their arguments unchanged and the callback moved along, so results arrive from the real
 * service directly. The asset summary, asset detail and asset currency fetches check `m_failing`
 * first and, when it is set, answer with a failure themselves. `m_real` is used without a null
 * check, so the object must be built around an existing service, which has to outlive its use
 * here.
 */
#include "Keystone/Demo/ZRAccountDemoTradeService.h"

// Not affected by `m_failing`: a simulated failure looks like a refused request, not like a
// service that is not ready.
bool ZRAccountDemoTradeService::isReady() const
{
    return m_real->isReady();
}

// Also independent of `m_failing`, so the failure view can be shown while the trade session stays
// available.
bool ZRAccountDemoTradeService::isTradeSessionAvailable() const
{
    return m_real->isTradeSessionAvailable();
}

// Reports the real service's last error. A simulated failure records no text of its own, so this
// does not describe it; the same goes for the code and the tips.
std::string ZRAccountDemoTradeService::lastErrorText() const
{
    return m_real->lastErrorText();
}

int32_t ZRAccountDemoTradeService::lastErrorCode() const
{
    return m_real->lastErrorCode();
}

std::string ZRAccountDemoTradeService::lastErrorTips() const
{
    return m_real->lastErrorTips();
}

// This is a real login: the password goes on by reference, without a copy being made here, and the
// outcome reaches the caller's callback from the real service.
void ZRAccountDemoTradeService::tradeLogin(const ZRSecureBytes &password, TradeLoginCallback callback)
{
    m_real->tradeLogin(password, std::move(callback));
}

int32_t ZRAccountDemoTradeService::lastTipsType() const
{
    return m_real->lastTipsType();
}

// The wrapper caches nothing itself, so this empties the real service's cache, which outlasts the
// demo's wrapper.
void ZRAccountDemoTradeService::clearCache()
{
    m_real->clearCache();
}

void ZRAccountDemoTradeService::fetchBidAskInfo(Callback<ZRBidAskInfo> callback, const std::string &stockCode,
                                                const std::string &marketCode, int32_t orderType,
                                                const std::string &quantity, const std::string &price,
                                                int32_t direction, bool useCache, const std::string &orderId,
                                                const std::string &applyAccountId)
{
    // Quantity and price are neighbouring strings, as are the order and account ids, so a swapped
    // pair would still compile. Keep the order equal to the signature.
    m_real->fetchBidAskInfo(std::move(callback), stockCode, marketCode, orderType, quantity, price, direction, useCache,
                            orderId, applyAccountId);
}

void ZRAccountDemoTradeService::fetchNoloadCoupon(Callback<ZRNoloadCoupon> callback, bool unused,
                                                  const std::string &subAccountId)
{
    // The flag is passed on despite its name, leaving it to the real service whether it matters.
    m_real->fetchNoloadCoupon(std::move(callback), unused, subAccountId);
}

void ZRAccountDemoTradeService::fetchOpenOrders(OrderPageCallback callback, bool useCache, int32_t listType,
                                                const Markets &markets, int32_t direction, int32_t start, int32_t count,
                                                const std::string &sort)
{
    // `useCache` and `listType` convert into each other silently: swapping false and 2 would
    // arrive as `useCache` true and `listType` 0.
    m_real->fetchOpenOrders(std::move(callback), useCache, listType, markets, direction, start, count, sort);
}

void ZRAccountDemoTradeService::fetchOrders(OrderPageCallback callback, int64_t fromDate, int64_t toDate, bool useCache,
                                            const std::vector<int32_t> &statuses, const Markets &markets,
                                            int32_t direction, int32_t start, int32_t count)
{
    // Dates stay plain integers and are not converted here, so their unit is whatever the real
    // service expects. A reversed `start` 20 and `count` 50 would compile and arrive as 50 and 20.
    m_real->fetchOrders(std::move(callback), fromDate, toDate, useCache, statuses, markets, direction, start, count);
}

void ZRAccountDemoTradeService::fetchOrdersAll(OrderPageCallback callback, int64_t fromDate, int64_t toDate,
                                               const Markets &markets, int32_t direction)
{
    m_real->fetchOrdersAll(std::move(callback), fromDate, toDate, markets, direction);
}

void ZRAccountDemoTradeService::fetchDoneOrders(OrderPageCallback callback, int64_t fromDate, int64_t toDate,
                                                bool useCache, const Markets &markets, int32_t direction, int32_t start,
                                                int32_t count)
{
    m_real->fetchDoneOrders(std::move(callback), fromDate, toDate, useCache, markets, direction, start, count);
}

void ZRAccountDemoTradeService::fetchOrderDetail(Callback<ZROrder> callback, const std::string &orderId, bool useCache)
{
    m_real->fetchOrderDetail(std::move(callback), orderId, useCache);
}

void ZRAccountDemoTradeService::fetchTradeStartDate(Callback<ZRTradeStartDate> callback, bool useCache)
{
    m_real->fetchTradeStartDate(std::move(callback), useCache);
}

void ZRAccountDemoTradeService::fetchBuySellPoint(Callback<ZRBuySellPoint> callback, const std::string &stockCode,
                                                  const std::string &marketCode, const std::string &fromDate,
                                                  const std::string &toDate, int32_t type, bool unused)
{
    m_real->fetchBuySellPoint(std::move(callback), stockCode, marketCode, fromDate, toDate, type, unused);
}

void ZRAccountDemoTradeService::fetchOrderFillPreview(const QJsonObject &params, Callback<ZROrderFillPreview> callback)
{
    // Here the callback comes second, after the parameters, unlike in the other fetches.
    m_real->fetchOrderFillPreview(params, std::move(callback));
}

void ZRAccountDemoTradeService::fetchAssetSummary(Callback<ZRAssetSummary> callback, bool useCache, int32_t costType,
                                                  ZRUSValuationOptions options)
{
    // The callback runs before this method returns, with false and an empty summary, so a caller
    // must have its own state ready before it asks. The real service is not contacted, and
    // `useCache` has no effect because the check comes first.
    if (m_failing) {
        callback(false, {});
        return;
    }
    m_real->fetchAssetSummary(std::move(callback), useCache, costType, options);
}

void ZRAccountDemoTradeService::fetchTotalAssets(Callback<ZRTotalAssets> callback, bool useCache)
{
    // Forwarded even while `m_failing` is set, so a caller can still receive total assets during a
    // simulated failure.
    m_real->fetchTotalAssets(std::move(callback), useCache);
}

void ZRAccountDemoTradeService::fetchAssetsDetail(Callback<ZRAssetsDetail> callback, int32_t tableType,
                                                  const std::string &marketGroup, int32_t pageType, bool useCache,
                                                  const std::string &subAccountId, int32_t costType,
                                                  ZRUSValuationOptions options)
{
    // Checked separately from the summary, as a view may request the two independently and would
    // otherwise mix a failed summary with real details.
    if (m_failing) {
        callback(false, {});
        return;
    }
    // `pageType` sits next to `useCache`, and the compiler accepts them swapped: 3 and false would
    // arrive as 0 and true.
    m_real->fetchAssetsDetail(std::move(callback), tableType, marketGroup, pageType, useCache, subAccountId, costType,
                              options);
}

void ZRAccountDemoTradeService::fetchAssetsCurrencies(Callback<std::vector<ZRCurrencyItem>> callback, bool useCache)
{
    // The empty list comes with false, so a caller must look at the flag to tell this from an
    // account without currencies.
    if (m_failing) {
        callback(false, {});
        return;
    }
    m_real->fetchAssetsCurrencies(std::move(callback), useCache);
}

void ZRAccountDemoTradeService::fetchProfitLossTrend(Callback<ZRProfitLossTrend> callback, const std::string &fromDate,
                                                     const std::string &toDate, bool useCache, int32_t algorithmType,
                                                     const std::string &timeType)
{
    // Both dates are strings of the same type and are passed through unparsed, so an empty or
    // reversed range reaches the real service as it is.
    m_real->fetchProfitLossTrend(std::move(callback), fromDate, toDate, useCache, algorithmType, timeType);
}

void ZRAccountDemoTradeService::fetchTodayStatistics(Callback<ZRTodayStatistics> callback, bool useCache,
                                                     const std::string &market)
{
    m_real->fetchTodayStatistics(std::move(callback), useCache, market);
}

void ZRAccountDemoTradeService::fetchWithdrawalBalance(Callback<ZRWithdrawalBalance> callback,
                                                       const std::string &currency, bool useCache)
{
    m_real->fetchWithdrawalBalance(std::move(callback), currency, useCache);
}

void ZRAccountDemoTradeService::fetchHoldings(Callback<ZRListBase<ZRHoldPosition>> callback, bool useCache,
                                              const Markets &markets, const std::vector<int32_t> &productTypes,
                                              int32_t start, int32_t count, int32_t costType,
                                              ZRUSValuationOptions options)
{
    // Not part of the simulated failure: positions keep coming from the real account while the
    // asset fetches fail.
    m_real->fetchHoldings(std::move(callback), useCache, markets, productTypes, start, count, costType, options);
}

void ZRAccountDemoTradeService::fetchHoldingsCombosMode(Callback<ZRListBase<ZRComboHold>> callback,
                                                        const Markets &markets,
                                                        const std::vector<int32_t> &productTypes, bool useCache)
{
    m_real->fetchHoldingsCombosMode(std::move(callback), markets, productTypes, useCache);
}

void ZRAccountDemoTradeService::fetchSimpleHoldings(Callback<ZRListBase<ZRSimpleHolding>> callback, bool useCache)
{
    m_real->fetchSimpleHoldings(std::move(callback), useCache);
}

void ZRAccountDemoTradeService::fetchRecentStocks(Callback<std::vector<ZRRecentStock>> callback, bool useCache,
                                                  int32_t count)
{
    m_real->fetchRecentStocks(std::move(callback), useCache, count);
}

void ZRAccountDemoTradeService::fetchCashFlow(Callback<ZRCashFlowResult> callback, const std::string &fromDate,
                                              const std::string &toDate, int32_t flowType, int32_t direction,
                                              const std::string &groupBy, bool useCache, int32_t subFlowType,
                                              const std::string &sortBy, const std::string &currency,
                                              const std::string &stockCode, const std::string &marketCode)
{
    // Takes its dates as text, unlike the integer dates of the order fetches, and converts
    // nothing. Sort key, currency, stock and market are four strings in a row, where a swap would
    // go unnoticed by the compiler.
    m_real->fetchCashFlow(std::move(callback), fromDate, toDate, flowType, direction, groupBy, useCache, subFlowType,
                          sortBy, currency, stockCode, marketCode);
}

void ZRAccountDemoTradeService::fetchCashFlowTypeList(Callback<ZRCashFlowTypeListResult> callback, bool useCache)
{
    m_real->fetchCashFlowTypeList(std::move(callback), useCache);
}

void ZRAccountDemoTradeService::fetchCashStatistics(Callback<ZRCashStatistics> callback,
                                                    const std::string &queryAccountId, bool useCache)
{
    m_real->fetchCashStatistics(std::move(callback), queryAccountId, useCache);
}

void ZRAccountDemoTradeService::fetchAccountOrders(Callback<ZRAccountOrderResult> callback,
                                                   const ZRAccountOrderQuery &query)
{
    // The query goes on by reference, so nothing in it is adjusted or defaulted on the way.
    m_real->fetchAccountOrders(std::move(callback), query);
}

void ZRAccountDemoTradeService::fetchAccountOrders(Callback<ZRAccountOrderResult> callback, int32_t productType,
                                                   int32_t start, int32_t count)
{
    // Calls the matching overload of the real service instead of building a query, so any defaults
    // for the fields not given here are chosen there.
    m_real->fetchAccountOrders(std::move(callback), productType, start, count);
}

void ZRAccountDemoTradeService::fetchAccountOrdersAll(Callback<ZRAccountOrderResult> callback,
                                                      const ZRAccountOrderQuery &query)
{
    // Kept apart from the paged fetch, so that how the complete list is collected stays up to the
    // real service.
    m_real->fetchAccountOrdersAll(std::move(callback), query);
}

void ZRAccountDemoTradeService::fetchAccountOrderCount(Callback<ZRAccountOrderCount> callback, bool useCache)
{
    m_real->fetchAccountOrderCount(std::move(callback), useCache);
}

void ZRAccountDemoTradeService::fetchAccountOrderDetail(Callback<ZRAccountOrder> callback, const std::string &orderId,
                                                        const std::string &orderNumber)
{
    // Both identifiers are strings and both are passed on, even when one is empty; nothing here
    // picks between them.
    m_real->fetchAccountOrderDetail(std::move(callback), orderId, orderNumber);
}
