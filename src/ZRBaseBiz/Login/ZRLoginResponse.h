#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Outcome of every login, SMS and logout callback.
enum EnLoginResult : int32_t {
    Success = 0,
    InvalidInput = 1,
    NeedSetPassword = 2,
    Unsupported2FA = 3,
    Need2FAPassword = 4,
    Need2FASmsCode = 5,
    NeedCaptcha = 6,
    NetworkError = 7,
    Failed = 8,
};

// The user centre's error detail, as read from a reply.
struct ZRBASEBIZ_EXPORT ZRAuthError
{
    int64_t code = 0;
    std::string message;
    std::string tips;
    std::optional<int64_t> tipsType;
    std::optional<int64_t> remainTimes; // remaining attempts
};

struct ZRBASEBIZ_EXPORT ZRLoginResponse
{
    EnLoginResult result = Success;
    std::string message; // fixed English text, the server's message or the HTTP error text
    ZRAuthError detail;  // filled only for server errors
};

using ZRLoginCallback = std::function<void(const ZRLoginResponse &)>;
// (result, salt on success or a message, server error)
using ZRSmsCodeCallback = std::function<void(EnLoginResult, const std::string &, const ZRAuthError &)>;

// A response carrying the server's error: its message becomes the response's.
ZRBASEBIZ_EXPORT ZRLoginResponse makeLoginResponse(EnLoginResult result, const ZRAuthError &error);
