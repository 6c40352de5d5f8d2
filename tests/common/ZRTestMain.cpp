// Shared test entry: a real QApplication on the offscreen platform, and a data
// home of its own for every test program so runs never see each other's files.
// Programs run in the build folder: the paths of source and build files compiled
// into the tests are relative to it, so that they are the same in every clone.
// No process a test started outlives the program: the orphans of its children
// become the program's own, and whatever is left at the end is ended.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The children of every thread of this process, zombies included.
QList<pid_t> ownChildren()
{
    QList<pid_t> children;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : file.readAll().split(' ')) {
            if (const pid_t child = pid_t(pid.trimmed().toInt()); child > 0)
                children.append(child);
        }
    }
    return children;
}

// Kills and reaps every process left below this one, round by round: the
// children of an ended one are this process's own next.
void endLeftoverProcesses()
{
    for (int round = 0; round < 16; ++round) {
        const QList<pid_t> children = ownChildren();
        if (children.isEmpty())
            return;
        for (const pid_t child : children) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            const QByteArray fields = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            const qsizetype end = fields.lastIndexOf(')');
            const bool zombie = end > 0 && fields.mid(end + 2, 1) == "Z";
            if (!zombie)
                std::fprintf(stderr, "[test main] process %d left running was ended: %s\n", int(child),
                             fields.left(end + 1).constData());
            ::kill(child, SIGKILL);
        }
        for (const pid_t child : children)
            ::waitpid(child, nullptr, 0);
    }
}

// The nearest folder above the program that holds CMake's cache.
void enterBuildFolder()
{
    for (QDir dir(QCoreApplication::applicationDirPath());; ) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt")))) {
            QDir::setCurrent(dir.path());
            return;
        }
        if (!dir.cdUp())
            return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir dataHome;
    if (!qEnvironmentVariableIsSet("ZR_DATA_HOME") && dataHome.isValid())
        qputenv("ZR_DATA_HOME", dataHome.path().toUtf8());

    int result = 0;
    {
        QApplication app(argc, argv);
        enterBuildFolder();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    endLeftoverProcesses();
    return result;
}
