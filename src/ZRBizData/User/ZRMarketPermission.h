#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

// The quote permission of one market in the user's profile.
struct ZRBIZDATA_EXPORT ZRMarketPermission
{
    int32_t type = 0;   // permission level code
    std::string expire; // as sent
};
