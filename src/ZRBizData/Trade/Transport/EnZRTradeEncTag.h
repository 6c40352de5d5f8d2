#pragma once

#include <cstdint>

// Which session key the request hooks protect a trade request with: "user"
// the login session's, "trade" the unlocked trade session's (order writes:
// at least 30 s and never re-sent), "tradeverify" none. Other values: "user".
enum class EnZRTradeEncTag : int32_t { User = 0, Trade = 1, TradeVerify = 2 };
