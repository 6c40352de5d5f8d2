// zr-webview-demo: a platform page in the client's page handler, over the web
// engine started as the client starts it. The handler answers the action
// "echo" with the parameters it was given and pushes the event "tick" with a
// count every second.
//   zr-webview-demo [--platform-url URL] [--url URL] [--screenshot FILE]
// --platform-url (or ZR_PLATFORM_URL) names the local test platform, whose
// address becomes the H5 base; the page is its "/h5/bridge/" unless --url
// names another. With --screenshot the window is saved once the page has
// loaded and its first query was answered, and the program quits (status 1
// when that did not happen within 30 s).
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>

namespace {

constexpr int kTickMs = 1000;
constexpr int kScreenshotLimitMs = 30000;
// Lets the page draw its replies before the window is saved.
constexpr int kPaintSettleMs = 800;

} // namespace

int main(int argc, char **argv)
{
    // The engine shares its GL contexts with the application's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zr-webview-demo"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption platformOption(QStringLiteral("platform-url"),
                                            QStringLiteral("The local test platform (default: ZR_PLATFORM_URL)."),
                                            QStringLiteral("url"));
    const QCommandLineOption urlOption(QStringLiteral("url"),
                                       QStringLiteral("The page to open (default: the platform's /h5/bridge/)."),
                                       QStringLiteral("url"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Save the window to this PNG once answered, and quit."),
                                              QStringLiteral("file"));
    parser.addOptions({platformOption, urlOption, screenshotOption});
    parser.process(app);

    const QString platform =
        parser.isSet(platformOption) ? parser.value(platformOption) : qEnvironmentVariable("ZR_PLATFORM_URL");
    if (platform.isEmpty() && !parser.isSet(urlOption)) {
        std::fprintf(stderr, "zr-webview-demo: name the platform (--platform-url or ZR_PLATFORM_URL) or a page (--url)\n");
        return 2;
    }
    // The core module first: logging, settings, messages.
    CZRPluginCenter::init();
    if (!CZRPluginCenter::loadPluginByName("ZRCore")) {
        std::fprintf(stderr, "zr-webview-demo: cannot load module ZRCore\n");
        return 1;
    }
    if (!platform.isEmpty())
        ZRServerConfig::instance().setH5BaseUrlOverride(platform.toStdString());
    if (!ZRWebViewManager::instance().init()) {
        std::fprintf(stderr, "zr-webview-demo: the web engine did not start (see the log)\n");
        return 1;
    }

    int exitCode = 0;
    {
        QWebEngineView view;
        auto *page = new ZRWebViewHandler(&view);
        view.setPage(page);
        view.setWindowTitle(QStringLiteral("zr-webview-demo"));
        view.resize(720, 900);

        int answered = 0;
        ZRJSHandlerEntry echo;
        echo.syncHandler = [&answered](const QJsonObject &params) {
            ++answered;
            return params;
        };
        page->addJSHandler(QStringLiteral("echo"), echo);

        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, page, [page, &ticks] {
            page->broadcastToJS(QStringLiteral("tick"), {{QStringLiteral("n"), ++ticks}});
        });
        ticker.start(kTickMs);

        if (parser.isSet(screenshotOption)) {
            const QString file = parser.value(screenshotOption);
            bool loaded = false;
            QObject::connect(page, &ZRWebViewHandler::loadingStateChanged, page,
                             [&loaded](bool loading, int) { loaded = !loading; });
            auto *poll = new QTimer(&view);
            QObject::connect(poll, &QTimer::timeout, &view, [&, poll, file] {
                if (!loaded || answered == 0)
                    return;
                poll->stop();
                QTimer::singleShot(kPaintSettleMs, &view, [&view, file] {
                    const bool saved = view.grab().save(file);
                    std::fprintf(stderr, "zr-webview-demo: %s %s\n", saved ? "saved" : "cannot save",
                                 file.toLocal8Bit().constData());
                    QCoreApplication::exit(saved ? 0 : 1);
                });
            });
            poll->start(50);
            QTimer::singleShot(kScreenshotLimitMs, &view, [] {
                std::fprintf(stderr, "zr-webview-demo: no answered page within 30 s\n");
                QCoreApplication::exit(1);
            });
        }

        const QUrl url = parser.isSet(urlOption) ? QUrl::fromUserInput(parser.value(urlOption))
                                                 : QUrl(platform + QStringLiteral("/h5/bridge/"));
        page->load(url);
        view.show();
        exitCode = QApplication::exec();
    } // the page goes before the engine
    ZRWebViewManager::instance().shutdown();
    CZRPluginCenter::unregisterAllModules(false);
    CZRPluginCenter::unInit();
    return exitCode;
}
