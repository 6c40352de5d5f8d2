/*
 * Checks the functions that turn the codes and decimal strings of an order into texts, icon names,
 * fee rows and amounts. Each test fills a ZROrder by hand, calls the function and compares exact
 * strings, so separators and the number of decimals count as part of the result. A missing or
 * unreadable value has to show up as "--", an empty string or a dropped row, depending on the
 * function. The average price is also followed into the row of the position panel, and the icon
 * names are checked against the SVG files in the source tree.
 */
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"

#include <QDir>
#include <QSet>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

#include "ZRListTestTexts.h"

namespace {

using zrtest::numbered;

// Fills the id and the stock code because the modify and trade checks look at them; a case that
// needs one missing clears it afterwards. An empty price means the order has none.
ZROrder orderOf(const char *market, int orderType, int productType, const char *price = "")
{
    ZROrder order;
    order.orderId = "1001";
    order.marketCode = market;
    order.stockCode = "00700";
    order.orderType = orderType;
    order.productType = productType;
    order.price = price;
    return order;
}

// Gives all twelve fees the same amount. A row missing from the result is then due to the rules
// for market and upstream and not to an empty field.
ZROrder withAllFees(const char *market)
{
    ZROrder order = orderOf(market, 3, 5);
    // A reference into the order, so that the loop writes to the object that is returned.
    ZROrderFeeDetail &f = order.feeDetail;
    for (std::string *fee : {&f.commissionCharge, &f.platformFee, &f.tradingTariff, &f.clearingFee, &f.stampFee,
                             &f.tradeFee, &f.sfcLevy, &f.frcLevy, &f.TAF, &f.exchangeFee, &f.CATFee, &f.others})
        *fee = "1.00";
    return order;
}

// Keeps the order of the rows, so comparing the kinds also checks the sequence in which the fees
// are listed.
std::vector<int> kindsOf(const std::vector<ZROrderFeeRow> &rows)
{
    std::vector<int> kinds;
    for (const ZROrderFeeRow &row : rows)
        kinds.push_back(row.kind);
    return kinds;
}

} // namespace

