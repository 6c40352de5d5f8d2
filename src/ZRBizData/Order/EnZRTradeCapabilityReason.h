#pragma once

#include <cstdint>

// Why a security can or cannot be traded; every value but Tradable means unavailable.
enum class EnZRTradeCapabilityReason : int32_t {
    Tradable = 0,
    MarketNotSupported = 1,    // only "hk" and "us" are traded
    OrderTypeNotSupported = 2, // the market is traded, not with this order type
    Unknown = 3,               // market or code missing, or no known market prefix
};
