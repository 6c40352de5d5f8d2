/*
 * Loads the business module in a test environment and checks when it asks for the user profile
 * again and what it does with the answer. Posted messages set the requests off and the user
 * manager's log lines count them, so a test takes requestsSent() as its baseline before posting
 * and compares afterwards. For the five-minute rule, time is moved by giving the module a fixed
 * clock placed relative to the last request. Login has to come first, because the clock helper and
 * the page key read the state it leaves. The last two tests call ZRStatementPage directly, without
 * a module.
 */
#include "BizDataModuleTestEnv.h"

#include "ZRBizData/Module/ZRStatementPage.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

class UserDetailRefresh : public BizDataModuleTestEnv
{
protected:
    void SetUp() override
    {
        BizDataModuleTestEnv::SetUp();
        m = loadModule();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the
        // pointer without checking it again.
        ASSERT_TRUE(m);
    }
    // The foreground event at this distance from the last profile request.
    void foregroundAfter(std::chrono::nanoseconds age)
    {
        // The age counts from the newest request, so a second call measures from the request the
        // first one sent, if it sent one. After manager().reset() there is no such time and the
        // assertion below ends this helper, which is why that case posts the message itself.
        const auto last = manager().lastFetchStartedAt();
        ASSERT_TRUE(last.has_value());
        // The time is captured by value and the clock stands still at it. It stays installed for
        // later messages until another clock is set.
        m->setSteadyClock([at = *last + age] { return at; });
        IZRMessageDispatch::postAsync(kZRMsg_AppForeground, nullptr);
        drainMessages();
    }
    // Profile requests sent so far: the user manager logs each as it sends it.
    int requestsSent() const { return int(lines("[user] UserDetail request")); }
    // The profile requests sent since `before` (a requestsSent()) by what has
    // been posted so far, each waited for until its reply has been applied.
    int userDetailsAfter(int before)
    {
        // Queued messages have to be delivered first, or a request they cause would be missing
        // from the count taken next.
        drainMessages();
        const size_t made = lines("[user] UserDetail request");
        // A reply shows up as one of two log lines, so their sum is held against the number of
        // requests made.
        waitFor([&] { return lines("[user] UserDetail refreshed") + lines("[user] UserDetail id=") >= made; });
        // A logged refresh is not yet an applied one, so this also waits for handledUserFlags() to
        // catch up with the refreshed lines.
        waitFor([&] { return handledUserFlags() >= lines("[user] UserDetail refreshed"); });
        drainMessages();
        return int(made) - before;
    }
    // The watcher id travels in lparam and the direction in p1, 1 to add and 0 to remove. The
    // queue is drained before returning, so a caller can check the poll state on its next line.
    void watch(uint64_t id, bool add)
    {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_lparam(id);
        body->set_p1(add ? 1 : 0);
        IZRMessageDispatch::postAsync(kZRMsg_StatementWatch, body);
        drainMessages();
    }
    void pageClosed(const std::string &url, const std::string &key)
    {
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exparam(url);
        body->set_exdata(key);
        IZRMessageDispatch::postAsync(kZRMsg_PhonePageClosed, body);
        drainMessages();
    }
    // Built from the session at the moment of the call, so it has to be called after login.
    std::string rightKey() const
    {
        const ZRServerConfig &c = ZRServerConfig::instance();
        return ZRStatementPage::openKey(session().uin, session().session, c.envKey(), c.h5BaseUrl());
    }

    CZRBizDataModule *m = nullptr;
};

TEST_F(UserDetailRefresh, ForegroundRefreshesFromFiveMinutesAfterTheLastRequest)
{
    loginReady(kOpened, centre.profileOf(kOpened));
    const int before = requestsSent();
    // One millisecond short of 300 s sends nothing and so leaves the time of the last request
    // alone. The next event then lands exactly on the limit, which already counts as reached.
    foregroundAfter(300s - 1ms);
    EXPECT_EQ(userDetailsAfter(before), 0);
    foregroundAfter(300s);
    EXPECT_EQ(userDetailsAfter(before), 1);
    EXPECT_TRUE(log.contains("[user] UserDetail request"));

    // Without any request since the last reset: at once, whatever the clock.
    manager().reset();
    ASSERT_FALSE(manager().lastFetchStartedAt().has_value());
    const int afterReset = requestsSent();
    // Drops the fixed clock that foregroundAfter() left behind.
    m->setSteadyClock({});
    IZRMessageDispatch::postAsync(kZRMsg_AppForeground, nullptr);
    drainMessages();
    EXPECT_EQ(userDetailsAfter(afterReset), 1);
}

