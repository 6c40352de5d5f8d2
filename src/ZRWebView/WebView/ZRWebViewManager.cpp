#include "ZRWebView/WebView/ZRWebViewManager.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Auth/IZRLoginService.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRDamagedFile.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "ZRCore/Utils/ZRProgramDir.h"
#include "ZRWebView/WebView/ZRAuthCookies.h"
#include "ZRWebView/WebView/ZRBridgeParts.h"
#include "ZRWebView/WebView/ZRBridgeSchemeHandler.h"
#include "ZRWebView/WebView/ZRLinkSchemeHandler.h"
#include "ZRWebView/WebView/ZRPageDataClearing.h"
#include "ZRWebView/WebView/ZRPageDataOrigins.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewApp.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QRandomGenerator>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace {

constexpr char kZRUserAgentHead[] = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/";
constexpr char kZRUserAgentTail[] = ".0.0.0 Safari/537.36";
constexpr char kZRLegacyIosToken[] = " zorathquill-iOS/1.0.0";

// Schemes are registered once per process, before the engine exists.
void registerZRSchemes()
{
    static const bool registered = [] {
        QWebEngineUrlScheme link(ZRLinkSchemeHandler::kScheme);
        link.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(link);

        // Page scripts of any http(s) origin send queries to it.
        QWebEngineUrlScheme bridge(ZRBridgeSchemeHandler::kScheme);
        bridge.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        bridge.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled
                        | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
        QWebEngineUrlScheme::registerScheme(bridge);
        return true;
    }();
    Q_UNUSED(registered);
}

// A bridge token no page can guess: 128 random bits.
QString newZRBridgeToken()
{
    QRandomGenerator *random = QRandomGenerator::system();
    return QString::number(random->generate64(), 16).rightJustified(16, QLatin1Char('0'))
        + QString::number(random->generate64(), 16).rightJustified(16, QLatin1Char('0'));
}

// Makes the engine's folder, owner-only like the rest of the data home (an
// older folder included); why it cannot be used, empty when it can.
QString zrEngineFolderProblem(const QString &path)
{
    ZRPaths::ensureWritableDir(path.toStdString());
    const QFileInfo info(path);
    if (!info.isDir())
        return info.exists() || info.isSymLink() ? QStringLiteral("not a folder") : QStringLiteral("not made");
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("a folder of another user");
    if (::access(QFile::encodeName(path).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("a folder that cannot be written");
    return {};
}

} // namespace

ZRWebViewManager::ZRWebViewManager()
    : m_bridgePartsTotal(std::make_shared<ZRBridgePartsTotal>())
{
}

// A process that ends without shutdown leaves its Qt objects alone, but
// not the second-launch server's file.
ZRWebViewManager::~ZRWebViewManager()
{
    if (!m_serverFile.isEmpty())
        ::unlink(m_serverFile.constData());
}

ZRWebViewManager &ZRWebViewManager::instance()
{
    static ZRWebViewManager manager;
    return manager;
}

QString ZRWebViewManager::subprocessPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ZRWebViewHelper");
}

