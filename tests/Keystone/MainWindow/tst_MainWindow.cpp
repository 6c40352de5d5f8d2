// The host's main window, offscreen.
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTradePage.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"
#include "ZRStdUI/StdUI/ZRWindowBackdrop.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// Drives a real main window with mouse events, button clicks and dispatched messages, then reads
// back its geometry, current page and unread count. Mouse events go straight to the widget and are
// handled before sendMouse returns; the global position is mapped at that moment, so it depends on
// where the window stands after earlier events. As in Qt's own move events, a move names no button
// of its own and carries the held ones separately. Tests that send messages start the dispatch
// before they build the window, and stop it only after the inner block has destroyed the window.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// An empty spot of the title bar, right of the search field.
const QPoint kEmptySpot(420, 22);

TEST(MainWindow, FramelessWithBackdropTitleBarAndRail)
{
    ZRMainWindow window;
    window.show();
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    const QRect available = window.screen()->availableGeometry();
    EXPECT_EQ(window.geometry(), zrNormalWindowRect(available, window.minimumSize()));

    // Runs the pending layout now; without it the children's geometry could still be out of date.
    window.layout()->activate();
    EXPECT_EQ(window.backdrop()->geometry(), window.rect());
    // Qt stacks siblings in the order of the child list, so the first child lies at the bottom.
    EXPECT_EQ(window.children().indexOf(window.backdrop()), 0) << "behind every other child";
    EXPECT_EQ(window.titleBar()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(window.titleBar()->width(), window.width());
    EXPECT_EQ(window.navList()->geometry(), QRect(0, window.titleBar()->height(), ZRMainWindow::kNavExpandedWidth,
                                                  window.height() - window.titleBar()->height()));
    // One rail item for each page: the same index selects both, as the switch to 2 shows.
    EXPECT_EQ(window.navList()->itemCount(), window.pages()->count());

    window.navList()->setCurrentIndex(2);
    EXPECT_EQ(window.pages()->currentIndex(), 2);

    // The collapse button turns the rail compact.
    window.titleBar()->collapseButton()->click();
    // The rail's new width reaches its geometry only through another layout pass.
    window.layout()->activate();
    EXPECT_EQ(window.navList()->width(), ZRMainWindow::kNavCompactWidth);
    EXPECT_TRUE(window.navList()->isCompact());
    EXPECT_FALSE(window.titleBar()->isNavExpanded());
}

TEST(MainWindow, TitleBarMaximisesRestoresAndDrags)
{
    ZRMainWindow window;
    window.show();
    // A known start: from (10, 10) the drag of (-7, -4) ends at (3, 6), so neither coordinate
    // turns negative.
    window.setGeometry(10, 10, window.minimumWidth(), window.minimumHeight());
    const QPoint start = window.pos();
    sendMouse(window.titleBar(), QEvent::MouseButtonPress, kEmptySpot, Qt::LeftButton);
    sendMouse(window.titleBar(), QEvent::MouseMove, kEmptySpot + QPoint(-7, -4), Qt::LeftButton);
    // The window has already moved by (-7, -4), so the same local point now maps to a global point
    // another (-7, -4) away. The expected position holds only if the release itself moves nothing.
    sendMouse(window.titleBar(), QEvent::MouseButtonRelease, kEmptySpot + QPoint(-7, -4), Qt::NoButton);
    EXPECT_EQ(window.pos(), start + QPoint(-7, -4));

    sendMouse(window.titleBar(), QEvent::MouseButtonDblClick, kEmptySpot, Qt::LeftButton);
    // The window state may change after the double click has been handled, so it is polled.
    ASSERT_TRUE(waitUntil([&] { return window.isMaximized(); }));
    EXPECT_TRUE(window.titleBar()->isMaximizedState());
    EXPECT_EQ(window.titleBar()->maximizeButton()->svgIconName(), QStringLiteral("btn_win_restore_16.svg"));

    // No drag while maximised.
    const QPoint maximised = window.pos();
    sendMouse(window.titleBar(), QEvent::MouseButtonPress, kEmptySpot, Qt::LeftButton);
    sendMouse(window.titleBar(), QEvent::MouseMove, kEmptySpot + QPoint(30, 30), Qt::LeftButton);
    sendMouse(window.titleBar(), QEvent::MouseButtonRelease, kEmptySpot + QPoint(30, 30), Qt::NoButton);
    EXPECT_EQ(window.pos(), maximised);

    // The same button works both ways: in the maximised state, where it carries the restore icon,
    // a click brings the normal window back.
    window.titleBar()->maximizeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !window.isMaximized(); }));
    EXPECT_FALSE(window.titleBar()->isMaximizedState());
}

// A feedback record of the given login-session generation.
std::shared_ptr<ZRMessageBody> feedbackRecord(uint64_t sessionGeneration)
{
    // Records of one session differ at most in their creation time, so two sent in a row count as
    // two only because the count does not merge equal ones.
    ZRFeedbackRequest request;
    request.scope = 1; // application-wide
    request.sessionGeneration = sessionGeneration;
    request.operation = QStringLiteral("order.submit");
    request.text = QStringLiteral("done");
    request.createdAt = CZRUserFeedback::now();
    return CZRUserFeedback::encode(request);
}

