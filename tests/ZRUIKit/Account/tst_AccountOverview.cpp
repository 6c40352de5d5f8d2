/*
 * Drives ZRAccountOverviewWidget through its public interface while fake trade, order and user
 * services stand behind it. The usual path is to set an answer or a failure on the fake, call
 * start() or refresh(), then read back the view state, texts, rows or painted pixels. Answers
 * arrive at once unless a test holds them and releases them one by one, which is how loading
 * states and answers out of order become visible. Logout and preference changes enter as
 * dispatched messages, and panel data changes as signals of a store the test owns.
 */
#include "ZRAccountTestSupport.h"

#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QSet>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// The initializer runs before main's body, so the environment is registered by the time the tests
// run. GoogleTest takes ownership of the pointer and deletes it.
[[maybe_unused]] ::testing::Environment *const kAccountOverviewEnvironment =
    ::testing::AddGlobalTestEnvironment(new zrtest::AccountEnvironment);

// The changed field travels as a number in p1. The send is synchronous, yet a refresh it causes
// may come later, so callers wait for the count instead of reading it straight away.
void sendTradePref(int field)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(uint64_t(field));
    IZRMessageDispatch::sendSync(kZRMsg_TradePrefChanged, body);
}

// Services answering at once: a detail with cash currencies and a summary.
class OverviewFixture : public ::testing::Test
{
protected:
    // The currency list is untidy on purpose: a lower-case code, an empty one and a repeated one.
    // CurrencyRowsAndDisplayCurrency relies on this to see it reduced to HKD, USD, CNH and EUR, so
    // tidying the list here would weaken that test.
    void SetUp() override
    {
        trade.setAssetsDetailAnswer(zrtest::accountDetail("1000.00", {"usd", "EUR", "", "EUR"}));
        trade.setAssetSummaryAnswer(zrtest::accountSummary("1000.00"));
        user.info().uin = 7;
        user.info().clientStatus = 31;
        ZRUserAccount account;
        account.type = 1;
        account.acctStatus = 1;
        account.subAcctId = "SUB12345678";
        account.cryptoSubAcctId = "CRYPTO9876";
        user.info().accounts.push_back(account);
    }

    // Counts the calls recorded since the fake was created or last cleared, so a test that calls
    // clearCalls() midway counts from zero again.
    int callCount(const char *op) const { return int(trade.callsOf(QLatin1String(op)).size()); }

    // Returns whether the press was accepted. A QEvent starts out accepted, so the flag is cleared
    // before sending; otherwise a press that no handler touched could be reported as taken.
    bool press(ZRAccountOverviewWidget &widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(pos), widget.mapToGlobal(QPointF(pos)), button, button,
                          Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }

    // Fixture members are built before the test body and destroyed after it, so these services
    // outlive each widget, which is a local of a test.
    ZRFakeTradeDataService trade;
    ZRFakeTradeOrderService orders;
    ZRFakeUserDataService user;
};

} // namespace

TEST_F(OverviewFixture, StartLoadsOnceAndShowsLoadingUntilBothParts)
{
    // Holding has to begin before start(), because the fixture's answers otherwise arrive during
    // the call and the loading view could not be observed between the two parts.
    trade.requests().hold();
    ZRAccountOverviewWidget widget;
    widget.resize(360, 600);
    EXPECT_TRUE(widget.isLoadingView());
    widget.start();
    // The second start() must add nothing: the counts below stay at 1 for all three operations.
    widget.start();
    EXPECT_EQ(callCount("fetchAssetsCurrencies"), 1);
    EXPECT_EQ(callCount("fetchAssetsDetail"), 1);
    EXPECT_EQ(callCount("fetchAssetSummary"), 1);
    EXPECT_TRUE(orders.isTrackedBy(&widget));

    const QList<quint64> pending = trade.requests().pendingIds();
    ASSERT_EQ(pending.size(), 3);
    // Released by request id, so the order is fixed: detail first, summary second. The currencies
    // request is never released here, which shows that leaving the loading view does not depend on
    // the currency names.
    trade.requests().release(trade.callsOf("fetchAssetsDetail").at(0).requestId);
    EXPECT_TRUE(widget.isLoadingView()) << "the summary is still missing";
    trade.requests().release(trade.callsOf("fetchAssetSummary").at(0).requestId);
    EXPECT_FALSE(widget.isLoadingView());
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("1,000.00"));

    widget.stop();
    EXPECT_FALSE(orders.isTrackedBy(&widget));
    EXPECT_FALSE(widget.isPolling());
}

