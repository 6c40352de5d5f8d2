// Pages' "http_request_" parameters to the request the proxy sends: any
// input builds without failing; a request that is not refused goes only to
// one of the allowed origins, with no line break or NUL in any header and an
// address that is plain text.
#include "ZRFuzzSupport.h"

#include "ZRCore/Network/ZRUrlPolicy.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QList<QUrl> kProxyFuzzOrigins{QUrl(QStringLiteral("https://api.platform.test")),
                                    QUrl(QStringLiteral("http://127.0.0.1:8080"))};

bool proxyFuzzCleanText(const std::string &text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

ZRWebViewBridge::Headers proxyFuzzSession()
{
    return {{"X-Session", "session=s"}, {"Content-Type", "application/json;charset=utf-8"}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = zrfuzz::bytes(data, size);
    const QJsonDocument document = QJsonDocument::fromJson(input);
    // Texts that are no JSON object stand for the address.
    const QJsonObject params = document.isObject()
        ? document.object()
        : QJsonObject{{QStringLiteral("url"), QString::fromUtf8(input)}, {QStringLiteral("method"), QStringLiteral("get")}};

    const ZRH5ProxyRequest request = ZRWebViewBridge::buildHttpRequest(params, &proxyFuzzSession, kProxyFuzzOrigins);
    if (!request.refusal.isEmpty())
        return 0;
    const QUrl sent(QString::fromStdString(request.http.url), QUrl::StrictMode);
    ZR_FUZZ_CHECK(sent.isValid());
    ZR_FUZZ_CHECK(std::any_of(kProxyFuzzOrigins.cbegin(), kProxyFuzzOrigins.cend(),
                              [&sent](const QUrl &origin) { return ZRUrlPolicy::isSameOrigin(sent, origin); }));
    ZR_FUZZ_CHECK(request.http.url.find_first_of(std::string(" \r\n\t\0", 5)) == std::string::npos);
    for (const auto &[name, value] : request.http.headers) {
        ZR_FUZZ_CHECK(!name.empty());
        ZR_FUZZ_CHECK(proxyFuzzCleanText(name) && proxyFuzzCleanText(value));
    }
    ZR_FUZZ_CHECK(request.http.retryCount == (request.http.method == "GET" ? 1 : 0));
    ZR_FUZZ_CHECK(request.http.timeoutMs == 15000);
    ZR_FUZZ_CHECK(!request.hooked || request.http.headers.count("X-Session") == 0
                  || params.value(QStringLiteral("headerMap")).toObject().contains(QStringLiteral("X-Session")));
    return 0;
}
