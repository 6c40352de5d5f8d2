// The brief data provider behind a real card against the fake quote service:
// cached quote and reply, stale replies, the clock throttle, the switch carry,
// market events, failures, and the watch-list actions.
#include "ZRUIKit/Quote/ZRQuoteBriefDataProvider.h"
#include "ZRUIKit/Quote/ZRQuoteBriefLabelCache.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMemoryWatchList.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestLogClock.h"
#include "common/ZRTestWait.h"

#include <QJsonDocument>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs a real card against the fake quote service and checks the snapshot the card ends up
// showing. A test sets the fake's answers, subscribes the card to a code, then either waits for
// the snapshot to change or releases held requests itself. A held request is answered with
// whatever is set at its release, so answers must be set first. Throttle tests replace the card's
// clock with the fixture's clockMs and advance it by hand, while Qt timers still run in real time.
// The label cache is shared by the whole process, so the fixture empties it before each test.
ZRQuoteTick providerQuote(const QString &code, const char *json)
{
    return ZRQuoteTick::fromJson(code, QJsonDocument::fromJson(QByteArray(json)).object());
}

// The label is the same whatever the code, US codes included, so differences between tests come
// from the quote JSON. Permission 1 goes with every group quote built here.
ZRGroupQuote providerGroup(const QString &code, const char *json)
{
    ZRGroupQuote group;
    group.quote = providerQuote(code, json);
    group.label.permission = 1;
    group.label.exchange = QStringLiteral("SEHK");
    return group;
}

// Counts records, not occurrences: a record that holds the fragment twice still adds one. Tests
// use this to prove that a step was logged once and not repeated.
int providerLogCount(const ZRTestLogCapture &log, const char *fragment)
{
    int count = 0;
    for (const ZRTestLogCapture::Record &record : log.records())
        count += record.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

// An operation that was not called yet gives a default-constructed call instead of reading the
// last element of an empty list.
ZRFakeCall providerLastCall(const ZRFakeQuoteDataService &fake, const char *op)
{
    const QList<ZRFakeCall> calls = fake.callsOf(QString::fromLatin1(op));
    return calls.isEmpty() ? ZRFakeCall() : calls.last();
}

// A watch list whose mutations wait until the test completes them.
class HeldWatchList : public ZRQuoteBriefMemoryWatchList
{
public:
    // Records the group id but leaves the base class's memberships untouched. The card therefore
    // sees a change that is under way and, even after a successful completion, finds the code in
    // the same groups as before.
    void toggleGroup(int groupId, const QString &code, int type3, Done done) override
    {
        hold(QStringLiteral("toggleGroup:%1").arg(groupId), std::move(done));
        Q_UNUSED(code);
        Q_UNUSED(type3);
    }
    void addToDefaultGroups(const QString &, int, Done done) override
    {
        hold(QStringLiteral("addToDefaultGroups"), std::move(done));
    }
    void createGroupAndAdd(const QString &name, const QString &, int, Done done) override
    {
        hold(QStringLiteral("createGroupAndAdd:") + name, std::move(done));
    }
    void removeFromAll(const QString &, Done done) override { hold(QStringLiteral("removeFromAll"), std::move(done)); }

    QStringList ops;
    // Holds the callback of the latest operation. A second operation replaces it, so a test must
    // complete one change before it starts the next or the first callback is lost.
    Done pending;

private:
    // Stores the operation as text, with the group id or name after a colon where there is one, so
    // that a single string comparison checks both which change was asked for and its target.
    void hold(const QString &op, Done done)
    {
        ops.append(op);
        pending = std::move(done);
    }
};

// The fake is a member while the cards are locals of the test bodies, so each card is destroyed
// before the service it talks to and before the clockMs its clock reads.
class BriefDataProvider : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A label left by an earlier test would make the next card know its label at once, and
        // tests that wait for the first reply would start from another state.
        ZRQuoteBriefLabelCache::instance().clear();
        fake.setSecuStatusAnswer(status(QStringLiteral("Trading")));
        // The default server clock: a date as YYYYMMDD and a time as HHMMSS, so 101500 shows as
        // 10:15:00. Tests that do not set a time of their own rely on this value.
        fake.setSecuRealTimeAnswer(20261217, 101500);
    }

    static ZRMarketStatus status(const QString &desc)
    {
        ZRMarketStatus s;
        s.desc = desc;
        return s;
    }

    void useClock(ZRQuoteBriefWidget &card)
    {
        // The provider is looked up as a child of the card and the result is used unchecked, so
        // the card must be constructed first. The lambda reads clockMs at each call, so later
        // additions take effect without setting the clock again.
        card.findChild<ZRQuoteBriefDataProvider *>()->setClock([this] { return clockMs; });
    }

    // Shows the code with that group quote and waits for its first clock;
    // returns the clock requests asked so far.
    qsizetype showOnCard(ZRQuoteBriefWidget &card, const QString &code, const char *groupJson, const char *clock)
    {
        // The answer has to be in place before subscribe, which sends the first request.
        fake.setGroupQuoteAnswer(providerGroup(code, groupJson));
        useClock(card);
        card.subscribe(code);
        // Compares only the start of the text, so whatever follows the clock digits does not
        // matter to the tests.
        EXPECT_TRUE(waitUntil([&] { return card.snapshot().statusTime.startsWith(QLatin1String(clock)); }))
            << card.snapshot().statusTime.toStdString();
        // This count is the baseline. Callers compare later counts with it, as asked for no new
        // request or asked + 1 for exactly one.
        return fake.callsOf(QStringLiteral("requestSecuRealTime")).size();
    }

    // Finds the timer by object name and gives null when the card has none of that name, so
    // callers assert on the result before using it.
    static QTimer *timerOf(ZRQuoteBriefWidget &card, const char *name)
    {
        return card.findChild<QTimer *>(QString::fromLatin1(name));
    }

    // Runs a single-shot timer's step now instead of waiting for it.
    static void fireSoon(QTimer *timer)
    {
        // A failed assertion here leaves this helper but not the calling test, which goes on to
        // its next check.
        ASSERT_TRUE(timer && timer->isActive());
        // Starting with 1 overwrites the timer's interval. A test that checks the interval must do
        // so before this call, as the 600 ms and settle checks do.
        timer->start(1);
        // A single-shot timer becomes inactive when it fires, which ends the wait. A repeating
        // timer would stay active and the wait would run out.
        EXPECT_TRUE(waitUntil([&] { return !timer->isActive(); }));
    }

    ZRFakeQuoteDataService fake;
    // Test time in milliseconds. The starting value does not matter, only the differences: two
    // shown stamps must be at least 900 apart.
    qint64 clockMs = 100000;
};

