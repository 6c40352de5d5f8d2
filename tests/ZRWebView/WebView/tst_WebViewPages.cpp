// Platform pages in client pages: the bridge through each entry, the origin
// rule, events, the link scheme, new windows, loading states, the console
// and the user agent.
#include "ZRWebViewTestPlatform.h"

#include "ZRWebView/WebView/ZRWebViewCef.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewShim.h"
#include "ZRWebView/ZRWebViewDefine.h"
#include "common/ZRTestWait.h"
#include "platform/H5/ZRTestH5HomePage.h"
#include "platform/H5/ZRTestH5Pages.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRWebView/WebView/ZRWebSessionPageView.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

QJsonObject zrJson(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// The reply listed for an entry and action of the bridge page.
QJsonValue replyOf(const QJsonArray &log, const char *entry, const char *action)
{
    for (const QJsonValue &item : log) {
        const QJsonObject record = item.toObject();
        if (record.value(QLatin1String("entry")).toString() == QLatin1String(entry)
            && record.value(QLatin1String("action")).toString() == QLatin1String(action))
            return record.value(QLatin1String("reply"));
    }
    return QJsonValue::Undefined;
}

} // namespace

TEST_F(ZRWebViewEngineTest, BridgePageGetsOneReplyPerCallThroughEachEntry)
{
    ZRWebViewHandler page;
    ZREchoCounter echo;
    echo.install(page);
    QSignalSpy loading(&page, &ZRWebViewHandler::loadingStateChanged);
    ASSERT_EQ(load(page, h5Url("/h5/bridge/")), 100);
    EXPECT_EQ(loading.first(), QVariantList({true, 0}));
    EXPECT_EQ(loading.last(), QVariantList({false, 100}));

    // Android, iOS and bare echo, the unknown action, the text that is not
    // JSON, and the echo of the other site's frame.
    ASSERT_TRUE(waitForScript(page, QStringLiteral("zrBridgeLog.length >= 6"))) << log().dump();
    quietFor(300);
    const QJsonArray replies = evaluate(page, QStringLiteral("zrBridgeLog")).toArray();
    ASSERT_EQ(replies.size(), 6) << QJsonDocument(replies).toJson().toStdString();
    EXPECT_EQ(replyOf(replies, "android", "echo").toObject(),
              zrJson(R"({"code":0,"data":{"from":"android","n":1},"desc":"success"})"));
    EXPECT_EQ(replyOf(replies, "ios", "echo").toObject(), zrJson(R"({"code":0,"data":{"from":"ios"},"desc":"success"})"));
    // The bare function hands the page the reply text itself.
    EXPECT_EQ(replyOf(replies, "raw", "echo").toString(), QStringLiteral(R"({"code":0,"data":{"from":"raw"},"desc":"success"})"));
    EXPECT_EQ(replyOf(replies, "android", "no_such_action").toObject(),
              zrJson(R"({"code":-3,"desc":"unknown action: no_such_action"})"));
    EXPECT_EQ(replyOf(replies, "raw", "(not json)").toObject(), zrJson(R"({"code":-1,"desc":"invalid json"})"));
    // The other site's frame in the H5 page runs nothing: its request is refused before it is read.
    EXPECT_EQ(replyOf(replies, "foreign", "echo").toObject(),
              zrJson(R"({"code":-1,"desc":"origin may not call the bridge"})"));
    EXPECT_EQ(echo.calls, 3);

    // Each page callback ran once and is gone.
    EXPECT_EQ(evaluate(page, QStringLiteral("typeof window.zrReply1 + typeof window.zrReply2 + typeof window.zrReply3")),
              QJsonValue(QStringLiteral("undefinedundefinedundefined")));
    EXPECT_TRUE(log().contains("OnQuery: invalid json request: not json")) << log().dump();
    EXPECT_TRUE(log().contains("OnQuery: unknown action, no handler registered: no_such_action"));
    EXPECT_TRUE(log().contains("OnQuery: request refused: origin may not call the bridge")) << log().dump();
    EXPECT_FALSE(log().contains("OnQuery: action echo refused for origin")) << log().dump();

    // The bridge is in place before the page SDK, which runs once per main-frame document.
    EXPECT_EQ(evaluate(page, QStringLiteral("[window.zrSdkRuns, window.zrSdkSawBridge]")).toArray(),
              QJsonArray({1, true}));
    EXPECT_TRUE(log().contains("H5 console [userscript:zrshim:") && log().contains(
                    "info: [zrshim] injected: webkit=true mh=true ios=true android=true captchaAndroid=true captchaIos=true"))
        << log().dump();

    page.broadcastToJS(QStringLiteral("tick"), {{QStringLiteral("a"), 1}});
    ASSERT_TRUE(waitForScript(page, QStringLiteral("zrEvents.length === 1")));
    EXPECT_EQ(evaluate(page, QStringLiteral("zrEvents[0]")).toObject(), zrJson(R"({"name":"tick","data":{"a":1}})"));

    // The server and the page see the one user agent.
    const QByteArray agent = QByteArray::fromStdString(ZRWebViewManager::staticUserAgent());
    EXPECT_TRUE(agent.contains("Chrome/102.0.0.0 Safari/537.36"));
    bool served = false;
    for (const ZRTestHttpRequest &request : server().requests()) {
        if (request.path == "/h5/bridge/") {
            served = true;
            EXPECT_EQ(request.header("User-Agent"), agent);
        }
    }
    EXPECT_TRUE(served);
    EXPECT_EQ(evaluate(page, QStringLiteral("navigator.userAgent")).toString().toUtf8(), agent);
}

