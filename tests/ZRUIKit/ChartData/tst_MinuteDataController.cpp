/*
 * Drives a minute-data controller against a fake quote service and a settable New York clock, with
 * a signal spy as the observer. Subscribing registers push topics and asks for days; the reply, a
 * push, a timer or a reconnect then has the cached days read and, if the points changed, a signal
 * sent. Unless a test holds the requests, the fake answers within subscribe(), so results can be
 * checked on the next line. Tests therefore fill the fake and set the clock before the event that
 * causes the read.
 */
#include "ZRUIKit/Chart/ZRMinuteDataController.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestLogClock.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zrtimeshare;

namespace {

const QString kUs = QStringLiteral("usAAPL");
const QString kHkCode = QStringLiteral("hk00700");

// A day of minutes at 1000 + i (raw, power 3) for each HHmm time given.
ZRHistoryMinData minuteDay(qint64 date, const QList<qint64> &times, ZRMinutePeriod period = ZRMinutePeriod::Intraday,
                           qint64 priceBase = 1000)
{
    ZRHistoryMinData day;
    day.date = date;
    // With power 3 this raw close comes out as 990 / 1000 = 0.99.
    day.pClose = 990;
    day.power = 3;
    for (int i = 0; i < times.size(); ++i) {
        ZRMinuteData m;
        m.time = times[i];
        m.price = priceBase + i;
        m.avg = priceBase;
        m.vol = 10;
        m.period = period;
        day.data.append(m);
    }
    return day;
}

// Its members outlive the controllers: those are locals of the test bodies, gone before TearDown()
// closes the dispatcher and before `fake` and `now` are destroyed.
class MinuteDataControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { IZRMessageDispatch::init(); }
    void TearDown() override { IZRMessageDispatch::unInit(); }

    // A controller on the fake New York clock `now`.
    std::unique_ptr<ZRMinuteDataController> make()
    {
        auto controller = std::make_unique<ZRMinuteDataController>();
        // The lambda reads `now` when called, so assigning `now` later moves the clock of a
        // controller that already exists.
        controller->setNewYorkClock([this] { return now; });
        return controller;
    }
    // Finds an internal timer by object name, so renaming one in the controller breaks these
    // tests. The result is null if no child has the name.
    static QTimer *timer(ZRMinuteDataController &c, const char *name)
    {
        return c.findChild<QTimer *>(QString::fromLatin1(name));
    }
    static ZRTimeShareData last(const QSignalSpy &spy) { return spy.constLast().at(0).value<ZRTimeShareData>(); }

    ZRFakeQuoteDataService fake;
    NewYorkNow now{20261216, 12 * 60};
};

} // namespace

TEST_F(MinuteDataControllerTest, SubscribesTheTopicsOfTheSectionAndAsksForTheDays)
{
    // Day counts are clamped to 1..5, so 0 asks like 1 and 7 asks for 5. Beyond one day the
    // section no longer matters: night over 3 days takes the intraday topic and name.
    const struct
    {
        int section;
        int days;
        QStringList topics;
        const char *request;
        int num;
        const char *ts;
    } cases[] = {
        {kIntraday, 1, {"min"}, "requestDayMinute", 10, "intraday"},
        {kIntraday, 0, {"min"}, "requestDayMinute", 10, "intraday"},
        {kPreMarket, 1, {"pmin"}, "requestDayMinute", 1, "pre"},
        {kPostMarket, 1, {"pmin"}, "requestDayMinute", 1, "post"},
        {kNight, 1, {"min_nt"}, "requestDayMinute", 1, "nt"},
        {kAllDay, 1, {"pmin", "min", "min_nt"}, "requestDayMinute", 1, "24H"},
        {kNight, 3, {"min"}, "requestDayMinutes", 3, "intraday"},
        {kIntraday, 7, {"min"}, "requestDayMinutes", 5, "intraday"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "section " << c.section << " days " << c.days);
        fake.clearCalls();
        auto controller = make();
        controller->subscribe(kUs, c.section, c.days);
        EXPECT_EQ(controller->dayCount(), std::clamp(c.days, 1, 5));
        QStringList subscribed;
        for (const ZRFakeCall &call : fake.callsOf(QStringLiteral("subscribeTopic"))) {
            EXPECT_EQ(call.tag, QStringLiteral("ZRMinuteDataController:timeshare"));
            EXPECT_EQ(call.codes, QStringList{kUs});
            subscribed.append(call.topic);
        }
        EXPECT_EQ(subscribed, c.topics);
        const QList<ZRFakeCall> asked = fake.callsOf(QString::fromLatin1(c.request));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].param(QStringLiteral("num")).toInt(), c.num);
        EXPECT_EQ(asked[0].param(QStringLiteral("ts")).toString(), QString::fromLatin1(c.ts));
        EXPECT_EQ(timer(*controller, "repoll")->interval(), 60000);
        EXPECT_TRUE(timer(*controller, "repoll")->isActive());

        // Repeating the same subscription asks for nothing. Had it dropped and renewed its topics,
        // the unsubscribe count after the controller's destruction would exceed the number of
        // topics.
        controller->subscribe(kUs, c.section, c.days);
        EXPECT_EQ(fake.callsOf(QString::fromLatin1(c.request)).size(), 1);
        controller.reset();
        EXPECT_EQ(fake.callsOf(QStringLiteral("unsubscribeTopic")).size(), c.topics.size());
    }
}

