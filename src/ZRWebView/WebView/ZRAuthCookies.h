#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <utility>
#include <vector>

class QNetworkCookie;
class QWebEngineCookieStore;

// The login cookies of the platform's H5 pages in the engine's cookie store.
//
// The store answers no single request: a cookie counts as stored when the
// store reports it added, and a deletion's count is what it reports removed.
// Main thread only; each object lives on the store's profile and deletes
// itself when done.
namespace ZRAuthCookies {

// "uin", "session" and "session3", in that order.
inline constexpr const char *kNames[] = {"uin", "session", "session3"};
// How long an injection waits for the store, and a clearing for its counts.
inline constexpr int kAnswerMs = 500;

// The cookies of a session for the H5 base: "uin" always, "session" and
// "session3" only when not empty; domain the base's host, path "/", secure
// only for https, not HTTP-only, no expiry.
ZRWEBVIEW_EXPORT std::vector<QNetworkCookie> build(const QUrl &base, const QString &host, qint64 uin, const QString &session,
                                  const QString &session3);

} // namespace ZRAuthCookies

// One injection: sets the cookies and runs its completion once, when the
// store reported every one added or when kAnswerMs passed (naming those it
// never reported), whichever comes first; also when the profile goes first.
class ZRAuthCookieInjection : public QObject
{
    Q_OBJECT
public:
    // Starts at once; the object deletes itself after the completion.
    static void start(QWebEngineCookieStore *store, const QUrl &base, const QString &host,
                      const std::vector<QNetworkCookie> &cookies, std::function<void()> completion);
    ~ZRAuthCookieInjection() override;

private:
    ZRAuthCookieInjection(QWebEngineCookieStore *store, QString host, std::function<void()> completion);
    void onCookieAdded(const QNetworkCookie &cookie);
    void onTimeout();
    void complete();

    QString m_host;
    QHash<QByteArray, QByteArray> m_pending; // name -> value still to be reported
    QTimer m_timer;
    std::function<void()> m_completion;
    bool m_done = false;
};

// One clearing: deletes the three login cookies of the H5 host, then every
// other cookie of the profile, so that no page cookie of one account reaches
// the next; logs per login cookie how many the store removed.
class ZRAuthCookieClearing : public QObject
{
    Q_OBJECT
public:
    static void start(QWebEngineCookieStore *store, const QUrl &base, const QString &host);

private:
    explicit ZRAuthCookieClearing(QWebEngineCookieStore *store);
    void onCookieRemoved(const QNetworkCookie &cookie);
    void report();

    QHash<QByteArray, int> m_removed;
    int m_others = 0;
};
