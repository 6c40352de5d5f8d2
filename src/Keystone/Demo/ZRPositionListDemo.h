#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRPositionListWidget;

// --demo=position-list: the holdings table of the logged-in account, as
// loaded and sorted by holding profit and loss, highest first.
class ZRPositionListDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<ZRPositionListWidget> m_list;
};
