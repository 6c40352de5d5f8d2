/*
 * Keeps the text of the last second formatted, so the calendar conversion runs only when the
 * second changes and the milliseconds are appended per call. The cached text has no lock here, so
 * calls on one object must not overlap.
 */
#include "ZRCore/Log/ZRLogTimeStamp.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

ZRLogTimeStamp::ZRLogTimeStamp(bool localTime, int offsetSeconds)
    : m_localTime(localTime)
    , m_offsetSeconds(offsetSeconds)
{
}

void ZRLogTimeStamp::appendTo(std::string &line, std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const int64_t millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // Rounds down before the epoch too: -1 ms gives second -1 and 999 ms, where plain division
    // would leave a negative remainder and break the digits.
    const int64_t second = millis >= 0 ? millis / 1000 : (millis - 999) / 1000;
    // Records of several threads may come slightly out of time order, so any
    // other second is worked out afresh.
    if (second != m_second) {
        std::time_t t = std::time_t(second);
        std::tm tm{};
        if (m_localTime) {
            localtime_r(&t, &tm);
        } else {
            t += m_offsetSeconds;
            gmtime_r(&t, &tm);
        }
        const auto written = fmt::format_to_n(m_text, sizeof m_text, "{:04}-{:02}-{:02} {:02}:{:02}:{:02}.",
                                              tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                              tm.tm_sec);
        // format_to_n returns the untruncated length, which may exceed the buffer.
        m_size = std::min(written.size, sizeof m_text);
        m_second = second;
    }
    const int ms = int(millis - second * 1000);
    const char digits[3] = {char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10)};
    line.append(m_text, m_size);
    line.append(digits, 3);
}
