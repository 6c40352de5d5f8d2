// The window pages demo: its notification state posts a fill's notice only
// for an order today's done list shows, so before the open, with nothing
// done, the area holds the platform's notice alone, in each skin's walk.
#include "Keystone/ZRKeystoneNotifications.h"
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTradePage.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRStdUI/Notification/CZRNotificationArea.h"
#include "ZRStdUI/Notification/CZRNotificationCard.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"

#include "ZRDemoTestPack.h"
#include "ZRDemoTestWalk.h"

#include <gtest/gtest.h>

namespace {

class WindowPagesDemo : public zrtest::DemoPackTest
{
protected:
    void SetUp() override
    {
        useBuildPack(kZRLangZhCn);
        ASSERT_TRUE(CZRPluginCenter::init());
        // A logged-in user with an opened account.
        user.info().uin = 1001;
        user.info().hlId = 1001;
        user.info().clientStatus = 31;
        trade.setTradeSessionAvailable(true);
    }
    void TearDown() override
    {
        CZRPluginCenter::unInit();
        zrtest::DemoPackTest::TearDown();
    }

    static ZROrder order(const char *id, const char *code, const char *name, int32_t status)
    {
        ZROrder o;
        o.orderId = id;
        o.marketCode = "HK";
        o.stockCode = code;
        o.name = name;
        o.currency = "HKD";
        o.orderStatus = status;
        o.quantity = o.filledQuantity = "100";
        o.price = o.filledPrice = "620.00";
        return o;
    }

    // The bodies of the cards the demo's notification state shows over
    // today's done orders, at the end of the runner's two walks (one a
    // skin), each starting from the home state, which clears the area.
    QStringList noticesOver(const std::vector<ZROrder> &done)
    {
        trade.setOpenOrdersAnswer(zrFakePage(std::vector<ZROrder>{order("880000001", "00700", "腾讯控股", 20)}));
        trade.setDoneOrdersAnswer(zrFakePage(done));
        const zrtest::OpenedDemo opened = zrtest::openDemo(QStringLiteral("window-pages"));
        auto *window = qobject_cast<ZRMainWindow *>(opened.window.get());
        if (!window)
            return {QStringLiteral("no window")};
        window->navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
        const auto listed = [window, &done] {
            const ZRTradePage *page = window->tradePage();
            return page && page->orderList() && !page->orderList()->segment(0).orders.empty()
                && page->orderList()->segment(1).orders.size() == done.size();
        };
        if (!waitUntil(listed, 5000))
            return {QStringLiteral("no orders listed")};
        for (int walk = 0; walk < 2; ++walk) {
            for (const ZRDemo::State &state : opened.demo->states()) {
                // The home page itself needs the platform: only its entry matters here.
                if (state.name == QLatin1String("home"))
                    state.enter();
                if (state.name != QLatin1String("notification"))
                    continue;
                state.enter();
                if (!waitUntil(state.reached, 5000))
                    return {QStringLiteral("no notification in walk %1").arg(walk + 1)};
            }
        }
        QStringList bodies;
        for (const CZRNotificationCard *card : window->notifications()->area()->findChildren<CZRNotificationCard *>())
            bodies << card->body();
        // The envelope counts what the walk showed.
        if (window->titleBar()->messageBadge() != bodies.size())
            bodies << QStringLiteral("the envelope counts %1").arg(window->titleBar()->messageBadge());
        return bodies;
    }

    ZRFakeUserDataService user;
    ZRFakeTradeDataService trade;
    ZRFakeTradeOrderService orders;
};

} // namespace

TEST_F(WindowPagesDemo, AFillsNoticeNamesAnOrderTheDoneListShows)
{
    const QString filled = zrOrderNotificationText(EnZROrderStatus(50), QStringLiteral("00388 香港交易所")).message;
    const QString cancelled = zrOrderNotificationText(EnZROrderStatus(70), QStringLiteral("00700 腾讯控股")).message;
    // Before the open nothing is done: no fill to tell of.
    const QStringList early = noticesOver({});
    EXPECT_EQ(early, QStringList{QStringLiteral("圣诞节前夕港股只设上午交易时段，下午休市。")})
        << early.join(" | ").toStdString();
    // Later the fill told of is the done list's own.
    const QStringList later =
        noticesOver({order("880000002", "00700", "腾讯控股", 70), order("880000003", "00388", "香港交易所", 50)});
    EXPECT_TRUE(later.contains(filled)) << later.join(" | ").toStdString();
    EXPECT_FALSE(later.contains(cancelled)) << later.join(" | ").toStdString();
}
