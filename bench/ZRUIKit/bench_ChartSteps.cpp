// One zoom step and one drag step of a 1 280 x 600 main chart pane over
// 10 000 daily bars, at 8 px per bar (about 140 candles in view) and at 2 px
// (about 570). A step is the view's zoom or drag signal handled (range,
// candle rebuild, price fit) and a synchronous render into an image. Its
// anchors, in the same run and to the same image: Qt Charts' candlestick
// series in a chart view holding the same bars, its axes set to the same
// window; and the floor, a bare QPainter loop drawing the same visible
// candles without grids or labels.
#include "../../tests/ZRUIKit/Chart/ZRChartTestPane.h"

#include "../common/ZRBenchPair.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#ifdef ZR_BENCH_HAS_QTCHARTS
#include <QtCharts/QCandlestickSeries>
#include <QtCharts/QCandlestickSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kChartBars = 10000;
const QSize kChartSize(1280, 600);

// Pending layouts run before a render. The scenes' queued dirty-item passes
// do not: they end in a repaint of the window, and the render into the image
// is to be the step's one paint (a paint reads the items as they are).
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The visible window of one state of the subject, handed to the anchors.
struct ChartWindow
{
    double xMin = 0;
    double xMax = 0;
    double barWidth = 0;
    double yMin = 0;
    double yMax = 0;
};

ChartWindow windowOf(const zrcharttest::ZRChartTestPane &pane)
{
    return {pane.x->min(), pane.x->max(), pane.x->barWidth(), pane.y->min(), pane.y->max()};
}

