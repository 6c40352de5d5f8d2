/*
 * Sends mouse events and button clicks to a ZRTitleBar and checks the effect on the bar, its child
 * widgets and the window holding it. The badge test uses a bar on its own; the other tests each
 * build a BarWindow, whose fixed geometry makes the pixel positions and centring sums predictable.
 * Within a test the steps share one bar, so the stored maximised state, the request lists and the
 * entry left by one step are the starting point of the next.
 */
#include "ZRChromeFixture.h"

#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRTitleBar.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSignalSpy>

namespace {

using zrtest::ChromeFixture;
using zrtest::sendMouse;

// A frameless top-level window with the bar on top.
struct BarWindow
{
    // The window has no layout, so the bar is placed by hand across its full 1000 pixels. The bar
    // is created before show() because a child added to a visible parent stays hidden until shown
    // itself.
    BarWindow()
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        bar = new ZRTitleBar(&window);
        bar->setFixedHeight(44);
        window.setGeometry(100, 100, 1000, 300);
        bar->setGeometry(0, 0, 1000, 44);
        window.show();
    }
    // An empty spot of the bar, between the search field and the centred panel.
    QPoint emptySpot() const { return QPoint(420, 22); }

    // Owns the bar through Qt parenting; the pointer below must not be deleted separately.
    QWidget window;
    ZRTitleBar *bar = nullptr;
};

TEST_F(ChromeFixture, TitleBarMessageBadge)
{
    ZRTitleBar bar;
    struct BadgeCase
    {
        int count;
        int stored;
        const char *text;
    };
    // 99 is the last count written out and 100 the first shown as "99+", while the stored count
    // stays exact. A negative count is stored as 0 and clears the text.
    for (const BadgeCase &c : {BadgeCase{150, 150, "99+"}, BadgeCase{100, 100, "99+"}, BadgeCase{99, 99, "99"},
                               BadgeCase{1, 1, "1"}, BadgeCase{-3, 0, ""}}) {
        SCOPED_TRACE(c.count);
        bar.setMessageBadge(c.count);
        EXPECT_EQ(bar.messageBadge(), c.stored);
        EXPECT_EQ(bar.messageButton()->badgeText(), QLatin1String(c.text));
    }
    // The same count again leaves the button alone.
    bar.messageButton()->setBadgeText(QStringLiteral("x"));
    // The loop ended with -3, stored as 0, so this 0 is a repeat. If the setter wrote the text
    // again, the "x" would be lost.
    bar.setMessageBadge(0);
    EXPECT_EQ(bar.messageButton()->badgeText(), QStringLiteral("x"));
}

TEST_F(ChromeFixture, TitleBarDoubleClickWithCallbackLeavesTheWindowAlone)
{
    BarWindow w;
    QList<bool> requests;
    w.bar->setMaximizeRequestCallback([&](bool maximize) { requests << maximize; });
    sendMouse(w.bar, QEvent::MouseButtonDblClick, w.emptySpot());
    EXPECT_EQ(requests, QList<bool>({true}));
    EXPECT_FALSE(w.window.isMaximized());
    EXPECT_FALSE(w.bar->isMaximizedState()) << "the bar does not change its stored state";

    sendMouse(w.bar->logo(), QEvent::MouseButtonDblClick, QPoint(5, 5));
    sendMouse(w.bar->centerPanel(), QEvent::MouseButtonDblClick, QPoint(1, 1));
    EXPECT_EQ(requests.size(), 1) << "the logo and the centre panel do not maximise";

    // With the stored state now true, the button shows the restore icon and its click requests
    // false, the opposite of that state.
    w.bar->setMaximizedState(true);
    EXPECT_EQ(w.bar->maximizeButton()->svgIconName(), QStringLiteral("btn_win_restore_16.svg"));
    w.bar->maximizeButton()->click();
    EXPECT_EQ(requests, QList<bool>({true, false}));
}

TEST_F(ChromeFixture, TitleBarDoubleClickWithoutCallbackMaximisesAndRestores)
{
    BarWindow w;
    sendMouse(w.bar, QEvent::MouseButtonDblClick, w.emptySpot());
    EXPECT_TRUE(w.window.isMaximized());
    EXPECT_FALSE(w.bar->isMaximizedState());
    // The stored state is still false here, yet this double-click restores: without a callback the
    // window's own state decides.
    sendMouse(w.bar, QEvent::MouseButtonDblClick, w.emptySpot());
    EXPECT_FALSE(w.window.isMaximized());
}

