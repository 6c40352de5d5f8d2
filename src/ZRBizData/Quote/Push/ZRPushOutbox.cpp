/*
 * Gathers what the sink calls report into m_batch on the worker and passes finished batches
 * through a mailbox guarded by m_mailboxMutex. Each sink call goes through enter() first, so a
 * batch never mixes generations; changed codes are merged per topic, while the other reports keep
 * their call order in effects. flush() moves the batch into the mailbox, and takeShipped() empties
 * it and rearms the wake.
 */
#include "ZRBizData/Quote/Push/ZRPushOutbox.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"

#include <QMutexLocker>

#include <utility>

ZRPushOutbox::ZRPushOutbox(const ZRQuoteCache *cache, Wake wake)
    : m_cache(cache)
    , m_wake(std::move(wake))
{
}

void ZRPushOutbox::frameRead()
{
    if (++m_batch.frames >= kMaxFramesPerBatch)
        flush();
}

void ZRPushOutbox::flush()
{
    ZRPushBatch done = std::exchange(m_batch, {});
    m_batch.generation = done.generation;
    // The stored positions point into the list just moved out; kept, they would index past the end
    // of the new, empty one.
    m_changedIndex.clear();
    if (done.isEmpty())
        return;
    bool wake = false;
    {
        QMutexLocker locker(&m_mailboxMutex);
        m_mailbox.append(std::move(done));
        // Flag and list change under one lock, so a batch is either in the list being taken or
        // causes a new wake.
        wake = !m_wakePending;
        m_wakePending = true;
    }
    // Runs with the mutex released, so a wake that calls takeShipped() directly does not deadlock.
    if (wake)
        m_wake();
}

QList<ZRPushBatch> ZRPushOutbox::takeShipped()
{
    QMutexLocker locker(&m_mailboxMutex);
    m_wakePending = false;
    return std::exchange(m_mailbox, {});
}

void ZRPushOutbox::enter(quint64 generation)
{
    if (m_batch.generation != generation) {
        flush();
        m_batch.generation = generation;
    }
}

void ZRPushOutbox::pushChanged(const QString &topic, const QStringList &codes, quint64 generation)
{
    enter(generation);
    auto at = m_changedIndex.constFind(topic);
    if (at == m_changedIndex.cend()) {
        at = m_changedIndex.insert(topic, m_batch.changed.size());
        m_batch.changed.append({topic, ZRPushCodeList()});
    }
    m_batch.changed[*at].second.add(codes);
}

void ZRPushOutbox::subReplied(const ZRPushSubReply &reply, quint64 generation)
{
    enter(generation);
    m_batch.effects.emplace_back(reply);
}

void ZRPushOutbox::marketStatusWritten(const QString &market, quint64 generation)
{
    enter(generation);
    m_batch.effects.emplace_back(ZRPushBatch::MarketStatus{market, m_cache->getMarketStatus(market)});
}

void ZRPushOutbox::acknowledge(const QString &topic, const QStringList &ids, quint64 generation)
{
    enter(generation);
    m_batch.effects.emplace_back(ZRPushBatch::Ack{topic, ids});
}

void ZRPushOutbox::post(const ZRPushMessage &message, quint64 generation)
{
    enter(generation);
    // Most of a busy batch is the raw re-post of each data frame: grow once.
    if (m_batch.effects.empty())
        m_batch.effects.reserve(kMaxFramesPerBatch);
    m_batch.effects.emplace_back(message);
}
