#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zr_image {

// Byte sizes by key under a budget, with least-recently-used order. A budget
// of 0 means no limit. Main thread only, no locks.
class ZRCORE_EXPORT LruIndex
{
public:
    // What an insertion over the budget trims the image caches down to.
    static constexpr double kTrimRatio = 0.8;

    // A negative budget counts as 0.
    explicit LruIndex(int64_t budget = 0);

    // Inserts or updates the key with max(bytes, 0) and marks it most recently used.
    void touch(const std::string &key, int64_t bytes);
    // Marks an existing key most recently used; false when absent.
    bool markUsed(const std::string &key);
    // When the total exceeds the budget: removes the least recently used keys
    // until the total is at most budget x ratio (ratio clamped to 0..1) and
    // returns them in eviction order.
    std::vector<std::string> evict(double ratio);
    void clear();

    int64_t total() const { return m_total; }
    int64_t budget() const { return m_budget; }
    bool contains(const std::string &key) const { return m_entries.count(key) != 0; }

private:
    struct Entry
    {
        int64_t bytes = 0;
        int64_t stamp = 0;
    };

    std::unordered_map<std::string, Entry> m_entries;
    int64_t m_counter = 0;
    int64_t m_total = 0;
    int64_t m_budget = 0;
};

} // namespace zr_image
