/*
 * Tests the crash reporter from outside: a helper process starts it and dies, and the tests read
 * what that left in the database folder or what reached a local HTTP server. A report goes from
 * the helper's crash to a *.zrcrash file, then through the handler program to the server, after
 * which the file must be gone. The tests work in the fixture's temporary folder, new for each
 * test. Init refusals are checked in the test process itself, which therefore has to close the
 * reporter again.
 */
#include "CrashReport/ZRCrashReport.h"
#include "ZRCrashReportFile.h"
#include "ZRTestChild.h"
#include "platform/ZRTestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

const QByteArray kKey = "0123456789abcdef0123456789abcdef";

// Project 42 here makes the reports arrive at /api/42/crash/, the default path of acceptReports();
// the two must change together.
QString dsnFor(quint16 port)
{
    return QStringLiteral("http://%1@127.0.0.1:%2/42").arg(QString::fromLatin1(kKey)).arg(port);
}

// The ingestion endpoint of the test DSN, taking every report.
void acceptReports(ZRTestHttpServer &server, const QByteArray &path = "/api/42/crash/")
{
    server.route("POST", path, [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "ok"); });
}

// A port on which nothing listens.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

ZRTestChildResult runCrashChild(const QStringList &args)
{
    return zrRunChild(QStringLiteral(ZR_CRASH_CHILD), args);
}

class CrashReportTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString database() const { return m_dir.path() + QStringLiteral("/crash"); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CrashReportTest, FatalSignalLeavesOneReportWithContext)
{
    struct Case
    {
        const char *crash;
        bool onThread;
        int signal;
        const char *signalName;
    };
    // Together the rows cover a crash on the main thread and one on another thread, which the
    // thread checks below tell apart.
    const Case cases[] = {
        {"segv", false, SIGSEGV, "SIGSEGV"},
        {"abort", true, SIGABRT, "SIGABRT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.crash);
        // A folder per case, /crashsegv and /crashabort, keeps the count of one report true for
        // the second.
        const QString db = database() + QLatin1String(c.crash);
        // server_env comes twice to show that the later value replaces the earlier; a raw newline
        // in note would break the line-based format, so it is expected back as a space.
        QStringList args = {"--database", db, "--tag", "server_env=uat", "--tag", "server_env=prd",
                            "--tag", "note=two\nlines", "--user", "123456", "--crash", c.crash};
        if (c.onThread)
            args << "--on-thread";
        const ZRTestChildResult result = runCrashChild(args);
        ASSERT_TRUE(result.started);
        EXPECT_EQ(result.out, "init=0\n");
        // The process still dies of its own signal.
        EXPECT_TRUE(result.crashed);
        EXPECT_EQ(result.exitCode, c.signal);

        const QStringList reports = ZRCrashReportFile::reportsIn(db);
        ASSERT_EQ(reports.size(), 1);
        // reportsIn() lists *.zrcrash only, so leftover temporary files need a look of their own.
        EXPECT_TRUE(QDir(db).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
        const ZRCrashReportFile report = ZRCrashReportFile::read(reports.first());
        ASSERT_TRUE(report.valid);
        EXPECT_EQ(report.fields.value("signal"), QString::number(c.signal));
        EXPECT_EQ(report.fields.value("signal_name"), QLatin1String(c.signalName));
        EXPECT_FALSE(report.fields.value("pid").isEmpty());
        // The main thread's id equals the process id on Linux, so the inequality is false for segv
        // and true for the abort on the worker.
        EXPECT_EQ(report.fields.value("thread") != report.fields.value("pid"), c.onThread);
        if (c.onThread)
            EXPECT_EQ(report.fields.value("thread_name"), "worker");
        EXPECT_EQ(report.fields.value("release"), "9.8.7");
        EXPECT_EQ(report.fields.value("environment"), "test");
        EXPECT_EQ(report.fields.value("user.id"), "123456");
        EXPECT_EQ(report.fields.value("tag.server_env"), "prd");
        EXPECT_EQ(report.fields.value("tag.note"), "two lines");
        ASSERT_FALSE(report.backtrace.isEmpty());
        EXPECT_TRUE(report.backtrace.join('\n').contains("zr_crash_child")) << report.backtrace.join('\n').toStdString();
    }
}

TEST_F(CrashReportTest, RemovedUserIsNotReported)
{
    const ZRTestChildResult result =
        runCrashChild({"--database", database(), "--user", "42", "--remove-user", "--crash", "segv"});
    ASSERT_TRUE(result.crashed);
    const QStringList reports = ZRCrashReportFile::reportsIn(database());
    ASSERT_EQ(reports.size(), 1);
    // value() would give an empty string for a missing key and for an empty one alike; contains()
    // tells them apart.
    EXPECT_FALSE(ZRCrashReportFile::read(reports.first()).fields.contains("user.id"));
}

TEST_F(CrashReportTest, HandlerDeliversReportOfCrashedProcess)
{
    ZRTestHttpServer server;
    ASSERT_TRUE(server.listen());
    acceptReports(server);
    // Connected before the helper runs, because zrRunChild() turns the event loop and the request
    // can arrive inside it.
    QSignalSpy received(&server, &ZRTestHttpServer::requestReceived);

    const ZRTestChildResult result =
        runCrashChild({"--database", database(), "--dsn", dsnFor(server.port()), "--handler",
                       QStringLiteral(ZR_CRASH_HANDLER), "--tag", "server_env=sit", "--crash", "segv"});
    ASSERT_TRUE(result.crashed);
    // wait() sees only later signals, so a request already received must be tested for first.
    ASSERT_TRUE(received.count() > 0 || received.wait(30000));

    const ZRTestHttpRequest request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/42/crash/");
    EXPECT_EQ(request.header("X-ZR-Crash-Key"), kKey);
    const ZRCrashReportFile sent = ZRCrashReportFile::parse(request.body);
    ASSERT_TRUE(sent.valid);
    EXPECT_EQ(sent.fields.value("signal"), QString::number(SIGSEGV));
    EXPECT_EQ(sent.fields.value("tag.server_env"), "sit");
    // Delivered reports leave the folder.
    EXPECT_TRUE(zrWaitUntil([&] { return ZRCrashReportFile::reportsIn(database()).isEmpty(); }));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(CrashReportTest, UndeliveredReportStaysAndGoesAtNextStart)
{
    // A crash without a DSN keeps its report.
    ASSERT_TRUE(runCrashChild({"--database", database(), "--crash", "segv"}).crashed);
    ASSERT_EQ(ZRCrashReportFile::reportsIn(database()).size(), 1);

    // Neither an endpoint that is down nor one that fails takes it.
    ZRTestHttpServer failing;
    ASSERT_TRUE(failing.listen());
    failing.enqueue(ZRTestHttpReply::text(503, "busy"));
    // failing already listens when closedPort() asks the system for a port, so the two cannot be
    // the same.
    for (const quint16 port : {closedPort(), failing.port()}) {
        const ZRTestChildResult handler = zrRunChild(
            QStringLiteral(ZR_CRASH_HANDLER),
            {"--database", database(), "--url", QStringLiteral("http://127.0.0.1:%1/api/42/crash/").arg(port),
             "--key", QString::fromLatin1(kKey)});
        ASSERT_TRUE(handler.started);
        EXPECT_FALSE(handler.crashed);
        // The handler is to exit with 0 even when it delivered nothing, so only the file count
        // tells whether the report was kept.
        EXPECT_EQ(handler.exitCode, 0);
        EXPECT_EQ(ZRCrashReportFile::reportsIn(database()).size(), 1) << port;
    }
    // The run against the closed port cannot reach this server, so the one request is the other
    // run's, sent without a retry.
    EXPECT_EQ(failing.requestCount(), 1);

    // The next start of a reporter with a reachable endpoint delivers it.
    ZRTestHttpServer server;
    ASSERT_TRUE(server.listen());
    acceptReports(server);
    QSignalSpy received(&server, &ZRTestHttpServer::requestReceived);
    // With --crash none the helper leaves no report of its own and returns init's result, so what
    // arrives is the older report.
    const ZRTestChildResult next = runCrashChild({"--database", database(), "--dsn", dsnFor(server.port()),
                                                  "--handler", QStringLiteral(ZR_CRASH_HANDLER), "--crash", "none"});
    EXPECT_FALSE(next.crashed);
    EXPECT_EQ(next.exitCode, 0);
    ASSERT_TRUE(received.count() > 0 || received.wait(30000));
    EXPECT_TRUE(ZRCrashReportFile::parse(server.requests().first().body).valid);
    EXPECT_TRUE(zrWaitUntil([&] { return ZRCrashReportFile::reportsIn(database()).isEmpty(); }));
}

TEST_F(CrashReportTest, InitRefusesSecondStartAndUnusableFolder)
{
    // No folder can be made below a regular file, whatever the rights of the user running the
    // test, so init has to fail.
    QFile blocker(m_dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ZRCrashReportOptions options;
    options.databasePath = blocker.fileName().toStdString() + "/crash";
    EXPECT_EQ(ZRCrashReport::init(options), ZRCrashReport::kInitNoDatabase);
    EXPECT_FALSE(ZRCrashReport::isRunning());

    options.databasePath = database().toStdString();
    EXPECT_EQ(ZRCrashReport::init(options), ZRCrashReport::kInitOk);
    EXPECT_TRUE(ZRCrashReport::isRunning());
    EXPECT_EQ(ZRCrashReport::init(options), ZRCrashReport::kInitAlreadyRunning);
    // The reporter is one per process; left running, it would make a later init in this test
    // program return kInitAlreadyRunning.
    ZRCrashReport::close();
    EXPECT_FALSE(ZRCrashReport::isRunning());
    EXPECT_TRUE(QFileInfo(database()).isDir());
}

TEST_F(CrashReportTest, OnlyRealReportsAreUploaded)
{
    ASSERT_TRUE(runCrashChild({"--database", database(), "--crash", "segv"}).crashed);
    ASSERT_EQ(ZRCrashReportFile::reportsIn(database()).size(), 1);

    // Entries that look like reports by name: links to files outside the folder
    // (one of them even starting with the header), an oversized report, a file
    // without the header and a FIFO that would block a reader.
    const QString secret = m_dir.path() + QStringLiteral("/secret.txt");
    const QString forged = m_dir.path() + QStringLiteral("/forged.txt");
    for (const auto &[path, text] : {std::pair{secret, QByteArray("TOPSECRET")},
                                     std::pair{forged, QByteArray("ZRCRASH 1\nsignal: 11\nTOPSECRET\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const QDir folder(database());
    ASSERT_TRUE(QFile::link(secret, folder.filePath("1-1.zrcrash")));
    ASSERT_TRUE(QFile::link(forged, folder.filePath("1-2.zrcrash")));
    {
        // The block's end closes both files and with that writes out their buffers before the
        // handler looks at the folder.
        QFile big(folder.filePath("1-3.zrcrash"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write("ZRCRASH 1\nsignal: 11\n");
        // 2 << 20 is 2,097,152 bytes; with a proper header in front, only the size can get this
        // file refused.
        big.write(QByteArray(2 << 20, 'x'));
        QFile junk(folder.filePath("1-4.zrcrash"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("TOPSECRET without a header\n");
    }
    // Opening a FIFO for reading waits for a writer, and none comes: a handler stuck here runs
    // into zrRunChild()'s 60 s limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("1-5.zrcrash")).constData(), 0600), 0);

    ZRTestHttpServer server;
    ASSERT_TRUE(server.listen());
    acceptReports(server);
    const ZRTestChildResult handler = zrRunChild(
        QStringLiteral(ZR_CRASH_HANDLER),
        {"--database", database(), "--url", QStringLiteral("http://127.0.0.1:%1/api/42/crash/").arg(server.port()),
         "--key", QString::fromLatin1(kKey)});
    ASSERT_TRUE(handler.started);
    EXPECT_FALSE(handler.crashed);
    EXPECT_EQ(handler.exitCode, 0);

    // Six entries match *.zrcrash, the real report and five planted ones, and only the real one
    // may arrive.
    ASSERT_EQ(server.requestCount(), 1);
    const QByteArray body = server.requests().first().body;
    EXPECT_TRUE(ZRCrashReportFile::parse(body).valid);
    EXPECT_FALSE(body.contains("TOPSECRET"));
    // The big file holds no TOPSECRET, so this bound of 1,048,576 bytes is what would give its
    // upload away.
    EXPECT_LT(body.size(), 1 << 20);
    // The skipped entries and their targets are left as they were.
    for (const char *name : {"1-1.zrcrash", "1-2.zrcrash", "1-3.zrcrash", "1-4.zrcrash", "1-5.zrcrash"})
        EXPECT_TRUE(QFileInfo(folder.filePath(name)).isSymLink() || QFileInfo::exists(folder.filePath(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(secret));
}
