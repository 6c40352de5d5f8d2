/*
 * Drives the HTTP client end to end against a local server: threads, hooks, retries, timeouts,
 * methods, the blocking call and starting and stopping the engine. The tests look from two sides,
 * at the replies handed to callbacks and at the requests the server recorded, so they see what the
 * caller learns and what was really sent. While the engine runs, callbacks arrive through the main
 * thread's event loop, so a test must let that loop turn before it checks. The HttpEngineDown
 * tests do without the fixture because they start and stop the engine themselves.
 */
#include "HttpTestFixture.h"

#include "common/ZRTestLogCapture.h"

#include <QThread>

#include <algorithm>
#include <thread>

namespace {

// Counts records, not occurrences: a record that holds the fragment twice counts once.
int countLines(const ZRTestLogCapture &log, const std::string &fragment)
{
    const auto records = log.records();
    return int(std::count_if(records.begin(), records.end(),
                             [&](const auto &r) { return r.text.find(fragment) != std::string::npos; }));
}

} // namespace

TEST_F(HttpTest, WorkerThreadRequestIsSentFromMainThreadWithIdentityHeaders)
{
    server.route("GET", "/id", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "hello"); });
    ZRHttpRequest request = get("/id", "worker");
    // X-lang is also one of the identity headers. The caller's value must win, and the header must
    // go out once, not once from each source.
    request.headers["X-lang"] = "callerLang";

    Answers answers;
    QThread *callbackThread = nullptr;
    std::thread worker([&] {
        ZRNetwork::request(request, [&](ZRHttpResponse r) {
            callbackThread = QThread::currentThread();
            // No lock is needed, because the callback runs on the main thread, the same one that
            // polls answers.
            answers.responses.push_back(std::move(r));
        });
    });
    // The main thread blocks here without turning its event loop. The request call must therefore
    // only hand its work over; if it waited for the main thread, this join would never return.
    worker.join();
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));

    EXPECT_EQ(callbackThread, QCoreApplication::instance()->thread());
    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_TRUE(answers.responses[0].ok);
    EXPECT_EQ(answers.responses[0].status, 200);
    EXPECT_EQ(answers.responses[0].body, "hello");
    EXPECT_EQ(answers.responses[0].tag, "worker");

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1);
    const auto identity = ZRClientIdentity::instance().identityHeaders();
    ASSERT_EQ(identity.size(), 6u);
    for (const auto &[name, value] : identity) {
        const QByteArray expected = name == "X-lang" ? QByteArray("callerLang") : QByteArray::fromStdString(value);
        EXPECT_EQ(received[0].headerCount(QByteArray::fromStdString(name)), 1) << name;
        EXPECT_EQ(received[0].header(QByteArray::fromStdString(name)), expected) << name;
    }
}

TEST_F(HttpTest, PreHooksRunOncePerCallInInstallationOrder)
{
    // Two failures then success: the retries must carry what the hooks set once.
    server.enqueue(ZRTestHttpReply::text(500, "e1"));
    server.enqueue(ZRTestHttpReply::text(500, "e2"));
    server.enqueue(ZRTestHttpReply::text(200, "ok"));
    std::vector<std::string> calls;
    const auto hook = [&](const std::string &name) {
        return [&calls, name](ZRHttpRequest &r) {
            calls.push_back(name);
            // Appending leaves a trace of every run: were the hooks run again for a retry, the
            // second request would carry "baba" instead of "ba".
            r.headers["X-order"] += name;
        };
    };
    ZRNetwork::installPreHook("a", hook("a"));
    ZRNetwork::installPreHook("b", hook("b"));
    ZRNetwork::installPreHook("a", hook("a")); // moves a behind b
    // Removing an unknown name must leave the installed hooks as they are.
    ZRNetwork::removeHook("never-installed");

    Answers answers;
    ZRNetwork::request(get("/"), answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));

    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    const auto received = server.requests();
    // The two 500 replies are retried and the third attempt gets the 200, so one call makes three
    // requests.
    ASSERT_EQ(received.size(), 3);
    for (const auto &r : received)
        EXPECT_EQ(r.header("X-order"), "ba");
    EXPECT_TRUE(answers.responses[0].ok);
}

