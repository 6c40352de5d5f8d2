// Where the hint bubbles sit, and the lock, modify and session states.
#include "ZROrderViewFixture.h"

#include "ZRStdUI/StdUI/ZRSlantActionButton.h"
#include "ZRUIKit/Order/CZROrderActionButton.h"

#include <QSignalSpy>

namespace {

using zrtest::OrderViewFixture;

// Each check adds the body rectangle's offset to the bubble's own position, because the widget can
// be larger than the body it draws. The sums are compared with view coordinates, so the checks
// hold as long as the bubble is positioned in the view's own coordinate system.
TEST_F(OrderViewFixture, RowHintsSitAboveTheirBoxes)
{
    ZRTooltipBubble *bubble = hint("zrOrderPanelPriceHint");
    view->setPriceHint(QStringLiteral("Tick 0.2"), false);
    ASSERT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->variant(), ZRTooltipBubble::kGuide);
    const QRect body = bubble->bubbleRect();
    EXPECT_EQ(bubble->x() + body.left(), 130);
    // QRect::bottom() is the last row inside the rectangle, not the edge after it, hence the + 1.
    // A body with top 0 and height 30 has bottom 29, and the edge at 30 is what must meet the top
    // of the price box.
    EXPECT_EQ(bubble->y() + body.bottom() + 1, inView(view->priceAnchor()).y()) << "lower edge on the box";

    // Too wide to start at 130: kept inside the right edge.
    view->setPriceHint(QStringLiteral("Price is far above the day's limit-up and would be rejected by the exchange"), true);
    EXPECT_EQ(bubble->variant(), ZRTooltipBubble::kBulletin);
    // Proves that the text is wide enough for the case. From 130 to the right edge there are 260
    // px, and a narrower bubble could stay at 130 without being pushed back.
    ASSERT_GT(bubble->width(), 390 - 130);
    // A 300 px bubble has to start at 90. One wider than 390 would give a negative start, so it is
    // held at 0 and runs over on the right instead.
    EXPECT_EQ(bubble->x(), qMax(0, 390 - bubble->width()));

