// The chart widget over 10 000 daily bars at 1 280 x 800 with MA, EMA, BOLL,
// SAR, VOL, MACD and KDJ: a zoom or a drag step is the main pane's signal
// handled through the frame's wiring (range, candle rebuild, price fit,
// sub-pane rescale) and the repaints it asked for painted, as the window
// system asks for them.
// Anchors in the same run: the hand-built pane stack of the same panes doing
// the same step (the frame's wiring must cost next to nothing beyond it), Qt
// Charts with the same window, and the bare QPainter floor. A settings write
// (one changed flag: the "chart" object rebuilt and the file replaced) runs
// beside a bare QSaveFile of the same bytes. A pointer move over the main
// pane (snap, every pane's cross call, the data row to the top bar, every pane
// repainted) runs beside the floor redrawing the same content with two lines.
#include "ZRChartStackAnchors.h"

#include "../common/ZRBenchPair.h"

#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Chart/ZRChartSettings.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartUIController.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The frame reads and writes its settings in a data home of the run.
void useFrameBenchDataHome()
{
    static QTemporaryDir home;
    static const bool set = [] {
        qputenv("ZR_DATA_HOME", home.path().toUtf8());
        return true;
    }();
    Q_UNUSED(set);
}

void renderPaneInto(ZRChartView *view, QImage &image)
{
    if (image.size() != view->viewport()->size())
        image = QImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view->viewport()->render(&image);
}

struct FrameUnderBench
{
    explicit FrameUnderBench(const QList<ZRQuoteBar> &bars)
    {
        useFrameBenchDataHome();
        frame.setAttribute(Qt::WA_DontShowOnScreen);
        frame.resize(zrchartbench::kStackSize);
        frame.show();
        QCoreApplication::processEvents();
        frame.setPeriod(ZRKlineType::Day);
        frame.setMainIndicators({EnZRIndicatorType::MA, EnZRIndicatorType::EMA, EnZRIndicatorType::BOLL,
                                 EnZRIndicatorType::SAR});
        frame.setSubIndicators({EnZRIndicatorType::VOL, EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ});
        QCoreApplication::processEvents();
        frame.setKlineBars(bars);
        const double plotWidth = frame.timeAxis()->rect().width();
        frame.uiController()->applyRange(frame.timeAxis(), 8, 5000, 5000 + plotWidth / 8);
        QCoreApplication::processEvents();
        render();
    }

    QList<ZRChartView *> panes() const
    {
        QList<ZRChartView *> views{frame.mainView()};
        views.append(frame.subViews());
        views.append(frame.timeAxisView());
        return views;
    }

    // The repaints the last step asked for, into the window's backing store.
    static void repaint() { zrchartbench::repaintWindows(); }

    // Every pane rendered whole into its image.
    void render()
    {
        zrchartbench::settleStack();
        const QList<ZRChartView *> views = panes();
        images.resize(views.size());
        for (qsizetype i = 0; i < views.size(); ++i)
            renderPaneInto(views[i], images[i]);
    }

    zrchartbench::StackWindow window() const
    {
        const ZRAxis *x = frame.timeAxis();
        zrchartbench::StackWindow w{x->min(), x->max(), x->barWidth(), {}};
        for (ZRChartView *view : panes().mid(0, 4))
            w.panes.push_back({view->axes()->y->min(), view->axes()->y->max()});
        return w;
    }

    zrchartbench::StackSeries series(const QList<ZRQuoteBar> &bars) const
    {
        QList<const ZRIndicatorSeries *> subs;
        for (const ZRSubIndicatorLayer *layer : frame.subLayers())
            subs.append(&layer->series());
        return zrchartbench::seriesOf(frame.mainIndicatorLayer()->series(), subs, bars);
    }

    ZRChartFrame frame;
    std::vector<QImage> images;
};

// The hand-built stack over the frame's pane area, at the frame's window.
std::unique_ptr<zrcharttest::ZRChartLayerStack> handBuiltStackLike(const FrameUnderBench &subject,
                                                                   const QList<ZRQuoteBar> &bars)
{
    auto stack = std::make_unique<zrcharttest::ZRChartLayerStack>(
        QSize(zrchartbench::kStackSize.width(), zrchartbench::kStackSize.height() - ZRChartTopBar::kBarHeight),
        QList<EnZRIndicatorType>{EnZRIndicatorType::VOL, EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ});
    stack->overlays->setIndicators(
        {EnZRIndicatorType::MA, EnZRIndicatorType::EMA, EnZRIndicatorType::BOLL, EnZRIndicatorType::SAR});
    stack->setBars(bars);
    const ZRAxis *x = subject.frame.timeAxis();
    stack->main.controller->applyRange(stack->main.x, x->barWidth(), x->min(), x->max());
    QCoreApplication::processEvents();
    stack->renderAll();
    return stack;
}

enum FrameAnchor : int {
    kFrameAnchorStack = 0,
    kFrameAnchorQtCharts = 1,
    kFrameAnchorFloor = 2,
};

