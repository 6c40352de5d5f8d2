#pragma once

// The pane stack a chart frame assembles, without the frame: the main pane
// (candles, overlays, latest-price line, cross line), sub panes on the same
// horizontal axis and the time-axis strip, split as the frame splits its
// height (main 4 units, each sub pane 1, strip 24 px). Sub panes follow
// every horizontal range change with a rescale. Free of the test framework,
// so the benchmark and the fuzz target build the same stack.

#include "../Chart/ZRChartTestPane.h"

#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRNowPriceLineLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRTimeAxisLayer.h"

#include <QImage>
#include <QList>

#include <memory>
#include <vector>

namespace zrcharttest {

class ZRChartLayerStack
{
public:
    struct SubPaneOfStack
    {
        std::unique_ptr<ZRChartView> view;
        ZRAxis *y = nullptr;
        ZRSubIndicatorLayer *layer = nullptr;
    };

    ZRChartLayerStack(const QSize &size, const QList<EnZRIndicatorType> &subTypes)
        : main(QSize(size.width(), mainHeight(size.height(), int(subTypes.size()))))
        , overlays(new ZRMainIndicatorLayer(main.view.get()))
        , nowPrice(new ZRNowPriceLineLayer(main.view.get()))
        , cross(new ZRCrossLineLayer(main.view.get()))
        , strip(std::make_unique<ZRChartView>(ZRChartView::kTimeAxisPane))
        , timeAxis(new ZRTimeAxisLayer(strip.get()))
    {
        ZRChartView *mainView = main.view.get();
        for (ZRChartLayerBase *layer : {static_cast<ZRChartLayerBase *>(overlays),
                                        static_cast<ZRChartLayerBase *>(nowPrice), static_cast<ZRChartLayerBase *>(cross)}) {
            mainView->addLayer(layer);
            main.controller->addLayer(layer);
            layer->setLayerRect(mainView->layerRect());
        }
        const int unit = subUnit(size.height(), int(subTypes.size()));
        for (const EnZRIndicatorType type : subTypes) {
            SubPaneOfStack sub;
            sub.view = std::make_unique<ZRChartView>(ZRChartView::kSubPane);
            sub.y = new ZRAxis(2, sub.view.get());
            sub.view->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{main.x, sub.y}));
            sub.layer = new ZRSubIndicatorLayer(sub.view.get());
            sub.view->addLayer(sub.layer);
            sub.layer->setIndicatorType(type);
            show(sub.view.get(), QSize(size.width(), unit));
            sub.layer->setLayerRect(sub.view->layerRect());
            main.controller->addView(sub.view.get());
            subs.push_back(std::move(sub));
        }
        strip->setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{main.x, new ZRAxis(1, strip.get())}));
        strip->addLayer(timeAxis);
        show(strip.get(), QSize(size.width(), 24));
        timeAxis->setLayerRect(strip->layerRect());
        main.controller->addView(strip.get());
        QObject::connect(main.x, &ZRAxis::rangeChanged, mainView, [this] { followRange(); });
    }

    // Every layer's hand-over of a new series, as a dispatch does.
    void setBars(const QList<ZRQuoteBar> &bars)
    {
        overlays->setBars(bars);
        nowPrice->setBars(bars);
        cross->setBars(bars);
        timeAxis->setBars(bars);
        for (SubPaneOfStack &sub : subs)
            sub.layer->setBars(bars);
        main.setBars(bars);
        rescaleSubs();
    }

    // The sub panes and the strip follow a new horizontal range.
    void followRange()
    {
        for (SubPaneOfStack &sub : subs)
            sub.layer->onXRangeChanged();
        timeAxis->onXRangeChanged();
        rescaleSubs();
    }

    // Each sub pane's value axis fits its visible values.
    void rescaleSubs()
    {
        for (SubPaneOfStack &sub : subs) {
            double range[2] = {0, 0};
            if (sub.layer->valueRange(range))
                sub.y->setRange({range[0], range[1]});
        }
    }

    // Every pane painted into its image, synchronously.
    void renderAll()
    {
        images.resize(subs.size() + 2);
        renderInto(main.view.get(), images[0]);
        for (size_t i = 0; i < subs.size(); ++i)
            renderInto(subs[i].view.get(), images[i + 1]);
        renderInto(strip.get(), images.back());
    }

    static int subUnit(int height, int subCount)
    {
        const int h = std::max(height - 24, 40);
        return std::max(h / (std::max(subCount - 1, 0) + 5), 16);
    }
    static int mainHeight(int height, int subCount)
    {
        return subCount > 0 ? 4 * subUnit(height, subCount) : std::max(height - 24, 40);
    }

    ZRChartTestPane main;
    ZRMainIndicatorLayer *overlays;
    ZRNowPriceLineLayer *nowPrice;
    ZRCrossLineLayer *cross;
    std::vector<SubPaneOfStack> subs;
    std::unique_ptr<ZRChartView> strip;
    ZRTimeAxisLayer *timeAxis;
    std::vector<QImage> images;

private:
    static void show(ZRChartView *view, const QSize &size)
    {
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(size);
        view->show();
    }
    static void renderInto(ZRChartView *view, QImage &image)
    {
        if (image.size() != view->viewport()->size())
            image = QImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view->viewport()->render(&image);
    }
};

} // namespace zrcharttest
