// Request operations of ZRQuoteDataService: cache first where the data is
// kept, else one call of the market-API client; the broker-name table.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"
#include "ZRBizData/Quote/Http/ZRQuotePathSlots.h"
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <algorithm>

namespace {

// Every entry of the list from the cache, in list order; nothing when one is missing.
template <typename T, typename Lookup>
std::optional<QList<T>> allCached(const QStringList &keys, Lookup lookup, qsizetype *missing)
{
    QList<T> hits;
    *missing = 0;
    for (const QString &key : keys) {
        if (std::optional<T> value = lookup(key))
            hits.append(*value);
        else
            ++*missing;
    }
    if (*missing > 0)
        return std::nullopt;
    return hits;
}

} // namespace

void ZRQuoteDataService::requestQuote(const Codes &codes, QuotesCallback callback, bool force)
{
    if (force) {
        ZRLOG_INFO(Quote, "requestQuote forceRefresh, {} codes", codes.size());
    } else {
        qsizetype missing = 0;
        auto hits = allCached<ZRQuoteTick>(codes, [this](const QString &c) { return m_cache->getQuote(c); }, &missing);
        if (hits) {
            ZRLOG_INFO(Quote, "requestQuote cache hit, {} codes", codes.size());
            callback(true, std::move(*hits));
            return;
        }
        ZRLOG_INFO(Quote, "requestQuote cache partial, missing={}", missing);
    }
    m_http->fetchQuote(codes, std::move(callback));
}

void ZRQuoteDataService::requestBriefQuote(const Codes &codes, BriefQuotesCallback callback, bool force)
{
    if (!force) {
        qsizetype missing = 0;
        auto hits =
            allCached<ZRBriefQuote>(codes, [this](const QString &c) { return m_cache->getBriefQuote(c); }, &missing);
        if (hits) {
            callback(true, std::move(*hits));
            return;
        }
    }
    m_http->fetchBriefQuote(codes, std::move(callback));
}

void ZRQuoteDataService::requestMarketStatus(const Codes &markets, StatusesCallback callback, bool force)
{
    if (!force) {
        qsizetype missing = 0;
        auto hits = allCached<ZRMarketStatus>(
            markets, [this](const QString &m) { return m_cache->getMarketStatus(m); }, &missing);
        if (hits) {
            callback(true, std::move(*hits));
            return;
        }
    }
    m_http->fetchMarketStatus(markets, [this, callback = std::move(callback)](bool ok, QList<ZRMarketStatus> list) {
        if (ok) {
            // A changed session is announced as such.
            for (const ZRMarketStatus &status : std::as_const(list))
                m_push->onMarketStatusWritten(status.market);
        }
        callback(ok, std::move(list));
    });
}

void ZRQuoteDataService::requestOrderbook(const QString &code, OrderbookCallback callback, bool force)
{
    if (!force) {
        if (std::optional<ZROrderbook> book = m_cache->getOrderbook(code)) {
            callback(true, std::move(*book));
            return;
        }
    }
    m_http->fetchOrderbook(code, std::move(callback));
}

void ZRQuoteDataService::requestDeepOrderbook(const QString &code, int depth, OrderbookCallback callback)
{
    if (std::optional<ZROrderbook> book = m_cache->getOrderbook(code)) {
        if (std::max(book->buyOrders.size(), book->sellOrders.size()) >= depth) {
            callback(true, std::move(*book));
            return;
        }
    }
    m_http->fetchDeepOrderbook(code, depth, std::move(callback));
}

void ZRQuoteDataService::requestBrokerQueue(const QString &code, BrokerQueueCallback callback, bool force)
{
    if (!force) {
        if (std::optional<ZRBrokerQueue> queue = m_cache->getBrokerQueue(code)) {
            callback(true, std::move(*queue));
            return;
        }
    }
    m_http->fetchBrokerQueue(code, std::move(callback));
}

