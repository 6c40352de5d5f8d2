// Naming the security: typing over a chosen code, the search drop-down and
// its rows, choices the ticket refuses, the host's calls and the buy/sell
// switch, in and out of modify mode.
#include "ZROrderPanelFixture.h"

#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRTooltipBubble.h"
#include "ZRUIKit/Order/CZROrderActionButton.h"
#include "ZRUIKit/Order/ZROrderSearchResultRow.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"

#include <QLabel>

namespace zrtest {
namespace {

class OrderPanelCode : public OrderPanelFixture
{
protected:
    void SetUp() override
    {
        OrderPanelFixture::SetUp();
        search.setResult({ZRFakeSecuritySearchService::record("hk", "00700", "Tencent Holdings"),
                          ZRFakeSecuritySearchService::record("sh", "600700", "Shanghai Example"),
                          ZRFakeSecuritySearchService::record("hk", "07000", "Example HK 1"),
                          ZRFakeSecuritySearchService::record("us", "AAPL", "Apple Inc"),
                          ZRFakeSecuritySearchService::record("hk", "07001", "Example HK 2"),
                          ZRFakeSecuritySearchService::record("sz", "000700", "Shenzhen Example"),
                          ZRFakeSecuritySearchService::record("hk", "07002", "Example HK 3"),
                          ZRFakeSecuritySearchService::record("us", "AAPU", "Example US 1"),
                          ZRFakeSecuritySearchService::record("hk", "07003", "Example HK 4"),
                          ZRFakeSecuritySearchService::record("us", "AAPD", "Example US 2")});
    }

