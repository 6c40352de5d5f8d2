#pragma once

#include "ZRCore/Image/ZRImageLruIndex.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace zr_image {

// Encoded image bytes by cache key under a byte budget; an insertion that
// takes it over the budget trims it to 80 % of it, least recently used first.
// Main thread only.
class ZRCORE_EXPORT EncodedCache
{
public:
    explicit EncodedCache(int64_t budget);

    // On a hit copies the bytes out (when `bytes` is not null) and marks the key used.
    bool get(const std::string &key, std::string *bytes);
    // Stores (replacing) the bytes, then trims; an empty key or empty bytes is ignored.
    void put(const std::string &key, const std::string &bytes);
    void clear();

    int64_t totalBytes() const { return m_index.total(); }

private:
    std::unordered_map<std::string, std::string> m_bytes;
    LruIndex m_index;
};

} // namespace zr_image
