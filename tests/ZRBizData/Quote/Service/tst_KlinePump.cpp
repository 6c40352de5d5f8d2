// The K-line fetch pump end to end: the platform's K-line endpoint and push
// service over real sockets, the disk cache in a folder of the test's own.
#include "QuoteServiceFixture.h"

#include "ZRBizData/Quote/Kline/ZRKlinePlan.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"
#include "ZRCore/Config/IZRConfig.h"
#include "common/ZRTestLogCapture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kCode = QStringLiteral("hk00700");
const QByteArray kKlinePath = "/market/v1/kline";
constexpr int kPower = 3; // the platform's price scale

// Minute bars ending at `last` ms since the epoch, one minute apart.
QList<ZRKlineItem> minuteBars(qint64 last, int count)
{
    // Counting down puts the oldest bar first: with count 20 the first entry has i = 19 and lies
    // 19 minutes before last, and the final one has i = 0 and falls on last itself. The cast keeps
    // the product in 64 bits. A count of 0 gives an empty list, which writeDiskFile cannot take.
    QList<ZRKlineItem> list;
    for (int i = count - 1; i >= 0; --i)
        list.append(ZRKlineItem{last - qint64(i) * 60000, 1000, 1001 + i, 1002 + i, 999, 10 + i, 10000 + i});
    return list;
}

} // namespace

// Tests drive one series through a real service: put a file on disk or not, subscribe, push a
// quote or let the fallback timer run, then compare the requests the server received, the bars in
// memory and the file on disk. Answers queued with enqueueKline are used up first; after that the
// base fixture's market service answers K-line requests by itself, at scale kPower.
class KlinePumpTest : public QuoteServiceTest
{
protected:
    void SetUp() override
    {
        QuoteServiceTest::SetUp();
        ASSERT_TRUE(configDir.isValid());
        // Replaces the service the base fixture has just made, which was constructed before this
        // test's settings were in place.
        restart(600000);
    }

    void TearDown() override
    {
        // Destroying the service can still write changed bars, so it goes first, while the
        // configuration is loaded and before the base class empties the cache folder. The base
        // resets the pointer again, which does nothing on an empty unique_ptr.
        service.reset();
        IZRConfig::unInit();
        QuoteServiceTest::TearDown();
    }

    // A new service reading these settings (a long fallback interval keeps
    // timers out of tests that do not wait for them).
    void restart(int fallbackMs, int minIntervalMs = 0)
    {
        // The old service goes before its configuration does, and its destructor may save changed
        // bars to the cache folder. A test that needs a certain file on disk therefore writes it
        // after calling restart.
        service.reset();
        IZRConfig::unInit();
        ASSERT_TRUE(IZRConfig::init(configDir.path().toStdString()));
        IZRConfig::setInt("quote", "kline_fallback_interval_ms", fallbackMs);
        IZRConfig::setInt("quote", "kline_quote_min_interval_ms", minIntervalMs);
        // Made last, once both intervals are set. It starts logged out, so a subscription on it
        // fetches nothing until the test calls logIn.
        service = std::make_unique<ZRQuoteDataService>();
    }

    // The store the service makes, on the same folder.
    ZRKlineDiskStore store() const
    {
        // The environment key and base address come from the same configuration the service runs
        // on, so filePathFor here names the very file the service reads and writes.
        const ZRServerConfig &config = ZRServerConfig::instance();
        return ZRKlineDiskStore(cacheFolder(), QString(), QString::fromLatin1(config.envKey()),
                                QString::fromStdString(config.marketApiBaseUrl()));
    }

    // Puts a cache file in place, saved `ageSec` ago.
    void writeDiskFile(ZRKlineType type, const QList<ZRKlineItem> &bars, qint64 ageSec)
    {
        const ZRServerConfig &config = ZRServerConfig::instance();
        // The last two fields claim the whole span of the bars, so the file looks like a full
        // refresh made ageSec ago. The list must not be empty, because its first and last bars are
        // read here.
        const ZRKlineFileHeader header{QString::fromLatin1(config.envKey()),
                                       QString::fromStdString(config.marketApiBaseUrl()),
                                       kCode, type, ZRAdjustType::None, kPower,
                                       QDateTime::currentSecsSinceEpoch() - ageSec, bars.first().time,
                                       bars.last().time};
        const QString path = store().filePathFor(kCode, type, ZRAdjustType::None);
        // A failing ASSERT in a helper leaves just the helper, not the test that called it. The
        // test then goes on without the file and fails at its own checks.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(zrEncodeKlineFile(header, bars)), zrEncodeKlineFile(header, bars).size());
    }

    // Reads and decodes the file anew on each call, so it shows what has been written and not what
    // the service holds in memory. It is empty when the file cannot be opened; tests that use ->
    // on the result straight away count on the file being there.
    std::optional<ZRKlineFileContents> diskFile(ZRKlineType type) const
    {
        QFile file(store().filePathFor(kCode, type, ZRAdjustType::None));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return zrDecodeKlineFile(file.readAll());
    }

    // The "params" of every K-line request the platform received, queued
    // answers included.
    QList<QJsonObject> klineRequests() const
    {
        // A request is listed once it has arrived, even while its answer is delayed or held back.
        // That lets a test wait for a poll that is still running and act in the middle of it.
        QList<QJsonObject> out;
        for (const ZRTestHttpRequest &r : server.requests()) {
            if (r.path == kKlinePath)
                out.append(QJsonDocument::fromJson(r.body).object().value(QStringLiteral("params")).toObject());
        }
        return out;
    }

