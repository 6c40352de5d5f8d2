// The ticket's fee preview: the popup beside the ticket, when an estimate is
// asked for, which replies are used, and the rows the view shows.
#include "ZROrderPanelFixture.h"

#include "ZRBizData/Trade/Model/ZROrderFillPreview.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRStdUI/StdUI/CZRQuestionButton.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"

#include <QLayout>
#include <QScreen>
#include <QSignalSpy>

namespace zrtest {
namespace {

// Checks the ticket's fee estimate with fake services, so that each reply and its moment are
// chosen by the test. An edit puts the preview into Loading and arms a delay timer; when the timer
// fires one request goes out, and its reply leads to Content or Failed, or is dropped if the order
// has changed since. The tests fire that timer by hand through the fixture instead of waiting for
// it. The fixture starts every test on hk00700 at 385.200 with 200 shares, and the canned reply
// built here gives the fee rows their values.
ZROrderFillPreview hkFees(const std::string &currency, const std::string &stamp = "1.00",
                          std::optional<ZRNoloadCouponItem> coupon = std::nullopt)
{
    ZROrderFillPreview reply;
    reply.orderPreview.currency = currency;
    ZROrderFeePreview &f = reply.orderPreview.feePreview;
    // The total is a figure of its own: with the default stamp the parts below add up to 36.28. A
    // test can therefore tell the reply's total from a sum of the rows.
    f.total = "37.28";
    f.commissionCharge = "18.00";
    f.platformFee = "15.00";
    f.clearingFee = "2.00";
    f.stampFee = stamp;
    // An empty fee is not the same as a zero one: empty keeps its row and reads "--", while a
    // stamp of "0.00" loses its row.
    f.tradeFee = "";
    f.sfcLevy = "0.27";
    f.frcLevy = "0.01";
    reply.noloadCoupon = coupon;
    return reply;
}

class OrderPanelPreview : public OrderPanelFixture
{
protected:
    void SetUp() override
    {
        // Created before the base class sets up the panel and released after the base class has
        // torn it down, so the service exists for the panel's whole life.
        orders = std::make_unique<ZRTradeOrderService>(nullptr);
        OrderPanelFixture::SetUp();
        // The answers are set before startOn, because starting on a code already asks for the
        // funds.
        trade.setBidAskAnswer(panelFunds("100000", "200000", "5000", 100));
        trade.setFillPreviewAnswer(hkFees("HKD"));
        startOn("hk00700", panelQuote("hk00700", 385200, 3, 100), panelBook("hk00700", 385000, 385400));
        typeQuantity("200");
    }
    void TearDown() override
    {
        OrderPanelFixture::TearDown();
        orders.reset();
    }

    // Popups belong to the ticket's window.
    ZRPopup *popup() const { return host->findChild<ZRPopup *>(QStringLiteral("zrOrderPreviewPopup")); }
    // Null while no popup is open. It is looked up again on each call because closing the popup
    // deletes the view in it, so a stored pointer would dangle.
    ZROrderPreviewView *preview() const { return popup() ? popup()->findChild<ZROrderPreviewView *>() : nullptr; }
    QTimer *feeTimer() const { return timer("zrOrderPanelPreviewFeeTimer"); }
    QList<ZRFakeCall> feeCalls() const { return trade.callsOf(QStringLiteral("fetchOrderFillPreview")); }
    // The setter only changes the text. The signal is what tells the panel that the user has
    // edited the field, so both are needed to stand for typing.
    void typePrice(const QString &text)
    {
        view()->setPriceText(text);
        Q_EMIT view()->priceEdited();
    }
    void typeQuantity(const QString &text)
    {
        view()->setQuantityText(text);
        Q_EMIT view()->quantityEdited();
    }
    // Opens the popup and lets its first estimate arrive.
    void openLoaded()
    {
        Q_EMIT view()->sideEntryFirstClicked();
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(preview());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup()));
        drainPosted();
        // Opening the popup only arms the delay; the estimate is asked for when the timer fires.
        ASSERT_EQ(preview()->requestState(), ZROrderPreviewView::Loading);
        fire(feeTimer());
    }
    // Joins each row as "label=value", so one list comparison covers the labels, the values and
    // their order.
    QStringList rowValues() const
    {
        QStringList out;
        for (const ZROrderPreviewView::FeeRow &row : preview()->feeRows())
            out.append(row.label + QLatin1Char('=') + row.value);
        return out;
    }

    std::unique_ptr<ZRTradeOrderService> orders;
};

