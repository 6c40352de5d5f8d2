// Subscriptions of ZRQuoteDataService: subscriber ids, the push topics of each
// subscribe operation and the first snapshot a logged-in user gets over HTTP.
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kQt = QStringLiteral("qt");
const QString kMqt = QStringLiteral("mqt");
const QString kOb = QStringLiteral("ob");
const QString kTk = QStringLiteral("tk");
const QString kMin = QStringLiteral("min");
const QString kBq = QStringLiteral("bq");
const QString kMkt = QStringLiteral("mkt");

bool isUsCode(const QString &code)
{
    return code.startsWith(QLatin1StringView("us"), Qt::CaseInsensitive);
}

QStringList usCodes(const QStringList &codes)
{
    QStringList out;
    for (const QString &code : codes) {
        if (isUsCode(code))
            out.append(code);
    }
    return out;
}

} // namespace

quint64 ZRQuoteDataService::generateSubscriberId()
{
    return m_nextSubscriberId++;
}

void ZRQuoteDataService::setSubscriberTag(quint64, const QString &) {}

void ZRQuoteDataService::subscribeKeys(quint64 subscriberId, const QString &topic, const QStringList &extraUsTopics,
                                       const Codes &codes)
{
    m_push->subscribe(subscriberId, topic, codes);
    if (extraUsTopics.isEmpty())
        return;
    const QStringList us = usCodes(codes);
    if (us.isEmpty())
        return;
    for (const QString &extra : extraUsTopics)
        m_push->subscribe(subscriberId, extra, us);
}

void ZRQuoteDataService::unsubscribeKeys(quint64 subscriberId, const QString &topic,
                                         const QStringList &extraUsTopics, const Codes &codes)
{
    m_push->unsubscribe(subscriberId, topic, codes);
    if (extraUsTopics.isEmpty())
        return;
    const QStringList us = usCodes(codes);
    if (us.isEmpty())
        return;
    for (const QString &extra : extraUsTopics)
        m_push->unsubscribe(subscriberId, extra, us);
}

void ZRQuoteDataService::subscribeQuote(quint64 subscriberId, const Codes &codes)
{
    subscribeKeys(subscriberId, kQt, {}, codes);
    if (!m_loggedIn)
        return;
    pullQuotes(codes);
}

void ZRQuoteDataService::unsubscribeQuote(quint64 subscriberId, const Codes &codes)
{
    unsubscribeKeys(subscriberId, kQt, {}, codes);
}

void ZRQuoteDataService::subscribeOptionQuote(quint64 subscriberId, const Codes &codes)
{
    subscribeKeys(subscriberId, QStringLiteral("qt_op"), {}, codes);
}

void ZRQuoteDataService::unsubscribeOptionQuote(quint64 subscriberId, const Codes &codes)
{
    unsubscribeKeys(subscriberId, QStringLiteral("qt_op"), {}, codes);
}

void ZRQuoteDataService::subscribePrePostQuote(quint64 subscriberId, const Codes &codes)
{
    subscribeKeys(subscriberId, QStringLiteral("pqt"), {}, codes);
}

void ZRQuoteDataService::unsubscribePrePostQuote(quint64 subscriberId, const Codes &codes)
{
    unsubscribeKeys(subscriberId, QStringLiteral("pqt"), {}, codes);
}

void ZRQuoteDataService::subscribeNightQuote(quint64 subscriberId, const Codes &codes)
{
    subscribeKeys(subscriberId, QStringLiteral("qt_nt"), {}, codes);
}

void ZRQuoteDataService::unsubscribeNightQuote(quint64 subscriberId, const Codes &codes)
{
    unsubscribeKeys(subscriberId, QStringLiteral("qt_nt"), {}, codes);
}

void ZRQuoteDataService::subscribeBriefQuote(quint64 subscriberId, const Codes &codes)
{
    subscribeKeys(subscriberId, kMqt, {}, codes);
    if (!m_loggedIn)
        return;
    pullBriefQuotes(codes);
}

