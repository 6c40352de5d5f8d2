#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>

// Rules of the client setting the server keeps for the user.
namespace ZRClientSettingRules {

// US trading session whose prices a setting flag governs.
enum EnUsSessionPrice : int32_t {
    PreMarket = 0,
    AfterHours = 1,
    Overnight = 2,
};

// The setting's key for a session: "useAfterHoursPrice", "useNightHoursPrice",
// and "usePreMarketPrice" for pre-market and any unknown value.
ZRBIZDATA_EXPORT const char *usSessionPriceKey(EnUsSessionPrice session);

} // namespace ZRClientSettingRules
