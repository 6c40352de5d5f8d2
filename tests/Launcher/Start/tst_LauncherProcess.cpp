// The real Velmora program, run from temporary install layouts.
#include "ZRCrashReportFile.h"
#include "ZRLaunchLayout.h"
#include "ZRTestChild.h"
#include "platform/ZRTestHttpServer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Each test gets a fresh temporary folder, so no log, record or version folder carries over
// between tests. The folder is declared before the layout and so outlives it.
class LauncherProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_layout = std::make_unique<ZRLaunchLayout>(m_dir.path());
    }

    // An environment without variables stands for the layout's own, so a test that passes one has
    // to start from environment() and change that.
    ZRTestChildResult run(const QString &folder, const QStringList &args = {},
                          const QProcessEnvironment &env = QProcessEnvironment())
    {
        // Started from elsewhere, so the launcher has to find its folder itself.
        return zrRunChild(m_layout->launcher(folder), args, env.isEmpty() ? m_layout->environment() : env,
                          m_dir.path());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ZRLaunchLayout> m_layout;
};

int countOf(const QByteArray &haystack, const QByteArray &needle)
{
    return int(haystack.count(needle));
}

} // namespace

// The entry's return value becomes the exit code, while 1 and 2 stand for a library that cannot be
// loaded and one that lacks the entry. Only those two failures raise the error dialog; a host that
// returns 7 is logged and nothing more.
TEST_F(LauncherProcessTest, ExitCodeFollowsTheHostLibrary)
{
    struct Case
    {
        const char *name;
        ZRLaunchLayout::Host host;
        const char *result;
        int exitCode;
        const char *logged;
        bool dialog;
    };
    const Case cases[] = {
        {"entry result 0", ZRLaunchLayout::Recorder, "0", 0, "Calling StartKeystone", false},
        {"entry result 7", ZRLaunchLayout::Recorder, "7", 7, "StartKeystone 返回错误码: 7", false},
        {"no library", ZRLaunchLayout::NoHost, nullptr, 1, "dlopen failed, error=", true},
        {"no entry", ZRLaunchLayout::NoEntry, nullptr, 2, "dlsym(StartKeystone) failed", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The log is appended to and the record stays on disk, so leftovers from the previous case
        // would spoil the counts and the existence check below.
        QFile::remove(m_layout->logPath());
        QFile::remove(m_layout->recordPath());
        // Each case has its own folder, "no library" becoming no_library, so that no host library
        // from an earlier case lies there. That name has no digits either, so the launcher finds
        // no lower version to fall back to.
        const QString folder = QString::fromUtf8(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        m_layout->addFolder(folder, c.host);
        QProcessEnvironment env = m_layout->environment();
        if (c.result)
            env.insert(QStringLiteral("ZR_TEST_KEYSTONE_RESULT"), QString::fromLatin1(c.result));

        const ZRTestChildResult result = run(folder, {}, env);
        ASSERT_TRUE(result.started);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, c.exitCode);
        const QByteArray log = m_layout->log();
        EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
        EXPECT_EQ(countOf(log, "handleLaunchError: 显示错误对话框"), c.dialog ? 1 : 0);
        EXPECT_EQ(countOf(result.err, "Startup Error: ZR failed to start"), c.dialog ? 1 : 0)
            << result.err.toStdString();
        // Only the recorder's entry writes this file, so its presence shows whether the entry was
        // really called.
        EXPECT_EQ(QFileInfo::exists(m_layout->recordPath()), c.host == ZRLaunchLayout::Recorder);
    }
}

TEST_F(LauncherProcessTest, EntryReceivesTheArgumentVectorUnchanged)
{
    m_layout->addFolder(QStringLiteral("app"), ZRLaunchLayout::Recorder);
    // Non-ASCII text, an empty argument, and quotes around a space are what would be lost or
    // changed if the vector were joined into a string and split again.
    const QStringList args = {QStringLiteral("plain"), QStringLiteral("päramètre"), QStringLiteral("日本語 テキスト"),
                              QString(), QStringLiteral("--flag=\"x y\"")};
    // The second round passes no arguments, which leaves just the program path and a count of 1.
    for (const QStringList &given : {args, QStringList()}) {
        // Without this the second round could read the first one's record.
        QFile::remove(m_layout->recordPath());
        const ZRTestChildResult result = run(QStringLiteral("app"), given);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

        const ZRLaunchLayout::Record record = m_layout->readRecord();
        ASSERT_TRUE(record.valid);
        // The extra one is the program path in front, which also shifts the comparison below by
        // one.
        ASSERT_EQ(record.argc, given.size() + 1);
        EXPECT_EQ(record.args.first(), QFile::encodeName(m_layout->launcher(QStringLiteral("app"))));
        for (int i = 0; i < given.size(); ++i)
            EXPECT_EQ(record.args[i + 1], given[i].toUtf8()) << i;
        EXPECT_TRUE(record.nullTerminated);
        // Loaded from the launcher's own folder, which is also the current folder then.
        EXPECT_EQ(record.library, m_layout->folder(QStringLiteral("app")) + QStringLiteral("/libKeystone.so"));
        // The child was started in the temporary root, so this can hold only if the launcher
        // changed folder itself.
        EXPECT_EQ(record.currentFolder, m_layout->folder(QStringLiteral("app")));
    }
}

TEST_F(LauncherProcessTest, BrokenVersionStartsTheHighestLowerOne)
{
    struct Case
    {
        const char *name;
        bool highestLowerHasLauncher;
        const char *expected;
    };
    const Case cases[] = {
        {"numeric order", true, "1.10.0"},
        {"lower folder without launcher", false, "1.9.9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_layout->recordPath());
        // A new install folder per case keeps the launcher copied into 1.10.0 by the first case
        // out of the second. The spaces in its name also test that the path reaches the older
        // launcher in one piece.
        m_layout->setInstallFolder(QStringLiteral("install dir ") + QString::fromLatin1(c.name));
        m_layout->addFolder(QStringLiteral("1.9.9"), ZRLaunchLayout::Recorder);
        m_layout->addFolder(QStringLiteral("1.10.0"), ZRLaunchLayout::Recorder, c.highestLowerHasLauncher);
        m_layout->addFolder(QStringLiteral("2.0.0"), ZRLaunchLayout::Recorder);
        m_layout->addFolder(QStringLiteral("1.10.1"), ZRLaunchLayout::NoHost);

        const ZRTestChildResult result = run(QStringLiteral("1.10.1"), {QStringLiteral("--not-passed-on")});
        // A successful handover counts as success: the broken version ends with 0 and shows no
        // error.
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        // The older launcher runs on its own; its host library records its start.
        ASSERT_TRUE(zrWaitUntil([&] { return QFileInfo::exists(m_layout->recordPath()); }));
        const ZRLaunchLayout::Record record = m_layout->readRecord();
        ASSERT_TRUE(record.valid);
        EXPECT_EQ(record.library, m_layout->folder(QString::fromLatin1(c.expected)) + QStringLiteral("/libKeystone.so"));
        // Just the program path arrives, so the argument given to the broken version was dropped.
        EXPECT_EQ(record.argc, 1);
        EXPECT_TRUE(m_layout->log().contains("Falling back to lower version"));
    }
}

TEST_F(LauncherProcessTest, NoLowerVersionMeansStartupError)
{
    // Higher versions are never started, and a folder name without digits has nothing lower.
    for (const char *running : {"1.0.0", "Velmora"}) {
        SCOPED_TRACE(running);
        // Neither neighbour of 1.0.0 can help: 2.0.0 is higher, and 0.9.0 is lower but has no
        // launcher. In the second round the folder 1.0.0 from the first is still there, and a name
        // without digits must not fall back to it.
        m_layout->addFolder(QStringLiteral("2.0.0"), ZRLaunchLayout::Recorder);
        m_layout->addFolder(QStringLiteral("0.9.0"), ZRLaunchLayout::NoHost, false);
        m_layout->addFolder(QString::fromLatin1(running), ZRLaunchLayout::NoHost);
        const ZRTestChildResult result = run(QString::fromLatin1(running));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(countOf(result.err, "Startup Error"), 1);
        // A record would mean that the host in 2.0.0 had been started.
        EXPECT_FALSE(QFileInfo::exists(m_layout->recordPath()));
    }
}

TEST_F(LauncherProcessTest, ErrorDialogTextFollowsTheLocale)
{
    m_layout->addFolder(QStringLiteral("app"), ZRLaunchLayout::NoHost);
    // Simplified and traditional Chinese have their own texts; German stands for a locale that has
    // none and gets the English one.
    const std::pair<const char *, const char *> cases[] = {
        {"zh_CN.UTF-8", "启动错误: ZR 无法启动"},
        {"zh_TW.UTF-8", "啟動錯誤: ZR 無法啟動"},
        {"de_DE.UTF-8", "Startup Error: ZR failed to start"},
    };
    for (const auto &[locale, text] : cases) {
        QProcessEnvironment env = m_layout->environment();
        // LC_ALL outranks LANG, so setting LANG alone would let an inherited LC_ALL decide the
        // language.
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        const ZRTestChildResult result = run(QStringLiteral("app"), {}, env);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(text)) << locale << ": " << result.err.toStdString();
    }
}

TEST_F(LauncherProcessTest, WithoutTheDialogLibraryTheErrorStillGoesToStandardError)
{
    // The dialog's library brings Qt and the user's locale: without it the
    // launcher still starts, and tells of a launch error in English.
    const QString folder = m_layout->addFolder(QStringLiteral("app"), ZRLaunchLayout::NoHost);
    // The removal must succeed, or the run would still have the library and the test would show
    // nothing.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/libZRLaunchDialog.so")));
    QProcessEnvironment env = m_layout->environment();
    // With the library this locale gives the Chinese text, so English output proves that the
    // launcher wrote the message itself.
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
    const ZRTestChildResult result = run(QStringLiteral("app"), {}, env);
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(countOf(result.err, "Startup Error: ZR failed to start"), 1) << result.err.toStdString();
    // The log line is the same with or without the library, so it does not tell whether a dialog
    // could be shown.
    EXPECT_EQ(countOf(m_layout->log(), "handleLaunchError: 显示错误对话框"), 1);
}

TEST_F(LauncherProcessTest, LauncherLogIsAppendedLineByLine)
{
    m_layout->addFolder(QStringLiteral("app"), ZRLaunchLayout::Recorder);
    // The log's folder must not exist yet, so that the first run has to create it.
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(m_layout->logPath()).path()));
    ASSERT_EQ(run(QStringLiteral("app")).exitCode, 0);
    const QByteArray first = m_layout->log();
    ASSERT_EQ(run(QStringLiteral("app")).exitCode, 0);
    const QByteArray both = m_layout->log();

    // The second run may only add: every byte of the first has to stay in front.
    EXPECT_TRUE(both.startsWith(first));
    EXPECT_EQ(countOf(both, "Velmora launcher started"), 2);
    ASSERT_TRUE(both.endsWith('\n'));
    // A line holds the level, the time to the millisecond, a source path with line number, and
    // some text. The file name may contain letters only, so a log call from a source file with a
    // digit or underscore in its name would fail here.
    const QRegularExpression line(QStringLiteral(
        R"(^\[(INFO|WARN|ERROR)\] \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[[^\]]*/[A-Za-z]+\.cpp:\d+\] .+$)"));
    // Without removing the last newline the split would end in an empty piece, which the pattern
    // rejects.
    const QList<QByteArray> lines = both.chopped(1).split('\n');
    for (const QByteArray &text : lines)
        EXPECT_TRUE(line.match(QString::fromUtf8(text)).hasMatch()) << text.toStdString();
    EXPECT_TRUE(lines.first().endsWith("] Velmora launcher started"));
}

