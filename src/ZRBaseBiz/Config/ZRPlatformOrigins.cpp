#include "ZRBaseBiz/Config/ZRPlatformOrigins.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Network/ZRUrlPolicy.h"

#include <algorithm>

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
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const bool secure = address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const QList<QUrl> origins = current();
    return std::any_of(origins.cbegin(), origins.cend(), [&address, secure](const QUrl &origin) {
        return ZRUrlPolicy::isSameOrigin(address, origin)
            || (secure && address.host().compare(origin.host(), Qt::CaseInsensitive) == 0);
    });
}

} // namespace ZRPlatformOrigins
