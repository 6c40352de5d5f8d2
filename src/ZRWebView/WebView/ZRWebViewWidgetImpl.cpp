/*
 * Runs the page behind one widget. The constructor makes the handler (the page object) and a
 * cover; the view follows from the event loop after a show or resize, once the widget has a size,
 * and then the pending address loads. The first load that ends, or the reveal timer, starts the
 * removal of the cover. Calls from the widget go through the handler to the engine, and the
 * handler's signals come back as the widget's. Operations that need the view are refused before it
 * exists, while script handlers can be registered as soon as there is a handler.
 */
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"

#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewCef.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewLoadVeil.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include <QWebEngineView>

ZRWebViewWidgetImpl::ZRWebViewWidgetImpl(ZRWebViewWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
    m_revealTimer.setSingleShot(true);
    // reveal() does not stop this timer, so it also fires after a load that ended in time; the
    // flag makes that a no-op.
    connect(&m_revealTimer, &QTimer::timeout, this, [this] {
        if (m_revealed)
            return;
        ZRLOG_WARN(Web, "webview still covered 3s after browser creation, revealing anyway");
        reveal();
    });
    m_veilTimer.setSingleShot(true);
    connect(&m_veilTimer, &QTimer::timeout, this, [this] {
        if (m_veil)
            m_veil->hide();
    });
    // Made before the view, so that script handlers can be registered ahead of the first show.
    // With the engine off there is no handler yet, and ensureBrowser tries again.
    createHandler();
    m_veil = new ZRWebViewLoadVeil(owner);
    m_veil->setGeometry(owner->rect());
    m_veil->show();
    m_veil->raise();
}

ZRWebViewWidgetImpl::~ZRWebViewWidgetImpl()
{
    // The view lets its page go before the page goes.
    delete m_view.data();
    // setPage does not make the view the page's owner, so both are deleted here. Either pointer
    // may be null, which delete ignores.
    delete m_handler.data();
}

ZRWebViewHandler *ZRWebViewWidgetImpl::handler() const
{
    return m_handler.data();
}

QWebEngineView *ZRWebViewWidgetImpl::view() const
{
    return m_view.data();
}

void ZRWebViewWidgetImpl::createHandler()
{
    // The constructor and ensureBrowser both come here; a handler that exists is kept, with the
    // script handlers registered on it.
    if (m_handler)
        return;
    if (!ZRWebViewManager::instance().isInitialized()) {
        ZRLOG_ERROR(Web, "CEF not initialized, cannot create browser");
        return;
    }
    auto *handler = new ZRWebViewHandler(this);
    handler->setOwner(this);
    connect(handler, &ZRWebViewHandler::loadingStateChanged, this, &ZRWebViewWidgetImpl::onLoadingStateChanged);
    connect(handler, &ZRWebViewHandler::navigationStateChanged, this, &ZRWebViewWidgetImpl::setNavigationState);
    connect(handler, &ZRWebViewHandler::urlSchemeRequested, this, &ZRWebViewWidgetImpl::emitUrlSchemeRequested);
    connect(handler, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) { emitUrlChanged(url.toString()); });
    connect(handler, &QWebEnginePage::titleChanged, this, &ZRWebViewWidgetImpl::emitTitleChanged);
    m_handler = handler;
}

void ZRWebViewWidgetImpl::scheduleEnsureBrowser()
{
    // One flag covers a call still waiting in the event loop, the other a view already begun.
    if (m_creationStarted || m_creationScheduled)
        return;
    m_creationScheduled = true;
    // The show and resize events of one layout pass make one view.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the attempt: if the widget still has no size, the next show or resize can
        // schedule another.
        m_creationScheduled = false;
        ensureBrowser();
    });
}

void ZRWebViewWidgetImpl::ensureBrowser()
{
    // At 0 x 600 this returns with nothing marked as started; a later resize to 400 x 600 creates
    // the view.
    if (m_creationStarted || m_owner->width() <= 0 || m_owner->height() <= 0)
        return;
    createHandler();
    if (!m_handler)
        return;
    // From here on further show and resize events create nothing; resizes only lay out the
    // children.
    m_creationStarted = true;
    createBrowser();
    // Started even when no address was pending, so the cover also goes from a page that was never
    // asked to load.
    m_revealTimer.start(m_revealFallbackMs);
}

