/*
 * Acts as one browser page: it injects the bridge scripts, answers the queries page script sends,
 * and decides which navigations, new windows and file choices go ahead. A query comes through
 * m_queries, is parsed in onQuery, listed in m_pending by onRequest and answered through dispatch
 * by a built-in command or a registered handler. Pending callbacks are held weakly, and those of a
 * document being left are dropped only when its replacement has arrived. Work that may outlive the
 * page or its owner carries a weak pointer and tests it on the main thread.
 */
#include "ZRWebView/WebView/ZRWebViewHandler.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRQuote/IZRStockWatchList.h"
#include "ZRWebView/WebView/ZRBridgeChannel.h"
#include "ZRWebView/WebView/ZRPageTarget.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewHostAppearance.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewShim.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <algorithm>

namespace {

// The longest piece of a page's request text a log line repeats.
constexpr qsizetype kZRLoggedRequestChars = 512;
// A stopped load is reported as the engine's "aborted" error.
constexpr int kZRAbortedError = 3;

// Ids start at 1 and are not reused while the process runs. The counter has no lock, which fits
// pages being created on the main thread only.
int nextZRPageId()
{
    static int lastId = 0;
    return ++lastId;
}

// A text of 600 characters is cut to its first 512 and the 14-character marker is added, so the
// log shows that something is gone.
QString loggedRequest(const QString &text)
{
    return text.size() <= kZRLoggedRequestChars ? text : text.left(kZRLoggedRequestChars) + QStringLiteral("...(truncated)");
}

// Toast of a trade session an H5 trade login replaced.
constexpr int kTradeSessionReplacedToast = 31125;

// A cancelled single choice gives an empty list, not a list holding one empty name, so callers can
// go by the list's size in both modes.
QStringList standardFileDialog(QWidget *parent, const QString &title, const QString &startPath, const QString &filter,
                               bool multiple)
{
    if (multiple)
        return QFileDialog::getOpenFileNames(parent, title, startPath, filter);
    const QString file = QFileDialog::getOpenFileName(parent, title, startPath, filter);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

// Both of these scripts are replaced while the page lives, and the old one is found again by its
// name.
constexpr char kZRSchemeScriptName[] = "zrHostColorScheme";
constexpr char kZRPasteScriptName[] = "zrpaste";

// Unless told otherwise, a script runs in the page's own world before the document's scripts do.
// With allFrames false it runs in the main frame only.
QWebEngineScript pageScript(const QString &name, const QString &source, bool allFrames,
                            QWebEngineScript::InjectionPoint point = QWebEngineScript::DocumentCreation,
                            QWebEngineScript::ScriptWorldId world = QWebEngineScript::MainWorld)
{
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(point);
    script.setWorldId(world);
    script.setRunsOnSubFrames(allFrames);
    script.setSourceCode(source);
    return script;
}

} // namespace

// The order of steps matters. The manager's token has to be there before installPageScripts, which
// writes it into the shim's source, and the identity fingerprint is stored before the change
// listener is added, so that onIdentityChanged has a value to compare with.
ZRWebViewHandler::ZRWebViewHandler(QObject *parent)
    : QWebEnginePage(ZRWebViewManager::instance().profile(), parent)
    , m_id(nextZRPageId())
    , m_queries([this](const QString &request, const QUrl &origin,
                       const ZRBridgeCallbackPtr &callback) { onQuery(request, origin, callback); },
                &ZRWebViewHandler::mayCallBridge, ZRWebViewManager::instance().bridgePartsTotal())
    , m_fileDialog(&standardFileDialog)
    , m_stockWatchList(CZRPluginCenter::createInterface<IZRStockWatchList>())
{
    // Only logged: the page is still built and registered with the manager.
    if (!ZRWebViewManager::instance().isInitialized())
        ZRLOG_ERROR(Web, "page {} created while the engine is not running", m_id);
    m_token = ZRWebViewManager::instance().onBrowserCreated(this);
    ZRLOG_INFO(Web, "OnAfterCreated: browser={} adopted={}", m_id, true);

    connect(this, &QWebEnginePage::loadingChanged, this, &ZRWebViewHandler::onLoadingChanged);
    connect(this, &QWebEnginePage::newWindowRequested, this, &ZRWebViewHandler::onNewWindowRequested);
    // An address can change without a load, as with a fragment or history.pushState, so the back
    // and forward state is read here as well.
    connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        ZRLOG_INFO(Web, "OnAddressChange: browser={} url={}", m_id, url.toString());
        readNavigationState();
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this](RenderProcessTerminationStatus status, int exitCode) {
                ZRLOG_ERROR(Web, "OnRenderProcessTerminated: browser={} status={} code={} err={}", m_id, int(status),
                            exitCode, status == NormalTerminationStatus ? "normal" : "abnormal");
            });
    installPageScripts();
    registerBuiltinHandlers();

    m_hostScheme = ZRWebViewHostAppearance::identityFingerprint(ZRClientIdentity::instance().snapshot());
    applyHostColorScheme();
    // Listeners run on the thread of the change; the page lives on the main thread.
    const QPointer<ZRWebViewHandler> self(this);
    // The call is queued on the application object, and self is tested only when it runs there:
    // the page may be destroyed between the change and the queued call.
    m_identityListener = ZRClientIdentity::instance().addChangeListener([self] {
        if (QCoreApplication *core = QCoreApplication::instance())
            QMetaObject::invokeMethod(core, [self] {
                if (self)
                    self->onIdentityChanged();
            }, Qt::QueuedConnection);
    });
}

