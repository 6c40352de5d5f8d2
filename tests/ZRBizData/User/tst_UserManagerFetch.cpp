/*
 * Drives the user manager against the local test server and checks how a profile is fetched,
 * shared between callers, retried, refused and replaced. A "UserDetail" request belongs to the
 * session, uin and server it was sent for; if one of them no longer fits when the reply arrives,
 * the waiting callers learn that the context changed and the profile is left alone. An applied
 * profile is followed by a "UserFlag" request that supplies the upstream. Faults are set on the
 * centre before the call they should hit, and the tests then count requests, log lines and posted
 * messages.
 */
#include "UserTestEnv.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class UserDetailFetch : public UserTestEnv
{
};

using Fault = ZRTestUserCentre::Fault;

} // namespace

TEST_F(UserDetailFetch, TwoEnsureCallsShareOneRequest)
{
    loginAlice();
    const uint64_t revision = manager().profileRevision();
    UserAnswers first, second;
    manager().ensureUserDetail(first.callback());
    // The second call comes before the first has been answered, so it joins the waiting request
    // instead of sending one.
    manager().ensureUserDetail(second.callback());
    ASSERT_TRUE(waitFor([&] { return first.any() && second.any(); }));
    EXPECT_TRUE(first.last().ok) << first.last().message;
    EXPECT_TRUE(second.last().ok) << second.last().message;
    // Sharing a request must not lead to a caller being answered twice.
    EXPECT_EQ(first.answers.size(), 1u);
    EXPECT_EQ(second.answers.size(), 1u);

    const auto details = calls("UserDetail");
    ASSERT_EQ(details.size(), 1);
    EXPECT_TRUE(details[0].signValid);
    // 36 characters with four hyphens and no braces is the plain text form of a UUID.
    EXPECT_EQ(details[0].requestId.size(), 36);
    EXPECT_FALSE(details[0].requestId.contains('{'));
    EXPECT_EQ(QByteArray(details[0].requestId).count('-'), 4);

    EXPECT_TRUE(manager().matchesCurrentSession());
    EXPECT_EQ(manager().userInfo().uin, kAlice);
    EXPECT_EQ(manager().userInfo().nickName, "alice");
    EXPECT_FALSE(manager().userDetailJson().empty());
    EXPECT_FALSE(manager().lastFailure().has_value());
    EXPECT_TRUE(manager().lastFetchStartedAt().has_value());
    // Applying the first profile raises the revision by exactly one, even with two callers
    // waiting.
    EXPECT_EQ(manager().profileRevision(), revision + 1);

    // Once the profile is there, ensure answers at once without a request.
    UserAnswers third;
    manager().ensureUserDetail(third.callback());
    // There is no wait before this check, so the answer has to come inside the call.
    ASSERT_TRUE(third.any());
    EXPECT_TRUE(third.last().ok);
    settle();
    // Checked after settling, so a request sent behind the immediate answer would be counted.
    EXPECT_EQ(calls("UserDetail").size(), 1);
}

TEST_F(UserDetailFetch, RequestIsAGetOfTheUserCentreMethod)
{
    loginAlice();
    UserAnswers a;
    manager().ensureUserDetail(a.callback());
    ASSERT_TRUE(waitFor([&] { return a.any(); }));
    const auto sent = server.requests();
    // The server also receives other calls of the login, so the request is looked up by its path.
    const auto it = std::find_if(sent.begin(), sent.end(), [](const ZRTestHttpRequest &r) {
        return r.path == "/uc/v1/UserDetail";
    });
    // The iterator is dereferenced below, which is valid only if the request was found.
    ASSERT_NE(it, sent.end());
    EXPECT_EQ(it->method, "GET");
    EXPECT_TRUE(it->body.isEmpty());
    EXPECT_EQ(it->header("X-request-id").size(), 36);
    EXPECT_EQ(it->header("X-uin"), QByteArray::number(kAlice));
}

