/*
 * Drives the password login from account lookup to signed requests, and through the ways it can
 * stop early. The flow first sends UinQuery in a sealed envelope, then Login, and on success holds
 * one session in memory and one stored row. Tests compare three views of the same flow: the answer
 * given to the caller, the requests the server recorded, and what the user centre could open or
 * verify. Failure tests also check that no row is left behind or that the flow stopped at its
 * first request.
 */
#include "../LoginSupport/ZRLoginTestEnv.h"

#include "platform/Crypto/ZRTestAuthServerCrypto.h"
#include "ZRBaseBiz/Login/ZRBaseBizCommon.h"

#include <QJsonDocument>

namespace {

class PasswordLogin : public ZRLoginTestEnv
{
};

} // namespace

// Follows one successful login from the first request to the first signed call after it.
TEST_F(PasswordLogin, SignsAndEncryptsEveryLaterRequest)
{
    const ZRLoginResponse r = login("alice@example.com", "Alice#Pass-2024");
    ASSERT_EQ(r.result, Success) << r.message;
    EXPECT_TRUE(r.message.empty());

    // UinQuery went out inside the temporary envelope and the platform opened it.
    const QList<QByteArray> opened = centre.openedEnvelopes();
    // One envelope for the whole login: only the lookup travels this way, the Login request that
    // follows does not.
    ASSERT_EQ(opened.size(), 1);
    const QJsonObject inner = QJsonDocument::fromJson(opened[0]).object();
    EXPECT_EQ(inner.value("method").toString(), "UinQuery");
    EXPECT_EQ(inner.value("params").toObject().value("value").toString(), "alice@example.com");
    EXPECT_EQ(inner.value("params").toObject().value("type").toInt(), 2);
    const ZRTestHttpRequest uinQuery = server.requests().at(0);
    EXPECT_EQ(uinQuery.path, "/uc/v1/UinQuery");
    // Looks at the raw bytes on the wire, where a readable account name would mean the lookup was
    // not sealed.
    EXPECT_FALSE(uinQuery.body.contains("alice"));

    // The session is current and stored (sealed) as the one row.
    EXPECT_EQ(session().uin, 100000001);
    EXPECT_FALSE(session().session.empty());
    EXPECT_EQ(session().rndkey.size(), 32u);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("uin"), "100000001");
    // The column must differ from the session in memory, which shows that the plain value was not
    // written to the table.
    EXPECT_NE(stored[0].at("session"), session().session);
    EXPECT_FALSE(ZRLoginManager::instance().holdsPassword());

    // The next request carries the session, a valid signature and an encrypted body.
    const ZRHttpResponse reply = call("UserDetail", R"({"fields":["name"]})");
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_FALSE(reply.decryptFailed);
    const QJsonObject answer = ZRBaseBizCommon::parseJson(reply.body).value("result").toObject();
    EXPECT_EQ(answer.value("uin").toInteger(), 100000001);
    // The platform sends back the body it read. Getting the original text here means the request
    // was decrypted there and the reply decrypted here.
    EXPECT_EQ(answer.value("echo").toString(), R"({"fields":["name"]})");
    const ZRTestUserCentre::Call seen = centre.calls().back();
    EXPECT_TRUE(seen.signValid);
    EXPECT_TRUE(seen.bodyEncrypted);
    // Ties the two ends together: the session the platform read from the request is the one the
    // client holds.
    EXPECT_EQ(seen.session, QByteArray::fromStdString(session().session));
    const ZRTestHttpRequest sent = server.requests().back();
    EXPECT_EQ(sent.header("Content-Type"), "text/enc;ver=1");
    EXPECT_EQ(sent.header("X-uin"), "100000001");
    EXPECT_EQ(sent.header("Cookie"), "uin=100000001");
    // Only the start is compared, because the value of session3 follows it.
    EXPECT_TRUE(sent.header("X-Session").startsWith(QByteArray("session=" + seen.session + ";session3=")));
}