// The listener goes first, so no new identity call is queued for a page being torn down; one
// already queued finds its weak pointer empty. The manager is then told with the token it gave out
// in the constructor.
ZRWebViewHandler::~ZRWebViewHandler()
{
    ZRClientIdentity::instance().removeChangeListener(m_identityListener);
    ZRWebViewManager::instance().onBrowserClosed(m_token);
}

void ZRWebViewHandler::setOwner(ZRWebViewWidgetImpl *owner)
{
    m_owner = owner;
}

ZRWebViewWidgetImpl *ZRWebViewHandler::owner() const
{
    return m_owner.data();
}

// Queues fn for the owner and returns at once, so fn runs after the current call has unwound. The
// owner is tested twice, here and on delivery, because it can go away in between; in either case
// fn is dropped without a word.
void ZRWebViewHandler::postToMainThread(std::function<void(ZRWebViewWidgetImpl *owner)> fn) const
{
    QCoreApplication *core = QCoreApplication::instance();
    const QPointer<ZRWebViewWidgetImpl> owner = m_owner;
    if (!core || !owner || !fn)
        return;
    QMetaObject::invokeMethod(core, [owner, fn = std::move(fn)] {
        if (owner)
            fn(owner.data());
    }, Qt::QueuedConnection);
}

// The script is replaced only when the keyword differs from the last one, so calling this at each
// load start costs little. Collection scripts run as a document loads, so the document already on
// screen keeps its scheme until a reload.
void ZRWebViewHandler::applyHostColorScheme()
{
    const ZRIdentitySnapshot identity = ZRClientIdentity::instance().snapshot();
    const QString keyword = ZRWebViewHostAppearance::colorSchemeKeyword(QString::fromStdString(identity.skinType));
    if (keyword != m_schemeKeyword) {
        // The root element exists only once the document is parsed.
        for (const QWebEngineScript &old : scripts().find(QLatin1String(kZRSchemeScriptName)))
            scripts().remove(old);
        scripts().insert(pageScript(QLatin1String(kZRSchemeScriptName),
                                    ZRWebViewHostAppearance::colorSchemeScript(keyword), false,
                                    QWebEngineScript::DocumentReady));
        m_schemeKeyword = keyword;
    }
    ZRLOG_INFO(Web, "[webview] host color scheme applied: scheme={} skin_type={} url={}", keyword,
               identity.skinType, url().toString());
}

// Reads the identity as it is now, not as it was at the notice. After two quick changes the first
// queued call already sees the final state and reloads; the second finds the same fingerprint and
// stops, so the page reloads once.
void ZRWebViewHandler::onIdentityChanged()
{
    const QString fingerprint =
        ZRWebViewHostAppearance::identityFingerprint(ZRClientIdentity::instance().snapshot());
    if (fingerprint == m_hostScheme)
        return;
    m_hostScheme = fingerprint;
    // The new script has to be in place before the reload below, which is what runs it.
    applyHostColorScheme();
    // Nothing is loaded yet, so there is nothing to reload; the first document gets the script
    // just inserted.
    if (url().isEmpty())
        return;
    ZRLOG_INFO(Web, "identity changed -> reload: {}", url().toString());
    triggerAction(QWebEnginePage::Reload);
}

