// A quote request the cache answers, through the quote data service (lookup of
// every code, the answer list, the callback inside the call), against reading
// the same quotes from a quote cache directly.
#include "ZRBenchPair.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Post/ZRPost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Measures what the quote data service adds to plain cache reads when it can answer a request at
// once. The same records first go to both sides, to the service as push frames and to a separate
// quote cache as ready ticks. Timing starts only when the service returns the last code, and both
// sides then add up the quotes they deliver.
constexpr int kBatch = 1000;
// One run of either side covers 1000 * 20 = 20000 quotes.
constexpr int kCodes = 20;

QJsonObject record(qint64 seq)
{
    return {{"price", double(100000 + seq)}, {"power", 3}, {"vol", double(seq * 100)},
            {"qtDate", 20261217.0}, {"qtTime", double(90000000 + seq)}};
}

QString quoteFrame(const QString &code, qint64 seq)
{
    // The record is embedded as JSON text inside the msg string, so reading a frame takes two
    // parses.
    const QJsonObject frame{
        {"topic", "qt"},
        {"items", QJsonArray{QJsonObject{
                      {"code", code}, {"msg", QString::fromUtf8(QJsonDocument(record(seq)).toJson(QJsonDocument::Compact))}}}}};
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

void BM_QuoteServiceCachedRequest(benchmark::State &state)
{
    IZRMessageDispatch::init();
    ZRPost::postInit();
    QStringList codes;
    for (int i = 0; i < kCodes; ++i)
        codes.append(QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0')));
    {
        ZRQuoteDataService service;
        ZRQuotePushDataCache store;
        ZRQuoteCache cache(&store);
        for (int i = 0; i < kCodes; ++i) {
            service.injectWsMessage(quoteFrame(codes[i], i));
            cache.putPushQuote(codes[i], ZRQuoteTick::fromJson(codes[i], record(i)));
        }
        // The frames are read on the serial worker.
        const QDeadlineTimer deadline(20000);
        // Frames are injected in code order, so the last code arriving means the earlier ones were
        // read too. The loop pumps events while it waits and gives up after 20 s.
        while (!service.getQuote(codes.last()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!service.getQuote(codes.last())) {
            state.SkipWithError("quotes never reached the cache");
            return;
        }

        // Both sides add to this sum, which keeps the reads from being optimized away.
        qint64 sink = 0;
        zrbench::PairedRun pair(state, kBatch);
        for (auto _ : state) {
            pair.run(
                [&] {
                    for (int i = 0; i < kBatch; ++i)
                        service.requestQuote(
                            codes, [&sink](bool ok, const QList<ZRQuoteTick> &q) { sink += ok ? q.size() : 0; },
                            false);
                },
                [&] {
                    for (int i = 0; i < kBatch; ++i) {
                        QList<ZRQuoteTick> q;
                        for (const QString &code : std::as_const(codes)) {
                            if (auto quote = cache.getQuote(code))
                                q.append(*quote);
                        }
                        sink += q.size();
                    }
                });
        }
        benchmark::DoNotOptimize(sink);
    }
    // The scope above has closed, so the service and caches are gone before the dispatch shuts
    // down.
    IZRMessageDispatch::unInit();
}

} // namespace

BENCHMARK(BM_QuoteServiceCachedRequest)->UseManualTime()->Unit(benchmark::kMicrosecond);