TEST_F(OverviewFixture, FailuresBeforeAndAfterData)
{
    // An empty-total detail before data is ignored: still loading, no failure.
    ZRAssetsDetail emptyTotal = zrtest::accountDetail("1.00");
    // Without a total the detail counts neither as data nor as a failure. Together with the
    // failing summary that leaves one failure out of two, which is too few for the retry view.
    emptyTotal.summary.totalAssets = {};
    trade.setAssetsDetailAnswer(emptyTotal);
    trade.requests().setFailing(QStringLiteral("fetchAssetSummary"));
    ZRAccountOverviewWidget widget;
    widget.resize(360, 600);
    widget.start();
    EXPECT_TRUE(widget.isLoadingView());
    EXPECT_FALSE(widget.isFailureView());

    // Both first fetches fail: the retry view.
    trade.requests().setFailing(QStringLiteral("fetchAssetsDetail"));
    widget.refresh();
    EXPECT_TRUE(widget.isFailureView());
    EXPECT_FALSE(widget.isLoadingView());
    ZREmptyState *failure = widget.findChild<ZREmptyState *>();
    ASSERT_NE(failure, nullptr);
    // isHidden() is used because the widget is never shown. isVisible() would be false for any
    // child of an unshown parent, whatever the state of the failure view.
    EXPECT_FALSE(failure->isHidden());

    // Retry: loading again, three requests (names again: still no data).
    trade.clearCalls();
    // Holds the retry's answers so that the loading view can be seen after the click;
    // answerAtOnce() further down returns the fake to immediate answers for the last part.
    trade.requests().hold();
    trade.requests().setFailing(QStringLiteral("fetchAssetSummary"), false);
    trade.requests().setFailing(QStringLiteral("fetchAssetsDetail"), false);
    trade.setAssetsDetailAnswer(zrtest::accountDetail("1000.00"));
    failure->actionButton()->click();
    EXPECT_TRUE(widget.isLoadingView());
    EXPECT_EQ(trade.calls().size(), 3);
    trade.requests().releaseAll();
    trade.requests().answerAtOnce();
    EXPECT_FALSE(widget.isLoadingView());
    EXPECT_FALSE(widget.isFailureView());

    // Failures after data keep the figures and the data view.
    trade.requests().setFailing(QStringLiteral("fetchAssetSummary"));
    trade.requests().setFailing(QStringLiteral("fetchAssetsDetail"));
    // Both operations fail again, the same condition that produced the retry view earlier. The
    // difference is that a total has been shown since, so the old figures win over the failure.
    widget.refresh();
    EXPECT_FALSE(widget.isFailureView());
    EXPECT_FALSE(widget.isLoadingView());
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("1,000.00"));
}

// Answers are ranked by when their request was sent, not by when they arrive. Request 0 comes from
// start() and is answered at once; requests 1 and 2 stay held and are then released in reverse
// order.
TEST_F(OverviewFixture, OlderSummaryDroppedEqualAppliesAgain)
{
    ZRAccountOverviewWidget widget;
    widget.start();
    // Holds the summary alone, so details keep arriving at once and cannot disturb the order under
    // test.
    trade.requests().hold({QStringLiteral("fetchAssetSummary")});
    widget.refresh();
    widget.refresh();
    const QList<ZRFakeCall> summaries = trade.callsOf(QStringLiteral("fetchAssetSummary"));
    ASSERT_EQ(summaries.size(), 3);
    // The fake reads its answer at release, not when the request is made. Setting 3000.00 now
    // therefore gives request 2 that figure, and setting 2000.00 afterwards gives request 1 a
    // different one, so the text shows which answer was applied.
    trade.setAssetSummaryAnswer(zrtest::accountSummary("3000.00"));
    trade.requests().release(summaries.at(2).requestId);
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("3,000.00"));
    trade.setAssetSummaryAnswer(zrtest::accountSummary("2000.00"));
    trade.requests().release(summaries.at(1).requestId);
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("3,000.00")) << "older answer dropped";

    // A newer request applies over the last shown one.
    widget.refresh();
    const quint64 newest = trade.callsOf(QStringLiteral("fetchAssetSummary")).last().requestId;
    trade.setAssetSummaryAnswer(zrtest::accountSummary("4000.00"));
    trade.requests().release(newest);
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("4,000.00"));
}

