// A language pack for the whole program: every text id the order rules use
// resolves to "文<id>", so a test can tell which id a refusal carries.
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kOrderTexts =
    ::testing::AddGlobalTestEnvironment(new zrtest::NumberedTextsEnvironment(
        {60213u, 60236u, 60237u, 60238u, 60239u, 60240u, 60242u, 60243u, 60244u, 60257u, 60258u}));

TEST(OrderTexts, TextIdsResolve)
{
    EXPECT_EQ(IZRLang::tr(60236), QStringLiteral("文60236"));
}

} // namespace
