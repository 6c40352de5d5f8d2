// Indicator throughput: the chart recomputes every shown indicator over the
// whole series on each bar update, so the cost per bar is what counts.
// Each indicator runs over 10 000 and 100 000 bars with its default settings
// and with long periods (the windows of BOLL, KDJ, WR stay linear in the bar
// count whatever the period).

#include "ZRBizData/Quote/Indicator/ZRIndicatorCalculator.h"
#include "ZRBenchPair.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The seed is fixed, so each run sees the same bars. The order of the next() calls (close, high,
// low, volume) is part of that: swapping two of them gives another series.
QList<ZRQuoteBar> randomWalk(qsizetype count)
{
    QList<ZRQuoteBar> bars;
    bars.reserve(count);
    quint32 state = 12345;
    const auto next = [&state] {
        // Unsigned 32-bit arithmetic, so the product wraps by definition. The shift drops the low
        // 8 bits, the least random ones of such a generator, and the 24 left divided by 2^24 give
        // a value from 0 up to but not including 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24);
    };
    double close = 100.0;
    for (qsizetype i = 0; i < count; ++i) {
        ZRQuoteBar bar;
        bar.time = i;
        bar.open = close;
        // A step lies between -1 and 1, and the close can't fall below 1. As low goes less than 1
        // under the smaller of open and close, it stays above 0, so no indicator meets a zero or
        // negative price.
        close = std::max(1.0, close + (next() - 0.5) * 2.0);
        bar.close = close;
        bar.high = std::max(bar.open, bar.close) + next();
        bar.low = std::min(bar.open, bar.close) - next();
        bar.volume = std::floor(next() * 1e6);
        bar.turnover = bar.volume * close;
        bars.append(bar);
    }
    return bars;
}

// Both series are made on the first call, whichever is asked for, and then shared. Any count other
// than 10000 gets the large one: an Arg of 50000 would run over 100000 bars, so a new size needs
// its own series here.
const QList<ZRQuoteBar> &barsOf(qsizetype count)
{
    static const QList<ZRQuoteBar> small = randomWalk(10000);
    static const QList<ZRQuoteBar> large = randomWalk(100000);
    return count == small.size() ? small : large;
}

struct Setting
{
    EnZRIndicatorType type;
    const char *tag;
    const char *longPeriods;  // stored settings with long windows
};

// MA must stay first: BM_MaAgainstRunningSum takes entry 0 and repeats its long periods in an
// array of its own.
const Setting kSettings[] = {
    {EnZRIndicatorType::MA, "MA", R"({"periods":[250,500,1000,2000]})"},
    {EnZRIndicatorType::EMA, "EMA", R"({"periods":[250,500,1000,2000]})"},
    {EnZRIndicatorType::BOLL, "BOLL", R"({"period":1000})"},
    {EnZRIndicatorType::SAR, "SAR", R"({"period":1000})"},
    {EnZRIndicatorType::VOL, "VOL", R"({"maPeriods":[250,500,1000]})"},
    {EnZRIndicatorType::MACD, "MACD", R"({"short":250,"long":500,"signal":100})"},
    {EnZRIndicatorType::KDJ, "KDJ", R"({"n":1000,"k":30,"d":30})"},
    {EnZRIndicatorType::RSI, "RSI", R"({"periods":[250,500,1000]})"},
    {EnZRIndicatorType::WR, "WR", R"({"n1":1000,"n2":500})"},
    {EnZRIndicatorType::DMA, "DMA", R"({"short":250,"long":1000,"ama":250})"},
    {EnZRIndicatorType::ARBR, "ARBR", R"({"period":1000})"},
    {EnZRIndicatorType::EMV, "EMV", R"({"period":1000,"maPeriod":250})"},
    {EnZRIndicatorType::CR, "CR", R"({"period":1000,"maPeriods":[250,500,1000,2000]})"},
};

// The long settings are read over a default parameter object, the same way for each type, so a new
// table row needs only its type, tag and JSON.
std::unique_ptr<ZRIndicatorParam> paramOf(const Setting &setting, bool longPeriods)
{
    auto param = ZRIndicatorCalculator::defaultParam(setting.type);
    if (longPeriods)
        param->fromJson(QJsonDocument::fromJson(setting.longPeriods).object());
    return param;
}

// Bars and parameters are ready before the loop, so making the series and reading the JSON stay
// out of the time.
void runIndicator(benchmark::State &state, const Setting &setting, bool longPeriods)
{
    const QList<ZRQuoteBar> &bars = barsOf(state.range(0));
    const auto param = paramOf(setting, longPeriods);
    for (auto _ : state) {
        ZRIndicatorSeries series = ZRIndicatorCalculator::calculate(bars, *param);
        benchmark::DoNotOptimize(series);
    }
    state.SetItemsProcessed(state.iterations() * bars.size());
}

