#include "../../ZRCore/Network/HttpTestFixture.h"
#include "../../ZRCore/Utils/ZRStderrCapture.h"

#include "Keystone/ZRKeystoneLogin.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "common/ZRFileSizeLimit.h"
#include "common/ZRTestSelfRun.h"

#include <memory>

namespace {

// The host's login wiring over the real base-business module and the local
// platform's user centre.
class KeystoneLogin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRConfig::init("");
        IZRConfig::setString("lang", "base_url", "http://127.0.0.1:1");
        ZRClientIdentity::instance().initFromBuild();
        IZRMessageDispatch::init();
        ZRPost::postInit();
        ZRNetwork::init();
        ZRDatabase::init();
        centre.addStandardUsers();
        ASSERT_TRUE(server.listen());
        centre.attach(server);
        ASSERT_TRUE(CZRPluginCenter::init());
        ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZR_BIN_DIR "/libZRBaseBiz.so"));
        qputenv("ZR_LOGIN_ACCOUNT", "alice@example.com");
        qputenv("ZR_LOGIN_PASSWORD", "Alice#Pass-2024");
    }
    void TearDown() override
    {
        qunsetenv("ZR_LOGIN_ACCOUNT");
        qunsetenv("ZR_LOGIN_PASSWORD");
        CZRPluginCenter::unregisterAllModules(false);
        CZRPluginCenter::unInit();
        ZRNetwork::unInit();
        ZRDatabase::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

    // Started with the environment's two accounts, logged in with the first;
    // the user of every login goes to `users`.
    std::unique_ptr<ZRKeystoneLogin> startWithTwoAccounts(std::vector<uint64_t> &users)
    {
        centre.addDemoUser();
        qputenv("ZR_LOGIN_ACCOUNT2", "demo@velmora.test");
        qputenv("ZR_LOGIN_PASSWORD2", "velmora-demo");
        auto login = std::make_unique<ZRKeystoneLogin>([&users](uint64_t id) { users.push_back(id); },
                                                       [this] { ++logouts; });
        EXPECT_TRUE(ZRKeystoneLogin::usePlatform({"Velmora", "--platform-url=" + QString::fromLatin1(server.url(""))}));
        EXPECT_TRUE(login->start());
        EXPECT_TRUE(waitUntil([&] { return users.size() == 1; }, 20000));
        return login;
    }

    ZRTestHttpServer server;
    ZRTestUserCentre centre;
    int logins = 0;
    int logouts = 0;
    uint64_t userId = 0;
};

} // namespace

TEST(KeystoneLoginOptions, PlatformUrlFromOptionElseEnvironment)
{
    qputenv("ZR_PLATFORM_URL", "http://127.0.0.1:9");
    EXPECT_EQ(ZRKeystoneLogin::platformUrl({"Velmora", "--platform-url=http://127.0.0.1:5"}), "http://127.0.0.1:5");
    EXPECT_EQ(ZRKeystoneLogin::platformUrl({"Velmora"}), "http://127.0.0.1:9");
    qunsetenv("ZR_PLATFORM_URL");
    EXPECT_TRUE(ZRKeystoneLogin::platformUrl({"Velmora"}).isEmpty());
}

TEST(KeystoneLoginOptions, PushUrlFromOptionElseVariableElseThePlatform)
{
    const QStringList platform{"Velmora", "--platform-url=https://127.0.0.1:5"};
    EXPECT_EQ(ZRKeystoneLogin::platformPushUrl(platform), "wss://127.0.0.1:5");
    EXPECT_EQ(ZRKeystoneLogin::platformPushUrl({"Velmora", "--platform-url=http://127.0.0.1:5"}), "ws://127.0.0.1:5");
    EXPECT_EQ(ZRKeystoneLogin::platformPushUrl({"Velmora", "--platform-url=http://user:pw@127.0.0.1:5/?ticket=t"}),
              "ws://127.0.0.1:5/");
    qputenv("ZR_PLATFORM_PUSH_URL", "ws://127.0.0.1:7/pcws");
    EXPECT_EQ(ZRKeystoneLogin::platformPushUrl(platform), "ws://127.0.0.1:7/pcws");
    EXPECT_EQ(ZRKeystoneLogin::platformPushUrl(QStringList(platform) << "--platform-push-url=ws://127.0.0.1:6/pcws"),
              "ws://127.0.0.1:6/pcws");
    qunsetenv("ZR_PLATFORM_PUSH_URL");
}

