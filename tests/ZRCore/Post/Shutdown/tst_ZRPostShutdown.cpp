// Shut-down of the posting service. It is never undone in a process, so this
// program holds one test that walks the whole sequence.
#include "ZRCore/Post/ZRPost.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

TEST(ZRPostShutdown, AcceptedWorkDrainsAndNothingNewRuns)
{
    constexpr int kWaitMs = 10000;
    constexpr int kQueued = 20;
    ZRPost::postInit();
    QObject context;

    // Accepted before shut-down: held behind a gate on the serial worker,
    // plus pool work and a main-thread post.
    QSemaphore gate;
    std::mutex mutex;
    std::vector<int> serialRan;
    std::atomic<int> poolRan{0};
    ZRPost::toSingleWorkThread(&context, [&] {
        gate.acquire();
        std::lock_guard lock(mutex);
        serialRan.push_back(-1);
    });
    for (int i = 0; i < kQueued; ++i) {
        ZRPost::toSingleWorkThread(&context, [&, i] {
            std::lock_guard lock(mutex);
            serialRan.push_back(i);
        });
        ZRPost::toThreadPool(&context, [&poolRan] { ++poolRan; });
    }
    bool acceptedMainRan = false;
    ZRPost::toMain(&context, [&acceptedMainRan] { acceptedMainRan = true; });
    const int pendingAfterAccepted = ZRPost::pendingMainPosts();

    ZRPost::beginShutdown();

    // Refused from now on, whatever the kind of post.
    std::atomic<bool> refusedRan{false};
    const ZRPost::Task refused = [&refusedRan] { refusedRan = true; };
    ZRPost::toMain(&context, refused);
    ZRPost::toMainDelay(&context, 0, refused);
    ZRPost::toMainDelay(&context, 1, refused);
    ZRPost::toMainDelayCancelable(&context, 0, refused, nullptr);
    ZRPost::toSingleWorkThread(&context, refused);
    ZRPost::toThreadPool(&context, refused);
    EXPECT_EQ(ZRPost::pendingMainPosts(), pendingAfterAccepted);
    QPointer<QTimer> slot;
    ZRPost::startMainTimer(slot, &context, 1, refused);
    EXPECT_TRUE(slot.isNull());

    // postUnInit drains what was accepted: it returns only after the held
    // serial work has run to the end.
    std::thread opener([&gate] { gate.release(); });
    ZRPost::postUnInit();
    opener.join();
    {
        std::lock_guard lock(mutex);
        std::vector<int> expected{-1};
        for (int i = 0; i < kQueued; ++i)
            expected.push_back(i);
        EXPECT_EQ(serialRan, expected);
    }
    EXPECT_EQ(poolRan, kQueued);

    // Main-thread posts queued before shut-down still run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return acceptedMainRan; }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_FALSE(refusedRan);

    // Stopped: no pool to drain, posts to the pools refused, no restart.
    EXPECT_TRUE(ZRPost::drainPendingTasks(1));
    ZRPost::postInit();
    ZRPost::toSingleWorkThread(&context, refused);
    ZRPost::toThreadPool(&context, refused);
    EXPECT_TRUE(ZRPost::drainPendingTasks(1));
    EXPECT_FALSE(refusedRan);
}
