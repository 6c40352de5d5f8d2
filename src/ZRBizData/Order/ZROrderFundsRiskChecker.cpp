/*
 * Runs five account rules in a fixed order over the request and its funds context and gathers what
 * does not pass in a report. Only the two capacity rules block, and only they require live funds;
 * financing, currency and risk level give warnings and also run on what the caller already knew.
 * Quantity limits go through withinLimit, which lets an order pass when the two figures cannot be
 * compared.
 */
#include "ZRBizData/Order/ZROrderFundsRiskChecker.h"

#include "ZRBizData/Order/CZROrderSubmitReminders.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderText.h"
#include "ZRCore/Log/ZRLogMacros.h"

namespace {

using Rule = ZROrderCheckResult (*)(const ZROrderRequest &, const ZROrderFundsContext &);

ZROrderCheckResult ruleBuyCapacity(const ZROrderRequest &r, const ZROrderFundsContext &f)
{
    if (!f.available || r.direction != 1 || ZROrderFundsRiskChecker::withinLimit(r.quantity, f.maxBuy))
        return {};
    ZRLOG_WARN(BizData, "[order] rule BuyCapacity: qty='{}' > maxQuantityBuy='{}' (cashBuy='{}')", r.quantity,
               f.maxBuy, f.maxBuyCash);
    return ZROrderCheckResult::block(600, "超过最大可买");
}

// Direction 1 is a buy and every other value is treated as a sell, so the two capacity rules never
// both apply to one order.
ZROrderCheckResult ruleSellCapacity(const ZROrderRequest &r, const ZROrderFundsContext &f)
{
    if (!f.available || r.direction == 1 || ZROrderFundsRiskChecker::withinLimit(r.quantity, f.maxSell))
        return {};
    ZRLOG_WARN(BizData, "[order] rule SellCapacity: qty='{}' > maxQuantitySell='{}'", r.quantity, f.maxSell);
    return ZROrderCheckResult::block(601, "数量超过可卖持仓");
}

ZROrderCheckResult ruleFinancing(const ZROrderRequest &r, const ZROrderFundsContext &f)
{
    if (r.direction != 1 || !f.margin)
        return {};
    // Outside "hk" a margin buy warns once it exceeds what cash alone can pay: with maxBuyCash
    // "100", a quantity of 100 passes and 101 warns. An empty figure gives no warning.
    if (zrorder::lower(r.marketCode) != "hk") {
        if (ZROrderFundsRiskChecker::withinLimit(r.quantity, f.maxBuyCash))
            return {};
        ZRLOG_WARN(BizData, "[order] rule Financing: qty='{}' > maxQuantityBuyCash='{}' -> margin buy", r.quantity,
                   f.maxBuyCash);
        return ZROrderCheckResult::warn(604, ZROrderCheckResult::text(60254));
    }
    const CZROrderSubmitReminders::Plan plan = CZROrderSubmitReminders::build(r, {}, f, f.totalQuantity);
    // A plan with a nonzero status, or with a financing quantity that is empty or "0", gives no
    // warning.
    if (plan.status != 0 || plan.financingQuantity.empty() || plan.financingQuantity == "0")
        return {};
    return ZROrderCheckResult::warn(604, ZROrderCheckResult::text(60254));
}

ZROrderCheckResult ruleCrossCurrency(const ZROrderRequest &, const ZROrderFundsContext &f)
{
    if (!f.crossCcy)
        return {};
    ZRLOG_WARN(BizData, "[order] rule CrossCurrency: cross-currency trade (acctCcy={})", f.acctCcy);
    return ZROrderCheckResult::warn(603, "本次为跨币种交易，请注意汇率风险");
}

ZROrderCheckResult ruleRiskLevel(const ZROrderRequest &, const ZROrderFundsContext &f)
{
    if (f.risk != 3 && f.risk != 4)
        return {};
    ZRLOG_WARN(BizData, "[order] rule RiskLevel: risk={} (3=warn,4=danger)", f.risk);
    return ZROrderCheckResult::warn(602, "账户风控等级异常，请谨慎交易");
}

} // namespace

bool ZROrderFundsRiskChecker::withinLimit(const std::string &quantity, const std::string &limit)
{
    if (limit.empty())
        return true;
    const ZRDecimal q = ZRDecimal::parse(quantity);
    const ZRDecimal l = ZRDecimal::parse(limit);
    if (!q.valid || !l.valid)
        return true;
    const std::optional<int> order = ZRDecimal::compare(q, l);
    // Equal counts as within the limit, and so do figures that cannot be brought to one scale.
    return !order || *order < 1;
}

ZROrderCheckReport ZROrderFundsRiskChecker::check(const ZROrderRequest &request, const ZROrderMarketContext &,
                                                  const ZROrderFundsContext &funds)
{
    ZRLOG_INFO(BizData,
               "[order] funds check: available={} maxBuy='{}' maxSell='{}' maxBuyCash='{}' lot={} risk={} margin={} "
               "crossCcy={}",
               funds.available, funds.maxBuy, funds.maxSell, funds.maxBuyCash, funds.lot, funds.risk, funds.margin,
               funds.crossCcy);
    if (!funds.available)
        ZRLOG_WARN(BizData, "[order] funds check: no live funds data -> capacity rules skipped, account-level rules kept");
    // Table order is report order, so of several warnings primaryMessage shows 604 before 603
    // before 602; a warning does not stop the later rules.
    static const Rule rules[] = {ruleBuyCapacity, ruleSellCapacity, ruleFinancing, ruleCrossCurrency, ruleRiskLevel};
    ZROrderCheckReport report;
    for (Rule rule : rules) {
        const ZROrderCheckResult result = rule(request, funds);
        // Handed over as a copy, because the level is still read below.
        report.add(result);
        if (result.level == EnZROrderCheckLevel::Block)
            break;
    }
    return report;
}