void ZRQuoteDataService::requestTick(const QString &code, int count, TicksCallback callback, bool force)
{
    if (!force) {
        QList<ZRTradeDetail> ticks = m_cache->getTicks(code, count);
        if (!ticks.isEmpty()) {
            callback(true, std::move(ticks));
            return;
        }
    }
    // The first page of the day's intraday ticks.
    m_http->fetchTick(code, QString(), count, ZRMinutePeriod::Intraday,
                      [callback = std::move(callback)](bool ok, ZRTickPage page) {
                          callback(ok, ok ? std::move(page.ticks) : QList<ZRTradeDetail>());
                      });
}

void ZRQuoteDataService::requestTickPage(const QString &code, const QString &cursor, int count,
                                         ZRMinutePeriod period, TickPageCallback callback)
{
    m_http->fetchTick(code, cursor, count, period, std::move(callback));
}

void ZRQuoteDataService::requestMinute(const QString &code, const QString &ts, int num, MinutesCallback callback)
{
    m_http->fetchMinute(code, num, std::move(callback), ts);
}

void ZRQuoteDataService::requestMinuteCached(const QString &code, int num, MinutesCallback callback, bool force)
{
    if (!force) {
        // The whole cached series: `num` only sizes a request.
        QList<ZRMinuteData> points = m_cache->getMinute(code);
        if (!points.isEmpty()) {
            callback(true, std::move(points));
            return;
        }
    }
    m_http->fetchMinute(code, num, std::move(callback));
}

void ZRQuoteDataService::requestDayMinute(const QString &code, DayMinuteCallback callback, int num,
                                          const QString &ts)
{
    m_http->fetchDayMinute(code, num, std::move(callback), ts);
}

void ZRQuoteDataService::requestDayMinutes(const QString &code, DayMinutesCallback callback, int num,
                                           const QString &ts)
{
    m_http->fetchDayMinutes(code, num, std::move(callback), ts);
}

void ZRQuoteDataService::requestGroupQuote(const QString &code, GroupQuoteCallback callback, bool)
{
    m_http->fetchGroupQuote(code, [this, code, callback = std::move(callback)](bool ok, ZRGroupQuote group) {
        // The reply filled the broker cache: broker views re-read it.
        if (ok && (!group.brokerList.buyBrokers.isEmpty() || !group.brokerList.sellBrokers.isEmpty()))
            announce(QStringLiteral("bq"), {code});
        callback(ok, std::move(group));
    });
}

void ZRQuoteDataService::requestPrePostRank(const QString &listCode, const QString &sortField, int start, int count,
                                            QuotesCallback callback)
{
    m_http->fetchPrePostRank(listCode, sortField, start, count, std::move(callback));
}

void ZRQuoteDataService::requestNightRank(const QString &sortField, int start, int count, QuotesCallback callback)
{
    m_http->fetchNightRank(sortField, start, count, std::move(callback));
}

void ZRQuoteDataService::requestOptionRank(const QString &rankType, int start, int count, QuotesCallback callback)
{
    m_http->fetchOptionRank(rankType, start, count, std::move(callback));
}

void ZRQuoteDataService::requestOptionChain(const QString &targetCode, QuotesCallback callback)
{
    m_http->fetchOptionChain(targetCode, std::move(callback));
}

void ZRQuoteDataService::requestWarrantList(const QString &code, QuotesCallback callback)
{
    m_http->fetchWarrantList(code, std::move(callback));
}

void ZRQuoteDataService::requestRelatedQuote(const Codes &codes, const QString &type, QuotesCallback callback)
{
    m_http->fetchRelatedQuote(codes, type, std::move(callback));
}

void ZRQuoteDataService::requestUpDown(const QString &code, UpDownCallback callback)
{
    m_http->fetchUpDown(code, std::move(callback));
}

void ZRQuoteDataService::requestSecuStatus(const QString &code, StatusCallback callback)
{
    m_http->fetchSecuStatus(code, std::move(callback));
}

void ZRQuoteDataService::requestSecuRealTime(const QString &code, RealTimeCallback callback)
{
    m_http->fetchSecuRealTime(code, std::move(callback));
}

void ZRQuoteDataService::requestSparkline(const Codes &codes, const QString &ts, QuotesCallback callback)
{
    m_http->fetchSparkline(codes, ts, std::move(callback));
}

