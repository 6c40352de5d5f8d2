#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A keyed cache of one kind of snapshot for the trade panels. Callers of a key
// that arrive while its load runs share that load (one server request however
// many callers); a loaded value is served from memory for less than 3000 ms.
// invalidateAll() marks every value stale but keeps it readable; reset() drops
// every entry, every reply still on its way is thrown away, and the callbacks
// that waited for one are handed back uncalled. Snapshots are shared immutable copies. Main thread only;
// nothing is logged. Loads hold only a weak pointer to the cache's state, so a
// reply after the cache is gone does nothing.
template <typename T>
class ZRTradePanelRequestCache
{
public:
    using Snapshot = std::shared_ptr<const T>;
    using Callback = std::function<void(bool ok, const T &value)>;
    // Starts one load and calls `done` once with its result.
    using Loader = std::function<void(Callback done)>;
    // Called after a load stored a new value, after its callbacks.
    using Notifier = std::function<void()>;
    using Clock = std::function<int64_t()>;

    static constexpr uint64_t kFreshForMs = 2999;

    struct Entry
    {
        Snapshot value;
        int64_t fetchedAt = 0;
        uint64_t requestSeq = 0; // the number a value must carry to be current
        uint64_t valueSeq = 0;   // the requestSeq `value` was stored under
        bool inFlight = false;
        std::vector<Callback> waiters;
        Loader loader;
        Notifier notifier;
    };

    struct State
    {
        Clock clock;
        uint64_t generation = 0;
        std::map<std::string, std::shared_ptr<Entry>> entries;
    };

    explicit ZRTradePanelRequestCache(Clock clock)
        : m_state(std::make_shared<State>())
    {
        m_state->clock = std::move(clock);
    }

    // Serves a fresh value at once (the loader and notifier are dropped);
    // else queues the callback, takes the newest loader and notifier and
    // starts a load unless one runs.
    void fetch(const std::string &key, Callback callback, Loader loader, Notifier notifier)
    {
        std::shared_ptr<Entry> &slot = m_state->entries[key];
        if (!slot)
            slot = std::make_shared<Entry>();
        const std::shared_ptr<Entry> entry = slot;
        if (isFresh(*entry, m_state->clock())) {
            if (callback)
                callback(true, *entry->value);
            return;
        }
        if (callback)
            entry->waiters.push_back(std::move(callback));
        entry->loader = std::move(loader);
        entry->notifier = std::move(notifier);
        if (!entry->inFlight)
            start(m_state, key, entry);
    }

    // The last stored value, fresh or stale; null when there is none.
    Snapshot get(const std::string &key) const
    {
        const auto it = m_state->entries.find(key);
        return it != m_state->entries.end() ? it->second->value : Snapshot();
    }

    void invalidateAll()
    {
        for (auto &[key, entry] : m_state->entries)
            ++entry->requestSeq;
    }

    // Returns the callbacks of the dropped loads; whoever resets decides
    // whether they are answered.
    std::vector<Callback> reset()
    {
        std::vector<Callback> dropped;
        for (auto &[key, entry] : m_state->entries)
            std::move(entry->waiters.begin(), entry->waiters.end(), std::back_inserter(dropped));
        ++m_state->generation;
        m_state->entries.clear();
        return dropped;
    }

private:
    static bool isFresh(const Entry &entry, int64_t now)
    {
        return entry.value && entry.requestSeq == entry.valueSeq
               && static_cast<uint64_t>(now - entry.fetchedAt) <= kFreshForMs;
    }

    static bool isCurrent(const State &state, uint64_t generation, const std::string &key,
                          const std::shared_ptr<Entry> &entry)
    {
        if (state.generation != generation)
            return false;
        const auto it = state.entries.find(key);
        return it != state.entries.end() && it->second == entry;
    }

    static void start(const std::shared_ptr<State> &state, const std::string &key, const std::shared_ptr<Entry> &entry)
    {
        entry->inFlight = true;
        const uint64_t generation = state->generation;
        const uint64_t seq = entry->requestSeq;
        const std::weak_ptr<State> weak = state;
        // A copy: the loader may be replaced by a caller while it runs.
        const Loader loader = entry->loader;
        if (!loader)
            return complete(weak, key, entry, generation, seq, false, T{});
        loader([weak, key, entry, generation, seq](bool ok, const T &data) {
            complete(weak, key, entry, generation, seq, ok, data);
        });
    }

    static void complete(const std::weak_ptr<State> &weak, const std::string &key, const std::shared_ptr<Entry> &entry,
                         uint64_t generation, uint64_t seq, bool ok, const T &data)
    {
        const std::shared_ptr<State> state = weak.lock();
        if (!state || !isCurrent(*state, generation, key, entry))
            return;
        if (entry->requestSeq != seq) {
            // Invalidated while loading: the waiters wait for a load that
            // began after the change.
            start(state, key, entry);
            return;
        }
        entry->inFlight = false;
        const Snapshot copy = std::make_shared<const T>(data);
        if (ok) {
            entry->value = copy;
            entry->fetchedAt = state->clock();
            entry->valueSeq = seq;
        }
        std::vector<Callback> waiters = std::move(entry->waiters);
        entry->waiters.clear();
        for (const Callback &waiter : waiters) {
            // A waiter may reset the cache; the rest of a dropped entry stay uncalled.
            if (!isCurrent(*state, generation, key, entry))
                return;
            waiter(ok, *copy);
        }
        if (ok && isCurrent(*state, generation, key, entry) && entry->notifier)
            entry->notifier();
    }

    std::shared_ptr<State> m_state;
};
