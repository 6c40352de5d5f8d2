#include "ZRCore/Image/ZRImageEncodedCache.h"

namespace zr_image {

EncodedCache::EncodedCache(int64_t budget)
    : m_index(budget)
{
}

bool EncodedCache::get(const std::string &key, std::string *bytes)
{
    const auto it = m_bytes.find(key);
    if (it == m_bytes.end())
        return false;
    if (bytes)
        *bytes = it->second;
    m_index.markUsed(key);
    return true;
}

void EncodedCache::put(const std::string &key, const std::string &bytes)
{
    if (key.empty() || bytes.empty())
        return;
    m_bytes[key] = bytes;
    m_index.touch(key, int64_t(bytes.size()));
    for (const std::string &evicted : m_index.evict(LruIndex::kTrimRatio))
        m_bytes.erase(evicted);
}

void EncodedCache::clear()
{
    m_bytes.clear();
    m_index.clear();
}

} // namespace zr_image
