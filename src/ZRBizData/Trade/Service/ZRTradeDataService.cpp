/*
 * Answers trade, portfolio and wealth queries from an in-memory cache or by posting through the
 * transport. A fetch method builds its parameters on top of baseParams(), tries the cache where
 * its query has one, and otherwise reaches query(), which reads the reply, lets the method store
 * and log it, and then calls the caller back. Login and logout advance a session generation, and a
 * reply to a request from an older generation is reported as a failure. Queries that need several
 * requests chain them and watch m_alive, because a later step may run after the service is gone.
 */
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBizData/Order/CZRUSOrderGate.h"
#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"
#include "ZRBizData/Trade/Service/ZRTradeCache.h"
#include "ZRBizData/Trade/Service/ZRTradePanelPagination.h"
#include "ZRBizData/Trade/Transport/ZRTradeHttpManager.h"
#include "ZRBizData/User/ZRUserManager.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>

namespace {

// Given to each single post in query(), so a query gathered over several pages gets this time per
// page and not in total.
constexpr int kTimeoutMs = 10000;

const char *const kOpenOrderPath = "/trade/v5/OpenOrder";
const char *const kBidAskInfoPath = "/trade/v6/BidAskInfo";
const char *const kTradingPointPath = "/trade/v5/TradingPoint";
const char *const kNoloadCouponPath = "/trade/v5/NoloadCoupon";
const char *const kOrderFillPreviewPath = "/trade/v5/OrderFillPreview";
// The presence of this key in the result of baseParams() is how the callers below tell that an
// account was found.
const QLatin1String kSubAccountKey("subAccountId");
const char *const kOrderListPath = "/trade/v5/OrderList";
const char *const kOrderDetailPath = "/trade/v4/OrderDetail";
const char *const kTradeStartDatePath = "/trade/v4/TradeStartDate";
const char *const kAssetsSummaryPath = "/portfolio/v6/AssetsSummary";
const char *const kTotalAssetsPath = "/portfolio/v6/TotalAssets";
const char *const kAssetsDetailPath = "/portfolio/v6/AssetsDetail";
const char *const kAssetsCurrenciesPath = "/portfolio/v6/AssetsCurrencies";
const char *const kProfitLossTrendPath = "/portfolio/v6/ProfitLossTrend";
const char *const kTodayStatisticsPath = "/portfolio/v6/TodayStatistics";
const char *const kWithdrawalBalancePath = "/portfolio/v3/WithdrawalBalance";
const char *const kHoldingsPath = "/portfolio/v6/Holdings";
const char *const kCombosModePath = "/portfolio/v6/Holdings/CombosMode";
const char *const kSimpleHoldingsPath = "/portfolio/v5/SimpleHoldings";
const char *const kRecentStocksPath = "/portfolio/v1/RecentStocks";
const char *const kCashFlowPath = "/portfolio/v6/CashFlow";
const char *const kCashFlowTypeListPath = "/portfolio/v6/CashFlowTypeList";
const char *const kCashStatisticsPath = "/portfolio/v3/CashStatistics";
// The wealth paths have no leading slash; the transport adds one.
const char *const kWealthOrderListPath = "wealth/v2/OrderList";
const char *const kWealthOrderCountPath = "wealth/v2/OrderCount";
const char *const kWealthOrderDetailPath = "wealth/v2/OrderDetail";

// The local calendar date of an instant; today for 0 or less.
QString localDate(int64_t epochMs)
{
    // The date depends on the computer's time zone: 1700000000000 gives 2023-11-14 in UTC but
    // 2023-11-15 in UTC+8. The limit is below 1, so 1 already counts as a real instant.
    const QDate date = epochMs < 1 ? QDate::currentDate() : QDateTime::fromMSecsSinceEpoch(epochMs).date();
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QJsonArray textArray(const std::vector<std::string> &values)
{
    QJsonArray array;
    for (const std::string &v : values)
        array.append(QString::fromStdString(v));
    return array;
}

QJsonArray numberArray(const std::vector<int32_t> &values)
{
    QJsonArray array;
    for (int32_t v : values)
        array.append(v);
    return array;
}

// QJsonValue::toObject() yields an empty object for a value of another kind, so a reply without a
// result object is read as one without members instead of raising an error.
ZRListBase<ZROrder> readOrderPage(const QJsonValue &result)
{
    ZRListBase<ZROrder> page;
    zrParseListBase(result.toObject(), page, &zrReadOrder);
    return page;
}

// A reader of the reply's result object.
template <typename T>
std::function<T(const QJsonValue &)> objectReader(T (*read)(const QJsonObject &))
{
    // Captures only the function pointer, so the reader can outlive this call and run when the
    // reply arrives.
    return [read](const QJsonValue &result) { return read(result.toObject()); };
}

// The counterpart of objectReader() for list replies: the page header and rows are parsed into a
// ZRListBase, with readRow applied to the rows.
template <typename Row>
std::function<ZRListBase<Row>(const QJsonValue &)> pageReader(Row (*readRow)(const QJsonObject &))
{
    return [readRow](const QJsonValue &result) {
        ZRListBase<Row> page;
        zrParseListBase(result.toObject(), page, readRow);
        return page;
    };
}

// The prefix forms the key: "use" gives useUSPre, useUSPost and useUSNight, while "notUse" gives
// notUseUSPre and so on. The option values are written as they stand under either prefix; nothing
// is inverted here.
void insertValuation(QJsonObject &params, const ZRUSValuationOptions &options, const char *prefix = "use")
{
    params.insert(QLatin1String(prefix) + QLatin1String("USPre"), options.useUSPre);
    params.insert(QLatin1String(prefix) + QLatin1String("USPost"), options.useUSPost);
    params.insert(QLatin1String(prefix) + QLatin1String("USNight"), options.useUSNight);
}

// An empty value is still sent, as an empty string. Where the key has to be absent instead,
// insertTextIfAny() is the one to use. The difference also reaches the cache, which compares whole
// parameter objects.
void insertText(QJsonObject &params, const char *key, const std::string &value)
{
    params.insert(QLatin1String(key), QString::fromStdString(value));
}

void insertTextIfAny(QJsonObject &params, const char *key, const std::string &value)
{
    if (!value.empty())
        insertText(params, key, value);
}

// Zero and negative values mean that no such filter was chosen, so the key is left out rather than
// sent with a number.
void insertPositive(QJsonObject &params, const char *key, int32_t value)
{
    if (value > 0)
        params.insert(QLatin1String(key), value);
}

// Serves the log lines. The empty test is needed because front() on an empty vector is undefined,
// and failed replies arrive here with an empty default page.
template <typename Row>
std::string firstCode(const std::vector<Row> &rows)
{
    return rows.empty() ? std::string() : rows.front().stockCode;
}

std::string firstId(const ZRListBase<ZROrder> &page)
{
    return page.list.empty() ? std::string() : page.list.front().orderId;
}

} // namespace

// Publishes the object before the transport and the cache are built; until the transport exists
// isReady() is false, so a query made that early would be refused. A null userInfo makes
// userInfo() fall back to the user manager.
ZRTradeDataService::ZRTradeDataService(std::shared_ptr<const ZRUserInfo> userInfo,
                                       std::shared_ptr<CZRUSOrderGate> orderGate)
    : m_userInfo(std::move(userInfo))
    , m_alive(std::make_shared<int>(0))
    , m_orderGate(std::move(orderGate))
{
    IZRTradeDataService::setInstance(this);
    m_transport = std::make_unique<ZRTradeHttpManager>();
    m_cache = std::make_unique<ZRTradeCache>();
    // A gate passed in by the creator is used as it is; only when there is none does the service
    // set up its own, after the transport and the cache are in place.
    if (!m_orderGate)
        initOrderGate();
    ZRLOG_INFO(Trade, "[trade] ZRTradeDataService init");
}

ZRTradeDataService::~ZRTradeDataService()
{
    // Must come first: the multi-request queries hold weak pointers to m_alive and stop when it
    // has expired, so it has to expire before the members they would use are torn down.
    m_alive.reset();
    // Another service may have been published since, and its pointer must stay in place.
    if (IZRTradeDataService::instance() == this)
        IZRTradeDataService::setInstance(nullptr);
    // The gate is shared and may outlive this service, so its state is reset explicitly through
    // its own reset() before the reference held here is released below.
    if (m_orderGate)
        m_orderGate->reset();
    m_orderGate.reset();
    m_cache.reset();
    m_userInfo.reset();
    m_transport.reset(); // replies still in flight are dropped uncalled
}

// Advancing the generation makes query() turn answers to earlier requests into failures: a request
// sent at generation 3 and answered when the counter stands at 4 never reaches the caller as data.
void ZRTradeDataService::onLogin()
{
    ++m_sessionGeneration;
    m_loggedIn = true;
    ZRLOG_INFO(Trade, "[trade] ZRTradeDataService onLogin, trade available={}", m_transport != nullptr);
}

// With the flag down, isReady() refuses new queries, and the cleared cache cannot show these
// figures to the next user. Requests still in flight cannot refill it either, because their
// generation no longer matches and query() then skips the storing step.
void ZRTradeDataService::onLogout()
{
    ++m_sessionGeneration;
    m_loggedIn = false;
    if (m_orderGate)
        m_orderGate->reset();
    if (m_cache)
        m_cache->clear();
    ZRLOG_INFO(Trade, "[trade] ZRTradeDataService onLogout, cache cleared");
}

// An info object given to the constructor takes precedence. Without one the user manager is asked
// on each call, so a change to its account list is seen by the next query.
const ZRUserInfo &ZRTradeDataService::userInfo() const
{
    return m_userInfo ? *m_userInfo : ZRUserManager::instance().userInfo();
}

// Takes the first account with status 1 in list order, else the first account whatever its status,
// else nothing. Statuses 2, 1, 1 give the second row; 2, 3 give the first. The row is returned as
// a copy, so it does not depend on the account list staying unchanged.
std::optional<ZRUserAccount> ZRTradeDataService::defaultTradeAccount(const ZRUserInfo &info)
{
    for (const ZRUserAccount &a : info.accounts)
        if (a.acctStatus == 1)
            return a;
    if (!info.accounts.empty())
        return info.accounts.front();
    return std::nullopt;
}

// Builds the identity part of a request. An empty id picks the default account; a given id has to
// match a row of type 1 or 2 whose status is not 2. There is no fallback from an unmatched id to
// the default account, so a request cannot slip over to a different one. In that case, or when the
// user has no accounts, only "uin" is returned, and callers that require an account test for
// "subAccountId".
QJsonObject ZRTradeDataService::baseParams(const std::string &subAccountId) const
{
    const ZRUserInfo &info = userInfo();
    QJsonObject params{{QStringLiteral("uin"), qint64(info.uin)}};
    std::optional<ZRUserAccount> row;
    if (subAccountId.empty()) {
        row = defaultTradeAccount(info);
    } else {
        for (const ZRUserAccount &a : info.accounts) {
            if (a.subAcctId == subAccountId && (a.type == 1 || a.type == 2) && a.acctStatus != 2) {
                row = a;
                break;
            }
        }
    }
    if (row) {
        params.insert(QStringLiteral("clientId"), qint64(row->cltId));
        params.insert(QStringLiteral("subAccountId"), QString::fromStdString(row->subAcctId));
        params.insert(QStringLiteral("accountId"), qint64(row->acctId));
    }
    return params;
}

bool ZRTradeDataService::isReady() const
{
    return m_loggedIn && m_transport != nullptr;
}

// The session manager is asked only once the service is ready, so an unlocked trade session alone
// is not enough.
bool ZRTradeDataService::isTradeSessionAvailable() const
{
    return isReady() && ZRSessionManager::instance().isTradeSessionAvailable();
}

// Like the three getters after it, this reads the transport's record and falls back to an empty
// value without a transport. A query refused locally never reaches the transport, so the record
// may then still describe an earlier request.
std::string ZRTradeDataService::lastErrorText() const
{
    return m_transport ? m_transport->lastErrorText().toStdString() : std::string();
}

int32_t ZRTradeDataService::lastErrorCode() const
{
    return m_transport ? m_transport->lastErrorCode() : 0;
}

std::string ZRTradeDataService::lastErrorTips() const
{
    return m_transport ? m_transport->lastErrorTips().toStdString() : std::string();
}

int32_t ZRTradeDataService::lastTipsType() const
{
    return m_transport ? m_transport->lastTipsType() : 0;
}

// The session generation stays as it is, so replies to requests already under way are still
// accepted and stored after the clearing.
void ZRTradeDataService::clearCache()
{
    if (m_cache)
        m_cache->clear();
    ZRLOG_INFO(Trade, "[trade] ZRTradeDataService clearCache");
}

// The one place in this file that posts. The caller must have checked isReady(), since m_transport
// is used without a test. The callbacks are moved into the reply handler and live there until the
// reply arrives, which is why they must capture by value whatever they need later.
template <typename T>
void ZRTradeDataService::query(const char *path, const QJsonObject &params, Callback<T> callback,
                               std::function<T(const QJsonValue &)> read, std::function<void(bool, const T &)> onAnswer)
{
    // Copied at sending time and compared with the member when the reply comes, which shows
    // whether a login or logout happened in between.
    const uint64_t generation = m_sessionGeneration;
    const std::string method(path);
    // The transport owns the reply: once it is gone (with the service) this never runs.
    m_transport->post(QString::fromLatin1(path), params,
                      [this, generation, method, callback = std::move(callback), read = std::move(read),
                       onAnswer = std::move(onAnswer)](bool ok, const QJsonValue &result) {
                          if (generation != m_sessionGeneration) {
                              // Sent before a login or logout: another session's data.
                              ZRLOG_WARN(Trade, "[trade] {}: stale reply dropped (generation {} -> {})", method,
                                         generation, m_sessionGeneration);
                              // The caller still gets its one answer, as a failure with a default
                              // result. Neither the reader nor onAnswer runs, so nothing of the
                              // old session is parsed or cached.
                              if (callback)
                                  callback(false, T{});
                              return;
                          }
                          // The reader runs on good replies only; after a failure both callbacks
                          // receive a default value, so neither has to cope with a missing one.
                          const T value = ok ? read(result) : T{};
                          // Runs before the caller's callback so that the cache is already filled
                          // if that callback asks for the same data again.
                          if (onAnswer)
                              onAnswer(ok, value);
                          if (callback)
                              callback(ok, value);
                      },
                      EnZRTradeEncTag::User, QString(), kTimeoutMs);
}

void ZRTradeDataService::fetchOpenOrders(OrderPageCallback callback, bool useCache, int32_t listType,
                                         const Markets &markets, int32_t direction, int32_t start, int32_t count,
                                         const std::string &sort)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    // The finished object serves as both the request body and the cache key. Optional filters are
    // therefore added only when they are set, and in the same way each time, or equal requests
    // would not compare equal.
    QJsonObject params = baseParams({});
    params.insert(QStringLiteral("listType"), listType);
    params.insert(QStringLiteral("start"), start);
    params.insert(QStringLiteral("count"), count);
    if (direction != 0)
        params.insert(QStringLiteral("direction"), direction);
    if (!sort.empty())
        params.insert(QStringLiteral("sort"), QString::fromStdString(sort));
    if (!markets.empty())
        params.insert(QStringLiteral("market"), textArray(markets));

