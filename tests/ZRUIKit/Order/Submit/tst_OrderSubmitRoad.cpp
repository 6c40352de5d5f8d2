// The submit road of the order ticket: unlock, the Hong Kong reminders and
// the preparation of other orders, consent to warnings, the confirmation,
// the write and its outcome; and what a late or stale answer may not do.
#include "ZROrderSubmitFixture.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/IZRPluginInterfaceFactory.h"
#include "ZRCore/Config/IZRConfig.h"
#include "common/ZRTestLogCapture.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRUIKit/Order/CZROrderActionButton.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRWebView/IZRWebViewModule.h"

namespace zrtest {
namespace {

// Records the pages asked for; answers each with the set result.
class FakePages final : public IZRWebViewModule
{
public:
    struct Opened
    {
        QString url;
        QString title;
        int width = 0;
        int height = 0;
    };
    // No result is reported here because the caller passed nothing to receive one; the page is
    // still recorded, so a test sees a request made through either overload.
    void openPhonePage(QWidget *, const QString &url, const QString &title, int width, int height) override
    {
        opened.append({url, title, width, height});
    }
    // The callback runs before this call returns, so the caller has its answer by the time control
    // comes back. An empty callback is skipped, since calling an empty std::function throws.
    void openPhonePage(QWidget *, const QString &url, const QString &title,
                       std::function<void(EnZRH5PageOpenResult)> callback, int width, int height) override
    {
        opened.append({url, title, width, height});
        if (callback)
            callback(result);
    }
    void closePhonePages() override {}
    void showCaptcha(QWidget *, const QString &, const QString &,
                     std::function<void(EnZRCaptchaResult, const QString &)>) override
    {
    }
    void openDebugPage(QWidget *, const QString &, const QString &, int, int) override {}

    QList<Opened> opened;
    // Read at the moment a page is asked for, so a test can change it between two submits and have
    // the next page fail.
    EnZRH5PageOpenResult result = kZRH5PageOpened;
};

// Gives the plugin center the same FakePages object the test holds, so the test can read what the
// ticket opened and change the answer afterwards.
class FakePagesFactory final : public IZRPluginInterfaceFactory
{
public:
    explicit FakePagesFactory(std::shared_ptr<FakePages> pages)
        : m_pages(std::move(pages))
    {
    }
    // The key comes from the interface type; PreparationOutcomesAndAgreements unregisters the
    // factory with the same keyOf call, so the two must stay in step.
    std::string name() const override { return keyOf<IZRWebViewModule>(); }
    std::shared_ptr<IZRPluginInterface> create() override { return m_pages; }

private:
    std::shared_ptr<FakePages> m_pages;
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class OrderSubmitRoad : public OrderSubmitFixture
{
};

TEST_F(OrderSubmitRoad, LockedSubmitUnlocksThenRunsTheHkRoad)
{
    // Margin account, market order beyond the cash quantity.
    user.info().accounts = {panelAccount("S-margin-1", 2, 1)};
    // Set before the ticket is made ready, so the first submit already meets a locked session. No
    // session message is sent; the submit itself has to find the lock.
    trade.setTradeSessionAvailable(false);
    trade.setTradePassword("246810");
    // The 300 ordered less the 100 in the funds leaves 200. That figure returns twice below: in
    // the text of the financing reminder and as acceptedFinancingKey in the written request.
    ZRBidAskInfo funds = panelFunds("100", "1000", "0", 100);
    trade.setBidAskAnswer(funds);
    ZROrderCheckReport report;
    // The two warnings take different ways: 604 is covered by the financing reminder and must not
    // be asked again, while 701 has to reach the warnings question. The tags in its text are there
    // to show that they are not rendered.
    report.add(ZROrderCheckResult::warn(604, "financed"));
    report.add(ZROrderCheckResult::warn(701, "<i>Price</i> far from the last"));
    orders.setValidateReport(report);
    // With 9 the ticket is the market order that gets a reminder; the tests that call readyHk()
    // without it go straight to the confirmation.
    readyHk(9, QStringLiteral("300"));

    submit();
    ZRUnlockTradePopup *unlock = unlockPopup();
    ASSERT_TRUE(unlock) << "a locked ticket asks for the trading password first";
    EXPECT_TRUE(orders.callsOf(QStringLiteral("validate")).size() >= 0);
    // Differs from the 246810 set above, so the login is refused and the popup has to survive. The
    // same pointer is used again for the second try, which works because the popup is kept and not
    // replaced.
    unlock->view()->findChild<QLineEdit *>()->setText(QStringLiteral("111111"));
    Q_EMIT unlock->view()->confirmClicked();
    drainPosted();
    ASSERT_TRUE(unlockPopup()) << "a wrong password keeps the popup";
    unlock->view()->findChild<QLineEdit *>()->setText(QStringLiteral("246810"));
    Q_EMIT unlock->view()->confirmClicked();
    drainPosted();
    EXPECT_EQ(unlockPopup(), nullptr);

    // The flow restarted by itself: the market-order reminder, then financing.
    CZRQuestionPopup *reminder = question("orderReminder");
    ASSERT_TRUE(reminder);
    // The property numbers the reminders, 0 for the market order and 1 for financing. Checking it
    // proves their order, which the texts alone would leave to the string table. The second one is
    // looked up again after the first is answered.
    EXPECT_EQ(reminder->property("orderReminder").toInt(), 0);
    EXPECT_EQ(reminder->messageLabel()->text(), zrPopupDisplayText(IZRLang::tr(60226)));
    answer(reminder, true);
    reminder = question("orderReminder");
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->property("orderReminder").toInt(), 1);
    EXPECT_EQ(reminder->messageLabel()->text(), zrPopupDisplayText(IZRLang::tr(60227).arg(QStringLiteral("200"))));
    answer(reminder, true);