TEST_F(PasswordLogin, OutcomesTable)
{
    // One login attempt and its expected answer. A code of 0 means the answer carries no error
    // number, as when the client refuses an empty account itself.
    struct Case
    {
        const char *name;
        // May be empty. The loop tests it first, because calling an empty std::function throws.
        std::function<void()> arrange;
        std::string account;
        std::string password;
        std::string captcha;
        EnLoginResult result;
        std::string message;
        int64_t code;
    };
    // The order matters at the end: bob has to stay last, since the checks after the loop read the
    // session his login leaves. A captcha demand is recognised in two ways, by code 110006 for
    // carol and by the message alone, with code 0, in the row that uses failNext.
    const std::vector<Case> cases = {
        {"unknown account", {}, "nobody@example.com", "x", "", InvalidInput, "Account not found", 0},
        {"empty account", {}, "", "x", "", InvalidInput, "Account is empty", 0},
        {"captcha demanded", {}, "carol", "Carol#Pass-2024", "", NeedCaptcha, "please enter the graphic captcha", 110006},
        {"captcha given", {}, "carol", "Carol#Pass-2024", "X7K2QZ", Success, "", 0},
        {"captcha by message", [this] { centre.failNext("Login", 0, "Captcha required"); }, "alice@example.com",
         "Alice#Pass-2024", "", NeedCaptcha, "Captcha required", 0},
        {"wrong password", {}, "alice@example.com", "wrong", "", Failed, "wrong account or password", 110002},
        {"locked", {}, "eve", "Eve#Pass-2024", "", Failed, "account locked", 110010},
        {"password not set", {}, "frank", "Frank#Pass-2024", "", NeedSetPassword, "Need to set password", 0},
        {"maintenance", [this] { centre.setMaintenance(true); }, "alice@example.com", "Alice#Pass-2024", "", Failed,
         "system maintenance", 100029},
        {"automatic password second factor", {}, "bob", "Bob#Pass-2024", "", Success, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the maintenance row, which would otherwise make the logins after it fail.
        centre.setMaintenance(false);
        if (c.arrange)
            c.arrange();
        // Removes the session of the row before. Without it the success of "captcha given" would
        // leave one stored row, and the next case, which expects none, would count 1 instead of 0.
        ZRLoginManager::instance().doLogoutLocal({});
        const ZRLoginResponse r = login(c.account, c.password, c.captcha);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.detail.code, c.code);
        // A row exists only after a success; every other outcome must leave the table empty.
        EXPECT_EQ(rows().size(), c.result == Success ? 1u : 0u);
        EXPECT_FALSE(ZRLoginManager::instance().holdsPassword());
        // Zero means no second step is waiting. This holds for bob too, whose second factor was
        // completed within the same call.
        EXPECT_EQ(ZRLoginManager::instance().pendingKind(), 0);
    }
    centre.setMaintenance(false);

    // The automatic second factor kept the first factor's key as the alternate.
    EXPECT_EQ(session().uin, 100000002);
    EXPECT_EQ(ZRSessionManager::instance().alternateRndkey().size(), 32u);
}

