/*
 * Covers the login by SMS code and the SMS step that can follow a password. For the first,
 * sendSmsCode returns a salt that must be handed to loginByCode together with the code. For the
 * second, doLogin ends with a pending challenge that submit2FA completes, and the session is
 * stored only then. The user centre keeps the codes it sent, so the tests read them from there.
 */
#include "../LoginSupport/ZRLoginTestEnv.h"

#include <QJsonDocument>

namespace {

class SmsLogin : public ZRLoginTestEnv
{
protected:
    // Waits for the answer before returning it, because the callback writes into the local object.
    SmsAnswer sendCode(const std::string &phone, const std::string &area, const std::string &captcha = {})
    {
        SmsAnswer a;
        ZRLoginManager::instance().sendSmsCode(phone, area, a.callback(), captcha);
        EXPECT_TRUE(waitFor([&] { return a.result.has_value(); }));
        return a;
    }
    // Passes no captcha. After a timeout it returns a default response.
    ZRLoginResponse submit(const std::string &secret)
    {
        LoginAnswers a;
        ZRLoginManager::instance().submit2FA(secret, a.callback(), {});
        EXPECT_TRUE(waitFor([&] { return a.any(); }));
        return a.any() ? a.last() : ZRLoginResponse{};
    }
};

} // namespace

TEST_F(SmsLogin, CodeSentThenLoginByCode)
{
    const SmsAnswer sent = sendCode("13800000001", "86");
    ASSERT_EQ(sent.result, Success) << sent.text;
    EXPECT_EQ(sent.text.size(), 16u); // the salt

    const QJsonObject inner = QJsonDocument::fromJson(centre.openedEnvelopes().back()).object();
    const QJsonObject params = inner.value("params").toObject();
    EXPECT_EQ(inner.value("method").toString(), "AppCodeSend");
    // Area and number are joined without a plus sign: 86 and 13800000001 become 8613800000001.
    EXPECT_EQ(params.value("value").toString(), "8613800000001");
    EXPECT_EQ(params.value("scene").toInt(), 10);
    EXPECT_EQ(params.value("type").toInt(), 1);
    // The field is present although no captcha was given.
    EXPECT_TRUE(params.contains("captcha"));
    EXPECT_FALSE(server.requests().back().hasHeader("X-request-id"));

    // The centre files codes under the joined number, while loginByCode below takes the number
    // without its area.
    const std::string code = centre.lastSmsCode("8613800000001").toStdString();
    LoginAnswers a;
    ZRLoginManager::instance().loginByCode("13800000001", code, sent.text, a.callback(), {});
    ASSERT_TRUE(waitFor([&] { return a.any(); }));
    EXPECT_EQ(a.last().result, Success) << a.last().message;
    EXPECT_EQ(session().uin, 100000001);
    // A login in one step has no earlier key to keep. After a password and a second factor this
    // would be 32 bytes long.
    EXPECT_TRUE(ZRSessionManager::instance().alternateRndkey().empty());
    const ZRTestHttpRequest loginCode = server.requests().back();
    const QJsonObject envelope = QJsonDocument::fromJson(loginCode.body).object();
    EXPECT_EQ(envelope.value("method").toString(), "/uc/v1/LoginCode");
    // The header repeats the id inside the envelope. The request for the code, checked above,
    // carries no such header.
    EXPECT_EQ(loginCode.header("X-request-id"), envelope.value("id").toString().toUtf8());

    EXPECT_TRUE(call("UserDetail", "{}").ok);
    EXPECT_TRUE(centre.calls().back().signValid);
}

