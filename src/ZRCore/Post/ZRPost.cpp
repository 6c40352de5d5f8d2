/*
 * Routes tasks to the main thread through the application's event queue, and to worker threads
 * through two thread pools kept in one process-wide state. Main posts are counted in acceptMain
 * and uncounted when they run or are found cancelled; worker posts are wrapped in a runnable that
 * guards their context. postInit must come before worker posts, which are dropped while no pool
 * exists. Shut-down sets its flag first, then drains and deletes the pools.
 */
#include "ZRCore/Post/ZRPost.h"

#include "ZRCore/Post/_CZRRunnable.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <future>

namespace {

constexpr int kPoolMaxThreads = 32;
constexpr int kBackPressureLimit = 6000;
constexpr unsigned long kBackPressureSleepMs = 1000;
constexpr int kShutdownDrainMs = 10000;

struct PostState
{
    // Guards the two pool pointers. Work is started under it and pools are
    // deleted outside it, so a pool is never deleted by one of its own threads.
    QMutex poolMutex;
    std::unique_ptr<QThreadPool> threadPool;
    std::unique_ptr<QThreadPool> singleWorker;
    std::atomic<bool> shuttingDown{false};
    std::atomic<int> pendingMainPosts{0};
};

using PoolMember = std::unique_ptr<QThreadPool> PostState::*;

PostState &state()
{
    static PostState s;
    return s;
}

// Starts the runnable on the pool; false (runnable untouched) when the pool is gone.
bool startOn(PoolMember which, QRunnable *runnable)
{
    // The pool pointer is read under the same lock that postUnInit takes to move it out, so a
    // start either reaches a live pool or is refused.
    PostState &s = state();
    QMutexLocker lock(&s.poolMutex);
    QThreadPool *pool = (s.*which).get();
    if (!pool)
        return false;
    pool->start(runnable, 0);
    return true;
}

bool accepts(const QPointer<QObject> &context, const ZRPost::Task &task)
{
    return !context.isNull() && task && !state().shuttingDown;
}

// Accepts a main-thread post: the application must exist to run it.
QCoreApplication *acceptMain(const QPointer<QObject> &context, const ZRPost::Task &task)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !accepts(context, task))
        return nullptr;
    // The main thread is the one that works the backlog off, so putting it to sleep would only
    // delay it. At 6000 pending posts nobody sleeps, at 6001 a worker does, and its post is
    // accepted afterwards all the same.
    if (state().pendingMainPosts > kBackPressureLimit && QThread::currentThread() != app->thread())
        QThread::msleep(kBackPressureSleepMs);
    ++state().pendingMainPosts;
    return app;
}

// The tail of every main-thread post, run on the main thread.
void runMain(const QPointer<QObject> &context, const ZRPost::Task &task)
{
    // Uncounted before the context is checked: a post skipped for a dead context would otherwise
    // stay in the count for good and push it towards the back-pressure limit.
    --state().pendingMainPosts;
    if (context)
        task();
}

// Starts a single-shot timer on the main thread once the post arrives there.
void toMainTimer(QPointer<QObject> context, int delayMs, ZRPost::Task task, std::shared_ptr<bool> cancelled)
{
    QCoreApplication *app = acceptMain(context, task);
    if (!app)
        return;
    // The timer is created only when this queued call runs: with the main thread busy for 200 ms,
    // a delay of 500 ms ends about 700 ms after posting.
    QMetaObject::invokeMethod(
        app,
        [app, context, delayMs, task = std::move(task), cancelled = std::move(cancelled)]() mutable {
            QTimer::singleShot(delayMs, app, [context, task = std::move(task), cancelled = std::move(cancelled)] {
                if (cancelled && *cancelled) {
                    --state().pendingMainPosts;
                    return;
                }
                runMain(context, task);
            });
        },
        Qt::QueuedConnection);
}

void toPool(PoolMember which, const QPointer<QObject> &context, ZRPost::Task task)
{
    if (!accepts(context, task))
        return;
    // Building the runnable already connects its guard to the context. Once started it belongs to
    // the pool and may be gone at any moment, so it is deleted here only when no pool took it.
    auto *runnable = new _CZRRunnable(context, std::move(task));
    if (!startOn(which, runnable))
        delete runnable;
}

