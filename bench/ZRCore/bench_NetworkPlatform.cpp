// Throughput of the network layer against the local test platform on
// loopback: HTTP requests per second through the full client path (pre-hooks,
// identity headers, engine, post-hooks) and WebSocket frames per second
// received and emitted. The servers run on a thread of their own.
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Network/ZRWebSocketClient.h"
#include "platform/ZRTestHttpServer.h"
#include "platform/ZRTestWsServer.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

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

// Five hooks as a logged-in session installs them: three that set headers,
// two that read the reply.
void installSessionLikeHooks()
{
    ZRNetwork::installPreHook("session", [](ZRHttpRequest &r) { r.headers["X-Session"] = "bench-session"; });
    ZRNetwork::installPreHook("sign", [](ZRHttpRequest &r) { r.headers["X-timestamp"] = "1700000000"; });
    ZRNetwork::installPreHook("body", [](ZRHttpRequest &r) { r.headers["Content-Type"] = "application/json"; });
    ZRNetwork::installPostHook("decrypt", [](ZRHttpResponse &r) { r.decryptFailed = r.body.empty(); });
    ZRNetwork::installPostHook("check", [](ZRHttpResponse &r) { r.tag += ""; });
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

    constexpr int kBatch = 200;
    QEventLoop loop;
    int failures = 0;
    for (auto _ : state) {
        int sent = 0;
        int done = 0;
        std::function<void()> sendOne;
        sendOne = [&] {
            ++sent;
            ZRNetwork::request(request, [&](ZRHttpResponse r) {
                failures += r.ok ? 0 : 1;
                if (++done == kBatch)
                    loop.quit();
                else if (sent < kBatch)
                    sendOne();
            });
        };
        for (int i = 0; i < inFlight && i < kBatch; ++i)
            sendOne();
        loop.exec();
    }
    ZRNetwork::unInit();
    if (failures)
        state.SkipWithError("requests failed");
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_HttpRequestFullPath)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WebSocketFramesReceivedAndEmitted(benchmark::State &state)
{
    ServerThread<ZRTestWsServer> server;
    if (!server.listening()) {
        state.SkipWithError("platform server cannot listen");
        return;
    }
    ZRWebSocketClient client;
    {
        QSignalSpy connected(&client, &ZRWebSocketClient::connected);
        client.connectToServer(server->url());
        if (!connected.wait(10000)) {
            state.SkipWithError("no connection");
            return;
        }
    }
    constexpr int kBatch = 2000;
    const QString frame = QStringLiteral(R"({"topic":"quote","data":{"code":"600000","price":10.52,"volume":123400}})");
    QEventLoop loop;
    int received = 0;
    QObject::connect(&client, &ZRWebSocketClient::textMessageReceived, &loop, [&] {
        if (++received == kBatch)
            loop.quit();
    });
    ZRTestWsServer *ws = server.get();
    for (auto _ : state) {
        received = 0;
        QMetaObject::invokeMethod(ws, [ws, frame] {
            for (int i = 0; i < kBatch; ++i)
                ws->sendText(frame);
        });
        loop.exec();
    }
    client.disconnect();
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_WebSocketFramesReceivedAndEmitted)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