TEST_F(OrderPanelPreview, LoadsTheEstimateOnceAndShowsTheHongKongRows)
{
    openLoaded();
    ASSERT_EQ(feeCalls().size(), 1);
    const ZRFakeCall call = feeCalls().first();
    EXPECT_EQ(call.param("quantity").toString(), QStringLiteral("200"));
    EXPECT_EQ(call.param("subAccountId").toString(), QStringLiteral("S-alice-8821"));
    EXPECT_EQ(call.param("applyAccountId").toString(), QStringLiteral("S-alice-8821"));
    EXPECT_FALSE(call.params.contains("previewUserId")) << "the user stays local";
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Content);
    // Seven rows in a fixed order. The trade fee is empty in the reply, so its row stays and reads
    // "--".
    EXPECT_EQ(rowValues(), (QStringList{IZRLang::tr(60199) + "=18.00 HKD", IZRLang::tr(60214) + "=15.00 HKD",
                                        IZRLang::tr(60264) + "=2.00 HKD", IZRLang::tr(60201) + "=1.00 HKD",
                                        IZRLang::tr(60202) + "=--", IZRLang::tr(60203) + "=0.27 HKD",
                                        IZRLang::tr(60204) + "=0.01 HKD"}));
    // This is the total as the reply gives it, not the 36.28 that the rows add up to.
    EXPECT_EQ(preview()->estimatedValue(), QStringLiteral("37.28 HKD"));
    EXPECT_EQ(preview()->priceValue(), QStringLiteral("385.200"));
    EXPECT_EQ(preview()->accountText(), IZRLang::tr(60057) + QStringLiteral(" (S-alice-8821)"));
    EXPECT_EQ(preview()->codeText(), QStringLiteral("00700"));
    EXPECT_TRUE(preview()->sessionValue().isEmpty()) << "no session row outside the US";

    // The same price with other trailing zeros is the same order: nothing is asked.
    typePrice("385.2");
    drainPosted();
    // "385.200" and "385.2" give the same preview context once trailing zeros are trimmed, so the
    // delay timer is not even started and the estimate stays on show.
    EXPECT_FALSE(feeTimer()->isActive());
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Content);
    // Two edits inside the delay ask once, for the last.
    typeQuantity("300");
    typeQuantity("400");
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Loading);
    fire(feeTimer());
    // One request from opening the popup and one for 400. The 300 was replaced before its delay
    // ended and was not asked for.
    ASSERT_EQ(feeCalls().size(), 2);
    EXPECT_EQ(feeCalls().last().param("quantity").toString(), QStringLiteral("400"));
}

TEST_F(OrderPanelPreview, ZeroStampDutyHasNoRowAndTheCouponStrikesTheCommission)
{
    trade.setFillPreviewAnswer(hkFees("HKD", "0.00", ZRNoloadCouponItem{2, 1}));
    openLoaded();
    const QList<ZROrderPreviewView::FeeRow> rows = preview()->feeRows();
    // The seven Hong Kong rows less the stamp duty, whose "0.00" removes it.
    ASSERT_EQ(rows.size(), 6);
    for (const auto &row : rows)
        EXPECT_NE(row.label, IZRLang::tr(60201));
    EXPECT_TRUE(rows.first().strikeOut);
    EXPECT_EQ(rows.first().tag, IZRLang::tr(60694));
    // The reply's 37.28 less 18.00. Adding up the rows that are not struck would give 17.28
    // instead, so the total is derived from the reply.
    EXPECT_EQ(preview()->estimatedValue(), QStringLiteral("19.28 HKD")) << "the struck 18.00 is not in the total";

    // A click on the tag opens one notice; a second click while it is open adds none.
    Q_EMIT preview()->feeTagClicked(0);
    Q_EMIT preview()->feeTagClicked(0);
    const QList<CZRQuestionPopup *> notices =
        host->findChildren<CZRQuestionPopup *>(QStringLiteral("zrCommissionRebateInfo"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first()->titleLabel()->text(), IZRLang::tr(60695));
    EXPECT_FALSE(notices.first()->cancelButton()->isVisible());
    QPointer<CZRQuestionPopup> notice = notices.first();
    notice->close();
    // The notice is deleted later, not inside close(). Without this wait the old one could still
    // be found among the host's children and spoil the count below.
    ASSERT_TRUE(waitDeletedLater(notice));
    // Only an open notice blocks another: once it is gone, the tag opens a new one.
    Q_EMIT preview()->feeTagClicked(0);
    EXPECT_EQ(host->findChildren<CZRQuestionPopup *>(QStringLiteral("zrCommissionRebateInfo")).size(), 1);
}

TEST_F(OrderPanelPreview, StaleRepliesAreDropped)
{
    // Held replies stay pending until the test releases them by id, which lets an edit come
    // between a request and its reply.
    trade.requests().hold({QStringLiteral("fetchOrderFillPreview")});
    openLoaded();
    ASSERT_EQ(trade.requests().pendingIds().size(), 1);
    const quint64 first = trade.requests().pendingIds().first();
    typeQuantity("300");
    ASSERT_TRUE(trade.requests().release(first));
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Loading) << "a reply after a later edit is dropped";
    fire(feeTimer());
    // The released request is no longer pending, so the one left is the request for 300.
    ASSERT_EQ(trade.requests().pendingIds().size(), 1);
    const quint64 second = trade.requests().pendingIds().first();

    // Each entry changes whose order it is while a request is under way, without touching the
    // form. The ticket must therefore compare account and user again when the reply arrives.
    struct Change
    {
        const char *name;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const Change changes[] = {
        {"another account", [&] { user.info().accounts = {panelAccount("S-bob-0001", 1, 1)}; },
         [&] { user.info().accounts = {panelAccount("S-alice-8821", 1, 1)}; }},
        {"another user", [&] { user.info().uin = 100000002; }, [&] { user.info().uin = 100000001; }},
    };
    for (const Change &c : changes) {
        typeQuantity("500");
        fire(feeTimer());
        // Earlier held requests may still be in the list, so the newest is taken from its end.
        const quint64 id = trade.requests().pendingIds().last();
        c.apply();
        ASSERT_TRUE(trade.requests().release(id)) << c.name;
        EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Loading) << c.name;
        // Undone before the next round, so that each change is tested alone.
        c.undo();
    }
    // Clears the held requests first, so that from here on only a new request can bring the
    // preview to Content. It is also why releasing the second id fails at the end.
    trade.requests().dropAll();
    trade.requests().answerAtOnce();
    typeQuantity("600");
    fire(feeTimer());
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Content) << "the newest request's reply is used";
    EXPECT_FALSE(trade.requests().release(second));
}

