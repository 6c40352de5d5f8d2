// A test that starts processes ends them, whether it passes or fails: a
// ZRTestProcess ends its program's whole group when it goes, and the test
// program ends whatever left its group (and any child a bare QProcess left
// behind) before it exits.
#include "common/ZRTestProcess.h"
#include "common/ZRTestSelfRun.h"
#include "common/ZRTestWait.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr char kPidFile[] = "ZR_TEST_PROCESS_PIDS";

// Whether the process runs (a zombie has ended).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    const qsizetype end = fields.lastIndexOf(')');
    return end > 0 && fields.mid(end + 2, 1) != "Z";
}

// A shell that writes its pid and that of a process it starts to `file`, then waits.
QStringList shellStarting(const QString &start, const QString &file)
{
    return {QStringLiteral("-c"), QStringLiteral("%1 sleep 300 & echo $$ $! >> '%2'; wait").arg(start, file)};
}

QList<qint64> pidsIn(const QString &file)
{
    QFile in(file);
    QList<qint64> pids;
    if (in.open(QIODevice::ReadOnly)) {
        for (const QByteArray &pid : in.readAll().simplified().split(' '))
            if (pid.toLongLong() > 0)
                pids.append(pid.toLongLong());
    }
    return pids;
}

} // namespace

// Run by the test below in a program of its own: starts a shell with a child
// in its group, and one whose child leaves the group, then fails.
TEST(TestProcess, ChildStartsProcessesAndFails)
{
    const QString file = qEnvironmentVariable(kPidFile);
    if (file.isEmpty())
        GTEST_SKIP() << "run by TestProcess.NoProcessOutlivesAFailedTest";
    ZRTestProcess grouped;
    grouped.start(QStringLiteral("/bin/sh"), shellStarting(QString(), file));
    QProcess bare; // as a test may still start one
    bare.start(QStringLiteral("/bin/sh"), shellStarting(QStringLiteral("setsid"), file));
    ASSERT_TRUE(waitUntil([&] { return pidsIn(file).size() == 4; }, 30000));
    ASSERT_TRUE(false) << "fails with its processes running";
}

TEST(TestProcess, NoProcessOutlivesAFailedTest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("pids"));
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kPidFile), file);
    const std::string output = zrRunTestAlone(QStringLiteral("TestProcess.ChildStartsProcessesAndFails"), env);
    EXPECT_NE(output.find("fails with its processes running"), std::string::npos) << output;
    const QList<qint64> pids = pidsIn(file);
    ASSERT_EQ(pids.size(), 4) << output;
    for (const qint64 pid : pids)
        EXPECT_FALSE(running(pid)) << pid;
}
