#include "ZRUIKit/List/ZRDetailPopupSupport.h"

#include <QWidget>
#include <QWindow>

int zrDetailPopupWidth()
{
    return 520;
}

void zrSetTransientParent(QWidget *popup, QWidget *host)
{
    if (!popup || !host)
        return;
    QWidget *hostWindow = host->window();
    // Native handles first: only windows that exist can be linked.
    hostWindow->winId();
    popup->winId();
    if (QWindow *popupHandle = popup->windowHandle())
        popupHandle->setTransientParent(hostWindow->windowHandle());
}
