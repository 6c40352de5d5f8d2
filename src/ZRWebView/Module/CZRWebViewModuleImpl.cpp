#include "ZRWebView/Module/CZRWebViewModuleImpl.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRWebView/WebView/ZRWebCaptchaPopup.h"
#include "ZRWebView/WebView/ZRWebPagePopup.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include <QCryptographicHash>

namespace {

// The property a page popup carries the generation of its latest open in.
constexpr char kZROpenGenerationProperty[] = "zrPageOpenGeneration";

bool isCurrentOpen(const QPointer<ZRWebPagePopup> &popup, uint64_t generation)
{
    return popup && popup->isVisible()
        && popup->property(kZROpenGenerationProperty).toULongLong() == generation;
}

} // namespace

CZRWebViewModuleImpl::CZRWebViewModuleImpl() = default;

CZRWebViewModuleImpl::~CZRWebViewModuleImpl()
{
    if (m_captchaPopup) {
        m_captchaPopup->dismiss();
        delete m_captchaPopup.data();
    }
    // The phone page's destruction still reports its closing.
    delete m_pagePopup.data();
    delete m_debugPopup.data();
}

ZRWebPagePopup *CZRWebViewModuleImpl::pagePopup() const
{
    return m_pagePopup.data();
}

ZRWebPagePopup *CZRWebViewModuleImpl::debugPopup() const
{
    return m_debugPopup.data();
}

ZRWebCaptchaPopup *CZRWebViewModuleImpl::captchaPopup() const
{
    return m_captchaPopup.data();
}

QString CZRWebViewModuleImpl::resolvePageAddress(const QString &base, const QString &url)
{
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return url;
    if (url.startsWith(QLatin1Char('/')))
        return base + url;
    return base + QLatin1Char('/') + url;
}

std::string CZRWebViewModuleImpl::openKey(const ZRLoginResultData &session, const std::string &envKey,
                                          const std::string &base)
{
    if (session.uin == 0 || session.session.empty())
        return {};
    const std::string text = std::to_string(session.uin) + "|" + session.session + "|" + envKey + "|" + base;
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString();
}

QString CZRWebViewModuleImpl::captchaTheme(const QString &theme)
{
    const QString normalized = theme.trimmed().toLower();
    if (normalized == QLatin1String("dark") || normalized == QLatin1String("light"))
        return normalized;
    ZRLOG_WARN(Web, "[webview][captcha] unexpected theme '{}', fall back to light", theme);
    return QStringLiteral("light");
}

void CZRWebViewModuleImpl::openPhonePage(QWidget *parent, const QString &url, const QString &title, int width,
                                         int height)
{
    openPhonePageImpl(parent, url, title, width, height, nullptr);
}

void CZRWebViewModuleImpl::openPhonePage(QWidget *parent, const QString &url, const QString &title,
                                         std::function<void(EnZRH5PageOpenResult)> callback, int width, int height)
{
    IZRUserDataService *users = IZRUserDataService::instance();
    if (!users || !users->hasUserInfo()) {
        if (callback)
            callback(kZRH5PageNotLoggedIn);
        return;
    }
    openPhonePageImpl(parent, url, title, width, height, std::move(callback));
}

void CZRWebViewModuleImpl::openPhonePageImpl(QWidget *parent, const QString &url, const QString &title, int width,
                                             int height, Callback callback)
{
    const auto answer = [](const Callback &callback, EnZRH5PageOpenResult result) {
        if (callback)
            callback(result);
    };
    if (!parent) {
        ZRLOG_WARN(Web, "[webview] openPhonePage ignored: null host");
        answer(callback, kZRH5PageNoParent);
        return;
    }
    if (!ZRWebViewManager::instance().isInitialized()) {
        ZRLOG_ERROR(Web, "[webview] openPhonePage ignored: CEF not initialized (page cannot load)");
        answer(callback, kZRH5PageEngineOff);
        return;
    }
    ZRServerConfig &config = ZRServerConfig::instance();
    const std::string base = config.h5BaseUrl();
    const QString address = resolvePageAddress(QString::fromStdString(base), url);
    const bool wasOpen = !m_pagePopup.isNull();
    const auto [popup, generation] = presentPagePopup(m_pagePopup, parent, title, width, height);
    const ZRLoginResultData session = ZRSessionManager::instance().currentSession();
    m_currentPageUrl = url;
    m_openKey = openKey(session, config.envKey(), base);
    if (!m_closeHookConnected) {
        m_closeHookConnected = true;
        connect(popup.data(), &QObject::destroyed, this, &CZRWebViewModuleImpl::onPagePopupDestroyed);
    }
    ZRWebViewManager::instance().injectAuthCookie(
        [popup = popup, generation = generation, address, base, wasOpen, session, callback = std::move(callback),
         answer] {
            if (!isCurrentOpen(popup, generation)) {
                answer(callback, kZRH5PageSuperseded);
                return;
            }
            const ZRLoginResultData &now = ZRSessionManager::instance().currentSession();
            if (now.uin != session.uin || now.session != session.session
                || ZRServerConfig::instance().h5BaseUrl() != base) {
                popup->close();
                answer(callback, kZRH5PageSessionChanged);
                return;
            }
            popup->loadPage(address);
            ZRLOG_INFO(Web, "[webview] {} phone page: {}", wasOpen ? "reload" : "open", address);
            answer(callback, kZRH5PageOpened);
        });
}