TEST_F(MinuteDataControllerTest, BuildsNothingBeforeTheFirstReplyOrThreeSeconds)
{
    fake.setDayMinutes(kHkCode, {minuteDay(20261215, {930, 931}), minuteDay(20261216, {930, 931, 932})});
    // Held requests stay unanswered until release(), which opens the window in which a push must
    // not yet read the cache.
    fake.requests().hold();
    auto controller = make();
    QSignalSpy spy(controller.get(), &ZRMinuteDataController::timeShareDataChanged);
    controller->subscribe(kHkCode, kIntraday, 1);
    ZRFakeQuoteDataService::postPush(QStringLiteral("min"), {kHkCode});
    EXPECT_EQ(fake.cacheReads(QStringLiteral("getDayMinutes")), 0);
    EXPECT_EQ(spy.size(), 0);

    ASSERT_TRUE(fake.requests().release(fake.requests().pendingIds().constFirst(), false));
    ASSERT_EQ(spy.size(), 1);
    const ZRTimeShareData data = last(spy);
    EXPECT_EQ(data.code, kHkCode);
    // One day was asked for, so the newest cached day is shown with its 3 minutes. Its slots are
    // 151 for 09:30-12:00 plus 181 for 13:00-16:00, both ends included.
    EXPECT_EQ(data.points.size(), 3);
    EXPECT_EQ(data.slotCount, 332);
    EXPECT_DOUBLE_EQ(data.preClose, 0.99);
    EXPECT_EQ(data.power, 3);

    // Without a reply the fallback reloads once it runs out.
    auto other = make();
    QSignalSpy otherSpy(other.get(), &ZRMinuteDataController::timeShareDataChanged);
    other->subscribe(kHkCode, kIntraday, 2);
    QTimer *fallback = timer(*other, "firstFetch");
    ASSERT_TRUE(fallback && fallback->isActive());
    EXPECT_EQ(fallback->interval(), 3000);
    // Restarting with 0 ms spares the three-second wait. It also overwrites the interval, so that
    // has to be checked first.
    fallback->start(0);
    ASSERT_TRUE(otherSpy.wait(5000));
    EXPECT_EQ(last(otherSpy).points.size(), 5);
    EXPECT_EQ(last(otherSpy).slotCount, 664);

    // The reply of a subscription given up changes nothing, even for the same section.
    other->subscribe(kHkCode, kIntraday, 1);
    const QList<quint64> pending = fake.requests().pendingIds();
    // The first id is the two-day request, still unanswered when the fallback fired; the second is
    // the one-day request. Releasing the old one first shows that a reply is matched to its own
    // subscription.
    ASSERT_EQ(pending.size(), 2);
    ASSERT_TRUE(fake.requests().release(pending[0]));
    EXPECT_EQ(otherSpy.size(), 1);
    ASSERT_TRUE(fake.requests().release(pending[1]));
    EXPECT_EQ(otherSpy.size(), 2);
}