void ZRWebViewWidgetImpl::createBrowser()
{
    const QColor background = ZRTokenColor(QStringLiteral("ct-block-page")).value();
    // An invalid colour is not passed on; the page then keeps the engine's own background.
    if (background.isValid())
        m_handler->setBackgroundColor(background);
    else
        ZRLOG_WARN(Web, "background color token 'ct-block-page' unavailable, keep CEF default");
    auto *view = new QWebEngineView(m_owner);
    view->setPage(m_handler);
    // Keyboard focus given to the widget goes on to the view, where the page can receive it.
    m_owner->setFocusProxy(view);
    m_view = view;
    // A new child is stacked above its siblings, so this sizes the view and lifts the cover back
    // over it before the view is shown. It needs m_view set, since it skips a null view.
    layoutChildren();
    view->show();
    onBrowserReady();
}

void ZRWebViewWidgetImpl::onBrowserReady()
{
    // From here on loadUrl goes straight to the engine instead of filling m_pendingUrl.
    m_browserReady = true;
    layoutChildren();
    if (m_pendingUrl.isEmpty())
        return;
    // Only the last address asked for before the view existed loads.
    const QString url = std::exchange(m_pendingUrl, QString());
    ZRWebViewCef::cefLoadUrl(m_handler, QUrl(url));
}

void ZRWebViewWidgetImpl::layoutChildren()
{
    if (m_view)
        m_view->setGeometry(m_owner->rect());
    if (m_veil) {
        m_veil->setGeometry(m_owner->rect());
        m_veil->raise();
    }
}

bool ZRWebViewWidgetImpl::browserAvailable() const
{
    // The flag alone is not enough: the manager's shutdown deletes live pages, and m_browserReady
    // is not reset by that.
    return m_browserReady && m_handler && m_view;
}

void ZRWebViewWidgetImpl::reveal()
{
    m_revealed = true;
    layoutChildren();
    // The cover is not hidden at once but kVeilHideDelayMs later, by the veil timer; until then
    // layoutChildren keeps it on top.
    m_veilTimer.start(kVeilHideDelayMs);
}

void ZRWebViewWidgetImpl::onLoadingStateChanged(bool isLoading, int progress)
{
    // A start (true, 0) leaves the cover up. An end does not, whether (false, 100) or a failure,
    // so a page that failed to load is not hidden forever. Later loads run uncovered, because
    // m_revealed stays set.
    if (!isLoading && !m_revealed)
        reveal();
    Q_EMIT m_owner->loadingStateChanged(isLoading, progress);
}

void ZRWebViewWidgetImpl::setNavigationState(bool canGoBack, bool canGoForward)
{
    // Stored before the signal goes out, so a listener finds the fields already up to date.
    m_backAvailable = canGoBack;
    m_forwardAvailable = canGoForward;
    Q_EMIT m_owner->navigationStateChanged(canGoBack, canGoForward);
}

void ZRWebViewWidgetImpl::loadUrl(const QString &url)
{
    if (browserAvailable()) {
        ZRWebViewCef::cefLoadUrl(m_handler, QUrl(url));
        return;
    }
    // Unlike reload or goBack, a load asked for too early is kept. Each one overwrites the last:
    // "a" then "b" before the first show loads "b" alone.
    m_pendingUrl = url;
    ZRLOG_WARN(Web, "loadUrl: browser not ready, url cached pending: {}", url);
}

void ZRWebViewWidgetImpl::reload()
{
    if (!browserAvailable()) {
        ZRLOG_WARN(Web, "reload: browser not ready, skipped");
        return;
    }
    ZRWebViewCef::cefReload(m_handler);
}

void ZRWebViewWidgetImpl::goBack()
{
    if (!browserAvailable()) {
        ZRLOG_WARN(Web, "goBack: browser not ready, skipped");
        return;
    }
    ZRWebViewCef::cefGoBack(m_handler);
}

void ZRWebViewWidgetImpl::goForward()
{
    if (!browserAvailable()) {
        ZRLOG_WARN(Web, "goForward: browser not ready, skipped");
        return;
    }
    ZRWebViewCef::cefGoForward(m_handler);
}

void ZRWebViewWidgetImpl::executeJS(const QString &code)
{
    if (!browserAvailable()) {
        // The log gets at most the first 80 characters of the script.
        ZRLOG_WARN(Web, "executeJS: browser not ready, js dropped: {}", code.left(80));
        return;
    }
    ZRWebViewCef::cefExecuteJS(m_handler, code);
}

