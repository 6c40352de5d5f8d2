/*
 * Decides when the requests of a fake are answered. submit runs an answer inside the call or
 * queues it, and release later takes a queued one out by id. hold and answerAtOnce affect only
 * requests submitted afterwards.
 */
#include "ZRUIKit/Support/ZRFakeRequests.h"

#include <algorithm>

void ZRFakeRequests::hold(const QStringList &ops)
{
    if (ops.isEmpty())
        m_holdAll = true;
    for (const QString &op : ops)
        m_held.insert(op);
}

void ZRFakeRequests::answerAtOnce()
{
    m_holdAll = false;
    m_held.clear();
}

void ZRFakeRequests::setFailing(const QString &op, bool failing)
{
    if (failing)
        m_failing.insert(op);
    else
        m_failing.remove(op);
}

QList<quint64> ZRFakeRequests::pendingIds() const
{
    QList<quint64> ids;
    for (const Pending &p : m_pending)
        ids.append(p.id);
    return ids;
}

bool ZRFakeRequests::release(quint64 requestId, std::optional<bool> ok)
{
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [requestId](const Pending &p) { return p.id == requestId; });
    if (it == m_pending.end())
        return false;
    // Out of the list before the answer runs: it may make or release requests.
    const Pending pending = std::move(*it);
    m_pending.erase(it);
    // The failing set is read here, so setFailing called after a request was held still changes
    // its outcome unless ok is given.
    pending.answer(ok.value_or(okFor(pending.op)));
    return true;
}

int ZRFakeRequests::releaseAll()
{
    int released = 0;
    // Walks a copy of the ids. One that an earlier answer already released returns false here and
    // is not counted twice.
    for (const quint64 id : pendingIds())
        released += release(id) ? 1 : 0;
    return released;
}

void ZRFakeRequests::dropAll()
{
    m_pending.clear();
}

void ZRFakeRequests::submit(quint64 requestId, const QString &op, Answer answer)
{
    if (m_holdAll || m_held.contains(op))
        m_pending.append({requestId, op, std::move(answer)});
    else
        answer(okFor(op));
}
