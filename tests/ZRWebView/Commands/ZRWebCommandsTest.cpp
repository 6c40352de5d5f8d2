/*
 * Brings up the environment the command tests share and gives them helpers to send bridge queries.
 * SetUpTestSuite starts the services once, from configuration up to the web engine, with a local
 * HTTP server as their base address, and TearDownTestSuite stops them in the opposite order. SetUp
 * and TearDown wrap each case in newly reset fakes and a new web view. A query goes through send,
 * which builds the request as a page would and hands it to the handler, while ask also waits for
 * the answer.
 */
#include "ZRWebCommandsTest.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"
#include "common/ZRTestPageScript.h"
#include "common/ZRTestWait.h"
#include "platform/H5/ZRTestH5DemoPage.h"
#include "platform/H5/ZRTestH5Echo.h"
#include "platform/ObjectStorage/ZRTestObjectStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// The engine shares its GL contexts with the application's: the attribute
// counts only when set before the application exists.
const bool kZRCommandsSharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// What lives as long as the suite. Members are destroyed from the last to the first, so the
// uploads go before the storage they were built on, and the configuration directory goes last.
struct ZRWebCommandsState
{
    QTemporaryDir config;
    QString cwd;
    std::unique_ptr<ZRTestLogCapture> log;
    std::unique_ptr<ZRTestHttpServer> server;
    ZRTestObjectStorage storage;
    std::unique_ptr<ZRTestObjectUpload> uploads;
};

// Set from SetUpTestSuite until TearDownTestSuite. The accessors dereference it unchecked, so they
// may be used just between the two.
ZRWebCommandsState *zrCommandsState = nullptr;

// The three services are switched together, so a case cannot run with one fake and two real
// services.
void registerCommandFakes(bool on)
{
    zrCmdRegister<ZRCmdLoginService, IZRLoginService>(on);
    zrCmdRegister<ZRCmdTradeModule, IZRTradeModule>(on);
    zrCmdRegister<ZRCmdWatchList, IZRStockWatchList>(on);
}

} // namespace

void ZRWebCommandsTest::SetUpTestSuite()
{
    ASSERT_TRUE(kZRCommandsSharedContexts);
    auto *state = new ZRWebCommandsState;
    // Stored before the first assertion that needs the state: a failed ASSERT returns from this
    // function at once, and the teardown reads this pointer.
    zrCommandsState = state;
    ASSERT_TRUE(state->config.isValid());
    // Capture starts ahead of the services, so that their start-up messages are in the dump
    // printed when the engine fails to start.
    state->log = std::make_unique<ZRTestLogCapture>();
    IZRConfig::init(state->config.path().toStdString());
    IZRMessageDispatch::init();
    ZRNetwork::init();
    // The shipped skins, built beside the programs.
    state->cwd = QDir::currentPath();
    // The directory is changed for the whole process, which is why the old one is kept in cwd and
    // put back at the end.
    QDir::setCurrent(QStringLiteral(ZR_BIN_DIR));
    ZRColorLoader::instance().clearAll();
    ASSERT_TRUE(ZRThemeManager::instance().init());
    CZRPluginCenter::init();

    state->server = std::make_unique<ZRTestHttpServer>();
    ASSERT_TRUE(state->server->listen());
    ZRTestH5DemoPage::attach(*state->server);
    ZRTestH5Echo::attach(*state->server);
    state->storage.attach(*state->server);
    state->uploads = std::make_unique<ZRTestObjectUpload>(state->storage);
    state->uploads->attach(*state->server);
    // Can be read after listen() has succeeded, as the address includes the port.
    const std::string base = state->server->url("").toStdString();
    ASSERT_TRUE(ZRServerConfig::instance().setCustomBaseUrls(base, base, "ws://127.0.0.1:9/pcws", base, base));
    ZRServerConfig::instance().setH5BaseUrlOverride(base);
    ASSERT_TRUE(ZRWebViewManager::instance().init()) << state->log->dump();
}

