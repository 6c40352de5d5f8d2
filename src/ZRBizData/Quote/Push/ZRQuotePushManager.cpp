/*
 * Keeps a push server's subscriptions in step with what local subscribers want, and turns the
 * server's frames into posted messages. Control runs outward from subscribe, which puts new keys
 * in m_wanted and m_pending; sendSubRequest moves the pending keys into m_inFlight, and a
 * successful reply moves them into m_confirmed. Data runs inward from onWsMessage through the
 * frame queue to the worker and returns as batches to applyBatch, which feeds the merging window
 * and the reply handling. m_wanted is the set the others are rebuilt from, so a lost connection
 * may clear them but leaves it alone. These sets have no lock: they are touched on the main
 * thread, and the worker's results are posted back there before they are applied.
 */
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Push/ZRPushFrameQueue.h"
#include "ZRBizData/Quote/Push/ZRPushFrameReader.h"
#include "ZRBizData/Quote/Push/ZRPushOutbox.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRWebSocketClient.h"
#include "ZRCore/Post/ZRPost.h"

#include <QUrl>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace {

// A steady clock does not jump when the system time is set, so differences stay meaningful. Its
// zero point is arbitrary: the value must not be mixed with now(), which by default counts from
// the epoch.
qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<ZRMessageBody> jsonBody(const QJsonDocument &doc)
{
    auto body = std::make_shared<ZRMessageBody>();
    const QByteArray bytes = doc.toJson(QJsonDocument::Compact);
    body->set_exdata(bytes.constData(), size_t(bytes.size()));
    return body;
}

// Empty codes are dropped, so a list holding nothing else yields an empty array. sendRspMessage
// relies on this to decide that there is nothing to acknowledge.
QJsonArray codeArray(const QStringList &codes)
{
    QJsonArray out;
    for (const QString &c : codes) {
        if (!c.isEmpty())
            out.append(c);
    }
    return out;
}

// One entry of a quote push message. The source goes out as the enum's integer value, so
// renumbering EnPushEventSrc changes what receivers read.
QJsonObject eventObject(const QString &topic, EnPushEventSrc source, const QStringList &codes)
{
    return QJsonObject{{QStringLiteral("topic"), topic},
                       {QStringLiteral("eventSrc"), int(source)},
                       {QStringLiteral("codes"), QJsonArray::fromStringList(codes)}};
}

} // namespace

