// Message dispatch: messages posted from a worker thread and delivered to a
// handler on the main thread, in messages per second; the anchor carries the
// same body by a bare QMetaObject::invokeMethod with a queued connection. And
// messages sent on the main thread, against calling the handler directly.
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

// A message sent and handled on the same thread, against calling the same
// handler directly.
void BM_SendSync(benchmark::State &state)
{
    IZRMessageDispatch::init();
    QObject receiver;
    const IZRMessageDispatch::MsgHandler handler = [](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        benchmark::DoNotOptimize(body->p1());
    };
    IZRMessageDispatch::bind(kBenchId, handler, &receiver);
    const auto body = std::make_shared<ZRMessageBody>();
    constexpr int kBatch = 1000;
    zrbench::PairedRun pair(state, kBatch);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kBatch; ++i)
                    IZRMessageDispatch::sendSync(kBenchId, body);
            },
            [&] {
                for (int i = 0; i < kBatch; ++i)
                    handler(kBenchId, body);
            });
    }
    IZRMessageDispatch::unInit();
}

} // namespace

BENCHMARK(BM_PostAsyncFromWorker)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SendSync)->UseManualTime()->Unit(benchmark::kMicrosecond);
