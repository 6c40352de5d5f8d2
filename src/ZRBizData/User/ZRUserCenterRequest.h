#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRCore/Network/ZRHttpRequest.h"

#include <QJsonObject>

// A user-centre call of the profile services: GET of the base URL, the path
// prefix and the method name, no body, 10 s time-out, the default retries,
// and a new 36-character UUID as "X-request-id".
ZRBIZDATA_EXPORT ZRHttpRequest zrMakeUserCenterRequest(const char *method);
// The same call as a POST of a JSON-RPC 2.0 body: compact, keys in ascending
// order ("id" is the "X-request-id", "method" the path prefix and the method
// name), as "application/json".
ZRBIZDATA_EXPORT ZRHttpRequest zrMakeUserCenterRpcRequest(const char *method, const QJsonObject &params);
// A new UUID in the 36-character form without braces.
ZRBIZDATA_EXPORT std::string zrNewRequestId();