void ZRWebViewHandler::installPageScripts()
{
    // The main frame's bridge: a channel only the relay's world reaches.
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QLatin1String(ZRBridgeChannel::kObjectName), new ZRBridgeChannel(this));
    setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    scripts().insert(pageScript(QStringLiteral("zrrelay"), ZRWebViewShim::relaySource(), false,
                                QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld));
    // Unlike the relay, the shim runs in the page's own world and in subframes too, where page
    // script can call it.
    scripts().insert(pageScript(QStringLiteral("zrshim"), ZRWebViewShim::source(m_token), true));
    refreshPasteGuard();

    // The platform's page SDK, in every document of the main frame after the bridge.
    const QString sdkPath = QCoreApplication::applicationDirPath() + QStringLiteral("/resources/web/clientjssdk.js");
    QFile sdk(sdkPath);
    // Without the SDK file the page goes on with the relay, shim and paste guard inserted above.
    if (!sdk.open(QIODevice::ReadOnly)) {
        ZRLOG_WARN(Web, "clientjssdk.js not found: {}", sdkPath);
        return;
    }
    scripts().insert(pageScript(QStringLiteral("clientjssdk"), QString::fromUtf8(sdk.readAll()), false));
    ZRLOG_INFO(Web, "clientjssdk injected: {}", sdkPath);
}

// The H5 base address is part of the script's source, so a changed base needs a new script.
void ZRWebViewHandler::refreshPasteGuard()
{
    const QString base = QString::fromStdString(ZRServerConfig::instance().h5BaseUrl());
    // The presence test matters on the first call, when m_pasteBase may equal the base although no
    // script has been inserted.
    if (base == m_pasteBase && !scripts().find(QLatin1String(kZRPasteScriptName)).isEmpty())
        return;
    // find returns a list of its own, so the loop can remove from the collection while walking it.
    for (const QWebEngineScript &old : scripts().find(QLatin1String(kZRPasteScriptName)))
        scripts().remove(old);
    scripts().insert(pageScript(QLatin1String(kZRPasteScriptName), ZRWebViewShim::pasteGuardSource(base), true));
    m_pasteBase = base;
}

// The last entry registered for an action is the one dispatch finds. Built-in commands are tried
// first, so an entry with the name of one is reached only when that command returns false.
void ZRWebViewHandler::addJSHandler(const QString &action, ZRJSHandlerEntry entry)
{
    m_jsHandlers.insert(action, std::move(entry));
}

void ZRWebViewHandler::addBuiltinHandler(const QString &action, BuiltinCommand command)
{
    m_builtinHandlers.insert(action, std::move(command));
}

// An empty function brings the standard dialog back, which keeps m_fileDialog callable;
// chooseFiles calls it without a test.
void ZRWebViewHandler::setFileDialog(FileDialog dialog)
{
    m_fileDialog = dialog ? std::move(dialog) : FileDialog(&standardFileDialog);
}

void ZRWebViewHandler::broadcastToJS(const QString &event, const QJsonObject &data)
{
    runJavaScript(ZRWebViewBridge::buildEventScript(event, data));
}

// A text that can't be parsed is answered with failure code -1 and is not added to m_pending.
void ZRWebViewHandler::onQuery(const QString &requestText, const QUrl &origin, const ZRBridgeCallbackPtr &callback)
{
    const ZRBridgeRequest request = ZRWebViewBridge::readRequest(requestText);
    if (!request.valid) {
        ZRLOG_WARN(Web, "OnQuery: invalid json request: {}", loggedRequest(requestText));
        callback->failure(-1, QStringLiteral("invalid json"));
        return;
    }
    onRequest(request, origin, callback);
}

void ZRWebViewHandler::onRequest(const ZRBridgeRequest &request, const QUrl &origin,
                                 const ZRBridgeCallbackPtr &callback)
{
    ZRLOG_INFO(Web, "bridge query: action={}", request.action);
    // A problem with the parameters is logged but does not end the query; the handler gets
    // request.params as the parser left it.
    switch (request.paramsIssue) {
    case ZRBridgeRequest::ParamsIssue::None:
        break;
    case ZRBridgeRequest::ParamsIssue::NotJsonObject:
        ZRLOG_WARN(Web, "OnQuery: params string not valid json, action={}", request.action);
        break;
    case ZRBridgeRequest::ParamsIssue::UnexpectedType:
        ZRLOG_WARN(Web, "OnQuery: params unexpected type, action={} type={}", request.action, request.paramsType);
        break;
    }
    // Called for its side effect: expired and settled entries leave m_pending, so the list does
    // not grow with every query.
    pendingQueries();
    // Listed before dispatch, so a query answered later can be given up when its document goes.
    // The entry is weak and does not keep the callback alive.
    m_pending.push_back(callback);
    dispatch(request.action, request.params, origin, callback);
}

