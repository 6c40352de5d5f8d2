// tools/velmora client as a developer runs it, in an emptied environment:
// the build tool, the package query and the programs it starts are scripts
// that write down how they were called, so nothing is installed, built or
// run. Without a display it says what to do instead before it builds
// anything; the walk and the demos run offscreen; the platform writes its
// reference database into the run's data home, never into the program folder.
#include "common/ZRTestProcess.h"
#include "common/ZRTestWait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

class VelmoraScript : public ::testing::Test
{
protected:
    struct Run
    {
        int exitCode = -1;
        QString errors;
        // One line per call of a stand-in: "cmake ...", "platform ...", "client ...".
        QStringList calls;
    };

    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        m_tools = m_scratch.filePath(QStringLiteral("tools"));
        m_build = m_scratch.filePath(QStringLiteral("build"));
        m_calls = m_scratch.filePath(QStringLiteral("calls"));
        ASSERT_TRUE(QDir().mkpath(m_tools) && QDir().mkpath(m_build + QStringLiteral("/bin")));
        const QString note = QStringLiteral(" >>'%1'").arg(m_calls);
        writeScript(m_tools + QStringLiteral("/cmake"),
                    QStringLiteral(R"(echo "cmake QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-} $*")") + note);
        writeScript(m_tools + QStringLiteral("/dpkg-query"), QStringLiteral("echo 'install ok installed'"));
        for (const char *installer : {"apt-get", "sudo"})
            writeScript(m_tools + u'/' + QLatin1String(installer),
                        QStringLiteral(R"(echo "%1 $*")").arg(QLatin1String(installer)) + note + QStringLiteral("; exit 1"));
        writeScript(m_build + QStringLiteral("/bin/zr-test-platform"),
                    QStringLiteral(R"(echo "platform $*")") + note
                        + QStringLiteral(R"(; echo '{"http":41235,"ws":41236}'; exec sleep 60)"));
        writeScript(m_build + QStringLiteral("/bin/Velmora"),
                    QStringLiteral(R"(echo "client QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-} ZR_DATA_HOME=$ZR_DATA_HOME $*")")
                        + note);
    }

    void writeScript(const QString &path, const QString &body)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/bash\n" + body.toUtf8() + "\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // `tools/velmora client` with the arguments, in an environment of PATH
    // (the stand-ins first), HOME, ZR_BUILD_DIR and `variables` only.
    Run run(const QStringList &arguments, const std::map<QString, QString> &variables = {})
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), m_tools + QStringLiteral(":/usr/bin:/bin"));
        environment.insert(QStringLiteral("HOME"), m_scratch.path());
        environment.insert(QStringLiteral("ZR_BUILD_DIR"), m_build);
        for (const auto &[name, value] : variables)
            environment.insert(name, value);
        QFile::remove(m_calls);
        ZRTestProcess script;
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral("/bin/bash"), QStringList{QStringLiteral(ZR_VELMORA_SCRIPT), QStringLiteral("client")}
                                                      + arguments);
        Run result;
        if (!waitUntil([&] { return script.state() == QProcess::NotRunning; }, 60000)) {
            script.kill();
            script.waitForFinished();
            return result;
        }
        result.exitCode = script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
        result.errors = QString::fromUtf8(script.readAllStandardError());
        QFile calls(m_calls);
        if (calls.open(QIODevice::ReadOnly))
            result.calls = QString::fromUtf8(calls.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return result;
    }

    static QStringList callsOf(const Run &run, const QString &what)
    {
        QStringList found;
        for (const QString &call : run.calls)
            if (call.startsWith(what + u' '))
                found.append(call);
        return found;
    }

    QTemporaryDir m_scratch;
    QString m_tools;
    QString m_build;
    QString m_calls;
};

} // namespace

// No display: one line on what to do instead, before anything is built or installed.
TEST_F(VelmoraScript, WithoutADisplayItSaysWhatToDoBeforeItBuilds)
{
    for (const QStringList &arguments : {QStringList(), QStringList{QStringLiteral("--servers=builtin")},
                                         QStringList{QStringLiteral("--platform-url=http://127.0.0.1:1")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Run result = run(arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.calls.join(u'\n').toStdString(), "");
        EXPECT_EQ(result.errors.count(u'\n'), 1) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(QStringLiteral("no display"))) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(QStringLiteral("xvfb-run"))) << result.errors.toStdString();
    }
}

// With a screen, a Qt platform that needs none, or a run that saves pictures:
// the client is built and run against the platform, which writes its
// reference database into the run's data home.
TEST_F(VelmoraScript, RunsWhereTheClientCanDrawAndThePlatformWritesIntoTheDataHome)
{
    const QString defaultHome = m_build + QStringLiteral("/platform-home");
    const QString ownHome = m_scratch.filePath(QStringLiteral("home"));
    const QString shots = m_scratch.filePath(QStringLiteral("shots"));
    const struct
    {
        const char *name;
        QStringList arguments;
        std::map<QString, QString> variables;
        QString platform; // the client's QT_QPA_PLATFORM
        QString home;
    } cases[] = {
        {"X11", {}, {{QStringLiteral("DISPLAY"), QStringLiteral(":0")}}, QString(), defaultHome},
        {"Wayland", {}, {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0")}}, QString(), defaultHome},
        {"another Qt platform asked for", {}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal")}},
         QStringLiteral("minimal"), defaultHome},
        {"the walk", {QStringLiteral("--screenshots=") + shots, QStringLiteral("--walk-steps=quote")}, {},
         QStringLiteral("offscreen:configfile=") + m_build + QStringLiteral("/offscreen-screen-1920x1080.json"),
         defaultHome},
        {"a demo in a data home of its own", {QStringLiteral("--demo=watchlist")},
         {{QStringLiteral("ZR_DATA_HOME"), ownHome}},
         QStringLiteral("offscreen:configfile=") + m_build + QStringLiteral("/offscreen-screen-1920x1080.json"),
         ownHome},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Run result = run(c.arguments, c.variables);
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(callsOf(result, QStringLiteral("cmake")).size(), 2) << result.calls.join(u'\n').toStdString();
        const QStringList platform = callsOf(result, QStringLiteral("platform"));
        ASSERT_EQ(platform.size(), 1) << result.calls.join(u'\n').toStdString();
        EXPECT_TRUE(platform[0].contains(QStringLiteral(" --stock-db ") + c.home + QStringLiteral("/stock.db ")))
            << platform[0].toStdString();
        const QStringList client = callsOf(result, QStringLiteral("client"));
        ASSERT_EQ(client.size(), 1) << result.calls.join(u'\n').toStdString();
        EXPECT_TRUE(client[0].startsWith(QStringLiteral("client QT_QPA_PLATFORM=") + c.platform
                                         + QStringLiteral(" ZR_DATA_HOME=") + c.home + u' '))
            << client[0].toStdString();
        // Nothing the run writes goes into the program folder.
        EXPECT_FALSE(result.calls.join(u'\n').contains(m_build + QStringLiteral("/bin/data")))
            << result.calls.join(u'\n').toStdString();
    }
}