TEST_F(OverviewFixture, LogoutDropsThePreviousUsersFigures)
{
    ZRAccountOverviewWidget widget;
    widget.resize(360, 600);
    widget.start();
    // An assertion, since the checks after logout mean nothing unless there were figures to drop.
    ASSERT_EQ(widget.totalAssetsText(), QStringLiteral("1,000.00"));
    widget.setCurrency(QStringLiteral("EUR"));

    // A request of the old session answered after the logout changes nothing.
    trade.requests().hold();
    widget.refresh();
    // The requests from refresh() are still pending at this point. They belong to the session
    // being ended, so releasing them below must leave the loading view and the "--" text as they
    // are.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(widget.isLoadingView());
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("--"));
    trade.requests().releaseAll();
    EXPECT_TRUE(widget.isLoadingView());
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("--"));

    // The next user's fetches fail: the retry view, never the old figures.
    trade.requests().answerAtOnce();
    // Cleared so that the single fetchAssetsCurrencies call counted at the end belongs to the next
    // session. The first session had already loaded the names, so that count shows that logout
    // discards them too.
    trade.clearCalls();
    trade.requests().setFailing(QStringLiteral("fetchAssetSummary"));
    trade.requests().setFailing(QStringLiteral("fetchAssetsDetail"));
    widget.refresh();
    EXPECT_TRUE(widget.isFailureView());
    EXPECT_EQ(trade.callsOf(QStringLiteral("fetchAssetsCurrencies")).size(), 1) << "names are fetched again";
}

TEST_F(OverviewFixture, StoreInvalidationsAndPreferencesRefreshOnlyWhilePolling)
{
    // The widget is not given the store; the test emits the store's signal itself and watches the
    // fake service for the effect. The store takes ownership of the source.
    CZRTradePanelDataStore store(std::make_unique<zrtest::AccountPanelSource>());
    ZRAccountOverviewWidget widget;
    const auto summaries = [this] { return callCount("fetchAssetSummary"); };

    // Idle: neither invalidations nor message 14 fetch.
    Q_EMIT store.snapshotInvalidated(EnZRTradePanelDataKind::Summary);
    sendTradePref(1);
    // An absence can be shown only by waiting. The wait has to be longer than the widget's refresh
    // delay, or a late fetch would slip past the check.
    quietFor(400);
    EXPECT_EQ(summaries(), 0);

    widget.start();
    ASSERT_EQ(summaries(), 1);
    // Three Summary signals and one Holdings signal form the burst. The count is still 1 right
    // after it, so the refresh is deferred, and it then rises to 2 and stays there, so the four
    // signals are merged.
    for (int i = 0; i < 3; ++i)
        Q_EMIT store.snapshotInvalidated(EnZRTradePanelDataKind::Summary);
    Q_EMIT store.snapshotInvalidated(EnZRTradePanelDataKind::Holdings);
    EXPECT_EQ(summaries(), 1);
    EXPECT_TRUE(waitUntil([&] { return summaries() == 2; }));
    quietFor(400);
    EXPECT_EQ(summaries(), 2) << "a burst is one refresh";

    // Not every preference concerns this view: fields 0, 5 and 6 leave the count at 2, while field
    // 3 raises it to 3.
    for (const int field : {0, 5, 6})
        sendTradePref(field);
    quietFor(400);
    EXPECT_EQ(summaries(), 2);
    sendTradePref(3);
    EXPECT_TRUE(waitUntil([&] { return summaries() == 3; }));

    widget.stop();
    // After stop() an invalidation is ignored just as it was before start(), so the count remains
    // 3.
    Q_EMIT store.snapshotInvalidated(EnZRTradePanelDataKind::Summary);
    quietFor(400);
    EXPECT_EQ(summaries(), 3);
}