    if (useCache) {
        // The pointer aims into the cache slot, so the callback sees the page by reference, and
        // only for as long as that slot is neither refilled nor cleared.
        if (const ZRListBase<ZROrder> *cached = m_cache->findOrders(ZRTradeCache::OpenOrders, params)) {
            ZRLOG_INFO(Trade, "[trade] fetchOpenOrders: cache hit");
            if (callback)
                callback(true, *cached);
            return;
        }
    }
    query<ZRListBase<ZROrder>>(kOpenOrderPath, params, std::move(callback), &readOrderPage,
                               [this, params](bool ok, const ZRListBase<ZROrder> &page) {
                                   // Only a good page replaces the stored one; after a failed
                                   // request the previous page remains available to cached calls.
                                   // The parameters are captured by value because the slot must be
                                   // keyed by exactly what was sent.
                                   if (ok && m_cache)
                                       m_cache->putOrders(ZRTradeCache::OpenOrders, params, page);
                                   ZRLOG_INFO(Trade, "[trade] fetchOpenOrders: ok={}, total={}, rows={}, first={}", ok,
                                              page.total, page.list.size(), firstId(page));
                                   for (const ZROrder &o : page.list)
                                       ZRLOG_INFO(Trade,
                                                  "[trade] openOrder: id={}, code={}, name='{}', productType={}, "
                                                  "source={}, status={}",
                                                  o.orderId, o.stockCode, o.name, o.productType, o.source,
                                                  o.orderStatus);
                               });
}

