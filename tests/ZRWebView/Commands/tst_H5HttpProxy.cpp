// The H5 HTTP proxy against the platform's echo API: what is sent, what the
// page gets back, and what is never sent.
#include "ZRWebCommandsTest.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"
#include "common/ZRTestWait.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Without a reply the object is empty, and a plain toInt() on its code gives 0, the success value.
// Checks for success therefore read the code with a default of -99.
QJsonObject proxyEnvelope(const std::optional<QByteArray> &reply)
{
    return reply ? QJsonDocument::fromJson(*reply).object() : QJsonObject();
}

// The echo's view of the request: its method, query, headers and body.
QJsonObject echoed(const std::optional<QByteArray> &reply)
{
    // Parsed twice: the envelope's data carries the HTTP body as a string, and that string is
    // itself the JSON the echo wrote.
    const QJsonObject data = proxyEnvelope(reply).value("data").toObject();
    return QJsonDocument::fromJson(data.value("body").toString().toUtf8()).object();
}

// Returns copies in the order of arrival, so a list taken earlier does not grow with later
// requests. The path must match exactly.
QList<ZRTestHttpRequest> requestsTo(const ZRTestHttpServer &server, const QByteArray &path)
{
    QList<ZRTestHttpRequest> found;
    for (const ZRTestHttpRequest &request : server.requests())
        if (request.path == path)
            found.append(request);
    return found;
}

} // namespace

// The routes fail on purpose: the number of requests that reach the server then shows how often
// the proxy tried.
TEST_F(ZRWebCommandsTest, ProxyMethodsAndRetriesFollowTheAliases)
{
    struct Case
    {
        const char *method;
        QByteArray sent;
        int attempts;
    };
    // Both "post" and "OSS_UPLOAD_FILE" go out as POST, once; "get" and "oss_get_file" go out as
    // GET and are tried a second time after the 500. The names are matched whatever their case.
    const Case cases[] = {{"post", "POST", 1}, {"get", "GET", 2}, {"OSS_UPLOAD_FILE", "POST", 1}, {"oss_get_file", "GET", 2}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        // A path of its own for each case, /h5api/fail1 to /h5api/fail4, keeps one case's attempts
        // out of another's count.
        const QByteArray path = "/h5api/fail" + QByteArray::number(++n);
        // Both methods are routed, so a request sent with the wrong one is still answered by the
        // same 500 and shows up in the method check.
        server().route("GET", path, [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(500, "down"); });
        server().route("POST", path, [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(500, "down"); });
        const QJsonObject envelope = proxyEnvelope(ask(page, "http_request_", {{"method", c.method}, {"url", h5Url(path)}}));
        EXPECT_EQ(envelope.value("code").toInt(), -1);
        // A request that failed on the way has no data key at all, unlike a refused one, which
        // answers with an empty data object.
        EXPECT_FALSE(envelope.contains("data"));
        EXPECT_FALSE(envelope.value("desc").toString().isEmpty());
        const QList<ZRTestHttpRequest> sent = requestsTo(server(), path);
        // Stops the test here on a mismatch, as first() must not be called on an empty list.
        ASSERT_EQ(sent.size(), c.attempts);
        EXPECT_EQ(sent.first().method, c.sent);
    }
    // A 404 is a failure without data; the widget hears of it.
    const std::optional<QByteArray> missing = ask(page, "http_request_x", {{"method", "get"}, {"url", h5Url("/h5api/none")}});
    EXPECT_EQ(proxyEnvelope(missing).value("code").toInt(), -1);
    EXPECT_FALSE(proxyEnvelope(missing).contains("data"));
    // Waited for, since the widget may be told after the page has its answer.
    ASSERT_TRUE(waitUntil([this] { return implOf(view)->lastBusinessRequestFailed(); }));
}

