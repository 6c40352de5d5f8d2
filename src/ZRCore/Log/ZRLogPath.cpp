/*
 * Supplies the log folder, the file name pattern and the start time read back from a name that
 * matches it.
 */
#include "ZRCore/Log/ZRLogPath.h"

#include "ZRCore/Utils/ZRPaths.h"
#include "ZRCore/Utils/ZRProgramDir.h"

#include <regex>

namespace ZRLogPath {

const char *fileNamePattern()
{
    return R"(^([A-Za-z0-9_]+)_([0-9]{4})([0-9]{2})([0-9]{2})(?:_([0-9]{2})([0-9]{2}))?_([0-9]+)\.log(?:compr)?$)";
}

std::string logDir()
{
    const std::string dir = ZRPaths::subPath(ZRPaths::dataHome(zrProgramDir()), "log");
    if (!dir.empty())
        ZRPaths::ensureWritableDir(dir);
    return dir;
}

int logTimeZoneOffsetSeconds()
{
    return 28800;
}

bool parseStartTime(const std::string &fileName, int64_t &startTime)
{
    static const std::regex pattern(fileNamePattern(), std::regex::ECMAScript);
    std::smatch m;
    if (!std::regex_match(fileName, m, pattern))
        return false;
    // The pattern admits digits alone in fixed counts, so stoll cannot fail. A "_0930" part adds 9
    // * 100 + 30 = 930; without one the last four digits stay 0000.
    int64_t value = std::stoll(m[2].str() + m[3].str() + m[4].str()) * 10000;
    if (m[5].matched)
        value += std::stoll(m[5].str()) * 100 + std::stoll(m[6].str());
    startTime = value;
    return true;
}

} // namespace ZRLogPath
