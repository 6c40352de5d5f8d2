#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <optional>

// The client setting the server keeps for the user, parsed. A member is absent
// when the stored setting does not hold a valid value for it.
struct ZRBIZDATA_EXPORT ZRUserClientSetting
{
    std::optional<int32_t> costPriceType; // 1 or 2
    std::optional<bool> usePreMarketPrice;
    std::optional<bool> useAfterHoursPrice;
    std::optional<bool> useNightHoursPrice;
};
