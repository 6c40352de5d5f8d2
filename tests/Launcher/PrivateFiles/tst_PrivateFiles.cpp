// A login run of the real launcher against the local platform: nothing it
// creates in the data home (or its own log folder) is open to other users,
// at creation or at the end, the demo password leaves no trace in the
// environment of the process or of the crash handler, and a release build
// writes no core file.
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "platform/ZRTestHttpServer.h"
#include "common/ZRTestProcess.h"
#include "common/ZRTestSelfRun.h"
#include "common/ZRTestWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

constexpr char kPassword[] = "Alice#Pass-2024";

bool waitFor(const std::function<bool()> &done, int safetyMs)
{
    QDeadlineTimer deadline(safetyMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

QByteArray readProcFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process's children, and theirs.
QList<qint64> descendants(qint64 pid)
{
    QList<qint64> out;
    const QByteArray children = readProcFile(pid, QStringLiteral("task/%1/children").arg(pid).toLatin1().constData());
    for (const QByteArray &child : children.split(' ')) {
        if (child.trimmed().isEmpty())
            continue;
        out << child.trimmed().toLongLong();
        out << descendants(out.last());
    }
    return out;
}

bool hasLooseBits(mode_t mode)
{
    return (mode & (S_IRWXG | S_IRWXO)) != 0;
}

} // namespace

TEST(PrivateFiles, LoginRunCreatesNothingOthersMayOpen)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString home = scratch.filePath(QStringLiteral("data/zorath/Velmora")); // created by the run
    const QString config = scratch.filePath(QStringLiteral("config"));
    const QString trace = scratch.filePath(QStringLiteral("modes.trace"));

    ZRTestUserCentre centre;
    ASSERT_TRUE(centre.isValid());
    centre.addStandardUsers();
    ZRTestHttpServer server;
    ASSERT_TRUE(server.listen());
    centre.attach(server);
    ZRTestHttpServer crashServer; // lets the crash handler start beside the run
    ASSERT_TRUE(crashServer.listen());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZR_LAUNCHER_NO_DIALOG", "1");
    env.insert("ZR_DATA_HOME", home);
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); // the key goes to the key file
    env.insert("ZR_PLATFORM_URL", QString::fromLatin1(server.url("")));
    env.insert("ZR_LOGIN_ACCOUNT", "alice@example.com");
    env.insert("ZR_LOGIN_PASSWORD", kPassword);
    env.insert("ZR_CRASH_DSN", QStringLiteral("http://0123456789abcdef0123456789abcdef@127.0.0.1:%1/42")
                                   .arg(crashServer.port()));
    env.insert("ZR_KEYSTONE_QUIT_AFTER_MS", QString::number(zrScaledRunMs(10000)));
    env.insert("LD_PRELOAD", ZR_MODE_TRACE_LIB);
    env.insert("ZR_MODE_TRACE", trace);

    ZRTestProcess run;
    run.setProcessEnvironment(env);
    run.start(ZR_VELMORA, {});
    ASSERT_TRUE(run.waitForStarted(30000));

    // Once the ticket step reached the platform the host has read the password.
    const auto loginSent = [&] {
        for (const ZRTestHttpRequest &request : server.requests())
            if (request.path == "/uc/v1/Login")
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor(loginSent, 60000)) << "no login reached the platform";
    const QByteArray ownEnvironment = readProcFile(run.processId(), "environ");
    EXPECT_FALSE(ownEnvironment.isEmpty());
    EXPECT_FALSE(ownEnvironment.contains(kPassword));
#ifdef NDEBUG
    // A release build writes no core file (it would hold keys and tokens).
    const QByteArray limits = readProcFile(run.processId(), "limits");
    const qsizetype core = limits.indexOf("Max core file size");
    ASSERT_GE(core, 0) << limits.toStdString();
    const QList<QByteArray> fields = limits.mid(core + 18, limits.indexOf('\n', core) - core - 18).simplified().split(' ');
    ASSERT_GE(fields.size(), 2);
    EXPECT_EQ(fields[0], "0");
    EXPECT_EQ(fields[1], "0");
#endif
    const QList<qint64> children = descendants(run.processId());
    EXPECT_FALSE(children.isEmpty()) << "no crash handler beside the run";
    for (const qint64 child : children) {
        const QByteArray environment = readProcFile(child, "environ");
        EXPECT_FALSE(environment.contains(kPassword)) << child;
        EXPECT_FALSE(environment.contains("ZR_LOGIN_PASSWORD")) << child;
    }

    ASSERT_TRUE(waitFor([&] { return run.state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    // Every entry at the moment it was created.
    QFile traced(trace);
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    QStringList created;
    for (const QByteArray &line : traced.readAll().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        const QString path = QString::fromUtf8(line.mid(space + 1));
        if (!path.startsWith(scratch.path() + QLatin1Char('/')) || path == trace)
            continue;
        bool ok = false;
        const mode_t mode = mode_t(line.left(space).toUInt(&ok, 8));
        ASSERT_TRUE(ok) << line.toStdString();
        EXPECT_FALSE(hasLooseBits(mode)) << line.toStdString();
        created << QFileInfo(path).fileName();
    }
    // The settings file itself only ever takes the place of a temporary file
    // once whole; Qt opens its work file by name.
    for (const char *name : {"Velmora", "zr_data.db", "zr_data.db-wal", "zr_data.db-shm", "session.key",
                             "settings.ini.work", "zr_track.db", "Launcher.log"})
        EXPECT_TRUE(created.contains(QLatin1String(name))) << name << " not seen created: " << created.join(u' ').toStdString();

    // And at the end, everything in the data home and the launcher's log folder.
    int entries = 0;
    for (const QString &root : {home, config}) {
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat info = {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
            EXPECT_FALSE(hasLooseBits(info.st_mode)) << path.toStdString();
            ++entries;
        }
    }
    EXPECT_GT(entries, 5);
}

namespace {

constexpr char kTracedFile[] = "ZR_TEST_TRACED_FILE";

} // namespace

// Run by the test below with the trace preloaded: makes one file.
TEST(ModeTrace, ChildMakesAFile)
{
    const QString path = qEnvironmentVariable(kTracedFile);
    if (path.isEmpty())
        GTEST_SKIP() << "run by ModeTrace.AProgramStartsWithTheTracePreloaded";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The trace is preloaded into programs built as this one is, with the
// sanitizers of a sanitizer build: it runs before their runtime is set up,
// and the program still starts, runs and is traced.
TEST(ModeTrace, AProgramStartsWithTheTracePreloaded)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString made = scratch.filePath(QStringLiteral("made"));
    const QString trace = scratch.filePath(QStringLiteral("modes.trace"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZR_MODE_TRACE_LIB));
    env.insert(QStringLiteral("ZR_MODE_TRACE"), trace);
    env.insert(QString::fromLatin1(kTracedFile), made);
    EXPECT_EQ(zrRunTestAlone(QStringLiteral("ModeTrace.ChildMakesAFile"), env), "");
    QFile traced(trace);
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(traced.readAll().contains(QByteArray(" " + QFile::encodeName(made) + "\n")));
}