TEST_F(ZRWebViewEngineTest, CompatibilityObjectsForwardToTheBridge)
{
    // The captcha forms and a reply text that is not JSON need a built-in command.
    class ZRCompatPage : public ZRWebViewHandler
    {
    public:
        using ZRWebViewHandler::addBuiltinHandler;
    };
    ZRCompatPage page;
    QJsonArray captchaParams;
    ZRJSHandlerEntry captcha;
    captcha.syncHandler = [&captchaParams](const QJsonObject &params) {
        captchaParams.append(params);
        return QJsonObject();
    };
    page.addJSHandler(QString::fromLatin1(kCaptchaResult), captcha);
    page.addBuiltinHandler(QStringLiteral("garbled"), [](const QJsonObject &, const ZRBridgeCallbackPtr &callback) {
        callback->success("not json");
        return true;
    });
    ZREchoCounter echo;
    echo.install(page);
    ASSERT_EQ(load(page, h5Url("/t/plain")), 100);

    evaluate(page, QStringLiteral(
        "JSCaptchaBridge.success({ticket: 't', randstr: 'r'}), JSCaptchaBridge.success('t r'), JSCaptchaBridge.success(),"
        "JSCaptchaBridge.close(), webkit.messageHandlers.closeCaptcha.postMessage({ticket: 'i'}), 0"));
    ASSERT_TRUE(waitUntil([&] { return captchaParams.size() == 5; })) << log().dump();
    // Each form arrives once, in any order.
    QJsonArray expected;
    for (const char *params : {R"({"form":"android","payload":"{\"ticket\":\"t\",\"randstr\":\"r\"}"})",
                               R"({"form":"android","payload":"t r"})", R"({"form":"android","payload":""})",
                               R"({"form":"android-close","payload":""})", R"({"form":"ios","payload":"{\"ticket\":\"i\"}"})"})
        expected.append(zrJson(params));
    for (const QJsonValue &params : expected)
        EXPECT_TRUE(captchaParams.contains(params)) << QJsonDocument(params.toObject()).toJson().toStdString();

    // The iOS entry sends only a "dispatchEvent" with data.
    evaluate(page, QStringLiteral(
        "webkit.messageHandlers.JSEventBridge.postMessage({method: 'other', data: {actionEvent: 'echo'}}),"
        "webkit.messageHandlers.JSEventBridge.postMessage({method: 'dispatchEvent'}),"
        "webkit.messageHandlers.JSEventBridge.postMessage(null), 0"));
    // A reply that is not JSON reaches the page callback as an empty object, once.
    evaluate(page, QStringLiteral(
        "window.zrGarbled = [], window.zrGarbledReply = function (r) { zrGarbled.push(r); },"
        "JSEventBridge.dispatchEvent('garbled', '{}', 'zrGarbledReply'), 0"));
    ASSERT_TRUE(waitForScript(page, QStringLiteral("zrGarbled.length === 1")));
    EXPECT_EQ(evaluate(page, QStringLiteral("[zrGarbled[0], typeof window.zrGarbledReply]")).toArray(),
              QJsonArray({QJsonObject(), QStringLiteral("undefined")}));
    // A callback that names no function: the query is still answered, and nothing breaks.
    evaluate(page, QStringLiteral("JSEventBridge.dispatchEvent('echo', '{}', 'zrNobody'), 0"));
    ASSERT_TRUE(waitUntil([&] { return echo.calls == 1; }));
    quietFor(200);
    EXPECT_EQ(echo.calls, 1);

    // A second run of the script replaces nothing.
    evaluate(page, QStringLiteral("window.zrBefore = [window.JSEventBridge, window.JSCaptchaBridge, "
                                  "webkit.messageHandlers.JSEventBridge, webkit.messageHandlers.closeCaptcha, "
                                  "window.__zrJSEventBridge], 0"));
    page.runJavaScript(ZRWebViewShim::source(page.bridgeToken()));
    EXPECT_EQ(evaluate(page, QStringLiteral(
                  "[window.JSEventBridge, window.JSCaptchaBridge, webkit.messageHandlers.JSEventBridge,"
                  " webkit.messageHandlers.closeCaptcha, window.__zrJSEventBridge]"
                  ".every(function (o, i) { return o === zrBefore[i]; })")),
              QJsonValue(true));
}

