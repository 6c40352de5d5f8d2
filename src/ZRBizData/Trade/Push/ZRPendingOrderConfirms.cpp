#include "ZRBizData/Trade/Push/ZRPendingOrderConfirms.h"

#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"

#include <algorithm>

int32_t ZRPendingOrderConfirms::add(uint64_t orderId, int32_t status, std::optional<uint64_t> *dropped)
{
    if (orderId == 0)
        return -1;
    if (const auto it = m_entries.find(orderId); it != m_entries.end()) {
        it->second.status = status;
        return -1;
    }
    if (ZROrderStatusMachine::isTerminal(status))
        return -1;
    if (int(m_entries.size()) >= kCapacity) {
        const auto oldest = std::min_element(m_entries.begin(), m_entries.end(), [](const auto &a, const auto &b) {
            return a.second.sequence < b.second.sequence;
        });
        if (dropped)
            *dropped = oldest->first;
        m_entries.erase(oldest);
    }
    m_entries.emplace(orderId, Entry{status, 0, m_nextSequence++});
    return kDelaysMs[0];
}

ZRPendingOrderConfirms::Answer ZRPendingOrderConfirms::record(uint64_t orderId, bool ok, int32_t status)
{
    Answer answer;
    const auto it = m_entries.find(orderId);
    if (it == m_entries.end())
        return answer;
    Entry &entry = it->second;
    if (ok) {
        answer.changed = status != entry.status;
        entry.status = status;
        if (ZROrderStatusMachine::isTerminal(status)) {
            answer.final = true;
            m_entries.erase(it);
            return answer;
        }
    }
    ++entry.checkpoint;
    if (entry.checkpoint < kCheckpoints)
        answer.nextDelay = kDelaysMs[entry.checkpoint];
    else
        m_entries.erase(it);
    return answer;
}

const ZRPendingOrderConfirms::Entry *ZRPendingOrderConfirms::find(uint64_t orderId) const
{
    const auto it = m_entries.find(orderId);
    return it == m_entries.end() ? nullptr : &it->second;
}

int ZRPendingOrderConfirms::clear()
{
    const int count = size();
    m_entries.clear();
    return count;
}

int32_t ZRPendingOrderConfirms::delayAt(int32_t checkpoint)
{
    return checkpoint >= 0 && checkpoint < kCheckpoints ? kDelaysMs[checkpoint] : -1;
}