QImage chartImage()
{
    QImage image(kChartSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The floor: the visible candles only, as the candle items draw them.
void paintFloor(QImage &image, const QList<ZRQuoteBar> &bars, const ChartWindow &w)
{
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot(72, 0, kChartSize.width() - 144, kChartSize.height());
    painter.setClipRect(plot);
    const double span = w.yMax - w.yMin;
    const double k = plot.height() / (1.1 * span);
    const auto yOf = [&](double v) { return plot.bottom() - (v - w.yMin + 0.05 * span) * k; };
    const int first = std::max(0, int(std::floor(w.xMin)));
    const int last = std::min(int(bars.size()) - 1, int(std::ceil(w.xMax)));
    const double half = w.barWidth * 0.65 * 0.5;
    for (int i = first; i <= last; ++i) {
        const ZRQuoteBar &b = bars.at(i);
        const QColor color = b.close >= b.open ? QColor(229, 51, 63) : QColor(0, 149, 91);
        const double x = plot.left() + (i - w.xMin) * w.barWidth;
        painter.setPen(QPen(color, 1));
        if (w.barWidth < 3.5) {
            painter.drawLine(QPointF(x, yOf(b.high)), QPointF(x, yOf(b.low)));
            continue;
        }
        const double top = yOf(std::max(b.open, b.close));
        const double bottom = yOf(std::min(b.open, b.close));
        painter.drawLine(QPointF(x, yOf(b.high)), QPointF(x, top));
        painter.drawLine(QPointF(x, bottom), QPointF(x, yOf(b.low)));
        painter.setBrush(color);
        painter.drawRect(QRectF(x - half, top, std::max(1.0, 2 * half), std::max(1.0, bottom - top)));
    }
}

#ifdef ZR_BENCH_HAS_QTCHARTS
// Qt Charts with the same bars: one candlestick set per bar at its index.
struct QtChartsPane
{
    explicit QtChartsPane(const QList<ZRQuoteBar> &bars)
    {
        auto *series = new QCandlestickSeries;
        series->setIncreasingColor(QColor(229, 51, 63));
        series->setDecreasingColor(QColor(0, 149, 91));
        for (int i = 0; i < bars.size(); ++i) {
            const ZRQuoteBar &b = bars.at(i);
            series->append(new QCandlestickSet(b.open, b.high, b.low, b.close, i));
        }
        chart = new QChart;
        chart->addSeries(series);
        chart->legend()->hide();
        chart->setAnimationOptions(QChart::NoAnimation);
        x = new QValueAxis;
        y = new QValueAxis;
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignRight);
        series->attachAxis(x);
        series->attachAxis(y);
        view = std::make_unique<QChartView>(chart);
        view->setRenderHint(QPainter::Antialiasing);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(kChartSize);
        view->show();
    }
    void step(const ChartWindow &w, QImage &image)
    {
        x->setRange(w.xMin, w.xMax);
        y->setRange(w.yMin - 0.05 * (w.yMax - w.yMin), w.yMax + 0.05 * (w.yMax - w.yMin));
        settle();
        view->viewport()->render(&image);
    }
    QChart *chart = nullptr;
    QValueAxis *x = nullptr;
    QValueAxis *y = nullptr;
    std::unique_ptr<QChartView> view;
};
#endif

// Our pane over the bars at a bar width, in the middle of the history.
std::unique_ptr<zrcharttest::ZRChartTestPane> ourPane(const QList<ZRQuoteBar> &bars, double barWidth)
{
    auto pane = std::make_unique<zrcharttest::ZRChartTestPane>(kChartSize);
    pane->setBars(bars);
    const double plotWidth = pane->x->rect().width();
    pane->controller->applyRange(pane->x, barWidth, 5000, 5000 + plotWidth / barWidth);
    QCoreApplication::processEvents();
    return pane;
}

void render(const zrcharttest::ZRChartTestPane &pane, QImage &image)
{
    settle();
    pane.view->viewport()->render(&image);
}

// Runs the subject's steps (alternating between two states) against one anchor.
template<typename Step>
void runSteps(benchmark::State &state, double barWidth, Step step)
{
    const QList<ZRQuoteBar> bars = zrcharttest::dailyBars(kChartBars);
    auto pane = ourPane(bars, barWidth);
    QImage image = chartImage();
    ChartWindow windows[2];
    windows[0] = windowOf(*pane);
    step(*pane, 0);
    windows[1] = windowOf(*pane);
    step(*pane, 1);
    const int anchor = int(state.range(1));
#ifdef ZR_BENCH_HAS_QTCHARTS
    std::unique_ptr<QtChartsPane> charts = anchor == 0 ? std::make_unique<QtChartsPane>(bars) : nullptr;
#else
    if (anchor == 0) {
        state.SkipWithError("built without Qt Charts");
        return;
    }
#endif
    zrbench::runAlternating(
        state,
        [&](int which) {
            step(*pane, which);
            render(*pane, image);
        },
        [&](int which) {
            const ChartWindow &w = windows[1 - which];
#ifdef ZR_BENCH_HAS_QTCHARTS
            if (charts) {
                charts->step(w, image);
                return;
            }
#endif
            paintFloor(image, bars, w);
        });
    state.counters["candles"] = double(pane->layer->visibleItems().size());
}

// Drag 40 px to the right, then back.
void BM_ChartDragStep(benchmark::State &state)
{
    runSteps(state, double(state.range(0)), [](zrcharttest::ZRChartTestPane &pane, int which) {
        Q_EMIT pane.view->notifyDragChartView(which == 0 ? 40.0 : -40.0);
    });
}

// Zoom in by one wheel notch at the middle, then out again.
void BM_ChartZoomStep(benchmark::State &state)
{
    runSteps(state, double(state.range(0)), [](zrcharttest::ZRChartTestPane &pane, int which) {
        Q_EMIT pane.view->notifyZoomChartView(which == 0, QPointF(640, 300), 1.12);
    });
}

} // namespace

// anchor 0: Qt Charts, whose step takes some 200 ms, so a fixed number of
// steps; anchor 1: the bare QPainter floor.
BENCHMARK(BM_ChartDragStep)->ArgNames({"barWidth", "anchor"})->Args({8, 0})->Args({2, 0})->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartDragStep)->ArgNames({"barWidth", "anchor"})->Args({8, 1})->Args({2, 1})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartZoomStep)->ArgNames({"barWidth", "anchor"})->Args({8, 0})->Args({2, 0})->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartZoomStep)->ArgNames({"barWidth", "anchor"})->Args({8, 1})->Args({2, 1})->UseManualTime()->Unit(benchmark::kMillisecond);
