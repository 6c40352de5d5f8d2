// One quote request for the platform's eight securities: the market-data
// client builds the envelope, sends it, classifies the reply, reads every
// quote and files it in the quote cache. Anchor, in the same iteration: the
// same request sent through ZRNetwork::requestRaw, its reply parsed by
// QJsonDocument and nothing else.
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/ZRTestHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

void BM_QuoteHttpFetchQuote(benchmark::State &state)
{
    ZRClientIdentity::instance().initFromBuild();
    ZRNetwork::init();
    ZRTestHttpServer server;
    ZRTestMarketService market;
    if (!server.listen()) {
        state.SkipWithError("cannot listen");
        return;
    }
    market.attach(server);
    // The address is read after listen has succeeded. The HTTP bases below all point to this local
    // server, so no request leaves the machine.
    const std::string base = server.url("").toStdString();
    ZRServerConfig::instance().setCustomBaseUrls(base, base, "ws://127.0.0.1:1", base, base);
    ZRQuotePushDataCache store;
    ZRQuoteCache cache(&store);
    ZRQuoteHttpManager http(&cache);
    const QStringList codes = market.data().codes();

    // The anchor's request is built once, outside the timing, while the client builds its envelope
    // within each timed call. That cost is therefore part of the ratio.
    ZRHttpRequest anchor;
    anchor.url = base + "/market/v1/secu/quote";
    anchor.method = "POST";
    anchor.headers["Content-Type"] = "application/json";
    anchor.body = QJsonDocument(ZRQuoteHttpManager::buildEnvelope(
                                    QStringLiteral("/market/v1/secu/quote"),
                                    {{QStringLiteral("codes"), QJsonArray::fromStringList(codes)}}))
                      .toJson(QJsonDocument::Compact)
                      .toStdString();

    QEventLoop loop;
    QElapsedTimer clock;
    double anchorNs = 0;
    double clientNs = 0;
    bool failed = false;
    for (auto _ : state) {
        clock.start();
        // The callback captures locals by reference, which holds because exec below does not
        // return until the callback has quit the loop.
        ZRNetwork::requestRaw(anchor, [&](ZRHttpResponse r) {
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.body));
            // The flag stays set once any reply fails or has a different number of quotes than
            // codes asked. The loop is quit either way, so a failed reply does not stall the run.
            failed = failed || !r.ok || doc.object().value(QStringLiteral("result")).toArray().size() != codes.size();
            loop.quit();
        });
        loop.exec();
        anchorNs += double(clock.nsecsElapsed());

        clock.start();
        http.fetchQuote(codes, [&](bool ok, QList<ZRQuoteTick> quotes) {
            failed = failed || !ok || quotes.size() != codes.size();
            loop.quit();
        });
        // The client's request starts only after the anchor's has finished, so the two never
        // overlap. A quit before exec has no effect, so the answer must arrive while the loop is
        // running.
        loop.exec();
        const double ns = double(clock.nsecsElapsed());
        clientNs += ns;
        // Only the client's time is reported, converted from nanoseconds to the seconds that
        // SetIterationTime expects.
        state.SetIterationTime(ns / 1e9);
    }
    if (failed)
        state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations() * codes.size());
    state.counters["anchor_us"] = anchorNs / double(state.iterations()) / 1e3;
    // Here a higher ratio means a slower client: 600 us against an anchor of 400 us gives 1.5.
    state.counters["ratio"] = anchorNs > 0 ? clientNs / anchorNs : 0;
    ZRNetwork::unInit();
}
// The fixed count of 200 iterations sends 400 requests, one per side each time.
BENCHMARK(BM_QuoteHttpFetchQuote)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