TEST_F(ChromeFixture, TitleBarDragsTheWindowButNotWhileMaximised)
{
    BarWindow w;
    const QPoint start = w.window.pos();
    sendMouse(w.bar, QEvent::MouseButtonPress, w.emptySpot());
    // A move has no causing button, only held ones, so left is passed as the last argument; the
    // release below is the reverse.
    sendMouse(w.bar, QEvent::MouseMove, w.emptySpot() + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    sendMouse(w.bar, QEvent::MouseButtonRelease, w.emptySpot() + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(w.window.pos(), start + QPoint(30, 20));

    const QPoint moved = w.window.pos();
    // Only the bar's flag is set; the window itself is not maximised, so the flag alone must block
    // the drag.
    w.bar->setMaximizedState(true);
    sendMouse(w.bar, QEvent::MouseButtonPress, w.emptySpot());
    sendMouse(w.bar, QEvent::MouseMove, w.emptySpot() + QPoint(50, 50), Qt::NoButton, Qt::LeftButton);
    sendMouse(w.bar, QEvent::MouseButtonRelease, w.emptySpot() + QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(w.window.pos(), moved) << "no drag while maximised";

    // A press on the logo starts no drag either.
    w.bar->setMaximizedState(false);
    // The flag had to be cleared first, or it would block the drag and this check would prove
    // nothing about the logo.
    sendMouse(w.bar->logo(), QEvent::MouseButtonPress, QPoint(5, 5));
    sendMouse(w.bar, QEvent::MouseMove, w.emptySpot() + QPoint(50, 50), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w.window.pos(), moved);
}

TEST_F(ChromeFixture, TitleBarBackgroundMarginsNavigationAndEntries)
{
    BarWindow w;
    QImage image = zrtest::grab(*w.bar);
    EXPECT_EQ(qAlpha(image.pixel(420, 2)), 0) << "transparent until a background is set";
    w.bar->setBackgroundVisible(true);
    image = zrtest::grab(*w.bar);
    EXPECT_TRUE(zrtest::near(image.pixel(420, 2), zrtest::kTitleBg));

    // Hiding the system buttons gives equal side margins of 16; showing them takes the right
    // margin to 0 and the vertical ones from 8 to 4.
    w.bar->setSystemButtonsVisible(false);
    EXPECT_EQ(w.bar->layout()->contentsMargins(), QMargins(16, 8, 16, 8));
    w.bar->setSystemButtonsVisible(true);
    EXPECT_EQ(w.bar->layout()->contentsMargins(), QMargins(16, 4, 0, 4));

    // Looked up by object name, so renaming the gap in the bar breaks this test.
    auto *gap = w.bar->findChild<QWidget *>(QStringLiteral("zrTitleBarLeftGap"));
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->width(), 80);
    EXPECT_TRUE(w.bar->collapseButton()->isMirrored());
    int collapses = 0;
    w.bar->setCollapseRequestCallback([&] { ++collapses; });
    w.bar->collapseButton()->click();
    EXPECT_EQ(collapses, 1);
    w.bar->setNavExpanded(false);
    EXPECT_EQ(gap->maximumWidth(), 28);
    EXPECT_FALSE(w.bar->collapseButton()->isMirrored());

    QSignalSpy messages(w.bar, &ZRTitleBar::messageEntryClicked);
    w.bar->messageButton()->click();
    EXPECT_EQ(messages.count(), 1);

    // The bar takes over the widget; the QPointer turns null once it is deleted, which the last
    // step relies on.
    QPointer<QWidget> first = new QWidget;
    w.bar->setBusinessEntry(first);
    auto *cluster = w.bar->findChild<QWidget *>(QStringLiteral("zrTitleBarRightInfo"));
    ASSERT_NE(cluster, nullptr);
    auto *clusterLayout = static_cast<QHBoxLayout *>(cluster->layout());
    EXPECT_EQ(clusterLayout->indexOf(first), 0) << "in front of the message button";
    // Setting the current entry again must keep it, not treat it as a replaced one and delete it.
    w.bar->setBusinessEntry(first);
    EXPECT_EQ(w.bar->businessEntry(), first.data());
    w.bar->setBusinessEntry(new QWidget);
    EXPECT_TRUE(zrtest::waitDeleted(first)) << "the previous entry is deleted later";

    w.bar->setPanelText(QStringLiteral("Panel"));
    // The panel's width is read back, since x depends on it: a width of 200 would give x = 400.
    // The height of 32 in a 44 pixel bar gives y = 6.
    const QRect panel = w.bar->centerPanel()->geometry();
    EXPECT_EQ(panel.height(), 32);
    EXPECT_EQ(panel.x(), (1000 - panel.width()) / 2);
    EXPECT_EQ(panel.y(), (44 - 32) / 2);
}

} // namespace
