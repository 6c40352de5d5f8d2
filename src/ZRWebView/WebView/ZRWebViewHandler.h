#pragma once

#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRBridgeQueries.h"
#include "ZRWebView/WebView/ZRBridgeRequest.h"
#include "ZRWebView/WebView/ZRJSHandlerEntry.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWebEnginePage>

#include <functional>
#include <memory>
#include <vector>

class IZRStockWatchList;
class QWebChannel;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWidget;
class ZRWebViewWidgetImpl;
struct ZRStockIdentity;

// One client page in the web engine, and the browser side of its JavaScript
// bridge. It decides which navigations and new windows happen, reports the
// page's loading and history state, runs the file chooser, installs the page
// side of the bridge (and the platform's page SDK) in the page's documents,
// and answers the page's bridge queries: a built-in command first, else a
// handler its host registered, else the unknown-action reply. Queries are
// answered only for pages of the platform's H5 origin.
//
// The built-in commands: login data and user detail, log-out, trade unlock,
// message-centre refresh; page steering (new page, security detail, title,
// close, back, close button, navigation bar); the watch list; image and PDF
// uploads; analytics events; and every "http_request_" action, which the H5
// HTTP proxy (ZRWebViewBridge::handleHttpRequest) sends.
//
// Main thread only. Create it only while the engine runs
// (ZRWebViewManager::isInitialized); the engine's shut-down deletes a page
// still alive, so hold it through its parent or a QPointer.
class ZRWEBVIEW_EXPORT ZRWebViewHandler : public QWebEnginePage
{
    Q_OBJECT
public:
    // A built-in bridge command: answers the callback now or later; true when it took the query.
    using BuiltinCommand = std::function<bool(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)>;
    // Shows an open-file dialog; the chosen files, none when cancelled.
    using FileDialog = std::function<QStringList(QWidget *parent, const QString &title, const QString &startPath,
                                                 const QString &filter, bool multiple)>;

    // The client's link scheme: a navigation to "zorathquill://..." in any
    // frame is cancelled and reported through urlSchemeRequested.
    static constexpr char kLinkPrefix[] = "zorathquill://";
    // Actions beginning so go to the H5 HTTP proxy.
    static constexpr char kHttpRequestPrefix[] = "http_request_";

    explicit ZRWebViewHandler(QObject *parent = nullptr);
    ~ZRWebViewHandler() override;

    // The web view that shows the page; commands reach its widget through it.
    void setOwner(ZRWebViewWidgetImpl *owner);
    // Null once the web view is gone.
    ZRWebViewWidgetImpl *owner() const;
    // Runs fn with the owner on the main thread later, unless the owner is
    // gone by then. Callable from any thread.
    void postToMainThread(std::function<void(ZRWebViewWidgetImpl *owner)> fn) const;

    // Registers (or replaces) the handler of a page action.
    void addJSHandler(const QString &action, ZRJSHandlerEntry entry);
    // Runs window.__zrClientBridge.onEvent(event, data) in the main frame of
    // the document loaded now; nothing is kept for a later document.
    void broadcastToJS(const QString &event, const QJsonObject &data);
    // One bridge query of this page: its request text, the origin of the frame
    // that sent it and its answer channel. The answer comes once (a persistent
    // query: any number of times until it ends), now or later.
    void onQuery(const QString &request, const QUrl &origin, const ZRBridgeCallbackPtr &callback);
    // The same for a request already read.
    void onRequest(const ZRBridgeRequest &request, const QUrl &origin, const ZRBridgeCallbackPtr &callback);
    // Only the platform's own pages (the H5 origin) may call the bridge.
    static bool mayCallBridge(const QUrl &origin);
    // What the page's bridge keeps between requests (both of its transports use it).
    ZRBridgeQueries &bridgeQueries() { return m_queries; }
    // Gives up every open query of the page and the parts of requests being
    // put together, without telling the page (the session ended).
    void dropQueries();

    // Replaces the open-file dialog (the standard Qt one); the file inputs and
    // the upload commands use it.
    void setFileDialog(FileDialog dialog);

    // The token the page's bridge queries carry.
    QString bridgeToken() const { return m_token; }

    // Images larger than this are refused before they are read: the page gets
    // the whole file back in one reply.
    static constexpr qint64 kMaxImageBytes = qint64(64) << 20;
    static constexpr qint64 kMaxPdfBytes = 10485760;

