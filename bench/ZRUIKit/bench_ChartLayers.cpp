// The whole pane stack of a chart over 10 000 daily bars, 1 280 x 800 split
// as the chart frame splits it: candles with MA, EMA, BOLL and SAR, the
// latest-price and cross-line layers, VOL, MACD and KDJ in three sub panes
// and the time axis. A step is one zoom or drag signal of the main pane
// handled (range, candle rebuild, price fit, sub-pane rescale) and the panes'
// repaints, as the window system asks for them, painted; an update is a new
// newest bar handed to every layer (indicators recomputed) and the same
// repaints. Anchors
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
    zrchartbench::StackAnchor anchor;
    if (!anchor.init(state, state.range(0) == 0, bars, series, stack->images))
        return;
    zrchartbench::repaintWindows();
    const zrchartbench::PaintCount paints(stack->main.view->viewport());
    zrbench::runAlternating(
        state,
        [&](int which) {
            step(*stack, which);
            zrchartbench::repaintWindows();
        },
        [&](int which) { anchor.step(windows[1 - which]); });
    if (paints.count() == 0)
        state.SkipWithError("the main pane painted nothing");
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
    zrchartbench::StackAnchor anchor;
    if (!anchor.init(state, state.range(0) == 0, bars, series, stack->images))
        return;
    anchor.step(window);
    zrchartbench::repaintWindows();
    const zrchartbench::PaintCount paints(stack->main.view->viewport());
    {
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
                    zrchartbench::repaintWindows();
                },
                [&] {
                    ZRQuoteBar newest = bars.last();
                    newest.close = close;
                    anchor.update(newest, window);
                });
        }
    }
    if (paints.count() == 0)
        state.SkipWithError("the main pane painted nothing");
}

} // namespace

// anchor 0: Qt Charts (slow: a fixed number of steps); anchor 1: the bare QPainter floor.
BENCHMARK(BM_ChartLayersDragStep)->ArgNames({"anchor"})->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersDragStep)->ArgNames({"anchor"})->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersZoomStep)->ArgNames({"anchor"})->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersZoomStep)->ArgNames({"anchor"})->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersNewestBarUpdate)->ArgNames({"anchor"})->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLayersNewestBarUpdate)->ArgNames({"anchor"})->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