TEST_F(BriefDataProvider, CachedQuoteAtOnceThenTheReplyAndAStaleReplyDropped)
{
    const QString code = QStringLiteral("usAAPL");
    // Prices are integers scaled by power: 190000 with power 3 reads 190.000.
    fake.setQuote(code, providerQuote(code, R"({"name":"Apple","price":190000,"chgVal":1000,"power":3})"));
    // With the group quote held, the price checked next can only come from the cached quote.
    fake.requests().hold({QStringLiteral("requestGroupQuote")});
    ZRQuoteBriefWidget card(nullptr);
    card.subscribe(code);
    EXPECT_EQ(card.currentCode(), code);
    // Checked with no wait in between, so the cached quote must be on the card by the time
    // subscribe returns.
    EXPECT_EQ(card.snapshot().priceText, QStringLiteral("190.000"));

    fake.setGroupQuoteAnswer(providerGroup(code, R"({"name":"Apple","price":191500,"chgVal":2500,"power":3})"));
    ASSERT_FALSE(fake.requests().pendingIds().isEmpty());
    fake.requests().release(fake.requests().pendingIds().last());
    EXPECT_TRUE(waitUntil([&] { return card.snapshot().priceText == QStringLiteral("191.500"); }));

    // A reply asked for before a restart does not reach the new code.
    card.unsubscribe();
    card.subscribe(code);
    // Taken before the switch to the other code. Afterwards the last pending id could belong to
    // the new code's request, and the test would release the wrong one.
    const quint64 stale = fake.requests().pendingIds().last();
    card.subscribe(QStringLiteral("usMSFT"));
    // The price 999000 appears nowhere else, so a 999.000 on the card could only come from the
    // stale reply.
    fake.setGroupQuoteAnswer(providerGroup(code, R"({"name":"Apple","price":999000,"power":3})"));
    fake.requests().release(stale);
    // Replies to the group quote may arrive through the event loop. Letting it run gives the stale
    // one a chance to land, otherwise the check below could pass merely by being too early.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(card.currentCode(), QStringLiteral("usMSFT"));
    EXPECT_NE(card.snapshot().priceText, QStringLiteral("999.000"));
}

