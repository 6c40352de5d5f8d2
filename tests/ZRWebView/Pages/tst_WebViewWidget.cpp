// The web view widget on the running engine: deferred creation, the pending
// address, the cover, the client's colour scheme and the login cookies.
#include "ZRWebPagesTest.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRWebView/WebView/ZRAuthCookies.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewHostAppearance.h"
#include "ZRWebView/WebView/ZRWebViewLoadVeil.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"
#include "common/ZRTestWait.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

bool zrVeilShown(ZRWebViewWidget &view)
{
    const auto *veil = view.findChild<ZRWebViewLoadVeil *>();
    return veil && !veil->isHidden();
}

// Waits for the injection's completion; the milliseconds it took.
qint64 zrInjectCookies()
{
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    ZRWebViewManager::instance().injectAuthCookie([&done] { done = true; });
    waitUntil([&done] { return done; });
    return clock.elapsed();
}

// Whether the injection completed before it returned (it set nothing).
bool zrInjectCookiesAtOnce()
{
    bool done = false;
    ZRWebViewManager::instance().injectAuthCookie([&done] { done = true; });
    return done;
}

} // namespace

TEST_F(ZRWebPagesTest, WidgetMakesItsPageOnlyOnceShownWithASize)
{
    const int before = requestsFor("/h5/account/");
    ZRWebViewWidget hidden;
    hidden.resize(300, 300);
    hidden.loadUrl(h5Url("/h5/account/"));
    ZRWebViewWidget empty(host.get());
    empty.resize(300, 0);
    empty.show();
    empty.loadUrl(h5Url("/h5/account/"));
    quietFor(300);
    EXPECT_EQ(implOf(&hidden)->view(), nullptr);
    EXPECT_EQ(implOf(&empty)->view(), nullptr);
    EXPECT_EQ(requestsFor("/h5/account/"), before);
    EXPECT_TRUE(log().contains("loadUrl: browser not ready, url cached pending: " + h5Url("/h5/account/").toStdString()));
    // Handlers register before the page exists; the second keeps.
    hidden.registerJSHandler(QStringLiteral("x"), [](const QJsonObject &) { return QJsonObject{{"n", 1}}; });
    hidden.registerJSHandler(QStringLiteral("x"), [](const QJsonObject &) { return QJsonObject{{"n", 2}}; });
    EXPECT_FALSE(hidden.canGoBack());
    hidden.executeJS(QStringLiteral("1"));
    EXPECT_TRUE(log().contains("executeJS: browser not ready, js dropped: 1"));
}

TEST_F(ZRWebPagesTest, OnlyTheLastAddressBeforeTheViewLoadsAndTheCoverGoesAfterIt)
{
    ZRWebViewWidget view(host.get());
    view.setGeometry(0, 0, 390, 600);
    QSignalSpy loading(&view, &ZRWebViewWidget::loadingStateChanged);
    view.loadUrl(h5Url("/faq/#/article/1"));
    view.loadUrl(h5Url("/h5/account/"));
    const int faq = requestsFor("/faq/");
    const int account = requestsFor("/h5/account/");
    EXPECT_TRUE(zrVeilShown(view));
    view.show();
    ASSERT_TRUE(waitUntil([&] { return !loading.isEmpty() && !loading.last().at(0).toBool(); })) << log().dump();
    EXPECT_EQ(loading.last(), QVariantList({false, 100}));
    EXPECT_TRUE(implOf(&view)->isRevealed());
    // The cover goes a moment after the first load.
    ASSERT_TRUE(waitUntil([&] { return !zrVeilShown(view); }));
    quietFor(200);
    EXPECT_EQ(requestsFor("/faq/"), faq);
    EXPECT_EQ(requestsFor("/h5/account/"), account + 1);
    EXPECT_FALSE(log().contains("webview still covered"));
}

TEST_F(ZRWebPagesTest, CoverGoesAfterTheFallbackWhenNoLoadEnds)
{
    ZRWebViewWidget view(host.get());
    view.setRevealFallback(150);
    view.setGeometry(0, 0, 300, 300);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return implOf(&view)->view() != nullptr; }));
    EXPECT_TRUE(zrVeilShown(view));
    ASSERT_TRUE(waitUntil([&] { return !zrVeilShown(view); }, 5000));
    EXPECT_TRUE(log().contains("webview still covered 3s after browser creation, revealing anyway"));
}