// The edge cases of the order texts and checks, one row each.
TEST(OrderDisplayTexts, CodesChecksAndTexts)
{
    struct Case
    {
        const char *name;
        // Returns text for every kind of result; flags and numbers are converted so that one table
        // can hold them all.
        std::function<QString()> actual;
        QString expected;
    };
    // Text functions show this for a code they do not know. Icon names and tokens are empty in
    // that case.
    const QString dash = QStringLiteral("--");
    const QString yes = QStringLiteral("true");
    const QString no = QStringLiteral("false");
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // Order type 0 takes its text from the product: 60679 for 16, 60502 for 3 and "--" for 8. A
    // market order of type 2 hides its price of 10, while type 9 shows a text only if a price is
    // set. Amount-style prices are grouped and padded, 1234.5 to 1,234.50. Quantity-style prices
    // are cut after five decimals, 0.1234567 to 0.12345, where rounding would give 0.12346.
    const Case cases[] = {
        {"status 11 has no text", [] { return zrOrderStatusText(kZROrderStatus11); }, dash},
        {"status 30 has no text", [] { return zrOrderStatusText(kZROrderStatus30); }, dash},
        {"status 50", [] { return zrOrderStatusText(kZROrderStatus50); }, numbered(60114)},
        {"status 21", [] { return zrOrderStatusText(kZROrderStatus21); }, numbered(60111)},
        {"unknown status", [] { return zrOrderStatusText(EnZROrderStatus(55)); }, dash},
        {"cancelled icon keeps its colours", [] { return zrOrderStatusIconToken(70); }, QString()},
        {"cancelled icon", [] { return zrOrderStatusIconName(70); },
         QStringLiteral("icon_trade_status_cancelled_16.svg")},
        {"status 60 icon token", [] { return zrOrderStatusIconToken(60); }, QStringLiteral("ct-icon-trade-status-wait")},
        {"status 22 has no icon", [] { return zrOrderStatusIconName(22); }, QString()},
        {"type 0 of product 16", [] { return zrOrderTypeText(orderOf("hk", 0, 16)); }, numbered(60679)},
        {"type 0 of product 8", [] { return zrOrderTypeText(orderOf("hk", 0, 8)); }, dash},
        {"type 0 of product 3", [] { return zrOrderTypeText(orderOf("hk", 0, 3)); }, numbered(60502)},
        {"type 44", [] { return zrOrderTypeText(orderOf("us", 44, 6)); }, numbered(60673)},
        {"market order price", [] { return zrOrderPriceText(orderOf("hk", 2, 5, "10"), false); }, dash},
        {"type 9 without price", [] { return zrOrderPriceText(orderOf("us", 9, 6), false); }, dash},
        {"type 9 with price", [] { return zrOrderPriceText(orderOf("us", 9, 6, "10"), false); }, numbered(60680)},
        {"amount-style price", [] { return zrOrderPriceText(orderOf("hk", 3, 5, "1234.5"), false); },
         QStringLiteral("1,234.50")},
        {"quantity-style price", [] { return zrOrderPriceText(orderOf("us", 3, 6, "0.1234567"), true); },
         QStringLiteral("0.12345")},
        {"US order of type 41 not modifiable", [&] { return flag(zrOrderCanModify(orderOf("us", 41, 6))); }, no},
        {"SH not modifiable", [&] { return flag(zrOrderCanModify(orderOf("SH", 3, 5))); }, no},
        {"CN not modifiable", [&] { return flag(zrOrderCanModify(orderOf("CN", 3, 5))); }, no},
        {"A not modifiable", [&] { return flag(zrOrderCanModify(orderOf("A", 3, 5))); }, no},
        {"product 7 not modifiable", [&] { return flag(zrOrderCanModify(orderOf("hk", 3, 7))); }, no},
        {"wealth not modifiable", [&] { return flag(zrOrderCanModify(orderOf("hk", 3, 16))); }, no},
        {"HK limit modifiable", [&] { return flag(zrOrderCanModify(orderOf("hk", 3, 5))); }, yes},
        {"no id not modifiable",
         [&] {
             // The same order as in the row before, which is modifiable, so the missing id alone
             // makes the difference.
             ZROrder order = orderOf("hk", 3, 5);
             order.orderId.clear();
             return flag(zrOrderCanModify(order));
         },
         no},
        {"no stock code is trade capable",
         [&] {
             // The market rule applies only to an order with a stock code: with the code the same
             // SH order is refused, as the next row shows.
             ZROrder order = orderOf("sh", 3, 5);
             order.stockCode.clear();
             return flag(zrOrderTradeCapable(order));
         },
         yes},
        {"SH not trade capable", [&] { return flag(zrOrderTradeCapable(orderOf("sh", 3, 5))); }, no},
        {"US type 1 not offered", [&] { return flag(zrOrderTradeCapable(orderOf("us", 1, 6))); }, no},
        {"HK market order capable", [&] { return flag(zrOrderTradeCapable(orderOf("HK", 9, 5))); }, yes},
        {"wealth not trade capable", [&] { return flag(zrOrderTradeCapable(orderOf("hk", 3, 1))); }, no},
        {"wealth 5 of product 3", [] { return zrWealthOrderStatusText(5, 3); }, numbered(60528)},
        {"wealth 5 of product 1", [] { return zrWealthOrderStatusText(5, 1); }, numbered(60529)},
        {"wealth 4", [] { return zrWealthOrderStatusText(4, 1); }, dash},
        {"wealth 8", [] { return zrWealthOrderStatusText(8, 1); }, dash},
        {"wealth -1", [] { return zrWealthOrderStatusText(-1, 1); }, numbered(60525)},
        {"wealth 2 icon token", [] { return zrWealthOrderStatusIconToken(2); }, QString()},
        {"wealth 10 icon", [] { return zrWealthOrderStatusIconName(10); },
         QStringLiteral("icon_trade_status_success_16.svg")},
        {"security category 0", [] { return zrStatusCategoryText(false, 0, false); }, numbered(60023)},
        {"security category 8", [] { return zrStatusCategoryText(false, 8, false); }, numbered(60118)},
        {"wealth category 4", [] { return zrStatusCategoryText(true, 4, false); }, numbered(60529)},
        {"wealth category 4 alternative", [] { return zrStatusCategoryText(true, 4, true); }, numbered(60528)},
        {"wealth category 8", [] { return zrStatusCategoryText(true, 8, false); }, numbered(60023)},
        {"sell trend", [] { return QString::number(zrOrderDirectionOf(2)); }, QStringLiteral("1")},
        {"side 5 trend", [] { return QString::number(zrOrderDirectionOf(5)); }, QStringLiteral("2")},
        {"key Buy is case-sensitive", [] { return QString::number(zrOrderDirectionOfKey(QStringLiteral("Buy"))); },
         QStringLiteral("2")},
        {"direction key 5", [] { return zrOrderDirectionKey(5); }, QString()},
        {"side key 5", [] { return zrOrderSideKey(5); }, QStringLiteral("buy")},
        {"side key 6", [] { return zrOrderSideKey(6); }, QStringLiteral("sell")},
        {"side text 6", [] { return zrOrderSideText(6); }, numbered(60532)},
        {"direction text 5", [] { return zrOrderDirectionText(5); }, dash},
        {"side 5 normalised", [] { return QString::number(zrNormalizeOrderSide(5)); }, QStringLiteral("0")},
        {"session 4", [] { return zrTradeSessionText(4); }, numbered(60180)},
        {"session 1", [] { return zrTradeSessionText(1); }, numbered(60127)},
        {"time in force 0", [] { return zrOrderTimeInForceText(0); }, numbered(60126)},
        {"time in force 3", [] { return zrOrderTimeInForceText(3); }, numbered(60127)},
        {"expiry 2", [] { return zrOrderExpTypeText(2); }, numbered(60124)},
        {"expiry 0", [] { return zrOrderExpTypeText(0); }, numbered(60125)},
        {"notification alone", [] { return zrOrderNotificationText(kZROrderStatus50, QString()).message; },
         numbered(60114)},
        {"notification with subject",
         [] { return zrOrderNotificationText(kZROrderStatus50, QStringLiteral("Tencent %1")).message; },
         QStringLiteral("Tencent %1 ") + numbered(60114)},
        {"notification title", [] { return zrOrderNotificationText(kZROrderStatus70, QString()).title; },
         numbered(60538)},
        {"BT only", [&] { return flag(zrIsBtUpstream("bt")); }, no},
        {"HK or US", [&] { return flag(zrIsHkOrUsMarket("Us")); }, yes},
        {"securities product", [&] { return flag(zrIsSecurityProductType(7)); }, yes},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.name;
}

// Money stays decimal: two decimals, half away from zero, "." in any locale.
TEST(OrderDisplayTexts, AmountDifferenceWorksOnDecimals)
{
    // German writes the decimal point as a comma, so a parser or formatter that follows the C
    // locale would fail in the second round.
    for (const char *locale : {"C", "de_DE.UTF-8"}) {
        // Copied into a string because a later setlocale call may overwrite the buffer the
        // returned pointer refers to.
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        // setlocale returns null and changes nothing if the locale is missing. The test then stops
        // instead of running the first locale twice.
        ASSERT_NE(std::setlocale(LC_NUMERIC, locale), nullptr) << locale << " is not installed";
        struct Case
        {
            const char *amount;
            const char *deduction;
            const char *expected;
        };
        // A result below zero is not shown: 10 - 12 gives the amount back as written, and so does
        // -1 - 0. An equal deduction still gives 0.00. An unreadable deduction counts as 0, and
        // text after a number is ignored, so 12abc - 0.5 is 11.50. 1.005 has to become 1.01; as a
        // double it lies just below 1.005 and would round to 1.00.
        const Case cases[] = {
            {"1,200.5", "0.25", "1200.25"}, {"10", "12", "10"},        {"", "1", ""},
            {"1.005", "0", "1.01"},         {"1.004", "", "1.00"},     {"9.995", "0", "10.00"},
            {"10", "abc", "10.00"},         {"0.3", "0.1", "0.20"},    {"2", "2", "0.00"},
            {"12abc", "0.5", "11.50"},      {"-1", "0", "-1"},         {"99999999.999", "0", "100000000.00"},
        };
        for (const Case &c : cases)
            EXPECT_EQ(zrAmountDifferenceText(c.amount, c.deduction), c.expected)
                << locale << ": " << c.amount << " - " << c.deduction;
        // Grouping commas are skipped and reading stops at the first character that cannot belong
        // to the number.
        EXPECT_EQ(zrParseAmount("1,234.5xyz"), 1234.5) << locale;
        EXPECT_EQ(zrParseAmount(" -0.25"), -0.25) << locale;
        EXPECT_EQ(zrParseAmount("1e5"), 1.0) << locale << ": the exponent is text after the number";
        // Standard parsers such as strtod accept "inf" and "nan"; here they count as text and give
        // 0 like the rest.
        for (const char *none : {"", "abc", "inf", "nan", ".", "-", ",,"})
            EXPECT_EQ(zrParseAmount(none), 0.0) << locale << ": " << none;
        // The locale belongs to the whole process, so it is put back for the tests that follow.
        std::setlocale(LC_NUMERIC, previous.c_str());
    }
}

// Covers which fees are listed and in what order, when a coupon waives a fee, and how a refund
// changes a row.
TEST(OrderDisplayTexts, FeeRowsByMarketCouponAndRefund)
{
    // The upstream matters for US orders only: BT adds kinds 9 and 10 and lists kind 3 early, the
    // others list it near the end. For HK the list is the same even with BT.
    const std::vector<int> usBt = {0, 1, 3, 6, 8, 9, 10, 11};
    const std::vector<int> us = {0, 1, 6, 8, 3, 11};
    const std::vector<int> hk = {0, 1, 2, 3, 4, 5, 6, 7, 11};
    EXPECT_EQ(kindsOf(zrOrderFeeRows(withAllFees("us"), "BT")), usBt);
    EXPECT_EQ(kindsOf(zrOrderFeeRows(withAllFees("US"), "AL")), us);
    EXPECT_EQ(kindsOf(zrOrderFeeRows(withAllFees("us"), "")), us);
    EXPECT_EQ(kindsOf(zrOrderFeeRows(withAllFees("hk"), "BT")), hk);
    // A mainland order gets no rows at all, although its fees are filled.
    EXPECT_TRUE(zrOrderFeeRows(withAllFees("sh"), "").empty());
    ZROrder some = withAllFees("hk");
    // An empty fee loses its row, here kind 4, and the others keep their order.
    some.feeDetail.stampFee.clear();
    EXPECT_EQ(kindsOf(zrOrderFeeRows(some, "")), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 11}));

    struct Coupon
    {
        int type;
        int range;
        bool refundDetail;
        bool commissionWaived;
        bool platformWaived;
    };
    // Range 1 waives the commission, 2 the platform fee and 3 both. Types 1 and 2 take effect,
    // type 0 does not. The last coupon would waive both fees, but refund details on the order
    // switch the waiver off.
    const Coupon coupons[] = {
        {1, 2, false, false, true}, {1, 1, false, true, false}, {2, 3, false, true, true},
        {0, 3, false, false, false}, {1, 3, true, false, false},
    };
    for (const Coupon &c : coupons) {
        // The HK list starts with kinds 0, 1 and 2, so rows[0] is the commission, rows[1] the
        // platform fee and rows[2] a fee no coupon here touches.
        ZROrder order = withAllFees("hk");
        order.hasNoloadCoupon = true;
        order.noloadCoupon = {c.type, c.range};
        order.hasRefundedFeeDetail = c.refundDetail;
        const std::vector<ZROrderFeeRow> rows = zrOrderFeeRows(order, "");
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[0].waived, c.commissionWaived) << c.type << "/" << c.range;
        EXPECT_EQ(rows[1].waived, c.platformWaived) << c.type << "/" << c.range;
        EXPECT_FALSE(rows[2].waived);
        EXPECT_EQ(rows[0].amount, "1.00") << "a waived fee keeps its amount";
    }

    // With a refund, the row keeps the gross amount as written and shows the difference as its
    // amount: 1,200.5 - 0.25 = 1200.25, without the grouping comma.
    ZROrder refunded = withAllFees("us");
    refunded.feeDetail.commissionCharge = "1,200.5";
    refunded.hasRefundedFeeDetail = true;
    refunded.refundedCommission = "0.25";
    // A refund of zero must leave the platform row as it was, with no gross amount and 1.00 as its
    // amount.
    refunded.refundedPlatformFee = "0";
    const std::vector<ZROrderFeeRow> rows = zrOrderFeeRows(refunded, "");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].grossAmount, "1,200.5");
    EXPECT_EQ(rows[0].refundAmount, "0.25");
    EXPECT_EQ(rows[0].amount, "1200.25");
    EXPECT_TRUE(rows[1].grossAmount.empty()) << "a zero refund is no refund";
    EXPECT_EQ(rows[1].amount, "1.00");
    refunded.refundedCommission = "n/a";
    EXPECT_TRUE(zrOrderFeeRows(refunded, "")[0].refundAmount.empty()) << "an unreadable refund is no refund";
}

