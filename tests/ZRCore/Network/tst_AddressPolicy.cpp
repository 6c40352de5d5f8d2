/*
 * Checks which addresses the network layer agrees to contact, from the bare URL rules up to the
 * engine's own calls. The table test needs no engine; the HttpTest ones drive requests, transfers
 * and a socket, and read the refusal from the error text. A second local server on another port
 * plays the foreign origin, and its request count shows whether anything reached it. The last test
 * bounds how many reply bytes a request or a download accepts.
 */
#include "HttpTestFixture.h"
#include "ZRCore/Network/ZRUrlPolicy.h"
#include "ZRCore/Network/ZRWebSocketClient.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// A documentation-range address: refused before any connection is tried.
constexpr char kRemotePlain[] = "http://192.0.2.1/api";

} // namespace

TEST(UrlPolicy, SecureSchemesAnywherePlainOnesOnlyToThisMachine)
{
    const struct
    {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://api.example.test/x", true},
        {"wss://push.example.test/ws", true},
        {"HTTPS://api.example.test/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.8.9.10/x", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:81/x", true},
        {"ws://127.0.0.1:9/ws", true},
        {"http://192.0.2.1/x", false},
        {"http://localhost.example.test/x", false},
        {"http://127.0.0.1.example.test/x", false},
        {"ws://push.example.test/ws", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"https:///nohost", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRUrlPolicy::isAllowed(std::string(c.url)), c.allowed) << c.url;

    // Host case and the default port do not count: https on a.test equals https on A.test:443.
    // Scheme, host and port must otherwise all match, so two ports of one address are two origins.
    EXPECT_TRUE(ZRUrlPolicy::isSameOrigin(QUrl("https://a.test/x"), QUrl("https://A.test:443/y")));
    EXPECT_FALSE(ZRUrlPolicy::isSameOrigin(QUrl("http://127.0.0.1:1/x"), QUrl("http://127.0.0.1:2/x")));
    EXPECT_FALSE(ZRUrlPolicy::isSameOrigin(QUrl("http://127.0.0.1/x"), QUrl("https://127.0.0.1/x")));
    EXPECT_FALSE(ZRUrlPolicy::isSameOrigin(QUrl("http://127.0.0.1/x"), QUrl("http://127.0.0.2/x")));

    // What a log may show of an address: no credentials, port, path or query.
    EXPECT_EQ(ZRUrlPolicy::schemeAndHost("http://alice:pw@127.0.0.1:81/uc?token=abc#f"), "http://127.0.0.1");
    EXPECT_EQ(ZRUrlPolicy::schemeAndHost("https://uc.example.test"), "https://uc.example.test");
}

TEST_F(HttpTest, PlainHttpToAnotherHostIsRefusedForRequestsDownloadsUploadsAndSockets)
{
    int hookRuns = 0;
    ZRNetwork::installPreHook("count", [&](ZRHttpRequest &) { ++hookRuns; });
    // The first pass goes through the hooks and the second around them; both must end in the same
    // refusal, reported once.
    for (const bool raw : {false, true}) {
        ZRHttpRequest request;
        request.url = kRemotePlain;
        request.method = "POST";
        request.body = "secret";
        Answers answers;
        if (raw)
            ZRNetwork::requestRaw(request, answers.callback());
        else
            ZRNetwork::request(request, answers.callback());
        ASSERT_TRUE(waitFor([&] { return answers.any(); }));
        ASSERT_EQ(answers.responses.size(), 1u);
        EXPECT_FALSE(answers.responses[0].ok);
        EXPECT_EQ(answers.responses[0].error, ZRUrlPolicy::kRefusedText);
    }
    ZRNetwork::removeHook("count");

    QTemporaryDir dir;
    ZRHttpDownloadRequest download;
    download.url = kRemotePlain;
    download.targetDir = dir.path().toStdString();
    // Stays empty until the callback runs, so has_value() doubles as the finished flag.
    std::optional<ZRHttpResponse> downloaded;
    ZRNetwork::requestDownload(download, {}, [&](const ZRHttpResponse &r, const std::string &path) {
        EXPECT_TRUE(path.empty());
        downloaded = r;
    });
    ASSERT_TRUE(waitFor([&] { return downloaded.has_value(); }));
    EXPECT_EQ(downloaded->error, ZRUrlPolicy::kRefusedText);

    QFile file(dir.filePath("up.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();
    ZRHttpUploadRequest upload;
    upload.url = kRemotePlain;
    upload.filePath = file.fileName().toStdString();
    upload.fileFieldName = "file";
    Answers uploaded;
    ZRNetwork::requestUpload(upload, uploaded.callback());
    ASSERT_TRUE(waitFor([&] { return uploaded.any(); }));
    EXPECT_EQ(uploaded.responses[0].error, ZRUrlPolicy::kRefusedText);

    ZRWebSocketClient socket;
    QSignalSpy errors(&socket, &ZRWebSocketClient::connectionError);
    QSignalSpy connected(&socket, &ZRWebSocketClient::connected);
    socket.connectToServer(QStringLiteral("ws://192.0.2.1/ws"));
    // There is no wait before this check: the socket has to emit its refusal inside
    // connectToServer, without a turn of the event loop.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString().toStdString(), ZRUrlPolicy::kRefusedText);
    EXPECT_FALSE(socket.isConnected());
    EXPECT_EQ(connected.count(), 0);

    // The same engine still reaches this machine over plain http.
    server.enqueue(ZRTestHttpReply::text(200, "fine"));
    Answers local;
    ZRNetwork::request(get("/ok"), local.callback());
    ASSERT_TRUE(waitFor([&] { return local.any(); }));
    EXPECT_TRUE(local.responses[0].ok);
    EXPECT_EQ(local.responses[0].body, "fine");
}

TEST_F(HttpTest, RequestsWithCredentialsFollowRedirectsOnlyWithinTheirOrigin)
{
    ZRTestHttpServer other;
    ASSERT_TRUE(other.listen());
    // Both methods are served because a client may turn a redirected POST into a GET. A request
    // that got through would then be answered 200 either way and fail the checks on ok and on the
    // count.
    for (const char *method : {"GET", "POST"})
        other.route(method, "/landing", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "landed"); });
    server.route("GET", "/here", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "here"); });
    const auto redirect = [this](const QByteArray &path, int status, const QByteArray &target) {
        for (const char *method : {"GET", "POST"}) {
            // The handler runs long after this lambda has returned, so status and target are
            // captured by value; a reference to the target parameter would dangle.
            server.route(method, path, [status, target](const ZRTestHttpRequest &) {
                return ZRTestHttpReply::text(status, "").withHeader("Location", target);
            });
        }
    };
    QTemporaryDir dir;
    QFile file(dir.filePath("up.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("file bytes");
    file.close();

    // How each path sends one request to `path` carrying `headers`; the answer.
    using Send = std::function<ZRHttpResponse(const QByteArray &path, const std::unordered_map<std::string, std::string> &)>;
    // Turns a callback-style call into a plain return value. If no reply comes in time, the
    // expectation fails and a default response is returned, so the test goes on without indexing
    // an empty vector. The empty capture list is enough because waitFor is static.
    const auto await = [](const std::function<void(ZRNetwork::Callback)> &start) {
        Answers answers;
        start(answers.callback());
        EXPECT_TRUE(waitFor([&] { return answers.any(); }));
        return answers.any() ? answers.responses[0] : ZRHttpResponse{};
    };
    const Send hooked = [&](const QByteArray &path, const auto &headers) {
        ZRHttpRequest request = get(path);
        request.method = "POST";
        request.body = "sealed-body";
        // Retries are allowed on this path, so the refusal has to hold for every attempt; the
        // route stays registered and would redirect each one again.
        request.retryCount = 2;
        request.headers = headers;
        return await([&](ZRNetwork::Callback done) { ZRNetwork::request(request, std::move(done)); });
    };
    const Send raw = [&](const QByteArray &path, const auto &headers) {
        ZRHttpRequest request = get(path);
        request.headers = headers;
        return await([&](ZRNetwork::Callback done) { ZRNetwork::requestRaw(request, std::move(done)); });
    };
    const Send upload = [&](const QByteArray &path, const auto &headers) {
        ZRHttpUploadRequest request;
        request.url = server.url(path).toStdString();
        request.filePath = file.fileName().toStdString();
        request.fileFieldName = "file";
        request.headers = headers;
        return await([&](ZRNetwork::Callback done) { ZRNetwork::requestUpload(request, std::move(done)); });
    };
    const Send download = [&](const QByteArray &path, const auto &headers) {
        ZRHttpDownloadRequest request;
        request.url = server.url(path).toStdString();
        request.targetDir = dir.path().toStdString();
        request.fileName = "got.bin";
        request.headers = headers;
        return await([&](ZRNetwork::Callback done) {
            // Adapts the two-argument download callback to the one-argument Callback that await
            // hands out; the path is dropped, as the cases look only at the response.
            ZRNetwork::requestDownload(request, {}, [done](const ZRHttpResponse &r, const std::string &) { done(r); });
        });
    };

    // The case named "through the hooks" passes no headers itself. Its X-Session comes from here,
    // so the redirect check has to judge the request as the hooks left it, not as the caller built
    // it.
    ZRNetwork::installPreHook("mark", [](ZRHttpRequest &r) { r.headers["X-Session"] = "session=secret"; });
    struct Case
    {
        const char *name;
        // Points at one of the Send objects above, which must therefore outlive the table.
        const Send *send;
        std::unordered_map<std::string, std::string> headers;
    };
    // The raw rows each carry a single header, so each of them proves that its header alone is
    // enough to block the redirect: session, cookie in lower case, signature, device id. Seven
    // rows with four statuses make 28 redirects.
    const Case cases[] = {
        {"through the hooks", &hooked, {}},
        {"session", &raw, {{"X-Session", "session=s;session3=q"}}},
        {"cookie, any case", &raw, {{"cookie", "uin=100009999"}}},
        {"signature", &raw, {{"X-Sign", "abcdef"}}},
        {"device id", &raw, {{"X-device-id", "00:11:22:33:44:55"}}},
        {"upload with the session", &upload, {{"X-Session", "session=s"}, {"Cookie", "uin=1"}}},
        {"download with a cookie", &download, {{"Cookie", "uin=1"}}},
    };
    int n = 0;
    for (const Case &c : cases) {
        // 307 and 308 keep method and body on the next hop, while 301 and 302 let a client switch
        // a POST to GET. The refusal must not depend on that difference.
        for (const int status : {307, 302, 301, 308}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(status));
            // The counter runs on over all rows, from /moved-1 to /moved-28, so no case can meet a
            // redirect registered for an earlier one.
            const QByteArray path = "/moved-" + QByteArray::number(++n);
            redirect(path, status, other.url("/landing"));
            const ZRHttpResponse reply = (*c.send)(path, c.headers);
            EXPECT_FALSE(reply.ok);
            EXPECT_EQ(reply.error, "redirect to another origin refused");
            // The count is never reset, so 0 here covers all rounds so far, not just the latest.
            EXPECT_EQ(other.requestCount(), 0);
        }
    }
    ZRNetwork::removeHook("mark");

    // Within the origin the redirect is followed, credentials and all.
    redirect("/same", 302, server.url("/here"));
    // The target has the same scheme, host and port as the first address, so the Cookie header
    // does not stop it.
    const ZRHttpResponse same = raw("/same", {{"Cookie", "uin=1"}});
    EXPECT_TRUE(same.ok);
    EXPECT_EQ(same.body, "here");

    // A download without credentials may go to another allowed address, never to a refused one.
    redirect("/away", 302, other.url("/landing"));
    const ZRHttpResponse away = download("/away", {});
    EXPECT_TRUE(away.ok) << away.error;
    // This is the first request the second server gets at all, since the refused rounds above left
    // its count at 0.
    EXPECT_EQ(other.requestCount(), 1);
    redirect("/remote", 302, kRemotePlain);
    const ZRHttpResponse refused = download("/remote", {});
    EXPECT_FALSE(refused.ok);
    // The wording tells the two refusals apart: "redirect to another origin refused" does not
    // contain "redirect refused", so the cross-origin text would fail this check.
    EXPECT_NE(refused.error.find("redirect refused"), std::string::npos);
}

TEST_F(HttpTest, ReplyBodyPastItsBoundFailsTheRequest)
{
    const QByteArray big(200000, 'x');
    struct Case
    {
        bool chunked;
        // Each row sends the same 200000 bytes in a different way. A chunked reply carries no
        // Content-Length, so there the bound can only be enforced on the bytes as they arrive.
        int pieceSize;
    } cases[] = {{false, 0}, {true, 16384}, {false, 4096}};
    for (const Case &c : cases) {
        ZRTestHttpReply reply = ZRTestHttpReply::text(200, big);
        reply.chunked = c.chunked;
        reply.pieceSize = c.pieceSize;
        server.enqueue(reply);
        ZRHttpRequest request = get("/big");
        request.maxBodyBytes = 100000;
        request.retryCount = 3;
        Answers answers;
        ZRNetwork::request(request, answers.callback());
        ASSERT_TRUE(waitFor([&] { return answers.any(); }));
        EXPECT_FALSE(answers.responses[0].ok);
        // The body is dropped whole; a caller never gets the first part of an oversized reply to
        // work on.
        EXPECT_EQ(answers.responses[0].body, "");
        EXPECT_EQ(answers.responses[0].error, "reply body larger than 100000 bytes");
    }
    // At the bound it passes.
    server.enqueue(ZRTestHttpReply::text(200, big));
    ZRHttpRequest request = get("/big");
    // The bound is inclusive: 200000 bytes against a limit of 200000 pass, so the engine may fail
    // only on more than the limit.
    request.maxBodyBytes = big.size();
    Answers answers;
    ZRNetwork::request(request, answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));
    EXPECT_TRUE(answers.responses[0].ok);
    EXPECT_EQ(answers.responses[0].body.size(), std::size_t(big.size()));
    // The default bound is 32 << 20 = 33554432 bytes, which is 32 MiB.
    EXPECT_EQ(ZRHttpRequest{}.maxBodyBytes, int64_t(32) << 20);

    // Downloads stream, with their own larger bound.
    QTemporaryDir dir;
    for (const bool chunked : {false, true}) {
        ZRTestHttpReply file = ZRTestHttpReply::text(200, big, "application/octet-stream");
        file.chunked = chunked;
        file.pieceSize = 16384;
        server.enqueue(file);
        ZRHttpDownloadRequest download;
        download.url = server.url("/file.bin").toStdString();
        download.targetDir = dir.path().toStdString();
        download.fileName = "file.bin";
        download.maxBytes = 100000;
        std::optional<ZRHttpResponse> done;
        // Starts as something other than empty, so the later check proves that the callback
        // delivered an empty path.
        std::string finalPath = "unset";
        ZRNetwork::requestDownload(download, {}, [&](const ZRHttpResponse &r, const std::string &path) {
            done = r;
            finalPath = path;
        });
        ASSERT_TRUE(waitFor([&] { return done.has_value(); }));
        EXPECT_FALSE(done->ok);
        EXPECT_NE(done->error.find("larger than 100000 bytes"), std::string::npos) << done->error;
        EXPECT_EQ(finalPath, "");
        // Hidden files are listed too, so a partial file left under a dotted name would show. Both
        // rounds share the folder, and each must leave it empty.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}
