// The brief repository against the fake quote service: topics, pushes, merges,
// the poll interval, exchange rates and the label cache.
#include "ZRUIKit/Quote/ZRQuoteBriefLabelCache.h"
#include "ZRUIKit/Quote/ZRQuoteBriefRepository.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRTimerTicks.h"

#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "common/ZRTestLogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Starts a repository on a code and checks it from two sides: the signals it sends and the calls
// the fake service recorded. Quotes reach it as replies, as pushes or directly through accept, and
// dataChanged carries the merged quote, the label and whether the label is known. Rates arrive on
// their own through forexChanged. Polls are not waited for: the tests find the running timer by
// its interval and tick it, then wait for polled or failed. Call counts taken before a step serve
// as baselines for what the step asked. The label cache is shared by the whole process and is
// emptied before each test.
QJsonObject repoJson(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The label is part of the reply and not of the quote, so a test can tell from the permission
// whether a reply's label reached the repository.
ZRGroupQuote repoGroup(const QString &code, const char *quoteJson, int permission = 1)
{
    ZRGroupQuote group;
    group.quote = ZRQuoteTick::fromJson(code, repoJson(quoteJson));
    group.label.permission = permission;
    group.label.exchange = QStringLiteral("SEHK");
    return group;
}

// A record counts once however often the fragment occurs in it.
int repoLogCount(const ZRTestLogCapture &log, const char *fragment)
{
    int count = 0;
    for (const ZRTestLogCapture::Record &record : log.records())
        count += record.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

// The repository's running timer of that interval (its poll or its forex
// timer), or null.
QTimer *repoTimerOf(const ZRQuoteBriefRepository &repo, int interval)
{
    // Returns the first active timer with that interval, so the lookup relies on the poll and
    // forex intervals being different: 15000 or 3000 ms against 300000 ms.
    for (QTimer *timer : repo.findChildren<QTimer *>())
        if (timer->isActive() && timer->interval() == interval)
            return timer;
    // Also the result when the timer exists but is stopped, so callers check for null before
    // ticking.
    return nullptr;
}

// Holds the fake service as a member, so it is there before a test creates its repository and is
// still there when that repository is destroyed.
class BriefRepository : public ::testing::Test
{
protected:
    void SetUp() override { ZRQuoteBriefLabelCache::instance().clear(); }

    // The code's quote answers every poll while every forex request fails.
    void pollsAnswerWhileRatesFail(const QString &code)
    {
        // The quote's time is the same in every poll's answer, so these reads succeed without ever
        // bringing a newer quote.
        fake.setGroupQuoteAnswer(repoGroup(code, R"({"price":1500,"power":3,"qtTime":100000})"), code);
        fake.requests().setFailing(QStringLiteral("requestForexPrice"));
    }

    // The forex requests answer the two rates a Hong Kong quote compares.
    void answerRates()
    {
        fake.setJsonAnswer(QStringLiteral("requestForexPrice"),
                           QJsonDocument::fromJson(R"([{"code":"fxHKDUSD","rate":0.128},{"code":"fxHKDCNY","rate":0.92}])")
                               .array());
    }

    // Starts the repository on the code and returns its poll timer once the
    // first read is in (null when it never comes).
    static QTimer *startedPoll(ZRQuoteBriefRepository &repo, QSignalSpy &polled, const QString &code)
    {
        // The caller must have connected the spy before this start, or the first polled signal
        // could be missed and the wait would run out.
        repo.start(code);
        // The interval is read after the first reply because a delayed quote changes it. Looking
        // for the old value would then find no timer.
        return polled.wait(2000) ? repoTimerOf(repo, repo.pollInterval()) : nullptr;
    }

    ZRFakeQuoteDataService fake;
};

TEST_F(BriefRepository, TopicsPerMarketAndRestartUnsubscribesUnderOldId)
{
    ZRQuoteBriefRepository repo;
    repo.start(QStringLiteral("usAAPL"));
    QList<ZRFakeCall> subs;
    for (const ZRFakeCall &call : fake.calls()) {
        if (call.op.startsWith(QLatin1String("subscribe")))
            subs.append(call);
    }
    // A US code takes three subscriptions, for the regular, extended and night sessions' topics,
    // all under one subscriber id.
    ASSERT_EQ(subs.size(), 3);
    const quint64 usId = subs[0].subscriberId;
    EXPECT_NE(usId, 0u);
    QStringList topics;
    for (const ZRFakeCall &call : subs) {
        EXPECT_EQ(call.subscriberId, usId);
        EXPECT_EQ(call.tag, QStringLiteral("quote.brief"));
        EXPECT_EQ(call.codes, QStringList{QStringLiteral("usAAPL")});
        topics.append(call.topic);
    }
    EXPECT_EQ(topics, (QStringList{"qt", "pqt", "qt_nt"}));

    // Forgets the first start's calls, so the list built below holds just what the restart did.
    fake.clearCalls();
    repo.start(QStringLiteral("hk00700"));
    QStringList order;
    for (const ZRFakeCall &call : fake.calls()) {
        // Each entry reads operation:topic:id. Generating an id has no topic, which leaves two
        // colons in a row in that entry.
        if (call.op.startsWith(QLatin1String("subscribe")) || call.op.startsWith(QLatin1String("unsubscribe"))
            || call.op == QLatin1String("generateSubscriberId"))
            order.append(call.op + ':' + call.topic + ':' + QString::number(call.subscriberId));
    }
    // The fake hands out consecutive ids, so the restart's id is the first one plus one.
    const QString hkId = QString::number(usId + 1);
    const QString oldId = QString::number(usId);
    // The order matters as much as the calls: all three old topics are given up under the old id
    // before a new id is drawn. A Hong Kong code then subscribes to qt alone.
    EXPECT_EQ(order, (QStringList{"unsubscribeQuote:qt:" + oldId, "unsubscribePrePostQuote:pqt:" + oldId,
                                  "unsubscribeNightQuote:qt_nt:" + oldId, "generateSubscriberId::" + hkId,
                                  "subscribeQuote:qt:" + hkId}));
}

TEST_F(BriefRepository, SidePushAnnouncesWithoutRereadingTheQuote)
{
    fake.setQuote(QStringLiteral("hk00700"), ZRQuoteTick::fromJson("hk00700", repoJson(R"({"price":1000,"power":3})")));
    ZRQuoteBriefRepository repo;
    repo.start(QStringLiteral("hk00700"));
    // Both spies are connected after the start, so the signals of the start itself do not enter
    // the counts.
    QSignalSpy data(&repo, &ZRQuoteBriefRepository::dataChanged);
    QSignalSpy pushed(&repo, &ZRQuoteBriefRepository::pushArrived);
    // A book push for the code is passed on as pushArrived. The quote is not read again, so no
    // dataChanged follows.
    ZRFakeQuoteDataService::postPush(QStringLiteral("ob"), {QStringLiteral("hk00700")});
    EXPECT_EQ(pushed.size(), 1);
    EXPECT_EQ(data.size(), 0);
    // A push for a code the repository is not on changes neither count.
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {QStringLiteral("hk00005")});
    EXPECT_EQ(pushed.size(), 1);
    // A quote push does both: it is announced and the quote is read again.
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {QStringLiteral("hk00700")});
    EXPECT_EQ(pushed.size(), 2);
    EXPECT_EQ(data.size(), 1);
}