// The base address is read on each call, so a changed server setting counts from the next query
// on.
bool ZRWebViewHandler::mayCallBridge(const QUrl &origin)
{
    // Every action hands out or changes the user's data: only the platform's own pages may ask.
    const QUrl h5Base(QString::fromStdString(ZRServerConfig::instance().h5BaseUrl()));
    return ZRWebViewBridge::isSameOrigin(origin, h5Base);
}

// Tries the built-in commands first, then the registered handlers, and answers that the action is
// unknown when neither has it.
void ZRWebViewHandler::dispatch(const QString &action, const QJsonObject &params, const QUrl &origin,
                                const ZRBridgeCallbackPtr &callback)
{
    // A refused origin gets the same answer as an unknown action, so the reply does not tell the
    // page that the action exists. Only the log keeps the two apart.
    if (!mayCallBridge(origin)) {
        ZRLOG_WARN(Web, "OnQuery: action {} refused for origin {} (not the H5 origin)", action,
                   origin.toString());
        ZRWebViewBridge::respondUnknownAction(callback, action);
        return;
    }
    if (handleBuiltinAction(action, params, callback))
        return;
    const auto entry = m_jsHandlers.constFind(action);
    if (entry == m_jsHandlers.cend()) {
        ZRLOG_WARN(Web, "OnQuery: unknown action, no handler registered: {}", action);
        ZRWebViewBridge::respondUnknownAction(callback, action);
        return;
    }
    // The reply function holds the callback by shared pointer, so the callback lives for as long
    // as the handler keeps that function.
    if (entry->isAsync) {
        if (entry->asyncHandler)
            entry->asyncHandler(params, [callback](const QJsonObject &result) {
                ZRWebViewBridge::respondSuccess(callback, result);
            });
        return;
    }
    // A synchronous entry without a function still answers, with an empty object.
    ZRWebViewBridge::respondSuccess(callback, entry->syncHandler ? entry->syncHandler(params) : QJsonObject());
}

// The result says whether the action was dealt with; on false, dispatch goes on to the registered
// handlers. Names starting with kHttpRequestPrefix are matched by prefix and go to the HTTP proxy,
// without a look in m_builtinHandlers.
bool ZRWebViewHandler::handleBuiltinAction(const QString &action, const QJsonObject &params,
                                           const ZRBridgeCallbackPtr &callback)
{
    if (action.startsWith(QLatin1String(kHttpRequestPrefix))) {
        // A proxied request's parameters may carry anything of the user's: never logged here.
        ZRLOG_INFO(Web, "[h5-call] handleBuiltinAction event={}", action);
        // The request may finish after the page is gone, so both callbacks test this weak pointer
        // before using the page; postToMainThread then does the same for the owner.
        const QPointer<ZRWebViewHandler> self(this);
        return ZRWebViewBridge::handleHttpRequest(
            params, callback,
            [self](bool ok, int status, const QString &error) {
                if (self)
                    self->postToMainThread([ok, status, error](ZRWebViewWidgetImpl *owner) {
                        owner->onBusinessRequestResult(ok, status, error);
                    });
            },
            [self] {
                if (self)
                    self->postToMainThread([](ZRWebViewWidgetImpl *owner) {
                        ZRSessionManager &sessions = ZRSessionManager::instance();
                        // With no trade session open there is nothing to clear, and no toast is
                        // shown.
                        if (!sessions.isTradeSessionAvailable())
                            return;
                        sessions.clearTradeSession();
                        owner->showToast(kTradeSessionReplacedToast, kToastLevel);
                    });
            });
    }
    ZRLOG_INFO(Web, "[h5-call] handleBuiltinAction event={} params={}", action, paramsLogText(params));
    const auto command = m_builtinHandlers.constFind(action);
    if (command == m_builtinHandlers.cend()) {
        ZRLOG_INFO(Web, "handleBuiltinAction: not a builtin event, fall through to business handler: {}", action);
        return false;
    }
    return (*command)(params, callback);
}

// Does two jobs in one pass: it prunes m_pending and returns the open callbacks as strong
// pointers, which keeps them alive while the caller walks them. With one expired, one settled and
// one open entry, m_pending is left with the open one and the result holds that same one.
std::vector<ZRBridgeCallbackPtr> ZRWebViewHandler::pendingQueries()
{
    std::vector<ZRBridgeCallbackPtr> open;
    std::erase_if(m_pending, [&open](const std::weak_ptr<ZRBridgeCallback> &held) {
        ZRBridgeCallbackPtr live = held.lock();
        if (!live || live->isSettled())
            return true;
        open.push_back(std::move(live));
        return false;
    });
    return open;
}

