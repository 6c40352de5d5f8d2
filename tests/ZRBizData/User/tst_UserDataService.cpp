/*
 * Checks the data service as a front for the user manager: what it answers without a profile, with
 * one, and after a logout. Tests log a user in with a prepared profile, read through the service,
 * then log out and reset the manager, so one service object can outlive several sessions. The
 * rules for the current account and the avatar address are run as tables over such logins. A small
 * read-only implementation shows what the interface itself answers to writes.
 */
#include "UserTestEnv.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/User/ZRUserDataService.h"

namespace {

class UserDataService : public UserTestEnv
{
protected:
    // The opened user's profile with that avatar and these account statuses.
    void loginWith(const QString &avatar, const std::vector<int> &statuses = {})
    {
        // Starts from the stored profile, so hlId and the nickname stay as they are. QJsonObject
        // hands out nested objects as copies, which is why "profile" and "clientInfo" are each
        // inserted again after the change.
        QJsonObject profile = centre.profileOf(kOpened);
        QJsonObject about = profile.value("profile").toObject();
        about.insert("avatar", avatar);
        profile.insert("profile", about);
        QJsonObject clientInfo = profile.value("clientInfo").toObject();
        QJsonArray accts;
        // Account ids follow the position: statuses {2, 1} give account 500 with status 2 and
        // account 501 with status 1.
        for (size_t i = 0; i < statuses.size(); ++i)
            accts.append(QJsonObject{{"acctId", qint64(500 + i)}, {"acctStatus", statuses[i]}, {"noNeedW8Sign", true}});
        clientInfo.insert("accts", accts);
        profile.insert("clientInfo", clientInfo);
        loginWithProfile(kOpened, profile);
    }
    void logout()
    {
        // The session ends first, then the manager drops its profile; the loops below rely on this
        // to start each case without the former user's data.
        ZRLoginManager::instance().doLogoutLocal({});
        manager().reset();
    }
};

// An interface implementation that does not write client settings.
class ReadOnlyService : public IZRUserDataService
{
public:
    // The two update calls are not overridden here, so calling them on this class runs the default
    // bodies of the interface.
    const ZRUserInfo &userInfo() const override { return info; }
    int64_t hlId() const override { return 0; }
    std::string nickName() const override { return {}; }
    std::string avatar() const override { return {}; }
    std::string avatarUrl() const override { return {}; }
    bool hasUserInfo() const override { return false; }
    void refreshUserDetail(ZRUserCallback) override {}
    std::string userDetailJson() const override { return {}; }
    std::string upstream() const override { return {}; }
    const ZRUserAccount *currentAccount() const override { return nullptr; }
    bool needW8Sign() const override { return false; }
    void requestW8SignInfo(ZRUserCallback) override {}
    // Backs the reference userInfo() returns, which therefore stays valid as long as the service
    // object.
    ZRUserInfo info;
};

} // namespace

TEST_F(UserDataService, InstanceLivesWithTheService)
{
    // The instance pointer follows the object's lifetime: null before, set by the constructor,
    // null again once the inner scope has destroyed the service.
    EXPECT_EQ(IZRUserDataService::instance(), nullptr);
    {
        ZRUserDataService service;
        EXPECT_EQ(IZRUserDataService::instance(), &service);
    }
    EXPECT_EQ(IZRUserDataService::instance(), nullptr);
}

TEST_F(UserDataService, WithoutAProfileEverythingIsEmpty)
{
    ZRUserDataService service;
    // The calls go through the registered interface pointer, so this covers the registration as
    // well as the answers.
    IZRUserDataService &s = *IZRUserDataService::instance();
    EXPECT_EQ(s.userInfo().uin, 0);
    // An unread profile has 30 here and not 0, so a client status of 30 alone does not prove that
    // a profile was loaded.
    EXPECT_EQ(s.userInfo().clientStatus, 30);
    EXPECT_EQ(s.hlId(), 0);
    EXPECT_TRUE(s.nickName().empty());
    EXPECT_TRUE(s.avatar().empty());
    EXPECT_TRUE(s.avatarUrl().empty());
    EXPECT_TRUE(s.userDetailJson().empty());
    EXPECT_TRUE(s.upstream().empty());
    EXPECT_FALSE(s.hasUserInfo());
    EXPECT_EQ(s.currentAccount(), nullptr);
    EXPECT_FALSE(s.needW8Sign());
    UserAnswers w8;
    s.requestW8SignInfo(w8.callback());
    // There is no wait: without a login the answer comes inside the call itself.
    ASSERT_TRUE(w8.any());
    EXPECT_EQ(w8.last().message, "not logged in");
}

