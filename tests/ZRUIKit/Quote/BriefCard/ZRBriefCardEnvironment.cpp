// Numbered texts, the message bus and fixed token colours for the brief card
// tests.
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

class BriefCardEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    BriefCardEnvironment()
        : zrtest::NumberedTextsEnvironment({31000u, 31001u, 31004u, 31005u, 31040u, 31041u, 31042u, 31043u, 31044u,
                                            31045u, 31046u, 31047u, 31048u, 31049u, 31052u, 31053u, 31118u, 31119u,
                                            31120u, 31121u, 31122u, 31127u})
    {
    }

    void SetUp() override
    {
        zrtest::NumberedTextsEnvironment::SetUp();
        // A fatal failure here makes GoogleTest skip the tests, so none compares colours against
        // tokens that were not fixed.
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

// Registration runs while namespace variables are initialised, before RUN_ALL_TESTS; GoogleTest
// takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment *const kBriefCardEnvironment =
    ::testing::AddGlobalTestEnvironment(new BriefCardEnvironment);

} // namespace
