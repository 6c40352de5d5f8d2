#pragma once

// The per-user data home. Header-level on purpose: every library and the
// launcher compile their own copy, so it works before ZRCore has started and
// never needs the process log; failures go to standard error only.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZRPaths {

// The key the stored session is sealed under when no key store answers, in
// the data home (ZRSessionVault): only a private file of this user is trusted.
inline constexpr char kSessionKeyFile[] = "session.key";

// The variable's value, or the empty string when it is unset.
inline std::string readEnv(const std::string &name)
{
    const char *value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

// Creates the folder with all missing parents, each owner-only (0700): the
// data home holds the session and the user's data. A failure is one line on
// standard error and the caller goes on with the path.
inline void ensureWritableDir(const std::string &path)
{
    std::error_code ec;
    std::filesystem::path partial;
    for (const std::filesystem::path &part : std::filesystem::path(path)) {
        partial /= part;
        std::error_code probe;
        if (part == partial.root_path() || std::filesystem::is_directory(partial, probe))
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            ec.assign(errno, std::generic_category());
            break;
        }
    }
    if (ec)
        std::fprintf(stderr, "[ZRPaths] cannot create writable dir: %s (error %d: %s)\n",
                     path.c_str(), ec.value(), ec.message().c_str());
}

// Makes sure the file exists, creating it owner-only (0600) when it does not,
// so that a store opened by a library that creates its files with the
// process's default mode (SQLite, and its "-wal"/"-shm" companions, which
// copy the main file's mode) is private from its first byte. A link is not
// followed. False when the file cannot be created or opened.
inline bool createPrivateFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// "$XDG_DATA_HOME/zorath/Velmora" (or "$HOME/.local/share/zorath/Velmora"),
// else `fallback` unchanged. Creates nothing.
inline std::string defaultDataHome(const std::string &fallback)
{
    const std::string xdg = readEnv("XDG_DATA_HOME");
    if (!xdg.empty())
        return xdg + "/zorath/Velmora";
    const std::string home = readEnv("HOME");
    if (!home.empty())
        return home + "/.local/share/zorath/Velmora";
    return fallback;
}

// "ZR_DATA_HOME" when set and not empty (taken unchanged), else the default.
// The folder is created on every call. With no source at all the result is
// empty and a line says so: callers must not build paths at the root from it.
inline std::string dataHome(const std::string &fallback)
{
    std::string home = readEnv("ZR_DATA_HOME");
    if (home.empty())
        home = defaultDataHome(fallback);
    if (home.empty()) {
        std::fprintf(stderr, "[ZRPaths] no data home: ZR_DATA_HOME, XDG_DATA_HOME and HOME are unset "
                             "and there is no fallback folder\n");
        return home;
    }
    ensureWritableDir(home);
    return home;
}

// `base` followed by "/" and `name`, or empty when `base` is empty, so a
// missing data home never turns into a folder at the file-system root.
inline std::string subPath(const std::string &base, const std::string &name)
{
    return base.empty() ? std::string() : base + "/" + name;
}

} // namespace ZRPaths
