// The main window's pages and notification area, offscreen: no page is a
// bare caption, the trade page holds the trading screens wired to the
// ticket, the home page holds the web module's page view, and order notices
// and message pushes become cards counted on the envelope.
#include "Keystone/ZRHomePage.h"
#include "Keystone/ZRKeystoneNotifications.h"
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTradePage.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactoryUnique.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Notification/CZRNotificationArea.h"
#include "ZRStdUI/Notification/CZRNotificationCard.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "ZRWebView/IZRWebPageViews.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The web module's page views as the host sees them through the plug-in center.
class PagesFakeWebViews : public IZRWebPageViews
{
public:
    static inline QString lastUrl;
    QWidget *createPageView(QWidget *parent, const QString &url) override
    {
        lastUrl = url;
        auto *view = new QWidget(parent);
        view->setObjectName(QStringLiteral("fakePageView"));
        return view;
    }
};

class MainWindowPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRMessageDispatch::init();
        ASSERT_TRUE(CZRPluginCenter::init());
        // A logged-in user with an opened account.
        user.info().uin = 1001;
        user.info().hlId = 1001;
        user.info().clientStatus = 31;
    }
    void TearDown() override
    {
        CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRWebPageViews>());
        CZRPluginCenter::unInit();
        IZRMessageDispatch::unInit();
    }

    static std::shared_ptr<ZRMessageBody> orderNotice(uint64_t orderId, int status, const char *subject)
    {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_p1(orderId);
        body->set_p2(uint64_t(status));
        body->set_exdata(subject);
        return body;
    }
    static std::shared_ptr<ZRMessageBody> messagePush(qint64 id, int pushType, const QString &title)
    {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_p1(uint64_t(id));
        body->set_p2(uint64_t(pushType));
        const QJsonObject push{{"pushType", pushType}, {"id", QString::number(id)}, {"timestamp", QStringLiteral("1700000000000")},
                               {"pushTitle", title}, {"pushSummary", QStringLiteral("摘要")},
                               {"openMethod", 1}, {"openTarget", QStringLiteral("https://example.com/notice")}};
        body->set_exdata(QJsonDocument(push).toJson(QJsonDocument::Compact).toStdString());
        return body;
    }
    // The window shown at `size` on its trade page, once its ticket shows; null when it does not.
    static ZRTradePage *showTradePage(ZRMainWindow &window, const QSize &size)
    {
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        window.navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
        ZRTradePage *page = window.tradePage();
        return waitUntil([&] { return page->orderPanel() && page->orderPanel()->isVisible(); }) ? page : nullptr;
    }
    // The line of a splitter's first handle dragged `dy` pixels with the mouse.
    static void dragLine(QSplitter *splitter, int dy)
    {
        QSplitterHandle *handle = splitter->handle(1);
        ASSERT_TRUE(handle);
        const QPoint grip = handle->rect().center();
        const QPoint to = grip + QPoint(0, dy);
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
        QMouseEvent drag(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &drag);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, to);
    }
    static QList<CZRNotificationCard *> cards(const ZRMainWindow &window)
    {
        return window.notifications()->area()->findChildren<CZRNotificationCard *>();
    }

    ZRFakeUserDataService user;
};

TEST_F(MainWindowPages, NoPageIsABareCaption)
{
    ZRMainWindow window;
    // The quote page is the quote plug-in's (placed by the host); the others are the window's own.
    for (int index : {ZRMainWindow::kHomePageIndex, ZRMainWindow::kTradePageIndex}) {
        QWidget *page = window.pages()->widget(index);
        ASSERT_TRUE(page);
        EXPECT_FALSE(qobject_cast<QLabel *>(page)) << "page " << index << " is a caption";
    }
    EXPECT_TRUE(qobject_cast<ZRHomePage *>(window.pages()->widget(ZRMainWindow::kHomePageIndex)));
    EXPECT_TRUE(qobject_cast<ZRTradePage *>(window.pages()->widget(ZRMainWindow::kTradePageIndex)));
}

