#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

namespace {

// The answer of a query the fake does not script.
template <typename T>
void fakeTradeRefuse(const IZRTradeDataService::Callback<T> &callback)
{
    if (callback)
        callback(false, T{});
}

QString fakeTradeText(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

ZRFakeTradeDataService::ZRFakeTradeDataService()
{
    setInstance(this);
}

ZRFakeTradeDataService::~ZRFakeTradeDataService()
{
    if (instance() == this)
        setInstance(nullptr);
}

QList<ZRFakeCall> ZRFakeTradeDataService::callsOf(const QString &op) const
{
    QList<ZRFakeCall> out;
    for (const ZRFakeCall &call : m_calls)
        if (call.op == op)
            out.append(call);
    return out;
}

ZRFakeCall ZRFakeTradeDataService::record(const char *op, const QVariantMap &params)
{
    ZRFakeCall call;
    call.op = QString::fromLatin1(op);
    call.params = params;
    call.requestId = m_requests.newId();
    m_calls.append(call);
    return call;
}

void ZRFakeTradeDataService::fetchCashFlow(Callback<ZRCashFlowResult> callback, const std::string &fromDate,
                                           const std::string &toDate, int32_t flowType, int32_t direction,
                                           const std::string &groupBy, bool useCache, int32_t subFlowType,
                                           const std::string &sortBy, const std::string &currency,
                                           const std::string &stockCode, const std::string &marketCode)
{
    const ZRFakeCall call = record(__func__, {{QStringLiteral("fromDate"), fakeTradeText(fromDate)},
                                              {QStringLiteral("toDate"), fakeTradeText(toDate)},
                                              {QStringLiteral("flowType"), flowType},
                                              {QStringLiteral("direction"), direction},
                                              {QStringLiteral("groupBy"), fakeTradeText(groupBy)},
                                              {QStringLiteral("useCache"), useCache},
                                              {QStringLiteral("subFlowType"), subFlowType},
                                              {QStringLiteral("sortBy"), fakeTradeText(sortBy)},
                                              {QStringLiteral("currency"), fakeTradeText(currency)},
                                              {QStringLiteral("stockCode"), fakeTradeText(stockCode)},
                                              {QStringLiteral("marketCode"), fakeTradeText(marketCode)}});
    m_requests.submit(call.requestId, call.op, [this, callback = std::move(callback)](bool ok) {
        if (callback)
            callback(ok, ok ? m_cashFlow : ZRCashFlowResult{});
    });
}

void ZRFakeTradeDataService::fetchCashFlowTypeList(Callback<ZRCashFlowTypeListResult> callback, bool useCache)
{
    const ZRFakeCall call = record(__func__, {{QStringLiteral("useCache"), useCache}});
    m_requests.submit(call.requestId, call.op, [this, callback = std::move(callback)](bool ok) {
        if (callback)
            callback(ok, ok ? m_typeList : ZRCashFlowTypeListResult{});
    });
}

void ZRFakeTradeDataService::fetchOrdersAll(OrderPageCallback callback, int64_t fromDate, int64_t toDate,
                                            const Markets &markets, int32_t direction)
{
    QStringList codes;
    for (const std::string &market : markets)
        codes.append(fakeTradeText(market));
    const ZRFakeCall call = record(__func__, {{QStringLiteral("fromDate"), qint64(fromDate)},
                                        {QStringLiteral("toDate"), qint64(toDate)},
                                        {QStringLiteral("direction"), direction}});
    m_calls.last().codes = codes;
    m_requests.submit(call.requestId, call.op, [this, callback = std::move(callback)](bool ok) {
        if (callback)
            callback(ok, ok ? m_ordersAll : ZRListBase<ZROrder>{});
    });
}

void ZRFakeTradeDataService::fetchOrderDetail(Callback<ZROrder> callback, const std::string &orderId, bool useCache)
{
    const ZRFakeCall call = record(__func__, {{QStringLiteral("orderId"), fakeTradeText(orderId)},
                                              {QStringLiteral("useCache"), useCache}});
    m_requests.submit(call.requestId, call.op, [this, callback = std::move(callback)](bool ok) {
        if (callback)
            callback(ok, ok ? m_orderDetail : ZROrder{});
    });
}

void ZRFakeTradeDataService::fetchTradeStartDate(Callback<ZRTradeStartDate> callback, bool useCache)
{
    const ZRFakeCall call = record(__func__, {{QStringLiteral("useCache"), useCache}});
    m_requests.submit(call.requestId, call.op, [this, callback = std::move(callback)](bool ok) {
        if (callback)
            callback(ok, ok ? m_tradeStartDate : ZRTradeStartDate{});
    });
}

void ZRFakeTradeDataService::fetchAccountOrdersAll(Callback<ZRAccountOrderResult> callback,
                                                   const ZRAccountOrderQuery &query)
{
    QVariantList types;
    for (const int32_t type : query.productTypes)
        types.append(type);
    QVariantList statuses;
    for (const int32_t status : query.orderStatus)
        statuses.append(status);
    const ZRFakeCall call = record(__func__, {{QStringLiteral("productTypes"), types},
                                              {QStringLiteral("fromDate"), fakeTradeText(query.fromDate)},
                                              {QStringLiteral("toDate"), fakeTradeText(query.toDate)},
                                              {QStringLiteral("within24Hours"), query.within24Hours},
                                              {QStringLiteral("orderStatus"), statuses},
                                              {QStringLiteral("start"), query.start},
                                              {QStringLiteral("count"), query.count}});
    m_requests.submit(call.requestId, call.op, [this, callback = std::move(callback)](bool ok) {
        if (callback)
            callback(ok, ok ? m_accountOrdersAll : ZRAccountOrderResult{});
    });
}

void ZRFakeTradeDataService::fetchAccountOrderDetail(Callback<ZRAccountOrder> callback, const std::string &orderId,
                                                     const std::string &orderNumber)
{
    const ZRFakeCall call = record(__func__, {{QStringLiteral("orderId"), fakeTradeText(orderId)},
                                              {QStringLiteral("orderNumber"), fakeTradeText(orderNumber)}});
    m_requests.submit(call.requestId, call.op, [this, callback = std::move(callback)](bool ok) {
        if (callback)
            callback(ok, ok ? m_accountOrderDetail : ZRAccountOrder{});
    });
}

void ZRFakeTradeDataService::fetchOpenOrders(OrderPageCallback callback, bool, int32_t, const Markets &, int32_t,
                                             int32_t, int32_t, const std::string &)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchOrders(OrderPageCallback callback, int64_t, int64_t, bool,
                                         const std::vector<int32_t> &, const Markets &, int32_t, int32_t, int32_t)
{
    fakeTradeRefuse(callback);
}


void ZRFakeTradeDataService::fetchDoneOrders(OrderPageCallback callback, int64_t, int64_t, bool, const Markets &,
                                             int32_t, int32_t, int32_t)
{
    fakeTradeRefuse(callback);
}



void ZRFakeTradeDataService::fetchBidAskInfo(Callback<ZRBidAskInfo> callback, const std::string &,
                                             const std::string &, int32_t, const std::string &, const std::string &,
                                             int32_t, bool, const std::string &, const std::string &)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchBuySellPoint(Callback<ZRBuySellPoint> callback, const std::string &,
                                               const std::string &, const std::string &, const std::string &,
                                               int32_t, bool)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchNoloadCoupon(Callback<ZRNoloadCoupon> callback, bool, const std::string &)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchOrderFillPreview(const QJsonObject &, Callback<ZROrderFillPreview> callback)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchAssetSummary(Callback<ZRAssetSummary> callback, bool, int32_t,
                                               ZRUSValuationOptions)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchTotalAssets(Callback<ZRTotalAssets> callback, bool)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchAssetsDetail(Callback<ZRAssetsDetail> callback, int32_t, const std::string &,
                                               int32_t, bool, const std::string &, int32_t, ZRUSValuationOptions)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchAssetsCurrencies(Callback<std::vector<ZRCurrencyItem>> callback, bool)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchProfitLossTrend(Callback<ZRProfitLossTrend> callback, const std::string &,
                                                  const std::string &, bool, int32_t, const std::string &)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchTodayStatistics(Callback<ZRTodayStatistics> callback, bool, const std::string &)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchWithdrawalBalance(Callback<ZRWithdrawalBalance> callback, const std::string &,
                                                    bool)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchHoldings(Callback<ZRListBase<ZRHoldPosition>> callback, bool, const Markets &,
                                           const std::vector<int32_t> &, int32_t, int32_t, int32_t,
                                           ZRUSValuationOptions)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchHoldingsCombosMode(Callback<ZRListBase<ZRComboHold>> callback, const Markets &,
                                                     const std::vector<int32_t> &, bool)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchSimpleHoldings(Callback<ZRListBase<ZRSimpleHolding>> callback, bool)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchRecentStocks(Callback<std::vector<ZRRecentStock>> callback, bool, int32_t)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchCashStatistics(Callback<ZRCashStatistics> callback, const std::string &, bool)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchAccountOrders(Callback<ZRAccountOrderResult> callback, const ZRAccountOrderQuery &)
{
    fakeTradeRefuse(callback);
}

void ZRFakeTradeDataService::fetchAccountOrders(Callback<ZRAccountOrderResult> callback, int32_t, int32_t, int32_t)
{
    fakeTradeRefuse(callback);
}


void ZRFakeTradeDataService::fetchAccountOrderCount(Callback<ZRAccountOrderCount> callback, bool)
{
    fakeTradeRefuse(callback);
}

