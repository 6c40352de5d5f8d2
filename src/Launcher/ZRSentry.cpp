/*
 * Translates the launcher's settings into crash reporter options and passes start and stop on to
 * ZRCrashReport, keeping no state of its own.
 */
#include "Launcher/ZRSentry.h"

#include "CrashReport/ZRCrashReport.h"
#include "Launcher/ZRCrashDir.h"

#include <cstdio>

#ifndef ZR_CRASH_DSN_DEFAULT
#define ZR_CRASH_DSN_DEFAULT ""
#endif

bool ZRSentry::init(const std::string &folder, const std::string &release, const std::string &environment,
                    const std::string &dsn)
{
    ZRCrashReportOptions options;
    options.handlerPath = folder + "/crashpad_handler";
    options.databasePath = ZRPaths::crashDir(folder);
    options.release = release;
    options.environment = environment;
    // An empty DSN leaves the option at whatever ZRCrashReportOptions starts with.
    if (!dsn.empty())
        options.dsn = dsn;
    const int rc = ZRCrashReport::init(options);
    if (rc != 0) {
        std::fprintf(stderr, "[ZRSentry] sentry_init failed, rc=%d\n", rc);
        return false;
    }
    return true;
}

void ZRSentry::close()
{
    ZRCrashReport::close();
}

std::string ZRSentry::dsnSetting()
{
    const std::string fromEnvironment = ZRPaths::readEnv("ZR_CRASH_DSN");
    // An empty variable counts as unset, so the environment can replace the built-in value but not
    // blank it.
    return fromEnvironment.empty() ? std::string(ZR_CRASH_DSN_DEFAULT) : fromEnvironment;
}
