#pragma once

#include "ZRCore/Feedback/ZRFeedbackContext.h"
#include "ZRCore/Feedback/ZRFeedbackRequest.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Stamps, encodes, decodes and posts user-feedback records. A record travels
// as message kZRMsg_UserFeedback with its JSON in the body's exdata; the same
// JSON form carries a bare context in other messages. All members may be
// called from any thread.
//
// Record JSON: one compact object, keys in ascending order: "arguments",
// "createdAt", "dedupe", "key", "level", "operation", "scope",
// "sessionGeneration", "text", "version" (1), "window", "windowGeneration".
// The three 64-bit values are decimal strings so that they keep full precision.
class ZRCORE_EXPORT CZRUserFeedback
{
public:
    CZRUserFeedback() = delete;

    // Starts a new login-session generation and returns it (the first call
    // returns 1). Only the owner of the login session calls it; until then
    // every record carries generation 0 and fails decoding.
    static uint64_t advanceSession();
    static uint64_t sessionGeneration();

    // Application scope, the current session generation and a new operation
    // id (a UUID without braces).
    static ZRFeedbackContext applicationContext();

    // Milliseconds of the monotonic clock.
    static int64_t now();

    // A new body whose exdata (and nothing else) holds the record JSON.
    static std::shared_ptr<ZRMessageBody> encode(const ZRFeedbackRequest &request);
    // Empty when the exdata is not a valid record.
    static std::optional<ZRFeedbackRequest> decode(const ZRMessageBody &body);

    // The JSON of a record made from the context (key 1, level 0, created now).
    static std::string encodeContext(const ZRFeedbackContext &context);
    // The context part of a valid record.
    static std::optional<ZRFeedbackContext> decodeContext(const std::string &json);

    // Stamps createdAt with now() (replacing the caller's value) and posts the
    // record asynchronously as kZRMsg_UserFeedback.
    static void post(ZRFeedbackRequest request);
};
