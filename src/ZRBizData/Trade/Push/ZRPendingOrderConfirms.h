#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

// The pushed orders whose status is confirmed again by querying them on a
// fixed schedule: at most kCapacity at a time (the oldest registration gives
// way), each queried kDelaysMs[0] after registration and then kDelaysMs[n]
// after the previous answer, until an answer shows a terminal status or the
// last checkpoint has been answered. Plain value; no timers of its own.
class ZRBIZDATA_EXPORT ZRPendingOrderConfirms
{
public:
    static constexpr int kCapacity = 32;
    static constexpr int kCheckpoints = 4;
    static constexpr int32_t kDelaysMs[kCheckpoints] = {0, 5000, 15000, 30000};

    struct Entry
    {
        int32_t status = 0;     // last known order status
        int32_t checkpoint = 0; // index into kDelaysMs
        uint64_t sequence = 0;  // registration order; no two registrations share one
    };

    struct Answer
    {
        bool changed = false;   // the answer's status differs from the known one
        int32_t nextDelay = -1; // the next query's delay; -1 none (no longer registered)
        bool final = false;     // a terminal status ended it
    };

    // The delay of the first query, or -1 when nothing was registered (id 0,
    // a terminal status, or already registered: then only its status changes).
    // `dropped` gets the id that made room for this one.
    int32_t add(uint64_t orderId, int32_t status, std::optional<uint64_t> *dropped = nullptr);
    // Records one query's answer; all false / -1 for an order not registered.
    Answer record(uint64_t orderId, bool ok, int32_t status);
    const Entry *find(uint64_t orderId) const;
    // Returns how many were dropped.
    int clear();
    int size() const { return int(m_entries.size()); }

    static int32_t delayAt(int32_t checkpoint);

private:
    std::unordered_map<uint64_t, Entry> m_entries;
    uint64_t m_nextSequence = 1;
};