TEST_F(MainWindowPages, HomePageHoldsTheWebModulesPageViewElseAnEmptyState)
{
    {
        ZRHomePage page;
        page.resize(400, 300);
        page.show();
        ASSERT_TRUE(waitUntil([&] { return page.emptyState() != nullptr; }));
        EXPECT_EQ(page.pageView(), nullptr);
        EXPECT_EQ(page.emptyState()->parentWidget(), &page);
    }
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<PagesFakeWebViews, IZRWebPageViews>>(), false);
    PagesFakeWebViews::lastUrl.clear();
    ZRMainWindow window;
    auto *home = qobject_cast<ZRHomePage *>(window.pages()->widget(ZRMainWindow::kHomePageIndex));
    ASSERT_TRUE(home);
    // The web engine is not asked for before the window shows its first frame.
    QCoreApplication::processEvents();
    EXPECT_EQ(home->pageView(), nullptr);
    EXPECT_TRUE(PagesFakeWebViews::lastUrl.isEmpty());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return home->pageView() != nullptr; }));
    EXPECT_EQ(home->pageView()->objectName(), QStringLiteral("fakePageView"));
    EXPECT_EQ(home->pageView()->parentWidget(), home);
    EXPECT_EQ(home->emptyState(), nullptr);
    EXPECT_EQ(PagesFakeWebViews::lastUrl, QStringLiteral("/h5/home/"));
}

TEST_F(MainWindowPages, PagesOtherThanTheFirstAreBuiltWhenFirstShown)
{
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<PagesFakeWebViews, IZRWebPageViews>>(), false);
    PagesFakeWebViews::lastUrl.clear();
    ZRMainWindow window;
    window.resize(1400, 900);
    // Started on the trade page: the home page is never shown, so never asks for the web engine.
    window.navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
    window.show();
    ZRTradePage *trade = window.tradePage();
    ASSERT_TRUE(waitUntil([&] { return trade->orderPanel() && trade->orderPanel()->isVisible(); }));
    QTest::qWait(50);
    auto *home = qobject_cast<ZRHomePage *>(window.pages()->widget(ZRMainWindow::kHomePageIndex));
    EXPECT_EQ(home->pageView(), nullptr);
    EXPECT_TRUE(PagesFakeWebViews::lastUrl.isEmpty());

    // A window started on the home page has no trade screens until the trade page shows.
    ZRMainWindow other;
    other.resize(1400, 900);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    EXPECT_EQ(other.tradePage()->orderPanel(), nullptr);
    EXPECT_EQ(other.tradePage()->findChildren<QWidget *>().size(), 0);
    other.navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
    ASSERT_NE(other.tradePage()->orderPanel(), nullptr);
    EXPECT_TRUE(other.tradePage()->positionCard()->isVisible()) << "shown in the page's first frame";
}

TEST_F(MainWindowPages, TradePageHoldsTheTradingScreensWithTheTicketBeside)
{
    ZRMainWindow window;
    window.resize(1400, 900);
    window.show();
    window.navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
    auto *page = qobject_cast<ZRTradePage *>(window.pages()->currentWidget());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->orderPanel()->isVisible(); }));
    EXPECT_TRUE(page->overview()->isVisible());
    EXPECT_TRUE(page->positionCard()->isVisible());
    EXPECT_TRUE(page->orderList()->isVisible());

    const auto rectIn = [&](QWidget *w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
    const QRect overview = rectIn(page->overview());
    const QRect card = rectIn(page->positionCard());
    const QRect orders = rectIn(page->orderList());
    const QRect ticket = rectIn(page->orderPanel());
    EXPECT_LE(card.bottom(), orders.top()) << "holdings above today's orders";
    EXPECT_LT(card.right(), ticket.left()) << "the ticket beside the lists";
    EXPECT_LT(orders.right(), ticket.left());
    EXPECT_LE(ticket.bottom(), overview.top()) << "the overview under the ticket";
    EXPECT_GE(card.height(), 240);
    EXPECT_GE(orders.height(), 240);
    EXPECT_GE(card.height() + orders.height(), page->height() - 80) << "the lists fill the page's height";
    // Nothing of the ticket is cut at the page's right edge.
    EXPECT_LE(ticket.right(), page->width());
    // A few open orders in sight before the list scrolls.
    const ZRTableView *open = page->orderList()->segment(0).table;
    EXPECT_GE(open->viewport()->height(), 3 * open->verticalHeader()->defaultSectionSize());

    // The card's trade requests reach the ticket.
    Q_EMIT page->positionCard()->tradeRequested(QStringLiteral("hk00700"));
    EXPECT_EQ(page->orderPanel()->currentCode(), QStringLiteral("hk00700"));
}

