// K-line side of ZRQuoteDataService: keeps every subscribed series current.
//
// A series (code, period, adjustment) is counted per subscriber. Its first
// subscriber seeds the cache from the disk copy and plans one first fetch:
// none when the copy is current, the gap since its last bar, or the whole
// series when there is no copy or it is a day old. After that first load a
// series is polled for its newest bars, by pushes of its code (the service
// holds a "qt" subscription of its own for every code with series) or, when
// no push comes, by a fallback timer per series. One poll per series runs at
// a time; pushes that arrive meanwhile make exactly one more. Changed series
// go to disk in batches 15 s after their first change; the disk cache is kept
// under its budget. Every change is announced with the period's name as topic.
//
// Each first subscription of a series starts a new generation of it: replies
// and retries of an earlier one, once its last subscriber left, change nothing.
// A log-out or reconnect empties the push cache, buckets included: changed
// series are written first, every series gets a new generation and waits, as
// one subscribed while logged out does, for the next connect (the first
// login's, or a reconnection) to load again as on a first subscription.
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"
#include "ZRBizData/Quote/Kline/ZRKlineMerge.h"
#include "ZRBizData/Quote/Kline/ZRKlinePlan.h"
#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "ZRCore/Utils/ZRProgramDir.h"

#include <QDateTime>
#include <QTimer>

namespace {

constexpr int kFullFetchAttempts = 3;
constexpr int kRetryDelayMs = 1000;
constexpr int kFlushDelayMs = 15000;
constexpr qint64 kEvictBudgetBytes = 524288000; // 500 MiB
constexpr double kEvictRatio = 0.9;
constexpr qint64 kEvictEveryMs = 600000;

const QString kKlineQuoteTopic = QStringLiteral("qt");

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

int pollBars(ZRKlineType type)
{
    return zrKlineIsMinuteType(type) ? 10 : 2;
}

} // namespace

bool ZRQuoteDataService::isKlineSubscribed(const ZRKlineKey &key) const
{
    const auto it = m_klineSubscribers.constFind(key);
    return it != m_klineSubscribers.cend() && !it->isEmpty();
}

bool ZRQuoteDataService::isKlineGeneration(const ZRKlineKey &key, quint64 generation) const
{
    return isKlineSubscribed(key) && m_klineGenerations.value(key) == generation;
}

void ZRQuoteDataService::announceKline(const ZRKlineKey &key)
{
    announce(zrKlineTypeName(key.ktype), {key.code});
}

void ZRQuoteDataService::subscribeKline(quint64 subscriberId, const QString &code, const QList<ZRKlineType> &types,
                                        ZRAdjustType adjust)
{
    for (ZRKlineType type : types) {
        const ZRKlineKey key{code, type, adjust};
        const bool isNew = !isKlineSubscribed(key);
        m_klineSubscribers[key].insert(subscriberId);
        if (!isNew)
            continue; // later subscribers read what the first one's fetches bring

        m_klineGenerations.insert(key, ++m_klineLastGeneration);
        m_klineScheduler.addKey(key);
        syncKlineQuoteSubscription(code);
        if (m_loggedIn)
            loadKlineSeries(key);
        else
            m_klineAwaitingLoad.insert(key); // fetched with the login's headers
    }
}

void ZRQuoteDataService::loadAwaitingKlineSeries()
{
    if (!m_loggedIn)
        return;
    const QSet<ZRKlineKey> keys = std::exchange(m_klineAwaitingLoad, {});
    for (const ZRKlineKey &key : keys)
        loadKlineSeries(key);
}

void ZRQuoteDataService::loadKlineSeries(const ZRKlineKey &key)
{
    const std::optional<ZRKlineDiskRecord> record = loadKlineFromDisk(key.code, key.ktype, key.adjust);
    const int pollNum = pollBars(key.ktype);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 savedAt = record ? record->savedAtSec : 0;
    const qint64 lastBar = record && !record->data.list.isEmpty() ? record->data.list.last().time : 0;
    const ZRKlinePlan plan = zrPlanKlineFetch(record.has_value(), savedAt, lastBar, key.ktype, now, pollNum);
    ZRLOG_INFO(Quote, "[kline-cache] plan code={} ktype={} adjust={} fromDisk={} ageSec={} pollNum={} kind={} num={}",
               key.code, qint32(key.ktype), qint32(key.adjust), record.has_value(), record ? now - savedAt : 0,
               pollNum, plan.kind, plan.num);
    switch (plan.kind) {
    case ZRKlinePlan::Keep:
        ensureKlineFallbackTimer(key);
        break;
    case ZRKlinePlan::Gap:
        fetchKlineGap(key.code, key.ktype, key.adjust, plan.num);
        break;
    default:
        fetchKlineFullWithRetry(key.code, key.ktype, key.adjust, plan.num, kFullFetchAttempts);
        break;
    }
}