// The average can come from the order's own filled price, from its fills or from the filled amount
// divided by the quantity. If none of them gives a usable number, the result is empty.
TEST(OrderDisplayTexts, AverageFillPrice)
{
    struct Case
    {
        const char *what;
        const char *filledPrice;
        std::vector<std::pair<const char *, const char *>> fills; // price, quantity
        const char *filledAmount;
        const char *filledQuantity;
        const char *average;
        const char *cell; // the position card's "filled@average"
    };
    // The fills are weighted by quantity: (385.2 * 60 + 385.4 * 40) / 100 = 385.28. Division stops
    // after five decimals, so 100 / 3 gives 33.33333. The cell pads the price to two decimals,
    // shows "--" for a missing average, and is "--" as a whole if nothing is filled.
    const Case cases[] = {
        {"the gateway's own", "385.2", {}, "38520.00", "100", "385.2", "100@385.20"},
        {"from the fills", "", {{"385.2", "60"}, {"385.4", "40"}}, "", "100", "385.28", "100@385.28"},
        {"from the amount", "", {}, "38520.00", "100", "385.2", "100@385.20"},
        {"cut, not rounded", "", {}, "100", "3", "33.33333", "3@33.33333"},
        {"a zero price tells nothing", "0", {}, "", "100", "", "100@--"},
        {"nothing tells", "", {}, "", "100", "", "100@--"},
        {"unreadable amount", "", {}, "x", "100", "", "100@--"},
        {"nothing filled", "", {}, "", "0", "", "--"},
    };
    for (const Case &c : cases) {
        ZROrder order;
        order.marketCode = "HK";
        order.stockCode = "00700";
        // Larger than any filled quantity in the table, so a cell that showed the ordered quantity
        // instead would fail.
        order.quantity = "200";
        order.filledPrice = c.filledPrice;
        order.filledAmount = c.filledAmount;
        order.filledQuantity = c.filledQuantity;
        for (const auto &[price, quantity] : c.fills)
            order.transactionList.push_back({"HKD", price, quantity, ""});
        EXPECT_EQ(zrOrderAverageFillPrice(order), c.average) << c.what;
        // Sends the same order through the position panel, which ties the card's text to the
        // average checked above.
        EXPECT_EQ(zrPositionOrderRow(order, false).cell15, QString::fromLatin1(c.cell)) << c.what;
    }
}

