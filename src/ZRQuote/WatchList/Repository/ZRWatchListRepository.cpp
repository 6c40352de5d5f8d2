/*
 * Stands between the watch list and the quote data service: it forwards reads and saves, keeps one
 * brief-quote subscription in step with the wanted codes, and turns quote pushes into signals.
 * Each call fetches the service anew and falls back to a failure or an empty result when there is
 * none. The set of subscribed codes links the two halves: setBriefCodes() maintains it, and a push
 * is filtered against it before anything is signalled.
 */
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"

#include "ZRBizData/Quote/Push/ZRQuotePushDocument.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <atomic>

namespace {

constexpr const char *kZRWatchListConflictPrefix = "code=303002";
// Pushes that hit nothing say little each: their line is written less often.
constexpr int64_t kZRPushLogIdleWindowMs = 30000;

// Whether the last push of the process hit something (-1 before the first),
// shared by every repository so that a turn is one line process-wide.
std::atomic<int> g_zrWatchListPushHit{-1};

// Adds one push object to hits, which gathers the results of all objects in the document. An
// object with another topic, or none, changes nothing. The market topic needs no subscription,
// while the two quote topics are ignored as long as no code is subscribed.
void zrReadPushObject(const QJsonObject &object, const QSet<QString> &subscribed,
                      ZRWatchListRepository::PushHits &hits)
{
    const QString topic = object.value(QLatin1String("topic")).toString();
    if (topic == QLatin1String("mkt")) {
        hits.market = true;
        return;
    }
    const bool quote = topic == QLatin1String("qt");
    if ((!quote && topic != QLatin1String("mqt")) || subscribed.isEmpty())
        return;
    hits.quote = hits.quote || quote;
    const QJsonArray codes = object.value(QLatin1String("codes")).toArray();
    // A list that is absent, empty or not an array reads as empty here and counts as a hit on
    // every subscribed code. The assignment replaces codes gathered from earlier objects, which
    // loses none, since those were subscribed too.
    if (codes.isEmpty()) {
        hits.codes = subscribed.values();
        return;
    }
    for (const QJsonValue &code : codes) {
        const QString text = code.toString();
        if (subscribed.contains(text))
            hits.codes.append(text);
    }
}

} // namespace

ZRWatchListRepository::ZRWatchListRepository(QObject *parent)
    : QObject(parent)
{
    IZRMessageDispatch::bind(
        kZRMsg_QuotePush, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { onQuotePushNotify(body); }, this);
}

ZRWatchListRepository::~ZRWatchListRepository()
{
    // The bound handler captures a raw this, so it has to be unbound before the object goes.
    IZRMessageDispatch::unBind(this);
    clearBriefCodes();
}

void ZRWatchListRepository::fetchWatchList(qint64 version, FetchCallback callback)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service) {
        if (callback)
            callback(false, ZRWatchListGroups{});
        return;
    }
    service->requestWatchList(version, std::move(callback));
}

void ZRWatchListRepository::saveWatchList(const QString &groupsJson, qint64 baseVersion, SaveCallback callback)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service) {
        if (callback)
            callback(SaveResult{false, 0, 1, QString::fromLatin1(kNoServiceMessage)});
        return;
    }
    // The result kinds are 0 for saved, 1 for no service, 2 for a conflict and 3 for any other
    // failure. The callback is handed only a flag and a version, so the reason is read from the
    // service when the answer arrives.
    service->postWatchList(groupsJson, baseVersion, [service, done = std::move(callback)](bool ok, qint64 version) {
        if (!done)
            return;
        if (ok) {
            done(SaveResult{true, version, 0, {}});
            return;
        }
        const QString message = service->lastWatchListError();
        // Only the start of the message decides: "code=303002 ..." gives 2, while the same code
        // further along in the text gives 3.
        const int kind = message.startsWith(QLatin1String(kZRWatchListConflictPrefix), Qt::CaseSensitive) ? 2 : 3;
        done(SaveResult{false, 0, kind, message});
    });
}

void ZRWatchListRepository::requestBriefQuotes(const QList<QString> &codes, BriefCallback callback, bool force)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service) {
        if (callback)
            callback(false, {});
        return;
    }
    service->requestBriefQuote(codes, std::move(callback), force);
}

std::optional<ZRBriefQuote> ZRWatchListRepository::briefQuote(const QString &code) const
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    return service ? service->getBriefQuote(code) : std::nullopt;
}

std::optional<ZRMarketStatus> ZRWatchListRepository::marketStatus(const QString &market) const
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (market.isEmpty() || !service)
        return std::nullopt;
    return service->getMarketStatus(market);
}

ZRQuoteSessionSlice ZRWatchListRepository::sessionSlice(const QString &code) const
{
    const IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return {};
    return service->getQuoteSessionSlice(code).value_or(ZRQuoteSessionSlice{});
}

void ZRWatchListRepository::refreshMarketStatus(const QList<QString> &markets)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (markets.isEmpty() || !service)
        return;
    service->requestMarketStatus(markets, [](bool, QList<ZRMarketStatus>) {}, true);
}

