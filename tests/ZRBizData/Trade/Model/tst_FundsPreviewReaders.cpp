/*
 * Checks the readers for bid/ask limits, no-load coupons, order fill previews and trading points.
 * Each test parses a literal, passes the object to one reader and compares fields of the returned
 * struct. Much of it concerns inputs that differ only slightly: a missing key against an empty
 * object, a number against numeric text, or two spellings of one key. The tests are independent of
 * each other.
 */
#include "ZRBizData/Trade/Model/ZRBidAskInfo.h"
#include "ZRBizData/Trade/Model/ZRBuySellPoint.h"
#include "ZRBizData/Trade/Model/ZRNoloadCoupon.h"
#include "ZRBizData/Trade/Model/ZROrderFillPreview.h"
#include "common/ZRTestJson.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(FundsPreviewReaders, BidAskInfoFiguresTable)
{
    struct Case
    {
        const char *json;
        // A pointer to member lets one table check different string fields, each row naming the
        // field it expects to be filled.
        std::string ZRBidAskInfo::*field;
        const char *expected;
    };
    // Quantities that are tiny fractions collapse to "0", with no minus sign left for -0.000001,
    // while 1200.5 keeps its fraction. Objects and booleans give an empty string, not their JSON
    // text.
    const Case cases[] = {
        {R"({"maxQuantityBuy":1200})", &ZRBidAskInfo::maxQuantityBuy, "1200"},
        {R"({"maxQuantityBuy":1200.5})", &ZRBidAskInfo::maxQuantityBuy, "1200.5"},
        {R"({"maxQuantityBuy":0.000001})", &ZRBidAskInfo::maxQuantityBuy, "0"},
        {R"({"maxQuantityBuy":-0.000001})", &ZRBidAskInfo::maxQuantityBuy, "0"},
        {R"({"maxQuantitySell":"300"})", &ZRBidAskInfo::maxQuantitySell, "300"},
        // Amounts keep every digit (the decimal rule), never "1.23457e+06".
        {R"({"maxPurchasePower":1234567.5})", &ZRBidAskInfo::maxPurchasePower, "1234567.5"},
        {R"({"cashPurchasingPower":"88.10"})", &ZRBidAskInfo::cashPurchasingPower, "88.10"},
        {R"({"financingQty":2500})", &ZRBidAskInfo::financingQty, "2500"},
        {R"({"currency":"HKD"})", &ZRBidAskInfo::currency, "HKD"},
        {R"({"currency":{}})", &ZRBidAskInfo::currency, ""},
        {R"({"marginShortfall":true})", &ZRBidAskInfo::marginShortfall, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrReadBidAskInfo(zrtest::jsonObject(c.json)).*c.field, c.expected) << c.json;

    // The lot size is an integer: 100.9 is cut to 100, the text "100" is converted, but the
    // exponent form "1e2" is not accepted as text and gives 0, the same as a missing key.
    const struct
    {
        const char *json;
        int32_t lot;
    } lots[] = {{R"({"lotSize":"100"})", 100}, {R"({"lotSize":100.9})", 100}, {R"({"lotSize":"1e2"})", 0},
                {R"({})", 0}};
    for (const auto &c : lots)
        EXPECT_EQ(zrReadBidAskInfo(zrtest::jsonObject(c.json)).lotSize, c.lot) << c.json;
    // An empty object must leave the struct equal to a default-built one, so the reader may not
    // fill in anything of its own.
    EXPECT_EQ(zrReadBidAskInfo({}), ZRBidAskInfo{});
}

TEST(FundsPreviewReaders, CouponTypeKeyPrecedence)
{
    // "noLoadType" is preferred to "type", so the result is 2, not 1.
    EXPECT_EQ(zrReadNoloadCouponItem(zrtest::jsonObject(R"({"noLoadType":2,"type":1,"range":3})")).noloadType, 2);
    // Presence decides, not value: an explicit 0 in "noloadType" is kept and "type" is not
    // consulted.
    EXPECT_EQ(zrReadNoloadCouponItem(zrtest::jsonObject(R"({"noloadType":0,"type":1})")).noloadType, 0);
    // With neither spelling present, "type" supplies the value.
    EXPECT_EQ(zrReadNoloadCouponItem(zrtest::jsonObject(R"({"type":1,"range":"1"})")).noloadType, 1);
    EXPECT_EQ(zrReadNoloadCouponItem(zrtest::jsonObject(R"({"type":1,"range":"1"})")).range, 1);

    // Each market is read separately, so the 5 under "hk" and the null under "usOption" leave
    // those coupons at zero without disturbing "cn" and "us".
    const ZRNoloadCoupon all = zrReadNoloadCoupon(
        zrtest::jsonObject(R"({"cn":{"noloadType":1,"range":1},"hk":5,"us":{"noLoadType":2,"range":3},"usOption":null})"));
    EXPECT_EQ(all.cn.noloadType, 1);
    EXPECT_EQ(all.hk.noloadType, 0); // not an object
    EXPECT_EQ(all.us.noloadType, 2);
    EXPECT_EQ(all.us.range, 3);
    EXPECT_EQ(all.usOption.range, 0);
}

TEST(FundsPreviewReaders, FillPreviewCouponAndFeeKeys)
{
    // The coupon is optional, and a missing key and a null both leave it unset. An empty object
    // does set it, with type 0, so callers can tell "no coupon" from "coupon without details".
    const ZROrderFillPreview none = zrReadOrderFillPreview(zrtest::jsonObject(R"({"orderPreview":{"currency":"HKD"}})"));
    EXPECT_FALSE(none.noloadCoupon.has_value());
    EXPECT_EQ(none.orderPreview.currency, "HKD");
    // The input has no spaces and one key per level, so this exact comparison does not hinge on
    // key order.
    EXPECT_EQ(none.rawJson, R"({"orderPreview":{"currency":"HKD"}})");
    EXPECT_FALSE(zrReadOrderFillPreview(zrtest::jsonObject(R"({"noloadCoupon":null})")).noloadCoupon.has_value());
    const ZROrderFillPreview empty = zrReadOrderFillPreview(zrtest::jsonObject(R"({"noloadCoupon":{}})"));
    // This must be fatal, as the next line dereferences the optional.
    ASSERT_TRUE(empty.noloadCoupon.has_value());
    EXPECT_EQ(empty.noloadCoupon->noloadType, 0);

    // Only "FeePreview" with a capital F holds the fees.
    const ZROrderFillPreview small =
        zrReadOrderFillPreview(zrtest::jsonObject(R"({"orderPreview":{"feePreview":{"total":"9.5"}}})"));
    EXPECT_EQ(small.orderPreview.feePreview.total, "");
    const ZROrderFillPreview full = zrReadOrderFillPreview(zrtest::jsonObject(
        R"({"orderPreview":{"initialMargin":1234567.5,"FeePreview":{"total":"9.5","TAF":0.01,"others":"x"}}})"));
    EXPECT_EQ(full.orderPreview.initialMargin, "1234567.5");
    EXPECT_EQ(full.orderPreview.feePreview.total, "9.5");
    EXPECT_EQ(full.orderPreview.feePreview.TAF, "0.01");
    EXPECT_EQ(full.orderPreview.feePreview.others, "x");
}

TEST(FundsPreviewReaders, TradingPointsKeepEveryEntry)
{
    // Entries of the wrong type are kept as defaults at both levels: the 5 becomes a point with an
    // empty stockCode, and "junk" becomes a day with no points. Sizes and indexes thus match the
    // input.
    const ZRBuySellPoint p = zrReadBuySellPoint(zrtest::jsonObject(R"({"list":[
        {"date":"2024-06-28","list":[{"direction":1,"price":"385.2","quantity":100,"stockCode":"00700",
          "tradeDate":1719540000000},5]},
        "junk"]})"));
    ASSERT_EQ(p.list.size(), 2u);
    ASSERT_EQ(p.list[0].list.size(), 2u);
    EXPECT_EQ(p.list[0].date, "2024-06-28");
    EXPECT_EQ(p.list[0].list[0].price, "385.2");
    EXPECT_EQ(p.list[0].list[0].quantity, "100");
    // The value has 13 digits and is far above the 32-bit limit of 2147483647, so the field must
    // stay 64 bits wide.
    EXPECT_EQ(p.list[0].list[0].tradeDate, 1719540000000);
    EXPECT_EQ(p.list[0].list[1].stockCode, "");
    EXPECT_TRUE(p.list[1].list.empty());
    EXPECT_FALSE(p.rawJson.empty());
}

} // namespace
