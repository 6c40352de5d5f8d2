/*
 * Checks the plain functions behind the history list, with no widgets and no service. They map
 * column keys to indices and titles, turn an order into the texts and the value map of a cell, and
 * convert wealth orders into common order rows. A converted wealth order goes through the same
 * cell functions as a securities order, with a flag that changes how its fields are read. The
 * tests therefore pin down both halves: what the conversion writes and what the cells make of it.
 */
#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/History/ZRHistoryRows.h"
#include "ZRUIKit/List/ZRListFilters.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include "../List/ZRListTestTexts.h"

using zrtest::numbered;

namespace {

// The product filter that switches the list to wealth mode: exactly one entry, the value 1.
ZRListFilters wealthFilters()
{
    ZRListFilters filters;
    filters.productTypes = {1};
    return filters;
}

// A complete securities order; tests blank or change single fields to reach the fallbacks.
ZROrder hkOrder()
{
    ZROrder order;
    order.orderId = "1001";
    order.counterOrderId = "C1001";
    order.marketCode = "HK";
    order.stockCode = "00700";
    order.name = "Tencent";
    order.direction = 1;
    order.orderType = 3;
    order.orderStatus = 5;
    order.productType = 5;
    order.quantity = "1200";
    order.price = "388.2";
    order.currency = "HKD";
    order.submittedTime = "2024-05-06 09:30:00";
    return order;
}

} // namespace

// Titles depend on the filter, while the indices stay the same in both modes. Column 1 keeps its
// title in either, and an index outside 0 to 8 gives the id 0. Keys are matched exactly: "Qty",
// "quantity" and null all give -1.
TEST(HistoryColumns, TitlesFollowTheModeAndKeysAreExact)
{
    const ZRListFilters securities;
    const int qty = zrHistoryColumnIndex("qty");
    const int price = zrHistoryColumnIndex("price");
    EXPECT_EQ(qty, 5);
    EXPECT_EQ(price, 6);
    EXPECT_EQ(zrHistoryColumnTitleId(qty, securities), 60145u);
    EXPECT_EQ(zrHistoryColumnTitleId(price, securities), 60144u);
    EXPECT_EQ(zrHistoryColumnTitleId(qty, wealthFilters()), 60149u);
    EXPECT_EQ(zrHistoryColumnTitleId(price, wealthFilters()), 60524u);
    EXPECT_EQ(zrHistoryColumnTitleId(1, wealthFilters()), 60269u);
    // Wealth only means exactly {1}.
    ZRListFilters both;
    both.productTypes = {0, 1};
    EXPECT_EQ(zrHistoryColumnTitleId(qty, both), 60145u);
    EXPECT_EQ(zrHistoryColumnTitleId(9, securities), 0u);
    EXPECT_EQ(zrHistoryColumnTitleId(-1, securities), 0u);

    EXPECT_EQ(zrHistoryColumnIndex("action"), 0);
    EXPECT_EQ(zrHistoryColumnIndex("type"), 8);
    EXPECT_EQ(zrHistoryColumnIndex("Qty"), -1);
    EXPECT_EQ(zrHistoryColumnIndex("quantity"), -1);
    EXPECT_EQ(zrHistoryColumnIndex(nullptr), -1);
}

TEST(HistoryCells, TextsOfEveryColumnInBothModes)
{
    ZROrder securities = hkOrder();
    // In a wealth row the price field holds the order amount and the quantity field the units, the
    // reverse of what the columns are called. The "qty" column therefore shows 12345.6 as
    // "12,345.60", and the "price" column shows 100.25.
    ZROrder wealth;
    wealth.direction = 6;
    wealth.name = "Global Bond Fund";
    wealth.price = "12345.6";   // the order amount
    wealth.quantity = "100.25"; // the units
    wealth.productType = 1;
    wealth.submittedTime = "2024-05-06 09:30:00";

    struct Case
    {
        const char *key;
        bool wealth;
        QString primary;
        QString direction;
        bool right;
    };
    // The last three keys belong to columns that carry no text of their own, so everything about
    // them is empty.
    const Case cases[] = {
        {"direction", false, zrOrderDirectionText(1), QStringLiteral("buy"), false},
        {"direction", true, zrOrderSideText(6), QStringLiteral("sell"), false},
        {"name", false, QStringLiteral("Tencent"), {}, false},
        {"qty", false, QStringLiteral("1,200"), {}, true},
        {"price", false, zrOrderPriceText(securities, false), {}, true},
        {"qty", true, QStringLiteral("12,345.60"), {}, true},
        {"price", true, QStringLiteral("100.25"), {}, true},
        {"time", false, QStringLiteral("2024-05-06 09:30:00"), {}, false},
        {"type", false, zrOrderTypeText(securities), {}, false},
        {"type", true, numbered(60501), {}, false},
        {"action", false, {}, {}, false},
        {"status", true, {}, {}, false},
        {"symbol", false, {}, {}, false},
    };
    // No column has a secondary text, which the last check of the loop confirms for every case.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.wealth ? " wealth" : " securities"));
        const ZRHistoryCellTexts texts = zrHistoryCellTexts(c.wealth ? wealth : securities,
                                                            zrHistoryColumnIndex(c.key), c.wealth);
        EXPECT_EQ(texts.primary, c.primary);
        EXPECT_EQ(texts.direction, c.direction);
        EXPECT_EQ(texts.alignRight, c.right);
        EXPECT_TRUE(texts.secondary.isEmpty());
    }
    EXPECT_FALSE(securities.name.empty());
    // Index 9 is one past the last column and must give empty texts, even for an order that has
    // all its values.
    EXPECT_EQ(zrHistoryCellTexts(securities, 9, false).primary, QString());
}

