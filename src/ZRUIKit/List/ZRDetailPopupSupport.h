#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

class QWidget;

// What the detail popups of the trade lists (cash flow, orders) share.

// Their width.
ZRUIKIT_EXPORT int zrDetailPopupWidth();
// Keeps a parentless popup above the window that opened it: the host's
// window becomes the transient parent of the popup's window. Nothing for a
// null popup or host.
ZRUIKIT_EXPORT void zrSetTransientParent(QWidget *popup, QWidget *host);
