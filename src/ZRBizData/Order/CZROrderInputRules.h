#pragma once

// What the order panel's price, quantity and amount fields accept: the
// decimals of an amount, the amount itself (truncated, never rounded), and the
// regular expressions its inputs apply as whole-input validators.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

class ZRBIZDATA_EXPORT CZROrderInputRules
{
public:
    CZROrderInputRules() = delete;

    static constexpr int32_t kHongKongPriceIntegerDigits = 6;
    static constexpr int32_t kHongKongPriceDigits = 3;
    static constexpr int32_t kUnitedStatesPriceDigits = 2;
    static constexpr int32_t kUnitedStatesSubDollarPriceDigits = 4;
    static constexpr int32_t kQuantityIntegerDigits = 8;

    // "hk" 3, "us" 4, any other market 2.
    static int32_t amountDigits(const std::string &market);
    // price x quantity cut to the market's decimals; "0." and zeros when not computable.
    static std::string amount(const std::string &market, const std::string &price, const std::string &quantity);
    static std::string priceInputPattern(const std::string &market);
    // Up to `integerDigits` digits (any number when 0 or less), then up to `decimals` decimals.
    static std::string quantityInputPattern(int32_t integerDigits, int32_t decimals);
};