TEST_F(OverviewFixture, CostTypeZeroFailsTheDetailUntilTheSettingArrives)
{
    ZRServerClientSetting none;
    // Not yet opened: no cost type is in effect.
    none.costType = kZRTradeCostNone;
    ZRTradePreferences::applyServerClientSetting(none);
    // Runs events already queued by the setting before the store and the widget exist, so they
    // start from the state without a cost type.
    QCoreApplication::processEvents();
    CZRTradePanelDataStore store(std::make_unique<zrtest::AccountPanelSource>());
    ZRAccountOverviewWidget widget;
    widget.start();
    EXPECT_EQ(callCount("fetchAssetsDetail"), 0) << "the store refuses cost type 0";
    EXPECT_EQ(callCount("fetchAssetSummary"), 1);
    EXPECT_TRUE(widget.isLoadingView()) << "the summary arrived, the detail failed once";

    ZRServerClientSetting one;
    one.costType = kZRTradeCostType1;
    one.opened = true;
    // No start() or refresh() follows: the arrival of a usable cost type must itself bring the
    // detail fetch. It may happen later, hence the waits on the call and on the view instead of
    // direct checks.
    ZRTradePreferences::applyServerClientSetting(one);
    EXPECT_TRUE(waitUntil([&] { return callCount("fetchAssetsDetail") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !widget.isLoadingView(); }));
}

TEST_F(OverviewFixture, CurrencyRowsAndDisplayCurrency)
{
    ZRAccountOverviewWidget widget;
    EXPECT_EQ(widget.currentCurrency(), QStringLiteral("HKD"));
    QSignalSpy changed(&widget, &ZRAccountOverviewWidget::currencyChanged);
    // Before start() no rows have been loaded to compare with, so the code is trimmed, upper-cased
    // and accepted. Once the detail arrives without JPY, the choice falls back to HKD.
    widget.setCurrency(QStringLiteral(" jpy "));
    EXPECT_EQ(widget.currentCurrency(), QStringLiteral("JPY"));
    widget.start();
    EXPECT_EQ(widget.currencyRows(), (QStringList{"HKD", "USD", "CNH", "EUR"}));
    EXPECT_EQ(widget.currentCurrency(), QStringLiteral("HKD")) << "JPY is gone";
    widget.setCurrency(QStringLiteral(" eur "));
    EXPECT_EQ(widget.currentCurrency(), QStringLiteral("EUR"));
    // Blank input is ignored and does not reset the choice, so EUR stays.
    widget.setCurrency(QStringLiteral("  "));
    EXPECT_EQ(widget.currentCurrency(), QStringLiteral("EUR"));
    // Neither setCurrency() nor the fallback from JPY to HKD emits currencyChanged, so a listener
    // cannot count on the signal for changes made from code.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("2.00"));
    widget.setCurrency(QStringLiteral("XYZ"));
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("--")) << "an unknown currency has no amount";

    // Codes of any bytes: de-duplicated, never empty.
    trade.setAssetsDetailAnswer(zrtest::accountDetail(
        "1.00", {"\xff\xfe", "\xff\xfe", "hkd", std::string("\0x", 2), "e\xcc\x81", "E\xcc\x81"}));
    widget.refresh();
    const QStringList rows = widget.currencyRows();
    EXPECT_EQ(rows.mid(0, 3), (QStringList{"HKD", "USD", "CNH"}));
    // A set drops repeats, so the two sizes match only when no row occurs twice.
    EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()).size(), rows.size());
}