bool ZRWebViewManager::init()
{
    if (m_initialized) {
        ZRLOG_WARN(Web, "CEF already initialized");
        return true;
    }
    const QString subprocess = subprocessPath();
    if (!QFileInfo(subprocess).isFile()) {
        ZRLOG_ERROR(Web, "CEF subprocess executable missing, initialization skipped: {}", subprocess);
        return false;
    }
    const std::string userAgent = staticUserAgent();
    ZRLOG_INFO(Web, "static UA: {}", userAgent);
    ZRLOG_INFO(Web, "client identity: {}", ZRClientIdentity::instance().describe());
    const std::string cachePath = getCachePath();
    if (cachePath.empty()) {
        ZRLOG_ERROR(Web, "CEF initialization skipped: no absolute writable cache path");
        return false;
    }
    // The engine writes no log file of its own here; the folder is still the system's log folder.
    getLogPath();

    const QString cache = QString::fromStdString(cachePath);
    auto app = std::make_unique<ZRWebViewApp>();
    if (!app->claimInstance(cache)) {
        ZRLOG_ERROR(Web, "CefInitialize failed");
        return false;
    }
    // Checked here: where the sandbox cannot run, the engine would abort.
    const ZRWebViewSandbox::Decision sandbox = ZRWebViewSandbox::decide();
    ZRLOG_INFO(Web, "{}", ZRWebViewSandbox::describe(sandbox));
    // The profile lives wholly in the data home from its creation (ZRWebViewApp::applySwitches).
    const QString standardData = cache + QStringLiteral("/standard-data");
    ZRPaths::ensureWritableDir(standardData.toStdString());
    const ZRWebViewApp::StandardData userStandardData =
        ZRWebViewApp::applySwitches(subprocess, sandbox.on, standardData);
    registerZRSchemes();

    m_dataOrigins = std::make_unique<ZRPageDataOrigins>(cache + QStringLiteral("/page-origins"));
    m_originsToClear = std::make_unique<ZRPageDataOrigins>(cache + QStringLiteral("/page-origins-to-clear"));
    auto *profile = new QWebEngineProfile(QStringLiteral("ZRWebView"));
    ZRWebViewApp::restoreStandardData(userStandardData);
    profile->setCachePath(cache);
    profile->setPersistentStoragePath(cache);
    // Login cookies are set for each run; none outlives the process.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setHttpUserAgent(QString::fromStdString(userAgent));
    profile->installUrlSchemeHandler(ZRLinkSchemeHandler::kScheme, new ZRLinkSchemeHandler(profile));
    profile->installUrlSchemeHandler(ZRBridgeSchemeHandler::kScheme, new ZRBridgeSchemeHandler(profile));
    QWebEngineSettings *settings = profile->settings();
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // No page reads the clipboard by script; what the user pastes only the
    // platform's own pages take (the page script cancels it elsewhere).
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // The instance lock lasts as long as the profile.
    m_serverFile = QFile::encodeName(app->serverFile());
    app.release()->setParent(profile);
    m_profile = profile;
    // The cookie store takes cookies only once the profile's network side is
    // up, which the first page brings; login cookies may come before any
    // page. A blank page brings it up now and goes.
    auto *warm = new QWebEnginePage(profile, profile);
    QObject::connect(warm, &QWebEnginePage::loadFinished, warm, &QObject::deleteLater);
    warm->load(QUrl(QStringLiteral("about:blank")));

    // Listeners run on the thread of the change; the profile lives on the main thread.
    m_identityListener = ZRClientIdentity::instance().addChangeListener([] {
        if (QCoreApplication *core = QCoreApplication::instance())
            QMetaObject::invokeMethod(core, [] { ZRWebViewManager::instance().refreshUserAgent(); },
                                      Qt::QueuedConnection);
    });
    m_initialized = true;
    ZRLOG_INFO(Web, "CEF initialized (Qt WebEngine {}, main thread)", qWebEngineChromiumVersion());
    // An earlier run stopped before it emptied what a session left.
    if (!m_originsToClear->origins().isEmpty())
        startPageDataClearing();
    return true;
}

void ZRWebViewManager::shutdown()
{
    if (!m_initialized)
        return;
    ZRLOG_INFO(Web, "CEF shutdown begin");
    if (m_identityListener != 0) {
        ZRClientIdentity::instance().removeChangeListener(m_identityListener);
        m_identityListener = 0;
    }
    // Pages go before the profile they live in.
    const QList<QPointer<ZRWebViewHandler>> pages = m_pages.values();
    if (!pages.isEmpty())
        ZRLOG_WARN(Web, "CEF shutdown: {} page(s) still open, closing them", pages.size());
    for (const QPointer<ZRWebViewHandler> &page : pages)
        delete page.data();
    m_pages.clear();
    // The blank page of the start, if it is still loading, and the pages of a clearing still running.
    if (m_profile) {
        qDeleteAll(m_profile->findChildren<QWebEnginePage *>(QString(), Qt::FindDirectChildrenOnly));
        qDeleteAll(m_profile->findChildren<ZRPageDataClearing *>(QString(), Qt::FindDirectChildrenOnly));
    }
    // The instance lock and the second-launch server go with it.
    delete m_profile.data();
    m_serverFile.clear();
    m_dataOrigins.reset();
    m_originsToClear.reset();
    m_initialized = false;
    ZRLOG_INFO(Web, "CEF shutdown complete");
}

