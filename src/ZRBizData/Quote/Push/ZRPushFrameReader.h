#pragma once

// Reads push frames on the worker thread: counts per-topic delivery delays,
// reads subscription replies, stores the items of data frames into the quote
// cache and reports the changed codes, account events and the raw frame to
// its sink. Items whose "msg" is not a JSON object are logged and skipped, so
// a broken item never replaces good data.
//
// Generation: every frame is read under the generation it was queued with.
// A frame's generation test and everything the frame writes and reports are
// one step under the generation gate, which advanceGeneration() takes
// exclusively: once it has returned, a frame of an older generation has
// either finished or stores and reports nothing, and a clear run inside it
// is never followed by a write of an older frame.
#include "ZRBizData/Quote/Cache/ZRSharedMutex.h"
#include "ZRBizData/Quote/Push/ZRPushEnvelope.h"
#include "ZRBizData/Quote/Push/ZRPushTopicStats.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>

class ZRMessageBody;
class ZRPushFrameSink;
class ZRQuoteCache;
class ZRQuotePushDataCache;

class ZRBIZDATA_EXPORT ZRPushFrameReader
{
public:
    using Clock = std::function<qint64()>; // ms since the epoch

    // None of the three is owned; all must outlive the reader's last frame.
    ZRPushFrameReader(ZRQuoteCache *cache, ZRQuotePushDataCache *store, ZRPushFrameSink *sink);

    // `frame` holds the frame's UTF-8 text in exdata (ZRPushFrameQueue::bodyOf)
    // and is re-posted as is for a data frame; `connection` is handed back
    // with a subscription reply.
    void process(std::shared_ptr<ZRMessageBody> frame, quint64 generation, quint64 connection = 0);

    quint64 generation() const { return m_generation.load(); }
    // Makes every frame queued so far stale, waiting for a frame being read;
    // `whileHeld` runs before any frame is read again. Returns the new generation.
    quint64 advanceGeneration(const std::function<void()> &whileHeld = {});
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Test seam: runs on the worker for every frame that passed its
    // generation test, before it writes anything. Set before frames flow.
    void setBeforeWriteHook(std::function<void()> hook) { m_beforeWrite = std::move(hook); }

    QHash<QString, ZRPushTopicStats> stats() const;

    // Whether frames of the topic carry data items the reader stores.
    static bool readsItems(const QString &topic);

private:
    using Items = QList<ZRPushEnvelope::Item>;

    bool isCurrent(quint64 generation) const { return m_generation.load() == generation; }
    void read(std::shared_ptr<ZRMessageBody> frame, quint64 generation, quint64 connection);
    void countDelay(const QString &topic, qint64 sendTimeUs);
    void readSubReply(const QString &topic, const QJsonObject &frame, quint64 generation, quint64 connection);
    void dispatchTopic(const QString &topic, const Items &items, const QJsonObject &frame, quint64 generation);
    // Runs `store` on every item whose "msg" holds a JSON object and reports
    // the codes for which it returned true. `storeFast` is asked first and
    // stores what it can read without a document (an answer) or leaves it
    // (no answer).
    template <typename Store, typename StoreFast>
    void forEachItem(const QString &topic, const QString &eventTopic, const Items &items, quint64 generation,
                     Store &&store, StoreFast &&storeFast);
    template <typename Store>
    void forEachItem(const QString &topic, const QString &eventTopic, const Items &items, quint64 generation,
                     Store &&store);
    void handleQuotePush(const QString &topic, const Items &items, quint64 generation);
    void handleBriefQuotePush(const QString &topic, const Items &items, quint64 generation);
    void handleExtendedHoursPush(const QString &topic, const Items &items, bool night, quint64 generation);
    void handleOrderbookPush(const QString &topic, const Items &items, quint64 generation);
    void handleTickPush(const QString &topic, const Items &items, quint64 generation);
    void handleMinutePush(const QString &topic, const Items &items, quint64 generation);
    void handleBrokerQueuePush(const QString &topic, const Items &items, quint64 generation);
    void handleMarketPush(const Items &items, quint64 generation);
    void handleNewsPush(const QJsonObject &frame, quint64 generation);
    void postAll(const QList<struct ZRPushMessage> &messages, quint64 generation);

    ZRQuoteCache *m_cache;
    ZRQuotePushDataCache *m_store;
    ZRPushFrameSink *m_sink;
    Clock m_clock;
    std::atomic<quint64> m_generation{1};
    ZRSharedMutex m_gate; // shared per frame, exclusive to advance; a waiting advance goes first
    std::function<void()> m_beforeWrite;
    mutable QMutex m_statsMutex;
    QHash<QString, ZRPushTopicStats> m_stats;
};