void ZRQuoteDataService::requestOptionQuote(const Codes &codes, QuotesCallback callback)
{
    m_http->fetchOptionQuote(codes, std::move(callback));
}

void ZRQuoteDataService::requestOptionMarketOverview(JsonCallback callback)
{
    m_http->fetchOptionMarketOverview(std::move(callback));
}

void ZRQuoteDataService::requestOptionExpiryRank(const QJsonObject &params, QuotesCallback callback)
{
    m_http->fetchOptionExpiryRank(params, std::move(callback));
}

void ZRQuoteDataService::requestOptionTickAnomaly(const QJsonObject &params, QuotesCallback callback)
{
    m_http->fetchOptionTickAnomaly(params, std::move(callback));
}

void ZRQuoteDataService::requestOptionMarketStatus(StatusesCallback callback)
{
    m_http->fetchOptionMarketStatus(std::move(callback));
}

void ZRQuoteDataService::requestRawGet(const QString &path, const Query &query, JsonCallback callback)
{
    m_http->fetchRawGet(path, query, std::move(callback));
}

void ZRQuoteDataService::requestRawPost(const QString &path, const QJsonObject &body, JsonCallback callback)
{
    m_http->fetchRawPost(path, body, std::move(callback), ZRQuoteHttpManager::kGetTimeoutMs);
}

void ZRQuoteDataService::requestWatchList(qint64 version, WatchListCallback callback)
{
    m_http->fetchWatchList(version, std::move(callback));
}

void ZRQuoteDataService::postWatchList(const QString &groupsText, qint64 version, VersionCallback callback)
{
    m_http->postWatchList(groupsText, version, std::move(callback));
}

QString ZRQuoteDataService::lastWatchListError() const
{
    return m_http ? m_http->lastErrorText() : QString();
}

void ZRQuoteDataService::ensureBrokerNames(DoneCallback callback)
{
    if (!m_brokerNames.isEmpty()) {
        if (callback)
            callback(true);
        return;
    }
    if (callback)
        m_brokerNameWaiters.append(std::move(callback));
    if (m_brokerNamesLoading)
        return;
    m_brokerNamesLoading = true;
    m_http->fetchBrokerNames(
        [this](bool ok, const QList<ZRBrokerNameItem> &items) { onBrokerNamesLoaded(ok, items); });
}

void ZRQuoteDataService::onBrokerNamesLoaded(bool ok, const QList<ZRBrokerNameItem> &items)
{
    m_brokerNamesLoading = false;
    if (ok) {
        for (const ZRBrokerNameItem &item : items) {
            if (!item.id.isEmpty())
                m_brokerNames.insert(item.id, item);
        }
        ZRLOG_INFO(Quote, "[broker-name] loaded {} entries", m_brokerNames.size());
    } else {
        ZRLOG_WARN(Quote, "[broker-name] load failed, names left empty (retry on next request)");
    }
    const QList<DoneCallback> waiters = std::exchange(m_brokerNameWaiters, {});
    for (const DoneCallback &waiter : waiters)
        waiter(ok);
}

QString ZRQuoteDataService::brokerName(const QString &brokerId) const
{
    if (brokerId.isEmpty())
        return QString();
    const auto it = m_brokerNames.constFind(brokerId);
    if (it == m_brokerNames.cend())
        return QString();
    // Read at every lookup: a language switch needs no reload.
    switch (IZRLang::currentLanguage()) {
    case kZRLangZhTc:
        return it->zhTc.isEmpty() ? it->zhCn : it->zhTc;
    case kZRLangEn:
        return it->en.isEmpty() ? it->zhCn : it->en;
    default:
        return it->zhCn;
    }
}

// Fixed-path requests: one table says how each becomes its request.
void ZRQuoteDataService::requestPath(int slot, const QStringList &texts, const QJsonObject &body, const Query &query,
                                     JsonCallback callback)
{
    ZRQuotePathSlots::request(*m_http, slot, {texts, body, query}, std::move(callback));
}

