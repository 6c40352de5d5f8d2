#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct ZRHttpHookState;

// The error text of a request that its time-out ended: the server may have
// received and acted on it.
inline constexpr char kZRHttpTimeoutError[] = "request timeout";

// The answer to a ZRNetwork request, download or upload. A plain record shared
// by every library: the member order and types are part of the contract.
struct ZRHttpResponse
{
    int32_t status = 0;                                   // HTTP status of the final attempt; 0 without an answer
    std::string body;                                     // reply bytes
    std::unordered_map<std::string, std::string> headers; // names as received; a repeated name keeps the later value
    bool ok = false;                                      // no network error (for HTTP: status below 400)
    std::string error;                                    // when not ok: the network library's text or the engine's own
    std::string tag;                                      // the request's tag (empty for downloads and uploads)
    bool decryptFailed = false;                           // set only by a body-decrypting post-hook
    std::string url;                                      // the request's URL (empty for downloads and uploads)
    bool sent = false;                                    // the request left: the server may have acted on it
    std::shared_ptr<ZRHttpHookState> hookState;           // the request's, for the post-hooks; they may drop it
};