    // The file dialog's name filter for the accepted types of a file input:
    // patterns from the items that begin with "." ("文件 (*.png *.pdf)"),
    // empty (all files) when there are none.
    static QString fileDialogFilter(const QStringList &acceptedTypes);
    // The parameters as the command log lines show them: compact JSON, cut
    // after 512 bytes (at a character's start) with "...(truncated)".
    static QString paramsLogText(const QJsonObject &params);
    // "info", "warn" or "error" for a console message level.
    static const char *consoleLevelWord(JavaScriptConsoleMessageLevel level);

Q_SIGNALS:
    // The main frame's loading: (true, 0) at a start, (false, 100) at the end
    // (also of a page the server answered with an HTTP error), (false, n) when
    // it failed with the engine's error -n.
    void loadingStateChanged(bool loading, int value);
    void navigationStateChanged(bool canGoBack, bool canGoForward);
    // A frame asked for a "zorathquill://" address (given whole).
    void urlSchemeRequested(const QString &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

    // Adds a built-in command; built-in commands answer before registered handlers.
    void addBuiltinHandler(const QString &action, BuiltinCommand command);

private:
    // The feedback level of the commands' toasts.
    static constexpr int kToastLevel = 2;

    void registerBuiltinHandlers();

    // Page and title commands.
    bool handleGotoPage(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleSetTitle(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleCloseWebview(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleGoBack(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleSetTitleButton(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleSetTitlebarVisible(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleMonitorNetwork(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleMonitorPageStatus(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    // Session and user commands.
    bool handleUserLogin(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleGetUserInfo(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleUserLogout(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleTradeLogin(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleRefreshMsgStatus(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    // Upload and tracking commands.
    bool pickAndUploadImageOrPdf(const QJsonObject &params, const ZRBridgeCallbackPtr &callback, bool imagesOnly);
    bool handleAdjustTrack(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleEventTrack(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    // Watch-list commands.
    bool handleCheckFavstock(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleAddFavstock(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleRemoveFavstock(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    bool handleEditFavgroup(const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    // True when it answered the page (the write must not run); fills identity otherwise.
    bool precheckFavstock(const QString &stockId, const QString &label, const ZRBridgeCallbackPtr &callback,
                          ZRStockIdentity &identity);
    void runFavstockWrite(const QString &label, const QString &stockId, const ZRStockIdentity &identity, bool add,
                          const ZRBridgeCallbackPtr &callback);
    bool favstockWrite(const QJsonObject &params, const ZRBridgeCallbackPtr &callback, const QString &label,
                       bool add);

    void installPageScripts();
    // Keeps the paste guard on the H5 base in use.
    void refreshPasteGuard();
    void dispatch(const QString &action, const QJsonObject &params, const QUrl &origin,
                  const ZRBridgeCallbackPtr &callback);
    bool handleBuiltinAction(const QString &action, const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    // The open queries, the settled ones forgotten.
    std::vector<ZRBridgeCallbackPtr> pendingQueries();
    // A new document replaced the main frame's: what the documents before it had open goes.
    void dropLeftQueries();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onNewWindowRequested(QWebEngineNewWindowRequest &request);
    void readNavigationState();
    // Keeps the colour-scheme script of new documents on the skin's keyword.
    void applyHostColorScheme();
    void onIdentityChanged();

    const int m_id;
    QString m_token;
    QHash<QString, ZRJSHandlerEntry> m_jsHandlers;
    QHash<QString, BuiltinCommand> m_builtinHandlers;
    std::vector<std::weak_ptr<ZRBridgeCallback>> m_pending;
    // What was open when the main frame's current navigation started: it
    // ends when that navigation brings a new document, and stays when it
    // brings none (refused, a download, an empty answer, stopped).
    struct Leaving
    {
        std::vector<std::weak_ptr<ZRBridgeCallback>> queries;
        QStringList parts;
    };
    Leaving m_leaving;
    ZRBridgeQueries m_queries;
    QWebChannel *m_channel = nullptr;
    FileDialog m_fileDialog;
    std::shared_ptr<IZRStockWatchList> m_stockWatchList; // none without the quote plug-in
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    QPointer<ZRWebViewWidgetImpl> m_owner;
    QString m_hostScheme;      // identity fingerprint last seen
    QString m_schemeKeyword;   // keyword of the installed colour-scheme script
    QString m_pasteBase;       // H5 base of the installed paste guard
    int32_t m_identityListener = 0;
};