TEST_F(ZRWebCommandsTest, ProxyBuildsQueryBodyAndHeadersAsThePageGaveThem)
{
    // The address already has a query, so the page's map has to be joined with "&". The map is
    // given as b, a but comes out as a, b, because QJsonObject sorts its keys: c=1 becomes
    // c=1&a=true&b=2.
    const QString url = h5Url("/h5api/echo?c=1");
    const std::optional<QByteArray> reply = ask(page, "http_request_",
        {{"method", "post"}, {"url", url}, {"queryMap", QJsonObject{{"b", 2}, {"a", true}}},
         {"body", QJsonObject{{"k", "v"}, {"n", 1}}}, {"headerMap", QJsonObject{{"X-Session", "page"}, {"X-N", 7}}}});
    const QJsonObject envelope = proxyEnvelope(reply);
    ASSERT_EQ(envelope.value("code").toInt(-99), 0) << (reply ? reply->toStdString() : "(none)");
    const QJsonObject data = envelope.value("data").toObject();
    // The reply repeats the method as the page spelled it, while the server sees "POST".
    EXPECT_EQ(data.value("method").toString(), QStringLiteral("post"));
    EXPECT_EQ(data.value("url").toString(), url + QStringLiteral("&a=true&b=2"));
    EXPECT_EQ(data.value("code").toInt(), 200);
    // Without a retcode header the field is still there and holds 0; the default of -1 makes an
    // absent field fail.
    EXPECT_EQ(data.value("retcode").toInt(-1), 0);
    // The field has to be present and empty: the default text would show up if it were absent.
    EXPECT_EQ(data.value("message").toString("(missing)"), QString());
    const QJsonObject echo = echoed(reply);
    EXPECT_EQ(echo.value("method").toString(), QStringLiteral("POST"));
    EXPECT_EQ(echo.value("query").toString(), QStringLiteral("c=1&a=true&b=2"));
    // An object body is sent as compact JSON.
    EXPECT_EQ(echo.value("body").toString(), QStringLiteral(R"({"k":"v","n":1})"));
    const QJsonObject headers = echo.value("headers").toObject();
    // The session headers first, the page's replacing one of the same name.
    EXPECT_EQ(headers.value("X-Session").toString(), QStringLiteral("page"));
    EXPECT_EQ(headers.value("Cookie").toString(), QStringLiteral("uin=100009999"));
    EXPECT_EQ(headers.value("Content-Type").toString(), QStringLiteral("application/json;charset=utf-8"));
    // Header values need not be strings: the number 7 arrives as "7".
    EXPECT_EQ(headers.value("X-N").toString(), QStringLiteral("7"));

    // Bodies that are not objects: numbers are written as plain text, null gives an empty body,
    // and a string goes out without quotes around it.
    const std::pair<QJsonValue, QString> bodies[] = {{5, "5"}, {2.5, "2.5"}, {QJsonValue(), ""}, {"text", "text"}};
    for (const auto &[body, text] : bodies) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(echoed(ask(page, "http_request_", {{"method", "POST"}, {"url", h5Url("/h5api/echo")}, {"body", body}}))
                      .value("body")
                      .toString(),
                  text);
    }
    // A lower-case retcode header counts.
    const std::optional<QByteArray> coded = ask(page, "http_request_", {{"method", "GET"}, {"url", h5Url("/h5api/echo?retcode=100")}});
    EXPECT_EQ(proxyEnvelope(coded).value("data").toObject().value("retcode").toInt(), 100);
}

