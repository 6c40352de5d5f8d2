// ZRPost::toMain throughput: tasks posted to the main thread and run there,
// in tasks per second.
#include "ZRCore/Post/ZRPost.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// Below the back-pressure limit (6000 pending), which would make the poster sleep.
constexpr int64_t kBatch = 5000;

void BM_ToMainFromWorker(benchmark::State &state)
{
    QObject context;
    QEventLoop loop;
    int64_t ran = 0;
    for (auto _ : state) {
        ran = 0;
        std::thread poster([&] {
            for (int64_t i = 0; i < kBatch; ++i) {
                ZRPost::toMain(&context, [&] {
                    if (++ran == kBatch)
                        loop.quit();
                }, "bench");
            }
        });
        loop.exec();
        poster.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_ToMainFromMain(benchmark::State &state)
{
    QObject context;
    QEventLoop loop;
    int64_t ran = 0;
    for (auto _ : state) {
        ran = 0;
        for (int64_t i = 0; i < kBatch; ++i) {
            ZRPost::toMain(&context, [&] {
                if (++ran == kBatch)
                    loop.quit();
            }, "bench");
        }
        loop.exec();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

} // namespace

BENCHMARK(BM_ToMainFromWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToMainFromMain)->Unit(benchmark::kMillisecond)->UseRealTime();
