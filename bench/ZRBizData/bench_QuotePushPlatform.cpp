// Quote frames from the platform's socket to message 256 on the main thread
// (client receive, worker parse, cache merge, 10 ms aggregation), against
// parsing the same frames (the frame and its record) with QJsonDocument alone.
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

namespace {

constexpr int kPushBatch = 2000;
constexpr int kPushCodes = 20;

QString quoteFrame(const QString &code, qint64 seq)
{
    const QJsonObject record{{"price", double(100000 + seq % 500)}, {"power", 3}, {"vol", double(seq * 100)},
                             {"qtDate", 20261217.0}, {"qtTime", double(90000000 + seq)}};
    const QJsonObject frame{
        {"topic", "qt"},
        {"time", double(QDateTime::currentMSecsSinceEpoch() * 1000)},
        {"items", QJsonArray{QJsonObject{
                      {"code", code}, {"msg", QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))}}}}};
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

void BM_QuotePushSocketToMessage(benchmark::State &state)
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
                    texts.append(quoteFrame(QStringLiteral("hk%1").arg(i % kPushCodes, 5, 10, QLatin1Char('0')), seq));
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
BENCHMARK(BM_QuotePushSocketToMessage)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