// A missing name, a direction that securities do not know and a time that cannot be read all show
// "--". The direction key stays empty in that case, so no side is claimed for the order.
TEST(HistoryCells, MissingValuesAndTheCellMap)
{
    ZROrder order = hkOrder();
    order.name.clear();
    order.direction = 3;
    EXPECT_EQ(zrHistoryCellTexts(order, zrHistoryColumnIndex("name"), false).primary, QStringLiteral("--"));
    const ZRHistoryCellTexts side = zrHistoryCellTexts(order, zrHistoryColumnIndex("direction"), false);
    EXPECT_EQ(side.primary, QStringLiteral("--"));
    EXPECT_TRUE(side.direction.isEmpty());
    // Wealth sides 5 and 6 are keyed; securities directions are not.
    EXPECT_EQ(zrHistoryCellTexts(order, zrHistoryColumnIndex("direction"), true).direction, QString());

    // The map holds only keys that have something to say: a left-aligned cell has no "align", and
    // a cell without a side has no "direction". Readers have to test for a key instead of
    // expecting an empty value.
    const QVariantMap qty = zrHistoryCellValue(hkOrder(), zrHistoryColumnIndex("qty"), false);
    EXPECT_EQ(qty.value("p").toString(), QStringLiteral("1,200"));
    EXPECT_EQ(qty.value("align").toString(), QStringLiteral("right"));
    EXPECT_FALSE(qty.contains("s"));
    EXPECT_FALSE(qty.contains("direction"));
    const QVariantMap dir = zrHistoryCellValue(hkOrder(), zrHistoryColumnIndex("direction"), false);
    EXPECT_EQ(dir.value("direction").toString(), QStringLiteral("buy"));
    EXPECT_FALSE(dir.contains("align"));
    EXPECT_TRUE(zrHistoryCellValue(hkOrder(), zrHistoryColumnIndex("status"), false).isEmpty());

    // An unparsable time without a timestamp reads "--".
    order.submittedTime = "yesterday";
    // With the timestamp at 0 there is nothing left to fall back on when the text cannot be
    // parsed.
    order.submittedTimeMs = 0;
    EXPECT_EQ(zrHistoryCellTexts(order, zrHistoryColumnIndex("time"), false).primary, QStringLiteral("--"));
}