TEST_F(HttpTest, HooksShareOneNamespace)
{
    server.route("GET", "/", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "ok"); });
    int preRuns = 0;
    int postRuns = 0;
    ZRNetwork::installPreHook("x", [&](ZRHttpRequest &) { ++preRuns; });
    ZRNetwork::installPostHook("x", [&](ZRHttpResponse &) { ++postRuns; }); // replaces pre-hook x

    Answers answers;
    ZRNetwork::request(get("/"), answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));
    EXPECT_EQ(preRuns, 0);
    EXPECT_EQ(postRuns, 1);

    ZRNetwork::removeHook("x");
    ZRNetwork::request(get("/"), answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.responses.size() == 2; }));
    // Still 1 from the first call: the second request was answered as well, but after removeHook
    // nothing named x is left to run.
    EXPECT_EQ(postRuns, 1);
}

TEST_F(HttpTest, PostHooksSeeOnlyTheFinalResponseAndMayChangeIt)
{
    server.enqueue(ZRTestHttpReply::text(503, "busy"));
    server.enqueue(ZRTestHttpReply::text(200, "final"));
    std::vector<int> seen;
    // The 503 is retried inside the engine, so this hook must run once, with status 200. It turns
    // "final" with tag t1 into "changed:final:t1".
    ZRNetwork::installPostHook("first", [&](ZRHttpResponse &r) {
        seen.push_back(r.status);
        r.body = "changed:" + r.body + ":" + r.tag;
    });
    // rfind with position 0 is a starts-with test. The flag merely records whether this hook saw
    // the body already changed by the first one, which proves that post-hooks run in order on the
    // same response.
    ZRNetwork::installPostHook("second", [&](ZRHttpResponse &r) { r.decryptFailed = r.body.rfind("changed:", 0) == 0; });

    Answers answers;
    ZRNetwork::request(get("/", "t1"), answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));
    EXPECT_EQ(seen, std::vector<int>{200});
    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_EQ(answers.responses[0].body, "changed:final:t1");
    EXPECT_TRUE(answers.responses[0].decryptFailed);
}

TEST_F(HttpTest, RequestRawRunsNoHooksButKeepsIdentityHeaders)
{
    server.enqueue(ZRTestHttpReply::text(200, "ok"));
    server.enqueue(ZRTestHttpReply::text(404, "missing"));
    int hookRuns = 0;
    ZRNetwork::installPreHook("pre", [&](ZRHttpRequest &r) {
        ++hookRuns;
        r.headers["X-hooked"] = "1";
    });
    ZRNetwork::installPostHook("post", [&](ZRHttpResponse &) { ++hookRuns; });

    Answers answers;
    ZRHttpRequest request = get("/");
    // One attempt for each call, so the two queued replies serve exactly the two requests.
    request.retryCount = 0;
    ZRNetwork::requestRaw(request, answers.callback());
    ZRNetwork::requestRaw(request, answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.responses.size() == 2; }));

    EXPECT_EQ(hookRuns, 0);
    int okCount = 0;
    // Both requests are under way together and either may get the 200, so successes are counted
    // instead of tied to an order.
    for (const auto &r : answers.responses)
        okCount += r.ok ? 1 : 0;
    EXPECT_EQ(okCount, 1);
    for (const auto &r : server.requests()) {
        EXPECT_FALSE(r.hasHeader("X-hooked"));
        EXPECT_EQ(r.header("X-source"), "101");
    }
}