TEST_F(UserDetailRefresh, ForegroundWhileARefreshIsInFlightOrBeforeStartUpDoesNothing)
{
    loginWithProfile(kOpened, centre.profileOf(kOpened));
    foregroundAfter(301s); // no start-up yet
    EXPECT_EQ(userDetailsAfter(requestsSent()), 0);

    CZRPluginCenter::notifyLogin();
    ASSERT_TRUE(waitFor([&] { return count(kZRMsg_LoginReady) == 1; }));
    // The delayed reply keeps the next request open long enough for a second foreground event to
    // arrive during it.
    centre.failProfileCall("UserDetail", delayed(800));
    const int before = requestsSent();
    foregroundAfter(301s);
    ASSERT_EQ(requestsSent(), before + 1);
    // The age is measured from the request now travelling, so 900 s is far past the five minutes
    // and only the open request can hold this event back.
    foregroundAfter(900s); // the first refresh still travels
    EXPECT_EQ(userDetailsAfter(before), 1);
    // Once it is back, the next foreground may refresh again.
    const int back = requestsSent();
    foregroundAfter(301s);
    EXPECT_EQ(userDetailsAfter(back), 1);
}

TEST_F(UserDetailRefresh, ALoginWithoutLogoutIsNotHeldUpByTheFormerLoginsRefresh)
{
    loginReady(kOpened, centre.profileOf(kOpened));
    centre.failProfileCall("UserDetail", delayed(800));
    const int before = requestsSent();
    foregroundAfter(301s);
    ASSERT_EQ(requestsSent(), before + 1);

    // The session ends and another begins while that refresh travels, with no
    // logout for the module in between: the refresh's answer is nobody's now.
    bool out = false;
    // Ends the session through the login manager alone. CZRPluginCenter::notifyLogout() is not
    // called, so the module hears of the change only through notifyLogin() below.
    ZRLoginManager::instance().doLogoutLocal([&](const ZRLoginResponse &) { out = true; });
    ASSERT_TRUE(waitFor([&] { return out; }));
    loginOpened();
    CZRPluginCenter::notifyLogin();
    ASSERT_TRUE(waitFor([&] { return count(kZRMsg_LoginReady) == 1; }));
    const int again = requestsSent();
    foregroundAfter(301s);
    EXPECT_EQ(userDetailsAfter(again), 1);
}

TEST_F(UserDetailRefresh, StatementPageCloseDuringAProfileRequestAsksAgainAfterIt)
{
    // Type 5 with tag 0 is the pending state; the tag 1 set further down stands for the signed
    // one.
    loginReady(kOpened, profileWith([](QJsonObject &p) { setUs(p, 5, 0); }));
    ASSERT_TRUE(ZRStatementPage::statementPending(manager().userInfo()));
    centre.failProfileCall("UserDetail", delayed(800));
    const int before = requestsSent();
    foregroundAfter(301s);
    ASSERT_EQ(requestsSent(), before + 1);

    // The statement is signed and its page closed while that request travels:
    // its answer may predate the signature, so another request follows it.
    centre.setProfile(kOpened, profileWith([](QJsonObject &p) { setUs(p, 5, 1); }));
    pageClosed(ZRServerConfig::instance().h5BaseUrl() + "/pages/agreement.html#/usStockMarket", rightKey());
    // Closing the page sends nothing at once while a request is open. The follow-up is the second
    // request the next line waits for.
    EXPECT_EQ(requestsSent(), before + 1);
    ASSERT_TRUE(waitFor([&] { return requestsSent() == before + 2; }));
    ASSERT_TRUE(waitFor([&] { return !ZRStatementPage::statementPending(manager().userInfo()); }));
    EXPECT_EQ(userDetailsAfter(before), 2);
}

