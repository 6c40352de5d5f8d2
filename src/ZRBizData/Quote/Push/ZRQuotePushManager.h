#pragma once

// The client's side of the quote push channel. Counts subscribers per (topic,
// code) key and sends one subscription per key in 250 ms batches, tracks each
// request until the server confirms it, retries failed ones, sends every
// wanted key again after a reconnect and tells the server when the last
// subscriber of a key is gone. Incoming frames are read on the serial worker
// (ZRPushFrameReader); the changes they make are announced as message 256,
// push changes merged over 10 ms. A self-heal check every 30 s resends keys
// the server never confirmed and resubscribes markets whose pushes went
// silent.
//
// Frames go to the worker in batches: each wake-up of the worker reads every
// frame queued by then, and each batch comes back to the main thread as one
// hand-over (ZRPushBatch) instead of one hop per frame. The queue is bounded
// (ZRPushFrameQueue); frames shed from it are logged and their topics'
// wanted keys are subscribed again, which brings their data afresh.
//
// Only a "subrep" for a recorded sub request confirms, and only keys still
// wanted: an "unsubrep" confirms nothing, so a key subscribed again after an
// unsubscription always goes out in a new sub frame.
//
// Lives on the main thread; pushEventAggregate and onMarketStatusWritten may
// be called from any thread. After stopConnect, frames read and replies
// received before it change nothing: its clear of the caches runs under the
// reader's generation gate, so no frame of the stopped connection writes
// after it.
#include "ZRBizData/Quote/Push/EnPushEventSrc.h"
#include "ZRBizData/Quote/Push/ZRPushBatch.h"
#include "ZRBizData/Quote/Push/ZRPushCodeList.h"
#include "ZRBizData/Quote/Push/ZRPushEventKey.h"
#include "ZRBizData/Quote/Push/ZRPushPostQueue.h"
#include "ZRBizData/Quote/Push/ZRPushSubKey.h"
#include "ZRBizData/Quote/Push/ZRPushSubscriberRegistry.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;
class ZRPushFrameQueue;
class ZRPushFrameReader;
class ZRPushOutbox;
class ZRQuoteCache;
class ZRQuotePushDataCache;
class ZRWebSocketClient;

class ZRBIZDATA_EXPORT ZRQuotePushManager : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>; // ms since the epoch
    static constexpr int kBatchMs = 250;
    static constexpr int kEventWindowMs = 10;
    static constexpr int kSelfHealIntervalMs = 30000;
    static constexpr int kStatsIntervalMs = 60000;
    static constexpr qint64 kConfirmGraceMs = 5000;
    static constexpr qint64 kSilentMs = 60000;
    static constexpr qint64 kSelfHealGapMs = 300000;

    // None of the three is owned; the caches must outlive the manager.
    ZRQuotePushManager(ZRWebSocketClient *client, ZRQuotePushDataCache *store, ZRQuoteCache *cache,
                       QObject *parent = nullptr);
    ~ZRQuotePushManager() override;

    void startConnect(const QString &url);
    void stopConnect();
    void subscribe(quint64 subscriberId, const QString &topic, const QStringList &codes);
    void unsubscribe(quint64 subscriberId, const QString &topic, const QStringList &codes);
    void unsubscribeAll();
    // Every key with at least one subscriber, in key order.
    QList<ZRPushSubKey> wantedKeys() const;
    // Codes of each 10 ms flush's "qt" and "mqt" push entries.
    void setQuotePushListener(std::function<void(const QStringList &)> listener);
    // Called after every reconnection.
    void setReconnectListener(std::function<void()> listener);
    // Whether the channel connected once: from then on every connect is a reconnection.
    bool hasEverConnected() const { return m_hasEverConnected; }
    void pushEventAggregate(const QString &topic, EnPushEventSrc source, const QStringList &codes,
                            quint64 subscriberId);
    void onMarketStatusWritten(const QString &market);
    // The time source of the clocks and the self-heal check.
    void setClock(Clock clock);
    // The monotonic time source (ms) the 10 ms push-event window is measured
    // with; its timer only looks. Tests hold a window open by holding it.
    void setEventWindowClock(Clock clock);
    // Test seam: see ZRPushFrameReader::setBeforeWriteHook.
    void setBeforeFrameWriteHook(std::function<void()> hook);

    // "hk", "us", "cn" or "jp" when the code starts with it, else empty.
    static QString marketOfCode(const QString &code);
    // Upper-case UUID followed by a process-wide counter.
    static QString nextRequestId();

public Q_SLOTS:
    // A frame as the channel delivered it; read on the serial worker.
    void onWsMessage(const QString &rawJson);

private Q_SLOTS:
    void onWsConnected();
    void onWsDisconnected();
    void onSubDebounceTimer();
    void onPushEventTimer();
    void onAutoResubCheck();
    void onPrintStatsTimer();

private:
    void wakeWorker();
    void shedQueue();
    // A batch from the worker, unless a stop made its generation stale.
    void applyBatch(const ZRPushBatch &batch);
    void applyMarketStatus(const QString &market, const std::optional<ZRMarketStatus> &status);

    void sendSubRequest();
    void sendUnsubMessage(const QStringList &topics, const QStringList &codes);
    void sendRspMessage(const QString &topic, const QStringList &ids);
    void sendFrame(const QJsonObject &frame);
    void applySubReply(ZRPushSubReply reply);
    void onSubReply(const QString &requestId, bool success);
    void confirm(const ZRPushSubKey &key, qint64 now);
    void startBatchTimer();
    void resubscribeUnconfirmed();
    void resubscribeMarket(const QString &market);
    void postQuotePushEvent(const QString &topic, EnPushEventSrc source, const QStringList &codes);
    qint64 now() const;

    ZRWebSocketClient *m_client;
    ZRQuoteCache *m_cache;
    std::unique_ptr<QObject> m_workerContext; // fences worker tasks; goes first
    std::shared_ptr<ZRPushFrameQueue> m_queue;
    std::shared_ptr<ZRPushOutbox> m_outbox; // the reader's sink, worker side
    std::shared_ptr<ZRPushFrameReader> m_reader;
    ZRPushSubscriberRegistry m_registry;
    QSet<ZRPushSubKey> m_wanted;
    QSet<ZRPushSubKey> m_confirmed;
    QMap<QString, QSet<ZRPushSubKey>> m_inFlight;
    QSet<ZRPushSubKey> m_pending;
    std::function<void(const QStringList &)> m_quotePushListener;
    std::function<void()> m_reconnectListener;
    QTimer *m_batchTimer;
    QTimer *m_eventTimer;
    QTimer *m_selfHealTimer;
    QTimer *m_statsTimer;
    QMap<ZRPushEventKey, ZRPushCodeList> m_events;
    ZRPushPostQueue m_posts; // every message this channel gives the dispatch
    bool m_eventTimerArmed = false;
    qint64 m_windowOpenedAt = 0; // event window clock
    bool m_hasEverConnected = false;
    quint64 m_connection = 0; // advanced at every loss of the connection
    QHash<QString, qint64> m_lastConfirm;
    QHash<QString, qint64> m_lastData;
    QHash<QString, qint64> m_lastSelfHeal;
    QHash<QString, qint32> m_lastSession;
    Clock m_clock;
    Clock m_windowClock;
};