TEST_F(SmsLogin, InputAndReplyFailures)
{
    EXPECT_EQ(sendCode("", "86").result, InvalidInput);

    // Affects the next AppCodeSend only, so the later sends in this test are answered normally
    // again.
    centre.failNext("AppCodeSend", 110006, "captcha needed");
    const SmsAnswer captcha = sendCode("13800000001", "86");
    EXPECT_EQ(captcha.result, NeedCaptcha);
    EXPECT_EQ(captcha.error.code, 110006);

    // A reply that does not open is a failure, not a success without a salt.
    server.enqueue(ZRTestHttpReply::text(200, R"({"result":{"cdata":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}})",
                                         "application/json"),
                   "/uc/v1/AppCodeSend");
    const SmsAnswer garbled = sendCode("13800000001", "86");
    EXPECT_EQ(garbled.result, Failed);
    EXPECT_EQ(garbled.text, "Response decryption failed");
    // Here the reply is not even JSON, which must also end as a failure and not as a missing
    // answer.
    server.enqueue(ZRTestHttpReply::text(200, "not json", "text/plain"), "/uc/v1/AppCodeSend");
    EXPECT_EQ(sendCode("13800000001", "86").result, Failed);

    LoginAnswers empty;
    ZRLoginManager::instance().loginByCode("13800000001", "", "salt", empty.callback(), {});
    // Checked without waiting: empty input is answered before loginByCode returns.
    ASSERT_TRUE(empty.any());
    EXPECT_EQ(empty.last().result, InvalidInput);
    EXPECT_EQ(empty.last().message, "Phone/code/salt is empty");

    const SmsAnswer sent = sendCode("13800000001", "86");
    LoginAnswers wrong;
    // The trailing letter means it can never equal a code made only of digits.
    ZRLoginManager::instance().loginByCode("13800000001", "000000x", sent.text, wrong.callback(), {});
    ASSERT_TRUE(waitFor([&] { return wrong.any(); }));
    EXPECT_EQ(wrong.last().result, Failed);
    EXPECT_EQ(wrong.last().detail.code, 110003);
    EXPECT_TRUE(rows().empty());
}

TEST_F(SmsLogin, SmsSecondFactorAfterPassword)
{
    const ZRLoginResponse first = login("dave", "Dave#Pass-2024");
    ASSERT_EQ(first.result, Need2FASmsCode) << first.message;
    // Kind 2 is the pending SMS step. The password is already dropped and no row is written, since
    // the login is only half done.
    EXPECT_EQ(ZRLoginManager::instance().pendingKind(), 2);
    EXPECT_FALSE(ZRLoginManager::instance().holdsPassword());
    EXPECT_TRUE(rows().empty());

    EXPECT_EQ(submit("").message, "Empty 2FA secret");
    // An empty secret is refused without using up the challenge, so the user need not enter the
    // password again.
    EXPECT_EQ(ZRLoginManager::instance().pendingKind(), 2);
    EXPECT_EQ(submit("999999x").result, Failed); // a wrong code keeps the challenge
    EXPECT_EQ(ZRLoginManager::instance().pendingKind(), 2);

    const ZRLoginResponse done = submit(centre.lastSmsCode("8613800000004").toStdString());
    EXPECT_EQ(done.result, Success) << done.message;
    EXPECT_EQ(session().uin, 100000004);
    EXPECT_EQ(ZRLoginManager::instance().pendingKind(), 0);
    // The key from the password step is kept as the alternate beside the new session's own key.
    EXPECT_EQ(ZRSessionManager::instance().alternateRndkey().size(), 32u);
    const ZRTestHttpRequest fa = server.requests().back();
    const QJsonObject envelope = QJsonDocument::fromJson(fa.body).object();
    EXPECT_EQ(envelope.value("method").toString(), "/uc/v1/LoginFa");
    EXPECT_FALSE(envelope.value("params").toObject().contains("captcha"));
    // The id has to travel as a JSON string. For a number, toString() would give an empty string
    // and the comparison would fail.
    EXPECT_EQ(envelope.value("params").toObject().value("id").toString(), "100000004");
}

TEST_F(SmsLogin, Submit2FAWithoutPendingStepFails)
{
    const ZRLoginResponse r = submit("123456");
    EXPECT_EQ(r.result, Failed);
    EXPECT_EQ(r.message, "No pending 2FA");
    // No login ran in this test, so a count of 0 shows that the call was refused before anything
    // was sent.
    EXPECT_EQ(server.requestCount(), 0);
}
