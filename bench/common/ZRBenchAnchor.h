#pragma once

#include <QElapsedTimer>

namespace zrbench {

// Nanoseconds per call of `f`, over enough calls to last about 50 ms: the
// anchor figure of a benchmark that measures it once, before its loop.
template <typename F>
double anchorNs(F f)
{
    QElapsedTimer timer;
    timer.start();
    qint64 calls = 0;
    while (timer.nsecsElapsed() < 50'000'000) {
        f();
        ++calls;
    }
    return double(timer.nsecsElapsed()) / double(calls);
}

} // namespace zrbench
