// The web view against pages of the local test platform, on the engine as the
// client starts it (the platform's server on a thread of its own).
//
// BM_OpenPageUntilFirstReply: the platform's "/h5/bridge/" opened in a client
// page (the page side of the bridge installed) until the client has answered
// the page's first query; anchor: a bare QWebEngineView page loading it until
// loadFinished. Goal: cost_ratio <= 1.2.
//
// BM_BridgeRoundTrip/200, /65536: 1000 sequential queries from the page
// through window.JSEventBridge with parameters of that many bytes, each
// answered with them; anchor: the same page calling a QWebChannel slot that
// returns the same JSON, 1000 times in a row. The bridge crosses the same
// channel and adds, per query, the hand-over between the page's script world
// and the relay's (an event each way) and the request and reply texts read
// and written in the page. Goal: cost_ratio <= 2.
//
// BM_OpenPhonePageUntilRevealed: openPhonePage of "/h5/account/" (login
// cookies, popup, deferred view, load, the cover lifted) until the page is
// revealed; anchor: a bare QWebEngineView of the same size, the same cookies
// already in the store, loading the page until loadFinished. Goal:
// cost_ratio <= 1.3.
//
// BM_CookieCompletion: injectAuthCookie of the three login cookies until its
// completion; anchor: the 500 ms cap itself (a single-shot timer). Goal:
// cost_ratio < 1 (the store answers before the cap).
//
// BM_ProxyEchoGets: 200 sequential "http_request_" GETs from a client page to
// the platform's "/h5api/echo" through the bridge and ZRNetwork; anchor: the
// same page's own XHR GETs of the same address, 200 in a row. Goal:
// cost_ratio <= 2 (two bridge crossings more per request).
//
// BM_MaskTradeLoginBody: maskBodyForLog of a 64 KiB trade-login body; anchor:
// QJsonDocument parse and compact serialisation of the same text. Goal:
// cost_ratio <= 1.5.
#include "bench_WebViewPlatform.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRWebView/Module/CZRWebViewModuleImpl.h"
#include "ZRWebView/Pages/ZRWebViewFakes.h"
#include "ZRWebView/WebView/ZRWebPagePopup.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"
#include "ZRWebView/WebView/ZRAuthCookies.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "common/ZRTestWait.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "platform/H5/ZRTestH5Echo.h"
#include "platform/H5/ZRTestH5Pages.h"
#include "platform/ZRTestHttpServer.h"

#include "ZRBenchPair.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// The engine shares its GL contexts with the application's: set before it exists.
const bool kZRBenchSharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

constexpr int kRoundTrips = 1000;
// The session of the phone-page benchmark, which the account page knows.
constexpr qint64 kZRBenchUin = 100009999;
constexpr char kZRBenchSession[] = "bench-session";

// A run of 1000 large round trips takes tens of seconds on a busy machine.
constexpr int kZRBenchLimitMs = 300000;

// The engine and the platform's pages, once per process.
class BenchWebEngine
{
public:
    static BenchWebEngine &instance()
    {
        static BenchWebEngine engine;
        return engine;
    }

    bool ready() const { return m_ready; }
    QUrl url(const QByteArray &path) const { return QUrl(QString::fromLatin1(m_server->url(path))); }

private:
    BenchWebEngine()
    {
        qputenv("ZR_DATA_HOME", m_dataHome.path().toUtf8());
        m_thread.start();
        m_server = new ZRTestHttpServer();
        m_server->moveToThread(&m_thread);
        bool listening = false;
        QMetaObject::invokeMethod(m_server, [&] { listening = m_server->listen(); }, Qt::BlockingQueuedConnection);
        m_pages = std::make_unique<ZRTestH5Pages>(*m_server, [](const QByteArray &session) {
            return session == kZRBenchSession ? kZRBenchUin : 0;
        });
        ZRTestH5Echo::attach(*m_server);
        ZRServerConfig::instance().setH5BaseUrlOverride(m_server->url("").toStdString());
        m_ready = kZRBenchSharedContexts && listening && ZRWebViewManager::instance().init();
        // Before the engine's own clean-up, which the application runs after this.
        qAddPostRoutine([] { BenchWebEngine::instance().stop(); });
    }

