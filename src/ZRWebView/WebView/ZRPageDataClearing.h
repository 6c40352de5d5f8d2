#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QWebEnginePage;
class QWebEngineProfile;

// One emptying of what the pages left in the engine's profile when a session
// ends: the HTTP cache, the visited links, and the web storage of each origin
// given (local and session storage, IndexedDB, cache storage and service
// workers), which an empty document of that origin clears one origin after
// the other, each within kOriginMs; an origin where it found no local
// storage is looked at by a second document. Main thread; the object lives
// on the profile and deletes itself when done.
class ZRWEBVIEW_EXPORT ZRPageDataClearing : public QObject
{
    Q_OBJECT
public:
    static constexpr int kOriginMs = 3000;

    static ZRPageDataClearing *start(QWebEngineProfile *profile, const QList<QUrl> &origins);

Q_SIGNALS:
    // The web storage of the origin is empty.
    void originCleared(const QUrl &origin);
    // Every origin was cleared or given up; the object goes next.
    void finished(int cleared);

private:
    ZRPageDataClearing(QWebEngineProfile *profile, QList<QUrl> origins);
    void next();
    void onTitle(const QString &title);

    QWebEngineProfile *const m_profile;
    QList<QUrl> m_origins;
    QUrl m_origin; // being cleared
    bool m_confirming = false; // a second document looks at m_origin
    QWebEnginePage *m_page = nullptr;
    QTimer m_timer;
    int m_cleared = 0;
};
