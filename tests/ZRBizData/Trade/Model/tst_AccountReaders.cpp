/*
 * Feeds small JSON literals to the account readers and checks the structs they return. A shared
 * helper turns each literal into a JSON object and fails the test if nothing was parsed, so a typo
 * cannot pass as missing data. The cases cover which source wins when several carry a figure, how
 * numbers become text without losing digits, and what is left when a value is absent or has the
 * wrong type. The tests share no state and can run in any order.
 */
#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZRAccountStatistics.h"
#include "ZRBizData/Trade/Model/ZRAssetSummary.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRBizData/Trade/Model/ZRCashFlow.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Malformed JSON gives a null document whose object is empty. The readers would then return
// defaults, and cases expecting empty fields would pass for the wrong reason. The check also means
// that a literal of {} cannot go through this helper.
QJsonObject parse(const char *json)
{
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    EXPECT_FALSE(o.isEmpty()) << json;
    return o;
}

TEST(AccountReaders, AssetSummaryTakesItsFiguresFromTheFirstFilledSource)
{
    struct Case
    {
        const char *json;
        const char *totalHKD;
        const char *todayPlHKD;
        const char *todayPct;
        int accountType;
    };
    const Case cases[] = {
        // "assetsSummary" wins over "summary" and the top level.
        {R"({"accountType": 2, "assetsSummary": {"totalAssets": {"HKD": "1"}, "todayProfitLoss": {"HKD": "5"}},
             "summary": {"totalAssets": {"HKD": "2"}}, "totalAssets": {"HKD": "3"}})", "1", "5", "", 2},
        // An empty "assetsSummary" gives way to "summary".
        {R"({"assetsSummary": {}, "summary": {"totalAssets": {"HKD": "2"}}, "totalAssets": {"HKD": "3"}})", "2", "",
         "", 0},
        // Neither: the top level itself.
        {R"({"totalAssets": {"HKD": 1234567.5}, "todayProfitLoss": {"HKD": "-7.25"}})", "1234567.5", "-7.25", "", 0},
        // The breakdown's "universal" entry gives the day's figures...
        {R"({"assetsSummary": {"totalAssets": {"HKD": "1"}, "todayProfitLoss": {"HKD": "5"}},
             "assetsBreakdown": {"universal": {"todayProfitLoss": {"HKD": "9"}, "todayProfitLossPercentage": 0.125},
                                 "option": {"todayProfitLoss": {"HKD": "8"}}}})", "1", "9", "0.125", 0},
        // ... the "option" entry when "universal" is empty ...
        {R"({"assetsSummary": {"totalAssets": {"HKD": "1"}},
             "assetsBreakdown": {"universal": {}, "option": {"todayProfitLoss": {"HKD": "8"},
                                                           "todayProfitLossPercentage": "1.5"}}})", "1", "8", "1.5",
         0},
        // ... and an entry without them falls back to the source's amounts.
        {R"({"assetsSummary": {"todayProfitLoss": {"HKD": "5"}},
             "assetsBreakdown": {"universal": {"todayProfitLossPercentage": "2"}}})", "", "5", "2", 0},
    };
    // The trace adds the JSON text to each failure message, since all rows fail on the same source
    // lines.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const ZRAssetSummary s = zrReadAssetSummary(parse(c.json));
        EXPECT_EQ(s.totalAssets.HKD, c.totalHKD);
        EXPECT_EQ(s.todayProfitLoss.HKD, c.todayPlHKD);
        EXPECT_EQ(s.todayProfitLossPercentage, c.todayPct);
        EXPECT_EQ(s.accountType, c.accountType);
    }
    // With no known key, each amount stays empty, including those nested in the breakdown. The
    // unrelated key "x" is there because parse() rejects an empty object.
    const ZRAssetSummary bare = zrReadAssetSummary(parse(R"({"x": 1})"));
    EXPECT_TRUE(bare.totalAssets.isEmpty());
    EXPECT_TRUE(bare.breakdown.universal.totalAssets.isEmpty());
}

