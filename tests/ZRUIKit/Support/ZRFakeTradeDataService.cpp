/*
 * Stands in for the trade data service: each fetch turns its arguments into a recorded call and
 * passes through submit, which gives it an id, appends it to m_calls and leaves the timing to
 * m_requests. The answer functions read the fake's fields when they run, so a test can hold a
 * request, set the reply and then release it. tradeLogin follows the same path with a closure of
 * its own, because its answer also changes the session and last-error state.
 */
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include "ZRBaseBiz/Auth/ZRSecureBytes.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

namespace {

// The service interface passes std::string while calls are recorded in Qt types; the bytes are
// read as UTF-8.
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
    // Leaves the registration alone when another instance has replaced this one in the meantime.
    if (instance() == this)
        setInstance(nullptr);
}

// An empty stock code files the fallback, used for every code without an entry of its own. Setting
// the same code again replaces the earlier answer.
void ZRFakeTradeDataService::setBidAskAnswer(const ZRBidAskInfo &info, const QString &stockCode)
{
    m_bidAsk.insert(stockCode, info);
}

// Keyed by sub-account in the same way, with the empty id as the fallback.
void ZRFakeTradeDataService::setNoloadCouponAnswer(const ZRNoloadCoupon &coupon, const QString &subAccountId)
{
    m_coupons.insert(subAccountId, coupon);
}

QList<ZRFakeCall> ZRFakeTradeDataService::callsOf(const QString &op) const
{
    QList<ZRFakeCall> out;
    for (const ZRFakeCall &call : m_calls) {
        if (call.op == op)
            out.append(call);
    }
    return out;
}

// T is named by each caller and fixes both the callback's value type and what a failure carries.
// The call is appended before m_requests.submit, so a callback that runs at once already finds it
// in the list, and the id stored in it is the one a test passes to release.
template<typename T>
void ZRFakeTradeDataService::submit(const char *op, const QString &code, const QVariantMap &params,
                                    Callback<T> callback, std::function<T()> answer)
{
    ZRFakeCall call;
    call.op = QString::fromLatin1(op);
    // Without a code the list stays empty rather than holding one empty string, so a test can
    // check codes.isEmpty().
    if (!code.isEmpty())
        call.codes = {code};
    call.params = params;
    call.requestId = m_requests.newId();
    m_calls.append(call);
    // Both functions are moved into the closure, since a held request outlives this call. The
    // answer functions capture the fake itself, so they may run only while it is alive.
    m_requests.submit(call.requestId, call.op,
                      [callback = std::move(callback), answer = std::move(answer)](bool ok) {
                          // A request without a callback is still recorded, can be held and counts
                          // as released; it just reports to nobody.
                          if (!callback)
                              return;
                          // An empty answer function turns even a release with true into a
                          // failure. The value of a failure is a freshly initialised T, never the
                          // one the test has set.
                          if (ok && answer)
                              callback(true, answer());
                          else
                              callback(false, T{});
                      });
}

void ZRFakeTradeDataService::fetchBidAskInfo(Callback<ZRBidAskInfo> callback, const std::string &stockCode,
                                             const std::string &marketCode, int32_t orderType,
                                             const std::string &quantity, const std::string &price, int32_t direction,
                                             bool useCache, const std::string &orderId,
                                             const std::string &applyAccountId)
{
    // Converted once and captured by value: the string references belong to the caller and may be
    // gone when a held request is released.
    const QString code = fakeTradeText(stockCode);
    // __func__ makes the method's own name the operation name, here "fetchBidAskInfo". Tests pass
    // that text to hold, setFailing and callsOf, so renaming a method changes what they must ask
    // for. With answers set for "A" and for the empty code, a request for "A" gets the first and
    // one for "B" the second; with neither set, it succeeds with a default value.
    submit<ZRBidAskInfo>(__func__, code,
                         {{QStringLiteral("stockCode"), code},
                          {QStringLiteral("marketCode"), fakeTradeText(marketCode)},
                          {QStringLiteral("orderType"), orderType},
                          {QStringLiteral("quantity"), fakeTradeText(quantity)},
                          {QStringLiteral("price"), fakeTradeText(price)},
                          {QStringLiteral("direction"), direction},
                          {QStringLiteral("useCache"), useCache},
                          {QStringLiteral("orderId"), fakeTradeText(orderId)},
                          {QStringLiteral("applyAccountId"), fakeTradeText(applyAccountId)}},
                         std::move(callback), [this, code] { return m_bidAsk.value(code, m_bidAsk.value(QString())); });
}

