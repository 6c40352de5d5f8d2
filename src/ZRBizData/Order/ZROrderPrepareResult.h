#pragma once

// What the preparation of an order found before it may be written: the
// outcomes, the market context the checks used, the agreement the user must
// first accept, and the id under which a clean preparation was kept.

#include "ZRBizData/Order/ZROrderCheckReport.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"

#include <cstdint>

// The agreement the user must accept before the order may go out.
enum class EnZROrderDisclosure : int32_t {
    None = 0,
    OvernightRisk = 1,
    Fractional = 2,
    UsMarket = 3,
};

struct ZROrderPrepareResult
{
    ZROrderCheckReport report; // never a Pass entry
    ZROrderMarketContext market;
    int32_t disclosure = 0;    // EnZROrderDisclosure
    int32_t contractState = 0; // 0 not checked, 1 signed, 2 not signed, 3 profile not loaded
    uint64_t requestId = 0;    // 0: not kept

    bool isClean() const { return !report.blocks() && disclosure == 0; }
};