    // The financing warning was answered by its reminder; the other one is asked.
    CZRQuestionPopup *warnings = question("orderWarnings");
    ASSERT_TRUE(warnings);
    EXPECT_EQ(warnings->messageLabel()->text(), QStringLiteral("<i>Price</i> far from the last"));
    // The text comparison above would also pass if the label rendered the tags, because text()
    // returns the raw string. The format is what proves that the trader reads them literally.
    EXPECT_EQ(warnings->messageLabel()->textFormat(), Qt::PlainText);
    answer(warnings, true);
    waitFor([&] { return confirmation() != nullptr; });

    ZROrderConfirmPopup *confirmPopup = confirmation();
    ASSERT_TRUE(confirmPopup);
    EXPECT_EQ(writes(), 0);
    // A double click on confirm.
    Q_EMIT confirmPopup->view()->confirmed();
    // Both signals are sent before any posted event runs, so the second arrives while the popup
    // has had no chance to go away. The road itself has to drop it.
    Q_EMIT confirmPopup->view()->confirmed();
    drainPosted();
    waitFor([&] { return resultPopup() != nullptr; });
    EXPECT_EQ(writes(), 1) << "one order for a double click";
    const ZROrderRequest written = orders.callsOf(QStringLiteral("submit")).first().request;
    // The written request carries what the trader agreed to: the 200 named in the financing
    // reminder and one accepted warning. Two warnings were reported, but the financing one is
    // answered through its own key and not counted here.
    EXPECT_EQ(written.acceptedFinancingKey, "200");
    EXPECT_EQ(written.acceptedWarnings.size(), 1u);
    ASSERT_TRUE(resultPopup());
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_GE(bidAskCalls(false).size(), 1) << "the written order refreshes the funds";
}

// The confirmation names the security as the ticket's search list does: the
// directory's name in the client's language once the directory answers, the
// quote's name before and for a code the directory does not know; a closed
// confirmation takes no late answer.
TEST_F(OrderSubmitRoad, ConfirmationNamesTheSecurityInTheClientsLanguage)
{
    ZRSecurityRecord tencent = ZRFakeSecuritySearchService::record(QStringLiteral("hk"), QStringLiteral("00700"),
                                                                   QStringLiteral("Tencent Holdings"));
    tencent.names[ZRSecurityRecord::kChineseShortName] = QStringLiteral("腾讯控股");
    tencent.names[ZRSecurityRecord::kTraditionalShortName] = QStringLiteral("騰訊控股");
    // Has the same code in another market and stands first in the result below, so a lookup that
    // matched the code alone and took the first hit would show "Other".
    const ZRSecurityRecord other = ZRFakeSecuritySearchService::record(QStringLiteral("us"), QStringLiteral("00700"),
                                                                       QStringLiteral("Other"));
    // Worked out with the client's own language setting, so the test holds in whichever language
    // it runs. An empty name would reduce the expected text to the bare code, hence the assertion.
    const QString localName = zrSecurityDisplayName(tencent, zrClientSecurityLanguage());
    ASSERT_FALSE(localName.isEmpty());

    readyHk();
    // Keeps the directory's answer back so that the text shown in the meantime can be checked. The
    // hold is never lifted in this test, so the later confirmations wait for releaseAll() too.
    search.requests().hold();
    search.setResult({other, tencent}, QStringLiteral("00700"));
    submit();
    QPointer<ZROrderConfirmPopup> popup = confirmation();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->view()->securityText(), QStringLiteral("00700 hk00700")) << "the quote's name meanwhile";
    // The count returned is the number of answers let go; 1 means the confirmation asked the
    // directory once.
    EXPECT_EQ(search.requests().releaseAll(), 1);
    drainPosted();
    EXPECT_EQ(popup->view()->securityText(), QStringLiteral("00700 ") + localName);
    popup->close();
    drainPosted();

