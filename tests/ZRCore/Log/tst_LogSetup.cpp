/*
 * Checks the logging setup step by step: a level setting becomes a LevelChoice, that choice
 * becomes configuration text, and ZRLogConfig parses the text back. The path tests cover the log
 * folder and reading a start time from a file name. The prune tests work at two levels:
 * pruneStaleFiles() on real files in a temporary folder, together with its stderr message, and
 * ZRLogPruner::prune() on a plain list with a remover and a current time passed in. The helpers
 * they share hold no state.
 */
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogConfig.h"
#include "ZRCore/Log/ZRLogPath.h"
#include "ZRCore/Log/ZRLogPruner.h"

#include "Utils/ZRStderrCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

// A recognised setting is matched after trimming outer whitespace and ignoring case, and it also
// turns the console on. Other text, like the empty setting, falls back to info and above with the
// console off; "warn ing" shows that inner spaces are not removed.
TEST(LogSetup, LevelSettingSelectsListAndConsole)
{
    struct Case
    {
        const char *setting;
        const char *levels;
        bool console;
    };
    const Case cases[] = {
        {"", "[info,warning,error,fatal]", false},
        {" WARN ", "[warning,error,fatal]", true},
        {"all", "[verbose,debug,info,warning,error,fatal]", true},
        {"trace", "[verbose,debug,info,warning,error,fatal]", true},
        {"\tDebug\r\n", "[debug,info,warning,error,fatal]", true},
        {"err", "[error,fatal]", true},
        {"fatal", "[fatal]", true},
        {"information", "[info,warning,error,fatal]", false},
        {"warn ing", "[info,warning,error,fatal]", false},
    };
    for (const Case &c : cases) {
        const ZRLog::LevelChoice choice = ZRLog::levelChoice(c.setting);
        EXPECT_EQ(choice.levels, c.levels) << '"' << c.setting << '"';
        EXPECT_EQ(choice.console, c.console) << '"' << c.setting << '"';
    }
}

TEST(LogSetup, ConfigurationTextLineByLine)
{
    // The text is compared as a whole, so key order and the final newline count as much as the
    // values. 4194304 is 4 MiB and 134217728 is 128 MiB.
    const std::string fileLines = "appenders_config.appender_0.type=compressed_file\n"
                                  "appenders_config.appender_0.pub_key=ssh-rsa KEY c\n"
                                  "appenders_config.appender_0.time_zone=UTC+8\n"
                                  "appenders_config.appender_0.levels=[warning,error,fatal]\n"
                                  "appenders_config.appender_0.file_name=/d/log/ZR\n"
                                  "appenders_config.appender_0.always_create_new_file=true\n"
                                  "appenders_config.appender_0.max_file_size=4194304\n"
                                  "appenders_config.appender_0.expire_time_days=30\n"
                                  "appenders_config.appender_0.capacity_limit=134217728\n";
    const std::string consoleLines = "appenders_config.appender_1.type=console\n"
                                     "appenders_config.appender_1.time_zone=localtime\n"
                                     "appenders_config.appender_1.levels=[warning,error,fatal]\n";
    const std::string logLines = "log.thread_mode=async\nlog.buffer_size=10485760\nlog.reliable_level=normal\n";

    EXPECT_EQ(ZRLog::configText("/d/log/ZR", {"[warning,error,fatal]", true}, "ssh-rsa KEY c"),
              fileLines + consoleLines + logLines);
    // Without the console only the appender_1 block drops out; the log.* lines still follow.
    EXPECT_EQ(ZRLog::configText("/d/log/ZR", {"[warning,error,fatal]", false}, "ssh-rsa KEY c"), fileLines + logLines);

    // The engine takes it as it stands.
    std::string error;
    const auto parsed = ZRLogConfig::parse(fileLines + consoleLines + logLines, error);
    ASSERT_TRUE(parsed) << error;
    // Ends the test on a wrong count, because the checks below index both entries.
    ASSERT_EQ(parsed->appenders.size(), 2u);
    // Bits follow the order verbose, debug, info, warning, error, fatal from bit 0, so the last
    // three give 0x08 + 0x10 + 0x20 = 0x38.
    EXPECT_EQ(parsed->appenders[0].levelMask, 0x38u);
    // UTC+8 is 8 * 3600 = 28800 seconds, and a fixed offset leaves localTime false.
    EXPECT_EQ(parsed->appenders[0].timeZoneOffsetSeconds, 28800);
    EXPECT_FALSE(parsed->appenders[0].localTime);
    EXPECT_EQ(parsed->appenders[0].maxFileSize, 4194304u);
    EXPECT_EQ(parsed->appenders[0].capacityLimit, 134217728u);
    EXPECT_EQ(parsed->appenders[1].type, "console");
    EXPECT_TRUE(parsed->appenders[1].localTime);
    EXPECT_TRUE(parsed->async);
    EXPECT_EQ(parsed->bufferSize, 10485760u);
}

