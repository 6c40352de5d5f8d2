#pragma once

#include <cstdint>
#include <filesystem>
#include <tuple>

// One installed version folder, such as ".../1.10.0".
struct ZRVersionEntry
{
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t patch = 0;
    std::filesystem::path folder;

    // Versions order by their numbers alone; the folder takes no part.
    friend bool operator<(const ZRVersionEntry &a, const ZRVersionEntry &b)
    {
        return std::tie(a.major, a.minor, a.patch) < std::tie(b.major, b.minor, b.patch);
    }
};
