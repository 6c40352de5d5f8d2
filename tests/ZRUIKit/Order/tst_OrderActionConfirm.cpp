// The cancel and modify questions and their don't-remind box.
#include "ZROrderTestSupport.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRQuestionButton.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/Order/ZROrderActionConfirm.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"

#include <QPointer>
#include <QSignalSpy>

namespace {

using zrtest::OrderFixture;

// Both questions are switched on for each test, and a receiver on the message bus records the
// preference changes that the test itself causes.
class OrderActionConfirmTest : public OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        ZRTradePreferences::setCancelConfirmEnabled(true);
        ZRTradePreferences::setModifyConfirmEnabled(true);
        // The two writes above may announce themselves. They are drained before the receiver is
        // bound, so prefFields starts empty.
        zrtest::drainPosted();
        parent = std::make_unique<QWidget>();
        parent->resize(400, 300);
        parent->show();
        order.orderId = "9007199254740993";
        // Direction 2 reads as text 60095 in the cancel question; a direction without a text, such
        // as 7, reads as "--".
        order.direction = 2;
        order.stockCode = "00700";
        order.name = "Tencent";
        order.price = "10";
        order.quantity = "100";
        // The message's first parameter is the number of the changed field. It is appended in
        // order of arrival, so a test can check both which preferences changed and how often.
        IZRMessageDispatch::bind(kZRMsg_TradePrefChanged,
                                 [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { prefFields.append(int(body->p1())); },
                                 &receiver);
    }
    void TearDown() override
    {
        // The window goes first, while language, messages and configuration are still running.
        parent.reset();
        OrderFixture::TearDown();
    }

    std::unique_ptr<QWidget> parent;
    ZROrder order;
    QObject receiver;
    QList<int> prefFields;
};

// With its question switched off, a call returns null instead of a popup and runs the confirm
// callback before it returns; the counts are read without draining events. The cancel callback
// stays untouched, as nothing was declined.
TEST_F(OrderActionConfirmTest, SwitchedOffQuestionsRunAtOnce)
{
    ZRTradePreferences::setCancelConfirmEnabled(false);
    ZRTradePreferences::setModifyConfirmEnabled(false);
    int confirmedRuns = 0;
    int cancelledRuns = 0;
    EXPECT_EQ(ZROrderActionConfirm::confirmCancel(parent.get(), parent.get(), order, [&] { ++confirmedRuns; }), nullptr);
    EXPECT_EQ(confirmedRuns, 1);
    EXPECT_EQ(ZROrderActionConfirm::confirmModify(parent.get(), parent.get(), order, "11", "100",
                                                  [&] { ++confirmedRuns; }, [&] { ++cancelledRuns; }),
              nullptr);
    EXPECT_EQ(confirmedRuns, 2);
    EXPECT_EQ(cancelledRuns, 0);
}

// Ticking the box and confirming must write the preference before the callback runs, so an action
// that reads the preference already sees the new value. The cancel case leaves its preference off,
// and the modify question still appears in the next round: the two switches are independent.
TEST_F(OrderActionConfirmTest, DontRemindConfirmStoresThePreferenceFirst)
{
    const struct
    {
        bool modify;
        const char *key;
        // The number that the preference message carries for this key.
        int field;
    } cases[] = {{false, "cancel_confirm", 6}, {true, "modify_confirm", 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        prefFields.clear();
        // Starts as true so that a callback that does not run, or runs too early, fails the check
        // below.
        bool enabledAtAction = true;
        int runs = 0;
        const auto onConfirm = [&] {
            ++runs;
            // Reads the preference from inside the action; checking after the click could not show
            // which of the two came first.
            enabledAtAction = c.modify ? ZRTradePreferences::modifyConfirmEnabled()
                                       : ZRTradePreferences::cancelConfirmEnabled();
        };
        // The new price 10.5 differs from the order's 10, so there is a change to ask about. The
        // empty cancel callback must be accepted.
        QPointer<CZRQuestionPopup> popup =
            c.modify ? ZROrderActionConfirm::confirmModify(parent.get(), parent.get(), order, "10.5", "100", onConfirm, {})
                     : ZROrderActionConfirm::confirmCancel(parent.get(), parent.get(), order, onConfirm);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->objectName(), QLatin1String(c.modify ? "zrOrderModifyConfirmation" : "zrOrderCancelConfirmation"));
        EXPECT_EQ(popup->titleLabel()->text(), IZRLang::tr(c.modify ? 60603 : 60607));
        EXPECT_TRUE(popup->isVisible());
        popup->dontRemindCheckBox()->setChecked(true);
        // click() works synchronously, so the run count can be checked on the next line.
        popup->confirmButton()->click();
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(enabledAtAction) << "the preference changed before the action";
        // The fallback is 1, so reading 0 proves that the value was stored under this key.
        EXPECT_EQ(IZRConfig::getInt("trade.prefs", c.key, 1), 0);
        // The change message is posted, not delivered during the click, so it is in the list only
        // after the drain.
        zrtest::drainPosted();
        EXPECT_EQ(prefFields, QList<int>{c.field});
    }
}

