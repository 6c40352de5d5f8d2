#pragma once

// One test of this program run again in a child process as another,
// unprivileged user of the machine ("nobody"), with a data home of that
// user's own: what the next user meets after a run of root's. Only root can
// start a process as another user, and only where that user can reach this
// program's folder (a clone under root's home cannot be); callers skip with
// kZRNotRoot otherwise.
#include "common/ZRTestProcess.h"
#include "common/ZRTestSelfRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <string>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

inline constexpr char kZRNotRoot[] = "only root can run a test as another user of the machine, "
                                     "and only where that user can reach the program's folder";

class ZRTestOtherUser
{
public:
    ZRTestOtherUser()
    {
        if (::geteuid() != 0)
            return;
        const passwd *entry = ::getpwnam("nobody");
        if (!entry)
            return;
        m_uid = entry->pw_uid;
        m_gid = entry->pw_gid;
        if (!canRun(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))))
            m_uid = 0;
    }

    bool available() const { return m_uid != 0; }
    uid_t uid() const { return m_uid; }

    // Hands `path` (a file or a folder made for the child) to the user.
    bool give(const QString &path) const
    {
        return ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
    }

    // Makes `process` start as the user.
    void startsAsTheUser(ZRTestProcess &process) const
    {
        const uid_t uid = m_uid;
        const gid_t gid = m_gid;
        process.setChildSetup([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(127);
        });
    }

    // Runs the test `name` of this program as the user (zrRunTestAlone), with
    // `dataHome` (made the user's) as its data home and home folder.
    std::string run(const QString &name, const QString &dataHome, QProcessEnvironment environment = {}) const
    {
        if (!QDir().mkpath(dataHome) || !give(dataHome))
            return "cannot make the data home " + dataHome.toStdString();
        environment.insert(QStringLiteral("ZR_DATA_HOME"), dataHome);
        environment.insert(QStringLiteral("HOME"), dataHome);
        return zrRunTestAlone(name, environment, [this](ZRTestProcess &child) { startsAsTheUser(child); });
    }

private:
    // Whether the user may run the program at `path`: every folder on the way
    // is searched as that user would search it.
    bool canRun(const QString &path) const
    {
        ZRTestProcess probe;
        startsAsTheUser(probe);
        probe.start(QStringLiteral("/usr/bin/test"), {QStringLiteral("-x"), path});
        return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }

    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
