#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QHash>
#include <QObject>

#include <cstdint>

// Screen views and clicks recorded without code at the call sites. Widgets
// carry dynamic properties:
//   "trackPageName" on a screen or page: shown-to-hidden yields
//                   "event_view_screen" with its name and the visible time;
//   "trackName"     on a clickable widget: a mouse release yields
//                   "event_widget_click" with that name and the enclosing
//                   page's name. Buttons are also tracked by object name.
// One application-wide filter on the main thread; it never consumes an event.
class ZRCORE_EXPORT ZRTrackerEventFilter : public QObject
{
    Q_OBJECT
public:
    static ZRTrackerEventFilter &instance();

    // On the application object, when one exists and not yet installed.
    void install();
    // Removes the filter and forgets the recorded show times.
    void uninstall();
    bool isInstalled() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZRTrackerEventFilter();
    ~ZRTrackerEventFilter() override;

    void onShow(QObject *watched);
    void onHide(QObject *watched);
    void onMouseRelease(QObject *watched);
    // A page destroyed while shown leaves no entry for a later object at its address.
    void forget(QObject *object);

    bool m_installed = false;
    QHash<QObject *, int64_t> m_visibleSince;
};
