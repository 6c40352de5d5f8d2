/*
 * Holds images under variant keys made of cache key, separator and size, and lists the variant
 * keys per cache key. insert and forget keep the images, the lists and the LRU index in agreement;
 * lookup goes from the list to the sizes and lets pickVariant choose.
 */
#include "ZRCore/Image/ZRImageMemoryCache.h"

#include <algorithm>

namespace zr_image {

MemoryCache::MemoryCache(int64_t budget)
    : m_index(budget)
{
}

void MemoryCache::insert(const std::string &key, const ZRImageHandle &handle, uint8_t origin)
{
    if (key.empty() || !handle || handle->width <= 0 || handle->height <= 0 || handle->data.empty())
        return;
    const std::string variantKey = key + kVariantSeparator + std::to_string(handle->width) + "x" +
                                   std::to_string(handle->height);
    // Must be read before the assignment creates the entry; otherwise a new variant would not get
    // into the list.
    const bool isNew = m_entries.count(variantKey) == 0;
    m_entries[variantKey] = Entry{handle, origin};
    m_index.touch(variantKey, int64_t(handle->data.size()));
    if (isNew)
        m_variants[key].push_back(variantKey);

    // The newest variant can be evicted too: with a budget of 100, a single image of 150 bytes
    // goes at once.
    for (const std::string &evicted : m_index.evict(LruIndex::kTrimRatio))
        forget(evicted);
}

// Called for keys that the index has already dropped; removes them from the other two tables, and
// the list with its last variant.
void MemoryCache::forget(const std::string &variantKey)
{
    m_entries.erase(variantKey);
    const auto it = m_variants.find(variantKey.substr(0, variantKey.find(kVariantSeparator)));
    if (it == m_variants.end())
        return;
    auto &list = it->second;
    list.erase(std::remove(list.begin(), list.end(), variantKey), list.end());
    if (list.empty())
        m_variants.erase(it);
}

bool MemoryCache::lookup(const std::string &key, int32_t width, int32_t height, const VariantMatch &match,
                         ZRImageHandle *handle, uint8_t *origin)
{
    const auto it = m_variants.find(key);
    if (it == m_variants.end() || it->second.empty())
        return false;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    sizes.reserve(it->second.size());
    for (const std::string &variantKey : it->second) {
        // Relies on listed variants being in m_entries; at() throws if one is not.
        const ZRImageHandle &stored = m_entries.at(variantKey).handle;
        sizes.emplace_back(stored->width, stored->height);
    }
    // The result is a position in sizes, which has the same order as the list; negative means that
    // no stored size suits.
    const int pick = pickVariant(sizes, width, height, match);
    if (pick < 0)
        return false;
    const std::string &chosen = it->second[size_t(pick)];
    m_index.markUsed(chosen);
    const Entry &entry = m_entries.at(chosen);
    if (handle)
        *handle = entry.handle;
    if (origin)
        *origin = entry.origin;
    return true;
}

void MemoryCache::clear()
{
    m_entries.clear();
    m_variants.clear();
    m_index.clear();
}

std::vector<std::string> MemoryCache::variantsOf(const std::string &key) const
{
    const auto it = m_variants.find(key);
    return it == m_variants.end() ? std::vector<std::string>() : it->second;
}

} // namespace zr_image
