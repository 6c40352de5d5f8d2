/*
 * Answers which addresses belong to the platform by reading ZRServerConfig on each call, so
 * results follow an environment switch.
 */
#include "ZRBaseBiz/Config/ZRPlatformOrigins.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Network/ZRUrlPolicy.h"

namespace ZRPlatformOrigins {

QList<QUrl> current()
{
    const ZRServerConfig &config = ZRServerConfig::instance();
    QList<QUrl> origins;
    for (const std::string *base : {&config.ucBaseUrl(), &config.marketApiBaseUrl(), &config.tradeBaseUrl(),
                                    &config.ossApiHost(), &config.h5BaseUrl()}) {
        const QUrl url(QString::fromStdString(*base));
        if (url.isValid() && !url.host().isEmpty())
            origins.append(url);
    }
    return origins;
}

bool isPlatformPage(const QUrl &address)
{
    // https anywhere, http only to this machine.
    if (!ZRUrlPolicy::isAllowed(address))
        return false;
    const QUrl h5(QString::fromStdString(ZRServerConfig::instance().h5BaseUrl()));
    // Without a configured H5 host there is nothing to match, so no page qualifies.
    if (h5.host().isEmpty())
        return false;
    if (ZRUrlPolicy::isSameOrigin(address, h5))
        return true;
    // port(443) yields 443 when the address names none. With H5 configured on port 8443, the same
    // host over https passes on 8443 by the origin test and on 443 here, but not on 9000.
    return address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && address.host().compare(h5.host(), Qt::CaseInsensitive) == 0 && address.port(443) == 443;
}

} // namespace ZRPlatformOrigins