TEST_F(UserDataService, ForwardsTheProfileOfTheCurrentSession)
{
    // The upstream comes from the "UserFlag" reply and not from the profile, so it is set on the
    // centre separately and before the login.
    centre.setUpstream(kOpened, "BT");
    loginWith("avatar-77", {2, 1});
    ZRUserDataService service;
    EXPECT_TRUE(service.hasUserInfo());
    EXPECT_EQ(service.userInfo().uin, kOpened);
    EXPECT_EQ(service.hlId(), centre.profileOf(kOpened).value("hlId").toInteger());
    EXPECT_EQ(service.nickName(), "grace");
    EXPECT_EQ(service.avatar(), "avatar-77");
    EXPECT_EQ(service.upstream(), "BT");
    EXPECT_EQ(service.userDetailJson(), manager().userDetailJson());
    EXPECT_FALSE(service.userDetailJson().empty());

    UserAnswers refresh;
    service.refreshUserDetail(refresh.callback());
    ASSERT_TRUE(waitFor([&] { return refresh.any(); }));
    EXPECT_TRUE(refresh.last().ok);
    // One call belongs to the login, the other to the refresh.
    EXPECT_EQ(calls("UserDetail").size(), 2);

    UserAnswers cost;
    service.updateCostType(2, cost.callback());
    ASSERT_TRUE(waitFor([&] { return cost.any(); }));
    EXPECT_TRUE(cost.last().ok) << cost.last().message;
    // The new setting shows in the profile as soon as the write has answered, without a refresh
    // asked for by the test.
    EXPECT_EQ(service.userInfo().clientSettingValues.costPriceType, 2);
    UserAnswers night;
    service.updateUsSessionPrice(ZRClientSettingRules::Overnight, true, night.callback());
    ASSERT_TRUE(waitFor([&] { return night.any(); }));
    EXPECT_TRUE(night.last().ok) << night.last().message;
    EXPECT_EQ(service.userInfo().clientSettingValues.useNightHoursPrice, true);

    // Another session: nothing of this one shows.
    logout();
    // The service object is still the same one; its answers turn empty because the manager behind
    // it no longer has a profile.
    EXPECT_FALSE(service.hasUserInfo());
    EXPECT_TRUE(service.nickName().empty());
    EXPECT_EQ(service.currentAccount(), nullptr);
}

TEST_F(UserDataService, CurrentAccount)
{
    ZRUserDataService service;
    // The first account with status 1 is the current one, and without such an account the first
    // row is taken: {2, 1} gives 501, {0, 2} falls back to 500. With two accounts of status 1 the
    // earlier one wins, and an empty list gives null.
    const struct
    {
        std::vector<int> statuses;
        int64_t acctId; // 0: none
    } cases[] = {
        {{2, 1}, 501},
        {{0, 2}, 500},
        {{1, 1}, 500},
        {{}, 0},
    };
    for (const auto &c : cases) {
        loginWith("x", c.statuses);
        const ZRUserAccount *account = service.currentAccount();
        // A null account is compared as -1 below, so a missing account fails the check instead of
        // being dereferenced.
        if (c.acctId == 0)
            EXPECT_EQ(account, nullptr);
        else
            EXPECT_EQ(account ? account->acctId : -1, c.acctId);
        logout();
    }
}

TEST_F(UserDataService, AvatarUrl)
{
    ZRUserDataService service;
    const std::string oss = ZRServerConfig::instance().ossImageUrl();
    // With an empty prefix the prefixed and the unchanged addresses would be equal and the table
    // would prove nothing.
    ASSERT_FALSE(oss.empty());
    const struct
    {
        const char *avatar;
        std::string url;
    } cases[] = {
        {"https://img.example.test/a.png", "https://img.example.test/a.png"},
        {"http://img.example.test/a.png", "http://img.example.test/a.png"},
        {"http://", "http://"},
        {"https:/", oss + "https:/"},
        {"HTTPS://IMG.EXAMPLE.TEST/A.PNG", oss + "HTTPS://IMG.EXAMPLE.TEST/A.PNG"},
        {"oss-123", oss + "oss-123"},
        {"", ""},
    };
    for (const auto &c : cases) {
        loginWith(QString::fromUtf8(c.avatar));
        EXPECT_EQ(service.avatarUrl(), c.url) << c.avatar;
        logout();
    }
}

TEST(UserDataServiceInterface, DefaultWritesAnswerUnsupported)
{
    ReadOnlyService service;
    std::vector<std::string> answers;
    // The "ok:" prefix makes a success visible even if it came with the same message.
    service.updateCostType(1, [&](bool ok, const std::string &m) { answers.push_back((ok ? "ok:" : "") + m); });
    service.updateUsSessionPrice(ZRClientSettingRules::PreMarket, true,
                                 [&](bool ok, const std::string &m) { answers.push_back((ok ? "ok:" : "") + m); });
    // Both answers are compared right after the calls, so the defaults have to answer before they
    // return.
    EXPECT_EQ(answers, (std::vector<std::string>{"unsupported", "unsupported"}));
    // Implementing the interface does not register an object as the instance; the constructor of
    // ZRUserDataService does that.
    EXPECT_EQ(IZRUserDataService::instance(), nullptr);
}
