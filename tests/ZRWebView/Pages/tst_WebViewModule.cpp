// The web-view module and its interfaces on the running engine: phone pages
// loaded once their cookies are set, superseded and changed-session opens,
// the close report, logout and the module's lifecycle.
#include "ZRWebPagesTest.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRWebView/IZRWebPageDialogs.h"
#include "ZRWebView/Module/CZRWebViewModule.h"
#include "ZRWebView/Module/CZRWebViewModuleImpl.h"
#include "ZRWebView/WebView/ZRWebPagePopup.h"
#include "ZRWebView/WebView/ZRWebViewDialog.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QPointer>

namespace {

struct ZRClosedReports : QObject
{
    std::vector<std::pair<std::string, std::string>> reports; // (exparam, exdata)
    ZRClosedReports()
    {
        IZRMessageDispatch::bind(kZRMsg_PhonePageClosed, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            reports.emplace_back(body->exparam(), body->exdata());
        }, this);
    }
    ~ZRClosedReports() override { IZRMessageDispatch::unBind(this); }
};

} // namespace

TEST_F(ZRWebPagesTest, PhonePageLoadsOnceItsCookiesAreSet)
{
    CZRWebViewModuleImpl module;
    std::vector<EnZRH5PageOpenResult> results;
    const int before = requestsFor("/h5/account/");
    module.openPhonePage(host.get(), QStringLiteral("h5/account/"), QStringLiteral("账户"),
                         [&results](EnZRH5PageOpenResult result) { results.push_back(result); }, 390, 900);
    ZRWebPagePopup *popup = module.pagePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), QStringLiteral("账户"));
    EXPECT_TRUE(popup->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<EnZRH5PageOpenResult>{kZRH5PageOpened});
    ASSERT_TRUE(waitForLoaded(popup->webView()));
    // The page's first request already carries the cookies.
    int seen = 0;
    for (const ZRTestHttpRequest &request : server().requests()) {
        if (request.path != "/h5/account/" || seen++ != before)
            continue;
        EXPECT_TRUE(request.header("Cookie").contains("uin=100009999")) << request.header("Cookie").constData();
        EXPECT_TRUE(request.header("Cookie").contains(QByteArray(QByteArray("session=") + kSession)));
        EXPECT_TRUE(request.header("Cookie").contains(QByteArray(QByteArray("session3=") + kSession3)));
    }
    EXPECT_EQ(seen, before + 1);
    EXPECT_TRUE(waitForScript(popup->webView(), QStringLiteral("document.getElementById('state').textContent === '已登录'")));
    EXPECT_TRUE(log().contains("[webview] open phone page: " + h5Url("/h5/account/").toStdString()));
    EXPECT_FALSE(log().contains(kSession));

    // The same popup again: reloaded, not another one.
    module.openPhonePage(host.get(), QStringLiteral("/faq/#/article/470416234257355776"), QStringLiteral("A 股"),
                         [&results](EnZRH5PageOpenResult result) { results.push_back(result); }, 390, 900);
    EXPECT_EQ(module.pagePopup(), popup);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_TRUE(log().contains("[webview] reload phone page: " + h5Url("/faq/#/article/470416234257355776").toStdString()));
}

TEST_F(ZRWebPagesTest, OnlyTheLatestOfTwoQuickOpensLoads)
{
    CZRWebViewModuleImpl module;
    std::vector<std::pair<int, EnZRH5PageOpenResult>> results;
    const int faq = requestsFor("/faq/");
    module.openPhonePage(host.get(), QStringLiteral("/faq/#/article/1"), QString(),
                         [&results](EnZRH5PageOpenResult result) { results.emplace_back(1, result); }, 390, 900);
    module.openPhonePage(host.get(), QStringLiteral("/h5/account/"), QString(),
                         [&results](EnZRH5PageOpenResult result) { results.emplace_back(2, result); }, 390, 900);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<std::pair<int, EnZRH5PageOpenResult>>{{1, kZRH5PageSuperseded}, {2, kZRH5PageOpened}}));
    ASSERT_TRUE(waitForLoaded(module.pagePopup()->webView()));
    quietFor(200);
    EXPECT_EQ(requestsFor("/faq/"), faq);
    EXPECT_EQ(module.pagePopup()->currentUrl(), h5Url("/h5/account/"));
}

