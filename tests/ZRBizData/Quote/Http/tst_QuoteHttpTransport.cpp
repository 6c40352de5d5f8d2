/*
 * Checks what the quote client puts on the wire and how it turns replies into answers, error texts
 * and log lines. Each test prepares a reply or failure on the test market or server, asks through
 * the client, waits for the callback and then looks at both the captured request and the client's
 * last error. The last error is state shared by all requests of a client, so the order of asks
 * within a test matters. Paths that would leave the market host are refused before anything is
 * sent, and those callbacks run inside the call itself.
 */
#include "QuoteHttpFixture.h"

#include "ZRBizData/Quote/Http/ZRQuoteUrl.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestLogClock.h"

#include <QJsonDocument>

using Raw = QJsonValue;

TEST_F(QuoteHttpTest, GetSendsSortedEncodedQueryAndCommonHeaders)
{
    // The headers mix three cases: names the client sets or removes itself, a name that differs
    // from one of these in case alone, and an ordinary one that has to pass through.
    http->setRequestHeaders({{QStringLiteral("Content-Type"), QStringLiteral("text/enc;ver=1")},
                             {QStringLiteral("X-request-id"), QStringLiteral("stale")},
                             {QStringLiteral("content-TYPE"), QStringLiteral("kept")},
                             {QStringLiteral("X-uin"), QStringLiteral("42")}});
    // z is listed before code, and the request below must still carry code first.
    const QMap<QString, QString> query{{QStringLiteral("z"), QStringLiteral("1")},
                                       {QStringLiteral("code"), QStringLiteral("x&admin=1#frag")}};
    auto answer = ask<Raw>([&](auto cb) { http->fetchRawGet(QStringLiteral("/market/v1/secu/updown"), query, cb); });
    ASSERT_TRUE(answer && answer->first);
    const auto calls = market.callsTo("/market/v1/secu/updown");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].method, "GET");
    // Ascending keys, "&", "=" and "#" of a value encoded: no injected parameter.
    EXPECT_EQ(calls[0].query, "code=x%26admin%3D1%23frag&z=1");
    // Two parameters after decoding: the text admin=1 stayed inside the value of code and did not
    // become a third.
    EXPECT_EQ(calls[0].params.size(), 2);
    EXPECT_EQ(calls[0].params.value("code").toString(), "x&admin=1#frag");
    EXPECT_EQ(calls[0].headers.value("X-uin"), "42");
    EXPECT_EQ(calls[0].headers.value("content-TYPE"), "kept");
    // A GET has no body, so the stored Content-Type is left out. The match is by exact spelling,
    // which is why content-TYPE above is still sent.
    EXPECT_FALSE(calls[0].headers.contains("Content-Type"));
    bool numeric = false;
    calls[0].headers.value("X-request-id").toLongLong(&numeric);
    // The stored value stale is not a number, so a numeric id shows that the client wrote its own
    // over it.
    EXPECT_TRUE(numeric);

    market.clearCalls();
    auto names = ask<QList<ZRBrokerNameItem>>([&](auto cb) { http->fetchBrokerNames(cb); });
    ASSERT_TRUE(names && names->first);
    EXPECT_FALSE(names->second.isEmpty());
    ASSERT_EQ(market.calls().size(), 1);
    EXPECT_TRUE(market.calls()[0].query.isEmpty());
    const auto records = server.requests();
    // Without parameters the target has no question mark at all, not just an empty query after
    // one.
    EXPECT_FALSE(records.last().target.contains('?'));
}