TEST_F(ZRWebPagesTest, PagesFollowTheSkinAndReloadOncePerChange)
{
    useDarkSkin(true);
    ZRWebViewWidget view(host.get());
    view.setGeometry(0, 0, 390, 600);
    view.loadUrl(h5Url("/h5/account/"));
    view.show();
    ASSERT_TRUE(waitForLoaded(&view));
    const QString schemeRule = QStringLiteral(
        "[document.querySelectorAll('#__zrHostColorScheme').length,"
        " document.getElementById('__zrHostColorScheme').textContent, getComputedStyle(document.body).colorScheme]");
    ASSERT_TRUE(waitForScript(&view, QStringLiteral("!!document.getElementById('__zrHostColorScheme')")));
    EXPECT_EQ(evaluate(&view, schemeRule).toArray(), QJsonArray({1, ":root{color-scheme:dark;}", "dark"}));
    EXPECT_TRUE(log().contains("[webview] host color scheme applied: scheme=dark skin_type=black"));
    // Run again in the same document: still one element, with the new rule.
    view.executeJS(ZRWebViewHostAppearance::colorSchemeScript(QStringLiteral("light")));
    EXPECT_TRUE(waitForScript(&view, QStringLiteral("document.querySelectorAll('#__zrHostColorScheme').length === 1 &&"
                                                    " document.getElementById('__zrHostColorScheme').textContent"
                                                    " === ':root{color-scheme:light;}'")));

    // Another skin reloads the page once, in the other scheme.
    const int before = requestsFor("/h5/account/");
    useDarkSkin(false);
    ASSERT_TRUE(waitUntil([&] { return requestsFor("/h5/account/") == before + 1; }));
    ASSERT_TRUE(waitForLoaded(&view));
    ASSERT_TRUE(waitForScript(&view, QStringLiteral("!!document.getElementById('__zrHostColorScheme')")));
    EXPECT_EQ(evaluate(&view, schemeRule).toArray(), QJsonArray({1, ":root{color-scheme:light;}", "light"}));
    // Neither the network type nor a value set again reloads.
    ZRClientIdentity::instance().setNetworkType("4G");
    ZRClientIdentity::instance().setThemeName("white");
    quietFor(300);
    EXPECT_EQ(requestsFor("/h5/account/"), before + 1);
    EXPECT_TRUE(log().contains("identity changed -> reload: " + h5Url("/h5/account/").toStdString()));

    // An unknown skin: light, with the warning.
    ZRClientIdentity::instance().setThemeName("purple");
    ASSERT_TRUE(waitUntil([&] { return requestsFor("/h5/account/") == before + 2; }));
    ASSERT_TRUE(waitForLoaded(&view));
    ASSERT_TRUE(waitForScript(&view, QStringLiteral("!!document.getElementById('__zrHostColorScheme')")));
    EXPECT_EQ(evaluate(&view, schemeRule).toArray(), QJsonArray({1, ":root{color-scheme:light;}", "light"}));
    EXPECT_TRUE(log().contains("[webview] unexpected skin_type 'purple', fall back to light color scheme"));
    ZRClientIdentity::instance().setThemeName("white");
}

TEST_F(ZRWebPagesTest, LoginCookiesReachTheServerWithNamesLoggedValuesNever)
{
    zrInjectCookies();
    EXPECT_TRUE(log().contains("injectAuthCookie: host=127.0.0.1 cookies=[uin,session,session3]"));
    EXPECT_FALSE(log().contains(kSession)) << "a session value was logged";
    EXPECT_FALSE(log().contains(kSession3));
    EXPECT_FALSE(log().contains("timeout waiting cookie callbacks"));

    ZRWebViewWidget view(host.get());
    view.setGeometry(0, 0, 390, 600);
    view.loadUrl(h5Url("/h5/account/"));
    view.show();
    ASSERT_TRUE(waitForLoaded(&view));
    const QByteArray cookies = cookiesOfLast("/h5/account/").value_or("");
    EXPECT_TRUE(cookies.contains("uin=100009999")) << cookies.constData();
    EXPECT_TRUE(cookies.contains(QByteArray(QByteArray("session=") + kSession)));
    EXPECT_TRUE(cookies.contains(QByteArray(QByteArray("session3=") + kSession3)));
    EXPECT_EQ(evaluate(&view, QStringLiteral("[document.getElementById('state').textContent,"
                                             " document.getElementById('uin').textContent]")).toArray(),
              QJsonArray({QStringLiteral("已登录"), QStringLiteral("100009999")}));
}

