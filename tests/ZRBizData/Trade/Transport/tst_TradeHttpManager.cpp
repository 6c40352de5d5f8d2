/*
 * Runs ZRTradeHttpManager against a local gateway and HTTP server and checks both what goes over
 * the wire and what the callback gets back. A test first scripts failures on the gateway or queues
 * raw replies on the server, then calls the fixture's post(), which waits for the callback and
 * returns a snapshot of the result and the manager's last error. The assertions read that snapshot
 * and the calls the gateway recorded. Where the built request alone is enough, a test calls the
 * static buildRequest and sends nothing.
 */
#include "../Support/ZRTradeTestEnv.h"

#include "ZRBizData/Trade/Transport/ZRTradeHttpManager.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace {

// What one callback delivered. code and tipsType start at -1 because 0 is what a success leaves
// there, so an answer that was not filled in cannot pass for one.
struct Answer
{
    int calls = 0;
    bool ok = false;
    QJsonValue result;
    // The manager's last error as the callback saw it.
    QString text;
    int code = -1;
    QString tips;
    int tipsType = -1;
};

class TradeHttpManager : public ZRTradeTestEnv
{
protected:
    // The callback writes into a local by reference, so the wait has to come before the return.
    // The error fields are copied inside the callback because the next request on this manager
    // overwrites them. An empty base leaves the choice of server to the manager.
    Answer post(const QString &path, const QJsonObject &params, const QString &base = QString(),
                int timeoutMs = 10000)
    {
        Answer a;
        manager.post(
            path, params,
            [&a, this](bool ok, const QJsonValue &result) {
                ++a.calls;
                a.ok = ok;
                a.result = result;
                a.text = manager.lastErrorText();
                a.code = manager.lastErrorCode();
                a.tips = manager.lastErrorTips();
                a.tipsType = manager.lastTipsType();
            },
            EnZRTradeEncTag::User, base, timeoutMs);
        EXPECT_TRUE(waitFor([&] { return a.calls > 0; }));
        return a;
    }
    QJsonObject uinParams() const { return {{"uin", kUin}}; }

    ZRTradeHttpManager manager;
};

TEST_F(TradeHttpManager, EnvelopeAndUrl)
{
    const Answer a = post("trade/v4/TradeStartDate", uinParams());
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_TRUE(a.result.toObject().contains("startDate"));

    const QList<ZRTestTradeGateway::Call> calls = gateway.calls();
    // Fatal, because first() below needs an entry; exactly one also shows that a success is not
    // sent twice.
    ASSERT_EQ(calls.size(), 1);
    const ZRTestTradeGateway::Call &c = calls.first();
    EXPECT_EQ(c.path, "/trade/v4/TradeStartDate"); // base + "/" + path
    EXPECT_TRUE(c.signValid);
    EXPECT_TRUE(c.bodyEncrypted);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical, and equality also
    // rules out extra keys.
    EXPECT_EQ(c.envelope.keys(), (QStringList{"id", "jsonrpc", "method", "params"}));
    EXPECT_EQ(c.envelope.value("jsonrpc").toString(), "2.0");
    EXPECT_EQ(c.envelope.value("method").toString(), "trade/v4/TradeStartDate");
    EXPECT_EQ(c.envelope.value("params").toObject(), uinParams());
    // The id must be a JSON string: toString() on a JSON number would give an empty string.
    ASSERT_TRUE(c.envelope.value("id").isString());
    const QString id = c.envelope.value("id").toString();
    EXPECT_EQ(id.toUtf8(), c.requestId);
    bool numeric = false;
    const qint64 number = id.toLongLong(&numeric);
    EXPECT_TRUE(numeric);
    EXPECT_GT(number, 0);
    // toLongLong also accepts forms such as "+5" or "007"; converting back and comparing rules
    // them out.
    EXPECT_EQ(QString::number(number), id); // plain decimal digits

    // A leading slash is kept; a base is used as it stands.
    EXPECT_TRUE(post("/trade/v4/TradeStartDate", uinParams()).ok);
    EXPECT_EQ(gateway.calls().last().envelope.value("method").toString(), "/trade/v4/TradeStartDate");
    EXPECT_EQ(ZRTradeHttpManager::buildRequest("/trade/v5/OpenOrder", {}, EnZRTradeEncTag::User, "http://h/", 1).url,
              "http://h//trade/v5/OpenOrder");
    EXPECT_EQ(ZRTradeHttpManager::buildRequest("wealth/v2/OrderList", {}, EnZRTradeEncTag::User, "http://h", 1).url,
              "http://h/wealth/v2/OrderList");
}

