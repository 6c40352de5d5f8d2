/*
 * Writes a named demo profile into the test user centre for the opened user, logs that user in and
 * checks what the user manager makes of the profile it fetches. The profile has to be in place
 * before the login, because the manager is asked for the user detail just once per test. The last
 * test stays on the centre's side and compares the stored profile before and after names that are
 * refused.
 */
#include "UserTestEnv.h"

#include "platform/UserCentre/ZRTestBulletinDemo.h"

namespace {

class BulletinDemoProfiles : public UserTestEnv
{
protected:
    // Logged in as the opened user with the platform's demo profile applied.
    const ZRUserInfo &loggedInWith(const char *bulletin)
    {
        // The checks in this helper are EXPECT, since the ASSERT macros of gtest return without a
        // value and cannot be used in a function that returns one.
        EXPECT_TRUE(zrApplyBulletinDemo(centre, kOpened, QLatin1String(bulletin)));
        loginOpened();
        UserAnswers a;
        manager().ensureUserDetail(a.callback());
        EXPECT_TRUE(waitFor([&] { return a.any(); }));
        return manager().userInfo();
    }
};

} // namespace

TEST_F(BulletinDemoProfiles, W8NeedsTheFormThroughTheFirstAccount)
{
    const ZRUserInfo &info = loggedInWith("w8");
    EXPECT_TRUE(manager().needW8Sign());
    EXPECT_EQ(info.quotationTag, 1);
}

TEST_F(BulletinDemoProfiles, HkIsTheUpgradableHongKongLevel)
{
    const ZRUserInfo &info = loggedInWith("hk");
    EXPECT_EQ(info.hk.type, 1);
    EXPECT_FALSE(manager().needW8Sign());
}

TEST_F(BulletinDemoProfiles, UsIsLevelFiveWithTheStatementPending)
{
    const ZRUserInfo &info = loggedInWith("us");
    EXPECT_EQ(info.us.type, 5);
    EXPECT_EQ(info.quotationTag, 0);
    EXPECT_FALSE(manager().needW8Sign());
}

TEST_F(BulletinDemoProfiles, OtherNamesChangeNothing)
{
    const QJsonObject before = centre.profileOf(kOpened);
    // Names are matched exactly: "W8" fails by its case and "hk " by its trailing blank.
    for (const char *name : {"", "W8", "cn", "hk "})
        EXPECT_FALSE(zrApplyBulletinDemo(centre, kOpened, QLatin1String(name))) << name;
    EXPECT_EQ(centre.profileOf(kOpened), before);
}
