#pragma once
// A bounded map for what the platform generates again and again: at most
// `capacity` entries, the one read least lately forgotten first. Thread-safe;
// values are handed out as copies (keep them implicitly shared).
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

template <typename Key, typename Value, typename Hash>
class ZRTestLruCache
{
public:
    explicit ZRTestLruCache(int capacity)
        : m_capacity(capacity > 0 ? size_t(capacity) : 1)
    {
    }

    std::optional<Value> find(const Key &key)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return std::nullopt;
        m_order.splice(m_order.begin(), m_order, it->second);
        return it->second->second;
    }

    void insert(const Key &key, const Value &value)
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_index.find(key); it != m_index.end()) {
            it->second->second = value;
            m_order.splice(m_order.begin(), m_order, it->second);
            return;
        }
        m_order.emplace_front(key, value);
        m_index.emplace(key, m_order.begin());
        if (m_order.size() > m_capacity) {
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
    }

    int size() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_order.size());
    }

private:
    using Entries = std::list<std::pair<Key, Value>>; // most lately read first

    mutable std::mutex m_mutex;
    size_t m_capacity;
    Entries m_order;
    std::unordered_map<Key, typename Entries::iterator, Hash> m_index;
};
