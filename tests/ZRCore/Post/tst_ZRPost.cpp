// The posting service while running. Shut-down cannot be undone in a process,
// so it is tested by its own program (Shutdown/).
#include "ZRCore/Post/ZRPost.h"
#include "common/ZRTestLogCapture.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Upper bound for waits that should succeed; calls that are meant to time out pass 1 instead.
constexpr int kWaitMs = 10000;

// qWaitFor processes events while it waits, which is what lets posts to the main thread run.
// Blocking this thread on a semaphore or a join would hold them back.
bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, kWaitMs);
}

// postInit runs before every test of the program, so it has to bear repeated calls. The drain
// afterwards keeps one test's worker and pool tasks from delaying the next.
class ZRPostTest : public ::testing::Test
{
protected:
    void SetUp() override { ZRPost::postInit(); }
    void TearDown() override { ASSERT_TRUE(ZRPost::drainPendingTasks(kWaitMs)); }
};

// One way of getting a function onto the main thread, for tables of cases.
struct MainPost
{
    const char *name;
    // Takes the context as a QPointer so that a case can also pass null or an object already
    // destroyed.
    std::function<void(QPointer<QObject>, ZRPost::Task)> post;
};

// The rows are shared by the tests for running, for a dying context and for refusal, so a new way
// of posting added here is covered by all three.
const std::vector<MainPost> &mainPosts()
{
    static const std::vector<MainPost> posts = {
        {"toMain", [](QPointer<QObject> c, ZRPost::Task t) { ZRPost::toMain(c, std::move(t), "test"); }},
        {"toMainDelay 0", [](QPointer<QObject> c, ZRPost::Task t) { ZRPost::toMainDelay(c, 0, std::move(t)); }},
        {"toMainDelay 5", [](QPointer<QObject> c, ZRPost::Task t) { ZRPost::toMainDelay(c, 5, std::move(t)); }},
        {"toMainDelayCancelable 0",
         [](QPointer<QObject> c, ZRPost::Task t) { ZRPost::toMainDelayCancelable(c, 0, std::move(t), nullptr); }},
        {"toMainDelayCancelable 5",
         [](QPointer<QObject> c, ZRPost::Task t) {
             // This row passes a flag that stays false, the row above none at all; both must
             // behave like a post that nobody cancels.
             ZRPost::toMainDelayCancelable(c, 5, std::move(t), std::make_shared<bool>(false));
         }},
    };
    return posts;
}

} // namespace

TEST_F(ZRPostTest, MainPostsRunOnMainThreadAndCountWhilePending)
{
    for (const MainPost &kind : mainPosts()) {
        SCOPED_TRACE(kind.name);
        QObject context;
        // Counts are compared with this starting value rather than with zero, since earlier posts
        // may still be pending.
        const int before = ZRPost::pendingMainPosts();
        QThread *ranOn = nullptr;
        kind.post(&context, [&ranOn] { ranOn = QThread::currentThread(); });
        // A delayed post counts from the posting call on, not from the moment its delay ends.
        EXPECT_EQ(ZRPost::pendingMainPosts(), before + 1);
        EXPECT_EQ(ranOn, nullptr) << "a post never runs inside the posting call";
        ASSERT_TRUE(waitFor([&] { return ranOn != nullptr; }));
        EXPECT_EQ(ranOn, qApp->thread());
        // Once the wait has seen ranOn set, the post must already have left the count.
        EXPECT_EQ(ZRPost::pendingMainPosts(), before);
    }
}

TEST_F(ZRPostTest, MainPostWhoseContextDiesIsSkipped)
{
    for (const MainPost &kind : mainPosts()) {
        SCOPED_TRACE(kind.name);
        auto *context = new QObject;
        const int before = ZRPost::pendingMainPosts();
        bool ran = false;
        kind.post(context, [&ran] { ran = true; });
        ASSERT_EQ(ZRPost::pendingMainPosts(), before + 1);
        delete context;
        // The skipped function leaves no trace of its own, so the falling count is the sign that
        // the post was dealt with. It has to fall even though nothing ran.
        ASSERT_TRUE(waitFor([&] { return ZRPost::pendingMainPosts() == before; }));
        EXPECT_FALSE(ran);
    }
}