void ZRQuoteDataService::renewKlineGeneration(const ZRKlineKey &key)
{
    m_klineGenerations.insert(key, ++m_klineLastGeneration);
    // A poll of the old generation never finishes: its answer is dropped.
    m_klineScheduler.removeKey(key);
    m_klineScheduler.addKey(key);
}

void ZRQuoteDataService::suspendKline()
{
    // Written while the buckets are still there: the push cache, K-line
    // buckets included, is emptied next.
    flushDirtyKlineBuckets();
    qDeleteAll(m_klineFallbackTimers);
    m_klineFallbackTimers.clear();
    for (auto it = m_klineSubscribers.cbegin(); it != m_klineSubscribers.cend(); ++it) {
        if (it->isEmpty())
            continue;
        renewKlineGeneration(it.key());
        // Whether or not some other request fills its bucket meanwhile.
        m_klineAwaitingLoad.insert(it.key());
    }
}

void ZRQuoteDataService::unsubscribeKline(quint64 subscriberId, const QString &code, const QList<ZRKlineType> &types,
                                          ZRAdjustType adjust)
{
    for (ZRKlineType type : types) {
        const ZRKlineKey key{code, type, adjust};
        auto it = m_klineSubscribers.find(key);
        if (it == m_klineSubscribers.end())
            continue;
        it->remove(subscriberId);
        if (!it->isEmpty())
            continue;
        m_klineSubscribers.erase(it);
        m_klineGenerations.remove(key);
        m_klineAwaitingLoad.remove(key);
        // Written first: giving up the code's last quote subscription below
        // drops everything cached for the code, these bars included.
        if (m_klineDirty.remove(key))
            flushKlineBucket(key);
        m_klineScheduler.removeKey(key);
        syncKlineQuoteSubscription(code);
        m_klineLastFetchStart.remove(key);
        removeKlineFallbackTimer(key);
        m_cache->removeKline(code, type, adjust);
    }
}

std::optional<ZRKlineDiskRecord> ZRQuoteDataService::loadKlineFromDisk(const QString &code, ZRKlineType type,
                                                                       ZRAdjustType adjust)
{
    ensureKlineDiskStore();
    const std::optional<ZRQuoteTick> quote = m_cache->getQuote(code);
    std::optional<ZRKlineDiskRecord> record = m_klineDiskStore->loadWithMeta(code, type, adjust,
                                                                             quote ? quote->power : 0);
    if (record) {
        m_cache->setKline(code, type, adjust, record->data);
        announceKline({code, type, adjust});
    }
    return record;
}

void ZRQuoteDataService::fetchKlineFullWithRetry(const QString &code, ZRKlineType type, ZRAdjustType adjust, int num,
                                                 int attemptsLeft)
{
    const ZRKlineKey key{code, type, adjust};
    if (!isKlineSubscribed(key))
        return;
    const quint64 generation = m_klineGenerations.value(key);
    m_http->fetchKline(code, type, adjust, 0, num, [this, key, generation, num, attemptsLeft](bool ok, ZRKlineData data) {
        if (!isKlineGeneration(key, generation))
            return;
        if (ok) {
            m_cache->setKline(key.code, key.ktype, key.adjust, data);
            persistKlineFullRefresh(key.code, key.ktype, key.adjust, data);
            announceKline(key);
            ensureKlineFallbackTimer(key);
            return;
        }
        if (attemptsLeft <= 0) {
            ZRLOG_WARN(Quote, "Kline full fetch retry exhausted code={} ktype={}", key.code, qint32(key.ktype));
            ensureKlineFallbackTimer(key);
            return;
        }
        ZRPost::toMainDelay(
            &m_klineRetryContext, kRetryDelayMs,
            [this, key, generation, num, attemptsLeft] {
                if (isKlineGeneration(key, generation))
                    fetchKlineFullWithRetry(key.code, key.ktype, key.adjust, num, attemptsLeft - 1);
            },
            "kline-retry");
    });
}

