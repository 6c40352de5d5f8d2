#pragma once

// The push reader's sink on the worker thread: gathers what the frames of a
// batch report into a ZRPushBatch, one generation per batch, and hands
// finished batches over to the main thread. The hand-over is a mailbox: the
// worker drops batches in and calls `wake` only when the mailbox was empty,
// so while the main thread is busy batches pile up for one visit instead of
// costing it one visit each.
//
// Threads: the sink calls, frameRead() and flush() on the worker only;
// takeShipped() on the main thread.
#include "ZRBizData/Quote/Push/ZRPushBatch.h"
#include "ZRBizData/Quote/Push/ZRPushFrameSink.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QHash>
#include <QList>
#include <QMutex>

#include <functional>

class ZRQuoteCache;

class ZRBIZDATA_EXPORT ZRPushOutbox : public ZRPushFrameSink
{
public:
    using Wake = std::function<void()>;

    // `cache` is read for the status a market-status frame left; `wake` runs
    // on the worker when a batch lands in an empty mailbox.
    ZRPushOutbox(const ZRQuoteCache *cache, Wake wake);

    // Counts a frame read; ships first when the gathered batch is full.
    void frameRead();
    // Ships what is gathered, if anything.
    void flush();
    // The batches shipped so far, oldest first; the next one wakes again.
    QList<ZRPushBatch> takeShipped();

    void pushChanged(const QString &topic, const QStringList &codes, quint64 generation) override;
    void subReplied(const ZRPushSubReply &reply, quint64 generation) override;
    void marketStatusWritten(const QString &market, quint64 generation) override;
    void acknowledge(const QString &topic, const QStringList &ids, quint64 generation) override;
    void post(const ZRPushMessage &message, quint64 generation) override;

    // Frames gathered before a batch is shipped without waiting for the end of the run.
    static constexpr int kMaxFramesPerBatch = 200;

private:
    // Ships a batch of another generation before anything of this one joins.
    void enter(quint64 generation);

    const ZRQuoteCache *m_cache;
    Wake m_wake;
    ZRPushBatch m_batch;
    QHash<QString, qsizetype> m_changedIndex; // topic -> position in m_batch.changed
    QMutex m_mailboxMutex;
    QList<ZRPushBatch> m_mailbox;
    bool m_wakePending = false;
};