// Used for both the cache lookup and the request, so the two agree on the parameters. Today is
// resolved to a date at this point: a page stored for fromDate 0 on one day carries that day's
// date, and the same call on the next day does not match it.
QJsonObject ZRTradeDataService::orderListParams(int64_t fromDate, int64_t toDate, const std::vector<int32_t> &statuses,
                                                const Markets &markets, int32_t direction, int32_t start,
                                                int32_t count) const
{
    QJsonObject params = baseParams({});
    params.insert(QStringLiteral("fromDate"), localDate(fromDate));
    params.insert(QStringLiteral("toDate"), localDate(toDate));
    params.insert(QStringLiteral("start"), start);
    params.insert(QStringLiteral("count"), count);
    if (direction != 0)
        params.insert(QStringLiteral("direction"), direction);
    if (!statuses.empty())
        params.insert(QStringLiteral("statusArr"), numberArray(statuses));
    if (!markets.empty())
        params.insert(QStringLiteral("market"), textArray(markets));
    return params;
}

// Fetches one page without touching the cache, for fetchOrders() and for each step of
// fetchOrdersAll(). The ready test is repeated here because later pages of a gathered list are
// requested after the first one was answered, when a logout may have happened.
void ZRTradeDataService::issueOrdersPage(OrderPageCallback callback, int64_t fromDate, int64_t toDate,
                                         const std::vector<int32_t> &statuses, const Markets &markets,
                                         int32_t direction, int32_t start, int32_t count)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    const QJsonObject params = orderListParams(fromDate, toDate, statuses, markets, direction, start, count);
    query<ZRListBase<ZROrder>>(kOrderListPath, params, std::move(callback), &readOrderPage,
                               [start, count](bool ok, const ZRListBase<ZROrder> &page) {
                                   ZRLOG_INFO(Trade,
                                              "[trade] fetchOrders: ok={}, total={}, rows={}, start={}, count={}, "
                                              "first={}",
                                              ok, page.total, page.list.size(), start, count, firstId(page));
                               });
}

void ZRTradeDataService::fetchOrders(OrderPageCallback callback, int64_t fromDate, int64_t toDate, bool useCache,
                                     const std::vector<int32_t> &statuses, const Markets &markets, int32_t direction,
                                     int32_t start, int32_t count)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    const QJsonObject params = orderListParams(fromDate, toDate, statuses, markets, direction, start, count);
    if (useCache) {
        if (const ZRListBase<ZROrder> *cached = m_cache->findOrders(ZRTradeCache::OrderList, params)) {
            ZRLOG_INFO(Trade, "[trade] fetchOrders: cache hit");
            if (callback)
                callback(true, *cached);
            return;
        }
    }
    // Storing is wrapped around the caller's callback rather than done in issueOrdersPage(), so
    // the pages gathered by fetchOrdersAll() do not push the single cached order-list page out of
    // its slot.
    issueOrdersPage(
        [this, params, callback = std::move(callback)](bool ok, const ZRListBase<ZROrder> &page) {
            if (ok && m_cache)
                m_cache->putOrders(ZRTradeCache::OrderList, params, page);
            if (callback)
                callback(ok, page);
        },
        fromDate, toDate, statuses, markets, direction, start, count);
}

void ZRTradeDataService::fetchOrdersAll(OrderPageCallback callback, int64_t fromDate, int64_t toDate,
                                        const Markets &markets, int32_t direction)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    using Loop = ZRTradePanelPagination<ZRListBase<ZROrder>>;
    // Capturing "this" alone could not tell a later page step that the service has been destroyed;
    // the weak pointer can, without keeping anything alive.
    std::weak_ptr<int> alive = m_alive;
    // The pagination helper chooses start and count for each page and calls the lambda, which
    // returns the page through "reply". The caller's callback is handed to the helper, not to the
    // single requests.
    Loop::start(
        [this, alive, fromDate, toDate, markets, direction](int32_t start, int32_t count, Loop::PageCallback reply) {
            // A page timer that fires after the service is gone ends the loop
            // like a transport destroyed in flight: silently.
            if (alive.expired())
                return;
            issueOrdersPage(std::move(reply), fromDate, toDate, {}, markets, direction, start, count);
        },
        std::move(callback));
}

// Filters after the page has arrived, so the cache behind fetchOrders() holds the unfiltered page
// and can serve both methods. The gateway is not asked to filter, which is why a page may come
// back with fewer rows than requested, or with none.
void ZRTradeDataService::fetchDoneOrders(OrderPageCallback callback, int64_t fromDate, int64_t toDate, bool useCache,
                                         const Markets &markets, int32_t direction, int32_t start, int32_t count)
{
    fetchOrders(
        [callback = std::move(callback)](bool ok, const ZRListBase<ZROrder> &page) {
            if (!ok) {
                if (callback)
                    callback(ok, page);
                return;
            }
            ZRListBase<ZROrder> done;
            // The offset remains that of the raw page, whereas count and total are set below to
            // the rows kept: 20 rows with 5 still open give 15 for both. Here total speaks of this
            // page and not of the whole date range.
            done.start = page.start;
            for (const ZROrder &o : page.list)
                if (!ZROrderStatusMachine::isOpen(o))
                    done.list.push_back(o);
            done.count = done.total = int32_t(done.list.size());
            ZRLOG_INFO(Trade, "[trade] fetchDoneOrders: raw={}, done={}, droppedUnfinished={}", page.list.size(),
                       done.list.size(), page.list.size() - done.list.size());
            if (callback)
                callback(true, done);
        },
        fromDate, toDate, useCache, {}, markets, direction, start, count);
}

void ZRTradeDataService::fetchOrderDetail(Callback<ZROrder> callback, const std::string &orderId, bool useCache)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    if (useCache) {
        // Details are looked up by order id alone, without comparing the other parameters, so this
        // can happen before they are built.
        if (const ZROrder *cached = m_cache->findOrderDetail(orderId)) {
            ZRLOG_INFO(Trade, "[trade] fetchOrderDetail: cache hit, orderId={}", orderId);
            if (callback)
                callback(true, *cached);
            return;
        }
    }
    QJsonObject params = baseParams({});
    params.insert(QStringLiteral("orderId"), QString::fromStdString(orderId));
    params.insert(QStringLiteral("showFee"), true);
    query<ZROrder>(kOrderDetailPath, params, std::move(callback),
                   [](const QJsonValue &result) { return zrReadOrder(result.toObject()); },
                   [this](bool ok, const ZROrder &order) {
                       // Stored under the id found in the reply, not the one asked for. A reply
                       // without an id is not stored, because putOrderDetail() ignores an empty
                       // one.
                       if (ok && m_cache)
                           m_cache->putOrderDetail(order.orderId, order);
                       ZRLOG_INFO(Trade, "[trade] fetchOrderDetail: ok={}, orderId={}, status={}", ok, order.orderId,
                                  order.orderStatus);
                   });
}

