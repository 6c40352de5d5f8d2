// The web-view module's rules without the engine: page addresses, the open
// key, captcha themes and reports, the colour scheme, the login cookies, and
// every operation refusing while the engine is not running.
#include "../Pages/ZRWebViewFakes.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Identity/ZRIdentitySnapshot.h"
#include "ZRWebView/Module/CZRWebViewModule.h"
#include "ZRWebView/Module/CZRWebViewModuleImpl.h"
#include "ZRWebView/WebView/ZRAuthCookies.h"
#include "ZRWebView/WebView/ZRCaptchaReport.h"
#include "ZRWebView/WebView/ZRWebViewHostAppearance.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "common/ZRTestLogCapture.h"

#include <QJsonDocument>
#include <QNetworkCookie>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Text that is not a JSON object gives an empty object, without an error. A typing mistake in a
// row would therefore be judged like {}.
QJsonObject zrParams(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

TEST(WebViewModuleRules, PageAddressesResolveAgainstTheH5Base)
{
    const QString base = QStringLiteral("http://127.0.0.1:8080");
    struct Case
    {
        const char *url;
        const char *expected;
    };
    const Case cases[] = {
        {"a/b", "http://127.0.0.1:8080/a/b"},
        {"/a/b", "http://127.0.0.1:8080/a/b"},
        {"HTTPS://other.test/x", "HTTPS://other.test/x"},
        {"http://other.test/x", "http://other.test/x"},
        {"/faq/#/article/1", "http://127.0.0.1:8080/faq/#/article/1"},
        // Nothing is trimmed.
        {" /a", "http://127.0.0.1:8080/ /a"},
        {"", "http://127.0.0.1:8080/"},
        {"httpsx://y", "http://127.0.0.1:8080/httpsx://y"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CZRWebViewModuleImpl::resolvePageAddress(base, QString::fromUtf8(c.url)), QString::fromUtf8(c.expected))
            << c.url;
    // A base ending in "/" before "/a" keeps both slashes.
    EXPECT_EQ(CZRWebViewModuleImpl::resolvePageAddress(base + QLatin1Char('/'), QStringLiteral("/a")),
              QStringLiteral("http://127.0.0.1:8080//a"));
}

TEST(WebViewModuleRules, OpenKeyIsTheDigestOfUserSessionEnvironmentAndBase)
{
    ZRLoginResultData session;
    session.uin = 100009999;
    session.session = "s1";
    const std::string key = CZRWebViewModuleImpl::openKey(session, "sit", "http://127.0.0.1:1");
    // The four parts are joined with | in this order and hashed with SHA-256, written as
    // lower-case hex. The order and the separator are part of the key.
    EXPECT_EQ(key, QCryptographicHash::hash("100009999|s1|sit|http://127.0.0.1:1", QCryptographicHash::Sha256)
                       .toHex()
                       .toStdString());
    // 32 bytes of digest, two hex digits each.
    EXPECT_EQ(key.size(), 64u);
    // The same user in another environment must get another key.
    EXPECT_NE(CZRWebViewModuleImpl::openKey(session, "prd", "http://127.0.0.1:1"), key);
    session.session.clear();
    // Without a session, or with uin 0 below, there is no key at all rather than the digest of
    // half a login.
    EXPECT_EQ(CZRWebViewModuleImpl::openKey(session, "sit", "http://127.0.0.1:1"), "");
    session.session = "s1";
    session.uin = 0;
    EXPECT_EQ(CZRWebViewModuleImpl::openKey(session, "sit", "http://127.0.0.1:1"), "");
}

TEST(WebViewModuleRules, CaptchaThemesAreDarkOrLight)
{
    ZRTestLogCapture log;
    // Themes are trimmed and compared without regard to case, and the result is always the
    // lower-case word.
    EXPECT_EQ(CZRWebViewModuleImpl::captchaTheme(QStringLiteral(" Dark ")), QStringLiteral("dark"));
    EXPECT_EQ(CZRWebViewModuleImpl::captchaTheme(QStringLiteral("LIGHT")), QStringLiteral("light"));
    // Checked before the unknown theme is tried, since the captured log keeps every line.
    EXPECT_FALSE(log.contains("unexpected theme"));
    EXPECT_EQ(CZRWebViewModuleImpl::captchaTheme(QStringLiteral("blue")), QStringLiteral("light"));
    EXPECT_TRUE(log.contains("[webview][captcha] unexpected theme 'blue', fall back to light"));
}

TEST(WebViewModuleRules, CaptchaReportsFollowTheRulesInOrder)
{
    struct Case
    {
        const char *params;
        EnZRCaptchaResult result;
        // For a solved captcha the ticket and the random text with one space between them; for
        // every other result it is empty.
        const char *text;
    };
    // A ticket needs its randstr; with only one of them the result is kZRCaptchaNoTicket. A report
    // with nothing usable counts as closed. A nested object is read like the outer one, and a text
    // may itself be JSON, even with a further data object inside. Otherwise the first two words of
    // the text are ticket and randstr, however much space is between them: " a\tb c " gives a b.
    // One word is too few, and a text that mentions an error in any letter case is never taken as
    // words.
    const Case cases[] = {
        {R"({"ticket":"t","randstr":"r"})", kZRCaptchaSolved, "t r"},
        {R"({"ticket":"t"})", kZRCaptchaNoTicket, ""},
        {R"({"ticket":""})", kZRCaptchaNoTicket, ""},
        {R"({"randstr":"r"})", kZRCaptchaNoTicket, ""},
        {R"({})", kZRCaptchaClosed, ""},
        {R"({"form":"android-close","payload":""})", kZRCaptchaClosed, ""},
        {R"({"data":{"ticket":"dt","randstr":"dr"}})", kZRCaptchaSolved, "dt dr"},
        {R"({"data":{"x":1}})", kZRCaptchaNoTicket, ""},
        {R"({"result":"two   words"})", kZRCaptchaSolved, "two words"},
        {R"({"result":" a\tb c "})", kZRCaptchaSolved, "a b"},
        {R"({"result":"one"})", kZRCaptchaNoTicket, ""},
        {R"({"payload":"some Error here"})", kZRCaptchaNoTicket, ""},
        {R"({"payload":"{\"ticket\":\"t\",\"randstr\":\"r\"}"})", kZRCaptchaSolved, "t r"},
        {R"({"payload":"{\"ticket\":\"t\"}"})", kZRCaptchaNoTicket, ""},
        {R"({"data":"{\"data\":{\"ticket\":\"n\",\"randstr\":\"m\"}}"})", kZRCaptchaSolved, "n m"},
        {R"({"payload":"{\"error\":1} x"})", kZRCaptchaNoTicket, ""},
        // A JSON text without a ticket goes on as words.
        {R"({"payload":"{\"a\":1} y"})", kZRCaptchaSolved, "{\"a\":1} y"},
        // Members that are not strings count as empty; the first string wins.
        {R"({"payload":5,"result":"","value":"v w","data":"x y"})", kZRCaptchaSolved, "v w"},
        {R"({"ticket":1,"randstr":2})", kZRCaptchaNoTicket, ""},
    };
    for (const Case &c : cases) {
        const ZRCaptchaReport report = ZRCaptchaReport::evaluate(zrParams(c.params));
        // EXPECT and not ASSERT, so a wrong row doesn't hide the ones after it; the parameters
        // name the row.
        EXPECT_EQ(report.result, c.result) << c.params;
        EXPECT_EQ(report.text, QString::fromUtf8(c.text)) << c.params;
    }
}

TEST(WebViewModuleRules, ColourSchemeFollowsTheSkin)
{
    ZRTestLogCapture log;
    EXPECT_EQ(ZRWebViewHostAppearance::colorSchemeKeyword(QStringLiteral("black")), QStringLiteral("dark"));
    EXPECT_EQ(ZRWebViewHostAppearance::colorSchemeKeyword(QStringLiteral("white")), QStringLiteral("light"));
    EXPECT_FALSE(log.contains("unexpected skin_type"));
    // An unknown skin falls back to light and leaves a warning, while the two known ones must not
    // warn.
    EXPECT_EQ(ZRWebViewHostAppearance::colorSchemeKeyword(QStringLiteral("purple")), QStringLiteral("light"));
    EXPECT_TRUE(log.contains("[webview] unexpected skin_type 'purple', fall back to light color scheme"));
    EXPECT_EQ(ZRWebViewHostAppearance::colorSchemeKeyword(QString()), QStringLiteral("light"));

    const QString script = ZRWebViewHostAppearance::colorSchemeScript(QStringLiteral("dark"));
    EXPECT_TRUE(script.contains(QStringLiteral("var id='__zrHostColorScheme'")));
    // The keyword ends up in a style rule for the root element, so it has to be a valid value of
    // color-scheme.
    EXPECT_TRUE(script.contains(QStringLiteral("el.textContent=':root{color-scheme:dark;}'")));
    // The script catches its own failure and only warns in the console, so the page's other
    // scripts are not disturbed.
    EXPECT_TRUE(script.contains(QStringLiteral("console.warn('[zr-scheme] inject failed: '+e)")));

    ZRIdentitySnapshot identity;
    identity.skinType = "black";
    identity.langType = "zhCn";
    identity.priceColorType = -2;
    identity.networkType = "WIFI";
    // Skin, language and price colour joined with |, with the sign of the number kept.
    EXPECT_EQ(ZRWebViewHostAppearance::identityFingerprint(identity), QStringLiteral("black|zhCn|-2"));
    identity.networkType = "4G";
    // The network type is no part of the fingerprint: going from WIFI to 4G must not look like a
    // change of appearance.
    EXPECT_EQ(ZRWebViewHostAppearance::identityFingerprint(identity), QStringLiteral("black|zhCn|-2"));
}

TEST(WebViewModuleRules, LoginCookiesCarryOnlyWhatTheSessionHas)
{
    struct Case
    {
        const char *base;
        const char *session;
        const char *session3;
        QList<QByteArray> names;
        bool secure;
    };
    // An empty session or session3 leaves its cookie out instead of sending it empty, while uin is
    // there in each row. Only an https base makes the cookies secure; the scheme may be written in
    // capitals, because QUrl puts it in lower case.
    const Case cases[] = {
        {"https://h5.example.test", "s", "s3", {"uin", "session", "session3"}, true},
        {"http://127.0.0.1:9", "s", "", {"uin", "session"}, false},
        {"HTTPS://h5.example.test", "", "", {"uin"}, true},
    };
    for (const Case &c : cases) {
        const QUrl base(QString::fromLatin1(c.base));
        const std::vector<QNetworkCookie> cookies = ZRAuthCookies::build(
            base, base.host(), 42, QString::fromLatin1(c.session), QString::fromLatin1(c.session3));
        QList<QByteArray> names;
        for (const QNetworkCookie &cookie : cookies) {
            names.append(cookie.name());
            EXPECT_EQ(cookie.domain(), base.host()) << c.base;
            EXPECT_EQ(cookie.path(), QStringLiteral("/"));
            EXPECT_EQ(cookie.isSecure(), c.secure) << c.base;
            // Scripts in the page can read the cookies, since HttpOnly is off. Having no expiry
            // date, they are session cookies.
            EXPECT_FALSE(cookie.isHttpOnly());
            EXPECT_TRUE(cookie.isSessionCookie());
        }
        // Compared as a list, so the order of the cookies is checked along with their names.
        EXPECT_EQ(names, c.names) << c.base;
        EXPECT_EQ(cookies.front().value(), QByteArray("42"));
    }
}

TEST(WebViewModuleRules, EverythingRefusesWhileTheEngineIsOff)
{
    // The manager is one instance for the whole process. If something else had started the engine,
    // the expectations below would be meaningless, so the test stops here.
    ASSERT_FALSE(ZRWebViewManager::instance().isInitialized());
    ZRTestLogCapture log;
    CZRPluginCenter::init();
    ZRFakeUserData users;
    // users lives on the stack and is only lent to the service, so it is taken out again further
    // down, before it goes out of scope.
    IZRUserDataService::setInstance(&users);
    QWidget host;
    CZRWebViewModuleImpl module;

    std::vector<EnZRH5PageOpenResult> results;
    const auto record = [&results](EnZRH5PageOpenResult result) { results.push_back(result); };
    module.openPhonePage(nullptr, QStringLiteral("/a"), QString(), record, 390, 900);
    module.openPhonePage(&host, QStringLiteral("/a"), QString(), record, 390, 900);
    // The engine is off in this call too, yet the result is kZRH5PageNotLoggedIn: the login is
    // checked before the engine.
    users.held = false;
    module.openPhonePage(&host, QStringLiteral("/a"), QString(), record, 390, 900);
    // Without a user service nobody is logged in, so this gives the same result as the call
    // before.
    IZRUserDataService::setInstance(nullptr);
    module.openPhonePage(&host, QStringLiteral("/a"), QString(), record, 390, 900);
    // One result for each call, in order and without waiting: a refusal reaches the callback
    // before openPhonePage returns.
    EXPECT_EQ(results, (std::vector<EnZRH5PageOpenResult>{kZRH5PageNoParent, kZRH5PageEngineOff,
                                                          kZRH5PageNotLoggedIn, kZRH5PageNotLoggedIn}));
    EXPECT_TRUE(log.contains("[webview] openPhonePage ignored: null host"));
    EXPECT_TRUE(log.contains("[webview] openPhonePage ignored: CEF not initialized (page cannot load)"));
    EXPECT_EQ(module.pagePopup(), nullptr);

    std::vector<std::pair<EnZRCaptchaResult, QString>> captchas;
    const auto heard = [&captchas](EnZRCaptchaResult result, const QString &text) { captchas.emplace_back(result, text); };
    module.showCaptcha(nullptr, QStringLiteral("dark"), QString(), heard);
    module.showCaptcha(&host, QStringLiteral("dark"), QString(), heard);
    // Both refusals give the same result and no text, so the reason is found only in the log.
    EXPECT_EQ(captchas, (std::vector<std::pair<EnZRCaptchaResult, QString>>{{kZRCaptchaNotShown, QString()},
                                                                            {kZRCaptchaNotShown, QString()}}));
    EXPECT_TRUE(log.contains("[webview][captcha] showCaptcha ignored: null host"));
    EXPECT_TRUE(log.contains("[webview][captcha] showCaptcha failed: CEF not initialized"));
    // Missing callbacks are never called.
    module.showCaptcha(&host, QStringLiteral("dark"), QString(), nullptr);
    module.openPhonePage(&host, QStringLiteral("/a"), QString(), 390, 900);

    // The blank address is refused before the engine is looked at, which is why the two calls
    // leave different log lines.
    module.openDebugPage(&host, QStringLiteral("  "), QString(), 390, 900);
    module.openDebugPage(&host, QStringLiteral("http://x.test"), QString(), 390, 900);
    EXPECT_TRUE(log.contains("[webview][debug] openDebugPage ignored: empty absolute url"));
    EXPECT_TRUE(log.contains("[webview][debug] openDebugPage ignored: CEF not initialized (page cannot load)"));
    EXPECT_EQ(module.debugPopup(), nullptr);

    bool completed = false;
    ZRWebViewManager::instance().injectAuthCookie([&completed] { completed = true; });
    // The callback runs although no cookie was set. A caller that continues in it would otherwise
    // wait for ever.
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.contains("injectAuthCookie: CEF not initialized, skip"));
    ZRWebViewManager::instance().clearAuthCookie();
    EXPECT_TRUE(log.contains("clearAuthCookie: CEF not initialized, skip"));

    // The widget stays a painted background; every operation is refused.
    ZRWebViewWidget view;
    EXPECT_TRUE(log.contains("CEF not initialized, cannot create browser"));
    // No browser means no handler, so registering is skipped with a log line instead of being kept
    // for later.
    view.registerJSHandler(QStringLiteral("x"), [](const QJsonObject &) { return QJsonObject(); });
    EXPECT_TRUE(log.contains("registerJSHandler: handler not created, skip: x"));
    view.broadcastToJS(QStringLiteral("tick"), {});
    EXPECT_TRUE(log.contains("broadcastToJS: handler not created, skip: tick"));
    EXPECT_FALSE(view.canGoBack());
    // Undoes the init at the start, so the plug-in centre isn't left running for other tests.
    CZRPluginCenter::unInit();
}

TEST(WebViewModuleRules, ModuleEntries)
{
    IZRPluginModule *module = createZRPluginModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->name(), "zr.webview");
    // The module goes back through the function paired with its creator and not through a plain
    // delete.
    destroyZRPluginModule(module);
    // A null module does nothing.
    destroyZRPluginModule(nullptr);
}