TEST_F(ZRWebPagesTest, SessionChangeWhileCookiesAreSetClosesThePopup)
{
    ZRClosedReports closed;
    CZRWebViewModuleImpl module;
    std::vector<EnZRH5PageOpenResult> results;
    const std::string key = CZRWebViewModuleImpl::openKey(ZRSessionManager::instance().currentSession(),
                                                          ZRServerConfig::instance().envKey(),
                                                          ZRServerConfig::instance().h5BaseUrl());
    module.openPhonePage(host.get(), QStringLiteral("/h5/account/"), QString(),
                         [&results](EnZRH5PageOpenResult result) { results.push_back(result); }, 390, 900);
    QPointer<ZRWebPagePopup> popup = module.pagePopup();
    zrSetTestSession(kUin, "another-session", kSession3);
    ASSERT_TRUE(waitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<EnZRH5PageOpenResult>{kZRH5PageSessionChanged});
    ASSERT_TRUE(waitUntil([&] { return popup.isNull() && !closed.reports.empty(); }));
    quietFor(100);
    ASSERT_EQ(closed.reports.size(), 1u);
    EXPECT_EQ(closed.reports[0].first, "/h5/account/");
    EXPECT_EQ(closed.reports[0].second, key);
    EXPECT_EQ(key.size(), 64u);
    EXPECT_TRUE(log().contains("[webview] phone page closed: /h5/account/"));
}

TEST_F(ZRWebPagesTest, LogoutClosesThePopupsAndAnOpenStillWaitingAnswersSuperseded)
{
    std::shared_ptr<IZRPluginModule> plugin(createZRPluginModule(), &destroyZRPluginModule);
    ASSERT_TRUE(CZRPluginCenter::registerModule(plugin));
    std::shared_ptr<IZRWebViewModule> pages = CZRPluginCenter::createInterface<IZRWebViewModule>();
    ASSERT_TRUE(pages);
    auto *impl = dynamic_cast<CZRWebViewModuleImpl *>(pages.get());
    ASSERT_NE(impl, nullptr);

    // A page of the host's own with a persistent query open.
    auto *view = new ZRWebViewWidget(host.get());
    view->resize(400, 400);
    view->show();
    std::function<void(const QJsonObject &)> tick;
    view->registerAsyncJSHandler(QStringLiteral("ticks"),
                                 [&tick](const QJsonObject &, std::function<void(const QJsonObject &)> reply) {
                                     tick = std::move(reply);
                                 });
    view->loadUrl(h5Url("/h5/bridge/"));
    ASSERT_TRUE(waitUntil([&] { return bool(tick); })) << log().dump();
    evaluate(view, QStringLiteral("localStorage.setItem('zr', 'session'), 0"));

    ZRClosedReports closed;
    std::vector<EnZRH5PageOpenResult> results;
    int captchas = 0;
    pages->showCaptcha(host.get(), QStringLiteral("light"), QString(),
                       [&captchas](EnZRCaptchaResult result, const QString &) { captchas += result == kZRCaptchaClosed; });
    pages->openDebugPage(host.get(), h5Url("/faq/"), QString(), 390, 600);
    pages->openPhonePage(host.get(), QStringLiteral("/h5/account/"), QString(),
                         [&results](EnZRH5PageOpenResult result) { results.push_back(result); }, 390, 900);
    QPointer<ZRWebPagePopup> popup = impl->pagePopup();
    QPointer<ZRWebPagePopup> debug = impl->debugPopup();
    plugin->onLogout();
    EXPECT_EQ(captchas, 1);
    ASSERT_TRUE(waitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<EnZRH5PageOpenResult>{kZRH5PageSuperseded});
    ASSERT_TRUE(waitUntil([&] { return popup.isNull() && debug.isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return closed.reports.size() == 1; }));
    EXPECT_TRUE(log().contains("[webview][captcha] closed by closePhonePages"));
    EXPECT_TRUE(log().contains("[webview][debug] close debug page"));
    EXPECT_TRUE(log().contains("[webview] close phone page"));
    ASSERT_TRUE(waitUntil([] { return log().contains("auth cookie cleared: session3"); }));
    for (const char *name : {"uin", "session", "session3"})
        EXPECT_TRUE(log().contains(std::string("auth cookie cleared: ") + name + " (deleted=")) << name;
    // What pages stored went with the session, and so did the persistent query.
    ASSERT_TRUE(waitUntil([] { return log().contains("[webview] page data cleared"); }));
    tick({{QStringLiteral("n"), 1}});
    quietFor(300);
    EXPECT_EQ(evaluate(view, QStringLiteral("zrTicks.length")).toInt(-1), 0);
    view->loadUrl(h5Url("/h5/bridge/"));
    ASSERT_TRUE(waitForLoaded(view));
    EXPECT_EQ(evaluate(view, QStringLiteral("localStorage.getItem('zr')")), QJsonValue(QJsonValue::Null));
    pages.reset();
    EXPECT_TRUE(CZRPluginCenter::unregisterModule("zr.webview", false));
    // onDestroy stopped the engine: start it again for the cases after this one.
    ASSERT_TRUE(ZRWebViewManager::instance().init());
}

