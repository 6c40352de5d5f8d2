// Message dispatch: messages posted from a worker thread and delivered to a
// handler on the main thread, in messages per second. The anchor carries the
// same body by a bare QMetaObject::invokeMethod with a queued connection.
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRBenchPair.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

constexpr ZRMsgId kBenchId = 60000;

std::shared_ptr<ZRMessageBody> bodyFor(int64_t i)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(uint64_t(i));
    return body;
}

void BM_PostAsyncFromWorker(benchmark::State &state)
{
    const int64_t batch = state.range(0);
    IZRMessageDispatch::init();
    QObject receiver;
    QEventLoop loop;
    int64_t delivered = 0;
    const auto deliver = [&](const std::shared_ptr<ZRMessageBody> &body) {
        benchmark::DoNotOptimize(body->p1());
        if (++delivered == batch)
            loop.quit();
    };
    IZRMessageDispatch::bind(kBenchId, [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { deliver(body); },
                             &receiver);
    // Posts from a fresh worker and runs the main loop until all arrived.
    const auto runBatch = [&](auto post) {
        delivered = 0;
        std::thread poster([batch, post] {
            for (int64_t i = 0; i < batch; ++i)
                post(bodyFor(i));
        });
        loop.exec();
        poster.join();
    };

    zrbench::PairedRun pair(state, batch);
    for (auto _ : state) {
        pair.run(
            [&] {
                runBatch([](std::shared_ptr<ZRMessageBody> body) {
                    IZRMessageDispatch::postAsync(kBenchId, std::move(body));
                });
            },
            [&] {
                runBatch([&receiver, &deliver](std::shared_ptr<ZRMessageBody> body) {
                    QMetaObject::invokeMethod(
                        &receiver, [&deliver, body = std::move(body)] { deliver(body); }, Qt::QueuedConnection);
                });
            });
    }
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

BENCHMARK(BM_PostAsyncFromWorker)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SendSync);