TEST_F(ZRWebViewEngineTest, ForeignPagesRunNothing)
{
    // The other name of the H5 host, whose page holds a frame of the H5 host
    // itself, and another port of the H5 host, whose frame is on yet another site.
    ZRTestHttpServer otherPort;
    ASSERT_TRUE(otherPort.listen());
    ZRTestH5Pages otherPages(otherPort);
    struct Case
    {
        QUrl url;
        const char *frameReply; // the frame's echo
        int echoes;
    };
    const Case cases[] = {
        {foreignUrl("/h5/bridge/"), R"({"code":0,"data":{"from":"foreign"},"desc":"success"})", 1},
        {QUrl(QString::fromLatin1(otherPort.url("/h5/bridge/"))), R"({"code":-1,"desc":"origin may not call the bridge"})",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        ZRWebViewHandler page;
        ZREchoCounter echo;
        echo.install(page);
        ASSERT_EQ(load(page, c.url), 100);
        ASSERT_TRUE(waitForScript(page, QStringLiteral("zrBridgeLog.length >= 6"))) << log().dump();
        const QJsonArray replies = evaluate(page, QStringLiteral("zrBridgeLog")).toArray();
        for (const char *entry : {"android", "ios"})
            EXPECT_EQ(replyOf(replies, entry, "echo").toObject(), zrJson(R"({"code":-3,"desc":"unknown action: echo"})"));
        EXPECT_EQ(replyOf(replies, "raw", "echo").toString(), QStringLiteral(R"({"code":-3,"desc":"unknown action: echo"})"));
        EXPECT_EQ(replyOf(replies, "raw", "(not json)").toObject(), zrJson(R"({"code":-1,"desc":"invalid json"})"));
        EXPECT_EQ(replyOf(replies, "foreign", "echo").toObject(), zrJson(c.frameReply));
        EXPECT_EQ(echo.calls, c.echoes);
    }
}

TEST_F(ZRWebViewEngineTest, LinkSchemeIsCaughtInEveryFrameAndKeepsOpenQueries)
{
    ZRWebViewHandler page;
    QSignalSpy requested(&page, &ZRWebViewHandler::urlSchemeRequested);
    ASSERT_EQ(load(page, h5Url("/t/link-frame")), 100);
    ASSERT_TRUE(waitUntil([&] { return !requested.isEmpty(); }));
    quietFor(300);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.takeFirst().at(0).toString(), QStringLiteral("zorathquill://x"));

    // A query the host holds on to, then a main-frame navigation to the link
    // scheme: the page stays, and so does its query.
    ZRJSHandlerEntry::Reply held;
    ZRJSHandlerEntry hold;
    hold.isAsync = true;
    hold.asyncHandler = [&held](const QJsonObject &, ZRJSHandlerEntry::Reply reply) { held = std::move(reply); };
    page.addJSHandler(QStringLiteral("hold"), hold);
    evaluate(page, QStringLiteral(
        "window.zrHeld = 0, window.zrHeldReply = function () { ++window.zrHeld; },"
        "JSEventBridge.dispatchEvent('hold', '{}', 'zrHeldReply')"));
    ASSERT_TRUE(waitUntil([&] { return bool(held); }));

    evaluate(page, QStringLiteral("location.href = 'ZORATHQUILL://Open/Stock?Code=HK00700', 0"));
    ASSERT_TRUE(waitUntil([&] { return requested.size() == 1; }));
    // Addresses arrive canonical: the scheme and the first part in lower case.
    EXPECT_EQ(requested.takeFirst().at(0).toString(), QStringLiteral("zorathquill://open/Stock?Code=HK00700"));
    EXPECT_EQ(page.url(), h5Url("/t/link-frame"));
    held({{QStringLiteral("late"), true}});
    EXPECT_TRUE(waitForScript(page, QStringLiteral("window.zrHeld === 1")));
    EXPECT_TRUE(requested.isEmpty());
}