TEST_F(ZRPostTest, RefusedPostsNeverRunAndAreNotCounted)
{
    auto *dead = new QObject;
    // A QPointer turns null when its object is destroyed, so after the delete this stands for a
    // context that died before the post.
    QPointer<QObject> deadContext(dead);
    delete dead;
    QObject alive;
    bool ran = false;
    const ZRPost::Task mark = [&ran] { ran = true; };
    const int before = ZRPost::pendingMainPosts();

    // Three grounds for refusal, tried on each way of posting: no context, a dead context and an
    // empty function.
    for (const MainPost &kind : mainPosts()) {
        kind.post(nullptr, mark);
        kind.post(deadContext, mark);
        kind.post(&alive, ZRPost::Task());
    }
    ZRPost::toSingleWorkThread(nullptr, mark);
    ZRPost::toSingleWorkThread(deadContext, mark);
    ZRPost::toThreadPool(deadContext, mark);
    ZRPost::toThreadPool(&alive, ZRPost::Task());

    EXPECT_EQ(ZRPost::pendingMainPosts(), before);
    ASSERT_TRUE(ZRPost::drainPendingTasks(kWaitMs));
    // The drain and this pass over the events give a wrongly accepted task its chance to run
    // before ran is read; the count above already covers the delayed posts.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST_F(ZRPostTest, CancelledDelayedPostNeverRuns)
{
    QObject context;
    const int before = ZRPost::pendingMainPosts();
    auto cancelled = std::make_shared<bool>(false);
    bool ran = false;
    ZRPost::toMainDelayCancelable(&context, 20, [&ran] { ran = true; }, cancelled);
    cancelled.reset(new bool(false)); // the post holds its own reference to the first flag
    ASSERT_EQ(ZRPost::pendingMainPosts(), before + 1);

    auto flag = std::make_shared<bool>(false);
    bool secondRan = false;
    // The flag is set only after this call and still stops the task, so it is read later, not
    // copied at posting. It is a plain bool and is therefore changed on the main thread only.
    ZRPost::toMainDelayCancelable(&context, 20, [&secondRan] { secondRan = true; }, flag);
    *flag = true;
    // Waits for both posts: a cancelled one must leave the count just like one that ran.
    ASSERT_TRUE(waitFor([&] { return ZRPost::pendingMainPosts() == before; }));
    EXPECT_TRUE(ran) << "a flag left false lets the post run";
    EXPECT_FALSE(secondRan);
}

TEST_F(ZRPostTest, ToMainFromManyThreadsKeepsOrderPerPoster)
{
    constexpr int kPosters = 8;
    constexpr int kPerPoster = 500;
    QObject context;
    // Neither this nor total and offMain needs a lock, because the posted functions all run on the
    // main thread. The posting threads only capture references.
    std::vector<std::vector<int>> received(kPosters);
    int total = 0;
    bool offMain = false;

    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < kPerPoster; ++i) {
                ZRPost::toMain(&context, [&, p, i] {
                    offMain = offMain || QThread::currentThread() != qApp->thread();
                    received[size_t(p)].push_back(i);
                    ++total;
                });
            }
        });
    }
    // Joining first cannot deadlock, as toMain does not wait for its function to run. The 8 * 500
    // = 4000 functions then run inside the wait below.
    for (std::thread &t : posters)
        t.join();
    ASSERT_TRUE(waitFor([&] { return total == kPosters * kPerPoster; }));
    EXPECT_FALSE(offMain);
    std::vector<int> expected(kPerPoster);
    for (int i = 0; i < kPerPoster; ++i)
        expected[size_t(i)] = i;
    // Order is promised within one poster, not between posters, so each list is compared with 0 to
    // 499 on its own.
    for (int p = 0; p < kPosters; ++p)
        EXPECT_EQ(received[size_t(p)], expected) << "poster " << p;
}

