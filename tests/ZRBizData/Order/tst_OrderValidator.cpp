// The parameter checks over a table of requests: each gives its exact code
// sequence, warnings never stop the run and the first block ends it.
#include "ZRBizData/Order/ZROrderValidator.h"
#include "ZRBizData/Order/ZRPriceSpread.h"

#include "common/ZRTestLogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The valid starting point of the table: 200 is two lots of 100 and 10.02 lies on the 0.010 tick.
// It must raise no finding with the context below, or every case that starts from it would report
// an extra code.
ZROrderRequest hkRequest()
{
    ZROrderRequest r;
    r.stockCode = "00700";
    r.marketCode = "hk";
    r.currency = "HKD";
    r.orderType = 3;
    r.direction = 1;
    r.price = "10.02";
    r.quantity = "200";
    return r;
}

// Spread code 1 selects the tick table used when no explicit step is given. The quote flag has to
// be set for the tick and session checks to run.
ZROrderMarketContext hkContext()
{
    ZROrderMarketContext c;
    c.hasQuote = true;
    c.marketCode = "hk";
    c.spreadCode = 1;
    c.lotSize = 100;
    return c;
}

struct Case
{
    const char *label;
    // Edits the baseline request and context in place, so a case states just what differs from a
    // valid hk order.
    std::function<void(ZROrderRequest &, ZROrderMarketContext &)> change;
    std::vector<int32_t> codes;
    std::string lastMessage; // checked when not empty
};

// The test language pack writes each id's text as "文<id>".
std::string tr(unsigned int id)
{
    return "文" + std::to_string(id);
}

// Turns both baselines into a valid us order. It overwrites price and quantity, so a case must
// call it before setting its own values.
void us(ZROrderRequest &r, ZROrderMarketContext &c)
{
    r.stockCode = "AAPL";
    r.marketCode = "us";
    r.currency = "USD";
    r.price = "150.25";
    r.quantity = "3";
    c.marketCode = "us";
    c.lotSize = 1;
    c.spreadCode = 0;
}

class OrderValidator : public ::testing::Test
{
protected:
    // The spread tables are shared by the whole process; without clearing them a table set by one
    // test would change the ticks in the next.
    void SetUp() override { ZRPriceSpread::clearSpreadTables(); }
};

