#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRLabel;
class ZRTabWidget;

// "--demo=chart": a tab per security ("--demo-codes=hk00700,usAAPL,sh600000"
// by default), each the chart widget following that security, plus a tab with
// a generated series of "--demo-bars=N" bars when asked. A person picks
// periods and the price adjustment in the top bar, switches overlays and
// panes by its chips and reads the newest bar's data row; the settings live
// in the data home; the time-share tabs switch modes (a US code offers its
// sections), the cross line runs through every pane, a right click offers
// trading (the status line under the tabs shows each trade request) and the
// adjustment, and the settings icon opens the indicator panel. The screenshot
// walk shows the first tab as the settings file left it, with four overlays
// and three panes, zoomed in, in a narrow window that cuts the chips, with
// the cross line and with the panel's MA editor open; with a quote service
// also the first security in 5-minute bars, its one-day and five-day time
// share, a US security's pre-market section and the context menu.
class ZRChartDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<QWidget> m_window;
    QPointer<ZRTabWidget> m_tabs;
    QPointer<ZRLabel> m_status;
};
