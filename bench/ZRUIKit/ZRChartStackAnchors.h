/*
 * Builds the layer stack at a fixed zoom, copies out each pane's value window and computed series,
 * and lets a reference renderer draw the same picture from those copies. stackOver() makes the
 * stack, stackWindowOf() and stackSeriesOf() read it, and StackAnchor passes the result to
 * QtChartsStack or StackFloor. Windows, series and images all share one pane order, the main pane
 * at index 0 and sub pane p at p + 1, so a change of order in one place must be made in the
 * others. The anchor keeps pointers to the caller's bars and series, which have to outlive it. The
 * paint counter and repaint helpers serve the measured stack itself.
 */
#pragma once

// The pieces the chart benchmarks share: the hand-built pane stack over 10 000
// daily bars at 1 280 x 800 with MA, EMA, BOLL, SAR, VOL, MACD and KDJ, what
// its panes show (window and series), and the two anchors drawing the same:
// Qt Charts and the bare QPainter floor.
#include "../../tests/ZRUIKit/ChartLayers/ZRChartLayerStack.h"


#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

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


#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace zrchartbench {

using LayerType = EnZRIndicatorType;

// The floor also clamps its last visible index with this constant, so the bar list given to it
// must hold at least this many entries wherever the window reaches that far.
inline constexpr int kStackBars = 10000;
inline const QSize kStackSize(1280, 800);

// Delivers only the pending layout requests, to all receivers, so geometry becomes current while
// posted paints and other events stay queued.
inline void settleStack()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

inline std::unique_ptr<zrcharttest::ZRChartLayerStack> stackOver(const QList<ZRQuoteBar> &bars)
{
    auto stack = std::make_unique<zrcharttest::ZRChartLayerStack>(
        kStackSize, QList<LayerType>{LayerType::VOL, LayerType::MACD, LayerType::KDJ});
    stack->overlays->setIndicators({LayerType::MA, LayerType::EMA, LayerType::BOLL, LayerType::SAR});
    stack->setBars(bars);
    // The width is divided by the same 8 that is passed as the bar width, so the range fills the
    // plot exactly: a plot 1200 px wide would show 150 bars, 5000 to 5150. Starting mid-history
    // leaves bars on both sides of the view.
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
    // Both limits are bar indices and may be fractional; the floor rounds them outwards to find
    // the bars to draw.
    double xMin = 0;
    double xMax = 1;
    double barWidth = 8;
    std::vector<StackPaneWindow> panes; // main, then the sub panes
};

inline StackWindow stackWindowOf(const zrcharttest::ZRChartLayerStack &stack)
{
    StackWindow w{stack.main.x->min(), stack.main.x->max(), stack.main.x->barWidth(), {}};
    w.panes.push_back({stack.main.y->min(), stack.main.y->max()});
    // Appended after the main pane, which gives sub pane p the index p + 1 that
    // StackFloor::paint() and QtChartsStack::step() count on.
    for (const auto &sub : stack.subs)
        w.panes.push_back({sub.y->min(), sub.y->max()});
    return w;
}

// The lines and bars of every pane, as the layers computed them.
struct StackSeries
{
    std::vector<QList<double>> mainLines; // every line of MA, EMA and BOLL, as the chart draws them
    QList<double> sar;
    // Runs parallel to subLines, with one entry per sub pane; a pane without bars keeps an empty
    // list so that the indices still match.
    std::vector<QList<double>> subBars;   // volume, MACD histogram, none
    std::vector<std::vector<QList<double>>> subLines;
};

