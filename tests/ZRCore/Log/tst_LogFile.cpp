/*
 * Tests the encrypted log files from end to end: records are written through the process log or
 * through an engine the test makes, then decoded and compared. The log is shut down or the engine
 * destroyed before its records are decoded, so nothing is still in memory. The fixture's tests
 * share one file written once at the start, and the damage test works on a copy. For outages, a
 * file size limit plays the full disk, a clock moved by hand sets the retry times and inotify
 * counts the files created.
 */
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogEngine.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Log/ZRLogPath.h"

#include "Utils/ZRStderrCapture.h"
#include "common/ZRFileSizeLimit.h"
#include "ZRLogTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <regex>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The pattern that checks the records takes a single digit for the thread, so this cannot go above
// 10.
constexpr int kThreads = 4;
constexpr int kPerThread = 3000;
// The source line of the last record, kept for the test that checks that record's prefix.
int g_doneLine = 0;

// Writes from several threads through the process log set up in `folder`,
// then flushes and shuts it down.
void writeThroughProcessLog(const QString &folder)
{
    ZRLog::init(folder.toStdString(), "ZR");
    ASSERT_NE(zr::g_zr_log_ptr, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                ZRLOG_INFO(Core, "[e2e] t={} i={} secret={}", t, i, zr::maskSecret("0123456789"));
                // Below the level of the process log; the exact line count checked later shows
                // that none of these got through.
                ZRLOG_DEBUG(Core, "[e2e] filtered t={} i={}", t, i);
            }
        });
    }
    // All threads have to end before the last record is written, or it would not be sure to be the
    // last line of the file.
    for (std::thread &th : threads)
        th.join();
    // The macro must stay on the very next line for this number to be right.
    g_doneLine = __LINE__ + 1;
    ZRLOG_WARN(Network, "[e2e] done");
    zrlog::forceFlush();
    EXPECT_EQ(zr::g_zr_log_ptr, nullptr);
}

// The time the file appender paces its tries by, moved by the test alone;
// the engine's flushing thread reads it too.
class ZRManualClock
{
public:
    ZRLogEngine::RetryClock clock()
    {
        // The function returned keeps a pointer to this object, so the clock has to outlive the
        // engine; the tests declare it first for that reason.
        return [this] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(m_ms.load())); };
    }
    void advance(std::chrono::milliseconds by) { m_ms += by.count(); }

private:
    std::atomic<int64_t> m_ms{0};
};

// The bytes of a log file holding its header alone.
qint64 zrHeaderBytes()
{
    QTemporaryDir dir;
    std::string error;
    // Creating the engine already writes the header, so the file can be measured without logging
    // anything. The engine is destroyed before the folder, as locals go in reverse order.
    auto engine = ZRLogEngine::create("H", zrFileLogConfig(dir.filePath(QStringLiteral("H"))), {}, error);
    const QStringList files = zrLogFiles(dir.path());
    // Anything but exactly one file gives -1, which the caller rejects by asking for a size above
    // 0.
    return files.size() == 1 ? QFileInfo(files.first()).size() : -1;
}

// The records of the log files of `folder` end with these texts, in order.
void zrExpectRecords(const QString &folder, const QStringList &texts)
{
    const ZRLogCatResult all = zrLogCat(zrLogFiles(folder));
    // A failed ASSERT leaves only this helper, and the calling test goes on. The size check also
    // keeps the loop below from indexing past the decoded lines.
    ASSERT_EQ(all.exitCode, 0) << all.errors.toStdString();
    ASSERT_EQ(all.lines.size(), texts.size()) << all.lines.join(u'|').toStdString();
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_TRUE(all.lines[i].endsWith(texts[i])) << all.lines[i].toStdString();
}

// What standard error says when no log file can be made at `base`.
std::string zrCannotCreate(const QString &base, int error)
{
    // The error is an errno value such as EFBIG or ENOENT, put into words by the same category the
    // expected message uses.
    return "[ZRLog] cannot create log file " + base.toStdString() + "_*.logcompr ("
        + std::generic_category().message(error) + ")";
}

// Writing and decoding happen once for the whole suite, so the tests must treat the shared file
// and the decoded lines as read-only.
class LogFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        writeThroughProcessLog(folder->path());
        files = zrLogFiles(folder->path());
        decoded = zrLogCat(files);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    static inline QTemporaryDir *folder = nullptr;
    static inline QStringList files;
    static inline ZRLogCatResult decoded;
};

} // namespace