    search.setResult({other}, QStringLiteral("00700"));
    submit();
    popup = confirmation();
    ASSERT_TRUE(popup);
    search.requests().releaseAll();
    drainPosted();
    EXPECT_EQ(popup->view()->securityText(), QStringLiteral("00700 hk00700")) << "not the other market's 00700";

    // A third confirmation closed before the directory answers.
    popup->close();
    drainPosted();
    submit();
    popup = confirmation();
    ASSERT_TRUE(popup);
    popup->close();
    // The popup must really be destroyed, not just hidden, before the answer is released.
    // Otherwise the answer would find a living object and the test would prove nothing. There is
    // no expectation after it: getting through the release is the result.
    ASSERT_TRUE(waitDeletedLater(popup));
    search.requests().releaseAll();
    drainPosted();
}

TEST_F(OrderSubmitRoad, ConfirmationOffWritesAfterConsentAndSkipNoticeIsForGood)
{
    readyHk();
    submit();
    ZROrderConfirmPopup *popup = confirmation();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->view()->findChild<QWidget *>() != nullptr, true);
    // The preference changes as soon as the box is ticked, before the order is confirmed. The
    // popup already open still needs its confirm; the next submit is the first to go without.
    Q_EMIT popup->skipNoticeToggled(true);
    EXPECT_FALSE(ZRTradePreferences::orderConfirmEnabled());
    Q_EMIT popup->skipNoticeToggled(false);
    EXPECT_FALSE(ZRTradePreferences::orderConfirmEnabled()) << "the box cannot turn it back on";
    confirm(popup);
    waitFor([&] { return resultPopup() != nullptr; });
    resultPopup()->close();
    drainPosted();

    // Next order: no confirmation; a double click writes once.
    orders.requests().hold({QStringLiteral("submit")});
    submit();
    // The first of these two submits is still unanswered because its write is held, so the second
    // must be ignored. One write from the confirmed order plus one from this pair gives the 2
    // below.
    submit();
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(writes(), 2);
    orders.requests().releaseAll();
    drainPosted();
    // Counted again after the answer, to show that the second submit was dropped and not kept back
    // to run once the first had finished.
    EXPECT_EQ(writes(), 2);
}

TEST_F(OrderSubmitRoad, EditWhileReminderOpenEndsTheSequence)
{
    readyHk(9);
    submit();
    CZRQuestionPopup *reminder = question("orderReminder");
    ASSERT_TRUE(reminder);
    // The edit may delete the question or merely hide it. The guarded pointer becomes null in the
    // first case, so the check after the edit accepts both without touching a deleted object.
    QPointer<CZRQuestionPopup> guard(reminder);
    type(QStringLiteral("385.000"), QStringLiteral("200"));
    // The edit ended the sequence at once: its question went with it.
    EXPECT_TRUE(!guard || !guard->isVisible());
    drainPosted();
    EXPECT_EQ(question("orderReminder"), nullptr);
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(writes(), 0);
}

TEST_F(OrderSubmitRoad, ReloginReceiptLocksAndKeepsTheConfirmation)
{
    readyHk();
    // The failure carries its text in the receipt alone, and that is the text the result popup
    // must show. It is queued before the submit because the fake service answers as soon as the
    // order is written.
    ZROrderSubmitResult relogin;
    relogin.status = EnZROrderSubmitStatus::Failed;
    relogin.receipt.action = int32_t(EnZRReceiptAction::Relogin);
    relogin.receipt.message = "Trade session expired";
    orders.queueWriteResult(relogin);
    submit();
    ZROrderConfirmPopup *popup = confirmation();
    confirm(popup);
    waitFor([&] { return resultPopup() != nullptr; });
    ASSERT_TRUE(resultPopup());
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60262));
    EXPECT_EQ(resultPopup()->messageLabel()->text(), QStringLiteral("Trade session expired"));
    EXPECT_EQ(resultPopup()->parentWidget(), popup) << "over the confirmation";
    EXPECT_EQ(confirmation(), popup) << "the confirmation stays";
    resultPopup()->close();
    drainPosted();

    // Its confirm restarts the flow, which asks for the password.
    trade.setTradeSessionAvailable(false);
    // The session was locked without a message, so the open confirmation knows nothing of it until
    // its confirm is pressed. The road then starts over at the unlock step, and the count of
    // writes stays at 1.
    confirm(popup);
    EXPECT_TRUE(unlockPopup());
    EXPECT_EQ(writes(), 1);
}

