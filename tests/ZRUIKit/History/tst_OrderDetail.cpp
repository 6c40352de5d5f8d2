/*
 * Checks how one order is turned into the texts, rows and sections of its detail popup. The first
 * two tests call the text and fee functions directly, without a popup. The others feed a whole
 * order to the popup and read the result back from its labels, row widgets and section visibility.
 * Each of those tests gets its own popup and fake services from the fixture. Wealth orders take a
 * longer path: the snapshot is shown first, then a fetched detail is merged in, so those tests
 * hold the fake's answer and release it when they want it to arrive.
 */
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/History/ZRHistoryRows.h"
#include "ZRUIKit/History/ZROrderDetailContent.h"
#include "ZRUIKit/History/ZROrderDetailPopup.h"
#include "ZRUIKit/History/ZROrderDetailTexts.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "common/ZRPinnedTimeZone.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>

#include <gtest/gtest.h>

#include "../List/ZRListTestTexts.h"

using zrtest::numbered;

#include <memory>

namespace {

// A priced order that each test bends to its case, mostly through market and product type. Fill
// list, fee status, time zone and filled amount are left unset, so a test that depends on one of
// them sets it itself.
ZROrder detailOrder(const char *market, int productType = 5)
{
    ZROrder order;
    order.orderId = "77";
    order.counterOrderId = "C77";
    order.marketCode = market;
    order.stockCode = "00700";
    order.name = "Tencent";
    order.orderType = 3;
    order.direction = 2;
    order.productType = productType;
    order.price = "388.2";
    order.quantity = "200";
    order.currency = "HKD";
    order.submittedTime = "2024-05-06 09:30:00";
    return order;
}

// The braces fill the fields by position, so a change in the field order of ZROrderTransaction has
// to be followed here.
ZROrderTransaction fill(const char *price, const char *quantity)
{
    return ZROrderTransaction{"", price, quantity, "2024-05-06 09:31:00"};
}

// Collects the texts of the labels with this object name at any depth below root, hidden ones
// included. A null name, passed as {}, matches every label.
QStringList texts(QWidget *root, const QString &name)
{
    QStringList out;
    for (ZRLabel *label : root->findChildren<ZRLabel *>(name))
        out.append(label->text());
    return out;
}

} // namespace

