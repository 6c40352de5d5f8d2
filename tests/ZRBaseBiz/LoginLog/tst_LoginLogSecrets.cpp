/*
 * Runs the login flows with logging to real files, then decodes those files and searches them for
 * every secret collected on the way. Fixed secrets are listed at the start; keys, sessions, salts
 * and codes are added while they are current, and tickets are read from the recorded requests. The
 * logger has to be started before the first flow and flushed before decoding. Searches for
 * expected lines come first, so that an empty log cannot pass.
 */
#include "../LoginSupport/ZRLoginTestEnv.h"

#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogFileReader.h"

#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

class LoginLogSecrets : public ZRLoginTestEnv
{
protected:
    // Every record of the encrypted log files in `dir`, decoded.
    static std::string decodeAll(const QString &dir)
    {
        // The private key that opens the log files, kept with the test sources.
        QFile keyFile(QStringLiteral(ZR_TEST_SOURCE_DIR "/keys/zrlog_dev_private.pem"));
        EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly));
        const std::string key = keyFile.readAll().toStdString();
        std::string all;
        // The text of all files is joined into one string, so one search covers the whole run.
        for (const QString &name : QDir(dir).entryList({QStringLiteral("*.logcompr")}, QDir::Files)) {
            const auto status = ZRLogFileReader::decode(QDir(dir).filePath(name).toStdString(), key,
                                                        [&all](std::string_view records) { all.append(records); });
            // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
            // returns void.
            EXPECT_EQ(status, ZRLogFileReader::Status::Ok) << ZRLogFileReader::statusText(status);
        }
        return all;
    }
    // Reads one string parameter from the envelope of a recorded request. A body that is not JSON,
    // or has no such parameter, gives an empty string, which the ticket collector skips.
    std::string paramOf(int index, const char *key) const
    {
        const QJsonObject envelope = QJsonDocument::fromJson(server.requests().at(index).body).object();
        return envelope.value("params").toObject().value(QLatin1String(key)).toString().toStdString();
    }
};

} // namespace

TEST_F(LoginLogSecrets, NoSecretReachesTheLogFiles)
{
    QTemporaryDir logDir;
    ASSERT_TRUE(logDir.isValid());
    // Set before the logger starts, so that the detailed lines are searched as well.
    IZRConfig::setString("log", "level", "verbose");
    ZRLog::init(logDir.path().toStdString(), "ZR");
    ASSERT_NE(zr::g_zr_log_ptr, nullptr);

    // Known from the start, including a wrong password: a rejected input must not be logged
    // either.
    std::vector<std::string> secrets = {"Alice#Pass-2024", "Bob#Pass-2024", "Dave#Pass-2024", "Carol#Pass-2024",
                                        "wrong-Pass-77", "X7K2QZ"};
    std::vector<std::string> tickets;
    // Scans from the first request, so one call near the end collects the tickets of all flows.
    const auto collectTickets = [&] {
        for (int i = 0; i < server.requestCount(); ++i)
            if (const std::string t = paramOf(i, "ticket"); !t.empty())
                tickets.push_back(t);
    };

    EXPECT_EQ(login("alice@example.com", "wrong-Pass-77").result, Failed);
    EXPECT_EQ(login("carol", "Carol#Pass-2024").result, NeedCaptcha);
    EXPECT_EQ(login("carol", "Carol#Pass-2024", "X7K2QZ").result, Success);
    ZRLoginManager::instance().doLogoutLocal({});
    EXPECT_EQ(login("bob", "Bob#Pass-2024").result, Success);
    // Copied while bob is still logged in; the local logout below clears them.
    secrets.push_back(session().rndkey);
    secrets.push_back(ZRSessionManager::instance().alternateRndkey());
    secrets.push_back(session().session);
    secrets.push_back(session().salt);
    ZRLoginManager::instance().doLogoutLocal({});
    EXPECT_EQ(login("dave", "Dave#Pass-2024").result, Need2FASmsCode);
    const std::string daveCode = centre.lastSmsCode("8613800000004").toStdString();
    secrets.push_back(daveCode);
    LoginAnswers fa;
    ZRLoginManager::instance().submit2FA(daveCode, fa.callback(), {});
    ASSERT_TRUE(waitFor([&] { return fa.any(); }));

    ZRLoginManager::instance().doLogoutLocal({});
    SmsAnswer sms;
    // A captcha is passed though the flow also works without one, so that its text takes this path
    // too.
    ZRLoginManager::instance().sendSmsCode("13800000001", "86", sms.callback(), "X7K2QZ");
    ASSERT_TRUE(waitFor([&] { return sms.result.has_value(); }));
    secrets.push_back(sms.text);
    const std::string code = centre.lastSmsCode("8613800000001").toStdString();
    secrets.push_back(code);
    LoginAnswers byCode;
    ZRLoginManager::instance().loginByCode("13800000001", code, sms.text, byCode.callback(), "X7K2QZ");
    ASSERT_TRUE(waitFor([&] { return byCode.any(); }));
    ASSERT_EQ(byCode.last().result, Success);
    ZRLoginManager::instance().doLogoutLocal({});
    EXPECT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
    secrets.push_back(session().rndkey);
    secrets.push_back(session().session);
    secrets.push_back(session().session3);
    secrets.push_back(session().salt);
    EXPECT_TRUE(call("UserDetail", R"({"note":"plaintext-in-body"})").ok);
    // Stands for private content in an ordinary request body, which the signing and encrypting
    // code also handles.
    secrets.push_back("plaintext-in-body");
    collectTickets();
    // Without tickets the last loop would check nothing and still pass.
    ASSERT_GE(tickets.size(), 5u);
    LoginAnswers out;
    ZRLoginManager::instance().doLogout(out.callback());
    ASSERT_TRUE(waitFor([&] { return out.any(); }));

    // Records still held in memory would be missing from the files, and the searches below would
    // then prove less than they seem to.
    zrlog::forceFlush();
    const std::string text = decodeAll(logDir.path());
    // These three lines show that decoding worked and that login, second factor and signing really
    // logged something. On an empty text all the searches for secrets would succeed.
    ASSERT_NE(text.find("[login] stepLogin: session saved"), std::string::npos);
    ASSERT_NE(text.find("[login] stepLoginFa: session saved"), std::string::npos);
    ASSERT_NE(text.find("[plugin] injectSign: sign added"), std::string::npos);
    for (const std::string &secret : secrets) {
        // An empty secret would be found at position 0 of any text and reported as a leak, and a
        // very short one could match by chance.
        ASSERT_GE(secret.size(), 6u);
        EXPECT_EQ(text.find(secret), std::string::npos) << "leaked: " << secret;
    }
    for (const std::string &ticket : tickets)
        EXPECT_EQ(text.find(ticket), std::string::npos) << "leaked ticket";
    // Searching for the number without its area also finds it inside the joined form
    // 8613800000001.
    EXPECT_EQ(text.find("13800000001"), std::string::npos); // phone numbers only masked
}
