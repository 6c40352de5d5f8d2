#pragma once

#include "Keystone/Demo/KeystoneDemoGlobal.h"

#include <QWidget>

// The plain page a trade-list demo shows its list on: the skin's surface
// behind one child filling it.
class KEYSTONEDEMO_EXPORT ZRTradeListDemoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ZRTradeListDemoWindow(QWidget *parent = nullptr);
    ~ZRTradeListDemoWindow() override;

    // Takes the list as its only child.
    void setList(QWidget *list);

protected:
    void paintEvent(QPaintEvent *event) override;
};
