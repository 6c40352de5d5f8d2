/*
 * Exercises three parts of order handling on hand-built requests: the funds and risk checks, the
 * reminders shown before submitting, and the fee preview. A request and a funds context go into
 * the checker, which returns a report; the reminder functions then take the same request and funds
 * along with a report, and decide what still has to be confirmed. Quantities and money travel as
 * text throughout, and an empty text means the figure is unknown, which is not the same as zero.
 * The fee tests stand apart: they check which requests may be priced at all, and how raw fee
 * figures and a coupon become display lines. Most tests build their inputs afresh, and where one
 * is changed step by step the order of the steps matters.
 */
#include "ZRBizData/Order/CZROrderPreviewFees.h"
#include "ZRBizData/Order/CZROrderSubmitReminders.h"
#include "ZRBizData/Order/ZROrderFundsRiskChecker.h"

#include <gtest/gtest.h>

namespace {

// Builds a request complete enough for the functions under test. The stock code and the price "10"
// stay the same for every market, so a case that depends on the price has to overwrite it. Order
// type 3 is the limit order; 9 is passed where a market order is meant.
ZROrderRequest request(const char *market, int direction, const char *quantity, int orderType = 3)
{
    ZROrderRequest r;
    r.stockCode = "00700";
    r.marketCode = market;
    r.direction = direction;
    r.quantity = quantity;
    r.orderType = orderType;
    r.price = "10";
    return r;
}

// Marks the figures as available, which separates this context from a default-built one. Pass ""
// for a limit that is not known; risk and the cross-currency flag keep their defaults and have to
// be set afterwards.
ZROrderFundsContext live(const char *maxBuy, const char *maxSell, const char *cashBuy, bool margin = false)
{
    ZROrderFundsContext f;
    f.available = true;
    f.maxBuy = maxBuy;
    f.maxSell = maxSell;
    f.maxBuyCash = cashBuy;
    f.margin = margin;
    return f;
}

// Keeps the report's order, so comparing the result checks the sequence of the findings as well as
// which ones are there.
std::vector<int32_t> codes(const ZROrderCheckReport &report)
{
    std::vector<int32_t> out;
    for (const ZROrderCheckResult &r : report.items)
        out.push_back(r.checkCode);
    return out;
}

TEST(FundsRiskChecker, RulesInOrderTable)
{
    // Takes the context by value, so the caller's copy is untouched. It meets the conditions of
    // both warnings at once, which lets a case show their order or show that a block keeps them
    // out.
    const auto crossRisky = [](ZROrderFundsContext f) {
        f.crossCcy = true;
        f.risk = 4;
        return f;
    };
    // A margin account whose live figures never arrived: the margin flag is set but available is
    // not.
    ZROrderFundsContext offline;
    offline.margin = true;
    struct Case
    {
        const char *name;
        ZROrderRequest request;
        ZROrderFundsContext funds;
        std::vector<int32_t> codes;
    };
    // In the first case 1000 exceeds 800, and the block 600 ends the run before the two warnings
    // that would also apply. The limits are inclusive: a margin buy of 300 against a cash quantity
    // of 300 passes, while against 200 it gives 604. Unknown or unreadable limits never block.
    const Case cases[] = {
        {"buy above max stops at 600", request("us", 1, "1000"), crossRisky(live("800", "", "")), {600}},
        {"empty max never blocks", request("us", 1, "1000"), live("", "", ""), {}},
        {"unparsable max never blocks", request("us", 1, "1000"), live("n/a", "", ""), {}},
        {"sell above max", request("us", 2, "500"), live("", "400", ""), {601}},
        {"sell without live funds", request("us", 2, "500"), ZROrderFundsContext{}, {}},
        {"US margin buy above cash", request("us", 1, "300"), live("1000", "", "200", true), {604}},
        {"US margin buy within cash", request("us", 1, "300"), live("1000", "", "300", true), {}},
        {"HK margin buy financed", request("hk", 1, "1000"), live("5000", "", "600", true), {604}},
        {"HK margin buy within cash", request("hk", 1, "500"), live("5000", "", "600", true), {}},
        {"no live funds: financing passes on empty cash", request("us", 1, "300"), offline, {}},
        {"cross currency before risk", request("us", 1, "1"), crossRisky(live("", "", "")), {603, 602}},
    };
    for (const Case &c : cases) {
        const ZROrderCheckReport report = ZROrderFundsRiskChecker::check(c.request, {}, c.funds);
        EXPECT_EQ(codes(report), c.codes) << c.name;
    }
    // The checks below go by position: 603 comes first and 602 second, as in the last row of the
    // table.
    const ZROrderCheckReport risk = ZROrderFundsRiskChecker::check(request("us", 1, "1"), {}, crossRisky(live("", "", "")));
    EXPECT_EQ(risk.items[0].message, "本次为跨币种交易，请注意汇率风险");
    EXPECT_EQ(risk.items[1].message, "账户风控等级异常，请谨慎交易");
    EXPECT_EQ(risk.items[1].level, EnZROrderCheckLevel::Warn);
    const ZROrderCheckReport block = ZROrderFundsRiskChecker::check(request("us", 1, "1000"), {}, live("800", "", ""));
    EXPECT_EQ(block.items[0].message, "超过最大可买");
    EXPECT_EQ(block.items[0].level, EnZROrderCheckLevel::Block);
    // The maximum to buy is left empty so that rule 600 cannot block first; the financing warning
    // is then the first item.
    const ZROrderCheckReport financing =
        ZROrderFundsRiskChecker::check(request("us", 1, "300"), {}, live("", "", "200", true));
    EXPECT_EQ(financing.items[0].message, ZROrderCheckResult::text(60254));
}

TEST(FundsRiskChecker, FundsContextFromBidAsk)
{
    ZRBidAskInfo info;
    info.maxQuantityBuy = "800";
    info.maxQuantitySell = "300";
    info.cashQuantityBuy = "500";
    info.lotSize = 100;
    ZROrderFundsContext base;
    base.risk = 3;
    base.margin = true;
    ZROrderRequest hk = request("hk", 1, "100");
    hk.currency = "HKD";
    // The three quantities and the lot come from the bid and ask data, while risk and margin are
    // carried over from the base context.
    ZROrderFundsContext ctx = CZROrderSubmitReminders::fundsContext(hk, info, base);
    EXPECT_TRUE(ctx.available);
    EXPECT_EQ(ctx.maxBuy, "800");
    EXPECT_EQ(ctx.maxSell, "300");
    EXPECT_EQ(ctx.maxBuyCash, "500");
    EXPECT_EQ(ctx.lot, 100);
    EXPECT_EQ(ctx.risk, 3);
    EXPECT_TRUE(ctx.margin);
    EXPECT_EQ(ctx.acctCcy, "HKD");
    EXPECT_FALSE(ctx.crossCcy);
    // The data names no currency yet, so the account currency follows the market: HKD for hk, USD
    // for us, CNH for sh. A USD request on the hk market therefore crosses currencies.
    hk.currency = "USD";
    EXPECT_TRUE(CZROrderSubmitReminders::fundsContext(hk, info, base).crossCcy);
    EXPECT_EQ(CZROrderSubmitReminders::fundsContext(request("us", 1, "1"), info, {}).acctCcy, "USD");
    EXPECT_EQ(CZROrderSubmitReminders::fundsContext(request("sh", 1, "1"), info, {}).acctCcy, "CNH");
    // CNY and RMB name the same money, so this pair must not count as a cross-currency order.
    info.currency = "CNY";
    ZROrderRequest rmb = request("sh", 1, "1");
    rmb.currency = "RMB";
    EXPECT_FALSE(CZROrderSubmitReminders::fundsContext(rmb, info, {}).crossCcy);
    // A cross-currency flag already set in the base survives even though the currencies compared
    // here agree.
    base.crossCcy = true;
    EXPECT_TRUE(CZROrderSubmitReminders::fundsContext(rmb, info, base).crossCcy);
}

TEST(SubmitReminders, PlanAndFinancingKey)
{
    using R = CZROrderSubmitReminders;
    // Of 1000 shares the cash covers 600, so 400 are financed and the financing reminder is due.
    R::Plan plan = R::build(request("hk", 1, "1000"), {}, live("", "", "600", true), "");
    EXPECT_EQ(plan.status, 0);
    EXPECT_EQ(plan.financingQuantity, "400");
    EXPECT_EQ(plan.reminders, std::vector<int32_t>{R::MarginFinancing});
    // Cash for 800 covers all 500 shares: the financed quantity is "0", which is a known result,
    // and only the market order reminder remains.
    plan = R::build(request("hk", 1, "500", 9), {}, live("", "", "800", true), "");
    EXPECT_EQ(plan.financingQuantity, "0");
    EXPECT_EQ(plan.reminders, std::vector<int32_t>{R::MarketOrder});
    // Without a cash quantity the financed part of an hk margin buy cannot be worked out, and the
    // plan reports status 2 instead of assuming a figure.
    ZROrderFundsContext offline;
    offline.margin = true;
    EXPECT_EQ(R::build(request("hk", 1, "1000"), {}, offline, "").status, 2);
    EXPECT_EQ(R::build(request("hk", 1, "1000"), {}, offline, "-1").status, 0); // negative total skips financing
    // A blocking report is looked at before the financing: the same offline context that gave 2
    // above gives 1 here.
    ZROrderCheckReport blocked;
    blocked.add(ZROrderCheckResult::block(600, "x"));
    EXPECT_EQ(R::build(request("hk", 1, "1000"), blocked, offline, "").status, 1);
    // For us the plan leaves the financed quantity empty, and does not write "0".
    EXPECT_EQ(R::build(request("us", 1, "1000"), {}, offline, "").financingQuantity, "");

    // Only whole shares covered by cash count: 600.7 is taken as 600, leaving 400. Rounding it to
    // 601 would give 399.
    EXPECT_EQ(R::financingQuantity("1000", "600.7"), "400");
    // A negative cash quantity counts as zero, so 100 are financed and not 105.
    EXPECT_EQ(R::financingQuantity("100", "-5"), "100");
    EXPECT_EQ(R::financingQuantity("100", "600"), "0");
    // No value is returned when the total is fractional or zero, or when the cash is unknown.
    // Callers must keep this apart from "0", which means nothing is financed.
    EXPECT_FALSE(R::financingQuantity("10.5", "1"));
    EXPECT_FALSE(R::financingQuantity("0", "1"));
    EXPECT_FALSE(R::financingQuantity("100", ""));

    ZROrderRequest us = request("us", 1, "10.50");
    // Unlike the whole-share calculation above, the key of a us order keeps fractions: 10.50 less
    // 3 is 7.5, written without the trailing zero so that equal amounts give equal keys.
    EXPECT_EQ(R::financingKey(us, live("", "", "3", true)), "7.5");
    EXPECT_EQ(R::financingKey(us, live("", "", "20", true)), "0");
    EXPECT_EQ(R::financingKey(us, live("", "", "-2", true)), "10.5");
    // On a margin account unknown cash gives no key at all, whereas an account without margin
    // gives "0" because nothing can be financed.
    EXPECT_FALSE(R::financingKey(us, live("", "", "", true)));
    EXPECT_EQ(R::financingKey(us, live("", "", "3", false)), "0");
    EXPECT_EQ(R::financingKey(request("hk", 1, "1000"), live("", "", "600", true)), "400");
    EXPECT_FALSE(R::financingKey(request("hk", 1, "1000"), offline));
}

TEST(SubmitReminders, AcknowledgedWarningsComeBackWhenTheyChange)
{
    using R = CZROrderSubmitReminders;
    ZROrderRequest r = request("hk", 1, "1000");
    ZROrderFundsContext funds = live("", "", "600", true);
    ZROrderCheckReport report;
    report.add(ZROrderCheckResult::warn(603, "cross"));
    report.add(ZROrderCheckResult::warn(604, "margin"));
    EXPECT_EQ(codes(R::pendingWarnings(r, report, funds)), (std::vector<int32_t>{603, 604}));
    // Writes into the request itself: the accepted warnings, and the financed quantity 1000 - 600
    // = 400 to which the acceptance of 604 is tied.
    R::acknowledgeWarnings(r, report, funds);
    EXPECT_EQ(r.acceptedFinancingKey, "400");
    EXPECT_TRUE(R::pendingWarnings(r, report, funds).items.empty());

    // A changed financed quantity brings 604 back; 603 stays accepted.
    r.quantity = "1200";
    // Now 1200 - 600 = 600 are financed, which no longer equals the accepted key "400".
    EXPECT_EQ(codes(R::pendingWarnings(r, report, funds)), std::vector<int32_t>{604});
    // A changed text brings a warning back; acknowledging updates the entry in place.
    ZROrderCheckReport changed;
    changed.add(ZROrderCheckResult::warn(603, "cross again"));
    EXPECT_EQ(codes(R::pendingWarnings(r, changed, funds)), std::vector<int32_t>{603});
    R::acknowledgeWarnings(r, changed, funds);
    // Acknowledging 603 again must not append a second entry, since the list would then hold both
    // the old text and the new one.
    ASSERT_EQ(r.acceptedWarnings.size(), 1u);
    EXPECT_EQ(r.acceptedWarnings[0].message, "cross again");

    // A blocking report is returned whole and records nothing.
    ZROrderCheckReport blocked = report;
    blocked.add(ZROrderCheckResult::block(600, "max"));
    // All three items come back, including warnings, because a blocked order cannot go ahead by
    // confirming part of the report.
    EXPECT_EQ(R::pendingWarnings(r, blocked, funds).items.size(), 3u);
    // A new request is needed here, as the earlier one already carries accepted entries and a key.
    ZROrderRequest fresh = request("hk", 1, "1000");
    R::acknowledgeWarnings(fresh, blocked, funds);
    EXPECT_TRUE(fresh.acceptedWarnings.empty());
    EXPECT_TRUE(fresh.acceptedFinancingKey.empty());
}

TEST(PreviewFees, ParametersTable)
{
    ZROrderRequest market = request("us", 1, "10", 9);
    // A market order may go without a price; the parameter is then sent as an empty text and does
    // not lead to a refusal.
    market.price = "";
    QJsonObject p = CZROrderPreviewFees::parameters(market);
    EXPECT_EQ(p.value("price").toString(), "");
    EXPECT_EQ(p.value("quantity").toString(), "10");
    // The fallback -1 tells a missing key from one that is present with the value 0.
    EXPECT_EQ(p.value("timeInForce").toInt(-1), 0);

    // The comma is a thousands separator here and is removed from the quantity, while the price
    // text is passed on as written, trailing zero included.
    ZROrderRequest limit = request("us", 2, "1,000", 3);
    limit.price = "12.50";
    limit.timeInForce = 4;
    p = CZROrderPreviewFees::parameters(limit);
    EXPECT_EQ(p.value("quantity").toString(), "1000");
    EXPECT_EQ(p.value("price").toString(), "12.50");
    EXPECT_EQ(p.value("timeInForce").toInt(), 4);
    EXPECT_EQ(p.value("direction").toInt(), 2);

    // An empty object means that no preview can be asked for. A limit order needs a positive
    // price, so "0" is refused.
    limit.price = "0";
    EXPECT_TRUE(CZROrderPreviewFees::parameters(limit).isEmpty());
    // The market code is matched in lower case, so "HK" is refused while "hk" in the last check
    // passes. Each refusal differs from that accepted request in a single field.
    EXPECT_TRUE(CZROrderPreviewFees::parameters(request("HK", 1, "100")).isEmpty());
    EXPECT_TRUE(CZROrderPreviewFees::parameters(request("sh", 1, "100")).isEmpty());
    EXPECT_TRUE(CZROrderPreviewFees::parameters(request("hk", 0, "100")).isEmpty());
    EXPECT_TRUE(CZROrderPreviewFees::parameters(request("hk", 1, "-1")).isEmpty());
    EXPECT_FALSE(CZROrderPreviewFees::parameters(request("hk", 1, "100")).isEmpty());
}

TEST(PreviewFees, FeeLinesUsRowsAndCoupon)
{
    ZROrderFeePreview fees;
    fees.commissionCharge = "5";
    fees.platformFee = "0.125";
    fees.TAF = "0.01";
    fees.others = "0.5";
    fees.clearingFee = "-1";
    fees.stampFee = "9";
    fees.total = "abc";
    // Amounts are padded to at least two decimals but not shortened: "5" becomes "5.00" and
    // "0.125" stays. Negative or unreadable figures give an empty line.
    CZROrderPreviewFees::Values us = CZROrderPreviewFees::calculate("us", fees, std::nullopt);
    EXPECT_EQ(us.usFeeRows, (std::vector<int32_t>{1, 2, 3})); // clearing row kept though its line is empty
    EXPECT_EQ(us.TAF, "0.01");
    EXPECT_EQ(us.others, "0.50");
    EXPECT_EQ(us.clearingFee, "");
    EXPECT_EQ(us.commissionCharge, "5.00");
    EXPECT_EQ(us.platformFee, "0.125");
    EXPECT_EQ(us.stampFee, ""); // Hong Kong only
    EXPECT_EQ(us.total, "");
    EXPECT_FALSE(us.couponApplies);

    // Types 1 and 2 with a second number of 1 or 3 apply; the same types with 2 do not, and
    // neither does type 3.
    const CZROrderPreviewFees::Values hk = CZROrderPreviewFees::calculate("hk", fees, ZRNoloadCouponItem{2, 3});
    EXPECT_EQ(hk.stampFee, "9.00");
    EXPECT_TRUE(hk.usFeeRows.empty());
    EXPECT_TRUE(hk.couponApplies);
    EXPECT_TRUE(hk.couponIsType2);
    EXPECT_FALSE(CZROrderPreviewFees::calculate("hk", fees, ZRNoloadCouponItem{1, 2}).couponApplies);
    EXPECT_FALSE(CZROrderPreviewFees::calculate("hk", fees, ZRNoloadCouponItem{3, 1}).couponApplies);
    const CZROrderPreviewFees::Values type1 = CZROrderPreviewFees::calculate("hk", fees, ZRNoloadCouponItem{1, 1});
    EXPECT_TRUE(type1.couponApplies);
    EXPECT_FALSE(type1.couponIsType2);
    // Without a commission there is nothing for the coupon to act on, so it no longer applies
    // although it is the same coupon as before.
    fees.commissionCharge.clear();
    EXPECT_FALSE(CZROrderPreviewFees::calculate("hk", fees, ZRNoloadCouponItem{2, 3}).couponApplies);
    EXPECT_TRUE(CZROrderPreviewFees::calculate("HK", fees, ZRNoloadCouponItem{2, 3}).platformFee.empty());

    // Zero is judged by value, so "-0" and "0.000" count. An empty or unreadable text is not zero:
    // an unknown fee must not pass for a free one.
    for (const char *zero : {"0", "0.000", "-0", "0.00"})
        EXPECT_TRUE(CZROrderPreviewFees::isZeroAmount(zero)) << zero;
    for (const char *other : {"", "abc", "0.01", "-1"})
        EXPECT_FALSE(CZROrderPreviewFees::isZeroAmount(other)) << other;
}

// A fee the coupon strikes is no part of the estimated total: a rebated
// commission is charged first, so the gateway counts it and it is taken out;
// a waived one the gateway leaves out itself.
TEST(PreviewFees, TotalLeavesOutTheStruckCommission)
{
    // A rebate is subtracted exactly: 2.00 - 0.99 = 1.01, and 2.125 - 0.125 = 2.000 with its third
    // decimal kept. If the commission exceeds the total, as with 18.00 against 15.00, the total
    // stays as it is and does not turn negative; when both are equal it becomes 0.00.
    const struct
    {
        const char *name;
        std::optional<ZRNoloadCouponItem> coupon;
        const char *commission;
        const char *total;
        const char *shown;
    } cases[] = {
        {"no coupon", std::nullopt, "0.99", "2.00", "2.00"},
        {"rebate", ZRNoloadCouponItem{2, 3}, "0.99", "2.00", "1.01"},
        {"rebate of a fraction of a cent", ZRNoloadCouponItem{2, 1}, "0.125", "2.125", "2.000"},
        {"rebate the total did not count", ZRNoloadCouponItem{2, 1}, "18.00", "15.00", "15.00"},
        {"rebate of a whole total", ZRNoloadCouponItem{2, 1}, "3.00", "3.00", "0.00"},
        {"waived", ZRNoloadCouponItem{1, 1}, "0.99", "1.01", "1.01"},
        {"no coupon for this range", ZRNoloadCouponItem{2, 2}, "0.99", "2.00", "2.00"},
        {"no total", ZRNoloadCouponItem{2, 3}, "0.99", "", ""},
    };
    for (const auto &c : cases) {
        ZROrderFeePreview fees;
        fees.commissionCharge = c.commission;
        fees.platformFee = "1.00";
        fees.total = c.total;
        for (const char *market : {"us", "hk"})
            EXPECT_EQ(CZROrderPreviewFees::calculate(market, fees, c.coupon).total, c.shown) << c.name << " " << market;
    }
}

} // namespace
