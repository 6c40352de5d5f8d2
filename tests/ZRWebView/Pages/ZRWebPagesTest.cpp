/*
 * Keeps one web engine and one local H5 server running for the whole suite and gives the cases
 * helpers to look into web views. The suite set-up starts config, message dispatch, skins, plugin
 * services and server before the web view manager; the teardown begins with the manager. Set-up,
 * teardown and helpers share their objects through one file-level pointer. Before each case the
 * skin, the fakes and the session return to their defaults, so a case may change them. The page
 * helpers go from a view to its implementation and then to the engine page, and the waiting
 * helpers poll them.
 */
#include "ZRWebPagesTest.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRColorLoader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"
#include "common/ZRTestPageScript.h"
#include "common/ZRTestWait.h"
#include "platform/H5/ZRTestH5Pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The engine shares its GL contexts with the application's: the attribute
// counts only when set before the application exists.
const bool kZRPagesSharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

struct ZRWebPagesState
{
    QTemporaryDir config;
    QString cwd;
    std::unique_ptr<ZRTestLogCapture> log;
    // Declared before the pages, which are built on a reference to it: members are destroyed in
    // reverse order, so the pages go first.
    std::unique_ptr<ZRTestHttpServer> server;
    std::unique_ptr<ZRTestH5Pages> pages;
    ZRFakeUserData users;
};

ZRWebPagesState *zrPagesState = nullptr;

} // namespace

void ZRWebPagesTest::SetUpTestSuite()
{
    ASSERT_TRUE(kZRPagesSharedContexts);
    auto *state = new ZRWebPagesState;
    // Stored before the assertions that follow, since a failed ASSERT returns at once and the
    // teardown and helpers read this pointer.
    zrPagesState = state;
    ASSERT_TRUE(state->config.isValid());
    state->log = std::make_unique<ZRTestLogCapture>();
    IZRConfig::init(state->config.path().toStdString());
    IZRMessageDispatch::init();
    // The shipped skins, built beside the programs.
    state->cwd = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(ZR_BIN_DIR));
    ZRColorLoader::instance().clearAll();
    ASSERT_TRUE(ZRThemeManager::instance().init());

    CZRPluginCenter::init();
    ZRFakeLoginService::install();
    IZRUserDataService::setInstance(&state->users);

    state->server = std::make_unique<ZRTestHttpServer>();
    ASSERT_TRUE(state->server->listen());
    // Tells the pages whose session they see: kSession gives 100009999, another value gives 0.
    state->pages = std::make_unique<ZRTestH5Pages>(*state->server, [](const QByteArray &session) {
        return session == kSession ? kUin : 0;
    });
    // Comes after listen(), as the address carries the server's port.
    ZRServerConfig::instance().setH5BaseUrlOverride(state->server->url("").toStdString());
    ASSERT_TRUE(ZRWebViewManager::instance().init()) << state->log->dump();
}

void ZRWebPagesTest::TearDownTestSuite()
{
    ZRWebViewManager::instance().shutdown();
    // The fake lives inside the state, so the service pointer is cleared before the state is
    // deleted.
    IZRUserDataService::setInstance(nullptr);
    CZRPluginCenter::unInit();
    ZRThemeManager::instance().unInit();
    QDir::setCurrent(zrPagesState->cwd);
    IZRMessageDispatch::unInit();
    IZRConfig::unInit();
    delete zrPagesState;
    zrPagesState = nullptr;
}

void ZRWebPagesTest::SetUp()
{
    useDarkSkin(false);
    ZRFakeLoginService::valid = true;
    // Assigned in place: the registered pointer stays valid while held, detail and refreshes go
    // back to their defaults.
    users() = ZRFakeUserData();
    zrSetTestSession(kUin, kSession, kSession3);
    host = std::make_unique<QWidget>();
    host->resize(1000, 1000);
    host->show();
}

void ZRWebPagesTest::TearDown()
{
    host.reset();
    // Popups closed by a case go at the next turn of the loop.
    quietFor(50);
}

ZRTestHttpServer &ZRWebPagesTest::server()
{
    return *zrPagesState->server;
}

ZRTestLogCapture &ZRWebPagesTest::log()
{
    return *zrPagesState->log;
}

ZRFakeUserData &ZRWebPagesTest::users()
{
    return zrPagesState->users;
}

QString ZRWebPagesTest::h5Url(const QByteArray &path)
{
    return QString::fromLatin1(server().url(path));
}

void ZRWebPagesTest::useDarkSkin(bool dark)
{
    ZRThemeManager::instance().switchTheme(dark ? kZRThemeBlack : kZRThemeWhite);
}

ZRWebViewWidgetImpl *ZRWebPagesTest::implOf(ZRWebViewWidget *view)
{
    return view ? view->findChild<ZRWebViewWidgetImpl *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWebEnginePage *ZRWebPagesTest::pageOf(ZRWebViewWidget *view)
{
    ZRWebViewWidgetImpl *impl = implOf(view);
    return impl && impl->view() ? impl->handler() : nullptr;
}

QJsonValue ZRWebPagesTest::evaluate(ZRWebViewWidget *view, const QString &script)
{
    QWebEnginePage *page = pageOf(view);
    if (!page)
        return QJsonValue::Undefined;
    return zrEvaluateScript(*page, script);
}

bool ZRWebPagesTest::waitForScript(ZRWebViewWidget *view, const QString &condition)
{
    // Without a page the value is Undefined, which toBool() turns into false, so the wait goes on
    // until the view has one.
    return waitUntil([&] { return evaluate(view, condition).toBool(); });
}

bool ZRWebPagesTest::waitForLoaded(ZRWebViewWidget *view)
{
    return waitUntil([view] {
        QWebEnginePage *page = pageOf(view);
        // A page that was given no address is not loading either; the check for an empty address
        // keeps the wait from ending before the load has begun.
        return page && !page->url().isEmpty() && !page->isLoading();
    });
}

std::optional<QByteArray> ZRWebPagesTest::cookiesOfLast(const QByteArray &path)
{
    std::optional<QByteArray> cookies;
    // Runs through all requests without stopping: a later match overwrites an earlier one.
    for (const ZRTestHttpRequest &request : server().requests())
        if (request.path == path)
            cookies = request.header("Cookie");
    return cookies;
}

int ZRWebPagesTest::requestsFor(const QByteArray &path)
{
    int count = 0;
    // Browsers don't send the fragment, so a load of "/faq/#/article/1" counts for "/faq/".
    for (const ZRTestHttpRequest &request : server().requests())
        count += request.path == path ? 1 : 0;
    return count;
}
