#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

// Moving work between threads: to the main (GUI) thread at once or after a
// delay, to one long-lived serial worker shared by the whole process, or to a
// pool of at most 32 threads. Every post names a context object; a post whose
// context is gone is refused, and one whose context dies before it runs is
// skipped. After shut-down has begun nothing new is accepted. The tag names
// the post for diagnostics only and may be null.
//
// Worker tasks and the death of their context: a context destroyed while its
// worker task runs blocks in its destruction until the task returns (at most
// 10 000 ms, one warning per second). That wait happens inside
// QObject::destroyed, i.e. after the context's own destructor and the
// destructors of its members have run. A task must therefore never rely on
// members of its context's subclass during that wait. Contexts follow one of:
//  - stop their tasks before their members go: a dedicated task context
//    (a child QObject, or a QObject member declared last) is deleted first
//    thing in the owner's destructor, so the wait happens while every other
//    member is still alive;
//  - or give tasks only what they own: copies, or shared pointers to state
//    that outlives the context, never `this` members.
namespace ZRPost {

using Task = std::function<void()>;

// Creates the pool (32 threads) and the serial worker (one thread that never
// expires). Does nothing once shut-down has begun: the service cannot restart.
ZRCORE_EXPORT void postInit();
// Refuses new work, drains each pool for up to 10 000 ms, then deletes both.
ZRCORE_EXPORT void postUnInit();
// From now on every post is refused; never undone.
ZRCORE_EXPORT void beginShutdown();
// True when every task posted before the call has started (pool) and finished
// (serial worker) within the time-out, per pool; true when no pool exists.
ZRCORE_EXPORT bool drainPendingTasks(int timeoutMs);
// A barrier on the serial worker alone: true when every task posted to it
// before the call has finished within the time-out; true when it does not exist.
ZRCORE_EXPORT bool fenceSingleWorkThread(int timeoutMs);

// Main-thread posts accepted and not yet run (a delayed post counts until its
// timer fires). A poster that is not the main thread sleeps once for one
// second when more than 6000 are pending; the main thread never does.
ZRCORE_EXPORT int pendingMainPosts();

// Runs the task on the main thread; posts run in the order they were queued.
ZRCORE_EXPORT void toMain(QPointer<QObject> context, Task task, const char *tag = nullptr);
// As toMain, after the delay counted from when the main thread takes the post;
// a delay of 0 or less is exactly toMain.
ZRCORE_EXPORT void toMainDelay(QPointer<QObject> context, int delayMs, Task task, const char *tag = nullptr);
// As toMainDelay (always through a single-shot timer), skipped when the flag
// holds true at run time. Set the flag on the main thread.
ZRCORE_EXPORT void toMainDelayCancelable(QPointer<QObject> context, int delayMs, Task task,
                                         std::shared_ptr<bool> cancelled, const char *tag = nullptr);
// Runs the task on the serial worker: strict posting order, no overlap.
ZRCORE_EXPORT void toSingleWorkThread(QPointer<QObject> context, Task task, const char *tag = nullptr);
// Runs the task on a pool thread; pool tasks overlap freely.
ZRCORE_EXPORT void toThreadPool(QPointer<QObject> context, Task task, const char *tag = nullptr);

// (Re)starts a repeating timer owned by the parent and keeps it in the slot;
// called on the parent's thread. Without parent or task, or after shut-down
// has begun, nothing changes.
ZRCORE_EXPORT void startMainTimer(QPointer<QTimer> &slot, QObject *parent, int intervalMs, Task task,
                                  const char *tag = nullptr);
// Stops and discards the timer in the slot.
ZRCORE_EXPORT void killMainTimer(QPointer<QTimer> &slot);

} // namespace ZRPost
