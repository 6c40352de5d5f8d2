/*
 * Keeps subscriptions in two maps, by key and by subscriber, which change together under one write
 * lock so that they always agree. Entries left empty by a removal are erased.
 */
#include "ZRBizData/Quote/Push/ZRPushSubscriberRegistry.h"

int ZRPushSubscriberRegistry::add(const ZRPushSubKey &key, quint64 subscriberId)
{
    QWriteLocker locker(&m_lock);
    QList<quint64> &ids = m_byKey[key];
    // Adding the same pair twice counts once: the second call returns the same number as the
    // first.
    if (!ids.contains(subscriberId))
        ids.append(subscriberId);
    m_bySubscriber[subscriberId].insert(key);
    return int(ids.size());
}

// Returns how many subscribers the key still has; 0 means either that the last one left or that
// the key was unknown.
int ZRPushSubscriberRegistry::remove(const ZRPushSubKey &key, quint64 subscriberId)
{
    QWriteLocker locker(&m_lock);
    auto it = m_byKey.find(key);
    if (it == m_byKey.end())
        return 0;
    it->removeOne(subscriberId);
    const int left = int(it->size());
    if (left == 0)
        m_byKey.erase(it);
    auto sub = m_bySubscriber.find(subscriberId);
    if (sub != m_bySubscriber.end()) {
        sub->remove(key);
        if (sub->isEmpty())
            m_bySubscriber.erase(sub);
    }
    return left;
}

void ZRPushSubscriberRegistry::clear()
{
    QWriteLocker locker(&m_lock);
    m_byKey.clear();
    m_bySubscriber.clear();
}

bool ZRPushSubscriberRegistry::hasSubscribers(const QString &code) const
{
    QReadLocker locker(&m_lock);
    // Keys order by code first, so the code's keys are adjacent.
    for (auto it = m_byKey.lowerBound(ZRPushSubKey{code, QString()}); it != m_byKey.end() && it.key().code == code; ++it) {
        if (!it->isEmpty())
            return true;
    }
    return false;
}