void ZRTradeDataService::fetchTradeStartDate(Callback<ZRTradeStartDate> callback, bool useCache)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    // Nothing but the user and account ids goes in, so after a change of the default account the
    // cached date no longer matches and is fetched anew.
    const QJsonObject params = baseParams({});
    if (useCache) {
        if (const ZRTradeStartDate *cached = m_cache->findTradeStartDate(params)) {
            if (callback)
                callback(true, *cached);
            return;
        }
    }
    query<ZRTradeStartDate>(kTradeStartDatePath, params, std::move(callback),
                            [](const QJsonValue &result) { return zrReadTradeStartDate(result.toObject()); },
                            [this, params](bool ok, const ZRTradeStartDate &value) {
                                if (ok && m_cache)
                                    m_cache->putTradeStartDate(params, value);
                                ZRLOG_INFO(Trade, "[trade] fetchTradeStartDate: ok={}, startDate={}", ok,
                                           value.startDate);
                            });
}
// Joins the inputs that tell funds answers apart, in a fixed order with a separator after each
// part, so that an empty part still holds its place. Stock 700, market hk, type 1, price 320.5,
// quantity 100, direction 1, no order and no account give "700|hk|1|320.5|100|1||". Prices and
// quantities are compared as text, so 320.5 and 320.50 are two keys.
std::string ZRTradeDataService::bidAskKey(const std::string &stockCode, const std::string &marketCode,
                                          int32_t orderType, const std::string &price, const std::string &quantity,
                                          int32_t direction, const std::string &orderId,
                                          const std::string &applyAccountId)
{
    std::string key;
    for (const std::string &part : {stockCode, marketCode, std::to_string(orderType), price, quantity,
                                    std::to_string(direction), orderId}) {
        key += part;
        key += '|';
    }
    return key + applyAccountId;
}

void ZRTradeDataService::fetchBidAskInfo(Callback<ZRBidAskInfo> callback, const std::string &stockCode,
                                         const std::string &marketCode, int32_t orderType, const std::string &quantity,
                                         const std::string &price, int32_t direction, bool useCache,
                                         const std::string &orderId, const std::string &applyAccountId)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    QJsonObject params = baseParams(applyAccountId);
    // A named account that matched no row leaves the key out, and the query ends here instead of
    // going out for the user without that account. An empty applyAccountId passes, since it asks
    // for the default.
    if (!applyAccountId.empty() && !params.contains(kSubAccountKey)) {
        if (callback)
            callback(false, {});
        return;
    }
    const std::string key =
        bidAskKey(stockCode, marketCode, orderType, price, quantity, direction, orderId, applyAccountId);
    // Checked only after the account test above, so an answer stored earlier is not returned for
    // an account that has since dropped out of the user's list.
    if (useCache) {
        if (const ZRBidAskInfo *cached = m_cache->findBidAskInfo(key)) {
            if (callback)
                callback(true, *cached);
            return;
        }
    }
    params.insert(QStringLiteral("stockCode"), QString::fromStdString(stockCode));
    // Lowered for the request only. The cache key above keeps the caller's spelling, so HK and hk
    // are held as two entries.
    params.insert(QStringLiteral("marketCode"), QString::fromStdString(marketCode).toLower());
    params.insert(QStringLiteral("orderType"), orderType);
    params.insert(QStringLiteral("quantity"), QString::fromStdString(quantity));
    // When no account was named, the default one is written out as "applyAccountId" as well; if
    // the user has no accounts, the key is omitted.
    std::string account = applyAccountId;
    if (account.empty()) {
        if (const std::optional<ZRUserAccount> row = defaultTradeAccount(userInfo()))
            account = row->subAcctId;
    }
    if (!account.empty())
        params.insert(QStringLiteral("applyAccountId"), QString::fromStdString(account));
    if (!orderId.empty())
        params.insert(QStringLiteral("orderId"), QString::fromStdString(orderId));
    if (!price.empty())
        params.insert(QStringLiteral("price"), QString::fromStdString(price));
    // Direction 2 is the only one sent. Other values leave the key out, though they still
    // distinguish entries in the cache key.
    if (direction == 2)
        params.insert(QStringLiteral("direction"), 2);
    query<ZRBidAskInfo>(kBidAskInfoPath, params, std::move(callback),
                        [](const QJsonValue &result) { return zrReadBidAskInfo(result.toObject()); },
                        [this, key](bool ok, const ZRBidAskInfo &info) {
                            if (ok && m_cache)
                                m_cache->putBidAskInfo(key, info);
                            ZRLOG_INFO(Trade, "[trade] fetchBidAskInfo: ok={}, maxBuy={}, maxSell={}, lot={}, ccy={}",
                                       ok, info.maxQuantityBuy, info.maxQuantitySell, info.lotSize, info.currency);
                        });
}

// Posts each time, as no cache is involved, and the unnamed last parameter has no effect. The
// dates and the market code are sent exactly as the caller wrote them.
void ZRTradeDataService::fetchBuySellPoint(Callback<ZRBuySellPoint> callback, const std::string &stockCode,
                                           const std::string &marketCode, const std::string &fromDate,
                                           const std::string &toDate, int32_t type, bool)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    QJsonObject params = baseParams({});
    params.insert(QStringLiteral("stockCode"), QString::fromStdString(stockCode));
    params.insert(QStringLiteral("marketCode"), QString::fromStdString(marketCode));
    params.insert(QStringLiteral("fromDate"), QString::fromStdString(fromDate));
    params.insert(QStringLiteral("toDate"), QString::fromStdString(toDate));
    if (type > 0)
        params.insert(QStringLiteral("type"), type);
    query<ZRBuySellPoint>(kTradingPointPath, params, std::move(callback),
                          [](const QJsonValue &result) { return zrReadBuySellPoint(result.toObject()); },
                          [](bool ok, const ZRBuySellPoint &points) {
                              ZRLOG_INFO(Trade, "[trade] fetchBuySellPoint: ok={}, raw={}", ok, points.rawJson);
                          });
}

void ZRTradeDataService::fetchNoloadCoupon(Callback<ZRNoloadCoupon> callback, bool, const std::string &subAccountId)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    const QJsonObject params = baseParams(subAccountId);
    // Tested whether or not an id was given, so unlike the funds query this one is also refused
    // when the default account was wanted and the user has none.
    if (!params.contains(kSubAccountKey)) {
        if (callback)
            callback(false, {});
        return;
    }
    query<ZRNoloadCoupon>(kNoloadCouponPath, params, std::move(callback),
                          [](const QJsonValue &result) { return zrReadNoloadCoupon(result.toObject()); },
                          [](bool ok, const ZRNoloadCoupon &c) {
                              ZRLOG_INFO(Trade,
                                         "[trade] fetchNoloadCoupon: ok={}, cn={}/{}, hk={}/{}, us={}/{}, usOpt={}/{}",
                                         ok, c.cn.noloadType, c.cn.range, c.hk.noloadType, c.hk.range,
                                         c.us.noloadType, c.us.range, c.usOption.noloadType, c.usOption.range);
                          });
}