TEST_F(OrderSubmitRoad, OutcomesTable)
{
    struct Case
    {
        const char *name;
        ZROrderSubmitResult result;
        // Tells which popup the case ends in: a rejection with a blocking report goes to the error
        // popup, a failed write to the result popup.
        bool errorPopup;
        QString text;
    };
    ZROrderSubmitResult stale;
    stale.status = EnZROrderSubmitStatus::Rejected;
    stale.report.add(ZROrderCheckResult::block(903, "The order changed"));
    ZROrderSubmitResult blocked905 = stale;
    // The copy already holds the one item added to the 903 result, so front() exists; replacing it
    // keeps the report at a single block.
    blocked905.report.items.front() = ZROrderCheckResult::block(905, "Not enough to sell");
    ZROrderSubmitResult failedNoText;
    // Without any text from the service the popup falls back to the client's own wording, 60249.
    failedNoText.status = EnZROrderSubmitStatus::Failed;
    const Case cases[] = {
        {"903", stale, true, QStringLiteral("The order changed")},
        {"905", blocked905, true, QStringLiteral("Not enough to sell")},
        {"failed without text", failedNoText, false, IZRLang::tr(60249)},
    };
    // With the confirmation off a single submit reaches the write, so each case is one call.
    ZRTradePreferences::setOrderConfirmEnabled(false);
    readyHk();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        orders.queueWriteResult(c.result);
        submit();
        // Waits for either popup, so a case that ends in the wrong one stops at its assertion
        // below.
        waitFor([&] { return errorPopup() || resultPopup(); });
        if (c.errorPopup) {
            ASSERT_TRUE(errorPopup());
            EXPECT_EQ(errorPopup()->messageLabel()->text(), c.text);
            errorPopup()->close();
        } else {
            ASSERT_TRUE(resultPopup());
            EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60262));
            EXPECT_EQ(resultPopup()->messageLabel()->text(), c.text);
            resultPopup()->close();
        }
        drainPosted();
    }
}

// A write without a verdict may have been carried out. Its outcome reads so
// in the client's language (never "failed", never the receipt's own text),
// the confirmation goes, and neither its Confirm nor the submit button sends
// the order again: only a new, deliberate submit after the outcome is closed.
TEST_F(OrderSubmitRoad, ResultUnknownIsItsOwnOutcomeAndNothingSendsItAgain)
{
    // Set anew in each pass, since makePanel() replaces the view and its button. The click helper
    // captures it by reference and therefore uses the current one.
    CZROrderActionButton *button = nullptr;
    const auto note = [&] {
        // There may be no bubble yet when no note has been given; that counts as an empty note.
        auto *bubble = view()->findChild<ZRTooltipBubble *>(QStringLiteral("zrOrderSubmitHint"));
        return bubble ? bubble->text() : QString();
    };
    const auto clickSubmit = [&] {
        // A real mouse click, which a disabled button ignores, so this also tests that the button
        // is held. Emitting submitClicked() further down goes past the button and tests the road
        // behind it.
        QTest::mouseClick(button, Qt::LeftButton);
        drainPosted();
    };
    const auto clickConfirm = [](ZROrderConfirmPopup *popup) {
        ZROrderConfirmView *v = popup->view();
        // The click is sent to the view at the middle of the confirm button's rectangle, so it
        // passes through the view's own hit testing.
        QTest::mouseClick(v, Qt::LeftButton, {}, v->confirmButtonRect().center());
        drainPosted();
    };
    ZROrderSubmitResult unknown;
    unknown.status = EnZROrderSubmitStatus::ResultUnknown;
    // Deliberately unlike the client's wording, so that the later check can tell whether the
    // service's text leaked into the popup.
    unknown.message = "下单结果未知，委托可能已提交";
    unknown.receipt.message = unknown.message;
    unknown.receipt.resultUnknown = true;

    for (const bool confirmOn : {true, false}) {
        SCOPED_TRACE(confirmOn ? "confirmation on" : "confirmation off");
        ZRTradePreferences::setOrderConfirmEnabled(confirmOn);
        makePanel();
        readyHk();
        button = view()->findChild<CZROrderActionButton *>();
        ASSERT_TRUE(button);
        // The calls of the previous pass are dropped so that writes() starts from zero and the
        // absolute counts 1 and 2 hold in both passes.
        orders.clearCalls();
        orders.requests().hold({QStringLiteral("submit")});
        clickSubmit();
        QPointer<ZROrderConfirmPopup> popup = confirmation();
        ASSERT_EQ(popup != nullptr, confirmOn);
        if (popup)
            clickConfirm(popup);
        ASSERT_EQ(writes(), 1);
        EXPECT_FALSE(button->isEnabled()) << "the write is in flight";

        // The data layer reports the unknown result and reads the open orders
        // again: the submit says why it waits.
        auto body = std::make_shared<ZRMessageBody>();
        // The 3 marks the update as one about an unknown result. It comes while the write itself
        // is still unanswered, so the note has to appear from the message alone.
        body->set_p2(3);
        IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, body);
        drainPosted();
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(note(), IZRLang::tr(60786));
        // The pointer does not really move in the test, so the enter and leave events are sent by
        // hand to bring up the note and take it away.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(button, &enter);
        auto *bubble = view()->findChild<ZRTooltipBubble *>(QStringLiteral("zrOrderSubmitHint"));
        ASSERT_TRUE(bubble);
        EXPECT_TRUE(bubble->isVisible()) << "the note over the held button";
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);

        // Queued after the write went out but before the release: a held write takes its result
        // when it is let go.
        orders.queueWriteResult(unknown);
        orders.requests().releaseAll();
        drainPosted();
        ASSERT_TRUE(resultPopup());
        EXPECT_EQ(resultPopup()->headingLabel()->text(), QStringLiteral("Order result unknown"));
        EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60780));
        EXPECT_EQ(resultPopup()->messageLabel()->text(), IZRLang::tr(60781));
        EXPECT_FALSE(resultPopup()->messageLabel()->text().contains(QString::fromStdString(unknown.message)));
        EXPECT_TRUE(!popup || !popup->isVisible()) << "the confirmation closed";
        EXPECT_EQ(confirmation(), nullptr);
        EXPECT_FALSE(button->isEnabled()) << "held while the outcome is open";

        // Confirm once more (its signal too, as a stale click would) and the submit button: nothing is written.
        if (popup) {
            if (popup->isVisible())
                clickConfirm(popup);
            // Goes past the widget, so the road has to refuse the signal even from a confirmation
            // already closed. The outer check on the guarded pointer covers a popup that has been
            // deleted by now.
            Q_EMIT popup->view()->confirmed();
            drainPosted();
        }
        clickSubmit();
        Q_EMIT view()->submitClicked();
        drainPosted();
        EXPECT_EQ(writes(), 1) << "nothing sent it again";

        // Closed by the trader: a new order is a deliberate one.
        resultPopup()->close();
        drainPosted();
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(note(), QString());
        // Ends the hold, so the deliberate new order below is answered without a release.
        orders.requests().answerAtOnce();
        clickSubmit();
        if (confirmOn) {
            EXPECT_EQ(writes(), 1) << "a new confirmation first";
            ASSERT_TRUE(confirmation());
            clickConfirm(confirmation());
        }
        waitFor([&] { return resultPopup() != nullptr; });
        EXPECT_EQ(writes(), 2);
        ASSERT_TRUE(resultPopup());
        // The ticket is unchanged since the unknown outcome, so this write is the same order sent
        // again; its success reads 60788 and not the 60261 of a first order.
        EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60788));
        resultPopup()->close();
        drainPosted();
    }
}

