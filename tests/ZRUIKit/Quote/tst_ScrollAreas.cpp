/*
 * Checks two scroll area variants with real widgets: one whose content runs under its vertical
 * bar, and one whose bar goes idle by itself. The overlay test changes the content's height and
 * waits for the viewport margin to follow. The auto-hide tests read the bar's object name, which
 * carries its state: kIdle when asleep, empty when awake. They send wheel and hover events
 * straight to the widgets and tick the idle timer by hand.
 */
#include "ZRUIKit/Quote/ZRAutoHideScrollArea.h"
#include "ZRUIKit/Quote/ZRAutoHideScrollBar.h"
#include "ZRUIKit/Quote/ZROverlayScrollArea.h"
#include "ZRUIKit/Support/ZRTimerTicks.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QScrollBar>
#include <QProxyStyle>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

const QString kIdle = QStringLiteral("zrScrollBarIdle");

// The angle's x part is horizontal and its y part vertical; 120 is one notch of an ordinary wheel.
// The pixel delta stays null, so the angle alone says how far to scroll.
void wheelOver(QWidget *target, QPoint angle)
{
    QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Counts the polishes the bar's style gives it.
struct PolishCounter : QProxyStyle
{
    int polishes = 0;
    // Overriding this overload hides QStyle's other polish overloads, so the using line below
    // brings them back.
    void polish(QWidget *widget) override
    {
        ++polishes;
        QProxyStyle::polish(widget);
    }
    using QProxyStyle::polish;
};

// Reads the margins the area gives its viewport.
struct OverlayMarginProbe : ZROverlayScrollArea
{
    using ZROverlayScrollArea::viewportMargins;
};

} // namespace

TEST(OverlayScrollArea, MarginFollowsWhetherTheContentScrolls)
{
    OverlayMarginProbe area;
    auto *content = new QWidget;
    // 50 is less than the area's height of 100, so nothing scrolls yet; 400 later overflows it and
    // 60 fits again.
    content->setFixedHeight(50);
    area.setWidget(content);
    area.resize(200, 100);
    area.show();
    QCoreApplication::processEvents();
    const int barWidth = area.verticalScrollBar()->sizeHint().width();
    // With a bar of width 0 the two margins compared below would be equal and the test would prove
    // nothing.
    ASSERT_GT(barWidth, 0);
    EXPECT_EQ(area.viewportMargins().right(), 0);

    content->setFixedHeight(400);
    // The margin may change in a later pass of the event loop, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return area.viewportMargins().right() == -barWidth; }))
        << "the margin gives the bar's width back, got " << area.viewportMargins().right();
    EXPECT_EQ(area.viewport()->width(), area.contentsRect().width()) << "content runs under the bar";

    content->setFixedHeight(60);
    EXPECT_TRUE(waitUntil([&] { return area.viewportMargins().right() == 0; }))
        << "no margin once the content fits, got " << area.viewportMargins().right();
}

TEST(AutoHideScrollBar, WakesOnHoverAndVerticalWheelAndSleepsAfter800ms)
{
    ZRAutoHideScrollArea area;
    auto *content = new QWidget;
    content->setFixedHeight(400);
    area.setWidget(content);
    area.resize(200, 100);
    area.show();
    QCoreApplication::processEvents();
    QScrollBar *bar = area.verticalScrollBar();
    EXPECT_EQ(bar->objectName(), kIdle);

    // A purely horizontal wheel must leave the vertical bar asleep.
    wheelOver(area.viewport(), QPoint(120, 0));
    EXPECT_EQ(bar->objectName(), kIdle) << "horizontal wheel";
    wheelOver(area.viewport(), QPoint(0, -120));
    EXPECT_TRUE(bar->objectName().isEmpty()) << "vertical wheel";

    auto *companion = area.findChild<ZRAutoHideScrollBar *>();
    ASSERT_NE(companion, nullptr);
    QTimer *idle = zrtest::runningChildTimer(companion);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->interval(), 800);
    EXPECT_TRUE(idle->isSingleShot());

    // Each hover restarts the 800 ms; the timeout makes it idle again.
    QEvent enter(QEvent::Enter);
    // Sent to the bar, whereas the wheel events went to the viewport; both must wake it.
    QApplication::sendEvent(bar, &enter);
    EXPECT_TRUE(bar->objectName().isEmpty());
    // Leaves up to 100 ms of slack for a slow machine.
    EXPECT_EQ(idle->remainingTime() > 700, true);
    zrtest::tickTimer(idle);
    EXPECT_EQ(bar->objectName(), kIdle);
    EXPECT_FALSE(idle->isActive());

    // Moving the slider without wheel or hover, as the keyboard can, must wake the bar too.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(bar->objectName().isEmpty()) << "slider action";
}

TEST(AutoHideScrollBar, SettingTheSameStateDoesNotPolishAgain)
{
    QScrollArea area;
    auto *companion = new ZRAutoHideScrollBar(&area);
    QScrollBar *bar = area.verticalScrollBar();
    auto *counter = new PolishCounter; // the bar's style from here on
    // QWidget::setStyle does not take ownership, so the bar is made the parent that deletes the
    // style.
    counter->setParent(bar);
    bar->setStyle(counter);
    // Installing a style polishes the widget by itself; that must not be counted.
    counter->polishes = 0;
    // The companion starts idle, so this changes nothing and must cost no polish.
    companion->setIdle(true);
    EXPECT_EQ(counter->polishes, 0);
    companion->setIdle(false);
    // How many polishes one change takes is left open; the test needs more than zero, and no more
    // after the repeated call.
    const int afterWake = counter->polishes;
    EXPECT_GT(afterWake, 0);
    companion->setIdle(false);
    EXPECT_EQ(counter->polishes, afterWake);
}
