/*
 * Checks the free functions that turn a security code, a type number, the user's profile or a push
 * body into a market, class, session, permission level or match. The pure mappings are tables of
 * inputs and results. The others read the current quote or user service, so those tests first call
 * them with no service, then construct a fake, which registers itself, and fill it step by step.
 * The order of the steps matters, since each check builds on what was set before it.
 */
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Quote/ZRQuotePermission.h"
#include "ZRUIKit/Quote/ZRQuotePushMatch.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"

#include "ZRCore/Message/ZRMessageBody.h"

#include <gtest/gtest.h>

namespace {

// The type number and status text are the two quote fields these tests vary; the rest keep their
// defaults.
ZRQuoteTick helperQuote(int third, const char *status = "")
{
    ZRQuoteTick quote;
    quote.third = third;
    quote.mktStatus = QString::fromLatin1(status);
    return quote;
}

// Takes the payload as raw text, so malformed JSON can be tried too.
std::shared_ptr<ZRMessageBody> rawPush(const char *exdata)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(exdata);
    return body;
}

} // namespace

// The prefix is matched without regard to case, and sh, sz and bj codes all come back as
// kZRMarketSh. A caller therefore can't tell the mainland exchanges apart by this result. Text
// that is too short or has an unlisted prefix gives kZRMarketUnknown.
TEST(SecurityCodeHelpers, MarketOfCodeTreatsEveryMainlandExchangeAlike)
{
    const struct
    {
        const char *code;
        ZRMarketPrefix market;
    } cases[] = {
        {"hk00700", kZRMarketHk}, {"HK00700", kZRMarketHk}, {"Hk00700", kZRMarketHk}, {"usAAPL", kZRMarketUs},
        {"SZ000001", kZRMarketSh}, {"Sh600000", kZRMarketSh}, {"bj830000", kZRMarketSh}, {"h", kZRMarketUnknown},
        {"", kZRMarketUnknown}, {"sg0001", kZRMarketUnknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(marketPrefixOfCode(QString::fromLatin1(c.code)), c.market) << c.code;
    for (ZRMarketPrefix m : {kZRMarketSh, kZRMarketSz, kZRMarketBj})
        EXPECT_TRUE(isMainlandMarket(m));
    EXPECT_FALSE(isMainlandMarket(kZRMarketHk));
}

// The leading digits alone don't decide the class: 20102 gives 2 but 20103 gives 7. Numbers
// outside the known groups, such as 9999, 120000 or a negative one, give 0.
TEST(SecurityCodeHelpers, ClassOfType3)
{
    const struct
    {
        int type3;
        int securityClass;
    } cases[] = {
        {10101, 1}, {20102, 2}, {20105, 2}, {20202, 2}, {20206, 2}, {20103, 7}, {20203, 7}, {30101, 8},
        {40101, 8}, {70101, 8}, {50101, 4}, {60000, 3}, {80101, 5}, {90101, 6}, {0, 0}, {9999, 0},
        {120000, 0}, {-60000, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(securityClassOfType3(c.type3), c.securityClass) << c.type3;
}

TEST(SecurityCodeHelpers, ClassAndSessionFromTheCaches)
{
    // Must come before the fake is constructed, as from then on a service exists.
    EXPECT_EQ(securityClassOfCode(QStringLiteral("hk00700")), 0) << "no service";
    EXPECT_EQ(usSessionOfCode(QStringLiteral("usAAPL")), 0);
    ZRFakeQuoteDataService fake;
    EXPECT_EQ(securityClassOfCode(QStringLiteral("hk00700")), 0) << "nothing cached";
    EXPECT_EQ(securityClassOfCode(QString()), 0);
    // Type 60101 belongs to class 3, like 60000 in the table above.
    fake.setQuote(QStringLiteral("hk00700"), helperQuote(60101));
    EXPECT_EQ(securityClassOfCode(QStringLiteral("hk00700")), 3);

    EXPECT_EQ(usSessionOfCode(QStringLiteral("usAAPL")), 0);
    ZRMarketStatus us;
    us.newSession = 3;
    fake.setMarketStatus(QStringLiteral("us"), us);
    // The session comes from the cached status of market "us" as long as the code has no quote.
    EXPECT_EQ(usSessionOfCode(QStringLiteral("usAAPL")), 3) << "no quote: the market's status";
    // A quote whose status text isn't recognised must not hide the market's session, so 3 stays.
    fake.setQuote(QStringLiteral("usAAPL"), helperQuote(10201, "SOMETHING_ELSE"));
    EXPECT_EQ(usSessionOfCode(QStringLiteral("usAAPL")), 3) << "unrecognised quote status";
    fake.setQuote(QStringLiteral("usAAPL"), helperQuote(10201, "US_OPEN_NORMAL"));
    // A recognised quote status wins over the market: 4, although the market still says 3.
    EXPECT_EQ(usSessionOfCode(QStringLiteral("usAAPL")), 4);
    EXPECT_EQ(usSessionOfCode(QString()), 0);
}

TEST(QuotePermission, LevelOfTheProfileByMarket)
{
    EXPECT_EQ(quotePermissionOfMarket(kZRMarketHk), 0) << "no user service";
    ZRFakeUserDataService users;
    users.info().hk.type = 2;
    // The level is already set, but without a uin the profile doesn't count as loaded and the
    // answer is 0.
    EXPECT_EQ(quotePermissionOfMarket(kZRMarketHk), 0) << "no profile of this session";
    users.info().uin = 100009999;
    users.info().us.type = 8;
    users.info().cn.type = 7;
    EXPECT_EQ(quotePermissionOfMarket(kZRMarketHk), 2);
    EXPECT_EQ(quotePermissionOfMarket(kZRMarketUs), 8);
    // Sz and Bj both read the profile's single cn entry.
    EXPECT_EQ(quotePermissionOfMarket(kZRMarketSz), 7);
    EXPECT_EQ(quotePermissionOfMarket(kZRMarketBj), 7);
    EXPECT_EQ(quotePermissionOfMarket(kZRMarketUnknown), 0);
    users.info().quotationTag = 0;
    // Tag 0 lowers level 8 to 4, while a level of 2, checked next, passes unchanged.
    EXPECT_EQ(quotePermissionOfMarket(kZRMarketUs), 4) << "tag 0 has no level-2 US quotes";
    users.info().us.type = 2;
    EXPECT_EQ(quotePermissionOfMarket(kZRMarketUs), 2);
}

// A push is one event object or an array of them, and one matching event is enough. Missing or
// empty codes mean every code. Topic and code are compared with case, a number in codes never
// matches, and array elements that aren't objects are skipped.
TEST(QuotePushMatch, EventsByTopicAndCode)
{
    const QString code = QStringLiteral("hk00700");
    const struct
    {
        const char *exdata;
        bool matches;
    } cases[] = {
        {R"({"topic":"ob","codes":["hk00700"]})", true},
        {R"({"topic":"ob","codes":[]})", true},
        {R"({"topic":"ob"})", true},
        {R"({"topic":"ob","codes":["hk09988"]})", false},
        {R"({"topic":"bq","codes":["hk00700"]})", false},
        {R"({"topic":"OB","codes":["hk00700"]})", false},
        {R"({"topic":"ob","codes":["HK00700"]})", false},
        {R"([{"topic":"bq"},{"topic":"ob","codes":["hk09988","hk00700"]}])", true},
        {R"([{"topic":"bq"},7,"ob"])", false},
        {R"({"topic":"ob","codes":[700]})", false},
        {"not json", false},
        {"", false},
        {"42", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quotePushNamesCode(rawPush(c.exdata), QStringLiteral("ob"), code), c.matches) << c.exdata;
    // Neither a null body nor one without exdata may crash; both count as no match.
    EXPECT_FALSE(quotePushNamesCode(nullptr, QStringLiteral("ob"), code));
    EXPECT_FALSE(quotePushNamesCode(std::make_shared<ZRMessageBody>(), QStringLiteral("ob"), code)) << "no exdata";
}
