/*
 * Gives push tests a fixture in which a local server sends real frames to a client, whose manager
 * handles them on a worker and fills the caches. Handlers bound in SetUp record the resulting
 * posts in `posted`, which of() and events() filter. A test that needs the server calls
 * connectClient() first, then pushes frames and waits with waitUntil, settleMain() or
 * waitHandled() before it reads the lists, since the posts arrive only as the main thread runs.
 */
#pragma once

// A push manager connected over a real WebSocket to the platform's push
// service, with every message it posts recorded.
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRWebSocketClient.h"
#include "ZRCore/Post/ZRPost.h"
#include "common/ZRTestWait.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/ZRTestWsServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSemaphore>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class PushTest : public ::testing::Test
{
protected:
    struct Posted
    {
        ZRMsgId id = 0;
        std::shared_ptr<ZRMessageBody> body;
        QByteArray exdata() const { return QByteArray::fromStdString(body->exdata()); }
    };

    // If listen() fails, the test body is skipped but TearDown still runs, with no manager to
    // reset.
    void SetUp() override
    {
        IZRMessageDispatch::init();
        ZRPost::postInit();
        ASSERT_TRUE(ws.listen());
        for (ZRMsgId id : {kZRMsg_QuotePush, kZRMsg_MarketSessionChanged, kZRMsg_RawPush, kZRMsg_PushConnected,
                           kZRMsg_TradePush, kZRMsg_NewsPush, kZRMsg_McPush}) {
            IZRMessageDispatch::bind(
                id, [this](ZRMsgId msg, std::shared_ptr<ZRMessageBody> body) { posted.append({msg, body}); },
                &receiver);
        }
        client.setReconnectBackoff(50, 200);
        QObject::connect(&client, &ZRWebSocketClient::textMessageReceived, &receiver,
                         [this](const QString &text) { clientTexts.append(text); });
        manager = std::make_unique<ZRQuotePushManager>(&client, &store, &cache);
    }

    // The manager goes first, while the client and caches it points to are still in use; the
    // handlers are unbound before the dispatch itself is shut down.
    void TearDown() override
    {
        manager.reset();
        client.disconnect();
        IZRMessageDispatch::unBind(&receiver);
        IZRMessageDispatch::unInit();
    }

    void connectClient()
    {
        manager->startConnect(ws.url(QStringLiteral("/pcws")));
        ASSERT_TRUE(waitUntil([&] { return client.isConnected(); }));
    }

    QList<Posted> of(ZRMsgId id) const
    {
        QList<Posted> out;
        for (const Posted &p : posted) {
            if (p.id == id)
                out.append(p);
        }
        return out;
    }

    // Payloads of every message 256 so far.
    QList<QJsonArray> events() const
    {
        // One array per message, so events().size() counts messages and not the events inside
        // them.
        QList<QJsonArray> out;
        for (const Posted &p : of(kZRMsg_QuotePush))
            out.append(QJsonDocument::fromJson(p.exdata()).array());
        return out;
    }

    static QJsonObject event(const QString &topic, int source, const QStringList &codes)
    {
        return {{QStringLiteral("topic"), topic},
                {QStringLiteral("eventSrc"), source},
                {QStringLiteral("codes"), QJsonArray::fromStringList(codes)}};
    }

    // Whether some message 256 announced exactly this one event.
    bool hasImmediateEvent(const QString &topic, int source, const QStringList &codes) const
    {
        // A message that merged this event with others does not match, and the codes must come in
        // the same order.
        const QJsonArray expected{event(topic, source, codes)};
        for (const QJsonArray &e : events()) {
            if (e == expected)
                return true;
        }
        return false;
    }

    // Sub frames received by the server.
    QList<QJsonObject> subs() const { return push.received(QStringLiteral("sub")); }

    // Holds the serial worker until release(), so frames queue up behind it.
    class WorkerHold
    {
    public:
        explicit WorkerHold(QObject *context)
        {
            // The task shares ownership of the gate, so the semaphore outlives this object if the
            // worker has yet to pass it.
            ZRPost::toSingleWorkThread(context, [gate = m_gate] { gate->acquire(); }, "test-hold");
        }
        ~WorkerHold() { release(); }
        void release()
        {
            // The flag keeps the destructor from adding a second permit after an explicit
            // release().
            if (!m_released)
                m_gate->release();
            m_released = true;
        }

    private:
        std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>(0);
        bool m_released = false;
    };

    // Runs every main-thread post queued so far (and the ones they queue at once).
    void settleMain()
    {
        bool done = false;
        // The marker runs behind the posts queued before it, so once it has run they have too.
        ZRPost::toMain(&receiver, [&done] { done = true; }, "test-settle");
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    // Waits until the client has received `count` frames containing the
    // fragment and the manager has handled them.
    void waitHandled(const QString &fragment, int count)
    {
        ASSERT_TRUE(waitUntil([&] {
            // Counts all frames since the test began, so `count` is a running total and not a
            // number of new frames.
            int n = 0;
            for (const QString &t : clientTexts)
                n += t.contains(fragment) ? 1 : 0;
            return n >= count;
        }));
        // The worker is drained before the main thread is settled, because its work queues further
        // posts there.
        ASSERT_TRUE(ZRPost::drainPendingTasks(20000));
        settleMain();
    }

    // Declaration order matters below: push is built on ws and cache on store, so each must follow
    // the member it uses.
    QObject receiver;
    QList<Posted> posted;
    QStringList clientTexts;
    ZRTestWsServer ws;
    ZRTestPushServer push{ws};
    ZRWebSocketClient client;
    ZRQuotePushDataCache store;
    ZRQuoteCache cache{&store};
    std::unique_ptr<ZRQuotePushManager> manager;
};
