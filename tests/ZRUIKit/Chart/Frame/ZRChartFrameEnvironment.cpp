/*
 * Registers the frame environment during static initialisation; GoogleTest then owns it.
 */
#include "ZRChartFrameEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kChartFrameEnvironment =
    ::testing::AddGlobalTestEnvironment(new zrframetest::ChartFrameEnvironment);

} // namespace