TEST_F(BriefDataProvider, ClockShownAtMostEvery900Ms)
{
    ZRTestLogClock logClock; // a reply's line is written once a second at most
    ZRTestLogCapture log;
    const QString code = QStringLiteral("hk00700");
    fake.setGroupQuoteAnswer(providerGroup(code, R"({"name":"Tencent","price":385200,"power":3})"));
    // Only the clock request is held. The group quote answers by itself, so the price appears
    // while the test decides when each time arrives.
    fake.requests().hold({QStringLiteral("requestSecuRealTime")});
    ZRQuoteBriefWidget card(nullptr);
    useClock(card);
    card.subscribe(code);
    EXPECT_TRUE(waitUntil([&] { return card.snapshot().priceText == QStringLiteral("385.200"); }));

    // Sets the time first, then answers the newest request, since the answer is read at release.
    // The quote here has no time of its own, so each push makes the card ask the server and leaves
    // a request to answer.
    const auto reply = [&](qint64 time) {
        fake.setSecuRealTimeAnswer(20261217, time);
        ASSERT_FALSE(fake.requests().pendingIds().isEmpty());
        fake.requests().release(fake.requests().pendingIds().last());
    };
    reply(100000);
    // The first stamp has no earlier one to be measured against and shows at once. Its full text
    // is kept to prove below that nothing changed.
    const QString first = card.snapshot().statusTime;
    EXPECT_TRUE(first.startsWith(QStringLiteral("10:00:00"))) << first.toStdString();

    // 300 ms after the first stamp leaves 900 - 300 = 600 ms to wait, which is the deferral
    // expected in the log and in the timer's interval.
    clockMs += 300;
    fake.postPush(QStringLiteral("qt"), {code});
    reply(100003);
    EXPECT_EQ(card.snapshot().statusTime, first);
    EXPECT_EQ(providerLogCount(log, "defer=600ms"), 1) << log.dump();
    QTimer *present = timerOf(card, "zrBriefPresentTimer");
    ASSERT_TRUE(present);
    EXPECT_TRUE(present->isActive());
    EXPECT_EQ(present->interval(), 600);

    // A third stamp during the wait joins the scheduled step.
    clockMs += 100;
    // Now 400 ms after the first stamp. The step is already scheduled, so this one neither
    // restarts the timer nor writes another deferral line; it only replaces the time to be shown.
    fake.postPush(QStringLiteral("qt"), {code});
    reply(100005);
    EXPECT_EQ(providerLogCount(log, "defer="), 1);
    // 300 + 100 + 500 brings the test clock to exactly 900 ms after the first stamp. Without this
    // the timer's step would run while the throttle still held.
    clockMs += 500;
    fireSoon(present);
    // The latest time, 10:00:05, is shown. The 10:00:03 that started the wait is skipped and does
    // not appear on its own.
    EXPECT_TRUE(card.snapshot().statusTime.startsWith(QStringLiteral("10:00:05"))) << log.dump();

    // Numbers out of range are logged and change nothing.
    const QString held = card.snapshot().statusTime;
    // One negative value, one with hour 24 and minute 60, and one with far too many digits for a
    // time of day.
    for (const qint64 bad : {qint64(-5), qint64(246000), qint64(999999999999)}) {
        // A full second is more than the 900 ms limit, so it is the bad value and not the throttle
        // that keeps the old text.
        clockMs += 1000;
        // The log clock moves as well, because reply lines are limited to one a second. Otherwise
        // the three rejections would not give three records.
        logClock.advance(1000);
        fake.postPush(QStringLiteral("qt"), {code});
        reply(bad);
        EXPECT_EQ(card.snapshot().statusTime, held);
        EXPECT_FALSE(present->isActive());
    }
    EXPECT_EQ(providerLogCount(log, "reason=not-newer"), 3);
}

