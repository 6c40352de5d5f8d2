#pragma once

#include "common/ZRTestLogClock.h"

// For its lifetime every limited log call is written: the shared rate limit's
// clock moves a whole window on each call. For tests that count the lines of
// a burst the limit would fold.
class ZRTestUnfoldedLog : public ZRTestLogClock
{
public:
    ZRTestUnfoldedLog()
        : ZRTestLogClock(0, zr::ZRLogRateLimit::kWindowMs)
    {
    }
};
