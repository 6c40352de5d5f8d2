#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstdint>
#include <string>

// One login session; the field names are also the columns of its stored row.
struct ZRBASEBIZ_EXPORT ZRLoginResultData
{
    int64_t uin = 0;      // 0: no session
    std::string session;  // "X-Session" header and "session" cookie
    std::string session3; // "session3" cookie; empty when the user has none
    std::string rndkey;   // 32 hex characters that sign and encrypt requests
    int64_t expire = 0;   // ms since the epoch, server clock
    std::string salt;
    std::string phone;
    std::string area_code;
    bool is_auto_login = false;
};
