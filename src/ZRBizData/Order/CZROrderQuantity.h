#pragma once

// Cleaning of typed numbers and stepping of a quantity by lot, or by one
// share for fractional US quantities. Decimal texts in and out; a text that is
// not a number comes back unchanged.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

class ZRBIZDATA_EXPORT CZROrderQuantity
{
public:
    CZROrderQuantity() = delete;

    // A sell whose sellable quantity is a number not above zero.
    static bool noSellableHoldings(bool isSell, const std::string &sellable);
    // Leading zeros dropped ("007" -> "7", "000.50" -> "0.50", ".5" -> "0.5").
    static std::string normalizeInputNumber(const std::string &text);
    // To the next lot up, or down to the lot boundary below (never below 0); whole shares.
    static std::string step(const std::string &quantity, int32_t lot, bool up);
    // One share up or down, never below 0.00001; five decimals at most.
    static std::string stepFractional(const std::string &quantity, bool up);
};
