/*
 * Judges typed prices and quantities by matching the whole text against a pattern, and multiplies
 * the two into a money amount. The pattern builders define what is accepted, and the cached
 * expressions are compiled from them. A text that fails its pattern is then scanned by hand to
 * find the reason, with the digit limits passed in separately. Pattern and limits therefore have
 * to change together, or the reason given would contradict the refusal.
 */
#include "ZRBizData/Order/CZROrderInputRules.h"

#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderText.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// The whole-input expressions the rules test with: a price of each market's
// decimals, a quantity of whole and of fractional shares, thousands grouped.
enum class Rule { HongKongPrice, UnitedStatesPrice, AnyPrice, WholeQuantity, FractionalQuantity, Grouped, Count };

// Built once, whichever thread asks first; a const expression, compiled
// before it is shared, matches from any thread.
const QRegularExpression &expressionOf(Rule rule)
{
    // The arrays are indexed by the enum value, so a rule added before Count needs its pattern
    // filled in here too; an entry left blank would match nothing but empty input.
    static const std::array<QRegularExpression, size_t(Rule::Count)> kExpressions = [] {
        std::array<std::string, size_t(Rule::Count)> patterns;
        patterns[size_t(Rule::HongKongPrice)] = CZROrderInputRules::priceInputPattern("hk");
        patterns[size_t(Rule::UnitedStatesPrice)] = CZROrderInputRules::priceInputPattern("us");
        patterns[size_t(Rule::AnyPrice)] = CZROrderInputRules::priceInputPattern({});
        patterns[size_t(Rule::WholeQuantity)] =
            CZROrderInputRules::quantityInputPattern(CZROrderInputRules::kQuantityIntegerDigits, 0);
        patterns[size_t(Rule::FractionalQuantity)] = CZROrderInputRules::quantityInputPattern(
            CZROrderInputRules::kQuantityIntegerDigits, CZRUSOrderRules::kQuantityDigits);
        // At least one comma group is required: "1,000" and "12,345,678" match, "1000" and "1,00"
        // do not.
        patterns[size_t(Rule::Grouped)] = "[0-9]{1,3}(?:,[0-9]{3})+(?:\\.[0-9]*)?";
        std::array<QRegularExpression, size_t(Rule::Count)> expressions;
        for (size_t i = 0; i < patterns.size(); ++i) {
            // The patterns can match an empty stretch, so without the anchors "12abc" would count
            // as a match on its leading digits.
            expressions[i].setPattern(QRegularExpression::anchoredPattern(QString::fromStdString(patterns[i])));
            expressions[i].optimize();
        }
        return expressions;
    }();
    return kExpressions[size_t(rule)];
}

bool wholeInputMatches(Rule rule, const std::string &text)
{
    return expressionOf(rule).match(QString::fromStdString(text)).hasMatch();
}

// The reason a text the pattern refuses is refused. `decimalsFor` gives the
// decimals allowed after that integer part; below 0: any number.
CZROrderInputRules::InputRefusal refusalOf(Rule rule, const std::string &text, int32_t integerDigits,
                                           const std::function<int32_t(const std::string &)> &decimalsFor)
{
    using Refusal = CZROrderInputRules::Refusal;
    if (wholeInputMatches(rule, text))
        return {};
    bool comma = false;
    int points = 0;
    // A foreign character ends the scan at once and outranks a comma seen before it: "1,2x" is not
    // a number.
    for (const char c : text) {
        if (c == ',')
            comma = true;
        else if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return {Refusal::NotANumber, 0};
    }
    // Two points are tested before the comma: "1.2.3,4" is not a number, while "1,234.5" is
    // reported as a decimal comma.
    if (points > 1)
        return {Refusal::NotANumber, 0};
    if (comma)
        return {Refusal::DecimalComma, 0};
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    // An integerDigits of 0 means no limit. Leading zeros count as digits, as they do in the
    // pattern: "0000001" has seven and exceeds a limit of six.
    if (integerDigits > 0 && whole.size() > size_t(integerDigits))
        return {Refusal::TooManyIntegerDigits, integerDigits};
    const int32_t allowed = decimalsFor(whole);
    // Tested before the count of decimals, which would let "5." through: it has a point but no
    // decimals after it.
    if (point != std::string::npos && allowed == 0)
        return {Refusal::WholeOnly, 0};
    if (allowed >= 0 && decimals > size_t(allowed))
        return {Refusal::TooManyDecimals, allowed};
    return {Refusal::NotANumber, 0};
}

} // namespace

int32_t CZROrderInputRules::amountDigits(const std::string &)
{
    return kCurrencyDigits;
}

std::string CZROrderInputRules::amount(const std::string &market, const std::string &price,
                                       const std::string &quantity)
{
    const int32_t digits = amountDigits(market);
    const ZRDecimal p = ZRDecimal::parse(price);
    const ZRDecimal q = ZRDecimal::parse(quantity);
    // A factor that is not above zero, or a product without a text, falls through to the zero
    // text, "0.00" for two digits.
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
    // The first alternative takes a whole part of nothing but zeros and allows four decimals; the
    // second needs a nonzero digit and allows two. So "0.1234" and ".5" pass, and "1.234" does
    // not.
    if (m == "us")
        return "(?:0*(?:\\.[0-9]{0," + std::to_string(kUnitedStatesSubDollarPriceDigits)
               + "})?|0*[1-9][0-9]*(?:\\.[0-9]{0," + std::to_string(kUnitedStatesPriceDigits) + "})?)";
    return "[0-9]*(?:\\.[0-9]*)?";
}

std::string CZROrderInputRules::quantityInputPattern(int32_t integerDigits, int32_t decimals)
{
    // The lower bound of 0 lets the whole part be missing, so an empty box and, where decimals are
    // allowed, ".5" are accepted.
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
        return refusalOf(Rule::HongKongPrice, text, kHongKongPriceIntegerDigits,
                         [](const std::string &) { return kHongKongPriceDigits; });
    if (m == "us")
        return refusalOf(Rule::UnitedStatesPrice, text, 0, [](const std::string &whole) {
            // Draws the same line as the two alternatives of the US pattern: the whole part of
            // ".5" or "00.5" holds no nonzero digit and gets four decimals, that of "01.5" gets
            // two.
            const bool belowOne = whole.find_first_not_of('0') == std::string::npos;
            return belowOne ? kUnitedStatesSubDollarPriceDigits : kUnitedStatesPriceDigits;
        });
    // This pattern takes any digits with at most one point, so a refused text has already been
    // answered as not a number or as a decimal comma before the decimals are asked for.
    return refusalOf(Rule::AnyPrice, text, 0, [](const std::string &) { return -1; });
}

CZROrderInputRules::InputRefusal CZROrderInputRules::quantityInputRefusal(bool fractional, const std::string &text)
{
    const int32_t decimals = fractional ? CZRUSOrderRules::kQuantityDigits : 0;
    return refusalOf(fractional ? Rule::FractionalQuantity : Rule::WholeQuantity, text, kQuantityIntegerDigits,
                     [decimals](const std::string &) { return decimals; });
}

std::string CZROrderInputRules::ungroupQuantity(const std::string &text, int32_t decimals)
{
    // Where decimals go, "2,500" may be two and a half written with a decimal comma.
    if (decimals > 0 || !wholeInputMatches(Rule::Grouped, text))
        return text;
    // The match has shown that the commas stand between groups of three, so dropping them keeps
    // the value: "12,345" becomes "12345".
    std::string out;
    for (const char c : text)
        if (c != ',')
            out += c;
    return out;
}
