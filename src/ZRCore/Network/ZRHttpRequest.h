#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct ZRHttpHookState;

// The default bound of a reply body held in memory; a larger reply fails.
inline constexpr int64_t kZRDefaultMaxBodyBytes = int64_t(32) << 20;

// One HTTP request for ZRNetwork. A plain record shared by every library: the
// member order and types are part of the contract between them.
struct ZRHttpRequest
{
    std::string url;                                      // absolute, query included
    std::string method = "GET";                           // "GET", "POST", "PUT", "DELETE", "PATCH" or "HEAD", exactly; anything else is a GET
    std::string body;                                     // bytes, sent unchanged by POST, PUT, DELETE and PATCH
    std::unordered_map<std::string, std::string> headers; // raw, exact names
    int32_t timeoutMs = 5000;                             // per attempt; 0 or less: none
    int32_t retryCount = 3;                               // further attempts after a failure; negative counts as 0
    std::string tag;                                      // the caller's label, copied into the response
    std::string refusal;                                  // set by a pre-hook: nothing is sent, the request fails with this text
    int64_t maxBodyBytes = kZRDefaultMaxBodyBytes;        // a longer reply body fails the request
    std::shared_ptr<ZRHttpHookState> hookState;           // set by a pre-hook for the post-hooks; never sent
};
