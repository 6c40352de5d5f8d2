// Reads of the market-data client as the quote page asks them at start.
//
// BM_QuoteHttpDayMinute: the intraday chart's ten days of minutes (the
// platform's reply for hk00700, served as prepared bytes): the client sends
// the read, parses the reply, decodes its days and files them in the quote
// cache. Anchor, in the same run: the same GET through
// ZRNetwork::requestRaw, its reply parsed by QJsonDocument and nothing else;
// parse_us: the anchor's parse alone, the main thread's share that a parse
// on another thread could take off it.
//
// BM_QuotePathReadsOneTurn: the quote card and the quote header each ask the
// same exchange rates in one turn (two callers). Anchor: one such POST through
// ZRNetwork::requestRaw, its reply parsed by QJsonDocument.
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"
#include "ZRBizData/Quote/Http/ZRQuotePathSlots.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "../common/ZRBenchPair.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/ZRTestHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// The platform and a client with its cache, for one benchmark.
struct Setup
{
    Setup()
    {
        ZRClientIdentity::instance().initFromBuild();
        ZRNetwork::init();
        listening = server.listen();
        market.attach(server);
        base = server.url("").toStdString();
        ZRServerConfig::instance().setCustomBaseUrls(base, base, "ws://127.0.0.1:1", base, base);
    }
    ~Setup() { ZRNetwork::unInit(); }

    ZRTestHttpServer server;
    ZRTestMarketService market;
    bool listening = false;
    std::string base;
    ZRQuotePushDataCache store;
    ZRQuoteCache cache{&store};
    ZRQuoteHttpManager http{&cache};
    QEventLoop loop;
};

void BM_QuoteHttpDayMinute(benchmark::State &state)
{
    Setup s;
    if (!s.listening) {
        state.SkipWithError("cannot listen");
        return;
    }
    const QString code = QStringLiteral("hk00700");
    const QString ts = QStringLiteral("intraday");
    constexpr int kDays = 10;
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("result"), s.market.data().dayMinutes(code, kDays, ts)}})
            .toJson(QJsonDocument::Compact);
    const ZRTestHttpReply reply = ZRTestHttpReply::text(200, body, "application/json");

    ZRHttpRequest anchor;
    anchor.url = s.base + "/market/v1/day_min?code=hk00700&market=hk&num=10&ts=intraday";
    anchor.method = "GET";

    bool failed = false;
    double parseNs = 0;
    QElapsedTimer parseClock;
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                s.server.enqueue(reply, "/market/v1/day_min");
                s.http.fetchDayMinute(
                    code, kDays,
                    [&](bool ok, ZRHistoryMinData day) {
                        failed = failed || !ok || day.data.isEmpty();
                        s.loop.quit();
                    },
                    ts);
                s.loop.exec();
            },
            [&] {
                s.server.enqueue(reply, "/market/v1/day_min");
                ZRNetwork::requestRaw(anchor, [&](ZRHttpResponse r) {
                    parseClock.start();
                    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.body));
                    parseNs += double(parseClock.nsecsElapsed());
                    failed = failed || !r.ok || doc.object().value(QStringLiteral("result")).toObject().isEmpty();
                    s.loop.quit();
                });
                s.loop.exec();
            });
    }
    state.counters["reply_kb"] = double(body.size()) / 1024.0;
    state.counters["parse_us"] = parseNs / double(state.iterations()) / 1e3;
    if (failed)
        state.SkipWithError("a request failed");
}
BENCHMARK(BM_QuoteHttpDayMinute)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_QuotePathReadsOneTurn(benchmark::State &state)
{
    Setup s;
    if (!s.listening) {
        state.SkipWithError("cannot listen");
        return;
    }
    const QStringList rates{QStringLiteral("fxHKDUSD"), QStringLiteral("fxHKDCNY")};
    constexpr int kForexSlot = 80;

    ZRHttpRequest anchor;
    anchor.url = s.base + "/market/v1/forexPrice";
    anchor.method = "POST";
    anchor.headers["Content-Type"] = "application/json";
    anchor.body = QJsonDocument(ZRQuoteHttpManager::buildEnvelope(QStringLiteral("/market/v1/forexPrice"),
                                                                  {{QStringLiteral("codes"), QJsonArray::fromStringList(rates)}}))
                      .toJson(QJsonDocument::Compact)
                      .toStdString();

    bool failed = false;
    zrbench::PairedRun pair(state, 2);
    for (auto _ : state) {
        pair.run(
            [&] {
                int answers = 0;
                for (int caller = 0; caller < 2; ++caller) {
                    ZRQuotePathSlots::request(s.http, kForexSlot, {rates, {}, {}}, [&](bool ok, QJsonValue value) {
                        failed = failed || !ok || !value.isArray();
                        if (++answers == 2)
                            s.loop.quit();
                    });
                }
                s.loop.exec();
            },
            [&] {
                ZRNetwork::requestRaw(anchor, [&](ZRHttpResponse r) {
                    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.body));
                    failed = failed || !r.ok || !doc.object().value(QStringLiteral("result")).isArray();
                    s.loop.quit();
                });
                s.loop.exec();
            });
    }
    state.counters["requests_per_run"] =
        double(s.market.callsTo("/market/v1/forexPrice").size()) / double(state.iterations()) - 1.0;
    if (failed)
        state.SkipWithError("a request failed");
}
BENCHMARK(BM_QuotePathReadsOneTurn)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