TEST(OrderDetailTexts, PricesAmountsAndTimes)
{
    ZROrder us = detailOrder("US");
    ZROrder option = detailOrder("US", 15);
    struct Case
    {
        const char *price;
        const ZROrder *order;
        QString text;
    };
    // Decimals follow both price and product: a US price of 0.5 gets four places and 12 gets
    // three, while product 15 shows 0.5 with two. Zero, empty and non-numeric prices all become
    // the "--" placeholder.
    const Case prices[] = {
        {"0.5", &us, QStringLiteral("0.5000")},  {"12", &us, QStringLiteral("12.000")},
        {"0.5", &option, QStringLiteral("0.50")}, {"0", &us, QStringLiteral("--")},
        {"", &us, QStringLiteral("--")},          {"abc", &us, QStringLiteral("--")},
    };
    for (const Case &c : prices)
        EXPECT_EQ(zrOrderDetailPriceText(c.price, *c.order), c.text) << c.price;
    // The same 0.5 has three places in HK, so the market counts as well as the size of the price.
    ZROrder hk = detailOrder("HK");
    EXPECT_EQ(zrOrderDetailPriceText("0.5", hk), QStringLiteral("0.500"));

    // Amounts get thousands separators but keep the decimals they came with: 1234.5678 is not
    // rounded and 1200 is not padded. Zero counts as no amount, however many decimals it is
    // written with.
    EXPECT_EQ(zrOrderDetailFilledAmountText("1234.5678"), QStringLiteral("1,234.5678"));
    EXPECT_EQ(zrOrderDetailFilledAmountText("1200"), QStringLiteral("1,200"));
    EXPECT_EQ(zrOrderDetailFilledAmountText("0"), QStringLiteral("--"));
    EXPECT_EQ(zrOrderDetailFilledAmountText("0.000"), QStringLiteral("--"));
    EXPECT_EQ(zrOrderDetailQuantityText("0"), QStringLiteral("--"));
    // The placeholder never gets a unit, and an empty currency leaves the text as it was, without
    // a trailing space.
    EXPECT_EQ(zrAppendCurrencyUnit(QStringLiteral("--"), "USD"), QStringLiteral("--"));
    EXPECT_EQ(zrAppendCurrencyUnit(QStringLiteral("1.00"), ""), QStringLiteral("1.00"));
    EXPECT_EQ(zrAppendCurrencyUnit(QStringLiteral("1.00"), "USD"), QStringLiteral("1.00 USD"));
    // Account types 2 and 1 put their own text before the id in brackets; type 3 leaves the bare
    // id.
    EXPECT_EQ(zrAccountWithTypeText(QStringLiteral("S1"), 2), numbered(60056) + QStringLiteral(" (S1)"));
    EXPECT_EQ(zrAccountWithTypeText(QStringLiteral("S1"), 1), numbered(60057) + QStringLiteral(" (S1)"));
    EXPECT_EQ(zrAccountWithTypeText(QStringLiteral("S1"), 3), QStringLiteral("S1"));

    // The zone code is matched case-sensitively: "EST" and "CST" append their labels, while "est"
    // leaves the time without one.
    ZROrder zoned = detailOrder("US");
    zoned.timeZone = "EST";
    EXPECT_EQ(zrOrderDetailSubmittedText(zoned), QStringLiteral("2024/05/06 09:30:00 ") + numbered(60611));
    zoned.timeZone = "CST";
    EXPECT_EQ(zrOrderDetailSubmittedText(zoned), QStringLiteral("2024/05/06 09:30:00 ") + numbered(60610));
    zoned.timeZone = "est";
    EXPECT_EQ(zrOrderDetailSubmittedText(zoned), QStringLiteral("2024/05/06 09:30:00"));
    // A time that can't be parsed gives the bare placeholder, with no zone label behind it even
    // though the code is a known one.
    zoned.submittedTime = "soon";
    zoned.timeZone = "EST";
    EXPECT_EQ(zrOrderDetailSubmittedText(zoned), QStringLiteral("--"));
    // The wealth variant rejects a time without seconds instead of filling them in.
    EXPECT_EQ(zrOrderDetailWealthTimeText("2024-05-06 09:30"), QStringLiteral("--"));

    // US in capitals has sessions; products 15 and 16 never.
    EXPECT_TRUE(zrIsUsSessionOrder(detailOrder("US")));
    EXPECT_FALSE(zrIsUsSessionOrder(option));
    EXPECT_FALSE(zrIsUsSessionOrder(hk));
}

