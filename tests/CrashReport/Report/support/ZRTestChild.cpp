#include "ZRTestChild.h"

#include "common/ZRTestProcess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

namespace {

// Helpers crash on purpose and the tests read what our handler made of it:
// under a sanitizer build the sanitizer's own handlers must stay out of the
// way, and a deliberate null store must not stop the helper first. Options
// later in the list win; without sanitizers the variables are not read.
QProcessEnvironment withoutSanitizerSignals(QProcessEnvironment env)
{
    const QString signalsOff = QStringLiteral(
        "handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1");
    const auto append = [&env](const QString &name, const QString &options) {
        const QString current = env.value(name);
        env.insert(name, current.isEmpty() ? options : current + QLatin1Char(':') + options);
    };
    append(QStringLiteral("ASAN_OPTIONS"), signalsOff);
    append(QStringLiteral("TSAN_OPTIONS"), signalsOff);
    append(QStringLiteral("UBSAN_OPTIONS"), QStringLiteral("halt_on_error=0"));
    return env;
}

} // namespace

ZRTestChildResult zrRunChild(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                             const QString &workingDir)
{
    ZRTestChildResult result;
    ZRTestProcess process;
    process.setProcessEnvironment(withoutSanitizerSignals(env));
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setChildSetup([] {
        const rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, args);
    if (!process.waitForStarted(30000))
        return result;
    result.started = true;
    // A safety net only: a helper that hangs fails the test instead of the run.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning)
        process.end();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

bool zrWaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}
