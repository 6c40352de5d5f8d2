/*
 * Ends a logged-in session in several ways (platform reachable, platform down, local only, reply
 * arriving late, disk refusing writes) and checks what is left of it. The tests log in through the
 * shared fixture, end the session, then look at the stored rows, the session in memory, and a
 * following plain request as the server recorded it. The server's own request list shows what
 * really left the client.
 */
#include "../LoginSupport/ZRLoginTestEnv.h"

#include "common/ZRFileSizeLimit.h"

namespace {

class Logout : public ZRLoginTestEnv
{
protected:
    // Blocks until the callback has answered or the wait gives up. last() must not be called on an
    // empty list, so a timeout yields a made-up Failed answer instead.
    ZRLoginResponse logout()
    {
        LoginAnswers a;
        ZRLoginManager::instance().doLogout(a.callback());
        EXPECT_TRUE(waitFor([&] { return a.any(); }));
        return a.any() ? a.last() : ZRLoginResponse{Failed, "no answer", {}};
    }
    // Whether a plain request leaves without session headers (no hooks).
    bool sentWithoutSession()
    {
        // The reply does not matter, only the request as it arrived. A body still equal to {}
        // shows it was not encrypted either.
        call("UserDetail", "{}");
        const ZRTestHttpRequest last = server.requests().back();
        return !last.hasHeader("X-Session") && !last.hasHeader("X-Sign") && last.body == "{}";
    }
};

} // namespace

TEST_F(Logout, TellsThePlatformAndClears)
{
    ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
    ASSERT_EQ(centre.liveSessions(), 1);
    EXPECT_EQ(logout().result, Success);
    EXPECT_EQ(centre.liveSessions(), 0);
    EXPECT_EQ(centre.calls().back().method, "Logout");
    EXPECT_TRUE(centre.calls().back().bodyEncrypted);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(session().uin, 0);
    EXPECT_TRUE(sentWithoutSession());
}

TEST_F(Logout, PlatformDownStillClears)
{
    ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
    // Listening and closing again gives an address on which this server no longer answers.
    ZRTestHttpServer down;
    ASSERT_TRUE(down.listen());
    down.close();
    pointAt(down);
    ZRTestLogCapture log;
    EXPECT_EQ(logout().result, Success);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(session().uin, 0);
    int warnings = 0;
    // Each matching record adds 1, so the total also catches a warning logged twice.
    for (const auto &r : log.records())
        warnings += r.text.find("[login] doLogout: network error") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    pointAt(server);
    EXPECT_TRUE(sentWithoutSession());
}

TEST_F(Logout, LocalLogoutIsSynchronous)
{
    ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
    // Taken after the login, so an equal count later shows that the local logout sent nothing.
    const int before = server.requestCount();
    bool called = false;
    ZRLoginManager::instance().doLogoutLocal([&](const ZRLoginResponse &r) {
        called = true;
        EXPECT_EQ(r.result, Success);
    });
    // There is no wait before this check: the callback has to run before doLogoutLocal returns.
    EXPECT_TRUE(called);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(session().uin, 0);
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_TRUE(sentWithoutSession());
}

TEST_F(Logout, LateReplyLeavesANewerSessionAlone)
{
    ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
    ZRTestHttpReply slow = ZRTestHttpReply::text(200, "{}", "application/json");
    // Holds the logout reply back long enough for the second login to start before it arrives.
    slow.delayMs = 1500;
    server.enqueue(slow, "/uc/v1/Logout");
    LoginAnswers out;
    ZRLoginManager::instance().doLogout(out.callback());
    // A second user logs in while the logout is still on its way.
    ZRLoginManager::instance().doLogoutLocal({});
    ASSERT_EQ(login("carol", "Carol#Pass-2024", "X7K2QZ").result, Success);
    ASSERT_TRUE(waitFor([&] { return out.any(); }));
    EXPECT_EQ(out.last().result, Success);
    // Carol is 100000003. If the late reply cleared whatever session is current, this would read 0
    // and her row would be gone.
    EXPECT_EQ(session().uin, 100000003);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_TRUE(call("UserDetail", "{}").ok);
}

// On a full disk the next login's session cannot be stored: the log says so,
// and never that it was saved.
TEST_F(Logout, ALoginOnAFullDiskIsLoggedAsNotSaved)
{
    ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success);
    ZRTestLogCapture log;
    {
        // Starts only after the first login has stored its session, so the logout meets a row it
        // must remove while files cannot grow.
        ZRFileSizeLimit full(0);
        ASSERT_TRUE(full.active());
        EXPECT_EQ(logout().result, Success);
        ASSERT_EQ(login("carol", "Carol#Pass-2024", "X7K2QZ").result, Success);
        EXPECT_EQ(session().uin, 100000003);
        EXPECT_TRUE(call("UserDetail", "{}").ok);
    }
    // The log keeps only the last four digits, so 100000003 shows as ****0003.
    EXPECT_TRUE(log.contains("[login] stepLogin: session NOT saved, logged in for this run only (uin=****0003)"))
        << log.dump();
    EXPECT_FALSE(log.contains("session saved")) << log.dump();
    EXPECT_TRUE(log.contains("[session] clearSession: the stored session could not be replaced or deleted"))
        << log.dump();
}
