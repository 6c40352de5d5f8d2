#pragma once

#include "CrashReport/ZRCrashReportGlobal.h"
#include "CrashReport/ZRCrashReportOptions.h"

#include <string_view>

// The process-wide crash reporter. Started once per process (by the launcher),
// it writes one report file per fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT, SIGTRAP, SIGSYS) into the database folder, then lets the process die
// as it would have without it. Libraries loaded later only add tags and the user.
//
// A report is a text file "<pid>-<ms>.zrcrash": a "ZRCRASH 1" line, then
// "key: value" lines (signal, signal_name, pid, thread, thread_name, time,
// fault_address, release, environment, user.id, tag.<name>), then "backtrace:"
// followed by one line per frame.
//
// Every function may be called from any thread; tags and the user may be set
// before init and outlive close.
class ZRCRASHREPORT_EXPORT ZRCrashReport
{
public:
    enum EnInitResult : int {
        kInitOk = 0,
        kInitAlreadyRunning = 1,
        kInitNoDatabase = 2,
        kInitSignalSetup = 3,
    };

    // Installs the signal handlers and, when a DSN is set, starts the handler
    // program, which first delivers the reports left by earlier runs. A handler
    // that cannot be started is reported on standard error; reports then stay
    // in the folder for the next start. Returns an EnInitResult.
    static int init(const ZRCrashReportOptions &options);
    // Restores the previous signal handlers and lets the handler program finish.
    static void close();
    static bool isRunning();

    // Sets a tag carried by every later report; an empty key is ignored.
    static void setTag(std::string_view key, std::string_view value);
    // The user of later reports, identified by its id alone.
    static void setUser(std::string_view id);
    static void removeUser();

    static constexpr const char *kReportSuffix = ".zrcrash";
};