void ZRTradeDataService::fetchOrderFillPreview(const QJsonObject &callerParams, Callback<ZROrderFillPreview> callback)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    // Only a JSON string names an account. A missing key or a value of another type reads as empty
    // and leads to the default account.
    const QJsonValue apply = callerParams.value(QLatin1String("applyAccountId"));
    const std::string account = apply.isString() ? apply.toString().toStdString() : std::string();
    const QJsonObject verified = baseParams(account);
    if (!account.empty() && !verified.contains(kSubAccountKey)) {
        if (callback)
            callback(false, {});
        return;
    }
    // The caller's keys first, the verified account keys last: a caller cannot
    // preview against an account other than the one just verified.
    QJsonObject params = callerParams;
    // QJsonObject::insert() replaces the value of a key that is already present, so it is the
    // order of these steps that lets the verified ids win.
    for (auto it = verified.begin(); it != verified.end(); ++it)
        params.insert(it.key(), it.value());
    query<ZROrderFillPreview>(kOrderFillPreviewPath, params, std::move(callback),
                              [](const QJsonValue &result) { return zrReadOrderFillPreview(result.toObject()); },
                              [](bool ok, const ZROrderFillPreview &preview) {
                                  ZRLOG_INFO(Trade, "[trade] fetchOrderFillPreview: ok={}, raw={}", ok,
                                             preview.rawJson);
                              });
}


// Puts the ready test in front of query() for methods that build their parameters first, which is
// possible before login because baseParams() only reads the user info. A refusal calls back inside
// this call with a default result.
template <typename T>
void ZRTradeDataService::readyQuery(const char *path, const QJsonObject &params, Callback<T> callback,
                                   std::function<T(const QJsonValue &)> read, std::function<void(bool, const T &)> onAnswer)
{
    if (!isReady()) {
        if (callback)
            callback(false, T{});
        return;
    }
    query<T>(path, params, std::move(callback), std::move(read), std::move(onAnswer));
}

// Common path of the portfolio queries. When "cacheable" is false the slot is neither read nor
// written, so a filtered or specially valued request cannot displace the plain reply. Since a
// record type has one slot, and assets details one per page type, a good reply with other
// parameters replaces the previous entry.
template <typename T>
void ZRTradeDataService::cachedQuery(const char *path, const QJsonObject &params, bool useCache, bool cacheable,
                                     Callback<T> callback, std::function<T(const QJsonValue &)> read,
                                     std::function<void(bool, const T &)> log)
{
    // When the service is not ready the cache is passed over, and readyQuery() below refuses the
    // call, so stored data is not given out in that state.
    if (useCache && cacheable && isReady()) {
        if (const T *cached = m_cache->find<T>(params)) {
            if (callback)
                callback(true, *cached);
            return;
        }
    }
    // The cache is filled first and the log function called second, both ahead of the caller's
    // callback. A cache hit returned above skips the log function altogether.
    readyQuery<T>(path, params, std::move(callback), std::move(read),
                  [this, params, cacheable, log = std::move(log)](bool ok, const T &value) {
                      if (ok && cacheable && m_cache)
                          m_cache->put<T>(params, value);
                      if (log)
                          log(ok, value);
                  });
}

void ZRTradeDataService::fetchAssetSummary(Callback<ZRAssetSummary> callback, bool useCache, int32_t costType,
                                           ZRUSValuationOptions options)
{
    // Only the default view is cached. A request with another cost type or any valuation option
    // set always goes to the gateway and leaves the stored summary alone.
    const bool plain = costType == 0 && options == ZRUSValuationOptions{};
    QJsonObject params = baseParams({});
    params.insert(QStringLiteral("costType"), costType);
    insertValuation(params, options);
    // This lookup is for the log line only; cachedQuery() repeats it to give the answer.
    if (useCache && plain && isReady() && m_cache->find<ZRAssetSummary>(params))
        ZRLOG_INFO(Trade, "[trade] fetchAssetSummary: cache hit");
    cachedQuery<ZRAssetSummary>(kAssetsSummaryPath, params, useCache, plain, std::move(callback),
                                objectReader(&zrReadAssetSummary), [](bool ok, const ZRAssetSummary &s) {
                                    ZRLOG_INFO(Trade,
                                               "[trade] fetchAssetSummary: ok={}, HKD={}, USD={}, CNH={}, "
                                               "todayPL_HKD={}, bd(univ/opt/va)={}/{}/{}",
                                               ok, s.totalAssets.HKD, s.totalAssets.USD, s.totalAssets.CNH,
                                               s.todayProfitLoss.HKD, s.breakdown.universal.totalAssets.HKD,
                                               s.breakdown.option.totalAssets.USD,
                                               s.breakdown.virtualAssets.totalAssets.USD);
                                });
}

void ZRTradeDataService::fetchTotalAssets(Callback<ZRTotalAssets> callback, bool useCache)
{
    QJsonObject params = baseParams({});
    insertValuation(params, {});
    // Names the same default account that baseParams() has already put in as "subAccountId";
    // without any account both keys are missing.
    if (const std::optional<ZRUserAccount> account = defaultTradeAccount(userInfo()))
        insertText(params, "applyAccountId", account->subAcctId);
    cachedQuery<ZRTotalAssets>(kTotalAssetsPath, params, useCache, true, std::move(callback),
                               objectReader(&zrReadTotalAssets), [](bool ok, const ZRTotalAssets &t) {
                                   ZRLOG_INFO(Trade, "[trade] fetchTotalAssets: ok={}, USD={}, HKD={}, CNH={}", ok,
                                              t.totalAssets.USD, t.totalAssets.HKD, t.totalAssets.CNH);
                               });
}

void ZRTradeDataService::fetchAssetsDetail(Callback<ZRAssetsDetail> callback, int32_t tableType,
                                           const std::string &marketGroup, int32_t pageType, bool useCache,
                                           const std::string &subAccountId, int32_t costType,
                                           ZRUSValuationOptions options)
{
    // The page type is deliberately absent from this test: the cache keeps a separate slot for
    // each one, so plain requests for page types 1 and 2 can both stay stored.
    const bool plain = costType == 0 && subAccountId.empty() && options == ZRUSValuationOptions{} && tableType == 0
                       && marketGroup.empty();
    QJsonObject params = baseParams(subAccountId);
    if (tableType != 0)
        params.insert(QStringLiteral("tableType"), tableType);
    insertValuation(params, options);
    params.insert(QStringLiteral("costType"), costType);
    insertTextIfAny(params, "marketGroup", marketGroup);
    params.insert(QStringLiteral("pageType"), pageType);
    // Started just before the request and copied into the log function, so the logged time covers
    // the round trip and the parsing of the reply.
    QElapsedTimer elapsed;
    elapsed.start();
    cachedQuery<ZRAssetsDetail>(
        kAssetsDetailPath, params, useCache, plain, std::move(callback), objectReader(&zrReadAssetsDetail),
        [pageType, costType, options, elapsed](bool ok, const ZRAssetsDetail &d) {
            ZRLOG_INFO(Trade,
                       "[trade] fetchAssetsDetail: ok={}, pageType={}, costType={}, usPre={}, usPost={}, usNight={}, "
                       "elapsedMs={}, acctType={}, totalHKD={}, hkHold={}, usHold={}, aHold={}",
                       ok, pageType, costType, options.useUSPre, options.useUSPost, options.useUSNight,
                       elapsed.elapsed(), d.accountType, d.viewTotalAssets.HKD, d.positions.groupHK.holdings.size(),
                       d.positions.groupUS.holdings.size(), d.positions.groupA.holdings.size());
        });
}

void ZRTradeDataService::fetchAssetsCurrencies(Callback<std::vector<ZRCurrencyItem>> callback, bool useCache)
{
    cachedQuery<std::vector<ZRCurrencyItem>>(
        kAssetsCurrenciesPath, baseParams({}), useCache, true, std::move(callback),
        [](const QJsonValue &result) {
            // The result type is a bare vector, so the rows are taken straight from "list" and no
            // page totals are kept.
            return zrJsonRows<ZRCurrencyItem>(result.toObject(), "list", &zrReadCurrencyItem);
        },
        [](bool ok, const std::vector<ZRCurrencyItem> &rows) {
            ZRLOG_INFO(Trade, "[trade] fetchAssetsCurrencies: ok={}, rows={}", ok, rows.size());
        });
}