// Starts a login and replaces it at once in three ways. In each round the older flow has to end
// without sending anything, and its caller still has to get exactly one answer.
TEST_F(PasswordLogin, FlowSupersededBeforeItsFirstRequestSendsNothingAndIsAnsweredOnce)
{
    struct Case
    {
        const char *name;
        std::function<void()> supersede; // the newer login supersedes on its own
    };
    const std::vector<Case> cases = {
        {"newer login", {}},
        {"local logout", [] { ZRLoginManager::instance().doLogoutLocal({}); }},
        {"logout", [] { ZRLoginManager::instance().doLogout({}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRLoginManager::instance().doLogoutLocal({});
        // The list of envelopes grows over all rounds, so the count before the round marks where
        // its own entries begin.
        const qsizetype openedBefore = centre.openedEnvelopes().size();
        LoginAnswers stale;
        // Deliberately not waited for: the next calls must come while this flow has not yet sent
        // its first request.
        ZRLoginManager::instance().doLogin("bob", "Bob#Pass-2024", stale.callback(), {});
        if (c.supersede)
            c.supersede();
        ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
        // The older flow's sealed request was dropped: only the newer one went out.
        const QList<QByteArray> opened = centre.openedEnvelopes().mid(openedBefore);
        // If bob's lookup had also gone out, this would be 2.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened[0].contains("alice@example.com"));
        // Its caller heard it end once, without a session.
        ASSERT_EQ(stale.responses.size(), 1u);
        EXPECT_EQ(stale.last().result, Failed);
        // The fixed text lets a caller tell a replaced login from one the server refused.
        EXPECT_EQ(stale.last().message, "Superseded");
        EXPECT_EQ(session().uin, 100000001);
        EXPECT_FALSE(ZRLoginManager::instance().holdsPassword());
    }
}

TEST_F(PasswordLogin, ReplySealedUnderAnotherServerKeyIsRefused)
{
    // The centre now answers with a key the client does not expect, so the reply to the first step
    // cannot be opened.
    centre.setImpostorKey(ZRTestAuthServerCrypto::fromPemFile(QStringLiteral(ZR_TEST_SOURCE_DIR "/keys/server-prd-p384.pem")));
    const ZRLoginResponse r = login("alice@example.com", "Alice#Pass-2024");
    EXPECT_EQ(r.result, Failed);
    EXPECT_EQ(r.message, "Response decryption failed");
    EXPECT_TRUE(rows().empty());
    // No Login went out with the impostor's uin and salt.
    const QList<ZRTestHttpRequest> sent = server.requests();
    ASSERT_FALSE(sent.isEmpty());
    // The last recorded request is still the lookup, so the flow stopped there.
    EXPECT_EQ(sent.back().path, "/uc/v1/UinQuery");

    // Back to the centre's own key. The login that follows shows that the refusal left nothing
    // behind that blocks a retry.
    centre.setImpostorKey(nullptr);
    EXPECT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
}

TEST_F(PasswordLogin, NetworkFailureIsResultSeven)
{
    ZRTestHttpServer down;
    ASSERT_TRUE(down.listen());
    down.close();
    pointAt(down);
    const ZRLoginResponse r = login("alice@example.com", "Alice#Pass-2024");
    EXPECT_EQ(r.result, NetworkError);
    // Only required to be non-empty, since the wording is not fixed by this test.
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(ZRLoginManager::instance().holdsPassword());
}


TEST_F(PasswordLogin, UnsealedFirstStepAnswerFailsUnlessItIsAnError)
{
    // The answer is well formed and has the fields of a lookup result, so it is turned down for
    // arriving unsealed and not for missing data.
    const QByteArray unsealed =
        R"({"jsonrpc":"2.0","id":"1","result":{"uin":100000001,"salt":"c2FsdA==","pwdStatus":10,"clientStatus":0}})";
    // A queued reply is used in place of the centre's answer for this path. It serves one request,
    // so each part of the test queues its own.
    server.enqueue(ZRTestHttpReply::text(200, unsealed, "application/json"), "/uc/v1/UinQuery");
    const ZRLoginResponse r = login("alice@example.com", "Alice#Pass-2024");
    EXPECT_EQ(r.result, Failed);
    EXPECT_EQ(r.message, "Response decryption failed");
    // No Login was sent with the uin and salt from the unsealed answer.
    EXPECT_EQ(server.requests().back().path, "/uc/v1/UinQuery");
    EXPECT_TRUE(rows().empty());

    // The same for the code request's first step.
    server.enqueue(ZRTestHttpReply::text(200, unsealed, "application/json"), "/uc/v1/AppCodeSend");
    SmsAnswer sms;
    ZRLoginManager::instance().sendSmsCode("13800000001", "86", sms.callback(), {});
    ASSERT_TRUE(waitFor([&] { return sms.result.has_value(); }));
    EXPECT_EQ(*sms.result, Failed);
    // On failure the text holds the error message; on success the same field holds the salt.
    EXPECT_EQ(sms.text, "Response decryption failed");

    // An error may come unsealed and is reported as the server's error.
    server.enqueue(ZRTestHttpReply::text(200, R"({"jsonrpc":"2.0","id":"1","error":{"code":110001,"message":"busy"}})",
                                         "application/json"),
                   "/uc/v1/UinQuery");
    const ZRLoginResponse error = login("alice@example.com", "Alice#Pass-2024");
    EXPECT_EQ(error.result, Failed);
    // The server's own message comes through unchanged, where an unsealed result gave "Response
    // decryption failed".
    EXPECT_EQ(error.message, "busy");
}