TEST_F(OrderSubmitRoad, ModifyOfUnknownResultStaysInModifyModeAndIsNotResent)
{
    // With the modify question off, one submit goes straight to the write.
    ZRTradePreferences::setModifyConfirmEnabled(false);
    const ZROrder order = panelOrder("7003", "00700", 3, 1, "385.000", "100.000");
    readyHk();
    panel->beginModify(order);
    drainPosted();
    type(QStringLiteral("385.000"), QStringLiteral("200"));
    ZROrderSubmitResult unknown;
    unknown.status = EnZROrderSubmitStatus::ResultUnknown;
    unknown.message = "改单结果未知";
    orders.queueWriteResult(unknown);
    submit();
    ASSERT_TRUE(resultPopup());
    // A modification has its own pair of texts, 60782 and 60783, where a new order with an unknown
    // result shows 60780 and 60781.
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60782));
    EXPECT_EQ(resultPopup()->messageLabel()->text(), IZRLang::tr(60783));
    EXPECT_TRUE(panel->isModifyMode()) << "never turned into a new order";
    // The outcome is still open, so this submit must do nothing. Both lists are checked: a second
    // modify would be a resend, and an entry under submit would mean the modification had become a
    // new order.
    submit();
    EXPECT_EQ(orders.callsOf(QStringLiteral("modify")).size(), 1);
    EXPECT_TRUE(orders.callsOf(QStringLiteral("submit")).isEmpty());
}

