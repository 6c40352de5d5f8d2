/*
 * Checks the text ZRLogTimeStamp appends for a point in time, both for a fixed offset and for the
 * system's local zone. The helpers turn a millisecond distance from one base instant into a time
 * point and return just the appended text.
 */
#include "ZRCore/Log/ZRLogTimeStamp.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

using Clock = std::chrono::system_clock;

// 2024-01-02 02:11:12 UTC plus `millis`.
Clock::time_point at(int64_t millis)
{
    // The 64-bit cast is needed: 1704161472 fits a 32-bit int, but a thousand times that does not.
    return Clock::time_point(std::chrono::milliseconds(int64_t(1704161472) * 1000 + millis));
}

std::string stamp(ZRLogTimeStamp &stamp, Clock::time_point time)
{
    // The leading x shows that appendTo() adds to the line; if it replaced the line, substr(1)
    // would cut off the first digit.
    std::string line = "x";
    stamp.appendTo(line, time);
    return line.substr(1);
}

} // namespace

// One stamp object through a sequence, as the worker uses it: the cached
// second must follow every change, forwards and backwards.
TEST(LogTimeStamp, FollowsEverySecondInTheAppendersZone)
{
    struct Case
    {
        int offsetSeconds;
        int64_t millis;
        const char *text;
    };
    // 49728000 ms is 13:48:48, which takes 10:11:12 exactly to midnight.
    const Case cases[] = {
        {8 * 3600, 345, "2024-01-02 10:11:12.345"},
        {8 * 3600, 999, "2024-01-02 10:11:12.999"},
        {8 * 3600, 1000, "2024-01-02 10:11:13.000"},
        {8 * 3600, 7, "2024-01-02 10:11:12.007"},       // an earlier record after a later one
        {8 * 3600, 49728000, "2024-01-03 00:00:00.000"}, // across midnight
        {8 * 3600, -1, "2024-01-02 10:11:11.999"},
        {0, 345, "2024-01-02 02:11:12.345"},
        {-(5 * 3600 + 30 * 60), 345, "2024-01-01 20:41:12.345"},
    };
    for (const Case &c : cases) {
        ZRLogTimeStamp fresh(false, c.offsetSeconds);
        EXPECT_EQ(stamp(fresh, at(c.millis)), c.text) << c.millis;
    }
    // The offset is fixed at construction, so only the +8 cases can share this object.
    ZRLogTimeStamp shared(false, 8 * 3600);
    for (const Case &c : cases) {
        if (c.offsetSeconds == 8 * 3600) {
            EXPECT_EQ(stamp(shared, at(c.millis)), c.text) << c.millis;
        }
    }
}

TEST(LogTimeStamp, LocalTimeAsTheSystemGivesIt)
{
    ZRLogTimeStamp local(true, 0);
    for (const int64_t millis : {int64_t(345), int64_t(86400000 + 12)}) {
        // The expected text uses the same system zone, so it holds wherever the test runs.
        // 86400012 ms is one day plus 12 ms, hence .012.
        const std::time_t t = std::time_t(1704161472 + millis / 1000);
        std::tm tm{};
        localtime_r(&t, &tm);
        char expected[32];
        std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &tm);
        EXPECT_EQ(stamp(local, at(millis)), std::string(expected) + (millis == 345 ? ".345" : ".012"));
    }
}
