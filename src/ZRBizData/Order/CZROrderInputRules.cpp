#include "ZRBizData/Order/CZROrderInputRules.h"

#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderText.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>

namespace {

// Each pattern is compiled once: the rules make only a few of them.
bool wholeInputMatches(const std::string &pattern, const std::string &text)
{
    static std::mutex lock;
    static std::map<std::string, QRegularExpression> compiled;
    const std::lock_guard<std::mutex> guard(lock);
    auto expression = compiled.find(pattern);
    if (expression == compiled.end())
        expression =
            compiled.emplace(pattern, QRegularExpression::anchoredPattern(QString::fromStdString(pattern))).first;
    return expression->second.match(QString::fromStdString(text)).hasMatch();
}

// The reason a text the pattern refuses is refused. `decimalsFor` gives the
// decimals allowed after that integer part; below 0: any number.
CZROrderInputRules::InputRefusal refusalOf(const std::string &pattern, const std::string &text, int32_t integerDigits,
                                           const std::function<int32_t(const std::string &)> &decimalsFor)
{
    using Refusal = CZROrderInputRules::Refusal;
    if (wholeInputMatches(pattern, text))
        return {};
    bool comma = false;
    int points = 0;
    for (const char c : text) {
        if (c == ',')
            comma = true;
        else if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return {Refusal::NotANumber, 0};
    }
    if (points > 1)
        return {Refusal::NotANumber, 0};
    if (comma)
        return {Refusal::DecimalComma, 0};
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    if (integerDigits > 0 && whole.size() > size_t(integerDigits))
        return {Refusal::TooManyIntegerDigits, integerDigits};
    const int32_t allowed = decimalsFor(whole);
    if (point != std::string::npos && allowed == 0)
        return {Refusal::WholeOnly, 0};
    if (allowed >= 0 && decimals > size_t(allowed))
        return {Refusal::TooManyDecimals, allowed};
    return {Refusal::NotANumber, 0};
}

} // namespace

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

CZROrderInputRules::InputRefusal CZROrderInputRules::priceInputRefusal(const std::string &market,
                                                                      const std::string &text)
{
    const std::string m = zrorder::lower(market);
    if (m == "hk")
        return refusalOf(priceInputPattern(m), text, kHongKongPriceIntegerDigits,
                         [](const std::string &) { return kHongKongPriceDigits; });
    if (m == "us")
        return refusalOf(priceInputPattern(m), text, 0, [](const std::string &whole) {
            const bool belowOne = whole.find_first_not_of('0') == std::string::npos;
            return belowOne ? kUnitedStatesSubDollarPriceDigits : kUnitedStatesPriceDigits;
        });
    return refusalOf(priceInputPattern(m), text, 0, [](const std::string &) { return -1; });
}

CZROrderInputRules::InputRefusal CZROrderInputRules::quantityInputRefusal(int32_t integerDigits, int32_t decimals,
                                                                         const std::string &text)
{
    return refusalOf(quantityInputPattern(integerDigits, decimals), text, integerDigits,
                     [decimals](const std::string &) { return std::max<int32_t>(decimals, 0); });
}

std::string CZROrderInputRules::ungroupQuantity(const std::string &text, int32_t decimals)
{
    // Where decimals go, "2,500" may be two and a half written with a decimal comma.
    if (decimals > 0 || !wholeInputMatches("[0-9]{1,3}(?:,[0-9]{3})+(?:\\.[0-9]*)?", text))
        return text;
    std::string out;
    for (const char c : text)
        if (c != ',')
            out += c;
    return out;
}
