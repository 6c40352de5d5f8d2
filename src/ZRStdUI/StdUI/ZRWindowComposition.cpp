#include "ZRStdUI/StdUI/ZRWindowComposition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>

namespace {

std::optional<bool> &composeOverride()
{
    static std::optional<bool> value;
    return value;
}

} // namespace

namespace zrcomposition {

bool canCompose(const QScreen *screen)
{
    if (composeOverride())
        return *composeOverride();
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb"))
        return true;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!screen || !native)
        return false;
    // Non-null while a compositing manager runs on that screen.
    return native->nativeResourceForScreen(QByteArrayLiteral("compositingenabled"), const_cast<QScreen *>(screen))
        != nullptr;
}

bool canComposeFor(const QWidget *widget)
{
    return canCompose(widget ? widget->screen() : nullptr);
}

void setComposeOverride(std::optional<bool> value)
{
    composeOverride() = value;
}

} // namespace zrcomposition
