#pragma once

// Readers of the user centre's replies to "UserFlag", "W8SignInfo" and
// "ClientSettingModify", and the failure detail of a "UserDetail" attempt.
// Pure functions over the reply body; they never fail.

#include "ZRBaseBiz/Login/ZRLoginResponse.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

struct ZRBIZDATA_EXPORT ZRUserFlagReply
{
    bool ok = false;        // parsed, no server error, a non-empty "result"
    bool jsonError = false; // the body is not a JSON object
    std::string upstream;   // "result"."upstream"; empty when missing
    int64_t code = 0;       // "error"."code", for the log
    std::string message;    // "error"."message", for the log
    std::string resultKeys; // the member names of "result", joined by ","
};

struct ZRBIZDATA_EXPORT ZRClientSettingModifyReply
{
    bool ok = false;     // a JSON object without a server error
    int64_t code = 0;    // "error"."code"
    std::string message; // "error"."message"
};

ZRBIZDATA_EXPORT ZRUserFlagReply zrReadUserFlagReply(const std::string &body);
// "result"."needW8Sign" (false when missing); no value when the body is not a
// JSON object or its "result" is missing or empty.
ZRBIZDATA_EXPORT std::optional<bool> zrReadW8SignInfoReply(const std::string &body);
// A present, non-null "error" of any type is a failure, but for an empty object.
ZRBIZDATA_EXPORT ZRClientSettingModifyReply zrReadClientSettingModifyReply(const std::string &body);

// What a failed "UserDetail" attempt tells: "error"."code" (else the
// "X-RetCode" header, any case), "error"."message" (else `reason`) and
// "error"."data"."tips".
ZRBIZDATA_EXPORT ZRAuthError zrDescribeUserDetailFailure(const std::string &body,
                                                         const std::unordered_map<std::string, std::string> &headers,
                                                         const std::string &reason);