TEST_F(LogFileTest, FileIsNamedByThePattern)
{
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    const std::string name = QFileInfo(files[0]).fileName().toStdString();
    EXPECT_TRUE(std::regex_match(name, std::regex(ZRLogPath::fileNamePattern()))) << name;
    int64_t start = 0;
    EXPECT_TRUE(ZRLogPath::parseStartTime(name, start));
    EXPECT_EQ(name.rfind("ZR_", 0), 0u);
    // The suffix has 9 characters; the length check comes first so that the subtraction cannot
    // wrap around on a shorter name.
    EXPECT_TRUE(name.size() > 9 && name.compare(name.size() - 9, 9, ".logcompr") == 0) << name;
    // Encrypted: not a line of text can be seen in the file.
    QFile f(files[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    // The file begins with a readable mark, but the tag found in every message must not appear
    // anywhere in the raw bytes.
    EXPECT_TRUE(raw.startsWith("ZRLOGENC"));
    EXPECT_FALSE(raw.contains("[e2e]"));
}

TEST_F(LogFileTest, RecordsDecodeInOrderPerThreadWithTheirPrefix)
{
    ASSERT_EQ(decoded.exitCode, 0) << decoded.errors.toStdString();
    // 4 threads times 3000 records, plus the closing one, makes 12001 lines.
    ASSERT_EQ(decoded.lines.size(), kThreads * kPerThread + 1);
    const QRegularExpression line(QStringLiteral(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[info\] \[\d+\] \[Core\] \[tst_LogFile\.cpp:\d+\]\[writeThroughProcessLog\] )"
        R"(\[e2e\] t=(\d) i=(\d+) secret=\*\*\*\*6789$)"));
    // The next number expected from each thread, starting at 0. Threads may interleave freely, but
    // a lost, repeated or swapped record within one thread breaks its count.
    std::map<int, int> next;
    // Stops before the last line, which is the closing warning and does not fit the pattern.
    for (int n = 0; n < kThreads * kPerThread; ++n) {
        const auto m = line.match(decoded.lines[n]);
        ASSERT_TRUE(m.hasMatch()) << decoded.lines[n].toStdString();
        const int t = m.captured(1).toInt();
        EXPECT_EQ(m.captured(2).toInt(), next[t]++) << decoded.lines[n].toStdString();
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kPerThread);
    EXPECT_TRUE(decoded.lines.last().contains(QStringLiteral("[warning] ")));
    EXPECT_TRUE(decoded.lines.last().endsWith(
        QStringLiteral("[Network] [tst_LogFile.cpp:%1][writeThroughProcessLog] [e2e] done").arg(g_doneLine)))
        << decoded.lines.last().toStdString();
}

TEST_F(LogFileTest, FileCutInsideAChunkGivesTheWholeChunksBeforeIt)
{
    ASSERT_EQ(files.size(), 1);
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("ZR_20240101_1.logcompr"));
    ASSERT_TRUE(QFile::copy(files[0], cut));
    QFile f(cut);
    // Taking 7 bytes off the end leaves the last chunk incomplete while the chunks before it stay
    // whole.
    ASSERT_TRUE(f.resize(f.size() - 7));

    const ZRLogCatResult partial = zrLogCat({cut});
    // A cut end is reported on standard error but is not a failure, since it is what a killed
    // process leaves.
    EXPECT_EQ(partial.exitCode, 0);
    EXPECT_TRUE(partial.errors.contains(QStringLiteral("ends inside a chunk"))) << partial.errors.toStdString();
    // Some lines must remain and some must be gone, so the shared file has to hold more than one
    // chunk.
    ASSERT_GT(partial.lines.size(), 0);
    ASSERT_LT(partial.lines.size(), decoded.lines.size());
    EXPECT_EQ(partial.lines, decoded.lines.mid(0, partial.lines.size()));
}

TEST_F(LogFileTest, AnotherKeyDecodesNothing)
{
    const ZRLogCatResult other = zrLogCat(files, "zrlog_other_private.pem");
    EXPECT_NE(other.exitCode, 0);
    EXPECT_TRUE(other.lines.isEmpty());
    EXPECT_TRUE(other.errors.contains(QStringLiteral("another key"))) << other.errors.toStdString();
}

