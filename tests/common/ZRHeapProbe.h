#pragma once

// Whether the process's heap memory holds a byte pattern anywhere: in use or
// given back. It reads the private read-write mappings /proc/self/maps lists
// without a file behind them ([heap] and anonymous ones, thread stacks
// included; the main thread's stack and the sanitizers' shadow-sized regions
// left out). The pattern itself must live outside the heap (a literal).

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zrtest {

// Reads freed blocks and other threads' memory on purpose: no sanitizer looks.
__attribute__((no_sanitize("address", "thread"))) inline bool zrRegionHolds(const char *begin, const char *end,
                                                                             QByteArrayView pattern)
{
    const char *needle = pattern.data();
    const std::size_t size = std::size_t(pattern.size());
    for (const char *at = begin; at + size <= end; ++at) {
        if (*at != needle[0])
            continue;
        std::size_t i = 1;
        while (i < size && at[i] == needle[i])
            ++i;
        if (i == size)
            return true;
    }
    return false;
}

inline bool zrHeapHolds(QByteArrayView pattern)
{
    constexpr std::uintptr_t kLargestRegion = std::uintptr_t(1) << 30;
    if (pattern.isEmpty())
        return false;
    std::FILE *maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    bool found = false;
    char line[512];
    while (!found && std::fgets(line, sizeof line, maps)) {
        unsigned long long start = 0;
        unsigned long long end = 0;
        char perms[8] = {};
        unsigned long long offset = 0;
        char device[16] = {};
        unsigned long long inode = 0;
        char path[256] = {};
        const int fields = std::sscanf(line, "%llx-%llx %7s %llx %15s %llu %255s", &start, &end, perms, &offset, device,
                                       &inode, path);
        if (fields < 6 || perms[0] != 'r' || perms[1] != 'w' || perms[3] != 'p' || inode != 0)
            continue;
        if (fields == 7 && std::strcmp(path, "[heap]") != 0)
            continue;
        if (end - start > kLargestRegion)
            continue;
        found = zrRegionHolds(reinterpret_cast<const char *>(start), reinterpret_cast<const char *>(end), pattern);
    }
    std::fclose(maps);
    return found;
}

} // namespace zrtest