void ZRQuoteDataService::unsubscribeBriefQuote(quint64 subscriberId, const Codes &codes)
{
    unsubscribeKeys(subscriberId, kMqt, {}, codes);
}

void ZRQuoteDataService::subscribeOrderbook(quint64 subscriberId, const Codes &codes)
{
    subscribeKeys(subscriberId, kOb, {QStringLiteral("deepob_nt")}, codes);
    if (!m_loggedIn)
        return;
    const std::optional<ZRMarketStatus> us = m_cache->getMarketStatus(QStringLiteral("us"));
    const bool usNight = us && us->newSession == ZRSessionNight;
    for (const QString &code : codes)
        pullOrderbook(code, usNight);
}

void ZRQuoteDataService::unsubscribeOrderbook(quint64 subscriberId, const Codes &codes)
{
    unsubscribeKeys(subscriberId, kOb, {QStringLiteral("deepob_nt")}, codes);
}

void ZRQuoteDataService::subscribeTick(quint64 subscriberId, const Codes &codes)
{
    subscribeKeys(subscriberId, kTk, {QStringLiteral("ptk"), QStringLiteral("tk_nt")}, codes);
    if (!m_loggedIn)
        return;
    for (const QString &code : codes)
        pullTick(code);
}

void ZRQuoteDataService::unsubscribeTick(quint64 subscriberId, const Codes &codes)
{
    unsubscribeKeys(subscriberId, kTk, {QStringLiteral("ptk"), QStringLiteral("tk_nt")}, codes);
}

void ZRQuoteDataService::subscribeMinute(quint64 subscriberId, const Codes &codes)
{
    subscribeKeys(subscriberId, kMin, {}, codes);
    if (!m_loggedIn)
        return;
    for (const QString &code : codes)
        pullMinute(code);
}

void ZRQuoteDataService::unsubscribeMinute(quint64 subscriberId, const Codes &codes)
{
    unsubscribeKeys(subscriberId, kMin, {}, codes);
}

void ZRQuoteDataService::subscribeBrokerQueue(quint64 subscriberId, const Codes &codes)
{
    subscribeKeys(subscriberId, kBq, {}, codes);
    if (!m_loggedIn)
        return;
    for (const QString &code : codes)
        pullBrokerQueueFirstPacket(code);
}

void ZRQuoteDataService::unsubscribeBrokerQueue(quint64 subscriberId, const Codes &codes)
{
    unsubscribeKeys(subscriberId, kBq, {}, codes);
}

void ZRQuoteDataService::subscribeMarketStatus(quint64 subscriberId, const Codes &markets)
{
    subscribeKeys(subscriberId, kMkt, {}, markets);
    if (!m_loggedIn)
        return;
    pullMarketStatus(markets, false);
}

void ZRQuoteDataService::unsubscribeMarketStatus(quint64 subscriberId, const Codes &markets)
{
    unsubscribeKeys(subscriberId, kMkt, {}, markets);
}

void ZRQuoteDataService::subscribeTopic(quint64 subscriberId, const QString &topic, const Codes &codes)
{
    m_push->subscribe(subscriberId, topic, codes);
}

void ZRQuoteDataService::unsubscribeTopic(quint64 subscriberId, const QString &topic, const Codes &codes)
{
    m_push->unsubscribe(subscriberId, topic, codes);
}

void ZRQuoteDataService::unsubscribeAll()
{
    clearKlineState();
    m_push->unsubscribeAll();
}

void ZRQuoteDataService::injectWsMessage(const QString &frame)
{
    const QJsonDocument doc = QJsonDocument::fromJson(frame.toUtf8());
    const QString topic = doc.isObject() ? doc.object().value(QStringLiteral("topic")).toString() : QString();
    ZRLOG_INFO(Quote, "[ws-inject] 本地注入报文 topic={} len={}", topic, frame.size());
    if (m_push)
        m_push->onWsMessage(frame);
}

