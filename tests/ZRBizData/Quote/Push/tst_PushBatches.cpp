// The push path in batches and its bounds: frames handed to the worker in
// bursts give the posts they give one at a time, an oversized message costs
// the connection and nothing else, a full worker queue sheds what can be
// asked for again, and no frame of a stopped connection lands after the
// stop's clear.
#include "PushTestSupport.h"

#include "ZRBizData/Quote/Push/ZRPushFrameQueue.h"
#include "common/ZRTestLogCapture.h"

#include <QSemaphore>

#include <algorithm>

namespace {

QString frameText(const QString &topic, const QString &code, const QJsonObject &record)
{
    const QJsonObject frame{
        {"topic", topic},
        {"items", QJsonArray{QJsonObject{
                      {"code", code}, {"msg", QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))}}}}};
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

QString quoteText(const QString &code, qint64 n)
{
    return frameText(QStringLiteral("qt"), code,
                     {{"price", double(100000 + n)}, {"power", 3}, {"vol", double(n * 100)},
                      {"qtDate", 20261217.0}, {"qtTime", double(93000000 + n)}});
}

// 10 000 frames over 200 codes: quotes, order books, ticks and broker queues
// in turn, a stale quote now and then, and a market status every 500 frames.
QStringList marketOpenFrames()
{
    QStringList frames;
    for (int n = 0; n < 10000; ++n) {
        const QString code = QStringLiteral("hk%1").arg((n / 4) % 200, 5, 10, QLatin1Char(u'0'));
        if (n % 500 == 499) {
            frames.append(frameText(QStringLiteral("mkt"), QStringLiteral("hk"),
                                    {{"status", n % 1000 == 999 ? "HK_CLOSE_NORMAL" : "HK_OPEN_NORMAL"},
                                     {"qtTime", double(n)}}));
            continue;
        }
        switch (n % 4) {
        case 0:
            // Every 7th quote is older than the one before it and is dropped.
            frames.append(quoteText(code, n % 7 == 0 ? n - 400 : n));
            break;
        case 1:
            frames.append(frameText(QStringLiteral("ob"), code,
                                    {{"qtDate", 20261217.0}, {"qtTime", double(93000000 + n)},
                                     {"buyOrders", QJsonArray{QJsonObject{{"p", 990}, {"v", n}}}}}));
            break;
        case 2:
            frames.append(frameText(QStringLiteral("tk"), code, {{"id", n}, {"time", 93000000 + n}, {"p", 1000}}));
            break;
        default:
            frames.append(frameText(QStringLiteral("bq"), code, {{"qtDate", 20261217.0}, {"qtTime", double(n)}}));
            break;
        }
    }
    return frames;
}

struct Post
{
    ZRMsgId id = 0;
    QByteArray body;
    friend bool operator==(const Post &, const Post &) = default;
};

// A push manager on caches of its own, fed frames as the socket hands them
// over, its 10 ms window measured by a clock the test moves.
class PushRun
{
public:
    PushRun()
    {
        for (ZRMsgId id : {kZRMsg_QuotePush, kZRMsg_MarketSessionChanged, kZRMsg_RawPush}) {
            IZRMessageDispatch::bind(
                id,
                [this](ZRMsgId msg, std::shared_ptr<ZRMessageBody> body) {
                    posts.append({msg, QByteArray::fromStdString(body->exdata())});
                },
                &receiver);
        }
        manager.setEventWindowClock([this] { return windowNow; });
    }
    ~PushRun() { IZRMessageDispatch::unBind(&receiver); }

    // Waits for the worker, then runs the main thread's queue; three rounds
    // also deliver the posts the hand-overs made.
    void settle(int rounds = 3)
    {
        for (int i = 0; i < rounds; ++i) {
            ASSERT_TRUE(ZRPost::fenceSingleWorkThread(20000));
            bool done = false;
            ZRPost::toMain(&receiver, [&done] { done = true; }, "test-settle");
            ASSERT_TRUE(waitUntil([&] { return done; }));
        }
    }
    // Lets 10 ms pass on the window clock and closes the window as its timer would.
    void closeWindow()
    {
        windowNow += ZRQuotePushManager::kEventWindowMs;
        ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "onPushEventTimer"));
    }

    QObject receiver;
    QList<Post> posts;
    qint64 windowNow = 1000;
    ZRWebSocketClient client;
    ZRQuotePushDataCache store;
    ZRQuoteCache cache{&store};
    ZRQuotePushManager manager{&client, &store, &cache};
};

