// Throughput of the network layer against the local test platform on
// loopback: HTTP requests per second through the full client path (pre-hooks,
// identity headers, engine, post-hooks) and WebSocket frames per second
// received and emitted. The servers run on a thread of their own.
// The HTTP anchor sends the same requests (same route, body and headers) with
// a bare QNetworkAccessManager; goal: at least 0.8 of its throughput, i.e.
// cost_ratio <= 1.25. The WebSocket anchor is a bare QWebSocket.
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Network/ZRWebSocketClient.h"
#include "platform/ZRTestHttpServer.h"
#include "platform/ZRTestWsServer.h"

#include "ZRBenchPair.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace {

// Hosts a platform server on its own thread for the benchmark's lifetime.
template<typename Server>
class ServerThread
{
public:
    ServerThread()
    {
        m_thread.start();
        m_server = new Server();
        m_server->moveToThread(&m_thread);
        QMetaObject::invokeMethod(m_server, [this] { m_listening = m_server->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    Server *operator->() const { return m_server; }
    Server *get() const { return m_server; }
    bool listening() const { return m_listening; }

private:
    QThread m_thread;
    Server *m_server = nullptr;
    bool m_listening = false;
};

// Headers set by the pre-hooks of a logged-in session, one hook each.
constexpr std::pair<const char *, const char *> kSessionHeaders[] = {
    {"X-Session", "bench-session"}, {"X-timestamp", "1700000000"}, {"Content-Type", "application/json"}};

// Five hooks as a logged-in session installs them: three that set headers,
// two that read the reply.
void installSessionLikeHooks()
{
    for (const auto &[name, value] : kSessionHeaders)
        ZRNetwork::installPreHook(name, [name = name, value = value](ZRHttpRequest &r) { r.headers[name] = value; });
    ZRNetwork::installPostHook("decrypt", [](ZRHttpResponse &r) { r.decryptFailed = r.body.empty(); });
    ZRNetwork::installPostHook("check", [](ZRHttpResponse &r) { r.tag += ""; });
}

// The request as it leaves the client: the caller's fields with what the hooks
// and the identity add.
QNetworkRequest bareRequest(const ZRHttpRequest &request)
{
    ZRHttpRequest sent = request;
    for (const auto &[name, value] : kSessionHeaders)
        sent.headers[name] = value;
    for (auto &[name, value] : ZRClientIdentity::instance().identityHeaders())
        sent.headers.try_emplace(name, value);
    QNetworkRequest bare(QUrl(QString::fromStdString(sent.url)));
    for (const auto &[name, value] : sent.headers)
        bare.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    return bare;
}

void BM_HttpRequestFullPath(benchmark::State &state)
{
    const int inFlight = int(state.range(0));
    ServerThread<ZRTestHttpServer> server;
    if (!server.listening()) {
        state.SkipWithError("platform server cannot listen");
        return;
    }
    server->route("POST", "/rpc", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, R"({"code":0,"data":{"ok":true}})", "application/json");
    });
    ZRClientIdentity::instance().initFromBuild();
    ZRNetwork::init();
    installSessionLikeHooks();

    ZRHttpRequest request;
    request.url = server->url("/rpc").toStdString();
    request.method = "POST";
    request.body = R"({"method":"Ping","params":{}})";
    request.retryCount = 0;

    QNetworkAccessManager bare;
    const QNetworkRequest bareOne = bareRequest(request);
    const QByteArray bareBody = QByteArray::fromStdString(request.body);

    constexpr int kBatch = 200;
    QEventLoop loop;
    int failures = 0;
    // Sends kBatch requests keeping `inFlight` of them open; `send(done)`
    // starts one and calls done(ok) when it has its answer.
    const auto runBatch = [&](const auto &send) {
        int sent = 0;
        int done = 0;
        std::function<void()> sendOne;
        const std::function<void(bool)> finished = [&](bool ok) {
            failures += ok ? 0 : 1;
            if (++done == kBatch)
                loop.quit();
            else if (sent < kBatch)
                sendOne();
        };
        sendOne = [&] {
            ++sent;
            send(finished);
        };
        for (int i = 0; i < inFlight && i < kBatch; ++i)
            sendOne();
        loop.exec();
    };

    zrbench::PairedRun pair(state, kBatch);
    for (auto _ : state) {
        pair.run(
            [&] {
                runBatch([&](const std::function<void(bool)> &finished) {
                    ZRNetwork::request(request, [&finished](ZRHttpResponse r) { finished(r.ok); });
                });
            },
            [&] {
                runBatch([&](const std::function<void(bool)> &finished) {
                    QNetworkReply *reply = bare.post(bareOne, bareBody);
                    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &finished] {
                        const QByteArray body = reply->readAll();
                        reply->deleteLater();
                        finished(reply->error() == QNetworkReply::NoError && !body.isEmpty());
                    });
                });
            });
    }
    ZRNetwork::unInit();
    if (failures)
        state.SkipWithError("requests failed");
}
BENCHMARK(BM_HttpRequestFullPath)->ArgName("inFlight")->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseManualTime();

// Frames pushed by the platform, received and emitted by the client, against
// a bare QWebSocket receiving the same frames from a server of its own.
void BM_WebSocketFramesReceivedAndEmitted(benchmark::State &state)
{
    ServerThread<ZRTestWsServer> server;
    ServerThread<ZRTestWsServer> bareServer;
    if (!server.listening() || !bareServer.listening()) {
        state.SkipWithError("platform server cannot listen");
        return;
    }
    ZRWebSocketClient client;
    QWebSocket bare;
    {
        QSignalSpy connected(&client, &ZRWebSocketClient::connected);
        QSignalSpy bareConnected(&bare, &QWebSocket::connected);
        client.connectToServer(server->url());
        bare.open(QUrl(bareServer->url()));
        if (!connected.wait(10000) || (bareConnected.isEmpty() && !bareConnected.wait(10000))) {
            state.SkipWithError("no connection");
            return;
        }
    }
    constexpr int kBatch = 2000;
    const QString frame = QStringLiteral(R"({"topic":"quote","data":{"code":"600000","price":10.52,"volume":123400}})");
    QEventLoop loop;
    int received = 0;
    const auto count = [&] {
        if (++received == kBatch)
            loop.quit();
    };
    QObject::connect(&client, &ZRWebSocketClient::textMessageReceived, &loop, count);
    QObject::connect(&bare, &QWebSocket::textMessageReceived, &loop, count);
    const auto runBatch = [&](ZRTestWsServer *ws) {
        received = 0;
        QMetaObject::invokeMethod(ws, [ws, frame] {
            for (int i = 0; i < kBatch; ++i)
                ws->sendText(frame);
        });
        loop.exec();
    };
    zrbench::PairedRun pair(state, kBatch);
    for (auto _ : state)
        pair.run([&] { runBatch(server.get()); }, [&] { runBatch(bareServer.get()); });
    client.disconnect();
    bare.close();
}
BENCHMARK(BM_WebSocketFramesReceivedAndEmitted)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
