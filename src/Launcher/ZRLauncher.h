#pragma once

#include "Launcher/ZRErrorHandler.h"
#include "Launcher/ZRVersionEntry.h"

#include <filesystem>
#include <optional>
#include <vector>

// The start sequence of the program: crash reporter, host library, its entry
// "StartKeystone", and the fallback to an older installed version or the
// start-up error when the library cannot be used. The platform part (loading
// the library, finding the program's own paths) is the subclass's.
class ZRLauncher
{
public:
    using StartKeystoneFn = int (*)(int, char **);

    ZRLauncher() = default;
    virtual ~ZRLauncher() = default;
    ZRLauncher(const ZRLauncher &) = delete;
    ZRLauncher &operator=(const ZRLauncher &) = delete;

    // Runs the start sequence with the program's own argument vector and
    // returns the exit code: the entry's result; 0 after starting an older
    // version; 1 library not loaded, 2 entry missing (after the dialog);
    // 3 loaded without an entry pointer.
    int startKeystone(int argc, char **argv);

    // 0 the library is loaded and the entry found, 1 the library did not
    // load, 2 it has no entry.
    virtual int loadKeystone(const std::filesystem::path &folder) = 0;
    virtual std::filesystem::path executablePath() = 0;
    virtual std::filesystem::path executableFolder() = 0;
    virtual std::filesystem::path applicationFolder() = 0;

    // An existing folder (links followed) named "<digits>.<digits>.<digits>".
    static bool isVersionDir(const std::filesystem::path &path);
    // The first three runs of digits of the folder's name; missing ones are 0
    // and a run too large for 32 bits reads as the largest value.
    static ZRVersionEntry parseVersion(const std::filesystem::path &folder);
    // The version folders directly inside `folder`, highest first.
    static std::vector<ZRVersionEntry> findVersionDirs(const std::filesystem::path &folder);
    // The highest entry lower than `running`, other than its folder, that holds
    // a program named like the running one.
    std::optional<ZRVersionEntry> selectFallback(const ZRVersionEntry &running,
                                                 const std::vector<ZRVersionEntry> &entries);

protected:
    // Starts the launcher of the highest lower version beside `applicationFolder`.
    bool startFallback(const std::filesystem::path &applicationFolder);

    StartKeystoneFn m_entry = nullptr;
    // The first argument, used when the system cannot tell the executable's path.
    std::filesystem::path m_programPath;
    std::filesystem::path m_executablePath;
    std::filesystem::path m_executableFolder;
    std::filesystem::path m_applicationFolder;
    ZRErrorHandler m_errorHandler;
};