// The page's method reaches the platform as the page named it, with the body
// where the method carries one.
TEST_F(ZRWebCommandsTest, ProxyPassesEveryMethodWithItsBody)
{
    // The same body is given to each method. HEAD and GET are expected to leave without it, the
    // other four to carry it unchanged, and the method is upper case on the wire however the page
    // wrote it.
    const struct
    {
        const char *method;
        QByteArray sent;
        QByteArray sentBody;
    } cases[] = {
        {"put", "PUT", "{\"k\":1}"},       {"DELETE", "DELETE", "{\"k\":1}"}, {"patch", "PATCH", "{\"k\":1}"},
        {"head", "HEAD", ""},               {"get", "GET", ""},               {"POST", "POST", "{\"k\":1}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        // Cleared in each round, because the cases share one path and exactly one request is
        // expected below.
        server().clearRequests();
        const std::optional<QByteArray> reply = ask(
            page, "http_request_", {{"method", c.method}, {"url", h5Url("/h5api/echo")}, {"body", QJsonObject{{"k", 1}}}});
        EXPECT_EQ(proxyEnvelope(reply).value("code").toInt(-99), 0) << (reply ? reply->toStdString() : "(none)");
        const QList<ZRTestHttpRequest> sent = requestsTo(server(), "/h5api/echo");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().method, c.sent);
        EXPECT_EQ(sent.first().body, c.sentBody);
        // A reply to HEAD has no body, so there is no echo to read the method from.
        if (c.sent != "HEAD") {
            EXPECT_EQ(echoed(reply).value("method").toString().toLatin1(), c.sent);
        }
    }
}

TEST_F(ZRWebCommandsTest, ProxyProfilesChooseHooksOrSessionHeaders)
{
    // Stays installed until it is removed by the same name. The loop uses EXPECT and no ASSERT, so
    // a failed check does not skip the removal at the end.
    ZRNetwork::installPreHook("zr-test-proxy-hook", [](ZRHttpRequest &request) { request.headers["X-Hooked"] = "1"; });
    struct Case
    {
        const char *encTag;
        bool hooked;
    };
    // The three known tags select the hooks. The comparison is by exact case: "TRADE/ENC" is
    // treated like an unknown or empty tag and gets the session headers.
    const Case cases[] = {{"user/enc", true}, {"trade/enc", true}, {"tradeverify/enc", true}, {"TRADE/ENC", false},
                          {"", false}, {"other", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encTag);
        const QJsonObject headers = echoed(ask(page, "http_request_",
            {{"method", "get"}, {"url", h5Url("/h5api/echo")}, {"encTag", c.encTag}, {"headerMap", QJsonObject{{"X-P", "1"}}}}))
                                        .value("headers")
                                        .toObject();
        EXPECT_EQ(headers.contains("X-Hooked"), c.hooked);
        // The two profiles exclude each other: a hooked request carries no session header from the
        // proxy.
        EXPECT_EQ(headers.contains("X-Session"), !c.hooked);
        // The page's own headers are sent under either profile.
        EXPECT_EQ(headers.value("X-P").toString(), QStringLiteral("1"));
    }
    ZRNetwork::removeHook("zr-test-proxy-hook");
}

