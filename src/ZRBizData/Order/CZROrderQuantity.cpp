/*
 * Cleans up typed numbers and moves a quantity up or down, by lots or by single shares. Both ways
 * of stepping start from the same reading of the text, in which blank and negative count as zero.
 * Whenever a text or an intermediate result is not usable, the input is handed back untouched, so
 * a step never wipes out what was typed.
 */
#include "ZRBizData/Order/CZROrderQuantity.h"

#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZRDecimal.h"

#include <optional>

namespace {

bool blank(const std::string &text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The quantity to step from: blank or negative counts as 0; nullopt when it
// is text that is not a number.
std::optional<ZRDecimal> stepBase(const std::string &quantity)
{
    ZRDecimal q = ZRDecimal::parse(quantity);
    if (!q.valid) {
        if (!blank(quantity))
            return std::nullopt;
        q = ZRDecimal::parse("0");
    }
    if (ZRDecimal::isNegative(q))
        q = ZRDecimal::parse("0");
    return q;
}

} // namespace

bool CZROrderQuantity::noSellableHoldings(bool isSell, const std::string &sellable)
{
    const ZRDecimal s = ZRDecimal::parse(sellable);
    // A sellable text that does not parse says nothing about the holdings, so the answer for it is
    // false.
    return isSell && s.valid && !ZRDecimal::isPositive(s);
}

std::string CZROrderQuantity::normalizeInputNumber(const std::string &text)
{
    if (text.empty() || text == "." || text.find_first_not_of("0123456789.") != std::string::npos)
        return text;
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find('.', point + 1) != std::string::npos)
        return text;
    const size_t integerEnd = point == std::string::npos ? text.size() : point;
    const size_t firstNonZero = text.find_first_not_of('0');
    // The first character other than '0' may be the point itself: in "000.50" both indexes are 3,
    // and "0" is put before ".50". "000" has no such character and gives "0"; in "007" the index
    // is 2, which leaves "7".
    if (firstNonZero == std::string::npos || firstNonZero >= integerEnd)
        return "0" + text.substr(integerEnd);
    return text.substr(firstNonZero);
}

std::string CZROrderQuantity::step(const std::string &quantity, int32_t lot, bool up)
{
    if (lot <= 0)
        return quantity;
    const std::optional<ZRDecimal> q = stepBase(quantity);
    if (!q)
        return quantity;
    const ZRDecimal lotSize = ZRDecimal::parse(std::to_string(lot));
    // With a lot of 100, 250 floors to 200. A step up adds a lot to that and gives 300, not 350.
    const ZRDecimal base = ZRDecimal::floorToMultiple(*q, lotSize);
    if (!base.valid)
        return quantity;
    ZRDecimal result;
    if (up) {
        result = ZRDecimal::add(base, lotSize);
    } else {
        const std::optional<int> order = ZRDecimal::compare(*q, base);
        if (!order)
            return quantity;
        // A quantity between two boundaries goes down to the lower one, 250 to 200; one already on
        // a boundary loses a full lot, 200 to 100. From 0 the result would be -100 and is raised
        // to 0.
        result = *order > 0 ? base : ZRDecimal::subtract(base, lotSize);
        if (ZRDecimal::isNegative(result))
            result = ZRDecimal::parse("0");
    }
    if (!result.valid)
        return quantity;
    return ZRDecimal::format(result, 0);
}

std::string CZROrderQuantity::stepFractional(const std::string &quantity, bool up)
{
    const std::optional<ZRDecimal> q = stepBase(quantity);
    // A text with too many decimals is left alone instead of being rounded to a quantity nobody
    // typed.
    if (!q || !ZRDecimal::hasAtMostDecimals(*q, CZRUSOrderRules::kQuantityDigits))
        return quantity;
    static const ZRDecimal kOne = ZRDecimal::parse("1");
    static const ZRDecimal kFloor = ZRDecimal::parse("0.00001");
    ZRDecimal result = up ? ZRDecimal::add(*q, kOne) : ZRDecimal::subtract(*q, kOne);
    if (!result.valid)
        return quantity;
    const std::optional<int> order = ZRDecimal::compare(result, kFloor);
    if (!order)
        return quantity;
    // Stepping 0.5 down gives -0.5, which is replaced by the floor.
    if (*order < 0)
        result = kFloor;
    return ZRDecimal::format(result, -1);
}
