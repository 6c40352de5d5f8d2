#pragma once

#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QJsonValue>

#include <memory>
#include <optional>

class CZRUSOrderGate;
class ZRTradeCache;
class ZRTradeHttpManager;

// The trade data service: owns its JSON-RPC transport and its cache, and
// publishes itself as IZRTradeDataService::instance from construction to
// destruction. Not ready until onLogin. Every login and logout raises the
// session generation; a reply to a request sent under an older generation is
// neither cached nor delivered as a success. Main thread only.
class ZRBIZDATA_EXPORT ZRTradeDataService final : public IZRTradeDataService
{
public:
    // Without user information of its own the service reads the user manager's
    // current profile; without an order gate it makes its own (initOrderGate).
    explicit ZRTradeDataService(std::shared_ptr<const ZRUserInfo> userInfo = nullptr,
                                std::shared_ptr<CZRUSOrderGate> orderGate = nullptr);
    ~ZRTradeDataService() override;

    ZRTradeDataService(const ZRTradeDataService &) = delete;
    ZRTradeDataService &operator=(const ZRTradeDataService &) = delete;

    void onLogin();
    void onLogout();
    uint64_t sessionGeneration() const { return m_sessionGeneration; }

    // "uin", and the ids of the chosen account: for a sub-account id the first
    // row with that id, of type 1 or 2 and not closed (status 2); for an empty
    // one the default account. Without a row, "uin" only.
    QJsonObject baseParams(const std::string &subAccountId) const;
    // The first account of status 1, else the first account; none without any.
    static std::optional<ZRUserAccount> defaultTradeAccount(const ZRUserInfo &info);
    const ZRUserInfo &userInfo() const;
    const ZRTradeCache *cache() const { return m_cache.get(); }

    bool isReady() const override;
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
    bool isTradeSessionAvailable() const override;
    std::string lastErrorText() const override;
    int32_t lastErrorCode() const override;
    std::string lastErrorTips() const override;
    int32_t lastTipsType() const override;
    void clearCache() override;
    void fetchTradeStartDate(Callback<ZRTradeStartDate> callback, bool useCache) override;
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

    // Funds, fill preview, trading points, coupons.
    void fetchBidAskInfo(Callback<ZRBidAskInfo> callback, const std::string &stockCode, const std::string &marketCode,
                         int32_t orderType, const std::string &quantity, const std::string &price, int32_t direction,
                         bool useCache, const std::string &orderId, const std::string &applyAccountId) override;
    void fetchBuySellPoint(Callback<ZRBuySellPoint> callback, const std::string &stockCode,
                           const std::string &marketCode, const std::string &fromDate, const std::string &toDate,
                           int32_t type, bool unused) override;
    void fetchNoloadCoupon(Callback<ZRNoloadCoupon> callback, bool unused, const std::string &subAccountId) override;
    void fetchOrderFillPreview(const QJsonObject &params, Callback<ZROrderFillPreview> callback) override;

    // --- Order writes and the trade login ---
    // A write is refused inside the call, before anything is sent, unless the
    // service is ready, a trade session is unlocked and (create, modify) the
    // account is one of the user's; a local refusal empties the transport's
    // last error. Writes go out with the "trade" tag: once, at least 30 s. An
    // accepted write, or one that may have been carried out, drops the cached
    // order lists and funds before its callback.
    void tradeLogin(const ZRSecureBytes &password, TradeLoginCallback callback) override;
    using IZRTradeDataService::orderCreate;
    // Local US field checks, then (when the order needs it) the US gate, a
    // confirmation of its preparation and sendOrderCreate.
    void orderCreate(const QJsonObject &params, uint64_t requestId, std::function<bool()> stillWanted,
                     const std::string &clientOrderId, WriteCallback callback) override;
    void prepareOrder(const ZROrderRequest &request,
                      std::function<void(const ZROrderPrepareResult &)> callback) override;
    void orderCancel(const std::string &orderId, const std::string &clientOrderId, WriteCallback callback) override;
    void batchOrderCancel(const std::vector<std::string> &orderIds, Callback<ZRBatchCancelResult> callback) override;
    void orderModify(const QJsonObject &params, const ZROrder &order, uint64_t requestId,
                     std::function<bool()> stillWanted, const std::string &clientOrderId,
                     WriteCallback callback) override;
    void orderModify(const QJsonObject &params, const ZROrder &order, WriteCallback callback) override;
    void orderModify(const QJsonObject &params, WriteCallback callback) override;

