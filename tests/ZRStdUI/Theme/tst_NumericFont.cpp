/*
 * Tests the numeric font registration, which takes effect once per process, by starting this same
 * test program again for each case. The parent test prepares folders with complete, partial or
 * foreign font files and calls runChild, which passes the folder and the expected outcome through
 * two environment variables. The child test reads them, registers the fonts and checks the result
 * and the log; its exit code carries the verdict back to the parent.
 */
#include "../../common/ZRTestLogCapture.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The registration runs once per process, so each case runs in a child.
constexpr char kFolderVar[] = "ZR_NUMERIC_FONT_CHILD_DIR";
// Its value selects the branch of checks in the child, so the strings in the parent's list and
// those compared in the child must agree.
constexpr char kExpectVar[] = "ZR_NUMERIC_FONT_CHILD_EXPECT";

// The exit code decides the result; the output only explains a failure.
struct ChildResult
{
    int exitCode;
    QString output;
};

ChildResult runChild(const QString &folder, const char *expect)
{
    // Starts from the parent's environment so that the child keeps the inherited settings and
    // gains just the two variables.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kFolderVar), folder);
    env.insert(QLatin1String(kExpectVar), QLatin1String(expect));
    QProcess child;
    child.setProcessEnvironment(env);
    // The filter names the child test literally, so renaming that test means changing this string
    // too.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=NumericFontChild.RegistersFromTheFolder")});
    child.waitForFinished(60000);
    return {child.exitCode(), QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError())};
}

// QFile::copy refuses to overwrite, so an existing target is removed first. The result of the
// removal is ignored because the target may not exist.
bool copyTo(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

TEST(NumericFont, RegistersBothFilesOfTheFamilyOnceAndRefusesPartsOrOtherFamilies)
{
    QTemporaryDir good;
    QTemporaryDir partial;
    QTemporaryDir other;
    const QString built = QStringLiteral(ZR_BIN_DIR "/fonts/");
    ASSERT_TRUE(copyTo(built + "MiNum-Regular.ttf", good.filePath("MiNum-Regular.ttf")));
    ASSERT_TRUE(copyTo(built + "MiNum-Semibold.ttf", good.filePath("MiNum-Semibold.ttf")));
    // The semibold file is left out on purpose, which gives the 1/2 count that the child looks
    // for.
    ASSERT_TRUE(copyTo(built + "MiNum-Regular.ttf", partial.filePath("MiNum-Regular.ttf")));
    // A font of another family under the expected file names.
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(copyTo(dejavu, other.filePath("MiNum-Regular.ttf")));
    ASSERT_TRUE(copyTo(dejavu, other.filePath("MiNum-Semibold.ttf")));

    // "worker": the files were added on another thread before the registration.
    for (const auto &[folder, expect] : {std::pair{good.path(), "true"}, std::pair{partial.path(), "partial"},
                                         std::pair{other.path(), "false"}, std::pair{good.path(), "worker"},
                                         std::pair{partial.path(), "partial-worker"}}) {
        // The good and partial folders are used twice, which works because each child process
        // starts unregistered.
        const ChildResult r = runChild(folder, expect);
        EXPECT_EQ(r.exitCode, 0) << expect << "\n" << r.output.toStdString();
    }
}

TEST(NumericFontChild, RegistersFromTheFolder)
{
    const QByteArray folder = qgetenv(kFolderVar);
    const QByteArray expect = qgetenv(kExpectVar);
    // In an ordinary run the variables are not set, so this test skips itself.
    if (folder.isEmpty())
        GTEST_SKIP() << "run by NumericFont as a child process";
    // The folder has to be set before anything adds or registers fonts, since the one registration
    // would otherwise use another folder.
    zrfontreg::setNumericFontFolderForTest(QString::fromUtf8(folder));
    ZRTestLogCapture log;
    // Matches both "worker" and "partial-worker". The join ensures that the files are added before
    // registration starts on this thread.
    if (expect.endsWith("worker")) {
        std::thread worker(&zrfontreg::addNumericFontFiles);
        worker.join();
        EXPECT_EQ(log.records().size(), 0U) << "the worker logs nothing";
    }
    const bool first = zrfontreg::registerNumericFont();
    if (expect == "true" || expect == "worker") {
        EXPECT_TRUE(first) << log.dump();
        EXPECT_TRUE(log.contains("数字字体已注册 file='MiNum-Semibold.ttf'")) << log.dump();
    } else if (expect.startsWith("partial")) {
        EXPECT_FALSE(first);
        EXPECT_TRUE(log.contains("数字字体只注册成功 1/2 档")) << log.dump();
        // For "partial-worker" the file is missed on the worker thread, but the message may appear
        // only once registerNumericFont runs here.
        EXPECT_TRUE(log.contains("数字字体资产打不开")) << log.dump();
    } else {
        EXPECT_FALSE(first);
        EXPECT_TRUE(log.contains("数字家族未被解析为请求值")) << log.dump();
    }
    // The second call must repeat the first result, true or false, and add no log record, so a
    // failed registration is not tried again.
    const size_t lines = log.records().size();
    EXPECT_EQ(zrfontreg::registerNumericFont(), first);
    EXPECT_EQ(log.records().size(), lines) << "a second call neither reads nor logs";
}

} // namespace