TEST_F(LauncherProcessTest, LongLogLineIsCutAt1023Bytes)
{
    // The loader's message names the library path, which is made longer than a line.
    QString deep = QStringLiteral("install");
    // Six names of 200 letters, each with its slash, add 1206 characters to the 7 of "install",
    // well past 1023. The length is spread over several folders because Linux limits a single name
    // to 255 bytes.
    for (int i = 0; i < 6; ++i)
        deep += QLatin1Char('/') + QString(200, QLatin1Char('a' + i));
    m_layout->setInstallFolder(deep);
    m_layout->addFolder(QStringLiteral("app"), ZRLaunchLayout::NoHost);
    ASSERT_EQ(run(QStringLiteral("app")).exitCode, 1);

    const QByteArray log = m_layout->log();
    const qsizetype start = log.indexOf("[ERROR]");
    ASSERT_GE(start, 0);
    // The 1023 bytes counted from the level tag must hold no newline: the cut takes the line's own
    // newline along with the rest of the text. So the next entry's tag is expected at exactly
    // start + 1023, and that shorter line keeps its newline.
    const QByteArray cut = log.mid(start, 1023);
    EXPECT_TRUE(cut.contains("dlopen failed, error="));
    EXPECT_FALSE(cut.contains('\n'));
    // The next line follows right after the cut one.
    EXPECT_TRUE(log.mid(start + 1023).startsWith("[ERROR] ")) << log.mid(start + 1023, 80).toStdString();
    EXPECT_TRUE(log.mid(start + 1023).contains("loadKeystone failed, trying lower version\n"));
}