// From the overlay layer's series and each sub pane's, in pane order.
inline StackSeries seriesOf(const QList<ZRIndicatorSeries> &overlays, const QList<const ZRIndicatorSeries *> &subs,
                            const QList<ZRQuoteBar> &bars)
{
    StackSeries s;
    // Overlays are told apart by position alone: the first three give the lines and the fourth the
    // dots, matching the order stackOver() passes to setIndicators(). Reordering that list would
    // draw SAR as a line.
    for (int i = 0; i < 3 && i < overlays.size(); ++i)
        s.mainLines.insert(s.mainLines.end(), overlays[i].lines.cbegin(), overlays[i].lines.cend());
    if (overlays.size() > 3)
        s.sar = overlays[3].lines.value(0);
    QList<double> volume;
    for (const ZRQuoteBar &b : bars)
        volume.append(b.volume);
    for (qsizetype p = 0; p < subs.size(); ++p) {
        // The first sub pane takes its bars from the quote bars' volume, the others from their
        // layer's histogram, which may be empty. This depends on VOL being first in the list given
        // to the stack.
        s.subBars.push_back(p == 0 ? volume : subs[p]->histogram);
        s.subLines.push_back(std::vector<QList<double>>(subs[p]->lines.begin(), subs[p]->lines.end()));
    }
    return s;
}

inline StackSeries stackSeriesOf(const zrcharttest::ZRChartLayerStack &stack, const QList<ZRQuoteBar> &bars)
{
    // Pointers into the layers are enough here, because seriesOf() copies the lists it keeps
    // before this function returns.
    QList<const ZRIndicatorSeries *> subs;
    for (const auto &sub : stack.subs)
        subs.append(&sub.layer->series());
    return seriesOf(stack.overlays->series(), subs, bars);
}