std::pair<QPointer<ZRWebPagePopup>, uint64_t> CZRWebViewModuleImpl::presentPagePopup(QPointer<ZRWebPagePopup> &field,
                                                                                     QWidget *parent,
                                                                                     const QString &title, int width,
                                                                                     int height)
{
    if (!field)
        field = new ZRWebPagePopup(parent);
    field->setTitle(title);
    field->applyLayout(parent, width, height);
    field->present();
    const uint64_t generation = ++m_openGeneration;
    field->setProperty(kZROpenGenerationProperty, QVariant::fromValue<qulonglong>(generation));
    return {field, generation};
}

void CZRWebViewModuleImpl::onPagePopupDestroyed()
{
    m_closeHookConnected = false;
    const QString url = std::exchange(m_currentPageUrl, QString());
    const std::string key = std::exchange(m_openKey, std::string());
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exparam(url.toStdString());
    body->set_exdata(key);
    IZRMessageDispatch::postAsync(kZRMsg_PhonePageClosed, body);
    ZRLOG_INFO(Web, "[webview] phone page closed: {}", url);
}

void CZRWebViewModuleImpl::closePhonePages()
{
    if (m_captchaPopup) {
        ZRLOG_INFO(Web, "[webview][captcha] closed by closePhonePages");
        const QPointer<ZRWebCaptchaPopup> captcha = std::exchange(m_captchaPopup, nullptr);
        captcha->dismiss();
    }
    if (m_debugPopup) {
        ZRLOG_INFO(Web, "[webview][debug] close debug page");
        std::exchange(m_debugPopup, nullptr)->close();
    }
    if (m_pagePopup) {
        ZRLOG_INFO(Web, "[webview] close phone page");
        std::exchange(m_pagePopup, nullptr)->close();
    }
}

void CZRWebViewModuleImpl::showCaptcha(QWidget *parent, const QString &theme, const QString &title,
                                       std::function<void(EnZRCaptchaResult, const QString &)> callback)
{
    if (!parent) {
        ZRLOG_WARN(Web, "[webview][captcha] showCaptcha ignored: null host");
        if (callback)
            callback(kZRCaptchaNotShown, {});
        return;
    }
    if (!ZRWebViewManager::instance().isInitialized()) {
        ZRLOG_ERROR(Web, "[webview][captcha] showCaptcha failed: CEF not initialized");
        if (callback)
            callback(kZRCaptchaNotShown, {});
        return;
    }
    const QString address = QString::fromStdString(ZRServerConfig::instance().h5BaseUrl())
        + QStringLiteral("/captcha/?theme=") + captchaTheme(theme);
    if (m_captchaPopup) {
        ZRLOG_WARN(Web, "[webview][captcha] reopened while one is open: cancel previous");
        const QPointer<ZRWebCaptchaPopup> previous = std::exchange(m_captchaPopup, nullptr);
        previous->dismiss();
    }
    m_captchaPopup = new ZRWebCaptchaPopup(parent, address, title, std::move(callback));
    m_captchaPopup->present();
}

void CZRWebViewModuleImpl::openDebugPage(QWidget *parent, const QString &url, const QString &title, int width,
                                         int height)
{
    if (!parent) {
        ZRLOG_WARN(Web, "[webview][debug] openDebugPage ignored: null host");
        return;
    }
    const QString address = url.trimmed();
    if (address.isEmpty()) {
        ZRLOG_WARN(Web, "[webview][debug] openDebugPage ignored: empty absolute url");
        return;
    }
    if (!ZRWebViewManager::instance().isInitialized()) {
        ZRLOG_ERROR(Web, "[webview][debug] openDebugPage ignored: CEF not initialized (page cannot load)");
        return;
    }
    const bool wasOpen = !m_debugPopup.isNull();
    const auto [popup, generation] = presentPagePopup(m_debugPopup, parent, title, width, height);
    ZRWebViewManager::instance().injectAuthCookie([popup = popup, generation = generation, address, wasOpen] {
        if (!isCurrentOpen(popup, generation))
            return;
        popup->loadPage(address);
        ZRLOG_INFO(Web, "[webview][debug] {} debug page: {}", wasOpen ? "reload" : "open", address);
    });
}
