#pragma once

#include "Launcher/ZRLauncher.h"

// The launcher on Linux: "libKeystone.so" through the dynamic loader, the
// executable's path from /proc/self/exe.
class ZRLinuxLauncher : public ZRLauncher
{
public:
    ZRLinuxLauncher() = default;
    ~ZRLinuxLauncher() override = default;

    int loadKeystone(const std::filesystem::path &folder) override;
    std::filesystem::path executablePath() override;
    std::filesystem::path executableFolder() override;
    std::filesystem::path applicationFolder() override;

    static constexpr const char *kLibraryName = "libKeystone.so";
};