void ZRQuoteDataService::fetchKlineGap(const QString &code, ZRKlineType type, ZRAdjustType adjust, int num)
{
    const ZRKlineKey key{code, type, adjust};
    const quint64 generation = m_klineGenerations.value(key);
    m_http->fetchKline(code, type, adjust, 0, num, [this, key, generation](bool ok, ZRKlineData data) {
        if (!isKlineGeneration(key, generation))
            return;
        if (ok && !data.list.isEmpty()) {
            if (!acceptKlinePower(key, data.power))
                return;
            m_cache->mergeKlineBars(key.code, key.ktype, key.adjust, data.list);
            markKlineDirty(key);
            announceKline(key);
            ensureKlineFallbackTimer(key);
            return;
        }
        ZRLOG_WARN(Quote, "Kline gap fetch failed code={} ktype={} ok={} count={}", key.code, qint32(key.ktype), ok,
                   data.list.size());
        fetchKlineFullWithRetry(key.code, key.ktype, key.adjust, ZRKlinePlan::kFullBars, kFullFetchAttempts);
    });
}

bool ZRQuoteDataService::acceptKlinePower(const ZRKlineKey &key, qint32 power)
{
    const std::optional<ZRKlineData> bucket = m_cache->getKline(key.code, key.ktype, key.adjust);
    if (power <= 0 || !bucket || bucket->power <= 0 || bucket->power == power)
        return true;
    ZRLOG_WARN(Quote, "[kline-fetch] price scale changed code={} ktype={} adjust={} power={} -> {}: full fetch",
               key.code, qint32(key.ktype), qint32(key.adjust), bucket->power, power);
    // Loading again: no poll until the whole series is back.
    removeKlineFallbackTimer(key);
    fetchKlineFullWithRetry(key.code, key.ktype, key.adjust, ZRKlinePlan::kFullBars, kFullFetchAttempts);
    return false;
}

void ZRQuoteDataService::ensureKlineFallbackTimer(const ZRKlineKey &key)
{
    if (m_klineFallbackTimers.contains(key))
        return;
    auto *timer = new QTimer;
    timer->setInterval(m_klineFallbackIntervalMs);
    QObject::connect(timer, &QTimer::timeout, [this, key] {
        if (!isKlineFetchThrottled(key, nowMs()) && m_klineScheduler.claim(key))
            startKlineFetch(key);
    });
    timer->start();
    m_klineFallbackTimers.insert(key, timer);
}

void ZRQuoteDataService::removeKlineFallbackTimer(const ZRKlineKey &key)
{
    delete m_klineFallbackTimers.take(key);
}

bool ZRQuoteDataService::isKlineFetchThrottled(const ZRKlineKey &key, qint64 now) const
{
    if (m_klineMinIntervalMs <= 0)
        return false;
    const qint64 last = m_klineLastFetchStart.value(key, 0);
    return last > 0 && now - last < m_klineMinIntervalMs;
}

void ZRQuoteDataService::startKlineFetch(const ZRKlineKey &key)
{
    QTimer *fallback = m_klineFallbackTimers.value(key);
    if (!fallback) {
        // Still loading, or gone: its first load brings the bars.
        m_klineScheduler.finish(key);
        return;
    }
    fallback->start();
    m_klineLastFetchStart.insert(key, nowMs());
    const int num = pollBars(key.ktype);
    ZRLOG_DEBUG(Quote, "[kline-fetch] code={} ktype={} adjust={} num={} pending={}", key.code, qint32(key.ktype),
                qint32(key.adjust), num, m_klineScheduler.pendingCount());
    const quint64 generation = m_klineGenerations.value(key);
    m_http->fetchKline(key.code, key.ktype, key.adjust, 0, num, [this, key, generation](bool ok, ZRKlineData data) {
        if (!isKlineGeneration(key, generation))
            return;
        m_klineScheduler.finish(key);
        if (ok && !data.list.isEmpty()) {
            const std::optional<ZRQuoteTick> quote = m_cache->getQuote(key.code);
            ZRLOG_DEBUG(Quote,
                        "[kline-fetch] echo code={} bars={} bar_ts={} bar_close={} quote_price={} quote_time={} "
                        "power={}",
                        key.code, data.list.size(), data.list.last().time, data.list.last().close,
                        quote ? quote->price : 0, quote ? quote->qtTime : 0, data.power);
            if (acceptKlinePower(key, data.power)) {
                m_cache->mergeKlineBars(key.code, key.ktype, key.adjust, data.list);
                markKlineDirty(key);
                announceKline(key);
            }
        } else {
            ZRLOG_WARN(Quote, "Kline poll empty/fail code={} ktype={} ok={} count={}", key.code, qint32(key.ktype), ok,
                       data.list.size());
        }
        pumpKlineFetch();
    });
}

