#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRCore/Network/ZRHttpRequest.h"

// A user-centre call of the profile services: GET of the base URL, the path
// prefix and the method name, no body, 10 s time-out, the default retries,
// and a new 36-character UUID as "X-request-id".
ZRBIZDATA_EXPORT ZRHttpRequest zrMakeUserCenterRequest(const char *method);
// A new UUID in the 36-character form without braces.
ZRBIZDATA_EXPORT std::string zrNewRequestId();
