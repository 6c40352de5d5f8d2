#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>

class ZROrderListWidget;

// --demo=order-list: today's orders of the logged-in account; its states are
// the open and done tables, a working order part-filled in place by a pushed
// fill (the demo's platform fills part of a working order every few seconds),
// and the unlock a cancel asks for first.
class ZROrderListDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZROrderListWidget> m_list;
    // Filled quantities by order id when the fill state began.
    std::shared_ptr<std::map<std::string, std::string>> m_filledBefore;
};