// The outbox is declared before the reader in the class, and so is built first; the reader takes a
// plain pointer to it. Tasks on the worker hold shared pointers to both, which keeps that pointer
// valid for as long as a task runs.
ZRQuotePushManager::ZRQuotePushManager(ZRWebSocketClient *client, ZRQuotePushDataCache *store, ZRQuoteCache *cache,
                                       QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_cache(cache)
    , m_workerContext(std::make_unique<QObject>())
    , m_queue(std::make_shared<ZRPushFrameQueue>())
    // Runs on the worker inside a task the worker context fences, so `this` is alive.
    , m_outbox(std::make_shared<ZRPushOutbox>(cache,
                                              [this] {
                                                  // The batches are taken inside the posted task, not
                                                  // before it, so taking and applying both happen on
                                                  // the main thread, where the subscription sets may
                                                  // be changed.
                                                  ZRPost::toMain(
                                                      this,
                                                      [this] {
                                                          for (const ZRPushBatch &batch : m_outbox->takeShipped())
                                                              applyBatch(batch);
                                                      },
                                                      "quote-push-batches");
                                              }))
    , m_reader(std::make_shared<ZRPushFrameReader>(cache, store, m_outbox.get()))
    , m_batchTimer(new QTimer(this))
    , m_eventTimer(new QTimer(this))
    , m_selfHealTimer(new QTimer(this))
    , m_statsTimer(new QTimer(this))
    , m_posts(this)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_windowClock(monotonicMs)
{
    // The batch and event timers fire once per start, as their windows open only when something is
    // queued. The other two repeat and run from construction on, connected or not.
    m_batchTimer->setSingleShot(true);
    m_batchTimer->setInterval(kBatchMs);
    m_eventTimer->setSingleShot(true);
    m_eventTimer->setTimerType(Qt::PreciseTimer);
    m_eventTimer->setInterval(kEventWindowMs);
    m_selfHealTimer->setInterval(kSelfHealIntervalMs);
    m_statsTimer->setInterval(kStatsIntervalMs);
    connect(m_client, &ZRWebSocketClient::connected, this, &ZRQuotePushManager::onWsConnected);
    connect(m_client, &ZRWebSocketClient::disconnected, this, &ZRQuotePushManager::onWsDisconnected);
    connect(m_client, &ZRWebSocketClient::textMessageReceived, this, &ZRQuotePushManager::onWsMessage);
    connect(m_batchTimer, &QTimer::timeout, this, &ZRQuotePushManager::onSubDebounceTimer);
    connect(m_eventTimer, &QTimer::timeout, this, &ZRQuotePushManager::onPushEventTimer);
    connect(m_selfHealTimer, &QTimer::timeout, this, &ZRQuotePushManager::onAutoResubCheck);
    connect(m_statsTimer, &QTimer::timeout, this, &ZRQuotePushManager::onPrintStatsTimer);
    m_selfHealTimer->start();
    m_statsTimer->start();
}

// The reset has to be explicit. Members are destroyed in reverse order of declaration, and the
// worker context is declared ahead of the queue, outbox and reader, so left to itself it would go
// after them.
ZRQuotePushManager::~ZRQuotePushManager()
{
    // Waits for a frame the worker is reading, while everything it reports to still exists.
    m_workerContext.reset();
}

void ZRQuotePushManager::setClock(Clock clock)
{
    // Copied here first and moved into the reader afterwards; the other way round would leave this
    // member with a moved-from function.
    m_clock = clock;
    m_reader->setClock(std::move(clock));
}

void ZRQuotePushManager::setEventWindowClock(Clock clock)
{
    m_windowClock = std::move(clock);
}

void ZRQuotePushManager::setBeforeFrameWriteHook(std::function<void()> hook)
{
    m_reader->setBeforeWriteHook(std::move(hook));
}

qint64 ZRQuotePushManager::now() const
{
    return m_clock();
}

// Matches a case-sensitive prefix: "hk123" gives "hk", while "HK123" and an empty code give an
// empty string. Callers use the empty result as "no market".
QString ZRQuotePushManager::marketOfCode(const QString &code)
{
    for (const char *m : {"hk", "us", "cn", "jp"}) {
        if (code.startsWith(QLatin1StringView(m)))
            return QString::fromLatin1(m);
    }
    return QString();
}

// m_inFlight is keyed by this id, so two requests must not share one.
QString ZRQuotePushManager::nextRequestId()
{
    static quint64 counter = 0; // main thread only
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QString::number(++counter);
}

void ZRQuotePushManager::setQuotePushListener(std::function<void(const QStringList &)> listener)
{
    m_quotePushListener = std::move(listener);
}

void ZRQuotePushManager::setReconnectListener(std::function<void()> listener)
{
    m_reconnectListener = std::move(listener);
}

// The log line gets the URL without its user info and query; the client gets it whole.
void ZRQuotePushManager::startConnect(const QString &url)
{
    ZRLOG_INFO(Quote, "QuotePush starting, url={}",
               QUrl(url).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toString());
    m_client->connectToServer(url);
}

// The registry and m_wanted survive a stop. As m_confirmed is emptied, the next connection finds
// each wanted key unconfirmed and sends it again.
void ZRQuotePushManager::stopConnect()
{
    ZRLOG_INFO(Quote, "QuotePush stopping");
    // Frames queued and replies posted until now must not write or announce;
    // the clear waits for a frame being written and no older one writes after it.
    m_queue->clear();
    // Advancing the generation also makes applyBatch drop batches read before this point but not
    // yet applied.
    m_reader->advanceGeneration([this] { m_cache->clear(); });
    m_client->disconnect();
    m_confirmed.clear();
    m_inFlight.clear();
    m_pending.clear();
    m_lastData.clear();
    m_lastSelfHeal.clear();
    m_batchTimer->stop();
    m_eventTimer->stop();
    // Must be reset together with the timer. pushEventAggregate starts the timer only when this
    // flag is false, so a stale true would leave later pushes waiting with no timer running.
    m_eventTimerArmed = false;
    m_events.clear();
}

// A key that is already wanted causes no new request: a second subscriber is only added to the
// registry and, if data is cached, gets a replay. A code repeated in the list is queued once,
// since its first occurrence has already put it in m_wanted.
void ZRQuotePushManager::subscribe(quint64 subscriberId, const QString &topic, const QStringList &codes)
{
    QList<ZRPushSubKey> fresh;
    for (const QString &code : codes) {
        const ZRPushSubKey key{code, topic};
        m_registry.add(key, subscriberId);
        if (!m_wanted.contains(key)) {
            m_wanted.insert(key);
            fresh.append(key);
        }
        // Announces cached data without waiting for the server, under this subscriber's id.
        if (m_cache->hasCachedData(topic, code))
            pushEventAggregate(topic, EnPushEventSrc::CacheReplay, {code}, subscriberId);
    }
    if (fresh.isEmpty())
        return;
    for (const ZRPushSubKey &key : fresh) {
        if (!m_confirmed.contains(key))
            m_pending.insert(key);
    }
    // When offline the timer still runs, but sendSubRequest then leaves the keys pending;
    // onWsConnected queues them from m_wanted anyway.
    if (!m_pending.isEmpty())
        startBatchTimer();
}

// Local state is settled first, key by key, and the server is told afterwards in one frame. A key
// that still has other subscribers is skipped entirely.
void ZRQuotePushManager::unsubscribe(quint64 subscriberId, const QString &topic, const QStringList &codes)
{
    QMap<QString, QSet<QString>> gone;
    for (const QString &code : codes) {
        const ZRPushSubKey key{code, topic};
        if (m_registry.remove(key, subscriberId) > 0)
            continue;
        m_wanted.remove(key);
        m_confirmed.remove(key);
        m_pending.remove(key);
        // A reply to a request sent before this unsubscription must not
        // confirm the key should it be wanted again.
        for (QSet<ZRPushSubKey> &sent : m_inFlight)
            sent.remove(key);
        gone[topic].insert(code);
        // The cache is emptied per code, not per topic, so the code must have no subscriber left
        // under any topic. With one code wanted under "qt" and "mqt", letting go of "qt" keeps its
        // cached data.
        if (!m_registry.hasSubscribers(code))
            m_cache->removeCode(code);
        pushEventAggregate(topic, EnPushEventSrc::Unsubscribed, {code}, subscriberId);
        // A list let go at once (a thousand rows) is one line and its count.
        ZRLOG_INFO_LIMITED(Quote, topic, "Unsubscribe topic={} code={}", topic, code);
    }
    // Nothing needs sending while offline: the keys have left m_wanted, and a new connection
    // subscribes only what is in there.
    if (!m_client->isConnected())
        return;
    for (auto it = gone.cbegin(); it != gone.cend(); ++it) {
        const QStringList list = it->values();
        ZRLOG_INFO(Quote, "[WS->] unsub topics={} codes={}", it.key(), list.join(QLatin1Char(',')));
        sendUnsubMessage({it.key()}, list);
    }
}

// One item with the topic "all" stands for every key, and the frame carries no request id.
// Clearing m_inFlight means a late reply to an earlier request finds no record of its own.
void ZRQuotePushManager::unsubscribeAll()
{
    ZRLOG_INFO(Quote, "Unsubscribe all");
    if (m_client->isConnected()) {
        sendFrame(QJsonObject{{QStringLiteral("act"), QStringLiteral("unsub")},
                              {QStringLiteral("items"),
                               QJsonArray{QJsonObject{{QStringLiteral("topic"), QStringLiteral("all")}}}}});
    }
    m_registry.clear();
    m_wanted.clear();
    m_confirmed.clear();
    m_pending.clear();
    m_inFlight.clear();
    m_batchTimer->stop();
    m_cache->clear();
}

// QSet has no stable order, hence the sort.
QList<ZRPushSubKey> ZRQuotePushManager::wantedKeys() const
{
    QList<ZRPushSubKey> keys = m_wanted.values();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// With one key queued at 0 ms and another at 200 ms, both go out at about 250 ms. Restarting the
// timer for each key would put the request off for as long as keys keep coming.
void ZRQuotePushManager::startBatchTimer()
{
    // The window counts from the first key queued; later keys join it.
    if (!m_batchTimer->isActive())
        m_batchTimer->start();
}

// The set may be empty by now, because a reconnect or the self-heal check sends pending keys
// directly without stopping this timer.
void ZRQuotePushManager::onSubDebounceTimer()
{
    if (!m_pending.isEmpty())
        sendSubRequest();
}

// Sends all pending keys as one frame, grouped by topic. Without a connection it returns and
// leaves them pending.
void ZRQuotePushManager::sendSubRequest()
{
    if (!m_client->isConnected() || m_pending.isEmpty())
        return;
    QMap<QString, QStringList> byTopic;
    for (const ZRPushSubKey &key : std::as_const(m_pending)) {
        // The lookup creates the topic's entry even when the key has no code. A key for a whole
        // topic therefore still produces an item, with an empty code array.
        QStringList &codes = byTopic[key.topic];
        if (!key.code.isEmpty())
            codes.append(key.code);
    }
    QJsonArray items;
    for (auto it = byTopic.cbegin(); it != byTopic.cend(); ++it)
        items.append(QJsonObject{{QStringLiteral("topic"), it.key()}, {QStringLiteral("code"), codeArray(*it)}});
    const QString requestId = nextRequestId();
    const QJsonObject frame{{QStringLiteral("act"), QStringLiteral("sub")},
                            {QStringLiteral("requestid"), requestId},
                            {QStringLiteral("items"), items}};
    // Keys leave m_pending only as they are recorded under the request id. A failed reply uses
    // this record to put them back.
    m_inFlight.insert(requestId, m_pending);
    m_pending.clear();
    ZRLOG_INFO(Quote, "[WS->] sub requestid={} msg={}", requestId,
               zr::maskedLogJson(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    sendFrame(frame);
}

// The request is not recorded in m_inFlight, as its reply is only logged.
void ZRQuotePushManager::sendUnsubMessage(const QStringList &topics, const QStringList &codes)
{
    QJsonArray items;
    for (const QString &topic : topics)
        items.append(QJsonObject{{QStringLiteral("topic"), topic}, {QStringLiteral("code"), codeArray(codes)}});
    sendFrame(QJsonObject{{QStringLiteral("act"), QStringLiteral("unsub")},
                          {QStringLiteral("requestid"), nextRequestId()},
                          {QStringLiteral("items"), items}});
}

// Acknowledges message ids to the server. Without a connection, or with no non-empty id, nothing
// is sent and nothing is kept for later.
void ZRQuotePushManager::sendRspMessage(const QString &topic, const QStringList &ids)
{
    const QJsonArray scode = codeArray(ids);
    if (!m_client->isConnected() || scode.isEmpty())
        return;
    sendFrame(QJsonObject{{QStringLiteral("act"), QStringLiteral("rsp")},
                          {QStringLiteral("requestid"), nextRequestId()},
                          {QStringLiteral("topic"), topic},
                          {QStringLiteral("scode"), scode}});
}

// Does not look at the connection itself; each path leading here has checked it before.
void ZRQuotePushManager::sendFrame(const QJsonObject &frame)
{
    m_client->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

// Sends at once rather than through the batch window. After a disconnect m_confirmed is empty, so
// this covers every wanted key.
void ZRQuotePushManager::resubscribeUnconfirmed()
{
    if (!m_client->isConnected())
        return;
    for (const ZRPushSubKey &key : std::as_const(m_wanted)) {
        if (!m_confirmed.contains(key))
            m_pending.insert(key);
    }
    if (!m_pending.isEmpty())
        sendSubRequest();
}

// Unlike resubscribeUnconfirmed, this queues confirmed keys too, since the aim is to make the
// server start again for a market that fell silent. It goes through the batch timer, so several
// markets healed in one check share a frame.
void ZRQuotePushManager::resubscribeMarket(const QString &market)
{
    if (!m_client->isConnected())
        return;
    for (const ZRPushSubKey &key : std::as_const(m_wanted)) {
        if (marketOfCode(key.code) == market)
            m_pending.insert(key);
    }
    if (!m_pending.isEmpty())
        startBatchTimer();
}

// The first connection sends all wanted keys and does not call the reconnect listener. Every later
// one, including one made after stopConnect, counts as a reconnection and calls it once the
// subscriptions have been sent.
void ZRQuotePushManager::onWsConnected()
{
    ZRLOG_INFO(Quote, "QuotePush connected, hasEver={}", m_hasEverConnected);
    m_posts.post(kZRMsg_PushConnected, std::make_shared<ZRMessageBody>());
    if (!m_hasEverConnected) {
        m_hasEverConnected = true;
        if (m_client->isConnected() && !m_wanted.isEmpty()) {
            m_pending = m_wanted;
            sendSubRequest();
        }
        return;
    }
    resubscribeUnconfirmed();
    if (m_reconnectListener)
        m_reconnectListener();
}

// Only what was agreed with the lost connection is forgotten. Advancing m_connection lets
// applySubReply recognise replies that arrived before the loss but are read after it.
void ZRQuotePushManager::onWsDisconnected()
{
    ZRLOG_INFO(Quote, "QuotePush disconnected");
    ++m_connection;
    m_confirmed.clear();
    m_inFlight.clear();
    m_pending.clear();
    m_batchTimer->stop();
}

// Generation and connection are stamped on arrival, on the main thread. Taken when the worker gets
// to the frame, they could already belong to a later connection.
void ZRQuotePushManager::onWsMessage(const QString &rawJson)
{
    const ZRPushFrameQueue::Appended appended =
        m_queue->append({ZRPushFrameQueue::bodyOf(rawJson), m_reader->generation(), m_connection});
    if (appended.wakeWorker)
        wakeWorker();
    if (appended.overBound)
        shedQueue();
}

void ZRQuotePushManager::wakeWorker()
{
    // The task captures the shared objects and not the manager. If the queue was emptied in the
    // meantime, as stopConnect does, the loop has nothing to do and only the flush runs.
    ZRPost::toSingleWorkThread(
        m_workerContext.get(),
        [queue = m_queue, reader = m_reader, outbox = m_outbox] {
            for (ZRPushFrameQueue::Frame &frame : queue->takeAll()) {
                // Moved on, so the worker holds no reference once the batch is handed over.
                reader->process(std::move(frame.raw), frame.generation, frame.connection);
                outbox->frameRead();
            }
            outbox->flush();
        },
        "quote-push-frames");
}

// Makes room in a full queue, then asks the server again for the topics that lost frames. It reads
// m_wanted, so it has to run on the main thread.
void ZRQuotePushManager::shedQueue()
{
    // Data topics come again with a new subscription; account events and
    // replies never do.
    QSet<QString> reRequestable;
    for (const ZRPushSubKey &key : std::as_const(m_wanted)) {
        if (ZRPushFrameReader::readsItems(key.topic))
            reRequestable.insert(key.topic);
    }
    const QHash<QString, int> dropped = m_queue->shed(reRequestable);
    int total = 0;
    QStringList counts;
    for (auto it = dropped.cbegin(); it != dropped.cend(); ++it) {
        total += it.value();
        // Frames dropped without a known topic are counted under "?". With three frames lost for
        // "qt" and one for "mqt", the total is 4 and the log shows "qt=3" and "mqt=1", in no fixed
        // order.
        counts.append(QStringLiteral("%1=%2").arg(it.key().isEmpty() ? QStringLiteral("?") : it.key()).arg(it.value()));
    }
    if (total == 0)
        return;
    ZRLOG_WARN(Quote, "[push] worker queue full: {} frames dropped ({}), their topics subscribed again", total,
               counts.join(QLatin1Char(',')));
    // Confirmed keys are queued as well: the server already holds them, but only a new
    // subscription makes it send their data again.
    for (const ZRPushSubKey &key : std::as_const(m_wanted)) {
        if (dropped.contains(key.topic) && reRequestable.contains(key.topic))
            m_pending.insert(key);
    }
    if (!m_pending.isEmpty())
        startBatchTimer();
}

// Changed codes only join the merging window here, while the effects take hold at once, in the
// order the batch lists them.
void ZRQuotePushManager::applyBatch(const ZRPushBatch &batch)
{
    if (batch.generation != m_reader->generation())
        return;
    // Subscriber id 0 is used for every push, so the changes of one topic meet under a single
    // event key and merge.
    for (const auto &[topic, codes] : batch.changed)
        pushEventAggregate(topic, EnPushEventSrc::Push, codes.codes(), 0);
    for (const ZRPushBatch::Effect &effect : batch.effects) {
        if (const auto *reply = std::get_if<ZRPushSubReply>(&effect))
            applySubReply(*reply);
        else if (const auto *written = std::get_if<ZRPushBatch::MarketStatus>(&effect))
            applyMarketStatus(written->market, written->status);
        else if (const auto *ack = std::get_if<ZRPushBatch::Ack>(&effect))
            sendRspMessage(ack->topic, ack->ids);
        else if (const auto *message = std::get_if<ZRPushMessage>(&effect))
            m_posts.post(message->id, message->body);
    }
}

// Takes the reply by value because topic keys are added to its key set below.
void ZRQuotePushManager::applySubReply(ZRPushSubReply reply)
{
    // A reply from a lost connection speaks of subscriptions the server has
    // dropped; it must not settle what was sent on the new one.
    if (reply.connection != m_connection)
        return;
    if (reply.unsubscribe) {
        // Says nothing about what is subscribed now; confirming from it would
        // keep a key that was subscribed again from ever being sent.
        ZRLOG_INFO(Quote, "unsubrep requestid={} keys={}", reply.requestId, reply.keys.size());
        return;
    }
    // A subscription to a whole topic is stored with an empty code. When the reply names such a
    // topic, the matching key is added, but only if it is queued or in flight.
    for (const QString &topic : std::as_const(reply.topics)) {
        const ZRPushSubKey topicKey{QString(), topic};
        bool asked = m_pending.contains(topicKey);
        for (auto it = m_inFlight.cbegin(); !asked && it != m_inFlight.cend(); ++it)
            asked = it->contains(topicKey);
        if (asked)
            reply.keys.insert(topicKey);
    }
    // Settles the request this reply answers, by its id. The loop further down handles the same
    // keys recorded under other ids.
    onSubReply(reply.requestId, reply.success);
    if (!reply.success)
        return;
    // The reply also settles its keys sent in other recorded requests, as long
    // as they are still wanted.
    const qint64 t = now();
    // A key can be in flight twice when it was resent before its reply came. With requests A {k1,
    // k2} and B {k2, k3}, a success for A naming k1 and k2 confirms both and takes k2 out of B,
    // which goes on waiting for k3.
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        const qsizetype before = it->size();
        for (const ZRPushSubKey &key : std::as_const(reply.keys)) {
            if (it->remove(key) && m_wanted.contains(key))
                confirm(key, t);
        }
        // Only an entry emptied by this reply is erased. One that was empty before, because
        // unsubscribe took its keys out, stays until its own reply arrives.
        if (it->isEmpty() && it->size() != before)
            it = m_inFlight.erase(it);
        else
            ++it;
    }
}

// Leaving m_pending keeps a queued resend from going out. The time is kept per market, not per
// key, so one confirmation starts the self-heal grace period for the whole market; codes with no
// market share the empty name.
void ZRQuotePushManager::confirm(const ZRPushSubKey &key, qint64 t)
{
    m_confirmed.insert(key);
    m_pending.remove(key);
    m_lastConfirm.insert(marketOfCode(key.code), t);
}

// Confirms the keys recorded when the request was sent, whatever the reply lists. An unknown id is
// ignored, which covers requests forgotten at a disconnect or a stop.
void ZRQuotePushManager::onSubReply(const QString &requestId, bool success)
{
    auto it = m_inFlight.find(requestId);
    if (it == m_inFlight.end())
        return;
    // Copied before the erase, which destroys the set the iterator points to.
    const QSet<ZRPushSubKey> keys = *it;
    m_inFlight.erase(it);
    if (success) {
        const qint64 t = now();
        for (const ZRPushSubKey &key : keys) {
            if (m_wanted.contains(key))
                confirm(key, t);
        }
        ZRLOG_INFO(Quote, "Sub confirmed requestid={} keys={}", requestId, keys.size());
        return;
    }
    // Only keys somebody still wants go back.
    for (const ZRPushSubKey &key : keys) {
        if (m_wanted.contains(key) && !m_confirmed.contains(key))
            m_pending.insert(key);
    }
    ZRLOG_ERROR(Quote, "Sub failed requestid={} keys={}, will retry", requestId, keys.size());
    if (!m_pending.isEmpty())
        startBatchTimer();
}

// Pushes are merged by topic until the window closes; any other source is posted straight away. A
// call from another thread is posted to the main thread first, as m_events and the timer belong
// there.
void ZRQuotePushManager::pushEventAggregate(const QString &topic, EnPushEventSrc source, const QStringList &codes,
                                            quint64 subscriberId)
{
    if (QThread::currentThread() != thread()) {
        ZRPost::toMain(
            this, [this, topic, source, codes, subscriberId] { pushEventAggregate(topic, source, codes, subscriberId); },
            "quote-push-event");
        return;
    }
    if (codes.isEmpty())
        return;
    const ZRPushEventKey key{topic, source, subscriberId};
    if (source != EnPushEventSrc::Push) {
        ZRPushCodeList list = m_events.take(key);
        list.add(codes);
        postQuotePushEvent(topic, source, list.codes());
        return;
    }
    m_events[key].add(codes);
    // Only the first push opens the window. With one at 1000 ms, others at 1004 and 1009 join it
    // and all leave at about 1010; steady traffic cannot push the end back.
    if (!m_eventTimerArmed) {
        m_eventTimerArmed = true;
        m_windowOpenedAt = m_windowClock();
        m_eventTimer->start(kEventWindowMs);
    }
}

void ZRQuotePushManager::postQuotePushEvent(const QString &topic, EnPushEventSrc source, const QStringList &codes)
{
    if (codes.isEmpty())
        return;
    // Wrapped in an array of one, the same shape as a merged flush, so receivers need to read only
    // one format.
    m_posts.post(kZRMsg_QuotePush, jsonBody(QJsonDocument(QJsonArray{eventObject(topic, source, codes)})));
}

void ZRQuotePushManager::onPushEventTimer()
{
    // The window closes by its clock; a clock that went back closes it too.
    const qint64 open = m_windowClock() - m_windowOpenedAt;
    if (m_eventTimerArmed && open >= 0 && open < kEventWindowMs) {
        m_eventTimer->start(int(kEventWindowMs - open));
        return;
    }
    m_eventTimer->stop();
    m_eventTimerArmed = false;
    if (m_events.isEmpty())
        return;
    const qint64 t = now();
    QJsonArray payload;
    QStringList quoted;
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
        const QStringList &codes = it->codes();
        if (codes.isEmpty())
            continue;
        if (it.key().source == EnPushEventSrc::Push) {
            for (const QString &c : codes) {
                const QString market = marketOfCode(c);
                // This is the sign of life the silence check reads. It uses now(), because
                // onAutoResubCheck compares it with the same clock.
                if (!market.isEmpty())
                    m_lastData.insert(market, t);
            }
            // A code that changed under both topics is listed twice for the listener.
            if (it.key().topic == QLatin1StringView("qt") || it.key().topic == QLatin1StringView("mqt"))
                quoted += codes;
        }
        payload.append(eventObject(it.key().topic, it.key().source, codes));
    }
    // Cleared before anything is posted and before the listener runs, so an event added from there
    // goes into a new window instead of being erased.
    m_events.clear();
    if (!payload.isEmpty())
        m_posts.post(kZRMsg_QuotePush, jsonBody(QJsonDocument(payload)));
    if (!quoted.isEmpty() && m_quotePushListener)
        m_quotePushListener(quoted);
}

// Runs two independent checks: keys without a confirmation are sent again at once, then markets
// that delivered data earlier but have gone quiet are subscribed anew.
void ZRQuotePushManager::onAutoResubCheck()
{
    if (!m_client->isConnected())
        return;
    const qint64 t = now();
    for (const ZRPushSubKey &key : std::as_const(m_wanted)) {
        if (m_confirmed.contains(key))
            continue;
        // If the market had a confirmation less than 5 s ago, its other keys may still be waiting
        // for theirs and are left for the next check. A market never confirmed gets no such grace.
        const auto confirmed = m_lastConfirm.constFind(marketOfCode(key.code));
        if (confirmed != m_lastConfirm.cend() && t - *confirmed < kConfirmGraceMs)
            continue;
        m_pending.insert(key);
    }
    if (!m_pending.isEmpty())
        sendSubRequest();

    // Lists one code per wanted key, so a code wanted under two topics appears twice and counts
    // twice in the log.
    QMap<QString, QStringList> byMarket;
    for (const ZRPushSubKey &key : std::as_const(m_wanted)) {
        const QString market = marketOfCode(key.code);
        if (!market.isEmpty())
            byMarket[market].append(key.code);
    }
    for (auto it = byMarket.cbegin(); it != byMarket.cend(); ++it) {
        const qint64 last = m_lastData.value(it.key(), 0);
        const qint64 healed = m_lastSelfHeal.value(it.key(), -1);
        // A market without any push so far has last = 0 and is not called silent. After that,
        // 59999 ms without data is still fine and 60000 triggers a heal; the next one for that
        // market comes no sooner than 300000 ms later. The -1 stands for never healed.
        if (last < 1 || t - last < kSilentMs || (healed >= 0 && t - healed < kSelfHealGapMs))
            continue;
        m_lastSelfHeal.insert(it.key(), t);
        ZRLOG_WARN(Quote, "[push-selfheal] market={} silentMs={} codes={} -> resubscribe", it.key(), t - last,
                   it->size());
        resubscribeMarket(it.key());
        // Not a push source, so it is posted at once and does not refresh m_lastData: the market
        // still counts as silent until real pushes arrive.
        pushEventAggregate(QStringLiteral("mqt"), EnPushEventSrc::Http, *it, 0);
    }
}

void ZRQuotePushManager::onPrintStatsTimer()
{
    const QHash<QString, ZRPushTopicStats> stats = m_reader->stats();
    for (auto it = stats.cbegin(); it != stats.cend(); ++it) {
        // The guard avoids dividing by zero for a topic with no samples. A total of 450 ms over 3
        // frames gives 150.0.
        const double avg = it->count > 0 ? double(it->totalDelayMs) / double(it->count) : 0.0;
        ZRLOG_INFO(Quote, "[PushStats] topic={} count={} avgDelay={:.1f}ms min={}ms max={}ms delayOver3s={}", it.key(),
                   it->count, avg, it->minDelayMs, it->maxDelayMs, it->over3s);
    }
}

void ZRQuotePushManager::onMarketStatusWritten(const QString &market)
{
    if (market.isEmpty())
        return;
    // Only the market name is carried over; the status is read from the cache on the main thread,
    // so it is the one in force when the task runs.
    if (QThread::currentThread() != thread()) {
        ZRPost::toMain(this, [this, market] { onMarketStatusWritten(market); }, "quote-push-mkt");
        return;
    }
    applyMarketStatus(market, m_cache->getMarketStatus(market));
}

// Both the worker's batches and onMarketStatusWritten end here. A session equal to the last one
// recorded is ignored, so a status reported both ways is announced once.
void ZRQuotePushManager::applyMarketStatus(const QString &market, const std::optional<ZRMarketStatus> &status)
{
    if (market.isEmpty() || !status || status->newSession == 0)
        return;
    const qint32 current = status->newSession;
    const qint32 previous = m_lastSession.value(market, 0);
    if (previous == current)
        return;
    m_lastSession.insert(market, current);
    // The first session seen for a market has nothing to be compared with: it is recorded and
    // announced as a "mkt" event, without a session change message. For sessions 3, 3, 5 the first
    // gives the event alone, the second nothing, the third both.
    if (previous != 0) {
        const QString oldText = zrSessionTypeText(quint32(previous));
        const QString newText = zrSessionTypeText(quint32(current));
        ZRLOG_INFO(Quote, "Market session changed market={} {} -> {}", market, oldText, newText);
        m_posts.post(kZRMsg_MarketSessionChanged,
                     jsonBody(QJsonDocument(QJsonObject{{QStringLiteral("market"), market},
                                                        {QStringLiteral("old"), oldText},
                                                        {QStringLiteral("new"), newText}})));
    }
    pushEventAggregate(QStringLiteral("mkt"), EnPushEventSrc::MarketStatus, {market}, 0);
}
