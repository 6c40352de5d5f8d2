// zr-webview-probe --app-name NAME [--storage URL [--set VALUE]]: starts the
// web engine as the client does, under the given application name, and exits
// with 0 when it runs, 1 when it does not. With --storage it loads the page
// and prints "storage=" and the page's localStorage item "zr" (after setting
// it to VALUE with --set) before it stops. Its log lines go to standard error,
// with the user's standard data folder as the client sees it once the engine
// runs ("[probe] XDG_DATA_HOME=..." or "[probe] XDG_DATA_HOME unset").
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QWebEnginePage>

#include <cstdio>

namespace {

// The page's item after the change asked for; empty when it did not load.
QString probeStorage(const QUrl &url, const QString &value, bool set)
{
    QWebEnginePage page(ZRWebViewManager::instance().profile());
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&loaded](bool) { loaded = true; });
    page.load(url);
    if (!waitUntil([&loaded] { return loaded; }, 30000))
        return {};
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
    parser.addOptions({appName, storage, set});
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
    ZRWebViewManager::instance().shutdown();
    return running ? 0 : 1;
}