// At 1280 x 800 and above the trade page's ticket shows every field, the
// amount, the buying power and the submit button without scrolling, for a
// Hong Kong security and a US one in regular hours and overnight.
TEST_F(MainWindowPages, TheTicketIsWholeAtCommonWindowSizes)
{
    ZRMainWindow window;
    window.show();
    window.navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
    ZRTradePage *page = window.tradePage();
    ASSERT_TRUE(waitUntil([&] { return page->orderPanel() && page->orderPanel()->isVisible(); }));
    ZROrderPanelWidget *ticket = page->orderPanel();
    auto *scroll = ticket->findChild<QScrollArea *>(QStringLiteral("zrOrderPanelScroll"));
    ASSERT_TRUE(scroll);
    const struct
    {
        const char *name;
        QJsonObject form;
    } forms[] = {
        {"HK", {{"code", "hk00700"}, {"orderType", 4}}},
        {"US regular", {{"code", "usAAPL"}, {"orderType", 3}, {"timeInForce", 2}}},
        {"US overnight", {{"code", "usAAPL"}, {"orderType", 3}, {"timeInForce", 4}}},
    };
    for (const QSize size : {QSize(1280, 800), QSize(1600, 900), QSize(1920, 1080)}) {
        window.resize(size);
        for (const auto &f : forms) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(size.width()) + "x"
                         + std::to_string(size.height()));
            QJsonObject form = f.form;
            form.insert("orderStateVersion", 2);
            ticket->restoreState(form);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() == 0; }, 2000))
                << "scrolls by " << scroll->verticalScrollBar()->maximum() << " in " << scroll->viewport()->height();
            const QRect viewport(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
            EXPECT_LE(viewport.bottom(), window.height()) << "inside the window";
            for (const char *name : {"zrOrderPanelActionRow", "zrOrderPanelFunds", "zrOrderPanelAmountRow",
                                     "zrOrderPanelMaxBuyText", "zrOrderPanelCashBuyText"}) {
                QWidget *part = ticket->findChild<QWidget *>(QLatin1String(name));
                ASSERT_TRUE(part) << name;
                const QRect shown(part->mapTo(&window, QPoint(0, 0)), part->size());
                EXPECT_TRUE(viewport.contains(shown)) << name;
            }
        }
    }
}

TEST_F(MainWindowPages, AnOrderBeingModifiedKeepsTheTradePageTicket)
{
    ZRTradePage page;
    page.resize(1400, 900);
    page.show();
    ZROrderPanelWidget *ticket = page.orderPanel();
    ASSERT_TRUE(waitUntil([&] { return ticket->isVisible(); }));
    ZROrder order;
    order.orderId = "9100000000000000001";
    order.marketCode = "HK";
    order.stockCode = "00700";
    order.orderType = 3;
    order.direction = 1;
    order.price = "385.200";
    order.quantity = "300.000";
    Q_EMIT page.orderList()->modifyRequested(order);
    ASSERT_TRUE(ticket->isModifyMode());

    // A holding's buy or sell, like a row click, leaves the modify as it is.
    ZRTestLogCapture log;
    Q_EMIT page.positionCard()->positionTradeRequested(QStringLiteral("hk00005"), kZROrderDirectionSell);
    Q_EMIT page.positionCard()->tradeRequested(QStringLiteral("hk00005"));
    EXPECT_TRUE(ticket->isModifyMode());
    EXPECT_EQ(ticket->currentCode(), QStringLiteral("hk00700"));
    EXPECT_TRUE(log.contains("position trade refused while an order is modified")) << log.dump();

    // With no modify open the holding's sell takes the ticket.
    ticket->endModify();
    Q_EMIT page.positionCard()->positionTradeRequested(QStringLiteral("hk00005"), kZROrderDirectionSell);
    EXPECT_EQ(ticket->currentCode(), QStringLiteral("hk00005"));
    EXPECT_EQ(ticket->saveState().value(QStringLiteral("direction")).toInt(), 2);
}

TEST_F(MainWindowPages, TradePageShowsNothingOfAnAccountBeforeAProfile)
{
    user.info().uin = 0;
    ZRTradePage page;
    page.resize(1200, 800);
    page.show();
    EXPECT_FALSE(page.positionCard()->isVisibleTo(&page));
    EXPECT_FALSE(page.orderPanel()->isVisibleTo(&page));
    EXPECT_FALSE(page.orderList()->isVisibleTo(&page));
}