TEST(OrderDetailTexts, FeeLinesRefundsAndWaivers)
{
    ZROrder order = detailOrder("HK");
    order.feeStatus = 2;
    order.feeDetail.commissionCharge = "15";
    order.feeDetail.platformFee = "3";
    order.feeDetail.total = "18";
    order.hasRefundedFeeDetail = true;
    order.refundedCommission = "5";
    order.refundedTotal = "5";
    const std::vector<ZROrderFeeRow> rows = zrOrderDetailFeeLines(order, "");
    // Stops the test here if lines are missing, because rows[0] is read next.
    ASSERT_GE(rows.size(), 2u);
    const ZROrderDetailFeeRow refunded = zrOrderDetailFeeRow(rows[0], order, "");
    EXPECT_EQ(refunded.textId, 60199);
    // The refund is taken off the charge, 15 - 5 = 10.00, and the full 15.00 moves to the struck
    // value, which carries no currency.
    EXPECT_EQ(refunded.value, QStringLiteral("10.00 HKD"));
    EXPECT_EQ(refunded.tag, numbered(60690));
    EXPECT_EQ(refunded.struckValue, QStringLiteral("15.00"));
    EXPECT_TRUE(refunded.highlight);
    // The refund marks the total row as well, with a tag and a note of its own.
    const ZROrderDetailFeeRow total = zrOrderDetailFeeTotalRow(order);
    EXPECT_EQ(total.textId, 60686);
    EXPECT_EQ(total.note, numbered(60688));
    EXPECT_EQ(total.tag, numbered(60691));
    EXPECT_TRUE(total.highlight && total.bold);

    // A waived fee keeps its full amount as the value and is marked by its tag alone. Nothing is
    // struck or highlighted, and the 5 refunded on the order is not subtracted.
    ZROrderFeeRow waived;
    waived.kind = 0;
    waived.amount = "15";
    waived.waived = true;
    const ZROrderDetailFeeRow free = zrOrderDetailFeeRow(waived, order, "");
    EXPECT_EQ(free.tag, numbered(60692));
    EXPECT_EQ(free.value, QStringLiteral("15.00 HKD"));
    EXPECT_TRUE(free.struckValue.isEmpty());
    EXPECT_FALSE(free.highlight);

    ZROrderFeeRow levy;
    // For kind 6 the last argument picks the text: "BT" gives 60682, an empty one 60203. Kind 12
    // gets text id 0.
    levy.kind = 6;
    levy.amount = "0.1";
    EXPECT_EQ(zrOrderDetailFeeRow(levy, order, "BT").textId, 60682);
    EXPECT_EQ(zrOrderDetailFeeRow(levy, order, "").textId, 60203);
    levy.kind = 12;
    EXPECT_EQ(zrOrderDetailFeeRow(levy, order, "").textId, 0);

    // The charges and the refund are still set on the order, yet status 1 suppresses the fee lines
    // and the refund tag. What remains is a total row with a text in place of an amount.
    order.feeStatus = 1;
    EXPECT_TRUE(zrOrderDetailFeeLines(order, "").empty());
    const ZROrderDetailFeeRow settling = zrOrderDetailFeeTotalRow(order);
    EXPECT_EQ(settling.value, numbered(60687));
    EXPECT_EQ(settling.note, numbered(60689));
    EXPECT_TRUE(settling.tag.isEmpty());
}

class OrderDetail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        popup = std::make_unique<ZROrderDetailPopup>();
        popup->applyPopupLayout(nullptr, 520, zrOrderDetailPopupHeight(false), ZRPopup::kCenterOnAnchor);
    }

    // The fakes are declared before the popup, so they are destroyed after it and outlive any
    // request it still has pending.
    ZRFakeTradeDataService trade;
    ZRFakeUserDataService users;
    std::unique_ptr<ZROrderDetailPopup> popup;
};

// A new popup starts out unavailable, with a message in place of content. Visibility is asked with
// isVisibleTo, which tells whether a child would show once the given ancestor does, so no window
// has to be on screen.
TEST_F(OrderDetail, StatesAndTheirTexts)
{
    EXPECT_EQ(popup->title(), numbered(60268));
    EXPECT_EQ(popup->state(), ZROrderDetailPopup::kUnavailable);
    EXPECT_EQ(popup->messageLabel()->text(), numbered(60273));
    popup->showLoading();
    EXPECT_EQ(popup->messageLabel()->text(), numbered(60267));
    EXPECT_FALSE(popup->content()->isVisibleTo(popup.get()));
    popup->showOrder(detailOrder("HK"));
    EXPECT_EQ(popup->state(), ZROrderDetailPopup::kContent);
    EXPECT_TRUE(popup->content()->isVisibleTo(popup.get()));
    EXPECT_FALSE(popup->messageLabel()->isVisibleTo(popup.get()));
}

