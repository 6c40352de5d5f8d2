// The start sequence and the version choice, in-process.
#include "CrashReport/ZRCrashReport.h"
#include "Launcher/ZRErrorHandler.h"
#include "Launcher/ZRLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A launcher whose platform part is scripted: a fixed program path and a
// chosen result of loadKeystone, with or without an entry.
class ScriptedLauncher : public ZRLauncher
{
public:
    ScriptedLauncher(std::filesystem::path program, int loadResult, StartKeystoneFn entry)
        : m_program(std::move(program))
        , m_loadResult(loadResult)
        , m_scriptedEntry(entry)
    {
    }

    // The scripted pointer is stored in m_entry whatever result is returned, so a test can pair
    // the result 0 with a null entry. The path argument is ignored and no library is opened.
    int loadKeystone(const std::filesystem::path &) override
    {
        m_entry = m_scriptedEntry;
        return m_loadResult;
    }
    std::filesystem::path executablePath() override { return m_program; }
    // Derived from the path text alone, so the program file need not exist. A program in
    // ".../1.10.1" reports that version folder as its own.
    std::filesystem::path executableFolder() override { return m_program.parent_path(); }
    std::filesystem::path applicationFolder() override { return executableFolder(); }

private:
    std::filesystem::path m_program;
    int m_loadResult;
    StartKeystoneFn m_scriptedEntry;
};

// What recordingEntry saw when it was called. An argc of -1 is a value no real call passes, so an
// entry that never ran can be told from one that ran without arguments.
struct EntryCall
{
    int argc = -1;
    char **argv = nullptr;
    bool reporterRunning = false;
};
// Global because recordingEntry receives only argc and argv and has no other way to hand its
// observations back. It outlives a test, so a test that reads it resets it first.
EntryCall g_entryCall;

// The reporter's state has to be sampled here, inside the call, because it may have been closed by
// the time startKeystone returns. The result 42 differs from the 0, 1 and 3 used elsewhere in
// these tests, so seeing it proves that the entry's own result was passed on.
int recordingEntry(int argc, char **argv)
{
    g_entryCall = {argc, argv, ZRCrashReport::isRunning()};
    return 42;
}

// Creates missing parents too, and accepts a folder that exists already, so the temporary folder
// itself can be passed. The path comes back in the encoding Qt uses for file names, so
// std::filesystem refers to the same folder.
std::filesystem::path makeDir(const QString &path)
{
    QDir().mkpath(path);
    return QFile::encodeName(path).toStdString();
}

// An empty file is enough, as these tests look only at whether it exists and is a folder. The
// parent folder must be there already, since opening creates no folders.
void makeFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

} // namespace

TEST(LauncherUnits, ErrorTextByExactLocaleName)
{
    const char *simplified = "启动错误";
    const char *traditional = "啟動錯誤";
    const char *english = "Startup Error";
    const std::pair<const char *, const char *> cases[] = {
        {"zh-CN", simplified}, {"zh-SG", simplified}, {"zh-Hans", simplified},
        {"zh-TW", traditional}, {"zh-HK", traditional}, {"zh-Hant", traditional},
        {"zh-cn", english}, {"ZH-CN", english}, {"zh_CN", english}, {"zh", english}, {"en-US", english}, {"", english},
    };
    // Compares the characters and not the pointers, so errorText may return its own copy of the
    // text. Case and separator both count: "zh-CN" gives Chinese, while "zh-cn", "zh_CN" and plain
    // "zh" fall back to English.
    for (const auto &[locale, title] : cases)
        EXPECT_STREQ(ZRErrorHandler::errorText(locale).title, title) << locale;
    EXPECT_STREQ(ZRErrorHandler::errorText("zh-HK").text, "ZR 無法啟動，安裝檔案缺失或已損毀，請重新安裝。");
    EXPECT_STREQ(ZRErrorHandler::errorText("fr-FR").text,
                 "ZR failed to start due to a missing or corrupt installation.\nPlease reinstall the application.");
}

