// zr-webview-demo: platform pages in the client's web view, over the web
// engine and the web-view module started as the client starts them.
//   zr-webview-demo [--platform-url URL] [--url URL] [--screenshot FILE]
//   zr-webview-demo [--platform-url URL] [--phone URL] [--dialog URL]
//                   [--captcha dark|light] [--title TEXT] [--screenshot FILE]
// --platform-url (or ZR_PLATFORM_URL) names the local test platform, whose
// address becomes the H5 base.
//
// Without --phone, --dialog or --captcha the page is the platform's
// "/h5/bridge/" (or --url) in a client page that answers the action "echo"
// with its parameters and pushes the event "tick" with a count every
// second, which also answers every persistent query of the action "ticks"; --screenshot saves the window once the page has loaded and its
// first query was answered.
//
// --phone opens an H5 path (or address) in the phone-page popup, --dialog in
// the web view dialog, --captcha the platform's captcha in that theme, all
// over one host window; --title titles the phone page. With --screenshot
// each window is saved once its page has loaded, in the light and then the
// dark skin, as FILE with "-phone-light", "-dialog-dark" ... before ".png",
// and the program quits (status 1 when a window did not load within 30 s).
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRWebView/IZRWebViewModule.h"
#include "ZRWebView/Module/CZRWebViewModuleImpl.h"
#include "ZRWebView/WebView/ZRWebCaptchaPopup.h"
#include "ZRWebView/WebView/ZRWebPagePopup.h"
#include "ZRWebView/WebView/ZRWebViewDialog.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kTickMs = 1000;
constexpr int kScreenshotLimitMs = 30000;
// Lets the page draw before the window is saved.
constexpr int kPaintSettleMs = 800;

// One window of the windows demo: what to save it as and how to find it.
struct DemoWindow
{
    QString kind;
    std::function<QWidget *()> window;
    std::function<ZRWebViewWidget *()> view;
};

// Saves each window in the light and the dark skin once its page has loaded
// (again, after the skin switch reloaded it), one after the other.
class DemoShots : public QObject
{
public:
    DemoShots(std::vector<DemoWindow> windows, QString file)
        : m_windows(std::move(windows))
        , m_file(std::move(file))
    {
        m_limit.setSingleShot(true);
        connect(&m_limit, &QTimer::timeout, this, [this] {
            std::fprintf(stderr, "zr-webview-demo: %s did not load within 30 s\n",
                         m_windows[m_window].kind.toUtf8().constData());
            QCoreApplication::exit(1);
        });
    }

    void start() { next(); }

private:
    void next()
    {
        if (m_window >= m_windows.size()) {
            QCoreApplication::exit(0);
            return;
        }
        const bool dark = m_skin == 1;
        ZRThemeManager::instance().switchTheme(dark ? kZRThemeBlack : kZRThemeWhite);
        ZRWebViewWidget *view = m_windows[m_window].view();
        if (!view) {
            std::fprintf(stderr, "zr-webview-demo: no %s window\n", m_windows[m_window].kind.toUtf8().constData());
            QCoreApplication::exit(1);
            return;
        }
        m_limit.start(kScreenshotLimitMs);
        // A page already loaded that the switch does not reload counts as well.
        QTimer::singleShot(kPaintSettleMs, this, [this] { waitAndSave(); });
    }

    void waitAndSave()
    {
        ZRWebViewWidget *view = m_windows[m_window].view();
        QWebEngineView *web = view ? view->findChild<QWebEngineView *>() : nullptr;
        if (!web || web->page()->isLoading() || web->url().isEmpty()) {
            QTimer::singleShot(50, this, [this] { waitAndSave(); });
            return;
        }
        QTimer::singleShot(kPaintSettleMs, this, [this] { save(); });
    }

    void save()
    {
        m_limit.stop();
        const DemoWindow &window = m_windows[m_window];
        const QFileInfo info(m_file);
        const QString file = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') + window.kind
            + (m_skin == 1 ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
        const bool saved = window.window()->grab().save(file);
        std::fprintf(stderr, "zr-webview-demo: %s %s\n", saved ? "saved" : "cannot save", file.toLocal8Bit().constData());
        if (!saved) {
            QCoreApplication::exit(1);
            return;
        }
        if (++m_skin == 2) {
            m_skin = 0;
            ++m_window;
        }
        next();
    }

    std::vector<DemoWindow> m_windows;
    QString m_file;
    size_t m_window = 0;
    int m_skin = 0;
    QTimer m_limit;
};

// The bridge page in a bare view with the client's page handler.
int runBridgePage(const QString &platform, const QCommandLineParser &parser, const QCommandLineOption &urlOption,
                  const QCommandLineOption &screenshotOption)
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

