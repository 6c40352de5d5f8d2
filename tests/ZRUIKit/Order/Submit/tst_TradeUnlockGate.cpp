// The free trade-unlock gate and its popup: what each ending reports, the
// error texts of a refused login and the form's geometry.
#include "../../OrderPanel/ZROrderPanelFixture.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRUIKit/Order/ZRTradeUnlock.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"

#include "common/ZRHeapProbe.h"

#include <QLineEdit>

namespace zrtest {
namespace {

// The tests open the gate from a child widget of a shown window, act on the popup it puts on that
// window, and compare the booleans collected in results. Drive it in this order: choose the state
// of the fake service, open the gate, submit or close, drain posted events, then check. Tests run
// several scenarios in a row on one fixture, so each scenario has to clear results and lock the
// trade session again before the next.
class TradeUnlockGate : public OrderFixture
{
protected:
    void SetUp() override
    {
        OrderFixture::SetUp();
        // Starts each test in a new session; as LateRepliesChangeNothing shows, a reply to a
        // request from an earlier session is not reported.
        CZRUserFeedback::advanceSession();
        host = std::make_unique<QWidget>();
        host->resize(600, 500);
        // Owned by host. A test that deletes it early must also null the pointer; Qt then takes it
        // out of the parent's child list, so TearDown does not delete it twice.
        source = new QWidget(host.get());
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override
    {
        // The window and the popups parented to it go first, while the base fixture and the trade
        // member still exist.
        host.reset();
        OrderFixture::TearDown();
    }

    ZRUnlockTradePopup *popup() const
    {
        // The newest: a closed one waits for its deferred delete.
        const QList<ZRUnlockTradePopup *> all = host->findChildren<ZRUnlockTradePopup *>(
            QStringLiteral("zrOrderActionUnlockPopup"), Qt::FindDirectChildrenOnly);
        return all.isEmpty() ? nullptr : all.last();
    }
    // Dereferences popup() unchecked, so a gate must have opened one before this or typeAndSubmit
    // is called.
    QLineEdit *edit() const { return popup()->findChild<QLineEdit *>(QStringLiteral("zrUnlockTradePassword")); }
    // Sets the text and emits the signal directly, without going through key or mouse handling.
    // The button's enabled state is therefore not exercised here; FormGeometry covers it.
    void typeAndSubmit(const QString &password)
    {
        edit()->setText(password);
        Q_EMIT popup()->view()->confirmClicked();
    }
    // The results the gate reported, in order.
    std::function<void(bool)> recorder()
    {
        return [this](bool ok) { results.append(ok); };
    }

    // Declared before host so that it is destroyed after it.
    ZRFakeTradeDataService trade;
    std::unique_ptr<QWidget> host;
    QWidget *source = nullptr;
    QList<bool> results;
};

TEST_F(TradeUnlockGate, EndingsTable)
{
    // Already unlocked: true at once, the continuation never runs.
    trade.setTradeSessionAvailable(true);
    int continued = 0;
    EXPECT_TRUE(zrEnsureTradeUnlocked(source, [&] { ++continued; }));
    zrEnsureTradeUnlockedWithResult(source, recorder());
    // Checked before any drain, which proves the report is synchronous when the session is already
    // unlocked.
    EXPECT_EQ(results, QList<bool>{true}) << "reported before returning";
    drainPosted();
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(popup(), nullptr);
    trade.setTradeSessionAvailable(false);
    results.clear();

    // A second gate on the window: false at once, the first popup stays.
    zrEnsureTradeUnlockedWithResult(source, recorder());
    // A QPointer turns null when the popup is deleted, which the wait for its deferred delete
    // below relies on.
    QPointer<ZRUnlockTradePopup> first = popup();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    zrEnsureTradeUnlockedWithResult(source, [&](bool ok) { results.append(ok); });
    // The single false belongs to the second gate; the first is still pending.
    EXPECT_EQ(results, QList<bool>{false});
    EXPECT_EQ(popup(), first.data());

    // Closing reports false once.
    first->close();
    drainPosted();
    // The first false is the second gate's refusal, the second comes from closing the first popup.
    EXPECT_EQ(results, (QList<bool>{false, false}));
    EXPECT_TRUE(waitDeletedLater(first));

    // Success: the popup closes, true arrives on a later turn, once.
    results.clear();
    trade.setTradePassword("246810");
    EXPECT_FALSE(zrEnsureTradeUnlocked(source, [&] { ++continued; }));
    typeAndSubmit(QStringLiteral("246810"));
    EXPECT_EQ(continued, 0) << "not in the reply's own turn";
    EXPECT_TRUE(waitFor([&] { return continued == 1; }));
    // Another drain after the count reached 1, so that a second queued call would show up as 2.
    drainPosted();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(trade.callsOf(QStringLiteral("tradeLogin")).size(), 1);
    EXPECT_EQ(trade.callsOf(QStringLiteral("tradeLogin")).first().param(QStringLiteral("passwordLength")).toInt(), 6);
    // The successful login left the session available; unless it is locked again, the next gate
    // would report true at once and open no popup.
    trade.setTradeSessionAvailable(false);

    // Logout closes the popup and reports false.
    zrEnsureTradeUnlockedWithResult(source, recorder());
    ASSERT_TRUE(popup());
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    drainPosted();
    EXPECT_EQ(results, QList<bool>{false});

    // The source goes: the popup closes and false is reported.
    results.clear();
    zrEnsureTradeUnlockedWithResult(source, recorder());
    QPointer<ZRUnlockTradePopup> third = popup();
    ASSERT_TRUE(third);
    // The popup is a child of host, not of source, so it is not destroyed along with source; the
    // gate has to close it.
    delete source;
    source = nullptr;
    drainPosted();
    EXPECT_EQ(results, QList<bool>{false});
    EXPECT_TRUE(waitDeletedLater(third));

    // No source: false at once, no popup.
    results.clear();
    zrEnsureTradeUnlockedWithResult(nullptr, recorder());
    EXPECT_EQ(results, QList<bool>{false});
}

TEST_F(TradeUnlockGate, LateRepliesChangeNothing)
{
    trade.setTradePassword("246810");
    // Holds login replies back until releaseAll(), which lets the test change the session or the
    // service between submit and reply.
    trade.requests().hold({QStringLiteral("tradeLogin")});
    // After a new login session.
    zrEnsureTradeUnlockedWithResult(source, recorder());
    typeAndSubmit(QStringLiteral("246810"));
    CZRUserFeedback::advanceSession();
    trade.requests().releaseAll();
    drainPosted();
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(popup()->isVisible()) << "nothing closed it";
    popup()->close();
    drainPosted();
    EXPECT_EQ(results, QList<bool>{false});
    // Locked again so that the next gate opens a popup whatever the released login did to the
    // fake.
    trade.setTradeSessionAvailable(false);

    // After another service took over.
    results.clear();
    zrEnsureTradeUnlockedWithResult(source, recorder());
    typeAndSubmit(QStringLiteral("246810"));
    {
        // Constructing a second fake is enough to make it the current service. The held reply
        // still comes from trade, and the gate must not take the new service's unlocked session
        // for its own success.
        ZRFakeTradeDataService other;
        other.setTradeSessionAvailable(true);
        trade.requests().releaseAll();
        drainPosted();
        EXPECT_TRUE(results.isEmpty());
    }
    // The other fake is gone at the end of its scope, so trade has to be installed again before
    // the test goes on.
    IZRTradeDataService::setInstance(&trade);
    popup()->close();
    drainPosted();
    EXPECT_EQ(results, QList<bool>{false});

    // The source destroyed between the success and the deferred report.
    results.clear();
    trade.setTradeSessionAvailable(false);
    trade.requests().answerAtOnce();
    zrEnsureTradeUnlockedWithResult(source, recorder());
    typeAndSubmit(QStringLiteral("246810"));
    // Login has already succeeded and its report is queued. Here the report is dropped altogether,
    // unlike in EndingsTable, where losing the source with the popup still open reports false.
    delete source;
    source = nullptr;
    drainPosted();
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(TradeUnlockGate, ErrorTexts)
{
    // Non-empty tips win over the code: 110031 gives text 60247 with empty tips, but the tips
    // themselves when there are any. Codes without a text of their own, such as 999 and 0, fall
    // back to 60160.
    struct Case
    {
        int32_t code;
        const char *tips;
        QString expected;
    } cases[] = {
        {110031, "", IZRLang::tr(60247)},
        {110013, "", IZRLang::tr(60247)},
        {110011, "", IZRLang::tr(20064)},
        {220001, "", IZRLang::tr(20086)},
        {110031, "<b>Wrong</b> password, 4 tries left", QStringLiteral("<b>Wrong</b> password, 4 tries left")},
        {999, "", IZRLang::tr(60160)},
        {0, "", IZRLang::tr(60160)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(zrUnlockErrorText(c.code, c.tips), c.expected);
    }

    trade.setTradeLoginAnswer(false, "the reply's own text is not shown", 110031, "");
    zrEnsureTradeUnlockedWithResult(source, recorder());
    typeAndSubmit(QStringLiteral("111111"));
    drainPosted();
    ZRLabel *error = popup()->findChild<ZRLabel *>(QStringLiteral("zrUnlockTradeError"));
    EXPECT_EQ(error->text(), IZRLang::tr(60247));
    EXPECT_TRUE(popup()->isVisible()) << "open for another try";
    EXPECT_EQ(edit()->text(), QStringLiteral("111111")) << "the password stays for a retry";
    EXPECT_TRUE(edit()->isEnabled());

    // Tips show literally: markup stays text.
    trade.setTradeLoginAnswer(false, "", 1, "<b>locked</b>");
    typeAndSubmit(QStringLiteral("111111"));
    // No drain before this check: the answer reaches the label before typeAndSubmit returns.
    EXPECT_EQ(error->text(), QStringLiteral("<b>locked</b>"));
    EXPECT_EQ(error->textFormat(), Qt::PlainText);

    // Empty: 60173, no request.
    const qsizetype before = trade.callsOf(QStringLiteral("tradeLogin")).size();
    typeAndSubmit(QString());
    EXPECT_EQ(error->text(), IZRLang::tr(60173));
    // Compared with the earlier count, since the submits above have already been recorded.
    EXPECT_EQ(trade.callsOf(QStringLiteral("tradeLogin")).size(), before);
    // Refused and empty attempts leave the gate pending; only an ending reports.
    EXPECT_TRUE(results.isEmpty());

    // Closing clears the password field.
    QLineEdit *field = edit();
    field->setText(QStringLiteral("246810"));
    popup()->close();
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(TradeUnlockGate, TheTypedPasswordLeavesNoCopyInTheHeap)
{
    // A password nothing else in the process holds, in the two forms it takes.
    static constexpr char16_t kTyped16[] = u"Tr4de#Pw-Unl0ck!";
    static constexpr char kTyped8[] = "Tr4de#Pw-Unl0ck!";
    // The terminator is left out, as a copy need not include one: 17 units of 2 bytes less 2 gives
    // 32 bytes, and the UTF-8 view has 16.
    const QByteArrayView utf16(reinterpret_cast<const char *>(kTyped16), sizeof kTyped16 - sizeof(char16_t));
    const QByteArrayView utf8(kTyped8, sizeof kTyped8 - 1);
    // Both forms must be absent at the start, or the final checks would prove nothing.
    ASSERT_FALSE(zrHeapHolds(utf16));
    ASSERT_FALSE(zrHeapHolds(utf8));

    zrEnsureTradeUnlockedWithResult(source, recorder());
    QPointer<ZRUnlockTradePopup> open = popup();
    ASSERT_TRUE(open);
    // Typed key by key, as a person types; the literal is never copied into the heap.
    QTest::keyClicks(edit(), QString::fromRawData(reinterpret_cast<const QChar *>(kTyped16), utf16.size() / 2));
    EXPECT_TRUE(zrHeapHolds(utf16)) << "the probe sees the field's own text while the popup is open";

    ZRUnlockTradeView *view = open->view();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->confirmButtonRect().center());
    ASSERT_TRUE(waitFor([&] { return results == QList<bool>{true}; }));
    // The popup must be deleted and posted events delivered before the search, since a living
    // field or a queued event could still hold the text.
    EXPECT_TRUE(waitDeletedLater(open));
    drainPosted();
    EXPECT_EQ(trade.callsOf(QStringLiteral("tradeLogin")).first().param(QStringLiteral("passwordLength")).toInt(),
              int(utf8.size()));
    EXPECT_FALSE(zrHeapHolds(utf16)) << "a UTF-16 copy of the password stayed in the heap";
    EXPECT_FALSE(zrHeapHolds(utf8)) << "a UTF-8 copy of the password stayed in the heap";
}

TEST_F(TradeUnlockGate, FormGeometry)
{
    // Built directly, without the gate, and on the stack: it is destroyed before its parent host,
    // which then no longer lists it as a child. The name hides the fixture's popup().
    ZRUnlockTradePopup popup(host.get());
    popup.openFor(host.get());
    ZRUnlockTradeView *view = popup.view();
    QLineEdit *field = view->findChild<QLineEdit *>(QStringLiteral("zrUnlockTradePassword"));
    QWidget *clear = view->findChild<QWidget *>(QStringLiteral("zrUnlockTradePasswordClear"));
    EXPECT_EQ(popup.size(), QSize(300, 172));
    EXPECT_EQ(field->width(), 212);
    // isHidden() reads the widget's own state, whether or not its ancestors are shown.
    EXPECT_TRUE(clear->isHidden());
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);

    field->setText(QStringLiteral("2"));
    EXPECT_FALSE(clear->isHidden());
    // The clear button takes 24 pixels from the field: 212 - 24 = 188.
    EXPECT_EQ(field->width(), 188);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(clear->isHidden());
    EXPECT_EQ(field->width(), 212);

    auto *eye = view->findChild<QAbstractButton *>(QStringLiteral("zrUnlockTradePasswordVisible"));
    eye->click();
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    eye->click();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);

    const QRect buttonBefore = view->confirmButtonRect();
    EXPECT_EQ(buttonBefore.y(), 84);
    // QRect::right() is x + width - 1, hence the + 1; the button ends 24 pixels short of the 300
    // wide popup.
    EXPECT_EQ(buttonBefore.right() + 1, 276);
    popup.setErrorText(QStringLiteral("The trading password is incorrect"));
    auto *error = view->findChild<ZRLabel *>(QStringLiteral("zrUnlockTradeError"));
    // 252 is the popup width less 24 on each side. The font height is the lower bound for the
    // line.
    const int lineHeight = std::max(error->heightForWidth(252), QFontMetrics(error->font()).height());
    // The button moves down by the error line plus 8, and the popup grows by the same amount. With
    // a line of 16, y goes from 84 to 108 and the height from 172 to 196.
    EXPECT_EQ(view->confirmButtonRect().y(), lineHeight + 92);
    EXPECT_EQ(popup.height(), 172 + lineHeight + 8);
    popup.setErrorText(QString());
    EXPECT_EQ(popup.height(), 172);

    // Return while submitting does nothing; the confirm area reports a click only while enabled.
    QSignalSpy confirms(view, &ZRUnlockTradeView::confirmClicked);
    popup.setSubmitting(true);
    EXPECT_FALSE(field->isEnabled());
    // Emitted by hand because a disabled field takes no key input; this checks that the handler
    // itself ignores it.
    Q_EMIT field->returnPressed();
    sendMouseRelease(view, view->confirmButtonRect().center());
    EXPECT_EQ(confirms.size(), 0);
    popup.setSubmitting(false);
    sendMouseRelease(view, view->confirmButtonRect().center());
    // The field is empty at this point, yet the click is reported: the view does not check the
    // text, and the empty case is handled after the signal, as ErrorTexts shows.
    EXPECT_EQ(confirms.size(), 1);
}

} // namespace
} // namespace zrtest
