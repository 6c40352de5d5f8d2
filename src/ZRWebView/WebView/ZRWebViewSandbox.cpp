/*
 * Collects what bears on the sandbox (the effective user id, two environment variables and a probe
 * in a forked child) and hands it to a rule that touches nothing outside its arguments. The answer
 * carries the reason for "off", which describe() puts in the log line.
 */
#include "ZRWebView/WebView/ZRWebViewSandbox.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cerrno>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where the engine reads that its sandbox is off.
bool offInEnvironment()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    // Whole words count: "--no-sandbox" and "--no-sandbox=1" match, "--no-sandbox-x" does not.
    for (const QByteArray &word : qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ')) {
        if (word == "--no-sandbox" || word.startsWith("--no-sandbox="))
            return true;
    }
    return false;
}

} // namespace

ZRWebViewSandbox::Decision ZRWebViewSandbox::decide()
{
    const bool root = ::geteuid() == 0;
    const bool off = offInEnvironment();
    // The probe forks: only when its answer matters.
    return decide(root, !root && !off && userNamespacesAvailable(), off);
}

ZRWebViewSandbox::Decision ZRWebViewSandbox::decide(bool root, bool userNamespaces, bool offInEnvironment)
{
    // decide() passes false for userNamespaces when it skipped the probe, so this test and the
    // root test must precede the namespace test, or the reason would be wrong.
    if (offInEnvironment)
        return {false, QStringLiteral("switched off in the environment")};
    if (root)
        return {false, QStringLiteral("the process runs as root")};
    if (!userNamespaces)
        return {false, QStringLiteral("the kernel gives this user no user namespaces")};
    return {true, QString()};
}

bool ZRWebViewSandbox::userNamespacesAvailable()
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // unshare changes the child alone; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    if (child == 0)
        ::_exit(::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET) == 0 ? 0 : 1);
    int status = 0;
    // A signal may interrupt the wait; trying again still collects the child.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString ZRWebViewSandbox::describe(const Decision &decision)
{
    return decision.on ? QStringLiteral("[webview] engine sandbox on")
                       : QStringLiteral("[webview] engine sandbox off: ") + decision.reason;
}
