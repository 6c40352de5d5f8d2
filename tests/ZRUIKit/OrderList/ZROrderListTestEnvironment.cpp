// Every text id of the order list reads "文<id>"; the cancel-all tally keeps
// its placeholders.
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kOrderListTexts =
    ::testing::AddGlobalTestEnvironment(new zrtest::NumberedTextsEnvironment(
        {60060u, 60061u, 60072u, 60073u, 60074u, 60075u, 60076u, 60077u, 60078u, 60079u, 60080u, 60081u, 60082u,
         60083u, 60085u, 60086u, 60087u, 60088u, 60089u, 60090u, 60091u, 60092u, 60093u, 60097u, 60099u, 60259u,
         60482u, 60607u, 60094u, 60095u, 60784u, 60785u, 60610u, 60611u},
        {{60100u, QStringLiteral("ok %1 failed %2")}, {60787u, QStringLiteral("ok %1 failed %2 unknown %3")}}));

} // namespace
