/*
 * Gives login tests a real client and an in-process server, and turns calls that answer by
 * callback into calls that return their answer. SetUp starts the layers from the configuration up
 * to the session store, then the server, and last points the client at it; TearDown logs out first
 * and then stops the layers. The helpers wait on a condition with an upper time limit. A test that
 * needs to watch a flow in progress uses the answer collectors directly.
 */
#pragma once

// One logged-out client wired to the local platform's user centre over real
// sockets: message bus, HTTP engine, main database, session
// store, and the server configuration pointed at the platform.
#include "../../ZRCore/Network/HttpTestFixture.h"

#include "ZRBaseBiz/Auth/ZRAuthPlugin.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Login/ZRLoginManager.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "common/ZRTestLogCapture.h"
#include "platform/UserCentre/ZRTestUserCentre.h"

#include <optional>
#include <vector>

// Collects the callbacks of one login call.
struct LoginAnswers
{
    // Keeps every answer and not just the last, so a callback that fires twice can be noticed.
    std::vector<ZRLoginResponse> responses;
    ZRLoginCallback callback()
    {
        // Refers to this object, which must therefore stay in place until the last answer has
        // come.
        return [this](const ZRLoginResponse &r) { responses.push_back(r); };
    }
    bool any() const { return !responses.empty(); }
    // Call only when any() is true.
    const ZRLoginResponse &last() const { return responses.back(); }
};

struct SmsAnswer
{
    // Stays empty until the callback runs, so waiting for an answer cannot be confused with any
    // result value.
    std::optional<EnLoginResult> result;
    // The salt after a success, otherwise the error message.
    std::string text;
    ZRAuthError error;
    ZRSmsCodeCallback callback()
    {
        return [this](EnLoginResult r, const std::string &t, const ZRAuthError &e) {
            result = r;
            text = t;
            error = e;
        };
    }
};

class ZRLoginTestEnv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRConfig::init("");
        ZRClientIdentity::instance().initFromBuild();
        IZRMessageDispatch::init();
        ZRNetwork::init();
        ZRDatabase::init();
        // Opened before the session manager starts, because sessions are stored in this database.
        ASSERT_TRUE(ZRDatabase::open(ZRPaths::dataHome(std::string()) + "/zr_data.db"));
        ZRSessionManager::instance().init();
        ASSERT_TRUE(centre.isValid());
        centre.addStandardUsers();
        ASSERT_TRUE(server.listen());
        centre.attach(server);
        // Needs the listening server: the addresses are built from its port.
        pointAt(server);
    }
    void TearDown() override
    {
        // Done while the database is still open. The login manager is a singleton, so without this
        // the session would carry over into the next test.
        ZRLoginManager::instance().doLogoutLocal({});
        ZRNetwork::unInit();
        ZRDatabase::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

    static void pointAt(const ZRTestHttpServer &s)
    {
        const std::string base = s.url("").toStdString();
        const std::string ws = "ws://127.0.0.1:" + std::to_string(s.port());
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(ZRServerConfig::instance().setCustomBaseUrls(base, base, ws, base, base));
    }

    // The limit is a safety net, not a delay: the wait ends once the condition holds.
    static bool waitFor(const std::function<bool()> &done, int safetyMs = 20000)
    {
        return waitUntil(done, safetyMs);
    }

    ZRLoginResponse login(const std::string &account, const std::string &password, const std::string &captcha = {})
    {
        LoginAnswers a;
        ZRLoginManager::instance().doLogin(account, password, a.callback(), captcha);
        EXPECT_TRUE(waitFor([&] { return a.any(); }));
        // Waiting stops at the first answer, so this catches a flow that has answered more than
        // once by then.
        EXPECT_EQ(a.responses.size(), 1u);
        return a.any() ? a.last() : ZRLoginResponse{Failed, "no answer", {}};
    }

    // Goes through ZRNetwork, so hooks that are installed act on the request. The method is
    // appended to the path: UserDetail becomes /uc/v1/UserDetail.
    ZRHttpResponse call(const std::string &method, const std::string &body, const std::string &tag = {})
    {
        ZRHttpRequest request;
        request.method = "POST";
        request.url = server.url("/uc/v1/" + QByteArray::fromStdString(method)).toStdString();
        request.body = body;
        request.tag = tag;
        // No retries, so one call cannot add several requests to the server's count.
        request.retryCount = 0;
        std::optional<ZRHttpResponse> reply;
        ZRNetwork::request(request, [&reply](ZRHttpResponse r) { reply = std::move(r); });
        EXPECT_TRUE(waitFor([&] { return reply.has_value(); }));
        return reply.value_or(ZRHttpResponse{});
    }

    static std::vector<ZRDatabase::Row> rows()
    {
        std::vector<ZRDatabase::Row> out;
        ZRDatabase::query("SELECT * FROM login_session", out);
        return out;
    }
    static const ZRLoginResultData &session() { return ZRSessionManager::instance().currentSession(); }

    // Declared before the centre that is attached to it, so it is destroyed after it.
    ZRTestHttpServer server;
    ZRTestUserCentre centre;
};
