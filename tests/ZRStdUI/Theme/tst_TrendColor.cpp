/*
 * Checks how a rise or fall maps to colour tokens under the four trend colour schemes, and what a
 * change of scheme sets off. The current scheme is static state of ZRTrendColor, which the token
 * lookups read and switchScheme changes. A real change stores the number, updates the client
 * identity and queues a message; the fixture collects the numbers from those messages.
 */
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

class TrendColorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Config and dispatcher start fresh for each test, but the current scheme is static and
        // carries over. Tests therefore call init or switchScheme before they rely on it.
        ASSERT_TRUE(config.isValid());
        IZRConfig::init(config.path().toStdString());
        IZRMessageDispatch::init();
        ZRClientIdentity::instance().initFromBuild();
        IZRMessageDispatch::bind(kZRMsg_TrendColorChanged,
                                 [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { posted.push_back(int(body->p1())); },
                                 &receiver);
    }
    void TearDown() override
    {
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }
    QTemporaryDir config;
    QObject receiver;
    // Holds the scheme number of each delivered message. Messages are queued, so a test runs
    // processEvents before reading it.
    std::vector<int> posted;
};

TEST_F(TrendColorTest, TokensOfEveryScheme)
{
    // Swapping the direction swaps the colours: red-up and green-up mirror each other, as do the
    // two orange schemes. Orange has irregular names, with "highlight" for text and icon but
    // "trends-orange" for the block.
    struct Case
    {
        EnZRTrendColorScheme scheme;
        EnZRTrend trend;
        const char *text;
        const char *icon;
        const char *block;
    } cases[] = {
        {kZRSchemeRedUp, kZRTrendUp, "ct-text-trends-red", "ct-icon-trends-red", "ct-block-trends-red"},
        {kZRSchemeRedUp, kZRTrendDown, "ct-text-trends-green", "ct-icon-trends-green", "ct-block-trends-green"},
        {kZRSchemeGreenUp, kZRTrendUp, "ct-text-trends-green", "ct-icon-trends-green", "ct-block-trends-green"},
        {kZRSchemeGreenUp, kZRTrendDown, "ct-text-trends-red", "ct-icon-trends-red", "ct-block-trends-red"},
        {kZRSchemeOrangeUp, kZRTrendUp, "ct-text-highlight", "ct-icon-highlight", "ct-block-trends-orange"},
        {kZRSchemeOrangeUp, kZRTrendDown, "ct-text-trends-green", "ct-icon-trends-green", "ct-block-trends-green"},
        {kZRSchemeOrangeDown, kZRTrendUp, "ct-text-trends-green", "ct-icon-trends-green", "ct-block-trends-green"},
        {kZRSchemeOrangeDown, kZRTrendDown, "ct-text-highlight", "ct-icon-highlight", "ct-block-trends-orange"},
    };
    for (const Case &c : cases) {
        ZRTrendColor::switchScheme(c.scheme);
        EXPECT_STREQ(ZRTrendColor::colorTokenOf(c.trend), c.text) << int(c.scheme) << "/" << int(c.trend);
        EXPECT_STREQ(ZRTrendColor::iconTokenOf(c.trend), c.icon);
        EXPECT_STREQ(ZRTrendColor::blockTokenOf(c.trend), c.block);
        EXPECT_STREQ(ZRTrendColor::colorTokenOf(kZRTrendFlat), "ct-text-trends-stable");
        // A trend value outside the enum, here 7, is treated like flat, whatever the scheme.
        EXPECT_STREQ(ZRTrendColor::colorTokenOf(EnZRTrend(7)), "ct-text-trends-stable");
    }
    // The loop ends on orange-down, so the scheme is set again before the gradient checks, whose
    // colours depend on it.
    ZRTrendColor::switchScheme(kZRSchemeRedUp);
    // The number selects the token's suffix but isn't always copied: 15 gives 20, while 30, 5 and
    // 0 keep their value.
    EXPECT_STREQ(ZRTrendColor::gradientTokenOf(kZRTrendDown, 15), "ct-gradient-trends-green20");
    EXPECT_STREQ(ZRTrendColor::gradientTokenOf(kZRTrendDown, 30), "ct-gradient-trends-green30");
    EXPECT_STREQ(ZRTrendColor::gradientTokenOf(kZRTrendUp, 5), "ct-gradient-trends-red5");
    EXPECT_STREQ(ZRTrendColor::toneGradientToken(kZRToneStable, 0), "ct-gradient-trends-stable0");
    EXPECT_STREQ(ZRTrendColor::toneBlockToken(kZRToneOrange), "ct-block-trends-orange");
    // The scheme is passed in, so the current one doesn't count: red-up is active, yet a rise
    // comes out green.
    const ZRTrendPalette green = ZRTrendColor::paletteOf(kZRSchemeGreenUp, kZRTrendUp);
    EXPECT_STREQ(green.textToken, "ct-text-trends-green");
    EXPECT_STREQ(green.secondBackgroundToken, "ct-special-list-trade-bg-green2");
}

TEST_F(TrendColorTest, SwitchStoresPostsAndReportsThePriceColourType)
{
    ZRTrendColor::init();
    // Sets a known start and drops what it posted, since the scheme left by an earlier test
    // decides whether this call is a change.
    ZRTrendColor::switchScheme(kZRSchemeRedUp);
    QCoreApplication::processEvents();
    posted.clear();

    EXPECT_TRUE(ZRTrendColor::switchScheme(kZRSchemeOrangeDown));
    EXPECT_EQ(IZRConfig::getInt("app", "trend_color_scheme", -1), 3);
    // The reported type is one more than the scheme number here: scheme 3 gives 4, and scheme 2
    // below gives 3. Config and identity are already updated before the event loop runs.
    EXPECT_EQ(ZRClientIdentity::instance().snapshot().priceColorType, 4);
    ZRTrendColor::switchScheme(kZRSchemeOrangeUp);
    EXPECT_EQ(ZRClientIdentity::instance().snapshot().priceColorType, 3);
    ZRTrendColor::switchScheme(kZRSchemeOrangeUp);
    ZRTrendColor::switchScheme(EnZRTrendColorScheme(9));
    QCoreApplication::processEvents();
    // Four calls give three messages: 3, then 2, nothing for the repeated 2, and 0 because the
    // invalid 9 becomes red-up.
    EXPECT_EQ(posted, std::vector<int>({3, 2, 0}));
    EXPECT_EQ(ZRTrendColor::currentScheme(), kZRSchemeRedUp);
}

TEST_F(TrendColorTest, StoredValueOutOfRangeReadsAsZeroAndIsNotRewritten)
{
    IZRConfig::setInt("app", "trend_color_scheme", 7);
    ZRTrendColor::init();
    EXPECT_EQ(ZRTrendColor::currentScheme(), kZRSchemeRedUp);
    EXPECT_EQ(IZRConfig::getInt("app", "trend_color_scheme", -1), 7);
    // The stored 7 was read as scheme 0, so switching to 0 is no change and nothing is written.
    // That is why 7 is still there afterwards.
    ZRTrendColor::switchScheme(kZRSchemeRedUp);
    EXPECT_EQ(IZRConfig::getInt("app", "trend_color_scheme", -1), 7);
}

} // namespace
