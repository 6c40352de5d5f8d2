/*
 * Checks an order against its market context and collects refusals and warnings in a report.
 * validate walks a fixed table of rules; each rule answers with a default result to pass, a block
 * that ends the walk, or a warning that is kept while the walk goes on. The order matters, since
 * later rules parse texts whose presence and sign earlier ones have settled. Only the price step
 * and tradable-now rules warn; the others block. The price step check gets its tick from
 * priceStepFor, which takes the context's own tick or asks the spread tables.
 */
#include "ZRBizData/Order/ZROrderValidator.h"

#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderText.h"
#include "ZRBizData/Order/ZRPriceSpread.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <array>

namespace {

using MarketRule = ZROrderCheckResult (*)(const ZROrderRequest &, const ZROrderMarketContext &);

// The position is both the running order and the rule number in the log, counted from 0. A new
// rule needs the array size raised with it; with fewer entries than the size, the rest would be
// null pointers that validate calls. Presence checks stand before validity checks so that an empty
// text is answered by a request to fill it in, not by a complaint about a bad number.
constexpr std::array<MarketRule, 14> kRules = {
    &ZROrderValidator::ruleStockCode,        &ZROrderValidator::ruleMarket,
    &ZROrderValidator::ruleCurrency,         &ZROrderValidator::ruleOrderType,
    &ZROrderValidator::ruleDirection,        &ZROrderValidator::ruleQuantityPresent,
    &ZROrderValidator::ruleQuantityValid,    &ZROrderValidator::ruleQuantityIntegral,
    &ZROrderValidator::ruleQuantityLotMultiple, &ZROrderValidator::rulePricePresent,
    &ZROrderValidator::rulePriceValid,       &ZROrderValidator::rulePriceStepMultiple,
    &ZROrderValidator::ruleTimeInForce,      &ZROrderValidator::ruleTradableNow,
};

// Language text ids of the quantity and period refusals.
enum : unsigned int {
    kTextTooManyDecimals = 60236,
    kTextPeriodNotAllowed = 60237,
    kTextTooManyIntegerDigits = 60257,
    kTextHongKongLot = 60258,
};

// Fractional quantities have at most eight integer digits, so a point must
// come within the first nine characters.
constexpr size_t kFractionalPointWithin = 9;

bool positive(const std::string &text)
{
    return ZRDecimal::isPositive(ZRDecimal::parse(text));
}

} // namespace

// A passing rule leaves no entry. An otherwise good order with an off-tick price outside trading
// hours yields two warnings, 402 and 501. A block can only be the last entry, because nothing runs
// after it.
ZROrderCheckReport ZROrderValidator::validate(const ZROrderRequest &request, const Context &context)
{
    ZROrderCheckReport report;
    for (size_t i = 0; i < kRules.size(); ++i) {
        ZROrderCheckResult result = kRules[i](request, context);
        if (result.level == EnZROrderCheckLevel::Pass)
            continue;
        // Taken before the result is moved into the report, since it is needed afterwards.
        const bool blocks = result.level == EnZROrderCheckLevel::Block;
        ZRLOG_WARN(Trade,
                   "[order] param rule#{} {} checkCode={} stockCode={} mkt={} type={} dir={} price='{}' qty='{}'", i,
                   ZROrderCheckResult::levelName(result.level), result.checkCode, request.stockCode,
                   request.marketCode, request.orderType, request.direction, request.price, request.quantity);
        report.add(std::move(result));
        if (blocks) {
            // A block at rule#5, the empty quantity, leaves 14 - 1 - 5 = 8 rules unrun.
            ZRLOG_WARN(Trade, "[order] param check stopped at rule#{}: {} of {} rule(s) skipped", i,
                       kRules.size() - 1 - i, kRules.size());
            break;
        }
    }
    return report;
}

std::string ZROrderValidator::priceStepFor(const ZROrderRequest &request, const Context &context)
{
    // A tick supplied with the context wins over the spread tables and is returned even for order
    // types without a price, so a caller has to test the type itself, as rulePriceStepMultiple
    // does.
    if (!context.priceStep.empty())
        return context.priceStep;
    if (zrOrderTypeHasNoPrice(request.orderType) || !context.hasQuote || !positive(request.price))
        return {};
    // Resolved first because the spread lookup compares market codes exactly: a code such as "a"
    // would be looked up in the price bands instead of getting the fixed 0.01 of "sh" or "sz".
    std::string market = CZRTradeCapability::resolveTradeMarket(context.marketCode, request);
    if (market.empty())
        market = context.marketCode;
    const ZRSpreadStep step = ZRPriceSpread::stepFor(market, context.spreadCode, request.price, std::string());
    // An unmatched step is only the fallback 0.001; dropping it keeps the price from being
    // measured against a tick that no market rule or band gave.
    return step.matched ? step.step : std::string();
}