TEST_F(ZRWebPagesTest, UnregisteringClosesThePageThenWithdrawsTheInterfaceThenStopsTheEngine)
{
    std::shared_ptr<IZRPluginModule> plugin(createZRPluginModule(), &destroyZRPluginModule);
    ASSERT_TRUE(CZRPluginCenter::registerModule(plugin));
    EXPECT_EQ(plugin->name(), "zr.webview");
    EXPECT_TRUE(log().contains("ZRWebViewModule::onInit"));
    std::shared_ptr<IZRWebViewModule> pages = CZRPluginCenter::createInterface<IZRWebViewModule>();
    ASSERT_TRUE(pages);
    // One object per process.
    EXPECT_EQ(CZRPluginCenter::createInterface<IZRWebViewModule>(), pages);
    bool opened = false;
    pages->openPhonePage(host.get(), QStringLiteral("/h5/account/"), QString(),
                         [&opened](EnZRH5PageOpenResult result) { opened = result == kZRH5PageOpened; }, 390, 900);
    ASSERT_TRUE(waitUntil([&] { return opened; }));
    QPointer<ZRWebPagePopup> popup = dynamic_cast<CZRWebViewModuleImpl *>(pages.get())->pagePopup();
    ASSERT_TRUE(waitForLoaded(popup->webView()));
    pages.reset();

    const size_t mark = log().records().size();
    EXPECT_TRUE(CZRPluginCenter::unregisterModule("zr.webview", false));
    EXPECT_FALSE(ZRWebViewManager::instance().isInitialized());
    EXPECT_FALSE(CZRPluginCenter::createInterface<IZRWebViewModule>());
    EXPECT_FALSE(CZRPluginCenter::createInterface<IZRWebPageDialogs>());
    // In this order: the page closed, the interface gone (with its object), the engine stopped.
    std::vector<std::string> order;
    const std::vector<ZRTestLogCapture::Record> records = log().records();
    for (size_t at = mark; at < records.size(); ++at)
        for (const char *step : {"[webview] close phone page", "ZRWebViewModule::onDestroy", "CEF shutdown begin"})
            if (records[at].text.find(step) != std::string::npos)
                order.push_back(step);
    EXPECT_EQ(order, (std::vector<std::string>{"ZRWebViewModule::onDestroy", "[webview] close phone page",
                                               "CEF shutdown begin"}));
    ASSERT_TRUE(waitUntil([&] { return popup.isNull(); }));
    ASSERT_TRUE(ZRWebViewManager::instance().init());
}

TEST_F(ZRWebPagesTest, HostDialogShowsTheAccountPageLoggedIn)
{
    std::shared_ptr<IZRPluginModule> plugin(createZRPluginModule(), &destroyZRPluginModule);
    ASSERT_TRUE(CZRPluginCenter::registerModule(plugin));
    std::shared_ptr<IZRWebPageDialogs> dialogs = CZRPluginCenter::createInterface<IZRWebPageDialogs>();
    ASSERT_TRUE(dialogs);
    ASSERT_TRUE(dialogs->openPageDialog(QStringLiteral("/h5/account/"), QStringLiteral("/h5/account/")));
    ZRWebViewDialog *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<ZRWebViewDialog *>(widget))
            dialog = candidate;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitForLoaded(dialog->webWidget()));
    EXPECT_TRUE(waitForScript(dialog->webWidget(),
                              QStringLiteral("document.getElementById('state').textContent === '已登录'")));
    // A logout closes the page that carries the session's cookies.
    const QPointer<ZRWebViewDialog> guarded(dialog);
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(waitUntil([&] { return guarded.isNull(); }));
    dialogs.reset();
    EXPECT_TRUE(CZRPluginCenter::unregisterModule("zr.webview", false));
    ASSERT_TRUE(ZRWebViewManager::instance().init());
}
