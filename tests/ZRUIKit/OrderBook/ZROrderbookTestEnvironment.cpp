// The whole program's environment: config, message bus and numbered texts;
// every colour token reads its fixed colour.
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

class OrderbookPanelEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    OrderbookPanelEnvironment()
        : zrtest::NumberedTextsEnvironment({31092u, 31093u, 30151u, 30152u})
    {
    }

    void SetUp() override
    {
        zrtest::NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

[[maybe_unused]] ::testing::Environment *const kOrderbookPanelEnvironment =
    ::testing::AddGlobalTestEnvironment(new OrderbookPanelEnvironment);

} // namespace
