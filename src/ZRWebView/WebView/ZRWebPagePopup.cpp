/*
 * Connects a web view to the popup's frame: history state, title and address flow from the view to
 * the popup, and the back and forward buttons flow the other way. Requests from the page pass
 * through checks here before they navigate, go back or close. m_currentUrl follows the view and is
 * the base for resolving relative targets. The user detail functions are static and need no popup.
 */
#include "ZRWebView/WebView/ZRWebPagePopup.h"

#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRWebView/WebView/ZRWebViewWidget.h"

#include <QJsonDocument>
#include <QUrl>

ZRWebPagePopup::ZRWebPagePopup(QWidget *parent)
    : ZRPopup(parent)
{
    m_webView = new ZRWebViewWidget(contentArea());
    // The first provider answers from what is held; the second may wait for a refresh. Being
    // static, neither keeps a pointer to this popup.
    m_webView->setUserInfoProvider(&ZRWebPagePopup::userDetail);
    m_webView->setAsyncUserInfoProvider(&ZRWebPagePopup::requestUserDetail);
    setContentWidget(m_webView);
    setNavigationVisible(true);
    // Sets the buttons from the view's present state, ahead of the first change signal.
    setNavigationState(m_webView->canGoBack(), m_webView->canGoForward());

    connect(m_webView, &ZRWebViewWidget::navigationStateChanged, this, &ZRWebPagePopup::setNavigationState);
    // The frame's buttons drive the view directly, whereas the page's own back request goes
    // through pageBack.
    connect(this, &ZRPopup::backRequested, m_webView, &ZRWebViewWidget::goBack);
    connect(this, &ZRPopup::forwardRequested, m_webView, &ZRWebViewWidget::goForward);
    connect(m_webView, &ZRWebViewWidget::titleChangeRequested, this, [this](const QString &title) {
        // An empty title leaves the previous one standing.
        if (!title.isEmpty())
            setTitle(title);
    });
    connect(m_webView, &ZRWebViewWidget::urlChanged, this, [this](const QString &url) { m_currentUrl = url; });
    connect(m_webView, &ZRWebViewWidget::newPageRequested, this, &ZRWebPagePopup::navigateInPlace);
    connect(m_webView, &ZRWebViewWidget::backRequested, this, &ZRWebPagePopup::pageBack);
    connect(m_webView, &ZRWebViewWidget::navbarVisibilityRequested, this, [this](bool visible) {
        ZRLOG_INFO(Web, "[webview] titlebar visibility requested: visible={}", visible);
        setTitleBarVisible(visible);
    });
    // The page's request for a native page is only logged, as are custom-scheme addresses below.
    connect(m_webView, &ZRWebViewWidget::goPageRequested, this, [this](const QString &path) {
        ZRLOG_WARN(Web, "[webview] native page route dropped (not supported in phone popup): path={} (from {})", path,
                   m_currentUrl);
    });
    connect(m_webView, &ZRWebViewWidget::urlSchemeRequested, this, [this](const QString &url) {
        ZRLOG_WARN(Web, "[webview] custom-scheme navigation dropped (not supported in phone popup): url={} (from {})",
                   url, m_currentUrl);
    });
    connect(m_webView, &ZRWebViewWidget::closeRequested, this, &ZRWebPagePopup::pageClose);

    // Toasts the page raises show in this popup.
    CZRToastManager::instance().registerWindow(this, false, m_webView);
}

ZRWebPagePopup::~ZRWebPagePopup() = default;

void ZRWebPagePopup::loadPage(const QString &url)
{
    if (url.isEmpty())
        return;
    // Set before the load so that a relative target can be resolved even before the view reports
    // its address.
    m_currentUrl = url;
    m_webView->loadUrl(url);
}

QString ZRWebPagePopup::resolveNavigationTarget(const QString &target) const
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty())
        return {};
    // With the current page at path "/a/b", the target "c?x=1" leads to "/a/c?x=1" and "/c" to
    // "/c"; a target with its own scheme replaces the base. If no page is set, a relative target
    // stays without a scheme and is refused below.
    const QUrl resolved = QUrl(m_currentUrl, QUrl::TolerantMode).resolved(QUrl(trimmed, QUrl::TolerantMode));
    const QString scheme = resolved.scheme();
    if (!resolved.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return resolved.toString(QUrl::FullyEncoded);
}

void ZRWebPagePopup::navigateInPlace(const QString &url, const QString &title, bool hideTitleBar)
{
    // Resolved before anything changes, so a dropped target leaves title, bar and page as they
    // were.
    const QString resolved = resolveNavigationTarget(url);
    if (resolved.isEmpty()) {
        ZRLOG_WARN(Web, "[webview] page navigation dropped: unresolvable or non-http(s) target '{}' (from {})", url,
                   m_currentUrl);
        return;
    }
    if (!title.isEmpty())
        setTitle(title);
    // Only showing is done here: with hideTitleBar set the bar keeps its present state.
    if (!hideTitleBar)
        setTitleBarVisible(true);
    ZRLOG_INFO(Web, "[webview] in-place navigate: {} (hideTitlebar={})", resolved, hideTitleBar);
    // m_currentUrl is not touched; it follows when the view emits urlChanged.
    m_webView->loadUrl(resolved);
}

void ZRWebPagePopup::pageBack()
{
    // With no history the request is logged and the popup stays open.
    if (m_webView->canGoBack()) {
        m_webView->goBack();
        return;
    }
    ZRLOG_WARN(Web, "[webview] H5 back ignored: no backward history (url={})", m_currentUrl);
}

void ZRWebPagePopup::pageClose()
{
    // The user is to see why the page failed.
    if (m_webView->lastBusinessRequestFailed()) {
        ZRLOG_WARN(Web, "[webview] H5 close ignored while page content failed: url={}", m_currentUrl);
        return;
    }
    // Emitted before close, and only on this path, so listeners can tell the page's close from the
    // user's.
    Q_EMIT closedByH5();
    close();
}

QJsonObject ZRWebPagePopup::userDetail()
{
    IZRUserDataService *service = IZRUserDataService::instance();
    if (!service)
        return {};
    // Empty or malformed text parses to a null document, which fails the object test and gives an
    // empty object.
    const QJsonDocument detail = QJsonDocument::fromJson(QByteArray::fromStdString(service->userDetailJson()));
    if (!detail.isObject()) {
        ZRLOG_WARN(Web, "[h5-user] user detail is not a JSON object, answering an empty one");
        return {};
    }
    return detail.object();
}

// Each path replies once. Without the service, or with details held and no force, the reply runs
// inside this call; otherwise it waits for the refresh callback, so callers must cope with both.
void ZRWebPagePopup::requestUserDetail(bool force, std::function<void(const QJsonObject &)> reply)
{
    IZRUserDataService *service = IZRUserDataService::instance();
    if (!service) {
        reply({});
        return;
    }
    if (!force && service->hasUserInfo()) {
        reply(userDetail());
        return;
    }
    // A failed refresh still replies, with whatever the service holds by then, so the page's query
    // is not left open.
    service->refreshUserDetail([reply = std::move(reply)](bool ok, const std::string &) {
        ZRLOG_INFO(Web, "[h5-user] UserDetail refresh success={}", ok);
        reply(userDetail());
    });
}