    ZRLineEdit *codeEdit() const { return view()->findChild<ZRLineEdit *>(QStringLiteral("zrOrderPanelCodeEdit")); }
    ZROrderSecuritySearchPopup *popup() const { return searchPopup(); }
    bool popupShown() const { return popup() && popup()->isVisible(); }
    // Types into the code box the way a user does, over what it shows when asked.
    void type(const QString &text, bool replace = false)
    {
        codeEdit()->setFocus();
        if (replace)
            codeEdit()->selectAll();
        QTest::keyClicks(codeEdit(), text);
    }
    const ZRFeedbackRequest *lastFeedback()
    {
        drainPosted();
        return feedback.isEmpty() ? nullptr : &feedback.last();
    }
};

TEST_F(OrderPanelCode, TypingOverAChosenCodeClearsItAndSearches)
{
    startOn("hk00700", panelQuote("hk00700", 385200));
    QSignalSpy changed(panel, &ZROrderPanelWidget::viewStateChanged);
    codeEdit()->setFocus();
    codeEdit()->end(false);
    QTest::keyClick(codeEdit(), Qt::Key_Backspace); // "0070"
    EXPECT_EQ(panel->currentCode(), "");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(search.callsOf("search").last().param("keyword").toString(), "0070");
    EXPECT_TRUE(view()->priceText().isEmpty());
    EXPECT_TRUE(view()->quantityText().isEmpty());
    EXPECT_EQ(quotes.callsOf("unsubscribeQuote").size(), 1);
    EXPECT_TRUE(popupShown());

    // The same code in another letter case keeps the security.
    startOn("usAAPL", panelQuote("usAAPL", 189990));
    changed.clear();
    codeEdit()->setText("aapl");
    EXPECT_EQ(panel->currentCode(), "usAAPL");
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(OrderPanelCode, DropDownShowsSixTradableRowsUnderTheBox)
{
    type("0");
    ASSERT_TRUE(popupShown());
    const QList<ZROrderSearchResultRow *> rows = popup()->findChildren<ZROrderSearchResultRow *>();
    ASSERT_EQ(rows.size(), 6);
    QStringList codes;
    for (const ZROrderSearchResultRow *row : rows)
        codes << row->fullCode();
    EXPECT_EQ(codes, (QStringList{"hk00700", "hk07000", "usAAPL", "hk07001", "hk07002", "usAAPU"}));

    const QWidget *panelFrame = popup()->findChild<QWidget *>(QStringLiteral("zrOrderSecuritySearchPanel"));
    ASSERT_NE(panelFrame, nullptr);
    EXPECT_EQ(panelFrame->height(), 200);
    EXPECT_EQ(panelFrame->width(), view()->codeAnchor()->width());
    EXPECT_EQ(popup()->size(), panelFrame->size() + QSize(80, 48));
    const QPoint under = view()->codeAnchor()->mapToGlobal(QPoint(0, view()->codeAnchor()->height() + 6));
    EXPECT_EQ(panelFrame->mapToGlobal(QPoint(0, 0)), under);
    EXPECT_FALSE(popup()->isActiveWindow());
    EXPECT_TRUE(codeEdit()->hasFocus()); // typing stays in the box

    // Only A-shares: no drop-down at all.
    search.setResult({ZRFakeSecuritySearchService::record("sh", "600000", "Pudong Bank"),
                      ZRFakeSecuritySearchService::record("sz", "000001", "Ping An Bank")},
                     "06");
    QPointer<ZROrderSecuritySearchPopup> old = popup();
    QTest::keyClicks(codeEdit(), "6");
    ASSERT_TRUE(waitDeletedLater(old));
    EXPECT_FALSE(popupShown());
}

// However many rows the drop-down holds, it ends in a gap of the form: a
// field under it is covered whole or not at all, never cut through its
// text, and the panel paints down to its end.
TEST_F(OrderPanelCode, TheDropDownCutsNoFieldUnderIt)
{
    startOn("hk00700", panelQuote("hk00700", 385200));
    QList<QWidget *> fields = view()->fieldsUnderCode();
    ASSERT_GE(fields.size(), 3);
    for (int rows = 1; rows <= ZROrderSecuritySearchPopup::kMaxRows; ++rows) {
        SCOPED_TRACE(rows);
        std::vector<ZRSecurityRecord> records;
        for (int i = 0; i < rows; ++i)
            records.push_back(ZRFakeSecuritySearchService::record("hk", QStringLiteral("0980%1").arg(i), "Example"));
        search.setResult(records, "098");
        QPointer<ZROrderSecuritySearchPopup> old = popup();
        codeEdit()->setFocus();
        codeEdit()->selectAll();
        QTest::keyClicks(codeEdit(), "098");
        ASSERT_TRUE(waitFor([&] { return popupShown() && popup() != old; }));
        ASSERT_EQ(popup()->findChildren<ZROrderSearchResultRow *>().size(), rows);
        QWidget *panelFrame = popup()->findChild<QWidget *>(QStringLiteral("zrOrderSecuritySearchPanel"));
        const QRect list(panelFrame->mapToGlobal(QPoint(0, 0)), panelFrame->size());
        EXPECT_GE(list.height(), rows * ZROrderSecuritySearchPopup::kRowHeight + 8);
        int covered = 0;
        for (const QWidget *field : fields) {
            if (!field->isVisible())
                continue;
            const QRect box(field->mapToGlobal(QPoint(0, 0)), field->size());
            if (!box.intersects(list))
                continue;
            ++covered;
            EXPECT_GE(list.bottom(), box.bottom()) << field->objectName().toStdString() << " cut at "
                                                   << list.bottom() - box.top() << " px";
        }
        EXPECT_GE(covered, 1) << "the list reaches into the form";
        // Painted to its end: the last line of the card is the card's fill, as its first row's blank right side is.
        const QImage picture = panelFrame->grab().toImage();
        const QColor fill = picture.pixelColor(picture.width() - 8, 2);
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() - 3), fill);
        EXPECT_EQ(fill.alpha(), 255);
    }
}

TEST_F(OrderPanelCode, ChoosingAUsRowSetsItsTypeAndSession)
{
    panel->restoreState(QJsonObject{{"code", "hk00700"}, {"orderType", 1}, {"timeInForce", 0}});
    panel->start();
    type("AAP", true);
    ASSERT_TRUE(popupShown());
    QSignalSpy changed(panel, &ZROrderPanelWidget::viewStateChanged);
    ZROrderSearchResultRow *apple = nullptr;
    for (ZROrderSearchResultRow *row : popup()->findChildren<ZROrderSearchResultRow *>())
        if (row->fullCode() == "usAAPL")
            apple = row;
    ASSERT_NE(apple, nullptr);
    QPointer<ZROrderSecuritySearchPopup> shown = popup();
    sendMouseRelease(apple, QPointF(40, 16));
    EXPECT_EQ(panel->currentCode(), "usAAPL");
    EXPECT_EQ(view()->codeText(), "AAPL");
    EXPECT_EQ(panel->saveState().value("orderType").toInt(), 3);
    EXPECT_EQ(panel->saveState().value("timeInForce").toInt(), 2);
    EXPECT_GE(changed.count(), 1);
    ASSERT_TRUE(waitDeletedLater(shown));
    EXPECT_EQ(quotes.callsOf("subscribeNightQuote").size(), 1);
    EXPECT_EQ(view()->codeText(), "AAPL"); // the hidden drop-down leaves a chosen code alone
}

TEST_F(OrderPanelCode, EscapeOrAClickOutsideCloses)
{
    type("0");
    ASSERT_TRUE(popupShown());
    QPointer<ZROrderSecuritySearchPopup> first = popup();
    QTest::keyClick(codeEdit(), Qt::Key_Escape);
    ASSERT_TRUE(waitDeletedLater(first));

    // Other keys pass to the box; a click outside both closes.
    type("0");
    ASSERT_TRUE(popupShown());
    QPointer<ZROrderSecuritySearchPopup> second = popup();
    QTest::keyClick(codeEdit(), Qt::Key_Down);
    EXPECT_TRUE(second && second->isVisible());
    // The drop-down's shadow margins cover the rows under the box: the account row lies outside.
    QWidget *outside = view()->accountAnchor();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), outside->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(outside, &press);
    ASSERT_TRUE(waitDeletedLater(second));
}