TEST(LogEngine, RotatesBeforeTheSizeLimitAndKeepsEveryRecord)
{
    QTemporaryDir dir;
    // Extra settings are appended to the common configuration; here they limit a file to 8192
    // bytes.
    const std::string config =
        zrFileLogConfig(dir.filePath(QStringLiteral("Rot")), "appenders_config.f.max_file_size=8192\n");
    std::string error;
    auto engine = ZRLogEngine::create("Rot", config, {"", "Core"}, error);
    // create() returns an object even when it fails; an id of 0 is the sign of failure, and the
    // reason is in the error text.
    ASSERT_NE(engine->id(), 0u) << error;
    // The numbers vary from record to record, yet can be worked out again from the index: record
    // 13 holds 102947 % 100003 = 2944. No two of the 3000 are the same.
    for (int i = 0; i < 3000; ++i)
        engine->write(zr::kZRLogVerbose, zr::EnZRLogCategory::Core, "record " + std::to_string(i * 7919 % 100003));
    engine.reset();

    const QStringList written = zrLogFiles(dir.path());
    // Three files mean that the log changed files at least twice.
    ASSERT_GE(written.size(), 3);
    for (const QString &file : written) {
        // The limit holds for the finished file, so the engine has to change files before a write
        // would pass it.
        EXPECT_LE(QFileInfo(file).size(), 8192) << file.toStdString();
        EXPECT_TRUE(std::regex_match(QFileInfo(file).fileName().toStdString(), std::regex(ZRLogPath::fileNamePattern())));
    }
    // The files are decoded as one sequence and compared by index, so their list has to be in the
    // order they were written.
    const ZRLogCatResult all = zrLogCat(written);
    ASSERT_EQ(all.exitCode, 0) << all.errors.toStdString();
    ASSERT_EQ(all.lines.size(), 3000);
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(all.lines[i].contains(QStringLiteral(" [verbose] "))
                    && all.lines[i].endsWith(QStringLiteral("] [Core] record %1").arg(i * 7919 % 100003)))
            << all.lines[i].toStdString();
}

TEST(LogEngine, WriteFailureMovesLaterRecordsToANewFile)
{
    QTemporaryDir dir;
    const std::string config = zrFileLogConfig(dir.filePath(QStringLiteral("Full")));
    std::string error;
    auto engine = ZRLogEngine::create("Full", config, {"", "Core"}, error);
    ASSERT_NE(engine->id(), 0u) << error;

    // The disk refuses to grow the file past 4 KiB, as when it is full.
    ZRFileSizeLimit full(4096);
    ASSERT_TRUE(full.active());
    // The flush after each batch makes the engine write many times against the limit instead of
    // once at the end.
    for (int batch = 0; batch < 40; ++batch) {
        for (int i = 0; i < 20; ++i)
            engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core,
                          "lost or kept " + std::to_string(batch * 7919 + i * 104729));
        engine->flush();
    }
    full.lift();

    // Written only after the limit is lifted, so these ten have no excuse to be missing; those
    // written during the failure may be lost.
    for (int i = 0; i < 10; ++i)
        engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "after " + std::to_string(i));
    engine.reset();

    const ZRLogCatResult all = zrLogCat(zrLogFiles(dir.path()));
    // The file that hit the limit must still decode without an error code, up to where its writing
    // stopped.
    ASSERT_EQ(all.exitCode, 0) << all.errors.toStdString();
    const QStringList after = all.lines.filter(QStringLiteral("] [Core] after "));
    ASSERT_EQ(after.size(), 10) << all.errors.toStdString();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(after[i].endsWith(QStringLiteral("after %1").arg(i)));
}

namespace {

// Files created in the folder since the watch began.
class ZRCreateWatch
{
public:
    explicit ZRCreateWatch(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_ok = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE) >= 0;
    }
    ~ZRCreateWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }
    // An overflowing queue counts as very many.
    long created()
    {
        // Reading empties the queue, so each call counts only the files created since the call
        // before it.
        long count = 0;
        // The bytes are read in place as inotify_event, which needs its alignment.
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof(buffer))) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                count += (event->mask & IN_Q_OVERFLOW) ? 1000000 : (event->mask & IN_CREATE) ? 1 : 0;
                // Events vary in length: a fixed part is followed by len bytes of name, and both
                // must be skipped to reach the next one.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int m_fd = -1;
    bool m_ok = false;
};

} // namespace