    // Source 1 marks the K-line announcements, whereas a pushed quote is announced under topic qt
    // with source 0. The count runs over everything recorded since events was last cleared, so a
    // test either clears it or takes a starting count. The stock code is not compared, which is
    // enough while a test uses kCode alone.
    int klineAnnouncements(const QString &topic) const
    {
        int n = 0;
        for (const QJsonObject &e : events) {
            if (e.value(QStringLiteral("topic")).toString() == topic && e.value(QStringLiteral("eventSrc")).toInt() == 1)
                ++n;
        }
        return n;
    }

    // A K-line answer of the platform's form with bars at these times.
    static QByteArray klineReply(const QList<qint64> &times, int power)
    {
        // These bars differ in nothing but their time, so tests recognise a queued answer by its
        // timestamps. The raw numbers stay the same for any power; the scale is told by the power
        // field alone.
        QJsonArray data;
        for (qint64 t : times) {
            data.append(QJsonObject{{QStringLiteral("time"), t}, {QStringLiteral("open"), 1},
                                    {QStringLiteral("close"), 2}, {QStringLiteral("high"), 3},
                                    {QStringLiteral("low"), 1}, {QStringLiteral("vol"), 5},
                                    {QStringLiteral("turnover"), 10}});
        }
        const QJsonObject result{{QStringLiteral("power"), power}, {QStringLiteral("total"), data.size()},
                                 {QStringLiteral("data"), data}};
        return QJsonDocument(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                         {QStringLiteral("id"), 1},
                                         {QStringLiteral("result"), result}})
            .toJson(QJsonDocument::Compact);
    }

    // After an answer at another price scale: the whole series at the
    // bucket's own scale in memory and on disk, without the foreign bar.
    void expectReloadedAtItsScale(qint64 foreign, const ZRTestLogCapture &log)
    {
        // Waits for the size and not for an announcement, because the bucket may already hold a
        // few bars from disk and have announced them. 500 bars are there only after the full fetch
        // has been answered.
        std::optional<ZRKlineData> bars;
        ASSERT_TRUE(waitFor([&] {
            bars = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
            return bars && bars->list.size() == 500;
        }, kWaitMs));
        EXPECT_EQ(bars->power, kPower);
        const auto file = diskFile(ZRKlineType::Min1);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->header.power, kPower);
        for (const ZRKlineItem &bar : bars->list + file->bars)
            ASSERT_NE(bar.time, foreign) << "a bar of the other scale was kept";
        // The logged change from 3 to 4 is kPower to kPower + 1, so a caller must have queued its
        // foreign answer at exactly that scale.
        EXPECT_TRUE(log.contains("price scale changed code=hk00700 ktype=3 adjust=0 power=3 -> 4")) << log.dump();
    }

    // The platform's next K-line answer: bars at these times, after a delay.
    void enqueueKline(const QList<qint64> &times, int delayMs = 0, int power = kPower, bool held = false)
    {
        // The reply is queued for the K-line path alone, so requests to other endpoints do not use
        // it up. With delayMs it goes out by itself after that time; with held it stays back until
        // the test calls server.releaseHeld().
        ZRTestHttpReply reply;
        reply.body = klineReply(times, power);
        reply.headers = {{"Content-Type", "application/json"}};
        reply.delayMs = delayMs;
        reply.held = held;
        server.enqueue(reply, kKlinePath);
    }

    // Lives as long as the test object, so the configuration can be loaded from the same folder by
    // several restarts. The folder is removed by the destructor, after TearDown has released the
    // configuration.
    QTemporaryDir configDir;
};

TEST_F(KlinePumpTest, FirstSubscriptionFetchesTheWholeSeriesAndAReopenReadsItFromDisk)
{
    logIn();
    ZRTestLogCapture log;
    const quint64 id = service->generateSubscriberId();
    // Taken before the subscription, so the save time written to the file can be no earlier than
    // this second.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    service->subscribeKline(id, kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min1"), 1, {kCode}));
    // With no file there is nothing to extend, so the plan asks for the whole 500 bars and reports
    // an age of 0. The pollNum of 10 is the size of the later polls, not of this fetch.
    EXPECT_TRUE(log.contains("[kline-cache] plan code=hk00700 ktype=3 adjust=0 fromDisk=false ageSec=0 pollNum=10 "
                             "kind=2 num=500"))
        << log.dump();

    const QList<QJsonObject> requests = klineRequests();
    // Exactly one request: no quote is pushed and the fallback timer is ten minutes away, so
    // nothing but the first load can have asked.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value(QStringLiteral("num")).toInt(), 500);
    EXPECT_EQ(requests[0].value(QStringLiteral("time")).toInteger(), 0);
    EXPECT_EQ(requests[0].value(QStringLiteral("ktype")).toString(), QStringLiteral("min1"));
    const auto cached = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    ASSERT_TRUE(cached.has_value());
    ASSERT_EQ(cached->list.size(), 500);

    // Written at once, marked as a full refresh of the span it covers.
    const auto file = diskFile(ZRKlineType::Min1);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->bars.size(), 500);
    EXPECT_EQ(file->header.power, kPower);
    EXPECT_GE(file->header.savedAtSec, before);
    EXPECT_EQ(file->header.fullFromTime, cached->list.first().time);
    EXPECT_EQ(file->header.fullToTime, cached->list.last().time);
    EXPECT_TRUE(log.contains("[kline-cache] flushed code=hk00700 ktype=3 adjust=0 full=true bars=500")) << log.dump();

    // A new service has the bars the moment it subscribes.
    restart(600000);
    logIn();
    // The bars in memory went away with the old service. What getKline returns right after
    // subscribing, with no wait in between, can therefore only come from the file. Clearing events
    // makes the later wait depend on the new service's announcement.
    events.clear();
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    const auto reopened = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(reopened->list.size(), 500);
    EXPECT_TRUE(log.contains("[kline-cache] hit code=hk00700 ktype=3 adjust=0 bars=500 power=3")) << log.dump();
    EXPECT_TRUE(log.contains("[kline-cache] plan code=hk00700 ktype=3 adjust=0 fromDisk=true")) << log.dump();
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min1"), 1, {kCode}));
}

