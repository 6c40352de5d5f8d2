#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

#include <memory>

class ZRHistoryDemoWindow;

// --demo=history: the trade-list top bar above the history orders of the
// logged-in account; its states are the securities list, wealth mode, a
// filled order's detail with its fills and fees, and a wealth order's detail.
class ZRHistoryDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRHistoryDemoWindow> m_window;
    // The detail state asked for its order (states() is called on every poll).
    std::shared_ptr<bool> m_detailAsked;
};
