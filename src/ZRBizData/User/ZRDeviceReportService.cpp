#include "ZRBizData/User/ZRDeviceReportService.h"

#include "ZRBaseBiz/Auth/ZRAuthPlugin.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/User/ZRUserCenterRequest.h"
#include "ZRCore/Identity/ZRMacAddress.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Network/ZRNetwork.h"

#include <QJsonObject>

namespace {

constexpr const char *kMethod = "DeviceReport";
constexpr const char *kTokenVendor = "Zorath";

ZRDeviceReportService::MacSource &macSource()
{
    static ZRDeviceReportService::MacSource source;
    return source;
}

} // namespace

void ZRDeviceReportService::setMacSource(MacSource source)
{
    macSource() = std::move(source);
}

void ZRDeviceReportService::report()
{
    const std::string mac = macSource() ? macSource()() : ZRMacAddress::deviceMac();
    if (mac.empty()) {
        ZRLOG_WARN(BizData, "[device-report] no eligible mac on this host, skip report");
        return;
    }

    ZRHttpRequest request = zrMakeUserCenterRpcRequest(
        kMethod, {{QStringLiteral("deviceToken"), QString::fromStdString(mac)},
                  {QStringLiteral("tokenVendor"), QString::fromLatin1(kTokenVendor)}});
    request.retryCount = 0;
    for (const auto &[name, value] : ZRAuthPlugin::baseHeaders()) {
        if (name != "Content-Type" && name != "X-request-id")
            request.headers[name] = value;
    }
    const std::string requestId = request.headers["X-request-id"];

    ZRLOG_INFO(BizData, "[device-report] report device mac={} env={} request_id={}", zr::maskSecret(mac),
               ZRServerConfig::instance().envKey(), requestId);
    // Plain JSON without the session's headers, signature or encryption.
    ZRNetwork::requestRaw(request, [requestId](ZRHttpResponse response) {
        if (response.ok)
            ZRLOG_INFO(BizData, "[device-report] ok status={} request_id={}", response.status, requestId);
        else
            ZRLOG_WARN(BizData, "[device-report] failed status={} error={} request_id={}", response.status,
                       response.error, requestId);
    });
}