TEST_F(KlinePumpTest, FirstLoadFollowsTheAgeOfTheDiskCopy)
{
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    struct Case
    {
        const char *name;
        // Seconds since the file was saved. Together with the age of the last bar it decides
        // whether the load keeps the disk bars, fetches what is missing or fetches everything.
        qint64 ageSec;
        qint64 lastBarAgoMs;
        int kind;
        int num;
    };
    // The day-old case has a last bar just one minute old and is still fetched in full, so there
    // the age of the save decides and not the missing bars. In the first case the extra half
    // minute keeps the distance clear of a whole minute, so a few seconds of delay do not turn 30
    // missing bars into 31.
    const Case cases[] = {
        // Saved an hour ago, last bar 30 minutes old: the 30 missing bars and the poll's 10.
        {"gap", 3600, 30 * 60000 + 30000, ZRKlinePlan::Gap, 40},
        {"a day old", 86400, 60000, ZRKlinePlan::Full, 500},
        {"current", 60, 0, ZRKlinePlan::Keep, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart(600000);
        logIn();
        // Requests and announcements of the previous case would otherwise count towards this one
        // and satisfy its waits too early.
        server.clearRequests();
        events.clear();
        const QList<ZRKlineItem> onDisk = minuteBars(nowMs - c.lastBarAgoMs, 20);
        writeDiskFile(ZRKlineType::Min1, onDisk, c.ageSec);
        ZRTestLogCapture log;
        service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);

        // The disk bars are there at once, and announced.
        const auto seeded = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
        ASSERT_TRUE(seeded.has_value());
        EXPECT_EQ(seeded->list.size(), onDisk.size());
        // The age is counted in whole seconds, and the clock may tick over between writing the
        // file and planning the load. For the first case both 3600 and 3601 are therefore
        // accepted.
        EXPECT_TRUE(log.contains(fmt::format("fromDisk=true ageSec={} pollNum=10 kind={} num={}", c.ageSec, c.kind,
                                             c.num)) ||
                    log.contains(fmt::format("fromDisk=true ageSec={} pollNum=10 kind={} num={}", c.ageSec + 1, c.kind,
                                             c.num)))
            << log.dump();
        ASSERT_TRUE(waitAnnounced(QStringLiteral("min1"), 1, {kCode}));
        // With the disk copy kept there is no answer to wait for. settle runs the posts queued so
        // far, so that a fetch begun by one of them would have had its chance to start.
        if (c.kind == ZRKlinePlan::Keep) {
            settle();
            EXPECT_TRUE(klineRequests().isEmpty());
            continue;
        }
        // The first announcement is for the disk bars and the second for the fetched ones, so two
        // mean that the answer has been taken in.
        ASSERT_TRUE(waitFor([&] { return klineAnnouncements(QStringLiteral("min1")) >= 2; }, kWaitMs));
        const QList<QJsonObject> requests = klineRequests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].value(QStringLiteral("num")).toInt(), c.num);
    }
}

TEST_F(KlinePumpTest, PushesDuringAPollMakeExactlyOneMorePoll)
{
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    writeDiskFile(ZRKlineType::Min1, minuteBars(nowMs, 20), 60); // current: polling starts at once
    logIn();
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    // A quote sent before the push service holds this subscription would not reach the service, so
    // the test waits for it before pushing.
    ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("qt"), kCode); }, kWaitMs));
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min1"), 1, {kCode}));
    ASSERT_TRUE(klineRequests().isEmpty());

    // The first push starts a poll whose answer takes a while.
    enqueueKline({nowMs + 60000}, 5000);
    push.pushObject(QStringLiteral("qt"), kCode, ZRTestPushServer::demoQuote(kCode, 1));
    // The later pushes must find a poll in flight. Once the request has arrived, its answer is
    // still held back for the rest of the five seconds.
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() == 1; }, kWaitMs));
    EXPECT_EQ(klineRequests()[0].value(QStringLiteral("num")).toInt(), 10);

    // More pushes while it runs.
    const int before = klineAnnouncements(QStringLiteral("min1"));
    for (int step = 2; step <= 4; ++step)
        push.pushObject(QStringLiteral("qt"), kCode, ZRTestPushServer::demoQuote(kCode, step));
    // The starting count was read while the slow answer was outstanding. One of the two further
    // announcements belongs to that answer and the other to the follow-up poll.
    ASSERT_TRUE(waitFor([&] { return klineAnnouncements(QStringLiteral("min1")) >= before + 2; }, kWaitMs));
    settle();
    const QList<QJsonObject> requests = klineRequests();
    // Four quotes were pushed in all: the first made one request, and the three that came during
    // it were folded into a single one, giving 2 and not 4.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].value(QStringLiteral("num")).toInt(), 10);
    const auto bars = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    ASSERT_TRUE(bars.has_value());
    EXPECT_EQ(bars->list.last().time, nowMs + 60000) << "the slow answer's bar was merged";
}

