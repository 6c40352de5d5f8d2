// The whole pane stack of a chart over 10 000 daily bars, 1 280 x 800 split
// as the chart frame splits it: candles with MA, EMA, BOLL and SAR, the
// latest-price and cross-line layers, VOL, MACD and KDJ in three sub panes
// and the time axis. A step is one zoom or drag signal of the main pane
// handled (range, candle rebuild, price fit, sub-pane rescale) and every
// pane rendered synchronously into its image; an update is a new newest bar
// handed to every layer (indicators recomputed) and the same render. Anchors
// in the same run: Qt Charts (a candlestick series with three line series
// and a scatter series, three charts of bar and line series, the same
// window set on every axis, or the newest values replaced, then rendered)
// and the floor, a bare QPainter loop drawing the same visible candles,
// lines, dots and bars.
#include "ZRChartStackAnchors.h"

#include "../common/ZRBenchPair.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// The subject alternates between two states; the anchor draws the other one.
template<typename Step>
void runStackSteps(benchmark::State &state, Step step)
{
    const QList<ZRQuoteBar> bars = zrcharttest::dailyBars(zrchartbench::kStackBars);
    auto stack = zrchartbench::stackOver(bars);
    zrchartbench::StackWindow windows[2];
    windows[0] = zrchartbench::stackWindowOf(*stack);
    step(*stack, 0);
    windows[1] = zrchartbench::stackWindowOf(*stack);
    step(*stack, 1);
    const zrchartbench::StackSeries series = zrchartbench::stackSeriesOf(*stack, bars);
    std::vector<QImage> anchorImages = stack->images;
    const int anchor = int(state.range(0));
#ifdef ZR_BENCH_HAS_QTCHARTS
    std::unique_ptr<zrchartbench::QtChartsStack> charts = anchor == 0 ? std::make_unique<zrchartbench::QtChartsStack>(bars, series) : nullptr;
#else
    if (anchor == 0) {
        state.SkipWithError("built without Qt Charts");
        return;
    }
#endif
    zrbench::PairedRun pair(state, 1);
    int turn = 0;
    for (auto _ : state) {
        const int which = turn++ % 2;
        pair.run(
            [&] {
                step(*stack, which);
                zrchartbench::renderStack(*stack);
            },
            [&] {
                const zrchartbench::StackWindow &w = windows[1 - which];
#ifdef ZR_BENCH_HAS_QTCHARTS
                if (charts) {
                    charts->step(w, anchorImages);
                    return;
                }
#endif
                zrchartbench::StackFloor::paint(anchorImages, bars, series, w);
            });
    }
}

void BM_ChartLayersDragStep(benchmark::State &state)
{
    runStackSteps(state, [](zrcharttest::ZRChartLayerStack &stack, int which) {
        Q_EMIT stack.main.view->notifyDragChartView(which == 0 ? 40.0 : -40.0);
    });
}

void BM_ChartLayersZoomStep(benchmark::State &state)
{
    runStackSteps(state, [](zrcharttest::ZRChartLayerStack &stack, int which) {
        Q_EMIT stack.main.view->notifyZoomChartView(which == 0, QPointF(640, 200), 1.12);
    });
}

// A new close of the newest bar, as a push brings it, in view.
void BM_ChartLayersNewestBarUpdate(benchmark::State &state)
{
    QList<ZRQuoteBar> bars = zrcharttest::dailyBars(zrchartbench::kStackBars);
    auto stack = zrchartbench::stackOver(bars);
    stack->main.controller->scrollToLatest();
    zrchartbench::renderStack(*stack);
    const zrchartbench::StackSeries series = zrchartbench::stackSeriesOf(*stack, bars);
    const zrchartbench::StackWindow window = zrchartbench::stackWindowOf(*stack);
    std::vector<QImage> anchorImages = stack->images;
    const int anchor = int(state.range(0));
#ifdef ZR_BENCH_HAS_QTCHARTS
    std::unique_ptr<zrchartbench::QtChartsStack> charts = anchor == 0 ? std::make_unique<zrchartbench::QtChartsStack>(bars, series) : nullptr;
    if (charts)
        charts->step(window, anchorImages);
#else
    if (anchor == 0) {
        state.SkipWithError("built without Qt Charts");
        return;
    }
#endif
    zrbench::PairedRun pair(state, 1);
    int turn = 0;
    const double base = bars.last().close;
    for (auto _ : state) {
        const double close = base + ((turn++ % 2) ? 0.05 : -0.05);
        pair.run(
            [&] {
                bars.last().close = close;
                bars.last().high = std::max(bars.last().high, close);
                stack->setBars(bars);
                zrchartbench::renderStack(*stack);
            },
            [&] {
#ifdef ZR_BENCH_HAS_QTCHARTS
                if (charts) {
                    ZRQuoteBar newest = bars.last();
                    newest.close = close;
                    charts->update(newest, zrchartbench::kStackBars - 1, anchorImages);
                    return;
                }
#endif
                zrchartbench::StackFloor::paint(anchorImages, bars, series, window);
            });
    }
}

} // namespace

// anchor 0: Qt Charts (slow: a fixed number of steps); anchor 1: the bare QPainter floor.
BENCHMARK(BM_ChartLayersDragStep)->ArgNames({"anchor"})->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersDragStep)->ArgNames({"anchor"})->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersZoomStep)->ArgNames({"anchor"})->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersZoomStep)->ArgNames({"anchor"})->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersNewestBarUpdate)->ArgNames({"anchor"})->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersNewestBarUpdate)->ArgNames({"anchor"})->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