TEST_F(UserDetailFetch, InvalidRepliesAreTriedThreeTimesThenFail)
{
    loginAlice();
    // As many faults as there are attempts, so the last attempt fails too and its error reaches
    // the caller.
    centre.failProfileCall("UserDetail", fault(Fault::InvalidJson), 3);
    UserAnswers a;
    manager().ensureUserDetail(a.callback());
    // The waits between the attempts alone take 3 seconds, hence the longer limit.
    ASSERT_TRUE(waitFor([&] { return a.any(); }, 30000));
    EXPECT_FALSE(a.last().ok);
    EXPECT_EQ(a.last().message, "invalid UserDetail JSON");
    EXPECT_EQ(a.answers.size(), 1u);

    const auto details = calls("UserDetail");
    ASSERT_EQ(details.size(), 3);
    // Each retry waits 1500 ms after the failed reply.
    EXPECT_GE(details[1].receivedAtMs - details[0].receivedAtMs, 1450);
    // The bound is 50 ms below the wait, which leaves room for inexact timers.
    EXPECT_GE(details[2].receivedAtMs - details[1].receivedAtMs, 1450);
    // Three attempts mean two retries; the last failure must not announce another.
    EXPECT_EQ(lines("retry after attempt="), 2u);
    ASSERT_TRUE(manager().lastFailure().has_value());
    EXPECT_EQ(manager().lastFailure()->message, "invalid UserDetail JSON");
    EXPECT_FALSE(manager().matchesCurrentSession());
    EXPECT_EQ(manager().userInfo().uin, 0);
    // The flag is asked for after a profile has been applied, and here none was.
    EXPECT_TRUE(calls("UserFlag").isEmpty());
}

TEST_F(UserDetailFetch, RefreshStopsAfterOneAttempt)
{
    loginAlice();
    // More faults are set than a refresh uses, so a retry would run into the next one and show up
    // as a second call.
    centre.failProfileCall("UserDetail", fault(Fault::InvalidJson), 3);
    UserAnswers a;
    manager().refreshUserDetail(a.callback());
    ASSERT_TRUE(waitFor([&] { return a.any(); }));
    EXPECT_EQ(a.last().message, "invalid UserDetail JSON");
    EXPECT_EQ(calls("UserDetail").size(), 1);
    EXPECT_EQ(lines("retry after attempt="), 0u);
}

TEST_F(UserDetailFetch, ReplyThatDidNotDecryptFailsAtOnce)
{
    loginAlice();
    // The fault is set for three calls although one is expected. Even ensure, which retries
    // invalid JSON, gives up at once on a reply that was not decrypted.
    centre.failProfileCall("UserDetail", fault(Fault::Undecryptable), 3);
    UserAnswers a;
    manager().ensureUserDetail(a.callback());
    ASSERT_TRUE(waitFor([&] { return a.any(); }));
    EXPECT_FALSE(a.last().ok);
    EXPECT_EQ(a.last().message, "response not decrypted");
    EXPECT_EQ(calls("UserDetail").size(), 1);
    ASSERT_TRUE(manager().lastFailure().has_value());
    EXPECT_EQ(manager().lastFailure()->message, "response not decrypted");
}

TEST_F(UserDetailFetch, ServerErrorEndsAtOnceAndIsKept)
{
    loginAlice();
    // The first case has a code in both places and keeps the body's 100123 over the header's
    // 100900. The second has none in the body and takes 100777 from the header. The third has no
    // message, so the caller gets the general text.
    const struct
    {
        const char *error;
        QByteArray retcode;
        const char *answer;
        int64_t code;
        const char *tips;
    } cases[] = {
        {R"({"code":100123,"message":"account frozen","data":{"tips":"call us"}})", "100900", "account frozen",
         100123, "call us"},
        {R"({"message":"try later"})", "100777", "try later", 100777, ""},
        {R"({"code":3})", {}, "UserDetail server error", 3, ""},
    };
    // The recorded calls add up over the cases. One more per case shows both that the error was
    // not retried and that an earlier failure does not keep ensure from asking again.
    int expectedCalls = 0;
    for (const auto &c : cases) {
        Fault f = fault(Fault::ErrorObject);
        f.error = json(c.error);
        f.retcode = c.retcode;
        centre.failProfileCall("UserDetail", f);
        UserAnswers a;
        manager().ensureUserDetail(a.callback());
        ASSERT_TRUE(waitFor([&] { return a.any(); })) << c.error;
        EXPECT_FALSE(a.last().ok);
        EXPECT_EQ(a.last().message, c.answer) << c.error;
        EXPECT_EQ(calls("UserDetail").size(), ++expectedCalls) << c.error; // no retry
        ASSERT_TRUE(manager().lastFailure().has_value());
        EXPECT_EQ(manager().lastFailure()->code, c.code) << c.error;
        // The kept failure has the same text as the caller's answer, even where that text is the
        // general one.
        EXPECT_EQ(manager().lastFailure()->message, c.answer) << c.error;
        EXPECT_EQ(manager().lastFailure()->tips, c.tips) << c.error;
    }
}

