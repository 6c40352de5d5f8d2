#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QList>
#include <QPointer>

class ZRSparkline;

// "--demo=sparklines": one line per security ("--demo-codes=..." or a few
// Hong Kong, US and A-share codes), each with the newest day's minute prices
// around the previous close as a list-size and a grid-size sparkline.
class ZRSparklineDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QList<QPointer<ZRSparkline>> m_sparklines;
};