TEST_F(OrderPanelPreview, ReplyCurrencyDecidesAndRetryAsksAgain)
{
    trade.setFillPreviewAnswer(hkFees("hkd"));
    openLoaded();
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Content) << "letter case does not matter";

    // The order is in HKD, so fees in USD cannot belong to it. The reply itself succeeds, yet the
    // preview goes to Failed.
    trade.setFillPreviewAnswer(hkFees("USD"));
    typeQuantity("300");
    fire(feeTimer());
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Failed);
    trade.setFillPreviewAnswer(hkFees("HKD"));
    // A retry takes the same path as an edit: Loading at once, and the request only when the delay
    // timer fires.
    Q_EMIT preview()->retryRequested();
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Loading);
    EXPECT_EQ(preview()->feeRows().first().value, QStringLiteral("--")) << "rows read -- while loading";
    fire(feeTimer());
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Content);
    // The first estimate, the USD one and the retry.
    EXPECT_EQ(feeCalls().size(), 3);

    trade.requests().setFailing(QStringLiteral("fetchOrderFillPreview"));
    typeQuantity("400");
    fire(feeTimer());
    EXPECT_EQ(preview()->requestState(), ZROrderPreviewView::Failed) << "a failed request";
}

TEST_F(OrderPanelPreview, PopupTogglesFollowsTheTicketAndClosesWithIt)
{
    Q_EMIT view()->sideEntryFirstClicked();
    QPointer<ZRPopup> first = popup();
    ASSERT_TRUE(first);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    // The popup's layout margins lie outside its visible content, and it is the content that must
    // touch the ticket's top right corner. With margins of 10 and a ticket ending at x 500, the
    // popup window stands at x 490.
    const auto expectedPos = [&](ZRPopup *p) {
        const QMargins m = p->layout()->contentsMargins();
        return panel->mapToGlobal(QPoint(panel->width(), 0)) - QPoint(m.left(), m.top());
    };
    const QPoint before = first->pos();
    EXPECT_EQ(before, expectedPos(first));

    // Moved with the ticket, not merely where it was while the move is pending.
    host->move(host->pos() + QPoint(40, 30));
    EXPECT_TRUE(waitUntil([&] { return first->pos() == before + QPoint(40, 30) && first->pos() == expectedPos(first); }))
        << "the popup follows the ticket: at " << first->pos().x() << "," << first->pos().y();

    Q_EMIT view()->sideEntryFirstClicked();
    // The popup is deleted when it closes, not just hidden; the QPointer turns null at that
    // moment.
    EXPECT_TRUE(waitDeletedLater(first)) << "the second click closes it";

    Q_EMIT view()->sideEntryFirstClicked();
    QPointer<ZRPopup> second = popup();
    ASSERT_TRUE(second);
    host->hide();
    EXPECT_TRUE(waitDeletedLater(second)) << "an ancestor hiding closes it";
}