// The date range, algorithm and time type are all part of the compared parameters, and there is
// one slot for all of them. Asking for a week, then a month, then the same week again sends three
// requests even with useCache set.
void ZRTradeDataService::fetchProfitLossTrend(Callback<ZRProfitLossTrend> callback, const std::string &fromDate,
                                              const std::string &toDate, bool useCache, int32_t algorithmType,
                                              const std::string &timeType)
{
    QJsonObject params = baseParams({});
    insertValuation(params, {}, "notUse");
    insertText(params, "fromDate", fromDate);
    insertText(params, "toDate", toDate);
    params.insert(QStringLiteral("algorithmType"), algorithmType);
    insertText(params, "timeType", timeType);
    cachedQuery<ZRProfitLossTrend>(kProfitLossTrendPath, params, useCache, true, std::move(callback),
                                   objectReader(&zrReadProfitLossTrend), [](bool ok, const ZRProfitLossTrend &t) {
                                       ZRLOG_INFO(Trade, "[trade] fetchProfitLossTrend: ok={}, points={}", ok,
                                                  t.records.size());
                                   });
}

void ZRTradeDataService::fetchTodayStatistics(Callback<ZRTodayStatistics> callback, bool useCache,
                                              const std::string &market)
{
    QJsonObject params = baseParams({});
    insertValuation(params, {});
    // Without a market the key is absent, so the figures for all markets and those for one market
    // never answer for each other, although they share one slot.
    insertTextIfAny(params, "market", market);
    cachedQuery<ZRTodayStatistics>(kTodayStatisticsPath, params, useCache, true, std::move(callback),
                                   objectReader(&zrReadTodayStatistics), [](bool ok, const ZRTodayStatistics &t) {
                                       ZRLOG_INFO(Trade,
                                                  "[trade] fetchTodayStatistics: ok={}, date={}, todayPL={}, "
                                                  "filledAmt={}",
                                                  ok, t.date, t.todayProfitLoss, t.todayFilledAmount);
                                   });
}

void ZRTradeDataService::fetchWithdrawalBalance(Callback<ZRWithdrawalBalance> callback, const std::string &currency,
                                                bool useCache)
{
    QJsonObject params = baseParams({});
    insertValuation(params, {}, "notUse");
    // Sent even when empty. The currency belongs to the compared parameters, so a balance stored
    // for one currency is not returned for another.
    insertText(params, "currency", currency);
    cachedQuery<ZRWithdrawalBalance>(kWithdrawalBalancePath, params, useCache, true, std::move(callback),
                                     objectReader(&zrReadWithdrawalBalance), [](bool ok, const ZRWithdrawalBalance &w) {
                                         ZRLOG_INFO(Trade,
                                                    "[trade] fetchWithdrawalBalance: ok={}, ccy={}, "
                                                    "summaryWithdraw={}",
                                                    ok, w.currency, w.summaryWithdrawBalance);
                                     });
}

void ZRTradeDataService::fetchHoldings(Callback<ZRListBase<ZRHoldPosition>> callback, bool useCache,
                                       const Markets &markets, const std::vector<int32_t> &productTypes, int32_t start,
                                       int32_t count, int32_t costType, ZRUSValuationOptions options)
{
    // Start 0 with count 999 is the form that counts as the whole list. A request for 20 rows, or
    // one with a market filter, is neither looked up nor stored and so leaves the stored list in
    // place.
    const bool plain = markets.empty() && productTypes.empty() && start == 0 && count == 999 && costType == 0
                       && options == ZRUSValuationOptions{};
    QJsonObject params = baseParams({});
    params.insert(QStringLiteral("start"), start);
    params.insert(QStringLiteral("count"), count);
    params.insert(QStringLiteral("costType"), costType);
    insertValuation(params, options);
    if (!markets.empty())
        params.insert(QStringLiteral("market"), textArray(markets));
    if (!productTypes.empty())
        params.insert(QStringLiteral("productTypes"), numberArray(productTypes));
    // As in fetchAssetSummary(), this extra lookup only writes a log line; the answer comes from
    // cachedQuery().
    if (useCache && plain && isReady() && m_cache->find<ZRListBase<ZRHoldPosition>>(params))
        ZRLOG_INFO(Trade, "[trade] fetchHoldings: cache hit");
    QElapsedTimer elapsed;
    elapsed.start();
    cachedQuery<ZRListBase<ZRHoldPosition>>(
        kHoldingsPath, params, useCache, plain, std::move(callback), pageReader(&zrReadHoldPosition),
        [costType, options, elapsed](bool ok, const ZRListBase<ZRHoldPosition> &page) {
            ZRLOG_INFO(Trade,
                       "[trade] fetchHoldings: ok={}, costType={}, usPre={}, usPost={}, usNight={}, elapsedMs={}, "
                       "total={}, rows={}, first={}",
                       ok, costType, options.useUSPre, options.useUSPost, options.useUSNight, elapsed.elapsed(),
                       page.total, page.list.size(), firstCode(page.list));
        });
}

// Asks for a single page with a count of 999 at cost type 0. Unlike in fetchHoldings(), filters do
// not rule out caching: they are part of the compared parameters, so a filtered reply answers only
// the same filter, but it does replace the stored entry.
void ZRTradeDataService::fetchHoldingsCombosMode(Callback<ZRListBase<ZRComboHold>> callback, const Markets &markets,
                                                 const std::vector<int32_t> &productTypes, bool useCache)
{
    QJsonObject params = baseParams({});
    if (!markets.empty())
        params.insert(QStringLiteral("market"), textArray(markets));
    params.insert(QStringLiteral("start"), 0);
    params.insert(QStringLiteral("count"), 999);
    params.insert(QStringLiteral("costType"), 0);
    if (!productTypes.empty())
        params.insert(QStringLiteral("productTypes"), numberArray(productTypes));
    insertValuation(params, {});
    cachedQuery<ZRListBase<ZRComboHold>>(kCombosModePath, params, useCache, true, std::move(callback),
                                         pageReader(&zrReadComboHold), [](bool ok, const ZRListBase<ZRComboHold> &p) {
                                             ZRLOG_INFO(Trade,
                                                        "[trade] fetchHoldingsCombosMode: ok={}, total={}, rows={}",
                                                        ok, p.total, p.list.size());
                                         });
}

void ZRTradeDataService::fetchSimpleHoldings(Callback<ZRListBase<ZRSimpleHolding>> callback, bool useCache)
{
    QJsonObject params = baseParams({});
    // This query takes the account as an array, here with one element. If the user has no accounts
    // the key is left out instead of being sent as an empty array.
    if (const std::optional<ZRUserAccount> account = defaultTradeAccount(userInfo()))
        params.insert(QStringLiteral("applyAccountIds"), QJsonArray{QString::fromStdString(account->subAcctId)});
    cachedQuery<ZRListBase<ZRSimpleHolding>>(kSimpleHoldingsPath, params, useCache, true, std::move(callback),
                                             pageReader(&zrReadSimpleHolding),
                                             [](bool ok, const ZRListBase<ZRSimpleHolding> &p) {
                                                 ZRLOG_INFO(Trade,
                                                            "[trade] fetchSimpleHoldings: ok={}, total={}, rows={}",
                                                            ok, p.total, p.list.size());
                                             });
}

