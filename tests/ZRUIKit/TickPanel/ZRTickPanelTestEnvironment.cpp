// The whole program's environment: config, message bus and numbered texts;
// every colour token reads its fixed colour.
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

class TickPanelEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    TickPanelEnvironment()
        : zrtest::NumberedTextsEnvironment(
              {31062u, 31063u, 31064u, 31077u, 31078u, 31079u, 31081u, 31082u, 31083u, 31084u, 31085u, 31086u})
    {
    }

    void SetUp() override
    {
        zrtest::NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

[[maybe_unused]] ::testing::Environment *const kTickPanelEnvironment =
    ::testing::AddGlobalTestEnvironment(new TickPanelEnvironment);

} // namespace