TEST_F(BriefRepository, ReplyDuringPushOnlyFillsMissingKeys)
{
    const QString code = QStringLiteral("hk00700");
    // The two rounds differ in one thing, whether a push arrives while the reply is still out, so
    // a different price can be traced to that alone.
    for (const bool pushMeanwhile : {true, false}) {
        SCOPED_TRACE(pushMeanwhile);
        // Empties the fake's quote for the code, or the second round would start with the 2000
        // pushed in the first.
        fake.setQuote(code, std::nullopt);
        fake.requests().hold({QStringLiteral("requestGroupQuote")});
        ZRQuoteBriefRepository repo;
        repo.start(code);
        ASSERT_EQ(fake.requests().pendingIds().size(), 1);
        if (pushMeanwhile) {
            fake.setQuote(code, ZRQuoteTick::fromJson(code, repoJson(R"({"price":2000,"power":3,"qtTime":100000})")));
            ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {code});
        }
        // The reply has the same qtTime as the push, so the two cannot be ranked by time. It also
        // has a name the push lacks, to show what is filled in.
        fake.setGroupQuoteAnswer(repoGroup(code, R"({"price":1500,"power":3,"qtTime":100000,"name":"T"})"), code);
        QSignalSpy polled(&repo, &ZRQuoteBriefRepository::polled);
        QSignalSpy data(&repo, &ZRQuoteBriefRepository::dataChanged);
        fake.requests().releaseAll();
        ASSERT_TRUE(polled.wait(2000));
        const auto quote = data.last().at(0).value<ZRQuoteTick>();
        // After a push, the reply's 1500 is dropped in favour of the pushed 2000. Without one, the
        // reply's price is taken. The name arrives in both rounds because the kept quote had none.
        EXPECT_EQ(quote.raw.value("price").toInteger(), pushMeanwhile ? 2000 : 1500);
        EXPECT_EQ(quote.raw.value("name").toString(), QStringLiteral("T"));
        // The third argument says whether the label is known, which it is once the reply has been
        // merged.
        EXPECT_TRUE(data.last().at(2).toBool());
        fake.requests().answerAtOnce();
    }
}