TEST_F(ZRWebViewEngineTest, NewWindowsLoadInThePage)
{
    ZRWebViewHandler page;
    ASSERT_EQ(load(page, h5Url("/t/plain")), 100);
    const int pages = ZRWebViewManager::instance().liveBrowsers();

    // No address: nothing loads.
    evaluate(page, QStringLiteral("window.open(''), 0"));
    quietFor(500);
    EXPECT_EQ(page.url(), h5Url("/t/plain"));

    QSignalSpy loading(&page, &ZRWebViewHandler::loadingStateChanged);
    evaluate(page, QStringLiteral("window.open('%1'), 0").arg(h5Url("/t/opened").toString()));
    ASSERT_TRUE(waitUntil([&] { return page.url() == h5Url("/t/opened") && !loading.isEmpty()
                                     && loading.last() == QVariantList({false, 100}); }));
    EXPECT_EQ(ZRWebViewManager::instance().liveBrowsers(), pages);
    EXPECT_TRUE(log().contains("OnBeforePopup suppressed: browser=")) << log().dump();

    // A link that asks for a new tab.
    evaluate(page, QStringLiteral(
        "(function () { var a = document.createElement('a'); a.href = '%1'; a.target = '_blank';"
        " document.body.appendChild(a); a.click(); })(), 0").arg(h5Url("/t/plain").toString()));
    ASSERT_TRUE(waitUntil([&] { return page.url() == h5Url("/t/plain"); }));
    EXPECT_EQ(ZRWebViewManager::instance().liveBrowsers(), pages);
}

