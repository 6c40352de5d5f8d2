// The frame's time-share chart: entering and leaving it, the layers and panes
// of each mode, and the section picked from the quote status, re-checked
// tick by tick after a subscription until a status is known.
#include "../Frame/ZRChartFrameTestSupport.h"

#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartSession.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"
#include "ZRUIKit/Chart/ZRChartUIController.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRCrossLineLayer.h"
#include "ZRUIKit/Chart/ZRMinuteDataController.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRTimeAxisLayer.h"
#include "ZRUIKit/Chart/ZRTimeShareLayer.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "ZRUIKit/Support/ZRTimerTicks.h"

#include <QJsonObject>
#include <QSplitter>

#include "common/ZRTestWait.h"

using namespace zrframetest;

namespace {

const QString kHk = QStringLiteral("hk00700");
const QString kUs = QStringLiteral("usAAPL");

ZRQuoteTick quoteOf(const QString &code, const QJsonObject &fields)
{
    return ZRQuoteTick::fromJson(code, fields);
}

// The first `count` minutes of a Hong Kong day from 09:30, around 100 (raw, power 3).
ZRHistoryMinData hkMinutes(int count)
{
    ZRHistoryMinData day;
    day.date = 20261216;
    // Prices are raw integers scaled by the power: with power 3, 99000 stands for 99.000 and the
    // minutes run from 100.000 to 100.400.
    day.pClose = 99000;
    day.power = 3;
    for (int i = 0; i < count; ++i) {
        ZRMinuteData m;
        const int minute = 9 * 60 + 30 + i;
        // Turns minutes since midnight into HHMM; the integer division has to come before the
        // multiplication. For i = 30, minute is 600, so 600 / 60 * 100 + 0 gives 1000; for i = 59,
        // 629 gives 1029. Adding i to 930 directly would produce times such as 960.
        m.time = minute / 60 * 100 + minute % 60;
        m.price = 100000 + (i % 9) * 50;
        m.avg = 100000;
        m.vol = 100 + i;
        day.data.append(m);
    }
    return day;
}

// Fixture for the frame tests. The two fakes are members, so they exist before a test body builds
// its frame and outlive that frame. Tests change what the fakes answer and then drive the frame
// through its own calls, its top bar's signals or a posted push.
class TimeShareModeTest : public SettingsProcessTest
{
protected:
    void SetUp() override
    {
        // Both codes get 300 bars because follow() asserts that count after subscribing.
        fake.setKline(dailySeries(kHk, dailyItems(0, 300)));
        fake.setKline(dailySeries(kUs, dailyItems(0, 300)));
    }

    // A shown frame in K-line mode following the code.
    void follow(ZRChartFrame &frame, const QString &code)
    {
        showFrame(frame, {1000, 700});
        frame.setPeriod(ZRKlineType::Day);
        frame.subscribe(code);
        // Subscribing can itself open time share, as it does for the first security when no
        // settings are stored, so the period is set once more to get back to the candles.
        if (frame.inTimeShareMode())
            frame.setPeriod(ZRKlineType::Day);
        // A failed ASSERT returns from this helper alone and the calling test goes on, which is
        // also why the helper must return void.
        ASSERT_FALSE(frame.inTimeShareMode());
        ASSERT_EQ(frame.barCount(), 300);
    }

    static QTimer *recheckTimer(ZRChartFrame &frame)
    {
        // The timer is found by its object name, so renaming it in the frame makes this return
        // null and breaks the tests that tick it.
        return frame.findChild<QTimer *>(QStringLiteral("zrSectionRecheck"));
    }

    static bool awaitingQuote(const ZRChartFrame &frame)
    {
        // Reads a property by name. One that was not set gives an invalid variant, which reads as
        // false, so a test expecting false proves little unless the flag was seen true before.
        return frame.property("zrAutoSectionAwaitQuote").toBool();
    }

    static bool hasMinutes(const ZRChartFrame &frame)
    {
        return !frame.timeShareLayer()->timeShareData().points.isEmpty();
    }

    ZRFakeQuoteDataService fake;
    ZRFakeUserDataService user;
};

} // namespace