// Pushed quotes that carry their time move the clock themselves: no request
// to the server follows them, and the throttle still holds.
TEST_F(BriefDataProvider, PushedQuotesMoveTheClockWithoutAskingTheServer)
{
    const QString code = QStringLiteral("hk00700");
    ZRQuoteBriefWidget card(nullptr);
    // This first group quote has no qtTime, so the 10:15:00 waited for comes from the server
    // answer set in SetUp.
    const qsizetype asked = showOnCard(card, code, R"({"name":"Tencent","price":385200,"power":3})", "10:15:00");

    const auto push = [&](const char *time) {
        const QByteArray json = QByteArrayLiteral(R"({"name":"Tencent","price":385400,"power":3,"qtDate":20261217,"qtTime":)")
                                + time + "}";
        // The push names only a topic and codes, and the card reads the quote from the service.
        // The new quote must therefore be stored before the push is posted.
        fake.setQuote(code, providerQuote(code, json.constData()));
        fake.postPush(QStringLiteral("qt"), {code});
    };
    clockMs += 1000;
    // Quote times carry milliseconds, unlike the server's answer: 101600000 is 10:16:00.000. The
    // second elapsed before it puts the stamp beyond the throttle.
    push("101600000");
    EXPECT_TRUE(card.snapshot().statusTime.startsWith(QStringLiteral("10:16:00"))) << card.snapshot().statusTime.toStdString();
    clockMs += 300;
    push("101601000");
    EXPECT_TRUE(card.snapshot().statusTime.startsWith(QStringLiteral("10:16:00")));
    QTimer *present = timerOf(card, "zrBriefPresentTimer");
    ASSERT_TRUE(present);
    EXPECT_TRUE(present->isActive());
    // 300 + 600 = 900 ms since 10:16:00 was shown, so the deferred 10:16:01 may now appear.
    clockMs += 600;
    fireSoon(present);
    EXPECT_TRUE(card.snapshot().statusTime.startsWith(QStringLiteral("10:16:01")));
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestSecuRealTime")).size(), asked);
    // An older stamp leaves the quote's time alone: the server is asked, and
    // its older answer changes nothing either.
    clockMs += 1000;
    // 10:15:00 is older than the 10:16:01 on the card. The server still answers 10:15:00 from
    // SetUp, so its reply is not newer either and the shown time stays.
    push("101500000");
    EXPECT_TRUE(card.snapshot().statusTime.startsWith(QStringLiteral("10:16:01")));
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestSecuRealTime")).size(), asked + 1);
}

// In a US extended session the push moves only the session's own time, below
// the quote: the clock follows it through the server, not the poll.
TEST_F(BriefDataProvider, ExtendedSessionPushAsksTheServerForTheClock)
{
    const QString code = QStringLiteral("usAAPL");
    // The regular quote stands at 16:00:00 on the day before, while the session's own part carries
    // 08:15:00.000 of the current day, written 81500000 without a leading zero.
    const char *closed = R"({"name":"Apple","price":190000,"power":3,"qtDate":20261216,"qtTime":160000000,)"
                         R"("prepost":{"price":190500,"qtDate":20261217,"qtTime":81500000}})";
    fake.setSecuRealTimeAnswer(20261217, 81500);
    ZRQuoteBriefWidget card(nullptr);
    const qsizetype asked = showOnCard(card, code, closed, "08:15:00");

    clockMs += 1000;
    // Only the values inside prepost differ from the first quote. The outer qtTime is the same, so
    // the quote itself offers no newer time and the server has to be asked.
    fake.setQuote(code, providerQuote(code, R"({"name":"Apple","price":190000,"power":3,"qtDate":20261216,)"
                                            R"("qtTime":160000000,"prepost":{"price":190600,"qtDate":20261217,)"
                                            R"("qtTime":81600000}})"));
    fake.setSecuRealTimeAnswer(20261217, 81600);
    fake.postPush(QStringLiteral("pqt"), {code});
    // Well before the group quote's poll, which would ask as well.
    EXPECT_TRUE(waitUntil([&] { return card.snapshot().statusTime.startsWith(QStringLiteral("08:16:00")); }, 2000))
        << card.snapshot().statusTime.toStdString();
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestSecuRealTime")).size(), asked + 1);
}

