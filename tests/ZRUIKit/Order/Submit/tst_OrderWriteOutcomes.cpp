// A write the ticket sent ends in exactly one shown outcome, whatever the
// trade session, the form or the user did meanwhile; the same order sent
// again after an unknown outcome goes under the same client order id, and
// after a known one under a new id.
#include "ZROrderSubmitFixture.h"

#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/ZRSessionType.h"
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
        // The gateway's own refusal carries its code.
        if (status == EnZROrderSubmitStatus::Failed)
            result.receipt.rawCode = 60002;
        return result;
    }
    void closeResult()
    {
        if (CZRNotificationPopup *popup = resultPopup())
            popup->close();
        drainPosted();
    }
    void pushQuote(qint64 price)
    {
        quotes.setQuote(QStringLiteral("hk00700"), panelQuote(QStringLiteral("hk00700"), price, 3, 100));
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(R"([{"codes":["hk00700"],"topic":"qt"}])");
        IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
        drainPosted();
    }
    void signOut()
    {
        user.info().uin = 0;
        user.info().accounts.clear();
        IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
        drainPosted();
    }
    // Another user (or account of the same user) signed in, without a logout
    // the ticket heard of.
    void signInAs(quint64 uin, const char *account)
    {
        user.info().uin = uin;
        user.info().accounts = {panelAccount(account, 1, 1)};
        IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
        drainPosted();
    }
};

// The trade session locks and unlocks again (another screen's unlock) while
// a US write is out: its answer is still the one shown, once, and the ticket
// takes the next order. After a placed or refused order the unchanged ticket
// is a new order; after an unknown outcome it is the same order resent.
TEST_F(OrderWriteOutcomes, AWriteOutDuringARelockIsShownOnce)
{
    const struct
    {
        const char *name;
        EnZROrderSubmitStatus status;
        unsigned int heading;
        bool sameOrderAgain;
    } cases[] = {
        {"placed", EnZROrderSubmitStatus::Submitted, 60261, false},
        {"refused", EnZROrderSubmitStatus::Failed, 60262, false},
        {"unknown", EnZROrderSubmitStatus::ResultUnknown, 60780, true},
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
        EXPECT_FALSE(clientOrderIdOf(1).empty());
        if (c.sameOrderAgain)
            EXPECT_EQ(clientOrderIdOf(1), clientOrderIdOf(0)) << "the same order, answered once by the gateway";
        else
            EXPECT_NE(clientOrderIdOf(1), clientOrderIdOf(0)) << "a second order the trader wants";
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

// While a write's outcome is unknown the same order keeps its client order
// id, also when a box is typed again with the same value or the order is
// typed away and back; a change of what the order is gives a new id, and so
// does every known outcome, even for the same ticket sent again. A
// modification keeps its id the same way.
TEST_F(OrderWriteOutcomes, ClientOrderIdLastsOnlyWhileTheOutcomeIsUnknown)
{
    ZRTradePreferences::setOrderConfirmEnabled(false);
    ZRTradePreferences::setModifyConfirmEnabled(false);
    const struct
    {
        const char *name;
        std::function<void()> edit;
        bool sameId;
    } edits[] = {
        {"nothing", [] {}, true},
        {"the same texts again", [this] { type(QStringLiteral("385.000"), QStringLiteral("100")); }, true},
        {"the same price with fewer digits", [this] { type(QStringLiteral("385.0"), QStringLiteral("100")); }, true},
        {"the same price typed key by key",
         [this] {
             for (const char *typed : {"385.00", "385.0", "385", "385."}) {
                 view()->setPriceText(QString::fromLatin1(typed));
                 Q_EMIT view()->priceEdited();
             }
             drainPosted();
         },
         true},
        {"price", [this] { type(QStringLiteral("385.200"), QStringLiteral("100")); }, false},
        {"price and back",
         [this] {
             type(QStringLiteral("385.400"), QStringLiteral("100"));
             type(QStringLiteral("385.200"), QStringLiteral("100"));
         },
         true},
        {"quantity", [this] { type(QStringLiteral("385.200"), QStringLiteral("200")); }, false},
        {"side and back",
         [this] {
             Q_EMIT view()->sellClicked();
             Q_EMIT view()->buyClicked();
             type(QStringLiteral("385.200"), QStringLiteral("200"));
         },
         true},
        {"type",
         [this] {
             // From the market's default enhanced limit to a limit order.
             panel->restoreState(QJsonObject{{QStringLiteral("orderType"), 3}});
             type(QStringLiteral("385.200"), QStringLiteral("200"));
         },
         false},
    };
    readyHk();
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
        writeNow();
        ASSERT_TRUE(resultPopup());
        const std::string sent = clientOrderIdOf(writes() - 1);
        EXPECT_FALSE(sent.empty());
        closeResult();
        e.edit();
        orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
        writeNow();
        ASSERT_TRUE(resultPopup());
        EXPECT_EQ(clientOrderIdOf(writes() - 1) == sent, e.sameId);
        closeResult();
        // Placed: the ticket sent again unchanged is another order.
        writeNow();
        ASSERT_TRUE(resultPopup());
        EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60788)) << "the kept write, answered with its order";
        const std::string placed = clientOrderIdOf(writes() - 1);
        closeResult();
        writeNow();
        EXPECT_NE(clientOrderIdOf(writes() - 1), placed);
        closeResult();
    }

    // A modification keeps its id while its outcome is unknown.
    panel->beginModify(panelOrder("7003", "00700", 3, 1, "385.000", "100.000"));
    drainPosted();
    type(QStringLiteral("385.000"), QStringLiteral("300"));
    orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
    writeNow();
    ASSERT_TRUE(resultPopup());
    closeResult();
    type(QStringLiteral("385.00"), QStringLiteral("300"));
    writeNow();
    const QList<ZRFakeTradeOrderService::Call> modifies = orders.callsOf(QStringLiteral("modify"));
    ASSERT_EQ(modifies.size(), 2);
    EXPECT_EQ(modifies.at(1).request.clientOrderId, modifies.at(0).request.clientOrderId);
}