// One order is taken through several states to show which amounts count. In the settled states 7
// and 10 the filled values come first and the applied ones stand in for those missing; in the
// pending state 3 the applied values are used even if filled ones exist.
TEST(HistoryWealthRows, ConversionAndAmountHelpers)
{
    ZRAccountOrder order;
    order.orderId = "W1";
    order.orderNumber = "N1";
    order.productSymbol = "SYM1";
    order.productName = "Fund";
    order.orderDirection = 2;
    order.sourceType = 1;
    order.productType = 1;
    order.orderStatus = 7;
    order.applyQuantity = "10";
    order.applyAmount = "500";
    order.applyCurrency = "USD";
    order.filledCurrency = "HKD";
    order.submitTime = "2024-05-06 09:30:00";

    // Product code, filled quantity and both gross amounts are still empty, so this conversion
    // runs through the fallbacks: SYM1, 10 and 500.
    ZROrder row = zrAccountOrderToOrder(order);
    EXPECT_EQ(row.orderId, "W1");
    EXPECT_EQ(row.counterOrderId, "N1");
    EXPECT_EQ(row.stockCode, "SYM1"); // no productCode
    EXPECT_EQ(row.direction, 6);      // sell on the user's behalf
    EXPECT_EQ(row.quantity, "10");    // settled, but nothing filled
    EXPECT_EQ(row.price, "500");      // neither gross amount: the applied amount
    EXPECT_EQ(row.currency, "HKD");   // settled: the filled currency first
    EXPECT_EQ(row.submittedTimeMs,
              QDateTime::fromString("2024-05-06 09:30:00", "yyyy-MM-dd HH:mm:ss").toMSecsSinceEpoch());
    EXPECT_EQ(zrHistoryCellTexts(row, zrHistoryColumnIndex("direction"), true).direction, QStringLiteral("sell"));

    // With the better sources present the result changes: CODE1 replaces the symbol, 9.5 the
    // applied 10, and the filled gross 480 wins over the applied gross 499.
    order.productCode = "CODE1";
    order.filledQuantity = "9.5";
    order.filledGrossAmount = "480";
    order.applyGrossAmount = "499";
    row = zrAccountOrderToOrder(order);
    EXPECT_EQ(row.stockCode, "CODE1");
    EXPECT_EQ(row.quantity, "9.5");
    EXPECT_EQ(row.price, "480");

    // Pending: the applied values, whatever was filled.
    order.orderStatus = 3;
    order.submitTime = "2024/05/06 09:30";
    // Pending again, so the price is the applied gross 499, which still comes before the plain
    // applied amount of 500. The time uses slashes and has no seconds, so it does not parse and
    // becomes 0.
    row = zrAccountOrderToOrder(order);
    EXPECT_EQ(row.quantity, "10");
    EXPECT_EQ(row.price, "499");
    EXPECT_EQ(row.currency, "USD");
    EXPECT_EQ(row.submittedTimeMs, 0);

    // The numbers fit together: 480 less a fee of 1.5 is 478.5, and 499 less 2 is 497. That tells
    // the filled pair from the applied pair in each check below.
    order.filledFeeAmount = "1.5";
    order.applyFeeAmount = "2";
    order.filledNetAmount = "478.5";
    order.applyNetAmount = "497";
    EXPECT_EQ(zrAccountOrderFeeAmount(order), "1.5"); // filled fee even while pending
    EXPECT_EQ(zrAccountOrderNetAmount(order), "497");
    // Only the net amount follows the status. The fee takes the filled value whenever there is one
    // and falls back to the applied 2 once it is cleared.
    order.orderStatus = 10;
    EXPECT_EQ(zrAccountOrderNetAmount(order), "478.5");
    order.filledFeeAmount.clear();
    EXPECT_EQ(zrAccountOrderFeeAmount(order), "2");

    // An order with no currency at all gives an empty text; the general currency field is used
    // when neither the applied nor the filled one is set.
    ZRAccountOrder none;
    EXPECT_EQ(zrAccountOrderCurrency(none), "");
    none.currency = "EUR";
    EXPECT_EQ(zrAccountOrderCurrency(none), "EUR");

    // Source type 1 turns sides 1 and 2 into 5 and 6. A side that is already 5 stays as it is, and
    // source types 0 and 2 change nothing.
    EXPECT_EQ(zrEffectiveOrderSide(1, 1), 5);
    EXPECT_EQ(zrEffectiveOrderSide(2, 1), 6);
    EXPECT_EQ(zrEffectiveOrderSide(5, 1), 5);
    EXPECT_EQ(zrEffectiveOrderSide(2, 0), 2);
    EXPECT_EQ(zrEffectiveOrderSide(1, 2), 1);
}

// The detail fills in or replaces what the list already knows about an order. Empty texts and an
// account type of 0 count as not sent and leave the snapshot's value alone.
TEST(HistoryWealthRows, DetailMergesOnlyWhatItCarries)
{
    ZRAccountOrder snapshot;
    snapshot.orderId = "W1";
    snapshot.productName = "Fund";
    snapshot.applyQuantity = "10";
    snapshot.account = "A-1";
    snapshot.accountType = 2;
    snapshot.currency = "USD";

    ZRAccountOrder detail;
    // The id is kept from the snapshot even when the detail brings a different one, so the merged
    // record stays tied to the row it was opened from.
    detail.orderId = "other";
    detail.currency = "HKD"; // not a merged field
    detail.productName = "Fund (full name)";
    detail.filledNetAmount = "99";
    detail.cancelBeforeTime = "2024-05-07 16:00:00";
    detail.accountType = 0;

    ZRAccountOrder merged = zrMergeAccountOrderDetail(snapshot, detail);
    EXPECT_EQ(merged.orderId, "W1");
    EXPECT_EQ(merged.currency, "USD");
    EXPECT_EQ(merged.productName, "Fund (full name)");
    EXPECT_EQ(merged.applyQuantity, "10");
    EXPECT_EQ(merged.filledNetAmount, "99");
    EXPECT_EQ(merged.cancelBeforeTime, "2024-05-07 16:00:00");
    EXPECT_EQ(merged.account, "A-1");
    EXPECT_EQ(merged.accountType, 2);
    // Once the detail does carry an account and a type other than 0, both replace the snapshot's
    // values.
    detail.accountType = 1;
    detail.account = "B-2";
    merged = zrMergeAccountOrderDetail(snapshot, detail);
    EXPECT_EQ(merged.accountType, 1);
    EXPECT_EQ(merged.account, "B-2");
}
