#include "ZRBizData/Order/CZROrderInputRules.h"

#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderText.h"

int32_t CZROrderInputRules::amountDigits(const std::string &market)
{
    const std::string m = zrorder::lower(market);
    if (m == "hk")
        return 3;
    if (m == "us")
        return 4;
    return 2;
}

std::string CZROrderInputRules::amount(const std::string &market, const std::string &price,
                                       const std::string &quantity)
{
    const int32_t digits = amountDigits(market);
    const ZRDecimal p = ZRDecimal::parse(price);
    const ZRDecimal q = ZRDecimal::parse(quantity);
    if (ZRDecimal::isPositive(p) && ZRDecimal::isPositive(q)) {
        std::string text = ZRDecimal::multiplyToText(p, q, digits);
        if (!text.empty())
            return text;
    }
    return "0." + std::string(size_t(digits), '0');
}

std::string CZROrderInputRules::priceInputPattern(const std::string &market)
{
    const std::string m = zrorder::lower(market);
    if (m == "hk")
        return quantityInputPattern(kHongKongPriceIntegerDigits, kHongKongPriceDigits);
    if (m == "us")
        return "(?:0*(?:\\.[0-9]{0," + std::to_string(kUnitedStatesSubDollarPriceDigits)
               + "})?|0*[1-9][0-9]*(?:\\.[0-9]{0," + std::to_string(kUnitedStatesPriceDigits) + "})?)";
    return "[0-9]*(?:\\.[0-9]*)?";
}

std::string CZROrderInputRules::quantityInputPattern(int32_t integerDigits, int32_t decimals)
{
    std::string pattern = integerDigits <= 0 ? std::string("[0-9]*") : "[0-9]{0," + std::to_string(integerDigits) + "}";
    if (decimals > 0)
        pattern += "(?:\\.[0-9]{0," + std::to_string(decimals) + "})?";
    return pattern;
}