// What one chart update costs when every indicator is shown.
void runAll(benchmark::State &state, bool longPeriods)
{
    const QList<ZRQuoteBar> &bars = barsOf(state.range(0));
    std::vector<std::unique_ptr<ZRIndicatorParam>> params;
    for (const Setting &setting : kSettings)
        params.push_back(paramOf(setting, longPeriods));
    for (auto _ : state) {
        for (const auto &param : params) {
            ZRIndicatorSeries series = ZRIndicatorCalculator::calculate(bars, *param);
            benchmark::DoNotOptimize(series);
        }
    }
    // Counts bars, not bars times indicators, so the time per item is that of one bar through all
    // thirteen.
    state.SetItemsProcessed(state.iterations() * bars.size());
}

// Moving averages against the plain running-sum loop over the same closes
// and periods, written to one vector per period.
void BM_MaAgainstRunningSum(benchmark::State &state)
{
    const QList<ZRQuoteBar> &bars = barsOf(state.range(0));
    const auto param = paramOf(kSettings[0], true);
    // Must match the "periods" of the MA entry in kSettings, or the two sides do different work.
    const int periods[] = {250, 500, 1000, 2000};
    zrbench::PairedRun pair(state, bars.size());
    for (auto _ : state) {
        pair.run(
            [&] {
                ZRIndicatorSeries series = ZRIndicatorCalculator::calculate(bars, *param);
                benchmark::DoNotOptimize(series);
            },
            [&] {
                for (const int period : periods) {
                    // NaN marks the bars before the first full window.
                    std::vector<double> ma(size_t(bars.size()), std::nan(""));
                    double sum = 0;
                    for (qsizetype i = 0; i < bars.size(); ++i) {
                        sum += bars[i].close;
                        // Keeps the sum at the last period closes. With 250, bar 249 gives the
                        // first average, over bars 0 to 249; bar 250 adds its own close and takes
                        // bar 0 out again.
                        if (i >= period)
                            sum -= bars[i - period].close;
                        if (i + 1 >= period)
                            ma[size_t(i)] = sum / period;
                    }
                    benchmark::DoNotOptimize(ma.data());
                }
            });
    }
}

// Turns the bars back into whole-number items before the loop, so that only toBars is timed.
void BM_ToBars(benchmark::State &state)
{
    QList<ZRKlineItem> items;
    for (const ZRQuoteBar &bar : barsOf(state.range(0))) {
        ZRKlineItem item;
        item.time = bar.time;
        // Prices become whole thousandths, cut towards zero: 100.25 turns into 100250. Volume
        // keeps its unit. Turnover needs the 64 bits: 1000000 shares at 100 make 100000000000
        // thousandths.
        item.open = qint64(bar.open * 1000);
        item.high = qint64(bar.high * 1000);
        item.low = qint64(bar.low * 1000);
        item.close = qint64(bar.close * 1000);
        item.vol = qint64(bar.volume);
        item.turnover = qint64(bar.turnover * 1000);
        items.append(item);
    }
    for (auto _ : state) {
        QList<ZRQuoteBar> bars = ZRIndicatorCalculator::toBars(items, 3);
        benchmark::DoNotOptimize(bars);
    }
    state.SetItemsProcessed(state.iterations() * items.size());
}

// The bool exists for its initialiser, which registers the benchmarks as the program starts,
// before they are run. The loops give names such as "BM_Indicator/MA/long", two for each table
// row, each with two bar counts: 13 * 2 * 2 = 52 runs.
const bool kRegistered = [] {
    for (const Setting &setting : kSettings) {
        for (bool longPeriods : {false, true}) {
            const std::string name = std::string("BM_Indicator/") + setting.tag + (longPeriods ? "/long" : "/default");
            benchmark::RegisterBenchmark(name.c_str(), runIndicator, setting, longPeriods)
                ->Arg(10000)
                ->Arg(100000)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    for (bool longPeriods : {false, true}) {
        benchmark::RegisterBenchmark(longPeriods ? "BM_AllIndicators/long" : "BM_AllIndicators/default",
                                     runAll, longPeriods)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMicrosecond);
    }
    // The one benchmark here that measures in pairs, and so the one registered with manual time.
    benchmark::RegisterBenchmark("BM_MaAgainstRunningSum", BM_MaAgainstRunningSum)
        ->Arg(10000)
        ->Arg(100000)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ToBars", BM_ToBars)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
