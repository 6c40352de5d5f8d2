// The history demo over a fake trade service: every state is reached
// offscreen and pictured, and the bar's product menu, search box and a
// double click drive the list.
#include "Keystone/Demo/ZRHistoryDemoWindow.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/List/ZRTableTopBar.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include "ZRDemoTestWalk.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A filled Hong Kong order in which only the id and the code vary. The two orders of the list
// differ in nothing else, so a search can tell them apart by code alone.
ZROrder historyDemoOrder(const char *id, const char *code)
{
    ZROrder order;
    order.orderId = id;
    order.marketCode = "HK";
    order.stockCode = code;
    order.name = "Tencent";
    order.currency = "HKD";
    order.orderType = 3;
    order.orderStatus = 50;
    order.productType = 5;
    order.direction = 1;
    order.quantity = "200";
    order.price = "385.2";
    order.filledQuantity = "200";
    order.filledPrice = "385.2";
    // Two fills of 100 add up to the filled quantity of 200, at the order's own price, so the
    // detail does not contradict the row.
    order.transactionList = {{"HKD", "385.2", "100", "2024-05-06 09:31:00"}, {"HKD", "385.2", "100", "2024-05-06 09:32:00"}};
    return order;
}

class HistoryDemo : public ::testing::Test
{
protected:
    // Sets the answers before a test opens its window, since the window asks for its list by
    // itself. Securities and wealth orders have separate answers, each for the list and for the
    // detail.
    void SetUp() override
    {
        ZRListBase<ZROrder> orders;
        orders.list = {historyDemoOrder("1", "00700"), historyDemoOrder("2", "00005")};
        orders.total = 2;
        service.setOrdersAllAnswer(orders);
        service.setOrderDetailAnswer(historyDemoOrder("1", "00700"));
        ZRAccountOrder wealth;
        wealth.orderId = "W1";
        wealth.orderNumber = "N1";
        // The same number that the product menu's test expects in the filter after choosing the
        // wealth row.
        wealth.productType = 1;
        wealth.productName = "Global Bond Fund";
        wealth.currency = "USD";
        wealth.orderStatus = 7;
        wealth.orderDirection = 1;
        wealth.applyNetAmount = "9850.00";
        wealth.applyGrossAmount = "10000.00";
        wealth.submitTime = "2024-05-06 10:00:00";
        service.setAccountOrdersAllAnswer({0, 1, 1, {wealth}});
        service.setAccountOrderDetailAnswer(wealth);
    }
    void TearDown() override
    {
        // A menu left open would still be the active popup in the next test. Popups can be
        // stacked, so this closes the topmost until none is left.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // No window is handed this object; it answers the demo's requests by existing. As a fixture
    // member it outlives the windows, which are locals of the test bodies.
    ZRFakeTradeDataService service;
};

} // namespace

TEST_F(HistoryDemo, EveryStateIsReachedAndPictured)
{
    const zrtest::OpenedDemo opened = zrtest::openDemo(QStringLiteral("history"));
    ASSERT_TRUE(opened);
    // The names must come back in this order: each detail state follows the list it belongs to.
    EXPECT_EQ(zrtest::walkDemoStates(opened), QStringList({"list", "detail", "wealth", "wealth-detail"}));
    // One detail request per detail state.
    EXPECT_EQ(service.callsOf(QStringLiteral("fetchOrderDetail")).size(), 1);
    EXPECT_EQ(service.callsOf(QStringLiteral("fetchAccountOrderDetail")).size(), 1);
}

TEST_F(HistoryDemo, TheBarDrivesTheList)
{
    IZRMessageDispatch::init(); // the double click posts on the bus
    ZRHistoryDemoWindow window;
    window.resize(1280, 800);
    window.show();
    // A reference to the live segment, not a snapshot: the waits below see its rows change, and it
    // is valid as long as the window is.
    const ZRHistorySegment &seg = window.list()->segment();
    ASSERT_TRUE(waitUntil([&] { return seg.visibleRows.size() == 2; }, 5000));
    ZRTableTopBar *bar = window.topBar();
    EXPECT_EQ(bar->currentTabId(), ZRTableTopBar::HistoryOrdersTab);

    // The product menu's wealth row switches to wealth orders.
    Q_EMIT bar->typeFilterClicked();
    // The menu is looked up under the filter's control after the click has been emitted.
    ZRMenuPopup *menu = bar->controlWidget(ZRTableTopBar::TypeFilter)->findChild<ZRMenuPopup *>();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->itemChosen(1);
    EXPECT_EQ(window.filters().productTypes, QSet<int>{1});
    // Waits for the mode and the rows together, because the mode alone does not show that the one
    // wealth order has arrived.
    ASSERT_TRUE(waitUntil([&] { return seg.wealthMode && seg.visibleRows.size() == 1; }, 5000));
    // Changing the filter must ask for the wealth orders once, not once for each signal on the
    // way.
    EXPECT_EQ(service.callsOf(QStringLiteral("fetchAccountOrdersAll")).size(), 1);

    // Back to securities: the search box narrows the rows.
    window.setFilters(ZRListFilters());
    // Default filters lead back to the two securities orders, so the search below starts from a
    // full list.
    ASSERT_TRUE(waitUntil([&] { return !seg.wealthMode && seg.visibleRows.size() == 2; }, 5000));
    // "0070" is part of 00700 but not of 00005, so one row of two remains. The next line checks
    // this without waiting: the search narrows rows already loaded.
    Q_EMIT bar->searchTextChanged(QStringLiteral("0070"));
    EXPECT_EQ(seg.visibleRows.size(), 1u);

    // A double click on a Hong Kong row names the security in the status line.
    Q_EMIT seg.table->doubleClicked(seg.table->model()->index(0, 4));
    auto *status = window.findChild<QLabel *>(QStringLiteral("zrHistoryDemoStatus"));
    ASSERT_NE(status, nullptr);
    // The status joins the market in lower case to the code: HK and 00700 give hk00700. It arrives
    // over the bus, after the click has returned, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return status->text() == QStringLiteral("hk00700"); }, 5000));
}