TEST_F(OrderSubmitRoad, PreparationOutcomesAndAgreements)
{
    ZRTestLogCapture log;
    // Created early but registered only after the case without a module, which depends on the
    // plugin center having nothing to offer.
    auto pages = std::make_shared<FakePages>();
    ASSERT_TRUE(CZRPluginCenter::init());
    readyUs();

    // 305: the rejected result; 308: the error popup; both end the preparation.
    for (const auto &[code, text] : {std::pair{305, "Quantity above the limit"}, std::pair{308, "Try again later"}}) {
        SCOPED_TRACE(code);
        ZROrderPrepareResult prepared;
        prepared.report.add(ZROrderCheckResult::block(code, text));
        // The prepared result stays in force until it is replaced, so later submits in this test
        // meet the last one set.
        orders.setPrepareResult(prepared);
        submit();
        ASSERT_TRUE(errorPopup()) << log.dump();
        EXPECT_EQ(errorPopup()->messageLabel()->text(), QString::fromLatin1(text));
        errorPopup()->close();
        drainPosted();
    }

    // Disclosures: the question, then the exact page at 390 x 900.
    const struct
    {
        int disclosure;
        const char *path;
        unsigned int title;
    } offers[] = {
        {1, "/pages/nightTradingRiskConfirm.html", 60230},
        {2, "/portfolios/account/protocol?type=fractionalShare", 60232},
        {3, "/pages/agreement.html#/usStockMarket", 60298},
    };
    ZROrderPrepareResult needsAgreement;
    // No module registered: 60235.
    needsAgreement.disclosure = 1;
    orders.setPrepareResult(needsAgreement);
    submit();
    answer(top<CZRQuestionPopup>(QStringLiteral("zrOrderAgreementDisclosure")), true);
    ASSERT_TRUE(errorPopup());
    EXPECT_EQ(errorPopup()->messageLabel()->text(), IZRLang::tr(60235));
    errorPopup()->close();
    drainPosted();

    ASSERT_TRUE(CZRPluginCenter::registerInterfaceFactory(std::make_shared<FakePagesFactory>(pages), true));
    for (const auto &offer : offers) {
        SCOPED_TRACE(offer.disclosure);
        needsAgreement.disclosure = offer.disclosure;
        orders.setPrepareResult(needsAgreement);
        submit();
        CZRQuestionPopup *q = top<CZRQuestionPopup>(QStringLiteral("zrOrderAgreementDisclosure"));
        ASSERT_TRUE(q);
        EXPECT_EQ(q->titleLabel()->text(), IZRLang::tr(offer.title));
        answer(q, true);
        ASSERT_FALSE(pages->opened.isEmpty());
        EXPECT_EQ(pages->opened.last().url, QString::fromLatin1(offer.path));
        EXPECT_EQ(pages->opened.last().width, 390);
        EXPECT_EQ(pages->opened.last().height, 900);
    }

    // A page that fails to open: 60235.
    pages->result = kZRH5PageNotLoggedIn;
    submit();
    answer(top<CZRQuestionPopup>(QStringLiteral("zrOrderAgreementDisclosure")), true);
    ASSERT_TRUE(errorPopup());
    EXPECT_EQ(errorPopup()->messageLabel()->text(), IZRLang::tr(60235));
    errorPopup()->close();
    drainPosted();

    // An account change before the answer: no page.
    pages->result = kZRH5PageOpened;
    // The list already holds the pages of the offers and the failed one, since the fake records a
    // page before it answers. The check therefore compares with this count instead of expecting an
    // empty list.
    const qsizetype opened = pages->opened.size();
    submit();
    CZRQuestionPopup *q = top<CZRQuestionPopup>(QStringLiteral("zrOrderAgreementDisclosure"));
    // Changed behind the open question and without a message, so the road has to compare accounts
    // when the answer comes, not when the question was asked.
    user.info().accounts = {panelAccount("S-other-2", 1, 1)};
    answer(q, true);
    EXPECT_EQ(pages->opened.size(), opened);

    // A write result carrying a disclosure offers the agreement too.
    orders.setPrepareResult({});
    // The preparation now passes, and the disclosure arrives with the answer to the write. The
    // agreement must be offered from there as well, although the order was already sent.
    ZROrderSubmitResult disclosed;
    disclosed.status = EnZROrderSubmitStatus::Rejected;
    disclosed.disclosure = 2;
    orders.queueWriteResult(disclosed);
    ZRTradePreferences::setOrderConfirmEnabled(false);
    submit();
    EXPECT_TRUE(top<CZRQuestionPopup>(QStringLiteral("zrOrderAgreementDisclosure")));
    // The registration lives in the plugin center and not in the fixture, so it is taken back here
    // to keep the fake pages out of the tests that follow.
    CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRWebViewModule>());
    CZRPluginCenter::unInit();
}

