#pragma once

// One test of this program run alone in a child process: a start of its own
// over the same data home (the environment, ZR_DATA_HOME included, is passed
// on), or one as another user.
#include "common/ZRTestProcess.h"
#include "common/ZRTestWait.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <string>

// Runs the test `name` with `environment` over this process's; `prepare`
// may set the process up before it starts. Empty when the test passed, else
// what it printed.
inline std::string zrRunTestAlone(const QString &name, const QProcessEnvironment &environment = {},
                                  const std::function<void(ZRTestProcess &)> &prepare = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &key : environment.keys())
        env.insert(key, environment.value(key));
    ZRTestProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    if (prepare)
        prepare(child);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    if (!waitUntil([&] { return child.state() == QProcess::NotRunning; }, 120000)) {
        child.end();
        return "the child did not end: " + child.readAll().toStdString();
    }
    const QByteArray out = child.readAll();
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && out.contains("[  PASSED  ] 1 test");
    return passed ? std::string() : (out.isEmpty() ? std::string("no output") : out.toStdString());
}