TEST(LogEngine, AFullDiskLeavesNoEmptyFileTriesAtAPaceAndResumesWithTheNewestRecords)
{
    using namespace std::chrono_literals;
    QTemporaryDir dir;
    ZRManualClock clock;
    const std::string config = zrFileLogConfig(dir.filePath(QStringLiteral("Disk")));
    std::string error;
    auto engine = ZRLogEngine::create("Disk", config, {"", "Core"}, error, clock.clock());
    ASSERT_NE(engine->id(), 0u) << error;
    // The first file is made before the disk fills up, and holds only its header at this point.
    const QStringList first = zrLogFiles(dir.path());
    ASSERT_EQ(first.size(), 1);
    const qint64 headerBytes = QFileInfo(first.first()).size();
    // Started after the first file exists, so that file is not counted as a try.
    ZRCreateWatch watch(dir.path());
    ASSERT_TRUE(watch.ok());
    ZRStderrCapture err;

    // Runs on through all batches, so it numbers the records and gives their total: 200 times 20,
    // then 200 more, makes 4200.
    int whileFull = 0;
    const auto writeWhileFull = [&](int records) {
        for (int i = 0; i < records; ++i)
            engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "while full " + std::to_string(whileFull++));
        engine->flush();
    };
    // Nothing grows past a header any more, and no new file takes one: the disk is full.
    {
        // One byte less than a header: the first file cannot grow, and a new one cannot even be
        // started.
        ZRFileSizeLimit full(rlim_t(headerBytes - 1));
        ASSERT_TRUE(full.active());
        // However much is written meanwhile, no file is tried before the first interval is over.
        for (int batch = 0; batch < 200; ++batch)
            writeWhileFull(20);
        EXPECT_EQ(watch.created(), 0);
        // Then a try when each interval is over; the interval doubles up to a minute.
        const std::vector<int> tries = {1, 3, 7, 15, 31, 63, 123, 183};
        long tried = 0;
        for (int second = 1; second <= 200; ++second) {
            clock.advance(1s);
            writeWhileFull(1);
            tried += watch.created();
            // The tries so far must equal the times in the list already reached; at second 10 that
            // is 3, for 1, 3 and 7. Checking each second catches a try that is early as well as
            // one that is late.
            ASSERT_EQ(tried, std::count_if(tries.begin(), tries.end(), [&](int at) { return at <= second; }))
                << "after " << second << " s";
        }
    }
    // No file without a record is left.
    EXPECT_TRUE(zrLogFiles(dir.path()).isEmpty());

    // Space is back: the next try writes what was held back.
    constexpr int kAfter = 10;
    // The clock stands at 200 s and the last try was at 183 s, so the next is due at 243 s. Until
    // then new records wait in memory.
    for (int i = 0; i < kAfter; ++i)
        engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "after " + std::to_string(i));
    engine->flush();
    EXPECT_TRUE(zrLogFiles(dir.path()).isEmpty()) << "the next try is not due yet";
    // 200 + 43 = 243, the moment the next try is due.
    clock.advance(43s);
    engine->flush();
    EXPECT_EQ(zrLogFiles(dir.path()).size(), 1);
    engine.reset();

    const ZRLogCatResult all = zrLogCat(zrLogFiles(dir.path()));
    ASSERT_EQ(all.exitCode, 0) << all.errors.toStdString();
    const QStringList kept = all.lines.filter(QStringLiteral("] [Core] while full "));
    const QStringList afterKept = all.lines.filter(QStringLiteral("] [Core] after "));
    // The newest records of the outage were held back, in order; the oldest gave way.
    ASSERT_FALSE(kept.isEmpty());
    // What is held back is limited, so some of the 4200 records must have been dropped.
    EXPECT_LT(kept.size(), whileFull);
    EXPECT_TRUE(kept.last().endsWith(QStringLiteral("while full %1").arg(whileFull - 1))) << kept.last().toStdString();
    ASSERT_EQ(afterKept.size(), kAfter);
    EXPECT_TRUE(afterKept.last().endsWith(QStringLiteral("after %1").arg(kAfter - 1)));
    // Said once when it began, and once what was lost.
    EXPECT_EQ(err.countLines("[ZRLog] cannot write log file " + first.first().toStdString()), 1) << err.text();
    // Every record of the outage is either in the file or counted as lost, so the reported number
    // has to match this difference exactly.
    const qsizetype lost = whileFull - kept.size();
    EXPECT_EQ(err.countLines(fmt::format("[ZRLog] {} log records (", lost)), 1) << err.text();
    // Two lines in all: the failed tries in between must not add messages of their own.
    EXPECT_EQ(err.countLines("[ZRLog] "), 2) << err.text();
}

