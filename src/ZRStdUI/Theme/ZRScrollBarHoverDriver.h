#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QObject>

// Application-wide event filter that marks the scroll bar under the mouse
// with the property "zrBarWide", so style-sheet rules can widen it. It never
// consumes an event and re-polishes a bar only when the property changes.
class ZRSTDUI_EXPORT ZRScrollBarHoverDriver : public QObject
{
    Q_OBJECT
public:
    explicit ZRScrollBarHoverDriver(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installs the driver once per application object; nothing without one.
ZRSTDUI_EXPORT void zrInstallScrollBarHoverDriver();