TEST_F(BriefRepository, StaleIncomingQuotesAreIgnored)
{
    struct StaleCase
    {
        const char *incoming;
        qint64 expectedTime;
    };
    // The kept quote stands at 15:00:00. One hour back is dropped as stale, but five hours back
    // and the tiny value 99 are accepted, so being older is not enough to be ignored. An earlier
    // date is dropped even though its time of day is later.
    const StaleCase cases[] = {
        {R"({"qtDate":20260105,"qtTime":140000})", 150000},
        {R"({"qtDate":20260105,"qtTime":100000})", 100000},
        {R"({"qtDate":20260105,"qtTime":150001})", 150001},
        {R"({"qtDate":20260104,"qtTime":160000})", 150000},
        {R"({"qtDate":20260105,"qtTime":99})", 99},
    };
    // No reply may arrive here, so the repository holds exactly what the test passes to accept.
    fake.requests().hold({QStringLiteral("requestGroupQuote")});
    for (const StaleCase &c : cases) {
        SCOPED_TRACE(c.incoming);
        ZRQuoteBriefRepository repo;
        repo.start(QStringLiteral("hk00700"));
        repo.accept(repoJson(R"({"qtDate":20260105,"qtTime":150000})"));
        QSignalSpy data(&repo, &ZRQuoteBriefRepository::dataChanged);
        repo.accept(repoJson(c.incoming));
        // An expected time of 150000 stands for an ignored quote, in which case no signal is sent
        // at all. The spy was connected after the first quote, so that one is not counted.
        EXPECT_EQ(data.size(), c.expectedTime == 150000 ? 0 : 1);
        if (!data.isEmpty())
            EXPECT_EQ(data.last().at(0).value<ZRQuoteTick>().raw.value("qtTime").toInteger(), c.expectedTime);
    }
}

TEST_F(BriefRepository, UpDownCountsAllZeroKeepTheKeptCounts)
{
    fake.requests().hold({QStringLiteral("requestGroupQuote")});
    ZRQuoteBriefRepository repo;
    repo.start(QStringLiteral("hkHSI"));
    QSignalSpy data(&repo, &ZRQuoteBriefRepository::dataChanged);
    repo.accept(repoJson(R"({"raiseCnt":5,"fallCnt":3,"equalCnt":1})"));
    // All three at zero is taken as no counts, so the earlier 5, 3 and 1 stay.
    repo.accept(repoJson(R"({"raiseCnt":0,"fallCnt":0,"equalCnt":0})"));
    EXPECT_EQ(data.last().at(0).value<ZRQuoteTick>().raw.value("raiseCnt").toInt(), 5);
    // One count above zero makes the whole set valid, and the zero for raiseCnt now replaces the
    // kept 5.
    repo.accept(repoJson(R"({"raiseCnt":0,"fallCnt":2,"equalCnt":0})"));
    const QJsonObject raw = data.last().at(0).value<ZRQuoteTick>().raw;
    EXPECT_EQ(raw.value("raiseCnt").toInt(), 0);
    EXPECT_EQ(raw.value("fallCnt").toInt(), 2);
}