void ZRQuoteDataService::requestShortRatio(const QString &code, JsonCallback cb)
{
    requestPath(62, {code}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestShortCost(const QString &code, JsonCallback cb)
{
    requestPath(63, {code}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestShortPosition(const QString &code, JsonCallback cb)
{
    requestPath(64, {code}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestStockBrokerHold(const QString &code, const QString &type, JsonCallback cb)
{
    requestPath(65, {code, type}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestBrokerNames(JsonCallback cb)
{
    requestPath(66, {}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestSpreadTable(JsonCallback cb)
{
    requestPath(67, {}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestCapDist(const QString &code, JsonCallback cb)
{
    requestPath(68, {code}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestCapFlow(const QString &code, JsonCallback cb)
{
    requestPath(69, {code}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestCompanyActionReminder(const QString &code, JsonCallback cb)
{
    requestPath(70, {code}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestActionDot(const QJsonObject &body, JsonCallback cb)
{
    requestPath(71, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestGroupBriefSecu(const QString &code, JsonCallback cb)
{
    requestPath(72, {code}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestGroupBriefFund(const QString &code, JsonCallback cb)
{
    requestPath(73, {code}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestWarrantBasic(const QString &code, JsonCallback cb)
{
    requestPath(74, {code}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestHistoryMin(const QString &code, const QString &date, JsonCallback cb)
{
    requestPath(75, {code, date}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestScQuota(const QString &from, const QString &to, JsonCallback cb)
{
    requestPath(76, {from, to}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestScTurnover(const QString &from, const QString &to, JsonCallback cb)
{
    requestPath(77, {from, to}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestScCapflow(const QString &key, const QString &source, const QString &index,
                                          JsonCallback cb)
{
    requestPath(78, {key, source, index}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestScAccFlow(const QString &from, const QString &to, JsonCallback cb)
{
    requestPath(79, {from, to}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestForexPrice(const Codes &codes, JsonCallback cb)
{
    requestPath(80, codes, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestHoliday(const QJsonObject &body, JsonCallback cb)
{
    requestPath(81, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestTradestats(const QJsonObject &body, JsonCallback cb)
{
    requestPath(82, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestTradestatsItems(const QJsonObject &body, JsonCallback cb)
{
    requestPath(83, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestMarginRank(const QJsonObject &body, JsonCallback cb)
{
    requestPath(84, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestChipDist(const QJsonObject &body, JsonCallback cb)
{
    requestPath(85, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestTradeCountRank(const QString &category, JsonCallback cb)
{
    requestPath(86, {category}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestGroupQuoteRaw(const QJsonObject &body, JsonCallback cb)
{
    requestPath(87, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestRelatedQuoteRaw(const QJsonObject &body, JsonCallback cb)
{
    requestPath(88, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestOptionQuoteRaw(const QJsonObject &body, JsonCallback cb)
{
    requestPath(89, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestOptionChainRaw(const QJsonObject &body, JsonCallback cb)
{
    requestPath(90, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestWarrantListRaw(const QJsonObject &body, JsonCallback cb)
{
    requestPath(91, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestSparklineRaw(const QJsonObject &body, JsonCallback cb)
{
    requestPath(92, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestRank(const QJsonObject &body, JsonCallback cb)
{
    requestPath(93, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestOptionRankRaw(const QJsonObject &body, JsonCallback cb)
{
    requestPath(94, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestOptionExpiryRankRaw(const QJsonObject &body, JsonCallback cb)
{
    requestPath(95, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestOptionTickAnomalyRaw(const QJsonObject &body, JsonCallback cb)
{
    requestPath(96, {}, body, {}, std::move(cb));
}

void ZRQuoteDataService::requestUpDownRaw(const Query &query, JsonCallback cb)
{
    requestPath(97, {}, {}, query, std::move(cb));
}

void ZRQuoteDataService::requestSecuStatusRaw(const Query &query, JsonCallback cb)
{
    requestPath(98, {}, {}, query, std::move(cb));
}

void ZRQuoteDataService::requestOptionMarketStatusRaw(JsonCallback cb)
{
    requestPath(99, {}, {}, {}, std::move(cb));
}

void ZRQuoteDataService::requestDeepOrderbookRaw(const Query &query, JsonCallback cb)
{
    requestPath(100, {}, {}, query, std::move(cb));
}