TEST_F(TimeShareModeTest, DayCountsAreHeldToOneOrFiveAndFiveDaysShowTheDaySession)
{
    ZRChartFrame frame;
    follow(frame, kUs);
    // The status is set after follow() has subscribed and no push is posted, so the pre-market
    // section expected below has to be picked on entering time share.
    fake.setQuote(kUs, quoteOf(kUs, {{"mktStatus", "US_PRE_OPEN"}}));
    frame.enterTimeShare(0);
    EXPECT_TRUE(frame.inTimeShareMode());
    EXPECT_EQ(frame.timeShareDays(), 1);
    EXPECT_EQ(frame.minuteController()->dayCount(), 1);
    EXPECT_EQ(frame.minuteController()->section(), int(ZRMinutePeriod::Pre));
    // 0 became one day above and 9 becomes five here. The quote still says pre-market, yet five
    // days switch the section to Intraday, so the day count outranks the status.
    frame.enterTimeShare(9);
    EXPECT_EQ(frame.timeShareDays(), 5);
    EXPECT_EQ(frame.minuteController()->dayCount(), 5);
    EXPECT_EQ(frame.minuteController()->section(), int(ZRMinutePeriod::Intraday));
    EXPECT_EQ(frame.topBar()->mode(), ZRChartTopBar::kFiveDays);
}

TEST_F(TimeShareModeTest, TimeShareShowsItsLayerAndOnlyTheVolumePaneAndIgnoresZoomAndDrag)
{
    ZRChartFrame frame;
    follow(frame, kHk);
    // Three panes are needed to tell the volume pane, which stays, from the others, which are
    // hidden but not removed: the list still has three views in time share.
    frame.setSubIndicators({EnZRIndicatorType::VOL, EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ});
    frame.enterTimeShare(1);
    EXPECT_TRUE(frame.timeShareLayer()->isVisible());
    EXPECT_FALSE(frame.klineLayer()->isVisible());
    const QList<ZRChartView *> subs = frame.subViews();
    ASSERT_EQ(subs.size(), 3);
    EXPECT_FALSE(subs[0]->isHidden());
    EXPECT_TRUE(subs[1]->isHidden());
    EXPECT_TRUE(subs[2]->isHidden());

    const double min = frame.timeAxis()->min();
    const double max = frame.timeAxis()->max();
    // Emits the view's own signals, as a wheel or mouse gesture would, so the path through the
    // frame's connections is tested too. The range must stay exactly equal, hence no tolerance in
    // the comparison.
    Q_EMIT frame.mainView()->notifyZoomChartView(true, {500, 100}, 2.0);
    Q_EMIT frame.mainView()->notifyDragChartView(120);
    EXPECT_EQ(frame.timeAxis()->min(), min);
    EXPECT_EQ(frame.timeAxis()->max(), max);

    // VOL in time share hides only the minute-volume pane; the K-line list keeps it.
    frame.topBar()->indicatorToggleRequested(EnZRIndicatorType::VOL, false);
    EXPECT_TRUE(subs[0]->isHidden());
    EXPECT_EQ(frame.subIndicators().size(), 3);
    // The default of true makes a missing key fail here: the test passes only if false was really
    // written to the settings.
    EXPECT_FALSE(chartOnDisk().value(QStringLiteral("timeShareVol")).toBool(true));
    // It stays hidden when time share is entered again; K-line panes return on exit.
    frame.setPeriod(ZRKlineType::Day);
    EXPECT_FALSE(frame.subViews()[0]->isHidden());
    EXPECT_FALSE(frame.subViews()[2]->isHidden());
    frame.enterTimeShare(1);
    EXPECT_TRUE(frame.subViews()[0]->isHidden());
}

