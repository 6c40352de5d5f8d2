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
#include "../../tests/ZRUIKit/ChartLayers/ZRChartLayerStack.h"

#include "../common/ZRBenchPair.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#ifdef ZR_BENCH_HAS_QTCHARTS
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCandlestickSeries>
#include <QtCharts/QCandlestickSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using LayerType = EnZRIndicatorType;

constexpr int kStackBars = 10000;
const QSize kStackSize(1280, 800);

void settleStack()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

std::unique_ptr<zrcharttest::ZRChartLayerStack> stackOver(const QList<ZRQuoteBar> &bars)
{
    auto stack = std::make_unique<zrcharttest::ZRChartLayerStack>(
        kStackSize, QList<LayerType>{LayerType::VOL, LayerType::MACD, LayerType::KDJ});
    stack->overlays->setIndicators({LayerType::MA, LayerType::EMA, LayerType::BOLL, LayerType::SAR});
    stack->setBars(bars);
    const double plotWidth = stack->main.x->rect().width();
    stack->main.controller->applyRange(stack->main.x, 8, 5000, 5000 + plotWidth / 8);
    QCoreApplication::processEvents();
    stack->renderAll();
    return stack;
}

// What one pane shows: its value window and the series drawn in it.
struct StackPaneWindow
{
    double yMin = 0;
    double yMax = 1;
};

struct StackWindow
{
    double xMin = 0;
    double xMax = 1;
    double barWidth = 8;
    std::vector<StackPaneWindow> panes; // main, then the sub panes
};

StackWindow stackWindowOf(const zrcharttest::ZRChartLayerStack &stack)
{
    StackWindow w{stack.main.x->min(), stack.main.x->max(), stack.main.x->barWidth(), {}};
    w.panes.push_back({stack.main.y->min(), stack.main.y->max()});
    for (const auto &sub : stack.subs)
        w.panes.push_back({sub.y->min(), sub.y->max()});
    return w;
}

// The lines and bars of every pane, as the layers computed them.
struct StackSeries
{
    std::vector<QList<double>> mainLines; // MA5, EMA first line, BOLL middle
    QList<double> sar;
    std::vector<QList<double>> subBars;   // volume, MACD histogram, none
    std::vector<std::vector<QList<double>>> subLines;
};

StackSeries stackSeriesOf(const zrcharttest::ZRChartLayerStack &stack, const QList<ZRQuoteBar> &bars)
{
    StackSeries s;
    const QList<ZRIndicatorSeries> &overlays = stack.overlays->series();
    for (int i = 0; i < 3 && i < overlays.size(); ++i)
        s.mainLines.push_back(overlays[i].lines.value(0));
    if (overlays.size() > 3)
        s.sar = overlays[3].lines.value(0);
    QList<double> volume;
    for (const ZRQuoteBar &b : bars)
        volume.append(b.volume);
    for (size_t p = 0; p < stack.subs.size(); ++p) {
        const ZRIndicatorSeries &series = stack.subs[p].layer->series();
        s.subBars.push_back(p == 0 ? volume : series.histogram);
        s.subLines.push_back(std::vector<QList<double>>(series.lines.begin(), series.lines.end()));
    }
    return s;
}