// The default offscreen screen (800 px) leaves no room for the popup on
// either side of the ticket: the child runs on a laptop-sized one.
TEST(OrderPanelPreviewScreen, PopupOpensOnTheLeftWhereTheScreenEndsRightOfTheTicket)
{
    // Starts the disabled test below, by its full name, in a child process with the given screen.
    // The test name and the variable must match the ones used there.
    EXPECT_TRUE(zrtest::runChildOnScreens(
        QStringLiteral("OrderPanelPreview.DISABLED_PopupOpensOnTheLeftChild"), QStringLiteral("ZR_ORDER_PREVIEW_SCREEN_CHILD"),
        R"({"screens": [
        {"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1}]})"));
}

// The DISABLED_ prefix keeps this out of ordinary runs, and the variable check skips it when
// disabled tests are run without the wide screen.
TEST_F(OrderPanelPreview, DISABLED_PopupOpensOnTheLeftChild)
{
    if (!qEnvironmentVariableIsSet("ZR_ORDER_PREVIEW_SCREEN_CHILD"))
        GTEST_SKIP() << "run by OrderPanelPreviewScreen on its own screen";
    // A ticket at the right edge of the screen, with room for the popup on its left.
    const QRect room = host->screen()->availableGeometry();
    ASSERT_GE(room.width(), 1280);
    // The client area itself: the frame's margins are not always known yet.
    host->setGeometry(QRect(QPoint(room.right() + 1 - host->width(), room.top()), host->size()));
    // QRect::right() is left plus width minus one. In a room from 0 to 1279, a host 400 wide is
    // placed at 880 and its right is 1279 too, which is why one was added above.
    ASSERT_TRUE(waitUntil([&] { return host->geometry().right() == room.right(); }))
        << "the window at the screen's right edge, its right at " << host->geometry().right();
    Q_EMIT view()->sideEntryFirstClicked();
    ZRPopup *shown = popup();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    const QMargins m = shown->layout()->contentsMargins();
    // On this side the content's right edge, the window's width less its right margin, must touch
    // the ticket's left edge.
    EXPECT_EQ(shown->pos().x() + shown->width() - m.right(), panel->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_LE(shown->geometry().right(), room.right());
}

// When a host manages the side panel, a click only emits a signal with the number of the entry,
// and no popup is created. The host then passes in a view of its own, which goes through the same
// states and the same delay timer.
TEST_F(OrderPanelPreview, ManagedSidePanelOnlyAsksTheHost)
{
    panel->setSidePanelManaged(true);
    QSignalSpy requested(panel, &ZROrderPanelWidget::sidePanelRequested);
    Q_EMIT view()->sideEntryFirstClicked();
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.first().first().toInt(), 0);
    EXPECT_FALSE(popup());

    // The host's own view gets the preview.
    ZROrderPreviewView hostView;
    hostView.show();
    // The view lives on the stack and is destroyed before TearDown deletes the panel, so the panel
    // must cope with a view that goes first.
    panel->populatePreview(&hostView);
    EXPECT_EQ(hostView.requestState(), ZROrderPreviewView::Loading);
    fire(feeTimer());
    EXPECT_EQ(hostView.requestState(), ZROrderPreviewView::Content);
    EXPECT_EQ(hostView.feeRowCount(), 7);
}

TEST_F(OrderPanelPreview, UsOrderShowsTheSessionRowOnlyWhenTradable)
{
    quotes.setMarketStatus(QStringLiteral("us"), panelMarketStatus(QStringLiteral("us"), ZRSessionTrading));
    // A price of 190.500 and a lot of 1, so that the 5 shares typed next are a whole number of
    // lots.
    startOn("usAAPL", panelQuote("usAAPL", 190500, 3, 1));
    typeQuantity("5");
    panel->setSidePanelManaged(true);
    ZROrderPreviewView hostView;
    hostView.show();
    panel->populatePreview(&hostView);
    EXPECT_FALSE(hostView.sessionValue().isEmpty());
    // The expected text is taken from the session the ticket saved, so the test does not depend on
    // which session it chose.
    EXPECT_EQ(hostView.sessionValue(),
              IZRLang::tr(zrTradeSessionTextId(panel->saveState().value("timeInForce").toInt())));
    // The fee timer has not been fired, so these rows are there before any reply.
    EXPECT_EQ(hostView.feeRowCount(), 2) << "commission and platform fee until the estimate lists more";
    panel->clearCode();
    drainPosted();
    // The same view is filled again, now without a code: the session row must be emptied and the
    // type must read "--", with nothing left from the US order.
    panel->populatePreview(&hostView);
    EXPECT_TRUE(hostView.sessionValue().isEmpty());
    EXPECT_EQ(hostView.typeValue(), QStringLiteral("--"));
}

} // namespace
} // namespace zrtest
