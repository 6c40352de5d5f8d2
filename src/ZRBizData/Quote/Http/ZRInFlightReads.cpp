/*
 * Keeps a table of open reads by key, so that a later identical read can attach its callback to
 * the first one, and hands a batch's callbacks over once its reply is in.
 */
#include "ZRBizData/Quote/Http/ZRInFlightReads.h"

#include <utility>

QString ZRInFlightReads::join(const QString &key, Callback &&callback)
{
    if (key.isEmpty())
        return {};
    const auto found = m_open.constFind(key);
    if (found == m_open.cend())
        return {};
    (*found)->m_callbacks.append(std::move(callback));
    return (*found)->m_requestId;
}

ZRInFlightReads::BatchPtr ZRInFlightReads::open(const QString &key, const QString &requestId, Callback callback)
{
    auto batch = std::make_shared<Batch>();
    batch->m_requestId = requestId;
    batch->m_key = key;
    batch->m_callbacks.append(std::move(callback));
    if (!key.isEmpty())
        m_open.insert(key, batch);
    return batch;
}

QList<ZRInFlightReads::Callback> ZRInFlightReads::close(const BatchPtr &batch)
{
    const auto found = m_open.constFind(batch->m_key);
    // After clear, a newer batch may hold the same key; comparing pointers keeps that one in the
    // table.
    if (found != m_open.cend() && *found == batch)
        m_open.erase(found);
    return std::exchange(batch->m_callbacks, {});
}

void ZRInFlightReads::clear()
{
    m_open.clear();
}
