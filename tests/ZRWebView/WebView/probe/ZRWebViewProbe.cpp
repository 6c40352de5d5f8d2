// zr-webview-probe --app-name NAME [--storage URL [--set VALUE]] [--no-shutdown]:
// starts the web engine as the client does, under the given application name,
// and exits with 0 when it runs, 1 when it does not; with --no-shutdown
// without stopping the engine first. With --storage it loads the page
// and prints "storage=" and the page's localStorage item "zr" (after setting
// it to VALUE with --set) before it stops. Its log lines go to standard error,
// with the user's standard data folder as the client sees it once the engine
// runs ("[probe] XDG_DATA_HOME=..." or "[probe] XDG_DATA_HOME unset") and,
// while the page is open, one line per process the engine started:
// "[probe] process --type=<type> no-sandbox=<0|1> seccomp=<mode>".
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QWebEnginePage>

#include <cstdio>

#include <unistd.h>

namespace {

// Every process below this one, with what the engine's sandbox shows of it:
// the switch that turns it off and the process's seccomp mode (2: filtered).
void printEngineProcesses()
{
    QMultiHash<qint64, qint64> children;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (name.toLongLong() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields[1].toLongLong(), name.toLongLong());
    }
    QList<qint64> below = children.values(::getpid());
    for (qsizetype i = 0; i < below.size(); ++i) {
        const qint64 pid = below[i];
        below += children.values(pid);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        QByteArray type;
        for (const QByteArray &argument : arguments) {
            if (argument.startsWith("--type="))
                type = argument;
        }
        QByteArray seccomp = "?";
        for (const QByteArray &field : status.readAll().split('\n')) {
            if (field.startsWith("Seccomp:"))
                seccomp = field.mid(8).trimmed();
        }
        std::fprintf(stderr, "[probe] process %s no-sandbox=%d seccomp=%s\n", type.constData(),
                     arguments.contains("--no-sandbox") ? 1 : 0, seccomp.constData());
    }
}

// The page's item after the change asked for; empty when it did not load.
QString probeStorage(const QUrl &url, const QString &value, bool set)
{
    QWebEnginePage page(ZRWebViewManager::instance().profile());
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&loaded](bool) { loaded = true; });
    page.load(url);
    if (!waitUntil([&loaded] { return loaded; }, 30000))
        return {};
    printEngineProcesses();
    const QString script = set ? QStringLiteral("localStorage.setItem('zr', %1), localStorage.getItem('zr')")
                                     .arg(QStringLiteral("'") + value + QStringLiteral("'"))
                               : QStringLiteral("String(localStorage.getItem('zr'))");
    QString item;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant &result) {
        item = result.toString();
        done = true;
    });
    waitUntil([&done] { return done; });
    return item;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption appName(QStringLiteral("app-name"), QStringLiteral("Application name."),
                                     QStringLiteral("name"));
    const QCommandLineOption storage(QStringLiteral("storage"), QStringLiteral("A page to read the storage of."),
                                     QStringLiteral("url"));
    const QCommandLineOption set(QStringLiteral("set"), QStringLiteral("The item to store first."),
                                 QStringLiteral("value"));
    const QCommandLineOption noShutdown(QStringLiteral("no-shutdown"), QStringLiteral("Exit with the engine running."));
    parser.addOptions({appName, storage, set, noShutdown});
    parser.process(app);
    QCoreApplication::setApplicationName(parser.value(appName));

    ZRTestLogCapture log;
    const bool running = ZRWebViewManager::instance().init();
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        std::fprintf(stderr, "[probe] XDG_DATA_HOME=%s\n", qgetenv("XDG_DATA_HOME").constData());
    else
        std::fprintf(stderr, "[probe] XDG_DATA_HOME unset\n");
    if (running && parser.isSet(storage))
        std::printf("storage=%s\n", qPrintable(probeStorage(QUrl(parser.value(storage)), parser.value(set),
                                                            parser.isSet(set))));
    std::fprintf(stderr, "%s\n", log.dump().c_str());
    if (!parser.isSet(noShutdown))
        ZRWebViewManager::instance().shutdown();
    return running ? 0 : 1;
}