TEST(AccountReaders, CurrencyAmountsAreEmptyOnlyWithoutAnyText)
{
    // An unknown currency code is ignored, and neither null nor an object yields text, so both
    // results count as empty.
    EXPECT_TRUE(zrReadCurrencyAmounts(parse(R"({"XYZ": "1"})")).isEmpty());
    EXPECT_TRUE(zrReadCurrencyAmounts(parse(R"({"HKD": null, "USD": {}})")).isEmpty());
    // Emptiness is about text, not value: "0" and the number 0 both give a non-empty string, so a
    // zero balance stays distinct from a missing one.
    EXPECT_FALSE(zrReadCurrencyAmounts(parse(R"({"AED": "0"})")).isEmpty());
    EXPECT_FALSE(zrReadCurrencyAmounts(parse(R"({"CNH": 0})")).isEmpty());
    // Large numbers are written out in full: 1e21 becomes a 1 followed by 21 zeros, with no
    // exponent.
    EXPECT_EQ(zrReadTotalAssets(parse(R"({"totalAssets": {"USD": 1e21}})")).totalAssets.USD,
              "1000000000000000000000");
}

TEST(AccountReaders, AssetsDetailRiskStatusFallsBackToTheAssetDetail)
{
    // A riskStatus of 0 in the summary counts as unset, so 2 is taken from "assetDetail". The
    // numeric subAccountId 77 is turned into text.
    const ZRAssetsDetail fallback = zrReadAssetsDetail(
        parse(R"({"assetsSummary": {"riskStatus": 0}, "assetDetail": {"riskStatus": 2}, "subAccountId": 77})"));
    EXPECT_EQ(fallback.summary.riskStatus, 2);
    EXPECT_EQ(fallback.subAccountId, "77");
    // A nonzero summary value stands: 3 is kept although the asset detail says 2.
    EXPECT_EQ(zrReadAssetsDetail(parse(R"({"assetsSummary": {"riskStatus": 3}, "assetDetail": {"riskStatus": 2}})"))
                  .summary.riskStatus,
              3);
    // An array element that is not an object still yields a default entry. The 5 between two
    // holdings becomes an item with an empty stockCode, so "09988" stays at index 2; the 3 in
    // cashCurrencyList is treated alike.
    const ZRAssetsDetail d = zrReadAssetsDetail(parse(R"({"positions": {"HK": {"holdings": [
        {"stockCode": "00700", "price": 385.2}, 5, {"stockCode": "09988"}], "marketValue": 1234567.5}},
        "assetsSummary": {"hasCompleteRecord": "true", "hasRefuseRecord": true, "cashCurrencyList": [3, {"currency": "HKD", "totalCash": 0.1}]}})"));
    // A fatal check, because the lines below index into the vector and would read out of bounds if
    // it were shorter.
    ASSERT_EQ(d.positions.groupHK.holdings.size(), 3u);
    EXPECT_EQ(d.positions.groupHK.holdings[0].price, "385.2");
    EXPECT_EQ(d.positions.groupHK.holdings[1].stockCode, "");
    EXPECT_EQ(d.positions.groupHK.holdings[2].stockCode, "09988");
    EXPECT_EQ(d.positions.groupHK.marketValue, "1234567.5");
    EXPECT_TRUE(d.positions.groupUS.holdings.empty());
    EXPECT_FALSE(d.summary.hasCompleteRecord) << "only the JSON literal true";
    EXPECT_TRUE(d.summary.hasRefuseRecord);
    ASSERT_EQ(d.summary.cashCurrencyList.size(), 2u);
    EXPECT_EQ(d.summary.cashCurrencyList[0].currency, "");
    EXPECT_EQ(d.summary.cashCurrencyList[1].totalCash, "0.1");
    // A missing translation stays empty and is not filled from another language.
    const ZRCurrencyItem item = zrReadCurrencyItem(parse(R"({"currency": "HKD", "desc": {"en": "HK Dollar", "zhTc": "港幣"}})"));
    EXPECT_EQ(item.desc.en, "HK Dollar");
    EXPECT_EQ(item.desc.zhCn, "");
}

