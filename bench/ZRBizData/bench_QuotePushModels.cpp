// Per-push work of the quote caches on the new models: an order-book push read
// from its bytes, a partial quote push merged over the held snapshot and read
// again, and a watch-list document with its embedded groups text. Each
// benchmark also times its anchor, the bare Qt work underneath, in the same
// run and reports the ratio (model time / anchor time).
#include "ZRBenchAnchor.h"
#include "ZRBizData/Quote/Model/ZRMergeQuoteFields.h"
#include "ZRBizData/Quote/Model/ZROrderbook.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRBizData/WatchList/ZRWatchListGroups.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// Runs the benchmark loop and reports the anchor and the ratio.
template <typename F>
void runWithAnchor(benchmark::State &state, double anchor, F f)
{
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        f();
    const double ns = double(timer.nsecsElapsed()) / double(qMax<int64_t>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
    state.counters["anchor_ns"] = anchor;
    state.counters["ratio"] = ns / anchor;
}

QByteArray orderbookPush()
{
    QJsonArray buys;
    QJsonArray sells;
    for (int i = 0; i < 10; ++i) {
        buys.append(QJsonObject{{QStringLiteral("p"), 388200 - 200 * i}, {QStringLiteral("v"), 1200 + 37 * i},
                                {QStringLiteral("o"), 3 + i}, {QStringLiteral("ex"), QStringLiteral("SEHK")}});
        sells.append(QJsonObject{{QStringLiteral("p"), 388400 + 200 * i}, {QStringLiteral("v"), 900 + 41 * i},
                                 {QStringLiteral("o"), 2 + i}, {QStringLiteral("ex"), QStringLiteral("SEHK")}});
    }
    const QJsonObject item{{QStringLiteral("qtTime"), 93005123}, {QStringLiteral("qtDate"), 20260316},
                           {QStringLiteral("power"), 3}, {QStringLiteral("buyPct"), 5600},
                           {QStringLiteral("sellPct"), 4400}, {QStringLiteral("buyOrders"), buys},
                           {QStringLiteral("sellOrders"), sells}};
    return QJsonDocument(item).toJson(QJsonDocument::Compact);
}

// A snapshot object of a Hong Kong stock with the members a full quote reply carries.
QJsonObject heldQuote()
{
    QJsonObject o{{QStringLiteral("name"), QStringLiteral("腾讯控股")}, {QStringLiteral("mkt"), QStringLiteral("hk")},
                  {QStringLiteral("first"), 1}, {QStringLiteral("second"), 101}, {QStringLiteral("third"), 10101},
                  {QStringLiteral("power"), 3}, {QStringLiteral("price"), 385200}, {QStringLiteral("pClose"), 387600},
                  {QStringLiteral("currency"), QStringLiteral("HKD")}, {QStringLiteral("tradable"), 1}};
    const char *numbers[] = {"chgVal", "chgPct", "open", "high", "low", "vol", "turnover", "avg", "week52High",
                             "week52Low", "amp", "tor", "volRatio", "peTTM", "pb", "mktCap", "floatMktCap",
                             "totalShares", "floatShares", "qtTime", "qtDate", "afVol", "afTurnover", "eps", "nav"};
    int n = 1;
    for (const char *key : numbers)
        o.insert(QLatin1StringView(key), 1000 * n++);
    o.insert(QStringLiteral("prepost"), QJsonObject{{QStringLiteral("price"), 386000}, {QStringLiteral("type"), 2}});
    return o;
}

QJsonObject watchList()
{
    QJsonArray groups;
    for (int g = 0; g < 10; ++g) {
        QJsonArray stocks;
        for (int s = 0; s < 50; ++s) {
            stocks.append(QJsonObject{{QStringLiteral("symbol"), QStringLiteral("hk%1").arg(g * 100 + s, 5, 10, QLatin1Char('0'))},
                                      {QStringLiteral("type3"), 10101}, {QStringLiteral("isFixedTop"), s == 0},
                                      {QStringLiteral("isUseRemark"), false}, {QStringLiteral("remarkName"), QString()}});
        }
        groups.append(QJsonObject{{QStringLiteral("group_name"), QStringLiteral("分组%1").arg(g)},
                                  {QStringLiteral("group_id"), g}, {QStringLiteral("group_hidden"), false},
                                  {QStringLiteral("stocks"), stocks}});
    }
    return QJsonObject{{QStringLiteral("version"), 42}, {QStringLiteral("uin"), QStringLiteral("100000123")},
                       {QStringLiteral("groups"), QString::fromUtf8(QJsonDocument(groups).toJson(QJsonDocument::Compact))}};
}

// Anchor: parsing the push bytes into a JSON document, without the model.
void BM_OrderbookPushFromBytes(benchmark::State &state)
{
    const QByteArray push = orderbookPush();
    const double anchor = zrbench::anchorNs([&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(push)); });
    runWithAnchor(state, anchor, [&] {
        ZROrderbook book = ZROrderbook::fromJson(QJsonDocument::fromJson(push).object(), QStringLiteral("hk00700"));
        benchmark::DoNotOptimize(book);
    });
    state.counters["push_bytes"] = double(push.size());
}
BENCHMARK(BM_OrderbookPushFromBytes);

// Anchor: reading the held snapshot again without the merge.
void BM_QuotePushMergeAndReread(benchmark::State &state)
{
    const QString code = QStringLiteral("hk00700");
    const ZRQuoteTick held = ZRQuoteTick::fromJson(code, heldQuote());
    const QJsonObject push{{QStringLiteral("price"), 386000}, {QStringLiteral("vol"), 18300000},
                           {QStringLiteral("turnover"), 7030000000.0}, {QStringLiteral("qtTime"), 161010000},
                           {QStringLiteral("chgPct"), -41}};
    const double anchor = zrbench::anchorNs([&] { benchmark::DoNotOptimize(ZRQuoteTick::fromJson(code, held.raw)); });
    runWithAnchor(state, anchor, [&] {
        ZRQuoteTick tick = ZRQuoteTick::fromJson(code, zrMergeQuoteFields(held.raw, push));
        benchmark::DoNotOptimize(tick);
    });
}
BENCHMARK(BM_QuotePushMergeAndReread);

// Anchor: parsing the embedded groups text into a JSON document.
void BM_WatchListDocument(benchmark::State &state)
{
    const QJsonObject doc = watchList();
    const QByteArray groups = doc.value(QLatin1StringView("groups")).toString().toUtf8();
    const double anchor = zrbench::anchorNs([&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(groups)); });
    runWithAnchor(state, anchor, [&] {
        ZRWatchListGroups list = ZRWatchListGroups::fromJson(doc);
        benchmark::DoNotOptimize(list);
    });
    state.counters["groups_bytes"] = double(groups.size());
}
BENCHMARK(BM_WatchListDocument);

} // namespace