TEST_F(ZRWebPagesTest, CookieInjectionCases)
{
    QWebEngineCookieStore *store = ZRWebViewManager::instance().profile()->cookieStore();
    QList<QNetworkCookie> added;
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store,
                     [&added](const QNetworkCookie &cookie) { added.append(cookie); });

    // An empty session3 sets uin and session only, not secure on an http base.
    zrSetTestSession(kUin, kSession, "");
    zrInjectCookies();
    EXPECT_TRUE(log().contains("injectAuthCookie: host=127.0.0.1 cookies=[uin,session]"));
    // On a busy machine the store may confirm after the injection's own time-out.
    waitUntil([&added] { return added.size() >= 2; });
    QStringList names;
    for (const QNetworkCookie &cookie : added) {
        names.append(QString::fromLatin1(cookie.name()));
        EXPECT_FALSE(cookie.isSecure());
        EXPECT_FALSE(cookie.isHttpOnly());
        EXPECT_TRUE(cookie.isSessionCookie());
    }
    EXPECT_EQ(names, QStringList({"uin", "session"}));

    // A cookie the store refuses completes at the time-out, named.
    zrSetTestSession(kUin, kSession, "bad\x01value");
    const qint64 took = zrInjectCookies();
    EXPECT_GE(took, ZRAuthCookies::kAnswerMs - 20);
    EXPECT_TRUE(log().contains("auth cookie not stored: session3")) << log().dump();
    EXPECT_TRUE(log().contains("injectAuthCookie: timeout waiting cookie callbacks (host=127.0.0.1)"));

    // No valid session: nothing set, completes at once.
    ZRFakeLoginService::valid = false;
    EXPECT_TRUE(zrInjectCookiesAtOnce());
    EXPECT_TRUE(log().contains("injectAuthCookie: no valid session, skip (host=127.0.0.1)"));
    ZRFakeLoginService::valid = true;

    // An H5 base without a host: the line, and nothing set.
    const std::string base = ZRServerConfig::instance().h5BaseUrl();
    ZRServerConfig::instance().setH5BaseUrlOverride("nohost");
    EXPECT_TRUE(zrInjectCookiesAtOnce());
    ZRServerConfig::instance().setH5BaseUrlOverride(base);
    EXPECT_TRUE(log().contains("injectAuthCookie: invalid h5 base url '"));
}

TEST_F(ZRWebPagesTest, ClearingRemovesTheLoginCookiesAndEveryPageCookie)
{
    zrInjectCookies();
    ZRWebViewWidget view(host.get());
    view.setGeometry(0, 0, 390, 600);
    view.loadUrl(h5Url("/h5/account/"));
    view.show();
    ASSERT_TRUE(waitForLoaded(&view));
    // A cookie the page sets for this account.
    evaluate(&view, QStringLiteral("document.cookie = 'pref=dark; path=/', 0"));
    view.reload();
    ASSERT_TRUE(waitUntil([] { return cookiesOfLast("/h5/account/").value_or("").contains("pref=dark"); }));
    ASSERT_TRUE(waitForLoaded(&view));

    ZRWebViewManager::instance().clearAuthCookie();
    ASSERT_TRUE(waitUntil([] { return log().contains("auth cookie cleared: session3"); }));
    EXPECT_TRUE(log().contains("auth cookie cleared: uin (deleted=1)")) << log().dump();
    EXPECT_TRUE(log().contains("auth cookie cleared: session (deleted=1)"));
    EXPECT_TRUE(log().contains("auth cookie cleared: session3 (deleted=1)"));
    EXPECT_TRUE(log().contains("clearAuthCookie: 1 other cookie(s) of the profile deleted"));

    const int before = requestsFor("/h5/account/");
    view.reload();
    ASSERT_TRUE(waitUntil([&] { return requestsFor("/h5/account/") == before + 1; }));
    EXPECT_EQ(cookiesOfLast("/h5/account/").value_or("?"), QByteArray());
    ASSERT_TRUE(waitForLoaded(&view));
    EXPECT_TRUE(waitForScript(&view, QStringLiteral("document.getElementById('state').textContent === '未登录'")));
}

TEST_F(ZRWebPagesTest, PageStepsReachTheWidgetOnlyWhileItLives)
{
    // Records of generation 0 do not decode: a session as after a login, and
    // the host as the client's window that shows the toasts.
    CZRUserFeedback::advanceSession();
    ASSERT_FALSE(CZRToastManager::instance().registerWindow(host.get()).isEmpty());
    int feedback = 0;
    QObject receiver;
    IZRMessageDispatch::bind(kZRMsg_UserFeedback, [&feedback](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        const std::optional<ZRFeedbackRequest> request = CZRUserFeedback::decode(*body);
        if (request && request->key == 31125 && request->level == kZRFeedbackWarning)
            ++feedback;
    }, &receiver);

    auto view = std::make_unique<ZRWebViewWidget>(host.get());
    ZRWebViewWidgetImpl *impl = implOf(view.get());
    ZRWebViewHandler *handler = impl->handler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->owner(), impl);
    EXPECT_EQ(impl->hostWidget(), view.get());
    // Toasts: none for key 0, one for a text id.
    impl->showToast(0, 2);
    impl->showToast(31125, 2);
    ASSERT_TRUE(waitUntil([&] { return feedback == 1; }));
    EXPECT_TRUE(log().contains("[h5-toast] toast posted: key=31125"));

    int ran = 0;
    handler->postToMainThread([&ran, impl](ZRWebViewWidgetImpl *owner) { ran += owner == impl ? 1 : 100; });
    ASSERT_TRUE(waitUntil([&] { return ran == 1; }));
    // A step posted before the widget goes finds nobody.
    handler->postToMainThread([&ran](ZRWebViewWidgetImpl *) { ++ran; });
    view.reset();
    quietFor(100);
    EXPECT_EQ(ran, 1);
    quietFor(100);
    EXPECT_EQ(feedback, 1);
    IZRMessageDispatch::unBind(&receiver);
    CZRToastManager::instance().unregisterWindow(host.get());
}