    void stop()
    {
        ZRWebViewManager::instance().shutdown();
        QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QTemporaryDir m_dataHome;
    QThread m_thread;
    ZRTestHttpServer *m_server = nullptr;
    std::unique_ptr<ZRTestH5Pages> m_pages;
    bool m_ready = false;
};

// A JSON object text of about `bytes` bytes, with the quotes and keys of real parameters.
QString benchParams(int bytes)
{
    QJsonObject object;
    for (int i = 0; QJsonDocument(object).toJson(QJsonDocument::Compact).size() < bytes; ++i)
        object.insert(QStringLiteral("field%1").arg(i), QStringLiteral("value-%1-abcdefgh").arg(i));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool runAndWait(QWebEnginePage &page, const QString &script, const std::function<bool()> &done)
{
    page.runJavaScript(script);
    return waitUntil(done, kZRBenchLimitMs);
}

bool loadAndWait(QWebEnginePage &page, const QUrl &url)
{
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &page, [&loaded] { loaded = true; });
    page.load(url);
    return waitUntil([&] { return loaded; }, kZRBenchLimitMs);
}

void BM_OpenPageUntilFirstReply(benchmark::State &state)
{
    BenchWebEngine &engine = BenchWebEngine::instance();
    if (!engine.ready()) {
        state.SkipWithError("the engine or the platform did not start");
        return;
    }
    const QUrl url = engine.url("/h5/bridge/");
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                QWebEngineView view;
                auto *page = new ZRWebViewHandler(&view);
                view.setPage(page);
                bool answered = false;
                ZRJSHandlerEntry echo;
                echo.syncHandler = [&answered](const QJsonObject &params) {
                    answered = true;
                    return params;
                };
                page->addJSHandler(QStringLiteral("echo"), echo);
                page->load(url);
                if (!waitUntil([&] { return answered; }))
                    state.SkipWithError("no bridge query");
            },
            [&] {
                QWebEngineView view;
                auto *page = new QWebEnginePage(ZRWebViewManager::instance().profile(), &view);
                view.setPage(page);
                if (!loadAndWait(*page, url))
                    state.SkipWithError("no load");
            });
    }
}
BENCHMARK(BM_OpenPageUntilFirstReply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BridgeRoundTrip(benchmark::State &state)
{
    BenchWebEngine &engine = BenchWebEngine::instance();
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!engine.ready() || !channelScript.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the engine, the platform or qwebchannel.js is missing");
        return;
    }
    const QString params = benchParams(int(state.range(0)));
    const QString paramsLiteral = QString::fromUtf8(QJsonDocument(QJsonArray{params}).toJson(QJsonDocument::Compact));

    // The client page: "echo" answers with the parameters; "bench_done" ends a run.
    ZRWebViewHandler page;
    bool clientDone = false;
    ZRJSHandlerEntry echo;
    echo.syncHandler = [](const QJsonObject &p) { return p; };
    page.addJSHandler(QStringLiteral("echo"), echo);
    ZRJSHandlerEntry done;
    done.syncHandler = [&clientDone](const QJsonObject &) {
        clientDone = true;
        return QJsonObject();
    };
    page.addJSHandler(QStringLiteral("bench_done"), done);

    // The anchor page: the same document with a channel object.
    QWebEnginePage bare(ZRWebViewManager::instance().profile());
    QWebChannel channel;
    BenchChannelObject object;
    channel.registerObject(QStringLiteral("bench"), &object);
    bare.setWebChannel(&channel);

    const QUrl url = engine.url("/h5/bridge/");
    if (!loadAndWait(page, url) || !loadAndWait(bare, url)) {
        state.SkipWithError("no load");
        return;
    }
    // Each query answers to a callback of its own: the page deletes a callback after its call.
    runAndWait(page, QStringLiteral(
        "window.zrBench = function (n, params) { var i = 0;"
        " function next() { if (i === n) { JSEventBridge.dispatchEvent('bench_done', '{}', ''); return; }"
        "  var name = 'zrBenchReply' + (++i); window[name] = next; JSEventBridge.dispatchEvent('echo', params, name); }"
        " next(); }; true"), [] { return true; });
    bool channelReady = false;
    bare.runJavaScript(QString::fromUtf8(channelScript.readAll())
                           + QStringLiteral(
                               "; new QWebChannel(qt.webChannelTransport, function (channel) {"
                               " var bench = channel.objects.bench;"
                               " window.zrChannelBench = function (n, params) { var i = 0, value = JSON.parse(params);"
                               "  function next() { if (i++ === n) { bench.done(); return; } bench.echo(value, next); }"
                               "  next(); }; window.zrChannelReady = true; });"));
    for (int attempt = 0; attempt < 200 && !channelReady; ++attempt) {
        bool answered = false;
        bare.runJavaScript(QStringLiteral("window.zrChannelReady === true"), [&](const QVariant &ready) {
            channelReady = ready.toBool();
            answered = true;
        });
        waitUntil([&] { return answered; });
    }

    zrbench::PairedRun pair(state, kRoundTrips);
    for (auto _ : state) {
        pair.run(
            [&] {
                clientDone = false;
                if (!runAndWait(page, QStringLiteral("zrBench(%1, %2)").arg(kRoundTrips).arg(paramsLiteral),
                                [&] { return clientDone; }))
                    state.SkipWithError("bridge run did not end");
            },
            [&] {
                object.finished = false;
                if (!runAndWait(bare, QStringLiteral("zrChannelBench(%1, %2)").arg(kRoundTrips).arg(paramsLiteral),
                                [&] { return object.finished; }))
                    state.SkipWithError("channel run did not end");
            });
    }
}
BENCHMARK(BM_BridgeRoundTrip)->Arg(200)->Arg(65536)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// A logged-in session for the login cookies, through a login service as the client has one.
bool benchLogIn()
{
    CZRPluginCenter::init();
    ZRFakeLoginService::install();
    zrSetTestSession(kZRBenchUin, kZRBenchSession, "bench-session3");
    bool done = false;
    ZRWebViewManager::instance().injectAuthCookie([&done] { done = true; });
    return waitUntil([&done] { return done; });
}