TEST_F(KeystoneLogin, LogsInAgainstThePlatformAndLeavesWhenKicked)
{
    ZRKeystoneLogin login([this](uint64_t id) { ++logins; userId = id; }, [this] { ++logouts; });
    ASSERT_TRUE(ZRKeystoneLogin::usePlatform({"Velmora", "--platform-url=" + QString::fromLatin1(server.url(""))}));
    ASSERT_TRUE(login.start());
    EXPECT_EQ(ZRServerConfig::instance().env(), sit);
    EXPECT_EQ(ZRServerConfig::instance().ucBaseUrl(), server.url("").toStdString());
    ASSERT_TRUE(waitUntil([&] { return logins == 1; }, 20000));
    EXPECT_FALSE(qEnvironmentVariableIsSet("ZR_LOGIN_PASSWORD")); // read once, then gone
    EXPECT_EQ(userId, 100000001u);
    EXPECT_TRUE(login.isLoggedIn());

    // The server ends the session: the next request brings x-retcode 100034.
    centre.kickUser(100000001);
    ZRHttpRequest request;
    request.method = "POST";
    request.url = server.url("/uc/v1/UserDetail").toStdString();
    request.body = "{}";
    bool answered = false;
    ZRNetwork::request(request, [&](ZRHttpResponse r) {
        answered = true;
        EXPECT_FALSE(r.ok);
    });
    ASSERT_TRUE(waitUntil([&] { return answered && logouts == 1; }, 20000));
    EXPECT_FALSE(login.isLoggedIn());
    EXPECT_EQ(ZRSessionManager::instance().currentSession().uin, 0);
}

TEST_F(KeystoneLogin, StoredSessionIsRestoredWithoutARequest)
{
    {
        ZRKeystoneLogin first([this](uint64_t) { ++logins; }, [] {});
        ASSERT_TRUE(ZRKeystoneLogin::usePlatform({"Velmora", "--platform-url=" + QString::fromLatin1(server.url(""))}));
        ASSERT_TRUE(first.start());
        ASSERT_TRUE(waitUntil([&] { return logins == 1; }, 20000));
    }
    qunsetenv("ZR_LOGIN_ACCOUNT");
    const int requests = server.requestCount();
    ZRKeystoneLogin again([this](uint64_t) { ++logins; }, [] {});
    ASSERT_TRUE(ZRKeystoneLogin::usePlatform({"Velmora"})); // no platform named: nothing changes
    EXPECT_EQ(ZRServerConfig::instance().ucBaseUrl(), server.url("").toStdString());
    ASSERT_TRUE(again.start());
    EXPECT_EQ(logins, 2);
    EXPECT_TRUE(again.isLoggedIn());
    EXPECT_EQ(server.requestCount(), requests);
}

namespace {

// A signed request of the logged-in client; the answer's x-retcode (none
// when the platform took the session).
QByteArray userDetailRetcode(const ZRTestHttpServer &server)
{
    ZRHttpRequest request;
    request.method = "POST";
    request.url = server.url("/uc/v1/UserDetail").toStdString();
    request.body = "{}";
    request.retryCount = 0;
    std::optional<ZRHttpResponse> reply;
    ZRNetwork::request(request, [&reply](ZRHttpResponse r) { reply = std::move(r); });
    EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }, 20000));
    if (!reply)
        return {};
    const auto it = reply->headers.find("x-retcode");
    return it == reply->headers.end() ? QByteArray() : QByteArray::fromStdString(it->second);
}

// A run's session generation, and every notice of it to `notices` while
// `receiver` lives.
void collectNotices(QObject &receiver, QList<ZRFeedbackRequest> &notices)
{
    CZRUserFeedback::advanceSession();
    IZRMessageDispatch::bind(kZRMsg_UserFeedback, [&notices](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        if (const std::optional<ZRFeedbackRequest> record = body ? CZRUserFeedback::decode(*body) : std::nullopt)
            notices.append(*record);
    }, &receiver);
}

