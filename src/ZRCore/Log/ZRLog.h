#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <string>

// Set-up of the process log (zr::g_zr_log_ptr): files "<name>_..." in the log
// folder, compressed and encrypted to the build's log public key, level from
// the setting "log"/"level". Start-up and shut-down run on the main thread.
class ZRCORE_EXPORT ZRLog
{
public:
    // What the "log"/"level" setting selects.
    struct LevelChoice
    {
        std::string levels; // e.g. "[info,warning,error,fatal]"
        bool console = false; // only a recognised level adds the console output
    };

    // Creates the process log in `folder` (ZRLogPath::logDir() when empty)
    // under `name` ("ZR" when empty), after pruning the name's stale files.
    // On failure one line goes to standard error and the program runs on
    // without a log.
    static void init(const std::string &folder, const std::string &name);

    // Deletes the name's files older than 30 days, then the oldest while they
    // total more than 128 MiB; one line on standard error when any went.
    static void pruneStaleFiles(const std::string &folder, const std::string &name);

    static LevelChoice levelChoice(const std::string &setting);
    // The configuration text handed to the log engine.
    static std::string configText(const std::string &fileBase, const LevelChoice &choice, const std::string &publicKey);
    // The public key the log files are encrypted to (a build setting).
    static const char *publicKey();
};

namespace zrlog {

// Writes out the process log and closes it, waiting at most 2000 ms; a log
// whose writer is stuck is abandoned to it. Log calls do nothing afterwards,
// also those under way on other threads.
ZRCORE_EXPORT void forceFlush();
// Kept for callers of the log's crash handling; there is nothing to suspend.
ZRCORE_EXPORT void suspendCrashSignalHandlers();

} // namespace zrlog
