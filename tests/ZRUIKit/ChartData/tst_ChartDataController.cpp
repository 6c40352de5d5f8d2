/*
 * Runs the chart's data controller against a fake quote service that holds series and records the
 * calls made to it. A push carries a topic and codes but no bars: the controller reads the series
 * from the service's cache, converts it to bars and announces them as initial, updated or cleared.
 * Tests therefore change the held series first and push afterwards. Spies are created before
 * subscribing when the first read matters, and after it when only later signals should count.
 */
#include "ZRUIKit/Chart/ZRChartDataController.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString kHk = QStringLiteral("hk00700");

// Daily bars from 20240101 on, one per day, closing at 100 + i (raw).
QList<ZRKlineItem> klineItems(int from, int count)
{
    // Content depends on the index alone, so two lists that share indexes hold the same items
    // there. The merge and paging tests use this for overlapping series.
    QList<ZRKlineItem> items;
    for (int i = from; i < from + count; ++i) {
        ZRKlineItem item;
        // Months of 28 days keep the sum simple and the times rising: index 30 gives 20240203.
        // From index 336 on the month part passes 12, but the order, which merging goes by, still
        // holds.
        item.time = 20240000 + 100 * (1 + i / 28) + 1 + i % 28;
        // Raw prices are whole numbers and the power of the series is their count of decimals:
        // 1019 with power 3 becomes 1.019.
        item.open = item.close = item.high = item.low = 1000 + i;
        item.vol = 10;
        items.append(item);
    }
    return items;
}

ZRKlineData klineSeries(const QString &code, ZRKlineType type, ZRAdjustType adjust, const QList<ZRKlineItem> &items,
                        int power)
{
    ZRKlineData data;
    data.code = code;
    data.type = type;
    data.adjust = adjust;
    data.list = items;
    data.power = power;
    return data;
}

class ChartDataControllerTest : public ::testing::Test
{
protected:
    // The dispatcher has to stand before a controller is created or a push is posted. Controllers
    // local to a test are gone again before TearDown() takes it away.
    void SetUp() override { IZRMessageDispatch::init(); }
    void TearDown() override { IZRMessageDispatch::unInit(); }

    // Replaces what the service holds without telling anyone; the controller notices at its next
    // read.
    void setDaily(const QList<ZRKlineItem> &items, int power = 3, const QString &code = kHk)
    {
        fake.setKline(klineSeries(code, ZRKlineType::Day, ZRAdjustType::Forward, items, power));
    }
    // An empty list is a push for every code, not for none.
    static void pushDay(const QStringList &codes = {kHk}) { ZRFakeQuoteDataService::postPush(QStringLiteral("day"), codes); }

    ZRFakeQuoteDataService fake;
};

struct Spies
{
    // Has to be declared after its controller, so that the spies go first.
    explicit Spies(ZRChartDataController &c)
        : initial(&c, &ZRChartDataController::initialBars)
        , updated(&c, &ZRChartDataController::updatedBars)
        , cleared(&c, &ZRChartDataController::barsCleared)
    {
    }
    // Checking this for 0 also rules out a signal of an unexpected kind.
    int total() const { return int(initial.size() + updated.size() + cleared.size()); }
    QSignalSpy initial;
    QSignalSpy updated;
    QSignalSpy cleared;
};

} // namespace

TEST_F(ChartDataControllerTest, SubscribesUnderItsOwnTaggedIdAndReadsTheHeldSeriesAtOnce)
{
    setDaily(klineItems(0, 20));
    ZRChartDataController controller;
    Spies spies(controller);
    // The first read happens inside this call, so the signal is already there without a push.
    controller.subscribe(kHk, ZRKlineType::Day, ZRAdjustType::Forward);

    const QList<ZRFakeCall> subs = fake.callsOf(QStringLiteral("subscribeKline"));
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs[0].tag, QStringLiteral("ZRChartDataController:kline"));
    EXPECT_EQ(subs[0].topic, QStringLiteral("day"));
    EXPECT_EQ(subs[0].codes, QStringList{kHk});
    // A series the service already holds is announced to nobody new.
    ASSERT_EQ(spies.initial.size(), 1);
    // The signal carries the bars and then the power.
    EXPECT_EQ(spies.initial[0][0].value<QList<ZRQuoteBar>>().size(), 20);
    EXPECT_EQ(spies.initial[0][1].toInt(), 3);
    EXPECT_DOUBLE_EQ(controller.bars().constLast().close, 1.019);

    // The same series again and an empty code change nothing.
    controller.subscribe(kHk, ZRKlineType::Day, ZRAdjustType::Forward);
    // An empty code is turned away before anything changes, so the old subscription stays along
    // with its code.
    controller.subscribe({}, ZRKlineType::Week, ZRAdjustType::None);
    EXPECT_EQ(fake.callsOf(QStringLiteral("subscribeKline")).size(), 1);
    EXPECT_EQ(controller.code(), kHk);
}

