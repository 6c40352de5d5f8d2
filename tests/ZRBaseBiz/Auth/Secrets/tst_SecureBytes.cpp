// Secret buffers are overwritten before their memory goes back: this program
// replaces the global allocation functions to look at each block as it is freed.
#include "ZRBaseBiz/Auth/ZRSecureBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// The block being watched and what it held when it was freed.
const void *g_watched = nullptr;
bool g_watchedFreed = false;
bool g_watchedWasZero = false;

void inspect(void *block, std::size_t size)
{
    if (!block || block != g_watched)
        return;
    const auto *bytes = static_cast<const unsigned char *>(block);
    g_watchedFreed = true;
    g_watchedWasZero = std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

void watch(const void *block)
{
    g_watched = block;
    g_watchedFreed = false;
    g_watchedWasZero = false;
}

} // namespace

void *operator new(std::size_t size)
{
    if (void *block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t size) noexcept
{
    inspect(block, size);
    std::free(block);
}

TEST(SecureBytes, ABufferIsCleansedWhenItDiesAndWhenItGrows)
{
    {
        ZRSecureBytes key(32, 0xAB);
        watch(key.data());
    }
    EXPECT_TRUE(g_watchedFreed);
    EXPECT_TRUE(g_watchedWasZero);

    ZRSecureBytes growing(16, 0xCD);
    watch(growing.data());
    growing.resize(4096, 0xEF); // moves to a larger block
    EXPECT_TRUE(g_watchedFreed);
    EXPECT_TRUE(g_watchedWasZero);
    watch(nullptr);

    // A plain vector is the control: its block keeps what it held.
    {
        std::vector<uint8_t> plain(32, 0xAB);
        watch(plain.data());
    }
    EXPECT_TRUE(g_watchedFreed);
    EXPECT_FALSE(g_watchedWasZero);
    watch(nullptr);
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
