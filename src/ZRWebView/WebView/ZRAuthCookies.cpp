#include "ZRWebView/WebView/ZRAuthCookies.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QNetworkCookie>
#include <QStringList>
#include <QWebEngineCookieStore>

namespace ZRAuthCookies {

std::vector<QNetworkCookie> build(const QUrl &base, const QString &host, qint64 uin, const QString &session,
                                  const QString &session3)
{
    const std::pair<const char *, QString> values[] = {
        {kNames[0], QString::number(uin)}, {kNames[1], session}, {kNames[2], session3}};
    std::vector<QNetworkCookie> cookies;
    for (const auto &[name, value] : values) {
        if (value.isEmpty())
            continue;
        QNetworkCookie cookie(QByteArray(name), value.toUtf8());
        cookie.setDomain(host);
        cookie.setPath(QStringLiteral("/"));
        cookie.setSecure(base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
        cookie.setHttpOnly(false);
        cookies.push_back(cookie);
    }
    return cookies;
}

} // namespace ZRAuthCookies

ZRAuthCookieInjection::ZRAuthCookieInjection(QWebEngineCookieStore *store, QString host,
                                             std::function<void()> completion)
    : QObject(store)
    , m_host(std::move(host))
    , m_completion(std::move(completion))
{
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &ZRAuthCookieInjection::onCookieAdded);
    m_timer.setSingleShot(true);
    m_timer.setInterval(ZRAuthCookies::kAnswerMs);
    connect(&m_timer, &QTimer::timeout, this, &ZRAuthCookieInjection::onTimeout);
}

ZRAuthCookieInjection::~ZRAuthCookieInjection()
{
    // The profile went first: the caller still hears once.
    complete();
}

void ZRAuthCookieInjection::start(QWebEngineCookieStore *store, const QUrl &base, const QString &host,
                                  const std::vector<QNetworkCookie> &cookies, std::function<void()> completion)
{
    auto *injection = new ZRAuthCookieInjection(store, host, std::move(completion));
    for (const QNetworkCookie &cookie : cookies)
        injection->m_pending.insert(cookie.name(), cookie.value());
    injection->m_timer.start();
    for (const QNetworkCookie &cookie : cookies)
        store->setCookie(cookie, base);
}

void ZRAuthCookieInjection::onCookieAdded(const QNetworkCookie &cookie)
{
    const auto pending = m_pending.constFind(cookie.name());
    if (m_done || pending == m_pending.cend() || *pending != cookie.value())
        return;
    m_pending.erase(pending);
    if (m_pending.isEmpty())
        complete();
}

void ZRAuthCookieInjection::onTimeout()
{
    if (m_done)
        return;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        ZRLOG_WARN(Web, "auth cookie not stored: {}", it.key());
    ZRLOG_WARN(Web, "injectAuthCookie: timeout waiting cookie callbacks (host={})", m_host);
    complete();
}

void ZRAuthCookieInjection::complete()
{
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    deleteLater();
    // Taken out first: the completion may start another injection.
    const std::function<void()> completion = std::exchange(m_completion, nullptr);
    if (completion)
        completion();
}

ZRAuthCookieClearing::ZRAuthCookieClearing(QWebEngineCookieStore *store)
    : QObject(store)
{
    for (const char *name : ZRAuthCookies::kNames)
        m_removed.insert(QByteArray(name), 0);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &ZRAuthCookieClearing::onCookieRemoved);
}

void ZRAuthCookieClearing::start(QWebEngineCookieStore *store, const QUrl &base, const QString &host)
{
    auto *clearing = new ZRAuthCookieClearing(store);
    for (const char *name : ZRAuthCookies::kNames) {
        // The store matches a deletion by name, domain and path.
        QNetworkCookie cookie{QByteArray(name)};
        cookie.setDomain(host);
        cookie.setPath(QStringLiteral("/"));
        store->deleteCookie(cookie, base);
    }
    // Cookies the platform's pages set for this account go with it.
    store->deleteAllCookies();
    QTimer::singleShot(ZRAuthCookies::kAnswerMs, clearing, &ZRAuthCookieClearing::report);
}

void ZRAuthCookieClearing::onCookieRemoved(const QNetworkCookie &cookie)
{
    const auto counted = m_removed.find(cookie.name());
    if (counted != m_removed.end())
        ++*counted;
    else
        ++m_others;
}

void ZRAuthCookieClearing::report()
{
    for (const char *name : ZRAuthCookies::kNames)
        ZRLOG_INFO(Web, "auth cookie cleared: {} (deleted={})", name, m_removed.value(QByteArray(name)));
    ZRLOG_INFO(Web, "clearAuthCookie: {} other cookie(s) of the profile deleted", m_others);
    deleteLater();
}
