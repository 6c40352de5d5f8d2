/*
 * Builds the process log's configuration from the level setting, starts the engine with it and
 * later shuts it down within a time limit. init publishes the engine's pointer as its last step,
 * so other threads see a finished log or none. forceFlush withdraws that pointer first and then
 * closes the engine on a helper thread, so that a stuck writer cannot hold up the exit. The owner
 * slot and the list of closed logs have no lock, so init and forceFlush must not run at the same
 * time.
 */
#include "ZRCore/Log/ZRLog.h"

#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Log/ZRLogEngine.h"
#include "ZRCore/Log/ZRLogPath.h"
#include "ZRCore/Log/ZRLogPruner.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRCore/Log/ZRLogPublicKey.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kZRLogInfoIndex = 2; // the default list starts at info
constexpr int64_t kMaxAgeSeconds = 2592000; // 30 days
constexpr uint64_t kCapacityBytes = 134217728; // 128 MiB
constexpr int kFlushTimeoutMs = 2000;
constexpr int kFlushPollMs = 10;

// The one process log, owned here between init and forceFlush.
ZRLogEngine *&ownedLog()
{
    static ZRLogEngine *instance = nullptr;
    return instance;
}

// The process logs closed so far. Never freed: a call that read the log
// pointer before it was cleared may still hold one, and finds it closed.
std::vector<ZRLogEngine *> &closedLogs()
{
    static auto *logs = new std::vector<ZRLogEngine *>;
    return *logs;
}

// Strips outer blanks and lowers ASCII letters only, whatever the locale: " Warn\n" becomes
// "warn". Blank text gives an empty string.
std::string normalisedLevel(const std::string &setting)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = setting.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    std::string level = setting.substr(first, setting.find_last_not_of(kBlanks) - first + 1);
    std::transform(level.begin(), level.end(), level.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return level;
}

// Position in zr::kZRLogLevelNames, or -1 for an unknown name. The aliases are tied to fixed
// positions, so they must be adjusted if the order of that list changes.
int levelIndex(const std::string &level)
{
    if (level == "trace" || level == "all")
        return 0;
    if (level == "warn")
        return 3;
    if (level == "err")
        return 4;
    for (int i = 0; i < 6; ++i) {
        if (level == zr::kZRLogLevelNames[i])
            return i;
    }
    return -1;
}

} // namespace

// Takes the chosen level and everything after it in the name list: " WARN " gives index 3, hence
// "[warning,error,fatal]" and console output. An unknown setting falls back to index 2 without the
// console, so a misspelt level still logs to the file.
ZRLog::LevelChoice ZRLog::levelChoice(const std::string &setting)
{
    const int first = levelIndex(normalisedLevel(setting));
    LevelChoice choice;
    choice.console = first >= 0;
    const int from = first >= 0 ? first : kZRLogInfoIndex;
    const auto &names = zr::kZRLogLevelNames;
    choice.levels = fmt::format("[{}]", fmt::join(std::begin(names) + from, std::end(names), ","));
    return choice;
}

// ZRLogConfig::parse knows these keys and refuses the whole text at the first one it does not, so
// a key added here needs its counterpart there. A value must not hold a line break, which would
// start a new entry.
std::string ZRLog::configText(const std::string &fileBase, const LevelChoice &choice, const std::string &publicKey)
{
    std::string text;
    const auto line = [&text](const char *key, const std::string &value) {
        text.append(key).append("=").append(value).append("\n");
    };
    line("appenders_config.appender_0.type", "compressed_file");
    line("appenders_config.appender_0.pub_key", publicKey);
    line("appenders_config.appender_0.time_zone", "UTC+8");
    line("appenders_config.appender_0.levels", choice.levels);
    line("appenders_config.appender_0.file_name", fileBase);
    line("appenders_config.appender_0.always_create_new_file", "true");
    line("appenders_config.appender_0.max_file_size", std::to_string(4194304));
    // Agrees with kMaxAgeSeconds, as 2592000 / 86400 = 30; change both together.
    line("appenders_config.appender_0.expire_time_days", std::to_string(30));
    line("appenders_config.appender_0.capacity_limit", std::to_string(kCapacityBytes));
    if (choice.console) {
        line("appenders_config.appender_1.type", "console");
        line("appenders_config.appender_1.time_zone", "localtime");
        line("appenders_config.appender_1.levels", choice.levels);
    }
    line("log.thread_mode", "async");
    line("log.buffer_size", std::to_string(10485760));
    line("log.reliable_level", "normal");
    return text;
}

