#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRPositionPanelDemoWindow;

// --demo=position-panel: the position panel view over generated rows; its
// states are the holdings, today's orders, and the loading, failed and
// empty presentations.
class ZRPositionPanelDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRPositionPanelDemoWindow> m_window;
};