TEST(LauncherUnits, ParseVersionReadsTheFirstThreeNumbers)
{
    struct Case
    {
        const char *name;
        uint32_t major, minor, patch;
    };
    // Parsing is lenient: text around the numbers is skipped, a fourth number is ignored
    // ("v1.2.3-beta4" gives 1, 2, 3) and absent numbers become 0. A number too large for 32 bits
    // is held at 4294967295 instead of wrapping, and the last row checks that the largest value
    // that fits is read as it is.
    const Case cases[] = {
        {"1.10.0", 1, 10, 0},  {"01.2.3", 1, 2, 3},        {"2.5", 2, 5, 0},
        {"Velmora", 0, 0, 0},  {"v1.2.3-beta4", 1, 2, 3}, {"99999999999.1.2", 4294967295u, 1, 2},
        {"4294967295.0.1", 4294967295u, 0, 1},
    };
    for (const Case &c : cases) {
        const ZRVersionEntry entry = ZRLauncher::parseVersion(std::filesystem::path("/opt/zr") / c.name);
        EXPECT_EQ(entry.major, c.major) << c.name;
        EXPECT_EQ(entry.minor, c.minor) << c.name;
        EXPECT_EQ(entry.patch, c.patch) << c.name;
        // The entry keeps the whole path it was given, not just the name, so it can be used later
        // to find the folder.
        EXPECT_EQ(entry.folder, std::filesystem::path("/opt/zr") / c.name);
    }
}

TEST(LauncherUnits, VersionFoldersAreFoldersNamedByThreeNumbers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    for (const char *name : {"1.9.9", "1.10.0", "2.0.0", "2.0.0-beta", "latest", "1.2", "x1.2.3", "target"})
        makeDir(root + QLatin1Char('/') + QLatin1String(name));
    // A plain file with a perfectly good version name, to show that the name alone does not
    // qualify.
    makeFile(root + QStringLiteral("/1.0.0"));
    // The link has a version name and leads to a folder that has none. It counts as 3.0.0 because
    // the folder check follows links, while "target" itself stays out of the list.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/target"), root + QStringLiteral("/3.0.0")));

    // Stricter than parseVersion: exactly three numbers and nothing else. "1.2" parses well but is
    // no version folder, and "4.0.0" fails because it does not exist.
    const std::pair<const char *, bool> cases[] = {
        {"1.9.9", true},  {"2.0.0", true}, {"3.0.0", true}, {"2.0.0-beta", false}, {"latest", false},
        {"1.2", false},   {"x1.2.3", false}, {"1.0.0", false}, {"4.0.0", false},
    };
    const std::filesystem::path base = QFile::encodeName(root).toStdString();
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(ZRLauncher::isVersionDir(base / name), expected) << name;

    std::vector<std::string> found;
    for (const ZRVersionEntry &entry : ZRLauncher::findVersionDirs(base))
        found.push_back(entry.folder.filename().string());
    // The order is highest first and by number. Sorted as text, 1.9.9 would come before 1.10.0.
    EXPECT_EQ(found, (std::vector<std::string>{"3.0.0", "2.0.0", "1.10.0", "1.9.9"}));
    // A base that is absent, or is a file, gives an empty list and no exception.
    EXPECT_TRUE(ZRLauncher::findVersionDirs(base / "missing").empty());
    EXPECT_TRUE(ZRLauncher::findVersionDirs(base / "1.0.0").empty());
}