TEST(LogEngine, AStartOnAFullDiskLogsOnceThereIsRoomAgain)
{
    using namespace std::chrono_literals;
    // Measured before the limit is set, as the helper has to create a file itself.
    const qint64 headerBytes = zrHeaderBytes();
    ASSERT_GT(headerBytes, 0);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Start"));
    ZRManualClock clock;
    ZRStderrCapture err;
    std::unique_ptr<ZRLogEngine> engine;
    {
        // Not even the first file's header fits.
        ZRFileSizeLimit full(rlim_t(headerBytes - 1));
        ASSERT_TRUE(full.active());
        std::string error;
        engine = ZRLogEngine::create("Start", zrFileLogConfig(base), {"", "Core"}, error, clock.clock());
        // Having no file yet is not a failure: the engine is valid and keeps the record below in
        // memory.
        ASSERT_NE(engine->id(), 0u) << error;
        EXPECT_TRUE(zrLogFiles(dir.path()).isEmpty());
        engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "while full");
        engine->flush();
    }
    // The first wait after a failed try is one second, so the next flush may try again.
    clock.advance(1s);
    engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "room again");
    engine->flush();
    EXPECT_EQ(zrLogFiles(dir.path()).size(), 1);
    engine.reset();

    zrExpectRecords(dir.path(), {QStringLiteral("[Core] while full"), QStringLiteral("[Core] room again")});
    EXPECT_EQ(err.countLines(zrCannotCreate(base, EFBIG)), 1) << err.text();
    EXPECT_EQ(err.countLines("[ZRLog] "), 1) << err.text();
}

TEST(LogEngine, ABadKeyGivesNoLogAndAFolderNotThereYetALogThatWaitsForIt)
{
    using namespace std::chrono_literals;
    QTemporaryDir dir;
    std::string error;
    const std::string badKey = "appenders_config.f.type=compressed_file\nappenders_config.f.pub_key=ssh-rsa AAAA broken\n"
                               "appenders_config.f.file_name=" + dir.filePath(QStringLiteral("x")).toStdString() + "\n";
    // A bad key cannot get better by waiting, so it fails at once, unlike the absent folder below.
    EXPECT_EQ(ZRLogEngine::create("x", badKey, {}, error)->id(), 0u);
    EXPECT_EQ(error, "pub_key is not an OpenSSH RSA public key");

    const QString later = dir.filePath(QStringLiteral("later"));
    ZRManualClock clock;
    ZRStderrCapture err;
    auto engine = ZRLogEngine::create("x", zrFileLogConfig(later + QStringLiteral("/x")), {"", "Core"}, error,
                                      clock.clock());
    ASSERT_NE(engine->id(), 0u) << error;
    engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "before the folder");
    engine->flush();
    // mkdir() returns false for a folder that is already there, so this also shows that the engine
    // did not create it.
    ASSERT_TRUE(QDir().mkdir(later));
    clock.advance(1s);
    engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "with the folder");
    engine->flush();
    engine.reset();
    zrExpectRecords(later, {QStringLiteral("[Core] before the folder"), QStringLiteral("[Core] with the folder")});
    EXPECT_EQ(err.countLines(zrCannotCreate(later + QStringLiteral("/x"), ENOENT)), 1) << err.text();
}

TEST(LogInit, AFolderNotThereYetStillGivesALogAndFlushReturnsAtOnce)
{
    QTemporaryDir dir;
    ZRStderrCapture err;
    const std::string missing = dir.filePath(QStringLiteral("missing")).toStdString();
    ZRLog::init(missing, "ZR");
    ASSERT_NE(zr::g_zr_log_ptr, nullptr);
    // A log that waits for its folder counts as started, so only the message about the file may
    // appear.
    EXPECT_EQ(err.countLines("[ZRLog] bqlog init failed"), 0) << err.text();
    EXPECT_EQ(err.countLines("[ZRLog] cannot create log file " + missing + "/ZR_*.logcompr"), 1) << err.text();
    ZRLOG_WARN(Core, "[e2e] kept for the folder");
    // The last records go to a file at the end, if there is a place for one by then.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(missing)));
    zrlog::forceFlush();
    EXPECT_EQ(zr::g_zr_log_ptr, nullptr);
    // Without a log a flush has nothing to wait for.
    zrlog::forceFlush();
    EXPECT_EQ(err.countLines("[ZRLog] force flush timed out"), 0);
    const ZRLogCatResult r = zrLogCat(zrLogFiles(QString::fromStdString(missing)));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_FALSE(r.lines.isEmpty());
    EXPECT_TRUE(r.lines.last().endsWith(QStringLiteral("[e2e] kept for the folder"))) << r.lines.last().toStdString();
}

