#include "Keystone/ZRKeystoneHost.h"

#include "Keystone/ZRAppForegroundNotifier.h"
#include "Keystone/ZRBenchProbe.h"
#include "Keystone/ZRDemoLibrary.h"
#include "Keystone/ZRStartWarmUp.h"
#include "Keystone/ZRKeystoneLogin.h"
#include "Keystone/ZRKeystoneOpenPage.h"
#include "Keystone/ZRKeystoneTradeModule.h"
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRKeystoneQuoteData.h"
#include "Keystone/ZRKeystoneQuotePage.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/ZRDeferredModule.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Analytics/ZRTracker.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Image/ZRImageManager.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "ZRCore/Utils/ZRProgramDir.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRStdUI/StdUI/ZRCursorSync.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRWebView/IZRWebPageDialogs.h"
#include "ZRWebView/IZRWebPageViews.h"
#include "ZRWebView/IZRWebViewModule.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>
#include <memory>

namespace {

// The interfaces the web view module publishes.
std::vector<std::string> webViewInterfaces()
{
    return {IZRPluginInterfaceFactory::keyOf<IZRWebViewModule>(), IZRPluginInterfaceFactory::keyOf<IZRWebPageDialogs>(),
            IZRPluginInterfaceFactory::keyOf<IZRWebPageViews>()};
}

struct ModuleLibrary
{
    const char *name;
    const char *file;
    // Set for a module loaded when one of these interfaces is first asked for, not at start.
    std::vector<std::string> (*firstUseInterfaces)() = nullptr;
};

// Start-up order; the core module comes first so that the others find its
// services. The web view brings the web engine, which a trader may not open
// in a run at all.
constexpr ModuleLibrary kModuleLibraries[] = {
    {"zr.core", "libZRCore.so"},
    {"zr.basebiz", "libZRBaseBiz.so"},
    {"zr.bizdata", "libZRBizData.so"},
    {"zr.stdui", "libZRStdUI.so"},
    {"zr.quote", "libZRQuote.so"},
    {"zr.webview", "libZRWebView.so", &webViewInterfaces},
};

constexpr const char *kQuitAfterVariable = "ZR_KEYSTONE_QUIT_AFTER_MS";

// The folder of the library this code lives in.
QString hostFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&hostFolder), &info) == 0 || !info.dli_fname)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QString::fromUtf8(info.dli_fname)).absolutePath();
}

void hostMessage(const char *text, const ModuleLibrary &library, const QString &path)
{
    std::fprintf(stderr, "[Keystone] %s: %s (%s)\n", text, library.name, path.toUtf8().constData());
}

void registerOnFirstUse(const ModuleLibrary &library, const QString &path)
{
    auto module = std::make_shared<ZRDeferredModule>(library.name, path.toStdString(), library.firstUseInterfaces());
    if (CZRPluginCenter::registerModule(std::move(module)))
        hostMessage("module registered, loaded on first use", library, path);
    else
        hostMessage("module not registered, skipped", library, path);
}

// Image caches live in the data home, one folder per server environment (the
// one stored by the server configuration, "prd" by default); budgets are the defaults.
ZRImageManager::Options imageOptions()
{
    ZRImageManager::Options options;
    options.rootDir = ZRPaths::dataHome(zrProgramDir());
    // The stored value names a folder: only a known environment may.
    const std::string stored = IZRConfig::getString("server", "env", "prd");
    options.env = ZRServerConfig::isEnvKey(stored) ? stored : "prd";
    return options;
}

// The interface family of the skins is a Windows font; here a CJK font of
// the distribution stands in for it.
void installFontFallbacks()
{
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"),
                               {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
}

} // namespace

ZRKeystoneHost::ZRKeystoneHost()
    : m_folder(hostFolder())
    , m_quoteData(std::make_unique<ZRKeystoneQuoteData>())
{
}

ZRKeystoneHost::~ZRKeystoneHost() = default;

