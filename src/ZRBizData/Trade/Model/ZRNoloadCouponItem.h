#pragma once

#include <cstdint>

// A commission-free coupon; the gateway's values pass through unchanged.
struct ZRNoloadCouponItem
{
    int32_t noloadType = 0;
    int32_t range = 0;
};