TEST_F(BriefRepository, DelayedQuoteSwitchesThePollInterval)
{
    ZRTestLogCapture log;
    fake.requests().hold({QStringLiteral("requestGroupQuote")});
    ZRQuoteBriefRepository repo;
    repo.start(QStringLiteral("usAAPL"));
    EXPECT_EQ(repo.pollInterval(), 15000);
    repo.accept(repoJson(R"({"delay":true})"));
    EXPECT_EQ(repo.pollInterval(), 3000);
    // Still delayed, so the interval does not change and no second line is logged. Quotes that
    // repeat the flag must not switch the poll again.
    repo.accept(repoJson(R"({"delay":true,"price":1})"));
    EXPECT_EQ(repoLogCount(log, "[brief-poll]"), 1) << log.dump();
    repo.accept(repoJson(R"({"delay":false})"));
    EXPECT_EQ(repo.pollInterval(), 15000);
    // One line for the change to 3000 and one for the change back. The start itself at 15000 wrote
    // none.
    EXPECT_EQ(repoLogCount(log, "[brief-poll]"), 2);
}

TEST_F(BriefRepository, ForexRepliesKeepOnlyRequestedPositiveRates)
{
    const QString code = QStringLiteral("hk00700");
    // Holds one rate nobody asked for and one code twice, first with a negative value. Two rates
    // must remain: 0.128, and 0.92 because the -1 is passed over and does not block the later
    // entry.
    fake.setJsonAnswer(QStringLiteral("requestForexPrice"),
                       QJsonDocument::fromJson(R"([{"code":"fxHKDUSD","rate":0.128},{"code":"fxUSDHKD","rate":7.8},
                            {"code":"fxHKDCNY","rate":-1},{"code":"fxHKDCNY","rate":0.92}])")
                           .array());
    ZRQuoteBriefRepository repo;
    QSignalSpy forex(&repo, &ZRQuoteBriefRepository::forexChanged);
    repo.start(code);
    // No wait is needed here: the forex answer arrives within start.
    ASSERT_EQ(forex.size(), 1);
    const auto rates = forex.last().at(0).value<ZRQuoteBriefForex>();
    EXPECT_EQ(rates.size(), 2);
    EXPECT_DOUBLE_EQ(rates.value("fxHKDCNY"), 0.92);
    EXPECT_EQ(fake.callsOf("requestForexPrice").last().param("codes").toStringList(),
              (QStringList{"fxHKDUSD", "fxHKDCNY"}));
    EXPECT_EQ(repo.forexInterval(), 300000);

    fake.requests().setFailing(QStringLiteral("requestForexPrice"));
    // Starting again on the same code is a full restart that asks for the rates anew.
    repo.start(code);
    ASSERT_EQ(forex.size(), 2);
    // A failure is announced too, with an empty set, and the rates from the first start are gone.
    // A listener must not keep converting with them.
    EXPECT_TRUE(forex.last().at(0).value<ZRQuoteBriefForex>().isEmpty());
    EXPECT_TRUE(repo.forex().isEmpty());
}

TEST_F(BriefRepository, RatesLostToAFailedRequestComeBackWithTheNextReadOfTheQuote)
{
    const QString code = QStringLiteral("hk00700");
    pollsAnswerWhileRatesFail(code);
    ZRQuoteBriefRepository repo;
    QSignalSpy forex(&repo, &ZRQuoteBriefRepository::forexChanged);
    QSignalSpy polled(&repo, &ZRQuoteBriefRepository::polled);
    repo.start(code);
    ASSERT_TRUE(polled.wait(2000));
    // The failed request was reported as well, so the empty rates below are the outcome of an
    // answer and not of a reply still to come.
    ASSERT_FALSE(forex.isEmpty());
    EXPECT_TRUE(repo.forex().isEmpty());

    // The servers are back: the next poll of the quote asks for the rates too.
    fake.requests().setFailing(QStringLiteral("requestForexPrice"), false);
    answerRates();
    const qsizetype asked = fake.callsOf("requestForexPrice").size();
    QTimer *poll = repoTimerOf(repo, repo.pollInterval());
    // Runs the poll's step now instead of after 15 seconds. The call also fails on a null timer,
    // which covers the lookup above.
    ASSERT_TRUE(zrtest::tickTimer(poll));
    ASSERT_TRUE(polled.wait(2000));
    // Exactly one forex request goes with this read, long before the five-minute timer would send
    // the next.
    EXPECT_EQ(fake.callsOf("requestForexPrice").size(), asked + 1);
    EXPECT_EQ(repo.forex().size(), 2);
    EXPECT_TRUE(forexReady(code, repo.forex()));

    // With the rates held, a poll asks for nothing more.
    ASSERT_TRUE(zrtest::tickTimer(poll));
    ASSERT_TRUE(polled.wait(2000));
    EXPECT_EQ(fake.callsOf("requestForexPrice").size(), asked + 1);
}