// A price that follows the quote stands still while a write's outcome is
// unknown, also once its note is closed: the resend stays the same order.
// The placed resend lets it follow again; the trader's own choice of a
// follow mode does so too.
TEST_F(OrderWriteOutcomes, AFollowedPriceWaitsForAnUnknownOutcome)
{
    ZRTradePreferences::setOrderConfirmEnabled(false);
    readyHk();
    panel->restoreState(QJsonObject{{QStringLiteral("priceFollow"), 1}});
    drainPosted();
    ASSERT_EQ(view()->priceText(), QStringLiteral("385.000"));
    pushQuote(385200);
    ASSERT_EQ(view()->priceText(), QStringLiteral("385.200")) << "following the last price";

    orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
    writeNow();
    ASSERT_TRUE(resultPopup());
    const std::string sent = clientOrderIdOf(writes() - 1);
    pushQuote(385400);
    EXPECT_EQ(view()->priceText(), QStringLiteral("385.200")) << "the note open";
    closeResult();
    pushQuote(385600);
    EXPECT_EQ(view()->priceText(), QStringLiteral("385.200")) << "the note closed, the outcome still unknown";

    // Another account of the same user on the ticket meanwhile: the price
    // stands still there too, and back on the first account the resend is
    // the same order.
    signInAs(100000001, "S-alice-9930");
    pushQuote(385700);
    EXPECT_EQ(view()->priceText(), QStringLiteral("385.200")) << "on another account";
    signInAs(100000001, "S-alice-8821");
    EXPECT_EQ(view()->priceText(), QStringLiteral("385.200"));

    writeNow();
    EXPECT_EQ(clientOrderIdOf(writes() - 1), sent) << "the resend is the same order";
    ASSERT_TRUE(resultPopup());
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60788));
    closeResult();
    pushQuote(385800);
    EXPECT_EQ(view()->priceText(), QStringLiteral("385.800")) << "placed: the price follows again";
}

