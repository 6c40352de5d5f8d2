#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRTabWidget;

// "--demo=chart": a tab per security ("--demo-codes=hk00700,usAAPL,sh600000"
// by default), each the chart widget following that security, plus a tab with
// a generated series of "--demo-bars=N" bars when asked. A person picks
// periods and the price adjustment in the top bar, switches overlays and
// panes by its chips and reads the newest bar's data row; the settings live
// in the data home. The screenshot walk shows the first tab as the settings
// file left it, with four overlays and three panes, zoomed in, in a narrow
// window that cuts the chips, and with a quote service the first security
// in 5-minute bars.
class ZRChartDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRTabWidget> m_tabs;
};
