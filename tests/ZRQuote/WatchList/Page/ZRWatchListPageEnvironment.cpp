// The page program's environment: config, message bus, the page's and the
// widget's numbered texts, fixed colour tokens.
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

class WatchListPageEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    WatchListPageEnvironment()
        : zrtest::NumberedTextsEnvironment({30004u, 30005u, 30141u, 30142u, 30144u, 40001u, 40004u, 40005u})
    {
    }

    void SetUp() override
    {
        zrtest::NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

[[maybe_unused]] ::testing::Environment *const kWatchListPageEnvironment =
    ::testing::AddGlobalTestEnvironment(new WatchListPageEnvironment);

} // namespace