TEST_F(HttpTest, ServerErrorIsRetriedFourTimesHalfASecondApartThenReportedOnce)
{
    ZRTestLogCapture log;
    server.route("POST", "/fail", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(500, "boom"); });
    int postHookRuns = 0;
    ZRNetwork::installPostHook("count", [&](ZRHttpResponse &) { ++postHookRuns; });

    // The query holds a marker that the log must not show; the lines expected below end the
    // address at /fail.
    ZRHttpRequest request = get("/fail?secret=1", "retry");
    request.method = "POST";
    request.body = "{}";
    Answers answers;
    ZRNetwork::request(request, answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));
    // Anything late would arrive within the next turns of the loop.
    QCoreApplication::processEvents();

    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_EQ(answers.responses[0].status, 500);
    EXPECT_FALSE(answers.responses[0].ok);
    EXPECT_EQ(answers.responses[0].body, "boom");
    EXPECT_EQ(answers.responses[0].tag, "retry");
    EXPECT_EQ(postHookRuns, 1);

    const auto received = server.requests();
    // The request keeps the default retry count of 3, so the first attempt and three retries make
    // four requests.
    ASSERT_EQ(received.size(), 4);
    for (int i = 1; i < received.size(); ++i) {
        EXPECT_EQ(received[i].body, "{}");
        // The gaps are taken between arrivals at the server, three in all, so the test runs for at
        // least 1.5 seconds. Only a lower bound is checked, so a slow machine does not fail it.
        EXPECT_GE(received[i].receivedAtMs - received[i - 1].receivedAtMs, 500) << i;
    }
    EXPECT_EQ(countLines(log, "[network] POST " + server.url("/fail").toStdString() + " failed class=HTTP status=500"), 4);
    // The number after the slash counts retries, not attempts. Attempts 1 to 3 each announce
    // another try; the last one reads 4/3 and reports the error instead.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_EQ(countLines(log, "attempt=" + std::to_string(attempt) + "/3 retrying: "), 1) << attempt;
    }
    EXPECT_EQ(countLines(log, "attempt=4/3 err="), 1);
    EXPECT_FALSE(log.contains("secret=1")) << log.dump();
}

TEST_F(HttpTest, NegativeRetryCountMakesOneAttempt)
{
    server.route("GET", "/", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(500, "no"); });
    ZRHttpRequest request = get("/");
    // A negative count must act like zero: the first attempt is still made, and its 500 is final.
    request.retryCount = -5;
    Answers answers;
    ZRNetwork::request(request, answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(HttpTest, SlowServerGivesTimeoutClassAndItsLateAnswerIsNeverDelivered)
{
    ZRTestLogCapture log;
    ZRTestHttpReply slow = ZRTestHttpReply::text(200, "late");
    // The delay is thirty times the 100 ms timeout below, so both attempts give up long before the
    // server would answer.
    slow.delayMs = 3000;
    server.route("GET", "/slow", [slow](const ZRTestHttpRequest &) { return slow; });
    ZRHttpRequest request = get("/slow", "slow");
    request.timeoutMs = 100;
    // One retry means two attempts, hence two finished replies on the server and two TIMEOUT lines
    // in the log.
    request.retryCount = 1;
    int finished = 0;
    QObject::connect(&server, &ZRTestHttpServer::replyFinished, [&](int) { ++finished; });

    Answers answers;
    ZRNetwork::request(request, answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));
    // Both attempts' connections are gone from the server's side: nothing can come back.
    ASSERT_TRUE(waitFor([&] { return finished == 2; }));
    QCoreApplication::processEvents();

    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_FALSE(answers.responses[0].ok);
    EXPECT_EQ(answers.responses[0].status, 0);
    EXPECT_EQ(answers.responses[0].error, kZRHttpTimeoutError); // not the network library's "operation canceled"
    EXPECT_EQ(answers.responses[0].tag, "slow");
    EXPECT_NE(answers.responses[0].body, "late");
    EXPECT_EQ(countLines(log, "failed class=TIMEOUT status=0"), 2) << log.dump();
}

TEST_F(HttpTest, EachMethodGoesOutAsNamedWithItsBody)
{
    // The server answers with the method it received, so the reply body shows what went out.
    for (const char *method : {"GET", "POST", "PUT", "DELETE", "PATCH", "HEAD"})
        server.route(method, "/m", [](const ZRTestHttpRequest &r) { return ZRTestHttpReply::text(200, r.method); });
    struct Case
    {
        std::string method;
        std::string body;
        // What the server must record, which may differ from what the caller asked: "post" with a
        // payload is expected as GET with an empty body.
        QByteArray sent;
        QByteArray sentBody;
        std::string answer;
    };
    // A body goes out with POST, PUT, PATCH and DELETE; the same payload given to GET or HEAD is
    // dropped. HEAD expects an empty answer although the server names the method, because a reply
    // to HEAD carries no body.
    const Case cases[] = {
        {"POST", "payload", "POST", "payload", "POST"},
        {"PUT", "payload", "PUT", "payload", "PUT"},
        {"PATCH", "payload", "PATCH", "payload", "PATCH"},
        {"DELETE", "payload", "DELETE", "payload", "DELETE"},
        {"DELETE", "", "DELETE", "", "DELETE"},
        {"PATCH", "", "PATCH", "", "PATCH"},
        {"GET", "payload", "GET", "", "GET"},
        {"HEAD", "payload", "HEAD", "", ""},
        // Names are exact, as HTTP's are; any other goes out as a plain GET.
        {"post", "payload", "GET", "", "GET"},
        {"", "payload", "GET", "", "GET"},
        {"GET\r\nX-Injected: 1", "payload", "GET", "", "GET"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method + " body=" + c.body);
        // Empties the record, so that a size of 1 below stands for this case alone and also rules
        // out a repeated send.
        server.clearRequests();
        ZRHttpRequest request = get("/m");
        request.method = c.method;
        request.body = c.body;
        Answers answers;
        ZRNetwork::request(request, answers.callback());
        ASSERT_TRUE(waitFor([&] { return answers.any(); }));
        const auto received = server.requests();
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0].method, c.sent);
        EXPECT_EQ(received[0].body, c.sentBody);
        // One row puts a line break and a header line into the method name. Sent as given, it
        // would reach the server as an extra header.
        EXPECT_FALSE(received[0].hasHeader("X-Injected"));
        ASSERT_EQ(answers.responses.size(), 1u);
        EXPECT_TRUE(answers.responses[0].ok) << answers.responses[0].error;
        EXPECT_EQ(answers.responses[0].body, c.answer);
    }
}