// The group quote is polled only while no push of the quote comes.
TEST_F(BriefRepository, PollWaitsWhilePushesKeepTheQuoteCurrent)
{
    const QString code = QStringLiteral("hk00700");
    fake.setGroupQuoteAnswer(repoGroup(code, R"({"price":1500,"power":3,"qtTime":100000})"), code);
    ZRQuoteBriefRepository repo;
    QSignalSpy polled(&repo, &ZRQuoteBriefRepository::polled);
    repo.start(code);
    ASSERT_TRUE(polled.wait(2000));
    QTimer *poll = nullptr;
    for (QTimer *timer : repo.findChildren<QTimer *>())
        if (timer->isActive() && timer->interval() == repo.pollInterval())
            poll = timer;
    ASSERT_TRUE(poll);
    // The read made by the start is already in this number, so the sums below count polls alone.
    const qsizetype asked = fake.callsOf("requestGroupQuote").size();

    // A push since the last due time: the poll waits for the next one.
    fake.setQuote(code, ZRQuoteTick::fromJson(code, repoJson(R"({"price":1600,"power":3,"qtTime":100001})")));
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {code});
    ASSERT_TRUE(zrtest::tickTimer(poll));
    // Checked without waiting, since no request is sent. This skipped step also uses up the push:
    // the next one asks again unless another push has come.
    EXPECT_EQ(fake.callsOf("requestGroupQuote").size(), asked);
    // None since: it asks.
    ASSERT_TRUE(zrtest::tickTimer(poll));
    ASSERT_TRUE(polled.wait(2000));
    EXPECT_EQ(fake.callsOf("requestGroupQuote").size(), asked + 1);
    // A push naming only the book, or a quote whose time stays, keeps nothing current.
    ZRFakeQuoteDataService::postPush(QStringLiteral("ob"), {code});
    ASSERT_TRUE(zrtest::tickTimer(poll));
    ASSERT_TRUE(polled.wait(2000));
    EXPECT_EQ(fake.callsOf("requestGroupQuote").size(), asked + 2);
    // The price changes but the time stays at 100001, so the push does not stand in for a read and
    // the poll still asks.
    fake.setQuote(code, ZRQuoteTick::fromJson(code, repoJson(R"({"price":1700,"power":3,"qtTime":100001})")));
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {code});
    ASSERT_TRUE(zrtest::tickTimer(poll));
    ASSERT_TRUE(polled.wait(2000));
    EXPECT_EQ(fake.callsOf("requestGroupQuote").size(), asked + 3);
}

// A read that failed is asked again at the next due time though pushes keep
// the quote current: they bring no label, and the card would go without its
// permission and session flags for as long as they come.
TEST_F(BriefRepository, AFailedReadIsAskedAgainWhilePushesFlow)
{
    const QString code = QStringLiteral("hk00700");
    fake.setGroupQuoteAnswer(repoGroup(code, R"({"price":1500,"power":3,"qtTime":100000})"), code);
    // Set before the start, so that the very first read fails and the repository has no label.
    fake.requests().setFailing(QStringLiteral("requestGroupQuote"));
    ZRQuoteBriefRepository repo;
    QSignalSpy failed(&repo, &ZRQuoteBriefRepository::failed);
    QSignalSpy polled(&repo, &ZRQuoteBriefRepository::polled);
    QSignalSpy changed(&repo, &ZRQuoteBriefRepository::dataChanged);
    repo.start(code);
    ASSERT_TRUE(failed.wait(2000));
    QTimer *poll = repoTimerOf(repo, repo.pollInterval());
    ASSERT_TRUE(poll);
    fake.requests().setFailing(QStringLiteral("requestGroupQuote"), false);

    fake.setQuote(code, ZRQuoteTick::fromJson(code, repoJson(R"({"price":1600,"power":3,"qtTime":100001})")));
    // Cleared so that the signal examined below is the one the push caused.
    changed.clear();
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {code});
    // The signal may already have arrived when the push returns. Waiting alone would then run out,
    // as wait looks for a further signal.
    ASSERT_TRUE(!changed.isEmpty() || changed.wait(2000));
    EXPECT_FALSE(changed.last().at(2).toBool()); // the push brought no label
    // The push brought a newer quote, which would normally let this poll be skipped. It asks
    // because the last read failed.
    ASSERT_TRUE(zrtest::tickTimer(poll));
    ASSERT_TRUE(polled.wait(2000));
    EXPECT_TRUE(changed.last().at(2).toBool());
    EXPECT_EQ(changed.last().at(1).value<ZRQuoteLabel>().permission, 1);
}