TEST_F(ZRWebCommandsTest, ProxySendsNothingToForeignHostsOrBrokenHeaders)
{
    const QByteArray envelopeEmpty = R"({"code":-1,"data":{},"desc":"empty url"})";
    // Compares the optional itself with the text, so a query that got no answer fails as well.
    EXPECT_EQ(ask(page, "http_request_", {{"method", "get"}}), envelopeEmpty);
    const int before = server().requestCount();
    // The same machine under another name: the expected refusal shows that names are compared, not
    // the addresses they lead to.
    const QString otherName = h5Url("/h5api/echo").replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    struct Case
    {
        QJsonObject params;
        const char *desc;
    };
    // The first three are well-formed addresses off the H5 origin: another name, another host, and
    // https in place of http. The next three are no usable web address: an unclosed bracket, a
    // file scheme and a bare path. The last three have a line break or a null character in a
    // header's name or value; a break sent as it is would start a new header line.
    const Case cases[] = {
        {{{"url", otherName}}, "url not allowed"},
        {{{"url", "https://example.com/h5api/echo"}}, "url not allowed"},
        {{{"url", h5Url("/x").replace(QStringLiteral("http:"), QStringLiteral("https:"))}}, "url not allowed"},
        {{{"url", "http://[::1"}}, "invalid url"},
        {{{"url", "file:///etc/passwd"}}, "invalid url"},
        {{{"url", "/h5api/echo"}}, "invalid url"},
        {{{"url", h5Url("/h5api/echo")}, {"headerMap", QJsonObject{{"X-A", "1\r\nX-Injected: 1"}}}}, "invalid header"},
        {{{"url", h5Url("/h5api/echo")}, {"headerMap", QJsonObject{{"X-A\n", "1"}}}}, "invalid header"},
        {{{"url", h5Url("/h5api/echo")}, {"headerMap", QJsonObject{{"X-A", QString(QStringLiteral("a") + QChar(0) + QLatin1Char('b'))}}}},
         "invalid header"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.desc);
        // The whole envelope is compared, including the empty data object.
        EXPECT_EQ(ask(page, "http_request_", c.params),
                  QByteArray(R"({"code":-1,"data":{},"desc":")") + c.desc + R"("})");
    }
    // Leaves time for a request that was sent after all to arrive before the count is compared.
    quietFor(100);
    EXPECT_EQ(server().requestCount(), before);
}

TEST_F(ZRWebCommandsTest, PageTradeLoginGetsModeOneAndReplacesTheNativeSessionOnce)
{
    QByteArray answer;
    // The answer is captured by reference and read at each request, so the text assigned further
    // down is what the proxy receives.
    server().route("POST", "/uc/v1/TradeLogin", [&answer](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, answer, "application/json");
    });
    const auto tradeLogin = [this](const QJsonValue &body) {
        return ask(page, "http_request_", {{"method", "post"}, {"url", h5Url("/uc/v1/TradeLogin")}, {"body", body}});
    };
    ZRTradeSessionData trade;
    trade.session2 = "native-unlock";
    // The trade session is tied to the user who is logged in now; it starts now and lasts 3600 *
    // 1000 ms, one hour.
    trade.uin = int64_t(ZRSessionManager::instance().currentSession().uin);
    trade.start = QDateTime::currentMSecsSinceEpoch();
    trade.range = 3600 * 1000;
    ZRSessionManager::instance().setTradeSession(trade);
    // The starting point has to hold, or the session's disappearance below would prove nothing.
    ASSERT_TRUE(ZRSessionManager::instance().isTradeSessionAvailable());

    answer = R"({"result":{"session2":"page-unlock-session-1234"}})";
    // Verify mode (mode 1 by default): the native session stays.
    tradeLogin(QJsonObject{{"params", QJsonObject()}});
    // Empty params get mode 1 added, and the rest of the body keeps its shape.
    EXPECT_EQ(requestsTo(server(), "/uc/v1/TradeLogin").last().body, R"({"params":{"mode":1}})");
    // A replacement could follow the reply, so the test waits before it checks that the native
    // session is still there.
    quietFor(100);
    EXPECT_TRUE(ZRSessionManager::instance().isTradeSessionAvailable());
    EXPECT_TRUE(log().contains("[h5-session] TradeLogin req encTag= verifyMode=true"));
    // The session from the answer must not appear whole in the log; its last four characters
    // remain, as "****1234".
    EXPECT_FALSE(log().contains("page-unlock-session-1234"));
    EXPECT_TRUE(log().contains("****1234"));

    // With mode 0 named by the page, the session in the answer takes the place of the native one,
    // which then stops being available.
    tradeLogin(QJsonObject{{"params", QJsonObject{{"mode", 0}}}});
    ASSERT_TRUE(waitUntil([] { return !ZRSessionManager::instance().isTradeSessionAvailable(); }));
    ASSERT_TRUE(waitUntil([this] { return logCount("[h5-toast] toast posted: key=31125") == 1; }));
    // Nothing to replace any more: no second toast.
    tradeLogin(QJsonObject{{"params", QJsonObject{{"mode", 0}}}});
    quietFor(100);
    // The log is captured once for the suite and not cleared between cases, so this count covers
    // what earlier cases wrote too.
    EXPECT_EQ(logCount("[h5-toast] toast posted: key=31125"), 1);
    // Two log lines against one toast: the line is written even when there is no native session
    // left to replace.
    EXPECT_EQ(logCount("native trade session replaced"), 2);

    // A body that is not JSON goes as it is.
    tradeLogin("pw=1");
    EXPECT_EQ(requestsTo(server(), "/uc/v1/TradeLogin").last().body, "pw=1");
}

