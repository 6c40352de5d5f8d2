// A language pack for the whole program: every text id of the cash-flow
// list, its filters and its detail resolves to "文<id>", so a test can tell
// which id a text carries.
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kCashFlowTexts =
    ::testing::AddGlobalTestEnvironment(new zrtest::NumberedTextsEnvironment({
        // filters and menus
        60023u, 60195u, 60601u, 60474u, 60475u, 60483u,
        // the list: columns, empty texts, loading and error
        60077u, 60271u, 60272u, 60471u, 60472u, 60076u, 60075u, 60481u, 60267u, 31079u, 31045u,
        // the detail
        60477u, 60476u, 60602u, 60486u}));

} // namespace
