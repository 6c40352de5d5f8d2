// The program's environment: config, message bus and the refusal text 31054
// as "文31054".
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kWatchListServiceEnvironment =
    ::testing::AddGlobalTestEnvironment(new zrtest::NumberedTextsEnvironment({31054u}));

} // namespace