// Moves the subscription to the given codes by sending only the differences. With A and B held,
// the list C, B, C unsubscribes A, subscribes C once and leaves B alone. Without a service the
// held set stays as it was, so a later call still compares against what was really subscribed.
void ZRWatchListRepository::setBriefCodes(const QList<QString> &codes)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return;
    const QSet<QString> wanted(codes.cbegin(), codes.cend());
    QList<QString> removed;
    for (const QString &code : std::as_const(m_briefSet))
        if (!wanted.contains(code))
            removed.append(code);
    // In the list's order, the one the rows ask their first quotes in: the
    // subscription's snapshot request is then the same read and rides on it.
    QList<QString> added;
    // The list may name a code twice; this set keeps the second one out of the request.
    QSet<QString> adding;
    for (const QString &code : codes) {
        if (!m_briefSet.contains(code) && !adding.contains(code)) {
            adding.insert(code);
            added.append(code);
        }
    }

    if (!removed.isEmpty() && m_subscriberId != 0)
        service->unsubscribeBriefQuote(m_subscriberId, removed);
    if (!added.isEmpty()) {
        // The id is created with the first code and serves every later change, because
        // unsubscribing has to name the same subscriber.
        if (m_subscriberId == 0) {
            m_subscriberId = service->generateSubscriberId();
            service->setSubscriberTag(m_subscriberId, QString::fromLatin1(kSubscriberTag));
        }
        service->subscribeBriefQuote(m_subscriberId, added);
    }
    m_briefSet = wanted;
    m_briefCodes = wanted.values();
    // With no codes left the id is given up, and the next non-empty list gets a new, freshly
    // tagged one. This must come after the unsubscribe above, which still needs the old id.
    if (m_briefCodes.isEmpty())
        m_subscriberId = 0;
}

// Drops the whole subscription. The local state is reset even when the service is already gone, so
// the call can be repeated and is fit for the destructor.
void ZRWatchListRepository::clearBriefCodes()
{
    if (m_subscriberId != 0) {
        if (IZRQuoteDataService *service = IZRQuoteDataService::instance())
            service->unsubscribeBriefQuote(m_subscriberId, m_briefCodes);
        m_subscriberId = 0;
    }
    m_briefCodes.clear();
    m_briefSet.clear();
}

ZRWatchListRepository::PushHits ZRWatchListRepository::readPush(const std::string &exdata,
                                                                const QSet<QString> &subscribed)
{
    // fromRawData does not copy the bytes, which is enough because exdata outlives the parse and
    // the document keeps its own data.
    return readPush(QJsonDocument::fromJson(QByteArray::fromRawData(exdata.data(), qsizetype(exdata.size()))),
                    subscribed);
}

ZRWatchListRepository::PushHits ZRWatchListRepository::readPush(const QJsonDocument &document,
                                                                const QSet<QString> &subscribed)
{
    PushHits hits;
    // An array counts as readable whatever it contains: an element that is no object becomes an
    // empty one and hits nothing.
    hits.readable = document.isArray() || document.isObject();
    if (document.isArray()) {
        for (const QJsonValue &element : document.array())
            zrReadPushObject(element.toObject(), subscribed, hits);
    } else if (document.isObject()) {
        zrReadPushObject(document.object(), subscribed, hits);
    }
    return hits;
}

void ZRWatchListRepository::onQuotePushNotify(const std::shared_ptr<ZRMessageBody> &body)
{
    if (!body || !body->has_exdata())
        return;
    // The hits are a value of their own, so a directly connected slot that changes the
    // subscription does not disturb the signals below. The log line is written last and counts the
    // codes subscribed by then.
    const PushHits hits = readPush(ZRQuotePushDocument::of(body), m_briefSet);
    if (hits.market)
        Q_EMIT marketStatusUpdated();
    if (!hits.codes.isEmpty())
        Q_EMIT briefQuotesUpdated(QStringList(hits.codes));
    // A malformed body is ignored without a line.
    if (hits.readable)
        logPush(hits);
}

void ZRWatchListRepository::logPush(const PushHits &hits) const
{
    // Returning before the exchange keeps a repository without subscriptions from altering the hit
    // state that all repositories share.
    if (m_briefSet.isEmpty())
        return;
    const qsizetype count = hits.codes.size();
    const int hit = count > 0 ? 1 : 0;
    // Pushes with hits and those without are causes of their own. A turn
    // from one to the other (or the first push) restarts its kind's window,
    // so it is written at once even while a window of that kind is open from
    // before the turn.
    const bool turned = g_zrWatchListPushHit.exchange(hit) != hit;
    // For example, after a push with hits, the first one without is a turn and is logged at once;
    // further ones without hits then fall under the 30000 ms window until a hit turns the state
    // back.
    ZRLOG_INFO_LIMITED_WINDOW(Quote, hit ? "hits" : "none",
                              hit ? zr::ZRLogRateLimit::kWindowMs : kZRPushLogIdleWindowMs, turned,
                              "[watchlist-push] hit codes={} subscribed={} market={} qt={}", count, m_briefSet.size(),
                              hits.market, hits.quote);
}
