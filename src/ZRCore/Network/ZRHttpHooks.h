#pragma once

#include "ZRCore/Network/ZRHttpRequest.h"
#include "ZRCore/Network/ZRHttpResponse.h"

#include <functional>

// A pre-hook may change every member of a request before it is sent; it runs
// once per call, never again for retries.
using ZRHttpPreHook = std::function<void(ZRHttpRequest &)>;
// A post-hook may change every member of the final response before the
// caller's callback sees it.
using ZRHttpPostHook = std::function<void(ZRHttpResponse &)>;
