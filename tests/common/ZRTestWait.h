#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

#include <functional>

// Runs the event loop until the predicate holds. Unlike QTest::qWaitFor it
// never sleeps between events, so cross-thread hand-offs of the network
// library run at full speed; a coarse timer only re-checks predicates set by
// other threads and the safety limit.
inline bool waitUntil(const std::function<bool()> &done, int safetyMs = 20000)
{
    QDeadlineTimer deadline(safetyMs);
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for a while: only to show that nothing more happens.
inline void quietFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A fixed run length for a child process (a host told to quit after it):
// slower builds (the sanitizers) stretch it by ZR_TEST_TIME_SCALE.
inline int zrScaledRunMs(int ms)
{
    const int scale = qEnvironmentVariableIntValue("ZR_TEST_TIME_SCALE");
    return scale > 1 ? ms * scale : ms;
}
