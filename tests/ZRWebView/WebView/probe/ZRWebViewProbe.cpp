// zr-webview-probe --app-name NAME: starts the web engine as the client does,
// under the given application name (which places the cache root), and exits
// with 0 when it runs, 1 when it does not. Its log lines go to standard error.
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include "common/ZRTestLogCapture.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption appName(QStringLiteral("app-name"), QStringLiteral("Application name."),
                                     QStringLiteral("name"));
    parser.addOption(appName);
    parser.process(app);
    QCoreApplication::setApplicationName(parser.value(appName));

    ZRTestLogCapture log;
    const bool running = ZRWebViewManager::instance().init();
    std::fprintf(stderr, "%s\n", log.dump().c_str());
    ZRWebViewManager::instance().shutdown();
    return running ? 0 : 1;
}