TEST_F(UserDetailRefresh, StatementPageCloseRefreshesOnlyForTheRightPageAndKey)
{
    loginReady(kOpened, centre.profileOf(kOpened));
    const std::string h5 = ZRServerConfig::instance().h5BaseUrl();
    const std::string key = rightKey();
    // These two keys differ from the right one in a single ingredient each, the session or the
    // environment, so a refusal can be put down to that ingredient.
    const std::string otherSession =
        ZRStatementPage::openKey(session().uin, session().session + "x", ZRServerConfig::instance().envKey(), h5);
    const std::string otherEnv = ZRStatementPage::openKey(session().uin, session().session, "prd", h5);
    struct Case
    {
        std::string url;
        std::string key;
        bool refreshes;
    };
    const QUrl base(QString::fromStdString(h5));
    // Swaps https and http but keeps host and port, so that row is refused for its scheme and not
    // for its host.
    const std::string otherScheme =
        (base.scheme() == QLatin1String("https") ? "http://" : "https://") + base.authority().toStdString();
    // Query parameters, a missing host and percent-encoding (%61 is the letter a) do not stop a
    // match; another route, path, host or scheme does. In the last three rows the address is right
    // and only the key is wrong.
    const Case cases[] = {
        {h5 + "/pages/agreement.html#/usStockMarket?from=trade&lang=zhCn", key, true},
        {h5 + "/pages/agreement.html#/usStockMarket", key, true},
        {"/pages/agreement.html#/usStockMarket", key, true},
        {h5 + "/pages/%61greement.html#/usStockMarket", key, true},
        {h5 + "/pages/agreement.html#/hkStockMarket", key, false},
        {h5 + "/pages/agreement.html", key, false},
        {h5 + "/pages/other.html#/usStockMarket", key, false},
        {"https://pages.example.test/pages/agreement.html#/usStockMarket", key, false},
        {otherScheme + "/pages/agreement.html#/usStockMarket", key, false},
        {h5 + "/pages/agreement.html#/usStockMarket", otherSession, false},
        {h5 + "/pages/agreement.html#/usStockMarket", otherEnv, false},
        {h5 + "/pages/agreement.html#/usStockMarket", "", false},
    };
    // No clock is moved here. The accepted rows follow each other directly and each still expects
    // a request, so a page close is not bound to the five-minute wait of the foreground event.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url + " key=" + c.key.substr(0, 8));
        const int before = requestsSent();
        pageClosed(c.url, c.key);
        EXPECT_EQ(userDetailsAfter(before), c.refreshes ? 1 : 0);
    }
    // Without the URL or the key: nothing.
    const int before = requestsSent();
    // First a body with the right key but no address, then no body at all; neither may lead to a
    // request.
    auto onlyKey = std::make_shared<ZRMessageBody>();
    onlyKey->set_exdata(key);
    IZRMessageDispatch::postAsync(kZRMsg_PhonePageClosed, onlyKey);
    IZRMessageDispatch::postAsync(kZRMsg_PhonePageClosed, nullptr);
    EXPECT_EQ(userDetailsAfter(before), 0);
}

TEST_F(UserDetailRefresh, StatementWatchersPollOnlyWhileTheStatementIsPending)
{
    loginReady(kOpened, profileWith([](QJsonObject &p) { setUs(p, 5, 0); }));
    EXPECT_FALSE(m->isStatementPollRunning());
    watch(1, true);
    EXPECT_TRUE(m->isStatementPollRunning());
    EXPECT_TRUE(log.contains("[user-refresh] statement poll started, watchers=1"));
    watch(2, true);
    // Adding the same id twice counts once: after watcher 1 has gone, the single removal of 2
    // further down is enough to stop the poll.
    watch(2, true);
    watch(1, false);
    EXPECT_TRUE(m->isStatementPollRunning());

    // One poll tick: a profile request about five seconds later.
    const int before = int(calls("UserDetail").size());
    // The poll runs in real time here, hence the long limit on this wait.
    ASSERT_TRUE(waitFor([&] { return calls("UserDetail").size() > before; }, 30000));
    // Lets the polled reply be handled, so that it is not still in progress when the last watcher
    // leaves.
    ASSERT_TRUE(waitFor([&] { return handledUserFlags() >= lines("[user] UserDetail refreshed"); }));

    watch(2, false);
    EXPECT_FALSE(m->isStatementPollRunning());
    EXPECT_TRUE(log.contains("[user-refresh] statement poll stopped"));
    watch(7, false); // not a watcher: nothing changes
    EXPECT_FALSE(m->isStatementPollRunning());

    // A body without a watcher id is ignored.
    IZRMessageDispatch::postAsync(kZRMsg_StatementWatch, std::make_shared<ZRMessageBody>());
    drainMessages();
    EXPECT_FALSE(m->isStatementPollRunning());

    // Logout forgets the watchers and stops the poll.
    watch(3, true);
    EXPECT_TRUE(m->isStatementPollRunning());
    CZRPluginCenter::notifyLogout();
    // No drain comes before this check: the poll has to be stopped by the time notifyLogout()
    // returns, not by a later message.
    EXPECT_FALSE(m->isStatementPollRunning());
}