// Waits until a marker posted behind everything already queued on the pool
// has run; true when there is no pool.
bool drainPool(PoolMember which, int timeoutMs)
{
    // The marker shares ownership of the promise because it may run long after a timed-out wait
    // has returned. It bypasses accepts, so draining still works after beginShutdown. On the
    // single thread it runs after all earlier tasks have ended; on 32 threads up to 31 of them may
    // still be running.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> marker = done->get_future();
    auto *runnable = QRunnable::create([done] { done->set_value(); });
    if (!startOn(which, runnable)) {
        delete runnable;
        return true;
    }
    return marker.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

} // namespace

namespace ZRPost {

void postInit()
{
    PostState &s = state();
    if (s.shuttingDown)
        return;
    QMutexLocker lock(&s.poolMutex);
    if (!s.threadPool) {
        s.threadPool = std::make_unique<QThreadPool>();
        s.threadPool->setMaxThreadCount(kPoolMaxThreads);
    }
    if (!s.singleWorker) {
        s.singleWorker = std::make_unique<QThreadPool>();
        s.singleWorker->setMaxThreadCount(1);
        // With Qt's default expiry an idle thread ends after 30 seconds, and later tasks would
        // find themselves on a different thread.
        s.singleWorker->setExpiryTimeout(-1);
    }
}

void postUnInit()
{
    PostState &s = state();
    // Refusing posts first keeps the queues from growing while they are drained.
    beginShutdown();
    drainPendingTasks(kShutdownDrainMs);

    std::unique_ptr<QThreadPool> pool;
    std::unique_ptr<QThreadPool> worker;
    {
        // Only the pointers move under the lock. A pool's destructor waits for its tasks, and a
        // task that is just then in startOn needs this mutex, so deleting under it could leave
        // both waiting for each other.
        QMutexLocker lock(&s.poolMutex);
        pool = std::move(s.threadPool);
        worker = std::move(s.singleWorker);
    }
    // Deleting a pool waits for the tasks it still holds.
    pool.reset();
    if (worker)
        worker->waitForDone(kShutdownDrainMs);
    worker.reset();
}

void beginShutdown()
{
    state().shuttingDown = true;
}

bool drainPendingTasks(int timeoutMs)
{
    // Both results are stored before they are combined, so a time-out of the first pool does not
    // skip the second. Each has its own time-out: 10000 ms may add up to 20000 ms.
    const bool poolDrained = drainPool(&PostState::threadPool, timeoutMs);
    const bool workerDrained = drainPool(&PostState::singleWorker, timeoutMs);
    return poolDrained && workerDrained;
}

bool fenceSingleWorkThread(int timeoutMs)
{
    return drainPool(&PostState::singleWorker, timeoutMs);
}

int pendingMainPosts()
{
    return state().pendingMainPosts;
}

void toMain(QPointer<QObject> context, Task task, const char *)
{
    QCoreApplication *app = acceptMain(context, task);
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app, [context, task = std::move(task)] { runMain(context, task); }, Qt::QueuedConnection);
}

void toMainDelay(QPointer<QObject> context, int delayMs, Task task, const char *tag)
{
    if (delayMs <= 0) {
        toMain(std::move(context), std::move(task), tag);
        return;
    }
    toMainTimer(std::move(context), delayMs, std::move(task), nullptr);
}

void toMainDelayCancelable(QPointer<QObject> context, int delayMs, Task task, std::shared_ptr<bool> cancelled,
                           const char *)
{
    toMainTimer(std::move(context), delayMs, std::move(task), std::move(cancelled));
}

void toSingleWorkThread(QPointer<QObject> context, Task task, const char *)
{
    toPool(&PostState::singleWorker, context, std::move(task));
}

void toThreadPool(QPointer<QObject> context, Task task, const char *)
{
    toPool(&PostState::threadPool, context, std::move(task));
}

void startMainTimer(QPointer<QTimer> &slot, QObject *parent, int intervalMs, Task task, const char *)
{
    if (!parent || !task || state().shuttingDown)
        return;
    if (slot) {
        // Stopped at once so that it cannot fire again, but deleted later because this may be
        // called from the timer's own task.
        slot->stop();
        slot->deleteLater();
    }
    auto *timer = new QTimer(parent);
    QObject::connect(timer, &QTimer::timeout, parent, std::move(task));
    timer->start(intervalMs);
    slot = timer;
}

void killMainTimer(QPointer<QTimer> &slot)
{
    if (slot) {
        slot->stop();
        slot->deleteLater();
    }
    // The deferred deletion leaves the timer alive for a while, so the slot has to be emptied by
    // hand.
    slot.clear();
}

} // namespace ZRPost