// Book pushes bring no time: they ask the server, one request at a time.
TEST_F(BriefDataProvider, BookPushesAskTheServerOnceAtATime)
{
    const QString code = QStringLiteral("hk00700");
    ZRQuoteBriefWidget card(nullptr);
    const qsizetype asked = showOnCard(
        card, code, R"({"name":"Tencent","price":385200,"power":3,"qtDate":20261217,"qtTime":101500000})", "10:15:00");

    // Held so that the first request is still unanswered when the second push arrives. An
    // immediate answer would let both pushes ask one after the other.
    fake.requests().hold({QStringLiteral("requestSecuRealTime")});
    clockMs += 1000;
    fake.postPush(QStringLiteral("ob"), {code});
    fake.postPush(QStringLiteral("bq"), {code});
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestSecuRealTime")).size(), asked + 1);
    fake.setSecuRealTimeAnswer(20261217, 101600);
    ASSERT_FALSE(fake.requests().pendingIds().isEmpty());
    // Releasing the first answer does two things before it returns: it moves the clock to 10:16:00
    // and it sends the request the second push was waiting for.
    fake.requests().release(fake.requests().pendingIds().last());
    EXPECT_TRUE(card.snapshot().statusTime.startsWith(QStringLiteral("10:16:00")))
        << card.snapshot().statusTime.toStdString();
    // The second push waited for the first answer and then asked once.
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestSecuRealTime")).size(), asked + 2);
    // The follow-up request is still held at this point and is dropped unanswered.
    fake.requests().dropAll();
}

// After a switch, the code's cached quote still holds the time it was left
// with: a book push before the first answer shows none of it.
TEST_F(BriefDataProvider, BookPushAfterASwitchShowsNoCachedStamp)
{
    ZRQuoteBriefWidget card(nullptr);
    showOnCard(card, QStringLiteral("hk00700"), R"({"name":"Tencent","price":385200,"power":3})", "10:15:00");

    const QString other = QStringLiteral("usAAPL");
    // The stamp left in the cache is 16:00:00 of the day before, a time that would be plainly out
    // of date if it appeared.
    const ZRQuoteTick left = providerQuote(other, R"({"name":"Apple","price":190000,"power":3,"qtDate":20261216,)"
                                                  R"("qtTime":160000000})");
    fake.setQuote(other, left);
    ZRQuoteLabel label; // seen before: the card knows its label at once
    label.permission = 1;
    // With the label known from the start, a missing label cannot be what keeps the time off the
    // card.
    ZRQuoteBriefLabelCache::instance().put(other, label, left.raw);
    // Both requests are held, so neither the server clock nor a fresh group quote can supply a
    // time. A stamp seen below could come only from the cached quote.
    fake.requests().hold({QStringLiteral("requestSecuRealTime"), QStringLiteral("requestGroupQuote")});
    card.subscribe(other);
    EXPECT_TRUE(card.snapshot().statusTime.isEmpty());
    clockMs += 1000;
    fake.postPush(QStringLiteral("deepob_nt"), {other});
    EXPECT_TRUE(card.snapshot().statusTime.isEmpty()) << card.snapshot().statusTime.toStdString();
    fake.requests().dropAll();
}

