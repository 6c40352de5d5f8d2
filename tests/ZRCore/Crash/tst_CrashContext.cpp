/*
 * Checks the server environment tag from two sides: crash reports left by a child process that
 * dies on purpose, and log records made by the setter in this process. The crash has to happen in
 * a child because it ends the process. The test then reads the report back from the folder it
 * passed as the child's first argument.
 */
#include "ZRCore/Crash/IZRCrashContext.h"
#include "ZRCrashReportFile.h"
#include "ZRTestChild.h"
#include "common/ZRTestLogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CrashContext, ReportsCarryTheLastServerEnvironment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        QStringList keys;
        const char *expected; // nullptr: no tag at all
    };
    // Keys are set in order, so {"uat", "prd"} reports "prd". An empty key changes nothing:
    // {"sit", ""} stays "sit", and {""} alone gives no tag.
    const Case cases[] = {
        {{"uat", "prd"}, "prd"},
        {{"sit", ""}, "sit"},
        {{""}, nullptr},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A separate folder per case keeps the expected count at one report.
        const QString db = dir.path() + QStringLiteral("/crash") + QString::number(n++);
        const ZRTestChildResult result = zrRunChild(QStringLiteral(ZR_CRASH_CONTEXT_CHILD), QStringList{db} + c.keys);
        ASSERT_TRUE(result.crashed) << result.err.toStdString();
        const QStringList reports = ZRCrashReportFile::reportsIn(db);
        ASSERT_EQ(reports.size(), 1);
        const ZRCrashReportFile report = ZRCrashReportFile::read(reports.first());
        EXPECT_EQ(report.fields.contains("tag.server_env"), c.expected != nullptr);
        if (c.expected)
            EXPECT_EQ(report.fields.value("tag.server_env"), QLatin1String(c.expected));
    }
}

TEST(CrashContext, LogsTheTagButNotAnEmptyKey)
{
    ZRTestLogCapture log;
    // No reporter runs in this process: the call still returns normally.
    IZRCrashContext::setServerEnvironment("");
    EXPECT_TRUE(log.records().empty());
    IZRCrashContext::setServerEnvironment("uat");
    const auto records = log.records();
    // The capture still covers the empty key too, so one record accounts for both calls.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, zr::kZRLogInfo);
    EXPECT_EQ(records[0].category, zr::EnZRLogCategory::Core);
    EXPECT_NE(records[0].text.find("[IZRCrashContext.cpp:"), std::string::npos) << records[0].text;
    EXPECT_TRUE(records[0].text.ends_with("][IZRCrashContext::setServerEnvironment] [crash] server env tag = uat")) << records[0].text;
}