TEST_F(OrderValidator, RequestTable)
{
    const std::vector<Case> cases = {
        {"a valid hk limit order", [](auto &, auto &) {}, {}, ""},
        {"empty request", [](auto &r, auto &) { r = ZROrderRequest(); }, {200}, "请填写证券代码"},
        {"unsupported market", [](auto &r, auto &) { r.marketCode = "jp"; }, {201}, "暂不支持该市场"},
        {"mainland alias unresolved",
         [](auto &r, auto &) {
             // The alias "cn" is resolved through the stock code: 600000 leads to sh, but 500001
             // leads to no market and is refused with the same code as an unsupported one, under a
             // different text.
             r.marketCode = "cn";
             r.stockCode = "500001";
         },
         {201},
         "无法识别该市场，请重新选择市场"},
        {"mainland alias resolved, tick from sh",
         [](auto &r, auto &c) {
             // The alias is accepted in upper case too. The price is half a tick off 0.01, so the
             // only finding is the warning.
             r.marketCode = "CN";
             r.stockCode = "600000";
             r.price = "10.005";
             c.marketCode = "cn";
         },
         {402},
         "委托价必须为最小变动单位的整数倍（当前最小变动单位 0.01，您的报价 10.005）"},
        {"no currency", [](auto &r, auto &) { r.currency.clear(); }, {202}, "请选择币种"},
        {"hk type 6", [](auto &r, auto &) { r.orderType = 6; }, {203}, "暂不支持该订单类型"},
        {"us enhanced limit",
         [](auto &r, auto &c) {
             us(r, c);
             r.orderType = 4;
         },
         {203},
         ""},
        {"direction 3", [](auto &r, auto &) { r.direction = 3; }, {204}, "买卖方向不正确"},
        {"no quantity, no price", [](auto &r, auto &) { r.quantity.clear(); r.price.clear(); }, {300}, "请填写委托数量"},
        {"negative quantity", [](auto &r, auto &) { r.quantity = "-100"; }, {301}, "委托数量必须为正数"},
        {"zero quantity", [](auto &r, auto &) { r.quantity = "0"; }, {301}, ""},
        {"hk quantity 100.50", [](auto &r, auto &) { r.quantity = "100.50"; }, {302}, "委托数量必须为整数"},
        {"hk quantity 100.00 with lot 100", [](auto &r, auto &) { r.quantity = "100.00"; }, {}, ""},
        {"hk quantity off the lot", [](auto &r, auto &) { r.quantity = "150"; }, {303}, tr(60258)},
        {"sh quantity off the lot",
         [](auto &r, auto &c) {
             r.marketCode = "sh";
             r.stockCode = "600000";
             r.quantity = "150";
             r.price = "10.00";
             c.marketCode = "sh";
         },
         {303},
         "委托数量必须为每手股数的整数倍"},
        {"unknown lot size", [](auto &r, auto &c) { r.quantity = "7"; c.lotSize = 0; }, {}, ""},
        {"us fractional with six decimals",
         [](auto &r, auto &c) {
             // Too many decimals and too many integer digits share code 304; the message alone
             // tells them apart.
             us(r, c);
             r.quantity = "0.123456";
         },
         {304},
         tr(60236)},
        {"us nine integer digits",
         [](auto &r, auto &c) {
             us(r, c);
             r.quantity = "123456789";
         },
         {304},
         tr(60257)},
        {"us eight integer digits and a half",
         [](auto &r, auto &c) {
             // The limit of eight digits applies to the integer part only, so a fraction after
             // eight digits still passes.
             us(r, c);
             r.quantity = "12345678.5";
         },
         {},
         ""},
        {"hk limit 10.015 off the tick, then hk period",
         [](auto &r, auto &) {
             // 10.015 is 1001.5 ticks of 0.010, which only warns; the run goes on and the period,
             // allowed for us alone, then blocks.
             r.price = "10.015";
             r.timeInForce = 2;
         },
         {402, 500},
         "仅美股支持指定交易时段"},
        {"hk limit without price", [](auto &r, auto &) { r.price.clear(); }, {400}, "限价单请填写委托价"},
        {"hk limit at zero", [](auto &r, auto &) { r.price = "0"; }, {401}, "委托价必须为正数"},
        {"hk market order without price",
         [](auto &r, auto &) {
             r.orderType = 9;
             r.price.clear();
         },
         {},
         ""},
        {"us period 1",
         [](auto &r, auto &c) {
             us(r, c);
             r.timeInForce = 1;
         },
         {505},
         tr(60237)},
        {"us market order with period 2",
         [](auto &r, auto &c) {
             us(r, c);
             r.orderType = 9;
             r.timeInForce = 2;
         },
         {505},
         ""},
        {"us negative period",
         [](auto &r, auto &c) {
             us(r, c);
             r.timeInForce = -4;
         },
         {505},
         ""},
        {"us overnight period", [](auto &r, auto &c) { us(r, c); r.timeInForce = 4; }, {}, ""},
        {"us price off the cent",
         [](auto &r, auto &c) {
             us(r, c);
             r.price = "150.255";
         },
         {402},
         "委托价必须为最小变动单位的整数倍（当前最小变动单位 0.01，您的报价 150.255）"},
        {"explicit tick from the context", [](auto &r, auto &c) { c.priceStep = "0.05"; }, {402}, ""},
        {"not tradable now, default note", [](auto &, auto &c) { c.tradableNow = false; }, {501},
         "当前非可交易时段，委托可能无法撮合"},
        {"two warnings",
         [](auto &r, auto &c) {
             // Neither finding blocks, so both are reported. The context's own note replaces the
             // default text of 501.
             r.price = "10.015";
             c.tradableNow = false;
             c.untradableNote = "休市中";
         },
         {402, 501},
         "休市中"},
        {"a block after a warning stops the run",
         [](auto &r, auto &c) {
             // The period blocks before the session check is reached, so 501 is missing although
             // the market is closed.
             r.price = "10.015";
             r.timeInForce = 5;
             c.tradableNow = false;
         },
         {402, 500},
         ""},
        {"no quote: no tick or session warnings",
         [](auto &r, auto &c) {
             // The price is off the tick and the session is closed, yet neither is reported: both
             // checks rely on the quote.
             r.price = "10.015";
             c.hasQuote = false;
             c.tradableNow = false;
         },
         {},
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case, because the change function modifies them and nothing may
        // carry over.
        ZROrderRequest request = hkRequest();
        ZROrderMarketContext context = hkContext();
        c.change(request, context);
        const ZROrderCheckReport report = ZROrderValidator::validate(request, context);
        std::vector<int32_t> codes;
        for (const ZROrderCheckResult &item : report.items)
            codes.push_back(item.checkCode);
        EXPECT_EQ(codes, c.codes);
        // The last item can be read only if there is one; a missing item has already failed the
        // comparison of codes above.
        if (!c.lastMessage.empty() && !report.items.empty()) {
            EXPECT_EQ(report.items.back().message, c.lastMessage);
        }
        // Only the last entry may block.
        for (size_t i = 0; i + 1 < report.items.size(); ++i)
            EXPECT_EQ(report.items[i].level, EnZROrderCheckLevel::Warn);
        for (const ZROrderCheckResult &item : report.items) {
            // Price off the tick and closed session are the only warnings in the table; every
            // other code must block.
            const bool warning = item.checkCode == 402 || item.checkCode == 501;
            EXPECT_EQ(item.level, warning ? EnZROrderCheckLevel::Warn : EnZROrderCheckLevel::Block);
        }
    }
}

TEST_F(OrderValidator, LogsTheRuleAndWhereItStopped)
{
    // The capture has to exist before the validator runs. It is kept for both runs below.
    ZRTestLogCapture log;
    ZROrderValidator::validate(ZROrderRequest(), ZROrderMarketContext());
    EXPECT_TRUE(log.contains("[order] rule StockCode: empty stockCode (mkt=)")) << log.dump();
    EXPECT_TRUE(log.contains("[order] param rule#0 BLOCK checkCode=200 stockCode= mkt= type=0 dir=0 price='' qty=''"))
        << log.dump();
    // Rules are numbered from 0, so a block at rule 0 leaves 13 of the 14 unrun.
    EXPECT_TRUE(log.contains("[order] param check stopped at rule#0: 13 of 14 rule(s) skipped")) << log.dump();

    ZROrderRequest r = hkRequest();
    r.price = "10.015";
    ZROrderValidator::validate(r, hkContext());
    EXPECT_TRUE(log.contains("[order] rule PriceStepMultiple: price='10.015' not multiple of step='0.010' (mkt=hk, code=1)"))
        << log.dump();
    // Here the finding is a warning, so the line gives its level as WARN and the run is not
    // stopped by it.
    EXPECT_TRUE(log.contains("[order] param rule#11 WARN checkCode=402 stockCode=00700 mkt=hk type=3 dir=1"))
        << log.dump();
}

TEST_F(OrderValidator, PriceStepFor)
{
    ZROrderRequest r = hkRequest();
    ZROrderMarketContext c = hkContext();
    // The step keeps the table's spelling with three decimals, so compare it as text only with
    // that in mind.
    EXPECT_EQ(ZROrderValidator::priceStepFor(r, c), "0.010");
    // An explicit step in the context goes before the table. It has to be cleared again below, or
    // it would hide the results that follow.
    c.priceStep = "0.5";
    EXPECT_EQ(ZROrderValidator::priceStepFor(r, c), "0.5");
    c.priceStep.clear();
    // A price that is not positive has no band, and an empty step means there is no tick to check.
    r.price = "-1";
    EXPECT_EQ(ZROrderValidator::priceStepFor(r, c), "");
    r.price = "0.001"; // below every band: still a band of the table
    EXPECT_EQ(ZROrderValidator::priceStepFor(r, c), "0.001");
    // The price is valid again, so the order type alone explains the empty step; type 3 is then
    // restored to test the missing quote by itself.
    r.price = "10";
    r.orderType = 2;
    EXPECT_EQ(ZROrderValidator::priceStepFor(r, c), "");
    r.orderType = 3;
    c.hasQuote = false;
    EXPECT_EQ(ZROrderValidator::priceStepFor(r, c), "");
    // A market that resolves to nothing keeps the context's code; an empty
    // table matches nothing, so there is no tick to check.
    c.hasQuote = true;
    c.marketCode = "jp";
    c.spreadCode = 9;
    // The price 250 lies in the gap between the bands 100 to 200 and 300 to 400, so no step is
    // found and no neighbouring band is borrowed.
    ZRPriceSpread::setSpreadTable(9, {{"100", "200", "1"}, {"300", "400", "2"}});
    r.marketCode = "jp";
    r.price = "250";
    EXPECT_EQ(ZROrderValidator::priceStepFor(r, c), "");
    // The clearing in SetUp covers this fixture only; tests of other fixtures in the same program
    // would still see table 9.
    ZRPriceSpread::clearSpreadTables();
}

} // namespace