TEST_F(BriefDataProvider, SameMarketSwitchCarriesTheClockOtherMarketClears)
{
    const QString first = QStringLiteral("hk00700");
    const QString second = QStringLiteral("hk09988");
    // The delay flag is in the group answer but not in the cached quotes below, so a delay text
    // shows that the reply has been applied.
    fake.setGroupQuoteAnswer(providerGroup(first, R"({"name":"Tencent","price":385200,"power":3,"delay":true})"),
                             first);
    fake.setSecuRealTimeAnswer(20261217, 101500);
    // The push cache holds both quotes, as after a watch list's subscription.
    fake.setQuote(first, providerQuote(first, R"({"name":"Tencent","price":385200,"power":3})"));
    fake.setQuote(second, providerQuote(second, R"({"name":"Alibaba","price":81500,"power":3})"));
    ZRQuoteBriefWidget card(nullptr);
    card.subscribe(first);
    EXPECT_TRUE(waitUntil([&] { return !card.snapshot().delayText.isEmpty(); }, 2000));
    const QString clock = card.snapshot().statusTime;
    const QString delay = card.snapshot().delayText;
    EXPECT_FALSE(delay.isEmpty());

    // Hong Kong to Hong Kong: the stamp and delay text stay until the new
    // code's reply.
    fake.requests().hold({QStringLiteral("requestSecuRealTime"), QStringLiteral("requestGroupQuote")});
    const auto reply = [&](qint64 time) {
        fake.setSecuRealTimeAnswer(20261217, time);
        ASSERT_FALSE(fake.requests().pendingIds().isEmpty());
        fake.requests().release(fake.requests().pendingIds().last());
    };
    card.subscribe(second);
    EXPECT_EQ(card.snapshot().statusTime, clock);
    EXPECT_EQ(card.snapshot().delayText, delay);
    reply(102000);
    EXPECT_TRUE(card.snapshot().statusTime.startsWith(QStringLiteral("10:20:00")));

    // ... or until the settle step, which drops a stamp never confirmed.
    card.subscribe(first);
    EXPECT_TRUE(card.snapshot().statusTime.startsWith(QStringLiteral("10:20:00")));
    QTimer *settle = timerOf(card, "zrBriefSettleTimer");
    ASSERT_TRUE(settle);
    // Read before fireSoon, which sets the interval to 1.
    EXPECT_EQ(settle->interval(), ZRQuoteBriefDataProvider::kSettleMs);
    // The new code's clock request is still unanswered, so the settle step finds a carried stamp
    // that no reply has confirmed and clears it.
    fireSoon(settle);
    EXPECT_TRUE(card.snapshot().statusTime.isEmpty());

    // Hong Kong to US: no time at once.
    reply(102500);
    EXPECT_TRUE(card.snapshot().statusTime.startsWith(QStringLiteral("10:25:00")));
    card.subscribe(QStringLiteral("usAAPL"));
    EXPECT_TRUE(card.snapshot().statusTime.isEmpty());
    EXPECT_TRUE(card.snapshot().delayText.isEmpty());
}

TEST_F(BriefDataProvider, MarketEventsAskForTheSecurityStatus)
{
    IZRMessageDispatch::init();
    const QString code = QStringLiteral("hk00700");
    // The market and the security both say Trading, so the text cannot tell which of the two is
    // shown. The test counts requests instead.
    fake.setMarketStatus(QStringLiteral("hk"), status(QStringLiteral("Trading")));
    fake.setGroupQuoteAnswer(providerGroup(code, R"({"name":"Tencent","price":385200,"power":3})"));
    ZRQuoteBriefWidget card(nullptr);
    card.subscribe(code);
    EXPECT_TRUE(waitUntil([&] { return card.snapshot().statusText == QStringLiteral("Trading"); }, 2000))
        << card.snapshot().statusText.toStdString();
    const int asked = fake.callsOf(QStringLiteral("requestSecuStatus")).size();

    // A session change: the security's status is stale and asked again even
    // though the market's text is the same.
    fake.requests().hold({QStringLiteral("requestSecuStatus")});
    // The source argument marks this event as a session change. The same topic posted without it,
    // further down, asks only when the market's text differs from the one before.
    fake.postPush(QStringLiteral("mkt"), {QStringLiteral("hk")}, EnPushEventSrc::MarketStatus);
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestSecuStatus")).size(), asked + 1);
    EXPECT_EQ(card.snapshot().statusText, QStringLiteral("Trading")); // the market's text meanwhile
    fake.requests().dropAll();

    // Another market event asks only when the market's text changed.
    fake.postPush(QStringLiteral("mkt"), {QStringLiteral("hk")});
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestSecuStatus")).size(), asked + 1);
    fake.setMarketStatus(QStringLiteral("hk"), status(QStringLiteral("Lunch Break")));
    fake.postPush(QStringLiteral("mkt"), {QStringLiteral("hk")});
    // The count rises by one, for the change from Trading to Lunch Break. The plain event before
    // it found the text unchanged and added nothing.
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestSecuStatus")).size(), asked + 2);
    // Other markets do not concern the card.
    fake.postPush(QStringLiteral("mkt"), {QStringLiteral("us")}, EnPushEventSrc::MarketStatus);
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestSecuStatus")).size(), asked + 2);
}

