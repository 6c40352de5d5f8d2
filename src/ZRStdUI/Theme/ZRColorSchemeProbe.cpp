/*
 * Compares the lightness of the application palette's window and text colours to tell dark from
 * light, and caches the answer. An event filter on the application refreshes the cache when the
 * palette changes, while an override, once set, hides the cached value. Both paths signal only
 * when the effective answer differs.
 */
#include "ZRStdUI/Theme/ZRColorSchemeProbe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

ZRColorSchemeProbe *ZRColorSchemeProbe::instance()
{
    // The probe is a child of the application and dies with it. The guarded pointer then reads
    // null, so a later application object gets a new probe.
    static QPointer<ZRColorSchemeProbe> probe;
    if (!probe) {
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (!app)
            return nullptr;
        probe = new ZRColorSchemeProbe(app);
    }
    return probe;
}

ZRColorSchemeProbe::ZRColorSchemeProbe(QObject *parent)
    : QObject(parent)
{
    m_scheme = fromPalette();
    parent->installEventFilter(this);
}

EnZRColorScheme ZRColorSchemeProbe::colorScheme() const
{
    return m_override.value_or(m_scheme);
}

void ZRColorSchemeProbe::setOverride(std::optional<EnZRColorScheme> scheme)
{
    const EnZRColorScheme before = colorScheme();
    m_override = scheme;
    if (colorScheme() != before)
        Q_EMIT colorSchemeChanged(colorScheme());
}

EnZRColorScheme ZRColorSchemeProbe::fromPalette() const
{
    // The platform's palette, which style sheets leave alone (they style widgets).
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness()
               ? EnZRColorScheme::Dark
               : EnZRColorScheme::Light;
}

void ZRColorSchemeProbe::update()
{
    const EnZRColorScheme before = colorScheme();
    // Refreshed even under an override, so clearing the override gives the current palette's
    // answer.
    m_scheme = fromPalette();
    if (colorScheme() != before)
        Q_EMIT colorSchemeChanged(colorScheme());
}

bool ZRColorSchemeProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}