TEST_F(MainWindowPages, NoticesAndPushesBecomeCardsCountedOnTheEnvelope)
{
    ZRMainWindow window;
    window.resize(1400, 900);
    window.show();
    CZRNotificationArea *area = window.notifications()->area();

    IZRMessageDispatch::sendSync(kZRMsg_OrderStatusNotice, orderNotice(42, 50, "Tencent"));
    ASSERT_EQ(cards(window).size(), 1);
    EXPECT_TRUE(area->isVisible());
    EXPECT_EQ(window.titleBar()->messageBadge(), 1);
    // The card sits in the upper right corner of the pages.
    const QRect pages = window.pages()->geometry();
    EXPECT_EQ(area->geometry().right(), pages.right() - CZRNotificationArea::kMargin);
    EXPECT_GT(area->geometry().top(), pages.top());

    // A later status of the same order replaces its card and adds nothing to the count.
    IZRMessageDispatch::sendSync(kZRMsg_OrderStatusNotice, orderNotice(42, 60, "Tencent"));
    EXPECT_EQ(cards(window).size(), 1);
    EXPECT_EQ(window.titleBar()->messageBadge(), 1);

    // A user-visible push shows once however often it arrives; other push types show nothing.
    IZRMessageDispatch::sendSync(kZRMsg_McPush, messagePush(7, 4, QStringLiteral("平台公告")));
    IZRMessageDispatch::sendSync(kZRMsg_McPush, messagePush(7, 4, QStringLiteral("平台公告")));
    IZRMessageDispatch::sendSync(kZRMsg_McPush, messagePush(8, 8, QStringLiteral("未读数")));
    EXPECT_EQ(cards(window).size(), 2);
    EXPECT_EQ(window.titleBar()->messageBadge(), 2);

    // Past three cards the rest waits and follows when one goes.
    for (qint64 id : {9, 10, 11})
        IZRMessageDispatch::sendSync(kZRMsg_McPush, messagePush(id, 4, QStringLiteral("公告 %1").arg(id)));
    EXPECT_EQ(cards(window).size(), CZRNotificationArea::kMaxOnScreen);
    EXPECT_EQ(window.notifications()->pendingCount(), 2);
    Q_EMIT cards(window).constLast()->dismissed();
    EXPECT_EQ(window.notifications()->pendingCount(), 1);
    EXPECT_TRUE(waitUntil([&] { return cards(window).size() == CZRNotificationArea::kMaxOnScreen; }));
    EXPECT_EQ(window.titleBar()->messageBadge(), 5);

    // Only new cards count: a waiting order's later status merges into it;
    // a shown order's waits its turn behind the queue, uncounted.
    IZRMessageDispatch::sendSync(kZRMsg_OrderStatusNotice, orderNotice(44, 50, "HSBC"));
    EXPECT_EQ(window.notifications()->pendingCount(), 2);
    EXPECT_EQ(window.titleBar()->messageBadge(), 6);
    IZRMessageDispatch::sendSync(kZRMsg_OrderStatusNotice, orderNotice(44, 60, "HSBC"));
    EXPECT_EQ(window.notifications()->pendingCount(), 2);
    IZRMessageDispatch::sendSync(kZRMsg_OrderStatusNotice, orderNotice(42, 70, "Tencent"));
    EXPECT_EQ(window.notifications()->pendingCount(), 3);
    EXPECT_EQ(window.titleBar()->messageBadge(), 6);

    // A click on the order's card (the oldest) opens the trade page.
    Q_EMIT cards(window).constFirst()->clicked();
    EXPECT_EQ(window.navList()->currentIndex(), ZRMainWindow::kTradePageIndex);

    // A logout leaves nothing of the user: no card, no queue, no count;
    // what still arrives without a user shows nothing.
    user.info().uin = 0;
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(waitUntil([&] { return cards(window).isEmpty(); }));
    EXPECT_FALSE(area->isVisible());
    EXPECT_EQ(window.notifications()->pendingCount(), 0);
    EXPECT_EQ(window.titleBar()->messageBadge(), 0);
    IZRMessageDispatch::sendSync(kZRMsg_OrderStatusNotice, orderNotice(43, 50, "Tencent"));
    IZRMessageDispatch::sendSync(kZRMsg_McPush, messagePush(12, 4, QStringLiteral("迟到的公告")));
    EXPECT_TRUE(cards(window).isEmpty());
    EXPECT_EQ(window.titleBar()->messageBadge(), 0);
}

TEST_F(MainWindowPages, CardsKeepClearOfTheTicketOnTheTradePage)
{
    ZRMainWindow window;
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CZRNotificationArea *area = window.notifications()->area();
    window.navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
    QWidget *side = window.tradePage()->sideColumn();
    ASSERT_TRUE(waitUntil([&] { return side->isVisible(); }));
    const auto sideRect = [&] { return QRect(side->mapTo(&window, QPoint(0, 0)), side->size()); };

    for (int order = 0; order < CZRNotificationArea::kMaxOnScreen; ++order)
        IZRMessageDispatch::sendSync(kZRMsg_OrderStatusNotice, orderNotice(50 + order, 50, "Tencent"));
    ASSERT_TRUE(area->isVisible());
    EXPECT_FALSE(area->geometry().intersects(sideRect())) << "the ticket's fields stay in sight";
    EXPECT_EQ(area->geometry().right(), sideRect().left() - 1 - CZRNotificationArea::kMargin);

    // A narrower window moves the ticket; the cards follow it.
    window.resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return area->geometry().right() == sideRect().left() - 1 - CZRNotificationArea::kMargin; }));
    EXPECT_FALSE(area->geometry().intersects(sideRect()));

    // Another page has no ticket: the cards take the pages' corner again.
    window.navList()->setCurrentIndex(ZRMainWindow::kHomePageIndex);
    ASSERT_TRUE(waitUntil([&] { return !side->isVisible(); }));
    EXPECT_EQ(area->geometry().right(), window.pages()->geometry().right() - CZRNotificationArea::kMargin);
}

} // namespace

