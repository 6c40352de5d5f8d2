/*
 * Decides what a user still has to confirm before an order goes out, and remembers what was
 * confirmed. The account figures are first merged into a funds context; from it comes the quantity
 * that cash does not cover, which serves both as a reminder and as the key of the financing
 * warning. Acknowledging stores that key and the other warnings in the request, and a later check
 * drops the warnings that still match. Both sides get the key from the same function, so its texts
 * can be compared as strings.
 */
#include "ZRBizData/Order/CZROrderSubmitReminders.h"

#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderText.h"

#include <algorithm>

namespace {

constexpr int32_t kFinancingWarning = 604;

bool isChineseYuan(const std::string &lowered)
{
    return lowered == "cny" || lowered == "rmb" || lowered == "cnh";
}

// The integer part, truncated toward zero.
ZRDecimal integerPart(const ZRDecimal &value)
{
    return ZRDecimal::parse(ZRDecimal::format(value, 0));
}

// Trailing zeros of the fraction (and a bare point) dropped.
std::string trimmed(const ZRDecimal &value)
{
    std::string text = ZRDecimal::format(value);
    // Without a point the zeros belong to the number: "100" must not shrink to "1". With one,
    // "1.500" becomes "1.5" and "2.00" becomes "2".
    if (text.find('.') == std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

bool isAcceptedWarning(const ZROrderRequest &request, const ZROrderCheckResult &warning)
{
    // Code and message must both match, so a warning whose text has changed since it was accepted
    // is shown again.
    return std::any_of(request.acceptedWarnings.begin(), request.acceptedWarnings.end(),
                       [&warning](const ZROrderCheckResult &a) {
                           return a.level == EnZROrderCheckLevel::Warn && a.checkCode == warning.checkCode
                                  && a.message == warning.message;
                       });
}

} // namespace

bool CZROrderSubmitReminders::sameCurrency(const std::string &a, const std::string &b)
{
    const std::string la = zrorder::lower(a);
    const std::string lb = zrorder::lower(b);
    return la == lb || (isChineseYuan(la) && isChineseYuan(lb));
}

ZROrderFundsContext CZROrderSubmitReminders::fundsContext(const ZROrderRequest &request, const ZRBidAskInfo &bidAsk,
                                                          const ZROrderFundsContext &base)
{
    // Starts from a copy, so fields not set below, such as margin, keep the values of the base.
    ZROrderFundsContext ctx = base;
    ctx.available = true;
    ctx.maxBuy = bidAsk.maxQuantityBuy;
    ctx.maxSell = bidAsk.maxQuantitySell;
    ctx.maxBuyCash = bidAsk.cashQuantityBuy;
    ctx.cashPower = bidAsk.cashPurchasingPower;
    ctx.maxPower = bidAsk.maxPurchasePower;
    ctx.totalQuantity = bidAsk.totalQuantity;
    ctx.lot = bidAsk.lotSize;
    if (!bidAsk.currency.empty()) {
        ctx.acctCcy = bidAsk.currency;
    } else {
        const std::string market = zrorder::lower(request.marketCode);
        ctx.acctCcy = market == "us" ? "USD" : market == "hk" ? "HKD" : "CNH";
    }
    // The flag is only ever raised here: a base that is already cross-currency stays so, and a
    // request without a currency does not set it.
    if (!ctx.crossCcy)
        ctx.crossCcy = !request.currency.empty() && !sameCurrency(request.currency, ctx.acctCcy);
    return ctx;
}

std::optional<std::string> CZROrderSubmitReminders::financingQuantity(const std::string &quantity,
                                                                      const std::string &cashQuantity)
{
    const ZRDecimal qty = ZRDecimal::parse(quantity);
    const ZRDecimal cash = ZRDecimal::parse(cashQuantity);
    // A quantity with a fraction has no answer here, unlike the cash quantity, which may have one
    // and is cut to whole shares.
    if (!qty.valid || !ZRDecimal::isPositive(qty) || !ZRDecimal::isInteger(qty) || !cash.valid)
        return std::nullopt;
    const ZRDecimal cashWhole = ZRDecimal::isNegative(cash) ? ZRDecimal::parse("0") : integerPart(cash);
    const ZRDecimal diff = ZRDecimal::subtract(integerPart(qty), cashWhole);
    if (!diff.valid)
        return std::nullopt;
    // An order of 500 with cash for 320.7 finances 500 - 320 = 180; with cash for 600 the
    // difference is negative and the answer is "0".
    return ZRDecimal::isNegative(diff) ? std::string("0") : ZRDecimal::format(diff, 0);
}

CZROrderSubmitReminders::Plan CZROrderSubmitReminders::build(const ZROrderRequest &request,
                                                             const ZROrderCheckReport &report,
                                                             const ZROrderFundsContext &funds,
                                                             const std::string &totalQuantity)
{
    Plan plan;
    // Status 1 means that the checks block the order, and 2 below that the financed quantity could
    // not be worked out. Neither plan carries reminders.
    if (report.blocks()) {
        plan.status = 1;
        return plan;
    }
    if (zrorder::lower(request.marketCode) != "hk")
        return plan;
    plan.financingQuantity = "0";
    if (request.direction == 1 && funds.margin) {
        const ZRDecimal total = ZRDecimal::parse(totalQuantity);
        // A buy against a negative total quantity skips the computation and keeps "0". A total
        // that does not parse does not skip it.
        if (!(total.valid && ZRDecimal::isNegative(total))) {
            const std::optional<std::string> financed =
                funds.available ? financingQuantity(request.quantity, funds.maxBuyCash) : std::nullopt;
            // An unknown amount must not pass for "0", which would silently leave out the
            // financing reminder, so the text is cleared and the status tells the caller.
            if (!financed) {
                plan.status = 2;
                plan.financingQuantity.clear();
                return plan;
            }
            plan.financingQuantity = *financed;
        }
    }
    if (request.orderType == kZROrderTypeMarket)
        plan.reminders.push_back(MarketOrder);
    if (!plan.financingQuantity.empty() && plan.financingQuantity != "0")
        plan.reminders.push_back(MarginFinancing);
    return plan;
}

std::optional<std::string> CZROrderSubmitReminders::financingKey(const ZROrderRequest &request,
                                                                 const ZROrderFundsContext &funds)
{
    if (zrorder::lower(request.marketCode) == "hk") {
        // An empty report is passed because the key depends on the request and the funds alone,
        // not on the outcome of the checks.
        const Plan plan = build(request, {}, funds, funds.totalQuantity);
        if (plan.status != 0)
            return std::nullopt;
        return plan.financingQuantity;
    }
    // Nothing is financed on a sell or without margin, and that is a known answer, so it is "0"
    // and not nullopt.
    if (request.direction != 1 || !funds.margin)
        return std::string("0");
    const ZRDecimal qty = ZRDecimal::parse(request.quantity);
    ZRDecimal cash = ZRDecimal::parse(funds.maxBuyCash);
    if (!funds.available || !qty.valid || !cash.valid)
        return std::nullopt;
    if (ZRDecimal::isNegative(cash))
        cash = ZRDecimal::parse("0");
    const ZRDecimal diff = ZRDecimal::subtract(qty, cash);
    if (!diff.valid)
        return std::nullopt;
    // Fractions are kept for these markets: 2.5 with cash for 1 gives "1.5". Dropping trailing
    // zeros makes equal amounts give equal keys, which the comparison of texts relies on.
    return ZRDecimal::isPositive(diff) ? trimmed(diff) : std::string("0");
}

ZROrderCheckReport CZROrderSubmitReminders::pendingWarnings(const ZROrderRequest &request,
                                                            const ZROrderCheckReport &report,
                                                            const ZROrderFundsContext &funds)
{
    // A blocking report goes back whole, with its warnings, whatever was accepted earlier.
    if (report.blocks())
        return report;
    const std::optional<std::string> key = financingKey(request, funds);
    ZROrderCheckReport pending;
    for (const ZROrderCheckResult &item : report.items) {
        if (item.level == EnZROrderCheckLevel::Warn) {
            // The financing warning is tied to the amount instead of its message: after "180" was
            // accepted, a drop in cash that makes the key "200" brings it back. A key that cannot
            // be computed, or an empty accepted one, never counts as accepted.
            const bool accepted = item.checkCode == kFinancingWarning
                                      ? key && !request.acceptedFinancingKey.empty()
                                            && request.acceptedFinancingKey == *key
                                      : isAcceptedWarning(request, item);
            if (accepted)
                continue;
        }
        // Items of other levels are passed on even though nothing can accept them.
        pending.items.push_back(item);
    }
    return pending;
}

void CZROrderSubmitReminders::acknowledgeWarnings(ZROrderRequest &request, const ZROrderCheckReport &report,
                                                  const ZROrderFundsContext &funds)
{
    // With a blocking report nothing is recorded, so its warnings have to be confirmed once the
    // block is gone.
    if (report.items.empty() || report.blocks())
        return;
    for (const ZROrderCheckResult &item : report.items) {
        if (item.level != EnZROrderCheckLevel::Warn)
            continue;
        if (item.checkCode == kFinancingWarning) {
            // When no key can be computed, the one accepted earlier stays in place, and the
            // warning remains pending for as long as that lasts.
            if (const std::optional<std::string> key = financingKey(request, funds))
                request.acceptedFinancingKey = *key;
            continue;
        }
        // Looked up by code alone, so a warning accepted again with a new text replaces the old
        // entry and the list does not grow.
        auto it = std::find_if(request.acceptedWarnings.begin(), request.acceptedWarnings.end(),
                               [&item](const ZROrderCheckResult &a) { return a.checkCode == item.checkCode; });
        if (it == request.acceptedWarnings.end())
            request.acceptedWarnings.push_back(ZROrderCheckResult::warn(item.checkCode, item.message));
        else
            *it = ZROrderCheckResult::warn(item.checkCode, item.message);
    }
}