TEST_F(TradeHttpManager, OrderWritesWaitLongerAndAreNeverResent)
{
    struct Case
    {
        EnZRTradeEncTag tag;
        int timeout;
        int sentTimeout;
        int retries;
        const char *text;
    };
    // The Trade tag raises the timeout to at least 30000 ms, so 10000 becomes 30000 while 45000
    // stays, and it sets no retries, since repeating an order write could carry it out twice. The
    // other tags keep the caller's timeout and get three retries. A value with no case of its own,
    // here 7, is handled as "user".
    const Case cases[] = {
        {EnZRTradeEncTag::Trade, 10000, 30000, 0, "trade"},
        {EnZRTradeEncTag::Trade, 45000, 45000, 0, "trade"},
        {EnZRTradeEncTag::User, 10000, 10000, 3, "user"},
        {EnZRTradeEncTag::TradeVerify, 10000, 10000, 3, "tradeverify"},
        {EnZRTradeEncTag(7), 10000, 10000, 3, "user"},
    };
    for (const Case &c : cases) {
        const ZRHttpRequest r = ZRTradeHttpManager::buildRequest("/trade/v4/OrderCreate", {}, c.tag, "http://h", c.timeout);
        EXPECT_EQ(r.timeoutMs, c.sentTimeout) << c.text;
        EXPECT_EQ(r.retryCount, c.retries) << c.text;
        EXPECT_EQ(r.tag, c.text);
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.url, "http://h/trade/v4/OrderCreate");
        // The single header is X-request-id, which the id tests below read.
        EXPECT_EQ(r.headers.size(), 1u);
    }
}

// The id is a counter, not the clock: requests built in one millisecond
// differ, and the network layer's retries send the request with its id.
TEST_F(TradeHttpManager, RequestIdsAreUniqueAndKeptByRetries)
{
    // Only a pair built within one millisecond can tell a counter from a clock, so up to 100
    // rounds try to get one.
    for (int round = 0; round < 100; ++round) {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        const ZRHttpRequest first = ZRTradeHttpManager::buildRequest("/trade/v4/OrderCreate", {}, EnZRTradeEncTag::Trade,
                                                                     "http://h", 1);
        const ZRHttpRequest second = ZRTradeHttpManager::buildRequest("/trade/v4/OrderCreate", {}, EnZRTradeEncTag::Trade,
                                                                      "http://h", 1);
        if (QDateTime::currentMSecsSinceEpoch() != ms)
            continue; // a millisecond passed in between: try again
        const std::string a = first.headers.at("X-request-id");
        const std::string b = second.headers.at("X-request-id");
        EXPECT_NE(a, b);
        // The counter moves by one per built request, so after "41" the next id is "42". This
        // holds only while nothing else builds a request between the two.
        EXPECT_EQ(std::stoull(b), std::stoull(a) + 1);
        // The bodies differ although path and parameters are equal, because the envelope carries
        // the id too.
        EXPECT_NE(first.body, second.body);
        return;
    }
    FAIL() << "no two requests were built within one millisecond";
}