// The US session the ticket defaults to is an order field too: while a
// write is out or its outcome is unknown a session change of the market
// leaves it, so
// the untouched ticket resent is the same order; once the outcome is known
// the default follows the market again.
TEST_F(OrderWriteOutcomes, ADefaultSessionWaitsForAnUnknownOutcome)
{
    ZRTradePreferences::setOrderConfirmEnabled(false);
    const auto marketSession = [this](int session) {
        quotes.setMarketStatus(QStringLiteral("us"), panelMarketStatus(QStringLiteral("us"), session));
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(R"({"market":"us"})");
        IZRMessageDispatch::sendSync(kZRMsg_MarketSessionChanged, body);
        drainPosted();
    };
    const auto session = [this] { return panel->saveState().value(QStringLiteral("timeInForce")).toInt(-1); };
    quotes.setMarketStatus(QStringLiteral("us"), panelMarketStatus(QStringLiteral("us"), ZRSessionPreMarket));
    ZRGroupQuote group;
    group.quote = panelQuote(QStringLiteral("usAAPL"), 190000, 3, 1);
    group.realStatus = panelMarketStatus(QStringLiteral("us"), ZRSessionPreMarket);
    quotes.setGroupQuoteAnswer(group, QStringLiteral("usAAPL"));
    readyUs();
    ASSERT_EQ(session(), 2) << "pre-market: the extended session";

    orders.requests().hold({QStringLiteral("submit")});
    orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
    writeNow();
    ASSERT_EQ(writes(), 1);
    marketSession(ZRSessionTrading);
    EXPECT_EQ(session(), 2) << "the market opened while the write is out";
    orders.requests().releaseAll();
    drainPosted();
    orders.requests().answerAtOnce();
    ASSERT_TRUE(resultPopup());
    const std::string sent = clientOrderIdOf(writes() - 1);
    closeResult();
    marketSession(ZRSessionTrading);
    EXPECT_EQ(session(), 2) << "the market open, the outcome still unknown";

    writeNow();
    ASSERT_EQ(writes(), 2);
    EXPECT_EQ(clientOrderIdOf(1), sent) << "the resend is the same order";
    ASSERT_TRUE(resultPopup());
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60788));
    closeResult();
    marketSession(ZRSessionTrading);
    EXPECT_EQ(session(), 0) << "placed: the default follows the market again";
}

// A write's answer is its user's: a user id of 0 (the profile not read yet,
// or being read again) is no other user, and the answer is shown.
TEST_F(OrderWriteOutcomes, AnAnswerIsShownWhileTheProfileIsRead)
{
    const struct
    {
        const char *name;
        quint64 sentAs;
        quint64 answeredAs;
    } cases[] = {
        {"sent before the profile was read", 0, 100000001},
        {"answered while the profile is read again", 100000001, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makePanel();
        user.info().uin = c.sentAs;
        readyHk();
        orders.requests().hold({QStringLiteral("submit")});
        orders.queueWriteResult(outcome(EnZROrderSubmitStatus::Submitted, "placed"));
        writeNow();
        ASSERT_EQ(writes(), 1);
        ASSERT_EQ(resultPopup(), nullptr);
        user.info().uin = c.answeredAs;
        IZRMessageDispatch::sendSync(kZRMsg_UserDetailRefreshed, std::make_shared<ZRMessageBody>());
        drainPosted();
        orders.requests().releaseAll();
        drainPosted();
        ASSERT_TRUE(resultPopup()) << "the answer is shown";
        EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
        closeResult();
        orders.requests().answerAtOnce();
        orders.clearCalls();
        user.info().uin = 100000001;
    }
}

// The unknown-outcome note and a write's answer belong to the user and
// account they were sent for. A logout, or another user signed in (no
// logout heard): the note, its popup and the earlier user's answer are gone
// and the ticket is free. Another account of the same user: the note neither shows nor holds
// there. Back on its own account the note holds again until it is closed,
// and the same order entered again goes under the kept id.
TEST_F(OrderWriteOutcomes, AnUnknownNoteHoldsOnlyItsOwner)
{
    const struct
    {
        const char *name;
        quint64 uin;
        const char *account;
        bool popupStays;
    } others[] = {
        {"logged out", 0, "", false},
        {"another user", 100000002, "S-bob-5512", false},
        {"another account", 100000001, "S-alice-9930", true},
    };
    for (const auto &other : others) {
        SCOPED_TRACE(other.name);
        makePanel();
        orders.clearCalls();
        signInAs(100000001, "S-alice-8821");
        readyHk();
        orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
        writeNow();
        ASSERT_TRUE(resultPopup());
        ASSERT_EQ(submitNote(), IZRLang::tr(60786));
        ASSERT_FALSE(submitButton()->isEnabled());

        if (other.uin == 0) {
            signOut();
            EXPECT_EQ(resultPopup(), nullptr) << "the popup goes with its user";
        } else {
            signInAs(other.uin, other.account);
            readyHk();
            EXPECT_EQ(submitNote(), QString());
            EXPECT_TRUE(submitButton()->isEnabled()) << "not this owner's note";
            EXPECT_EQ(resultPopup() != nullptr, other.popupStays) << "the popup goes with its user";
        }

        signInAs(100000001, "S-alice-8821");
        readyHk();
        EXPECT_EQ(submitNote(), IZRLang::tr(60786)) << "back on its owner";
        ASSERT_TRUE(resultPopup());
        EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60780));
        closeResult();
        EXPECT_EQ(submitNote(), QString());
        EXPECT_TRUE(submitButton()->isEnabled());
        writeNow();
        ASSERT_EQ(writes(), 2);
        EXPECT_EQ(clientOrderIdOf(1), clientOrderIdOf(0)) << "the same order, under its kept id";
        ASSERT_TRUE(resultPopup());
        EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60788));
        closeResult();
    }

    // An answer that comes after another user signed in is not shown to them.
    makePanel();
    signInAs(100000001, "S-alice-8821");
    readyHk();
    orders.requests().hold({QStringLiteral("submit")});
    orders.queueWriteResult(outcome(EnZROrderSubmitStatus::Submitted, "placed"));
    writeNow();
    ASSERT_EQ(resultPopup(), nullptr);
    signInAs(100000002, "S-bob-5512");
    orders.requests().releaseAll();
    drainPosted();
    EXPECT_EQ(resultPopup(), nullptr) << "the previous user's answer";
    readyHk();
    EXPECT_TRUE(submitButton()->isEnabled());
    orders.requests().answerAtOnce();
    writeNow();
    ASSERT_TRUE(resultPopup());
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
}