QWebEngineProfile *ZRWebViewManager::profile() const
{
    return m_profile.data();
}

void ZRWebViewManager::refreshUserAgent()
{
    if (m_profile)
        m_profile->setHttpUserAgent(QString::fromStdString(staticUserAgent()));
}

void ZRWebViewManager::injectAuthCookie(std::function<void()> completion)
{
    const auto complete = [&completion] {
        if (completion)
            completion();
    };
    if (!m_initialized) {
        ZRLOG_WARN(Web, "injectAuthCookie: CEF not initialized, skip");
        complete();
        return;
    }
    const std::string configured = ZRServerConfig::instance().h5BaseUrl();
    const QUrl base(QString::fromStdString(configured), QUrl::TolerantMode);
    const QString host = base.host(QUrl::FullyDecoded);
    if (host.isEmpty()) {
        ZRLOG_WARN(Web, "injectAuthCookie: invalid h5 base url '{}'", configured);
        complete();
        return;
    }
    const std::shared_ptr<IZRLoginService> login = CZRPluginCenter::createInterface<IZRLoginService>();
    if (!login || !login->hasValidSession()) {
        ZRLOG_INFO(Web, "injectAuthCookie: no valid session, skip (host={})", host);
        complete();
        return;
    }
    if (!m_profile) {
        ZRLOG_WARN(Web, "injectAuthCookie: global cookie manager unavailable");
        complete();
        return;
    }
    const ZRLoginResultData &session = ZRSessionManager::instance().currentSession();
    const std::vector<QNetworkCookie> cookies =
        ZRAuthCookies::build(base, host, session.uin, QString::fromStdString(session.session),
                             QString::fromStdString(session.session3));
    QStringList names;
    for (const QNetworkCookie &cookie : cookies)
        names.append(QString::fromLatin1(cookie.name()));
    // Names only: the values are the user's credentials.
    ZRLOG_INFO(Web, "injectAuthCookie: host={} cookies=[{}]", host, names.join(QLatin1Char(',')));
    ZRAuthCookieInjection::start(m_profile->cookieStore(), base, host, cookies, std::move(completion));
}

void ZRWebViewManager::clearAuthCookie()
{
    if (!m_initialized) {
        ZRLOG_WARN(Web, "clearAuthCookie: CEF not initialized, skip");
        return;
    }
    const QUrl base(QString::fromStdString(ZRServerConfig::instance().h5BaseUrl()), QUrl::TolerantMode);
    if (!m_profile) {
        ZRLOG_WARN(Web, "clearAuthCookie: global cookie manager unavailable");
        return;
    }
    ZRAuthCookieClearing::start(m_profile->cookieStore(), base, base.host(QUrl::FullyDecoded));
}

void ZRWebViewManager::dropQueries()
{
    for (const QPointer<ZRWebViewHandler> &page : std::as_const(m_pages))
        if (page)
            page->dropQueries();
}

void ZRWebViewManager::clearPageData()
{
    if (!m_initialized || !m_profile) {
        ZRLOG_WARN(Web, "clearPageData: CEF not initialized, skip");
        return;
    }
    // Each origin is kept until it is emptied, an early quit included.
    for (const QUrl &origin : m_dataOrigins->origins())
        m_originsToClear->note(origin);
    m_originsToClear->note(QUrl(QString::fromStdString(ZRServerConfig::instance().h5BaseUrl())));
    m_dataOrigins->clear();
    startPageDataClearing();
}