TEST_F(ZRPostTest, SerialWorkerIsStrictlySerialInPostingOrder)
{
    constexpr int kTasks = 50;
    QObject context;
    std::mutex mutex;
    // Task 0 writes 0 and -1, task 1 writes 1 and -2. The extra -1 is needed because -0 would
    // equal the entry mark 0.
    std::vector<int> events; // i on entry, -i - 1 on return
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::set<QThread *> threads;

    for (int i = 0; i < kTasks; ++i) {
        ZRPost::toSingleWorkThread(&context, [&, i] {
            // fetch_add returns the value before the addition, so anything but 0 means that
            // another task is still inside.
            if (inside.fetch_add(1) != 0)
                overlapped = true;
            {
                std::lock_guard lock(mutex);
                events.push_back(i);
                threads.insert(QThread::currentThread());
            }
            // Yields between the two marks with the mutex free, so a second worker would have an
            // opening to get its marks in between.
            QThread::yieldCurrentThread();
            {
                std::lock_guard lock(mutex);
                events.push_back(-i - 1);
            }
            inside.fetch_sub(1);
        });
    }
    ASSERT_TRUE(ZRPost::drainPendingTasks(kWaitMs));

    std::vector<int> expected;
    for (int i = 0; i < kTasks; ++i) {
        expected.push_back(i);
        expected.push_back(-i - 1);
    }
    std::lock_guard lock(mutex);
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(events, expected);
    // Has to be an ASSERT: the next line dereferences begin(), which an empty set does not allow.
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), qApp->thread());
}

TEST_F(ZRPostTest, PoolTasksOverlap)
{
    QObject context;
    QSemaphore arrived;
    std::atomic<int> metPartner{0};
    for (int i = 0; i < 2; ++i) {
        ZRPost::toThreadPool(&context, [&] {
            arrived.release();
            // Each task can only pass when the other one is running too.
            if (arrived.tryAcquire(2, kWaitMs)) {
                // tryAcquire took both permits at once; without giving them back the partner could
                // never collect its two and would time out.
                arrived.release(2);
                ++metPartner;
            }
        });
    }
    ASSERT_TRUE(waitFor([&] { return metPartner == 2; }));
}

TEST_F(ZRPostTest, WorkerTaskWhoseContextDiedWhileQueuedIsSkippedWithoutWaiting)
{
    ZRTestLogCapture log(zr::kZRLogWarning);
    QObject gateContext;
    QSemaphore gate;
    // Held under a context of its own, so that deleting the other context concerns only the task
    // still queued.
    ZRPost::toSingleWorkThread(&gateContext, [&gate] { gate.acquire(); });

    auto *context = new QObject;
    std::atomic<bool> ran{false};
    ZRPost::toSingleWorkThread(context, [&ran] { ran = true; });
    delete context; // the serial task has not started: no wait
    gate.release();
    // The queue is worked off in order, so after the drain the skipped task has had its turn and
    // ran is final.
    ASSERT_TRUE(ZRPost::drainPendingTasks(kWaitMs));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(log.contains("waiting for task unlock")) << log.dump();
}

TEST_F(ZRPostTest, DestroyingContextWaitsForItsRunningTask)
{
    ZRTestLogCapture log(zr::kZRLogWarning);
    auto *context = new QObject;
    QSemaphore started;
    QSemaphore gate;
    std::atomic<bool> finished{false};
    ZRPost::toThreadPool(context, [&] {
        started.release();
        gate.acquire();
        finished = true;
    });
    // The task must be running before the delete; one still queued would simply be skipped, as in
    // the test above.
    ASSERT_TRUE(started.tryAcquire(1, kWaitMs));

    // The task may go on only once the destruction reports that it is waiting.
    std::thread opener([&] {
        // The delete below blocks the main thread, so a second thread has to open the gate. It
        // waits for a line written after 1000 ms, which makes this test last at least that long.
        while (!log.contains("onOwnerDestroyed waiting for task unlock, waited 1000 ms"))
            QThread::msleep(5);
        gate.release();
    });
    delete context;
    // Setting finished is the task's last step, so true here means that the delete outlasted the
    // task.
    EXPECT_TRUE(finished) << "the destruction returned before the task";
    opener.join();
    EXPECT_TRUE(log.contains("[ZRDestructionGuard::onOwnerDestroyed] onOwnerDestroyed waiting for task unlock, waited 1000 ms"))
        << log.dump();
}