void BM_OpenPhonePageUntilRevealed(benchmark::State &state)
{
    BenchWebEngine &engine = BenchWebEngine::instance();
    if (!engine.ready() || !benchLogIn()) {
        state.SkipWithError("the engine or the platform did not start");
        return;
    }
    QWidget host;
    host.resize(1000, 1000);
    host.show();
    const QUrl url = engine.url("/h5/account/");
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                CZRWebViewModuleImpl module;
                module.openPhonePage(&host, QStringLiteral("/h5/account/"), QStringLiteral("账户"), 390, 900);
                const auto revealed = [&module] {
                    ZRWebPagePopup *popup = module.pagePopup();
                    auto *impl = popup ? popup->webView()->findChild<ZRWebViewWidgetImpl *>() : nullptr;
                    return impl && impl->isRevealed();
                };
                if (!waitUntil(revealed, kZRBenchLimitMs))
                    state.SkipWithError("the phone page was not revealed");
            },
            [&] {
                QWebEngineView view;
                auto *page = new QWebEnginePage(ZRWebViewManager::instance().profile(), &view);
                view.setPage(page);
                view.resize(390, 864);
                view.show();
                if (!loadAndWait(*page, url))
                    state.SkipWithError("no load");
            });
    }
}
BENCHMARK(BM_OpenPhonePageUntilRevealed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CookieCompletion(benchmark::State &state)
{
    BenchWebEngine &engine = BenchWebEngine::instance();
    if (!engine.ready() || !benchLogIn()) {
        state.SkipWithError("the engine or the platform did not start");
        return;
    }
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                bool done = false;
                ZRWebViewManager::instance().injectAuthCookie([&done] { done = true; });
                waitUntil([&done] { return done; });
            },
            [&] {
                bool capped = false;
                QTimer::singleShot(ZRAuthCookies::kAnswerMs, [&capped] { capped = true; });
                waitUntil([&capped] { return capped; });
            });
    }
}
BENCHMARK(BM_CookieCompletion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int kZRProxyGets = 200;

void BM_ProxyEchoGets(benchmark::State &state)
{
    BenchWebEngine &engine = BenchWebEngine::instance();
    if (!engine.ready() || !ZRNetwork::init()) {
        state.SkipWithError("the engine or the platform did not start");
        return;
    }
    ZRWebViewHandler page;
    bool finished = false;
    ZRJSHandlerEntry done;
    done.syncHandler = [&finished](const QJsonObject &) {
        finished = true;
        return QJsonObject();
    };
    page.addJSHandler(QStringLiteral("bench_done"), done);
    if (!loadAndWait(page, engine.url("/h5/bridge/"))) {
        state.SkipWithError("no load");
        return;
    }
    // Each request answers to a callback of its own: the page deletes a callback after its call.
    runAndWait(page, QStringLiteral(
        "window.zrProxyBench = function (n) { var i = 0, url = location.origin + '/h5api/echo';"
        " var params = JSON.stringify({method: 'get', url: url});"
        " function next() { if (i === n) { JSEventBridge.dispatchEvent('bench_done', '{}', ''); return; }"
        "  var name = 'zrProxyReply' + (++i); window[name] = next;"
        "  JSEventBridge.dispatchEvent('http_request_', params, name); }"
        " next(); };"
        "window.zrXhrBench = function (n) { var i = 0, url = location.origin + '/h5api/echo';"
        " function next() { if (i++ === n) { JSEventBridge.dispatchEvent('bench_done', '{}', ''); return; }"
        "  var xhr = new XMLHttpRequest(); xhr.onloadend = next; xhr.open('GET', url); xhr.send(); }"
        " next(); }; true"), [] { return true; });

    zrbench::PairedRun pair(state, kZRProxyGets);
    for (auto _ : state) {
        pair.run(
            [&] {
                finished = false;
                if (!runAndWait(page, QStringLiteral("zrProxyBench(%1)").arg(kZRProxyGets), [&] { return finished; }))
                    state.SkipWithError("proxy run did not end");
            },
            [&] {
                finished = false;
                if (!runAndWait(page, QStringLiteral("zrXhrBench(%1)").arg(kZRProxyGets), [&] { return finished; }))
                    state.SkipWithError("XHR run did not end");
            });
    }
}
BENCHMARK(BM_ProxyEchoGets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A trade-login request and its answer as one body of about 64 KiB.
QString benchTradeLoginBody()
{
    QJsonObject params{{QStringLiteral("mode"), 1}, {QStringLiteral("pwd"), QStringLiteral("encrypted-password")}};
    QJsonArray accounts;
    while (QJsonDocument(QJsonObject{{QStringLiteral("accounts"), accounts}}).toJson(QJsonDocument::Compact).size()
           < 64 * 1024) {
        accounts.append(QJsonObject{{QStringLiteral("id"), accounts.size()},
                                    {QStringLiteral("session2"), QStringLiteral("unlock-session-%1-abcdef").arg(accounts.size())},
                                    {QStringLiteral("name"), QStringLiteral("account %1").arg(accounts.size())},
                                    {QStringLiteral("enabled"), true},
                                    {QStringLiteral("limit"), 1000.5}});
    }
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("params"), params},
                                                       {QStringLiteral("method"), QStringLiteral("TradeLogin")},
                                                       {QStringLiteral("accounts"), accounts}})
                                 .toJson(QJsonDocument::Compact));
}

void BM_MaskTradeLoginBody(benchmark::State &state)
{
    const QString body = benchTradeLoginBody();
    constexpr int kBatch = 20;
    zrbench::PairedRun pair(state, kBatch);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (int i = 0; i < kBatch; ++i)
                    benchmark::DoNotOptimize(ZRWebViewBridge::maskBodyForLog(body));
            },
            [&] {
                for (int i = 0; i < kBatch; ++i)
                    benchmark::DoNotOptimize(
                        QJsonDocument::fromJson(body.toUtf8()).toJson(QJsonDocument::Compact));
            });
    }
}
BENCHMARK(BM_MaskTradeLoginBody)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