TEST_F(OrderDetail, AnHkOrderWithThreeFillsAsksItsFullHeight)
{
    ZROrder order = detailOrder("HK");
    order.transactionList = {fill("388.2", "100"), fill("388.4", "60"), fill("388.6", "40")};
    order.feeStatus = 0;
    popup->showOrder(order);
    // The sum is 528 + 190 + 350 = 1068, the last term being 32 plus 106 for each of the three
    // fills. The popup's real height stays within kMaxPanelHeight whatever is requested.
    EXPECT_EQ(popup->requestedHeight(), 528 + (148 + 42) + (32 + 3 * 106));
    EXPECT_LE(popup->height(), ZRPopup::kMaxPanelHeight);

    ZROrderDetailContent *content = popup->content();
    EXPECT_EQ(content->fillBoxes().size(), 3);
    EXPECT_TRUE(content->fillsSection()->isVisibleTo(content));
    EXPECT_TRUE(content->feeSection()->isVisibleTo(content));
    // With fee status 0 the empty state takes the place of both the fee lines and the total box,
    // while the section itself stays.
    EXPECT_TRUE(content->feeEmptyState()->isVisibleTo(content));
    EXPECT_FALSE(content->feeGroup()->isVisibleTo(content));
    EXPECT_FALSE(content->feeTotalBox()->isVisibleTo(content));
    EXPECT_FALSE(content->sessionSection()->isVisibleTo(content));
    EXPECT_FALSE(content->rowWidget(11)->isVisibleTo(content));
    EXPECT_FALSE(content->statusPill()->isVisibleTo(content));
    EXPECT_EQ(content->title()->text(), QStringLiteral("00700 Tencent"));
    EXPECT_EQ(content->valueLabel(5)->text(), QStringLiteral("388.200 HKD"));
    // No filled amount was set, so the row shows the placeholder and no currency.
    EXPECT_EQ(content->valueLabel(9)->text(), QStringLiteral("--"));

    // A second order replaces the fills, not adds to them.
    order.transactionList.resize(1);
    popup->showOrder(order);
    EXPECT_EQ(content->fillBoxes().size(), 1);
}

// A today's order as the gateway sends it, a time stamp and the market's
// zone code: its list row and its detail read the market's wall time with
// the zone's label, and so do its fills, whatever the machine's zone.
TEST_F(OrderDetail, TimesReadAsTheListShowsThem)
{
    // Has to be a named object: a temporary would be gone before the order is read. In Berlin the
    // stamp would read 23:40:22, so a conversion that used the machine's zone would fail the
    // checks below.
    const zrtest::PinnedTimeZone berlin("Europe/Berlin");
    // 1797633622 s: 2026-12-18 17:40:22 in New York.
    const ZROrder order = zrReadOrder(QJsonDocument::fromJson(R"({
        "orderId": "9", "counterOrderId": "C9", "marketCode": "US", "stockCode": "AAPL", "productType": 6,
        "timeZone": "EST", "submittedTimestamp": 1797633622,
        "transactionList": [{"filledPrice": "198.16", "filledQuantity": "1", "filledTime": "2026-12-18 17:40:24"}]
    })").object());
    const QString label = QLatin1Char(' ') + numbered(60611);
    // List and detail show the same moment but differ in form: dashes here, slashes in the popup.
    EXPECT_EQ(zrHistoryCellValue(order, zrHistoryColumnIndex("time"), false).value(QStringLiteral("p")).toString(),
              QStringLiteral("2026-12-18 17:40:22") + label);

    popup->showOrder(order);
    ZROrderDetailContent *content = popup->content();
    EXPECT_EQ(content->valueLabel(2)->text(), QStringLiteral("2026/12/18 17:40:22") + label);
    // Guards the front() call below, which is undefined on an empty list.
    ASSERT_EQ(content->fillBoxes().size(), 1);
    // The fill time comes as text without a zone. It is taken as the market's wall time, so it
    // gains the label but is not shifted.
    EXPECT_TRUE(texts(content->fillBoxes().front(), {}).contains(QStringLiteral("2026/12/18 17:40:24") + label));
}