void ZRQuoteDataService::pumpKlineFetch()
{
    const QList<ZRKlineKey> due = m_klineScheduler.takeDue();
    if (due.isEmpty())
        return;
    const qint64 now = nowMs();
    int sent = 0;
    for (const ZRKlineKey &key : due) {
        if (isKlineFetchThrottled(key, now)) {
            m_klineScheduler.requeue(key);
            continue;
        }
        startKlineFetch(key);
        ++sent;
    }
    if (sent > 0) {
        ZRLOG_DEBUG(Quote, "[kline-fetch] trigger=push due={} sent={} inFlight={} pending={}", due.size(), sent,
                    m_klineScheduler.inFlightCount(), m_klineScheduler.pendingCount());
    }
}

void ZRQuoteDataService::onKlineQuotePush(const QStringList &codes)
{
    if (m_klineScheduler.activeCount() == 0)
        return;
    m_klineScheduler.markDueByCodes(codes);
    pumpKlineFetch();
}

void ZRQuoteDataService::pollKlineAfterReconnect()
{
    if (m_klineScheduler.activeCount() == 0)
        return;
    // A suspended series loads again as on its first subscription; polling it
    // now would leave a chart of a few bars.
    ZRLOG_INFO(Quote, "[kline-fetch] trigger=reconnect keys={} reload={}", m_klineScheduler.activeCount(),
               m_loggedIn ? m_klineAwaitingLoad.size() : 0);
    loadAwaitingKlineSeries();
    // Series still loading have no fallback timer and are not polled.
    m_klineScheduler.markAllDue();
    pumpKlineFetch();
}

void ZRQuoteDataService::syncKlineQuoteSubscription(const QString &code)
{
    if (code.isEmpty())
        return;
    if (m_klineQuoteSubscriberId == 0)
        m_klineQuoteSubscriberId = generateSubscriberId();
    const bool wanted = m_klineScheduler.hasKeysForCode(code);
    if (wanted && !m_klineQuoteCodes.contains(code)) {
        m_push->subscribe(m_klineQuoteSubscriberId, kKlineQuoteTopic, {code});
        m_klineQuoteCodes.insert(code);
        ZRLOG_INFO(Quote, "[kline-fetch] quote sub for kline code={}", code);
    } else if (!wanted && m_klineQuoteCodes.remove(code)) {
        m_push->unsubscribe(m_klineQuoteSubscriberId, kKlineQuoteTopic, {code});
        ZRLOG_INFO(Quote, "[kline-fetch] quote unsub for kline code={}", code);
    }
}

void ZRQuoteDataService::markKlineDirty(const ZRKlineKey &key)
{
    m_klineDirty.insert(key);
    if (!m_klineFlushTimer) {
        m_klineFlushTimer = std::make_unique<QTimer>();
        m_klineFlushTimer->setSingleShot(true);
        m_klineFlushTimer->setInterval(kFlushDelayMs);
        QObject::connect(m_klineFlushTimer.get(), &QTimer::timeout, [this] { flushDirtyKlineBuckets(); });
    }
    // Not restarted while running: a change is written at most 15 s after the first one.
    if (!m_klineFlushTimer->isActive())
        m_klineFlushTimer->start();
}

void ZRQuoteDataService::flushDirtyKlineBuckets()
{
    const QSet<ZRKlineKey> dirty = std::exchange(m_klineDirty, {});
    for (const ZRKlineKey &key : dirty)
        flushKlineBucket(key);
}

QList<ZRKlineItem> ZRQuoteDataService::klineDiskBase(const ZRKlineKey &key, qint32 power)
{
    const std::optional<ZRKlineData> stored = m_klineDiskStore->load(key.code, key.ktype, key.adjust, 0);
    if (stored && (power <= 0 || power == stored->power))
        return stored->list;
    return {};
}

void ZRQuoteDataService::flushKlineBucket(const ZRKlineKey &key)
{
    // A store that cannot save said so once: nothing to merge or warn about.
    if (!m_klineDiskStore || !m_klineDiskStore->writable())
        return;
    const std::optional<ZRKlineData> bucket = m_cache->getKline(key.code, key.ktype, key.adjust);
    if (!bucket || bucket->list.isEmpty())
        return;
    QList<ZRKlineItem> merged = klineDiskBase(key, bucket->power);
    zrMergeKlineItems(merged, bucket->list);
    const qint64 t0 = nowMs();
    if (m_klineDiskStore->save(key.code, key.ktype, key.adjust, merged, bucket->power, false, 0, 0)) {
        ZRLOG_INFO(Quote, "[kline-cache] flushed code={} ktype={} adjust={} full=false bars={} costMs={}", key.code,
                   qint32(key.ktype), qint32(key.adjust), merged.size(), nowMs() - t0);
        maybeEvictKlineCache(key.code);
    } else {
        ZRLOG_WARN(Quote, "[kline-cache] flush failed code={} ktype={} adjust={}", key.code, qint32(key.ktype),
                   qint32(key.adjust));
    }
}

