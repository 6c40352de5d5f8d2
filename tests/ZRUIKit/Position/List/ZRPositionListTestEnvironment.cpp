// Every text id of the position list reads "文<id>".
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kPositionListTexts =
    ::testing::AddGlobalTestEnvironment(new zrtest::NumberedTextsEnvironment(
        {60060u, 60061u, 60062u, 60063u, 60064u, 60065u, 60066u, 60069u, 60070u, 60072u, 60073u, 60074u, 60075u,
         60076u, 60479u, 60700u, 60701u}));

} // namespace