// Pushes that keep the quote current stand in for its reads; rates lost
// meanwhile are still asked for again at the due time, not five minutes later.
TEST_F(BriefRepository, RatesLostWhilePushesFlowAreAskedForAtTheDueTime)
{
    const QString code = QStringLiteral("hk00700");
    pollsAnswerWhileRatesFail(code);
    ZRQuoteBriefRepository repo;
    QSignalSpy polled(&repo, &ZRQuoteBriefRepository::polled);
    QTimer *poll = startedPoll(repo, polled, code);
    ASSERT_NE(poll, nullptr);
    fake.requests().setFailing(QStringLiteral("requestForexPrice"), false);
    answerRates();
    // Reads and rate requests are counted apart, because this step must raise one and not the
    // other.
    const qsizetype reads = fake.callsOf("requestGroupQuote").size();
    const qsizetype asked = fake.callsOf("requestForexPrice").size();

    fake.setQuote(code, ZRQuoteTick::fromJson(code, repoJson(R"({"price":1600,"power":3,"qtTime":100001})")));
    ZRFakeQuoteDataService::postPush(QStringLiteral("qt"), {code});
    ASSERT_TRUE(zrtest::tickTimer(poll));
    EXPECT_EQ(fake.callsOf("requestGroupQuote").size(), reads) << "the push stood in for the read";
    // The due step skips the quote's read but still looks at the rates, so one request for them is
    // sent.
    EXPECT_EQ(fake.callsOf("requestForexPrice").size(), asked + 1);
    EXPECT_TRUE(forexReady(code, repo.forex()));
}

// While the rates keep failing, the re-asks with the quote's reads come ever
// further apart: after 1, 2, 4, 8 ... reads, not with every read, up to 16
// reads, which at the usual rate of reads is still within the five-minute ask.
TEST_F(BriefRepository, RatesThatKeepFailingAreAskedForAgainEverLessOften)
{
    const QString code = QStringLiteral("hk00700");
    pollsAnswerWhileRatesFail(code);
    ZRQuoteBriefRepository repo;
    QSignalSpy polled(&repo, &ZRQuoteBriefRepository::polled);
    QTimer *poll = startedPoll(repo, polled, code);
    ASSERT_NE(poll, nullptr);
    // With the figures used here that is 16 x 15000 = 240000 ms, less than the 300000 ms of the
    // regular ask. A larger limit could make the re-asks rarer than the timer they are meant to
    // beat.
    EXPECT_LT(ZRQuoteBriefRepository::kForexRetryMaxPolls * repo.pollInterval(), repo.forexInterval());
    QList<int> askedAt;
    // Enough reads to pass the limit several times, so the list shows the gap growing and then
    // staying at 16. The read made by the start is not counted.
    for (int read = 1; read <= 64; ++read) {
        const qsizetype before = fake.callsOf("requestForexPrice").size();
        ASSERT_TRUE(zrtest::tickTimer(poll));
        ASSERT_TRUE(polled.wait(2000));
        if (fake.callsOf("requestForexPrice").size() > before)
            askedAt.append(read);
    }
    // The gaps are 1, 2, 4, 8 and then 16 each time: 1, 3, 7, 15, 31, 47, 63. Read 64 is in the
    // loop and must add nothing.
    EXPECT_EQ(askedAt, (QList<int>{1, 3, 7, 15, 31, 47, 63}));
}