// Gives up everything at once: half-received messages, open queries and the set noted at the last
// load start. Clearing m_leaving keeps a later load end from working through that set again.
void ZRWebViewHandler::dropQueries()
{
    m_queries.clear();
    for (const ZRBridgeCallbackPtr &callback : pendingQueries())
        callback->drop();
    m_pending.clear();
    m_leaving = {};
}

// Ends only what was noted at load start; queries the new document has sent since are not in that
// set and stay open. If three were noted and one was answered during the load, two are dropped.
void ZRWebViewHandler::dropLeftQueries()
{
    // Taking the set out leaves m_leaving empty, so a second load end finds nothing to drop.
    const Leaving left = std::exchange(m_leaving, {});
    m_queries.discardParts(left.parts);
    int dropped = 0;
    for (const std::weak_ptr<ZRBridgeCallback> &held : left.queries) {
        const ZRBridgeCallbackPtr callback = held.lock();
        if (!callback || callback->isSettled())
            continue;
        callback->drop();
        ++dropped;
    }
    if (dropped > 0 || !left.parts.isEmpty())
        ZRLOG_INFO(Web, "browser={} new document: {} open queries and {} part sets of the last given up", m_id,
                   dropped, left.parts.size());
}

// Addresses starting with kLinkPrefix are never navigated to: they are refused here and reported
// through urlSchemeRequested. Frames are treated like the main document, as isMainFrame is only
// logged and passed on.
bool ZRWebViewHandler::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    ZRLOG_INFO(Web, "OnBeforeBrowse: browser={} main={} url={}", m_id, isMainFrame, url.toString());
    const QString address = url.toString(QUrl::FullyEncoded);
    if (address.startsWith(QLatin1String(kLinkPrefix))) {
        // Reported once the engine's call is over: a listener may load another page.
        QMetaObject::invokeMethod(this, [this, address] { Q_EMIT urlSchemeRequested(address); },
                                  Qt::QueuedConnection);
        return false;
    }
    // What the document may store goes with the session.
    ZRWebViewManager::instance().notePageOrigin(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage *ZRWebViewHandler::createWindow(WebWindowType)
{
    // No second window: onNewWindowRequested loads the address here.
    return nullptr;
}

// The request is never given a page to open in, so no window appears; its address is loaded in
// this page, handed to the system browser or refused.
void ZRWebViewHandler::onNewWindowRequested(QWebEngineNewWindowRequest &request)
{
    const QUrl target = request.requestedUrl();
    ZRLOG_INFO(Web, "OnBeforePopup suppressed: browser={} target={} disposition={}", m_id, target.toString(),
               int(request.destination()));
    // window.open() without an address asks for a blank document: nothing to load.
    if (target.isEmpty() || target.scheme() == QLatin1String("about"))
        return;
    // The client's own links are caught as the navigation they would be.
    const bool link = target.toString(QUrl::FullyEncoded).startsWith(QLatin1String(kLinkPrefix));
    switch (link ? ZRPageTarget::Route::Page : ZRPageTarget::route(url(), target)) {
    case ZRPageTarget::Route::Page:
        // Queued, so that the load starts after the engine's call has returned. Only the address
        // is captured, since the request object is valid only during the signal.
        QMetaObject::invokeMethod(this, [this, target] { load(target); }, Qt::QueuedConnection);
        return;
    case ZRPageTarget::Route::SystemBrowser:
        // Another site opens only when the user asked for it.
        if (request.isUserInitiated()) {
            ZRPageTarget::openInSystemBrowser(target);
            return;
        }
        ZRLOG_WARN(Web, "new window of another site refused: not asked for by the user (browser={})", m_id);
        return;
    case ZRPageTarget::Route::Refused:
        ZRLOG_WARN(Web, "new window refused: scheme '{}' (browser={})", target.scheme(), m_id);
        return;
    }
}

// A load start notes the open queries, and the end of that load decides about them: a new document
// drops them, a stopped load leaves them open. The second value of loadingStateChanged is 0 at the
// start, 100 when a document was delivered, and otherwise an error number.
void ZRWebViewHandler::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus: {
        // The document's open queries end only once another one replaced it.
        std::vector<std::weak_ptr<ZRBridgeCallback>> open;
        for (const ZRBridgeCallbackPtr &callback : pendingQueries())
            open.push_back(callback);
        m_leaving = {std::move(open), m_queries.openParts()};
        // The H5 base address has no change listener in this class, so each load start compares it
        // with the one last used.
        refreshPasteGuard();
        applyHostColorScheme();
        Q_EMIT loadingStateChanged(true, 0);
        break;
    }
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // No other document took over, so the queries stay open and only the note of them is
        // cleared.
        m_leaving = {};
        Q_EMIT loadingStateChanged(false, kZRAbortedError);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        // A document came: the server's answer, or the engine's error page.
        dropLeftQueries();
        // An HTTP error page counts as delivered: a 404 is written to the log and 100 is emitted.
        // An engine error of -105 is emitted as 105.
        const bool answered = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus || answered) {
            ZRLOG_INFO(Web, "H5 load end: status={} url={}", answered ? info.errorCode() : 0, info.url().toString());
            Q_EMIT loadingStateChanged(false, 100);
        } else {
            Q_EMIT loadingStateChanged(false, qAbs(info.errorCode()));
        }
        break;
    }
    }
    readNavigationState();
}