TEST_F(KlinePumpTest, WithoutPushesTheFallbackTimerPolls)
{
    // A 50 ms fallback is what drives this test, as no quote is pushed. The timer keeps running
    // during the waits, so the number of requests is checked as a minimum.
    restart(50);
    logIn();
    // A current one-bar file lets the load keep the disk copy. Without it the first request would
    // be a full fetch, and the check that each request asks for two bars would fail.
    writeDiskFile(ZRKlineType::Day, {ZRKlineItem{QDateTime::currentMSecsSinceEpoch(), 1, 2, 3, 1, 5, 10}}, 60);
    ZRTestLogCapture log;
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Day}, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() >= 2; }, kWaitMs));
    for (const QJsonObject &r : klineRequests())
        EXPECT_EQ(r.value(QStringLiteral("num")).toInt(), 2) << "day bars poll two";
    EXPECT_TRUE(log.contains("[kline-fetch] code=hk00700 ktype=0 adjust=0 num=2")) << log.dump();
}

TEST_F(KlinePumpTest, AFailedFullFetchIsRetriedThreeTimesThenPollingStarts)
{
    restart(50);
    logIn();
    // Four failures are the first attempt and its three retries. The fifth request is no longer a
    // full fetch but a normal poll of 10 bars, so the series goes on without its history.
    market.failNext(kKlinePath, ZRTestMarketService::Failure::RpcError, 500, QStringLiteral("down"), 4);
    ZRTestLogCapture log;
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min5}, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() >= 5; }, kWaitMs));
    const QList<QJsonObject> requests = klineRequests();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(requests[i].value(QStringLiteral("num")).toInt(), 500) << i;
    EXPECT_EQ(requests[4].value(QStringLiteral("num")).toInt(), 10);
    EXPECT_TRUE(log.contains("Kline full fetch retry exhausted code=hk00700 ktype=4")) << log.dump();
    // No full series ever arrived, and polled bars stay in memory until a flush, so there is still
    // no file.
    EXPECT_FALSE(diskFile(ZRKlineType::Min5).has_value());
}

