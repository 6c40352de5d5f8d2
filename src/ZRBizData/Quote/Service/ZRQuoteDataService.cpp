/*
 * Joins the push channel, the HTTP requests and the caches behind the quote interface, and steers
 * them through login, logout, reconnection and a change of language. setRequestHeaders comes
 * before onLogin: it hands the headers to both transports and sets the flag without which
 * reconnect and onLanguageChanged do nothing. Subscriptions are kept by the push manager, whose
 * wanted keys are walked to decide what to fetch again after a login, a reconnection or a language
 * change. The getters only read the cache.
 */
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRWebSocketClient.h"
#include "ZRCore/Post/ZRPost.h"

#include <QTimer>

#include <atomic>
#include <limits>

namespace {

// Atomic, so a reader sees either null or a complete pointer; it does not keep the service alive.
std::atomic<IZRQuoteDataService *> g_quoteDataService{nullptr};

// The one list for subscribing to the status markets, pulling them and skipping them in the walks
// over wanted keys. These uses must agree: a market that is skipped there but not pulled directly
// would get no fresh state.
const QStringList &statusMarkets()
{
    static const QStringList markets{QStringLiteral("hk"), QStringLiteral("us"), QStringLiteral("cn")};
    return markets;
}

// A setting of group "quote": below its floor the default counts; the value
// in force is written back so the key shows in the settings file.
qint32 readQuoteIntSetting(const char *key, qint32 defaultValue, qint32 floor)
{
    // Held in 64 bits so the upper bound can be tested before narrowing. An out-of-range value is
    // replaced, not clamped: with floor 1 and default 3000, a stored 0 gives 3000, not 1.
    qint64 value = IZRConfig::getInt("quote", key, defaultValue);
    if (value < floor || value > std::numeric_limits<qint32>::max())
        value = defaultValue;
    IZRConfig::setInt("quote", key, value);
    return qint32(value);
}

// Asked anew for each connect instead of being stored, so a reconnect uses the address configured
// at that moment.
QString pushUrl()
{
    return QString::fromStdString(ZRServerConfig::instance().quotePushUrl());
}

} // namespace

IZRQuoteDataService *IZRQuoteDataService::instance()
{
    return g_quoteDataService.load();
}

void IZRQuoteDataService::setInstance(IZRQuoteDataService *service)
{
    g_quoteDataService.store(service);
}

ZRQuoteDataService::ZRQuoteDataService()
{
    // Published before any part exists: consumers made by the parts find it.
    setInstance(this);
    // The order matters: each part receives raw pointers to parts made before it. The cache needs
    // the store, the HTTP manager needs the cache, and the push manager needs the client, the
    // store and the cache.
    m_client = std::make_unique<ZRWebSocketClient>();
    m_store = std::make_unique<ZRQuotePushDataCache>();
    m_cache = std::make_unique<ZRQuoteCache>(m_store.get());
    m_http = std::make_unique<ZRQuoteHttpManager>(m_cache.get());
    m_push = std::make_unique<ZRQuotePushManager>(m_client.get(), m_store.get(), m_cache.get());
    m_klineMinIntervalMs = readQuoteIntSetting("kline_quote_min_interval_ms", 0, 0);
    m_klineFallbackIntervalMs = readQuoteIntSetting("kline_fallback_interval_ms", 3000, 1);
    // Both callbacks capture a plain this. The service owns the push manager and releases it in
    // its own destructor, so the callbacks do not outlive the object they point to.
    m_push->setReconnectListener([this] { onWsReconnected(); });
    m_push->setQuotePushListener([this](const QStringList &codes) { onKlineQuotePush(codes); });
}

ZRQuoteDataService::~ZRQuoteDataService()
{
    // Cleared first, so code that runs during the teardown gets null from instance() and not a
    // service that is half gone.
    setInstance(nullptr);
    shutdownKline();
    // The channel first: no frame may arrive once teardown begins, and frames
    // already queued are stale. Then a barrier on the serial worker: a frame
    // it is reading writes into both caches and reports to the push manager,
    // so those stay until it is through.
    m_push->stopConnect();
    if (!ZRPost::fenceSingleWorkThread(kWorkerFenceMs))
        ZRLOG_ERROR(Quote, "[quote-data] serial worker still busy after {} ms at shut-down", kWorkerFenceMs);
    // Users go before what they point into: the HTTP and push managers before the cache, the cache
    // before its store, and the push manager before the client.
    m_http.reset();
    m_push.reset();
    m_cache.reset();
    m_store.reset();
    m_client.reset();
}

void ZRQuoteDataService::setRequestHeaders(const QMap<QString, QString> &headers)
{
    m_requestHeaders = headers;
    m_client->setHandshakeHeaders(m_requestHeaders);
    m_http->setRequestHeaders(m_requestHeaders);
    m_loggedIn = true;
    // Remembers which language the headers were made for, so onLanguageChanged can tell a real
    // change from a repeated notice.
    m_headerLanguage = qint32(IZRLang::currentLanguage());
}