    view->setPriceHint(QString(), false);
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(OrderViewFixture, FinancingHintEndsInsideTheRightEdge)
{
    ZRTooltipBubble *bubble = hint("zrOrderPanelFinancingHint");
    view->setFinancingHint(QStringLiteral("Uses financing"));
    ASSERT_TRUE(bubble->isVisible());
    const QRect body = bubble->bubbleRect();
    // Left plus width is the edge just past the body, so the body has to end at 375 whatever the
    // length of the text. Using right() here would be one pixel short.
    EXPECT_EQ(bubble->x() + body.left() + body.width(), 390 - 15);
    // The body reaches 4 px into the amount row, unlike the price hint, which ends exactly on its
    // box.
    EXPECT_EQ(bubble->y() + body.top() + body.height(), inView(part("zrOrderPanelAmountRow")).y() + 4);
    view->setFinancingHint(QString());
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(OrderViewFixture, HintOnAHiddenRowStaysHidden)
{
    ZRTooltipBubble *bubble = hint("zrOrderPanelPriceHint");
    view->setPriceRowVisible(false);
    view->setPriceHint(QStringLiteral("Tick 0.2"), false);
    EXPECT_FALSE(bubble->isVisible());
    view->setPriceRowVisible(true);
    // Runs whatever showing the row has posted, so that a bubble brought back late would still be
    // caught by the next check.
    zrtest::drainPosted();
    EXPECT_FALSE(bubble->isVisible()) << "until the next hint with a text";
    view->setPriceHint(QStringLiteral("Tick 0.2"), false);
    EXPECT_TRUE(bubble->isVisible());
}

TEST_F(OrderViewFixture, BurstOfLayoutEventsPlacesOnce)
{
    ZRTooltipBubble *bubble = hint("zrOrderPanelQuantityHint");
    view->setQuantityHint(QStringLiteral("Lot 100"), false);
    zrtest::drainPosted();
    const QPoint placed = bubble->pos();
    // Puts the bubble in a wrong place on purpose. Without this the final position check would
    // pass even if no placement had run.
    bubble->move(0, 0);
    // One deferred call (a queued call on the view) for the whole burst.
    zrtest::EventCounter placements(view, QEvent::MetaCall);
    // Forty events in all, a layout request to the form and a move to the quantity box in each
    // round. They are sent directly, so their handlers have finished when the loop ends and only
    // posted work is left.
    for (int i = 0; i < 20; ++i) {
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(part("zrOrderPanelForm"), &layout);
        QMoveEvent move(QPoint(i, 0), QPoint());
        QCoreApplication::sendEvent(quantityBox(), &move);
    }
    EXPECT_EQ(placements.count, 0) << "placement waits for the event loop";
    zrtest::drainPosted();
    EXPECT_EQ(placements.count, 1);
    EXPECT_EQ(bubble->pos(), placed);
}

TEST_F(OrderViewFixture, SubmitHintOnlyOverADisabledButton)
{
    auto *submit = view->findChild<CZROrderActionButton *>();
    ZRTooltipBubble *bubble = hint("zrOrderSubmitHint");
    // No real pointer is over the button in a test, so the attribute is set by hand. The last
    // block clears it and shows that the hint depends on it.
    submit->setAttribute(Qt::WA_UnderMouse, true);

    view->setSubmitEnabled(true);
    view->setSubmitHint(QStringLiteral("Enter a price"));
    EXPECT_FALSE(bubble->isVisible()) << "an enabled button shows none";

    view->setSubmitEnabled(false);
    view->setSubmitHint(QStringLiteral("Enter a price"));
    ASSERT_TRUE(bubble->isVisible());
    const QRect body = bubble->bubbleRect();
    EXPECT_EQ(bubble->x() + body.left(), inView(submit).x());
    EXPECT_EQ(bubble->y() + body.bottom() + 1, inView(submit).y());

    QEvent leave(QEvent::Leave);
    // Leaving hides the bubble and entering shows it again with no new setSubmitHint() call, so
    // the text has to outlive the hiding.
    QCoreApplication::sendEvent(submit, &leave);
    EXPECT_FALSE(bubble->isVisible());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(submit, &enter);
    EXPECT_TRUE(bubble->isVisible());
    // Enabling the button has to take down a visible hint at once, although the pointer still
    // counts as being over it.
    view->setSubmitEnabled(true);
    EXPECT_FALSE(bubble->isVisible());

    QHelpEvent tip(QEvent::ToolTip, QPoint(4, 4), submit->mapToGlobal(QPoint(4, 4)));
    // sendEvent() returns whether the event was handled. True means that the tooltip request stops
    // at the button.
    EXPECT_TRUE(QCoreApplication::sendEvent(submit, &tip)) << "no standard tooltip";

    submit->setAttribute(Qt::WA_UnderMouse, false);
    view->setSubmitEnabled(false);
    view->setSubmitHint(QStringLiteral("Enter a price"));
    EXPECT_FALSE(bubble->isVisible()) << "not under the mouse";
}

TEST_F(OrderViewFixture, LockingSwapsTheActionAndRelayoutsOnce)
{
    auto *submit = view->findChild<CZROrderActionButton *>();
    auto *unlock = view->findChild<ZRSlantActionButton *>();
    EXPECT_FALSE(view->isLocked());
    EXPECT_TRUE(submit->isVisible());
    EXPECT_FALSE(unlock->isVisible());

    zrtest::EventCounter layouts(part("zrOrderPanelActionRow"), QEvent::LayoutRequest);
    view->setLocked(true);
    zrtest::drainPosted();
    // The number of layout requests for one change is not fixed here, just that there is at least
    // one. It becomes the baseline that the repeated setLocked(true) must leave untouched.
    const int once = layouts.count;
    EXPECT_GT(once, 0);
    view->setLocked(true);
    zrtest::drainPosted();
    EXPECT_EQ(layouts.count, once);
    EXPECT_FALSE(submit->isVisible());
    EXPECT_TRUE(unlock->isVisible());
    EXPECT_EQ(unlock->text(), IZRLang::tr(60154));

    // Only the hidden submit button changes.
    view->setSubmitEnabled(false);
    EXPECT_FALSE(submit->isEnabled());
    EXPECT_TRUE(unlock->isEnabled());
    view->setActionEnabled(false);
    EXPECT_FALSE(unlock->isEnabled());

    QSignalSpy unlockClicks(view, &ZROrderPanelView::unlockClicked);
    // Enabled again before the click, because a disabled button would not report it and the spy
    // would stay at 0.
    view->setActionEnabled(true);
    QTest::mouseClick(unlock, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(unlockClicks.count(), 1);
}

TEST_F(OrderViewFixture, ModifyLockFreezesIdentityRows)
{
    view->setModifyLocked(true);
    // Called after the modify lock on purpose: enabling the session row must not undo the lock,
    // whichever call comes last.
    view->setSessionEnabled(true);
    EXPECT_TRUE(view->isModifyLocked());
    EXPECT_FALSE(view->sessionAnchor()->isEnabled()) << "modify lock wins over session choice";
    EXPECT_FALSE(view->orderTypeAnchor()->isEnabled());
    EXPECT_FALSE(view->codeAnchor()->isEnabled());
    EXPECT_FALSE(codeEdit()->isEnabled());
    EXPECT_FALSE(view->accountAnchor()->isEnabled());
    EXPECT_TRUE(part("zrOrderDirectionSelector")->isEnabled());
    // The search buttons are looked up by class name below the code row, so the test needs neither
    // their header nor their object names.
    const QList<QWidget *> searchParts = view->codeAnchor()->findChildren<QWidget *>();
    int searchVisible = 0;
    for (QWidget *w : searchParts)
        if (w->inherits("ZRIconButton") && w->isVisible())
            ++searchVisible;
    EXPECT_EQ(searchVisible, 0);

    QSignalSpy sessions(view, &ZROrderPanelView::sessionClicked);
    QTest::mouseClick(view->sessionAnchor(), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(sessions.count(), 0);

    view->setModifyLocked(false);
    EXPECT_TRUE(view->sessionAnchor()->isEnabled());
    // With the modify lock gone the session switch works by itself again, and it must leave the
    // order type and code rows enabled.
    view->setSessionEnabled(false);
    EXPECT_FALSE(view->sessionAnchor()->isEnabled());
    EXPECT_TRUE(view->orderTypeAnchor()->isEnabled());
    EXPECT_TRUE(codeEdit()->isEnabled());
}

TEST_F(OrderViewFixture, SubmitTextFollowsSideAndKey)
{
    auto *submit = view->findChild<CZROrderActionButton *>();
    EXPECT_EQ(submit->text(), IZRLang::tr(60094));
    view->setSellSelected(true);
    EXPECT_EQ(submit->text(), IZRLang::tr(60095));
    EXPECT_TRUE(submit->sellMode());
    // A key other than 0 overrides the text of the chosen side, so going back to buy keeps 60156.
    // Key 0 drops the override and the side decides again: 60094 for buy, 60095 for sell.
    view->setSubmitLanguageKey(60156);
    EXPECT_EQ(submit->text(), IZRLang::tr(60156));
    view->setSellSelected(false);
    EXPECT_EQ(submit->text(), IZRLang::tr(60156));
    view->setSubmitLanguageKey(0);
    EXPECT_EQ(submit->text(), IZRLang::tr(60094));
}

} // namespace