TEST_F(KlinePumpTest, TheLastSubscriberLeavingWritesTheSeriesAtOnce)
{
    restart(50);
    logIn();
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    const QList<ZRKlineItem> onDisk = minuteBars(nowMs, 20);
    writeDiskFile(ZRKlineType::Min1, onDisk, 60);
    // Read back from the file, because writeDiskFile works out the time by itself. It is compared
    // with the save time after the flush.
    const qint64 savedAt = diskFile(ZRKlineType::Min1)->header.savedAtSec;
    const quint64 first = service->generateSubscriberId();
    const quint64 second = service->generateSubscriberId();
    service->subscribeKline(first, kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    {
        // This capture lives in its own block, so it covers the second subscription alone and not
        // the records of the first or of later polls.
        ZRTestLogCapture log;
        service->subscribeKline(second, kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
        EXPECT_TRUE(log.records().empty()) << "a second subscriber plans nothing: " << log.dump();
    }

    // A poll brings a newer bar; it stays in memory until a flush.
    enqueueKline({nowMs + 60000});
    ASSERT_TRUE(waitFor([&] {
        const auto bars = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
        return bars && bars->list.last().time == nowMs + 60000;
    }, kWaitMs));
    // The file still has its 20 bars although memory has the newer one: a poll by itself does not
    // write.
    EXPECT_EQ(diskFile(ZRKlineType::Min1)->bars.size(), onDisk.size());

    service->unsubscribeKline(first, kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    // One subscriber is left, so the series stays in memory and nothing is written yet. The write
    // comes with the second unsubscribe, inside the call, as the file is read right after it
    // without waiting.
    EXPECT_EQ(diskFile(ZRKlineType::Min1)->bars.size(), onDisk.size());
    ZRTestLogCapture log;
    service->unsubscribeKline(second, kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    EXPECT_TRUE(log.contains("[kline-cache] flushed code=hk00700 ktype=3 adjust=0 full=false")) << log.dump();
    EXPECT_FALSE(log.contains("[kline-cache] hit")) << "reading the stored bars to merge into is no cache hit";
    const auto file = diskFile(ZRKlineType::Min1);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->bars.last().time, nowMs + 60000);
    // A poll covers just the newest bars, so the flush merges them but keeps the old save time.
    // Otherwise a series that is merely polled would look freshly loaded, and the next
    // subscription would not refresh it in full when due.
    EXPECT_EQ(file->header.savedAtSec, savedAt) << "only a full refresh renews the age";
    EXPECT_FALSE(service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None).has_value());
    EXPECT_TRUE(log.contains("[kline-fetch] quote unsub for kline code=hk00700")) << log.dump();
}

TEST_F(KlinePumpTest, ACacheThatCannotBeWrittenIsSaidOnceAndNotWrittenAgain)
{
    // A plain file where the cache's folder belongs: not even root can write below it.
    const QString blocked = cacheFolder() + QStringLiteral("/kline");
    // Runs on early returns from a failed ASSERT too. The fixture's own cleanup removes a folder,
    // not a plain file, so a blocker left behind would stop later tests from saving.
    const auto unblock = qScopeGuard([&] { QFile::remove(blocked); });
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    restart(50);
    logIn();
    ZRTestLogCapture log;
    const quint64 id = service->generateSubscriberId();
    service->subscribeKline(id, kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min1"), 1, {kCode}));
    // A poll brings a newer bar, and the last subscriber leaving would write it at once.
    const qint64 last = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None)->list.last().time;
    // The first load brings bars at the market service's own times, so the new bar is placed one
    // minute after the last of them. That makes it recognisable and leaves something unsaved for
    // the last unsubscribe.
    enqueueKline({last + 60000});
    ASSERT_TRUE(waitFor([&] {
        const auto bars = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
        return bars && bars->list.last().time == last + 60000;
    }, kWaitMs));
    service->unsubscribeKline(id, kCode, {ZRKlineType::Min1}, ZRAdjustType::None);

    std::vector<std::string> warnings;
    for (const ZRTestLogCapture::Record &record : log.records()) {
        if (record.level == zr::kZRLogWarning && record.text.find("[kline-cache]") != std::string::npos)
            warnings.push_back(record.text);
    }
    // Two moments call for a write: the full load and the last unsubscribe. The single warning
    // shows that the first failure turns saving off, while the bars in memory were served as
    // usual.
    ASSERT_EQ(warnings.size(), 1u) << log.dump();
    EXPECT_NE(warnings[0].find("[kline-cache] cache dir not writable, no fallback, saves are off: "), std::string::npos)
        << warnings[0];
    EXPECT_TRUE(QFileInfo(blocked).isFile());
}

TEST_F(KlinePumpTest, ClearingTheDiskCacheRemovesItsFiles)
{
    writeDiskFile(ZRKlineType::Day, {ZRKlineItem{QDateTime::currentMSecsSinceEpoch(), 1, 2, 3, 1, 5, 10}}, 60);
    ZRTestLogCapture log;
    // No subscription has been made on this service, so the call has to set up the store by itself
    // before it can remove the file.
    service->clearKlineDiskCache();
    EXPECT_FALSE(diskFile(ZRKlineType::Day).has_value());
    EXPECT_TRUE(log.contains("[kline-cache] cleared root=")) << log.dump();
    EXPECT_FALSE(log.contains("clear requested by user but failed"));
}

TEST_F(KlinePumpTest, ALateAnswerOfAnEarlierSubscriptionChangesNothing)
{
    logIn();
    // The first subscription's full fetch answers late with a bar of its own.
    enqueueKline({202612161200}, 1500);
    const quint64 id = service->generateSubscriberId();
    service->subscribeKline(id, kCode, {ZRKlineType::Min5}, ZRAdjustType::None);
    // The queued late reply goes to whichever K-line request comes first. Waiting for this one to
    // arrive ties the reply to the first subscription; otherwise the second might get it.
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() == 1; }, kWaitMs));
    service->unsubscribeKline(id, kCode, {ZRKlineType::Min5}, ZRAdjustType::None);

    // Subscribed again: its own fetch is answered first.
    service->subscribeKline(id, kCode, {ZRKlineType::Min5}, ZRAdjustType::None);
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min5"), 1, {kCode}));
    // An empty queue and two requests confirm that the late reply was given to the first request
    // and that the second was answered by the market service.
    ASSERT_TRUE(waitFor([&] { return server.queuedCount() == 0 && klineRequests().size() == 2; }, kWaitMs));
    const auto current = service->getKline(kCode, ZRKlineType::Min5, ZRAdjustType::None);
    ASSERT_TRUE(current.has_value());
    ASSERT_EQ(current->list.size(), 500);

    // The earlier answer arrives and is dropped.
    bool later = false;
    ZRTestHttpReply marker;
    // The late reply is due 1500 ms after its request, and this one 2500 ms after a request made
    // later still. Once the marker has come back, the late reply has been sent as well, so
    // checking the series afterwards means something.
    marker.delayMs = 2500;
    marker.body = "{}";
    server.enqueue(marker, "/market/v1/secu/updown");
    // The callback ignores the result, because the marker body is an empty object and serves just
    // as a clock.
    service->requestUpDown(kCode, [&](bool, int, int, int) { later = true; });
    ASSERT_TRUE(waitFor([&] { return later; }, kWaitMs));
    settle();
    const auto after = service->getKline(kCode, ZRKlineType::Min5, ZRAdjustType::None);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->list.size(), 500);
    EXPECT_EQ(diskFile(ZRKlineType::Min5)->bars.size(), 500);
}

TEST_F(KlinePumpTest, AThrottledSeriesWaitsForItsInterval)
{
    // Both intervals are ten minutes, so the fallback timer stays out of the way and a second poll
    // within the test could only come from a push.
    restart(600000, 600000);
    writeDiskFile(ZRKlineType::Min1, minuteBars(QDateTime::currentMSecsSinceEpoch(), 20), 60);
    logIn();
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("qt"), kCode); }, kWaitMs));

    push.pushObject(QStringLiteral("qt"), kCode, ZRTestPushServer::demoQuote(kCode, 1));
    // No poll has run yet, so the first quote may start one at once. The two announcements are the
    // disk bars and that poll's answer.
    ASSERT_TRUE(waitFor([&] { return klineAnnouncements(QStringLiteral("min1")) >= 2; }, kWaitMs));
    ASSERT_EQ(klineRequests().size(), 1);

    // Within the interval a push polls nothing.
    ZRTestLogCapture log;
    const int pushes = int(events.size());
    push.pushObject(QStringLiteral("qt"), kCode, ZRTestPushServer::demoQuote(kCode, 2));
    // That no poll was made can be judged only after the quote has been handled. Its own
    // announcement proves that, and looking from the remembered index onward keeps the first
    // quote's event from passing for it.
    ASSERT_TRUE(waitFor([&] {
        for (qsizetype i = pushes; i < events.size(); ++i) {
            if (events[i].value(QStringLiteral("topic")).toString() == QStringLiteral("qt")
                && events[i].value(QStringLiteral("eventSrc")).toInt() == 0)
                return true;
        }
        return false;
    }, kWaitMs));
    settle();
    EXPECT_EQ(klineRequests().size(), 1);
    EXPECT_FALSE(log.contains("trigger=push")) << log.dump();
}

