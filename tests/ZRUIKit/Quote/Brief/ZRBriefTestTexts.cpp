/*
 * Registers the numbered texts for the brief tests and builds the same strings for their
 * expectations. Registration happens during static initialisation, before the tests run, so no
 * test has to call a setup function.
 */
#include "ZRBriefTestTexts.h"

#include "common/ZRNumberedTextsEnvironment.h"

#include <iterator>

namespace zrbrieftest {

QString textOf(unsigned id)
{
    return QStringLiteral("文%1").arg(id);
}

namespace {

// Every plain text id of the brief model.
constexpr unsigned kBriefPlainIds[] = {
    30080u, 30133u, 31069u, 31000u, 31001u, 31002u, 31003u, 31004u, 31005u, 31006u, 31007u, 31008u,
    31009u, 31010u, 31011u, 31012u, 31013u, 31014u, 31015u, 31016u, 31017u, 31018u, 31019u, 31020u,
    31021u, 31022u, 31023u, 31024u, 31025u, 31026u, 31027u, 31029u, 31031u, 31032u, 31033u, 31034u,
    31035u, 31037u, 31038u, 31039u, 31071u, 31065u, 31066u, 31067u, 31070u, 31047u, 31068u, 31109u,
    31110u, 30201u, 31111u, 31112u, 31113u, 31114u, 31115u, 31116u, 31117u, 30095u, 31060u, 31061u,
    31126u, 31089u, 31090u, 31129u, 31058u, 31059u, 31131u, 31132u, 31133u, 31134u, 31051u, 31055u,
    31056u, 31057u, 31072u, 31073u, 31074u, 31075u, 31076u, 31137u, 31138u, 31139u, 31140u, 31141u,
    31142u, 31143u, 31144u, 31145u, 31146u, 31147u, 31148u, 31149u, 31150u, 31151u, 31152u};

// The variable exists only to run the registration. GoogleTest takes ownership of the environment,
// so nothing here may delete it. An id whose text has placeholders belongs in the second list, not
// among the plain ids; 31130 shows just its two arguments, without the id.
[[maybe_unused]] ::testing::Environment *const kBriefTexts =
    ::testing::AddGlobalTestEnvironment(new zrtest::NumberedTextsEnvironment(
        {std::begin(kBriefPlainIds), std::end(kBriefPlainIds)},
        {{31124u, QStringLiteral("1 %1 = %2 %3")},
         {31130u, QStringLiteral("%1|%2")},
         {31135u, QStringLiteral("文31135:%1")},
         {31136u, QStringLiteral("文31136:%1")}}));

} // namespace

} // namespace zrbrieftest
