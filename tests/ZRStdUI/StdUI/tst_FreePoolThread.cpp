#include "ZRStdUI/StdUI/ZRFreePoolThread.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The work runs on a pool thread and its result comes through the future;
// with every pool thread busy nothing runs and the future is invalid.
TEST(FreePoolThread, RunsOnAFreeThreadOrNotAtAll)
{
    std::future<QThread *> ran = zrRunOnFreePoolThread([] { return QThread::currentThread(); });
    ASSERT_TRUE(ran.valid());
    QThread *thread = ran.get();
    EXPECT_NE(thread, QThread::currentThread());
    EXPECT_TRUE(QThreadPool::globalInstance()->contains(thread));

    QThreadPool *pool = QThreadPool::globalInstance();
    const int before = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore release;
    QSemaphore started;
    pool->start([&] {
        started.release();
        release.acquire();
    });
    started.acquire();
    std::atomic<bool> runs = false;
    std::future<int> none = zrRunOnFreePoolThread([&runs] {
        runs = true;
        return 1;
    });
    EXPECT_FALSE(none.valid());
    release.release();
    ASSERT_TRUE(pool->waitForDone(10000));
    pool->setMaxThreadCount(before);
    EXPECT_FALSE(runs);
}

} // namespace