void ZRWebCommandsTest::TearDownTestSuite()
{
    // The exact reverse of the start: engine, plugins, theme, network, messages, configuration.
    // The state is deleted after them, so the server, the log and the configuration directory
    // outlast the services that use them.
    ZRWebViewManager::instance().shutdown();
    CZRPluginCenter::unInit();
    ZRThemeManager::instance().unInit();
    QDir::setCurrent(zrCommandsState->cwd);
    ZRNetwork::unInit();
    IZRMessageDispatch::unInit();
    IZRConfig::unInit();
    delete zrCommandsState;
    zrCommandsState = nullptr;
}

void ZRWebCommandsTest::SetUp()
{
    ZRCmdLoginService::reset();
    ZRCmdTradeModule::answer = true;
    ZRCmdTradeModule::hosts.clear();
    ZRCmdTradeModule::pending = nullptr;
    ZRCmdWatchList::reset();
    // Registered before the view is built, so a lookup made during its construction already finds
    // the fakes.
    registerCommandFakes(true);
    host = std::make_unique<QWidget>();
    host->resize(800, 600);
    // Owned by host as its Qt parent; view and page are plain pointers that end with it.
    view = new ZRWebViewWidget(host.get());
    page = handlerOf(view);
    ASSERT_NE(page, nullptr);
}

void ZRWebCommandsTest::TearDown()
{
    // The view goes first, while the fakes are still registered for whatever its destruction
    // calls.
    host.reset();
    registerCommandFakes(false);
    quietFor(50);
}

ZRTestHttpServer &ZRWebCommandsTest::server()
{
    return *zrCommandsState->server;
}

ZRTestLogCapture &ZRWebCommandsTest::log()
{
    return *zrCommandsState->log;
}

ZRTestObjectUpload &ZRWebCommandsTest::uploads()
{
    return *zrCommandsState->uploads;
}

QString ZRWebCommandsTest::h5Url(const QByteArray &path)
{
    return QString::fromLatin1(server().url(path));
}

ZRWebViewWidgetImpl *ZRWebCommandsTest::implOf(ZRWebViewWidget *view)
{
    // An empty name matches any object name. Only direct children are searched, so the widget
    // inside a nested view is not taken for this one's.
    return view ? view->findChild<ZRWebViewWidgetImpl *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ZRWebViewHandler *ZRWebCommandsTest::handlerOf(ZRWebViewWidget *view)
{
    ZRWebViewWidgetImpl *impl = implOf(view);
    return impl ? impl->handler() : nullptr;
}

int ZRWebCommandsTest::logCount(const std::string &fragment)
{
    const std::string text = log().dump();
    int count = 0;
    // Goes on one character after each hit, so overlapping hits count: "aa" in "aaa" is found at 0
    // and 1 and gives 2. The fragment must not be empty.
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

QJsonValue ZRWebCommandsTest::evaluate(ZRWebViewHandler *target, const QString &script)
{
    return zrEvaluateScript(*target, script);
}

void ZRWebCommandsTest::send(ZRWebViewHandler *target, const QString &action, const QJsonObject &params,
                             std::shared_ptr<std::optional<QByteArray>> reply)
{
    // Gives {"data":{"actionEvent":"...","paramsJsonValue":{...}}}, with the parameters as an
    // object and not as a string of JSON.
    const QJsonObject data{{QStringLiteral("actionEvent"), action}, {QStringLiteral("paramsJsonValue"), params}};
    const QString request =
        QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact));
    // The sink shares ownership of the reply, so an answer that comes after ask has given up still
    // writes to a living object. The outcome is ignored: a failure body is stored just like a
    // success.
    auto callback = ZRBridgeCallback::withSink([reply](ZRBridgeCallback::Outcome, const QByteArray &body) {
        *reply = body;
    });
    target->onQuery(request, QUrl(h5Url("")), callback);
}

std::optional<QByteArray> ZRWebCommandsTest::ask(ZRWebViewHandler *target, const QString &action,
                                                 const QJsonObject &params, int waitMs)
{
    auto reply = std::make_shared<std::optional<QByteArray>>();
    send(target, action, params, reply);
    // The result of the wait is not needed: after a timeout the optional is still empty, and the
    // caller sees that.
    waitUntil([&reply] { return reply->has_value(); }, waitMs);
    return *reply;
}