// A write sent again gives its own id; only a plain number goes into the header.
TEST_F(TradeHttpManager, AGivenRequestIdIsSentAsItIs)
{
    // An id is taken only if it is digits that fit the range. The line break in the fifth row
    // would otherwise start a second header, and the last row has 21 digits, more than a 64-bit
    // integer holds.
    const struct
    {
        const char *given;
        bool taken;
    } cases[] = {{"4411", true}, {"", false}, {"44 11", false}, {"x1", false}, {"1\r\nX-uin: 2", false},
                 {"123456789012345678901", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        const ZRHttpRequest r = ZRTradeHttpManager::buildRequest("/trade/v4/OrderCreate", {}, EnZRTradeEncTag::Trade,
                                                                 "http://h", 1, QString::fromLatin1(c.given));
        const std::string id = r.headers.at("X-request-id");
        // A given id that is not taken does not fail the request; it is replaced by a generated
        // one, which must pass the same checks.
        EXPECT_EQ(id == c.given, c.taken);
        // Needed beside the digit check, because find_first_not_of returns npos for an empty
        // string as well.
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
        const QJsonObject envelope = QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object();
        EXPECT_EQ(envelope.value("id").toString().toStdString(), id);
    }
}

TEST_F(TradeHttpManager, RetriesKeepTheRequestId)
{
    using F = ZRTestTradeGateway::Failure;
    const QByteArray path = "/trade/v4/TradeStartDate";
    // Two 503 replies use up two attempts and the third succeeds, hence the three recorded calls
    // below.
    gateway.failNext(path, F{F::HttpStatus, 0, {}, {}, 0, 503}, 2);
    EXPECT_TRUE(post(path, uinParams()).ok);
    const auto calls = gateway.calls(path);
    ASSERT_EQ(calls.size(), 3);
    for (const ZRTestTradeGateway::Call &c : calls) {
        EXPECT_EQ(c.requestId, calls[0].requestId);
        EXPECT_EQ(c.envelope.value("id").toString().toUtf8(), calls[0].requestId);
    }
}

// Whether a failed request may have been carried out: only an answer of the
// gateway's own, the session's verdict or a refusal before sending tell.
TEST_F(TradeHttpManager, OutcomeOfTheLastReply)
{
    using F = ZRTestTradeGateway::Failure;
    using Outcome = ZRTradeHttpManager::Outcome;
    const QByteArray path = "/trade/v4/TradeStartDate";
    // Headers that carry a retcode of no verdict, then a body that never ends
    // in time (each attempt) or one past the size bound.
    const auto nonVerdictHead = [&](ZRTestHttpReply reply, int times) {
        // A zero retcode in the headers is not proof that the request was carried out, so the
        // outcome must stay Unknown when the body fails.
        reply.withHeader("x-retcode", "0");
        for (int i = 0; i < times; ++i)
            server.enqueue(reply, path);
    };
    // 64 bytes in pieces of 8, five seconds apart, take far longer than the 300 ms timeout of the
    // case that uses this reply.
    ZRTestHttpReply stalled = ZRTestHttpReply::text(200, QByteArray(64, 'x'));
    stalled.pieceSize = 8;
    stalled.pieceDelayMs = 5000;
    ZRTestHttpReply oversized = ZRTestHttpReply::text(200, QByteArray(64, 'x'));
    // The declared length is one byte over the bound while the real body is 64 bytes, so it is the
    // header that makes the reply too large.
    oversized.withHeader("Content-Length", QByteArray::number(kZRDefaultMaxBodyBytes + 1));
    struct Case
    {
        const char *name;
        std::function<void()> script;
        QString base;
        bool ok;
        Outcome outcome;
        int timeoutMs = 10000;
    };
    // Answered means the gateway's reply was understood, even if it was an error. Cases that are
    // retried script four failures, one for the first attempt and three for the retries; those
    // with one failure rely on there being no retry, as a second attempt would get the normal
    // answer. The session row clears the session and the loop does not restore it, so rows that
    // need a session belong before it.
    const Case cases[] = {
        {"result", [] {}, {}, true, Outcome::Answered},
        {"gateway error", [&] { gateway.failNext(path, F{F::RpcError, 1001, "x", {}}); }, {}, false, Outcome::Answered},
        {"http status", [&] { gateway.failNext(path, F{F::HttpStatus, 0, {}, {}, 0, 500}, 4); }, {}, false,
         Outcome::Unknown},
        {"not json", [&] { gateway.failNext(path, F{F::NotJson, 0, {}, {}}); }, {}, false, Outcome::Unknown},
        {"reply that does not open", [&] { server.enqueue(ZRTestHttpReply::text(200, "c2VhbGVk"), path); }, {}, false,
         Outcome::Unknown},
        // The network library may send a dropped request once more itself:
        // more drops than attempts (the rest never reach the gateway below).
        {"connection dropped", [&] { gateway.failNext(path, F{F::Drop, 0, {}, {}}, 12); }, {}, false, Outcome::Unknown},
        {"retcode 0, then a stall", [&] { nonVerdictHead(stalled, 4); }, {}, false, Outcome::Unknown, 300},
        {"retcode 0, then too large", [&] { nonVerdictHead(oversized, 1); }, {}, false, Outcome::Unknown},
        {"session verdict", [] { ZRSessionManager::instance().clearSession(); }, {}, false, Outcome::Refused},
        {"refused before sending", [] {}, "http://example.com", false, Outcome::Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        const Answer a = post(path, uinParams(), c.base, c.timeoutMs);
        EXPECT_EQ(a.ok, c.ok);
        EXPECT_EQ(manager.lastOutcome(), c.outcome) << a.text.toStdString();
        // Each reply queued on the server must have been used up, or it would answer the next
        // case's request. For the stall this also proves that all four attempts were made.
        EXPECT_EQ(server.queuedCount(), 0);
    }
}

TEST_F(TradeHttpManager, ErrorClassesAndTheSuccessThatClearsThem)
{
    using F = ZRTestTradeGateway::Failure;
    const QByteArray path = "/trade/v4/TradeStartDate";

    gateway.failNext(path, F{F::RpcError, 1001, "x", "t", 2});
    Answer a = post(path, uinParams());
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.result.isNull());
    EXPECT_EQ(a.code, 1001);
    // The text is built as "code=", the code, a space and the message.
    EXPECT_EQ(a.text, "code=1001 x");
    EXPECT_EQ(a.tips, "t");
    EXPECT_EQ(a.tipsType, 2);

    // Every attempt of the network layer fails.
    gateway.failNext(path, F{F::HttpStatus, 0, {}, {}, 0, 500}, 4);
    a = post(path, uinParams());
    EXPECT_FALSE(a.ok);
    // One call for the gateway error above, which is not retried, plus four attempts for the 500.
    EXPECT_EQ(gateway.calls(path).size(), 5);
    // A transport failure has no gateway code, so the earlier 1001 must be gone and the text
    // carries no "code=" prefix.
    EXPECT_EQ(a.code, 0);
    EXPECT_FALSE(a.text.isEmpty());
    EXPECT_FALSE(a.text.startsWith("code="));
    EXPECT_TRUE(a.tips.isEmpty());
    EXPECT_EQ(a.tipsType, 0);

    // Sets code and tips again, so that values left over from this failure would show after the
    // next one.
    gateway.failNext(path, F{F::RpcError, 1001, "x", "t", 2});
    post(path, uinParams());
    gateway.failNext(path, F{F::NotJson});
    a = post(path, uinParams());
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.text.startsWith("JSON parse error: ")) << a.text.toStdString();
    EXPECT_EQ(a.code, 0);
    EXPECT_TRUE(a.tips.isEmpty());
    EXPECT_EQ(a.tipsType, 0);

    gateway.failNext(path, F{F::RpcError, 1001, "x", "t", 2});
    post(path, uinParams());
    a = post(path, uinParams());
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(a.text.isEmpty());
    EXPECT_EQ(a.code, 0);
    EXPECT_TRUE(a.tips.isEmpty());
    EXPECT_EQ(a.tipsType, 0);
}

