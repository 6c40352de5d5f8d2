#include "../LoginSupport/ZRLoginTestEnv.h"

#include "ZRCore/Message/ZRMessageIds.h"
#include "platform/Crypto/ZRTestAuthServerCrypto.h"
#include "platform/Crypto/ZRTestRequestSigner.h"

namespace {

constexpr char kMainKey[] = "0123456789abcdef0123456789abcdef";
constexpr char kAltKey[] = "fedcba9876543210fedcba9876543210";
constexpr char kTradeKey[] = "aaaabbbbccccddddeeeeffff00001111";

class AuthHooks : public ZRLoginTestEnv
{
protected:
    void SetUp() override
    {
        ZRLoginTestEnv::SetUp();
        ZRLoginResultData s;
        s.uin = 123456789;
        s.session = "sess-main";
        s.session3 = "s3-main";
        s.rndkey = kMainKey;
        s.expire = ZRSessionManager::instance().nowMs() + 3600000;
        ZRSessionManager::instance().saveSession(s);
        ZRAuthPlugin::installHooks();
        for (ZRMsgId id : {kZRMsg_SessionKicked, kZRMsg_TradeSessionChanged, kZRMsg_LoginFailed})
            IZRMessageDispatch::bind(id, [this](ZRMsgId m, std::shared_ptr<ZRMessageBody>) { ++messages[m]; },
                                     &receiver);
    }
    void TearDown() override
    {
        IZRMessageDispatch::unBind(&receiver);
        ZRLoginTestEnv::TearDown();
    }

    ZRHttpResponse post(const QByteArray &path, const std::string &body, const std::string &tag = {},
                        std::unordered_map<std::string, std::string> headers = {})
    {
        ZRHttpRequest request;
        request.method = "POST";
        request.url = server.url(path).toStdString();
        request.body = body;
        request.tag = tag;
        request.headers = std::move(headers);
        request.retryCount = 0;
        std::optional<ZRHttpResponse> reply;
        ZRNetwork::request(request, [&reply](ZRHttpResponse r) { reply = std::move(r); });
        EXPECT_TRUE(waitFor([&] { return reply.has_value(); }));
        return reply.value_or(ZRHttpResponse{});
    }
    // A route that answers with the body sealed under `key` and the headers given.
    void answerSealed(const QByteArray &path, const QByteArray &key, const QByteArray &plain,
                      const QByteArray &retcodeName = {}, const QByteArray &retcode = {})
    {
        server.route("POST", path, [=](const ZRTestHttpRequest &) {
            ZRTestHttpReply reply =
                ZRTestHttpReply::text(200, ZRTestAuthServerCrypto::sealEnvelope(key, plain), "text/enc;ver=1");
            if (!retcodeName.isEmpty())
                reply.withHeader(retcodeName, retcode);
            return reply;
        });
    }
    void unlockTrade(const char *session2 = "sess-trade", const char *key = kTradeKey)
    {
        ZRTradeSessionData t;
        t.uin = 123456789;
        t.session2 = session2;
        t.rndkey = key;
        t.start = ZRSessionManager::instance().nowMs();
        t.range = 600000;
        ZRSessionManager::instance().setTradeSession(t);
    }

    QObject receiver;
    std::map<ZRMsgId, int> messages;
};

} // namespace

TEST_F(AuthHooks, HeadersSignatureAndEncryptionOfAPlainRequest)
{
    answerSealed("/api/echo", kMainKey, R"({"ok":1})");
    const ZRHttpResponse reply = post("/api/echo", R"({"q":1})");
    ASSERT_TRUE(reply.ok);
    EXPECT_FALSE(reply.decryptFailed);
    EXPECT_EQ(reply.body, R"({"ok":1})");
    const ZRTestHttpRequest sent = server.requests().back();
    EXPECT_EQ(sent.header("X-Session"), "session=sess-main;session3=s3-main");
    EXPECT_EQ(sent.header("Cookie"), "uin=123456789");
    EXPECT_EQ(sent.header("Content-Type"), "text/enc;ver=1");
    EXPECT_TRUE(ZRTestRequestSigner::verify(sent, kMainKey));
    EXPECT_EQ(ZRTestAuthServerCrypto::openEnvelope(kMainKey, sent.body).value_or(""), R"({"q":1})");
}

