// The fake user service and the fixed token colours of the panel tests.
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <gtest/gtest.h>

namespace {

// Checks the fake user service as the published instance, with a profile that tests edit in place
// through info() and updates that answer at once or on release. It then checks that the fixed
// colours reach the real theme lookups for trend, page and icon tokens. The first test needs no
// other user service alive when it starts.
TEST(FakeUserService, PublishedWhileAliveAndReadsItsProfile)
{
    ASSERT_EQ(IZRUserDataService::instance(), nullptr);
    {
        ZRFakeUserDataService fake;
        EXPECT_EQ(IZRUserDataService::instance(), &fake);
        EXPECT_FALSE(fake.hasUserInfo());
        EXPECT_EQ(fake.currentAccount(), nullptr);
        fake.info().uin = 100009999;
        fake.info().hk.type = 2;
        fake.info().accounts.resize(3);
        // The account with status 1 wins over its position in the list. Once none has it, the
        // first account is current, and with no accounts the result is null.
        fake.info().accounts[2].acctStatus = 1;
        EXPECT_TRUE(fake.hasUserInfo());
        EXPECT_EQ(IZRUserDataService::instance()->userInfo().hk.type, 2);
        EXPECT_EQ(fake.currentAccount(), &fake.info().accounts[2]);
        fake.info().accounts[2].acctStatus = 0;
        EXPECT_EQ(fake.currentAccount(), &fake.info().accounts[0]);
    }
    EXPECT_EQ(IZRUserDataService::instance(), nullptr);
}

TEST(FakeUserService, RequestsAreRecordedAndAnsweredNowOrOnRelease)
{
    ZRFakeUserDataService fake;
    // A start value that neither outcome produces, so a callback that never ran would show.
    std::string message = "unset";
    fake.updateCostType(2, [&](bool ok, const std::string &m) { message = ok ? "ok" : m; });
    EXPECT_EQ(message, "ok");
    EXPECT_EQ(fake.info().clientSettingValues.costPriceType, 2);

    fake.requests().hold();
    fake.setFailureText("not logged in");
    fake.updateUsSessionPrice(ZRClientSettingRules::Overnight, true,
                              [&](bool ok, const std::string &m) { message = ok ? "ok" : m; });
    // Still the text of the first update, since the held one has not answered yet.
    EXPECT_EQ(message, "ok");
    ASSERT_EQ(fake.requests().pendingIds().size(), 1);
    // Releasing with false hands the failure text to the callback and leaves the profile
    // unchanged.
    EXPECT_TRUE(fake.requests().release(fake.requests().pendingIds().first(), false));
    EXPECT_EQ(message, "not logged in");
    EXPECT_FALSE(fake.info().clientSettingValues.useNightHoursPrice); // nothing written on failure

    // The failed update is recorded like the one that succeeded.
    ASSERT_EQ(fake.calls().size(), 2);
    EXPECT_EQ(fake.calls()[1].op, "updateUsSessionPrice");
    EXPECT_EQ(fake.calls()[1].param(QStringLiteral("session")).toInt(), int(ZRClientSettingRules::Overnight));
}

TEST(FixedTokenColours, EveryTokenReadsTheColourOfItsName)
{
    // Has to come first, because the lookups below read the colours it installs.
    ASSERT_TRUE(zrtest::useFixedTokenColours());
    const QColor up = zrtest::fixedTokenColour(QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendUp)));
    EXPECT_EQ(ZRTrendColor::colorOf(kZRTrendUp), up);
    EXPECT_EQ(zrColorOf(QStringLiteral("ct-block-page")), zrtest::fixedTokenColour(QStringLiteral("ct-block-page")));
    // Two names must give two colours, or a mixed-up token would go unnoticed.
    EXPECT_NE(zrColorOf(QStringLiteral("ct-block-page")), zrColorOf(QStringLiteral("ct-block-card")));
    const auto icon = ZRUiResProvider::instance().svgColors(QLatin1String(ZRTrendColor::iconTokenOf(kZRTrendDown)));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->normal,
              zrtest::fixedTokenColour(QLatin1String(ZRTrendColor::iconTokenOf(kZRTrendDown))));
}

} // namespace
