/*
 * Holds a set of origins in memory and mirrors it to a file. The constructor reads the file once;
 * afterwards a change to the set rewrites it whole. Adding and removing both reduce the address
 * through originOf, so the same site has one spelling in both.
 */
#include "ZRWebView/WebView/ZRPageDataOrigins.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRFileCommit.h"

#include <QFile>

ZRPageDataOrigins::ZRPageDataOrigins(QString file)
    : m_file(std::move(file))
{
    QFile stored(m_file);
    if (!stored.open(QIODevice::ReadOnly))
        return;
    while (!stored.atEnd() && m_origins.size() < kMaxOrigins) {
        const QUrl origin(QString::fromUtf8(stored.readLine()).trimmed());
        // Blank or unreadable lines are skipped, and repeated ones collapse in the set.
        if (origin.isValid() && !origin.host().isEmpty())
            m_origins.insert(origin.toString());
    }
}

QString ZRPageDataOrigins::originOf(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || address.host().isEmpty())
        return {};
    // Scheme, host and port remain, so the same host under http and https, or on two ports, makes
    // separate entries.
    return address.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

void ZRPageDataOrigins::note(const QUrl &address)
{
    const QString origin = originOf(address);
    if (origin.isEmpty() || m_origins.contains(origin))
        return;
    // Tested after the lookup, so an origin already held raises no warning when the set is full.
    if (m_origins.size() >= kMaxOrigins) {
        ZRLOG_WARN(Web, "[webview] page origins: {} kept, no more noted", kMaxOrigins);
        return;
    }
    m_origins.insert(origin);
    write();
}

void ZRPageDataOrigins::remove(const QUrl &address)
{
    // An address that is not http(s) reduces to an empty string, which the set never holds, so the
    // file stays untouched.
    if (m_origins.remove(originOf(address)))
        write();
}

QList<QUrl> ZRPageDataOrigins::origins() const
{
    QList<QUrl> list;
    for (const QString &origin : m_origins)
        list.append(QUrl(origin));
    return list;
}

void ZRPageDataOrigins::clear()
{
    m_origins.clear();
    write();
}

void ZRPageDataOrigins::write() const
{
    QByteArray lines;
    for (const QString &origin : m_origins)
        lines += origin.toUtf8() + '\n';
    // Private from its first byte, like every file of the data home.
    QString error;
    if (ZRFileCommit::write(m_file, lines, ZRFileCommit::Access::OwnerOnly, &error) != ZRFileCommit::Outcome::Written)
        ZRLOG_WARN(Web, "[webview] page origins not written: {}", error);
}
