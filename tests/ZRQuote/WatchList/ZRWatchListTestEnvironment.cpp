// The whole program's environment: config, message bus and the session tags'
// numbered texts; every colour token reads its fixed colour.
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

class WatchListEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    WatchListEnvironment()
        : zrtest::NumberedTextsEnvironment({30134u, 30135u, 30136u, 30148u})
    {
    }

    void SetUp() override
    {
        zrtest::NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

[[maybe_unused]] ::testing::Environment *const kWatchListEnvironment =
    ::testing::AddGlobalTestEnvironment(new WatchListEnvironment);

} // namespace
