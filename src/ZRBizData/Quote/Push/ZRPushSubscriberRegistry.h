#pragma once

// Subscribers per push key and keys per subscriber. Safe from any thread.
#include "ZRBizData/Quote/Push/ZRPushSubKey.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QList>
#include <QMap>
#include <QReadWriteLock>
#include <QSet>

class ZRBIZDATA_EXPORT ZRPushSubscriberRegistry
{
public:
    // Returns the key's subscriber count afterwards.
    int add(const ZRPushSubKey &key, quint64 subscriberId);
    // Returns the subscribers left on the key (0 also when the key was unknown).
    int remove(const ZRPushSubKey &key, quint64 subscriberId);
    void clear();
    // Whether any key of this code, under any topic, still has a subscriber.
    bool hasSubscribers(const QString &code) const;

private:
    mutable QReadWriteLock m_lock;
    // A key has one subscriber or a few: a list, not a hash table per key.
    QMap<ZRPushSubKey, QList<quint64>> m_byKey;
    QMap<quint64, QSet<ZRPushSubKey>> m_bySubscriber;
};