// A write still out at a logout: its answer is not shown while no one or
// another user is signed in; once its user is back the ticket waits for it,
// says so, and shows it when it comes.
TEST_F(OrderWriteOutcomes, AnAnswerThatComesOnceItsUserIsBackIsShown)
{
    const struct
    {
        const char *name;
        EnZROrderSubmitStatus status;
        unsigned int heading;
        bool held; // the note holds the ticket afterwards
    } cases[] = {
        {"placed", EnZROrderSubmitStatus::Submitted, 60261, false},
        {"unknown", EnZROrderSubmitStatus::ResultUnknown, 60780, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makePanel();
        orders.clearCalls();
        signInAs(100000001, "S-alice-8821");
        readyHk();
        orders.requests().hold({QStringLiteral("submit")});
        orders.queueWriteResult(outcome(c.status, "answer"));
        writeNow();
        ASSERT_EQ(writes(), 1);
        signOut();
        signInAs(100000001, "S-alice-8821");
        readyHk();
        EXPECT_EQ(submitNote(), IZRLang::tr(60786)) << "its write is still out";
        EXPECT_FALSE(submitButton()->isEnabled());
        EXPECT_EQ(resultPopup(), nullptr);

        orders.requests().releaseAll();
        drainPosted();
        ASSERT_TRUE(resultPopup()) << "shown to its user";
        EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(c.heading));
        EXPECT_EQ(submitNote(), c.held ? IZRLang::tr(60786) : QString());
        closeResult();
        EXPECT_TRUE(submitButton()->isEnabled());
        orders.requests().answerAtOnce();
        // Nothing kept for the next case: the same order placed.
        if (c.held) {
            writeNow();
            EXPECT_EQ(clientOrderIdOf(1), clientOrderIdOf(0));
            closeResult();
        }
    }
}

// Where the open orders list an order with a write's id, the write's
// unknown outcome is its order placed: the note turns into "Order placed"
// once, the ticket is free, and the same order again is a second one. Its
// user only hears of it.
TEST_F(OrderWriteOutcomes, AnUnknownNoteTurnsIntoPlacedWhenTheOrderIsListed)
{
    signInAs(100000001, "S-alice-8821");
    readyHk();
    orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
    writeNow();
    ASSERT_TRUE(resultPopup());
    ASSERT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60780));
    const std::string sent = clientOrderIdOf(0);
    ZROrder listed;
    listed.orderId = "8800000000000000555";
    listed.requestId = sent;

    orders.writes().noteListed(100000002, {listed});
    drainPosted();
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60780)) << "another user's orders";
    orders.writes().noteListed(100000001, {listed});
    drainPosted();
    ASSERT_EQ(shown<CZRNotificationPopup>(QStringLiteral("zrOrderResultDialog")).size(), 1);
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
    EXPECT_EQ(submitNote(), QString());
    EXPECT_TRUE(submitButton()->isEnabled());
    closeResult();
    orders.writes().noteListed(100000001, {listed});
    drainPosted();
    EXPECT_EQ(resultPopup(), nullptr) << "told once";

    writeNow();
    ASSERT_EQ(writes(), 2);
    EXPECT_NE(clientOrderIdOf(1), sent) << "placed: the same order again is a second one";
    closeResult();

    // Listed while another user is signed in: that user hears nothing.
    orders.queueWriteResult(outcome(EnZROrderSubmitStatus::ResultUnknown, "unknown"));
    writeNow();
    listed.requestId = clientOrderIdOf(2);
    closeResult();
    signInAs(100000002, "S-bob-5512");
    orders.writes().noteListed(100000001, {listed});
    drainPosted();
    EXPECT_EQ(resultPopup(), nullptr);
}

} // namespace
} // namespace zrtest