TEST_F(HttpTest, ReplyHeadersKeepTheirNamesAsReceived)
{
    server.enqueue(ZRTestHttpReply::text(200, "h").withHeader("X-Mixed-CASE", "v"));
    Answers answers;
    ZRNetwork::request(get("/"), answers.callback());
    ASSERT_TRUE(waitFor([&] { return answers.any(); }));
    EXPECT_EQ(answers.responses[0].headers["X-Mixed-CASE"], "v");
    EXPECT_EQ(answers.responses[0].headers["Content-Type"], "text/plain");
    // The lookup is case-sensitive although HTTP header names are not, so callers have to ask for
    // the spelling the server used.
    EXPECT_EQ(answers.responses[0].headers.count("x-mixed-case"), 0u);
}

TEST_F(HttpTest, RequestSyncReturnsTheAnswerOrRequestTimeout)
{
    server.enqueue(ZRTestHttpReply::text(500, "once"));
    // This runs on the main thread, where replies are also handled, so the call has to keep events
    // moving while it waits.
    ZRHttpResponse first = ZRNetwork::requestSync(get("/", "sync"), 10000);
    EXPECT_EQ(first.status, 500); // no retries
    EXPECT_EQ(first.tag, "sync");
    EXPECT_EQ(server.requestCount(), 1);

    ZRTestHttpReply slow = ZRTestHttpReply::text(200, "late");
    // The server answers after 300 ms but the caller waits only 50 ms, so the call returns well
    // before the reply exists.
    slow.delayMs = 300;
    server.enqueue(slow);
    int finished = 0;
    QObject::connect(&server, &ZRTestHttpServer::replyFinished, [&](int) { ++finished; });
    const ZRHttpResponse timedOut = ZRNetwork::requestSync(get("/", "sync"), 50);
    EXPECT_FALSE(timedOut.ok);
    EXPECT_EQ(timedOut.error, "request timeout");
    // The timeout response does not carry the request's tag, unlike the 500 above, which came back
    // with "sync". A caller cannot use the tag to match a timed-out call.
    EXPECT_EQ(timedOut.tag, "");
    EXPECT_EQ(timedOut.status, 0);
    // The late answer arrives and changes nothing.
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    QCoreApplication::processEvents();
}

TEST_F(HttpTest, RequestSyncFromAWorkerThread)
{
    server.route("GET", "/", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "w"); });
    ZRHttpResponse response;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        response = ZRNetwork::requestSync(get("/", "w"), 10000);
        // Set only after response is complete, so the main thread never reads it half written.
        done = true;
    });
    // The main thread must turn its loop here, as the engine needs it to serve the worker. The
    // result is asserted only after the join: an ASSERT that returned earlier would destroy a
    // joinable thread and end the process.
    const bool finished = waitFor([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.body, "w");
}