// Covers two ways out with the box ticked: the cancel button on the first question and a plain
// close on the second. A tick alone must store nothing; only confirming does.
TEST_F(OrderActionConfirmTest, DismissLeavesThePreferenceAlone)
{
    int confirmRuns = 0;
    int cancelRuns = 0;
    QPointer<CZRQuestionPopup> cancelQuestion =
        ZROrderActionConfirm::confirmCancel(parent.get(), parent.get(), order, [&] { ++confirmRuns; });
    ASSERT_NE(cancelQuestion, nullptr);
    cancelQuestion->dontRemindCheckBox()->setChecked(true);
    cancelQuestion->cancelButton()->click();
    // Only this question takes a cancel callback, so the single cancel run counted below comes
    // from closing it.
    QPointer<CZRQuestionPopup> modifyQuestion = ZROrderActionConfirm::confirmModify(
        parent.get(), parent.get(), order, "10", "200", [&] { ++confirmRuns; }, [&] { ++cancelRuns; });
    ASSERT_NE(modifyQuestion, nullptr);
    modifyQuestion->dontRemindCheckBox()->setChecked(true);
    modifyQuestion->close();
    // Lets a late change message arrive, so that the empty list below means none was sent.
    zrtest::drainPosted();
    EXPECT_EQ(confirmRuns, 0);
    EXPECT_EQ(cancelRuns, 1);
    EXPECT_TRUE(ZRTradePreferences::cancelConfirmEnabled());
    EXPECT_TRUE(ZRTradePreferences::modifyConfirmEnabled());
    EXPECT_TRUE(prefFields.isEmpty());
}

// The modify message has a price line (60604) if the price changed, a quantity line (60605) if the
// quantity changed, and ends with 60606. Values are compared as numbers: "10.0" and "100.00"
// against the order's 10 and 100 leave just the last line. A changed price that is empty shows as
// "--", and one that is no number, such as "abc", shows as typed.
TEST_F(OrderActionConfirmTest, MessagesNameWhatChanges)
{
    const struct
    {
        const char *price;
        const char *quantity;
        // The expected lines from top to bottom; they are joined with line breaks before the
        // comparison.
        QStringList lines;
    } cases[] = {
        {"10", "200", {IZRLang::tr(60605).arg(QStringLiteral("200")), IZRLang::tr(60606)}},
        {"10.0", "100.00", {IZRLang::tr(60606)}},
        {"10.5", "200", {IZRLang::tr(60604).arg(QStringLiteral("10.5")), IZRLang::tr(60605).arg(QStringLiteral("200")),
                         IZRLang::tr(60606)}},
        {"", "100", {IZRLang::tr(60604).arg(QStringLiteral("--")), IZRLang::tr(60606)}},
        {"abc", "100", {IZRLang::tr(60604).arg(QStringLiteral("abc")), IZRLang::tr(60606)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.price) + " / " + c.quantity);
        EXPECT_EQ(zrModifyConfirmMessage(order, c.price, c.quantity), c.lines.join(QLatin1Char('\n')));
    }
    // Trailing zeros do not make a difference, and texts that are no numbers are equal when they
    // match. A difference in the ninth decimal still counts, and an empty value is not zero.
    EXPECT_TRUE(zrSameOrderValue("10", "10.00"));
    EXPECT_TRUE(zrSameOrderValue("", ""));
    EXPECT_TRUE(zrSameOrderValue("abc", "abc"));
    EXPECT_FALSE(zrSameOrderValue("10", "10.000000001"));
    EXPECT_FALSE(zrSameOrderValue("", "0"));

    // The order's price "10" is shown with two decimals as "10.00".
    EXPECT_EQ(zrCancelConfirmMessage(order),
              IZRLang::tr(60608).arg(IZRLang::tr(60095), QStringLiteral("Tencent"), QStringLiteral("10.00"),
                                     QStringLiteral("100")));
    // Fallbacks for an incomplete order: the code stands in for the missing name, and "--" for the
    // unknown direction, the price and the quantity.
    ZROrder unnamed;
    unnamed.direction = 7;
    unnamed.stockCode = "AAPL";
    EXPECT_EQ(zrCancelConfirmMessage(unnamed), IZRLang::tr(60608).arg(QStringLiteral("--"), QStringLiteral("AAPL"),
                                                                      QStringLiteral("--"), QStringLiteral("--")));
}