TEST_F(BriefDataProvider, FailedFetchShowsTheFooterAndRetryRestarts)
{
    const QString code = QStringLiteral("hk00700");
    fake.requests().setFailing(QStringLiteral("requestGroupQuote"));
    ZRQuoteBriefWidget card(nullptr);
    card.subscribe(code);
    EXPECT_TRUE(waitUntil([&] { return card.snapshot().loadFailed; }));
    EXPECT_EQ(card.snapshot().footerText, IZRLang::tr(31046));
    // The id of the first start, kept to show that the retry subscribes anew under a larger id
    // instead of reusing the old subscription.
    const quint64 firstId = providerLastCall(fake, "subscribeQuote").subscriberId;

    fake.requests().setFailing(QStringLiteral("requestGroupQuote"), false);
    fake.setGroupQuoteAnswer(providerGroup(code, R"({"name":"Tencent","price":385200,"power":3})"));
    // Emits the card's own signal, so the restart runs through the same connection as a user's
    // retry.
    Q_EMIT card.retryRequested();
    EXPECT_GT(providerLastCall(fake, "subscribeQuote").subscriberId, firstId);
    EXPECT_TRUE(waitUntil([&] { return !card.snapshot().loadFailed; }));
    EXPECT_TRUE(card.snapshot().footerText.isEmpty());

    // An empty quote object reads "no data".
    ZRQuoteBriefWidget idle(nullptr);
    idle.subscribe(QStringLiteral("hk00001"));
    // Checked right after subscribe with no wait, while the code has neither a cached quote nor a
    // reply.
    EXPECT_EQ(idle.snapshot().footerText, IZRLang::tr(31048));
}

TEST_F(BriefDataProvider, WatchListGroupsAndActions)
{
    const QString code = QStringLiteral("usAAPL");
    fake.setGroupQuoteAnswer(
        providerGroup(code, R"({"name":"Apple","price":190000,"power":3,"first":1,"third":10101})"));
    // Declared before the card that gets its address, so it is destroyed after the card.
    HeldWatchList list;
    list.addGroup(2, QStringLiteral("US"));
    list.addGroup(9, QStringLiteral("Tech"));
    list.addGroup(10, QStringLiteral("Long"));
    ZRQuoteBriefWidget card(&list);
    card.subscribe(code);
    EXPECT_TRUE(waitUntil([&] { return card.snapshot().watchListEnabled; }));
    ASSERT_EQ(card.snapshot().groups.size(), 3);
    EXPECT_EQ(card.snapshot().groups[0].id, 2);
    // The market group is shown under the translated text, not under the name US it was added
    // with. It is recognized by its id 2.
    EXPECT_EQ(card.snapshot().groups[0].name, IZRLang::tr(31044));
    EXPECT_EQ(card.snapshot().groups[1].id, 9);
    EXPECT_FALSE(card.snapshot().inWatchList);

    // Not in the market group: it goes to the default groups; busy until done.
    Q_EMIT card.groupRequested(2);
    EXPECT_EQ(list.ops, QStringList{QStringLiteral("addToDefaultGroups")});
    EXPECT_TRUE(card.snapshot().saving);
    Q_EMIT card.groupRequested(9); // ignored while saving
    EXPECT_EQ(list.ops.size(), 1);
    // A failed change ends the saving state just as a successful one does. Without that, the card
    // would ignore every later group request.
    list.pending(false, QStringLiteral("offline"));
    EXPECT_FALSE(card.snapshot().saving);

    // In one group only: toggling it removes the code from all.
    ZRQuoteBriefMemoryWatchList &memory = list;
    bool done = false;
    // The qualified name calls the base class directly and passes by the holding override, so the
    // membership really changes and the callback runs before the call returns.
    memory.ZRQuoteBriefMemoryWatchList::toggleGroup(9, code, 10101, [&](bool ok, const QString &) { done = ok; });
    ASSERT_TRUE(done);
    EXPECT_TRUE(card.snapshot().inWatchList);
    // The code is in group 9 and nowhere else, so unticking that group means leaving the watch
    // list: the card asks for removeFromAll rather than a toggle.
    Q_EMIT card.groupRequested(9);
    EXPECT_EQ(list.ops.last(), QStringLiteral("removeFromAll"));
    // Completing a held change reports success but alters no group. The code is still in 9, which
    // is why adding 10 next makes two.
    list.pending(true, {});
    // In two groups: a plain toggle; an unknown group does nothing.
    memory.ZRQuoteBriefMemoryWatchList::toggleGroup(10, code, 10101, [](bool, const QString &) {});
    Q_EMIT card.groupRequested(9);
    EXPECT_EQ(list.ops.last(), QStringLiteral("toggleGroup:9"));
    list.pending(true, {});
    Q_EMIT card.groupRequested(77);
    // The three are addToDefaultGroups, removeFromAll and toggleGroup:9. The request for group 77
    // added no fourth and did not make the card busy.
    EXPECT_EQ(list.ops.size(), 3);
    EXPECT_FALSE(card.snapshot().saving);
    Q_EMIT card.createGroupRequested(QStringLiteral("New"));
    EXPECT_EQ(list.ops.last(), QStringLiteral("createGroupAndAdd:New"));
    list.pending(true, {});
}

