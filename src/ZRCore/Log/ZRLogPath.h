#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <string>

// Where the process log files live and how they are named.
namespace ZRLogPath {

// Full-name pattern of log files: name, "_", YYYYMMDD, optional "_hhmm",
// "_", index, ".log" or ".logcompr".
ZRCORE_EXPORT const char *fileNamePattern();
// The data home's "log" folder (UTF-8), created; empty when there is no data home.
ZRCORE_EXPORT std::string logDir();
// Log time stamps are UTC+8.
ZRCORE_EXPORT int logTimeZoneOffsetSeconds();
// YYYYMMDDhhmm (log time zone) of a file name (not a path) that matches the
// pattern; false and `startTime` untouched otherwise.
ZRCORE_EXPORT bool parseStartTime(const std::string &fileName, int64_t &startTime);

} // namespace ZRLogPath
