// Numbered texts and the message bus for the brief data tests.
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kBriefDataTexts = ::testing::AddGlobalTestEnvironment(
    new zrtest::NumberedTextsEnvironment({31041u, 31044u, 31046u, 31047u, 31048u, 31049u, 31127u}));

} // namespace