TEST_F(ChartDataControllerTest, ReadsTheCacheOnlyForItsOwnSeries)
{
    ZRChartDataController controller;
    // The cache is still empty here, so the controller starts without bars.
    controller.subscribe(kHk, ZRKlineType::Day, ZRAdjustType::Forward);
    Spies spies(controller);
    setDaily(klineItems(0, 10));
    // Counting reads from here shows that foreign pushes are dropped before the cache is touched,
    // not merely that they cause no signal.
    const int reads = fake.cacheReads(QStringLiteral("getKline"));

    ZRFakeQuoteDataService::postPush(QStringLiteral("min5"), {kHk});
    // Topics are compared with their case: Day is not day.
    ZRFakeQuoteDataService::postPush(QStringLiteral("Day"), {kHk});
    pushDay({QStringLiteral("hk00005"), QStringLiteral("usAAPL")});
    EXPECT_EQ(fake.cacheReads(QStringLiteral("getKline")), reads);
    EXPECT_EQ(spies.total(), 0);

    // An empty codes list names every code.
    pushDay({});
    EXPECT_EQ(spies.initial.size(), 1);
    EXPECT_EQ(controller.power(), 3);
}

TEST_F(ChartDataControllerTest, MergesTheNewestBarsAndRebuildsAfterMoreThanFive)
{
    ZRChartDataController controller;
    setDaily(klineItems(0, 10));
    controller.subscribe(kHk, ZRKlineType::Day, ZRAdjustType::Forward);
    Spies spies(controller);

    // Same time replaces the last bar.
    QList<ZRKlineItem> items = klineItems(0, 10);
    items.last().close = 5000;
    setDaily(items);
    pushDay();
    ASSERT_EQ(spies.updated.size(), 1);
    // The second argument is the number of bars put in front of the old first one, 0 for changes
    // at the newest end.
    EXPECT_EQ(spies.updated[0][1].toInt(), 0);
    EXPECT_EQ(controller.bars().size(), 10);
    EXPECT_DOUBLE_EQ(controller.bars().constLast().close, 5.0);

    // Three new items between two reads: all three merge, in order, in one signal.
    items = klineItems(0, 13);
    // Pushes may be missed, so a read can find several new bars at once and has to take over all
    // of them, not just the last.
    setDaily(items);
    pushDay();
    ASSERT_EQ(spies.updated.size(), 2);
    ASSERT_EQ(controller.bars().size(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(controller.bars()[i].time, items[i].time) << i;

    // Exactly five more still merge; six more rebuild.
    setDaily(klineItems(0, 18));
    // From 13 bars to 18 is five more, which still arrives as an update.
    pushDay();
    EXPECT_EQ(spies.updated.size(), 3);
    EXPECT_EQ(spies.initial.size(), 0);
    setDaily(klineItems(0, 24));
    // From 18 to 24 is six more, so the list is replaced and announced as initial bars.
    pushDay();
    EXPECT_EQ(spies.initial.size(), 1);
    EXPECT_EQ(controller.bars().size(), 24);

    // A newest item older than the last bar changes nothing.
    setDaily(klineItems(0, 20));
    pushDay();
    // Three updates and one rebuild; the older series added nothing. Its newest item has index 19,
    // while the last bar shown has index 23.
    EXPECT_EQ(spies.total(), 4);
    EXPECT_EQ(controller.bars().size(), 24);
}

TEST_F(ChartDataControllerTest, AnnouncesAnEmptyCacheOnceUntilBarsComeBack)
{
    ZRChartDataController controller;
    Spies spies(controller);
    controller.subscribe(kHk, ZRKlineType::Day, ZRAdjustType::Forward);
    // The subscription has already read the empty cache, so this is the second empty read and must
    // stay silent.
    pushDay();
    EXPECT_EQ(spies.cleared.size(), 1);

    setDaily(klineItems(0, 3));
    // Bars coming back arm the signal again, which is why the next empty read is announced.
    pushDay();
    EXPECT_EQ(spies.initial.size(), 1);
    fake.removeKline({kHk, ZRKlineType::Day, ZRAdjustType::Forward});
    pushDay();
    pushDay();
    // One more for the two pushes after the removal, again one signal for a run of empty reads.
    EXPECT_EQ(spies.cleared.size(), 2);
    // The bars shown stay.
    EXPECT_EQ(controller.bars().size(), 3);
}

TEST_F(ChartDataControllerTest, TakesThePowerFromCacheControllerQuoteOrMarket)
{
    // The power of the series wins, then that of the quote, then a default of the market: 3 for
    // hk, sh and sz, 4 for us. Zero and below count as none, so -2 falls through to the quote's 1.
    // Without any power the raw prices cannot be converted and no bars appear.
    const struct
    {
        const char *code;
        int seriesPower;
        int quotePower;
        int expected;  // 0: no signal
    } cases[] = {
        {"hk00700", 2, 5, 2}, {"hk00700", 0, 5, 5}, {"hk00700", 0, 0, 3}, {"usAAPL", 0, 0, 4},
        {"sh600000", 0, 0, 3}, {"SZ000001", 0, 0, 3}, {"bj830799", 0, 0, 0}, {"jp7203", 0, 0, 0},
        {"jp7203", -2, 1, 1},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        // Each case gets a service of its own in place of the fixture's, which is why the
        // fixture's is set as the instance again after the loop.
        ZRFakeQuoteDataService local;
        local.setKline(klineSeries(code, ZRKlineType::Day, ZRAdjustType::Forward, klineItems(0, 4), c.seriesPower));
        if (c.quotePower > 0) {
            ZRQuoteTick quote;
            quote.power = c.quotePower;
            local.setQuote(code, quote);
        }
        ZRChartDataController controller;
        Spies spies(controller);
        controller.subscribe(code, ZRKlineType::Day, ZRAdjustType::Forward);
        if (c.expected == 0) {
            // Not even a cleared signal: the cache does hold a series, it just cannot be
            // converted.
            EXPECT_EQ(spies.total(), 0) << c.code;
            EXPECT_TRUE(controller.bars().isEmpty()) << c.code;
            continue;
        }
        ASSERT_EQ(spies.initial.size(), 1) << c.code;
        EXPECT_EQ(spies.initial[0][1].toInt(), c.expected) << c.code;
    }

    // Once bars stand, the controller's own power carries a powerless cache.
    IZRQuoteDataService::setInstance(&fake);
    ZRChartDataController controller;
    // This code has no market default and no quote, so after the first read the power of 2 can
    // only come from the controller itself.
    setDaily(klineItems(0, 4), 2, QStringLiteral("jp7203"));
    controller.subscribe(QStringLiteral("jp7203"), ZRKlineType::Day, ZRAdjustType::Forward);
    Spies spies(controller);
    setDaily(klineItems(0, 5), 0, QStringLiteral("jp7203"));
    ZRFakeQuoteDataService::postPush(QStringLiteral("day"), {QStringLiteral("jp7203")});
    // An update, not a rebuild: the fifth bar is converted with the power kept from before.
    EXPECT_EQ(spies.updated.size(), 1);
    EXPECT_EQ(controller.power(), 2);
}

TEST_F(ChartDataControllerTest, PagesOlderBarsOncePerFirstBar)
{
    setDaily(klineItems(300, 50));
    ZRChartDataController controller;
    controller.subscribe(kHk, ZRKlineType::Day, ZRAdjustType::Forward);
    Spies spies(controller);
    const qint64 first = controller.bars().constFirst().time;

    // Held requests stay open until released, which lets the second call below meet one that is
    // still under way.
    fake.requests().hold({QStringLiteral("requestKline")});
    controller.requestOlder();
    controller.requestOlder();
    QList<ZRFakeCall> asked = fake.callsOf(QStringLiteral("requestKline"));
    ASSERT_EQ(asked.size(), 1);
    // The time of the first bar shown is where the page has to end, so older bars are asked for
    // from there.
    EXPECT_EQ(asked[0].param(QStringLiteral("time")).toLongLong(), first);
    EXPECT_EQ(asked[0].param(QStringLiteral("count")).toInt(), 300);
    EXPECT_EQ(asked[0].param(QStringLiteral("type")).toString(), QStringLiteral("day"));
    EXPECT_EQ(asked[0].param(QStringLiteral("adjust")).toInt(), int(ZRAdjustType::Forward));
    EXPECT_FALSE(asked[0].param(QStringLiteral("force")).toBool());

    // 300 bars whose newest 10 overlap the shown ones: 290 go in front.
    fake.setKlineAnswer(klineSeries(kHk, ZRKlineType::Day, ZRAdjustType::Forward, klineItems(10, 300), 3));
    // The page holds indexes 10 to 309 and the chart 300 to 349. The shared ones, 300 to 309, are
    // dropped, leaving 290 in front and 340 in total.
    ASSERT_TRUE(fake.requests().release(asked[0].requestId));
    ASSERT_EQ(spies.updated.size(), 1);
    EXPECT_EQ(spies.updated[0][1].toInt(), 290);
    EXPECT_EQ(controller.bars().size(), 340);
    // The old first bar moved back by the number the signal reported, which is what a listener
    // needs to keep its view in place.
    EXPECT_EQ(controller.bars()[290].time, first);

    // The new first bar is asked for once; an answer that adds nothing ends there.
    fake.setKlineAnswer(klineSeries(kHk, ZRKlineType::Day, ZRAdjustType::Forward, klineItems(10, 5), 3));
    controller.requestOlder();
    asked = fake.callsOf(QStringLiteral("requestKline"));
    ASSERT_EQ(asked.size(), 2);
    // Indexes 10 to 14 hold nothing older than the first bar, which is now index 10, so no signal
    // follows.
    ASSERT_TRUE(fake.requests().release(asked[1].requestId));
    // The first bar is unchanged and was answered for, so there is no third request. Otherwise
    // reaching the start of the history would ask for ever.
    controller.requestOlder();
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestKline")).size(), 2);
    EXPECT_EQ(spies.updated.size(), 1);
}

TEST_F(ChartDataControllerTest, AFailedPageIsAskedAgainAndALateOneChangesNothing)
{
    setDaily(klineItems(300, 20));
    // On the heap, so that it can be destroyed below while a request is open.
    auto controller = std::make_unique<ZRChartDataController>();
    controller->subscribe(kHk, ZRKlineType::Day, ZRAdjustType::Forward);
    fake.requests().hold({QStringLiteral("requestKline")});

    controller->requestOlder();
    // False makes the request fail. A failure must not mark the first bar as done, or one lost
    // answer would end the paging.
    ASSERT_TRUE(fake.requests().release(fake.requests().pendingIds().constFirst(), false));
    controller->requestOlder();
    EXPECT_EQ(fake.callsOf(QStringLiteral("requestKline")).size(), 2);

    // A page for another code only frees the way.
    fake.setKlineAnswer(klineSeries(QStringLiteral("hk00005"), ZRKlineType::Day, ZRAdjustType::Forward,
                                    klineItems(0, 300), 3));
    // The bars of the other code are ignored, though their times would fit in front of the ones
    // shown.
    ASSERT_TRUE(fake.requests().release(fake.requests().pendingIds().constFirst()));
    EXPECT_EQ(controller->bars().size(), 20);

    // A page answering a period that was left, or a controller that is gone, changes nothing.
    fake.setKlineAnswer(klineSeries(kHk, ZRKlineType::Day, ZRAdjustType::Forward, klineItems(0, 300), 3));
    fake.removeKline({kHk, ZRKlineType::Day, ZRAdjustType::Forward});
    setDaily(klineItems(300, 30));
    controller->setPeriod(ZRKlineType::Week);
    // Leaving the period and returning reads the series again and forgets the paging done so far,
    // so the next call asks once more.
    controller->setPeriod(ZRKlineType::Day);
    controller->requestOlder();
    const QList<quint64> pending = fake.requests().pendingIds();
    ASSERT_EQ(pending.size(), 1);
    controller->setPeriod(ZRKlineType::Week);
    // Created after the switch, so that only what the late page causes is counted.
    Spies spies(*controller);
    ASSERT_TRUE(fake.requests().release(pending.constFirst()));
    EXPECT_EQ(spies.total(), 0);

    controller->setPeriod(ZRKlineType::Day);
    controller->requestOlder();
    QPointer<ZRChartDataController> watch(controller.get());
    // Destroyed with a request open; the request itself stays with the service.
    controller.reset();
    ASSERT_EQ(fake.requests().pendingIds().size(), 1);
    // Delivering the answer must not reach into the destroyed controller.
    EXPECT_TRUE(fake.requests().release(fake.requests().pendingIds().constFirst()));
    EXPECT_TRUE(watch.isNull());
}

TEST_F(ChartDataControllerTest, SwitchesPeriodAndAdjustmentUnderTheSameId)
{
    setDaily(klineItems(0, 10), 0);
    fake.setKline(klineSeries(kHk, ZRKlineType::Week, ZRAdjustType::Forward, klineItems(0, 4), 2));
    fake.setKline(klineSeries(kHk, ZRKlineType::Week, ZRAdjustType::None, klineItems(0, 6), 0));
    ZRChartDataController controller;
    controller.subscribe(kHk, ZRKlineType::Day, ZRAdjustType::Forward);
    // Taken before the switches, to check that they keep to this one id.
    const quint64 id = controller.subscriberId();
    ASSERT_NE(id, 0u);
    Spies spies(controller);

    controller.setPeriod(ZRKlineType::Week);
    ASSERT_EQ(spies.initial.size(), 1);
    EXPECT_EQ(controller.bars().size(), 4);
    EXPECT_EQ(spies.initial[0][1].toInt(), 2);

    // The cached series of the new adjustment shows at once: HK, power 0, no quote: 3.
    controller.setAdjust(ZRAdjustType::None);
    ASSERT_EQ(spies.initial.size(), 2);
    // The 2 of the series before is not carried over a switch: this series has none, so the
    // market's 3 applies.
    EXPECT_EQ(spies.initial[1][1].toInt(), 3);
    EXPECT_EQ(controller.bars().size(), 6);

    for (const ZRFakeCall &c : fake.calls()) {
        // Leaving out the first letter matches both subscribeKline and unsubscribeKline.
        if (c.op.contains(QStringLiteral("ubscribeKline")))
            EXPECT_EQ(c.subscriberId, id) << c.op.toStdString();
    }
    const QList<ZRFakeCall> subs = fake.callsOf(QStringLiteral("subscribeKline"));
    const QList<ZRFakeCall> unsubs = fake.callsOf(QStringLiteral("unsubscribeKline"));
    // One for the start and one for each of the two switches, each switch first giving up the
    // series before it.
    ASSERT_EQ(subs.size(), 3);
    ASSERT_EQ(unsubs.size(), 2);
    EXPECT_EQ(unsubs[0].topic, QStringLiteral("day"));
    EXPECT_EQ(subs[2].topic, QStringLiteral("week"));
    EXPECT_EQ(subs[2].param(QStringLiteral("adjust")).toInt(), int(ZRAdjustType::None));

    controller.unsubscribe();
    // The id ends with the subscription, 0 meaning none.
    EXPECT_EQ(controller.subscriberId(), 0u);
    EXPECT_EQ(fake.callsOf(QStringLiteral("unsubscribeKline")).size(), 3);

    // No power anywhere: no bars from the cache of the new adjustment.
    ZRChartDataController other;
    const QString code = QStringLiteral("jp7203");
    // Held with power 0 under a code without a market default, so the switch finds a series it
    // cannot convert.
    fake.setKline(klineSeries(code, ZRKlineType::Day, ZRAdjustType::Backward, klineItems(0, 6), 0));
    other.subscribe(code, ZRKlineType::Day, ZRAdjustType::Forward);
    Spies otherSpies(other);
    other.setAdjust(ZRAdjustType::Backward);
    EXPECT_EQ(otherSpies.initial.size(), 0);
    EXPECT_TRUE(other.bars().isEmpty());
}

TEST_F(ChartDataControllerTest, BadBarsAndPowersStayBounded)
{
    QList<ZRKlineItem> items = klineItems(0, 3);
    // A time below zero in the middle of the list and a close at the limit of 64 bits; neither may
    // cost a bar.
    items[1].time = -5;
    items[2].close = std::numeric_limits<qint64>::max();
    // Ten to the power of 400 is beyond a double, so a power used unchecked would not give finite
    // prices. The negative one counts as missing and falls back to the market's.
    for (const int power : {400, -5, 2147483647}) {
        ZRFakeQuoteDataService local;
        local.setKline(klineSeries(kHk, ZRKlineType::Day, ZRAdjustType::Forward, items, power));
        ZRChartDataController controller;
        controller.subscribe(kHk, ZRKlineType::Day, ZRAdjustType::Forward);
        EXPECT_EQ(controller.bars().size(), 3) << power;
        // Paging and a repeated read have no expected result here; they only have to get through
        // with these bars in place.
        controller.requestOlder();
        ZRFakeQuoteDataService::postPush(QStringLiteral("day"), {kHk});
    }
}