// Called from several places, but emits only when one of the two values changed. They are stored
// before the signal, so a listener that leads back here does not set it off again.
void ZRWebViewHandler::readNavigationState()
{
    const bool back = history()->canGoBack();
    const bool forward = history()->canGoForward();
    if (back == m_canGoBack && forward == m_canGoForward)
        return;
    m_canGoBack = back;
    m_canGoForward = forward;
    Q_EMIT navigationStateChanged(back, forward);
}

// Only the two open modes use m_fileDialog; other modes, such as choosing a folder, go to Qt's own
// handling. An empty result means that nothing was chosen.
QStringList ZRWebViewHandler::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                          const QStringList &acceptedMimeTypes)
{
    if (mode != FileSelectOpen && mode != FileSelectOpenMultiple) {
        ZRLOG_WARN(Web, "OnFileDialog unsupported mode={}", int(mode));
        return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    }
    const bool multiple = mode == FileSelectOpenMultiple;
    const QString filter = fileDialogFilter(acceptedMimeTypes);
    ZRLOG_INFO(Web, "OnFileDialog open multiple={} title={} filter={}", multiple, "", filter);
    QWebEngineView *view = QWebEngineView::forPage(this);
    // value(0) gives an empty start path when the page had no earlier choice, and a page without a
    // view opens the dialog without a parent.
    QStringList files = m_fileDialog(view ? view->window() : nullptr, QString(), oldFiles.value(0), filter, multiple);
    // A dialog set through setFileDialog may return more than was asked for; the page still gets
    // one file.
    if (!multiple && files.size() > 1)
        files = files.mid(0, 1);
    ZRLOG_INFO(Web, "OnFileDialog selected {} file(s)", files.size());
    return files;
}

void ZRWebViewHandler::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                                int lineNumber, const QString &sourceID)
{
    // Written at info level whatever level the page used; the level word in the text keeps the
    // difference.
    ZRLOG_INFO(Web, "H5 console [{}:{}] {}: {}", sourceID, lineNumber, consoleLevelWord(level), message);
}

const char *ZRWebViewHandler::consoleLevelWord(JavaScriptConsoleMessageLevel level)
{
    switch (level) {
    case WarningMessageLevel:
        return "warn";
    case ErrorMessageLevel:
        return "error";
    case InfoMessageLevel:
        break;
    }
    return "info";
}

// Builds the dialog's filter from the accepted extensions. For ".png;jpg" and "image/png" the
// first entry splits into .png and jpg, jpg gets its dot, and the second is skipped, which gives
// "文件 (*.png *.jpg)". With MIME types alone the result is empty, and an empty filter makes the
// standard dialog show all files.
QString ZRWebViewHandler::fileDialogFilter(const QStringList &acceptedTypes)
{
    QStringList patterns;
    for (const QString &type : acceptedTypes) {
        // MIME types ("image/png") name no pattern.
        if (!type.trimmed().startsWith(QLatin1Char('.')))
            continue;
        for (const QString &part : type.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString extension = part.trimmed();
            if (extension.isEmpty())
                continue;
            if (!extension.startsWith(QLatin1Char('.')))
                extension.prepend(QLatin1Char('.'));
            patterns.append(QLatin1Char('*') + extension);
        }
    }
    if (patterns.isEmpty())
        return {};
    return QStringLiteral("文件 (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
