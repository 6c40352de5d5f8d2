// ZRPost::toMain throughput: tasks posted to the main thread and run there,
// in tasks per second. The anchor posts the same tasks by a bare
// QMetaObject::invokeMethod with a queued connection.
#include "ZRCore/Post/ZRPost.h"
#include "ZRBenchPair.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// Below the back-pressure limit (6000 pending), which would make the poster sleep.
constexpr int64_t kBatch = 5000;

// Arg 1: posted from a worker thread; arg 0: from the main thread itself.
void BM_ToMain(benchmark::State &state)
{
    const bool fromWorker = state.range(0) != 0;
    QObject context;
    QEventLoop loop;
    int64_t ran = 0;
    const auto task = [&] {
        if (++ran == kBatch)
            loop.quit();
    };
    const auto runBatch = [&](auto post) {
        ran = 0;
        const auto postBatch = [post] {
            for (int64_t i = 0; i < kBatch; ++i)
                post();
        };
        std::thread poster;
        if (fromWorker)
            poster = std::thread(postBatch);
        else
            postBatch();
        loop.exec();
        if (poster.joinable())
            poster.join();
    };

    zrbench::PairedRun pair(state, kBatch);
    for (auto _ : state) {
        pair.run([&] { runBatch([&] { ZRPost::toMain(&context, task, "bench"); }); },
                 [&] { runBatch([&] { QMetaObject::invokeMethod(&context, task, Qt::QueuedConnection); }); });
    }
}

} // namespace

BENCHMARK(BM_ToMain)->ArgName("fromWorker")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();