void ZRWebViewManager::startPageDataClearing()
{
    // The H5 origin first: the next session's pages use it soonest.
    const QUrl h5(QString::fromStdString(ZRServerConfig::instance().h5BaseUrl()));
    QList<QUrl> origins = m_originsToClear->origins();
    std::stable_partition(origins.begin(), origins.end(),
                          [&h5](const QUrl &origin) { return ZRWebViewBridge::isSameOrigin(origin, h5); });
    ZRPageDataClearing *clearing = ZRPageDataClearing::start(m_profile, origins);
    ZRPageDataOrigins *toClear = m_originsToClear.get();
    QObject::connect(clearing, &ZRPageDataClearing::originCleared, clearing,
                     [toClear](const QUrl &origin) { toClear->remove(origin); });
}

void ZRWebViewManager::notePageOrigin(const QUrl &address)
{
    if (m_dataOrigins)
        m_dataOrigins->note(address);
}

QString ZRWebViewManager::onBrowserCreated(ZRWebViewHandler *page)
{
    QString token = newZRBridgeToken();
    while (m_pages.contains(token))
        token = newZRBridgeToken();
    m_pages.insert(token, page);
    return token;
}

void ZRWebViewManager::onBrowserClosed(const QString &token)
{
    m_pages.remove(token);
}

ZRWebViewHandler *ZRWebViewManager::pageForToken(const QString &token) const
{
    return m_pages.value(token).data();
}

std::string ZRWebViewManager::getCachePath()
{
    const QString home = QString::fromStdString(ZRPaths::dataHome(zrProgramDir()));
    if (home.isEmpty() || QDir::isRelativePath(home)) {
        ZRLOG_ERROR(Web, "getCachePath: no absolute data home, refusing relative CEF cache");
        return {};
    }
    const QString path = QDir::cleanPath(home + QStringLiteral("/webview"));
    QString problem = zrEngineFolderProblem(path);
    // Whatever stands in the way would keep every page off at every start: it
    // is kept aside and the folder made anew, as a damaged store is.
    if (!problem.isEmpty() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        && !ZRDamagedFile::setAside(path, problem).isEmpty())
        problem = zrEngineFolderProblem(path);
    if (!problem.isEmpty()) {
        ZRLOG_ERROR(Web, "getCachePath: cannot create CEF cache directory: {} ({})", path, problem);
        return {};
    }
    return path.toStdString();
}

std::string ZRWebViewManager::getLogPath()
{
    const std::string folder = ZRPaths::subPath(ZRPaths::dataHome(zrProgramDir()), "log");
    if (folder.empty())
        return {};
    QDir().mkpath(QString::fromStdString(folder));
    const std::string file = folder + "/cef.log";
    if (!QFileInfo(QString::fromStdString(folder)).isDir())
        ZRLOG_WARN(Web, "getLogPath: log dir missing, cef.log may fail to write: {}", file);
    return file;
}

std::string ZRWebViewManager::staticUserAgent()
{
    ZRClientIdentity &identity = ZRClientIdentity::instance();
    identity.initFromBuild();
    const QByteArray version(qWebEngineChromiumVersion());
    std::string agent = kZRUserAgentHead + version.left(version.indexOf('.')).toStdString() + kZRUserAgentTail;
    if (identity.legacyIosCompatTokenEnabled())
        agent += kZRLegacyIosToken;
    agent += identity.userAgent();
    return agent;
}

std::string ZRWebViewManager::userAgentOverrideScript()
{
    const QByteArray array =
        QJsonDocument(QJsonArray{QString::fromStdString(staticUserAgent())}).toJson(QJsonDocument::Compact);
    const std::string literal = array.mid(1, array.size() - 2).toStdString();
    return "try{Object.defineProperty(navigator,'userAgent',{configurable:true,get:function(){return " + literal
        + ";}});console.log('[zr-ua] navigator.userAgent -> '+navigator.userAgent);}catch(e){console.warn('[zr-ua] "
          "override failed: '+e);}";
}
