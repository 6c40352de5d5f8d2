/*
 * Puts the key into crash reports as a tag and into the log, so both name the same environment.
 */
#include "ZRCore/Crash/IZRCrashContext.h"

#include "CrashReport/ZRCrashReport.h"
#include "ZRCore/Log/ZRLogMacros.h"

void IZRCrashContext::setServerEnvironment(const std::string &key)
{
    if (key.empty())
        return;
    ZRCrashReport::setTag("server_env", key);
    ZRLOG_INFO(Core, "[crash] server env tag = {}", key);
}
