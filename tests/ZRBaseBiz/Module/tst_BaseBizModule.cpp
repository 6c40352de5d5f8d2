/*
 * Loads the module from its shared library and checks what it provides: the login service, the
 * hooks on outgoing requests, and a session that survives a restart. The fixture starts the
 * services the module relies on, and each test then loads the library itself. Only after loading
 * can the service be fetched and the server addresses be replaced. The restart test runs this same
 * binary again as a child process, which finds its expected uin in an environment variable.
 */
#include "../../ZRCore/Network/HttpTestFixture.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Auth/IZRLoginService.h"
#include "ZRBaseBiz/Auth/ZRAuthPlugin.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "platform/Lang/ZRTestLangService.h"
#include "platform/UserCentre/ZRTestUserCentre.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// Its presence switches the child test on, and its value is the uin that test must find.
constexpr char kChildVar[] = "ZR_BASEBIZ_CHILD_EXPECT_UIN";
const std::string kLibrary = ZR_BIN_DIR "/libZRBaseBiz.so";

// The module loaded from its library by the plug-in center, with the services
// the core module would have started.
class BaseBizModule : public ::testing::Test
{
protected:
    // Opens no database file and does not start the session manager. One of the tests checks that
    // the file exists once the module is loaded.
    void SetUp() override
    {
        IZRConfig::init("");
        ZRClientIdentity::instance().initFromBuild();
        IZRMessageDispatch::init();
        ZRPost::postInit();
        ZRNetwork::init();
        ZRDatabase::init();
        ASSERT_TRUE(server.listen());
        centre.addStandardUsers();
        centre.attach(server);
        lang.attach(server);
        // In place before a test loads the module, so the language address already leads to the
        // local server.
        IZRConfig::setString("lang", "base_url", lang.baseUrl(server).toStdString());
        ASSERT_TRUE(CZRPluginCenter::init());
    }
    void TearDown() override
    {
        // Modules go first, while the network, database and message bus they use are still
        // running.
        CZRPluginCenter::unregisterAllModules(false);
        CZRPluginCenter::unInit();
        ZRNetwork::unInit();
        ZRDatabase::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }
    // Gives a null pointer while no loaded module offers the service.
    static std::shared_ptr<IZRLoginService> service()
    {
        return CZRPluginCenter::createInterface<IZRLoginService>();
    }
    // The tests call this after loadPlugin, since a freshly loaded module is in the prd
    // environment.
    void pointAtPlatform()
    {
        const std::string base = server.url("").toStdString();
        ASSERT_TRUE(ZRServerConfig::instance().setCustomBaseUrls(base, base, "ws://127.0.0.1:1", base, base));
    }
    // Uses the service pointer directly, so the library must be loaded by then.
    ZRLoginResponse login(const std::string &account, const std::string &password)
    {
        std::optional<ZRLoginResponse> answer;
        service()->doLogin(account, password, [&](const ZRLoginResponse &r) { answer = r; }, {});
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000));
        return answer.value_or(ZRLoginResponse{Failed, "no answer", {}});
    }
    // Adds no signature itself. Whether the request leaves signed depends on the hooks installed
    // at that moment, which is what the tests compare.
    ZRHttpResponse signedCall()
    {
        ZRHttpRequest request;
        request.method = "POST";
        request.url = server.url("/uc/v1/UserDetail").toStdString();
        request.body = R"({"x":1})";
        request.retryCount = 0;
        std::optional<ZRHttpResponse> reply;
        ZRNetwork::request(request, [&](ZRHttpResponse r) { reply = std::move(r); });
        EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
        return reply.value_or(ZRHttpResponse{});
    }

    ZRTestHttpServer server;
    ZRTestUserCentre centre;
    ZRTestLangService lang;
};

} // namespace

TEST_F(BaseBizModule, StartsServicesAndOffersTheLoginService)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(kLibrary));
    ASSERT_TRUE(CZRPluginCenter::getPluginModule("zr.basebiz"));
    EXPECT_EQ(ZRServerConfig::instance().env(), prd);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(ZRPaths::dataHome(std::string()) + "/zr_data.db")));
    const auto first = service();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->serviceName(), "zr.login.service");
    // Asking twice gives the same object and not a new one per call.
    EXPECT_EQ(service().get(), first.get());
    EXPECT_FALSE(first->isThreadSafe());

    std::unordered_map<std::string, std::string> headers{{"Cookie", "mine"}};
    // With nobody logged in the headers are still filled in, with empty values, and a Cookie the
    // caller had set is left as it was.
    first->authHeaders(headers);
    EXPECT_EQ(headers.at("Cookie"), "mine");
    EXPECT_EQ(headers.at("X-Session"), "session=");
    EXPECT_EQ(headers.at("X-uin"), "");
    EXPECT_EQ(headers.at("Content-Type"), "application/json;charset=utf-8");
}