// Message 256 payloads merged per (topic, source): the codes each announced.
QMap<QString, QSet<QString>> announced(const QList<Post> &posts)
{
    QMap<QString, QSet<QString>> out;
    for (const Post &p : posts) {
        if (p.id != kZRMsg_QuotePush)
            continue;
        for (const QJsonValue &e : QJsonDocument::fromJson(p.body).array()) {
            QSet<QString> &codes = out[e["topic"].toString() + u'/' + QString::number(e["eventSrc"].toInt())];
            for (const QJsonValue &c : e["codes"].toArray())
                codes.insert(c.toString());
        }
    }
    return out;
}

QList<Post> without(const QList<Post> &posts, ZRMsgId id)
{
    QList<Post> out;
    std::copy_if(posts.begin(), posts.end(), std::back_inserter(out), [id](const Post &p) { return p.id != id; });
    return out;
}

} // namespace

TEST_F(PushTest, BurstGivesThePostsOfFramesOneAtATime)
{
    const QStringList frames = marketOpenFrames();

    // One at a time: each frame read, stored and handed over before the next
    // comes; with `pauseMs` 0 the pauses leave the window clock alone, so one
    // window holds all, with 10 each frame has a window of its own.
    const auto oneAtATime = [&](int pauseMs) {
        PushRun run;
        for (const QString &frame : frames) {
            run.manager.onWsMessage(frame);
            run.settle(1);
            if (pauseMs > 0)
                run.closeWindow();
        }
        run.closeWindow();
        run.settle();
        return run.posts;
    };
    const QList<Post> paced = oneAtATime(0);
    // One burst: every frame queued behind a busy worker, read in one batch.
    QList<Post> burst;
    {
        PushRun run;
        {
            WorkerHold hold(&run.receiver);
            for (const QString &frame : frames)
                run.manager.onWsMessage(frame);
        }
        run.settle();
        run.closeWindow();
        run.settle();
        burst = run.posts;
    }
    const QList<Post> windowed = oneAtATime(ZRQuotePushManager::kEventWindowMs);

    // Every frame re-posted raw, and the 20 market statuses switching between
    // open and closed: 19 session changes.
    ASSERT_EQ(without(burst, kZRMsg_QuotePush).size(), frames.size() + 19);
    EXPECT_EQ(burst, paced) << "the same posts in the same order, message 256 included";
    // With a window per frame, message 256 comes per frame; every other post
    // is the same, and the frames announce exactly what the burst announced.
    EXPECT_EQ(without(windowed, kZRMsg_QuotePush), without(burst, kZRMsg_QuotePush));
    EXPECT_EQ(announced(windowed), announced(burst));
    const QMap<QString, QSet<QString>> codes = announced(burst);
    EXPECT_EQ(codes.value("qt/0").size(), 200);
    EXPECT_EQ(codes.value("ob/0").size(), 200);
    EXPECT_EQ(codes.value("tk/0").size(), 200);
    EXPECT_EQ(codes.value("bq/0").size(), 200);
    EXPECT_EQ(codes.value("mkt/3"), QSet<QString>{"hk"});
}

TEST_F(PushTest, OversizedMessageClosesTheConnectionAndTheChannelComesBack)
{
    ZRTestLogCapture log;
    connectClient();
    manager->subscribe(1, "qt", {"hkA"});
    waitHandled("subrep", 1);
    const int connections = ws.connectionCount();
    // A 5 MiB message: over the 4 MiB limit, refused whole.
    const QString big = QStringLiteral("{\"topic\":\"qt\",\"pad\":\"%1\"}").arg(QString(5 * 1024 * 1024, u'x'));
    push.sendRaw(big);
    ASSERT_TRUE(waitUntil([&] { return ws.connectionCount() == connections + 1 && client.isConnected(); }));
    EXPECT_TRUE(log.contains("WebSocket closed code=1009")) << log.dump();
    EXPECT_TRUE(clientTexts.filter("pad").isEmpty()) << "the message never reaches the reader";
    // The channel works again: the key goes out anew and its data lands.
    ASSERT_TRUE(waitUntil([&] { return subs().size() == 2; }));
    push.pushObject("qt", "hkA", {{"price", 1000}, {"qtDate", 20261217.0}, {"qtTime", 93000000.0}});
    ASSERT_TRUE(waitUntil([&] { return cache.getQuote("hkA").has_value(); }));
    EXPECT_EQ(cache.getQuote("hkA")->price, 1000);
}