TEST_F(BriefDataProvider, WithoutDelegateOnlyTheMarketGroup)
{
    struct GroupCase
    {
        const char *code;
        int groupId; // 0: no group
    };
    // Shanghai and Shenzhen codes share group 3, and an unknown prefix gives no group at all. The
    // group comes from the code alone, as no watch list was passed.
    const GroupCase cases[] = {{"hk00700", 1}, {"usAAPL", 2}, {"sh600519", 3}, {"sz000001", 3}, {"xx1", 0}};
    for (const GroupCase &c : cases) {
        SCOPED_TRACE(c.code);
        ZRQuoteBriefWidget card(nullptr);
        card.subscribe(QString::fromLatin1(c.code));
        EXPECT_FALSE(card.snapshot().watchListEnabled);
        EXPECT_FALSE(card.snapshot().inWatchList);
        ASSERT_EQ(card.snapshot().groups.size(), c.groupId > 0 ? 1 : 0);
        if (c.groupId > 0) {
            EXPECT_EQ(card.snapshot().groups[0].id, c.groupId);
            EXPECT_FALSE(card.snapshot().groups[0].checked);
        }
    }
    // The code's prefix decides the market: bj counts as cn like sh and sz, capital letters are
    // accepted, and an unknown prefix gives an empty key.
    EXPECT_EQ(marketKeyOfCode(QStringLiteral("bj430047")), QStringLiteral("cn"));
    EXPECT_EQ(marketKeyOfCode(QStringLiteral("US.X")), QStringLiteral("us"));
    EXPECT_TRUE(marketKeyOfCode(QStringLiteral("sg1")).isEmpty());
}

TEST_F(BriefDataProvider, CardPublicFace)
{
    ZRQuoteBriefWidget card(nullptr);
    EXPECT_EQ(card.objectName(), QStringLiteral("briefPanel"));
    EXPECT_TRUE(card.expanded());
    card.setExpanded(false);
    EXPECT_FALSE(card.expanded());
    EXPECT_TRUE(card.currentCode().isEmpty());
    card.subscribe(QStringLiteral("hk00700"));
    // Each start draws a new subscriber id, so the number of these calls is the number of starts.
    const int starts = fake.callsOf(QStringLiteral("generateSubscriberId")).size();
    card.subscribe(QStringLiteral("hk00700")); // same code, already started: nothing
    EXPECT_EQ(fake.callsOf(QStringLiteral("generateSubscriberId")).size(), starts);
    card.unsubscribe();
    // Unsubscribing ends the subscription but keeps the code, so the card still knows what it was
    // showing and can be subscribed to it again.
    EXPECT_EQ(card.currentCode(), QStringLiteral("hk00700"));
    EXPECT_FALSE(fake.callsOf(QStringLiteral("unsubscribeQuote")).isEmpty());
}

} // namespace