TEST_F(ZRPostTest, DrainReportsWorkStillQueuedBehindABusyWorker)
{
    EXPECT_TRUE(ZRPost::drainPendingTasks(kWaitMs)) << "nothing pending";

    QObject context;
    QSemaphore gate;
    ZRPost::toSingleWorkThread(&context, [&gate] { gate.acquire(); });
    EXPECT_FALSE(ZRPost::drainPendingTasks(1)) << "the marker cannot run while the worker is held";
    gate.release();
    // A drain that timed out does not discard anything: the held task is still there and a later
    // drain sees it through.
    EXPECT_TRUE(ZRPost::drainPendingTasks(kWaitMs));
}

// The fence waits for the serial worker alone: a busy pool does not hold it.
TEST_F(ZRPostTest, FenceWaitsForEveryEarlierWorkerTaskOnly)
{
    QObject context;
    QSemaphore poolGate;
    ZRPost::toThreadPool(&context, [&poolGate] { poolGate.acquire(); });
    QSemaphore workerGate;
    std::atomic<int> done{0};
    ZRPost::toSingleWorkThread(&context, [&workerGate] { workerGate.acquire(); });
    for (int i = 0; i < 3; ++i)
        ZRPost::toSingleWorkThread(&context, [&done] { ++done; });
    EXPECT_FALSE(ZRPost::fenceSingleWorkThread(1)) << "the worker is held";
    workerGate.release();
    EXPECT_TRUE(ZRPost::fenceSingleWorkThread(kWaitMs));
    // All three increments were queued ahead of the second fence, so its return guarantees them
    // without any further wait.
    EXPECT_EQ(done.load(), 3);
    // Must come before the context goes out of scope, whose destruction waits for running tasks
    // and would otherwise never end.
    poolGate.release();
}

TEST_F(ZRPostTest, MainTimerRepeatsRestartsInPlaceAndStops)
{
    QObject parent;
    QPointer<QTimer> slot;
    int first = 0;
    ZRPost::startMainTimer(slot, &parent, 1, [&first] { ++first; });
    ASSERT_TRUE(slot);
    // The timer belongs to the parent object; the slot only watches it and turns null when the
    // timer is deleted.
    EXPECT_EQ(slot->parent(), &parent);
    ASSERT_TRUE(waitFor([&] { return first >= 3; })) << "the timer repeats";

    // Refused starts leave the running timer in place.
    QPointer<QTimer> firstTimer = slot;
    // Starts without a parent or without a function are refused before the old timer is touched.
    ZRPost::startMainTimer(slot, nullptr, 1, [] {});
    ZRPost::startMainTimer(slot, &parent, 1, ZRPost::Task());
    EXPECT_EQ(slot, firstTimer);

    int second = 0;
    ZRPost::startMainTimer(slot, &parent, 1, [&second] { ++second; });
    ASSERT_TRUE(slot);
    EXPECT_NE(slot, firstTimer);
    // The old timer is stopped at once but deleted only when events are processed, so it can still
    // be dereferenced here.
    EXPECT_FALSE(firstTimer->isActive());
    ASSERT_TRUE(waitFor([&] { return firstTimer.isNull() && second >= 1; })) << "the old timer is deleted";

    // A second pointer is needed to watch the deletion, as killMainTimer empties the slot
    // immediately.
    QPointer<QTimer> secondTimer = slot;
    ZRPost::killMainTimer(slot);
    EXPECT_TRUE(slot.isNull());
    ASSERT_TRUE(waitFor([&] { return secondTimer.isNull(); }));
    ZRPost::killMainTimer(slot); // an empty slot is fine
}
