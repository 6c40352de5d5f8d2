// Secret buffers are overwritten before their memory goes back: the cleansing
// allocator is run over a heap that looks at each block as it is given back.
#include "ZRBaseBiz/Auth/ZRSecureBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What the last block given back held at that moment.
struct Returned
{
    const void *block = nullptr;
    bool wasZero = false;
};
Returned g_returned;

// Plain heap memory that records each block as it is given back.
template <class T>
struct InspectingHeap
{
    using value_type = T;

    InspectingHeap() noexcept = default;
    template <class U>
    InspectingHeap(const InspectingHeap<U> &) noexcept
    {
    }

    T *allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T *p, std::size_t n) noexcept
    {
        const auto *bytes = reinterpret_cast<const unsigned char *>(p);
        g_returned = {p, std::all_of(bytes, bytes + n * sizeof(T), [](unsigned char b) { return b == 0; })};
        std::allocator<T>().deallocate(p, n);
    }

    template <class U>
    bool operator==(const InspectingHeap<U> &) const noexcept
    {
        return true;
    }
};

using WatchedSecret = std::vector<uint8_t, ZRCleansingAllocator<uint8_t, InspectingHeap>>;
using WatchedPlain = std::vector<uint8_t, InspectingHeap<uint8_t>>;

} // namespace

TEST(SecureBytes, ABufferIsCleansedWhenItDiesAndWhenItGrows)
{
    const void *block = nullptr;
    {
        WatchedSecret key(32, 0xAB);
        block = key.data();
    }
    EXPECT_EQ(g_returned.block, block);
    EXPECT_TRUE(g_returned.wasZero);

    WatchedSecret growing(16, 0xCD);
    block = growing.data();
    growing.resize(4096, 0xEF); // moves to a larger block
    EXPECT_EQ(g_returned.block, block);
    EXPECT_TRUE(g_returned.wasZero);

    // A plain vector is the control: its block keeps what it held.
    {
        WatchedPlain plain(32, 0xAB);
        block = plain.data();
    }
    EXPECT_EQ(g_returned.block, block);
    EXPECT_FALSE(g_returned.wasZero);
}

TEST(SecureBytes, TextIsOverwrittenToItsCapacity)
{
    std::string token(100, 'x');
    token.assign("short"); // the old tail stays in the buffer
    const char *buffer = token.data();
    const std::size_t capacity = token.capacity();
    zrCleanse(token);
    EXPECT_TRUE(token.empty());
    EXPECT_EQ(token.data(), buffer);
    EXPECT_TRUE(std::all_of(buffer, buffer + capacity, [](char c) { return c == 0; }));
}
