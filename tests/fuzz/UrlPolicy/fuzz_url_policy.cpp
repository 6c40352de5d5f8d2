// Address policy: any text is judged without a crash, and an address passes
// only with a secure scheme or a plain one to this machine.
#include "ZRFuzzSupport.h"

#include "ZRCore/Network/ZRUrlPolicy.h"

#include <QHostAddress>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (!ZRUrlPolicy::isAllowed(text))
        return 0;
    const QUrl url(QString::fromStdString(text), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
    const bool plain = scheme == QLatin1String("http") || scheme == QLatin1String("ws");
    ZR_FUZZ_CHECK(!url.host().isEmpty());
    ZR_FUZZ_CHECK(secure || plain);
    if (plain) {
        const QHostAddress address(url.host());
        ZR_FUZZ_CHECK(url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
                      || (!address.isNull() && address.isLoopback()));
    }
    ZR_FUZZ_CHECK(ZRUrlPolicy::isSameOrigin(url, url));
    return 0;
}
