#pragma once

class ZRAxis;

// The axes one pane view displays: the chart's shared horizontal axis and the
// pane's own vertical axis. Neither is owned here (Qt parenthood owns them);
// panes and layers hold the pair through a QSharedPointer and copy that
// pointer for the length of a read.
struct ZRChartAxes
{
    ZRAxis *x = nullptr;
    ZRAxis *y = nullptr;
};