int ZRKeystoneHost::run()
{
    if (!CZRPluginCenter::init()) {
        std::fprintf(stderr, "[Keystone] plug-in center failed to start\n");
        return 1;
    }
    installFontFallbacks();
    // The servers are settled before any module can send a request.
    ZRKeystoneLogin::usePlatform(QCoreApplication::arguments());
    {
        // Fonts, the TLS library and the module libraries are set up while the modules load.
        const ZRStartWarmUp warmUp(startModuleLibraries());
        loadModules();
        zrfontreg::registerNumericFont();
    }
    // Platform pages ask the host for the trade unlock.
    ZRKeystoneTradeModule::registerWithCenter();
    startTracking();
    ZRImageManager::init(imageOptions());
    // Feedback records carry the generation of the session they belong to; a
    // run starts a new one.
    CZRUserFeedback::advanceSession();

    int exitCode = 0;
    {
        // Login state lives from the modules' start to their shut-down.
        ZRKeystoneLogin login([this](uint64_t userId) { notifyLogin(userId); }, [this] { notifyLogout(); });
        login.start();

        zrcursor::install();
        ZRMainWindow window;
        window.setWindowIcon(QIcon(ZRThemeManager::resolveSvgIcon(QStringLiteral("logo_app_24.svg"))));
        // The quote page ("行情", the second rail entry) shows the quote plug-in's page.
        new ZRKeystoneQuotePage(window.pages(), ZRMainWindow::kQuotePageIndex);
        ZRBenchProbe probe(QCoreApplication::arguments(), &window);
        window.show();
        // Modules refresh what may have gone stale while the user was elsewhere.
        ZRAppForegroundNotifier foreground;
        // Feedback records become toasts of this window unless their own host takes them.
        CZRToastManager::instance().registerWindow(&window, true);

        // A developer window of a screen whose place in the window comes later.
        std::unique_ptr<QObject> demo;
        if (ZRDemoLibrary::wanted(QCoreApplication::arguments())) {
            QString demoError;
            demo = ZRDemoLibrary::start(m_folder,
                                        {QCoreApplication::arguments(), &window, [&login] { return login.switchUser(); },
                                         [&login] { return login.isLoginPending(); }},
                                        &demoError);
            if (!demoError.isEmpty()) {
                std::fprintf(stderr, "[Keystone] %s\n", demoError.toUtf8().constData());
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(2); });
            }
        }

        // A platform page in a dialog of its own, after the login's answer when one is awaited.
        std::unique_ptr<ZRKeystoneOpenPage> openPage;
        if (const QString path = ZRKeystoneOpenPage::pathFrom(QCoreApplication::arguments()); !path.isEmpty()) {
            openPage = std::make_unique<ZRKeystoneOpenPage>(path);
            if (login.isLoginPending())
                openPage->openAtLoginReady();
            else
                openPage->open();
        }

        // Lets an unattended run (tests, smoke checks) end by itself.
        bool timed = false;
        const int quitAfterMs = qEnvironmentVariableIntValue(kQuitAfterVariable, &timed);
        if (timed && quitAfterMs >= 0)
            QTimer::singleShot(quitAfterMs, qApp, &QCoreApplication::quit);

        exitCode = QApplication::exec();
    } // the window and whatever it hosts go before the modules that made them

    ZRImageManager::unInit();
    ZRKeystoneTradeModule::unregisterFromCenter();
    unloadModules();
    return exitCode;
}

QString ZRKeystoneHost::modulePath(const char *file) const
{
    return QDir(m_folder).filePath(QString::fromLatin1(file));
}

QStringList ZRKeystoneHost::startModuleLibraries() const
{
    QStringList paths;
    for (const ModuleLibrary &library : kModuleLibraries) {
        if (!library.firstUseInterfaces)
            paths.append(modulePath(library.file));
    }
    return paths;
}

void ZRKeystoneHost::loadModules()
{
    for (const ModuleLibrary &library : kModuleLibraries) {
        const QString path = modulePath(library.file);
        if (!QFileInfo::exists(path))
            hostMessage("module library absent, skipped", library, path);
        else if (library.firstUseInterfaces)
            registerOnFirstUse(library, path);
        else if (!CZRPluginCenter::loadPlugin(path.toStdString()))
            hostMessage("not a loadable module, skipped", library, path);
        else
            hostMessage("module loaded", library, path);
    }
}

void ZRKeystoneHost::startTracking()
{
    // The user's choice of an earlier run, stored by ZRTracker::setConsented.
    // A run starts without consent: only a given one needs passing on (and
    // storing again, with a flush of the settings file the start would wait for).
    if (IZRConfig::getString("track", "consented", "0") == "1")
        ZRTracker::setConsented(true);
    ZRTracker::init();
}

void ZRKeystoneHost::notifyLogin(uint64_t userId)
{
    CZRPluginCenter::notifyLogin();
    m_quoteData->onLogin();
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(userId);
    IZRMessageDispatch::postAsync(kZRMsg_LoginSuccess, body);
}

void ZRKeystoneHost::notifyLogout()
{
    CZRToastManager::instance().clearAll();
    CZRPluginCenter::notifyLogout();
    IZRMessageDispatch::postAsync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
}

void ZRKeystoneHost::unloadModules()
{
    // Libraries stay mapped until the process ends: Qt keeps registrations
    // (meta-types, resources) that point into module code until it shuts down.
    CZRPluginCenter::unregisterAllModules(false);
    CZRPluginCenter::unInit();
}
