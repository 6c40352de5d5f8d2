// The program's environment: config, message bus and the texts the rows and
// the interface use, as "文<id>".
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kWatchListPresenterEnvironment =
    ::testing::AddGlobalTestEnvironment(new zrtest::NumberedTextsEnvironment(
        {30072u, 30073u, 30074u, 30080u, 30133u, 30201u, 31054u, 60023u}));

} // namespace