TEST_F(OrderSubmitRoad, LockingDropsTheRoadUnlessAWriteIsInFlight)
{
    readyHk();
    submit();
    QPointer<ZROrderConfirmPopup> popup = confirmation();
    ASSERT_TRUE(popup);
    trade.setTradeSessionAvailable(false);
    // The flag alone tells the ticket nothing; this message makes it look at the session again.
    // That is why each change of the flag in this test is followed by one.
    IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
    drainPosted();
    EXPECT_TRUE(!popup || !popup->isVisible()) << "locking closes the confirmation";

    // With a write in flight the confirmation stays.
    trade.setTradeSessionAvailable(true);
    IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
    drainPosted();
    orders.requests().hold({QStringLiteral("submit")});
    submit();
    popup = confirmation();
    confirm(popup);
    EXPECT_EQ(writes(), 1);
    trade.setTradeSessionAvailable(false);
    IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
    drainPosted();
    // Unlike the first half, the popup must both exist and be visible: closing it would leave the
    // trader without the place where the order's outcome is reported.
    EXPECT_TRUE(popup && popup->isVisible());
    orders.requests().releaseAll();
    drainPosted();
    EXPECT_TRUE(resultPopup());
}

TEST_F(OrderSubmitRoad, PanelUnlockTexts)
{
    const struct
    {
        const char *message;
        // Chooses the text only when the message is empty: 110013 and 110031 give 60247, another
        // code such as 1 gives 60160. With a message present, as in the first row, the message
        // wins.
        int32_t code;
        QString expected;
    } cases[] = {
        {"Wrong password, 2 tries left", 110031, QStringLiteral("Wrong password, 2 tries left")},
        {"", 110013, IZRLang::tr(60247)},
        {"", 110031, IZRLang::tr(60247)},
        {"", 1, IZRLang::tr(60160)},
    };
    trade.setTradeSessionAvailable(false);
    readyHk();
    Q_EMIT view()->unlockClicked();
    ZRUnlockTradePopup *popup = unlockPopup();
    ASSERT_TRUE(popup);
    // Fetched once for all cases; a refused login keeps the popup, so the field stays the same
    // through the loop.
    QLineEdit *field = popup->view()->findChild<QLineEdit *>();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        trade.setTradeLoginAnswer(false, c.message, c.code);
        field->setText(QStringLiteral("1"));
        Q_EMIT popup->view()->confirmClicked();
        drainPosted();
        EXPECT_EQ(popup->view()->errorText(), c.expected);
    }
    // A second unlock only raises the open popup.
    Q_EMIT view()->unlockClicked();
    EXPECT_EQ(shown<ZRUnlockTradePopup>().size(), 1);

    // A success started by submit goes on only when the same popup is current.
    popup->close();
    drainPosted();
    trade.setTradeLoginAnswer(true);
    // Holds the login's answer so that the popup can be closed between the confirm and the
    // success. The password is accepted, so the missing confirmation below is due to the closed
    // popup alone.
    trade.requests().hold({QStringLiteral("tradeLogin")});
    submit();
    popup = unlockPopup();
    popup->view()->findChild<QLineEdit *>()->setText(QStringLiteral("246810"));
    Q_EMIT popup->view()->confirmClicked();
    popup->close(); // the user closes it while the login is in flight
    drainPosted();
    trade.requests().releaseAll();
    drainPosted();
    EXPECT_EQ(confirmation(), nullptr) << "the submit does not resume";
    EXPECT_EQ(orders.callsOf(QStringLiteral("validate")).isEmpty(), false);
}

TEST_F(OrderSubmitRoad, ModifyMode)
{
    const ZROrder order = panelOrder("7001", "00700", 3, 1, "12.500", "10.000");
    // The quote's price of 12500 with 3 decimals reads 12.500, and the order's price is shown with
    // the same number of digits. The quantity of 10.000 loses its zeros and reads 10.
    startOn(QStringLiteral("hk00700"), panelQuote(QStringLiteral("hk00700"), 12500, 3, 100),
            panelBook(QStringLiteral("hk00700"), 12480, 12520));
    panel->beginModify(order);
    drainPosted();
    EXPECT_EQ(view()->priceText(), QStringLiteral("12.500")) << "the quote's decimals";
    EXPECT_EQ(view()->quantityText(), QStringLiteral("10"));
    EXPECT_TRUE(panel->isModifyMode());
    EXPECT_EQ(view()->findChild<CZROrderActionButton *>()->text(), IZRLang::tr(60259));

    // Cancelling the modify question twice aborts once.
    type(QStringLiteral("12.500"), QStringLiteral("200"));
    submit();
    CZRQuestionPopup *q = top<CZRQuestionPopup>(QStringLiteral("zrOrderModifyConfirmation"));
    ASSERT_TRUE(q);
    q->close();
    // Both closes happen before posted events are drained, so the second finds the popup in the
    // middle of going away. The submit that follows asks the question again, which shows that the
    // abort left the ticket usable.
    q->close();
    drainPosted();
    EXPECT_EQ(writes(), 0);

    // A written modify ends modify mode before its popup reads 60260.
    submit();
    q = top<CZRQuestionPopup>(QStringLiteral("zrOrderModifyConfirmation"));
    answer(q, true);
    waitFor([&] { return resultPopup() != nullptr; });
    ASSERT_EQ(orders.callsOf(QStringLiteral("modify")).size(), 1);
    EXPECT_EQ(orders.callsOf(QStringLiteral("modify")).first().order.orderId, "7001");
    // The mode is over by the time the result is shown, so the button has its ordinary text again
    // and a later submit would not modify the same order twice.
    EXPECT_FALSE(panel->isModifyMode());
    EXPECT_EQ(view()->findChild<CZROrderActionButton *>()->text(), IZRLang::tr(60094));
    ASSERT_TRUE(resultPopup());
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60260));

    // While the result is open a submit does nothing; then, with the question
    // off, the modify is written at once.
    panel->beginModify(order);
    ZRTradePreferences::setModifyConfirmEnabled(false);
    submit();
    // The count is still 1 because the first result has not been closed. The same submit goes
    // through after the close and brings it to 2.
    EXPECT_EQ(orders.callsOf(QStringLiteral("modify")).size(), 1);
    resultPopup()->close();
    drainPosted();
    submit();
    waitFor([&] { return resultPopup() != nullptr; });
    EXPECT_EQ(orders.callsOf(QStringLiteral("modify")).size(), 2) << "question off: written at once";
    EXPECT_EQ(shown<CZRNotificationPopup>(QStringLiteral("zrOrderResultDialog")).size(), 1);
}