TEST_F(KlinePumpTest, AReconnectPollsEverySeries)
{
    writeDiskFile(ZRKlineType::Min1, minuteBars(QDateTime::currentMSecsSinceEpoch(), 20), 60);
    logIn();
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    // The disk copy is current, so the subscription itself fetches nothing and the first request
    // counted below is the reconnect's.
    ASSERT_TRUE(klineRequests().isEmpty());
    ZRTestLogCapture log;
    service->reconnect();
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() == 1; }, kWaitMs));
    EXPECT_TRUE(log.contains("[kline-fetch] trigger=reconnect keys=1")) << log.dump();
    EXPECT_EQ(klineRequests()[0].value(QStringLiteral("num")).toInt(), 10);

    // The bucket the reconnect emptied is filled from disk again, not by the poll alone.
    ASSERT_TRUE(waitFor([&] { return klineAnnouncements(QStringLiteral("min1")) >= 3; }, kWaitMs));
    const auto bars = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    ASSERT_TRUE(bars.has_value());
    // The poll alone would bring 10 bars, so 20 or more mean that the stored ones came back too.
    // The log capture began after the subscription, which makes the plan line below the
    // reconnect's own.
    EXPECT_GE(bars->list.size(), 20);
    EXPECT_TRUE(log.contains("[kline-cache] plan code=hk00700 ktype=3 adjust=0 fromDisk=true")) << log.dump();
}

TEST_F(KlinePumpTest, ALogOutWritesTheSeriesStopsPollingAndALogInLoadsItAgain)
{
    constexpr int kFallbackMs = 100;
    restart(kFallbackMs);
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    writeDiskFile(ZRKlineType::Min1, minuteBars(nowMs, 20), 60);
    logIn();
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);

    // A poll brings a newer bar that is still only in memory.
    enqueueKline({nowMs + 60000});
    ASSERT_TRUE(waitFor([&] {
        const auto bars = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
        return bars && bars->list.last().time == nowMs + 60000;
    }, kWaitMs));
    // The count is read and not assumed to be 21, since further polls at 100 ms may have added the
    // market service's bars as well.
    const qsizetype barCount = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None)->list.size();
    ASSERT_EQ(diskFile(ZRKlineType::Min1)->bars.size(), 20);

    service->onLogout();
    // Read without waiting, so onLogout must have written the series before it returned. The write
    // has to come before the bucket is emptied, or the polled bar would be lost.
    const auto file = diskFile(ZRKlineType::Min1);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->bars.size(), barCount);
    EXPECT_EQ(file->bars.last().time, nowMs + 60000);

    // Logged out: no poll over many fallback intervals.
    server.clearRequests();
    // This wait is meant to run out: ten intervals of 100 ms, one second in all, without a
    // request. Requests received before were cleared, so a poll already sent at the logout does
    // not count.
    EXPECT_FALSE(waitFor([&] { return !klineRequests().isEmpty(); }, 10 * kFallbackMs));
    EXPECT_FALSE(service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None).has_value());

    // Logged in again: the whole series is back, from disk, and polled.
    ZRTestLogCapture log;
    events.clear();
    logIn();
    ASSERT_TRUE(waitFor([&] { return !klineRequests().isEmpty(); }, kWaitMs));
    const auto bars = service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    ASSERT_TRUE(bars.has_value());
    EXPECT_GE(bars->list.size(), barCount);
    EXPECT_TRUE(log.contains("[kline-cache] plan code=hk00700 ktype=3 adjust=0 fromDisk=true")) << log.dump();
    EXPECT_TRUE(log.contains("[kline-fetch] trigger=reconnect keys=1 reload=1")) << log.dump();
}

TEST_F(KlinePumpTest, RequestedBarsReachTheDiskOnlyThroughAnExistingStore)
{
    for (const bool storeMade : {false, true}) {
        SCOPED_TRACE(storeMade);
        // restart destroys the previous round's service, which may write its bars. The cache is
        // therefore cleared after it and not before, so each round starts with an empty folder.
        restart(600000);
        clearKlineCache();
        if (storeMade)
            service->clearKlineDiskCache(); // makes the store, as a subscription would
        // A stored series gives the power the requested bars lack.
        writeDiskFile(ZRKlineType::Day, {ZRKlineItem{19900102, 1, 2, 3, 1, 5, 10}}, 60);
        bool done = false;
        // Nothing is subscribed here, so the answer is the sole source of new bars. The flag takes
        // the value of ok, and a failed request would let the wait below time out.
        service->requestKline(kCode, QStringLiteral("Day"), 0, 20, [&](bool ok, const ZRKlineData &) { done = ok; },
                              false, ZRAdjustType::None);
        ASSERT_TRUE(waitFor([&] { return done; }, kWaitMs));
        service.reset(); // writes what changed
        const auto file = diskFile(ZRKlineType::Day);
        ASSERT_TRUE(file.has_value());
        // With a store the 20 requested bars are merged with the stored one, making 21. Without a
        // store the file keeps its single bar, since a mere request does not set one up.
        EXPECT_EQ(file->bars.size(), storeMade ? 21 : 1);
    }
}