// The question gives the order's price and quantity as the order list's row
// for the same order shows them, whatever digits the gateway sent.
TEST_F(OrderActionConfirmTest, TheCancelQuestionReadsThePriceAsTheListRowDoes)
{
    // The cases cover the formatting rules: "252.510" drops its last zero, "125.4" is filled up to
    // two decimals, "0.1234" keeps all four, and 1000 gets a thousands separator. The order of
    // type 2 shows "--" even though it carries a price of 30.
    const struct
    {
        const char *market;
        int type;
        const char *price;
        const char *quantity;
        const char *shownPrice;
        const char *shownQuantity;
    } cases[] = {
        {"HK", 3, "252.510", "1000", "252.51", "1,000"},
        {"HK", 3, "125.4", "200", "125.40", "200"},
        {"US", 3, "0.1234", "0.50", "0.1234", "0.5"},
        {"HK", 2, "30", "500", "--", "500"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        ZROrder listed = order;
        listed.marketCode = c.market;
        listed.orderType = c.type;
        listed.price = c.price;
        listed.quantity = c.quantity;
        // In the list row, column 3 holds the price under "p" and column 4 the quantity under "s".
        const QString rowPrice = zrOrderListCellValue(listed, 3).value(QStringLiteral("p")).toString();
        const QString rowQuantity = zrOrderListCellValue(listed, 4).value(QStringLiteral("s")).toString();
        // The row is checked against fixed text first; otherwise row and question could agree on
        // the same wrong figure.
        EXPECT_EQ(rowPrice, QLatin1String(c.shownPrice));
        EXPECT_EQ(rowQuantity, QLatin1String(c.shownQuantity));
        QPointer<CZRQuestionPopup> popup = ZROrderActionConfirm::confirmCancel(parent.get(), parent.get(), listed, [] {});
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->messageLabel()->text(),
                  IZRLang::tr(60608).arg(IZRLang::tr(60095), QStringLiteral("Tencent"), rowPrice, rowQuantity));
        popup->close();
    }
}

// The question names the security as the lists beside it do: in the
// client's language when the directory knows it.
TEST_F(OrderActionConfirmTest, TheCancelQuestionNamesTheSecurityInTheClientsLanguage)
{
    ZRFakeSecuritySearchService search;
    const ZRSecurityRecord apple = ZRFakeSecuritySearchService::named(
        QStringLiteral("us"), QStringLiteral("AAPL"), QStringLiteral("苹果"), QStringLiteral("蘋果"), QStringLiteral("Apple"));
    // The answer is set before the name is asked for, so the lookup finds it.
    search.setResult({apple});
    ZROrder us = order;
    us.marketCode = "US";
    us.stockCode = "AAPL";
    us.name = "APPLE INC"; // the gateway's name
    // The spy is in place before the request, as the name arrives later through the event loop.
    QSignalSpy named(ZRSecurityNames::instance(), &ZRSecurityNames::changed);
    // The list that offered the cancel showed the row first.
    ZRSecurityNames::instance()->nameOf(us.marketCode, us.stockCode, {});
    // wait() returns true only for a signal emitted while it waits. The question must not open
    // earlier, or it could still show the gateway's "APPLE INC".
    ASSERT_TRUE(named.wait(5000));
    QPointer<CZRQuestionPopup> popup = ZROrderActionConfirm::confirmCancel(parent.get(), parent.get(), us, [] {});
    ASSERT_NE(popup, nullptr);
    const QString local = zrSecurityDisplayName(apple, zrClientSecurityLanguage());
    // An empty name here would make the expected text meaningless.
    ASSERT_FALSE(local.isEmpty());
    const QString wanted =
        IZRLang::tr(60608).arg(IZRLang::tr(60095), local, QStringLiteral("10.00"), QStringLiteral("100"));
    EXPECT_EQ(zrCancelConfirmMessage(us), wanted);
    EXPECT_EQ(popup->messageLabel()->text(), wanted);
    popup->close();
    // Sent synchronously, while the local search service and the dispatcher still exist.
    // ZRSecurityNames is one shared instance, so it outlives this test.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
}

// The button already answers the question. The close that follows must not report a second cancel,
// and neither step may run the confirm callback.
TEST_F(OrderActionConfirmTest, CancellingTheModifyQuestionCallsOnCancelOnce)
{
    int confirmRuns = 0;
    int cancelRuns = 0;
    QPointer<CZRQuestionPopup> popup = ZROrderActionConfirm::confirmModify(
        parent.get(), parent.get(), order, "10.5", "100", [&] { ++confirmRuns; }, [&] { ++cancelRuns; });
    ASSERT_NE(popup, nullptr);
    popup->cancelButton()->click();
    popup->close();
    zrtest::drainPosted();
    EXPECT_EQ(cancelRuns, 1);
    EXPECT_EQ(confirmRuns, 0);
}

} // namespace
