// The trade-panel data store between widgets and the account's lists, over a
// source that answers at once from memory (no network), each against its
// anchor in the same iteration:
// - memory hit: eight widgets read 2 500 fresh holdings; anchor: a map lookup
//   of a shared snapshot and the same eight callbacks.
// - shared load: eight widgets ask in one turn, 2 500 holdings arrive as pages
//   of 999 a turn apart; anchor: the same three pages appended into one list
//   from zero-delay timers, then the same eight callbacks.
#include "ZRBenchPair.h"

#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using Holdings = ZRListBase<ZRHoldPosition>;
// By 999 this makes three pages: rows 0 to 998, 999 to 1997 and a short last one of 502 rows.
constexpr int kRows = 2500;
constexpr int kWidgets = 8;

// Cuts the page at kRows: start 1998 with count 999 gives 502 rows, and a start at or past 2500
// gives none. total stays 2500 on each page while count tells the rows really in it, so a caller
// can see that more are to come.
Holdings page(int32_t start, int32_t count)
{
    Holdings p;
    p.start = start;
    p.total = kRows;
    for (int i = start; i < std::min(start + count, kRows); ++i) {
        ZRHoldPosition row;
        row.stockCode = std::to_string(700 + i);
        row.marketCode = "hk";
        row.quantity = "100";
        p.list.push_back(std::move(row));
    }
    p.count = int32_t(p.list.size());
    return p;
}

// Answers each holdings page one event-loop turn later.
class MemorySource : public IZRTradePanelDataSource
{
public:
    std::string userKey() const override { return R"(["100000001","1000000011","1000000012","S-alice-01"])"; }
    bool isReady() const override { return true; }
    std::string defaultAccountId() const override { return "S-alice-01"; }
    void fetchHoldings(int32_t, int32_t start, int32_t count, Callback<Holdings> callback,
                       ZRUSValuationOptions) override
    {
        // The page is built now and travels inside the lambda with a copy of the callback. Nothing
        // of the source itself is captured, so a pending answer doesn't depend on it. The caller
        // has to run the event loop to get the answer.
        QTimer::singleShot(0, [callback, p = page(start, count)] { callback(true, p); });
    }
    void fetchSummary(int32_t, Callback<ZRAssetsDetail> callback, ZRUSValuationOptions, const std::string &) override
    {
        // Summaries and both kinds of orders fail at once, inside the call, unlike holdings, which
        // answer from the event loop.
        callback(false, {});
    }
    void fetchOrders(bool, const QDate &, int64_t, int32_t, int32_t, Callback<ZRListBase<ZROrder>> callback) override
    {
        callback(false, {});
    }
    void fetchWealthOrders(bool, const QDate &, int32_t, int32_t, Callback<ZRAccountOrderResult> callback) override
    {
        callback(false, {});
    }
};

// The clock stays at 0 for the whole run, so the holdings loaded before the loop never age and the
// timed reads find them fresh.
void BM_TradePanelStoreMemoryHit(benchmark::State &state)
{
    int64_t now = 0;
    // The store reads the time through a reference to now, which therefore has to be declared
    // before the store and outlive it.
    CZRTradePanelDataStore store(std::make_unique<MemorySource>(), [&now] { return now; });
    bool loaded = false;
    store.fetchHoldings(1, [&loaded](bool ok, const Holdings &) { loaded = ok; });
    // The first load comes through zero-delay timers, so events must be processed before there is
    // anything in memory to read.
    while (!loaded)
        QCoreApplication::processEvents();
    std::map<std::string, std::shared_ptr<const Holdings>> anchorCache{
        {"1:000", std::make_shared<const Holdings>(*store.holdings(1))}};

    // Both sides add to the same counter, so one iteration brings 2500 * 8 * 2 = 40000 rows.
    size_t rows = 0;
    const CZRTradePanelDataStore::Callback<Holdings> widget = [&rows](bool, const Holdings &h) {
        rows += h.list.size();
    };
    zrbench::PairedRun pair(state, kWidgets);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kWidgets; ++i)
                    store.fetchHoldings(1, widget);
            },
            [&] {
                for (int i = 0; i < kWidgets; ++i) {
                    const auto it = anchorCache.find("1:000");
                    widget(true, *it->second);
                }
            });
    }
    benchmark::DoNotOptimize(rows);
    // Neither side processes events, so a read that had to wait for the source would add no rows
    // in its own call and leave the sum short.
    if (rows != size_t(kRows) * kWidgets * 2 * size_t(state.iterations()))
        state.SkipWithError("a read was not served from memory");
}
BENCHMARK(BM_TradePanelStoreMemoryHit)->UseManualTime();

void BM_TradePanelStoreSharedLoad(benchmark::State &state)
{
    int64_t now = 0;
    CZRTradePanelDataStore store(std::make_unique<MemorySource>(), [&now] { return now; });
    // A second source for the anchor, which pages from it directly and goes round the store.
    MemorySource source;
    int answered = 0;
    const CZRTradePanelDataStore::Callback<Holdings> widget = [&answered](bool ok, const Holdings &h) {
        // Only a successful answer with all 2500 rows counts; a partial list doesn't bring the
        // wait nearer its end.
        answered += ok && h.list.size() == size_t(kRows) ? 1 : 0;
    };
    const auto waitForAnswers = [&answered] {
        while (answered < kWidgets)
            QCoreApplication::processEvents();
    };
    zrbench::PairedRun pair(state, kWidgets);
    for (auto _ : state) {
        pair.run(
            [&] {
                now += 3000; // the last value went stale
                // The wait ends at eight answers, so the eight left over from the previous half
                // must be cleared before anything is asked.
                answered = 0;
                // All eight ask before any event is processed, so the first page can't arrive
                // between two of them.
                for (int i = 0; i < kWidgets; ++i)
                    store.fetchHoldings(1, widget);
                waitForAnswers();
            },
            [&] {
                answered = 0;
                auto all = std::make_shared<Holdings>();
                // The page callbacks and timers hold next and all by reference. Both live in this
                // lambda, so it must not return before waitForAnswers has seen the last page
                // through.
                std::function<void(int32_t)> next = [&](int32_t start) {
                    source.fetchHoldings(1, start, 999, [&](bool, const Holdings &p) {
                        all->total = p.total;
                        all->list.insert(all->list.end(), p.list.begin(), p.list.end());
                        if (all->list.size() < size_t(kRows)) {
                            // The size so far is the next start: 999, then 1998. It is copied into
                            // the timer's lambda, and the extra turn comes on top of the one the
                            // source takes for its answer.
                            QTimer::singleShot(0, [&next, n = int32_t(all->list.size())] { next(n); });
                            return;
                        }
                        // Reached once, with 2500 rows in the list; only now is the count final
                        // and the eight callbacks are due.
                        all->count = int32_t(all->list.size());
                        for (int i = 0; i < kWidgets; ++i)
                            widget(true, *all);
                    }, {});
                };
                next(0);
                waitForAnswers();
            });
    }
}
BENCHMARK(BM_TradePanelStoreSharedLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
