#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstdint>
#include <string>

// The unlocked trade session. It ends at start + range on the corrected clock.
struct ZRBASEBIZ_EXPORT ZRTradeSessionData
{
    int64_t uin = 0;
    std::string session2;  // "session2" cookie of trade requests; empty: no trade session
    std::string rndkey;    // the trade key
    int64_t expire = 0;    // from the trade login reply, server clock
    int64_t timestamp = 0; // server time of that reply
    int64_t start = 0;     // corrected clock when the trade login was sent
    int64_t range = 0;     // expire - timestamp
};