TEST_F(UserDetailFetch, ContextChangeWhilePendingAnswersContextChanged)
{
    const std::function<void()> changes[] = {
        [] {
            ZRLoginResultData s = ZRSessionManager::instance().currentSession();
            // The uin stays the same; a different session text is enough to make the reply
            // foreign.
            s.session = "sess-elsewhere";
            ZRSessionManager::instance().saveSession(s);
        },
        [] { ZRServerConfig::instance().setEnv(uat); },
    };
    for (const auto &change : changes) {
        loginAlice();
        // The delay keeps the request under way while the session or the server is changed below.
        centre.failProfileCall("UserDetail", delayed(300));
        UserAnswers a, b;
        manager().ensureUserDetail(a.callback());
        manager().ensureUserDetail(b.callback());
        change();
        ASSERT_TRUE(waitFor([&] { return a.any() && b.any(); }));
        EXPECT_FALSE(a.last().ok);
        EXPECT_EQ(a.last().message, "UserDetail context changed");
        // Callers that joined the request get the same answer as the one that started it.
        EXPECT_EQ(b.last().message, "UserDetail context changed");
        EXPECT_FALSE(manager().matchesCurrentSession());
        EXPECT_EQ(manager().userInfo().uin, 0);
        // A changed context is no failure of the server, so nothing is kept as the last failure.
        EXPECT_FALSE(manager().lastFailure().has_value());
        EXPECT_TRUE(calls("UserFlag").isEmpty());

        // Back where the request came from: the profile was not applied.
        ZRLoginManager::instance().doLogoutLocal({});
        pointAt(server);
        manager().reset();
    }
}

TEST_F(UserDetailFetch, ProfileAppliedThenHiddenAfterASessionChange)
{
    loginAlice();
    UserAnswers a;
    manager().ensureUserDetail(a.callback());
    ASSERT_TRUE(waitFor([&] { return a.any(); }));
    ASSERT_TRUE(manager().matchesCurrentSession());
    // The profile was applied before this change and nobody resets the manager. The getters answer
    // empty because they compare the profile's session with the current one when asked.
    ZRLoginResultData s = ZRSessionManager::instance().currentSession();
    s.session = "sess-elsewhere";
    ZRSessionManager::instance().saveSession(s);
    EXPECT_FALSE(manager().matchesCurrentSession());
    EXPECT_EQ(manager().userInfo().uin, 0);
    EXPECT_TRUE(manager().userDetailJson().empty());
}

TEST_F(UserDetailFetch, ProfileOfAnotherUinIsRefusedWithoutRetry)
{
    // The profile passes the parser, since its uin is positive; it is refused because the uin is
    // not that of the logged-in user.
    centre.setProfile(kAlice, json(R"({"uin":424242,"clientStatus":31})"));
    loginAlice();
    const uint64_t revision = manager().profileRevision();
    UserAnswers a;
    manager().ensureUserDetail(a.callback());
    ASSERT_TRUE(waitFor([&] { return a.any(); }));
    EXPECT_FALSE(a.last().ok);
    EXPECT_EQ(a.last().message, "UserDetail context changed");
    EXPECT_EQ(calls("UserDetail").size(), 1);
    EXPECT_FALSE(manager().lastFailure().has_value());
    EXPECT_EQ(manager().userInfo().uin, 0);
    // A refused profile must not look like a change to those who watch the revision.
    EXPECT_EQ(manager().profileRevision(), revision);
}

TEST_F(UserDetailFetch, ResetAnswersEveryWaiterAndTheLateReplyChangesNothing)
{
    loginAlice();
    // The reply has to be outstanding when reset is called, so that it arrives at a manager that
    // has given it up.
    centre.failProfileCall("UserDetail", delayed(300));
    UserAnswers a;
    manager().ensureUserDetail(a.callback());
    manager().reset();
    ASSERT_TRUE(a.any()); // answered inside reset
    EXPECT_FALSE(a.last().ok);
    EXPECT_EQ(a.last().message, "UserDetail context changed");

    // Waits for the log line of the dropped reply. Without it the checks below could run before
    // the reply is in and would prove nothing.
    ASSERT_TRUE(waitFor([&] { return lines("dropped: context changed") == 1; }));
    drainMessages();
    // The caller was answered by the reset, and the late reply must not answer it again.
    EXPECT_EQ(a.answers.size(), 1u);
    EXPECT_FALSE(manager().matchesCurrentSession());
    EXPECT_EQ(manager().userInfo().uin, 0);
    EXPECT_TRUE(calls("UserFlag").isEmpty());
    EXPECT_EQ(count(kZRMsg_ClientSettingChanged), 1u); // only the defaults of the reset
    EXPECT_EQ(count(kZRMsg_UserDetailRefreshed), 0u);
}

