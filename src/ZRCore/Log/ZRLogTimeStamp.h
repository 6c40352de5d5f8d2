#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

// The time stamp that starts a record line, "2024-01-02 10:11:12.345", in an
// appender's time zone (local time or a fixed offset from UTC). The date and
// time of day are worked out again only when the second changes: the log's
// worker writes many records within one second. One per output, used under
// that output's lock.
class ZRCORE_EXPORT ZRLogTimeStamp
{
public:
    ZRLogTimeStamp(bool localTime, int offsetSeconds);

    void appendTo(std::string &line, std::chrono::system_clock::time_point time);

private:
    const bool m_localTime;
    const int m_offsetSeconds;
    int64_t m_second = std::numeric_limits<int64_t>::min();
    char m_text[32] = {};  // "YYYY-MM-DD hh:mm:ss." of m_second
    size_t m_size = 0;
};
