#pragma once

// Drives a widget's running QTimer one timeout at a time, without waiting:
// the timer gets the timer event its interval would have brought.
#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QTimerEvent>

namespace zrtest {

// One timeout of the timer; false (nothing sent) while it is not running.
inline bool tickTimer(QTimer *timer)
{
    if (!timer || !timer->isActive())
        return false;
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
    return true;
}

// The owner's only running child timer, or null.
inline QTimer *runningChildTimer(const QObject *owner)
{
    QTimer *found = nullptr;
    for (QTimer *timer : owner->findChildren<QTimer *>()) {
        if (!timer->isActive())
            continue;
        if (found)
            return nullptr;
        found = timer;
    }
    return found;
}

// Ticks until the timer stops; the number of ticks, or -1 past `limit`.
inline int ticksUntilStopped(QTimer *timer, int limit = 1000)
{
    int ticks = 0;
    while (tickTimer(timer))
        if (++ticks > limit)
            return -1;
    return ticks;
}

} // namespace zrtest