TEST_F(UserDetailFetch, ARefreshAfterThePendingOneGetsARequestOfItsOwn)
{
    loginAlice();
    // Nothing under way: it is a plain refresh.
    UserAnswers alone;
    manager().refreshUserDetailAfterPending(alone.callback());
    ASSERT_TRUE(waitFor([&] { return alone.any(); }));
    EXPECT_TRUE(alone.last().ok) << alone.last().message;
    EXPECT_EQ(calls("UserDetail").size(), 1);
    settle();

    // Asked while a request travels: a plain refresh shares it, these two get one more after it.
    centre.failProfileCall("UserDetail", delayed(300));
    // The order of the calls matters: the first has to be under way before the others ask. Four
    // callers then need two requests, one for pending and joined and one for after and alsoAfter.
    UserAnswers pending, joined, after, alsoAfter;
    manager().refreshUserDetail(pending.callback());
    manager().refreshUserDetail(joined.callback());
    manager().refreshUserDetailAfterPending(after.callback());
    manager().refreshUserDetailAfterPending(alsoAfter.callback());
    ASSERT_TRUE(waitFor([&] { return pending.any() && joined.any(); }));
    // The first reply is in, but it may show a state older than the call of these two, so they are
    // still waiting.
    EXPECT_FALSE(after.any());
    ASSERT_TRUE(waitFor([&] { return after.any() && alsoAfter.any(); }));
    for (const UserAnswers *a : {&pending, &joined, &after, &alsoAfter}) {
        EXPECT_EQ(a->answers.size(), 1u);
        EXPECT_TRUE(a->last().ok) << a->last().message;
    }
    // One from the plain refresh at the start and two from this round.
    EXPECT_EQ(calls("UserDetail").size(), 3);
    settle();

    // A reset while the first travels: the ones after it learn it, and nothing more is sent.
    centre.failProfileCall("UserDetail", delayed(300));
    UserAnswers first, stale;
    manager().refreshUserDetail(first.callback());
    manager().refreshUserDetailAfterPending(stale.callback());
    manager().reset();
    // Answered inside the reset, although its own request had not been sent yet.
    ASSERT_TRUE(stale.any());
    EXPECT_EQ(stale.last().message, "UserDetail context changed");
    // The first's late reply is dropped.
    ASSERT_TRUE(waitFor([&] { return lines("[user] UserDetail id=") == 1; }));
    drainMessages();
    EXPECT_EQ(stale.answers.size(), 1u);
    // One more than before: the request of first. The one queued behind it was given up with the
    // reset.
    EXPECT_EQ(calls("UserDetail").size(), 4);
}

