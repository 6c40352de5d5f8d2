#pragma once

#include "ZRCore/Log/ZRLogRateLimit.h"

#include <atomic>
#include <cstdint>

// For its lifetime the shared log rate limit reads this clock: `now`, moved
// by the test, plus `step` more on every read. It forgets every cause at both
// ends, and the steady clock comes back even when the test fails.
class ZRTestLogClock
{
public:
    explicit ZRTestLogClock(int64_t start = 100000, int64_t step = 0)
        : m_now(start)
    {
        zr::ZRLogRateLimit::shared().clear();
        zr::ZRLogRateLimit::shared().setClock([this, step] { return m_now.fetch_add(step) + step; });
    }
    ~ZRTestLogClock()
    {
        zr::ZRLogRateLimit::shared().setClock({});
        zr::ZRLogRateLimit::shared().clear();
    }
    ZRTestLogClock(const ZRTestLogClock &) = delete;
    ZRTestLogClock &operator=(const ZRTestLogClock &) = delete;

    void advance(int64_t ms) { m_now += ms; }

private:
    std::atomic<int64_t> m_now;
};