TEST_F(UserDetailRefresh, AWatcherWaitsUntilARefreshMakesTheStatementPending)
{
    // Type 3 with tag 0 has no statement pending, so the watcher is kept but no poll starts.
    loginReady(kOpened, profileWith([](QJsonObject &p) { setUs(p, 3, 0); }));
    watch(9, true);
    EXPECT_FALSE(m->isStatementPollRunning());

    centre.setProfile(kOpened, profileWith([](QJsonObject &p) { setUs(p, 5, 0); }));
    foregroundAfter(300s);
    ASSERT_TRUE(waitFor([&] { return m->isStatementPollRunning(); }));
    // The new profile changed the JSON: message 21 with no body.
    ASSERT_TRUE(waitFor([&] { return count(kZRMsg_UserDetailRefreshed) >= 1; }));
    // The token is the same, but the effective US level goes from 3 (type 3) to 4 (type 5 with tag
    // 0), so a reconnect is due.
    EXPECT_TRUE(log.contains("[user-refresh] applied token_changed=false reconnect=true"));
}

TEST_F(UserDetailRefresh, RefreshedProfilesDecideTokenReconnectAndMessage21)
{
    struct Case
    {
        const char *name;
        int usBefore;
        int tagBefore;
        int usAfter;
        int tagAfter;
        const char *tokenAfter;
        bool reconnect;
        bool tokenChanged;
    };
    // The first three rows keep the token of the login, so only the levels decide. Type 5 counts
    // as level 5 with tag 1 and as 4 with tag 0, which is a change; for type 3 the tag makes no
    // difference. Message 21 is expected in that second row too, because the profile differs even
    // though neither flag is set.
    const Case cases[] = {
        {"effective level 5 to 4", 5, 1, 5, 0, "qt-100000107", true, false},
        {"type 3 tag 1 to 0", 3, 1, 3, 0, "qt-100000107", false, false},
        {"type 5 to 4", 5, 1, 4, 1, "qt-100000107", true, false},
        {"token only", 2, 1, 2, 1, "qt-new", false, true},
        {"token to none", 2, 1, 2, 1, " none ", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject before = profileWith([&](QJsonObject &p) { setUs(p, c.usBefore, c.tagBefore); });
        loginReady(kOpened, before);
        // Set after the login, so that the new values arrive through the refresh and not with the
        // login itself.
        centre.setProfile(kOpened, profileWith([&](QJsonObject &p) {
            setUs(p, c.usAfter, c.tagAfter);
            QJsonObject permission = p.value("permission").toObject();
            permission.insert("token", c.tokenAfter);
            p.insert("permission", permission);
        }));
        // Forgets the messages posted so far, so that the count of exactly 1 below belongs to this
        // row's refresh.
        posted.clear();
        // The channel's first handshake has to be in before the baseline is taken, or it would
        // pass for a reconnect.
        ASSERT_TRUE(waitFor([&] { return !ws.handshakes().isEmpty(); }));
        const qsizetype handshakes = ws.handshakes().size();
        foregroundAfter(300s);
        ASSERT_TRUE(waitFor([&] { return count(kZRMsg_UserDetailRefreshed) == 1; }));
        const std::string expected = std::string("[user-refresh] applied token_changed=")
            + (c.tokenChanged ? "true" : "false") + " reconnect=" + (c.reconnect ? "true" : "false");
        EXPECT_TRUE(log.contains(expected)) << expected;
        const std::string session3 = zrNormalizeSession3(c.tokenAfter);
        EXPECT_EQ(session().session3, session3);
        // A new token gives the quote service new headers; changed levels reopen its channel.
        const QString xSession = quoteService()->requestHeaders().value(QStringLiteral("X-session"));
        // Two truth values are compared: a token that is not empty after normalising must end the
        // header, and an empty one must not leave a bare session3 entry there.
        EXPECT_EQ(xSession.endsWith(QStringLiteral(";session3=") + QString::fromStdString(session3)),
                  !session3.empty()) << xSession.toStdString();
        if (c.reconnect)
            EXPECT_TRUE(waitFor([&] { return ws.handshakes().size() > handshakes; }));
        else
            EXPECT_EQ(ws.handshakes().size(), handshakes);
        // The next row starts from a new login, so the module is told of the logout and the
        // session is ended. The wait matters for the callback as well, since it writes to a
        // variable of this loop round.
        CZRPluginCenter::notifyLogout();
        bool out = false;
        ZRLoginManager::instance().doLogoutLocal([&](const ZRLoginResponse &) { out = true; });
        ASSERT_TRUE(waitFor([&] { return out; }));
        centre.setProfile(kOpened, centre.profileOf(kOpened));
    }
}

TEST_F(UserDetailRefresh, AnUnchangedProfilePostsNothing)
{
    loginReady(kOpened, centre.profileOf(kOpened));
    const int before = requestsSent();
    foregroundAfter(300s);
    EXPECT_EQ(userDetailsAfter(before), 1);
    // Gives a posted message the chance to arrive; without the drain a count of zero could merely
    // be too early.
    drainMessages();
    EXPECT_EQ(count(kZRMsg_UserDetailRefreshed), 0u);
}

TEST(StatementPage, OpenKeyIsTheDigestOfTheLoginAndEnvironment)
{
    // A zero uin or an empty session gives an empty key instead of a digest over incomplete parts.
    EXPECT_EQ(ZRStatementPage::openKey(0, "s", "sit", "https://h5"), "");
    EXPECT_EQ(ZRStatementPage::openKey(7, "", "sit", "https://h5"), "");
    // SHA-256 of "7|s|sit|https://h5".
    const std::string key = ZRStatementPage::openKey(7, "s", "sit", "https://h5");
    EXPECT_EQ(key, QCryptographicHash::hash("7|s|sit|https://h5", QCryptographicHash::Sha256).toHex().toStdString());
    // SHA-256 has 32 bytes, written as two hex digits each.
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key, QString::fromStdString(key).toLower().toStdString());
}