TEST_F(MinuteDataControllerTest, ReloadsOnMatchingPushesAndEmitsOnlyChanges)
{
    fake.setDayMinutes(kUs, {minuteDay(20261216, {400, 401}, ZRMinutePeriod::Pre)});
    auto controller = make();
    QSignalSpy spy(controller.get(), &ZRMinuteDataController::timeShareDataChanged);
    controller->subscribe(kUs, kPreMarket, 1);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(last(spy).slotCount, 331);

    fake.setDayMinutes(kUs, {minuteDay(20261216, {400, 401, 402}, ZRMinutePeriod::Pre)});
    const int reads = fake.cacheReads(QStringLiteral("getDayMinutes"));
    // Pre-market listens to "pmin", so a "min" push for the right code and a "pmin" push for
    // another code both leave the cache unread.
    ZRFakeQuoteDataService::postPush(QStringLiteral("min"), {kUs});
    ZRFakeQuoteDataService::postPush(QStringLiteral("pmin"), {QStringLiteral("usTSLA")});
    EXPECT_EQ(fake.cacheReads(QStringLiteral("getDayMinutes")), reads);
    // An empty code list counts as a push for the subscribed code too.
    ZRFakeQuoteDataService::postPush(QStringLiteral("pmin"), {});
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(last(spy).points.size(), 3);

    // Unchanged points: read, nothing emitted.
    ZRFakeQuoteDataService::postPush(QStringLiteral("pmin"), {kUs});
    EXPECT_EQ(fake.cacheReads(QStringLiteral("getDayMinutes")), reads + 2);
    EXPECT_EQ(spy.size(), 2);

    // A new subscription's first reload emits the same points again.
    controller->unsubscribe();
    controller->subscribe(kUs, kPreMarket, 1);
    EXPECT_EQ(spy.size(), 3);
}

TEST_F(MinuteDataControllerTest, GateHoldsAUsDayUntilItsSectionStarts)
{
    fake.setDayMinutes(kUs, {minuteDay(20261215, {930, 1559}), minuteDay(20261216, {400, 700}, ZRMinutePeriod::Pre)});
    now = {20261216, 8 * 60};
    auto controller = make();
    QSignalSpy spy(controller.get(), &ZRMinuteDataController::timeShareDataChanged);
    controller->subscribe(kUs, kIntraday, 1);
    ASSERT_EQ(spy.size(), 1);
    // At 08:00 today has pre-market minutes only and its regular session has not begun, so
    // yesterday is shown. The gate then waits 90 * 60000 ms.
    EXPECT_EQ(last(spy).sections.constFirst().date, 20261215);
    QTimer *gate = timer(*controller, "sectionGate");
    ASSERT_TRUE(gate && gate->isActive());
    EXPECT_EQ(gate->interval(), 5400000);

    // At 09:30 the gate's reload shows today.
    fake.setDayMinutes(kUs, {minuteDay(20261215, {930, 1559}),
                             minuteDay(20261216, {400, 700, 930}, ZRMinutePeriod::Intraday)});
    // The clock has to move before the gate fires; still at 08:00, the reload would hold the day
    // back again.
    now = {20261216, 9 * 60 + 30};
    gate->start(0);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(last(spy).sections.constFirst().date, 20261216);
    // All three minutes are marked intraday, yet 04:00 and 07:00 lie outside the session's hours,
    // which leaves 09:30.
    EXPECT_EQ(last(spy).points.size(), 1);
    EXPECT_FALSE(gate->isActive());

    // The night of 20261217 starts at 20:00 the evening before, one minute after 19:59. From 01:00
    // on the 16th to 09:30 on the 18th is 56.5 hours, cut to the six-hour limit. The 24-hour
    // section, a clock with date 0 and a Hong Kong code are not held.
    const struct
    {
        const char *name;
        QString code;
        int section;
        qint64 newestDay;
        NewYorkNow at;
        int interval;  // 0: no hold
    } cases[] = {
        {"night at 19:59", kUs, kNight, 20261217, {20261216, 19 * 60 + 59}, 60000},
        {"more than six hours", kUs, kIntraday, 20261218, {20261216, 60}, 21600000},
        {"24 hours", kUs, kAllDay, 20261217, {20261216, 60}, 0},
        {"no zone", kUs, kIntraday, 20261217, {0, 0}, 0},
        {"not US", kHkCode, kIntraday, 20261217, {20261216, 60}, 0},
        {"started", kUs, kPostMarket, 20261216, {20261216, 16 * 60}, 0},
    };
    for (const auto &c : cases) {
        fake.setDayMinutes(c.code, {minuteDay(20261215, {930, 2100}), minuteDay(c.newestDay, {2030})});
        now = c.at;
        auto held = make();
        held->subscribe(c.code, c.section, 1);
        QTimer *heldGate = timer(*held, "sectionGate");
        EXPECT_EQ(heldGate->isActive() ? heldGate->interval() : 0, c.interval) << c.name;
        fake.setDayMinutes(c.code, {});
    }
}