// The platform away: the quote's reads fail while the five-minute asks fail
// too. Those failures do not hold back the ask with the first read that
// answers again.
TEST_F(BriefRepository, RatesAreAskedForWithTheFirstReadAfterAnOutage)
{
    const QString code = QStringLiteral("hk00700");
    fake.requests().setFailing(QStringLiteral("requestGroupQuote"));
    fake.requests().setFailing(QStringLiteral("requestForexPrice"));
    ZRQuoteBriefRepository repo;
    QSignalSpy failed(&repo, &ZRQuoteBriefRepository::failed);
    QSignalSpy polled(&repo, &ZRQuoteBriefRepository::polled);
    repo.start(code);
    ASSERT_TRUE(failed.wait(2000));
    QTimer *poll = repoTimerOf(repo, repo.pollInterval());
    QTimer *five = repoTimerOf(repo, repo.forexInterval());
    ASSERT_NE(poll, nullptr);
    ASSERT_NE(five, nullptr);
    // Eight failures of both kinds. If the failed five-minute asks lengthened the gap between
    // re-asks, the next one would be many reads away and the check at the end would fail.
    for (int round = 0; round < 8; ++round) {
        ASSERT_TRUE(zrtest::tickTimer(poll));
        ASSERT_TRUE(failed.wait(2000));
        ASSERT_TRUE(zrtest::tickTimer(five));
    }
    ASSERT_TRUE(repo.forex().isEmpty());

    fake.requests().setFailing(QStringLiteral("requestGroupQuote"), false);
    fake.requests().setFailing(QStringLiteral("requestForexPrice"), false);
    // The answer is set only now, as the reads before this point were meant to fail.
    fake.setGroupQuoteAnswer(repoGroup(code, R"({"price":1500,"power":3,"qtTime":100000})"), code);
    answerRates();
    const qsizetype asked = fake.callsOf("requestForexPrice").size();
    ASSERT_TRUE(zrtest::tickTimer(poll));
    ASSERT_TRUE(polled.wait(2000));
    // The first read that succeeds brings the rates with it, with no further reads in between.
    EXPECT_EQ(fake.callsOf("requestForexPrice").size(), asked + 1);
    EXPECT_TRUE(forexReady(code, repo.forex()));
}

// Two asks in flight (the five-minute one and a re-ask): only the newer's
// answer counts, whichever comes last.
TEST_F(BriefRepository, AnOlderForexAnswerAfterANewerOneIsIgnored)
{
    const QString code = QStringLiteral("hk00700");
    fake.requests().hold({QStringLiteral("requestForexPrice")});
    ZRQuoteBriefRepository repo;
    QSignalSpy forex(&repo, &ZRQuoteBriefRepository::forexChanged);
    repo.start(code);
    QTimer *five = repoTimerOf(repo, repo.forexInterval());
    // The start's request is still held, so this second ask is in flight together with it.
    ASSERT_TRUE(zrtest::tickTimer(five));
    const QList<quint64> pending = fake.requests().pendingIds();
    ASSERT_EQ(pending.size(), 2);
    answerRates();
    // Ids are listed in the order of the requests, so the last is the newer. It is answered first
    // to put the two replies in the wrong order.
    fake.requests().release(pending.last());
    ASSERT_EQ(forex.size(), 1);
    EXPECT_TRUE(forexReady(code, repo.forex()));
    // The older request is answered with a failure. If that counted, it would clear the rates just
    // received and send a second signal.
    fake.requests().release(pending.first(), false);
    EXPECT_EQ(forex.size(), 1) << "the older answer changes nothing";
    EXPECT_TRUE(forexReady(code, repo.forex()));
}

TEST_F(BriefRepository, LateForexReplyAfterRestartIsDropped)
{
    fake.requests().hold({QStringLiteral("requestForexPrice")});
    ZRQuoteBriefRepository repo;
    QSignalSpy forex(&repo, &ZRQuoteBriefRepository::forexChanged);
    repo.start(QStringLiteral("hk00700"));
    repo.start(QStringLiteral("hk00700"));
    ASSERT_EQ(fake.requests().pendingIds().size(), 2);
    // This request belongs to the first start. Both starts used the same code, so the code cannot
    // tell the replies apart and the reply must be matched to its start.
    fake.requests().release(fake.requests().pendingIds().first());
    EXPECT_EQ(forex.size(), 0);
    fake.requests().releaseAll();
    EXPECT_EQ(forex.size(), 1);
}