const char *ZRLog::publicKey()
{
    return ZR_LOG_PUBLIC_KEY;
}

void ZRLog::pruneStaleFiles(const std::string &folder, const std::string &name)
{
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    const ZRLogPruner::Result result = ZRLogPruner::prune(ZRLogPruner::listFiles(folder, name), now, kMaxAgeSeconds,
                                                          kCapacityBytes, &ZRLogPruner::removeFile);
    if (result.deleted > 0)
        std::fprintf(stderr, "[ZRLog] pruned %d stale log file(s), remaining=%lld bytes\n", result.deleted,
                     static_cast<long long>(result.remaining));
}

void ZRLog::init(const std::string &folder, const std::string &name)
{
    // A second call while a log is open changes nothing. Once forceFlush has cleared the slot, a
    // new log can be created.
    if (ownedLog())
        return;
    const std::string dir = folder.empty() ? ZRLogPath::logDir() : folder;
    const std::string logName = name.empty() ? std::string("ZR") : name;
    if (dir.empty()) {
        std::fprintf(stderr, "[ZRLog] bqlog init failed, dir=%s\n", dir.c_str());
        return;
    }
    // Done before the engine exists, so the file it is about to open cannot be among those pruned.
    pruneStaleFiles(dir, logName);

    const LevelChoice choice = levelChoice(IZRConfig::readLogLevel());
    std::vector<std::string> categories;
    for (int i = 0; i < zr::kZRLogCategoryCount; ++i)
        categories.emplace_back(zr::zrLogCategoryName(static_cast<zr::EnZRLogCategory>(i)));

    std::string error;
    std::unique_ptr<ZRLogEngine> log =
        ZRLogEngine::create(logName, configText(dir + "/" + logName, choice, publicKey()), categories, error);
    // An id of 0 marks an engine that failed to start. Returning here destroys it through the
    // unique_ptr, before its pointer was published.
    if (log->id() == 0) {
        std::fprintf(stderr, "[ZRLog] bqlog init failed, dir=%s\n", dir.c_str());
        std::fprintf(stderr, "[ZRLog] %s\n", error.c_str());
        return;
    }
    log->setProcessLog(true);
    ownedLog() = log.release();
    zr::g_zr_log_ptr.store(ownedLog(), std::memory_order_release);
}

namespace zrlog {

void forceFlush()
{
    ZRLogEngine *log = ownedLog();
    // From here only this call writes counts; the log's own thread is
    // stopped as the log closes.
    if (log)
        log->setProcessLog(false);
    // Repeats still being counted are written before the last records go out.
    zr::ZRLogRateLimit::shared().clear();
    // Later calls find no log; calls already holding it find it closed.
    zr::g_zr_log_ptr.store(nullptr);
    ownedLog() = nullptr;
    // Shared with the closing thread, which may outlive this call.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread closer([log, done] {
        if (log)
            log->close();
        done->store(true);
    });
    // At most 2000 / 10 = 200 naps. The flag is polled because std::thread has no join with a
    // timeout.
    for (int waited = 0; waited < kFlushTimeoutMs && !done->load(); waited += kFlushPollMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(kFlushPollMs));

    // Read once more after the loop, so a close that finished during the last nap is still joined
    // and its log kept in the list.
    if (done->load()) {
        closer.join();
        if (log)
            closedLogs().push_back(log);
    } else {
        std::fprintf(stderr, "[ZRLog] force flush timed out after %dms, giving up (log worker stuck?)\n",
                     kFlushTimeoutMs);
        // The detached thread is still using the log, so it is neither freed nor listed as closed.
        closer.detach();
    }
}

void suspendCrashSignalHandlers()
{
}

} // namespace zrlog
