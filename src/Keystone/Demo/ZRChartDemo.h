#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRTabWidget;

// "--demo=chart": a tab per security ("--demo-codes=hk00700,usAAPL,sh600000"
// by default) with a main chart pane of its daily candles, kept current from
// the quote service, plus a generated series of "--demo-bars=N" bars when
// asked. Each tab has "latest" and a hollow-candle switch. The screenshot
// walk shows the first tab at the newest bars, zoomed in, zoomed out to
// 2 px, at the oldest bar and with hollow candles; with a quote service also
// after an older page, with the time-share line and a second window.
class ZRChartDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRTabWidget> m_tabs;
    // The second window of the "new-window" state; states() is asked for anew on each step.
    QPointer<QWidget> m_secondWindow;
};