TEST_F(BriefRepository, FailedStartAndFailedFetch)
{
    ZRQuoteBriefRepository repo;
    QSignalSpy failed(&repo, &ZRQuoteBriefRepository::failed);
    // An empty code is refused before anything is sent: failed arrives within the call and no
    // subscriber id is drawn.
    repo.start(QString());
    EXPECT_EQ(failed.size(), 1);
    EXPECT_FALSE(repo.isStarted());
    EXPECT_TRUE(fake.callsOf("generateSubscriberId").isEmpty());

    fake.requests().setFailing(QStringLiteral("requestGroupQuote"));
    repo.start(QStringLiteral("hk00700"));
    ASSERT_TRUE(failed.wait(2000));
    // A failed fetch, unlike a refused start, leaves the repository running, so its later polls
    // and pushes can still bring the quote.
    EXPECT_TRUE(repo.isStarted());
}

TEST_F(BriefRepository, LabelCacheEvictsOldestAndLoginClearsIt)
{
    ZRQuoteBriefLabelCache &cache = ZRQuoteBriefLabelCache::instance();
    ZRQuoteLabel label;
    label.permission = 3;
    // The loop runs one past the capacity: the numbers 0 to kCapacity make one entry more than
    // fits, so the first, hk00000, has to go.
    for (int i = 0; i <= ZRQuoteBriefLabelCache::kCapacity; ++i)
        cache.put(QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0')), label,
                  repoJson(R"({"third":101,"price":5,"secType":"ST"})"));
    EXPECT_EQ(cache.size(), ZRQuoteBriefLabelCache::kCapacity);
    EXPECT_FALSE(cache.lookup(QStringLiteral("hk00000")));
    const auto kept = cache.lookup(QStringLiteral("hk00001"));
    ASSERT_TRUE(kept);
    // The seed keeps fields that describe the security and leaves out the price, which would be
    // out of date when the entry is used later.
    EXPECT_EQ(kept->seed, repoJson(R"({"third":101,"secType":"ST"})"));
    // After hk00000, this code is the oldest. Being used and put again moves it to the young end,
    // so the new hk99999 pushes out hk00002 instead.
    cache.put(QStringLiteral("hk00001"), label, repoJson(R"({"third":101})"));
    cache.put(QStringLiteral("hk99999"), label, {});
    EXPECT_TRUE(cache.lookup(QStringLiteral("hk00001")));
    EXPECT_FALSE(cache.lookup(QStringLiteral("hk00002")));

    // A repository seeded from the cache reports the label as known.
    fake.requests().hold({QStringLiteral("requestGroupQuote")});
    {
        ZRQuoteBriefRepository repo;
        QSignalSpy data(&repo, &ZRQuoteBriefRepository::dataChanged);
        // The quote holds a price and nothing else, so the 101 found below under third can only
        // come from the cached seed.
        fake.setQuote(QStringLiteral("hk00001"), ZRQuoteTick::fromJson("hk00001", repoJson(R"({"price":5})")));
        repo.start(QStringLiteral("hk00001"));
        // One signal within start, while the group quote is held. It already reports the label as
        // known, with the permission 3 put into the cache.
        ASSERT_EQ(data.size(), 1);
        EXPECT_TRUE(data.last().at(2).toBool());
        EXPECT_EQ(data.last().at(1).value<ZRQuoteLabel>().permission, 3);
        EXPECT_EQ(data.last().at(0).value<ZRQuoteTick>().raw.value("third").toInt(), 101);

        // Messages 6 and 2 clear it; a reply to a fetch sent before does not refill it.
        for (const ZRMsgId id : {kZRMsg_LoginReady, kZRMsg_Logout}) {
            // Filled again in each round, so that the second message has an entry to clear too.
            cache.put(QStringLiteral("hk00001"), label, {});
            // Sent synchronously, so the cache has been cleared by the time the size is read.
            IZRMessageDispatch::sendSync(id, std::make_shared<ZRMessageBody>());
            EXPECT_EQ(cache.size(), 0);
        }
        fake.setGroupQuoteAnswer(repoGroup(QStringLiteral("hk00001"), R"({"price":6})"));
        QSignalSpy polled(&repo, &ZRQuoteBriefRepository::polled);
        // This fetch was sent before the two messages. Its reply still reaches the repository,
        // which sends polled, but its label must not go into the cache of the next login.
        fake.requests().releaseAll();
        ASSERT_TRUE(polled.wait(2000));
        EXPECT_EQ(cache.size(), 0);
    }
    fake.requests().answerAtOnce();
}

} // namespace
