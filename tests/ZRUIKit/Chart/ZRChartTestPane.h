#pragma once

// One main chart pane wired as the chart frame wires it: the shared
// horizontal axis, the pane's vertical axis, the zoom and drag controller and
// a candle layer, plus generated daily bars. Free of the test framework, so
// the benchmark and the fuzz target build the same pane.

#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartUIController.h"
#include "ZRUIKit/Chart/ZRChartView.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSharedPointer>

#include <cmath>
#include <memory>

namespace zrcharttest {

// Daily bars on weekdays from 2022-01-03: a smooth wave between about 90 and
// 110, rising on even bars and falling on odd ones.
inline QList<ZRQuoteBar> dailyBars(int count, const QDate &firstDay = QDate(2022, 1, 3))
{
    QList<ZRQuoteBar> bars;
    bars.reserve(count);
    QDate day = firstDay;
    for (int i = 0; i < count; ++i) {
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        ZRQuoteBar bar;
        bar.time = qint64(day.year()) * 10000 + day.month() * 100 + day.day();
        const double mid = 100 + 10 * std::sin(i / 40.0) + (i % 7) * 0.1;
        bar.open = i % 2 == 0 ? mid - 0.5 : mid + 0.5;
        bar.close = i % 2 == 0 ? mid + 0.5 : mid - 0.5;
        bar.high = mid + 1 + (i % 5) * 0.1;
        bar.low = mid - 1 - (i % 3) * 0.1;
        bar.volume = 1000 + i;
        bars.append(bar);
        day = day.addDays(1);
    }
    return bars;
}

class ZRChartTestPane
{
public:
    explicit ZRChartTestPane(const QSize &size = QSize(744, 300))
        : view(std::make_unique<ZRChartView>(ZRChartView::kMainPane))
        , x(new ZRAxis(0, view.get()))
        , y(new ZRAxis(1, view.get()))
        , controller(new ZRChartUIController(view.get()))
        , layer(new ZRChartKLineLayer(view.get()))
    {
        x->setRange({0, 1});
        view->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{x, y}));
        view->addLayer(layer);
        controller->addView(view.get());
        controller->addLayer(layer);
        ZRChartView *pane = view.get();
        ZRChartUIController *ui = controller;
        ZRAxis *valueAxis = y;
        QObject::connect(pane, &ZRChartView::notifyZoomChartView, ui,
                         [ui, pane](bool zoomIn, QPointF pos, double ratio) { ui->zoom(pane, zoomIn, pos, ratio); });
        QObject::connect(pane, &ZRChartView::notifyDragChartView, ui, [ui, pane](double dx) { ui->drag(pane, dx); });
        QObject::connect(x, &ZRAxis::rangeChanged, ui, [ui, valueAxis] { ui->handleXRangeChanged(valueAxis); });
        QObject::connect(y, &ZRAxis::rangeChanged, ui, &ZRChartUIController::handleYRangeChanged);
        ZRChartKLineLayer *candles = layer;
        QObject::connect(pane, &ZRChartView::layerRectChanged, candles, [candles, pane] { candles->setLayerRect(pane->layerRect()); });
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(size);
        view->show();
    }

    // The frame's hand-over of a complete series: count, bars, newest in view, prices fitted.
    void setBars(const QList<ZRQuoteBar> &bars)
    {
        controller->setBarCount(int(bars.size()));
        layer->setBars(bars);
        controller->scrollToLatest();
        controller->autoscaleY(y);
    }

    // The pane as the screen shows it.
    QImage render(qreal pixelRatio = 1.0) const
    {
        QImage image(view->viewport()->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        view->viewport()->render(&image);
        return image;
    }

    std::unique_ptr<ZRChartView> view;
    ZRAxis *x;
    ZRAxis *y;
    ZRChartUIController *controller;
    ZRChartKLineLayer *layer;
};

} // namespace zrcharttest