TEST(StatementPage, PendingAndEffectiveLevel)
{
    struct Case
    {
        int us;
        std::optional<int> tag;
        bool pending;
        int level;
    };
    // In these rows tag 0 is pending for types 5 and 8 and lowers the level to 4. A missing tag is
    // not the same as 0: type 5 without one stays at 5. Types 3 and 4 keep their own level even
    // with tag 0.
    for (const Case &c : {Case{5, 0, true, 4}, Case{8, 0, true, 4}, Case{5, 1, false, 5}, Case{5, std::nullopt, false, 5},
                          Case{3, 0, false, 3}, Case{4, 0, false, 4}}) {
        ZRUserInfo info;
        info.us.type = c.us;
        info.quotationTag = c.tag;
        EXPECT_EQ(ZRStatementPage::statementPending(info), c.pending) << c.us;
        EXPECT_EQ(ZRStatementPage::effectiveUsLevel(info), c.level) << c.us;
    }
    ZRUserInfo a, b;
    EXPECT_FALSE(ZRStatementPage::quoteLevelsChanged(a, b));
    // Two default infos count as equal; a difference in usOp alone is enough for a change, with
    // us.type untouched.
    b.usOp.type = 1;
    EXPECT_TRUE(ZRStatementPage::quoteLevelsChanged(a, b));
}

} // namespace
