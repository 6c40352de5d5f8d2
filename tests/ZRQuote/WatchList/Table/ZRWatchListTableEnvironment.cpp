// The table program's environment: config, message bus, the table's numbered
// texts (the sorted-drag hint keeps its placeholder), fixed colour tokens.
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

class WatchListTableEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    WatchListTableEnvironment()
        : zrtest::NumberedTextsEnvironment(
              {30004u, 30005u, 30006u, 30007u, 30008u, 30009u, 30099u, 30121u, 30122u, 30123u, 30124u, 30125u,
               30126u, 30127u, 30128u, 30129u, 30130u, 30131u, 30137u, 30138u, 30139u, 30140u, 30144u, 30145u,
               30146u, 30149u, 30150u},
              {{30147u, QStringLiteral("sorted by %1")}})
    {
    }

    void SetUp() override
    {
        zrtest::NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

[[maybe_unused]] ::testing::Environment *const kWatchListTableEnvironment =
    ::testing::AddGlobalTestEnvironment(new WatchListTableEnvironment);

} // namespace
