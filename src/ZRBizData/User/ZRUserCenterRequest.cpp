#include "ZRBizData/User/ZRUserCenterRequest.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"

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