// The subject alternates between two states; the stack takes the same step,
// the drawing anchors draw the other state.
template<typename Step>
void runFrameSteps(benchmark::State &state, Step step)
{
    const QList<ZRQuoteBar> bars = zrcharttest::dailyBars(zrchartbench::kStackBars);
    FrameUnderBench subject(bars);
    const int anchor = int(state.range(0));
    zrchartbench::StackWindow windows[2];
    windows[0] = subject.window();
    step(subject.frame.mainView(), 0);
    windows[1] = subject.window();
    step(subject.frame.mainView(), 1);
    const zrchartbench::StackSeries series = subject.series(bars);
    std::unique_ptr<zrcharttest::ZRChartLayerStack> stack =
        anchor == kFrameAnchorStack ? handBuiltStackLike(subject, bars) : nullptr;
    zrchartbench::StackAnchor drawing;
    if (!drawing.init(state, anchor == kFrameAnchorQtCharts, bars, series, subject.images))
        return;
    FrameUnderBench::repaint();
    const zrchartbench::PaintCount paints(subject.frame.mainView()->viewport());
    zrbench::runAlternating(
        state,
        [&](int which) {
            step(subject.frame.mainView(), which);
            FrameUnderBench::repaint();
        },
        [&](int which) {
            if (stack) {
                step(stack->main.view.get(), which);
                zrchartbench::repaintWindows();
                return;
            }
            drawing.step(windows[1 - which]);
        });
    if (paints.count() == 0)
        state.SkipWithError("the main pane painted nothing");
}

void BM_ChartFrameDragStep(benchmark::State &state)
{
    runFrameSteps(state, [](ZRChartView *view, int which) {
        Q_EMIT view->notifyDragChartView(which == 0 ? 40.0 : -40.0);
    });
}

void BM_ChartFrameZoomStep(benchmark::State &state)
{
    runFrameSteps(state, [](ZRChartView *view, int which) {
        Q_EMIT view->notifyZoomChartView(which == 0, QPointF(640, 200), 1.12);
    });
}

// One changed flag written through the frame, beside the same bytes through a bare QSaveFile.
void BM_ChartFrameSettingsWrite(benchmark::State &state)
{
    useFrameBenchDataHome();
    ZRChartFrame frame;
    frame.setMainIndicators({EnZRIndicatorType::MA, EnZRIndicatorType::BOLL});
    frame.setSubIndicators({EnZRIndicatorType::VOL, EnZRIndicatorType::MACD});
    frame.setHollowCandle(true);
    const QByteArray bytes = QJsonDocument(zrChartSettings()).toJson(QJsonDocument::Indented);
    const QString anchorPath = zrChartConfigDir() + QStringLiteral("/anchor.json");
    zrbench::PairedRun pair(state, 1);
    bool hollow = true;
    for (auto _ : state) {
        hollow = !hollow;
        pair.run([&] { frame.setHollowCandle(hollow); },
                 [&] {
                     QSaveFile file(anchorPath);
                     if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
                         file.commit();
                 });
    }
}

// The pointer alternates between two candles; the floor redraws the same
// window with the cross's two lines on the main pane.
void BM_ChartFrameCrossMove(benchmark::State &state)
{
    const QList<ZRQuoteBar> bars = zrcharttest::dailyBars(zrchartbench::kStackBars);
    FrameUnderBench subject(bars);
    ZRChartView *main = subject.frame.mainView();
    const ZRAxis *x = subject.frame.timeAxis();
    const double y = main->viewport()->height() * 0.4;
    const double xs[2] = {x->pixelOf(5040) + 1.5, x->pixelOf(5080) - 1.5};
    const zrchartbench::StackWindow window = subject.window();
    const zrchartbench::StackSeries series = subject.series(bars);
    std::vector<QImage> anchorImages = subject.images;
    FrameUnderBench::repaint();
    const zrchartbench::PaintCount paints(main->viewport());
    zrbench::PairedRun pair(state, 1);
    int turn = 0;
    for (auto _ : state) {
        const double at = xs[turn++ % 2];
        pair.run(
            [&] {
                Q_EMIT main->mouseMoveSignal(QPointF(at, y));
                FrameUnderBench::repaint();
            },
            [&] {
                zrchartbench::StackFloor::paint(anchorImages, bars, series, window);
                QPainter painter(&anchorImages.front());
                painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
                painter.drawLine(QPointF(at, 0), QPointF(at, anchorImages.front().height()));
                painter.drawLine(QPointF(0, y), QPointF(anchorImages.front().width(), y));
            });
    }
    if (paints.count() == 0)
        state.SkipWithError("the main pane painted nothing");
}

} // namespace

// anchor 0: the hand-built stack; 1: Qt Charts (slow: a fixed number of steps); 2: the bare QPainter floor.
BENCHMARK(BM_ChartFrameDragStep)->ArgNames({"anchor"})->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFrameDragStep)->ArgNames({"anchor"})->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFrameDragStep)->ArgNames({"anchor"})->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFrameZoomStep)->ArgNames({"anchor"})->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFrameZoomStep)->ArgNames({"anchor"})->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFrameZoomStep)->ArgNames({"anchor"})->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFrameSettingsWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartFrameCrossMove)->UseManualTime()->Unit(benchmark::kMillisecond);
