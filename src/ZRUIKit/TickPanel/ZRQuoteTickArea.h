#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

#include <functional>

// A tab page of the tick panel that lays itself out again whenever its size
// changes.
class ZRUIKIT_EXPORT ZRQuoteTickArea : public QWidget
{
    Q_OBJECT
public:
    explicit ZRQuoteTickArea(QWidget *parent = nullptr);
    ~ZRQuoteTickArea() override;

    std::function<void()> onResized;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
