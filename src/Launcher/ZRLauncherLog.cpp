/*
 * Formats one line per call into a stack buffer and appends it to a log file opened beforehand.
 * The descriptor lives in one function-local static shared by both functions and is used under its
 * mutex; while it is -1, lines are formatted and then dropped. zrLauncherLogOpen has to run first
 * for lines to reach the file.
 */
#include "Launcher/ZRLauncherLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kLineBufferSize = 1024;

// One file for the whole process; the mutex keeps lines from different threads apart.
struct LauncherLog
{
    std::mutex mutex;
    int fd = -1;
};

LauncherLog &launcherLog()
{
    static LauncherLog log;
    return log;
}

std::string configHome()
{
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    // A variable set to an empty string counts as unset. With neither variable usable, the empty
    // result leaves the log closed.
    if (xdg && *xdg)
        return xdg;
    const char *home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config";
    return {};
}

} // namespace

void zrLauncherLogOpen()
{
    LauncherLog &log = launcherLog();
    std::lock_guard lock(log.mutex);
    if (log.fd >= 0)
        return;
    const std::string base = configHome();
    if (base.empty())
        return;
    const std::filesystem::path folder = std::filesystem::path(base) / "ZR" / "Logs";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that could not be created shows up here as a failed open, which leaves fd at -1.
    // O_CLOEXEC keeps the descriptor out of programs started through exec.
    log.fd = ::open((folder / "Launcher.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void zrLauncherLog(const char *level, const char *file, int line, const char *message)
{
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local = {};
    localtime_r(&now.tv_sec, &local);
    char buffer[kLineBufferSize];
    const int wanted = std::snprintf(buffer, sizeof(buffer), "[%s] %04d-%02d-%02d %02d:%02d:%02d.%03d [%s:%d] %s\n",
                                     level, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec, int(now.tv_nsec / 1000000), file, line, message);
    if (wanted < 0)
        return;
    // snprintf returns the untruncated length: for 1500 wanted characters the buffer holds 1023
    // before its terminator, so 1023 are written.
    const size_t size = std::min(size_t(wanted), sizeof(buffer) - 1);
    LauncherLog &log = launcherLog();
    std::lock_guard lock(log.mutex);
    if (log.fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(log.fd, buffer, size);
}