TEST_F(AuthHooks, CallerHeadersWinAndAreSigned)
{
    answerSealed("/api/echo", kMainKey, "{}");
    post("/api/echo", "{}", {}, {{"Cookie", "mine=1"}, {"Content-Type", "application/json"}});
    ZRTestHttpRequest sent = server.requests().back();
    EXPECT_EQ(sent.header("Cookie"), "mine=1");
    EXPECT_EQ(sent.header("Content-Type"), "text/enc;ver=1");
    // The signature covers the caller's content type.
    QByteArray input = ZRTestRequestSigner::signatureInput(sent);
    input.replace("text/enc;ver=1", "application/json");
    EXPECT_EQ(sent.header("X-Sign"), ZRTestRequestSigner::sign(kMainKey, input));
}

TEST_F(AuthHooks, TradeTagUsesTheTradeKeyOnlyWhileUnlocked)
{
    answerSealed("/trade/order", kMainKey, "{}");
    post("/trade/order", R"({"qty":1})", "trade");
    ZRTestHttpRequest sent = server.requests().back();
    EXPECT_EQ(sent.header("X-Session"), "session=sess-main;session3=s3-main");
    EXPECT_EQ(sent.body, R"({"qty":1})"); // no trade key: not encrypted

    unlockTrade();
    answerSealed("/trade/order", kTradeKey, R"({"order":7})");
    const ZRHttpResponse reply = post("/trade/order", R"({"qty":2})", "trade");
    sent = server.requests().back();
    EXPECT_EQ(sent.header("X-Session"), "session=sess-main;session2=sess-trade;session3=s3-main");
    EXPECT_EQ(ZRTestAuthServerCrypto::openEnvelope(kTradeKey, sent.body).value_or(""), R"({"qty":2})");
    EXPECT_TRUE(ZRTestRequestSigner::verify(sent, kMainKey)); // signed with the login key
    EXPECT_EQ(reply.body, R"({"order":7})");

    post("/trade/order", R"({"v":1})", "tradeverify");
    EXPECT_EQ(server.requests().back().body, R"({"v":1})");
}

// The session may change while a request is on its way: its reply is opened
// with the key it was sent under, and that key goes with the reply.
TEST_F(AuthHooks, ReplyOpensWithTheKeyItsRequestWasSentUnder)
{
    constexpr char kNewTradeKey[] = "9999888877776666555544443333aaaa";
    struct Case
    {
        const char *name;
        std::string tag;
        QByteArray sealedWith;
        std::function<void()> meanwhile; // runs when the request arrives, before the reply
    };
    const Case cases[] = {
        {"trade session cleared", "trade", kTradeKey, [] { ZRSessionManager::instance().clearTradeSession(); }},
        {"trade session unlocked anew", "trade", kTradeKey,
         [&] {
             ZRTradeSessionData t = ZRSessionManager::instance().tradeSession();
             t.rndkey = kNewTradeKey;
             ZRSessionManager::instance().setTradeSession(t);
         }},
        {"trade session lapsed", "trade", kTradeKey,
         [] {
             const int64_t later = ZRSessionManager::instance().nowMs() + 3600000;
             ZRSessionManager::instance().setLocalClock([later] { return later; });
         }},
        // Another reply promoted the login key: the current key opens it.
        {"login key promoted", "", kAltKey, [] { ZRSessionManager::instance().promoteRndkey(kAltKey); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        unlockTrade();
        server.route("POST", "/api/late", [&c](const ZRTestHttpRequest &) {
            c.meanwhile();
            return ZRTestHttpReply::text(200, ZRTestAuthServerCrypto::sealEnvelope(c.sealedWith, R"({"late":1})"),
                                         "text/enc;ver=1");
        });
        const ZRHttpResponse reply = post("/api/late", R"({"q":1})", c.tag);
        ZRSessionManager::instance().setLocalClock({});
        EXPECT_TRUE(reply.ok) << reply.error;
        EXPECT_FALSE(reply.decryptFailed);
        EXPECT_EQ(reply.body, R"({"late":1})");
        EXPECT_EQ(reply.hookState, nullptr) << "the key is dropped once the reply is open";
    }
}

TEST_F(AuthHooks, ReplyOnlyTheAlternateKeyOpensPromotesIt)
{
    ZRSessionManager::instance().setAlternateRndkey(kAltKey);
    answerSealed("/api/echo", kAltKey, R"({"alt":1})");
    const ZRHttpResponse reply = post("/api/echo", "{}");
    EXPECT_EQ(reply.body, R"({"alt":1})");
    EXPECT_FALSE(reply.decryptFailed);
    EXPECT_EQ(session().rndkey, kAltKey);
    post("/api/echo", "{}");
    const ZRTestHttpRequest next = server.requests().back();
    EXPECT_TRUE(ZRTestRequestSigner::verify(next, kAltKey));
    EXPECT_TRUE(ZRTestAuthServerCrypto::openEnvelope(kAltKey, next.body).has_value());

    // A reply no key opens reaches its caller as a failure, without the raw body.
    server.route("POST", "/api/plain", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, R"({"plain":true})", "application/json");
    });
    const ZRHttpResponse plain = post("/api/plain", "{}");
    EXPECT_TRUE(plain.decryptFailed);
    EXPECT_FALSE(plain.ok);
    EXPECT_EQ(plain.error, "Response decryption failed");
    EXPECT_EQ(plain.body, "");
}