// While the market's clock runs ahead of ours every push holds the day back
// again: the hold is logged once a second, then with the count left out.
TEST_F(MinuteDataControllerTest, AHoldAtEveryPushLogsOnceASecond)
{
    // Log time stands still until advance(), so the 300 pushes fall within one second however
    // slowly they run.
    ZRTestLogClock clock;
    ZRTestLogCapture log;
    // Counts the hold records that also contain `fragment`; an empty one is found at position 0
    // and so counts them all.
    const auto holds = [&log](const char *fragment) {
        int n = 0;
        for (const ZRTestLogCapture::Record &r : log.records())
            n += r.text.find("[tshare] gate hold code=usAAPL") != std::string::npos
                 && r.text.find(fragment) != std::string::npos;
        return n;
    };
    fake.setDayMinutes(kUs, {minuteDay(20261215, {930, 1559}), minuteDay(20261216, {400, 700}, ZRMinutePeriod::Pre)});
    now = {20261216, 8 * 60};
    auto controller = make();
    controller->subscribe(kUs, kIntraday, 1);
    // Taken after subscribe(), whose own reload has already read the cache and logged the first
    // hold.
    const int reads = fake.cacheReads(QStringLiteral("getDayMinutes"));
    for (int push = 0; push < 300; ++push)
        ZRFakeQuoteDataService::postPush(QStringLiteral("min"), {kUs});
    EXPECT_EQ(fake.cacheReads(QStringLiteral("getDayMinutes")), reads + 300);
    ASSERT_TRUE(timer(*controller, "sectionGate")->isActive());
    EXPECT_EQ(holds("waitMs=5400000"), 1) << log.dump();

    clock.advance(1000);
    ZRFakeQuoteDataService::postPush(QStringLiteral("min"), {kUs});
    EXPECT_EQ(holds("(repeated 300 times in the last 1 s, not written)"), 1) << log.dump();
    // The subscription's hold and the one after the second has passed, which carries the count of
    // the 300 left out.
    EXPECT_EQ(holds(""), 2);
}

TEST_F(MinuteDataControllerTest, OutsideDaysNeverCrashOrHold)
{
    // The date and times are no calendar values, the period is outside the enum, and ten to the
    // power of 400 does not fit a double.
    ZRHistoryMinData bad = minuteDay(99999999, {9999, -5, 2400}, ZRMinutePeriod(7));
    bad.power = 400;
    bad.preDate = -3;
    ZRHistoryMinData worse = minuteDay(20261216, {std::numeric_limits<qint64>::max()});
    worse.power = -5;
    for (const int section : {kIntraday, kPreMarket, kPostMarket, kNight, kAllDay, 9}) {
        fake.setDayMinutes(kUs, {worse, bad});
        auto controller = make();
        controller->subscribe(kUs, section, 1);
        ZRFakeQuoteDataService::postPush(QStringLiteral("min"), {kUs});
        QTimer *gate = timer(*controller, "sectionGate");
        // An idle gate passes. An active one must wait at least a second, or a hold on a bad date
        // would reload in a tight loop.
        EXPECT_FALSE(gate->isActive() && gate->interval() < 1000) << section;
        fake.setDayMinutes(kUs, {});
    }
}

TEST(TimeShareSamePoints, TwoNaNsAreEqualAndSlotsAreNotCompared)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself, so a plain == would see a change at each reload and emit the same
    // points again. The last field is the slot, 0 against 7.
    QList<ZRTimeSharePoint> a{{202612160930, nan, 1.0, 2.0, 3.0, 0}};
    QList<ZRTimeSharePoint> b{{202612160930, nan, 1.0, 2.0, 3.0, 7}};
    EXPECT_TRUE(samePoints(a, b));
    b[0].avgPrice = nan;
    EXPECT_FALSE(samePoints(a, b));
    EXPECT_FALSE(samePoints(a, {}));
}

// The push channel back after an outage: the minutes it missed are asked for
// at once, not at the next one-minute re-poll.
TEST_F(MinuteDataControllerTest, ThePushChannelBackAsksForTheDaysAgainAtOnce)
{
    fake.setDayMinutes(kHkCode, {minuteDay(20261216, {930, 931})});
    auto controller = make();
    QSignalSpy spy(controller.get(), &ZRMinuteDataController::timeShareDataChanged);
    controller->subscribe(kHkCode, kIntraday, 1);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestDayMinute")).size(), 1);

    fake.setDayMinutes(kHkCode, {minuteDay(20261216, {930, 931, 932, 933})});
    // sendSync() delivers before it returns and the fake answers at once, so request and signal
    // can be checked straight away. The signal comes because two minutes were added.
    IZRMessageDispatch::sendSync(kZRMsg_PushConnected, std::make_shared<ZRMessageBody>());
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestDayMinute")).size(), 2);
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(last(spy).points.size(), 4);

    // Nothing is asked for without a subscription.
    controller->unsubscribe();
    IZRMessageDispatch::sendSync(kZRMsg_PushConnected, std::make_shared<ZRMessageBody>());
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestDayMinute")).size(), 2);
}