TEST_F(OrderDetail, FeeSectionsByFeeStatus)
{
    ZROrder order = detailOrder("US");
    // Status 1 shows the total box alone, with neither fee lines nor empty state.
    order.feeStatus = 1;
    popup->showOrder(order);
    ZROrderDetailContent *content = popup->content();
    EXPECT_FALSE(content->feeEmptyState()->isVisibleTo(content));
    EXPECT_FALSE(content->feeGroup()->isVisibleTo(content));
    EXPECT_TRUE(content->feeTotalBox()->isVisibleTo(content));
    EXPECT_EQ(texts(content->feeTotalBox(), "zrOrderDetailFeeValue"), QStringList{numbered(60687)});
    EXPECT_EQ(texts(content->feeTotalBox(), "zrOrderDetailFeeNote"), QStringList{numbered(60689)});
    EXPECT_TRUE(content->sessionSection()->isVisibleTo(content)); // "US", product 5

    order.feeStatus = 2;
    order.feeDetail.commissionCharge = "2";
    order.feeDetail.total = "2";
    order.hasRefundedFeeDetail = true;
    order.refundedCommission = "0.5";
    order.refundedTotal = "0.5";
    popup->showOrder(order);
    EXPECT_TRUE(content->feeGroup()->isVisibleTo(content));
    // Comparing the whole list also proves that the group holds a single line, 2 - 0.5 = 1.50:
    // charges that were not set add no row, and the total sits outside the group.
    EXPECT_EQ(texts(content->feeGroup(), "zrOrderDetailFeeValue"), QStringList{QStringLiteral("1.50 HKD")});
    EXPECT_EQ(texts(content->feeGroup(), "zrOrderDetailFeeStruck"), QStringList{QStringLiteral("2.00")});

    // Not a security of HK or US: no fee section at all.
    popup->showOrder(detailOrder("SH"));
    EXPECT_FALSE(content->feeSection()->isVisibleTo(content));
}

TEST_F(OrderDetail, PricesByOrderTypeAndExpiry)
{
    ZROrder market = detailOrder("US");
    // The order still carries the price 388.2, but type 2 shows the placeholder instead and type
    // 9, below, a text of its own.
    market.orderType = 2;
    popup->showOrder(market);
    ZROrderDetailContent *content = popup->content();
    EXPECT_EQ(content->valueLabel(5)->text(), QStringLiteral("--"));
    ZROrder special = detailOrder("HK");
    special.orderType = 9;
    popup->showOrder(special);
    EXPECT_EQ(content->valueLabel(5)->text(), numbered(60680));
    ZROrder option = detailOrder("US", 15);
    popup->showOrder(option);
    // Product 15 has no session section although its market is US, and it brings in row 11, which
    // stays hidden for the HK order with fills.
    EXPECT_FALSE(content->sessionSection()->isVisibleTo(content));
    EXPECT_TRUE(content->rowWidget(11)->isVisibleTo(content));
    ZROrder filled = detailOrder("HK");
    filled.filledAmount = "1234.5678";
    popup->showOrder(filled);
    EXPECT_EQ(content->valueLabel(9)->text(), QStringLiteral("1,234.5678 HKD"));
}