TEST(LauncherUnits, FallbackIsTheHighestLowerVersionWithTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    for (const char *name : {"1.9.9", "1.10.0", "1.10.1", "2.0.0", "1.5.0"}) {
        makeDir(root + QLatin1Char('/') + QLatin1String(name));
        if (std::strcmp(name, "1.10.0") != 0)
            makeFile(root + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("/Velmora"));
    }
    const std::filesystem::path base = QFile::encodeName(root).toStdString();
    ScriptedLauncher launcher(base / "1.10.1" / "Velmora", 1, nullptr);
    const std::vector<ZRVersionEntry> entries = ZRLauncher::findVersionDirs(base);

    // 1.10.0 lacks the program, so 1.9.9 it is; 2.0.0 is higher and never chosen.
    const auto chosen = launcher.selectFallback(ZRLauncher::parseVersion(base / "1.10.1"), entries);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->folder, base / "1.9.9");

    // 1.5.0 is the lowest folder present, so nothing lies below it.
    EXPECT_FALSE(launcher.selectFallback(ZRLauncher::parseVersion(base / "1.5.0"), entries).has_value());
    // A folder name without numbers parses as 0.0.0, and no version is lower than that, so a
    // program run from such a folder has no fallback.
    EXPECT_FALSE(launcher.selectFallback(ZRLauncher::parseVersion(base / "Velmora"), entries).has_value());

    // The running folder itself is never chosen, however it is spelled.
    ZRVersionEntry running = ZRLauncher::parseVersion(base / "1.9.9");
    // With the running version raised to 9.9.9, the entry for 1.9.9 counts as lower and its folder
    // does hold the program. Only the comparison of folders is left to rule it out.
    running.major = 9;
    // The trailing slash makes the two paths unequal to std::filesystem::path although they name
    // the same folder.
    const std::vector<ZRVersionEntry> self = {ZRLauncher::parseVersion(base / "1.9.9/")};
    EXPECT_FALSE(launcher.selectFallback(running, self).has_value());
}

TEST(LauncherUnits, EntryGetsTheVectorWhileTheReporterRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedLauncher launcher(makeDir(dir.path()) / "Velmora", 0, recordingEntry);
    char program[] = "/somewhere/Velmora";
    char arg[] = "ärg";
    char *argv[] = {program, arg, nullptr};
    g_entryCall = {};

    EXPECT_EQ(launcher.startKeystone(2, argv), 42);
    EXPECT_EQ(g_entryCall.argc, 2);
    // Pointer equality: the entry gets the caller's own array, not a rebuilt copy, so the
    // non-ASCII argument cannot have been converted on the way.
    EXPECT_EQ(g_entryCall.argv, argv);
    EXPECT_TRUE(g_entryCall.reporterRunning);
    // Whoever starts the reporter closes it: here the launcher did, so it is down again once the
    // entry has returned.
    EXPECT_FALSE(ZRCrashReport::isRunning());
}

TEST(LauncherUnits, LoadedWithoutEntryGivesThree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedLauncher launcher(makeDir(dir.path()) / "Velmora", 0, nullptr);
    char program[] = "Velmora";
    char *argv[] = {program, nullptr};
    // Loading reports 0 but leaves m_entry null, which the launcher must notice before calling it.
    // The result 3 is the launcher's own.
    EXPECT_EQ(launcher.startKeystone(1, argv), 3);
}

TEST(LauncherUnits, ReporterNotStartedByTheLauncherIsNotClosedByIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ZRCrashReportOptions options;
    options.databasePath = QString(dir.path() + QStringLiteral("/own")).toStdString();
    // Must come before startKeystone, so that the launcher finds a reporter it did not start.
    ASSERT_EQ(ZRCrashReport::init(options), ZRCrashReport::kInitOk);

    // The launcher's own set-up fails, as the reporter runs already; it must leave it running.
    ScriptedLauncher launcher(makeDir(dir.path()) / "Velmora", 0, recordingEntry);
    char program[] = "Velmora";
    char *argv[] = {program, nullptr};
    // The failed set-up does not stop the start; the entry still runs and its result is returned.
    EXPECT_EQ(launcher.startKeystone(1, argv), 42);
    EXPECT_TRUE(ZRCrashReport::isRunning());
    // The test closes what it opened. The reporter belongs to the whole process and would
    // otherwise still be running in later tests.
    ZRCrashReport::close();
}
