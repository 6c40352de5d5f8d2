#pragma once

#include "ZRCore/Log/ZRLogRateLimit.h"

#include <cstdint>

// For its lifetime every limited log call is written: the shared rate limit's
// clock moves a whole window on each call. For tests that count the lines of
// a burst the limit would fold.
class ZRTestUnfoldedLog
{
public:
    ZRTestUnfoldedLog()
    {
        zr::ZRLogRateLimit::shared().setClock([at = int64_t(0)]() mutable {
            return at += zr::ZRLogRateLimit::kWindowMs;
        });
    }
    ~ZRTestUnfoldedLog()
    {
        zr::ZRLogRateLimit::shared().setClock({});
        zr::ZRLogRateLimit::shared().clear();
    }
    ZRTestUnfoldedLog(const ZRTestUnfoldedLog &) = delete;
    ZRTestUnfoldedLog &operator=(const ZRTestUnfoldedLog &) = delete;
};
