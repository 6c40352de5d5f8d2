/*
 * Follows the quote of one code, merging cached quotes, pushes and polled replies into one JSON
 * object that goes out by signal. start() drops the former code, seeds from the label cache,
 * subscribes, reads the service's cache, then asks for the full quote and the forex rates; stop()
 * ends all this. Quotes pass through accept(), which refuses stale objects, merges, sets the poll
 * interval and emits dataChanged. Requests carry the generation they were made in, so a reply from
 * before a restart cannot change the current quote. While pushes keep the quote's time moving, the
 * poll skips its read.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefRepository.h"

#include "ZRUIKit/Quote/ZRQuoteBriefLabelCache.h"

#include "ZRBizData/Quote/Model/ZRForexPriceItem.h"
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Push/ZRQuotePushDocument.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace {

// Past this many failed asks in a row the wait no longer doubles: it has
// reached kForexRetryMaxPolls (2 to the failures less two).
constexpr int kForexMaxFailures =
    std::bit_width(static_cast<unsigned>(ZRQuoteBriefRepository::kForexRetryMaxPolls - 1)) + 2;

// Passed to matchPushEvent beside the subscribed topics. setTopicSubscribed has no branch for
// these names, so this class takes no subscription for them. A match that is not primary ends in
// pushArrived(false) without a new quote.
const QStringList &briefSideTopics()
{
    static const QStringList topics{QStringLiteral("ob"), QStringLiteral("deepob_nt"), QStringLiteral("bq")};
    return topics;
}

qint64 briefRepoStampOf(const QJsonObject &quote, const char *key)
{
    return quote.value(QLatin1String(key)).toInteger();
}

} // namespace

ZRQuoteBriefRepository::ZRQuoteBriefRepository(QObject *parent)
    : QObject(parent)
    , m_pollTimer(new QTimer(this))
    , m_forexTimer(new QTimer(this))
{
    m_pollTimer->setInterval(briefPollInterval(false));
    connect(m_pollTimer, &QTimer::timeout, this, &ZRQuoteBriefRepository::onPollDue);
    m_forexTimer->setInterval(kForexIntervalMs);
    connect(m_forexTimer, &QTimer::timeout, this, &ZRQuoteBriefRepository::fetchForex);

    IZRMessageDispatch::bind(
        kZRMsg_QuotePush,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            onPush(ZRQuotePushDocument::of(body));
        },
        this);
    const auto clearLabels = [](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        ZRQuoteBriefLabelCache::instance().clear();
    };
    IZRMessageDispatch::bind(kZRMsg_LoginReady, clearLabels, this);
    IZRMessageDispatch::bind(kZRMsg_Logout, clearLabels, this);
}

ZRQuoteBriefRepository::~ZRQuoteBriefRepository()
{
    // Unbound first, since the bound push handler holds this. stop() then gives back the
    // subscriptions.
    IZRMessageDispatch::unBind(this);
    stop();
}

int ZRQuoteBriefRepository::pollInterval() const
{
    return m_pollTimer->interval();
}

int ZRQuoteBriefRepository::forexInterval() const
{
    return m_forexTimer->interval();
}

void ZRQuoteBriefRepository::start(const QString &code)
{
    // Must run before m_code changes: stop() unsubscribes through setTopicSubscribed, which names
    // m_code, and would otherwise release the new code instead of the old one.
    stop();
    m_code = code;
    m_quoteJson = {};
    m_label = ZRQuoteLabel();
    m_labelReady = false;

    const std::optional<ZRQuoteBriefLabelCache::Entry> seeded = ZRQuoteBriefLabelCache::instance().lookup(code);
    if (seeded) {
        m_label = seeded->label;
        m_labelReady = true;
        m_quoteJson = seeded->seed;
    }
    ZRLOG_INFO(Quote, "[brief-label] code={} seed={} permission={}", code, seeded ? 1 : 0,
               seeded ? seeded->label.permission : -1);
    m_pollTimer->setInterval(briefPollInterval(false));

    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || code.isEmpty()) {
        Q_EMIT failed();
        return;
    }
    // m_subscriberId doubles as the running flag: fetch, onPush and setTopicSubscribed do nothing
    // while it is 0, so it is set before the topics.
    m_subscriberId = service->generateSubscriberId();
    service->setSubscriberTag(m_subscriberId, QStringLiteral("quote.brief"));
    updateTopics(quoteTopicsForCode(code));

    // Cached values go out first, so the card need not wait for the request sent by fetch(). The
    // brief quote is the second choice, as it fills only five keys.
    if (const std::optional<ZRQuoteTick> cached = service->getQuote(code)) {
        accept(cached->raw);
    } else if (const std::optional<ZRBriefQuote> brief = service->getBriefQuote(code)) {
        QJsonObject object;
        object.insert(QStringLiteral("name"), brief->name);
        object.insert(QStringLiteral("price"), brief->price);
        object.insert(QStringLiteral("chgVal"), brief->chgVal);
        // The brief quote's fraction becomes a percentage here: 0.0123 turns into 1.23.
        object.insert(QStringLiteral("chgPct"), brief->chgPct * 100.0);
        object.insert(QStringLiteral("power"), brief->power);
        accept(ZRQuoteTick::fromJson(code, object).raw);
    }
    fetch();
    // start() does not reset the counter, so its present value is the base for the first due time;
    // pushes for a former code would otherwise make that read be skipped.
    m_timedPushesAtPoll = m_timedPushes;
    m_pollTimer->start();
    ++m_forexGeneration;
    m_forex.clear();
    m_forexPollsToWait = 0;
    m_forexFailures = 0;
    fetchForex();
    m_forexTimer->start();
}

// std::exchange stores the new count and returns the old one: 7 before and 9 now skips the read,
// and if the count is still 9 at the next due time, fetch() runs.
void ZRQuoteBriefRepository::onPollDue()
{
    // Pushes that moved the quote's time since the last due time kept it
    // current: the poll stands in for them only while none come, or after a
    // read that failed.
    if (std::exchange(m_timedPushesAtPoll, m_timedPushes) != m_timedPushes && !m_fetchFailed) {
        askLostRates();
        return;
    }
    fetch();
}

void ZRQuoteBriefRepository::stop()
{
    // Makes a reply still under way fail its generation check in onFetched. m_fetchInFlight can
    // therefore be cleared below, and the next start() may ask at once.
    ++m_fetchGeneration;
    m_pollTimer->stop();
    m_forexTimer->stop();
    ++m_forexGeneration;
    m_forex.clear();
    m_forexInFlight = false;
    // Comes before m_subscriberId is cleared, because updateTopics sends no unsubscribe for id 0.
    updateTopics({});
    m_subscriberId = 0;
    m_fetchInFlight = false;
    m_fetchFailed = false;
}

void ZRQuoteBriefRepository::updateTopics(const QStringList &next)
{
    const auto [added, removed] = diffTopics(m_topics, next);
    if (IZRQuoteDataService::instance() && m_subscriberId != 0) {
        for (const QString &topic : removed)
            setTopicSubscribed(topic, false);
        for (const QString &topic : added)
            setTopicSubscribed(topic, true);
    }
    m_topics = next;
}

void ZRQuoteBriefRepository::setTopicSubscribed(const QString &topic, bool subscribe)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || m_subscriberId == 0)
        return;
    const IZRQuoteDataService::Codes codes{m_code};
    if (topic == QLatin1String("qt")) {
        subscribe ? service->subscribeQuote(m_subscriberId, codes) : service->unsubscribeQuote(m_subscriberId, codes);
    } else if (topic == QLatin1String("pqt")) {
        subscribe ? service->subscribePrePostQuote(m_subscriberId, codes)
                  : service->unsubscribePrePostQuote(m_subscriberId, codes);
    } else if (topic == QLatin1String("qt_nt")) {
        subscribe ? service->subscribeNightQuote(m_subscriberId, codes)
                  : service->unsubscribeNightQuote(m_subscriberId, codes);
    }
}

void ZRQuoteBriefRepository::fetch()
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || m_subscriberId == 0 || m_fetchInFlight)
        return;
    m_fetchInFlight = true;
    QPointer<ZRQuoteBriefRepository> guard(this);
    // Taken at the time of asking, so that onFetched can tell what changed while the request ran:
    // a stop or restart, a push, or the label cache's generation.
    const quint64 generation = m_fetchGeneration;
    const quint64 pushCount = m_pushCount;
    const quint64 cacheGeneration = ZRQuoteBriefLabelCache::instance().generation();
    const QString code = m_code;
    service->requestGroupQuote(
        code,
        [guard, generation, pushCount, code, cacheGeneration](bool ok, ZRGroupQuote group) {
            // The service may answer on any thread; the reply is handled on the
            // main thread, where the repository and the label cache live.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, ok, group = std::move(group), generation, pushCount, code, cacheGeneration]() {
                    if (guard)
                        guard->onFetched(ok, group, generation, pushCount, code, cacheGeneration);
                },
                Qt::QueuedConnection);
        },
        true);
}

void ZRQuoteBriefRepository::onFetched(bool ok, const ZRGroupQuote &group, quint64 generation, quint64 pushCount,
                                       const QString &code, quint64 cacheGeneration)
{
    const QJsonObject fetched = dropZeroUpDownCounts(group.quote.raw);
    ZRQuoteBriefLabelCache &cache = ZRQuoteBriefLabelCache::instance();
    // Stored before the repository's own generation check, so a reply for a code already left
    // still fills the cache under that code. If the cache's generation has moved since the
    // request, nothing is stored.
    if (ok && cache.generation() == cacheGeneration)
        cache.put(code, group.label, fetched);
    if (generation != m_fetchGeneration)
        return;
    // Only a reply of the current generation may clear the flag; an older one would allow a second
    // request beside the one still running.
    m_fetchInFlight = false;
    m_fetchFailed = !ok;
    if (!ok) {
        // The platform is away: its failed forex asks say nothing of the
        // rates, so the first read that answers again asks for them at once.
        m_forexPollsToWait = 0;
        m_forexFailures = 0;
        Q_EMIT failed();
        return;
    }
    const ZRQuoteLabel &next = group.label;
    if (!m_labelReady || next.permission != m_label.permission || next.exchange != m_label.exchange
        || next.connType != m_label.connType || next.isMargin != m_label.isMargin) {
        ZRLOG_INFO(Quote,
                   "[brief-label] code={} fetched permission={} exchange={} secuType={} connType={} isMargin={} "
                   "delay={} prevPermission={}",
                   m_code, next.permission, next.exchange, next.secuType, next.connType, next.isMargin ? 1 : 0,
                   fetched.value(QStringLiteral("delay")).toBool() ? 1 : 0,
                   m_labelReady ? m_label.permission : -1);
    }
    m_label = next;
    m_labelReady = true;
    if (isStaleQuoteJson(m_quoteJson, fetched)) {
        ZRLOG_INFO(Quote, "[brief-merge] code={} stale=1 source=fetch qtDate={} qtTime={} keptDate={} keptTime={}",
                   m_code, briefRepoStampOf(fetched, "qtDate"), briefRepoStampOf(fetched, "qtTime"),
                   briefRepoStampOf(m_quoteJson, "qtDate"), briefRepoStampOf(m_quoteJson, "qtTime"));
    } else if (pushCount == m_pushCount) {
        m_quoteJson = mergeQuoteJson(m_quoteJson, fetched);
    } else {
        // A push updated the kept object meanwhile: the reply only adds keys.
        m_quoteJson = mergeQuoteJson(fetched, m_quoteJson);
    }
    // Goes through accept() like a push, so the poll interval and dataChanged follow from one
    // place. After a stale reply this passes the kept object with the new label. polled comes
    // after dataChanged.
    accept(ZRQuoteTick::fromJson(m_code, m_quoteJson).raw);
    Q_EMIT polled();
    askLostRates();
}

void ZRQuoteBriefRepository::askLostRates()
{
    // Rates lost to a failed request (the servers away) come back with the
    // quote's re-read, or the due time pushes stood in for, not five minutes
    // later: the rows they compare return. While the servers keep failing,
    // each ask waits twice as many reads.
    if (m_forexInFlight || forexReady(m_code, m_forex))
        return;
    // A wait of 1 is counted down to 0 and asks now; a wait of 4 lets three calls pass and asks on
    // the fourth. Calls made while a request is under way do not count.
    if (m_forexPollsToWait > 0)
        --m_forexPollsToWait;
    if (m_forexPollsToWait == 0)
        fetchForex();
}

void ZRQuoteBriefRepository::accept(const QJsonObject &incomingObject)
{
    const QJsonObject incoming = dropZeroUpDownCounts(incomingObject);
    if (isStaleQuoteJson(m_quoteJson, incoming)) {
        ZRLOG_INFO(Quote, "[brief-merge] code={} stale=1 source=accept qtDate={} qtTime={} keptDate={} keptTime={}",
                   m_code, briefRepoStampOf(incoming, "qtDate"), briefRepoStampOf(incoming, "qtTime"),
                   briefRepoStampOf(m_quoteJson, "qtDate"), briefRepoStampOf(m_quoteJson, "qtTime"));
        return;
    }
    m_quoteJson = mergeQuoteJson(m_quoteJson, incoming);
    const ZRQuoteTick quote = ZRQuoteTick::fromJson(m_code, m_quoteJson);
    applyRefreshInterval(quote);
    Q_EMIT dataChanged(quote, m_label, m_labelReady);
}

void ZRQuoteBriefRepository::applyRefreshInterval(const ZRQuoteTick &quote)
{
    const int interval = briefPollInterval(quote.delay);
    // setInterval restarts the countdown of a running timer, so setting the same value on every
    // push could put the poll off without end.
    if (interval == m_pollTimer->interval())
        return;
    ZRLOG_INFO(Quote, "[brief-poll] code={} delay={} interval={}ms", m_code, quote.delay ? 1 : 0, interval);
    m_pollTimer->setInterval(interval);
}

void ZRQuoteBriefRepository::onPush(const QByteArray &exdata)
{
    if (!exdata.isEmpty())
        onPush(QJsonDocument::fromJson(exdata));
}

void ZRQuoteBriefRepository::onPush(const QJsonDocument &events)
{
    if (m_subscriberId == 0 || m_code.isEmpty())
        return;
    const ZRPushEventMatch match = matchPushEvent(events, m_code, m_topics, briefSideTopics());
    if (!match.any)
        return;
    bool timed = false;
    if (match.primary) {
        if (IZRQuoteDataService *service = IZRQuoteDataService::instance()) {
            if (const std::optional<ZRQuoteTick> cached = service->getQuote(m_code)) {
                const auto stamp = [this] {
                    return std::pair(briefRepoStampOf(m_quoteJson, "qtDate"), briefRepoStampOf(m_quoteJson, "qtTime"));
                };
                const auto before = stamp();
                // Counted before accept(), and even if accept() refuses the quote: a reply still
                // awaited then only fills gaps in the kept object.
                ++m_pushCount;
                accept(cached->raw);
                // A moved date or time makes the push timed: qtTime going from 100 to 103 counts,
                // a new price with the same stamp does not. onPollDue relies on this count to skip
                // reads.
                timed = stamp() != before;
                if (timed)
                    ++m_timedPushes;
            }
        }
    }
    Q_EMIT pushArrived(timed);
}

void ZRQuoteBriefRepository::fetchForex()
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    const QStringList codes = forexCodesForCode(m_code);
    if (codes.isEmpty() || !service)
        return;
    QPointer<ZRQuoteBriefRepository> guard(this);
    // The newest ask wins: the interval timer may ask again while a reply is awaited, and the
    // older reply then fails the check in onForex.
    const quint64 generation = ++m_forexGeneration;
    const QString code = m_code;
    // Set before the request, so that a reply given inside the call can clear it.
    m_forexInFlight = true;
    service->requestForexPrice(codes, [guard, generation, code, codes](bool ok, QJsonValue data) {
        if (guard)
            guard->onForex(ok, data, generation, code, codes);
    });
}

void ZRQuoteBriefRepository::onForex(bool ok, const QJsonValue &data, quint64 generation, const QString &code,
                                     const QStringList &codes)
{
    if (m_forexGeneration != generation || m_code != code)
        return;
    m_forexInFlight = false;
    // A failed ask empties the rates, and forexChanged passes that on. A reply with too few rates
    // for forexReady is kept and sent out, but counts as a failure.
    m_forex = ok ? readForexRates(data, codes) : ZRQuoteBriefForex();
    const bool ready = forexReady(code, m_forex);
    if (ready) {
        m_forexFailures = 0;
        m_forexPollsToWait = 0;
    } else {
        // The next read asks again after the first two failures (the start's
        // ask and the one with its first read); then each waits twice as long.
        m_forexFailures = std::min(m_forexFailures + 1, kForexMaxFailures);
        // Failures 1 and 2 give a wait of 1, failure 3 gives 2 and failure 4 gives 4, up to the
        // cap. The limit on the failure count keeps the shift small.
        m_forexPollsToWait = std::min(1 << std::max(m_forexFailures - 2, 0), kForexRetryMaxPolls);
    }
    ZRLOG_INFO(Quote, "[brief-forex] code={} requested={} received={} ready={}", code, codes.size(), m_forex.size(),
               ready ? 1 : 0);
    Q_EMIT forexChanged(m_forex);
}

ZRQuoteBriefForex ZRQuoteBriefRepository::readForexRates(const QJsonValue &data, const QStringList &codes)
{
    ZRQuoteBriefForex rates;
    if (!data.isArray()) {
        if (!data.isUndefined() && !data.isNull())
            ZRLOG_WARN(Quote, "[brief-forex] reply data is not an array");
        return rates;
    }
    const QJsonArray items = data.toArray();
    for (const QJsonValue &element : items) {
        const ZRForexPriceItem item = ZRForexPriceItem::fromJson(element.toObject());
        // isfinite is needed beside the sign test, as NaN <= 0.0 is false and would let NaN
        // through. A bad rate is skipped alone and the others are kept.
        if (!codes.contains(item.code) || !std::isfinite(item.rate) || item.rate <= 0.0) {
            ZRLOG_WARN(Quote, "[brief-forex] skipped rate code={} rate={}", item.code, item.rate);
            continue;
        }
        rates.insert(item.code, item.rate);
    }
    return rates;
}