void ZRFakeTradeDataService::fetchNoloadCoupon(Callback<ZRNoloadCoupon> callback, bool, const std::string &subAccountId)
{
    const QString account = fakeTradeText(subAccountId);
    // The account is recorded only as a parameter, so codes stays empty. The unnamed bool is not
    // recorded.
    submit<ZRNoloadCoupon>(__func__, {}, {{QStringLiteral("subAccountId"), account}}, std::move(callback),
                           [this, account] { return m_coupons.value(account, m_coupons.value(QString())); });
}

void ZRFakeTradeDataService::fetchOpenOrders(OrderPageCallback callback, bool useCache, int32_t listType,
                                             const Markets &markets, int32_t direction, int32_t start, int32_t count,
                                             const std::string &sort)
{
    // The start offset alone picks the page. With pages stored under 0 and 20, a request from 20
    // gets the second, and one from 40 still succeeds but with a default page. Count, sort and the
    // other arguments are recorded for the test to check and do not filter the answer.
    submit<ZRListBase<ZROrder>>(__func__, {},
                                {{QStringLiteral("useCache"), useCache},
                                 {QStringLiteral("listType"), listType},
                                 {QStringLiteral("direction"), direction},
                                 {QStringLiteral("start"), start},
                                 {QStringLiteral("count"), count},
                                 {QStringLiteral("sort"), fakeTradeText(sort)}},
                                std::move(callback), [this, start] { return m_openOrders.value(start); });
    for (const std::string &market : markets)
        m_calls.last().codes.append(fakeTradeText(market));
}