// The floor: every pane's visible candles, lines, dots and bars, nothing else.
struct StackFloor
{
    // Clears the image, sets up the clip and the two mappings, then calls body once with them and
    // the inclusive range of visible bars. The painter lives only for this call, so body must not
    // keep it or the mappings.
    static void paintPane(QImage &image, const StackWindow &w, const StackPaneWindow &pw, double top, double bottom,
                          const std::function<void(QPainter &, const std::function<double(int)> &,
                                                   const std::function<double(double)> &, int, int)> &body)
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        // Leaves 72 px free on each side: an image 1280 px wide gets a plot of 1136 px.
        const QRectF plot(72, top, image.width() - 144, bottom - top);
        painter.setClipRect(plot);
        const double span = pw.yMax - pw.yMin;
        // The window takes 1/1.1 of the height, with a margin of 5 % of the span above and below.
        // With a height of 110 and a span of 10, k is 10, so yMin lands 5 px above the bottom and
        // yMax 5 px below the top. The span is a divisor and must not be zero.
        const double k = plot.height() / (1.1 * span);
        // Gives the centre of bar i: with xMin 5000 and 8 px bars, bar 5010 lies 80 px right of
        // the plot's left edge.
        const auto xOf = [&](int i) { return plot.left() + (i - w.xMin) * w.barWidth; };
        const auto yOf = [&](double v) { return plot.bottom() - (v - pw.yMin + 0.05 * span) * k; };
        // Rounding outwards keeps the bars cut by the edges, and the clip trims them: a window
        // from 4999.5 to 5141.2 draws 4999 to 5142. The clamps keep the indices inside the data.
        const int first = std::max(0, int(std::floor(w.xMin)));
        const int last = std::min(kStackBars - 1, int(std::ceil(w.xMax)));
        body(painter, xOf, yOf, first, last);
    }

    static void polyline(QPainter &painter, const QList<double> &line, const std::function<double(int)> &xOf,
                         const std::function<double(double)> &yOf, int first, int last)
    {
        QPainterPath path;
        // Tells whether the current segment has a point to continue from. A non-finite value
        // clears it, so the next finite one starts with moveTo: for NaN, 3, 4, NaN, 5, 6 the path
        // gets two separate segments, 3 to 4 and 5 to 6.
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

    // Needs one image and one window for the main pane plus one of each per entry of subBars; none
    // of these indices is checked.
    static void paint(std::vector<QImage> &images, const QList<ZRQuoteBar> &bars, const StackSeries &s,
                      const StackWindow &w)
    {
        paintPane(images[0], w, w.panes[0], 0, images[0].height(),
                  [&](QPainter &painter, const auto &xOf, const auto &yOf, int first, int last) {
                      // Half the body width: 8 px bars give bodies 5.2 px wide, leaving a gap
                      // between neighbours.
                      const double half = w.barWidth * 0.325;
                      for (int i = first; i <= last; ++i) {
                          const ZRQuoteBar &b = bars.at(i);
                          // A close equal to the open counts as rising.
                          const QColor c = b.close >= b.open ? QColor(229, 51, 63) : QColor(0, 149, 91);
                          painter.setPen(QPen(c, 1));
                          const double x = xOf(i);
                          // Pixel y grows downwards, so the higher price gives the top edge.
                          const double top = yOf(std::max(b.open, b.close));
                          const double bottom = yOf(std::min(b.open, b.close));
                          painter.drawLine(QPointF(x, yOf(b.high)), QPointF(x, yOf(b.low)));
                          // A candle whose open equals its close would have no height; the minimum
                          // of 1 px keeps it visible.
                          painter.fillRect(QRectF(x - half, top, 2 * half, std::max(1.0, bottom - top)), c);
                      }
                      // drawPath() fills as well as strokes, so a brush left set here would flood
                      // the area under the lines.
                      painter.setBrush(Qt::NoBrush);
                      for (const QList<double> &line : s.mainLines) {
                          painter.setPen(QPen(Qt::blue, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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
            // The plot of a sub pane starts 26 px down, while the main pane uses its full height.
            paintPane(image, w, w.panes[p + 1], 26, image.height(),
                      [&](QPainter &painter, const auto &xOf, const auto &yOf, int first, int last) {
                          const double bw = std::max(w.barWidth * 0.71, 1.0);
                          const QList<double> &values = s.subBars[p];
                          for (int i = first; i <= last && i < values.size(); ++i) {
                              if (!std::isfinite(values[i]) || values[i] == 0)
                                  continue;
                              // Bars grow from the zero line in either direction. A negative value
                              // has y1 below y0, so the smaller of the two is the top edge and the
                              // absolute difference the height.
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
            // The bar index stands in for the timestamp, which puts the candles on the same x
            // scale as the line points.
            candles->append(new QCandlestickSet(b.open, b.high, b.low, b.close, i));
        }
        QList<QAbstractSeries *> mainSeries{candles};
        for (const QList<double> &line : s.mainLines)
            mainSeries.append(lineOf(new QLineSeries, line));
        mainSeries.append(lineOf(new QScatterSeries, s.sar));
        // The main chart is four sub units tall and each sub chart one, with the unit taken from
        // the stack's own rule so the panes match in height.
        addChart(mainSeries, 4 * unit);
        for (size_t p = 0; p < s.subBars.size(); ++p) {
            QList<QAbstractSeries *> series;
            if (!s.subBars[p].isEmpty()) {
                auto *set = new QBarSet(QString());
                // A bar's place is its position in the set, so a non-finite value becomes 0
                // instead of being left out, which would shift all later bars.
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
    // Here non-finite values can be dropped, since each point carries its own index as x. The
    // series connects the points on either side of a gap.
    static QAbstractSeries *lineOf(QXYSeries *series, const QList<double> &line)
    {
        QList<QPointF> points;
        for (int i = 0; i < line.size(); ++i) {
            if (std::isfinite(line[i]))
                points.append(QPointF(i, line[i]));
        }
        // Replacing the whole list at once signals one change instead of one per point.
        series->replace(points);
        return series;
    }
    // The view owns the chart, and the chart owns its axes and series, so the raw pointers in Pane
    // stay valid as long as the view does.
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
            // A series must belong to the chart before it can be attached to the chart's axes.
            pane.chart->addSeries(s);
            s->attachAxis(pane.x);
            s->attachAxis(pane.y);
        }
        pane.view = std::make_unique<QChartView>(pane.chart);
        pane.view->setRenderHint(QPainter::Antialiasing);
        // Lets show() run the normal layout without a window appearing on screen.
        pane.view->setAttribute(Qt::WA_DontShowOnScreen);
        pane.view->resize(kStackSize.width(), height);
        pane.view->show();
        panes.push_back(std::move(pane));
    }
    void step(const StackWindow &w, std::vector<QImage> &images)
    {
        for (size_t p = 0; p < panes.size(); ++p) {
            panes[p].x->setRange(w.xMin, w.xMax);
            // Charts beyond the last window reuse it. The list must not be empty, or the unsigned
            // size() - 1 would wrap round.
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
                    // The last value is nudged by 0.01 %, not recomputed: 50 becomes 50.005, and
                    // repeated calls compound. A value of 0 stays 0.
                    if (xy->count() > 0)
                        xy->replace(xy->count() - 1, QPointF(index, xy->at(xy->count() - 1).y() * 1.0001));
                } else if (auto *b = qobject_cast<QBarSeries *>(s)) {
                    QBarSet *set = b->barSets().constFirst();
                    // The set has at least one value, because the constructor makes a bar series
                    // only for a non-empty list.
                    set->replace(set->count() - 1, set->at(set->count() - 1) * 1.0001);
                }
            }
        }
        render(images);
    }
    void render(std::vector<QImage> &images)
    {
        // Pending layouts have to run first, or the viewports would be drawn at their former
        // geometry.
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

// Every pane rendered whole into its image (set-up and anchors' sizes).
inline void renderStack(zrcharttest::ZRChartLayerStack &stack)
{
    settleStack();
    stack.renderAll();
}

// What a change costs on screen: the panes repaint what it touched, as the
// window system asks of them (the posted update requests, painted into each
// window's backing store).
inline void repaintWindows()
{
    settleStack();
    // No event loop runs between benchmark steps, so the posted requests are sent by hand. The
    // second round takes whatever is still queued after the first.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents();
}

// The paint events a pane received: a step that painted nothing measured nothing.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *viewport)
    {
        // Counting starts here, so paints before construction are not included.
        viewport->installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        // Returning true would swallow the event and the pane would not paint.
        return false;
    }

private:
    int m_count = 0;
};

// The anchor side of a stack benchmark: Qt Charts drawing the same panes, or
// the bare QPainter floor. It draws into its own copy of the images and reads
// the caller's bars as they are at each call.
class StackAnchor
{
public:
    // False, with the benchmark skipped, when Qt Charts is asked of a build without it.
    bool init(benchmark::State &state, bool qtCharts, const QList<ZRQuoteBar> &bars, const StackSeries &series,
              const std::vector<QImage> &images)
    {
        m_bars = &bars;
        m_series = &series;
        // The copies share pixels with the caller's images until painting detaches them, so the
        // caller's pictures stay as they were.
        m_images = images;
#ifdef ZR_BENCH_HAS_QTCHARTS
        // A null m_charts is what later selects the floor in step() and update().
        if (qtCharts)
            m_charts = std::make_unique<QtChartsStack>(bars, series);
#else
        if (qtCharts) {
            state.SkipWithError("built without Qt Charts");
            return false;
        }
#endif
        return true;
    }
    // The view moved to the window.
    void step(const StackWindow &w)
    {
#ifdef ZR_BENCH_HAS_QTCHARTS
        if (m_charts) {
            m_charts->step(w, m_images);
            return;
        }
#endif
        StackFloor::paint(m_images, *m_bars, *m_series, w);
    }
    // The newest bar changed to `newest`; the window stays.
    void update(const ZRQuoteBar &newest, const StackWindow &w)
    {
#ifdef ZR_BENCH_HAS_QTCHARTS
        if (m_charts) {
            // The charts' axes are not touched here, so step() must have set the window
            // beforehand. The index of the last bar becomes the x of the replaced points.
            m_charts->update(newest, int(m_bars->size()) - 1, m_images);
            return;
        }
#endif
        // The floor needs no separate newest bar: it redraws everything from the caller's list,
        // which must already hold the change.
        Q_UNUSED(newest);
        StackFloor::paint(m_images, *m_bars, *m_series, w);
    }

private:
    const QList<ZRQuoteBar> *m_bars = nullptr;
    const StackSeries *m_series = nullptr;
    std::vector<QImage> m_images;
#ifdef ZR_BENCH_HAS_QTCHARTS
    std::unique_ptr<QtChartsStack> m_charts;
#endif
};

} // namespace zrchartbench
