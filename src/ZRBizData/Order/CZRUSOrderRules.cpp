/*
 * Derives US market facts from a quote and checks an order against them, using decimal text parsed
 * into ZRDecimal instead of floating point. marketContext condenses the quote into the flags and
 * price that the checks read. The checks come in two passes: beforeAgreement needs only the order
 * and the market context, while afterAgreement also needs the funds for a sell. A check returns
 * its first refusal, and a default result means nothing was found. The other functions supply
 * defaults and display text.
 */
#include "ZRBizData/Order/CZRUSOrderRules.h"

#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Order/ZROrderText.h"
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"

#include <algorithm>

namespace {

// Language text ids of the US refusals.
enum : unsigned int {
    kTextUsTooManyDecimals = 60236,
    kTextUsPeriodNotAllowed = 60237,
    kTextNoFractional = 60238,
    kTextFractionalSell = 60239,
    kTextFractionalAmount = 60240,
    kTextNoOvernight = 60242,
    kTextNoNightQuote = 60243,
    kTextOvernightSell = 60244,
};

// "mkt", else the first two characters of the code.
std::string tickMarket(const ZRQuoteTick &tick)
{
    const QString market = tick.mkt.isEmpty() ? tick.code.left(2) : tick.mkt;
    return zrorder::lower(market.toStdString());
}

// A scaled price as decimal text; "" when not positive or the power is outside 0-18.
std::string scaledText(int64_t scaled, int32_t power)
{
    if (scaled <= 0 || power < 0 || power > ZRDecimal::kMaxScale)
        return {};
    std::string digits = std::to_string(scaled);
    // Pads with zeros so that a digit remains before the point: 5 with power 3 becomes "0005" and
    // then "0.005".
    if (digits.size() < size_t(power) + 1)
        digits.insert(0, size_t(power) + 1 - digits.size(), '0');
    if (power > 0)
        digits.insert(digits.size() - size_t(power), 1, '.');
    return digits;
}

bool isUsRequest(const ZROrderRequest &request)
{
    return zrorder::isUs(request.marketCode);
}

} // namespace

ZROrderMarketContext CZRUSOrderRules::marketContext(const ZRGroupQuote &quote, const std::string &upstream)
{
    const ZRQuoteTick &tick = quote.quote;
    ZROrderMarketContext c;
    c.marketCode = tickMarket(tick);
    c.hasQuote = !tick.code.isEmpty();
    // The upstream selects which pair of label flags applies. For other values just the general
    // night flag is read and fractional support keeps its default.
    if (upstream == "AL") {
        c.fractionalSupported = quote.label.alphaFractionalTrading;
        c.overnightSupported = quote.label.alphaNightTrading;
    } else if (upstream == "BT") {
        c.fractionalSupported = quote.label.betaFractionalTrading;
        c.overnightSupported = quote.label.betaNightTrading;
    } else {
        c.overnightSupported = quote.label.nightTrading;
    }
    // A supporting label is not enough: the raw tick must also carry a nightQuote object, or
    // beforeAgreement refuses an overnight order with 503.
    c.nightQuoteAvailable =
        c.marketCode == "us" && c.overnightSupported && tick.raw.value(QLatin1StringView("nightQuote")).isObject();
    c.latestPrice = latestPrice(tick, quote.realStatus.newSession);
    return c;
}

std::string CZRUSOrderRules::latestPrice(const ZRQuoteTick &tick, int32_t session)
{
    if (tickMarket(tick) != "us")
        return scaledText(tick.price, tick.power);
    // The tick's own status wins; the session passed in is used only when that status maps to no
    // session.
    int32_t effective = zrSessionTypeFromStatus(tick.mktStatus);
    if (effective == ZRSessionNone)
        effective = session;
    const ZRSessionQuote *candidate = nullptr;
    // The extended-hours quote counts only if its type fits the session, 2 before the open and 3
    // after the close, so a price left from the other session is not taken.
    if ((effective == ZRSessionPreMarket && tick.prepost.type == 2)
        || (effective == ZRSessionAfterHours && tick.prepost.type == 3))
        candidate = &tick.prepost;
    else if (effective == ZRSessionNight)
        candidate = &tick.nightQuote;
    // A candidate without a positive price falls through to the regular price. One without its own
    // power borrows the tick's: price 12345 with tick power 3 gives "12.345".
    if (candidate && candidate->price > 0)
        return scaledText(candidate->price, candidate->power > 0 ? candidate->power : tick.power);
    return scaledText(tick.price, tick.power);
}