void ZRFakeTradeDataService::fetchOrders(OrderPageCallback callback, int64_t, int64_t, bool,
                                         const std::vector<int32_t> &, const Markets &, int32_t, int32_t, int32_t)
{
    // None of the arguments is recorded and no answer function is passed, so the list shows only
    // that the request was made.
    submit<ZRListBase<ZROrder>>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchOrdersAll(OrderPageCallback callback, int64_t fromDate, int64_t toDate,
                                            const Markets &markets, int32_t direction)
{
    // The casts give QVariant the exact 64-bit type it has a constructor for; on platforms where
    // int64_t is long, the plain value would be ambiguous. The dates do not narrow the answer,
    // which is the whole of m_ordersAll.
    submit<ZRListBase<ZROrder>>(__func__, {},
                                {{QStringLiteral("fromDate"), qint64(fromDate)},
                                 {QStringLiteral("toDate"), qint64(toDate)},
                                 {QStringLiteral("direction"), direction}},
                                std::move(callback), [this] { return m_ordersAll; });
    for (const std::string &market : markets)
        m_calls.last().codes.append(fakeTradeText(market));
}

void ZRFakeTradeDataService::fetchDoneOrders(OrderPageCallback callback, int64_t fromDate, int64_t toDate,
                                             bool useCache, const Markets &markets, int32_t direction, int32_t start,
                                             int32_t count)
{
    // Unlike fetchOpenOrders, each start gets the same m_doneOrders, so a test of paging has to
    // change that field between releases.
    submit<ZRListBase<ZROrder>>(__func__, {},
                                {{QStringLiteral("fromDate"), qint64(fromDate)},
                                 {QStringLiteral("toDate"), qint64(toDate)},
                                 {QStringLiteral("useCache"), useCache},
                                 {QStringLiteral("direction"), direction},
                                 {QStringLiteral("start"), start},
                                 {QStringLiteral("count"), count}},
                                std::move(callback), [this] { return m_doneOrders; });
    for (const std::string &market : markets)
        m_calls.last().codes.append(fakeTradeText(market));
}

void ZRFakeTradeDataService::fetchOrderDetail(Callback<ZROrder> callback, const std::string &orderId, bool useCache)
{
    // The one stored detail answers whatever order id is asked for; the id can be checked through
    // the recorded parameters.
    submit<ZROrder>(__func__, {},
                    {{QStringLiteral("orderId"), fakeTradeText(orderId)}, {QStringLiteral("useCache"), useCache}},
                    std::move(callback), [this] { return m_orderDetail; });
}

void ZRFakeTradeDataService::fetchTradeStartDate(Callback<ZRTradeStartDate> callback, bool useCache)
{
    submit<ZRTradeStartDate>(__func__, {}, {{QStringLiteral("useCache"), useCache}}, std::move(callback),
                             [this] { return m_tradeStartDate; });
}

void ZRFakeTradeDataService::fetchBuySellPoint(Callback<ZRBuySellPoint> callback, const std::string &stockCode,
                                               const std::string &, const std::string &, const std::string &,
                                               int32_t, bool)
{
    // The stock code goes into the call's codes; the remaining arguments are dropped.
    submit<ZRBuySellPoint>(__func__, fakeTradeText(stockCode), {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchOrderFillPreview(const QJsonObject &params, Callback<ZROrderFillPreview> callback)
{
    // The JSON object becomes the recorded parameters as it is, one entry per top-level key, so a
    // test checks the request under the same names.
    submit<ZROrderFillPreview>(__func__, {}, params.toVariantMap(), std::move(callback),
                               [this] { return m_fillPreview; });
}

void ZRFakeTradeDataService::fetchAssetSummary(Callback<ZRAssetSummary> callback, bool, int32_t, ZRUSValuationOptions)
{
    // The valuation options are not recorded and do not affect the answer; fetchHoldings is the
    // call that exposes them.
    submit<ZRAssetSummary>(__func__, {}, {}, std::move(callback), [this] { return m_assetSummary; });
}

void ZRFakeTradeDataService::fetchTotalAssets(Callback<ZRTotalAssets> callback, bool)
{
    submit<ZRTotalAssets>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchAssetsDetail(Callback<ZRAssetsDetail> callback, int32_t, const std::string &,
                                               int32_t, bool, const std::string &, int32_t, ZRUSValuationOptions)
{
    submit<ZRAssetsDetail>(__func__, {}, {}, std::move(callback), [this] { return m_assetsDetail; });
}

void ZRFakeTradeDataService::fetchAssetsCurrencies(Callback<std::vector<ZRCurrencyItem>> callback, bool)
{
    // A failure hands over an empty vector, so a callback has to look at the bool to tell it from
    // a success without currencies.
    submit<std::vector<ZRCurrencyItem>>(__func__, {}, {}, std::move(callback), [this] { return m_assetsCurrencies; });
}

void ZRFakeTradeDataService::fetchProfitLossTrend(Callback<ZRProfitLossTrend> callback, const std::string &,
                                                  const std::string &, bool, int32_t, const std::string &)
{
    submit<ZRProfitLossTrend>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchTodayStatistics(Callback<ZRTodayStatistics> callback, bool, const std::string &)
{
    submit<ZRTodayStatistics>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchWithdrawalBalance(Callback<ZRWithdrawalBalance> callback, const std::string &, bool)
{
    submit<ZRWithdrawalBalance>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchHoldings(Callback<ZRListBase<ZRHoldPosition>> callback, bool useCache,
                                           const Markets &markets, const std::vector<int32_t> &productTypes,
                                           int32_t start, int32_t count, int32_t costType,
                                           ZRUSValuationOptions options)
{
    // productTypes is recorded as a count, not a list: {1, 2} is stored as 2. The three valuation
    // flags are spread over separate keys, so a test can check each without knowing the options
    // type.
    submit<ZRListBase<ZRHoldPosition>>(__func__, {},
                                       {{QStringLiteral("useCache"), useCache},
                                        {QStringLiteral("productTypes"), int(productTypes.size())},
                                        {QStringLiteral("start"), start},
                                        {QStringLiteral("count"), count},
                                        {QStringLiteral("costType"), costType},
                                        {QStringLiteral("usPre"), options.useUSPre},
                                        {QStringLiteral("usPost"), options.useUSPost},
                                        {QStringLiteral("usNight"), options.useUSNight}},
                                       std::move(callback), [this] { return m_holdings; });
    for (const std::string &market : markets)
        m_calls.last().codes.append(fakeTradeText(market));
}

void ZRFakeTradeDataService::fetchHoldingsCombosMode(Callback<ZRListBase<ZRComboHold>> callback, const Markets &,
                                                     const std::vector<int32_t> &, bool)
{
    submit<ZRListBase<ZRComboHold>>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchSimpleHoldings(Callback<ZRListBase<ZRSimpleHolding>> callback, bool)
{
    submit<ZRListBase<ZRSimpleHolding>>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchRecentStocks(Callback<std::vector<ZRRecentStock>> callback, bool, int32_t)
{
    submit<std::vector<ZRRecentStock>>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchCashFlow(Callback<ZRCashFlowResult> callback, const std::string &fromDate,
                                           const std::string &toDate, int32_t flowType, int32_t direction,
                                           const std::string &groupBy, bool useCache, int32_t subFlowType,
                                           const std::string &sortBy, const std::string &currency,
                                           const std::string &stockCode, const std::string &marketCode)
{
    // The stock code is recorded twice, in codes and as a parameter. When it is empty, codes stays
    // empty while the parameter is present as an empty string.
    submit<ZRCashFlowResult>(__func__, fakeTradeText(stockCode),
                             {{QStringLiteral("fromDate"), fakeTradeText(fromDate)},
                              {QStringLiteral("toDate"), fakeTradeText(toDate)},
                              {QStringLiteral("flowType"), flowType},
                              {QStringLiteral("direction"), direction},
                              {QStringLiteral("groupBy"), fakeTradeText(groupBy)},
                              {QStringLiteral("useCache"), useCache},
                              {QStringLiteral("subFlowType"), subFlowType},
                              {QStringLiteral("sortBy"), fakeTradeText(sortBy)},
                              {QStringLiteral("currency"), fakeTradeText(currency)},
                              {QStringLiteral("stockCode"), fakeTradeText(stockCode)},
                              {QStringLiteral("marketCode"), fakeTradeText(marketCode)}},
                             std::move(callback), [this] { return m_cashFlow; });
}

void ZRFakeTradeDataService::fetchCashFlowTypeList(Callback<ZRCashFlowTypeListResult> callback, bool useCache)
{
    submit<ZRCashFlowTypeListResult>(__func__, {}, {{QStringLiteral("useCache"), useCache}}, std::move(callback),
                                     [this] { return m_typeList; });
}

void ZRFakeTradeDataService::fetchCashStatistics(Callback<ZRCashStatistics> callback, const std::string &, bool)
{
    submit<ZRCashStatistics>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchAccountOrders(Callback<ZRAccountOrderResult> callback,
                                                const ZRAccountOrderQuery &query)
{
    // The key is worked out now, because the query is a reference that a held answer must not
    // touch. Any positive within24Hours counts as the same: values 1 and 5 with start 20 both give
    // (true, 20), while 0 gives (false, 20). A key with no stored page answers with success and a
    // default result.
    const auto key = qMakePair(query.within24Hours > 0, int(query.start));
    submit<ZRAccountOrderResult>(__func__, {},
                                 {{QStringLiteral("within24Hours"), query.within24Hours},
                                  {QStringLiteral("start"), query.start}},
                                 std::move(callback), [this, key] { return m_accountOrders.value(key); });
}

void ZRFakeTradeDataService::fetchAccountOrders(Callback<ZRAccountOrderResult> callback, int32_t, int32_t, int32_t)
{
    // __func__ carries no signature, so this overload shares the operation name
    // "fetchAccountOrders" with the one taking a query. hold and setFailing act on both, and
    // callsOf returns both; here the parameters are empty.
    submit<ZRAccountOrderResult>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchAccountOrdersAll(Callback<ZRAccountOrderResult> callback,
                                                   const ZRAccountOrderQuery &query)
{
    // Both filters are recorded value by value and in the query's order, so a test can compare the
    // contents and not just the size.
    QVariantList types;
    for (const int32_t type : query.productTypes)
        types.append(type);
    QVariantList statuses;
    for (const int32_t status : query.orderStatus)
        statuses.append(status);
    // Start and count are recorded but do not select a page: m_accountOrdersAll is the answer to
    // each query.
    submit<ZRAccountOrderResult>(__func__, {},
                                 {{QStringLiteral("productTypes"), types},
                                  {QStringLiteral("fromDate"), fakeTradeText(query.fromDate)},
                                  {QStringLiteral("toDate"), fakeTradeText(query.toDate)},
                                  {QStringLiteral("within24Hours"), query.within24Hours},
                                  {QStringLiteral("orderStatus"), statuses},
                                  {QStringLiteral("start"), query.start},
                                  {QStringLiteral("count"), query.count}},
                                 std::move(callback), [this] { return m_accountOrdersAll; });
}

void ZRFakeTradeDataService::fetchAccountOrderCount(Callback<ZRAccountOrderCount> callback, bool)
{
    submit<ZRAccountOrderCount>(__func__, {}, {}, std::move(callback));
}

void ZRFakeTradeDataService::fetchAccountOrderDetail(Callback<ZRAccountOrder> callback, const std::string &orderId,
                                                     const std::string &orderNumber)
{
    // Both identifiers are recorded, and neither is compared with the stored detail that is
    // returned.
    submit<ZRAccountOrder>(__func__, {},
                           {{QStringLiteral("orderId"), fakeTradeText(orderId)},
                            {QStringLiteral("orderNumber"), fakeTradeText(orderNumber)}},
                           std::move(callback), [this] { return m_accountOrderDetail; });
}

// The flag counts only while m_tradePassword is empty; otherwise the password comparison decides.
// tradeLogin reads the flag when it is called, but the message, code and tips when its answer
// runs, so changing those still affects a held login while changing the flag does not.
void ZRFakeTradeDataService::setTradeLoginAnswer(bool ok, const std::string &message, int32_t errorCode,
                                                 const std::string &tips)
{
    m_loginOk = ok;
    m_loginMessage = message;
    m_loginErrorCode = errorCode;
    m_loginTips = tips;
}

// Sets the error state directly, without a request. The next answered tradeLogin overwrites the
// code and the tips.
void ZRFakeTradeDataService::setLastError(int32_t code, const std::string &tips, const std::string &text)
{
    m_lastErrorCode = code;
    m_lastErrorTips = tips;
    m_lastErrorText = text;
}

void ZRFakeTradeDataService::tradeLogin(const ZRSecureBytes &password, TradeLoginCallback callback)
{
    // Decided during the call, so the closure keeps only a bool and neither the password nor a
    // reference to it.
    const bool ok = m_tradePassword.empty() ? m_loginOk : zrSecureText(password) == m_tradePassword;
    ZRFakeCall call;
    call.op = QStringLiteral("tradeLogin");
    // Only the length is recorded, which keeps the password text out of the call list and out of
    // anything a test prints from it.
    call.params = {{QStringLiteral("passwordLength"), int(password.size())}};
    call.requestId = m_requests.newId();
    m_calls.append(call);
    m_requests.submit(call.requestId, call.op, [this, ok, callback = std::move(callback)](bool answered) {
        // Both must hold: a login released with false, or one whose operation is set failing, is
        // refused even when the password matched, and then reports the same stored message, code
        // and tips as a wrong password.
        const bool success = answered && ok;
        if (success) {
            // The session and error fields are updated before the message and the callback, so
            // whoever reacts to either reads the new state. A refused login leaves
            // m_sessionAvailable as it was.
            m_sessionAvailable = true;
            m_lastErrorCode = 0;
            m_lastErrorTips.clear();
            // Posted rather than sent, so its handlers run on a later pass of the event loop,
            // after the callback below. It goes out on each success, even when a session was
            // already available.
            IZRMessageDispatch::postAsync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
        } else {
            m_lastErrorCode = m_loginErrorCode;
            m_lastErrorTips = m_loginTips;
        }
        if (callback)
            callback(success, success ? std::string() : m_loginMessage);
    });
}