TEST_F(PushTest, FullWorkerQueueShedsOldestRequestableFramesAndSubscribesThemAgain)
{
    ZRTestLogCapture log;
    connectClient();
    manager->subscribe(1, "qt", {"hkA"});
    manager->subscribe(1, "trade", {""});
    waitHandled("subrep", 1);
    const int subsBefore = int(subs().size());
    const QString trade = frameText(QStringLiteral("trade"), QString(), {{"data", QJsonObject{{"orderId", "1"}}}});
    {
        WorkerHold hold(&receiver);
        manager->onWsMessage(trade);
        for (int n = 0; n < ZRPushFrameQueue::kMaxFrames; ++n)
            manager->onWsMessage(quoteText(QStringLiteral("hkA"), n));
        EXPECT_TRUE(log.contains("[push] worker queue full: 5001 frames dropped (qt=5001), their topics subscribed "
                                 "again"))
            << log.dump();
    }
    // The trade frame, which cannot be asked for again, got through, and so
    // did the newest quotes.
    const int kept = ZRPushFrameQueue::kMaxFrames + 1 - 5001;
    ASSERT_TRUE(waitUntil([&] { return of(kZRMsg_RawPush).size() == kept && of(kZRMsg_TradePush).size() == 1; }));
    EXPECT_EQ(cache.getQuote("hkA")->price, 100000 + ZRPushFrameQueue::kMaxFrames - 1);
    // The shed topic's keys go out again after the batch window.
    ASSERT_TRUE(waitUntil([&] { return int(subs().size()) == subsBefore + 1; }));
    EXPECT_EQ(subs().last()["items"].toArray().at(0)["topic"], "qt");
}

TEST_F(PushTest, FrameOfAStoppedConnectionNeverLandsAfterTheClear)
{
    QSemaphore inside;
    QSemaphore stopping;
    // Holds each frame between its generation test and its writes until the
    // main thread has begun to stop.
    manager->setBeforeFrameWriteHook([&] {
        inside.release();
        stopping.acquire();
    });
    int landed = 0;
    for (int round = 0; round < 1000; ++round) {
        const QString code = QStringLiteral("hk%1").arg(round);
        manager->onWsMessage(quoteText(code, round));
        inside.acquire();
        stopping.release();
        manager->stopConnect();
        landed += cache.getQuote(code).has_value() ? 1 : 0;
        ASSERT_TRUE(ZRPost::fenceSingleWorkThread(20000));
        landed += cache.getQuote(code).has_value() ? 1 : 0;
    }
    settleMain();
    EXPECT_EQ(landed, 0);
    EXPECT_TRUE(events().isEmpty()) << "nothing of a stopped connection is announced";
    EXPECT_TRUE(of(kZRMsg_RawPush).isEmpty());
}

TEST(PushFrameQueue, WakesOncePerTakeAndShedsWhatCanBeAskedForAgain)
{
    ZRPushFrameQueue queue(10, 1000);
    const auto frame = [](const char *topic, int n) {
        return ZRPushFrameQueue::Frame{
            ZRPushFrameQueue::bodyOf(QStringLiteral("{\"topic\":\"%1\",\"n\":%2}").arg(topic).arg(n)), 1, 1};
    };
    EXPECT_TRUE(queue.append(frame("qt", 0)).wakeWorker);
    EXPECT_FALSE(queue.append(frame("qt", 1)).wakeWorker) << "a task is on its way";
    EXPECT_EQ(queue.takeAll().size(), 2);
    EXPECT_TRUE(queue.append(frame("qt", 2)).wakeWorker) << "the take was the task's";
    queue.clear();

    // Over the bound: the oldest quote frames go, down to three quarters;
    // the trade frames stay.
    ZRPushFrameQueue::Appended last;
    for (int n = 0; n < 11; ++n)
        last = queue.append(frame(n % 3 == 0 ? "trade" : "qt", n));
    EXPECT_TRUE(last.overBound);
    const QHash<QString, int> dropped = queue.shed({QStringLiteral("qt")});
    EXPECT_EQ(dropped, (QHash<QString, int>{{"qt", 4}}));
    QStringList kept;
    for (const ZRPushFrameQueue::Frame &f : queue.takeAll())
        kept.append(QString::fromStdString(f.raw->exdata()).section(u':', 2).chopped(1));
    EXPECT_EQ(kept, (QStringList{"0", "3", "6", "7", "8", "9", "10"}));

    // Nothing that can be asked for again: the oldest of any topic go, down to the bound.
    for (int n = 0; n < 12; ++n)
        queue.append(frame("trade", n));
    EXPECT_EQ(queue.shed({QStringLiteral("qt")}), (QHash<QString, int>{{"trade", 2}}));
    EXPECT_EQ(queue.size(), 10);

    EXPECT_EQ(ZRPushFrameQueue::topicOf("{\"time\":1,\"topic\":\"ob\",\"items\":[]}"), "ob");
    EXPECT_TRUE(ZRPushFrameQueue::topicOf("{\"items\":[]}").isEmpty());
}