TEST_F(ZRWebViewEngineTest, LoadingStatesHistoryAndConsole)
{
    ZRWebViewHandler page;
    QSignalSpy navigation(&page, &ZRWebViewHandler::navigationStateChanged);

    // Nothing to go back to yet.
    ZRWebViewCef::cefGoBack(&page);
    EXPECT_TRUE(log().contains("cefGoBack: browser invalid or cannot go back, skipped"));

    // An HTTP error ends the load normally.
    ASSERT_EQ(load(page, h5Url("/t/none")), 100);
    EXPECT_TRUE(log().contains("H5 load end: status=404 url=" + h5Url("/t/none").toString().toStdString()))
        << log().dump();

    ASSERT_EQ(load(page, h5Url("/t/console")), 100);
    EXPECT_TRUE(waitUntil([&] { return log().contains("error: zr three"); }));
    for (const char *line : {"] info: zr one", "] warn: zr two", "] error: zr three"})
        EXPECT_TRUE(log().contains(line)) << line;
    ASSERT_FALSE(navigation.isEmpty());
    EXPECT_EQ(navigation.last(), QVariantList({true, false}));

    // No server: the engine's error number (connection refused, -102).
    ZRTestHttpServer closed;
    ASSERT_TRUE(closed.listen());
    const QUrl refused(QString::fromLatin1(closed.url("/")));
    closed.close();
    EXPECT_EQ(load(page, refused), 102);

    ZRWebViewCef::cefGoBack(&page);
    ASSERT_TRUE(waitUntil([&] { return page.url() == h5Url("/t/console"); }));
    ASSERT_TRUE(waitUntil([&] { return navigation.last() == QVariantList({true, true}); }));
}

// The platform's home page in a host's page view: its market overview from
// the quotes it is given (decimal texts, signed changes) and its notices;
// a logout empties the view and the next login loads the page again.
TEST_F(ZRWebViewEngineTest, SessionPageViewShowsTheHomePageAndFollowsTheLogin)
{
    const QByteArray html = ZRTestH5HomePage::page({QJsonObject{{"rawSymbol", "hk00700"}, {"name", "Tencent Holdings"},
                                                                {"price", 401200}, {"pClose", 398000}},
                                                    QJsonObject{{"rawSymbol", "usAAPL"}, {"name", "Apple Inc"},
                                                                {"price", 1000}, {"pClose", 1125}}});
    EXPECT_TRUE(html.contains("Tencent Holdings")) << html.constData();
    EXPECT_TRUE(html.contains(">401.200<") && html.contains(">+3.200<") && html.contains(">+0.80%<"));
    EXPECT_TRUE(html.contains(">1.000<") && html.contains(">-0.125<") && html.contains(">-11.11%<"));
    EXPECT_TRUE(html.contains("平台公告"));

    ZRTestH5HomePage::attach(server(), [](const QString &code) {
        return QJsonObject{{"rawSymbol", code}, {"name", code}, {"price", 2000}, {"pClose", 1000}};
    });
    ZRWebSessionPageView view(h5Url(ZRTestH5HomePage::kPath).toString());
    QSignalSpy urls(view.webView(), &ZRWebViewWidget::urlChanged);
    QSignalSpy titles(view.webView(), &ZRWebViewWidget::titleChanged);
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(waitUntil([&] {
        return !titles.isEmpty() && titles.last().constFirst().toString() == QStringLiteral("首页");
    })) << log().dump();
    EXPECT_TRUE(waitUntil([&] { return view.property("loaded").toBool(); }));

    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(waitUntil([&] { return !urls.isEmpty() && urls.last().constFirst().toString() == QStringLiteral("about:blank"); }));
    EXPECT_FALSE(view.isLoaded());
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(waitUntil([&] {
        return !urls.isEmpty() && urls.last().constFirst().toString() == h5Url(ZRTestH5HomePage::kPath).toString();
    }));
    EXPECT_TRUE(waitUntil([&] { return view.isLoaded(); }));
}