// The platform started anew without its state: its users, none of the
// sessions it issued before.
struct ForgetfulPlatform
{
    ForgetfulPlatform()
    {
        centre.addStandardUsers();
        centre.addDemoUser();
        listening = server.listen();
        centre.attach(server);
    }
    QStringList arguments() const { return {"Velmora", "--platform-url=" + QString::fromLatin1(server.url(""))}; }
    QByteArray ask() { return userDetailRetcode(server); }

    ZRTestHttpServer server;
    ZRTestUserCentre centre;
    bool listening = false;
};

} // namespace

TEST_F(KeystoneLogin, ASessionThePlatformNoLongerKnowsEndsInAFreshLoginAtMostOnceInTenSeconds)
{
    QObject receiver;
    QList<ZRFeedbackRequest> notices;
    collectNotices(receiver, notices);
    // A second account keeps both passwords for the run, so that a second
    // loss finds one to log in with.
    centre.addDemoUser();
    qputenv("ZR_LOGIN_ACCOUNT2", "demo@velmora.test");
    qputenv("ZR_LOGIN_PASSWORD2", "velmora-demo");
    {
        ZRKeystoneLogin first([this](uint64_t) { ++logins; }, [] {});
        ASSERT_TRUE(ZRKeystoneLogin::usePlatform({"Velmora", "--platform-url=" + QString::fromLatin1(server.url(""))}));
        ASSERT_TRUE(first.start());
        ASSERT_TRUE(waitUntil([&] { return logins == 1; }, 20000));
    }
    const int64_t storedUin = ZRSessionManager::instance().currentSession().uin;

    ForgetfulPlatform restarted;
    ASSERT_TRUE(restarted.listening);
    qputenv("ZR_LOGIN_PASSWORD", "Alice#Pass-2024");
    qputenv("ZR_LOGIN_PASSWORD2", "velmora-demo");
    ZRKeystoneLogin again([this](uint64_t id) { ++logins; userId = id; }, [this] { ++logouts; });
    ASSERT_TRUE(ZRKeystoneLogin::usePlatform(restarted.arguments()));
    ASSERT_TRUE(again.start());
    EXPECT_EQ(logins, 2) << "the stored session, restored";
    EXPECT_EQ(userId, uint64_t(storedUin));
    // Read once on the restored path too, then gone.
    EXPECT_FALSE(qEnvironmentVariableIsSet("ZR_LOGIN_PASSWORD"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("ZR_LOGIN_PASSWORD2"));

    // The first request the platform answers "session invalid": logged out, then in afresh.
    EXPECT_EQ(restarted.ask(), "100008");
    ASSERT_TRUE(waitUntil([&] { return logins == 3; }, 20000));
    EXPECT_EQ(logouts, 1);
    EXPECT_TRUE(again.isLoggedIn());
    EXPECT_EQ(userId, 100000001u);
    const std::string fresh = ZRSessionManager::instance().currentSession().session;
    EXPECT_EQ(restarted.centre.sessionUin(QByteArray::fromStdString(fresh)), 100000001);
    EXPECT_EQ(restarted.ask(), "") << "the fresh session is one the platform knows";
    EXPECT_TRUE(notices.isEmpty());

    // Lost again within ten seconds: logged out, and told so, without a login loop.
    ForgetfulPlatform again2;
    ASSERT_TRUE(again2.listening);
    ASSERT_TRUE(ZRKeystoneLogin::usePlatform(again2.arguments()));
    ZRStderrCapture err;
    EXPECT_EQ(again2.ask(), "100008");
    ASSERT_TRUE(waitUntil([&] { return logouts == 2 && !notices.isEmpty(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(logins, 3);
    EXPECT_FALSE(again.isLoggedIn());
    EXPECT_FALSE(again.isLoginPending());
    EXPECT_EQ(ZRSessionManager::instance().currentSession().uin, 0);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().key, 20025u);
    EXPECT_EQ(notices.first().level, kZRFeedbackWarning);
    EXPECT_NE(err.text().find("[Keystone] logged out: the session went away"), std::string::npos) << err.text();
    IZRMessageDispatch::unBind(&receiver);
    qunsetenv("ZR_LOGIN_ACCOUNT2");
}

TEST_F(KeystoneLogin, RefusedPlatformAddressIsShownBySchemeAndHostOnly)
{
    qunsetenv("ZR_LOGIN_ACCOUNT");
    const std::string before = ZRServerConfig::instance().ucBaseUrl();
    ZRStderrCapture err;
    EXPECT_FALSE(ZRKeystoneLogin::usePlatform({"Velmora", "--platform-url=http://alice:pw123@192.0.2.1:81/uc?token=abc"}));
    const std::string text = err.text();
    EXPECT_EQ(ZRServerConfig::instance().ucBaseUrl(), before);
    EXPECT_NE(text.find("platform URL refused (https, or http on this machine only): http://192.0.2.1\n"),
              std::string::npos)
        << text;
    for (const char *hidden : {"pw123", "token", "abc", "alice", ":81"})
        EXPECT_EQ(text.find(hidden), std::string::npos) << hidden;
}

TEST_F(KeystoneLogin, SwitchesBetweenTheEnvironmentsTwoAccountsThroughALogout)
{
    std::vector<uint64_t> users;
    const std::unique_ptr<ZRKeystoneLogin> started = startWithTwoAccounts(users);
    ZRKeystoneLogin &login = *started;
    EXPECT_FALSE(qEnvironmentVariableIsSet("ZR_LOGIN_PASSWORD2")); // taken out of the environment too
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users.back(), 100000001u);

    // The other account, after the first was logged out on the server as well.
    const qsizetype logoutsBefore = centre.calls().size();
    ASSERT_TRUE(login.switchUser());
    EXPECT_FALSE(login.switchUser()) << "one switch at a time";
    ASSERT_TRUE(waitUntil([&] { return users.size() == 2; }, 20000));
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(users.back(), 100009999u);
    EXPECT_TRUE(login.isLoggedIn());
    bool serverToldOfLogout = false;
    for (const ZRTestUserCentre::Call &call : centre.calls().mid(logoutsBefore))
        serverToldOfLogout = serverToldOfLogout || call.method == "Logout";
    EXPECT_TRUE(serverToldOfLogout);

    // And back to the first.
    ASSERT_TRUE(login.switchUser());
    ASSERT_TRUE(waitUntil([&] { return users.size() == 3; }, 20000));
    EXPECT_EQ(users.back(), 100000001u);
    EXPECT_EQ(logouts, 2);
    qunsetenv("ZR_LOGIN_ACCOUNT2");
}

TEST_F(KeystoneLogin, WithoutASecondAccountThereIsNoSwitch)
{
    ZRKeystoneLogin login([this](uint64_t) { ++logins; }, [this] { ++logouts; });
    ASSERT_TRUE(ZRKeystoneLogin::usePlatform({"Velmora", "--platform-url=" + QString::fromLatin1(server.url(""))}));
    ASSERT_TRUE(login.start());
    ASSERT_TRUE(waitUntil([&] { return logins == 1; }, 20000));
    EXPECT_FALSE(login.switchUser());
    EXPECT_EQ(logouts, 0);
    EXPECT_TRUE(login.isLoggedIn());
}

namespace {

constexpr char kZRStartChildVar[] = "ZR_KEYSTONE_START_CHILD";

} // namespace

// A full disk from the first login on: no logout can delete the stored
// session and no login can replace it. Each switch still ends with the user
// switched to current, and the start after it restores no one.
TEST_F(KeystoneLogin, SwitchesOnAFullDiskCompleteAndTheNextStartAsksForALogin)
{
    std::vector<uint64_t> users;
    const std::unique_ptr<ZRKeystoneLogin> started = startWithTwoAccounts(users);
    ZRKeystoneLogin &login = *started;
    ASSERT_EQ(users.size(), 1u);
    {
        ZRFileSizeLimit full(0);
        ASSERT_TRUE(full.active());
        for (const uint64_t next : {100009999u, 100000001u}) {
            SCOPED_TRACE(next);
            ASSERT_TRUE(login.switchUser());
            ASSERT_TRUE(waitUntil([&] { return users.size() >= 2 && users.back() == next; }, 20000));
            // As the web view module asks at every login, for its login cookie.
            EXPECT_TRUE(ZRSessionManager::instance().hasValidSession());
            EXPECT_EQ(uint64_t(ZRSessionManager::instance().currentSession().uin), next);
            EXPECT_EQ(userDetailRetcode(server), "") << "the platform takes the session in use";
            EXPECT_TRUE(login.isLoggedIn());
        }
    }
    qunsetenv("ZR_LOGIN_ACCOUNT2");

    // Space is back; the next start, a process of its own over this data home.
    QProcessEnvironment environment;
    environment.insert(QLatin1String(kZRStartChildVar), QStringLiteral("1"));
    EXPECT_EQ(zrRunTestAlone(QStringLiteral("KeystoneLogin.ChildStartFindsNoStoredSession"), environment), "");
}

// Runs only as the child of the test above.
TEST_F(KeystoneLogin, ChildStartFindsNoStoredSession)
{
    if (qgetenv(kZRStartChildVar).isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    qunsetenv("ZR_LOGIN_ACCOUNT");
    ZRKeystoneLogin login([this](uint64_t) { ++logins; }, [] {});
    ASSERT_TRUE(login.start());
    EXPECT_FALSE(login.isLoggedIn());
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(ZRSessionManager::instance().currentSession().uin, 0);
}

namespace {

constexpr char kZROpenHomeChildVar[] = "ZR_KEYSTONE_OPEN_HOME_CHILD";

} // namespace

// A data home left open to the other users of the machine: its key file was
// readable by them. The next start drops the stored session once, says why
// in a toast and logs in with the environment's account; the start after
// restores that login without a request and without a word.
TEST_F(KeystoneLogin, AStoredSessionWhoseKeyWasOpenToOthersIsDroppedOnceAndSaid)
{
    {
        ZRKeystoneLogin first([this](uint64_t) { ++logins; }, [] {});
        ASSERT_TRUE(ZRKeystoneLogin::usePlatform({"Velmora", "--platform-url=" + QString::fromLatin1(server.url(""))}));
        ASSERT_TRUE(first.start());
        ASSERT_TRUE(waitUntil([&] { return logins == 1; }, 20000));
    }
    const QString key = QString::fromStdString(ZRPaths::dataHome(std::string())) + QStringLiteral("/session.key");
    if (!QFile::exists(key))
        GTEST_SKIP() << "the system key store holds the key";
    ASSERT_TRUE(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const char *start : {"dropped", "restored"}) {
        SCOPED_TRACE(start);
        QProcessEnvironment environment;
        environment.insert(QLatin1String(kZROpenHomeChildVar), QLatin1String(start));
        EXPECT_EQ(zrRunTestAlone(QStringLiteral("KeystoneLogin.ChildStartOverAnOpenDataHome"), environment), "");
    }
}

// Runs only as the child of the test above.
TEST_F(KeystoneLogin, ChildStartOverAnOpenDataHome)
{
    const QByteArray start = qgetenv(kZROpenHomeChildVar);
    if (start.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    QObject receiver;
    QList<ZRFeedbackRequest> notices;
    collectNotices(receiver, notices);
    const bool dropped = start == "dropped";
    if (!dropped)
        qunsetenv("ZR_LOGIN_ACCOUNT");
    const int requests = server.requestCount();
    ZRStderrCapture err;
    ZRKeystoneLogin login([this](uint64_t) { ++logins; }, [] {});
    ASSERT_TRUE(ZRKeystoneLogin::usePlatform({"Velmora", "--platform-url=" + QString::fromLatin1(server.url(""))}));
    ASSERT_TRUE(login.start());
    ASSERT_TRUE(waitUntil([&] { return logins == 1 && (!dropped || !notices.isEmpty()); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(login.isLoggedIn());
    EXPECT_EQ(ZRSessionManager::instance().currentSession().uin, 100000001);
    const bool said =
        err.text().find("[Keystone] stored session dropped: the data home was open to other users") != std::string::npos;
    EXPECT_EQ(said, dropped) << err.text();
    if (dropped) {
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.first().key, 20027u);
        EXPECT_EQ(notices.first().level, kZRFeedbackWarning);
        EXPECT_GT(server.requestCount(), requests) << "logged in afresh";
    } else {
        EXPECT_TRUE(notices.isEmpty());
        EXPECT_EQ(server.requestCount(), requests) << "restored without a request";
    }
    IZRMessageDispatch::unBind(&receiver);
}
