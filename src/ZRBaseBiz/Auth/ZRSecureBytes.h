#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Overwrites memory that held a secret, in a way the compiler cannot drop.
ZRBASEBIZ_EXPORT void zrCleanse(void *data, std::size_t size);
// The text overwritten, then emptied.
ZRBASEBIZ_EXPORT void zrCleanse(std::string &text);

// Hands out plain heap memory and overwrites it before giving it back, so a
// buffer that grows or dies leaves no copy of what it held.
template <class T>
struct ZRCleansingAllocator
{
    using value_type = T;

    ZRCleansingAllocator() noexcept = default;
    template <class U>
    ZRCleansingAllocator(const ZRCleansingAllocator<U> &) noexcept
    {
    }

    T *allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T *p, std::size_t n) noexcept
    {
        zrCleanse(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }

    template <class U>
    bool operator==(const ZRCleansingAllocator<U> &) const noexcept
    {
        return true;
    }
};

// Bytes of a key, a shared secret or a plaintext: cleansed when released.
using ZRSecureBytes = std::vector<uint8_t, ZRCleansingAllocator<uint8_t>>;