void ZRQuoteDataService::persistKlineFullRefresh(const QString &code, ZRKlineType type, ZRAdjustType adjust,
                                                 const ZRKlineData &data)
{
    ensureKlineDiskStore();
    if (data.list.isEmpty() || !m_klineDiskStore->writable())
        return;
    const ZRKlineKey key{code, type, adjust};
    const qint64 first = data.list.first().time;
    const qint64 last = data.list.last().time;
    QList<ZRKlineItem> merged = klineDiskBase(key, data.power);
    zrReplaceKlineRange(merged, data.list, first, last);
    const qint64 t0 = nowMs();
    if (m_klineDiskStore->save(code, type, adjust, merged, data.power, true, first, last)) {
        ZRLOG_INFO(Quote, "[kline-cache] flushed code={} ktype={} adjust={} full=true bars={} costMs={}", code,
                   qint32(type), qint32(adjust), merged.size(), nowMs() - t0);
        maybeEvictKlineCache(code);
    } else {
        ZRLOG_WARN(Quote, "[kline-cache] full refresh persist failed code={} ktype={} adjust={}", code, qint32(type),
                   qint32(adjust));
    }
}

void ZRQuoteDataService::maybeEvictKlineCache(const QString &code)
{
    if (!m_klineDiskStore)
        return;
    const qint64 now = nowMs();
    if (m_klineLastEvictionMs != 0 && now - m_klineLastEvictionMs < kEvictEveryMs)
        return;
    m_klineLastEvictionMs = now;
    m_klineDiskStore->evict(kEvictBudgetBytes, kEvictRatio, code);
}

void ZRQuoteDataService::ensureKlineDiskStore()
{
    if (m_klineDiskStore)
        return;
    const ZRServerConfig &config = ZRServerConfig::instance();
    // Under the private data home only: a cache in the shared places (the
    // system cache folder, the temporary folder) is neither read nor written.
    m_klineDiskStore = std::make_unique<ZRKlineDiskStore>(
        QString::fromStdString(ZRPaths::dataHome(zrProgramDir())), QString(), QString::fromLatin1(config.envKey()),
        QString::fromStdString(config.marketApiBaseUrl()));
    // The first eviction walk waits its interval: opening the first chart
    // does not scan the whole cache.
    m_klineLastEvictionMs = nowMs();
}

void ZRQuoteDataService::clearKlineState()
{
    flushDirtyKlineBuckets();
    qDeleteAll(m_klineFallbackTimers);
    m_klineFallbackTimers.clear();
    m_klineSubscribers.clear();
    m_klineGenerations.clear();
    m_klineAwaitingLoad.clear();
    m_klineScheduler.clear();
    m_klineQuoteCodes.clear();
    m_klineLastFetchStart.clear();
}

void ZRQuoteDataService::shutdownKline()
{
    // With every series forgotten, a reply that still comes in during the
    // teardown starts no timer.
    clearKlineState();
    m_klineFlushTimer.reset();
}

void ZRQuoteDataService::requestKline(const QString &code, const QString &typeName, qint64 time, int count,
                                      KlineCallback callback, bool, ZRAdjustType adjust)
{
    const ZRKlineType type = zrKlineTypeFromName(typeName);
    m_http->fetchKline(code, type, adjust, time, count,
                       [this, type, adjust, callback = std::move(callback)](bool ok, const ZRKlineData &data) {
                           const ZRKlineKey key{data.code, type, adjust};
                           if (ok && !data.list.isEmpty() && acceptKlinePower(key, data.power)) {
                               m_cache->mergeKlineBars(key.code, key.ktype, key.adjust, data.list);
                               markKlineDirty(key);
                           }
                           if (callback)
                               callback(ok, data);
                       });
}

void ZRQuoteDataService::clearKlineDiskCache()
{
    ensureKlineDiskStore();
    m_klineDirty.clear();
    m_klineLastEvictionMs = 0;
    if (!m_klineDiskStore->clearAll())
        ZRLOG_WARN(Quote, "[kline-cache] clear requested by user but failed");
}
