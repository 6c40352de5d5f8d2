/*
 * Gives tests of the user services a logged-in client and two kinds of evidence: UserAnswers keeps
 * what a call's callback reports, and UserTestEnv keeps the messages delivered in the meantime.
 * loginWithProfile runs the whole start: it stores the profile, logs in, asks for the user detail
 * and waits until the follow-up work is over. The test then begins with an empty list of messages.
 * Log lines and a marker message tell when that point is reached.
 */
#pragma once

// A client logged in against the local platform's user centre, with the
// messages of the user services recorded. The user manager is reset after
// every test.
#include "../../ZRBaseBiz/LoginSupport/ZRLoginTestEnv.h"

#include "ZRBizData/User/ZRUserManager.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <vector>

// Collects the answers of one user-service call.
struct UserAnswers
{
    struct Answer
    {
        bool ok;
        std::string message;
    };
    std::vector<Answer> answers;
    // The callback holds a pointer to this object, so the object must stay in place until the
    // answer has arrived.
    ZRUserCallback callback()
    {
        return [this](bool ok, const std::string &message) { answers.push_back({ok, message}); };
    }
    bool any() const { return !answers.empty(); }
    // Needs at least one answer; check any() first, since back() on an empty vector is undefined.
    const Answer &last() const { return answers.back(); }
};

class UserTestEnv : public ZRLoginTestEnv
{
protected:
    static constexpr qint64 kAlice = 100000001;
    static constexpr qint64 kOpened = 100000107; // securities account opened
    // Delivered after everything posted before it: the end of a message check.
    static constexpr ZRMsgId kMarker = 0xFFFF;

    void SetUp() override
    {
        ZRLoginTestEnv::SetUp();
        ZRTestUserCentre::User grace;
        grace.account = "grace";
        grace.uin = kOpened;
        grace.password = "Grace#Pass-2024";
        grace.salt = "9f8e7d6c5b4a3f2e";
        grace.phone = "13800000107";
        grace.clientStatus = 31;
        centre.addUser(grace);
        for (ZRMsgId id : {kZRMsg_UserDetailRefreshed, kZRMsg_W8SignStateChanged, kZRMsg_ClientSettingChanged, kMarker})
            IZRMessageDispatch::bind(
                id,
                [this](ZRMsgId m, std::shared_ptr<ZRMessageBody> body) {
                    // The body is copied, so a later change to the shared one does not alter the
                    // record. A null body, as the marker has, is stored as an empty one.
                    posted.push_back({m, body ? *body : ZRMessageBody()});
                },
                &receiver);
    }
    void TearDown() override
    {
        // The manager is a singleton, so its state would otherwise carry over to the next test.
        manager().reset();
        // The handlers capture this fixture and must be gone before it is destroyed.
        IZRMessageDispatch::unBind(&receiver);
        ZRLoginTestEnv::TearDown();
    }

    static ZRUserManager &manager() { return ZRUserManager::instance(); }

    // A failed ASSERT leaves only this helper; the calling test goes on.
    void loginAlice() { ASSERT_EQ(login("alice@example.com", "Alice#Pass-2024").result, Success); }
    void loginOpened() { ASSERT_EQ(login("grace", "Grace#Pass-2024").result, Success); }

    // Logged in and the profile applied; the messages of the login are forgotten.
    void loginWithProfile(qint64 uin, const QJsonObject &profile)
    {
        // Set before the login, so that a fetch started by the login already finds it.
        centre.setProfile(uin, profile);
        // Any uin other than kOpened logs in Alice, so pass one of the two constants.
        uin == kOpened ? loginOpened() : loginAlice();
        UserAnswers a;
        manager().ensureUserDetail(a.callback());
        ASSERT_TRUE(waitFor([&] { return a.any(); }));
        ASSERT_TRUE(a.last().ok) << a.last().message;
        settle();
    }

    // Every message posted so far has been delivered.
    void drainMessages()
    {
        // Markers of earlier calls may still be in the list, so the wait is for one more than
        // before.
        const size_t before = count(kMarker);
        IZRMessageDispatch::postAsync(kMarker, nullptr);
        ASSERT_TRUE(waitFor([&] { return count(kMarker) > before; }));
    }
    // The "UserFlag" that follows a fetched profile has been handled; then the
    // messages so far are forgotten.
    void settle()
    {
        // Both numbers cover the whole log: after two refreshed profiles, two flags must be
        // handled.
        ASSERT_TRUE(waitFor([&] { return handledUserFlags() >= lines("[user] UserDetail refreshed"); }));
        // Draining comes before clearing, or a message still on its way would land in the emptied
        // list.
        drainMessages();
        posted.clear();
    }
    size_t handledUserFlags() const
    {
        // Failed and dropped flags count as handled too, or settle would wait for them in vain.
        return lines("[user] UserFlag ok") + lines("[user] UserFlag failed") + lines("[user] UserFlag dropped");
    }
    size_t lines(const std::string &fragment) const
    {
        size_t n = 0;
        // A record counts once, however often it contains the fragment.
        for (const auto &r : log.records())
            n += r.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    size_t count(ZRMsgId id) const
    {
        return size_t(std::count_if(posted.begin(), posted.end(), [id](const auto &p) { return p.first == id; }));
    }
    std::vector<ZRMessageBody> bodies(ZRMsgId id) const
    {
        std::vector<ZRMessageBody> out;
        for (const auto &p : posted)
            if (p.first == id)
                out.push_back(p.second);
        return out;
    }

    QList<ZRTestUserCentre::Call> calls(const QByteArray &method) const
    {
        QList<ZRTestUserCentre::Call> out;
        for (const ZRTestUserCentre::Call &c : centre.calls())
            if (c.method == method)
                out.append(c);
        return out;
    }

    static ZRTestUserCentre::Fault fault(ZRTestUserCentre::Fault::Kind kind, int delayMs = 0)
    {
        ZRTestUserCentre::Fault f;
        f.kind = kind;
        f.delayMs = delayMs;
        return f;
    }
    static ZRTestUserCentre::Fault delayed(int delayMs) { return fault(ZRTestUserCentre::Fault::Answer, delayMs); }

    // Text that is not a JSON object gives an empty object, without an error.
    static QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

    ZRTestLogCapture log;
    // Its address is the key under which the handlers are bound and removed.
    QObject receiver;
    std::vector<std::pair<ZRMsgId, ZRMessageBody>> posted;
};