TEST_F(TradeHttpManager, ReplyShapes)
{
    struct Case
    {
        const char *body;
        bool ok;
        const char *text;
        int code;
    };
    // A present "result" counts as success even when null, and an "error" that is empty or not an
    // object does not undo it; an error with a code does. Without a result the call fails with
    // code 0 unless the error gives one. Values of the wrong kind fall back to defaults: 7.5
    // becomes 0, numeric tips become empty and a tipsType of "2" becomes 0.
    const Case cases[] = {
        {R"({"result": null})", true, "", 0},
        {R"({"result": {}, "error": {}})", true, "", 0},
        {R"({"result": {"a": 1}, "error": "text"})", true, "", 0},
        {R"({"result": {}, "error": {"code": 1}})", false, "code=1 ", 1},
        {R"({})", false, "code=0 ", 0},
        {R"({"error": {"code": 7, "message": "m"}})", false, "code=7 m", 7},
        {R"({"error": {"code": 7.5, "message": "m", "data": {"tips": 3, "tipsType": "2"}}})", false, "code=0 m", 0},
        {R"([1, 2])", false, "code=0 ", 0},
    };
    for (const Case &c : cases) {
        // Sealed so that the client can open it; the case then tests the parsing and not the
        // decryption.
        server.enqueue(sealedReply(c.body), "/trade/v4/TradeStartDate");
        const Answer a = post("/trade/v4/TradeStartDate", uinParams());
        EXPECT_EQ(a.ok, c.ok) << c.body;
        EXPECT_EQ(a.text, QString::fromUtf8(c.text)) << c.body;
        EXPECT_EQ(a.code, c.code) << c.body;
        EXPECT_TRUE(a.tips.isEmpty()) << c.body;
        EXPECT_EQ(a.tipsType, 0) << c.body;
        if (!c.ok)
            EXPECT_TRUE(a.result.isNull()) << c.body;
    }
}