TEST_F(UserDetailFetch, NotLoggedInAnswersAtOnce)
{
    UserAnswers a, b;
    manager().ensureUserDetail(a.callback());
    manager().fetchUserFlag(b.callback());
    // Both calls answer before returning, and the server sees no request at all.
    ASSERT_TRUE(a.any() && b.any());
    EXPECT_EQ(a.last().message, "not logged in");
    EXPECT_EQ(b.last().message, "not logged in");
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UserDetailFetch, UserFlagPostsMessage21OnlyWhenUpstreamChanges)
{
    centre.setUpstream(kAlice, "AL");
    loginAlice();
    UserAnswers a;
    manager().ensureUserDetail(a.callback());
    // The caller is answered when the profile is in, while the flag is fetched after that, so both
    // are waited for.
    ASSERT_TRUE(waitFor([&] { return a.any() && handledUserFlags() == 1; }));
    drainMessages();
    EXPECT_EQ(count(kZRMsg_UserDetailRefreshed), 1u);
    EXPECT_EQ(manager().userInfo().upstream, "AL");

    // The same value again: no message.
    UserAnswers same;
    manager().fetchUserFlag(same.callback());
    ASSERT_TRUE(waitFor([&] { return same.any(); }));
    EXPECT_TRUE(same.last().ok);
    // Messages still queued are delivered before counting, so a second one could not slip by.
    drainMessages();
    EXPECT_EQ(count(kZRMsg_UserDetailRefreshed), 1u);

    // A refresh keeps the flag until "UserFlag" answers again.
    centre.setUpstream(kAlice, "BT");
    UserAnswers refresh;
    manager().refreshUserDetail(refresh.callback());
    ASSERT_TRUE(waitFor([&] { return refresh.any(); }));
    ASSERT_TRUE(refresh.last().ok);
    // The new profile brings no upstream of its own, so the former value is carried over until the
    // flag reply is in. The centre already holds "BT" at this point.
    EXPECT_EQ(manager().userInfo().upstream, "AL");
    ASSERT_TRUE(waitFor([&] { return handledUserFlags() == 3; }));
    drainMessages();
    EXPECT_EQ(manager().userInfo().upstream, "BT");
    // Just the two changes were posted, from nothing to "AL" and from "AL" to "BT"; the equal
    // reply between them was not.
    EXPECT_EQ(count(kZRMsg_UserDetailRefreshed), 2u);
    // One after each of the two "UserDetail" replies and one asked for directly.
    EXPECT_EQ(calls("UserFlag").size(), 3);
}

TEST_F(UserDetailFetch, UserFlagFailuresAndStaleReplies)
{
    loginWithProfile(kAlice, centre.profileOf(kAlice));
    Fault error = fault(Fault::ErrorObject);
    error.error = json(R"({"code":9,"message":"no flag"})");
    // An error from the server, an unreadable body and an undecrypted one end in the same answer;
    // the server's own "no flag" is not passed on.
    for (const Fault &f : {error, fault(Fault::InvalidJson), fault(Fault::Undecryptable)}) {
        centre.failProfileCall("UserFlag", f);
        UserAnswers a;
        manager().fetchUserFlag(a.callback());
        ASSERT_TRUE(waitFor([&] { return a.any(); }));
        EXPECT_FALSE(a.last().ok);
        EXPECT_EQ(a.last().message, "UserFlag fetch failed");
    }

    // A newer "UserDetail" request makes an outstanding "UserFlag" reply stale.
    centre.failProfileCall("UserFlag", delayed(300));
    // The flag request goes out first and is held back for 300 ms, so the refresh starts while it
    // is outstanding. The session has not changed, yet the flag caller gets the answer for a
    // changed context.
    UserAnswers flag, refresh;
    manager().fetchUserFlag(flag.callback());
    manager().refreshUserDetail(refresh.callback());
    ASSERT_TRUE(waitFor([&] { return flag.any() && refresh.any(); }));
    EXPECT_EQ(flag.last().message, "UserDetail context changed");
    EXPECT_TRUE(refresh.last().ok);
}

TEST_F(UserDetailFetch, RefreshCallsTheUserInfoCallbackWithThePreviousProfile)
{
    QJsonObject profile = centre.profileOf(kAlice);
    loginWithProfile(kAlice, profile);
    std::vector<std::pair<int64_t, std::string>> seen;
    // The callback captures the local vector by reference, so it has to be taken out again before
    // this test ends.
    manager().setUserInfoCallback([&](const ZRUserInfo &previous, const std::string &previousJson) {
        seen.push_back({previous.uin, previousJson});
    });
    const std::string before = manager().userDetailJson();
    const uint64_t revision = manager().profileRevision();

    // Same quotation tag: the revision stays; a new one raises it.
    for (int tag : {1, 2}) {
        profile.insert("quotationTag", tag);
        // The hlId differs in each round, 701 and then 702, so a profile is really replaced even
        // where the revision stays.
        profile.insert("hlId", 700 + tag);
        centre.setProfile(kAlice, profile);
        UserAnswers a;
        manager().refreshUserDetail(a.callback());
        ASSERT_TRUE(waitFor([&] { return a.any(); }));
        ASSERT_TRUE(a.last().ok);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, kAlice);
    // The first call hands over the JSON from before the first refresh, not the text that has just
    // arrived.
    EXPECT_EQ(seen[0].second, before);
    EXPECT_EQ(manager().userInfo().hlId, 702);
    // Two profiles were applied but the revision rose once, for the tag that went from 1 to 2.
    EXPECT_EQ(manager().profileRevision(), revision + 1);
    manager().setUserInfoCallback({});
}
