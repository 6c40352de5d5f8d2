#pragma once

// The account facts an order is checked against: capacity figures of a live
// funds query (decimal texts) merged into what the caller already knows of
// the account.

#include <cstdint>
#include <string>

struct ZROrderFundsContext
{
    bool available = false; // the capacity fields come from a live funds query
    std::string maxBuy;
    std::string maxSell;
    std::string maxBuyCash; // payable with cash alone
    std::string cashPower;
    std::string maxPower;
    std::string totalQuantity;
    int32_t lot = 0;
    int32_t risk = 0; // 3 warn, 4 danger, anything else normal
    bool margin = false;
    bool crossCcy = false;
    std::string acctCcy;
};