TEST_F(OrderPanelCode, ATypedTextThatChoseNothingIsCleared)
{
    type("0070");
    ASSERT_TRUE(popupShown());
    // Focus stays in the box while the drop-down is open: nothing yet.
    QSignalSpy changed(panel, &ZROrderPanelWidget::viewStateChanged);
    QMetaObject::invokeMethod(view(), "codeEditingFinished");
    drainPosted();
    EXPECT_EQ(view()->codeText(), "0070");

    // Focus moves on: the drop-down closes and the box empties.
    QPointer<ZROrderSecuritySearchPopup> shown = popup();
    view()->focusPriceInput();
    ASSERT_TRUE(waitDeletedLater(shown));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view()->codeText().isEmpty(); }, 2000));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(search.calls().last().op, "cancelSearch");
}

TEST_F(OrderPanelCode, TheTicketRefusesAShares)
{
    startOn("hk00700", panelQuote("hk00700", 385200));
    type("6", true);
    ASSERT_TRUE(popupShown());
    Q_EMIT popup()->itemChosen("sh600700");
    EXPECT_EQ(panel->currentCode(), "");
    EXPECT_EQ(view()->codeText(), "");
    const ZRFeedbackRequest *toast = lastFeedback();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->key, 60213u);
    EXPECT_EQ(toast->dedupe, "desktop-trade-unavailable");
    EXPECT_EQ(toast->level, kZRFeedbackWarning);

    // The host's position entry refuses them, and other sides, changing nothing.
    feedback.clear();
    panel->followCode("hk00700");
    const QJsonObject before = panel->saveState();
    EXPECT_FALSE(panel->preparePositionTrade("sh600000", kZROrderDirectionSell));
    EXPECT_FALSE(panel->preparePositionTrade("hk00005", EnZROrderDirection(0)));
    EXPECT_FALSE(panel->preparePositionTrade("  ", kZROrderDirectionSell));
    EXPECT_EQ(panel->saveState(), before);
    EXPECT_TRUE(panel->preparePositionTrade("hk00005", kZROrderDirectionSell));
    EXPECT_EQ(panel->currentCode(), "hk00005");
    EXPECT_EQ(panel->saveState().value("direction").toInt(), 2);
    EXPECT_EQ(lastFeedback(), nullptr);

    // A followed code of another market stays, but nothing flows for it,
    // and the disabled submit says why under the mouse.
    quotes.clearCalls();
    panel->followCode("sz000001");
    EXPECT_EQ(panel->currentCode(), "sz000001");
    EXPECT_EQ(view()->amountText(), "--");
    EXPECT_TRUE(quotes.callsOf("subscribeQuote").isEmpty());
    auto *submit = view()->findChild<CZROrderActionButton *>();
    ASSERT_FALSE(submit->isEnabled());
    auto *why = view()->findChild<ZRTooltipBubble *>(QStringLiteral("zrOrderSubmitHint"));
    EXPECT_EQ(why->text(), IZRLang::tr(60798));
    EXPECT_FALSE(why->text().isEmpty());
    submit->setAttribute(Qt::WA_UnderMouse, true);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(submit, &enter);
    EXPECT_TRUE(why->isVisible());
    submit->setAttribute(Qt::WA_UnderMouse, false);
    Q_EMIT view()->sellClicked();
    ASSERT_NE(lastFeedback(), nullptr);
    EXPECT_EQ(lastFeedback()->key, 60213u);
}