// A label is the trimmed name followed by the code: " Euro " gives "Euro (EUR)" in English, while
// Chinese uses full-width brackets without a space. CNH takes its name from text 31128 even when
// other names are passed in. A name equal to the code apart from case, or no name at all, leaves
// the bare code, so "chf" for CHF gives "CHF".
TEST(AccountOverviewLabels, CurrencyMenuLabels)
{
    ZRLocalizedText euro;
    euro.en = " Euro ";
    euro.zhCn = "欧元";
    euro.zhTc = "歐元";
    ZRLocalizedText same;
    same.en = "chf";
    same.zhCn = "CHF";
    struct Case
    {
        EnZRLanguage language;
        const char *code;
        ZRLocalizedText names;
        QString label;
    };
    const Case cases[] = {
        {kZRLangEn, "EUR", euro, QStringLiteral("Euro (EUR)")},
        {kZRLangZhCn, "EUR", euro, QStringLiteral("欧元（EUR）")},
        {kZRLangEn, "CNH", {}, QStringLiteral("T31128 (CNH)")},
        {kZRLangZhCn, "CNH", euro, QStringLiteral("文31128（CNH）")},
        {kZRLangZhCn, "CNY", {}, QStringLiteral("文31128（CNY）")},
        {kZRLangEn, "CHF", same, QStringLiteral("CHF")},
        {kZRLangZhCn, "CHF", same, QStringLiteral("CHF")},
        {kZRLangZhCn, "JPY", {}, QStringLiteral("JPY")},
    };
    for (const Case &c : cases) {
        // The label follows the current language, which is process-wide, so it has to be switched
        // before each call.
        IZRLang::switchLanguage(c.language);
        EXPECT_EQ(ZRAccountOverviewWidget::currencyMenuLabel(QLatin1String(c.code), c.names), c.label) << c.code;
    }
    // Puts Simplified Chinese in force again, so the language of the last case does not decide
    // what later tests see.
    IZRLang::switchLanguage(kZRLangZhCn);
    // The two flag sets differ: CHF has a circle flag but no rectangle one. The circle lookup also
    // accepts lower case, and an unknown code gives an empty name instead of a substitute.
    EXPECT_TRUE(ZRAccountOverviewWidget::rectangleFlagIcon(QStringLiteral("CHF")).isEmpty());
    EXPECT_FALSE(ZRAccountOverviewWidget::circleFlagIcon(QStringLiteral("chf")).isEmpty());
    EXPECT_TRUE(ZRAccountOverviewWidget::circleFlagIcon(QStringLiteral("XYZ")).isEmpty());
}