void ZRQuoteDataService::onLogin()
{
    ZRLOG_INFO(Quote, "QuoteDataService onLogin, starting WebSocket...");
    m_push->startConnect(pushUrl());

    // Zero means no id yet. The ids survive a logout, so a later login subscribes under the same
    // ones and does not add a second subscriber for the same topic.
    if (m_marketHandle == 0)
        m_marketHandle = generateSubscriberId();
    m_push->subscribe(m_marketHandle, QStringLiteral("mkt"), statusMarkets());
    pullMarketStatus(statusMarkets(), false);

    // A list with one empty code, not an empty list: account topics belong to no security, and
    // repullSubscribed recognises them by that empty code.
    const QStringList account{QString()};
    struct AccountTopic
    {
        const char *topic;
        // Points at the member itself, so the loop can fill in a missing id and tell the topics
        // apart by address.
        quint64 *handle;
    };
    const AccountTopic topics[] = {{"trade", &m_tradeHandle}, {"news", &m_newsHandle}, {"mc_push", &m_mcPushHandle}};
    for (const AccountTopic &t : topics) {
        if (*t.handle == 0)
            *t.handle = generateSubscriberId();
        const QString topic = QString::fromLatin1(t.topic);
        m_push->subscribe(*t.handle, topic, account);
        if (t.handle == &m_tradeHandle)
            ZRLOG_INFO(Quote, "Trade push subscribed (topic={}, account level)", topic);
        else if (t.handle == &m_newsHandle)
            ZRLOG_INFO(Quote, "News push subscribed (topic={}, account level)", topic);
        else
            ZRLOG_INFO(Quote, "PC push subscribed (topic={}, account level)", topic);
    }

    // Keys subscribed before the login get their first snapshot now; the
    // status of these markets is on its way already.
    for (const ZRPushSubKey &key : m_push->wantedKeys()) {
        if (key.topic == QLatin1StringView("mkt") && statusMarkets().contains(key.code))
            continue;
        pullDataByTopic(key.topic, key.code);
    }
    // So do K-line series; after an earlier connect the reconnection loads them.
    if (!m_push->hasEverConnected())
        loadAwaitingKlineSeries();
}

// Closes the channel and takes the headers from both transports, but leaves the subscriber ids and
// wanted keys alone, so widgets need not subscribe again after the next login.
void ZRQuoteDataService::onLogout()
{
    ZRLOG_INFO(Quote,
               "QuoteDataService onLogout: stop WS, marketHandle={} tradeHandle={} newsHandle={} mcPushHandle={} "
               "(local subs replayed on reconnect)",
               m_marketHandle, m_tradeHandle, m_newsHandle, m_mcPushHandle);
    suspendKline();
    m_push->stopConnect();
    m_client->setHandshakeHeaders({});
    m_http->clearRequestHeaders();
    // m_requestHeaders still holds its last content; with this flag off, onLanguageChanged does
    // not hand it out again before setRequestHeaders has replaced it.
    m_loggedIn = false;
}

void ZRQuoteDataService::reconnect()
{
    if (!m_loggedIn)
        return;
    ZRLOG_INFO(Quote, "[quote-data] reconnect WS with current handshake headers (quote level or statement changed)");
    suspendKline();
    // Headers are only sent in the handshake, so new ones take effect only when the channel is
    // closed and opened again.
    m_push->stopConnect();
    m_push->startConnect(pushUrl());
}

void ZRQuoteDataService::onWsReconnected()
{
    pullMarketStatus(statusMarkets(), true);
    // What the channel missed while it was down (the status markets' states just went).
    const Repulled repulled = repullSubscribed(true);
    ZRLOG_INFO(Quote, "[quote-data] push channel back: re-pull qt={} / mqt={} codes, {} other keys", repulled.quotes,
               repulled.briefs, repulled.others);
    pollKlineAfterReconnect();
}

void ZRQuoteDataService::onLanguageChanged()
{
    if (!m_loggedIn)
        return;
    const qint32 language = qint32(IZRLang::currentLanguage());
    if (language == m_headerLanguage)
        return;
    m_headerLanguage = language;
    const ZRClientIdentity::Headers identity = ZRClientIdentity::instance().identityHeaders();
    // Overwrites the entries of the same name and keeps the others, so headers that are not part
    // of the identity survive the change.
    for (const auto &[name, value] : identity)
        m_requestHeaders.insert(QString::fromStdString(name), QString::fromStdString(value));
    // The open channel keeps its handshake; the next connect uses the new one.
    m_client->setHandshakeHeaders(m_requestHeaders);
    m_http->setRequestHeaders(m_requestHeaders);
    repullLocalizedQuotes();
}