void ZRWebViewWidgetImpl::broadcastToJS(const QString &event, const QJsonObject &payload)
{
    if (!m_handler) {
        ZRLOG_ERROR(Web, "broadcastToJS: handler not created, skip: {}", event);
        return;
    }
    // Events are not queued: one sent before the view exists is lost to the page, so a caller must
    // send it again.
    if (!m_view) {
        ZRLOG_WARN(Web, "broadcastToJS: browser not ready, event dropped: {}", event);
        return;
    }
    ZRWebViewCef::cefExecuteJS(m_handler, ZRWebViewBridge::buildEventScript(event, payload));
}

void ZRWebViewWidgetImpl::registerJSHandler(const QString &name, ZRWebViewWidget::SyncHandler handler)
{
    // Only the handler is needed, not the view. Without one the registration is refused, not kept
    // for later.
    if (!m_handler) {
        ZRLOG_ERROR(Web, "registerJSHandler: handler not created, skip: {}", name);
        return;
    }
    ZRJSHandlerEntry entry;
    entry.syncHandler = std::move(handler);
    m_handler->addJSHandler(name, std::move(entry));
}

void ZRWebViewWidgetImpl::registerAsyncJSHandler(const QString &name, ZRWebViewWidget::AsyncHandler handler)
{
    if (!m_handler) {
        ZRLOG_ERROR(Web, "registerAsyncJSHandler: handler not created, skip: {}", name);
        return;
    }
    ZRJSHandlerEntry entry;
    entry.asyncHandler = std::move(handler);
    // Marks which of the entry's two functions is set; the synchronous registration leaves this
    // flag at its default.
    entry.isAsync = true;
    m_handler->addJSHandler(name, std::move(entry));
}

void ZRWebViewWidgetImpl::showToast(int key, int level)
{
    // Key 0 means there is no message to show.
    if (key == 0)
        return;
    // Looked up at each toast, so the request carries the window and session generations that hold
    // for the widget now.
    const ZRFeedbackContext context = CZRToastManager::instance().contextFor(m_owner);
    ZRFeedbackRequest request;
    request.scope = context.scope;
    request.window = context.window;
    request.windowGeneration = context.windowGeneration;
    request.sessionGeneration = context.sessionGeneration;
    request.operation = context.operation;
    request.level = EnZRFeedbackLevel(level);
    request.key = uint32_t(key);
    CZRUserFeedback::post(request);
    ZRLOG_INFO(Web, "[h5-toast] toast posted: key={}", key);
}

void ZRWebViewWidgetImpl::onBusinessRequestResult(bool ok, int code, const QString &desc)
{
    // Holds the latest result only: a failure followed by a success reads as not failed.
    m_businessRequestFailed = !ok;
    if (!ok)
        ZRLOG_WARN(Web, "H5 business request failed: code={} desc={}", code, desc);
}

void ZRWebViewWidgetImpl::emitUrlChanged(const QString &url)
{
    Q_EMIT m_owner->urlChanged(url);
}

void ZRWebViewWidgetImpl::emitTitleChanged(const QString &title)
{
    Q_EMIT m_owner->titleChanged(title);
}

void ZRWebViewWidgetImpl::emitUrlSchemeRequested(const QString &url)
{
    Q_EMIT m_owner->urlSchemeRequested(url);
}

// From here down the signals are raised by direct calls, not through connections made in
// createHandler.
void ZRWebViewWidgetImpl::emitCloseRequested()
{
    Q_EMIT m_owner->closeRequested();
}

void ZRWebViewWidgetImpl::emitBackRequested()
{
    Q_EMIT m_owner->backRequested();
}

void ZRWebViewWidgetImpl::emitTitleChangeRequested(const QString &title)
{
    Q_EMIT m_owner->titleChangeRequested(title);
}

void ZRWebViewWidgetImpl::emitCloseButtonVisibilityRequested(bool visible)
{
    Q_EMIT m_owner->closeButtonVisibilityRequested(visible);
}

void ZRWebViewWidgetImpl::emitNewPageRequested(const QString &url, const QString &title, bool immersive)
{
    // Only announces the wish: nothing opens here, the widget's listeners decide what to do with
    // the address.
    Q_EMIT m_owner->newPageRequested(url, title, immersive);
}

void ZRWebViewWidgetImpl::emitGoPageRequested(const QString &path)
{
    Q_EMIT m_owner->goPageRequested(path);
}

void ZRWebViewWidgetImpl::emitNavbarVisibilityRequested(bool visible)
{
    Q_EMIT m_owner->navbarVisibilityRequested(visible);
}