int32_t CZRUSOrderRules::defaultTradingPeriod(int32_t orderType, int32_t session, bool overnightSupported)
{
    // The market type is tested first, so it gets 0 even at night. A limit order at night gets 4
    // if overnight trading is supported and otherwise 2, like the remaining cases.
    if (orderType == kZROrderTypeMarket || session == ZRSessionTrading)
        return 0;
    if (orderType == kZROrderTypeLimit && session == ZRSessionNight && overnightSupported)
        return 4;
    return 2;
}

int32_t CZRUSOrderRules::restoreTradingPeriod(int32_t stateVersion, const std::string &market, int32_t orderType,
                                              int32_t savedTimeInForce)
{
    if (!zrorder::isUs(market))
        return savedTimeInForce;
    if (orderType == kZROrderTypeMarket)
        return 0;
    // In states before version 2, a saved 1 on a limit order is carried over as 4; from version 2
    // on, a 1 is returned unchanged. Market orders have already left with 0.
    if (stateVersion < 2 && orderType == kZROrderTypeLimit && savedTimeInForce == 1)
        return 4;
    return savedTimeInForce;
}

bool CZRUSOrderRules::allowsFractionalInput(const ZROrderRequest &request)
{
    return isUsRequest(request)
           && (request.orderType == kZROrderTypeLimit || request.orderType == kZROrderTypeMarket);
}

bool CZRUSOrderRules::isFractional(const std::string &quantity)
{
    const ZRDecimal q = ZRDecimal::parse(quantity);
    // Text that does not parse and zero both count as not fractional, so callers must check
    // validity themselves: "0.5" gives true, "abc" false.
    return q.valid && !ZRDecimal::isZero(q) && !ZRDecimal::isInteger(q);
}

bool CZRUSOrderRules::fractionalMode(const ZROrderRequest &request, const ZROrderMarketContext &context)
{
    return allowsFractionalInput(request) && request.timeInForce == 0 && context.fractionalSupported;
}