TEST(LogInit, DefaultFolderIsTheDataHomeLog)
{
    // An empty folder and an empty name select the defaults; the files are then looked for where
    // ZRLogPath::logDir() points.
    ZRLog::init("", "");
    ASSERT_NE(zr::g_zr_log_ptr, nullptr);
    ZRLOG_ERROR(Core, "[e2e] default folder");
    zrlog::forceFlush();
    const QStringList written = zrLogFiles(QString::fromStdString(ZRLogPath::logDir()));
    ASSERT_FALSE(written.isEmpty());
    // This folder is not the test's own and may hold files of other runs, so only the last one
    // listed is decoded.
    const ZRLogCatResult r = zrLogCat({written.last()});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_FALSE(r.lines.isEmpty());
    EXPECT_TRUE(r.lines.last().endsWith(QStringLiteral("[e2e] default folder")));
}

TEST(LogEngine, ControlCharactersInTextStayOnOneEscapedLine)
{
    QTemporaryDir dir;
    ZRLog::init(dir.path().toStdString(), "ZR");
    ASSERT_NE(zr::g_zr_log_ptr, nullptr);
    // Text as a server might send it: a forged second record and a colour code.
    const std::string server = "bad\n2030-01-01 00:00:00.000 [info] [1] forged \x1b[31mred\x7f\r\t";
    ZRLOG_WARN(Network, "[e2e] server said: {}", server);
    ZRLOG_WARN(Network, "[e2e] 中文 and a \\ stay");
    zrlog::forceFlush();
    const ZRLogCatResult r = zrLogCat(zrLogFiles(dir.path()));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    // Two calls, two lines: the line break inside the first text must not start a third.
    ASSERT_EQ(r.lines.size(), 2) << r.lines.join(u'|').toStdString();
    // In this raw string the backslashes are literal: the line break became the two characters \n,
    // and the escape byte became \x1b.
    EXPECT_TRUE(r.lines[0].endsWith(QStringLiteral(
        R"([e2e] server said: bad\n2030-01-01 00:00:00.000 [info] [1] forged \x1b[31mred\x7f\r\t)")))
        << r.lines[0].toStdString();
    EXPECT_FALSE(r.lines[0].contains(QChar(0x1b)));
    // Text outside ASCII passes unchanged, and a backslash already in the text is not doubled.
    EXPECT_TRUE(r.lines[1].endsWith(QStringLiteral(R"([e2e] 中文 and a \ stay)"))) << r.lines[1].toStdString();
}

TEST(LogEngine, ConsoleWritesOnlyItsLevels)
{
    QTemporaryFile out;
    ASSERT_TRUE(out.open());
    // Text still buffered for standard output is written out first; otherwise it could land in the
    // temporary file and spoil the match.
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(out.handle(), 1);
    {
        // The engine lives in an inner block so that it is gone before standard output is put
        // back.
        std::string error;
        auto engine = ZRLogEngine::create("Con",
                                          "appenders_config.c.type=console\n"
                                          "appenders_config.c.time_zone=localtime\n"
                                          "appenders_config.c.levels=[warning,error,fatal]\n"
                                          "log.thread_mode=async\n",
                                          {"", "Core", "BaseBiz"}, error);
        // EXPECT rather than ASSERT, because leaving the test here would keep standard output
        // redirected for the tests after it.
        EXPECT_NE(engine->id(), 0u) << error;
        // The levels of the only appender decide what the engine reports as enabled, so a caller
        // can skip formatting an info record.
        EXPECT_FALSE(engine->isEnabled(zr::kZRLogInfo, zr::EnZRLogCategory::Core));
        EXPECT_TRUE(engine->isEnabled(zr::kZRLogWarning, zr::EnZRLogCategory::Core));
        engine->write(zr::kZRLogInfo, zr::EnZRLogCategory::Core, "not shown");
        engine->write(zr::kZRLogWarning, zr::EnZRLogCategory::BaseBiz, "shown");
        engine->flush();
    }
    ::dup2(saved, 1);
    ::close(saved);
    out.seek(0); // the descriptor was shared, and so was its offset
    const QString text = QString::fromUtf8(out.readAll());
    // The pattern covers the whole output from start to end, so an info record on a line of its
    // own would make it fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[warning\] \[\d+\] \[BaseBiz\] shown\n$)"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
}