TEST_F(ZRWebCommandsTest, ProxyReplyAfterTheEngineStoppedReachesNobody)
{
    ZRTestHttpReply held = ZRTestHttpReply::text(200, "{}", "application/json");
    // The server keeps this answer back until releaseHeld, so that the engine can be stopped while
    // the request is under way.
    held.held = true;
    server().enqueue(held, "/h5api/echo");
    auto reply = std::make_shared<std::optional<QByteArray>>();
    send(page, "http_request_", {{"method", "get"}, {"url", h5Url("/h5api/echo")}}, reply);
    ASSERT_TRUE(waitUntil([this] { return server().requestCount() > 0; }));
    // TearDownTestSuite calls shutdown again later, so it has to bear a second call.
    ZRWebViewManager::instance().shutdown();
    server().releaseHeld();
    // Waiting for this line shows that the response did come in and was dropped. Without it, the
    // empty reply below could just mean that the response was late.
    ASSERT_TRUE(waitUntil([this] { return log().contains("http response dropped: CEF not initialized"); }));
    EXPECT_FALSE(reply->has_value());
}

TEST_F(ZRWebCommandsTest, PageBodiesOfAnySizeArriveWholeUpToTheUploadCap)
{
    // The page itself, and a frame of its own origin (which reaches the bridge another way).
    server().route("GET", "/t/upload", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, "<!doctype html><html><body><iframe src=\"/t/upload-frame\"></iframe></body></html>",
                                     "text/html; charset=utf-8");
    });
    server().route("GET", "/t/upload-frame", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, "<!doctype html><html><body>frame</body></html>", "text/html; charset=utf-8");
    });
    host->show();
    view->show();
    view->loadUrl(h5Url("/t/upload"));
    // The frame loads after the page, so its bridge has to be there before the script below calls
    // it.
    ASSERT_TRUE(waitUntil([this] { return evaluate(page, "frames.length === 1 && !!frames[0].JSEventBridge").toBool(); }))
        << log().dump();

    // About 5 MB of what a body may hold: escapes, quotes, characters of two, three and four bytes.
    const QString unit = QStringLiteral("Az09+/=%&?\"\\ é行") + QString::fromUcs4(U"\U0001D11E") + QLatin1Char(' ');
    // One unit is 23 bytes of UTF-8, so 5242880 / 23 + 1 gives 227952 repeats, or 5242896 bytes.
    // The added 1 makes up for the rounding down.
    const int repeats = 5 * 1024 * 1024 / int(unit.toUtf8().size()) + 1;
    // The same text is built here and in the page, which gets just the unit and the number of
    // repeats, so the large body crosses the bridge once, in the request under test.
    QString expected;
    for (int i = 0; i < repeats; ++i)
        expected += unit;
    for (const char *window : {"window", "frames[0]"}) {
        SCOPED_TRACE(window);
        const int sent = requestsTo(server(), "/h5api/echo").size();
        // Wrapping the unit in a JSON array and cutting off the brackets leaves a quoted, escaped
        // script literal. The later arg calls scan the inserted text too, so the unit must have no
        // "%" followed by a digit. The callback is set on the window that makes the call, as the
        // bridge finds it there by name, but stores the reply in the main window, where evaluate
        // reads. The closing 0 gives the script a plain result.
        evaluate(page, QStringLiteral(
            "(function (w) { window.zrUpload = null;"
            " w.zrUploadDone = function (reply) { window.zrUpload = reply; };"
            " var body = %1.repeat(%2);"
            " w.JSEventBridge.dispatchEvent('http_request_', JSON.stringify({method: 'post', url: location.origin + '/h5api/echo',"
            "  body: body}), 'zrUploadDone'); })(%3), 0")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{unit}).toJson(QJsonDocument::Compact)).mid(1).chopped(1))
            .arg(repeats)
            .arg(QLatin1String(window)));
        ASSERT_TRUE(waitUntil([this] { return evaluate(page, "window.zrUpload !== null").toBool(); }, 60000))
            << log().dump();
        EXPECT_EQ(evaluate(page, "window.zrUpload.code").toInt(-99), 0);
        const QList<ZRTestHttpRequest> echoes = requestsTo(server(), "/h5api/echo");
        ASSERT_EQ(echoes.size(), sent + 1);
        // Sizes first, so a truncated body is reported in numbers.
        EXPECT_EQ(echoes.last().body.size(), expected.toUtf8().size());
        // EXPECT_TRUE in place of EXPECT_EQ keeps 5 MB of text out of a failure message.
        EXPECT_TRUE(echoes.last().body == expected.toUtf8());
    }

    // Past the cap nothing reaches a command: the page hears why on the failure path.
    const int sent = requestsTo(server(), "/h5api/echo").size();
    // The body alone is (64 << 20) + 1 = 67108865 characters, one more than 64 MiB, and the JSON
    // around it adds a little.
    evaluate(page, QStringLiteral(
        "window.zrUpload = null, window.zrUploadDone = function (reply) { window.zrUpload = reply; },"
        "JSEventBridge.dispatchEvent('http_request_', JSON.stringify({method: 'post', url: location.origin + '/h5api/echo',"
        " body: 'x'.repeat(%1)}), 'zrUploadDone'), 0").arg((64 << 20) + 1));
    ASSERT_TRUE(waitUntil([this] { return evaluate(page, "window.zrUpload !== null").toBool(); }, 60000))
        << log().dump();
    // The whole object is compared, so the refusal must come without a data key.
    EXPECT_EQ(evaluate(page, "window.zrUpload").toObject(),
              (QJsonObject{{"code", -1}, {"desc", "request too large"}}));
    EXPECT_EQ(requestsTo(server(), "/h5api/echo").size(), sent);
    EXPECT_TRUE(log().contains("OnQuery: request refused: request too large"));
}