std::string CZRUSOrderRules::formatQuantity(const std::string &quantity, int32_t decimals)
{
    const ZRDecimal q = ZRDecimal::parse(quantity);
    if (!q.valid)
        return {};
    // Capping the decimals at the quantity's own scale avoids adding digits it never had.
    std::string text = ZRDecimal::format(q, std::min(decimals, q.scale));
    // Zeros are trimmed only behind a decimal point, so "100" stays whole. "1.500" with two
    // decimals becomes "1.50" and then "1.5"; "2.00" loses its zeros and then the point.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string CZRUSOrderRules::amount(const std::string &price, const std::string &quantity, int32_t decimals)
{
    const ZRDecimal p = ZRDecimal::parse(price);
    const ZRDecimal q = ZRDecimal::parse(quantity);
    if (!ZRDecimal::isPositive(p) || !ZRDecimal::isPositive(q))
        return {};
    const ZRDecimal product = ZRDecimal::multiply(p, q);
    // The product can be invalid although both factors are valid, for example when it does not
    // fit; the amount is then empty, not a wrong figure.
    if (!product.valid)
        return {};
    return ZRDecimal::format(product, decimals);
}

ZROrderCheckResult CZRUSOrderRules::instrumentSupport(const ZROrderRequest &request,
                                                      const ZROrderMarketContext &context)
{
    if (!isUsRequest(request))
        return {};
    // Overnight support is tested first, so an order failing both tests is refused with 502, not
    // 306.
    if (request.timeInForce == 4 && !context.overnightSupported)
        return ZROrderCheckResult::blockWithText(502, kTextNoOvernight);
    if (allowsFractionalInput(request) && isFractional(request.quantity) && !context.fractionalSupported)
        return ZROrderCheckResult::blockWithText(306, kTextNoFractional);
    return {};
}

ZROrderCheckResult CZRUSOrderRules::beforeAgreement(const ZROrderRequest &request,
                                                    const ZROrderMarketContext &context)
{
    if (!isUsRequest(request))
        return {};
    ZROrderCheckResult support = instrumentSupport(request, context);
    if (support.level == EnZROrderCheckLevel::Block)
        return support;
    // An overnight order leaves here, before the decimal and period tests. A fractional one is
    // still refused with 305 in afterAgreement, because its time in force is not 0.
    if (request.timeInForce == 4)
        return context.nightQuoteAvailable ? ZROrderCheckResult() : ZROrderCheckResult::blockWithText(503, kTextNoNightQuote);
    if (allowsFractionalInput(request) && isFractional(request.quantity)) {
        if (!ZRDecimal::hasAtMostDecimals(ZRDecimal::parse(request.quantity), kQuantityDigits))
            return ZROrderCheckResult::blockWithText(304, kTextUsTooManyDecimals);
        // A fractional quantity is accepted only with time in force 0 and expType 1.
        if (request.timeInForce != 0 || request.expType != 1)
            return ZROrderCheckResult::blockWithText(305, kTextUsPeriodNotAllowed);
    }
    return {};
}

ZROrderCheckResult CZRUSOrderRules::afterAgreement(const ZROrderRequest &request,
                                                   const ZROrderMarketContext &context,
                                                   const ZROrderFundsContext &funds)
{
    const bool fractional = allowsFractionalInput(request) && isFractional(request.quantity);
    const bool overnight = isUsRequest(request) && request.timeInForce == 4;
    // Whole-share orders outside the overnight session pass without a look at the funds, so the
    // sell limit below does not cover them.
    if (!fractional && !overnight)
        return {};
    const ZRDecimal quantity = ZRDecimal::parse(request.quantity);
    if (request.direction != 1) {
        const ZRDecimal maxSell = ZRDecimal::parse(funds.maxSell);
        const std::optional<int> order = ZRDecimal::compare(quantity, maxSell);
        // Missing data refuses the sale: the funds must be available, both numbers usable and the
        // limit positive. With maxSell 1.5, selling 1.5 passes and 1.6 is refused, with 504
        // overnight and otherwise 307.
        const bool within = funds.available && quantity.valid && ZRDecimal::isPositive(maxSell) && order
                            && *order <= 0;
        if (!within)
            return overnight ? ZROrderCheckResult::blockWithText(504, kTextOvernightSell) : ZROrderCheckResult::blockWithText(307, kTextFractionalSell);
    }
    if (fractional) {
        if (request.timeInForce != 0 || !context.fractionalSupported || request.expType != 1)
            return ZROrderCheckResult::blockWithText(305, kTextUsPeriodNotAllowed);
        if (request.direction == 1) {
            // An order type without a price is valued at the latest market price, so a missing
            // quote ends in the refusal below.
            const ZRDecimal price =
                ZRDecimal::parse(zrOrderTypeHasNoPrice(request.orderType) ? context.latestPrice : request.price);
            const ZRDecimal product = ZRDecimal::multiply(price, quantity);
            static const ZRDecimal kOne = ZRDecimal::parse("1");
            const std::optional<int> order = ZRDecimal::compare(product, kOne);
            // A fractional buy must be worth at least 1: at price 4, a quantity of 0.2 gives 0.8
            // and is refused, while 0.25 gives exactly 1 and passes. A comparison without an
            // answer refuses too.
            if (!ZRDecimal::isPositive(price) || !order || *order < 0)
                return ZROrderCheckResult::blockWithText(308, kTextFractionalAmount);
        }
    }
    return {};
}