TEST_F(QuoteHttpTest, PostSendsJsonRpcEnvelope)
{
    http->setRequestHeaders({{QStringLiteral("Content-Type"), QStringLiteral("text/enc;ver=1")},
                             {QStringLiteral("X-uin"), QStringLiteral("7")}});
    auto kline = ask<ZRKlineData>([&](auto cb) {
        // 99 is a type value the client does not know; the request checked below must fall back to
        // day.
        http->fetchKline(QStringLiteral("hk00700"), static_cast<ZRKlineType>(99), ZRAdjustType::None, 0, 30, cb);
    });
    ASSERT_TRUE(kline && kline->first);
    const auto calls = market.callsTo("/market/v1/kline");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].method, "POST");
    // The body is plain JSON, so the stored text/enc type must not go out with it, while other
    // stored headers such as X-uin still do.
    EXPECT_EQ(calls[0].headers.value("Content-Type"), "application/json");
    EXPECT_EQ(calls[0].headers.value("X-uin"), "7");
    EXPECT_EQ(calls[0].envelope.value("jsonrpc").toString(), "2.0");
    // The envelope repeats the request path as its method name.
    EXPECT_EQ(calls[0].envelope.value("method").toString(), "/market/v1/kline");
    EXPECT_TRUE(calls[0].envelope.value("id").isString());
    EXPECT_EQ(calls[0].params.value("ktype").toString(), "day");
    EXPECT_EQ(calls[0].params.value("right").toString(), "noward");
    EXPECT_EQ(calls[0].params.value("num").toInt(), 30);
    ASSERT_EQ(kline->second.list.size(), 30);
    // Holds for any price bar: the low is not above the open or close, and the high is not below
    // them. Fields that were swapped while parsing would break it.
    for (const ZRKlineItem &bar : kline->second.list) {
        EXPECT_LE(bar.low, qMin(bar.open, bar.close));
        EXPECT_GE(bar.high, qMax(bar.open, bar.close));
    }
    EXPECT_EQ(kline->second.code, "hk00700");

    // An odd reply on purpose: prices with fractions and no high or low.
    market.answerNext("/market/v1/kline", R"({"result":{"power":2,"data":[{"time":20260101,"open":12.9,"close":-3.7}]}})");
    kline = ask<ZRKlineData>([&](auto cb) {
        http->fetchKline(QStringLiteral("usAAPL"), ZRKlineType::Week, ZRAdjustType::Forward, 0, 1, cb);
    });
    ASSERT_TRUE(kline && kline->first);
    ASSERT_EQ(kline->second.list.size(), 1);
    // Prices are cut to whole numbers toward zero, so 12.9 gives 12 and -3.7 gives -3. The power
    // of 2 is not applied here; scaling is left to whoever reads the list.
    EXPECT_EQ(kline->second.list[0].open, 12);
    EXPECT_EQ(kline->second.list[0].close, -3);
    // A field missing from the reply reads as 0, not as an error.
    EXPECT_EQ(kline->second.list[0].high, 0);
}

TEST_F(QuoteHttpTest, ReplyClassificationAndLastError)
{
    struct Case
    {
        const char *body;
        bool ok;
        // The cases run in order on one client, so nullptr means that the text left by an earlier
        // case must still be there.
        const char *errorText; // nullptr: unchanged
        int errorCode;
    };
    const Case cases[] = {
        {R"({"result":null})", true, nullptr, 0},
        {R"({"code":5})", false, "code=0 ", 0},
        {R"({"error":{"code":302000,"message":"none"}})", false, "code=302000 none", 302000},
        {R"({"result":[1]})", true, nullptr, 302000}, // a success keeps text and code
        {R"([1,2])", false, "code=0 ", 0},
        {R"({"error":{"code":17,"message":"x"}})", false, "code=17 x", 17},
    };
    // Carries the text from case to case. After the 302000 error the next success expects the same
    // text and code again; the array reply then replaces them with code=0.
    QString expectedText;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        market.answerNext("/market/v1/cap/dist", c.body);
        auto answer = ask<Raw>([&](auto cb) { http->fetchRawGet(QStringLiteral("/market/v1/cap/dist"), {}, cb); });
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->first, c.ok);
        if (c.errorText)
            expectedText = QString::fromUtf8(c.errorText);
        EXPECT_EQ(http->lastErrorText(), expectedText);
        EXPECT_EQ(http->lastErrorCode(), c.errorCode);
        if (c.ok && QByteArray(c.body).contains("null"))
            EXPECT_TRUE(answer->second.isNull());
    }

    // A reply that is not JSON describes itself, not the older failure.
    market.answerNext("/market/v1/cap/dist", "<html>");
    auto answer = ask<Raw>([&](auto cb) { http->fetchRawGet(QStringLiteral("/market/v1/cap/dist"), {}, cb); });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->first);
    EXPECT_TRUE(http->lastErrorText().startsWith(QStringLiteral("JSON parse error: "))) << http->lastErrorText().toStdString();
    // The case before left code 17, so 0 here shows that a parse failure resets the code along
    // with the text.
    EXPECT_EQ(http->lastErrorCode(), 0);
}