void ZRQuoteDataService::repullLocalizedQuotes()
{
    const Repulled repulled = repullSubscribed(false);
    ZRLOG_INFO(Quote, "[quote-data] language changed: headers refreshed, re-pull qt={} / mqt={} codes",
               repulled.quotes, repulled.briefs);
}

// Collects quote and brief-quote codes into one pull each, while other topics are pulled key by
// key and only if everyTopic is set. For example, wanted keys qt/A, qt/B, mkt/hk and trade with an
// empty code give quotes 2, briefs 0 and others 0: hk is left to the caller, and the account topic
// is passed over.
ZRQuoteDataService::Repulled ZRQuoteDataService::repullSubscribed(bool everyTopic)
{
    QStringList quotes;
    QStringList briefs;
    Repulled repulled;
    for (const ZRPushSubKey &key : m_push->wantedKeys()) {
        if (key.code.isEmpty())
            continue; // the account topics have no snapshot
        if (key.topic == QLatin1StringView("qt")) {
            quotes.append(key.code);
        } else if (key.topic == QLatin1StringView("mqt")) {
            briefs.append(key.code);
        } else if (everyTopic && !(key.topic == QLatin1StringView("mkt") && statusMarkets().contains(key.code))) {
            pullDataByTopic(key.topic, key.code, true);
            ++repulled.others;
        }
    }
    // Done before counting, so the numbers returned are distinct codes.
    quotes.removeDuplicates();
    briefs.removeDuplicates();
    if (!quotes.isEmpty())
        pullQuotes(quotes, true);
    if (!briefs.isEmpty())
        pullBriefQuotes(briefs, true);
    repulled.quotes = quotes.size();
    repulled.briefs = briefs.size();
    return repulled;
}

// Reports data fetched over HTTP through the push manager, so consumers hear of it the same way as
// of pushed data; the source value tells the two apart.
void ZRQuoteDataService::announce(const QString &topic, const QStringList &codes)
{
    m_push->pushEventAggregate(topic, EnPushEventSrc::Http, codes, 0);
}

// Like the getters below, this returns a value and not a reference into the cache: the caller's
// copy does not follow later updates and must be read again after a change is announced.
std::optional<ZRQuoteTick> ZRQuoteDataService::getQuote(const QString &code) const
{
    return m_cache->getQuote(code);
}

std::optional<ZRBriefQuote> ZRQuoteDataService::getBriefQuote(const QString &code) const
{
    return m_cache->getBriefQuote(code);
}

std::optional<ZRQuoteSessionSlice> ZRQuoteDataService::getQuoteSessionSlice(const QString &code) const
{
    return m_cache->getQuoteSessionSlice(code);
}

std::optional<ZROrderbook> ZRQuoteDataService::getOrderbook(const QString &code) const
{
    return m_cache->getOrderbook(code);
}

std::optional<ZRBrokerQueue> ZRQuoteDataService::getBrokerQueue(const QString &code) const
{
    return m_cache->getBrokerQueue(code);
}

std::optional<ZRMarketStatus> ZRQuoteDataService::getMarketStatus(const QString &market) const
{
    return m_cache->getMarketStatus(market);
}

QList<ZRTradeDetail> ZRQuoteDataService::getTicks(const QString &code, int count) const
{
    return m_cache->getTicks(code, count);
}

QList<ZRMinuteData> ZRQuoteDataService::getMinute(const QString &code) const
{
    return m_cache->getMinute(code);
}

std::optional<ZRHistoryMinData> ZRQuoteDataService::getDayMinute(const QString &code, qint64 date) const
{
    return m_cache->getDayMinute(code, date);
}

QList<ZRHistoryMinData> ZRQuoteDataService::getDayMinutes(const QString &code, int count) const
{
    return m_cache->getDayMinutes(code, count);
}

// Code, period and adjustment together name a series, so the same code with another adjustment is
// a different entry.
std::optional<ZRKlineData> ZRQuoteDataService::getKline(const QString &code, ZRKlineType type,
                                                        ZRAdjustType adjust) const
{
    return m_cache->getKline(code, type, adjust);
}

// Changes reach widgets through message 256 only: the listener slots keep
// their place in the interface and take nothing.
void ZRQuoteDataService::registerQuoteListener(QObject *, QuoteListener) {}
void ZRQuoteDataService::registerBriefQuoteListener(QObject *, BriefQuoteListener) {}
void ZRQuoteDataService::registerOrderbookListener(QObject *, OrderbookListener) {}
void ZRQuoteDataService::registerTickListener(QObject *, TickListener) {}
void ZRQuoteDataService::registerMinuteListener(QObject *, MinuteListener) {}
void ZRQuoteDataService::registerBrokerQueueListener(QObject *, BrokerQueueListener) {}
void ZRQuoteDataService::registerMarketStatusListener(QObject *, MarketStatusListener) {}
// No registration is kept, so there is nothing to undo, and a context may be destroyed without
// calling this.
void ZRQuoteDataService::unregisterListeners(QObject *) {}
