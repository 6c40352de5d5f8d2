#include "ZRBizData/User/ZRDeviceReportService.h"

#include "ZRBaseBiz/Auth/ZRAuthPlugin.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/User/ZRUserCenterRequest.h"
#include "ZRCore/Identity/ZRMacAddress.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRNetwork.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr const char *kMethod = "DeviceReport";
constexpr const char *kTokenVendor = "Zorath";
constexpr int32_t kDeviceReportTimeoutMs = 10000;

ZRDeviceReportService::MacSource &macSource()
{
    static ZRDeviceReportService::MacSource source;
    return source;
}

std::string body(const std::string &requestId, const std::string &mac, const std::string &method)
{
    const QJsonObject params{{QStringLiteral("deviceToken"), QString::fromStdString(mac)},
                             {QStringLiteral("tokenVendor"), QString::fromLatin1(kTokenVendor)}};
    const QJsonObject call{{QStringLiteral("id"), QString::fromStdString(requestId)},
                           {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                           {QStringLiteral("method"), QString::fromStdString(method)},
                           {QStringLiteral("params"), params}};
    return QJsonDocument(call).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

void ZRDeviceReportService::setMacSource(MacSource source)
{
    macSource() = std::move(source);
}

void ZRDeviceReportService::report()
{
    const std::string mac = macSource() ? macSource()() : ZRMacAddress::deviceMac();
    const std::string requestId = zrNewRequestId();
    if (mac.empty()) {
        ZRLOG_WARN(BizData, "[device-report] no eligible mac on this host, skip report");
        return;
    }

    const ZRServerConfig &config = ZRServerConfig::instance();
    ZRHttpRequest request;
    request.url = config.ucBaseUrl() + config.ucPath() + kMethod;
    request.method = "POST";
    request.body = body(requestId, mac, config.ucPath() + kMethod);
    request.timeoutMs = kDeviceReportTimeoutMs;
    request.retryCount = 0;
    request.headers["Content-Type"] = "application/json";
    request.headers["X-request-id"] = requestId;
    for (const auto &[name, value] : ZRAuthPlugin::baseHeaders()) {
        if (name != "Content-Type" && name != "X-request-id")
            request.headers[name] = value;
    }

    ZRLOG_INFO(BizData, "[device-report] report device mac={} env={} request_id={}", mac, config.envKey(), requestId);
    // Plain JSON without the session's headers, signature or encryption.
    ZRNetwork::requestRaw(request, [requestId](ZRHttpResponse response) {
        if (response.ok)
            ZRLOG_INFO(BizData, "[device-report] ok status={} request_id={}", response.status, requestId);
        else
            ZRLOG_WARN(BizData, "[device-report] failed status={} error={} request_id={}", response.status,
                       response.error, requestId);
    });
}
