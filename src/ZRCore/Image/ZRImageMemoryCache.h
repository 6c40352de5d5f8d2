#pragma once

#include "ZRCore/Image/ZRImageHandle.h"
#include "ZRCore/Image/ZRImageLruIndex.h"
#include "ZRCore/Image/ZRImageVariantMatch.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zr_image {

// Decoded images, several sizes per cache key, under a byte budget of pixel
// data; an insertion that takes it over the budget trims it to 80 % of it,
// least recently used first. Hits share the pixels. Main thread only.
class ZRCORE_EXPORT MemoryCache
{
public:
    explicit MemoryCache(int64_t budget);

    // Stores the variant named by the pixels' own size (replacing one of that
    // size), then trims. Empty keys and empty or sizeless pixels are ignored.
    void insert(const std::string &key, const ZRImageHandle &handle, uint8_t origin);
    // The best stored variant for the wanted size (see pickVariant); marks it used.
    bool lookup(const std::string &key, int32_t width, int32_t height, const VariantMatch &match,
                ZRImageHandle *handle, uint8_t *origin);
    void clear();

    int64_t totalBytes() const { return m_index.total(); }
    // Variant keys of a cache key in insertion order.
    std::vector<std::string> variantsOf(const std::string &key) const;

    // Separates the cache key from the size in a variant key.
    static constexpr char kVariantSeparator = '\x1f';

private:
    struct Entry
    {
        ZRImageHandle handle;
        uint8_t origin = 0;
    };

    void forget(const std::string &variantKey);

    std::unordered_map<std::string, Entry> m_entries;
    std::unordered_map<std::string, std::vector<std::string>> m_variants;
    LruIndex m_index;
};

} // namespace zr_image
