#pragma once

class ZRAxis;
class ZRChartView;
class ZRSubIndicatorLayer;

// A sub pane below the frame's first one. The view is a Qt child of the
// frame, the axis a child of the view and the layer an item of its scene: the
// record owns none of them.
struct ExtraSubPane
{
    ZRChartView *view = nullptr;
    ZRAxis *valueAxis = nullptr;
    ZRSubIndicatorLayer *layer = nullptr;
};