TEST(HttpEngineDown, EveryCallIsAnsweredBeforeItReturns)
{
    ZRTestLogCapture log;
    ZRHttpRequest request;
    request.url = "http://127.0.0.1:9/x?token=1";
    request.tag = "down";
    // Round 0 finds the engine not started by this test, round 1 finds it started and stopped
    // again. Both states must answer alike.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            ZRNetwork::init();
            ZRNetwork::unInit();
        }
        // Nothing waits in this loop: each callback runs inside its own call. That fixes the order
        // as request, raw, sync, upload, download, at indexes 0 to 4.
        std::vector<ZRHttpResponse> answers;
        ZRNetwork::request(request, [&](ZRHttpResponse r) { answers.push_back(std::move(r)); });
        ZRNetwork::requestRaw(request, [&](ZRHttpResponse r) { answers.push_back(std::move(r)); });
        answers.push_back(ZRNetwork::requestSync(request, 10000));
        ZRHttpUploadRequest upload;
        upload.url = request.url;
        ZRNetwork::requestUpload(upload, [&](ZRHttpResponse r) { answers.push_back(std::move(r)); });
        std::string path = "unset";
        ZRHttpDownloadRequest download;
        download.url = request.url;
        download.targetDir = "/tmp";
        ZRNetwork::requestDownload(download, nullptr, [&](const ZRHttpResponse &r, const std::string &p) {
            answers.push_back(r);
            path = p;
        });
        ASSERT_EQ(answers.size(), 5u) << round;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            EXPECT_FALSE(answers[i].ok);
            EXPECT_EQ(answers[i].status, 0);
            EXPECT_EQ(answers[i].error, "network not available") << i;
            // Only the first three calls use the tagged request; upload and download copy just its
            // address, so their tag is empty.
            EXPECT_EQ(answers[i].tag, i < 3 ? "down" : "") << i;
        }
        EXPECT_EQ(path, "");
    }
    // The dropped request is logged with scheme, host, port and path, but its query is left out.
    EXPECT_TRUE(log.contains("[network] GET http://127.0.0.1:9/x dropped class=DROPPED (network not available)"));
    EXPECT_FALSE(log.contains("token=1"));
}

TEST(HttpEngineDown, CallPostedBeforeUnInitIsAnsweredUnavailable)
{
    ZRNetwork::init();
    std::vector<ZRHttpResponse> answers;
    ZRHttpRequest request;
    request.url = "http://127.0.0.1:9/";
    request.tag = "late";
    // The worker posts while the engine runs; the main thread takes the post only after unInit.
    std::thread worker([&] { ZRNetwork::request(request, [&](ZRHttpResponse r) { answers.push_back(std::move(r)); }); });
    // Joining without turning the event loop keeps the post queued until after unInit. A polling
    // wait here would let the running engine pick it up first.
    worker.join();
    ZRNetwork::unInit();
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }, 10000));
    EXPECT_EQ(answers[0].error, "network not available");
    EXPECT_EQ(answers[0].tag, "late");
}

TEST(HttpEngineDown, UnInitDropsRequestsInFlightWithoutCallback)
{
    ZRTestHttpServer server;
    ASSERT_TRUE(server.listen());
    ZRTestHttpReply slow = ZRTestHttpReply::text(200, "never");
    slow.delayMs = 200;
    server.enqueue(slow);
    ZRNetwork::init();
    // Counts the post-hook and the callback together, so 0 at the end means that neither ran.
    int calls = 0;
    ZRNetwork::installPostHook("h", [&](ZRHttpResponse &) { ++calls; });
    ZRHttpRequest request;
    request.url = server.url("/").toStdString();
    ZRNetwork::request(request, [&](ZRHttpResponse) { ++calls; });
    // unInit has to meet a request the server already holds; without this wait it might be stopped
    // before it was sent.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }, 10000));
    int finished = 0;
    QObject::connect(&server, &ZRTestHttpServer::replyFinished, [&](int) { ++finished; });
    // A request already sent is dropped silently, whereas a call that reaches a stopped engine is
    // answered with "network not available". Callers with a request in flight must not count on a
    // callback after this.
    ZRNetwork::unInit();
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    // Hooks were cleared: a new run starts without them.
    ZRNetwork::init();
    server.enqueue(ZRTestHttpReply::text(200, "fresh"));
    std::vector<ZRHttpResponse> answers;
    ZRNetwork::request(request, [&](ZRHttpResponse r) { answers.push_back(std::move(r)); });
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }, 10000));
    // The second request has a callback of its own that does not touch calls, so only a surviving
    // hook could raise the count.
    EXPECT_EQ(calls, 0);
    ZRNetwork::unInit();
}