namespace {

// The line between the ticket and the account cards stays where the trader
// dragged it, through a form that grows or shrinks and a window resized.
TEST_F(MainWindowPages, TheTicketsLineStaysWhereTheTraderPutIt)
{
    ZRMainWindow window;
    ZRTradePage *page = showTradePage(window, QSize(1600, 900));
    ASSERT_TRUE(page);
    auto *side = qobject_cast<QSplitter *>(page->sideColumn());
    ASSERT_TRUE(side);
    ASSERT_TRUE(waitUntil([&] { return side->sizes().value(1) > 100; })) << "the form fitted, the cards below";

    // Dragged 160 pixels down, below where the taller US form ends (the
    // form's own height outranks a line above it).
    const int before = side->sizes().value(0);
    dragLine(side, 160);
    const int chosen = side->sizes().value(0);
    ASSERT_EQ(chosen, before + 160);

    // The layouts' posted events and the page's zero-delay fit, run through.
    const auto settle = [] {
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    const struct
    {
        const char *name;
        std::function<void()> relayout;
        bool resized; // the column's height changes
    } relayouts[] = {
        {"a US form with its session rows",
         [&] {
             page->orderPanel()->restoreState(QJsonObject{{"code", "usAAPL"}, {"orderType", 3}, {"timeInForce", 4},
                                                          {"orderStateVersion", 2}});
         },
         false},
        {"a Hong Kong form", [&] { page->orderPanel()->restoreState(QJsonObject{{"code", "hk00700"}, {"orderType", 4}}); },
         false},
        {"a smaller window", [&] { window.resize(1400, 860); }, true},
        {"a larger window", [&] { window.resize(1700, 1000); }, true},
    };
    for (const auto &r : relayouts) {
        SCOPED_TRACE(r.name);
        const QSize column = side->size();
        r.relayout();
        if (r.resized)
            ASSERT_TRUE(waitUntil([&] { return side->size() != column; }));
        settle();
        EXPECT_EQ(side->sizes().value(0), chosen);
    }
}

} // namespace

namespace {

// The trader's line never cuts into the form: dragged up over a Hong Kong
// ticket at 1280 x 800, a US security in extended hours or overnight, with
// its session rows, still shows its submit button without scrolling.
TEST_F(MainWindowPages, TheTicketsLineStaysClearOfTheForm)
{
    ZRMainWindow window;
    ZRTradePage *page = showTradePage(window, QSize(1280, 800));
    ASSERT_TRUE(page);
    ZROrderPanelWidget *ticket = page->orderPanel();
    auto *side = qobject_cast<QSplitter *>(page->sideColumn());
    ASSERT_TRUE(side);
    auto *scroll = ticket->findChild<QScrollArea *>(QStringLiteral("zrOrderPanelScroll"));
    ASSERT_TRUE(scroll);
    const struct
    {
        const char *name;
        int timeInForce;
    } sessions[] = {{"US extended hours", 2}, {"US overnight", 4}};
    for (const auto &s : sessions) {
        SCOPED_TRACE(s.name);
        ticket->restoreState(QJsonObject{{"code", "hk00700"}, {"orderType", 4}});
        ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() == 0; }, 2000));

        dragLine(side, -150);

        ticket->restoreState(QJsonObject{{"code", "usAAPL"}, {"orderType", 3}, {"timeInForce", s.timeInForce},
                                         {"orderStateVersion", 2}});
        ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() == 0; }, 2000))
            << "scrolls by " << scroll->verticalScrollBar()->maximum() << " in " << scroll->viewport()->height();
        const QRect viewport(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
        QWidget *action = ticket->findChild<QWidget *>(QStringLiteral("zrOrderPanelActionRow"));
        ASSERT_TRUE(action);
        EXPECT_TRUE(viewport.contains(QRect(action->mapTo(&window, QPoint(0, 0)), action->size())))
            << "the submit button in sight";
        EXPECT_LE(viewport.bottom(), window.height());
    }
}

} // namespace
