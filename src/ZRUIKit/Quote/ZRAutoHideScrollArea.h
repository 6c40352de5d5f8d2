#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QScrollArea>

// A scroll area whose vertical bar (as needed; never a horizontal one) rests
// in its idle look until touched (ZRAutoHideScrollBar).
class ZRUIKIT_EXPORT ZRAutoHideScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ZRAutoHideScrollArea(QWidget *parent = nullptr);
    ~ZRAutoHideScrollArea() override;
};
