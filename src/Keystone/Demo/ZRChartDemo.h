#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRTabWidget;

// "--demo=chart": a tab per security ("--demo-codes=hk00700,usAAPL,sh600000"
// by default) with a main chart pane of its daily candles, kept current from
// the quote service, plus a generated series of "--demo-bars=N" bars when
// asked. Each tab is the chart's pane stack (overlays, latest price, cross
// line, three indicator panes, time axis, data row) with "latest", a
// hollow-candle switch, overlay and pane choosers, a language chooser and a
// time-share switch. The screenshot walk shows the first tab at the newest
// bars, zoomed in, zoomed out to 2 px, at the oldest bar, with hollow
// candles and with the cross line in both languages of the pair English /
// Chinese; with a quote service also after an older page, with the
// time-share summary, the time-share chart (a Hong Kong day, a US
// pre-market, five days) and a second window.
class ZRChartDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRTabWidget> m_tabs;
    // The second window of the "new-window" state; states() is asked for anew on each step.
    QPointer<QWidget> m_secondWindow;
    // Screenshot states come back to it; the language states leave it.
    int m_startLanguage = 0;
};
