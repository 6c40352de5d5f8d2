/*
 * Keeps a byte total and a use counter in step with the entries: a use gives an entry a higher
 * stamp, and evict removes entries from the lowest stamp up.
 */
#include "ZRCore/Image/ZRImageLruIndex.h"

#include <algorithm>

namespace zr_image {

LruIndex::LruIndex(int64_t budget)
    : m_budget(std::max<int64_t>(budget, 0))
{
}

void LruIndex::touch(const std::string &key, int64_t bytes)
{
    bytes = std::max<int64_t>(bytes, 0);
    // A new key starts at 0 bytes, so one difference serves insertion and update: going from 30 to
    // 50 adds 20.
    Entry &entry = m_entries[key];
    m_total += bytes - entry.bytes;
    entry.bytes = bytes;
    entry.stamp = ++m_counter;
}

bool LruIndex::markUsed(const std::string &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    it->second.stamp = ++m_counter;
    return true;
}

std::vector<std::string> LruIndex::evict(double ratio)
{
    std::vector<std::string> evicted;
    if (m_entries.empty() || m_budget == 0 || m_total <= m_budget)
        return evicted;
    // With a budget of 100 and a ratio of 0.8 the target is 80: for 50, 40 and 30 bytes, oldest
    // first, dropping the 50 leaves 70 and ends the loop.
    const int64_t target = int64_t(double(m_budget) * std::clamp(ratio, 0.0, 1.0));

    std::vector<std::pair<int64_t, std::string>> byAge;
    byAge.reserve(m_entries.size());
    for (const auto &[key, entry] : m_entries)
        byAge.emplace_back(entry.stamp, key);
    std::sort(byAge.begin(), byAge.end());

    for (auto &[stamp, key] : byAge) {
        if (m_total <= target)
            break;
        const auto it = m_entries.find(key);
        m_total -= it->second.bytes;
        m_entries.erase(it);
        evicted.push_back(std::move(key));
    }
    return evicted;
}

void LruIndex::clear()
{
    m_entries.clear();
    m_counter = 0;
    m_total = 0;
}

} // namespace zr_image
