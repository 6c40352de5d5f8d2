// The frame environment with the texts of the context menu and the indicator
// panel; the panel's note keeps its placeholder.
#include "../Frame/ZRChartFrameEnvironment.h"

namespace {

std::vector<unsigned int> panelTextIds()
{
    std::vector<unsigned int> ids{30117u, 30137u, 30161u};
    for (unsigned int id = 30164; id <= 30196; ++id) {
        if (id != 30168)
            ids.push_back(id);
    }
    return ids;
}

[[maybe_unused]] ::testing::Environment *const kFrameModesEnvironment = ::testing::AddGlobalTestEnvironment(
    new zrframetest::ChartFrameEnvironment(panelTextIds(), {{30168u, QStringLiteral("文30168 %1")}}));

} // namespace
