// The whole program's environment: the chart's text ids read "文<id>", every
// colour token reads the fixed colour of its name, and images come from the
// skins the build copies, so the dash patterns are the shipped ones.
#include "common/ZRNumberedTextsEnvironment.h"

#include "../Support/ZRFixedTokenColours.h"

#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

namespace {

class ZRChartLayersEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    ZRChartLayersEnvironment()
        : NumberedTextsEnvironment({30005u, 30006u, 30007u, 30008u, 30009u, 30019u, 30020u, 30021u, 30022u, 30197u,
                                    30198u, 30199u, 30200u, 31019u, 31036u})
    {
    }

    void SetUp() override
    {
        NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
        ZRUiResUrlTranslator::instance().setImageTemplate(QStringLiteral(ZR_BIN_DIR "/skins/common/image/%1"));
    }
};

[[maybe_unused]] ::testing::Environment *const kChartLayerTexts =
    ::testing::AddGlobalTestEnvironment(new ZRChartLayersEnvironment);

} // namespace