// Each text holds something parse() must refuse, such as an unknown level, key or zone, a buffer
// size that is not a number, or no appender at all. Refusal means a false result plus a message in
// error, which starts empty for each text so that an old message cannot pass for a new one.
TEST(LogSetup, ConfigurationErrorsAreRefused)
{
    const char *bad[] = {
        "appenders_config.appender_0.type=ring_buffer\n",
        "appenders_config.appender_0.type=console\nappenders_config.appender_0.levels=[info,loud]\n",
        "appenders_config.appender_0.type=console\nappenders_config.appender_0.time_zone=Mars\n",
        "appenders_config.appender_0.type=compressed_file\nappenders_config.appender_0.file_name=/x\n",
        "appenders_config.appender_0.type=console\nlog.colour=blue\n",
        "appenders_config.appender_0.type=console\nlog.buffer_size=lots\n",
        "log.thread_mode=async\n",
    };
    for (const char *text : bad) {
        std::string error;
        EXPECT_FALSE(ZRLogConfig::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(LogPath, FolderAndNames)
{
    const std::string dir = ZRLogPath::logDir();
    // Expects ZR_DATA_HOME in the test's environment; the folder itself must exist once logDir()
    // has returned.
    EXPECT_EQ(dir, qEnvironmentVariable("ZR_DATA_HOME").toStdString() + "/log");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(dir)).isDir());
    EXPECT_EQ(ZRLogPath::logTimeZoneOffsetSeconds(), 28800);

    struct Case
    {
        const char *name;
        bool matches;
        int64_t start;
    };
    // The start time is the digits of date and time read as one number: 20240101 and 0930 give
    // 20240101 * 10000 + 930 = 202401010930, and a missing time counts as 0000. The base name may
    // hold underscores itself, as my_log does, but a leading folder, a seven-digit date or a
    // three-digit time is refused.
    const Case cases[] = {
        {"ZR_20240101_0930_1.logcompr", true, 202401010930},
        {"ZR_20240101_1.logcompr", true, 202401010000},
        {"ZR_20241231_2359_12.log", true, 202412312359},
        {"my_log_20240101_0930_3.log", true, 202401010930},
        {"ZR_2024010_1.logcompr", false, 0},
        {"/tmp/log/ZR_20240101_1.logcompr", false, 0},
        {"ZR_20240101_1.logcomp", false, 0},
        {"ZR_20240101_093_1.log", false, 0},
        {"ZR_20240101.log", false, 0},
    };
    for (const Case &c : cases) {
        // A value none of the names can give, so the check below shows that a failed parse leaves
        // the output untouched.
        int64_t start = -5;
        EXPECT_EQ(ZRLogPath::parseStartTime(c.name, start), c.matches) << c.name;
        EXPECT_EQ(start, c.matches ? c.start : -5) << c.name;
    }
}

namespace {

// Creates an empty file, then sets its size and its age. The time must come last because resizing
// updates the modification time. A failed ASSERT leaves only this helper, not the calling test,
// although the test is still marked as failed.
void makeFile(const QString &path, uint64_t size, std::chrono::hours age)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    fs::resize_file(path.toStdString(), size); // sparse: the size is what counts
    fs::last_write_time(path.toStdString(), fs::file_time_type::clock::now() - age);
}

constexpr uint64_t kMiB = 1024 * 1024;

} // namespace