    // The page's persistent "ticks" query hears each tick too, until it gives the query up.
    std::vector<ZRJSHandlerEntry::Reply> tickQueries;
    ZRJSHandlerEntry tickQuery;
    tickQuery.isAsync = true;
    tickQuery.asyncHandler = [&tickQueries](const QJsonObject &, ZRJSHandlerEntry::Reply reply) {
        tickQueries.push_back(std::move(reply));
    };
    page->addJSHandler(QStringLiteral("ticks"), tickQuery);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, page, [page, &ticks, &tickQueries] {
        const QJsonObject tick{{QStringLiteral("n"), ++ticks}};
        page->broadcastToJS(QStringLiteral("tick"), tick);
        for (const ZRJSHandlerEntry::Reply &reply : tickQueries)
            reply(tick);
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
    return QApplication::exec();
}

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
    const QCommandLineOption phoneOption(QStringLiteral("phone"),
                                         QStringLiteral("An H5 path or address in the phone-page popup."),
                                         QStringLiteral("url"));
    const QCommandLineOption dialogOption(QStringLiteral("dialog"),
                                          QStringLiteral("An H5 path or address in the web view dialog."),
                                          QStringLiteral("url"));
    const QCommandLineOption captchaOption(QStringLiteral("captcha"),
                                           QStringLiteral("The platform's captcha in this theme (dark or light)."),
                                           QStringLiteral("theme"));
    const QCommandLineOption titleOption(QStringLiteral("title"), QStringLiteral("The phone page's title."),
                                         QStringLiteral("text"), QStringLiteral("帮助中心"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"), QStringLiteral("Save the windows to PNG files named after this one, and quit."),
        QStringLiteral("file"));
    parser.addOptions({platformOption, urlOption, phoneOption, dialogOption, captchaOption, titleOption,
                       screenshotOption});
    parser.process(app);

    const QString platform =
        parser.isSet(platformOption) ? parser.value(platformOption) : qEnvironmentVariable("ZR_PLATFORM_URL");
    if (platform.isEmpty() && !parser.isSet(urlOption)) {
        std::fprintf(stderr, "zr-webview-demo: name the platform (--platform-url or ZR_PLATFORM_URL) or a page (--url)\n");
        return 2;
    }
    // The modules as the client starts them: logging, settings and messages,
    // the skins, then the web view (which starts the engine).
    CZRPluginCenter::init();
    for (const char *module : {"ZRCore", "ZRStdUI"}) {
        if (!CZRPluginCenter::loadPluginByName(module)) {
            std::fprintf(stderr, "zr-webview-demo: cannot load module %s\n", module);
            return 1;
        }
    }
    if (!platform.isEmpty())
        ZRServerConfig::instance().setH5BaseUrlOverride(platform.toStdString());
    if (!CZRPluginCenter::loadPluginByName("ZRWebView") || !ZRWebViewManager::instance().isInitialized()) {
        std::fprintf(stderr, "zr-webview-demo: the web engine did not start (see the log)\n");
        return 1;
    }

    int exitCode = 0;
    if (!parser.isSet(phoneOption) && !parser.isSet(dialogOption) && !parser.isSet(captchaOption)) {
        exitCode = runBridgePage(platform, parser, urlOption, screenshotOption);
    } else {
        QWidget host;
        host.setWindowTitle(QStringLiteral("zr-webview-demo"));
        host.resize(1100, 960);
        host.show();
        std::shared_ptr<IZRWebViewModule> pages = CZRPluginCenter::createInterface<IZRWebViewModule>();
        auto *impl = dynamic_cast<CZRWebViewModuleImpl *>(pages.get());
        std::vector<DemoWindow> windows;
        if (parser.isSet(phoneOption)) {
            pages->openPhonePage(&host, parser.value(phoneOption), parser.value(titleOption), 390, 900);
            windows.push_back({QStringLiteral("phone"), [impl] { return impl->pagePopup(); },
                               [impl] { return impl->pagePopup() ? impl->pagePopup()->webView() : nullptr; }});
        }
        QPointer<ZRWebViewDialog> dialog;
        if (parser.isSet(dialogOption)) {
            dialog = new ZRWebViewDialog;
            dialog->setDialogTitle(parser.value(dialogOption));
            dialog->openUrl(CZRWebViewModuleImpl::resolvePageAddress(platform, parser.value(dialogOption)));
            dialog->show();
            windows.push_back({QStringLiteral("dialog"), [dialog] { return dialog.data(); },
                               [dialog] { return dialog ? dialog->webWidget() : nullptr; }});
        }
        if (parser.isSet(captchaOption)) {
            pages->showCaptcha(&host, parser.value(captchaOption), QStringLiteral("安全验证"),
                               [](EnZRCaptchaResult result, const QString &text) {
                                   std::fprintf(stderr, "zr-webview-demo: captcha result %d '%s'\n", int(result),
                                                text.toUtf8().constData());
                               });
            windows.push_back({QStringLiteral("captcha"), [impl] { return impl->captchaPopup(); },
                               [impl] { return impl->captchaPopup() ? impl->captchaPopup()->webView() : nullptr; }});
        }
        std::unique_ptr<DemoShots> shots;
        if (parser.isSet(screenshotOption)) {
            shots = std::make_unique<DemoShots>(std::move(windows), parser.value(screenshotOption));
            shots->start();
        }
        exitCode = QApplication::exec();
        shots.reset();
        delete dialog.data();
        pages->closePhonePages();
        pages.reset();
    } // the pages go before the engine
    CZRPluginCenter::unregisterAllModules(false);
    CZRPluginCenter::unInit();
    return exitCode;
}
