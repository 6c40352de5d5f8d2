// The whole program's environment: config, message bus and the card names' numbered texts.
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kQuoteModuleEnvironment = ::testing::AddGlobalTestEnvironment(
    new zrtest::NumberedTextsEnvironment({60031u, 60032u, 60033u, 60034u, 60035u, 60036u, 60178u}));

} // namespace