// The floor: every pane's visible candles, lines, dots and bars, nothing else.
struct StackFloor
{
    static void paintPane(QImage &image, const StackWindow &w, const StackPaneWindow &pw, double top, double bottom,
                          const std::function<void(QPainter &, const std::function<double(int)> &,
                                                   const std::function<double(double)> &, int, int)> &body)
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF plot(72, top, image.width() - 144, bottom - top);
        painter.setClipRect(plot);
        const double span = pw.yMax - pw.yMin;
        const double k = plot.height() / (1.1 * span);
        const auto xOf = [&](int i) { return plot.left() + (i - w.xMin) * w.barWidth; };
        const auto yOf = [&](double v) { return plot.bottom() - (v - pw.yMin + 0.05 * span) * k; };
        const int first = std::max(0, int(std::floor(w.xMin)));
        const int last = std::min(kStackBars - 1, int(std::ceil(w.xMax)));
        body(painter, xOf, yOf, first, last);
    }

    static void polyline(QPainter &painter, const QList<double> &line, const std::function<double(int)> &xOf,
                         const std::function<double(double)> &yOf, int first, int last)
    {
        QPainterPath path;
        bool open = false;
        for (int i = first; i <= last && i < line.size(); ++i) {
            if (!std::isfinite(line[i])) {
                open = false;
                continue;
            }
            const QPointF pt(xOf(i), yOf(line[i]));
            open ? path.lineTo(pt) : path.moveTo(pt);
            open = true;
        }
        painter.drawPath(path);
    }

    static void paint(std::vector<QImage> &images, const QList<ZRQuoteBar> &bars, const StackSeries &s,
                      const StackWindow &w)
    {
        paintPane(images[0], w, w.panes[0], 0, images[0].height(),
                  [&](QPainter &painter, const auto &xOf, const auto &yOf, int first, int last) {
                      const double half = w.barWidth * 0.325;
                      for (int i = first; i <= last; ++i) {
                          const ZRQuoteBar &b = bars.at(i);
                          const QColor c = b.close >= b.open ? QColor(229, 51, 63) : QColor(0, 149, 91);
                          painter.setPen(QPen(c, 1));
                          const double x = xOf(i);
                          const double top = yOf(std::max(b.open, b.close));
                          const double bottom = yOf(std::min(b.open, b.close));
                          painter.drawLine(QPointF(x, yOf(b.high)), QPointF(x, yOf(b.low)));
                          painter.fillRect(QRectF(x - half, top, 2 * half, std::max(1.0, bottom - top)), c);
                      }
                      painter.setBrush(Qt::NoBrush);
                      for (const QList<double> &line : s.mainLines) {
                          painter.setPen(QPen(Qt::blue, 1.2));
                          polyline(painter, line, xOf, yOf, first, last);
                      }
                      painter.setBrush(Qt::darkCyan);
                      painter.setPen(Qt::darkCyan);
                      for (int i = first; i <= last && i < s.sar.size(); ++i) {
                          if (std::isfinite(s.sar[i]))
                              painter.drawEllipse(QPointF(xOf(i), yOf(s.sar[i])), 2.2, 2.2);
                      }
                  });
        for (size_t p = 0; p < s.subBars.size(); ++p) {
            QImage &image = images[p + 1];
            paintPane(image, w, w.panes[p + 1], 26, image.height(),
                      [&](QPainter &painter, const auto &xOf, const auto &yOf, int first, int last) {
                          const double bw = std::max(w.barWidth * 0.71, 1.0);
                          const QList<double> &values = s.subBars[p];
                          for (int i = first; i <= last && i < values.size(); ++i) {
                              if (!std::isfinite(values[i]) || values[i] == 0)
                                  continue;
                              const double y0 = yOf(0);
                              const double y1 = yOf(values[i]);
                              painter.fillRect(QRectF(xOf(i) - bw / 2, std::min(y0, y1), bw, std::abs(y1 - y0)),
                                               values[i] > 0 ? QColor(229, 51, 63) : QColor(0, 149, 91));
                          }
                          painter.setBrush(Qt::NoBrush);
                          painter.setPen(QPen(Qt::blue, 1));
                          for (const QList<double> &line : s.subLines[p])
                              polyline(painter, line, xOf, yOf, first, last);
                      });
        }
    }
};