// Changes one order step by step, so each block depends on the fields set before it.
TEST(OrderDisplayTexts, AmountBreakdown)
{
    ZROrder order;
    order.feeDetail.total = "12.5";
    // With fee status 1 the totals stay empty although the order carries a total of 12.5. The
    // switch to 2 below makes them appear.
    order.feeStatus = 1;
    const ZROrderAmountBreakdown pending = zrOrderAmountBreakdown(order);
    EXPECT_TRUE(pending.total.empty() && pending.grossTotal.empty() && pending.refundedTotal.empty());
    EXPECT_FALSE(pending.refundTotalMissing);

    order.feeStatus = 2;
    ZROrderAmountBreakdown plain = zrOrderAmountBreakdown(order);
    EXPECT_EQ(plain.total, "12.5");
    EXPECT_EQ(plain.grossTotal, "12.5");
    EXPECT_FALSE(plain.refundTotalMissing);

    // Refund details without a refund total: nothing is subtracted, and refundTotalMissing tells
    // the caller that the total does not include the refund.
    order.hasRefundedFeeDetail = true;
    const ZROrderAmountBreakdown missing = zrOrderAmountBreakdown(order);
    EXPECT_EQ(missing.total, "12.5");
    EXPECT_TRUE(missing.refundTotalMissing);
    EXPECT_TRUE(missing.refundedTotal.empty());

    // Now the difference can be formed, 12.5 - 2.25 = 10.25, while the gross total keeps the full
    // amount and the missing flag goes off.
    order.refundedTotal = "2.25";
    const ZROrderAmountBreakdown refunded = zrOrderAmountBreakdown(order);
    EXPECT_EQ(refunded.total, "10.25");
    EXPECT_EQ(refunded.grossTotal, "12.5");
    EXPECT_EQ(refunded.refundedTotal, "2.25");
    EXPECT_FALSE(refunded.refundTotalMissing);

    // The refund total is still set here; without a fee total to subtract it from, the result must
    // be empty and not negative.
    order.feeDetail.total.clear();
    EXPECT_TRUE(zrOrderAmountBreakdown(order).total.empty()) << "no fee total, no difference";
}

