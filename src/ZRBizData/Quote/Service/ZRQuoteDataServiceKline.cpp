// K-line side of ZRQuoteDataService: who holds which series and the bars
// charts read back through getKline.
//
// Subscribers are counted per key (code, period, adjustment) with a reverse
// index per subscriber. The first subscriber of a key loads its newest bars
// once; later ones read what that load brought. The last one leaving drops
// the key and its bars; a reply that arrives after that is dropped.
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"
#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"

namespace {

constexpr int kKlineFullCount = 500;

} // namespace

bool ZRQuoteDataService::isKlineSubscribed(const ZRKlineKey &key) const
{
    const auto it = m_klineSubscribers.constFind(key);
    return it != m_klineSubscribers.cend() && !it->isEmpty();
}

void ZRQuoteDataService::subscribeKline(quint64 subscriberId, const QString &code, const QList<ZRKlineType> &types,
                                        ZRAdjustType adjust)
{
    for (ZRKlineType type : types) {
        const ZRKlineKey key{code, type, adjust};
        const bool isNew = !isKlineSubscribed(key);
        m_klineSubscribers[key].insert(subscriberId);
        m_klineKeysBySubscriber[subscriberId].insert(key);
        if (isNew)
            fetchKlineSeries(key);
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
        auto keys = m_klineKeysBySubscriber.find(subscriberId);
        if (keys != m_klineKeysBySubscriber.end()) {
            keys->remove(key);
            if (keys->isEmpty())
                m_klineKeysBySubscriber.erase(keys);
        }
        if (it->isEmpty()) {
            m_klineSubscribers.erase(it);
            forgetKlineKey(key);
        }
    }
}

void ZRQuoteDataService::fetchKlineSeries(const ZRKlineKey &key)
{
    m_http->fetchKline(key.code, key.ktype, key.adjust, 0, kKlineFullCount, [this, key](bool ok, ZRKlineData data) {
        if (!isKlineSubscribed(key))
            return;
        if (!ok) {
            ZRLOG_WARN(Quote, "Kline full fetch failed code={} ktype={}", key.code, qint32(key.ktype));
            return;
        }
        m_cache->setKline(key.code, key.ktype, key.adjust, data);
        m_push->pushEventAggregate(zrKlineTypeName(key.ktype), EnPushEventSrc::Http, {key.code}, 0);
    });
}

void ZRQuoteDataService::forgetKlineKey(const ZRKlineKey &key)
{
    m_cache->removeKline(key.code, key.ktype, key.adjust);
}

void ZRQuoteDataService::clearKlineState()
{
    m_klineSubscribers.clear();
    m_klineKeysBySubscriber.clear();
}

void ZRQuoteDataService::requestKline(const QString &code, const QString &typeName, qint64 time, int count,
                                      KlineCallback callback, bool, ZRAdjustType adjust)
{
    const ZRKlineType type = zrKlineTypeFromName(typeName);
    m_http->fetchKline(code, type, adjust, time, count,
                       [this, type, adjust, callback = std::move(callback)](bool ok, const ZRKlineData &data) {
                           if (ok && !data.list.isEmpty())
                               m_cache->mergeKlineBars(data.code, type, adjust, data.list);
                           if (callback)
                               callback(ok, data);
                       });
}

// The bars on disk belong to the disk store, which this service does not keep yet.
void ZRQuoteDataService::clearKlineDiskCache() {}