TEST_F(LauncherProcessTest, CrashInTheHostIsReportedAndDelivered)
{
    ZRTestHttpServer server;
    ASSERT_TRUE(server.listen());
    // The report counts as delivered once this answer arrives, and the launcher's copy on disk is
    // then expected to go.
    server.route("POST", "/api/5/crash/", [](const ZRTestHttpRequest &) { return ZRTestHttpReply::text(200, "ok"); });
    // The spy has to exist before the run, because the report may arrive while the child is still
    // being waited for.
    QSignalSpy received(&server, &ZRTestHttpServer::requestReceived);
    m_layout->addFolder(QStringLiteral("app"), ZRLaunchLayout::Recorder);
    QProcessEnvironment env = m_layout->environment();
    env.insert(QStringLiteral("ZR_TEST_KEYSTONE_CRASH"), QStringLiteral("1"));
    env.insert(QStringLiteral("ZR_CRASH_DSN"),
               QStringLiteral("http://0123456789abcdef0123456789abcdef@127.0.0.1:%1/5").arg(server.port()));

    const ZRTestChildResult result = run(QStringLiteral("app"), {}, env);
    EXPECT_TRUE(result.crashed);
    // For a crashed child the exit code is the signal number, 11 for SIGSEGV on Linux. The process
    // must therefore die of the signal itself even though the crash was handled.
    EXPECT_EQ(result.exitCode, SIGSEGV);
    // wait() sees only signals that come after it is called, so a report already received is
    // checked for first.
    ASSERT_TRUE(received.count() > 0 || received.wait(30000));

    const ZRTestHttpRequest request = server.requests().first();
    EXPECT_EQ(request.path, "/api/5/crash/");
    const ZRCrashReportFile report = ZRCrashReportFile::parse(request.body);
    ASSERT_TRUE(report.valid);
    EXPECT_EQ(report.fields.value("signal"), QString::number(SIGSEGV));
    EXPECT_EQ(report.fields.value("release"), "1.0.0");
    EXPECT_EQ(report.fields.value("environment"), "release");
    // The host library added its tag to the launcher's reporter.
    EXPECT_EQ(report.fields.value("tag.host"), "fixture");
    const QString crashDir = m_layout->dataHome() + QStringLiteral("/crash");
    // The report is removed only after the server's answer, which can be later than the request
    // seen above, so this waits instead of checking once.
    EXPECT_TRUE(zrWaitUntil([&] { return ZRCrashReportFile::reportsIn(crashDir).isEmpty(); }));
}

TEST_F(LauncherProcessTest, EmptyDataHomeVariableMeansTheDefaultFolder)
{
    m_layout->addFolder(QStringLiteral("app"), ZRLaunchLayout::Recorder);
    QProcessEnvironment env = m_layout->environment();
    // The variable is set but empty, which differs from not set: a check for its presence alone
    // would take the empty text as the folder.
    env.insert(QStringLiteral("ZR_DATA_HOME"), QString());
    // Keeps the default folder inside the temporary one; otherwise the report would land in the
    // data folder of whoever runs the tests.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.path() + QStringLiteral("/xdg"));
    env.insert(QStringLiteral("ZR_TEST_KEYSTONE_CRASH"), QStringLiteral("1"));

    EXPECT_TRUE(run(QStringLiteral("app"), {}, env).crashed);
    // The layout's environment carries no ZR_CRASH_DSN, so the report is not sent and stays on
    // disk, where exactly one is expected.
    const QStringList reports = ZRCrashReportFile::reportsIn(m_dir.path() + QStringLiteral("/xdg/zorath/Velmora/crash"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(ZRCrashReportFile::read(reports.first()).fields.value("tag.host"), "fixture");
}