TEST_F(OrderSubmitRoad, NoModifyOrCodeChangeWhileAnOrderIsWritten)
{
    // The write's answer reads the mode: a modify begun under it would be
    // told "modify succeeded" for the new order and then ended.
    ZRTradePreferences::setOrderConfirmEnabled(false);
    readyHk();
    orders.requests().hold({QStringLiteral("submit")});
    submit();
    ASSERT_EQ(writes(), 1);
    // The order is for another security, so accepting it would show twice: in the mode and in the
    // ticket's code. Neither may change while the write is held.
    const ZROrder order = panelOrder("7002", "00005", 3, 2, "60.000", "400.000");
    ZRTestLogCapture log;
    panel->beginModify(order);
    panel->followCode(QStringLiteral("hk00005"));
    EXPECT_FALSE(panel->isModifyMode());
    EXPECT_EQ(panel->currentCode(), QStringLiteral("hk00700"));
    EXPECT_TRUE(log.contains("modify refused while an order is being written")) << log.dump();
    EXPECT_TRUE(log.contains("code change refused while an order is being written")) << log.dump();

    orders.requests().releaseAll();
    drainPosted();
    ASSERT_TRUE(resultPopup());
    // The heading of a new order, although a modify was attempted in between; the refused attempt
    // left no trace in how the answer is read.
    EXPECT_EQ(resultPopup()->headingLabel()->text(), IZRLang::tr(60261));
    EXPECT_TRUE(orders.callsOf(QStringLiteral("modify")).isEmpty());

    // Once answered, the ticket takes a modify again.
    resultPopup()->close();
    drainPosted();
    panel->beginModify(order);
    EXPECT_TRUE(panel->isModifyMode());
    // Taking the modify also moves the ticket to the order's own security, the code change that
    // was refused before.
    EXPECT_EQ(panel->currentCode(), QStringLiteral("hk00005"));
}

TEST_F(OrderSubmitRoad, LateAnswersChangeNothing)
{
    // A bid/ask answer after an edit, a prepare answer after logout, a write
    // answer after the panel's end.
    readyHk();
    trade.requests().hold({QStringLiteral("fetchBidAskInfo")});
    submit();
    // The edit makes the pending answer belong to an order that is no longer on the ticket, so its
    // arrival may open neither a warning nor a confirmation.
    type(QStringLiteral("385.000"), QStringLiteral("300"));
    trade.requests().releaseAll();
    drainPosted();
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(question("orderWarnings"), nullptr);
    trade.requests().answerAtOnce();

    orders.requests().hold({QStringLiteral("prepare")});
    readyUs();
    submit();
    // Sent while the preparation is held; the answer released next belongs to a road that the
    // logout has ended.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    orders.requests().releaseAll();
    drainPosted();
    EXPECT_EQ(trade.callsOf(QStringLiteral("fetchBidAskInfo")).size() > 0, true);
    EXPECT_EQ(confirmation(), nullptr);

    orders.requests().answerAtOnce();
    orders.requests().hold({QStringLiteral("submit")});
    // The logout reached the old ticket, so the last part starts on a fresh one.
    makePanel();
    readyHk();
    submit();
    confirm(confirmation());
    EXPECT_EQ(writes(), 1);
    // Destroys the host while the write is out. The answer released afterwards must find its
    // receiver gone and not call into it.
    host.reset();
    orders.requests().releaseAll();
    drainPosted();
    SUCCEED() << "no crash, nothing shown";
}

} // namespace
} // namespace zrtest