TEST_F(TradeHttpManager, DestroyedManagerDropsTheAnswer)
{
    auto doomed = std::make_unique<ZRTradeHttpManager>();
    gateway.delayNext("/trade/v4/TradeStartDate", 300);
    // Connected before the request goes out, so the signal cannot be missed.
    QSignalSpy finished(&server, &ZRTestHttpServer::replyFinished);
    int calls = 0;
    doomed->post("/trade/v4/TradeStartDate", uinParams(), [&calls](bool, const QJsonValue &) { ++calls; });
    // The manager must be destroyed with its request already at the gateway and the reply still
    // held back by the 300 ms delay.
    ASSERT_TRUE(waitFor([&] { return gateway.calls().size() == 1; }));
    doomed.reset();
    ASSERT_TRUE(finished.wait(10000));
    // A later request through another manager arrives after the dropped answer.
    EXPECT_TRUE(post("/trade/v4/TradeStartDate", uinParams()).ok);
    EXPECT_EQ(calls, 0);
}

TEST_F(TradeHttpManager, CredentialsAreMaskedInTheLog)
{
    ZRTestLogCapture log;
    server.enqueue(sealedReply(R"({"result": {"session2": "trade-token-abcd1234"}})"), "/trade/v4/TradeStartDate");
    post("/trade/v4/TradeStartDate", {{"uin", kUin}, {"ticket", "ticket-secret-wxyz"}});
    EXPECT_FALSE(log.contains("ticket-secret")) << log.dump();
    EXPECT_FALSE(log.contains("trade-token")) << log.dump();
    // Masking keeps the last four characters. The request is logged as compact JSON, while the
    // reply keeps the space after the colon that it was sent with, so the two patterns differ.
    EXPECT_TRUE(log.contains(R"("ticket":"****wxyz")")) << log.dump();
    EXPECT_TRUE(log.contains(R"("session2": "****1234")")) << log.dump();
}

} // namespace