TEST_F(AuthHooks, ServerVerdicts)
{
    struct Case
    {
        QByteArray name;
        QByteArray value;
        bool ok;
        bool sessionKept;
        bool tradeKept;
        int kicked;
    };
    const Case cases[] = {
        {"x-retcode", "100029", false, true, true, 0},
        {"x-retcode", "abc", true, true, true, 0},
        {"X-Retcode", "100034", true, true, true, 0},
        {"x-retcode", "100030", false, true, false, 0},
        {"x-retcode", "100034xyz", false, false, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + "=" + c.value.toStdString());
        unlockTrade();
        QCoreApplication::processEvents();
        messages.clear();
        ZRTestLogCapture log;
        answerSealed("/api/verdict", QByteArray::fromStdString(session().rndkey), "{}", c.name, c.value);
        const ZRHttpResponse reply = post("/api/verdict", "{}");
        EXPECT_EQ(reply.ok, c.ok);
        if (!c.ok) {
            EXPECT_FALSE(reply.error.empty());
        }
        EXPECT_EQ(session().uin != 0, c.sessionKept);
        EXPECT_EQ(rows().size(), c.sessionKept ? 1u : 0u);
        EXPECT_EQ(ZRSessionManager::instance().isTradeSessionAvailable(), c.tradeKept);
        ASSERT_TRUE(waitFor([&] { return c.tradeKept || messages[kZRMsg_TradeSessionChanged] > 0; }));
        if (c.value == "abc") {
            EXPECT_TRUE(log.contains("[plugin] checkSession: invalid retcode value: abc"));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(messages[kZRMsg_SessionKicked], c.kicked);
    }
}

// A verdict on the session a request was sent under clears it only while it
// is still the current one.
TEST_F(AuthHooks, LateVerdictsOfEarlierSessionsChangeNothing)
{
    constexpr char kNewTradeKey[] = "9999888877776666555544443333aaaa";
    struct Case
    {
        const char *name;
        QByteArray retcode;
        std::string tag;
        QByteArray sealedWith;
        std::function<void()> meanwhile; // runs when the request arrives, before the verdict
        bool sessionCleared;
        const char *tradeLeft; // the current trade session afterwards; null: none
        int loginFailed;       // message 7 posts
    };
    const Case cases[] = {
        {"login session replaced", "100008", "", kMainKey,
         [] {
             ZRLoginResultData fresh = session();
             fresh.session = "sess-fresh";
             fresh.rndkey = kAltKey;
             ZRSessionManager::instance().saveSession(fresh);
         },
         false, "sess-trade", 0},
        {"trade session unlocked anew", "100030", "trade", kTradeKey,
         [&] { unlockTrade("sess-trade-2", kNewTradeKey); }, false, "sess-trade-2", 0},
        {"login session cleared and logged in again", "100030", "trade", kTradeKey,
         [&] {
             ZRLoginResultData again = session();
             ZRSessionManager::instance().clearSession();
             ZRSessionManager::instance().saveSession(again);
             unlockTrade("sess-trade-2", kNewTradeKey);
         },
         false, "sess-trade-2", 0},
        // The verdicts on the sessions that are still current.
        {"current login session", "100008", "", kMainKey, [] {}, true, nullptr, 1},
        {"current trade session", "100030", "trade", kTradeKey, [] {}, false, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRLoginResultData s;
        s.uin = 123456789;
        s.session = "sess-main";
        s.rndkey = kMainKey;
        s.expire = ZRSessionManager::instance().nowMs() + 3600000;
        ZRSessionManager::instance().saveSession(s);
        unlockTrade();
        QCoreApplication::processEvents();
        messages.clear();
        server.route("POST", "/api/late-verdict", [&c](const ZRTestHttpRequest &) {
            c.meanwhile();
            return ZRTestHttpReply::text(200, ZRTestAuthServerCrypto::sealEnvelope(c.sealedWith, "{}"), "text/enc;ver=1")
                .withHeader("x-retcode", c.retcode);
        });
        const ZRHttpResponse reply = post("/api/late-verdict", R"({"q":1})", c.tag);
        EXPECT_FALSE(reply.ok) << "the reply itself failed either way";
        EXPECT_FALSE(reply.error.empty());
        EXPECT_EQ(session().uin == 0, c.sessionCleared);
        EXPECT_EQ(ZRSessionManager::instance().isTradeSessionAvailable(), c.tradeLeft != nullptr);
        if (c.tradeLeft) {
            EXPECT_EQ(ZRSessionManager::instance().tradeSession().session2, c.tradeLeft);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(messages[kZRMsg_LoginFailed], c.loginFailed);
        EXPECT_EQ(messages[kZRMsg_SessionKicked], 0);
    }
}

TEST_F(AuthHooks, ClockOffsetThreshold)
{
    const auto stamp = [](int64_t diff) {
        ZRSessionManager::instance().setServerTimeDiff(diff);
        const int64_t local = QDateTime::currentMSecsSinceEpoch();
        return std::stoll(ZRAuthPlugin::timestampString()) - local;
    };
    EXPECT_LT(std::llabs(stamp(14999)), 1000);
    EXPECT_LT(std::llabs(stamp(-14999)), 1000);
    EXPECT_LT(std::llabs(stamp(15000) - 15000), 1000);
    EXPECT_LT(std::llabs(stamp(-15000) + 15000), 1000);
    ZRSessionManager::instance().setServerTimeDiff(0);
}

TEST_F(AuthHooks, BodyThatCannotBeEncryptedIsNeverSent)
{
    ZRLoginResultData s = session();
    s.rndkey = "short"; // no AES key length
    ZRSessionManager::instance().saveSession(s);
    const int before = server.requestCount();
    const ZRHttpResponse reply = post("/api/echo", R"({"secret":"x"})");
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, "request body encryption failed");
    EXPECT_EQ(server.requestCount(), before);
}

TEST_F(AuthHooks, RemovedHooksLeaveRequestsPlain)
{
    ZRAuthPlugin::removeHooks();
    ZRAuthPlugin::removeHooks();
    server.route("POST", "/api/plain", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, "{}", "application/json");
    });
    const ZRHttpResponse reply = post("/api/plain", "{}");
    EXPECT_FALSE(reply.decryptFailed);
    EXPECT_FALSE(server.requests().back().hasHeader("X-Sign"));
}

