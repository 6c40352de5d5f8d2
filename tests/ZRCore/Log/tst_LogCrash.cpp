/*
 * Checks which records outlive a killed process, and how the decoder program answers input it
 * cannot use. The crash test starts this same executable again, filtered to the disabled child
 * test, and hands it the log folder in an environment variable. Once the child has died, the
 * parent decodes the file it left.
 */
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogEngine.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include "ZRLogTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Used by both processes: the child writes this many records before its flush, and the parent
// expects exactly as many lines.
constexpr int kSealed = 100;

} // namespace

// Run in a child process by the test below: logs, has the records sealed,
// logs some more and is killed without any shut-down.
TEST(LogCrashChild, DISABLED_LogThenDie)
{
    ZRLog::init(qEnvironmentVariable("ZR_TEST_LOG_DIR").toStdString(), "ZR");
    auto *log = dynamic_cast<ZRLogEngine *>(zr::g_zr_log_ptr.load());
    // The cast gives null when the installed log is of another class, and flush() is called
    // through this pointer.
    ASSERT_NE(log, nullptr);
    for (int i = 0; i < kSealed; ++i)
        ZRLOG_INFO(Core, "[crash] sealed {}", i);
    // The dividing line of the test: records before this call must be readable after the kill,
    // while the five after it are expected to be absent.
    log->flush();
    for (int i = 0; i < 5; ++i)
        ZRLOG_INFO(Core, "[crash] in flight {}", i);
    // SIGKILL cannot be caught, so no handler or destructor gets to write out the rest.
    std::raise(SIGKILL);
}

TEST(LogCrash, RecordsSealedBeforeACrashSurviveIt)
{
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZR_TEST_LOG_DIR"), dir.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=LogCrashChild.DISABLED_LogThenDie")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A failed assertion in the child would end it with a normal exit, so this also shows that it
    // got as far as the kill.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const QStringList files = zrLogFiles(dir.path());
    ASSERT_EQ(files.size(), 1);
    const ZRLogCatResult r = zrLogCat(files);
    // A file that was never closed properly still decodes without an error code.
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_EQ(r.lines.size(), kSealed) << r.errors.toStdString();
    for (int i = 0; i < kSealed; ++i)
        EXPECT_TRUE(r.lines[i].endsWith(QStringLiteral("[crash] sealed %1").arg(i))) << r.lines[i].toStdString();
}

TEST(LogCat, RefusesWhatItCannotDecode)
{
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("plain.log")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text\n");
    text.close();

    struct Case
    {
        QStringList args;
        int exitCode;
        const char *message;
    };
    // The key comes first and the log files after it, so a key alone is still a usage error. A key
    // file that is absent gives 66, while one that exists but holds no key gives 65, as do bad log
    // files.
    const Case cases[] = {
        {{}, 64, "usage: zrlogcat"},
        {{zrTestKey("zrlog_dev_private.pem")}, 64, "usage: zrlogcat"},
        {{dir.filePath(QStringLiteral("no-key.pem")), text.fileName()}, 66, "cannot read"},
        {{text.fileName(), text.fileName()}, 65, "cannot read the private key"},
        {{zrTestKey("zrlog_dev_private.pem"), text.fileName()}, 65, "not an encrypted log file"},
        {{zrTestKey("zrlog_dev_private.pem"), dir.filePath(QStringLiteral("absent.logcompr"))}, 65, "cannot open"},
    };
    for (const Case &c : cases) {
        QProcess p;
        p.start(QStringLiteral(ZR_LOGCAT_PATH), c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.message;
        EXPECT_TRUE(p.readAllStandardError().contains(c.message)) << c.message;
        // Errors go to standard error alone, so output piped elsewhere holds nothing but decoded
        // records.
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << c.message;
    }
}
