// The order request value, its JSON reader, the US quantity mode, and the
// report of check results.
#include "ZRBizData/Order/ZROrderCheckReport.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "common/ZRTestJson.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(OrderRequest, ReadFromJson)
{
    // The market code is brought to lower case and the numeric price becomes the text "12.5". The
    // missing expType is read as 1, not 0.
    const ZROrderRequest r = zrOrderRequestFromJson(
        zrtest::jsonObject(R"({"stockCode":"00700","marketCode":"HK","currency":"HKD","applyAccountId":"M1","orderType":3,
                   "direction":2,"price":12.5,"quantity":"200","timeInForce":2,"orderId":"8"})"));
    EXPECT_EQ(r.stockCode, "00700");
    EXPECT_EQ(r.marketCode, "hk");
    EXPECT_EQ(r.currency, "HKD");
    EXPECT_EQ(r.applyAccountId, "M1");
    EXPECT_EQ(r.orderType, 3);
    EXPECT_EQ(r.direction, 2);
    EXPECT_EQ(r.price, "12.5");
    EXPECT_EQ(r.quantity, "200");
    EXPECT_EQ(r.expType, 1);
    EXPECT_EQ(r.timeInForce, 2);
    EXPECT_EQ(r.orderId, "8");
    EXPECT_TRUE(r.acceptedWarnings.empty());
    EXPECT_FALSE(r.stillWanted);
    EXPECT_EQ(r.requestId, 0u);

    const ZROrderRequest empty = zrOrderRequestFromJson(QJsonObject());
    EXPECT_TRUE(empty.stockCode.empty());
    EXPECT_EQ(empty.orderType, 0);
    EXPECT_EQ(empty.direction, 0);
    EXPECT_EQ(empty.expType, 1);
    EXPECT_EQ(empty.timeInForce, 0);
    EXPECT_TRUE(empty.price.empty());

    // A number is accepted for the quantity and turned into text, but a numeric market code is not
    // converted and leaves the field empty.
    const ZROrderRequest numbers = zrOrderRequestFromJson(zrtest::jsonObject(R"({"quantity":300,"expType":4,"marketCode":5})"));
    EXPECT_EQ(numbers.quantity, "300");
    EXPECT_EQ(numbers.expType, 4);
    EXPECT_TRUE(numbers.marketCode.empty());
}

TEST(OrderRequest, CopyClonesThePredicate)
{
    int calls = 0;
    ZROrderRequest original;
    // The counter is captured by reference, so all copies add to the same variable, while the flag
    // lives inside each closure and is copied with it. Starting from true, the first call returns
    // false and the second true.
    original.stillWanted = [&calls, wanted = true]() mutable {
        ++calls;
        wanted = !wanted;
        return wanted;
    };
    original.acceptedWarnings.push_back(ZROrderCheckResult::warn(603, "w"));
    ZROrderRequest copy = original;
    EXPECT_FALSE(copy.stillWanted());
    EXPECT_TRUE(copy.stillWanted());
    EXPECT_FALSE(original.stillWanted()); // its own state, untouched by the copy's calls
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(copy.acceptedWarnings, original.acceptedWarnings);
}

TEST(OrderRequest, UsQuantityMode)
{
    ZROrderRequest r;
    r.marketCode = "US";
    r.direction = 1;
    EXPECT_TRUE(r.isUsStock());
    // When the first argument is false the second does not matter and the mode is 5. Otherwise no
    // value gives 3, 0 gives 1, 1 gives 2, and other numbers, negative ones included, give 4.
    EXPECT_EQ(r.usQuantityMode(false, 1), 5);
    EXPECT_EQ(r.usQuantityMode(true, std::nullopt), 3);
    EXPECT_EQ(r.usQuantityMode(true, 0), 1);
    EXPECT_EQ(r.usQuantityMode(true, 1), 2);
    EXPECT_EQ(r.usQuantityMode(true, 7), 4);
    EXPECT_EQ(r.usQuantityMode(true, -1), 4);
    // Only a buy on the us market has a mode; a sell, or another market, gives 0 before the
    // arguments are looked at.
    r.direction = 2;
    EXPECT_FALSE(r.isUsStock());
    EXPECT_EQ(r.usQuantityMode(false, 0), 0);
    r.direction = 1;
    r.marketCode = "hk";
    EXPECT_EQ(r.usQuantityMode(false, 0), 0);
}

TEST(OrderCheckReport, AddAndPrimaryMessage)
{
    ZROrderCheckReport report;
    // A default-built result stands for a passed check and is dropped. The warning below is kept
    // despite its empty text, so an empty message is not what decides.
    report.add(ZROrderCheckResult());
    EXPECT_TRUE(report.items.empty());
    EXPECT_EQ(report.primaryMessage(), "");
    report.add(ZROrderCheckResult::warn(603, ""));
    ASSERT_EQ(report.items.size(), 1u);
    EXPECT_FALSE(report.blocks());

    ZROrderCheckReport mixed;
    mixed.add(ZROrderCheckResult::warn(603, "本次为跨币种交易，请注意汇率风险"));
    // Added second on purpose: a block supplies the primary message even when a warning stands
    // before it. Among warnings alone the first one wins.
    mixed.add(ZROrderCheckResult::block(600, "超过最大可买"));
    EXPECT_TRUE(mixed.blocks());
    EXPECT_EQ(mixed.primaryMessage(), "超过最大可买");

    ZROrderCheckReport warnings;
    warnings.add(ZROrderCheckResult::warn(603, "first"));
    warnings.add(ZROrderCheckResult::warn(602, "second"));
    EXPECT_EQ(warnings.primaryMessage(), "first");

    EXPECT_STREQ(ZROrderCheckResult::levelName(EnZROrderCheckLevel::Warn), "WARN");
    EXPECT_STREQ(ZROrderCheckResult::levelName(EnZROrderCheckLevel::Block), "BLOCK");
}

} // namespace
