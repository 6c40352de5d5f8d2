/*
 * Decides from the text of an address alone whether it may be contacted, and compares or shortens
 * addresses; nothing is looked up or stored. Both isAllowed forms end in the same scheme test,
 * which asks isLoopbackHost about the plain schemes.
 */
#include "ZRCore/Network/ZRUrlPolicy.h"

#include <QHostAddress>

namespace ZRUrlPolicy {

namespace {

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    return -1;
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses address literals and does no DNS lookup, so a name other than localhost
    // gives a null address and does not count as loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return true;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return isLoopbackHost(url.host());
    return false;
}

bool isAllowed(const std::string &url)
{
    // Read as the engine reads it, so the check sees the host that is contacted.
    return isAllowed(QUrl(QString::fromStdString(url), QUrl::TolerantMode));
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    // With https a missing port reads as 443, so it matches an explicit 443 but not 8443.
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

std::string schemeAndHost(const std::string &url)
{
    const QUrl parsed(QString::fromStdString(url));
    return QString(parsed.scheme() + QStringLiteral("://") + parsed.host()).toStdString();
}

} // namespace ZRUrlPolicy