TEST_F(KlinePumpTest, PushesDuringTheFirstLoadFetchNothing)
{
    logIn();
    // The first load's reply waits for the test, however slow the machine.
    enqueueKline({202612161200, 202612161201}, 0, kPower, true);
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("qt"), kCode); }, kWaitMs));
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() == 1; }, kWaitMs));

    push.pushObject(QStringLiteral("qt"), kCode, ZRTestPushServer::demoQuote(kCode, 1));
    // The quote's announcement shows that the service has handled the push while the load was
    // still open. Without this wait the single request below could just mean that the push had not
    // arrived.
    ASSERT_TRUE(waitFor([&] { return announced(QStringLiteral("qt"), 0, {kCode}); }, kWaitMs));
    settle();
    EXPECT_EQ(klineRequests().size(), 1);
    server.releaseHeld();

    // Once loaded, the next push polls.
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min1"), 1, {kCode}));
    // Two bars are those of the held reply, so the load was completed by that answer and no second
    // fetch took its place.
    EXPECT_EQ(service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None)->list.size(), 2);
    push.pushObject(QStringLiteral("qt"), kCode, ZRTestPushServer::demoQuote(kCode, 2));
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() == 2; }, kWaitMs));
    EXPECT_EQ(klineRequests()[1].value(QStringLiteral("num")).toInt(), 10);
}

TEST_F(KlinePumpTest, ASeriesSubscribedWhileLoggedOutLoadsWithTheLogin)
{
    constexpr int kFallbackMs = 100;
    restart(kFallbackMs);
    // Subscribed before any login, so the service has to remember the series and load it later
    // without being asked again.
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);

    // Logged out: nothing is fetched, nor polled over many fallback intervals.
    EXPECT_FALSE(waitFor([&] { return !klineRequests().isEmpty(); }, 10 * kFallbackMs));
    EXPECT_FALSE(service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None).has_value());

    // The login loads the whole series with its headers, then polls it.
    logIn({{QStringLiteral("X-session"), QStringLiteral("s-7")}});
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min1"), 1, {kCode}));
    // The first request is the full load and the second a poll. The 100 ms fallback supplies the
    // poll, as no quote is pushed.
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() >= 2; }, kWaitMs));
    const QList<QJsonObject> requests = klineRequests();
    EXPECT_EQ(requests[0].value(QStringLiteral("num")).toInt(), 500);
    EXPECT_EQ(requests[1].value(QStringLiteral("num")).toInt(), 10);
    // The header is checked on each K-line request received, so one sent before the login, without
    // the new session value, would show up here.
    for (const ZRTestHttpRequest &r : server.requests()) {
        if (r.path == kKlinePath) {
            EXPECT_EQ(r.header("X-session"), "s-7");
        }
    }
    EXPECT_EQ(service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None)->list.size(), 500);
}

// A chart that asks for bars as soon as the next login's headers are in
// fills the series' bucket before the channel is back: the series loads and
// is polled all the same.
TEST_F(KlinePumpTest, ABucketFilledBetweenLogOutAndReconnectionStillLoadsAndPolls)
{
    constexpr int kFallbackMs = 100;
    restart(kFallbackMs);
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    writeDiskFile(ZRKlineType::Min1, minuteBars(nowMs, 20), 60);
    logIn();
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return !klineRequests().isEmpty(); }, kWaitMs));

    service->onLogout();
    ASSERT_FALSE(service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None).has_value());
    const QMap<QString, QString> headers{{QStringLiteral("X-session"), QStringLiteral("s-2")}};
    // Headers without onLogin: requests can be made for the new session while the push channel is
    // not back yet. This is the gap the test is about.
    service->setRequestHeaders(headers);
    enqueueKline({nowMs + 60000});
    bool answered = false;
    service->requestKline(kCode, QStringLiteral("min1"), 0, 10, [&](bool ok, const ZRKlineData &) { answered = ok; },
                          false, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return answered; }, kWaitMs));
    // The bucket now exists with the requested bar in it. A login that took an existing bucket for
    // a loaded series would leave out the load and the polling, which the checks below would
    // notice.
    ASSERT_TRUE(service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None).has_value());

    ZRTestLogCapture log;
    server.clearRequests();
    logIn(headers);
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() >= 2; }, kWaitMs)) << log.dump();
    // The logout may have rewritten the file, but a flush without a full refresh keeps the save
    // time, so the copy still counts as about a minute old and no request for 500 bars is due.
    for (const QJsonObject &r : klineRequests())
        EXPECT_EQ(r.value(QStringLiteral("num")).toInt(), 10) << "the disk copy is current: polls only";
    EXPECT_TRUE(log.contains("[kline-fetch] trigger=reconnect keys=1 reload=1")) << log.dump();
    EXPECT_TRUE(log.contains("[kline-cache] plan code=hk00700 ktype=3 adjust=0 fromDisk=true")) << log.dump();
    EXPECT_GE(service->getKline(kCode, ZRKlineType::Min1, ZRAdjustType::None)->list.size(), 20);
}