void ZRQuoteDataService::pullQuotes(const QStringList &codes, bool force)
{
    requestQuote(
        codes,
        [this, codes](bool ok, const QList<ZRQuoteTick> &) {
            if (ok)
                announce(kQt, codes);
        },
        force);
}

void ZRQuoteDataService::pullBriefQuotes(const QStringList &codes, bool force)
{
    requestBriefQuote(
        codes,
        [this, codes](bool ok, const QList<ZRBriefQuote> &) {
            if (ok)
                announce(kMqt, codes);
        },
        force);
}

void ZRQuoteDataService::pullMarketStatus(const QStringList &markets, bool force)
{
    requestMarketStatus(
        markets,
        [this, markets](bool ok, const QList<ZRMarketStatus> &) {
            if (ok)
                announce(kMkt, markets);
        },
        force);
}

void ZRQuoteDataService::pullOrderbook(const QString &code, bool usNight, bool force)
{
    const auto plain = [this, code, force] {
        requestOrderbook(
            code,
            [this, code](bool ok, const ZROrderbook &) {
                if (ok)
                    announce(kOb, {code});
            },
            force);
    };
    if (!usNight || !isUsCode(code)) {
        plain();
        return;
    }
    // The night session's deep book first; the plain book follows in any case.
    requestDeepOrderbook(code, 10, [this, code, plain](bool ok, const ZROrderbook &) {
        if (ok)
            announce(kOb, {code});
        plain();
    });
}

void ZRQuoteDataService::pullTick(const QString &code, bool force)
{
    requestTick(
        code, 100,
        [this, code](bool ok, const QList<ZRTradeDetail> &) {
            if (ok)
                announce(kTk, {code});
        },
        force);
}

void ZRQuoteDataService::pullMinute(const QString &code, bool force)
{
    requestMinuteCached(
        code, 10,
        [this, code](bool ok, const QList<ZRMinuteData> &) {
            if (ok)
                announce(kMin, {code});
        },
        force);
}

void ZRQuoteDataService::pullBrokerQueueFirstPacket(const QString &code, bool force)
{
    if (!force && m_cache->getBrokerQueue(code)) {
        announce(kBq, {code});
        return;
    }
    requestGroupQuote(
        code,
        [this, code](bool ok, const ZRGroupQuote &group) {
            // With brokers the group quote has announced them itself.
            if (ok && (!group.brokerList.buyBrokers.isEmpty() || !group.brokerList.sellBrokers.isEmpty()))
                return;
            requestBrokerQueue(
                code,
                [this, code](bool brokersOk, const ZRBrokerQueue &) {
                    if (brokersOk)
                        announce(kBq, {code});
                },
                false);
        },
        false);
}

void ZRQuoteDataService::pullDataByTopic(const QString &topic, const QString &code, bool force)
{
    using Pull = void (*)(ZRQuoteDataService &, const QString &, bool);
    static const QHash<QString, Pull> pullers{
        {kQt, [](ZRQuoteDataService &s, const QString &c, bool f) { s.pullQuotes({c}, f); }},
        {kMqt, [](ZRQuoteDataService &s, const QString &c, bool f) { s.pullBriefQuotes({c}, f); }},
        {kOb, [](ZRQuoteDataService &s, const QString &c, bool f) { s.pullOrderbook(c, false, f); }},
        {kTk, [](ZRQuoteDataService &s, const QString &c, bool f) { s.pullTick(c, f); }},
        {kMin, [](ZRQuoteDataService &s, const QString &c, bool f) { s.pullMinute(c, f); }},
        {kMkt, [](ZRQuoteDataService &s, const QString &c, bool f) { s.pullMarketStatus({c}, f); }},
        {kBq, [](ZRQuoteDataService &s, const QString &c, bool f) { s.pullBrokerQueueFirstPacket(c, f); }},
    };
    const Pull pull = pullers.value(topic, nullptr);
    if (pull)
        pull(*this, code, force);
    else
        ZRLOG_DEBUG(Quote, "[quote-data] no HTTP puller for topic='{}' code='{}' (push-only topic)", topic, code);
}
