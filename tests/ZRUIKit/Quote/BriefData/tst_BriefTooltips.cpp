// The elided-name tooltip and the hover guard, offscreen with a moved cursor.
#include "ZRUIKit/Quote/ZRElidedNameTooltip.h"
#include "ZRUIKit/Quote/ZRTooltipHoverGuard.h"

#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Drives a label and its name tooltip in a small window by moving the system cursor and sending
// hover events by hand. A test enters the label, waits until the tooltip exists and is visible,
// then takes the hover away. One path sends a Leave event; the other swallows it, so that only the
// polling guard can end the tooltip.
struct TooltipWindow
{
    QWidget window;
    ZRLabel *label = nullptr;
    ZRElidedNameTooltip *tooltip = nullptr;

    explicit TooltipWindow(const QString &name)
    {
        label = new ZRLabel(name, &window);
        // At 80 pixels wide the long test names are cut while "AB" fits, so one geometry serves
        // both outcomes.
        label->setGeometry(10, 10, 80, 24);
        tooltip = new ZRElidedNameTooltip(label, QStringLiteral("zrTestNameTooltip"), &window);
        window.setGeometry(300, 300, 200, 60);
        window.show();
        // EXPECT is used because a fatal ASSERT returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPoint labelCentre() const { return label->mapToGlobal(label->rect().center()); }

    void enter()
    {
        QCursor::setPos(labelCentre());
        sendEnter();
    }

    void sendEnter()
    {
        // sendEvent delivers before it returns, so the hover has started without waiting for the
        // platform's own Enter.
        QEnterEvent event(label->rect().center(), label->rect().center(), labelCentre());
        QCoreApplication::sendEvent(label, &event);
    }
};

// Swallows the label's leave events, as a platform that loses them would.
class LostLeaveFilter : public QObject
{
protected:
    // Returning true stops a Leave here; other events pass on to the label.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Leave; }
};

TEST(BriefTooltips, OnlyAnElidedNameShowsAfterRestAboveTheLabel)
{
    TooltipWindow cut(QStringLiteral("A very long security name that the label cuts off"));
    QElapsedTimer clock;
    clock.start();
    cut.enter();
    ASSERT_TRUE(waitUntil([&] { return cut.tooltip->tooltip() && cut.tooltip->tooltip()->isVisible(); }))
        << "the elided name's tooltip shown";
    // The clock starts before the hover, so it spans the whole delay; 20 ms allow for a timer that
    // fires slightly early.
    EXPECT_GE(clock.elapsed(), ZRElidedNameTooltip::kShowDelayMs - 20);
    ZRFunctionTooltip *shown = cut.tooltip->tooltip();
    EXPECT_EQ(shown->objectName(), QStringLiteral("zrTestNameTooltip"));
    EXPECT_EQ(shown->text(), cut.label->text());
    EXPECT_FALSE(shown->isBelow());
    // Global y grows downwards, so a smaller bottom edge means the tooltip body lies wholly above
    // the label.
    EXPECT_LT(shown->mapToGlobal(shown->bodyRect().bottomLeft()).y(), cut.label->mapToGlobal(QPoint(0, 0)).y());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(cut.label, &leave);
    EXPECT_FALSE(shown->isVisible());

    TooltipWindow fits(QStringLiteral("AB"));
    fits.enter();
    // Waiting 100 ms past the delay makes a null tooltip mean "not created" rather than "not yet
    // due".
    QTest::qWait(ZRElidedNameTooltip::kShowDelayMs + 100);
    EXPECT_EQ(fits.tooltip->tooltip(), nullptr);
}

TEST(BriefTooltips, GuardHidesWhenTheCursorLeavesWithoutLeaveEvent)
{
    ZRTestLogCapture log;
    TooltipWindow cut(QStringLiteral("Another long security name the label must cut"));
    cut.enter();
    ASSERT_TRUE(waitUntil([&] { return cut.tooltip->tooltip() && cut.tooltip->tooltip()->isVisible(); }))
        << "the elided name's tooltip shown";
    ZRFunctionTooltip *shown = cut.tooltip->tooltip();
    LostLeaveFilter lostLeave;
    // Qt runs the filter installed last first, so this one sees the Leave before filters already
    // on the label.
    cut.label->installEventFilter(&lostLeave);

    // Moving inside the anchor keeps it, even with the platform's Enter only
    // coming now; leaving it without a leave event hides it.
    QCursor::setPos(cut.labelCentre() + QPoint(5, 0));
    cut.sendEnter();
    // Two poll periods and a margin give the guard time to check the moved cursor.
    QTest::qWait(2 * ZRTooltipHoverGuard::kPollMs + 20);
    EXPECT_TRUE(shown->isVisible());
    // The label spans 10 to 89 across and 10 to 33 down, so (190, 55) is outside it but still in
    // the window.
    QCursor::setPos(cut.window.mapToGlobal(QPoint(190, 55)));
    EXPECT_TRUE(waitUntil([&] { return !shown->isVisible(); })) << "the guard hides the tooltip the cursor left";
    int lines = 0;
    for (const ZRTestLogCapture::Record &record : log.records())
        lines += record.text.find("[tooltip-guard] brief-name") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1) << log.dump();
}

} // namespace