namespace {

// Counts exact matches with the alpha byte masked off. Blended pixels at the edges of glyphs have
// other values and are not counted, so a result above zero means that some pixel carries the pure
// colour.
int countColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (wanted & 0xffffff) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(OverviewFixture, MaskingHidesEveryAmountButTheRiskStatus)
{
    ZRAccountOverviewWidget widget;
    widget.resize(360, 700);
    widget.start();
    const QColor up = ZRTrendColor::colorOf(kZRTrendUp);
    const QColor down = ZRTrendColor::colorOf(kZRTrendDown);
    const QColor risk = zrtest::fixedTokenColour(QStringLiteral("ct-text-link"));
    const QImage shown = widget.grab().toImage();
    // These three checks give the later zeros their meaning: the colours must be present while
    // amounts are visible, or their absence after masking would prove nothing.
    EXPECT_GT(countColour(shown, up), 0) << "today's gain +12.50";
    EXPECT_GT(countColour(shown, down), 0) << "holding loss -3.00";
    EXPECT_GT(countColour(shown, risk), 0) << "risk status 2";

    widget.setAmountVisible(false);
    EXPECT_EQ(widget.totalAssetsText(), QStringLiteral("***"));
    const QImage masked = widget.grab().toImage();
    EXPECT_EQ(countColour(masked, up), 0);
    EXPECT_EQ(countColour(masked, down), 0);
    EXPECT_GT(countColour(masked, risk), 0) << "the collapsed risk status stays";
}

TEST_F(OverviewFixture, ClicksByArea)
{
    ZRAccountOverviewWidget widget;
    widget.resize(360, 900);
    widget.show();
    widget.start();
    QSignalSpy quick(&widget, &ZRAccountOverviewWidget::quickActionTriggered);
    QSignalSpy openInApp(&widget, &ZRAccountOverviewWidget::openInAppTriggered);
    ASSERT_FALSE(widget.accountOpenState(ZRAccountOverviewWidget::kUsPro)) << "no option sub-account";

    // Positions are taken at the click: expanding moves the cards below.
    struct Click
    {
        const char *area;
        std::function<QPoint()> pos;
        bool accepted;
    };
    const Click clicks[] = {
        {"eye", [&] { return widget.eyeHitRect().center(); }, true},
        {"currency", [&] { return widget.currencyHitRect().center(); }, true},
        {"expand", [&] { return widget.cardExpandHitRect(ZRAccountOverviewWidget::kUniversal).center(); }, true},
        {"open-in-app", [&] { return widget.cardOpenInAppHitRect(ZRAccountOverviewWidget::kUsPro).center(); }, true},
        {"quick", [&] { return widget.quickCircleRect(1).center(); }, true},
        {"quick label", [&] { return widget.quickCircleRect(1).center() + QPoint(0, 30); }, false},
        {"title", [] { return QPoint(20, 20); }, false},
        {"frame", [&] { return widget.cardRect(ZRAccountOverviewWidget::kUniversal).topLeft() + QPoint(1, 1); }, false},
    };
    // The clicks run in table order and their effects add up. The eye is hit once, so amounts end
    // up hidden; the expand click moves the cards below, so the next position has to be computed
    // after it.
    for (const Click &click : clicks)
        EXPECT_EQ(press(widget, click.pos()), click.accepted) << click.area;
    EXPECT_FALSE(widget.isAmountVisible());
    EXPECT_TRUE(widget.isCardExpanded(ZRAccountOverviewWidget::kUniversal));
    ASSERT_EQ(openInApp.count(), 1);
    EXPECT_EQ(openInApp.at(0).at(0).value<ZRAccountOverviewWidget::EnCard>(), ZRAccountOverviewWidget::kUsPro);
    ASSERT_EQ(quick.count(), 1);
    EXPECT_EQ(quick.at(0).at(0).toString(), QStringLiteral("ipo"));
    ZRMenuPopup *menu = widget.findChild<ZRMenuPopup *>();
    ASSERT_NE(menu, nullptr) << "the currency menu opened";
    // Closed so that no popup is left open during the presses that follow.
    menu->close();
    EXPECT_FALSE(press(widget, widget.eyeHitRect().center(), Qt::RightButton));

    // The loading and failure views swallow every click.
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(widget.isLoadingView());
    // Accepted but without effect. Amounts were hidden by the first eye click, so a press that got
    // through to the eye would make them visible again and fail the next check.
    EXPECT_TRUE(press(widget, widget.eyeHitRect().center()));
    EXPECT_FALSE(widget.isAmountVisible());
    trade.requests().setFailing(QStringLiteral("fetchAssetSummary"));
    trade.requests().setFailing(QStringLiteral("fetchAssetsDetail"));
    widget.refresh();
    ASSERT_TRUE(widget.isFailureView());
    EXPECT_TRUE(press(widget, widget.quickCircleRect(0).center()));
    EXPECT_EQ(quick.count(), 1);
}

TEST_F(OverviewFixture, ExpandingGrowsByTheCardDifference)
{
    // The combined height of the two text lines is measured, not written as a number, because it
    // depends on the fonts of the machine running the test.
    const int m = QFontMetrics(zrNumberFont(16, 400)).height() + [] {
        QFont f = QWidget().font();
        f.setPixelSize(12);
        return QFontMetrics(f).height();
    }();
    for (const int accountType : {1, 2}) {
        ZRAssetsDetail detail = zrtest::accountDetail("1000.00", {"EUR", "JPY"});
        detail.accountType = accountType;
        trade.setAssetsDetailAnswer(detail);
        ZRAccountOverviewWidget widget;
        widget.resize(360, 900);
        widget.start();
        // Five rows of 26 px (HKD, USD, CNH, EUR, JPY) plus 16 px give 146. The expected growth is
        // then 137 + 146 = 283 for account type 2, and 163 + 146 - m = 309 - m for type 1.
        const int rowsHeight = 5 * 26 + 16;
        const int before = widget.sizeHint().height();
        ASSERT_TRUE(press(widget, widget.cardExpandHitRect(ZRAccountOverviewWidget::kUniversal).center()));
        const int expected = accountType == 2 ? 137 + rowsHeight : 163 + rowsHeight - m;
        EXPECT_EQ(widget.sizeHint().height() - before, expected) << accountType;
        EXPECT_EQ(widget.extraFlagPoolSize(), 2);
    }
}

TEST_F(OverviewFixture, FlagsAndQuickActionsFollowRowsAndWidth)
{
    trade.setAssetsDetailAnswer(zrtest::accountDetail("1000.00", {"EUR", "JPY"}));
    ZRAccountOverviewWidget widget;
    widget.resize(360, 900);
    widget.show();
    widget.start();
    press(widget, widget.cardExpandHitRect(ZRAccountOverviewWidget::kUniversal).center());
    // Counts flags that are really visible, which is why this test calls show(): in an unshown
    // widget each icon would report false.
    const auto visibleFlags = [&widget] {
        int n = 0;
        for (const ZRSvgWidget *icon : widget.findChildren<ZRSvgWidget *>())
            n += icon->isVisible() && icon->svgName().startsWith(QLatin1String("icon_flag_circle")) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(visibleFlags(), 5);
    EXPECT_EQ(widget.extraFlagPoolSize(), 2);
    trade.setAssetsDetailAnswer(zrtest::accountDetail("1000.00"));
    // Back to three rows, so three flags remain visible. The pool still holds its 2 extra icons,
    // which shows that they are hidden and kept instead of deleted.
    widget.refresh();
    EXPECT_EQ(visibleFlags(), 3);
    EXPECT_EQ(widget.extraFlagPoolSize(), 2);

    struct Width
    {
        int width;
        int firstLeft;
        int secondLeft;
    };
    // From 352 the outer circles sit 22 px inside the content edges.
    const Width widths[] = {{320, 38, 158}, {352, 38, 158}, {452, 38, 208}};
    for (const Width &w : widths) {
        widget.resize(w.width, 900);
        EXPECT_EQ(widget.quickCircleRect(0).left(), w.firstLeft) << w.width;
        EXPECT_EQ(widget.quickCircleRect(1).left(), w.secondLeft) << w.width;
        if (w.width >= 352)
            EXPECT_EQ(widget.quickCircleRect(2).right() + 1, w.width - 16 - 22) << w.width;
    }
}

TEST_F(OverviewFixture, CardsBeforeTheSummaryAndWithoutUserService)
{
    // With the summary held and the detail answered, the state of kVirtual is still closed and
    // becomes open on release. kUniversal is open before that, so its state does not wait for the
    // summary.
    trade.requests().hold({QStringLiteral("fetchAssetSummary")});
    ZRAccountOverviewWidget widget;
    widget.resize(360, 900);
    widget.start();
    EXPECT_EQ(widget.accountTypeCount(), 2) << "the skeleton's two cards while loading";
    EXPECT_TRUE(widget.accountOpenState(ZRAccountOverviewWidget::kUniversal));
    EXPECT_FALSE(widget.accountOpenState(ZRAccountOverviewWidget::kVirtual));
    trade.requests().releaseAll();
    EXPECT_TRUE(widget.accountOpenState(ZRAccountOverviewWidget::kVirtual));
    EXPECT_FALSE(widget.accountOpenState(ZRAccountOverviewWidget::kUsPro));
    EXPECT_EQ(widget.accountTypeCount(), 2);
    EXPECT_EQ(widget.cardRect(ZRAccountOverviewWidget::kUsPro).height(), 76);
}

TEST_F(OverviewFixture, AnOlderDetailIsDroppedLikeAnOlderSummary)
{
    ZRAccountOverviewWidget widget;
    widget.start();
    const QStringList first = widget.currencyRows();
    trade.requests().hold({QStringLiteral("fetchAssetsDetail")});
    widget.refresh();
    widget.refresh();
    const QList<ZRFakeCall> details = trade.callsOf(QStringLiteral("fetchAssetsDetail"));
    ASSERT_EQ(details.size(), 3);
    // The newer request (sent after, say, a cost change) answers first.
    trade.setAssetsDetailAnswer(zrtest::accountDetail("1000.00"));
    trade.requests().release(details.at(2).requestId);
    const QStringList newest = widget.currencyRows();
    // The check on the late answer needs two different row lists. The newest detail has no EUR
    // while the older one does, so EUR would reappear if the older answer were applied.
    ASSERT_NE(newest, first);
    trade.setAssetsDetailAnswer(zrtest::accountDetail("1000.00", {"usd", "EUR"}));
    trade.requests().release(details.at(1).requestId);
    EXPECT_EQ(widget.currencyRows(), newest) << "older answer dropped";
}