TEST_F(AuthHooks, SessionStaysWithTheEnvironmentsServers)
{
    ZRTestHttpServer other; // another origin: same machine, another port
    ASSERT_TRUE(other.listen());
    other.route("POST", "/landing", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, "{}", "application/json").withHeader("x-retcode", "100034");
    });
    other.route("GET", "/landing", [](const ZRTestHttpRequest &) {
        return ZRTestHttpReply::text(200, "{}", "application/json").withHeader("x-retcode", "100034");
    });
    EXPECT_TRUE(ZRServerConfig::instance().isSessionUrl(server.url("/uc/v1/x").toStdString()));
    EXPECT_FALSE(ZRServerConfig::instance().isSessionUrl(other.url("/landing").toStdString()));

    // A redirect from the platform to the other origin delivers nothing there.
    for (const int status : {307, 302}) {
        SCOPED_TRACE(status);
        server.enqueue(ZRTestHttpReply::text(status, "").withHeader("Location", other.url("/landing")));
        const ZRHttpResponse reply = post("/api/moved", R"({"order":1})");
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(other.requestCount(), 0);
        const ZRTestHttpRequest sent = server.requests().back();
        EXPECT_TRUE(sent.hasHeader("X-Session"));
        EXPECT_TRUE(ZRTestRequestSigner::verify(sent, kMainKey));
    }

    // A request to a host outside the environment goes out without the session
    // hooks, and that host's verdict counts for nothing.
    const ZRHttpResponse reply = [&] {
        ZRHttpRequest request;
        request.method = "POST";
        request.url = other.url("/landing").toStdString();
        request.body = R"({"order":1})";
        request.retryCount = 0;
        std::optional<ZRHttpResponse> answer;
        ZRNetwork::request(request, [&answer](ZRHttpResponse r) { answer = std::move(r); });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        return answer.value_or(ZRHttpResponse{});
    }();
    ASSERT_EQ(other.requestCount(), 1);
    const ZRTestHttpRequest outside = other.requests().back();
    for (const char *name : {"X-Session", "X-Sign", "Cookie"})
        EXPECT_FALSE(outside.hasHeader(name)) << name;
    EXPECT_EQ(outside.body, R"({"order":1})");
    EXPECT_TRUE(reply.ok);
    EXPECT_FALSE(reply.decryptFailed);
    EXPECT_EQ(reply.body, "{}");
    EXPECT_EQ(session().uin, 123456789);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages[kZRMsg_SessionKicked], 0);
}
