#pragma once

// One test of this program run again in a child process as another,
// unprivileged user of the machine ("nobody"), with a data home of that
// user's own: what the next user meets after a run of root's. Only root can
// start a process as another user; callers skip with kZRNotRoot otherwise.
#include "common/ZRTestWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <string>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

inline constexpr char kZRNotRoot[] = "only root can run a test as another user of the machine";

class ZRTestOtherUser
{
public:
    ZRTestOtherUser()
    {
        if (::geteuid() != 0)
            return;
        if (const passwd *entry = ::getpwnam("nobody")) {
            m_uid = entry->pw_uid;
            m_gid = entry->pw_gid;
        }
    }

    bool available() const { return m_uid != 0; }
    uid_t uid() const { return m_uid; }

    // Hands `path` (a file or a folder made for the child) to the user.
    bool give(const QString &path) const
    {
        return ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
    }

    // Makes `process` start as the user.
    void startsAsTheUser(QProcess &process) const
    {
        const uid_t uid = m_uid;
        const gid_t gid = m_gid;
        process.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(127);
        });
    }

    // Runs the test `name` of this program as the user, with `dataHome` (made
    // the user's) as its data home and `environment` added; empty when it
    // passed, else what it printed.
    std::string run(const QString &name, const QString &dataHome, const QProcessEnvironment &environment = {}) const
    {
        if (!QDir().mkpath(dataHome) || !give(dataHome))
            return "cannot make the data home " + dataHome.toStdString();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &key : environment.keys())
            env.insert(key, environment.value(key));
        env.insert(QStringLiteral("ZR_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("HOME"), dataHome);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        startsAsTheUser(child);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
        if (!waitUntil([&] { return child.state() == QProcess::NotRunning; }, 120000)) {
            child.kill();
            child.waitForFinished();
            return "the child did not end: " + child.readAll().toStdString();
        }
        const QByteArray out = child.readAll();
        const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
            && out.contains("[  PASSED  ] 1 test");
        return passed ? std::string() : (out.isEmpty() ? std::string("no output") : out.toStdString());
    }

private:
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
