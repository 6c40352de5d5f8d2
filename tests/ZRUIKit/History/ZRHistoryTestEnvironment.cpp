// A language pack for the whole program: every text id of the history list,
// its cells and the order detail resolves to "文<id>", so a test can tell
// which id a text carries.
#include "common/ZRNumberedTextsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment *const kHistoryTexts =
    ::testing::AddGlobalTestEnvironment(new zrtest::NumberedTextsEnvironment({
        // columns and the empty state
        60077u, 60269u, 60170u, 60271u, 60272u, 60145u, 60144u, 60082u, 60083u, 60149u, 60524u, 60482u,
        // sides
        60094u, 60095u, 60531u, 60532u,
        // order types and products
        60162u, 60163u, 60164u, 60165u, 60166u, 60167u, 60668u, 60669u, 60670u, 60671u, 60672u, 60673u, 60674u,
        60675u, 60676u, 60677u, 60678u, 60679u, 60501u, 60502u, 60511u, 60512u, 60533u, 60534u, 60693u, 60680u,
        // statuses
        60093u, 60111u, 60112u, 60113u, 60114u, 60115u, 60116u, 60117u, 60118u, 60120u, 60121u, 60122u, 60525u,
        60526u, 60527u, 60528u, 60529u, 60530u, 60612u, 60613u, 60614u, 60615u, 60616u, 60538u,
        // the order detail: rows, sections, fees, states
        60250u, 60253u, 60270u, 60667u, 60537u, 60660u, 60202u, 60661u, 60662u, 60663u, 60664u, 60142u, 60179u,
        60600u, 60665u, 60197u, 60033u, 60666u, 60685u, 60686u, 60687u, 60688u, 60689u, 60690u, 60691u, 60692u,
        60057u, 60056u, 60611u, 60610u, 60268u, 60267u, 60273u, 60199u, 60214u, 60681u, 60264u, 60201u, 60203u,
        60204u, 60279u, 60683u, 60684u, 60280u, 60682u,
        // the list's states and toast
        60076u, 60075u, 31079u, 31045u, 60417u, 60540u}));

} // namespace