    // "/trade/v4/OrderCreate" of checked parameters. The account is the one
    // "applyAccountId" names, else the trade account; its verified ids are
    // written over whatever the caller put under the same keys.
    void sendOrderCreate(const QJsonObject &params, const std::string &clientOrderId, WriteCallback callback);
    // "/trade/v4/OrderModify" for the account "applyAccountId" names (required).
    void sendOrderModify(const QJsonObject &params, const std::string &clientOrderId, WriteCallback callback);
    // The checks of a modification whose "applyAccountId" is the order's
    // account; ends in sendOrderModify or a local refusal.
    void checkOrderModification(const QJsonObject &params, const ZROrder &order, uint64_t requestId,
                                std::function<bool()> stillWanted, const std::string &clientOrderId,
                                WriteCallback callback);
    // Logs the refusal and empties the transport's last error.
    void clearStaleErrorOnLocalReject(const char *reason);
    // Answers {"localCapabilityReason": reason, "message": text 60213}.
    void rejectLocalCapability(int32_t reason, const WriteCallback &callback);
    // The first active (status 1) account of type 1 or 2 with a sub-account
    // id, else the first such account that is not closed (status 2); none else.
    static std::optional<ZRUserAccount> findTradeAccount(const ZRUserInfo &info);
    // SHA-256 (hex) of the login and trade sessions, environment, user and
    // trade account an order is prepared for; empty without any of them.
    std::string accountScopeKey() const;
    const std::shared_ptr<CZRUSOrderGate> &orderGate() const { return m_orderGate; }

    // The funds cache key: code|market|type|price|quantity|direction|orderId|account, as given.
    static std::string bidAskKey(const std::string &stockCode, const std::string &marketCode, int32_t orderType,
                                 const std::string &price, const std::string &quantity, int32_t direction,
                                 const std::string &orderId, const std::string &applyAccountId);

private:
    // Makes the service's own US order gate, fed by the service.
    void initOrderGate();
    // "<operation>: trade service not ready" / "...: trade session unavailable", or "".
    std::string writeGuardRefusal(const char *operation) const;
    // The caller's parameters with the verified ids of `account` written last
    // and "applyAccountId" set; none when the account is not a trade account.
    std::optional<QJsonObject> verifiedWriteParams(const QJsonObject &params, const std::string &account) const;
    using SendWrite = void (ZRTradeDataService::*)(const QJsonObject &, const std::string &, WriteCallback);
    // The continuation of a preparation: a clean one that the gate confirms
    // goes out through `send`; anything else is refused locally.
    std::function<void(const ZROrderPrepareResult &)> sendWhenPrepared(const ZROrderRequest &request,
                                                                       const QJsonObject &params, SendWrite send,
                                                                       WriteCallback callback);
    // Posts a write with the "trade" tag under `clientOrderId` (empty: a new
    // request id); an accepted one drops the order lists and funds from the
    // cache before the callback.
    void postWrite(const char *path, const QJsonObject &params, const std::string &clientOrderId,
                   std::function<void(bool, const QJsonObject &)> log, WriteCallback callback);
    QJsonObject orderListParams(int64_t fromDate, int64_t toDate, const std::vector<int32_t> &statuses,
                                const Markets &markets, int32_t direction, int32_t start, int32_t count) const;
    // One order-list page; read and logged, never cached.
    void issueOrdersPage(OrderPageCallback callback, int64_t fromDate, int64_t toDate,
                         const std::vector<int32_t> &statuses, const Markets &markets, int32_t direction,
                         int32_t start, int32_t count);
    // Posts `params` to `path` and answers `callback` with the result read by
    // `read` (a default value on failure or for a stale reply); `onSuccess`
    // runs first for a good, current reply (caching, logging).
    template <typename T>
    void query(const char *path, const QJsonObject &params, Callback<T> callback,
               std::function<T(const QJsonValue &)> read, std::function<void(bool, const T &)> onAnswer);

    // `query` behind the readiness check: not ready answers false at once.
    template <typename T>
    void readyQuery(const char *path, const QJsonObject &params, Callback<T> callback,
                    std::function<T(const QJsonValue &)> read, std::function<void(bool, const T &)> onAnswer);
    // The account queries' common path: not ready answers false at once; a
    // cacheable request with `useCache` is answered from the slot filled by the
    // same parameters; otherwise posts, stores a good current reply of a
    // cacheable request, runs `log` and answers.
    template <typename T>
    void cachedQuery(const char *path, const QJsonObject &params, bool useCache, bool cacheable, Callback<T> callback,
                     std::function<T(const QJsonValue &)> read, std::function<void(bool, const T &)> log);
    // One wealth-order page, without the collapse check.
    void issueAccountOrdersPage(const ZRAccountOrderQuery &query, Callback<ZRAccountOrderResult> callback);
    // One wealth-order page with the collapse check; with `allPages` a
    // fallback gathers every page of each type.
    void accountOrdersPage(const ZRAccountOrderQuery &query, bool allPages, Callback<ZRAccountOrderResult> callback);
    void accountOrdersPerType(const ZRAccountOrderQuery &query, bool allPages,
                              Callback<ZRAccountOrderResult> callback);

    std::unique_ptr<ZRTradeHttpManager> m_transport;
    uint64_t m_sessionGeneration = 0;
    std::shared_ptr<const ZRUserInfo> m_userInfo;
    std::unique_ptr<ZRTradeCache> m_cache;
    bool m_loggedIn = false;
    // Dropped first by the destructor: work that outlives the service (the
    // page loop's timers) holds a weak reference and stops when it expired.
    std::shared_ptr<int> m_alive;
    std::shared_ptr<CZRUSOrderGate> m_orderGate;
};

// The business-data module's login and logout hooks: reach the published
// service when it is a ZRTradeDataService; nothing happens otherwise.
ZRBIZDATA_EXPORT void notifyTradeDataLogin();
ZRBIZDATA_EXPORT void notifyTradeDataLogout();
