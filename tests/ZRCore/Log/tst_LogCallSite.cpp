/*
 * Checks the logging macros at their call sites: the prefix a record gets, when its arguments are
 * evaluated and how a function signature is cut to a short name. Tests that need a log put a
 * ZRTestLogCapture in place, log through a macro and read the captured records back. A counter
 * raised by an argument's evaluation shows whether a call was formatted.
 */
#include "ZRCore/Log/ZRLogMacros.h"
#include "common/ZRTestLogCapture.h"

#include <gtest/gtest.h>

namespace {

// Set to zero by each test that reads it, so the tests do not depend on their order.
int g_formatted = 0;

int countFormatting()
{
    return ++g_formatted;
}

// Named without its anonymous namespace whichever compiler spelled it.
void logFromAnonymousNamespace(int value)
{
    ZRLOG_INFO(Core, "value={}", value);
}

} // namespace

TEST(LogCallSite, DoesNothingWithoutLogObject)
{
    // The test only means something with no log installed, so a log left behind by an earlier test
    // stops it here.
    ASSERT_EQ(zr::g_zr_log_ptr, nullptr);
    g_formatted = 0;
    ZRLOG_ERROR(Core, "value={}", countFormatting());
    EXPECT_EQ(g_formatted, 0);
}

TEST(LogCallSite, PrefixesFileLineAndFunction)
{
    ZRTestLogCapture log;
    // Gives the line of the macro just below; a line put between the two would make the expected
    // prefix wrong.
    const int line = __LINE__ + 1;
    ZRLOG_INFO(Network, "[http] status={} url={}", 200, QStringLiteral("https://h/p"));
    const auto records = log.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, zr::kZRLogInfo);
    EXPECT_EQ(records[0].category, zr::EnZRLogCategory::Network);
    // TEST makes a class named suite_test_Test with a TestBody method, which is why the prefix
    // shows that name.
    EXPECT_EQ(records[0].text,
              "[tst_LogCallSite.cpp:" + std::to_string(line) + "][LogCallSite_PrefixesFileLineAndFunction_Test::TestBody] [http] status=200 url=https://h/p");
}

TEST(LogCallSite, FunctionInAnonymousNamespaceKeepsItsName)
{
    ZRTestLogCapture log;
    logFromAnonymousNamespace(7);
    const auto records = log.records();
    ASSERT_EQ(records.size(), 1u);
    // The search starts at the bracket before the name, so a namespace qualifier left in front of
    // it would fail the test.
    EXPECT_NE(records[0].text.find("][logFromAnonymousNamespace] value=7"), std::string::npos) << records[0].text;
}

TEST(LogCallSite, LevelBelowMinimumIsNotFormatted)
{
    ZRTestLogCapture log(zr::kZRLogWarning);
    g_formatted = 0;
    ZRLOG_DEBUG(Core, "value={}", countFormatting());
    ZRLOG_INFO(Core, "value={}", countFormatting());
    ZRLOG_WARN(Core, "value={}", countFormatting());
    // Two of the three calls are below the warning level and must leave their argument
    // unevaluated, so the counter stops at 1.
    EXPECT_EQ(g_formatted, 1);
    EXPECT_EQ(log.records().size(), 1u);
}

TEST(LogCallSite, FunctionNameKeepsItsScope)
{
    // Return type, parameters and trailing qualifiers go, and a lambda takes the name of the
    // function around it. A leading anonymous namespace is dropped, but one inside a named
    // namespace stays, as in the flush case.
    const std::pair<const char *, const char *> cases[] = {
        {"void f()", "f"},
        {"static bool ZRDatabase::execute(const QString&, const QVariantList&)", "ZRDatabase::execute"},
        {"std::function<void(int)> zr::A<B, C>::make(int) const", "zr::A<B, C>::make"},
        {"ZRPost::toMain(QObject*, std::function<void()>)::<lambda()>", "ZRPost::toMain"},
        {"void {anonymous}::helper(int)", "helper"},
        {"void (anonymous namespace)::helper(int)", "helper"},
        {"bool (anonymous namespace)::Reader::next(std::string_view)", "Reader::next"},
        {"void zr::(anonymous namespace)::flush()", "zr::(anonymous namespace)::flush"},
        {"auto (anonymous namespace)::make()::(anonymous class)::operator()() const", "make"},
        {"no signature", "no signature"},
    };
    for (const auto &[pretty, name] : cases)
        EXPECT_EQ(zr::logFunctionName(pretty), name) << pretty;
}

TEST(LogCallSite, CategoryNamesInIndexOrder)
{
    // The position is the enum value, so a new category needs its name at the same index here;
    // index 0 has an empty name.
    const char *expected[] = {"", "Core", "BaseBiz", "StdUI", "BizData", "Quote", "Trade", "News", "Network", "Plugin", "Web"};
    for (int i = 0; i < zr::kZRLogCategoryCount; ++i)
        EXPECT_STREQ(zr::zrLogCategoryName(static_cast<zr::EnZRLogCategory>(i)), expected[i]) << i;
}