// Only the 31-day-old ZR .logcompr file goes. The others stay for one reason each: another base
// name, a name that does not fit the pattern, an age of 29 days, and being a folder. remaining=7
// counts just the surviving ZR log file.
TEST(LogPrune, ExpiredFilesOfThisNameOnly)
{
    QTemporaryDir dir;
    makeFile(dir.filePath(QStringLiteral("ZR_20240101_1.logcompr")), 10, std::chrono::hours(31 * 24));
    makeFile(dir.filePath(QStringLiteral("other_20240101_1.log")), 10, std::chrono::hours(31 * 24));
    makeFile(dir.filePath(QStringLiteral("ZR_20240101_notes.txt")), 10, std::chrono::hours(31 * 24));
    makeFile(dir.filePath(QStringLiteral("ZR_20240102_1.log")), 7, std::chrono::hours(29 * 24));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ZR_20240101_2.log")));

    ZRStderrCapture err;
    ZRLog::pruneStaleFiles(dir.path().toStdString(), "ZR");
    EXPECT_EQ(err.text(), "[ZRLog] pruned 1 stale log file(s), remaining=7 bytes\n");
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // QStringList::sort() is case-sensitive, which puts the ZR_ names before other_.
    left.sort();
    EXPECT_EQ(left,
              (QStringList{QStringLiteral("ZR_20240101_2.log"), QStringLiteral("ZR_20240101_notes.txt"),
                           QStringLiteral("ZR_20240102_1.log"), QStringLiteral("other_20240101_1.log")}));

    // Nothing is left to delete, so a second run prints nothing.
    ZRStderrCapture quiet;
    ZRLog::pruneStaleFiles(dir.path().toStdString(), "ZR");
    EXPECT_EQ(quiet.text(), "");
}

// All files are young, so only the size budget applies: 50 + 40 + 40 = 130 MiB is over 128 MiB.
// Removing the oldest, 40 MiB, leaves 90 MiB = 94371840 bytes, and pruning stops there. The 500
// MiB file has another base name, so it neither counts nor goes.
TEST(LogPrune, OldestGoFirstUntilWithinBudget)
{
    QTemporaryDir dir;
    makeFile(dir.filePath(QStringLiteral("ZR_20240103_1.logcompr")), 50 * kMiB, std::chrono::hours(1));
    makeFile(dir.filePath(QStringLiteral("ZR_20240101_1.logcompr")), 40 * kMiB, std::chrono::hours(3));
    makeFile(dir.filePath(QStringLiteral("ZR_20240102_1.logcompr")), 40 * kMiB, std::chrono::hours(2));
    makeFile(dir.filePath(QStringLiteral("other_20240101_1.logcompr")), 500 * kMiB, std::chrono::hours(4));

    ZRStderrCapture err;
    ZRLog::pruneStaleFiles(dir.path().toStdString(), "ZR");
    EXPECT_EQ(err.text(), "[ZRLog] pruned 1 stale log file(s), remaining=94371840 bytes\n");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ZR_20240101_1.logcompr"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ZR_20240102_1.logcompr"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("other_20240101_1.logcompr"))));
}

TEST(LogPrune, UndeletableFileIsSkippedAndStillCounted)
{
    const int64_t now = 10'000'000;
    // Listed out of age order, so the expected attempts depend on prune() going by time, not by
    // position.
    const std::vector<ZRLogPruner::File> files = {
        {"c", 60 * kMiB, now - 100}, {"a", 60 * kMiB, now - 300}, {"b", 60 * kMiB, now - 200}, {"d", kMiB, now - 50},
    };
    std::vector<std::string> attempts;
    const auto remover = [&](const std::string &path) {
        attempts.push_back(path);
        // Tells prune() whether the file is gone; the attempt is recorded either way.
        return path != "a";
    };
    const ZRLogPruner::Result r = ZRLogPruner::prune(files, now, 2592000, 128 * kMiB, remover);
    // a cannot go and stays counted, so b goes in its place to bring 181 MiB within 128 MiB.
    EXPECT_EQ(attempts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(r.remaining, 121 * kMiB);

    // Age alone: strictly more than the limit.
    attempts.clear();
    // 2592000 seconds is 30 days. The two files total 2 bytes, far within the budget, so size
    // plays no part.
    const ZRLogPruner::Result aged =
        ZRLogPruner::prune({{"old", 1, now - 2592001}, {"edge", 1, now - 2592000}}, now, 2592000, 128 * kMiB, remover);
    EXPECT_EQ(attempts, std::vector<std::string>{"old"});
    EXPECT_EQ(aged.deleted, 1);
    EXPECT_EQ(aged.remaining, 1u);
}
