/*
 * Answers whether a window's transparent pixels can be shown, and sets up widgets and panel
 * outlines to match. canCompose decides per screen, and the widget helpers pass it the screen to
 * ask about. paintPanelOutline reads the attribute back from the panel's window, so it follows
 * what was really set.
 */
#include "ZRStdUI/StdUI/ZRWindowComposition.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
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
    // A forced answer wins before any platform query, whatever the screen.
    if (composeOverride())
        return *composeOverride();
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb"))
        return true;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    // On xcb, having no screen or no native interface counts as not composing.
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

bool useTranslucentBackground(QWidget *widget)
{
    if (!widget)
        return false;
    const bool translucent = !widget->isWindow()
        || canComposeFor(widget->parentWidget() ? widget->parentWidget() : widget);
    // The attribute is only ever set here; a false result leaves an earlier setting in place.
    if (translucent)
        widget->setAttribute(Qt::WA_TranslucentBackground);
    return translucent;
}

void paintPanelOutline(QPainter &painter, const QWidget *panel, const QRectF &shape, qreal radius, const QPen &pen,
                       const QColor &fill)
{
    painter.save();
    const bool translucent = panel->window()->testAttribute(Qt::WA_TranslucentBackground);
    if (translucent) {
        QPainterPath surroundings;
        surroundings.addRoundedRect(shape.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
        // Source mode replaces pixels with transparency, where the usual SourceOver would change
        // nothing. A 100 x 40 shape of radius 6 clears 102 x 42 with radius 7; the mode must be
        // switched back before the outline is drawn.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillPath(surroundings, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // Whole pixels on an opaque window: a smoothed square edge leaves its
    // corner pixels part the window's own (light) background.
    painter.setRenderHint(QPainter::Antialiasing, translucent);
    painter.setPen(pen);
    painter.setBrush(fill);
    const qreal corner = translucent ? radius : 0;
    painter.drawRoundedRect(shape, corner, corner);
    painter.restore();
}

void setComposeOverride(std::optional<bool> value)
{
    composeOverride() = value;
}

} // namespace zrcomposition