ZROrderCheckResult ZROrderValidator::ruleStockCode(const ZROrderRequest &request, const Context &)
{
    if (!request.stockCode.empty())
        return {};
    ZRLOG_WARN(Trade, "[order] rule StockCode: empty stockCode (mkt={})", request.marketCode);
    return ZROrderCheckResult::block(200, "请填写证券代码");
}

// Code 201 covers two refusals: a market that is not supported at all, and a supported code that
// cannot be resolved to a trading market for this request.
ZROrderCheckResult ZROrderValidator::ruleMarket(const ZROrderRequest &request, const Context &)
{
    if (!CZRTradeCapability::isSupportedMarket(request.marketCode)) {
        ZRLOG_WARN(Trade, "[order] rule Market: unsupported marketCode='{}'", request.marketCode);
        return ZROrderCheckResult::block(201, "暂不支持该市场");
    }
    if (CZRTradeCapability::resolveTradeMarket(request.marketCode, request).empty()) {
        ZRLOG_WARN(Trade, "[order] rule Market: alias marketCode='{}' unresolved for code='{}'", request.marketCode,
                   request.stockCode);
        return ZROrderCheckResult::block(201, "无法识别该市场，请重新选择市场");
    }
    return {};
}

ZROrderCheckResult ZROrderValidator::ruleCurrency(const ZROrderRequest &request, const Context &)
{
    if (!request.currency.empty())
        return {};
    ZRLOG_WARN(Trade, "[order] rule Currency: empty currency (code={}, mkt={})", request.stockCode,
               request.marketCode);
    return ZROrderCheckResult::block(202, "请选择币种");
}

ZROrderCheckResult ZROrderValidator::ruleOrderType(const ZROrderRequest &request, const Context &)
{
    if (CZRTradeCapability::isOrderTypeSupported(request.marketCode, request.orderType))
        return {};
    ZRLOG_WARN(Trade, "[order] rule OrderType: type={} not supported for mkt={}", request.orderType,
               request.marketCode);
    return ZROrderCheckResult::block(203, "暂不支持该订单类型");
}

// A request whose direction was left at its default 0 is refused here too.
ZROrderCheckResult ZROrderValidator::ruleDirection(const ZROrderRequest &request, const Context &)
{
    if (request.direction == 1 || request.direction == 2)
        return {};
    ZRLOG_WARN(Trade, "[order] rule Direction: invalid direction={}", request.direction);
    return ZROrderCheckResult::block(204, "买卖方向不正确");
}

ZROrderCheckResult ZROrderValidator::ruleQuantityPresent(const ZROrderRequest &request, const Context &)
{
    if (!request.quantity.empty())
        return {};
    ZRLOG_WARN(Trade, "[order] rule QuantityPresent: empty quantity (code={}, mkt={})", request.stockCode,
               request.marketCode);
    return ZROrderCheckResult::block(300, "请填写委托数量");
}

ZROrderCheckResult ZROrderValidator::ruleQuantityValid(const ZROrderRequest &request, const Context &)
{
    if (positive(request.quantity))
        return {};
    ZRLOG_WARN(Trade, "[order] rule QuantityValid: invalid quantity='{}'", request.quantity);
    return ZROrderCheckResult::block(301, "委托数量必须为正数");
}

// Where fractional input is allowed, the quantity is limited by its digits; elsewhere it must be a
// whole number.
ZROrderCheckResult ZROrderValidator::ruleQuantityIntegral(const ZROrderRequest &request, const Context &)
{
    const std::string &q = request.quantity;
    const ZRDecimal quantity = ZRDecimal::parse(q);
    if (CZRUSOrderRules::allowsFractionalInput(request)) {
        // Without a point, find returns npos, which is not below 9, so whole numbers are judged by
        // their length instead. "12345678" has 8 characters and passes on, "12345678.5" has its
        // point at index 8 and passes on, while "123456789" fails both tests and is refused for
        // too many integer digits.
        const bool pointInHead = q.find('.') < kFractionalPointWithin;
        if (q.size() < kFractionalPointWithin || pointInHead) {
            if (ZRDecimal::hasAtMostDecimals(quantity, CZRUSOrderRules::kQuantityDigits))
                return {};
            return ZROrderCheckResult::block(304, ZROrderCheckResult::text(kTextTooManyDecimals));
        }
        return ZROrderCheckResult::block(304, ZROrderCheckResult::text(kTextTooManyIntegerDigits));
    }
    if (ZRDecimal::isInteger(quantity))
        return {};
    ZRLOG_WARN(Trade, "[order] rule QuantityIntegral: qty must be integral, mkt={}, got '{}'", request.marketCode, q);
    return ZROrderCheckResult::block(302, "委托数量必须为整数");
}