// The minutes span the plot from edge to edge after the window was made
// narrower or wider, with the chart's page on screen or hidden meanwhile.
TEST_F(TimeShareModeTest, MinutesFitThePlotAfterEveryResize)
{
    fake.setDayMinutes(kHk, {hkMinutes(60)});
    const struct
    {
        const char *what;
        int widthChange;
        bool hidden;
    } cases[] = {
        {"narrower, shown", -420, false},
        {"narrower, hidden", -420, true},
        {"wider, shown", 300, false},
        {"wider, hidden", 300, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget page;
        // The page is wide enough for the widest case, 1000 + 300 = 1300 of 1400 pixels. The frame
        // sits in it without a layout, so its size changes only through the resize calls below.
        page.resize(1400, 700);
        // Owned by the page through its parent, so each case ends with its frame deleted.
        auto *frame = new ZRChartFrame(&page);
        frame->resize(1000, 700);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        frame->setPeriod(ZRKlineType::Day);
        frame->subscribe(kHk);
        frame->enterTimeShare(1);
        ASSERT_TRUE(waitUntil([&] { return hasMinutes(*frame); }, 5000));
        const ZRTimeShareData &data = frame->timeShareLayer()->timeShareData();
        ASSERT_EQ(data.points.size(), 60);
        const int slots = data.slotCount;
        // The axis has slots for the whole trading day, not just for the 60 minutes received, so
        // the line ends before the right edge while the last slot lies on it.
        ASSERT_GT(slots, 60);
        const ZRAxis *x = frame->timeAxis();
        const double before = x->rect().width();
        EXPECT_DOUBLE_EQ(x->pixelOf(slots - 1), x->rect().right());

        // Qt holds back the resize event of a hidden widget until it is shown again. The hidden
        // cases check that the minutes are fitted on that path as well.
        if (c.hidden)
            frame->hide();
        frame->resize(frame->width() + c.widthChange, frame->height());
        if (c.hidden)
            frame->show();
        // Waits until the plot has taken up the full change, because layout may finish later than
        // resize(). Checking the bar width earlier could compare against the old rectangle.
        ASSERT_TRUE(waitUntil([&] { return x->rect().width() == before + c.widthChange; }, 5000));
        // The first and last slots sit on the two edges, so n slots have n - 1 gaps between them.
        // With 391 slots on 780 pixels a gap is 780 / 390 = 2 pixels.
        EXPECT_DOUBLE_EQ(x->barWidth(), x->rect().width() / (slots - 1));
        EXPECT_EQ(x->min(), 0.0);
        EXPECT_EQ(x->max(), double(slots - 1));
        EXPECT_DOUBLE_EQ(x->pixelOf(slots - 1), x->rect().right());
    }
}

// Another security while the time-share chart shows: nothing of the old one
// stays, also when the new one's minutes never come.
TEST_F(TimeShareModeTest, ASwitchDropsTheOldSecuritysMinutesAtOnce)
{
    fake.setDayMinutes(kHk, {hkMinutes(60)});
    ZRChartFrame frame;
    follow(frame, kHk);
    frame.enterTimeShare(1);
    ASSERT_TRUE(waitUntil([&] { return hasMinutes(frame); }, 5000));
    int first = 0;
    int last = 0;
    // These asserts show that the volume pane, the time axis and the top bar really held data of
    // the first security; without them the empty checks after the switch could pass on a chart
    // that was never filled.
    ASSERT_TRUE(frame.subLayers().constFirst()->visibleIndexRange(first, last));
    ASSERT_NE(frame.timeAxisLayer()->timeAt(0), 0);
    ASSERT_FALSE(frame.topBar()->dataRow().isEmpty());

    // Holding the minute request keeps the new security without data, so what is seen below is the
    // state right after the switch.
    fake.requests().hold({QStringLiteral("requestDayMinute")});
    frame.subscribe(QStringLiteral("hk09988"));
    EXPECT_TRUE(frame.inTimeShareMode());
    // There is no wait between subscribe() and these checks: the old minutes have to be gone when
    // the call returns, not when the next answer arrives.
    EXPECT_FALSE(hasMinutes(frame));
    EXPECT_FALSE(frame.subLayers().constFirst()->visibleIndexRange(first, last));
    EXPECT_EQ(frame.timeAxisLayer()->timeAt(0), 0);
    EXPECT_TRUE(frame.topBar()->dataRow().isEmpty());
    EXPECT_TRUE(frame.crossLayer()->dataRow().isEmpty());
}

// What the chart pictures, not the bars it holds: the candles in view, then
// in the time share nothing until its minutes come, then those minutes.
TEST_F(TimeShareModeTest, TheChartCountsWhatItPicturesNotTheBarsItHolds)
{
    ZRChartFrame frame;
    follow(frame, kHk);
    EXPECT_GT(frame.shownBarCount(), 0);
    EXPECT_LT(frame.shownBarCount(), frame.barCount()) << "the candles in view";
    // The hold must come before time share is entered, or the minutes could arrive before the zero
    // count is checked.
    fake.requests().hold({QStringLiteral("requestDayMinute")});
    frame.enterTimeShare(1);
    // The 300 daily bars stay loaded behind the time share, so barCount() cannot tell what is on
    // screen and shownBarCount() must.
    EXPECT_EQ(frame.barCount(), 300);
    EXPECT_EQ(frame.shownBarCount(), 0) << "no minute yet";
    // The minutes are put in place before the held request is released, so that they are there
    // when it is answered.
    fake.setDayMinutes(kHk, {hkMinutes(60)});
    fake.requests().releaseAll();
    ASSERT_TRUE(waitUntil([&] { return hasMinutes(frame); }, 5000));
    EXPECT_EQ(frame.shownBarCount(), 60);
}

TEST_F(TimeShareModeTest, LeavingRestoresTheSavedRangeOrTheNewestEdge)
{
    ZRChartFrame frame;
    follow(frame, kHk);
    // Away from the newest bar: the exact range comes back.
    frame.uiController()->drag(frame.mainView(), 400);
    const double min = frame.timeAxis()->min();
    const double max = frame.timeAxis()->max();
    const double width = frame.timeAxis()->barWidth();
    // Index 299 is the newest of the 300 bars. A right edge below it proves that the drag moved
    // the view away, which selects the exact restore instead of the jump to the newest edge.
    ASSERT_LT(max, 299);
    frame.enterTimeShare(1);
    // Moves the shared axis on purpose. If leaving merely kept the current range, the checks below
    // would see 0 to 240 and fail.
    frame.timeAxis()->setRange({0, 240});
    // A period click leaves time share, the same period too.
    frame.topBar()->intervalRequested(ZRKlineType::Day);
    EXPECT_FALSE(frame.inTimeShareMode());
    EXPECT_DOUBLE_EQ(frame.timeAxis()->min(), min);
    EXPECT_DOUBLE_EQ(frame.timeAxis()->max(), max);
    EXPECT_DOUBLE_EQ(frame.timeAxis()->barWidth(), width);

    // At the newest edge: still at the newest bar after more bars came.
    frame.resetView();
    frame.enterTimeShare(5);
    // Ten more bars arrive while time share is open. After leaving, the edge must reach index 309,
    // the newest of 310; restoring the old range would stop short of it.
    fake.setKline(dailySeries(kHk, dailyItems(0, 310)));
    ZRFakeQuoteDataService::postPush(QStringLiteral("day"), {kHk});
    frame.exitTimeShare();
    EXPECT_EQ(frame.barCount(), 310);
    EXPECT_GE(frame.timeAxis()->max(), 309);
}

TEST_F(TimeShareModeTest, AUsCodeWaitsForItsQuoteAndTheFirstMatchingPushPicksTheSection)
{
    ZRChartFrame frame;
    // Starts on a Hong Kong code so that the US code is subscribed with the time-share chart
    // already open, and the later section change has to reach a live chart.
    follow(frame, kHk);
    frame.enterTimeShare(1);
    frame.subscribe(kUs);
    ASSERT_TRUE(awaitingQuote(frame));
    QTimer *timer = recheckTimer(frame);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1200);
    // No quote yet: the checks at 1.2 s and 3.2 s change nothing.
    ASSERT_TRUE(zrtest::tickTimer(timer));
    // The second interval counts from the first tick: 1200 ms plus 2000 ms gives the check at 3.2
    // s.
    EXPECT_EQ(timer->interval(), 2000);
    ASSERT_TRUE(zrtest::tickTimer(timer));
    // Without a quote the section stays at the day session, and the wait goes on.
    EXPECT_EQ(frame.timeShareSection(), ZRMinutePeriod::Intraday);
    EXPECT_TRUE(awaitingQuote(frame));

    // Setting the quote does not move the chart by itself; the section is still Intraday after the
    // two pushes that do not match, and a matching push makes the frame read it.
    fake.setQuote(kUs, quoteOf(kUs, {{"mktStatus", "US_PRE_OPEN"}}));
    // Another code's push and another topic do not count.
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {QStringLiteral("usTSLA")});
    ZRFakeQuoteDataService::postPush(QStringLiteral("ob"), {kUs});
    EXPECT_EQ(frame.timeShareSection(), ZRMinutePeriod::Intraday);
    // The first matching push, in other letter case, switches the open chart once and ends the wait.
    ZRFakeQuoteDataService::postPush(QStringLiteral("pqt"), {QStringLiteral("USAAPL")});
    EXPECT_EQ(frame.timeShareSection(), ZRMinutePeriod::Pre);
    EXPECT_EQ(frame.minuteController()->section(), int(ZRMinutePeriod::Pre));
    EXPECT_EQ(frame.topBar()->section(), int(ZRMinutePeriod::Pre));
    EXPECT_FALSE(awaitingQuote(frame));
    EXPECT_FALSE(timer->isActive());
    // Later status changes do not move it.
    fake.setQuote(kUs, quoteOf(kUs, {{"mktStatus", "US_AFTER_HOURS"}}));
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {kUs});
    EXPECT_EQ(frame.timeShareSection(), ZRMinutePeriod::Pre);
}