void ZRTradeDataService::fetchRecentStocks(Callback<std::vector<ZRRecentStock>> callback, bool useCache,
                                           int32_t count)
{
    QJsonObject params = baseParams({});
    // The count is compared as well, so a stored reply for 10 stocks does not answer a request for
    // 5.
    params.insert(QStringLiteral("count"), count);
    cachedQuery<std::vector<ZRRecentStock>>(
        kRecentStocksPath, params, useCache, true, std::move(callback),
        [](const QJsonValue &result) { return zrJsonRows<ZRRecentStock>(result.toObject(), "list", &zrReadRecentStock); },
        [](bool ok, const std::vector<ZRRecentStock> &rows) {
            ZRLOG_INFO(Trade, "[trade] fetchRecentStocks: ok={}, rows={}", ok, rows.size());
        });
}

void ZRTradeDataService::fetchCashFlow(Callback<ZRCashFlowResult> callback, const std::string &fromDate,
                                       const std::string &toDate, int32_t flowType, int32_t direction,
                                       const std::string &groupBy, bool useCache, int32_t subFlowType,
                                       const std::string &sortBy, const std::string &currency,
                                       const std::string &stockCode, const std::string &marketCode)
{
    QJsonObject params = baseParams({});
    // Both dates are always sent, even when empty, whereas the filters after them appear only when
    // set. Two calls that differ only in an unset filter, such as flow type 0 and -1, therefore
    // build the same parameters and share a cached reply.
    insertText(params, "fromDate", fromDate);
    insertText(params, "toDate", toDate);
    insertTextIfAny(params, "groupBy", groupBy);
    insertPositive(params, "flowType", flowType);
    insertPositive(params, "subFlowType", subFlowType);
    insertPositive(params, "direction", direction);
    insertTextIfAny(params, "sortBy", sortBy);
    insertTextIfAny(params, "currency", currency);
    insertTextIfAny(params, "stockCode", stockCode);
    insertTextIfAny(params, "marketCode", marketCode);
    cachedQuery<ZRCashFlowResult>(kCashFlowPath, params, useCache, true, std::move(callback),
                                  objectReader(&zrReadCashFlowResult), [](bool ok, const ZRCashFlowResult &r) {
                                      // Rows are nested in groups, so they are added up for the
                                      // log: two records with 3 and 4 rows give groups=2, rows=7.
                                      size_t rows = 0;
                                      for (const ZRCashFlowRecord &record : r.records)
                                          rows += record.list.size();
                                      ZRLOG_INFO(Trade, "[trade] fetchCashFlow: ok={}, groups={}, rows={}", ok,
                                                 r.records.size(), rows);
                                  });
}

void ZRTradeDataService::fetchCashFlowTypeList(Callback<ZRCashFlowTypeListResult> callback, bool useCache)
{
    // The option lists are the account's, not the user's: no "uin".
    QJsonObject params = baseParams({});
    // Removed before the cache is consulted, so the stored lists are matched by the account ids
    // alone.
    params.remove(QStringLiteral("uin"));
    cachedQuery<ZRCashFlowTypeListResult>(kCashFlowTypeListPath, params, useCache, true, std::move(callback),
                                          objectReader(&zrReadCashFlowTypeListResult),
                                          [](bool ok, const ZRCashFlowTypeListResult &r) {
                                              ZRLOG_INFO(Trade, "[trade] fetchCashFlowTypeList: ok={}, types={}", ok,
                                                         r.flowTypeList.size());
                                          });
}

void ZRTradeDataService::fetchCashStatistics(Callback<ZRCashStatistics> callback, const std::string &queryAccountId,
                                             bool useCache)
{
    QJsonObject params = baseParams({});
    // The account asked about travels under its own key; the ids from baseParams() still name the
    // default account.
    insertText(params, "queryAccountId", queryAccountId);
    cachedQuery<ZRCashStatistics>(kCashStatisticsPath, params, useCache, true, std::move(callback),
                                  objectReader(&zrReadCashStatistics), [](bool ok, const ZRCashStatistics &s) {
                                      ZRLOG_INFO(Trade, "[trade] fetchCashStatistics: ok={}, subAcct={}, netInHKD={}",
                                                 ok, zr::maskSecret(s.subAccountId), s.totalCashNetDepositAmountHKD);
                                  });
}

// Sends one wealth order request for exactly the given query. The single-page, all-pages and
// per-type paths all come through here, and since readyQuery() tests readiness for each page, a
// logout between two pages ends in a failed answer.
void ZRTradeDataService::issueAccountOrdersPage(const ZRAccountOrderQuery &q, Callback<ZRAccountOrderResult> callback)
{
    QJsonObject params = baseParams({});
    params.insert(QStringLiteral("start"), q.start);
    params.insert(QStringLiteral("count"), q.count);
    if (!q.productTypes.empty())
        params.insert(QStringLiteral("productTypes"), numberArray(q.productTypes));
    insertTextIfAny(params, "fromDate", q.fromDate);
    insertTextIfAny(params, "toDate", q.toDate);
    // Carries three states: a negative value leaves the key out, 0 sends false and a positive
    // value sends true.
    if (q.within24Hours >= 0)
        params.insert(QStringLiteral("within24Hours"), q.within24Hours != 0);
    if (!q.orderStatus.empty())
        params.insert(QStringLiteral("orderStatus"), numberArray(q.orderStatus));
    readyQuery<ZRAccountOrderResult>(kWealthOrderListPath, params, std::move(callback),
                                      objectReader(&zrReadAccountOrderResult),
                                      [](bool ok, const ZRAccountOrderResult &page) {
                                          ZRLOG_INFO(Trade, "[trade] fetchAccountOrders: ok={}, total={}, rows={}", ok,
                                                     page.total, page.list.size());
                                      });
}

// Requests one page and checks whether the gateway honoured a query for several product types. The
// allPages flag does not influence this request; it is passed on to tell the per-type fallback how
// much to fetch.
void ZRTradeDataService::accountOrdersPage(const ZRAccountOrderQuery &query, bool allPages,
                                           Callback<ZRAccountOrderResult> callback)
{
    std::weak_ptr<int> alive = m_alive;
    issueAccountOrdersPage(query, [this, alive, query, allPages, callback = std::move(callback)](
                                      bool ok, const ZRAccountOrderResult &page) {
        // Also true for an empty list, which is why emptiness is tested separately below;
        // otherwise a reply without rows would set off the fallback.
        const auto oneType = [&page] {
            for (const ZRAccountOrder &row : page.list)
                if (row.productType != page.list.front().productType)
                    return false;
            return true;
        };
        // The gateway answered several product types with the rows of one:
        // take it to have ignored the others and ask type by type.
        if (ok && !alive.expired() && query.productTypes.size() >= 2 && !page.list.empty() && oneType()) {
            ZRLOG_WARN(Trade,
                       "[trade] fetchAccountOrders: multi productTypes collapsed (asked={}, got={}), fallback per-type",
                       query.productTypes.size(), page.list.front().productType);
            // The collapsed page is discarded and its type is asked for again along with the
            // others. The callback is handed on uncalled, so the caller still gets one answer.
            accountOrdersPerType(query, allPages, callback);
            return;
        }
        if (callback)
            callback(ok, page);
    });
}