#ifdef ZR_BENCH_HAS_QTCHARTS
// Qt Charts with the same data: one chart per pane, all series holding every bar.
struct QtChartsStack
{
    QtChartsStack(const QList<ZRQuoteBar> &bars, const StackSeries &s)
    {
        const int unit = zrcharttest::ZRChartLayerStack::subUnit(kStackSize.height(), 3);
        auto *candles = new QCandlestickSeries;
        for (int i = 0; i < bars.size(); ++i) {
            const ZRQuoteBar &b = bars.at(i);
            candles->append(new QCandlestickSet(b.open, b.high, b.low, b.close, i));
        }
        QList<QAbstractSeries *> mainSeries{candles};
        for (const QList<double> &line : s.mainLines)
            mainSeries.append(lineOf(new QLineSeries, line));
        mainSeries.append(lineOf(new QScatterSeries, s.sar));
        addChart(mainSeries, 4 * unit);
        for (size_t p = 0; p < s.subBars.size(); ++p) {
            QList<QAbstractSeries *> series;
            if (!s.subBars[p].isEmpty()) {
                auto *set = new QBarSet(QString());
                for (const double v : s.subBars[p])
                    set->append(std::isfinite(v) ? v : 0.0);
                auto *barSeries = new QBarSeries;
                barSeries->append(set);
                series.append(barSeries);
            }
            for (const QList<double> &line : s.subLines[p])
                series.append(lineOf(new QLineSeries, line));
            addChart(series, unit);
        }
    }
    static QAbstractSeries *lineOf(QXYSeries *series, const QList<double> &line)
    {
        QList<QPointF> points;
        for (int i = 0; i < line.size(); ++i) {
            if (std::isfinite(line[i]))
                points.append(QPointF(i, line[i]));
        }
        series->replace(points);
        return series;
    }
    void addChart(const QList<QAbstractSeries *> &series, int height)
    {
        Pane pane;
        pane.chart = new QChart;
        pane.chart->legend()->hide();
        pane.chart->setAnimationOptions(QChart::NoAnimation);
        pane.x = new QValueAxis;
        pane.y = new QValueAxis;
        pane.chart->addAxis(pane.x, Qt::AlignBottom);
        pane.chart->addAxis(pane.y, Qt::AlignRight);
        for (QAbstractSeries *s : series) {
            pane.chart->addSeries(s);
            s->attachAxis(pane.x);
            s->attachAxis(pane.y);
        }
        pane.view = std::make_unique<QChartView>(pane.chart);
        pane.view->setRenderHint(QPainter::Antialiasing);
        pane.view->setAttribute(Qt::WA_DontShowOnScreen);
        pane.view->resize(kStackSize.width(), height);
        pane.view->show();
        panes.push_back(std::move(pane));
    }
    void step(const StackWindow &w, std::vector<QImage> &images)
    {
        for (size_t p = 0; p < panes.size(); ++p) {
            panes[p].x->setRange(w.xMin, w.xMax);
            const StackPaneWindow &pw = w.panes[std::min(p, w.panes.size() - 1)];
            panes[p].y->setRange(pw.yMin, pw.yMax);
        }
        render(images);
    }
    // The newest value of every series replaced.
    void update(const ZRQuoteBar &newest, int index, std::vector<QImage> &images)
    {
        for (Pane &pane : panes) {
            for (QAbstractSeries *s : pane.chart->series()) {
                if (auto *c = qobject_cast<QCandlestickSeries *>(s)) {
                    QCandlestickSet *set = c->sets().constLast();
                    set->setClose(newest.close);
                    set->setHigh(std::max(set->high(), newest.close));
                } else if (auto *xy = qobject_cast<QXYSeries *>(s)) {
                    if (xy->count() > 0)
                        xy->replace(xy->count() - 1, QPointF(index, xy->at(xy->count() - 1).y() * 1.0001));
                } else if (auto *b = qobject_cast<QBarSeries *>(s)) {
                    QBarSet *set = b->barSets().constFirst();
                    set->replace(set->count() - 1, set->at(set->count() - 1) * 1.0001);
                }
            }
        }
        render(images);
    }
    void render(std::vector<QImage> &images)
    {
        settleStack();
        for (size_t p = 0; p < panes.size() && p < images.size(); ++p)
            panes[p].view->viewport()->render(&images[p]);
    }
    struct Pane
    {
        QChart *chart = nullptr;
        QValueAxis *x = nullptr;
        QValueAxis *y = nullptr;
        std::unique_ptr<QChartView> view;
    };
    std::vector<Pane> panes;
};
#endif

void renderStack(zrcharttest::ZRChartLayerStack &stack)
{
    settleStack();
    stack.renderAll();
}

// The subject alternates between two states; the anchor draws the other one.
template<typename Step>
void runStackSteps(benchmark::State &state, Step step)
{
    const QList<ZRQuoteBar> bars = zrcharttest::dailyBars(kStackBars);
    auto stack = stackOver(bars);
    StackWindow windows[2];
    windows[0] = stackWindowOf(*stack);
    step(*stack, 0);
    windows[1] = stackWindowOf(*stack);
    step(*stack, 1);
    const StackSeries series = stackSeriesOf(*stack, bars);
    std::vector<QImage> anchorImages = stack->images;
    const int anchor = int(state.range(0));
#ifdef ZR_BENCH_HAS_QTCHARTS
    std::unique_ptr<QtChartsStack> charts = anchor == 0 ? std::make_unique<QtChartsStack>(bars, series) : nullptr;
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
                renderStack(*stack);
            },
            [&] {
                const StackWindow &w = windows[1 - which];
#ifdef ZR_BENCH_HAS_QTCHARTS
                if (charts) {
                    charts->step(w, anchorImages);
                    return;
                }
#endif
                StackFloor::paint(anchorImages, bars, series, w);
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
    QList<ZRQuoteBar> bars = zrcharttest::dailyBars(kStackBars);
    auto stack = stackOver(bars);
    stack->main.controller->scrollToLatest();
    renderStack(*stack);
    const StackSeries series = stackSeriesOf(*stack, bars);
    const StackWindow window = stackWindowOf(*stack);
    std::vector<QImage> anchorImages = stack->images;
    const int anchor = int(state.range(0));
#ifdef ZR_BENCH_HAS_QTCHARTS
    std::unique_ptr<QtChartsStack> charts = anchor == 0 ? std::make_unique<QtChartsStack>(bars, series) : nullptr;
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
                renderStack(*stack);
            },
            [&] {
#ifdef ZR_BENCH_HAS_QTCHARTS
                if (charts) {
                    ZRQuoteBar newest = bars.last();
                    newest.close = close;
                    charts->update(newest, kStackBars - 1, anchorImages);
                    return;
                }
#endif
                StackFloor::paint(anchorImages, bars, series, window);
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