TEST(AccountReaders, HoldingPercentageTakesTheFirstNumber)
{
    struct Case
    {
        const char *json;
        const char *percentage;
    };
    // Keys are tried in the order holdingPlPercentage, unrealizedPlPercentage,
    // profitLossPercentage, and text that is not a number is passed over. In row two, " 1,234.5 "
    // is trimmed and loses its comma to give "1234.5". In row three, "" and "n/a" are skipped, so
    // the number -3.25 is used. With no number at all the result is empty.
    const Case cases[] = {
        {R"({"holdingPlPercentage": "--", "unrealizedPlPercentage": "12.5"})", "12.5"},
        {R"({"holdingPlPercentage": " 1,234.5 "})", "1234.5"},
        {R"({"holdingPlPercentage": "", "unrealizedPlPercentage": "n/a", "profitLossPercentage": -3.25})", "-3.25"},
        {R"({"holdingPlPercentage": "abc", "unrealizedPlPercentage": null})", ""},
        {R"({"other": 1})", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(zrReadHoldPosition(parse(c.json)).holdingPlPercentage, c.percentage);
    }
    // Lending its value to holdingPlPercentage leaves the unrealized field itself filled.
    EXPECT_EQ(zrReadHoldPosition(parse(cases[0].json)).unrealizedPlPercentage, "12.5");
}

TEST(AccountReaders, MoneyFieldsKeepEveryDigit)
{
    // Numbers are written as plain decimals, so 0.0000001 shows no exponent and -0.0 loses its
    // sign. Text keeps its own digits, so "385.200" retains its trailing zeros, but surrounding
    // spaces are trimmed. The flags accept only a JSON true: buyAble given as 1 reads as false.
    const ZRHoldPosition h = zrReadHoldPosition(parse(R"({"cost": 1234567.5, "price": 0.0000001,
        "marketValue": 98765432.125, "closePrice": "385.200", "quantity": -0.0, "quantityAvail": 0.5,
        "maintenanceMargin": " 12.5 ", "positionRatio": 0.1234567, "buyAble": 1, "sellAble": true})"));
    EXPECT_EQ(h.cost, "1234567.5");
    EXPECT_EQ(h.price, "0.0000001");
    EXPECT_EQ(h.marketValue, "98765432.125");
    EXPECT_EQ(h.closePrice, "385.200");
    EXPECT_EQ(h.quantity, "0");
    EXPECT_EQ(h.quantityAvail, "0.5");
    EXPECT_EQ(h.maintenanceMargin, "12.5");
    EXPECT_EQ(h.positionRatio, "0.1234567");
    EXPECT_FALSE(h.buyAble);
    EXPECT_TRUE(h.sellAble);

    // The orderId is above 2^53, so passing it through a double would round it to
    // 8800000000000000000 and lose the final 4.
    const ZRAccountOrder w = zrReadAccountOrder(
        parse(R"({"applyPrice": 1234567.5, "applyQuantity": 1.5, "submitTime": 1700, "orderId": 8800000000000000004})"));
    EXPECT_EQ(w.applyPrice, "1234567.5");
    EXPECT_EQ(w.applyQuantity, "1.5");
    EXPECT_EQ(w.submitTime, "1700");
    EXPECT_EQ(w.orderId, "8800000000000000004");

    // This flowId is 2^53 + 1, the first positive integer a double cannot hold; through a double
    // it would end in 992.
    const ZRCashFlowItem f = zrReadCashFlowItem(parse(R"({"amount": 1234567.5, "flowId": 9007199254740993})"));
    EXPECT_EQ(f.amount, "1234567.5");
    EXPECT_EQ(f.flowId, 9007199254740993LL);
    EXPECT_EQ(f.flowType, 0) << "the reader sets the flow type, 0 when missing";
    // A default-built item starts at 1, so the 0 above shows that the reader overwrites the member
    // even when the key is missing.
    EXPECT_EQ(ZRCashFlowItem{}.flowType, 1);

    // A fractional count given as a number is cut to 12, not rounded to 13, while the same figure
    // as text gives 0.
    const ZRTodayStatistics t = zrReadTodayStatistics(parse(R"({"todayFilledAmount": 1234567.5, "todayFilledOrderCount": 12.7})"));
    EXPECT_EQ(t.todayFilledAmount, "1234567.5");
    EXPECT_EQ(t.todayFilledOrderCount, 12);
    EXPECT_EQ(zrReadTodayStatistics(parse(R"({"todayFilledOrderCount": "12.7"})")).todayFilledOrderCount, 0);
}

TEST(AccountReaders, CombinationsAndFlowTypesNestToAnyDepth)
{
    // Each level is read by the same rules as its parent. "positions" given as a string yields an
    // empty list, whereas the array [7] yields one default item.
    const ZRComboHold c = zrReadComboHold(parse(R"({"name": "spread", "subList": [
        {"stockCode": "A", "subList": [{"stockCode": "A1", "subList": [{"stockCode": "A11"}]}]},
        {"stockCode": "B", "positions": [7]}], "positions": "x"})"));
    ASSERT_EQ(c.subList.size(), 2u);
    EXPECT_EQ(c.subList[0].subList[0].subList[0].stockCode, "A11");
    ASSERT_EQ(c.subList[1].positions.size(), 1u);
    EXPECT_EQ(c.subList[1].positions[0].stockCode, "");
    EXPECT_TRUE(c.positions.empty());

    // Ids may be text or numbers at each level. The 5 in multiCurrencyList becomes an empty
    // string, so "USD" keeps its index.
    const ZRCashFlowTypeListResult t = zrReadCashFlowTypeListResult(parse(R"({"flowTypeList": [
        {"flowTypeId": "3", "flowTypeNameCn": "交易", "subFlowTypeList": [{"flowTypeId": 31,
         "subFlowTypeList": [{"flowTypeId": 311}]}]}], "multiCurrencyList": ["HKD", 5, "USD"]})"));
    ASSERT_EQ(t.flowTypeList.size(), 1u);
    EXPECT_EQ(t.flowTypeList[0].flowTypeId, 3);
    EXPECT_EQ(t.flowTypeList[0].subFlowTypeList[0].subFlowTypeList[0].flowTypeId, 311);
    EXPECT_EQ(t.multiCurrencyList, (std::vector<std::string>{"HKD", "", "USD"}));

    // The empty object counts as a third flow, and the stray 4 becomes a record with an empty
    // list.
    const ZRCashFlowResult flow = zrReadCashFlowResult(parse(R"({"records": [{"date": "2024-06-28",
        "list": [{"flowType": 1}, {"flowType": 2}, {}]}, 4]})"));
    ASSERT_EQ(flow.records.size(), 2u);
    EXPECT_EQ(flow.records[0].list.size(), 3u);
    EXPECT_TRUE(flow.records[1].list.empty());
}

TEST(AccountReaders, TrendAndCountsKeepTheServersNumbers)
{
    // The total and selectedIndex are passed on as sent, not derived from or clamped to the
    // records: index 29 survives with only three entries. Code that uses it as a subscript must
    // check the size first.
    const ZRProfitLossTrend t = zrReadProfitLossTrend(
        parse(R"({"total": 30, "selectedIndex": 29, "record": [{"date": "a"}, {"date": "b"}, {"date": "c"}]})"));
    EXPECT_EQ(t.total, 30);
    EXPECT_EQ(t.selectedIndex, 29);
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[2].date, "c");
    EXPECT_TRUE(t.todayProfitDetail.accumPL.isEmpty());

    // A status sent as the text "50" is converted, and a count of 4.9 is cut to 4.
    const ZRAccountOrderCount n = zrReadAccountOrderCount(
        parse(R"({"total": 7, "statusCounts": [{"status": 10, "count": 3}, {"status": "50", "count": 4.9}]})"));
    EXPECT_EQ(n.total, 7);
    ASSERT_EQ(n.statusCounts.size(), 2u);
    EXPECT_EQ(n.statusCounts[1].status, 50);
    EXPECT_EQ(n.statusCounts[1].count, 4);
}

} // namespace