// Asks for the product types one after another, not in parallel, and answers once at the end. The
// step function is run once to begin and again after each type's answer, until all types are in or
// one of them fails.
void ZRTradeDataService::accountOrdersPerType(const ZRAccountOrderQuery &query, bool allPages,
                                              Callback<ZRAccountOrderResult> callback)
{
    // State shared by the steps of one fallback. "answers" gains one entry for each finished type,
    // so its size is also the index of the next type to ask for. The callback is moved out when
    // the run ends.
    struct Run
    {
        ZRAccountOrderQuery query;
        bool allPages = false;
        Callback<ZRAccountOrderResult> callback;
        std::vector<ZRAccountOrderResult> answers;
        std::function<void()> step;
    };
    using Loop = ZRTradePanelPagination<ZRAccountOrderResult>;
    auto run = std::make_shared<Run>(Run{query, allPages, std::move(callback), {}, {}});
    std::weak_ptr<int> alive = m_alive;
    // The step may hold the run only weakly. A strong pointer inside run->step would make the run
    // own itself and it would never be freed; the reply handlers hold the strong one instead.
    std::weak_ptr<Run> weakRun = run;
    // Each answer of a type runs the next step; the run owns itself through
    // the pending request until it ends.
    run->step = [this, alive, weakRun] {
        const std::shared_ptr<Run> run = weakRun.lock();
        if (!run || alive.expired())
            return;
        // With two types, no answers asks for the first, one answer asks for the second, and two
        // answers skip the request and go on to the merge.
        const size_t i = run->answers.size();
        if (i < run->query.productTypes.size()) {
            // The copy keeps the dates, statuses and other filters and narrows only the product
            // types, to one entry. A list with one type cannot be collapsed, so these requests
            // skip the check in accountOrdersPage().
            ZRAccountOrderQuery one = run->query;
            one.productTypes = {run->query.productTypes[i]};
            auto reply = [run](bool ok, const ZRAccountOrderResult &page) {
                if (!ok) {
                    // A type left out would pass a partial list off as complete.
                    ZRLOG_WARN(Trade, "[trade] fetchAccountOrders(per-type): type {} failed, no result",
                               run->query.productTypes[run->answers.size()]);
                    // The callback is taken out and the step cleared before the call, so the run
                    // is already over if the callback starts another query.
                    const auto callback = std::move(run->callback);
                    run->step = nullptr;
                    if (callback)
                        callback(false, ZRAccountOrderResult{});
                    return;
                }
                run->answers.push_back(page);
                // A copy is called because the last step sets run->step to nullptr, which would
                // otherwise destroy the function object while it is still executing.
                const auto step = run->step;
                step();
            };
            // For all pages, each type gets a pagination loop of its own, and "reply" receives
            // that loop's result, so the step logic stays the same in both modes.
            if (run->allPages) {
                one.start = 0;
                Loop::start(
                    [this, alive, one](int32_t start, int32_t count, Loop::PageCallback pageReply) {
                        if (alive.expired())
                            return;
                        ZRAccountOrderQuery page = one;
                        page.start = start;
                        page.count = count;
                        issueAccountOrdersPage(page, std::move(pageReply));
                    },
                    std::move(reply));
            } else {
                // The caller's start and count apply to each type separately: with count 20 and
                // three types that return 20 rows each, the merged answer has 60 rows.
                issueAccountOrdersPage(one, std::move(reply));
            }
            return;
        }
        ZRAccountOrderResult merged;
        for (const ZRAccountOrderResult &answer : run->answers) {
            // Totals are added across the types, so 12 orders of one and 5 of another report 17,
            // even if fewer rows were fetched.
            merged.total += answer.total;
            merged.list.insert(merged.list.end(), answer.list.begin(), answer.list.end());
        }
        // Each answer is only one type's rows, so the joined list has to be ordered again. The
        // stable sort keeps orders with equal submit times in the sequence of the query's product
        // types.
        std::stable_sort(merged.list.begin(), merged.list.end(),
                         [](const ZRAccountOrder &a, const ZRAccountOrder &b) { return a.submitTime > b.submitTime; });
        merged.count = int32_t(merged.list.size());
        ZRLOG_INFO(Trade, "[trade] fetchAccountOrders(per-type): types={}, rows={}", run->query.productTypes.size(),
                   merged.list.size());
        // Ends the run in the same order as after a failure: callback out, step cleared, then the
        // call.
        const auto callback = std::move(run->callback);
        run->step = nullptr;
        if (callback)
            callback(true, merged);
    };
    // Called through a copy for the same reason as in the reply handler: a refused request answers
    // inside the call and clears run->step while this step is still running.
    const auto step = run->step;
    step();
}

void ZRTradeDataService::fetchAccountOrders(Callback<ZRAccountOrderResult> callback, const ZRAccountOrderQuery &query)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    accountOrdersPage(query, false, std::move(callback));
}

void ZRTradeDataService::fetchAccountOrders(Callback<ZRAccountOrderResult> callback, int32_t productType,
                                            int32_t start, int32_t count)
{
    ZRAccountOrderQuery query;
    // A type of 0 or less leaves the list empty, so no type filter is sent. With at most one type
    // in the query, the per-type fallback cannot be set off from here.
    if (productType > 0)
        query.productTypes = {productType};
    query.start = start;
    query.count = count;
    fetchAccountOrders(std::move(callback), query);
}

void ZRTradeDataService::fetchAccountOrdersAll(Callback<ZRAccountOrderResult> callback,
                                               const ZRAccountOrderQuery &query)
{
    if (!isReady()) {
        if (callback)
            callback(false, {});
        return;
    }
    // The first page decides: a gateway that collapses the product types is
    // asked for every page of each type at once; otherwise the later pages of
    // the same query follow by their offsets.
    using Loop = ZRTradePanelPagination<ZRAccountOrderResult>;
    std::weak_ptr<int> alive = m_alive;
    Loop::start(
        [this, alive, query](int32_t start, int32_t count, Loop::PageCallback reply) {
            if (alive.expired())
                return;
            ZRAccountOrderQuery page = query;
            page.start = start;
            page.count = count;
            // Only the first page goes through the collapse check. If it falls back, the merged
            // answer already contains every page of each type. A later page may rightly hold rows
            // of a single type, so it is requested directly.
            if (start == 0)
                accountOrdersPage(page, true, std::move(reply));
            else
                issueAccountOrdersPage(page, std::move(reply));
        },
        std::move(callback));
}

void ZRTradeDataService::fetchAccountOrderCount(Callback<ZRAccountOrderCount> callback, bool /*useCache*/)
{
    QJsonObject params = baseParams({});
    params.insert(QStringLiteral("start"), 0);
    params.insert(QStringLiteral("count"), 20);
    readyQuery<ZRAccountOrderCount>(kWealthOrderCountPath, params, std::move(callback),
                                     objectReader(&zrReadAccountOrderCount), [](bool ok, const ZRAccountOrderCount &c) {
                                         ZRLOG_INFO(Trade, "[trade] fetchAccountOrderCount: ok={}, total={}, statuses={}",
                                                    ok, c.total, c.statusCounts.size());
                                     });
}

void ZRTradeDataService::fetchAccountOrderDetail(Callback<ZRAccountOrder> callback, const std::string &orderId,
                                                 const std::string &orderNumber)
{
    // Comes before the readiness test in readyQuery(), so a call without any identifier is refused
    // without building a request. If both are given, both are sent.
    if (orderId.empty() && orderNumber.empty()) {
        if (callback)
            callback(false, {});
        return;
    }
    QJsonObject params = baseParams({});
    insertTextIfAny(params, "orderId", orderId);
    insertTextIfAny(params, "orderNumber", orderNumber);
    readyQuery<ZRAccountOrder>(kWealthOrderDetailPath, params, std::move(callback),
                                objectReader(&zrReadAccountOrder), [orderId](bool ok, const ZRAccountOrder &o) {
                                    ZRLOG_INFO(Trade,
                                               "[trade] fetchAccountOrderDetail: ok={}, orderId='{}', "
                                               "hasCancelBefore={}",
                                               ok, orderId, !o.cancelBeforeTime.empty());
                                });
}

// The cast gives null when no service is published and also when the published one is of another
// class; in both cases nothing happens. A service published later is not told of this login, so it
// has to exist before the call.
void notifyTradeDataLogin()
{
    if (auto *service = dynamic_cast<ZRTradeDataService *>(IZRTradeDataService::instance()))
        service->onLogin();
}

// Reaches the service in the same way as the login notice and is likewise ignored when there is
// none of this class.
void notifyTradeDataLogout()
{
    if (auto *service = dynamic_cast<ZRTradeDataService *>(IZRTradeDataService::instance()))
        service->onLogout();
}
