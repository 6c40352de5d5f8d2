#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRQuotePanelsWindow;

// "--demo=quote-panels": the quote side panels over the logged-in quote data
// service. A code chooser ("--demo-codes=hk00700,usAAPL,hk800000,sh600000" by
// default) drives every panel of the left column live (the quote card
// header, the brief card, the order book and the broker queue); the right
// column shows the
// watch-list row in every state (one flashing on each quote push of the
// code), change chips and the nine status badges. A later panel joins by one
// entry in the window's panel list. The screenshot walk shows hk00700,
// usAAPL in the day, the night and the pre-market session (held by the demo
// at any hour, each state reached once the panels show it), and the index,
// each once its panels hold data (or hid themselves), the tick panel's
// states inside the picture, then the brief card collapsed, with its group
// menu and with its market-value popup open, and a fund.
class ZRQuotePanelsDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRQuotePanelsWindow> m_window;
};