TEST_F(TimeShareModeTest, TheChecksEndAfterEightTicks)
{
    ZRChartFrame frame;
    follow(frame, kUs);
    QTimer *timer = recheckTimer(frame);
    // No quote is set in this test, so nothing but the limit on ticks can end the wait. The timer
    // is expected to stop at the ninth tick, with the wait flag cleared by then.
    EXPECT_EQ(zrtest::ticksUntilStopped(timer), 9);
    EXPECT_FALSE(awaitingQuote(frame));
}

TEST_F(TimeShareModeTest, TheSectionFollowsTheQuoteTheMarketAndTheNightChannel)
{
    struct Case
    {
        const char *what;
        QJsonObject quote;
        int marketSession;
        std::string channel;
        ZRMinutePeriod section;
        bool night;
    };
    // The quote's status comes first: with the market session at 2, US_CLOSE leaves the choice to
    // the market and gives Post, but US_PRE_OPEN gives Pre. For the night, the channel picks the
    // flag: on "BT" a false betaNightTrading outweighs a true nightTrading. A quote without night
    // flags counts as tradable at night, while a flag of the wrong type counts as false.
    const Case cases[] = {
        {"closed quote, market after-hours", {{"mktStatus", "US_CLOSE"}}, 2, "", ZRMinutePeriod::Post, true},
        {"quote pre wins over the market", {{"mktStatus", "US_PRE_OPEN"}}, 2, "", ZRMinutePeriod::Pre, true},
        {"night, BT channel without beta night",
         {{"mktStatus", "US_NIGHT"}, {"nightTrading", true}, {"betaNightTrading", false}},
         0,
         "BT",
         ZRMinutePeriod::Intraday,
         false},
        {"night, AL channel with alpha night",
         {{"mktStatus", "US_NIGHT"}, {"alphaNightTrading", true}},
         0,
         "AL",
         ZRMinutePeriod::Night,
         true},
        // A flag of another type reads false: no night section.
        {"night flag of another type",
         {{"mktStatus", "US_NIGHT"}, {"nightTrading", "yes?"}},
         0,
         "",
         ZRMinutePeriod::Intraday,
         false},
        {"night without night keys", {{"mktStatus", "US_NIGHT"}}, 0, "BT", ZRMinutePeriod::Night, true},
        {"any text", {{"mktStatus", "\xe2\x80\x8b??"}}, 0, "", ZRMinutePeriod::Intraday, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fakes are shared by the whole loop, so each case sets the quote, the market session
        // and the channel anew; a value left over from the case before would change the result.
        fake.setQuote(kUs, quoteOf(kUs, c.quote));
        ZRMarketStatus market;
        market.market = QStringLiteral("us");
        market.newSession = c.marketSession;
        fake.setMarketStatus(QStringLiteral("us"), market);
        user.info().upstream = c.channel;
        EXPECT_EQ(currentSessionPeriod(kUs), c.section);
        EXPECT_EQ(nightSessionAvailable(kUs), c.night);
        // A new frame for each case, because a frame keeps its section once a status has settled
        // it.
        ZRChartFrame frame;
        follow(frame, kUs);
        EXPECT_EQ(frame.timeShareSection(), c.section);
        // The night session adds one entry to the section menu, so it has five entries with it and
        // four without.
        EXPECT_EQ(frame.topBar()->sectionMenuItems().size(), c.night ? 5 : 4);
    }
    // Other markets always show the day session.
    fake.setQuote(kHk, quoteOf(kHk, {{"mktStatus", "PRE_OPEN"}}));
    EXPECT_EQ(currentSessionPeriod(kHk), ZRMinutePeriod::Intraday);
    EXPECT_EQ(timeShareSessionOfCode(kHk), 4);
}

TEST_F(TimeShareModeTest, APickInOneFrameAppliesToAnother)
{
    if (!claimProcess())
        GTEST_SKIP() << "the picked section holds for the whole process: run this case alone (ctest does)";
    fake.setQuote(kUs, quoteOf(kUs, {{"mktStatus", "US_AFTER_HOURS"}}));
    ZRChartFrame first;
    follow(first, kUs);
    // The quote says after-hours, so Pre can come from nothing but this pick. The request also
    // opens time share, which follow() had left.
    Q_EMIT first.topBar()->timeShareSectionRequested(ZRMinutePeriod::Pre);
    EXPECT_TRUE(first.inTimeShareMode());
    EXPECT_EQ(first.timeShareSection(), ZRMinutePeriod::Pre);
    ZRChartFrame second;
    showFrame(second, {800, 600});
    second.subscribe(kUs);
    EXPECT_EQ(second.timeShareSection(), ZRMinutePeriod::Pre);
    QTimer *timer = recheckTimer(second);
    // Runs the second frame's checks to their end, giving the automatic choice each chance to put
    // the quote's after-hours section in place of the pick.
    zrtest::ticksUntilStopped(timer);
    EXPECT_EQ(second.timeShareSection(), ZRMinutePeriod::Pre);

    // A night pick does not carry over to a code without night trading.
    Q_EMIT first.topBar()->timeShareSectionRequested(ZRMinutePeriod::Night);
    // The pick is still Night, but the quote now refuses night trading, so the day session is
    // returned instead.
    fake.setQuote(kUs, quoteOf(kUs, {{"mktStatus", "US_NIGHT"}, {"nightTrading", false}}));
    EXPECT_EQ(currentSessionPeriod(kUs), ZRMinutePeriod::Intraday);
}

TEST_F(TimeShareModeTest, SevenStoredDaysOpenFiveDays)
{
    // The settings have to be in place before the frame is built, since the mode and period are
    // checked right after construction, before any subscription.
    ZR_FRAME_SETTINGS_CASE(R"({"chart":{"timeShareDays":7,"klineType":"week","main":[1],"sub":[10]}})");
    ZRChartFrame frame;
    EXPECT_EQ(frame.topBar()->mode(), ZRChartTopBar::kFiveDays);
    EXPECT_EQ(frame.period(), ZRKlineType::Week);
    // The stored period is weekly, so the fake needs a weekly series; the one from SetUp() is
    // daily.
    fake.setKline(dailySeries(kHk, dailyItems(0, 300), ZRKlineType::Week));
    showFrame(frame, {1000, 700});
    frame.subscribe(kHk);
    EXPECT_TRUE(frame.inTimeShareMode());
    EXPECT_EQ(frame.timeShareDays(), 5);
    EXPECT_EQ(frame.minuteController()->dayCount(), 5);
}

TEST_F(TimeShareModeTest, WithoutSettingsTheFirstSecurityOpensInOneDayTimeShare)
{
    ZR_FRAME_SETTINGS_CASE(QByteArray());
    ZRChartFrame frame;
    showFrame(frame, {1000, 700});
    frame.subscribe(kHk);
    EXPECT_TRUE(frame.inTimeShareMode());
    EXPECT_EQ(frame.timeShareDays(), 1);
    EXPECT_EQ(frame.topBar()->mode(), ZRChartTopBar::kOneDay);
    // A missing key would read as 0, so 1 shows that the default day count was written to disk and
    // not just used.
    EXPECT_EQ(chartOnDisk().value(QStringLiteral("timeShareDays")).toInt(), 1);
}

TEST(TimeShareBarWidthTest, SlotsSpanTheWidthAndFreePointsAreAtMostEightApart)
{
    // With slots, the width is shared by the gaps: 780 / (391 - 1) = 2, and 100 / (2 - 1) = 100
    // without a cap. Without slots the points are spread instead, at most 8 apart: 100 / (51 - 1)
    // = 2, but 1000 / (11 - 1) = 100 is cut to 8. A zero, negative or NaN width gives 8. NaN needs
    // its own case because comparisons such as width <= 0 are false for it.
    struct Case
    {
        double width;
        int slots;
        int points;
        double expected;
    } const cases[] = {
        {0, 391, 10, 8},   {-5, 0, 0, 8},     {780, 391, 10, 2}, {100, 2, 0, 100},
        {100, 0, 2, 8},    {100, 0, 51, 2},   {1000, 0, 11, 8},  {std::nan(""), 10, 10, 8},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(timeShareBarWidth(c.width, c.slots, c.points), c.expected)
            << c.width << " " << c.slots << " " << c.points;
}
