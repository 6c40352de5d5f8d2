#include "ZRBizData/Trade/Service/ZRTradeDataService.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"
#include "ZRBizData/Trade/Service/ZRTradeCache.h"
#include "ZRBizData/Trade/Service/ZRTradePanelPagination.h"
#include "ZRBizData/Trade/Transport/ZRTradeHttpManager.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

namespace {

constexpr int kTimeoutMs = 10000;

const char *const kOpenOrderPath = "/trade/v5/OpenOrder";
const char *const kOrderListPath = "/trade/v5/OrderList";
const char *const kOrderDetailPath = "/trade/v4/OrderDetail";
const char *const kTradeStartDatePath = "/trade/v4/TradeStartDate";
const char *const kBidAskInfoPath = "/trade/v6/BidAskInfo";
const char *const kTradingPointPath = "/trade/v5/TradingPoint";
const char *const kNoloadCouponPath = "/trade/v5/NoloadCoupon";
const char *const kOrderFillPreviewPath = "/trade/v5/OrderFillPreview";
const QLatin1String kSubAccountKey("subAccountId");

// The local calendar date of an instant; today for 0 or less.
QString localDate(int64_t epochMs)
{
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

ZRListBase<ZROrder> readOrderPage(const QJsonValue &result)
{
    ZRListBase<ZROrder> page;
    zrParseListBase(result.toObject(), page, &zrReadOrder);
    return page;
}

std::string firstId(const ZRListBase<ZROrder> &page)
{
    return page.list.empty() ? std::string() : page.list.front().orderId;
}

const ZRTradeUserInfo &emptyUserInfo()
{
    static const ZRTradeUserInfo empty;
    return empty;
}

} // namespace

ZRTradeDataService::ZRTradeDataService(std::shared_ptr<const ZRTradeUserInfo> userInfo)
    : m_userInfo(std::move(userInfo))
    , m_alive(std::make_shared<int>(0))
{
    IZRTradeDataService::setInstance(this);
    m_transport = std::make_unique<ZRTradeHttpManager>();
    m_cache = std::make_unique<ZRTradeCache>();
    ZRLOG_INFO(Trade, "[trade] ZRTradeDataService init");
}

ZRTradeDataService::~ZRTradeDataService()
{
    m_alive.reset();
    if (IZRTradeDataService::instance() == this)
        IZRTradeDataService::setInstance(nullptr);
    m_cache.reset();
    m_userInfo.reset();
    m_transport.reset(); // replies still in flight are dropped uncalled
}

void ZRTradeDataService::onLogin()
{
    ++m_sessionGeneration;
    m_loggedIn = true;
    ZRLOG_INFO(Trade, "[trade] ZRTradeDataService onLogin, trade available={}", m_transport != nullptr);
}

void ZRTradeDataService::onLogout()
{
    ++m_sessionGeneration;
    m_loggedIn = false;
    if (m_cache)
        m_cache->clear();
    ZRLOG_INFO(Trade, "[trade] ZRTradeDataService onLogout, cache cleared");
}

const ZRTradeUserInfo &ZRTradeDataService::userInfo() const
{
    return m_userInfo ? *m_userInfo : emptyUserInfo();
}

std::optional<ZRTradeUserAccount> ZRTradeDataService::defaultTradeAccount(const ZRTradeUserInfo &info)
{
    for (const ZRTradeUserAccount &a : info.accounts)
        if (a.acctStatus == 1)
            return a;
    if (!info.accounts.empty())
        return info.accounts.front();
    return std::nullopt;
}

QJsonObject ZRTradeDataService::baseParams(const std::string &subAccountId) const
{
    const ZRTradeUserInfo &info = userInfo();
    QJsonObject params{{QStringLiteral("uin"), qint64(info.uin)}};
    std::optional<ZRTradeUserAccount> row;
    if (subAccountId.empty()) {
        row = defaultTradeAccount(info);
    } else {
        for (const ZRTradeUserAccount &a : info.accounts) {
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

bool ZRTradeDataService::isTradeSessionAvailable() const
{
    return isReady() && ZRSessionManager::instance().isTradeSessionAvailable();
}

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

void ZRTradeDataService::clearCache()
{
    if (m_cache)
        m_cache->clear();
    ZRLOG_INFO(Trade, "[trade] ZRTradeDataService clearCache");
}

template <typename T>
void ZRTradeDataService::query(const char *path, const QJsonObject &params, Callback<T> callback,
                               std::function<T(const QJsonValue &)> read, std::function<void(bool, const T &)> onAnswer)
{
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
                              if (callback)
                                  callback(false, T{});
                              return;
                          }
                          const T value = ok ? read(result) : T{};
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
        if (const ZRListBase<ZROrder> *cached = m_cache->findOrders(ZRTradeCache::OpenOrders, params)) {
            ZRLOG_INFO(Trade, "[trade] fetchOpenOrders: cache hit");
            if (callback)
                callback(true, *cached);
            return;
        }
    }
    query<ZRListBase<ZROrder>>(kOpenOrderPath, params, std::move(callback), &readOrderPage,
                               [this, params](bool ok, const ZRListBase<ZROrder> &page) {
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
    std::weak_ptr<int> alive = m_alive;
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
    if (!applyAccountId.empty() && !params.contains(kSubAccountKey)) {
        if (callback)
            callback(false, {});
        return;
    }
    const std::string key =
        bidAskKey(stockCode, marketCode, orderType, price, quantity, direction, orderId, applyAccountId);
    if (useCache) {
        if (const ZRBidAskInfo *cached = m_cache->findBidAskInfo(key)) {
            if (callback)
                callback(true, *cached);
            return;
        }
    }
    params.insert(QStringLiteral("stockCode"), QString::fromStdString(stockCode));
    params.insert(QStringLiteral("marketCode"), QString::fromStdString(marketCode).toLower());
    params.insert(QStringLiteral("orderType"), orderType);
    params.insert(QStringLiteral("quantity"), QString::fromStdString(quantity));
    std::string account = applyAccountId;
    if (account.empty()) {
        if (const std::optional<ZRTradeUserAccount> row = defaultTradeAccount(userInfo()))
            account = row->subAcctId;
    }
    if (!account.empty())
        params.insert(QStringLiteral("applyAccountId"), QString::fromStdString(account));
    if (!orderId.empty())
        params.insert(QStringLiteral("orderId"), QString::fromStdString(orderId));
    if (!price.empty())
        params.insert(QStringLiteral("price"), QString::fromStdString(price));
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
    for (auto it = verified.begin(); it != verified.end(); ++it)
        params.insert(it.key(), it.value());
    query<ZROrderFillPreview>(kOrderFillPreviewPath, params, std::move(callback),
                              [](const QJsonValue &result) { return zrReadOrderFillPreview(result.toObject()); },
                              [](bool ok, const ZROrderFillPreview &preview) {
                                  ZRLOG_INFO(Trade, "[trade] fetchOrderFillPreview: ok={}, raw={}", ok,
                                             preview.rawJson);
                              });
}

void notifyTradeDataLogin()
{
    if (auto *service = dynamic_cast<ZRTradeDataService *>(IZRTradeDataService::instance()))
        service->onLogin();
}

void notifyTradeDataLogout()
{
    if (auto *service = dynamic_cast<ZRTradeDataService *>(IZRTradeDataService::instance()))
        service->onLogout();
}