TEST_F(QuoteHttpTest, TransportFailureTexts)
{
    // Every attempt fails (the first and the client's three retries).
    market.failNext("/market/v1/cap/flow", ZRTestMarketService::Failure::HttpStatus, 0, {}, 4);
    auto get = ask<Raw>([&](auto cb) { http->fetchRawGet(QStringLiteral("/market/v1/cap/flow"), {}, cb); });
    ASSERT_TRUE(get);
    EXPECT_FALSE(get->first);
    EXPECT_TRUE(http->lastErrorText().startsWith(QStringLiteral("error: "))) << http->lastErrorText().toStdString();

    market.failNext("/market/v1/holiday", ZRTestMarketService::Failure::HttpStatus, 0, {}, 4);
    auto post = ask<Raw>([&](auto cb) { http->fetchRawPost(QStringLiteral("/market/v1/holiday"), {}, cb, 5000); });
    ASSERT_TRUE(post);
    EXPECT_FALSE(post->first);
    // The prefix differs from the one a GET failure gets, so code that compares these texts has to
    // know both.
    EXPECT_TRUE(http->lastErrorText().startsWith(QStringLiteral("网络错误: "))) << http->lastErrorText().toStdString();
    EXPECT_EQ(http->lastErrorCode(), 0);
}

TEST_F(QuoteHttpTest, RawPathsStayOnTheMarketHost)
{
    // The path is put straight after the host. There a leading @ would turn the host into a user
    // name, plain letters would lengthen the host name, a colon would set the port, and dot
    // segments, written plainly or as %2e, would climb out of the path.
    const char *refused[] = {"@evil.example/x", "evil.example/x", "", "/../uc/v1/Login", "/market/%2e%2e/x",
                             ":8443/x"};
    for (const char *path : refused) {
        SCOPED_TRACE(path);
        std::optional<bool> got;
        http->fetchRawGet(QString::fromUtf8(path), {}, [&](bool ok, QJsonValue) { got = ok; });
        ASSERT_TRUE(got.has_value()); // refused at once, nothing sent
        EXPECT_FALSE(*got);
        EXPECT_TRUE(http->lastErrorText().contains(QStringLiteral("refused")));
        // Cleared so that the POST has to report its own refusal and cannot pass on the value left
        // by the GET.
        got.reset();
        http->fetchRawPost(QString::fromUtf8(path), {}, [&](bool ok, QJsonValue) { got = ok; }, 5000);
        ASSERT_TRUE(got.has_value());
        EXPECT_FALSE(*got);
    }
    // Covers the GET and the POST of every path in the loop.
    EXPECT_EQ(server.requestCount(), 0);

    // The builder's promise, directly: a base with a path keeps its host too.
    const QString base = QStringLiteral("https://api.example.com");
    EXPECT_EQ(ZRQuoteUrl::build(base, QStringLiteral("/x"), {}).value_or(QString()), "https://api.example.com/x");
    // build returns an optional, and an empty one means the path was refused. Callers have to test
    // it before use.
    EXPECT_FALSE(ZRQuoteUrl::build(base, QStringLiteral(".evil.com/x"), {}));
    EXPECT_FALSE(ZRQuoteUrl::build(base, QStringLiteral("@evil.com/x"), {}));
}

