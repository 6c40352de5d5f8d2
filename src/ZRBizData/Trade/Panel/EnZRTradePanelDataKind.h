#pragma once

#include <cstdint>

// The four snapshots the trade panels share.
enum class EnZRTradePanelDataKind : int32_t {
    Holdings = 0,     // ZRListBase<ZRHoldPosition>
    Summary = 1,      // ZRAssetsDetail
    Orders = 2,       // ZRListBase<ZROrder>
    WealthOrders = 3, // ZRAccountOrderResult
};
