#pragma once

#include "ZRCore/Network/ZRHttpRequest.h"
#include "ZRCore/Network/ZRHttpResponse.h"

#include <functional>

// What a pre-hook keeps for the post-hooks of the same call (such as the key
// a body was sealed with): derive from it and set the request's hookState;
// the engine hands it on in the response.
struct ZRHttpHookState
{
    virtual ~ZRHttpHookState() = default;
};

// A pre-hook may change every member of a request before it is sent; it runs
// once per call, never again for retries.
using ZRHttpPreHook = std::function<void(ZRHttpRequest &)>;
// A post-hook may change every member of the final response before the
// caller's callback sees it.
using ZRHttpPostHook = std::function<void(ZRHttpResponse &)>;