TEST_F(QuoteHttpTest, ReplyAfterDeletionCallsNothingBack)
{
    ZRTestHttpReply slow = ZRTestHttpReply::text(200, R"({"result":[]})", "application/json");
    slow.delayMs = 200;
    server.enqueue(slow, "/market/v1/secu/quote");
    bool called = false;
    http->fetchQuote({QStringLiteral("hk00700")}, [&](bool, QList<ZRQuoteTick>) { called = true; });
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    // Destroys the client between the arrival of the request and its delayed reply.
    http.reset();
    bool finished = false;
    // The reply to request 0 has to finish first, or the test could pass simply because nothing
    // had come back yet.
    QObject::connect(&server, &ZRTestHttpServer::replyFinished, &server, [&](int index) { finished |= index == 0; });
    ASSERT_TRUE(waitFor([&] { return finished; }));
    // A later request's answer comes after the dropped one was handled.
    http = std::make_unique<ZRQuoteHttpManager>(&cache);
    auto later = ask<QList<ZRQuoteTick>>([&](auto cb) { http->fetchQuote({QStringLiteral("usAAPL")}, cb); });
    ASSERT_TRUE(later && later->first);
    EXPECT_FALSE(called);
}

TEST(QuoteExtractJsonList, Shapes)
{
    // list is used only when it is an array; here it is an object, so data is taken instead.
    EXPECT_EQ(zrExtractJsonList(QJsonDocument::fromJson(R"({"list":{},"data":[1]})").object()), QJsonArray{1});
    // An empty list is still an array and wins, so data is not consulted.
    EXPECT_TRUE(zrExtractJsonList(QJsonDocument::fromJson(R"({"list":[],"data":[1]})").object()).isEmpty());
    EXPECT_TRUE(zrExtractJsonList(QJsonValue(QStringLiteral("x"))).isEmpty());
    // A bare array is its own list.
    EXPECT_EQ(zrExtractJsonList(QJsonArray{1, 2}).size(), 2);
}

// The brief card reads its security's time at every push: a read asked again
// and again logs once a second, then with the count of those left out; another
// read is logged as it comes.
TEST_F(QuoteHttpTest, ARepeatedReadLogsOnceASecondWithItsCount)
{
    ZRTestLogClock clock;
    ZRTestLogCapture log;
    const auto readTime = [&](const char *code) {
        std::optional<bool> done;
        http->fetchSecuRealTime(QString::fromLatin1(code), [&done](bool ok, qint64, qint64) { done = ok; });
        // Waiting here makes the reads follow one another, so none joins another and each reaches
        // the server. The ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(waitFor([&] { return done.has_value(); }));
        EXPECT_TRUE(*done);
    };
    const auto linesWith = [&log](const std::string &a, const std::string &b = {}) {
        int n = 0;
        for (const ZRTestLogCapture::Record &r : log.records())
            n += r.text.find(a) != std::string::npos && r.text.find(b) != std::string::npos;
        return n;
    };
    for (int push = 0; push < 50; ++push)
        readTime("hk00700");
    readTime("usAAPL");
    // 50 reads of one code and 1 of another: limiting the log does not limit the requests.
    EXPECT_EQ(market.callsTo("/market/v1/secu/realTime").size(), 51);
    EXPECT_EQ(linesWith("[HTTP - req] GET /market/v1/secu/realTime", "params={code=hk00700}"), 1) << log.dump();
    // Two because these texts name no code: one line for the first hk00700 read and one for
    // usAAPL.
    EXPECT_EQ(linesWith("[HTTP - rsp] GET /market/v1/secu/realTime", "status=200"), 2);
    EXPECT_EQ(linesWith("[HTTP - rsp] GET /market/v1/secu/realTime", "body:"), 2);
    EXPECT_EQ(linesWith("[secu-realtime] code=hk00700"), 1);
    EXPECT_EQ(linesWith("[secu-realtime] code=usAAPL"), 1);

    // Moves the log's time on by a full second without waiting, which ends the period in which
    // repeats are held back.
    clock.advance(1000);
    readTime("hk00700");
    // Of the 50 earlier reads one was written and 49 were held back. The next read of the same
    // code reports that number on its own line.
    EXPECT_EQ(linesWith("[HTTP - req] GET /market/v1/secu/realTime", "(repeated 49 times in the last 1 s, not written)"),
              1)
        << log.dump();
    EXPECT_EQ(linesWith("[secu-realtime] code=hk00700", "(repeated 49 times"), 1);
}