TEST_F(OrderDetail, WealthOrderMergesItsFetchedDetail)
{
    ZRUserAccount account;
    account.subAcctId = "SUB-9";
    account.type = 2;
    // Added before the order is shown, since the snapshot names no account: the id and type in the
    // first row come from the user's account list.
    users.info().accounts.push_back(account);

    ZRAccountOrder snapshot;
    snapshot.orderId = "W1";
    snapshot.productName = "Bond Fund";
    snapshot.orderDirection = 2;
    snapshot.sourceType = 1;
    snapshot.orderStatus = 3;
    snapshot.applyNetAmount = "990";
    snapshot.filledNetAmount = "980";
    snapshot.applyGrossAmount = "1000";
    snapshot.applyCurrency = "USD";

    ZRAccountOrder detail;
    // Sets just two fields, so the merge can be seen to fill gaps without wiping what the snapshot
    // already has.
    detail.cancelBeforeTime = "2024-05-07 16:00:00";
    detail.orderNumber = "N-1";
    trade.setAccountOrderDetailAnswer(detail);
    // Has to come before showWealthOrder. The answer is held back so that the state drawn from the
    // snapshot alone can be checked first.
    trade.requests().hold({QStringLiteral("fetchAccountOrderDetail")});
    popup->showWealthOrder(snapshot);

    ZROrderDetailContent *content = popup->content();
    EXPECT_TRUE(content->wealthMode());
    EXPECT_EQ(content->valueLabel(0)->text(), numbered(60056) + QStringLiteral(" (SUB-9)"));
    // Direction 2 of a wealth order is not the side number itself; here it is shown with the text
    // of side 6.
    EXPECT_EQ(content->valueLabel(3)->text(), zrOrderSideText(6));
    EXPECT_EQ(content->valueLabel(4)->text(), QStringLiteral("990.00")); // pending: the applied net amount
    // The snapshot has no cancel time, so this row waits for the fetched detail.
    EXPECT_EQ(content->valueLabel(11)->text(), QStringLiteral("--"));
    EXPECT_EQ(content->valueLabel(13)->text(), QStringLiteral("1,000.00 USD"));
    EXPECT_EQ(content->keyLabel(11)->text(), numbered(60600));
    EXPECT_FALSE(content->rowWidget(6)->isVisibleTo(content));
    EXPECT_FALSE(content->rowWidget(12)->isVisibleTo(content));
    EXPECT_TRUE(content->rowWidget(11)->isVisibleTo(content));
    EXPECT_FALSE(content->fillsSection()->isVisibleTo(content));
    EXPECT_FALSE(content->feeSection()->isVisibleTo(content));
    EXPECT_TRUE(content->statusPill()->isVisibleTo(content));
    EXPECT_EQ(content->layout()->contentsMargins().bottom(), 16);
    // In wealth mode the object names move while the indexes stay: label 11 takes over the name of
    // value 6, and label 6, whose row is hidden, gets another. A search by object name therefore
    // gives a different label than valueLabel with the same number.
    EXPECT_EQ(content->valueLabel(11)->objectName(), QStringLiteral("zrOrderDetailValue6"));
    EXPECT_EQ(content->valueLabel(6)->objectName(), QStringLiteral("zrOrderDetailHiddenQuantity"));

    const QList<ZRFakeCall> calls = trade.callsOf(QStringLiteral("fetchAccountOrderDetail"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].param("orderId").toString(), QStringLiteral("W1"));
    // Delivers the held answer. The time and number now come from it, while the gross amount it
    // left out keeps the snapshot's value.
    trade.requests().releaseAll();
    EXPECT_EQ(content->valueLabel(11)->text(), QStringLiteral("2024/05/07 16:00:00"));
    EXPECT_EQ(content->valueLabel(1)->text(), QStringLiteral("N-1"));
    EXPECT_EQ(content->valueLabel(13)->text(), QStringLiteral("1,000.00 USD"));
}

TEST_F(OrderDetail, AStaleWealthAnswerIsDropped)
{
    ZRAccountOrder snapshot;
    snapshot.orderId = "W1";
    snapshot.productName = "First";
    ZRAccountOrder detail;
    detail.productName = "From the stale answer";
    trade.setAccountOrderDetailAnswer(detail);
    trade.requests().hold({QStringLiteral("fetchAccountOrderDetail")});
    popup->showWealthOrder(snapshot);
    // Replaces the wealth order while its request is still pending. The late answer must change
    // neither the mode nor the title.
    popup->showOrder(detailOrder("HK"));
    trade.requests().releaseAll();
    EXPECT_FALSE(popup->content()->wealthMode());
    EXPECT_EQ(popup->content()->title()->text(), QStringLiteral("00700 Tencent"));

    // Neither id nor number: nothing to fetch, the snapshot stays.
    trade.clearCalls();
    popup->showWealthOrder(ZRAccountOrder{});
    EXPECT_TRUE(trade.callsOf(QStringLiteral("fetchAccountOrderDetail")).isEmpty());
    // An order without any names gets the placeholder as its title.
    EXPECT_EQ(popup->content()->title()->text(), QStringLiteral("--"));
}