TEST(MainWindow, FeedbackRecordsOfTheSessionCountAsUnreadUntilOpenedOrLoggedOut)
{
    IZRMessageDispatch::init();
    // Returns the generation that is now current; records are accepted or dropped by comparing
    // with it.
    const uint64_t session = CZRUserFeedback::advanceSession();
    {
        ZRMainWindow window;
        // sendSync returns after the receivers have run, so the count can be read at once, with no
        // event loop turn.
        IZRMessageDispatch::sendSync(kZRMsg_UserFeedback, feedbackRecord(session));
        IZRMessageDispatch::sendSync(kZRMsg_UserFeedback, feedbackRecord(session));
        EXPECT_EQ(window.titleBar()->messageBadge(), 2);
        window.titleBar()->messageButton()->click();
        EXPECT_EQ(window.titleBar()->messageBadge(), 0);

        // Not records, or records of an ended session, count for nothing.
        IZRMessageDispatch::sendSync(kZRMsg_UserFeedback, std::make_shared<ZRMessageBody>());
        IZRMessageDispatch::sendSync(kZRMsg_UserFeedback, nullptr);
        // The generation has to match exactly. One below belongs to a session that is over and one
        // above to a session not yet begun; a mere lower bound would let the second one through.
        IZRMessageDispatch::sendSync(kZRMsg_UserFeedback, feedbackRecord(session - 1));
        IZRMessageDispatch::sendSync(kZRMsg_UserFeedback, feedbackRecord(session + 1));
        EXPECT_EQ(window.titleBar()->messageBadge(), 0);

        // Log-out clears the count: the next user starts from nothing.
        IZRMessageDispatch::sendSync(kZRMsg_UserFeedback, feedbackRecord(session));
        EXPECT_EQ(window.titleBar()->messageBadge(), 1);
        IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
        EXPECT_EQ(window.titleBar()->messageBadge(), 0);
        // The log-out message cleared the count, but the test itself moves the generation on. From
        // here a record with the old number is dropped and one with the new number counts, which
        // leaves 1, not 2.
        const uint64_t next = CZRUserFeedback::advanceSession();
        IZRMessageDispatch::sendSync(kZRMsg_UserFeedback, feedbackRecord(session));
        IZRMessageDispatch::sendSync(kZRMsg_UserFeedback, feedbackRecord(next));
        EXPECT_EQ(window.titleBar()->messageBadge(), 1) << "only the new session's record";
    }
    IZRMessageDispatch::unInit();
}

TEST(MainWindow, AnOpenedSecurityShowsTheQuotePage)
{
    IZRMessageDispatch::init();
    {
        ZRMainWindow window;
        // The start page must differ from the quote page, or the checks below would pass without
        // the message having done anything.
        ASSERT_EQ(window.navList()->currentIndex(), 0);
        auto body = std::make_shared<ZRMessageBody>();
        // The security travels as text in the body's exdata, with the market prefix in front of
        // its number.
        body->set_exdata("hk00700");
        IZRMessageDispatch::sendSync(kZRMsg_OpenStockDetail, body);
        EXPECT_EQ(window.navList()->currentIndex(), ZRMainWindow::kQuotePageIndex);
        // The rail and the page stack are checked separately, since a switch that reached only one
        // of them would leave the highlighted item and the visible page apart.
        EXPECT_EQ(window.pages()->currentIndex(), ZRMainWindow::kQuotePageIndex);
    }
    IZRMessageDispatch::unInit();
}

TEST(MainWindow, ATradeRequestShowsTheOrderPanelForTheCodeAndW8IsLogged)
{
    IZRMessageDispatch::init();
    {
        ZRMainWindow window;
        const auto request = [](const char *code) {
            auto body = std::make_shared<ZRMessageBody>();
            body->set_exdata(code);
            IZRMessageDispatch::sendSync(kZRMsg_TradeRequest, body);
        };
        request("usAAPL");
        EXPECT_EQ(window.navList()->currentIndex(), ZRMainWindow::kTradePageIndex);
        // Read after the request, because the trade page builds its screens when it is first
        // switched to; before that there may be no panel.
        ZROrderPanelWidget *panel = window.tradePage()->orderPanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->currentCode(), QStringLiteral("usAAPL"));
        // Leaves the trade page first, so that the next request has to bring it back.
        window.navList()->setCurrentIndex(0);
        // An empty code still opens the trade page but changes nothing in the ticket: the same
        // panel stays, with usAAPL in it.
        request("");
        EXPECT_EQ(window.tradePage()->orderPanel(), panel);
        EXPECT_EQ(panel->currentCode(), QStringLiteral("usAAPL"));
        EXPECT_EQ(window.navList()->currentIndex(), ZRMainWindow::kTradePageIndex);

        // The capture has to exist before the message goes out, because the line is logged while
        // sendSync runs.
        ZRTestLogCapture log;
        IZRMessageDispatch::sendSync(kZRMsg_OpenW8Update, std::make_shared<ZRMessageBody>());
        EXPECT_TRUE(log.contains("[host] W-8BEN update requested")) << log.dump();
    }
    IZRMessageDispatch::unInit();
}

} // namespace
