// A write the ticket sent ends in exactly one shown outcome, whatever the
// trade session, the form or the user did meanwhile, and the same order sent
// again goes under the same client order id.
#include "ZROrderSubmitFixture.h"

#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRUIKit/Order/CZROrderActionButton.h"

namespace zrtest {
namespace {

class OrderWriteOutcomes : public OrderSubmitFixture
{
protected:
    void setTradeSession(bool unlocked)
    {
        trade.setTradeSessionAvailable(unlocked);
        IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
        drainPosted();
    }
    QString submitNote() const
    {
        auto *bubble = view()->findChild<ZRTooltipBubble *>(QStringLiteral("zrOrderSubmitHint"));
        return bubble ? bubble->text() : QString();
    }
    CZROrderActionButton *submitButton() const { return view()->findChild<CZROrderActionButton *>(); }
    std::string clientOrderIdOf(int write) const
    {
        QList<ZRFakeTradeOrderService::Call> all = orders.callsOf(QStringLiteral("submit"));
        all.append(orders.callsOf(QStringLiteral("modify")));
        return write < all.size() ? all.at(write).request.clientOrderId : std::string();
    }
    // Submit, confirm when asked, and the written answer at once.
    void writeNow()
    {
        submit();
        if (ZROrderConfirmPopup *popup = confirmation())
            confirm(popup);
        drainPosted();
    }
    static ZROrderSubmitResult outcome(EnZROrderSubmitStatus status, const std::string &message)
    {
        ZROrderSubmitResult result;
        result.status = status;
        result.message = message;
        result.receipt.message = message;
        result.receipt.resultUnknown = status == EnZROrderSubmitStatus::ResultUnknown;
        if (status == EnZROrderSubmitStatus::Submitted)
            result.orderId = "8800000000000000123";
        return result;
    }
};

// The trade session locks and unlocks again (another screen's unlock) while
// a US write is out: its answer is still the one shown, once, and the ticket
// takes the next order; the unchanged ticket goes out under the same client
// order id, an edited one under a new one.
TEST_F(OrderWriteOutcomes, AWriteOutDuringARelockIsShownOnce)
{
    const struct
    {
        const char *name;
        EnZROrderSubmitStatus status;
        unsigned int heading;
    } cases[] = {
        {"placed", EnZROrderSubmitStatus::Submitted, 60261},
        {"refused", EnZROrderSubmitStatus::Failed, 60262},
        {"unknown", EnZROrderSubmitStatus::ResultUnknown, 60780},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makePanel();
        setTradeSession(true);
        readyUs();
        orders.clearCalls();
        orders.requests().hold({QStringLiteral("submit")});
        submit();
        confirm(confirmation());
        ASSERT_EQ(writes(), 1);

        setTradeSession(false);
        setTradeSession(true);
        orders.queueWriteResult(outcome(c.status, "Insufficient buying power"));
        orders.requests().releaseAll();
        drainPosted();
        ASSERT_EQ(shown<CZRNotificationPopup>(QStringLiteral("zrOrderResultDialog")).size(), 1);
        EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(c.heading));
        resultPopup()->close();
        drainPosted();
        EXPECT_TRUE(submitButton()->isEnabled()) << "nothing holds the ticket once the outcome is closed";
        EXPECT_EQ(submitNote(), QString());

        orders.requests().answerAtOnce();
        writeNow();
        ASSERT_EQ(writes(), 2);
        EXPECT_EQ(clientOrderIdOf(1), clientOrderIdOf(0)) << "the same order, answered once by the gateway";
        ASSERT_TRUE(resultPopup());
        resultPopup()->close();
        drainPosted();
        type(QStringLiteral("190.01"), QStringLiteral("1"));
        writeNow();
        ASSERT_EQ(writes(), 3);
        EXPECT_NE(clientOrderIdOf(2), clientOrderIdOf(0)) << "an edited order is a new one";
        if (resultPopup())
            resultPopup()->close();
        drainPosted();
    }
}

// The unknown note belongs to the user whose order it is: after a logout the
// next user's ticket takes orders, and the old write's late answer shows nothing.
TEST_F(OrderWriteOutcomes, AnUnknownNoteEndsWithItsUser)
{
    readyHk();
    orders.requests().hold({QStringLiteral("submit")});
    submit();
    confirm(confirmation());
    ASSERT_EQ(writes(), 1);
    auto unknown = std::make_shared<ZRMessageBody>();
    unknown->set_p2(3);
    IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, unknown);
    drainPosted();
    ASSERT_EQ(submitNote(), IZRLang::tr(60786));

    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    drainPosted();
    user.info().uin = 100000002;
    user.info().accounts = {panelAccount("S-bob-5512", 1, 1)};
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
    drainPosted();
    readyHk();
    EXPECT_EQ(submitNote(), QString());
    EXPECT_TRUE(submitButton()->isEnabled()) << "the next user's ticket is free";

    orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
    orders.requests().releaseAll();
    drainPosted();
    EXPECT_EQ(resultPopup(), nullptr) << "the previous user's answer is not shown to this one";
    EXPECT_TRUE(submitButton()->isEnabled());
    orders.requests().answerAtOnce();
    writeNow();
    EXPECT_EQ(writes(), 2);
    ASSERT_TRUE(resultPopup());
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
}

// Every edit of what the order is gives it a new client order id; the same
// order sent again, new or a modification, keeps its id.
TEST_F(OrderWriteOutcomes, ClientOrderIdLastsWhileTheOrderIsUnchanged)
{
    ZRTradePreferences::setOrderConfirmEnabled(false);
    ZRTradePreferences::setModifyConfirmEnabled(false);
    const struct
    {
        const char *name;
        std::function<void()> edit;
    } edits[] = {
        {"price", [this] { type(QStringLiteral("385.200"), QStringLiteral("100")); }},
        {"price back", [this] { type(QStringLiteral("385.000"), QStringLiteral("100")); }},
        {"quantity", [this] { type(QStringLiteral("385.000"), QStringLiteral("200")); }},
        {"side",
         [this] {
             Q_EMIT view()->sellClicked();
             Q_EMIT view()->buyClicked();
             type(QStringLiteral("385.000"), QStringLiteral("200"));
         }},
        {"type",
         [this] {
             panel->restoreState(QJsonObject{{QStringLiteral("orderType"), 4}});
             type(QStringLiteral("385.000"), QStringLiteral("200"));
         }},
    };
    readyHk();
    writeNow();
    ASSERT_TRUE(resultPopup());
    resultPopup()->close();
    writeNow();
    ASSERT_EQ(writes(), 2);
    EXPECT_FALSE(clientOrderIdOf(0).empty());
    EXPECT_EQ(clientOrderIdOf(1), clientOrderIdOf(0));
    std::set<std::string> seen{clientOrderIdOf(0)};
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        resultPopup()->close();
        drainPosted();
        e.edit();
        writeNow();
        ASSERT_TRUE(resultPopup());
        EXPECT_TRUE(seen.insert(clientOrderIdOf(writes() - 1)).second) << "a new id";
    }

    // A modification keeps its id while it is the same one.
    resultPopup()->close();
    drainPosted();
    panel->beginModify(panelOrder("7003", "00700", 3, 1, "385.000", "100.000"));
    drainPosted();
    type(QStringLiteral("385.000"), QStringLiteral("300"));
    orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
    writeNow();
    ASSERT_TRUE(resultPopup());
    resultPopup()->close();
    drainPosted();
    writeNow();
    const QList<ZRFakeTradeOrderService::Call> modifies = orders.callsOf(QStringLiteral("modify"));
    ASSERT_EQ(modifies.size(), 2);
    EXPECT_EQ(modifies.at(1).request.clientOrderId, modifies.at(0).request.clientOrderId);
    EXPECT_FALSE(seen.count(modifies.at(0).request.clientOrderId));
}

} // namespace
} // namespace zrtest