// Gap and poll answers at another price scale are not mixed into the
// series: the whole series is fetched again at the new scale.
TEST_F(KlinePumpTest, BarsOfAnotherPriceScaleReloadTheWholeSeries)
{
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    struct Case
    {
        const char *name;
        qint64 ageSec;
        qint64 lastBarAgoMs;
        // The size of the request that receives the foreign answer: 30 missing bars plus 10 for
        // the gap, 10 for the poll. It also tells the two cases apart further down.
        int firstNum;
    };
    const Case cases[] = {
        {"gap", 3600, 30 * 60000 + 30000, 40},
        {"poll", 60, 0, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart(600000);
        logIn();
        server.clearRequests();
        writeDiskFile(ZRKlineType::Min1, minuteBars(nowMs - c.lastBarAgoMs, 20), c.ageSec);
        const qint64 foreign = nowMs + 60000;
        enqueueKline({foreign}, 0, kPower + 1);
        ZRTestLogCapture log;
        service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
        // A gap is fetched by the subscription itself, but a current copy fetches nothing, so this
        // case needs a quote to start the poll that picks up the queued answer.
        if (c.firstNum == 10) {
            ASSERT_TRUE(waitFor([&] { return push.isSubscribed(QStringLiteral("qt"), kCode); }, kWaitMs));
            push.pushObject(QStringLiteral("qt"), kCode, ZRTestPushServer::demoQuote(kCode, 1));
        }

        ASSERT_TRUE(waitFor([&] { return klineRequests().size() >= 2; }, kWaitMs)) << log.dump();
        const QList<QJsonObject> requests = klineRequests();
        EXPECT_EQ(requests[0].value(QStringLiteral("num")).toInt(), c.firstNum);
        // Just one foreign answer was queued, so the full fetch is answered by the market service
        // at scale 3. The series therefore ends up at kPower, although the log names the change to
        // 4.
        EXPECT_EQ(requests[1].value(QStringLiteral("num")).toInt(), 500);
        expectReloadedAtItsScale(foreign, log);
    }
}

// A history answer at another price scale reaches its caller but is not
// mixed into the subscribed series either: the series loads again in full.
TEST_F(KlinePumpTest, AHistoryAnswerOfAnotherPriceScaleReloadsTheSeries)
{
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    logIn();
    // A current disk copy: the subscription fetches nothing until a quote comes.
    writeDiskFile(ZRKlineType::Min1, minuteBars(nowMs, 20), 60);
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min1"), 1, {kCode}));
    server.clearRequests();

    // The stored bars reach back 19 minutes, so a bar 40 minutes old lies outside them. If it
    // turned up in the series later, it could only have come from this answer.
    const qint64 foreign = nowMs - 40 * 60000;
    enqueueKline({foreign}, 0, kPower + 1);
    ZRTestLogCapture log;
    std::optional<ZRKlineData> answer;
    service->requestKline(kCode, QStringLiteral("min1"), nowMs - 30 * 60000, 1,
                          [&](bool ok, const ZRKlineData &d) { if (ok) answer = d; }, false, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, kWaitMs)) << log.dump();
    // The caller gets the answer with its own scale of 4 and can read its prices correctly, even
    // though the subscribed series refuses the bar.
    EXPECT_EQ(answer->power, kPower + 1);
    ASSERT_EQ(answer->list.size(), 1);
    EXPECT_EQ(answer->list.first().time, foreign);

    // The first request is the history call and the second the reload it caused, which is why the
    // size is checked at index 1.
    ASSERT_TRUE(waitFor([&] { return klineRequests().size() >= 2; }, kWaitMs)) << log.dump();
    EXPECT_EQ(klineRequests().at(1).value(QStringLiteral("num")).toInt(), 500);
    expectReloadedAtItsScale(foreign, log);
}

TEST_F(KlinePumpTest, DiskCacheIsOwnerOnlyInTheDataHomeAndNeverInTheSharedPlaces)
{
    // A copy in the system cache folder, where the cache used to live, is
    // neither read nor written.
    QStandardPaths::setTestModeEnabled(true);
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // In test mode Qt points the cache location at a separate folder, so this removal does not
    // touch the user's real cache.
    QDir(shared).removeRecursively();
    const ZRServerConfig &config = ZRServerConfig::instance();
    ZRKlineDiskStore old(shared, QString(), QString::fromLatin1(config.envKey()),
                         QString::fromStdString(config.marketApiBaseUrl()));
    const QList<ZRKlineItem> oldBars = minuteBars(QDateTime::currentMSecsSinceEpoch(), 30);
    // Saved just now as a full refresh, for the same environment and base address. If the service
    // looked here, it would find a current copy and report fromDisk=true.
    ASSERT_TRUE(old.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, oldBars, kPower, true, oldBars.first().time,
                         oldBars.last().time));
    const QString oldFile = old.filePathFor(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    // Remembered so that the check at the end can tell whether the service has written to this
    // file again.
    const QDateTime oldWritten = QFileInfo(oldFile).lastModified();

    logIn();
    ZRTestLogCapture log;
    service->subscribeKline(service->generateSubscriberId(), kCode, {ZRKlineType::Min1}, ZRAdjustType::None);
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min1"), 1, {kCode}));
    EXPECT_TRUE(log.contains("[kline-cache] plan code=hk00700 ktype=3 adjust=0 fromDisk=false")) << log.dump();
    EXPECT_TRUE(log.contains("[kline-cache] root=" + cacheFolder().toStdString() + "/kline env=")) << log.dump();

    const QString file = store().filePathFor(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    ASSERT_TRUE(file.startsWith(cacheFolder() + QStringLiteral("/kline/")));
    ASSERT_TRUE(QFileInfo::exists(file));
    const QFileDevice::Permissions groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(file) & groupOrOther, QFileDevice::Permissions());
    // Walks up from the file's folder to the data home, which is itself not checked. The loop ends
    // because the path was asserted above to begin with the cache folder; without that it might
    // not meet its stop condition.
    for (QString dir = QFileInfo(file).path(); dir != cacheFolder(); dir = QFileInfo(dir).path())
        EXPECT_EQ(QFile::permissions(dir) & groupOrOther, QFileDevice::Permissions()) << dir.toStdString();
    EXPECT_EQ(QFileInfo(oldFile).lastModified(), oldWritten);
    // The environment folder made by the old store is the sole entry, so the service has added
    // nothing beside it.
    EXPECT_EQ(QDir(shared + QStringLiteral("/kline")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QString::fromLatin1(config.envKey())});
    QDir(shared).removeRecursively();
}
