/*
 * Turns enter and leave events seen anywhere in the application into a dynamic property on scroll
 * bars, and re-polishes the bar so that selectors on the property are evaluated again. The
 * installed driver belongs to the application object.
 */
#include "ZRStdUI/Theme/ZRScrollBarHoverDriver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr char kBarWideProperty[] = "zrBarWide";

QPointer<ZRScrollBarHoverDriver> &installedDriver()
{
    // Becomes null when the application deletes the driver, so a later application object can get
    // its own.
    static QPointer<ZRScrollBarHoverDriver> driver;
    return driver;
}

} // namespace

ZRScrollBarHoverDriver::ZRScrollBarHoverDriver(QObject *parent)
    : QObject(parent)
{
}

bool ZRScrollBarHoverDriver::eventFilter(QObject *watched, QEvent *event)
{
    bool wide = false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        wide = true;
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        wide = false;
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    auto *bar = qobject_cast<QScrollBar *>(watched);
    // An unset property reads as false, so leaving a bar that was never marked does nothing.
    if (bar && bar->property(kBarWideProperty).toBool() != wide) {
        bar->setProperty(kBarWideProperty, wide);
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
        bar->update();
    }
    return QObject::eventFilter(watched, event);
}

void zrInstallScrollBarHoverDriver()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || installedDriver())
        return;
    installedDriver() = new ZRScrollBarHoverDriver(app);
    app->installEventFilter(installedDriver());
}