TEST_F(ZRWebCommandsTest, ProxyRequestsFollowNoRedirectToAnotherOrigin)
{
    ZRTestHttpServer other; // another origin: same machine, another port
    ASSERT_TRUE(other.listen());
    // Both methods are served because a client may turn a POST into a GET after a 302, while a 307
    // keeps the POST.
    for (const char *method : {"GET", "POST"})
        other.route(method, "/landing", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "{}"); });
    // Both profiles: the session headers set by the proxy, and the hooks.
    for (const char *encTag : {"", "user/enc"}) {
        for (const int status : {302, 307}) {
            SCOPED_TRACE(std::string(encTag) + " " + std::to_string(status));
            // One redirect is queued for each round, and its target differs from the H5 origin in
            // nothing but the port.
            server().enqueue(ZRTestHttpReply::text(status, "").withHeader("Location", other.url("/landing")),
                             "/h5api/moved");
            const QJsonObject envelope = proxyEnvelope(
                ask(page, "http_request_", {{"method", "post"}, {"url", h5Url("/h5api/moved")}, {"encTag", encTag}}));
            EXPECT_EQ(envelope.value("code").toInt(), -1);
            EXPECT_EQ(envelope.value("desc").toString(), QStringLiteral("redirect to another origin refused"));
            // The other server is never cleared, so 0 has to hold across the four combinations of
            // tag and status.
            EXPECT_EQ(other.requestCount(), 0);
        }
    }
}
