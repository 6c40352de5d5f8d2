#pragma once

#include "ZRBizData/Quote/Service/ZRKlineKey.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Which subscribed K-line series should be polled next. A series is active
// while subscribed, pending when a poll is wanted, and in flight while its
// poll runs; at most one poll per series runs at a time, and wishes that
// arrive meanwhile stay pending, so any number of them makes one more poll.
// Bookkeeping only: the owner sends the requests.
class ZRBIZDATA_EXPORT ZRKlineFetchScheduler
{
public:
    // Ignored for an empty code or a key already active.
    void addKey(const ZRKlineKey &key);
    // Forgets the key everywhere.
    void removeKey(const ZRKlineKey &key);
    // Every active key of these codes becomes pending, also those in flight.
    void markDueByCodes(const QStringList &codes);
    // Every active key is pending, also those in flight.
    void markAllDue();
    // The pending keys not in flight, in key order, moved to in flight.
    QList<ZRKlineKey> takeDue();
    // Out of flight, and pending again when still active.
    void requeue(const ZRKlineKey &key);
    // Moves an active key that is not in flight into flight; false otherwise.
    bool claim(const ZRKlineKey &key);
    // Out of flight.
    void finish(const ZRKlineKey &key);
    // Forgets everything.
    void clear();

    bool hasKeysForCode(const QString &code) const;
    bool isActive(const ZRKlineKey &key) const { return m_active.contains(key); }
    bool isPending(const ZRKlineKey &key) const { return m_pending.contains(key); }
    bool isInFlight(const ZRKlineKey &key) const { return m_inFlight.contains(key); }
    qsizetype activeCount() const { return m_active.size(); }
    qsizetype pendingCount() const { return m_pending.size(); }
    qsizetype inFlightCount() const { return m_inFlight.size(); }

private:
    QSet<ZRKlineKey> m_active;
    QSet<ZRKlineKey> m_pending;
    QSet<ZRKlineKey> m_inFlight;
    QHash<QString, QSet<ZRKlineKey>> m_byCode; // a code without keys has no entry
};
