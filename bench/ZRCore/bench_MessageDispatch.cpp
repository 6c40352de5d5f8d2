// Message dispatch: messages posted from a worker thread and delivered to a
// handler on the main thread, in messages per second.
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr ZRMsgId kBenchId = 60000;

void BM_PostAsyncFromWorker(benchmark::State &state)
{
    const int64_t batch = state.range(0);
    IZRMessageDispatch::init();
    QObject receiver;
    QEventLoop loop;
    int64_t delivered = 0;
    IZRMessageDispatch::bind(kBenchId, [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        benchmark::DoNotOptimize(body->p1());
        if (++delivered == batch)
            loop.quit();
    }, &receiver);

    for (auto _ : state) {
        delivered = 0;
        std::thread poster([batch] {
            for (int64_t i = 0; i < batch; ++i) {
                auto body = std::make_shared<ZRMessageBody>();
                body->set_p1(uint64_t(i));
                IZRMessageDispatch::postAsync(kBenchId, std::move(body));
            }
        });
        loop.exec();
        poster.join();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    IZRMessageDispatch::unInit();
}

void BM_SendSync(benchmark::State &state)
{
    IZRMessageDispatch::init();
    QObject receiver;
    IZRMessageDispatch::bind(kBenchId, [](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        benchmark::DoNotOptimize(body->p1());
    }, &receiver);
    const auto body = std::make_shared<ZRMessageBody>();
    for (auto _ : state)
        IZRMessageDispatch::sendSync(kBenchId, body);
    state.SetItemsProcessed(state.iterations());
    IZRMessageDispatch::unInit();
}

} // namespace

BENCHMARK(BM_PostAsyncFromWorker)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SendSync);
