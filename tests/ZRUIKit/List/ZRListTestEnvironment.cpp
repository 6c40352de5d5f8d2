// A language pack for the whole program: every text id of the order texts
// and the filter menus resolves to "文<id>", so a test can tell which id a
// text carries.
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kTradeListTexts =
    ::testing::AddGlobalTestEnvironment(new zrtest::NumberedTextsEnvironment({
        // sides, sessions and terms
        60094u, 60095u, 60531u, 60532u, 60126u, 60127u, 60180u, 60123u, 60124u, 60125u,
        // order types and products
        60162u, 60163u, 60164u, 60165u, 60166u, 60167u, 60668u, 60669u, 60670u, 60671u, 60672u, 60673u, 60674u,
        60675u, 60676u, 60677u, 60678u, 60679u, 60501u, 60502u, 60511u, 60512u, 60533u, 60534u, 60693u,
        // statuses and categories
        60093u, 60111u, 60112u, 60113u, 60114u, 60115u, 60116u, 60117u, 60118u, 60120u, 60121u, 60122u, 60525u,
        60526u, 60527u, 60528u, 60529u, 60530u, 60612u, 60613u, 60614u, 60615u, 60616u, 60023u, 60538u, 60680u,
        // filter menus and buttons
        60408u, 60409u, 60194u, 60195u, 60170u, 60417u, 30072u, 30073u, 30074u,
        // the top bar's search box and the cash-flow placeholders
        60196u, 60601u, 60483u}));

} // namespace
