#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

// The login context a profile or a user-centre request belongs to. Anything
// fetched for one context is never handed out in another.
struct ZRBIZDATA_EXPORT ZRUserContextKey
{
    int64_t uin = 0;
    std::string session;  // the login session's token
    std::string endpoint; // environment key, "|", user-centre base URL

    bool isLoggedIn() const { return uin != 0 && !session.empty(); }
    bool operator==(const ZRUserContextKey &other) const = default;
};

// The context of the current login session and server environment.
ZRBIZDATA_EXPORT ZRUserContextKey zrCurrentUserContext();
