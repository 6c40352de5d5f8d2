#pragma once

// What the order panel's price, quantity and amount fields accept: the
// decimals of an amount, the amount itself (truncated, never rounded), the
// regular expressions a whole input must match, and why a text does not.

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

    // An amount is money: the decimals of the market's currency, which for
    // every market traded (HKD, USD, CNH) are 2.
    static constexpr int32_t kCurrencyDigits = 2;
    static int32_t amountDigits(const std::string &market);
    // price x quantity cut to the market's decimals; "0." and zeros when not computable.
    static std::string amount(const std::string &market, const std::string &price, const std::string &quantity);
    static std::string priceInputPattern(const std::string &market);
    // Up to `integerDigits` digits (any number when 0 or less), then up to `decimals` decimals.
    static std::string quantityInputPattern(int32_t integerDigits, int32_t decimals);

    // Why a typed text is not taken as it stands: a character other than
    // digits and one point ("1e3", "12.3.4"), a comma ("30,5"), too many
    // digits before the point (`limit` the most), a point where only whole
    // numbers go, too many decimals (`limit` the most). None exactly when
    // the pattern takes the whole text.
    enum class Refusal { None, NotANumber, DecimalComma, TooManyIntegerDigits, TooManyDecimals, WholeOnly };
    struct InputRefusal
    {
        Refusal kind = Refusal::None;
        int32_t limit = 0;
    };
    static InputRefusal priceInputRefusal(const std::string &market, const std::string &text);
    // A quantity of up to kQuantityIntegerDigits digits, whole or of
    // fractional shares (CZRUSOrderRules::kQuantityDigits decimals).
    static InputRefusal quantityInputRefusal(bool fractional, const std::string &text);
    // A quantity of a whole-share box (`decimals` 0) written with its
    // thousands grouped ("1,000", "12,345,678") without the commas; any
    // other text, and every text of a box that takes decimals, as it is.
    static std::string ungroupQuantity(const std::string &text, int32_t decimals);
};