TEST_F(BaseBizModule, HooksFollowLoginAndLogoutNotifications)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(kLibrary));
    pointAtPlatform();
    ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
    ZRAuthPlugin::removeHooks(); // only the module's notification installs them now

    // A probe installed first still runs first: the module appends after it.
    int probes = 0;
    // At the moment the probe runs there must be no X-Sign yet, which shows that the signing hook
    // comes later in the order.
    ZRNetwork::installPreHook("probe", [&probes](ZRHttpRequest &r) {
        ++probes;
        EXPECT_EQ(r.headers.count("X-Sign"), 0u);
    });
    CZRPluginCenter::notifyLogin();
    // Sent twice on purpose. A second notification must not upset the hooks: the body still has to
    // open and the signature still has to match.
    CZRPluginCenter::notifyLogin();
    const ZRHttpResponse reply = signedCall();
    EXPECT_TRUE(reply.ok);
    EXPECT_FALSE(reply.decryptFailed);
    // The platform returns the body as a string inside JSON, so its quotes come back escaped:
    // "x":1 appears as \"x\":1.
    EXPECT_NE(reply.body.find(R"(\"x\":1)"), std::string::npos);
    EXPECT_TRUE(centre.calls().back().signValid);
    EXPECT_TRUE(centre.calls().back().bodyEncrypted);
    // One request, one run of the probe.
    EXPECT_EQ(probes, 1);

    // No logout call is made here; the notification alone has to take the hooks away, so the next
    // body goes out as plain text.
    CZRPluginCenter::notifyLogout();
    signedCall();
    EXPECT_FALSE(server.requests().back().hasHeader("X-Sign"));
    EXPECT_EQ(server.requests().back().body, R"({"x":1})");
    // The probe refers to the local counter, so it must be gone before this function returns.
    ZRNetwork::removeHook("probe");
}

TEST_F(BaseBizModule, RestartedModuleOffersTheServiceAgain)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(kLibrary));
    ASSERT_TRUE(service());
    ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.basebiz", false));
    // Once the module is unregistered its service can no longer be obtained.
    EXPECT_FALSE(service());
    // Loading the same library a second time in one process has to work and offer the service
    // again.
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(kLibrary));
    EXPECT_TRUE(service());
}

// A second process is needed because singletons in this one still hold the session. The child
// starts with empty memory and can only get it from the stored row.
TEST_F(BaseBizModule, RestartRestoresTheSessionThroughTheService)
{
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(kLibrary));
    pointAtPlatform();
    ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);

    QProcess child;
    // Starts from this process's environment, so the child finds the same data home, and adds just
    // the one variable.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildVar), QStringLiteral("100000001"));
    child.setProcessEnvironment(env);
    // Puts the child's error output into the same text that is printed when a check fails.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BaseBizModuleChild.RestoresStoredSession")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // An exit code of 0 is not enough: a child that skipped the test, or whose filter matched
    // nothing, also returns 0.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

// Runs only as the child of the test above: a fresh process, same data home.
TEST(BaseBizModuleChild, RestoresStoredSession)
{
    const QByteArray expected = qgetenv(kChildVar);
    // In a normal run of all tests the variable is not set, and there is no stored session to
    // expect.
    if (expected.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    // Neither the network nor a server is started, so the session has to come from local storage.
    IZRConfig::init("");
    IZRMessageDispatch::init();
    ZRDatabase::init();
    ASSERT_TRUE(CZRPluginCenter::init());
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(kLibrary));
    const auto svc = CZRPluginCenter::createInterface<IZRLoginService>();
    ASSERT_TRUE(svc);
    // The order of these checks matters. The uin is 0 right after loading, and the call to
    // hasValidSession restores the stored session, so the later checks see the user.
    EXPECT_EQ(svc->currentUin(), 0u);
    EXPECT_TRUE(svc->hasValidSession());
    EXPECT_TRUE(svc->isLoggedIn());
    // Compared as text, because the variable holds the uin in decimal digits: 100000001.
    EXPECT_EQ(QByteArray::number(qulonglong(svc->currentUin())), expected);
    // The key came back with the session; without it later requests could not be signed or
    // encrypted.
    EXPECT_EQ(svc->sessionInfo().rndkey.size(), 32u);
    CZRPluginCenter::unregisterAllModules(false);
    CZRPluginCenter::unInit();
    ZRDatabase::unInit();
}
