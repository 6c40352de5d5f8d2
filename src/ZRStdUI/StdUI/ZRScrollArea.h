#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QScrollArea>

// A scroll area that resizes its widget and scrolls with slim, auto-hiding bars.
class ZRSTDUI_EXPORT ZRScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ZRScrollArea(QWidget *parent = nullptr);
};
