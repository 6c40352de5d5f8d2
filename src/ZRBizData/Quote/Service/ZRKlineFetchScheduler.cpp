/*
 * Three sets hold the state of each K-line series, and an index by code finds the active ones
 * quickly. Marking only adds to the pending set; takeDue and claim put keys in flight, and the
 * owner must answer each one with finish or requeue. Until then takeDue skips the key and claim
 * refuses it, unless removeKey or clear drops it first.
 */
#include "ZRBizData/Quote/Service/ZRKlineFetchScheduler.h"

#include <algorithm>

void ZRKlineFetchScheduler::addKey(const ZRKlineKey &key)
{
    if (key.code.isEmpty() || m_active.contains(key))
        return;
    m_active.insert(key);
    m_byCode[key.code].insert(key);
}

void ZRKlineFetchScheduler::removeKey(const ZRKlineKey &key)
{
    // Pending and in-flight keys are always active ones too, so a key that is not active has
    // nothing left to forget.
    if (!m_active.remove(key))
        return;
    m_pending.remove(key);
    m_inFlight.remove(key);
    const auto it = m_byCode.find(key.code);
    if (it != m_byCode.end()) {
        it->remove(key);
        if (it->isEmpty())
            m_byCode.erase(it);
    }
}

void ZRKlineFetchScheduler::markDueByCodes(const QStringList &codes)
{
    for (const QString &code : codes) {
        if (code.isEmpty())
            continue;
        const auto it = m_byCode.constFind(code);
        if (it != m_byCode.cend())
            m_pending.unite(*it);
    }
}

void ZRKlineFetchScheduler::markAllDue()
{
    m_pending.unite(m_active);
}

QList<ZRKlineKey> ZRKlineFetchScheduler::takeDue()
{
    QList<ZRKlineKey> due;
    for (const ZRKlineKey &key : std::as_const(m_pending)) {
        if (!m_inFlight.contains(key))
            due.append(key);
    }
    // A QSet has no fixed order; sorting makes the order of the polls repeatable.
    std::sort(due.begin(), due.end());
    for (const ZRKlineKey &key : std::as_const(due)) {
        m_pending.remove(key);
        m_inFlight.insert(key);
    }
    return due;
}

void ZRKlineFetchScheduler::requeue(const ZRKlineKey &key)
{
    m_inFlight.remove(key);
    // A series unsubscribed while its poll ran must not become pending again.
    if (m_active.contains(key))
        m_pending.insert(key);
}

bool ZRKlineFetchScheduler::claim(const ZRKlineKey &key)
{
    if (!m_active.contains(key) || m_inFlight.contains(key))
        return false;
    m_pending.remove(key);
    m_inFlight.insert(key);
    return true;
}

void ZRKlineFetchScheduler::finish(const ZRKlineKey &key)
{
    m_inFlight.remove(key);
}

void ZRKlineFetchScheduler::clear()
{
    m_active.clear();
    m_pending.clear();
    m_inFlight.clear();
    m_byCode.clear();
}

bool ZRKlineFetchScheduler::hasKeysForCode(const QString &code) const
{
    const auto it = m_byCode.constFind(code);
    return it != m_byCode.cend() && !it->isEmpty();
}
