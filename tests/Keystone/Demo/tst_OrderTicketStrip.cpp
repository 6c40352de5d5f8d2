// The open-order strip under the demo's ticket offers what the order list
// offers for each order, from the same check, and names every order's
// price or type and status.
#include "Keystone/Demo/ZROrderTicketOrderStrip.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include "ZRDemoTestPack.h"
#include "common/ZRTestWait.h"

#include <gtest/gtest.h>

namespace {

// An open order for 200 of 00700 at the given status, type and price. The rest is equal, so a
// difference in the links offered comes from these.
ZROrder stripOrder(const char *id, int status, int type, const char *price)
{
    ZROrder o;
    o.orderId = id;
    o.marketCode = "HK";
    o.stockCode = "00700";
    o.orderType = type;
    o.direction = 1;
    o.price = price;
    o.quantity = "200";
    o.orderStatus = status;
    o.isOpenOrder = 1;
    return o;
}

class OrderTicketStrip : public zrtest::DemoPackTest
{
protected:
    void SetUp() override { useBuildPack(kZRLangEn); }
};

TEST_F(OrderTicketStrip, OffersWhatTheOrderListOffers)
{
    ZRTradeOrderService orders(nullptr);
    ZRFakeTradeDataService trade;
    const std::vector<ZROrder> open = {
        stripOrder("1", 20, 3, "385.200"), // working: both links
        stripOrder("2", 22, 3, "385.200"), // being cancelled: none
        stripOrder("3", 23, 3, "385.200"), // being modified: none
        stripOrder("4", 60, 3, "385.200"), // part filled: cancel only
        stripOrder("5", 20, 9, ""),        // market order
    };
    ZRListBase<ZROrder> page;
    page.list = open;
    page.count = int(open.size());
    trade.setOpenOrdersAnswer(page);
    // Declared before the panel and the strip, so it is destroyed after them. Both are on the
    // stack and have it as parent; destroyed first, it would delete them itself.
    QWidget host;
    ZROrderPanelWidget panel(&host);
    ZROrderTicketOrderStrip strip(&panel, &host);
    strip.reload();
    // reload() is answered later, so the labels are collected only once all five orders are in.
    ASSERT_TRUE(waitUntil([&] { return strip.orders().size() == open.size(); }, 5000));

    const QList<ZRLabel *> texts = strip.findChildren<ZRLabel *>();
    for (const ZROrder &order : open) {
        SCOPED_TRACE(order.orderId);
        // The row is found by the text the strip itself builds for the order; its parent then
        // holds that order's buttons.
        const QString wanted = ZROrderTicketOrderStrip::rowText(order);
        const auto text = std::find_if(texts.begin(), texts.end(), [&](ZRLabel *l) { return l->text() == wanted; });
        ASSERT_NE(text, texts.end());
        QWidget *row = (*text)->parentWidget();
        const QList<int> offered = zrOrderListActions(order);
        // In the list's actions 0 is modify and 1 is cancel. A button must exist exactly when its
        // action is offered, so both a missing and a surplus link fail.
        EXPECT_EQ(row->findChild<ZRButton *>(QStringLiteral("zrOrderStripModify")) != nullptr, offered.contains(0));
        EXPECT_EQ(row->findChild<ZRButton *>(QStringLiteral("zrOrderStripCancel")) != nullptr, offered.contains(1));
        EXPECT_TRUE((*text)->text().contains(zrOrderStatusText(EnZROrderStatus(order.orderStatus))));
        // The fifth order has an empty price, which must not be shown as a dash after the "@".
        EXPECT_FALSE((*text)->text().contains(QStringLiteral("@ --")));
    }
    // Fixed answers for the first four orders. Without them the strip and the list could agree on
    // the same wrong actions.
    EXPECT_EQ(zrOrderListActions(open[0]), (QList<int>{0, 1}));
    EXPECT_TRUE(zrOrderListActions(open[1]).isEmpty());
    EXPECT_TRUE(zrOrderListActions(open[2]).isEmpty());
    EXPECT_EQ(zrOrderListActions(open[3]), QList<int>{1});
    // With no price to show, the market order's row gives its type instead; the first order's row
    // shows its price after "@".
    EXPECT_TRUE(ZROrderTicketOrderStrip::rowText(open[4]).contains(zrOrderTypeText(open[4])));
    EXPECT_TRUE(ZROrderTicketOrderStrip::rowText(open[0]).contains(QStringLiteral("@ 385.2")));
}

} // namespace
