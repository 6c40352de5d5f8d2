// Push frames from the platform's socket to message 256 on the main thread
// (client receive, worker parse, cache merge, 10 ms aggregation), against
// parsing the same frames (the frame and its record) with QJsonDocument alone.
// Two loads: quote frames only, and a mixed market-open load of quotes, order
// books of 10 levels, ticks and broker queues.
#include "ZRBenchPair.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Push/ZRQuotePushManager.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRWebSocketClient.h"
#include "ZRCore/Post/ZRPost.h"
#include "platform/ZRTestWsServer.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// A burst as a busy open brings within a second, half the worker queue's
// bound so that no frame is dropped; both sides handle the same frames. The
// 10 ms window is inside every subject time, so a burst this size keeps the
// window from dominating what is measured.
constexpr int kPushBatch = 10000;
constexpr int kPushCodes = 20;

QString pushFrame(const QString &topic, const QString &code, const QJsonObject &record)
{
    const QJsonObject frame{
        {"topic", topic},
        {"time", double(QDateTime::currentMSecsSinceEpoch() * 1000)},
        {"items", QJsonArray{QJsonObject{
                      {"code", code}, {"msg", QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))}}}}};
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

QString quoteFrame(const QString &code, qint64 seq)
{
    const QJsonObject record{{"price", double(100000 + seq % 500)}, {"power", 3}, {"vol", double(seq * 100)},
                             {"qtDate", 20261217.0}, {"qtTime", double(90000000 + seq)}};
    return pushFrame(QStringLiteral("qt"), code, record);
}

// Quote, order book of 10 levels a side, tick and broker queue in turn.
QString mixedFrame(const QString &code, qint64 seq)
{
    switch (seq % 4) {
    case 0:
        return quoteFrame(code, seq);
    case 1: {
        QJsonArray buy, sell;
        for (int level = 1; level <= 10; ++level) {
            buy.append(QJsonObject{{"p", double(100000 - level * 10)}, {"v", 100 * level}, {"o", level}});
            sell.append(QJsonObject{{"p", double(100000 + level * 10)}, {"v", 120 * level}, {"o", level}});
        }
        return pushFrame(QStringLiteral("ob"), code,
                         {{"power", 3}, {"buyOrders", buy}, {"sellOrders", sell}, {"qtDate", 20261217.0},
                          {"qtTime", double(90000000 + seq)}});
    }
    case 2:
        return pushFrame(QStringLiteral("tk"), code,
                         {{"id", double(seq)}, {"time", double(90000000 + seq)}, {"p", double(100000 + seq % 50)},
                          {"v", 100}, {"dir", 1}});
    default: {
        QJsonArray buy, sell;
        for (int spread = 0; spread < 4; ++spread) {
            buy.append(QJsonObject{{"num", spread}, {"ids", QJsonArray{"1234", "5678", "9012"}}});
            sell.append(QJsonObject{{"num", spread}, {"ids", QJsonArray{"3456", "7890"}}});
        }
        return pushFrame(QStringLiteral("bq"), code,
                         {{"buyBrokers", buy}, {"sellBrokers", sell}, {"qtDate", 20261217.0},
                          {"qtTime", double(90000000 + seq)}});
    }
    }
}

// Sends batches of frames from the platform's WebSocket server on a thread of
// its own to a push manager with real caches, and times each batch from the
// first send to the message 256 of its last frame, paired with the bare parse.
void socketToMessage(benchmark::State &state, const std::function<QString(const QString &, qint64)> &frameAt)
{
    IZRMessageDispatch::init();
    ZRPost::postInit();
    QThread serverThread;
    serverThread.start();
    auto *ws = new ZRTestWsServer();
    ws->moveToThread(&serverThread);
    bool listening = false;
    QMetaObject::invokeMethod(ws, [&] { listening = ws->listen(); }, Qt::BlockingQueuedConnection);
    const auto stopServer = [&] {
        QMetaObject::invokeMethod(ws, [ws] { delete ws; }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    };
    ZRWebSocketClient client;
    ZRQuotePushDataCache store;
    ZRQuoteCache cache(&store);
    {
        ZRQuotePushManager manager(&client, &store, &cache);
        QSignalSpy connected(&client, &ZRWebSocketClient::connected);
        manager.startConnect(ws->url(QStringLiteral("/pcws")));
        if (!listening || !connected.wait(10000)) {
            state.SkipWithError("no connection to the platform");
        } else {
            QObject receiver;
            QEventLoop loop;
            const QByteArray endCode = QByteArrayLiteral("\"hkEND\"");
            IZRMessageDispatch::bind(
                kZRMsg_QuotePush,
                [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                    if (QByteArray::fromStdString(body->exdata()).contains(endCode))
                        loop.quit();
                },
                &receiver);
            qint64 seq = 0;
            QStringList texts;
            const auto nextBatch = [&] {
                texts.clear();
                for (int i = 0; i < kPushBatch - 1; ++i, ++seq)
                    texts.append(frameAt(QStringLiteral("hk%1").arg(i % kPushCodes, 5, 10, QLatin1Char('0')), seq));
                // The last frame is a quote, so it ends in a "qt" entry of message 256.
                texts.append(quoteFrame(QStringLiteral("hkEND"), seq++));
            };
            const auto subject = [&] {
                QMetaObject::invokeMethod(ws, [ws, texts] {
                    for (const QString &t : texts)
                        ws->sendText(t);
                });
                loop.exec();
            };
            const auto anchor = [&] {
                for (const QString &t : texts) {
                    const QJsonDocument frame = QJsonDocument::fromJson(t.toUtf8());
                    const QJsonObject item = frame.object().value(QLatin1StringView("items")).toArray().at(0).toObject();
                    benchmark::DoNotOptimize(
                        QJsonDocument::fromJson(item.value(QLatin1StringView("msg")).toString().toUtf8()));
                }
            };
            zrbench::PairedRun pair(state, kPushBatch);
            for (auto _ : state) {
                state.PauseTiming();
                nextBatch();
                state.ResumeTiming();
                pair.run(subject, anchor);
            }
            IZRMessageDispatch::unBind(&receiver);
        }
        client.disconnect();
    }
    stopServer();
    IZRMessageDispatch::unInit();
}

void BM_QuotePushSocketToMessage(benchmark::State &state)
{
    socketToMessage(state, quoteFrame);
}
BENCHMARK(BM_QuotePushSocketToMessage)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_QuotePushMixedSocketToMessage(benchmark::State &state)
{
    socketToMessage(state, mixedFrame);
}
BENCHMARK(BM_QuotePushMixedSocketToMessage)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
