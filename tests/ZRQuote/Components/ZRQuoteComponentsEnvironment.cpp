// The whole program's environment: config, message bus, the card names' and
// the help title's numbered texts; every colour token reads its fixed colour.
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

class QuoteComponentsEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    QuoteComponentsEnvironment()
        : zrtest::NumberedTextsEnvironment({60031u, 60032u, 60033u, 60034u, 60035u, 60036u, 60178u, 31022u})
    {
    }

    void SetUp() override
    {
        zrtest::NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

[[maybe_unused]] ::testing::Environment *const kQuoteComponentsEnvironment =
    ::testing::AddGlobalTestEnvironment(new QuoteComponentsEnvironment);

} // namespace
