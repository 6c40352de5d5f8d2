#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRCashFlowDemoWindow;

// --demo=cashflow: the trade-list top bar above the cash-flow list of the
// logged-in account; its states are the list, the type menu open, a
// movement's detail, and the bar wrapped and overflowing in narrow windows.
class ZRCashFlowDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRCashFlowDemoWindow> m_window;
};