TEST_F(OrderPanelCode, ModifyModeKeepsTheSecurityAndTheSide)
{
    type("AAP");
    ASSERT_TRUE(popupShown());
    QPointer<ZROrderSecuritySearchPopup> shown = popup();
    panel->beginModify(panelOrder("8800000000000000001", "00700", 4, 1, "385.200", "300.000"));
    EXPECT_TRUE(panel->isModifyMode());
    EXPECT_EQ(panel->currentCode(), "hk00700");
    EXPECT_EQ(view()->priceText(), "385.2");
    EXPECT_EQ(view()->quantityText(), "300");
    EXPECT_TRUE(view()->isModifyLocked());

    ASSERT_TRUE(shown);
    Q_EMIT shown->itemChosen("usAAPL");
    EXPECT_EQ(panel->currentCode(), "hk00700");
    EXPECT_EQ(view()->codeText(), "00700");

    Q_EMIT view()->sellClicked();
    Q_EMIT view()->sellClicked();
    Q_EMIT view()->buyClicked();
    drainPosted();
    ASSERT_EQ(feedback.size(), 2);
    for (const ZRFeedbackRequest &toast : feedback) {
        EXPECT_EQ(toast.key, 60434u);
        EXPECT_EQ(toast.dedupe, "order-panel-modify-direction-locked");
    }
    EXPECT_EQ(panel->saveState().value("direction").toInt(), 1);

    // Following another code ends modify mode.
    panel->followCode("hk00005");
    EXPECT_FALSE(panel->isModifyMode());
    EXPECT_FALSE(view()->isModifyLocked());
}

TEST_F(OrderPanelCode, LogoutEndsTheModifyAndClearsTheCode)
{
    // The next user must not inherit the order being modified, its security
    // or its locked form.
    startOn("hk00700", panelQuote("hk00700", 385200));
    panel->beginModify(panelOrder("8800000000000000002", "00700", 4, 2, "385.200", "300.000"));
    ASSERT_TRUE(panel->isModifyMode());

    user.info().uin = 0;
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    drainPosted();
    EXPECT_FALSE(panel->isModifyMode());
    EXPECT_FALSE(view()->isModifyLocked());
    EXPECT_EQ(panel->currentCode(), "");
    EXPECT_EQ(view()->codeText(), "");
    EXPECT_EQ(view()->quantityText(), "");
    EXPECT_EQ(panel->saveState().value("code").toString(), "");

    // The next user's ticket trades on that user's account, named once the
    // login's start-up work is done, and takes a code as any fresh one does.
    user.info().uin = 100000002;
    user.info().accounts = {panelAccount("S-bob-4410", 1, 1)};
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
    const auto *account = view()->findChild<QLabel *>(QStringLiteral("zrOrderPanelAccountText"));
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(account->text().endsWith(QLatin1String("(4410)"))) << account->text().toStdString();
    panel->followCode("hk00005");
    EXPECT_EQ(panel->currentCode(), "hk00005");
    EXPECT_FALSE(view()->isModifyLocked());
}

TEST_F(OrderPanelCode, TheOtherSideResetsThePriceToTheLatest)
{
    startOn("hk00700", panelQuote("hk00700", 385300));
    panel->restoreState(QJsonObject{{"price", "390"}});
    QSignalSpy changed(panel, &ZROrderPanelWidget::viewStateChanged);
    Q_EMIT view()->sellClicked();
    EXPECT_EQ(panel->saveState().value("direction").toInt(), 2);
    EXPECT_EQ(view()->priceText(), "385.200");
    EXPECT_EQ(changed.count(), 1);
    Q_EMIT view()->sellClicked(); // the same side: nothing changes
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(OrderPanelCode, AModifiedOrdersPriceTakesTheQuotesDecimals)
{
    struct Case
    {
        const char *what;
        const char *onCode; // the ticket's code before the modify; empty: none
        const char *price;  // as the gateway wrote it
        int power;
        const char *shown;
    };
    const Case cases[] = {
        {"whole price, quote already there", "hk00700", "30", 3, "30.000"},
        {"trailing zeros sent, quote already there", "hk00700", "30.000", 3, "30.000"},
        {"quote arrives after the modify began", "", "30", 3, "30.000"},
        {"more decimals than the quote's stay", "hk00700", "30.1234", 3, "30.1234"},
        {"a quote without decimals adds none", "hk00700", "30", 0, "30"},
    };
    for (const Case &c : cases) {
        makePanel();
        quotes.setQuote(QStringLiteral("hk00700"), panelQuote(QStringLiteral("hk00700"), 30100, c.power));
        panel->start();
        if (*c.onCode)
            panel->followCode(QLatin1String(c.onCode));
        drainPosted();
        panel->beginModify(panelOrder("8800000000000000003", "00700", 3, 1, c.price, "100"));
        ASSERT_TRUE(waitFor([&] { return view()->priceText() == QLatin1String(c.shown); })) << c.what << ": "
                                                                                          << view()->priceText().toStdString();
    }

    // A price the trader typed is the trader's: a later quote leaves it.
    view()->setPriceText(QStringLiteral("31"));
    Q_EMIT view()->priceEdited();
    quotes.setQuote(QStringLiteral("hk00700"), panelQuote(QStringLiteral("hk00700"), 30200, 3));
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {QStringLiteral("hk00700")});
    drainPosted();
    EXPECT_EQ(view()->priceText(), QStringLiteral("31"));
}

} // namespace
} // namespace zrtest