TEST(OrderDisplayTexts, SharedConstantTexts)
{
    // One character, U+2026, and not three dots, so code that counts characters can rely on a
    // length of 1.
    EXPECT_EQ(kZREllipsisText.size(), 1);
    EXPECT_EQ(kZREllipsisText.at(0), QChar(0x2026));
    EXPECT_EQ(kZRMissingValueText, QStringLiteral("--"));
    EXPECT_EQ(kZRMinusText, QStringLiteral("-"));
}

// Every status icon the texts name ships with the skins and draws.
TEST(OrderDisplayTexts, StatusIconsShip)
{
    // The macro is joined to the literal at compile time. The path leads to the skins in the
    // source tree, so the test does not depend on installed files.
    const QDir images(QStringLiteral(ZR_TEST_SOURCE_DIR "/../resources/skins/common/image"));
    QSet<QString> names;
    // Sweeps a range wider than the codes tested above, so numbers without a meaning are asked for
    // an icon as well.
    for (int status = -1; status <= 110; ++status) {
        // Order and wealth statuses share icons, and the set reduces them to distinct file names.
        names << zrOrderStatusIconName(status) << zrWealthOrderStatusIconName(status);
        // A token without an icon would colour nothing.
        EXPECT_TRUE(zrOrderStatusIconToken(status).isEmpty() || !zrOrderStatusIconName(status).isEmpty()) << status;
    }
    // Statuses without an icon add an empty name, which would be counted below and tried as a
    // file.
    names.remove(QString());
    // Fails when a status gains or loses an icon file, and keeps the loop below from passing on an
    // empty set.
    EXPECT_EQ(names.size(), 5);
    for (const QString &name : names) {
        // A missing file and a broken one both leave the renderer invalid, so a single check
        // covers the two.
        const QSvgRenderer svg(images.filePath(name));
        EXPECT_TRUE(svg.isValid()) << name.toStdString();
        EXPECT_EQ(svg.defaultSize(), QSize(16, 16)) << name.toStdString();
    }
}