// With a lot size of 100, 300 passes and 250 is blocked. A lot size of 0 or less means there is no
// lot to check against, and orders that allow fractional input are exempt.
ZROrderCheckResult ZROrderValidator::ruleQuantityLotMultiple(const ZROrderRequest &request, const Context &context)
{
    if (CZRUSOrderRules::allowsFractionalInput(request) || context.lotSize <= 0)
        return {};
    const std::optional<bool> multiple = ZRDecimal::isMultipleOf(ZRDecimal::parse(request.quantity),
                                                                 ZRDecimal::parse(std::to_string(context.lotSize)));
    // A comparison that gives no answer counts as not a multiple, so here doubt blocks the order;
    // rulePriceStepMultiple lets the same case pass.
    if (multiple.value_or(false))
        return {};
    ZRLOG_WARN(Trade, "[order] rule QuantityLotMultiple: qty='{}' not multiple of lotSize={}", request.quantity,
               context.lotSize);
    if (zrorder::lower(request.marketCode) == "hk")
        return ZROrderCheckResult::block(303, ZROrderCheckResult::text(kTextHongKongLot));
    return ZROrderCheckResult::block(303, "委托数量必须为每手股数的整数倍");
}

ZROrderCheckResult ZROrderValidator::rulePricePresent(const ZROrderRequest &request, const Context &)
{
    if (zrOrderTypeHasNoPrice(request.orderType) || !request.price.empty())
        return {};
    ZRLOG_WARN(Trade, "[order] rule PricePresent: limit order needs price (type={})", request.orderType);
    return ZROrderCheckResult::block(400, "限价单请填写委托价");
}

ZROrderCheckResult ZROrderValidator::rulePriceValid(const ZROrderRequest &request, const Context &)
{
    if (zrOrderTypeHasNoPrice(request.orderType) || positive(request.price))
        return {};
    ZRLOG_WARN(Trade, "[order] rule PriceValid: invalid price='{}'", request.price);
    return ZROrderCheckResult::block(401, "委托价必须为正数");
}

// Only warns, so the walk goes on to the remaining rules. With the default band table a price of
// 10.005 falls in the band from 10 to 20, whose step is 0.010, and gets the warning.
ZROrderCheckResult ZROrderValidator::rulePriceStepMultiple(const ZROrderRequest &request, const Context &context)
{
    if (zrOrderTypeHasNoPrice(request.orderType) || !context.hasQuote)
        return {};
    const std::string step = priceStepFor(request, context);
    if (step.empty())
        return {};
    const std::optional<bool> multiple =
        ZRDecimal::isMultipleOf(ZRDecimal::parse(request.price), ZRDecimal::parse(step));
    // A multiple test without an answer passes, as does a missing tick above: the warning needs a
    // proven mismatch.
    if (!multiple || *multiple)
        return {};
    ZRLOG_WARN(Trade, "[order] rule PriceStepMultiple: price='{}' not multiple of step='{}' (mkt={}, code={})",
               request.price, step, context.marketCode, context.spreadCode);
    return ZROrderCheckResult::warn(402, "委托价必须为最小变动单位的整数倍（当前最小变动单位 " + step + "，您的报价 "
                                             + request.price + "）");
}

// The trading period is a US setting. Other markets refuse a positive value with 500, while a US
// order with a bad one gets 505.
ZROrderCheckResult ZROrderValidator::ruleTimeInForce(const ZROrderRequest &request, const Context &)
{
    if (zrorder::isUs(request.marketCode)) {
        const auto tif = uint32_t(request.timeInForce);
        const bool known = tif == 0 || tif == 2 || tif == 4 || tif == 5;
        // A market order may only carry period 0, so period 2 passes for a US limit order but
        // blocks a US market order.
        if (!known || (request.orderType == kZROrderTypeMarket && tif != 0))
            return ZROrderCheckResult::block(505, ZROrderCheckResult::text(kTextPeriodNotAllowed));
        return {};
    }
    if (request.timeInForce > 0) {
        ZRLOG_WARN(Trade, "[order] rule TimeInForce: tif={} not allowed for mkt={}", request.timeInForce,
                   request.marketCode);
        return ZROrderCheckResult::block(500, "仅美股支持指定交易时段");
    }
    return {};
}

// Without a quote, tradableNow is not consulted and the rule passes. It stands last, so its
// warning is reported only for an order that no earlier rule has blocked.
ZROrderCheckResult ZROrderValidator::ruleTradableNow(const ZROrderRequest &, const Context &context)
{
    if (!context.hasQuote || context.tradableNow)
        return {};
    const std::string note =
        context.untradableNote.empty() ? std::string("当前非可交易时段，委托可能无法撮合") : context.untradableNote;
    ZRLOG_WARN(Trade, "[order] rule TradableNow: mkt={} not tradable now, note={}", context.marketCode, note);
    return ZROrderCheckResult::warn(501, note);
}
