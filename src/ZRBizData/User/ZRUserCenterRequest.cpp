#include "ZRBizData/User/ZRUserCenterRequest.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Login/ZRLoginProtocol.h"

#include <QUuid>

namespace {
constexpr int32_t kUserCentreTimeoutMs = 10000;
}

std::string zrNewRequestId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

ZRHttpRequest zrMakeUserCenterRequest(const char *method)
{
    const ZRServerConfig &config = ZRServerConfig::instance();
    ZRHttpRequest request;
    request.url = config.ucBaseUrl() + config.ucPath() + method;
    request.method = "GET";
    request.timeoutMs = kUserCentreTimeoutMs;
    request.headers["X-request-id"] = zrNewRequestId();
    return request;
}

ZRHttpRequest zrMakeUserCenterRpcRequest(const char *method, const QJsonObject &params)
{
    ZRHttpRequest request = zrMakeUserCenterRequest(method);
    request.method = "POST";
    const std::string &id = request.headers["X-request-id"];
    request.body = ZRLoginProtocol::compactJson(
        {{QStringLiteral("id"), QString::fromStdString(id)},
         {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
         {QStringLiteral("method"), QString::fromStdString(ZRServerConfig::instance().ucPath() + method)},
         {QStringLiteral("params"), params}});
    request.headers["Content-Type"] = "application/json";
    return request;
}
