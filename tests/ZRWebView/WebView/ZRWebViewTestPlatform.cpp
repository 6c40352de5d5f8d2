/*
 * Brings up one engine and one local HTTP server for the suite and gives the cases helpers to load
 * pages, run scripts and count log records. Setup starts the log capture, then the server and its
 * routes, points the H5 base at it and starts the engine last. Cases load an address from h5Url or
 * foreignUrl, then poll the page or the log for the effect.
 */
#include "ZRWebViewTestPlatform.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "common/ZRTestPageScript.h"
#include "common/ZRTestWait.h"
#include "platform/H5/ZRTestH5Pages.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The engine shares its GL contexts with the application's: the attribute
// counts only when set before the application exists.
const bool kZRSharedContextsSet = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Members go in reverse order: the pages before the server they were built on, and the log capture
// last.
struct ZRWebViewTestState
{
    std::unique_ptr<ZRTestLogCapture> log;
    std::unique_ptr<ZRTestHttpServer> server;
    std::unique_ptr<ZRTestH5Pages> pages;
};

// Set only between suite setup and teardown; server() and log() dereference it unchecked.
ZRWebViewTestState *zrWebViewTestState = nullptr;

ZRTestHttpReply htmlPage(const QByteArray &body)
{
    return ZRTestHttpReply::text(200, "<!doctype html><html><head><meta charset=\"utf-8\"></head><body>" + body
                                          + "</body></html>",
                                 "text/html; charset=utf-8");
}

} // namespace

void ZRWebViewEngineTest::SetUpTestSuite()
{
    ASSERT_TRUE(kZRSharedContextsSet);
    auto *state = new ZRWebViewTestState;
    // Published before the later asserts, which return from here on failure, so that teardown
    // still finds the state to delete.
    zrWebViewTestState = state;
    IZRMessageDispatch::init();
    state->log = std::make_unique<ZRTestLogCapture>();

    state->server = std::make_unique<ZRTestHttpServer>();
    ASSERT_TRUE(state->server->listen());
    state->pages = std::make_unique<ZRTestH5Pages>(*state->server);
    ZRTestHttpServer &http = *state->server;
    http.route("GET", "/t/link-frame", [](const ZRTestHttpRequest &) {
        return htmlPage("<iframe src=\"zorathquill://x\"></iframe>");
    });
    http.route("GET", "/t/opened", [](const ZRTestHttpRequest &) { return htmlPage("opened"); });
    // The platform's bridge page as a frame of a page of its own origin.
    http.route("GET", "/t/bridge-frame", [](const ZRTestHttpRequest &) {
        return htmlPage("<iframe src=\"/h5/bridge/\"></iframe>");
    });
    http.route("GET", "/t/plain", [](const ZRTestHttpRequest &) { return htmlPage("plain"); });
    http.route("GET", "/t/console", [](const ZRTestHttpRequest &) {
        return htmlPage("<script>console.log('zr one');console.warn('zr two');console.error('zr three');</script>");
    });
    ZRServerConfig::instance().setH5BaseUrlOverride(http.url("").toStdString());

    ASSERT_TRUE(ZRWebViewManager::instance().init()) << state->log->dump();
}

void ZRWebViewEngineTest::TearDownTestSuite()
{
    // The engine stops while the server and the log capture still exist.
    ZRWebViewManager::instance().shutdown();
    delete zrWebViewTestState;
    zrWebViewTestState = nullptr;
    IZRMessageDispatch::unInit();
}

ZRTestHttpServer &ZRWebViewEngineTest::server()
{
    return *zrWebViewTestState->server;
}

ZRTestLogCapture &ZRWebViewEngineTest::log()
{
    return *zrWebViewTestState->log;
}

// Counts records, not occurrences, since the capture began, so cases compare with a count taken
// before.
long ZRWebViewEngineTest::logged(std::string_view fragment)
{
    const std::vector<ZRTestLogCapture::Record> records = log().records();
    return std::count_if(records.cbegin(), records.cend(), [fragment](const ZRTestLogCapture::Record &record) {
        return record.text.find(fragment) != std::string::npos;
    });
}

QString ZRWebViewEngineTest::dataHome()
{
    return qEnvironmentVariable("ZR_DATA_HOME");
}

QUrl ZRWebViewEngineTest::h5Url(const QByteArray &path)
{
    return QUrl(QString::fromLatin1(server().url(path)));
}

QUrl ZRWebViewEngineTest::foreignUrl(const QByteArray &path)
{
    QUrl url = h5Url(path);
    url.setHost(QStringLiteral("localhost"));
    return url;
}

// Returns -1 when the wait runs out before an end is seen.
int ZRWebViewEngineTest::load(ZRWebViewHandler &page, const QUrl &url)
{
    int value = -1;
    bool started = false;
    const QMetaObject::Connection connection =
        QObject::connect(&page, &ZRWebViewHandler::loadingStateChanged, [&](bool loading, int end) {
            // An end with no start before it belongs to an earlier load and is passed over.
            if (loading)
                started = true;
            else if (started)
                value = end;
        });
    page.load(url);
    waitUntil([&] { return value >= 0; });
    // The lambda refers to this call's locals, and the page outlives them.
    QObject::disconnect(connection);
    return value;
}

QJsonValue ZRWebViewEngineTest::evaluate(QWebEnginePage &page, const QString &script)
{
    return zrEvaluateScript(page, script);
}

bool ZRWebViewEngineTest::waitForScript(QWebEnginePage &page, const QString &condition)
{
    // The script runs anew at each poll, and toBool() accepts only a real boolean: a condition
    // yielding 1 never holds.
    return waitUntil([&] { return evaluate(page, condition).toBool(); });
}

void ZREchoCounter::install(ZRWebViewHandler &page)
{
    ZRJSHandlerEntry entry;
    // The handler keeps this pointer, so the counter must stay in place while the page can call
    // it.
    entry.syncHandler = [this](const QJsonObject &params) {
        ++calls;
        return params;
    };
    page.addJSHandler(QStringLiteral("echo"), entry);
}
