#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Overwrites memory that held a secret, in a way the compiler cannot drop.
ZRBASEBIZ_EXPORT void zrCleanse(void *data, std::size_t size);
// The text overwritten, then emptied.
ZRBASEBIZ_EXPORT void zrCleanse(std::string &text);

// Hands out heap memory from `Base` (plain heap memory by default) and
// overwrites it before giving it back, so a buffer that grows or dies leaves
// no copy of what it held.
template <class T, template <class> class Base = std::allocator>
struct ZRCleansingAllocator
{
    using value_type = T;
    template <class U>
    struct rebind
    {
        using other = ZRCleansingAllocator<U, Base>;
    };

    ZRCleansingAllocator() noexcept = default;
    template <class U>
    ZRCleansingAllocator(const ZRCleansingAllocator<U, Base> &) noexcept
    {
    }

    T *allocate(std::size_t n) { return Base<T>().allocate(n); }
    void deallocate(T *p, std::size_t n) noexcept
    {
        zrCleanse(p, n * sizeof(T));
        Base<T>().deallocate(p, n);
    }

    template <class U>
    bool operator==(const ZRCleansingAllocator<U, Base> &) const noexcept
    {
        return true;
    }
};

// Bytes of a key, a shared secret or a plaintext: cleansed when released.
using ZRSecureBytes = std::vector<uint8_t, ZRCleansingAllocator<uint8_t>>;

// The bytes of a text, copied into a secure buffer.
inline ZRSecureBytes zrSecureBytes(std::string_view text)
{
    return ZRSecureBytes(text.begin(), text.end());
}

// The buffer read as characters, without a copy.
inline std::string_view zrSecureText(const ZRSecureBytes &bytes)
{
    return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}
